// Writes the demo mini-games: the game list Data/MiniGame/MiniGames.xml, the button forms MGButtons_<K>.xml,
// the frame models of minigame_window.DVKM, each game's model, pick-mesh and point-set files with their
// pictures (Data/Models, pictures in Data/Models/MiniGame), the caption texts Data/Text/MiniGames.xml and
// each game's solving input script Data/MiniGame/Scripts/<Name>_solve.txt (1024 x 768 screen points).
// The rules are the game's; the geometry written here is what makes each board solvable.
// Usage: minigen [data folder]   (default Data)
#include <dvkfixture/ModelFileBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using dvkfixture::CModelFileBuilder;
using dvkfixture::SQuadStyle;
using dvkfixture::SScreenRect;

fs::path gData;
bool gOk = true;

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
    fs::create_directories(path.parent_path());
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
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
            p[3] = (c >> 24) & 0xFF;
        }
    const fs::path path = gData / "Models" / "MiniGame" / (name + ".png");
    Check(dvkfixture::WritePng(path, width, height, rgba), path);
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

// --- the frame and the forms ---

void WriteFrame()
{
    CModelFileBuilder frame;
    // The fade layer and the backdrop cover the widest screen; the window parts are unused by the games
    // (they all run full screen) and stay clear.
    frame.AddQuad("Alpha_ekran", {-300, -10, 1324, 778}, 0, Colour(0xFF000000));
    frame.AddQuad("Alpha_ekran2", {-300, -10, 1324, 778}, 0, Colour(0xFF141018));
    frame.AddQuad("Shadow_Wood_window", {0, 0, 2, 2}, 0, Colour(0x00000000));
    frame.AddQuad("Alpha", {0, 0, 2, 2}, 0, Colour(0x00000000));
    WriteModels(frame, "minigame_window.DVKM");
}

// The button layouts: Cancel bottom left, Hint in the middle, OK (skip) bottom right, the caption on top.
void WriteForms()
{
    for (int k : {1, 2, 4, 5})
    {
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<!-- Written by tools/minigen: the mini-game buttons, layout " +
            std::to_string(k) +
            ". -->\n"
            "<Form Name=\"MGButtons_" +
            std::to_string(k) +
            "\" Font=\"menu\" Rect=\"0 0 1024 768\">\n"
            "  <Label  Name=\"LCaption\" Rect=\"262 10 762 46\" Align=\"center\" Color=\"FFFFE8B0\"/>\n"
            "  <Button Name=\"BCancel\" Rect=\"24 712 164 750\" Text=\"Cancel\"\n"
            "          Color=\"C0603030\" ColorSel=\"E0A04040\" ColorDown=\"FF602020\"/>\n"
            "  <Button Name=\"BHint\" Rect=\"442 712 582 750\" Text=\"Rules\"\n"
            "          Color=\"C0304860\" ColorSel=\"E04070A0\" ColorDown=\"FF304860\"/>\n"
            "  <Button Name=\"BOK\" Rect=\"860 712 1000 750\" Text=\"Skip\"\n"
            "          Color=\"C0305030\" ColorSel=\"E0409040\" ColorDown=\"FF305030\"/>\n"
            "</Form>\n";
        WriteText(gData / "MiniGame" / ("MGButtons_" + std::to_string(k) + ".xml"), xml);
    }
}

struct SGame
{
    const char* name;
    const char* caption;
};

const std::vector<SGame>& Games()
{
    static const std::vector<SGame> games = {
        {"MiniGame01", "Lay the fuse cord to the charge"},
    };
    return games;
}

void WriteLists()
{
    std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<!-- Written by tools/minigen: the mini-games the logic creates. -->\n<MiniGame>\n";
    std::string texts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                        "<!-- Written by tools/minigen: the mini-games' captions. -->\n<Texts>\n"
                        "  <Section Name=\"k_minigame_name\">\n";
    for (const SGame& game : Games())
    {
        list += std::string("  <Game Name=\"") + game.name + "\"/>\n";
        texts += std::string("    <Text Key=\"") + game.name + "\" Value=\"" + game.caption + "\"/>\n";
    }
    WriteText(gData / "MiniGame" / "MiniGames.xml", list + "</MiniGame>\n");
    WriteText(gData / "Text" / "MiniGames.xml", texts + "  </Section>\n</Texts>\n");
}

// A solving script: one click every `gap` frames from frame `first` on.
struct SClick
{
    float x, y;
};
void WriteScript(const std::string& game, const std::vector<SClick>& clicks, int first = 10, int gap = 4)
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
    WriteText(gData / "MiniGame" / "Scripts" / (game + "_solve.txt"), text);
}

// --- game 01: the fuse cord ---

// Cell (x, z) of the 10 x 10 board, 40 units a side, cell (0, 0) centred at the screen point (112, 584).
SClick Cell01(int x, int z)
{
    return {112.0f + 40.0f * float(x), 584.0f - 40.0f * float(z)};
}
// Tray slot i (0..11): three columns by four rows right of the board.
SClick Slot01(int i)
{
    return {640.0f + 110.0f * float(i % 3), 260.0f + 100.0f * float(i / 3)};
}

// A cord shape on a 40 x 40 tile: arms from the centre towards the given sides (0 up, 1 right, 2 down, 3
// left).
std::string CordPicture(const std::string& name, std::vector<int> sides, uint32_t colour)
{
    return Picture(name, 40, 40,
                   [=](int x, int y)
                   {
                       const float cx = float(x) + 0.5f - 20.0f, cy = float(y) + 0.5f - 20.0f;
                       for (int side : sides)
                       {
                           const bool vertical = side == 0 || side == 2;
                           const float along = vertical ? (side == 0 ? -cy : cy) : (side == 1 ? cx : -cx);
                           const float across = vertical ? cx : cy;
                           if (along >= -4.0f && std::fabs(across) <= 4.0f)
                               return colour;
                       }
                       return 0x00000000u;
                   });
}

void WriteGame01()
{
    const uint32_t cordColour = 0xFFE0C070, fixedColour = 0xFFB08040;
    CModelFileBuilder models;
    // The background at half resolution: the board with its grid and the blocked rock (cells x 0-3,
    // z 2-5), and the twelve tray slots.
    const std::string back = Picture(
        "mg01_back", 512, 384,
        [](int x, int y)
        {
            const int bx = x - 46, by = y - 102;
            if (bx >= 0 && bx < 200 && by >= 0 && by < 200)
            {
                if (bx % 20 == 0 || by % 20 == 0)
                    return 0xFF5A4630u;
                return bx < 80 && by >= 80 && by < 160 ? 0xFF4A4A50u : 0xFF8A7050u;
            }
            for (int i = 0; i < 12; ++i)
            {
                const SClick s = Slot01(i);
                if (std::fabs(float(x) * 2.0f - s.x) < 38.0f && std::fabs(float(y) * 2.0f - s.y) < 38.0f)
                    return 0xFF5A4630u;
            }
            return 0xFF3A2A1Cu;
        });
    models.AddQuad("back", {0, 0, 1024, 768}, 0, Textured(back));
    models.AddQuad("strelka_S", Around(Cell01(5, 2).x + 2, Cell01(5, 2).y + 2, 16, 10), 0,
                   Colour(0x80000000));
    models.AddQuad("strelka", Around(Cell01(5, 2).x, Cell01(5, 2).y, 16, 10), 0, Colour(0xFFE04020));
    models.AddQuad("lampa_red", Around(Cell01(6, 2).x, Cell01(6, 2).y, 18, 18), 0, Colour(0xFFFF2020));
    for (int i = 0; i < 19; ++i)
        models.AddQuad("skoba_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1),
                       Around(100.0f + 21.0f * float(i), 198.0f, 4, 3), 0, Colour(0xFF202020));
    // The fixed cord: the stretch from the right edge into cell (6, 8), and spare bits that block cells
    // off the free path.
    struct SFixed
    {
        int number, x, z;
        std::vector<int> sides;
    };
    const std::vector<SFixed> fixed = {
        {2, 1, 0, {1, 3}},  {3, 0, 0, {1, 3}},  {4, 2, 0, {1, 3}},  {5, 3, 0, {1, 3}},  {6, 0, 1, {1, 3}},
        {7, 1, 1, {1, 3}},  {8, 2, 1, {1, 3}},  {9, 3, 1, {1, 3}},  {10, 0, 6, {1, 3}}, {11, 1, 6, {1, 3}},
        {12, 6, 8, {2, 3}}, {25, 6, 7, {0, 1}}, {26, 7, 7, {1, 3}}, {27, 8, 7, {0, 3}}, {28, 8, 8, {0, 2}},
        {29, 9, 9, {1, 3}}, {30, 8, 9, {1, 2}}};
    for (const SFixed& f : fixed)
    {
        const std::string name = "shnur_" + std::string(f.number < 10 ? "0" : "") + std::to_string(f.number);
        models.AddQuad(name, Around(Cell01(f.x, f.z).x, Cell01(f.x, f.z).y, 20, 20), 0,
                       Textured(CordPicture("mg01_" + name, f.sides, fixedColour)));
    }
    // The loose pieces, kind by kind, all lying in cell (0, 9) in the file (Start puts them in the tray).
    struct SKind
    {
        const char* name;
        int count;
        std::vector<int> sides;
    };
    const SKind kinds[] = {{"shnur_horizont", 2, {1, 3}}, {"shnur_vertical", 2, {0, 2}},
                           {"shnur_l_t", 1, {0, 3}},      {"shnur_b_r", 2, {1, 2}},
                           {"shnur_b_l", 2, {2, 3}},      {"shnur_r_t", 3, {0, 1}}};
    const SClick home = Cell01(0, 9);
    for (const SKind& kind : kinds)
    {
        const std::string picture = CordPicture(std::string("mg01_") + kind.name, kind.sides, cordColour);
        const std::string shadow =
            CordPicture(std::string("mg01_") + kind.name + "_S", kind.sides, 0x80000000);
        for (int k = 1; k <= kind.count; ++k)
        {
            const std::string name = std::string(kind.name) + "_0" + std::to_string(k);
            models.AddQuad(name, Around(home.x, home.y, 20, 20), 0, Textured(picture));
            models.AddQuad(name + "_S", Around(home.x, home.y, 20, 20), 0, Textured(shadow));
        }
    }
    CModelFileBuilder picks;
    for (int i = 0; i < 12; ++i)
    {
        const SClick s = Slot01(i);
        picks.AddPickRect("T_pole_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1),
                          Around(s.x, s.y, 38, 38));
    }
    WriteModels(models, "minigame_dinamit.DVKM");
    WriteModels(picks, "minigame_dinamit.DVKT");

    // Piece (slot) -> cell: the route from (5, 8) to (4, 2) through all twelve pieces.
    const int route[12][3] = {{5, 5, 8}, {2, 5, 7}, {9, 5, 6}, {7, 6, 6}, {10, 6, 5}, {8, 7, 5},
                              {4, 7, 4}, {0, 6, 4}, {1, 5, 4}, {6, 4, 4}, {3, 4, 3},  {11, 4, 2}};
    std::vector<SClick> clicks;
    for (const auto& step : route)
    {
        clicks.push_back(Slot01(step[0]));
        clicks.push_back(Cell01(step[1], step[2]));
    }
    WriteScript("MiniGame01", clicks);
}

} // namespace

int main(int argc, char** argv)
{
    gData = argc > 1 ? argv[1] : "Data";
    WriteFrame();
    WriteForms();
    WriteLists();
    WriteGame01();
    if (!gOk)
        return 1;
    std::printf("minigen: %zu mini-games in %s\n", Games().size(), gData.string().c_str());
    return 0;
}
