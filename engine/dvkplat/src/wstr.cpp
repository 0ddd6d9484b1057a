// Wide-string codecs, ASCII folding, fixed UTF-16 fields and the Windows-style wide formatter.
#include <plat/wstr.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace plat
{
namespace
{

// Converts between UTF-8, UTF-16 and wide strings that hold one code point per character, compares
// and folds text, stores text in fixed-size fields and formats wide strings. The decoders and
// encoders put U+FFFD in place of invalid input instead of failing, so such input does not survive
// a round trip. The field functions build on the UTF-16 conversions. The formatter parses each
// conversion itself, lays out text on its own and hands numbers to snprintf through a rebuilt
// narrow format.
constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || IsSurrogate(c))
        c = kReplacement;
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Appends the UTF-16 units of one character; returns how many.
size_t AppendUtf16(std::u16string& out, char32_t c)
{
    if (c > 0x10FFFF || IsSurrogate(c))
        c = kReplacement;
    if (c < 0x10000)
    {
        out += static_cast<char16_t>(c);
        return 1;
    }
    // Twenty bits remain, ten for each surrogate: U+1F600 leaves 0xF600, which gives D83D and
    // DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    return 2;
}

size_t Utf16UnitsOf(wchar_t c)
{
    return static_cast<char32_t>(c) >= 0x10000 && c <= 0x10FFFF ? 2 : 1;
}

} // namespace

std::wstring Utf8ToWide(std::string_view s)
{
    std::wstring out;
    // Enough for any input, since a byte yields at most one wide character.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size())
    {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this many bytes. It rejects overlong forms: C0 80
        // decodes to 0, which is below 0x80, and becomes U+FFFD.
        char32_t minimum = 0;
        if (b < 0x80)
        {
            out += static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0)
            extra = 1, c = b & 0x1F, minimum = 0x80;
        else if ((b & 0xF0) == 0xE0)
            extra = 2, c = b & 0x0F, minimum = 0x800;
        else if ((b & 0xF8) == 0xF0)
            extra = 3, c = b & 0x07, minimum = 0x10000;
        else
        {
            out += static_cast<wchar_t>(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j)
        {
            if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80)
            {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        if (!ok || c < minimum || c > 0x10FFFF || IsSurrogate(c))
        {
            out += static_cast<wchar_t>(kReplacement);
            // A complete sequence with a bad value is skipped as a whole. A broken one resumes at
            // the byte that broke it, so E2 41 gives U+FFFD and then "A" instead of losing the
            // letter.
            i = ok ? j : std::max(j, i + 1);
            continue;
        }
        out += static_cast<wchar_t>(c);
        i = j;
    }
    return out;
}

std::string WideToUtf8(std::wstring_view w)
{
    std::string out;
    out.reserve(w.size());
    for (wchar_t c : w)
        AppendUtf8(out, static_cast<char32_t>(c));
    return out;
}

std::u16string WideToUtf16(std::wstring_view w)
{
    std::u16string out;
    out.reserve(w.size());
    for (wchar_t c : w)
        AppendUtf16(out, static_cast<char32_t>(c));
    return out;
}

std::wstring Utf16ToWide(std::u16string_view u)
{
    std::wstring out;
    out.reserve(u.size());
    for (size_t i = 0; i < u.size(); ++i)
    {
        const char16_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF)
        {
            // Joins a pair into one character: D83D DE00 gives 0x3D << 10 plus 0x200 plus 0x10000,
            // which is U+1F600. The low half is then skipped.
            out += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00));
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
            out += static_cast<wchar_t>(kReplacement);
        else
            out += static_cast<wchar_t>(c);
    }
    return out;
}

size_t Utf16Length(std::wstring_view w)
{
    size_t n = 0;
    for (wchar_t c : w)
        n += Utf16UnitsOf(c);
    return n;
}

// Orders by UTF-16 units, which is not code point order: U+1F600 starts with D83D and so sorts
// before U+FF5E. Ordered containers or files that rely on unit order would break under a plain
// wide comparison.
bool Utf16Less(std::wstring_view a, std::wstring_view b)
{
    // Character by character, without building both strings: the game's name maps compare often.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const auto ca = static_cast<char32_t>(a[i]), cb = static_cast<char32_t>(b[i]);
        if (ca == cb)
            continue;
        // Below the surrogate range a character is its own single unit, so both orders agree and
        // no conversion is needed.
        if (ca < 0xD800 && cb < 0xD800)
            return ca < cb;
        std::u16string ua, ub; // at most two units: no allocation
        AppendUtf16(ua, ca);
        AppendUtf16(ub, cb);
        // Two different invalid characters both become U+FFFD and count as equal, so the
        // comparison moves on.
        if (ua != ub)
            return ua < ub;
    }
    return a.size() < b.size();
}

// Does not depend on the locale. Bytes of multi-byte UTF-8 characters fall outside the range and
// stay as they are, so UTF-8 text remains valid, but accented letters keep their case.
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
wchar_t AsciiUpper(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

std::wstring AsciiUpper(std::wstring_view text)
{
    std::wstring out(text);
    for (auto& c : out)
        c = AsciiUpper(c);
    return out;
}

std::string AsciiUpper(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        c = AsciiUpper(c);
    return out;
}

bool IEqualsAscii(std::wstring_view a, std::wstring_view b)
{
    // The sizes are compared first because std::equal gets no end for b and would otherwise read
    // past a shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool IEqualsAscii(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Folding to upper case decides where the characters between "Z" and "a" go: an underscore sorts
// after the letters. If one text is the start of the other, the shorter comes first.
int ICompareAscii(std::wstring_view a, std::wstring_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const wchar_t x = AsciiUpper(a[i]);
        const wchar_t y = AsciiUpper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IStartsWithAscii(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && IEqualsAscii(text.substr(0, prefix.size()), prefix);
}

// Appends exactly twice as many bytes as there are units, low byte first, with zeros filling the
// rest. A text that fills the field has no terminator, so a reader must rely on the field size.
void AppendUtf16Field(std::string& out, std::wstring_view text, size_t units)
{
    std::u16string field;
    for (wchar_t c : text)
    {
        // Stops before a character that does not fit whole, so a surrogate pair is not split. With
        // three units, "ab" followed by U+1F600 stores "ab" and one zero.
        if (field.size() + Utf16UnitsOf(c) > units)
            break;
        AppendUtf16(field, static_cast<char32_t>(c));
    }
    field.resize(units, u'\0');
    for (char16_t u : field)
    {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
}

// The data must hold two bytes per unit unless a zero unit comes sooner. Building units from
// single bytes works at any alignment and on any byte order.
std::wstring DecodeUtf16Field(const void* data, size_t units)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::u16string field;
    for (size_t i = 0; i < units; ++i)
    {
        const char16_t u = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (u == 0)
            break;
        field += u;
    }
    return Utf16ToWide(field);
}

bool WriteUtf16Field(FILE* file, std::wstring_view text, size_t units)
{
    std::string bytes;
    AppendUtf16Field(bytes, text, units);
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// On a short read the text keeps its old value, but the file position has already moved.
bool ReadUtf16Field(FILE* file, std::wstring& text, size_t units)
{
    std::vector<unsigned char> bytes(units * 2);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return false;
    text = DecodeUtf16Field(bytes.data(), units);
    return true;
}

namespace
{

// One conversion of a format: flags, width, precision, length and the conversion letter.
struct SConversion
{
    std::string flags;
    // -1 stands for not given, which matters for precision: "%.0f" and "%f" print differently.
    int width = -1;
    int precision = -1;
    std::string length;
    wchar_t conversion = 0;
};

// Width counts wide characters and is a minimum, so longer text is never cut. Of the flags only
// the minus sign has an effect here; a zero flag still pads with spaces.
void Pad(std::wstring& out, const std::wstring& text, const SConversion& conv)
{
    const bool left = conv.flags.find('-') != std::string::npos;
    const size_t width = conv.width > 0 ? static_cast<size_t>(conv.width) : 0;
    if (text.size() >= width)
    {
        out += text;
        return;
    }
    const std::wstring padding(width - text.size(), L' ');
    out += left ? text + padding : padding + text;
}

// Writes a star width or precision as its number and takes the length from the caller, which turns
// "%-8I64d" into "%-8lld". Windows length names therefore never reach snprintf.
std::string NarrowFormat(const SConversion& conv, const char* length, char conversion)
{
    std::string s = "%" + conv.flags;
    if (conv.width >= 0)
        s += std::to_string(conv.width);
    if (conv.precision >= 0)
    {
        s += '.';
        s += std::to_string(conv.precision);
    }
    return s + length + conversion;
}

// The type of value must be the one that length and conversion describe, because snprintf cannot
// check it.
template <class T>
std::wstring FormatNumber(const SConversion& conv, const char* length, char conversion, T value)
{
    const std::string f = NarrowFormat(conv, length, conversion);
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, f.c_str(), value);
    if (n < 0)
        return {};
    if (static_cast<size_t>(n) < sizeof buffer)
        return std::wstring(buffer, buffer + n);
    // n is the full length without the terminator, even when the first buffer was too small, so
    // one more call with n + 1 bytes is enough.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), f.c_str(), value);
    return std::wstring(big.begin(), big.begin() + n);
}

} // namespace

std::wstring VWFormat(const wchar_t* format, va_list args)
{
    std::wstring out;
    if (!format)
        return out;
    va_list ap;
    // Works on a copy so that the caller's list is not advanced. Arguments are taken in the order
    // of the format, with star values before the value they apply to.
    va_copy(ap, args);
    for (const wchar_t* p = format; *p; ++p)
    {
        if (*p != L'%')
        {
            out += *p;
            continue;
        }
        ++p;
        if (*p == L'%')
        {
            out += L'%';
            continue;
        }
        SConversion conv;
        // The test for the end must come first: wcschr also finds the terminating zero, so without
        // it the loop would run past the end of the format.
        while (*p && std::wcschr(L"-+ #0", *p))
            conv.flags += static_cast<char>(*p++);
        if (*p == L'*')
        {
            conv.width = va_arg(ap, int);
            // As in printf, a negative star width means left alignment: -8 acts like "%-8".
            if (conv.width < 0)
                conv.flags += '-', conv.width = -conv.width;
            ++p;
        }
        else
            while (*p >= L'0' && *p <= L'9')
                conv.width = (conv.width < 0 ? 0 : conv.width * 10) + (*p++ - L'0');
        if (*p == L'.')
        {
            ++p;
            // A dot without digits means precision 0, so "%.s" prints nothing.
            conv.precision = 0;
            if (*p == L'*')
            {
                // A negative value stays negative and is treated later as if no precision had been
                // given.
                conv.precision = va_arg(ap, int);
                ++p;
            }
            else
                while (*p >= L'0' && *p <= L'9')
                    conv.precision = conv.precision * 10 + (*p++ - L'0');
        }
        while (*p && std::wcschr(L"hlLqjztI6432", *p))
            conv.length += static_cast<char>(*p++);
        // A format that ends inside a conversion drops the unfinished part: "50%" gives "50".
        if (!*p)
            break;
        conv.conversion = *p;
        const bool narrow = conv.length == "h";
        const bool wideLength = conv.length == "l";
        // These lengths take a 64-bit argument, including a plain "l"; "I32" and "h" take an int.
        const bool isLong = conv.length == "l" || conv.length == "ll" || conv.length == "I64" ||
                            conv.length == "z" || conv.length == "j" || conv.length == "t" ||
                            conv.length == "q";
        switch (conv.conversion)
        {
        case L's':
        case L'S':
        {
            // Windows wide printf: %s wide, %S narrow; %hs narrow and %ls wide whatever the letter.
            const bool isNarrow = narrow || (conv.conversion == L'S' && !wideLength);
            std::wstring text;
            if (isNarrow)
            {
                const char* s = va_arg(ap, const char*);
                text = s ? Utf8ToWide(s) : L"(null)";
            }
            else
            {
                const wchar_t* s = va_arg(ap, const wchar_t*);
                text = s ? s : L"(null)";
            }
            // The cut is made after decoding, so it counts characters and cannot split a UTF-8
            // sequence. The whole string is read first and must end in a zero even when a
            // precision is given.
            if (conv.precision >= 0 && text.size() > static_cast<size_t>(conv.precision))
                text.resize(static_cast<size_t>(conv.precision));
            Pad(out, text, conv);
            break;
        }
        case L'c':
        case L'C':
        {
            const int c = va_arg(ap, int);
            const bool isNarrow = narrow || (conv.conversion == L'C' && !wideLength);
            // Going through unsigned char keeps a byte such as 0xE9 at U+00E9 where a signed char
            // would have turned negative.
            std::wstring text(1, isNarrow ? static_cast<wchar_t>(static_cast<unsigned char>(c))
                                          : static_cast<wchar_t>(c));
            Pad(out, text, conv);
            break;
        }
        case L'd':
        case L'i':
            out += isLong ? FormatNumber(conv, "ll", 'd', va_arg(ap, long long))
                          : FormatNumber(conv, "", 'd', va_arg(ap, int));
            break;
        case L'u':
        case L'x':
        case L'X':
        case L'o':
        {
            const char letter = static_cast<char>(conv.conversion);
            out += isLong ? FormatNumber(conv, "ll", letter, va_arg(ap, unsigned long long))
                          : FormatNumber(conv, "", letter, va_arg(ap, unsigned int));
            break;
        }
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            out += FormatNumber(conv, "", static_cast<char>(conv.conversion), va_arg(ap, double));
            break;
        case L'p':
            out += FormatNumber(conv, "", 'p', va_arg(ap, void*));
            break;
        default:
            // An unknown letter is printed after a percent sign without its flags and width, so
            // "%5k" gives "%k". It takes no value, which leaves that argument for the next
            // conversion.
            out += L'%';
            out += conv.conversion;
            break;
        }
    }
    va_end(ap);
    return out;
}

std::wstring WFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring out = VWFormat(format, args);
    va_end(args);
    return out;
}

} // namespace plat
