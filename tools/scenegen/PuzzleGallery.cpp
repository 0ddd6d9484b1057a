// The puzzle gallery, Back_070, behind the door beside the chest of drawers in the hall of the puzzle
// rooms (Back_012): every mini-game of the demo on a plaque of its own, five rows of eight on a panelled
// wall, each plaque a "mouse" hot spot (Mg<NN>, pick T_Mg<NN>) lettered with the game's number and name;
// the episode starts the game from its mc_mouse_ action. The door back (GalleryBack) stands at the left.
#include "DemoScene.h"
#include "ScenePainters.h"

#include <dvkfixture/Materials.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using dvkfixture::CCanvas;
using dvkfixture::CShape;
using dvkfixture::FromArgb;
using dvkfixture::SColour;

// The place in the table and the number are independent: the place decides where a plaque hangs
// and its index in the scene, the number its object name and lettering. Entry 15, counted from 0,
// is game 17, so Mg17 hangs in row 1, column 7.
struct SPlaque
{
    int number;
    const char* title; // one or two lines, split at '|'
};

// In the order of Data/MiniGame/MiniGames.xml's numbers.
constexpr std::array<SPlaque, 40> kPlaques{{
    {1, "Fuse|cord"},      {2, "Newspaper"},       {3, "Axe"},        {4, "Burning|lens"},
    {5, "Tags"},           {6, "Album"},           {7, "Bridge"},     {8, "Two|discs"},
    {9, "Glass|panes"},    {10, "Safe"},           {11, "Brook"},     {12, "Spark"},
    {13, "Pipes"},         {14, "Ring|lock"},      {15, "Magnet"},    {17, "Rope"},
    {18, "Stained|glass"}, {19, "Slides"},         {20, "Flange"},    {21, "Wires"},
    {22, "Hot|tiles"},     {24, "Bags"},           {25, "Cupboard"},  {26, "Ball and|cup"},
    {30, "Water|pipes"},   {33, "Turning|stones"}, {34, "Candles"},   {35, "Silhouette"},
    {36, "Chest|lock"},    {37, "Keypad"},         {38, "Wall"},      {39, "Cardboard"},
    {40, "Fan|relay"},     {41, "Mine|railway"},   {42, "Ropes"},     {43, "Torn|note"},
    {44, "Telescope"},     {45, "Leaking|wall"},   {47, "Two|rings"}, {49, "Balance"},
}};

// Eight columns end at 150 + 7 * 108 + 96 = 1002 and five rows at 24 + 4 * 122 + 110 = 622, so the
// plaques stay inside the 1024-wide wall and above the rail that PaintWall lays from 632.
constexpr float kLeft = 150, kTop = 24, kPitchX = 108, kPitchY = 122, kW = 96, kH = 110;

dvkfixture::SScreenRect PlaqueRect(size_t i)
{
    const float x = kLeft + kPitchX * float(i % 8), y = kTop + kPitchY * float(i / 8);
    return {x, y, x + kW, y + kH};
}

// Text as a distance field from a TrueType face, for CCanvas shapes.
class CLettering
{
  public:
    // After false nothing may be painted with this object, since mInfo is then not set up. The
    // file is read whole because stb_truetype works on the font in memory.
    bool Load(const char* fontFile)
    {
        FILE* file = std::fopen(fontFile, "rb");
        if (!file)
            return false;
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        // ftell gives -1 on failure, so a negative size becomes 0 before the cast to size_t;
        // `read` below is then false.
        mFont.resize(size_t(std::max(size, 0L)));
        const bool read = size > 0 && std::fread(mFont.data(), 1, mFont.size(), file) == mFont.size();
        std::fclose(file);
        return read &&
               stbtt_InitFont(&mInfo, mFont.data(), stbtt_GetFontOffsetForIndex(mFont.data(), 0)) != 0;
    }

    // Paints `text` `pixels` high centred on (cx, baseline) in the colour, with a pressed-in shadow.
    void Paint(CCanvas& canvas, const std::string& text, float pixels, float cx, float baseline,
               const SColour& colour) const
    {
        // Two passes: the first adds up the advances so that the pen can start half the line's
        // width left of cx, the second draws. Both use Advance, so the drawn width matches the
        // measured one. Each char is taken as one code point, which holds for the plain ASCII
        // titles here.
        const float scale = stbtt_ScaleForPixelHeight(&mInfo, pixels);
        float advance = 0.0f;
        for (size_t i = 0; i < text.size(); ++i)
            advance += Advance(text, i, scale);
        float pen = cx - advance / 2.0f;
        for (size_t i = 0; i < text.size(); ++i)
        {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBox(&mInfo, text[i], scale, scale, &x0, &y0, &x1, &y1);
            const int w = x1 - x0, h = y1 - y0;
            if (w > 0 && h > 0)
            {
                std::vector<unsigned char> glyph(size_t(w) * size_t(h));
                stbtt_MakeCodepointBitmap(&mInfo, glyph.data(), w, h, w, scale, scale, text[i]);
                const int ox = int(std::lround(pen)) + x0, oy = int(std::lround(baseline)) + y0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                    {
                        const float a = float(glyph[size_t(y) * size_t(w) + size_t(x)]) / 255.0f;
                        if (a <= 0.0f)
                            continue;
                        const int px = ox + x, py = oy + y;
                        if (px + 1 < canvas.Width() && py + 1 < canvas.Height() && px >= 0 && py >= 0)
                        {
                            // The pale edge goes one pixel right and down before the ink. Rows run
                            // down and columns to the right, so later ink of the same glyph covers
                            // it where the letter goes on, and it stays along the lower right
                            // only.
                            canvas.Blend(px + 1, py + 1, SColour{1.0f, 0.95f, 0.8f, 0.35f}, a);
                            canvas.Blend(px, py, colour, a);
                        }
                    }
            }
            pen += Advance(text, i, scale);
        }
    }

  private:
    float Advance(const std::string& text, size_t i, float scale) const
    {
        int glyphAdvance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&mInfo, text[i], &glyphAdvance, &bearing);
        float advance = float(glyphAdvance) * scale;
        if (i + 1 < text.size())
            advance += float(stbtt_GetCodepointKernAdvance(&mInfo, text[i], text[i + 1])) * scale;
        return advance;
    }

    // mInfo points into this buffer, so the vector must not be resized after Load, and a copied
    // object would still point at the first one's bytes.
    std::vector<unsigned char> mFont;
    stbtt_fontinfo mInfo{};
};

// The font is tried once per run and the outcome kept. Without it the callers get nullptr and
// leave their plates bare, so the scene can still be built.
const CLettering* Lettering()
{
    static CLettering lettering;
    static const bool loaded = lettering.Load("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
    return loaded ? &lettering : nullptr;
}

// The wall: dark oak panelling with a moulded rail, lit from above, the floor boards below the panel's
// line, the door back framed on the left.
CCanvas PaintWall()
{
    CCanvas canvas(1024, 768);
    const SColour oak = FromArgb(0xFF4A3020);
    canvas.FillAll(
        [&](float x, float y)
        {
            if (y > 640)
                return dvkfixture::WoodGrain(x, y, FromArgb(0xFF3A2818), 9.0f, false, 3);
            // Stiles 14 pixels wide repeat every 216, the first from x = 10 to 24. Left of 10 fmod
            // is negative, which also counts as a stile.
            const float panel = std::fmod(x - 10.0f, 216.0f);
            const bool stile = panel < 14.0f;
            const SColour wood = dvkfixture::WoodGrain(x, y, oak, 11.0f, !stile, 7);
            const float light = 1.15f - 0.45f * (y / 640.0f);
            return dvkfixture::Shaded(wood, stile ? light * 0.8f : light);
        });
    // The rail spans 632 to 646 and so covers the hard change from wall to floor at 640.
    canvas.Fill(CShape::RoundedRect(0, 632, 1024, 646, 2), FromArgb(0xFF2A1A10));
    canvas.Bevel(CShape::RoundedRect(0, 632, 1024, 646, 2), 4.0f, 0.5f);
    return canvas;
}

// A brass sign lettered "Puzzle gallery" on one or two lines.
CCanvas PaintSign(int w, int h, bool twoLines)
{
    CCanvas canvas(w, h);
    const CShape plate = CShape::RoundedRect(2, 2, float(w) - 2, float(h) - 2, 5);
    canvas.Shadow(plate, 2, 3, 3, 0.6f);
    canvas.Fill(plate,
                [&](float x, float y) { return dvkfixture::Metal(x, y, FromArgb(0xFFB89848), float(h), 8); });
    canvas.Bevel(plate, 3.0f, 0.6f);
    if (const CLettering* lettering = Lettering())
    {
        const SColour ink = FromArgb(0xFF3A2410);
        if (twoLines)
        {
            lettering->Paint(canvas, "Puzzle", 20, float(w) / 2, float(h) * 0.45f, ink);
            lettering->Paint(canvas, "gallery", 20, float(w) / 2, float(h) * 0.82f, ink);
        }
        else
            lettering->Paint(canvas, "Puzzle gallery", 17, float(w) / 2, float(h) * 0.68f, ink);
    }
    return canvas;
}

CCanvas PaintPlaque(const SPlaque& plaque)
{
    CCanvas canvas(static_cast<int>(kW), static_cast<int>(kH));
    const CShape frame = CShape::RoundedRect(2, 2, kW - 2, kH - 2, 6);
    canvas.Shadow(frame, 2, 3, 2, 0.6f);
    canvas.Fill(frame, [](float x, float y) { return dvkfixture::Metal(x, y, FromArgb(0xFFB08A48), kH, 5); });
    canvas.Bevel(frame, 4.0f, 0.6f);
    const CShape field = CShape::RoundedRect(9, 9, kW - 9, kH - 9, 3);
    canvas.Fill(field, [](float x, float y) { return dvkfixture::Plaster(x, y, FromArgb(0xFF2E3A30), 11); });
    canvas.Bevel(field, 3.0f, -0.5f);
    if (const CLettering* lettering = Lettering())
    {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", plaque.number);
        lettering->Paint(canvas, number, 34, kW / 2, 48, FromArgb(0xFFE8C878));
        const std::string title = plaque.title;
        const size_t bar = title.find('|');
        // A one-line title sits at 80, between the two baselines 72 and 89 of a split one. "Ball
        // and|cup" gives "Ball and" above "cup".
        if (bar == std::string::npos)
            lettering->Paint(canvas, title, 14, kW / 2, 80, FromArgb(0xFFF0E6D0));
        else
        {
            lettering->Paint(canvas, title.substr(0, bar), 14, kW / 2, 72, FromArgb(0xFFF0E6D0));
            lettering->Paint(canvas, title.substr(bar + 1), 14, kW / 2, 89, FromArgb(0xFFF0E6D0));
        }
    }
    return canvas;
}

CCanvas PaintGalleryObject(const SDemoObject& o)
{
    const std::string name = o.name;
    if (name == "Back_070_fon")
        return PaintWall();
    if (name == "Sign_Gallery")
        return PaintSign(int(o.rect.right - o.rect.left), int(o.rect.bottom - o.rect.top), true);
    // The number is read back from the object's name, so "Mg07" gives 7 and finds the Bridge
    // plaque. A number that is not in the table drops through to the hall's painters below.
    if (name.rfind("Mg", 0) == 0)
        for (const SPlaque& plaque : kPlaques)
            if (std::atoi(name.c_str() + 2) == plaque.number)
                return PaintPlaque(plaque);
    return PaintSceneObject("Back_012", name, o.rect, o.colour); // the door back and its rim
}

} // namespace

const SDemoScene& PuzzleGalleryScene()
{
    // The objects get c_str() pointers into these strings. They are static and in fixed arrays
    // because a growing vector would move the strings and leave the pointers dangling.
    static std::array<std::string, 40> names, picks;
    static std::string info;
    static SDemoScene scene{"Level", "Back_070", {}, "", "", ""};
    // The scene is filled on the first call; a filled object list marks it as done, so later calls
    // neither append twice nor touch the strings.
    if (!scene.objects.empty())
        return scene;
    scene.objects.push_back({"Back_070_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF4A3020});
    info = "    <mouse>\n";
    for (size_t i = 0; i < kPlaques.size(); ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "Mg%02d", kPlaques[i].number);
        names[i] = name;
        picks[i] = std::string("T_") + name;
        scene.objects.push_back({names[i].c_str(), picks[i].c_str(), PlaqueRect(i), 3.0f, 0xFFB08A48});
        // The background took index 0, so plaque i has index i + 1, from 1 to 40. Anything pushed
        // before this loop would shift these numbers.
        info += "      <Object Name=\"" + names[i] + "\" ind=\"" + std::to_string(i + 1) + "\"/>\n";
    }
    info += "    </mouse>\n";
    // The door back to the hall under the gallery's sign: the door, the portal over it (not drawn) and
    // its lit rim.
    scene.objects.push_back({"Sign_Gallery", "", {14, 300, 136, 370}, 1.0f, 0xFFB89848});
    scene.objects.push_back({"Door_Gallery", "", {20, 400, 130, 630}, 1.0f, 0xFF5A3A26});
    scene.objects.push_back({"GalleryBack", "T_GalleryBack", {20, 400, 130, 630}, 2.5f, 0xFF202028});
    scene.objects.push_back({"POO_GalleryBack", "", {12, 390, 138, 630}, 6.0f, 0x90FFE8A0});
    // After the 40 plaques come the sign at 41, the door at 42 and the portal at 43, which is
    // size() + 3. The push order above has to match.
    info += "    <portal>\n      <Object Name=\"GalleryBack\" ind=\"" + std::to_string(kPlaques.size() + 3) +
            "\"/>\n    </portal>\n";
    // Taken only after the last append, since growing the string may move its characters.
    scene.info = info.c_str();
    scene.paint = PaintGalleryObject;
    return scene;
}

// The hall's own sign has room for one line only; its other objects go to the shared painters
// under the hall's scene name.
CCanvas PaintHallObject(const SDemoObject& o)
{
    if (std::string(o.name) == "Sign70")
        return PaintSign(int(o.rect.right - o.rect.left), int(o.rect.bottom - o.rect.top), false);
    return PaintSceneObject("Back_012", o.name, o.rect, o.colour);
}
