// Writes the demo mini-games: the game list Data/MiniGame/MiniGames.xml, the button forms MGButtons_<K>.xml,
// the frame models of minigame_window.DVKM, each game's model, pick-mesh and point-set files with their
// pictures (Data/Models, pictures in Data/Models/MiniGame), the caption texts Data/Text/MiniGames.xml and
// each game's solving input script Data/MiniGame/Scripts/<Name>_solve.txt (1024 x 768 screen points).
// The rules are the game's; the geometry written here is what makes each board solvable.
// Usage: minigen [data folder]   (default Data)
#include "MiniGen.h"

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

using namespace minigen;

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
    for (int k : {1, 2, 3, 4, 5, 6})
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
        {"MiniGame02", "Piece the torn newspaper together"},
        {"MiniGame03", "Split eight logs with the swinging axe"},
        {"MiniGame04", "Light the fire with the lens"},
        {"MiniGame05", "Sort the tags into their boxes"},
        {"MiniGame06", "Lay each sheet on its page of the album"},
        {"MiniGame07", "Lay the bridge over the brook"},
        {"MiniGame08", "Turn the discs until the picture is whole"},
        {"MiniGame09", "Fill the window with alternating glass"},
        {"MiniGame10", "Move every book into the upper compartment"},
        {"MiniGame11", "Dam the brook so it runs only through the middle"},
        {"MiniGame12", "Send the spark along every wire"},
        {"MiniGame13", "Lay a pipe on every pair of terminals"},
        {"MiniGame14", "Turn the rings until every ball drops"},
        {"MiniGame15", "Lead the key to the lock with the magnet"},
        {"MiniGame17", "Run the rope over twelve wheels"},
        {"MiniGame18", "Mend the stained-glass windows"},
        {"MiniGame19", "Put the four slides of the sunset into the box"},
        {"MiniGame20", "Bolt the flange: every bolt into its own hole"},
        {"MiniGame21", "Untangle the wires"},
        {"MiniGame22", "Lay the water onto the hot tiles"},
        {"MiniGame25", "Sort the cupboard's treasures into the crates"},
        {"MiniGame42", "Untangle the ropes"},
        {"MiniGame43", "Piece the torn note together"},
        {"MiniGame24", "Slide the shelves until every bag rides away"},
        {"MiniGame41", "Slide the carts until the train can take its load"},
        {"MiniGame44", "Slide the lenses until the stars come into focus"},
        {"MiniGame45", "Bolt the glass plates over every leak"},
        {"MiniGame49", "Put every coin on the scale so that it hangs level"},
        {"MiniGame38", "Fill the hole in the wall with the loose bricks"},
        {"MiniGame40", "Relay the air from fan to fan to the green ring"},
        {"MiniGame47", "Turn the rings until every colour is one run"},
        {"MiniGame36", "Dial the chest's combination"},
        {"MiniGame37", "Type the code on the keypad"},
        {"MiniGame33", "Turn the stones to match the pattern"},
        {"MiniGame39", "Glue the fragments into the cardboard"},
        {"MiniGame35", "Draw the hidden silhouette"},
        {"MiniGame34", "Set each candle into a hole of its size"},
        {"MiniGame30", "Turn the fittings until water runs through every pipe"},
        {"MiniGame26", "Set the valves and magnets that bring the ball into the cup"},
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

// --- game 07: the bridge ---

const std::vector<int> kMasks07[18] = {{0, 1, 3}, {0, 2, 4}, {0, 3},    {0, 2},    {0, 2},    {0, 2, 3},
                                       {0, 3, 5}, {0, 1},    {0, 1, 3}, {0, 3},    {0, 2, 4}, {0, 2},
                                       {0, 2},    {0, 2, 3}, {0, 3},    {0, 1, 3}, {0, 4},    {0, 4, 5}};
const float kOriginX07[3] = {-440.0f, -457.0f, -476.0f};
constexpr float kCell07 = 63.0f, kScale07 = 1.515f;

// Columns that lay the six pieces of a stage over all 15 cells (a depth-first search).
bool Tile07(int stage, int piece, std::vector<int>& strip, std::vector<int>& columns)
{
    if (piece == 6)
        return true;
    const std::vector<int>& mask = kMasks07[stage * 6 + piece];
    for (int column = 0; column < 15; ++column)
    {
        bool fits = true;
        for (int j : mask)
            fits = fits && column + j < 15 && !strip[size_t(column + j)];
        if (!fits)
            continue;
        for (int j : mask)
            strip[size_t(column + j)] = 1;
        columns[size_t(piece)] = column;
        if (Tile07(stage, piece + 1, strip, columns))
            return true;
        for (int j : mask)
            strip[size_t(column + j)] = 0;
    }
    return false;
}

// Tray place of piece i (0..17): each stage's tray is one screen further right (it slides in with its
// stage); in a stage, two columns of three rows below the strip. The place is the left end's cell.
SClick TrayPlace07(int i)
{
    const int stage = i / 6, k = i % 6;
    return {90.0f + 470.0f * float(k % 2) + 1024.0f * float(stage), 470.0f + 90.0f * float(k / 2)};
}

void WriteGame07()
{
    CModelFileBuilder models, picks;
    const uint32_t wood = 0xFFA07040, plank = 0xFFC89858;
    for (int stage = 0; stage < 3; ++stage)
    {
        const std::string back = Picture("mg07_back_" + std::to_string(stage + 1), 256, 192,
                                         [=](int x, int y)
                                         {
                                             const int py = y * 4;
                                             if (py > 250 && py < 370)
                                                 return 0xFF3060A0u; // the brook
                                             const bool bank = (x / 16 + stage) % 3 == 0;
                                             return py < 250 ? (bank ? 0xFF5A8040u : 0xFF507838u)
                                                             : (bank ? 0xFF6A5030u : 0xFF604828u);
                                         });
        models.AddQuad("S_back_0" + std::to_string(stage + 1),
                       {1024.0f * float(stage), 0, 1024.0f * float(stage + 1), 768}, 0, Textured(back));
    }
    const std::string water =
        Picture("mg07_water", 64, 64,
                [](int x, int y) { return ((x + 2 * y) / 8) % 2 == 0 ? 0x604080C0u : 0x403070B0u; });
    for (int i = 0; i < 8; ++i)
    {
        const float left = 384.0f * float(i);
        models.AddQuad("voda_0" + std::to_string(i + 1), {left, 260, left + 384, 360}, 0, Textured(water));
    }
    // The bridge's beams under the three strips, and the bank boards at each strip's ends.
    models.AddQuad("most", {20, 330, 3052, 346}, 0, Colour(0xFF503820));
    const char* boards[4] = {"doska_1", "doska_2", "doska_03", "doska_04"};
    for (int i = 0; i < 4; ++i)
    {
        const float x = i % 2 == 0 ? 30.0f + 1024.0f * float(i / 2) : 990.0f + 1024.0f * float(i / 2);
        models.AddQuad(boards[i], Around(x, 307, 26, 40), 0, Colour(0xFF806040));
    }
    picks.AddPickRect("sobr_T", {20, 240, 1004, 380}); // the building area over the strip
    for (int i = 0; i < 18; ++i)
    {
        const std::vector<int>& mask = kMasks07[i];
        const int length = mask.back() + 1;
        const float cell = kCell07 / kScale07; // tray size; the strip shows it 1.515 times larger
        const std::string number = std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
        const SClick place = TrayPlace07(i);
        const float left = place.x - cell * 0.5f, right = left + cell * float(length);
        std::vector<bool> covered(size_t(length), false);
        for (int j : mask)
            covered[size_t(j)] = true;
        const int width = 12 * length;
        const std::string comb = Picture("mg07_piece_" + number, width, 12,
                                         [=](int x, int y)
                                         {
                                             const int j = x / 12, inCell = x % 12;
                                             if (!covered[size_t(j)])
                                                 return y >= 5 && y < 7
                                                            ? 0xFF705030u
                                                            : 0x00000000u; // the thin back rail between teeth
                                             return inCell == 0 || inCell == 11 ? 0xFF604020u : wood;
                                         });
        const float wx = place.x - 512.0f, wz = 384.0f - place.y;
        models.AddQuad("kysok_" + number, {left, place.y - 15, right, place.y + 15}, 0, Textured(comb))
            .Rebase(wx, 0, wz);
        models.AddQuad("planka_" + number, {left, place.y - 3, right, place.y + 3}, 0, Colour(plank))
            .Rebase(wx, 0, wz);
        std::vector<SScreenRect> teeth;
        for (int j : mask)
            teeth.push_back({left + cell * float(j), place.y - 15, left + cell * float(j + 1), place.y + 15});
        picks.AddPickRects("kysok_T_" + number, teeth).Rebase(wx, 0, wz);
    }
    WriteModels(models, "minigame_most.DVKM");
    WriteModels(picks, "minigame_most.DVKT");

    std::string script = "# Written by tools/minigen: clicks that solve MiniGame07 from its start.\n";
    int frame = 10;
    for (int stage = 0; stage < 3; ++stage)
    {
        std::vector<int> strip(15, 0), columns(6, 0);
        if (!Tile07(stage, 0, strip, columns))
        {
            std::fprintf(stderr, "minigen: stage %d of MiniGame07 has no tiling\n", stage);
            gOk = false;
        }
        for (int k = 0; k < 6; ++k)
        {
            // Taken at its left end (on screen, wherever its stage's tray now lies), dropped on its column.
            const SClick place = TrayPlace07(stage * 6 + k);
            char line[128];
            std::snprintf(line, sizeof line, "%d click left %g %g\n%d click left %g 307\n", frame,
                          double(place.x - 1024.0f * float(stage)), double(place.y), frame + 4,
                          double(kOriginX07[stage] + kCell07 * float(columns[size_t(k)]) + 512.0f));
            script += line;
            frame += 8;
        }
        frame += 30; // the slide to the next stage
    }
    WriteSolveScript("MiniGame07", script);
}

} // namespace

int main(int argc, char** argv)
{
    gData = argc > 1 ? argv[1] : "Data";
    WriteFrame();
    WriteForms();
    WriteLists();
    WriteGame01();
    WriteGame02();
    WriteGame03();
    WriteGame04();
    WriteGame05();
    WriteGame07();
    WriteGame15();
    WriteGame08();
    WriteGame09();
    WriteGame10();
    WriteGame19();
    WriteGame20();
    WriteGame21();
    WriteGame22();
    WriteGame25();
    WriteGame42();
    WriteGame43();
    WriteGame24();
    WriteGame41();
    WriteGame44();
    WriteGame45();
    WriteGame49();
    WriteGame38();
    WriteGame40();
    WriteGame47();
    WriteGame36();
    WriteGame37();
    WriteGame33();
    WriteGame39();
    WriteGame35();
    WriteGame34();
    WriteGame30();
    WriteGame26();
    WriteGame11();
    WriteGame13();
    WriteGame14();
    WriteGame12();
    WriteGame18();
    WriteGame17();
    WriteGame06();
    if (!gOk)
        return 1;
    std::printf("minigen: %zu mini-games in %s\n", Games().size(), gData.string().c_str());
    return 0;
}
