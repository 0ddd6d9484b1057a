// The helpers every mini-game writer of minigen shares: files, pictures, quad styles and scripts.
#include "MiniGen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace minigen
{

// Both are shared by the writers: gData is the root under which the helpers here build their
// paths, so it has to be set before the first write. gOk starts true and nothing here sets it
// back, so one failed write stays visible however many succeed after it.
fs::path gData;
bool gOk = true;

// Reports a failure and returns, so the remaining files are still written; the outcome is kept
// only in gOk.
void Check(bool ok, const fs::path& path)
{
    if (!ok)
    {
        std::fprintf(stderr, "minigen: cannot write %s\n", path.string().c_str());
        gOk = false;
    }
}

void WriteText(const fs::path& path, const std::string& text)
{
    // This overload throws when the folder cannot be made, so that failure does not pass through
    // Check.
    fs::create_directories(path.parent_path());
    // Binary mode keeps each "\n" a single byte on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    Check(bool(out), path);
}

void WriteModels(const CModelFileBuilder& builder, const std::string& file)
{
    const fs::path path = gData / "Models" / file;
    Check(builder.Write(path), path);
}

// A picture of the given size painted pixel by pixel (ARGB), written under Data/Models/MiniGame; the
// texture name a quad uses for it.
std::string Picture(const std::string& name, int width, int height,
                    const std::function<uint32_t(int x, int y)>& paint)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t c = paint(x, y);
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // The packed ARGB value is taken apart into the byte order R, G, B, A: 0xFFB86A3A
            // becomes B8 6A 3A FF.
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
            p[3] = (c >> 24) & 0xFF;
        }
    const fs::path path = gData / "Models" / "MiniGame" / (name + ".png");
    Check(dvkfixture::WritePng(path, width, height, rgba), path);
    // Relative to Data/Models and returned even when the write failed. The name alone picks the
    // file, so two different pictures under one name would overwrite each other.
    return "MiniGame/" + name + ".png";
}

SQuadStyle Colour(uint32_t argb)
{
    SQuadStyle style;
    style.colour = argb;
    return style;
}

SQuadStyle Textured(const std::string& texture)
{
    SQuadStyle style;
    style.texture = texture;
    return style;
}

SScreenRect Around(float x, float y, float halfW, float halfH)
{
    return {x - halfW, y - halfH, x + halfW, y + halfH};
}

namespace
{

// The script's head: where each hint box of the game's start is closed, and the frame after which the
// board's own events begin.
struct SHintClose
{
    int frame;
    SClick ok;
    // Suffix put after the game's name in the script's comment, as in MiniGame49_Hint_01.
    const char* hint;
};

std::vector<SHintClose> HintClosesOf(const std::string& game)
{
    // Kept in rising frame order and never empty, because WriteSolveScript takes its shift from
    // the last entry.
    std::vector<SHintClose> closes = {{kHintCloseFrame, kRulesHintOk, "_Hint_01"}};
    if (game == "MiniGame10")
        closes.push_back({kHintCloseFrame + kSecondHintFrames, kSecondHintOk10, "_Hint_02"});
    return closes;
}

} // namespace

void WriteSolveScript(const std::string& game, const std::string& script)
{
    const std::vector<SHintClose> closes = HintClosesOf(game);
    // The last closing click's frame becomes the new zero: 14 for most games, 14 + 14 = 28 for
    // MiniGame10. An event at frame 10 thus lands on 24 or 38.
    const int shift = closes.back().frame;
    std::string head, body;
    std::istringstream lines(script);
    std::string line;
    bool inHead = true;
    while (std::getline(lines, line))
    {
        // Only the leading blank and # lines belong to the head; later comments stay in the body
        // beside their events.
        if (inHead && (line.empty() || line[0] == '#'))
        {
            head += line + "\n";
            continue;
        }
        inHead = false;
        // An event line: its frame number moves past the hint boxes; a time ("2.5s") or a comment stays.
        size_t digits = 0;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        // Only digits followed directly by a space count as a frame. "10 click" is shifted, while
        // "2.5s" stops at the point and is left alone.
        if (digits > 0 && digits < line.size() && line[digits] == ' ')
            line = std::to_string(std::stoi(line.substr(0, digits)) + shift) + line.substr(digits);
        body += line + "\n";
    }
    for (const SHintClose& close : closes)
    {
        char text[128];
        std::snprintf(text, sizeof text, "# The rules hint first: OK on %s%s.\n%d click left %g %g\n",
                      game.c_str(), close.hint, close.frame, double(close.ok.x), double(close.ok.y));
        head += text;
    }
    WriteText(gData / "MiniGame" / "Scripts" / (game + "_solve.txt"), head + body);
}

void WriteScript(const std::string& game, const std::vector<SClick>& clicks, int first, int gap)
{
    std::string text = "# Written by tools/minigen: clicks that solve " + game + " from its start.\n";
    int frame = first;
    for (const SClick& c : clicks)
    {
        char line[64];
        std::snprintf(line, sizeof line, "%d click left %g %g\n", frame, double(c.x), double(c.y));
        text += line;
        frame += gap;
    }
    WriteSolveScript(game, text);
}

void WriteEvents(const std::string& game, const std::vector<SScriptEvent>& events, const std::string& about,
                 bool releaseClicks)
{
    // `about` must stay on one line: a second line without # would end the head and be taken for
    // an event.
    std::string text = "# Written by tools/minigen: " + about + "\n";
    for (const SScriptEvent& e : events)
    {
        char line[96];
        // The release takes the frame after the press, so the next event should come at least two
        // frames later. Events are written in the order given, without sorting.
        if (e.click && releaseClicks)
            std::snprintf(line, sizeof line, "%d down left %g %g\n%d up left %g %g\n", e.frame, double(e.x),
                          double(e.y), e.frame + 1, double(e.x), double(e.y));
        else
            std::snprintf(line, sizeof line, e.click ? "%d click left %g %g\n" : "%d move %g %g\n", e.frame,
                          double(e.x), double(e.y));
        text += line;
    }
    WriteSolveScript(game, text);
}

void WriteSteps(const std::string& game, const std::vector<SScriptStep>& steps, const std::string& about)
{
    std::string text = "# Written by tools/minigen: " + about + "\n";
    for (const SScriptStep& s : steps)
    {
        // Copied into a string so that the comparison below looks at the text and not at the
        // pointers.
        const std::string action = s.action;
        char line[80];
        if (action == "move")
            std::snprintf(line, sizeof line, "%d move %g %g\n", s.frame, double(s.x), double(s.y));
        else
            std::snprintf(line, sizeof line, "%d %s left %g %g\n", s.frame, s.action, double(s.x),
                          double(s.y));
        text += line;
    }
    WriteSolveScript(game, text);
}

int AddDrag(std::vector<SScriptStep>& steps, int frame, SClick from, SClick to, float step)
{
    steps.push_back({frame++, "down", from.x, from.y});
    const float dx = to.x - from.x, dy = to.y - from.y;
    // Rounding up keeps each move within `step`, which must be above zero. A drag of 50 pixels
    // with step 20 gives ceil(2.5) = 3 moves of about 16.7; started at frame 10 it presses at 10,
    // moves at 11 to 13, rests at 14, releases at 15 and returns 16. A drag of no length still
    // gets one move.
    const int moves = std::max(1, int(std::ceil(std::hypot(dx, dy) / step)));
    for (int i = 1; i <= moves; ++i)
        steps.push_back(
            {frame++, "move", from.x + dx * float(i) / float(moves), from.y + dy * float(i) / float(moves)});
    ++frame; // resting a frame: the release settles where the line was drawn last
    steps.push_back({frame++, "up", to.x, to.y});
    return frame;
}

SQuadStyle Disc(const std::string& name, float radius, uint32_t inner, uint32_t outer)
{
    const int size = int(2.0f * radius);
    return Textured(Picture(name, size, size,
                            [=](int x, int y)
                            {
                                // Measured from the pixel's centre, hence the 0.5, which keeps the
                                // disc symmetrical in its square.
                                const float d =
                                    std::hypot(float(x) + 0.5f - radius, float(y) + 0.5f - radius);
                                if (d > radius)
                                    return 0x00000000u;
                                return d > radius - 3.0f ? outer : inner;
                            }));
}

bool SegmentDigit(int digit, float u, float v, float stroke)
{
    // Segments a (top), b (upper right), c (lower right), d (bottom), e (lower left), f (upper left),
    // g (middle), one bit each from bit 0.
    static constexpr int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (digit < 0 || digit > 9 || u < 0.15f || u > 0.85f || v < 0.1f || v > 0.9f)
        return false;
    // Rescales the inked part of the cell to 0..1 both ways. The stroke is given in cell widths,
    // so it is divided by the same 0.7; horizontal bars use half that figure as their share of the
    // height.
    const float x = (u - 0.15f) / 0.7f, y = (v - 0.1f) / 0.8f, s = stroke / 0.7f, h = s * 0.5f;
    const bool left = x<s, right = x> 1.0f - s;
    const bool top = y<h, bottom = y> 1.0f - h, middle = std::fabs(y - 0.5f) < h * 0.5f;
    const bool upper = y<0.5f, lower = y> 0.5f;
    const bool lit[7] = {top, right && upper, right && lower, bottom, left && lower, left && upper, middle};
    // A point has ink when it lies in a segment's area and the digit's mask has that bit. For
    // digit 1 (0x06, bits 1 and 2), the point (0.8, 0.3) maps to x 0.93, y 0.25: right and upper,
    // so segment b is lit.
    for (int k = 0; k < 7; ++k)
        if (lit[k] && (kSegments[digit] >> k & 1))
            return true;
    return false;
}

SClick ScreenOf(float x, float z)
{
    // z grows upwards and screen y downwards, hence the subtraction: (-232, -60) gives (280, 444).
    return {x + 512.0f, 384.0f - z};
}

} // namespace minigen
