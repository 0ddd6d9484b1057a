// Parser of the test runs' input scripts.
#include "internal/InputScript.h"

#include "internal/KeyMaps.h"

#include <dvkcore/DebugLog.h>
#include <plat/wstr.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dvkcore::internal
{

namespace
{
const wchar_t* kSource = L".\\engine\\dvkcore\\InputScript";

// The words are views into `line`, not copies, so they last only as long as its text. None is ever
// empty, which lets callers look at a first character without a test. The cast is needed because
// isspace is undefined for negative char values.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        const size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Compares without regard to case. Only `word` is lowered, so `expected` must be given in lower
// case: "Left" matches "left", but nothing matches "Left" as the expected word.
bool Lower(std::string_view word, std::string_view expected)
{
    if (word.size() != expected.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != expected[i])
            return false;
    return true;
}

// The whole word must be a number, so "12a" and "2.5" fail, as do values too large for an int. A
// leading plus sign is refused as well.
bool ParseInt(std::string_view word, int& value)
{
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

bool ParseDouble(std::string_view word, double& value)
{
    // strtod needs a terminating zero, which a view into the script lacks, hence the copy.
    const std::string text(word);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan" and overflows to infinity on "1e999"; the last test
    // refuses these.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

// "120" (frame) or "2.5s" (seconds).
bool ParseWhen(std::string_view word, SScriptEvent& event)
{
    // "2.5s" sets atTime and time 2.5. A lone "s" leaves an empty number and fails. Without the
    // suffix the word must be a whole frame number from 1 up, so "2.5" and "0" are refused.
    if (!word.empty() && (word.back() == 's' || word.back() == 'S'))
    {
        event.atTime = true;
        return ParseDouble(word.substr(0, word.size() - 1), event.time) && event.time >= 0.0;
    }
    return ParseInt(word, event.frame) && event.frame >= 1;
}

bool ParseButton(std::string_view word, int& button)
{
    if (Lower(word, "left"))
        button = 0;
    else if (Lower(word, "right"))
        button = 1;
    else if (Lower(word, "middle"))
        button = 2;
    else
        return false;
    return true;
}

// Both numbers are parsed before the event is touched, so hasPosition is set only together with a
// complete position.
bool ParsePoint(std::string_view xWord, std::string_view yWord, SScriptEvent& event)
{
    double x = 0.0, y = 0.0;
    if (!ParseDouble(xWord, x) || !ParseDouble(yWord, y))
        return false;
    event.x = static_cast<float>(x);
    event.y = static_cast<float>(y);
    event.hasPosition = true;
    return true;
}

// The words after the time; an empty string on success, else what is wrong.
std::string ParseAction(const std::vector<std::string_view>& w, std::string_view line, SScriptEvent& event)
{
    // The caller makes sure there are at least two words. They must be views into `line` itself,
    // because the text action works out its place from the verb's address.
    const std::string_view verb = w[1];
    const size_t n = w.size();
    if (Lower(verb, "move"))
    {
        event.action = EScriptAction::Move;
        return n == 4 && ParsePoint(w[2], w[3], event) ? "" : "expected: move X Y";
    }
    if (Lower(verb, "down") || Lower(verb, "up") || Lower(verb, "click"))
    {
        event.action = Lower(verb, "down") ? EScriptAction::Down
                       : Lower(verb, "up") ? EScriptAction::Up
                                           : EScriptAction::Click;
        // Either no position or both coordinates: three words or five. Four would be an X without
        // a Y.
        if ((n != 3 && n != 5) || !ParseButton(w[2], event.button))
            return "expected: down|up|click left|right|middle [X Y]";
        return n == 3 || ParsePoint(w[3], w[4], event) ? "" : "bad position";
    }
    if (Lower(verb, "key"))
    {
        if (n != 4)
            return "expected: key NAME down|up|press";
        event.scancode = ScancodeFromKeyName(w[2]);
        if (event.scancode == 0)
            return "unknown key";
        if (Lower(w[3], "down"))
            event.action = EScriptAction::KeyDown;
        else if (Lower(w[3], "up"))
            event.action = EScriptAction::KeyUp;
        else if (Lower(w[3], "press"))
            event.action = EScriptAction::KeyPress;
        else
            return "expected: key NAME down|up|press";
        return "";
    }
    if (Lower(verb, "text"))
    {
        // Everything after the verb and one blank, as typed.
        const size_t at = static_cast<size_t>(verb.data() - line.data()) + verb.size();
        event.action = EScriptAction::Text;
        // In "30 text a b" the verb starts at 3 and is 4 long, so `at` is 7 and the text starts at
        // 8: "a b". Further blanks are kept. The test covers a line that ends with the verb, where
        // at + 1 would lie past the end and substr would throw.
        event.text = std::string(at < line.size() ? line.substr(at + 1) : std::string_view());
        return event.text.empty() ? "expected: text WORDS" : "";
    }
    if (Lower(verb, "wheel"))
    {
        event.action = EScriptAction::Wheel;
        // One step when no number is given. ParseInt runs inside the condition below, and only
        // with four words. "wheel down 3" gives -3.
        int steps = 1;
        if ((n != 3 && n != 4) || (!Lower(w[2], "up") && !Lower(w[2], "down")) ||
            (n == 4 && (!ParseInt(w[3], steps) || steps < 1 || steps > 100)))
            return "expected: wheel up|down [STEPS 1-100]";
        event.wheel = Lower(w[2], "up") ? steps : -steps;
        return "";
    }
    if (Lower(verb, "focus"))
    {
        if (n == 3 && Lower(w[2], "out"))
            event.action = EScriptAction::FocusOut;
        else if (n == 3 && Lower(w[2], "in"))
            event.action = EScriptAction::FocusIn;
        else
            return "expected: focus out|in";
        return "";
    }
    const struct
    {
        const char* name;
        EScriptAction action;
    } singles[] = {{"minimize", EScriptAction::Minimize},
                   {"restore", EScriptAction::Restore},
                   {"expose", EScriptAction::Expose},
                   {"close", EScriptAction::Close}};
    for (const auto& single : singles)
        if (Lower(verb, single.name))
        {
            event.action = single.action;
            return n == 2 ? "" : "no arguments expected";
        }
    return "unknown action";
}
} // namespace

// Turns the script into events in the order of its lines; they are not sorted by time. A bad line
// is reported and skipped, and the rest still counts.
std::vector<SScriptEvent> ParseInputScript(std::string_view text, const std::wstring& scriptName)
{
    std::vector<SScriptEvent> events;
    int lineNumber = 0;
    size_t pos = 0;
    // Using <= lets the last line through without a newline. A text that ends in one yields an
    // extra empty line, which is skipped. At the end `pos` becomes size + 1, which stops the loop.
    while (pos <= text.size())
    {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNumber;
        // Files with Windows line ends leave a carriage return here, which would otherwise become
        // part of a text action.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto words = SplitWords(line);
        if (words.empty() || words[0][0] == '#')
            continue;
        SScriptEvent event;
        event.line = lineNumber;
        std::string problem;
        if (!ParseWhen(words[0], event))
            problem = "expected a frame number (1, 2, ...) or a time in seconds (2.5s)";
        else if (words.size() < 2)
            problem = "no action";
        else
            problem = ParseAction(words, line, event);
        if (!problem.empty())
        {
            Report(ELogLevel::Warning, kSource, __LINE__, L"Input script %s line %d skipped (%s): %s",
                   scriptName.c_str(), lineNumber, plat::Utf8ToWide(problem).c_str(),
                   plat::Utf8ToWide(line).c_str());
            continue;
        }
        events.push_back(std::move(event));
    }
    return events;
}

} // namespace dvkcore::internal
