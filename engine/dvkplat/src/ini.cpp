// INI files with the profile-string semantics, read and rewritten whole on every call.
#include <plat/fs.h>
#include <plat/ini.h>
#include <plat/wstr.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

namespace plat
{
namespace
{

// Turns INI text into a list of lines, looks up a section and then a key inside that section's
// range, and either returns the value or edits the list and joins it back into text. Reads go
// through Lookup. Writes go through SetValue once per entry and end in a single file write.
// Comments, blank lines and unknown lines stay in the list untouched, which is how they survive an
// edit. Section and key names match without regard to ASCII case, and the first match wins.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct SLines
{
    std::string bom;
    std::vector<std::string> lines; // without their line ends
    std::string eol = "\n";
    bool endsWithEol = true;
};

// Also records what the lines lose, so that WriteStrings can rebuild the text: the byte order
// mark, the line end and whether the last line had one.
SLines SplitLines(std::string_view text)
{
    SLines out;
    if (text.substr(0, kBom.size()) == kBom)
    {
        out.bom = kBom;
        text.remove_prefix(kBom.size());
    }
    // One CRLF anywhere makes CRLF the line end of the whole file on output: "a\r\nb\n" is joined
    // again as "a\r\nb\r\n".
    if (text.find("\r\n") != std::string_view::npos)
        out.eol = "\r\n";
    out.endsWithEol = text.empty() || text.back() == '\n';
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.lines.emplace_back(line);
        // For a last line without a line end this goes one past the size, which ends the loop.
        // "a\n" gives one line, with no empty line after it.
        start = end + 1;
    }
    return out;
}

// The result points into the argument, so the text behind it must outlive the result.
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The section a line opens, if it is a "[name]" line.
std::optional<std::string_view> SectionOf(std::string_view line)
{
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() != '[')
        return std::nullopt;
    const size_t close = trimmed.find(']');
    // Text after the bracket is ignored, and a missing bracket takes the rest of the line: "[
    // Video ] x" and "[Video" both give "Video". "[]" gives an empty name, which still counts as a
    // section and ends the one before it.
    return Trim(trimmed.substr(1, (close == std::string_view::npos ? trimmed.size() : close) - 1));
}

// The key of a "key=value" line (comments have none).
std::optional<std::string_view> KeyOf(std::string_view line)
{
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
        return std::nullopt;
    const size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    // The first equals sign splits the line, so "a=b=c" has the key "a" and the value "b=c".
    return Trim(trimmed.substr(0, eq));
}

// Index of the first line of the section and one past its last line, or nullopt.
struct SRange
{
    size_t header = 0;
    size_t end = 0;
};

std::optional<SRange> FindSection(const std::vector<std::string>& lines, std::string_view section)
{
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto name = SectionOf(lines[i]);
        if (!name || !IEqualsAscii(*name, section))
            continue;
        // Any header ends the range, even one that repeats the same name, so keys under a repeated
        // section are not found.
        size_t end = i + 1;
        while (end < lines.size() && !SectionOf(lines[end]))
            ++end;
        return SRange{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<std::string>& lines, const SRange& range,
                              std::string_view key)
{
    for (size_t i = range.header + 1; i < range.end; ++i)
        if (const auto name = KeyOf(lines[i]); name && IEqualsAscii(*name, key))
            return i;
    return std::nullopt;
}

// The line must contain an equals sign, which holds for lines that FindKey returned.
std::string ValueOf(std::string_view line)
{
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    // Removes one matching pair of quotes. The size check keeps a lone quote character from being
    // taken as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Line breaks would start new lines of the file: they become spaces.
std::string OneLine(const std::wstring& text)
{
    std::string out = WideToUtf8(text);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

// An absent file, section or key gives nullopt, while a key with nothing after its equals sign
// gives an empty string. ReadString therefore returns its default in the first case and an empty
// text in the second.
std::optional<std::string> Lookup(const std::wstring& path, const std::wstring& section,
                                  const std::wstring& key)
{
    std::string text;
    if (!fs::ReadFile(path, text))
        return std::nullopt;
    const SLines file = SplitLines(text);
    const std::string narrowSection = WideToUtf8(section);
    const auto range = FindSection(file.lines, narrowSection);
    if (!range)
        return std::nullopt;
    const auto line = FindKey(file.lines, *range, WideToUtf8(key));
    if (!line)
        return std::nullopt;
    return ValueOf(file.lines[*line]);
}

// Replaces the value in place or adds the key to its section (or a new section at the end).
bool SetValue(SLines& file, const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    const std::string narrowSection = OneLine(section);
    const std::string narrowKey = OneLine(key);
    if (narrowKey.empty() || Trim(narrowKey).empty())
        return false;
    const std::string entry = std::string(Trim(narrowKey)) + "=" + OneLine(value);
    if (const auto range = FindSection(file.lines, Trim(narrowSection)))
    {
        if (const auto line = FindKey(file.lines, *range, Trim(narrowKey)))
        {
            const std::string& old = file.lines[*line];
            // Keeps the old line up to its equals sign, so the key's spelling and indent stay:
            // writing 1024 over "  Width = 800" gives "  Width =1024".
            file.lines[*line] = old.substr(0, old.find('=') + 1) + OneLine(value);
        }
        else
        {
            // After the section's last non-blank line, so blank lines before the next section stay there.
            size_t at = range->end;
            // With the header at 4, a key at 5 and a blank line at 6, the end is 7 and the new
            // entry goes in at 6. The bound keeps it below the header when the section is all
            // blank.
            while (at > range->header + 1 && Trim(file.lines[at - 1]).empty())
                --at;
            file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        }
    }
    else
    {
        std::string header(1, '[');
        header += Trim(narrowSection);
        header += ']';
        file.lines.push_back(std::move(header));
        file.lines.push_back(entry);
        file.endsWithEol = true;
    }
    return true;
}
} // namespace

Ini::Ini(std::wstring path) : mPath(std::move(path)) {}

std::wstring Ini::ReadString(const std::wstring& section, const std::wstring& key,
                             const std::wstring& def) const
{
    const auto value = Lookup(mPath, section, key);
    return value ? Utf8ToWide(*value) : def;
}

int Ini::ReadInt(const std::wstring& section, const std::wstring& key, int def) const
{
    const auto value = Lookup(mPath, section, key);
    // An empty value gives the default, but text without leading digits gives 0. "12px" gives 12.
    if (!value || value->empty())
        return def;
    size_t i = 0;
    bool negative = false;
    if ((*value)[0] == '-' || (*value)[0] == '+')
    {
        negative = (*value)[0] == '-';
        ++i;
    }
    long long number = 0;
    // Capping at every digit keeps the product far from overflow however long the number is. The
    // cap is one above INT_MAX so that -2147483648 can still be reached; a positive number at the
    // cap is lowered by the clamp below.
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i)
        number = std::min<long long>(number * 10 + ((*value)[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        number = -number;
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

bool Ini::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    return WriteStrings({{section, key, value}});
}

bool Ini::WriteStrings(const std::vector<SIniValue>& values, std::string* reason)
{
    std::string text;
    // The result is not needed: a file that does not exist yet starts as empty text and is created
    // by the write below.
    fs::ReadFile(mPath, text);
    SLines file = SplitLines(text);
    bool ok = true;
    for (const SIniValue& v : values)
        ok = SetValue(file, v.section, v.key, v.value) && ok;
    if (!ok && reason)
        *reason = "a value without a key";

    std::string out = file.bom;
    for (size_t i = 0; i < file.lines.size(); ++i)
    {
        out += file.lines[i];
        // A file whose last line had no line end keeps it that way, unless SetValue added a new
        // section.
        if (i + 1 < file.lines.size() || file.endsWithEol)
            out += file.eol;
    }
    if (out == text)
        return ok; // every value is already there as written: the file stays untouched
    return fs::WriteFileAtomic(mPath, out, reason) && ok;
}

} // namespace plat
