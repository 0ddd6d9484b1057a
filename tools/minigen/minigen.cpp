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
    // One builder gathers the four quads and is written once at the end, so they share a single
    // model file. Each rectangle is left, top, right, bottom: -300 to 1324 leaves 300 units spare
    // on both sides of the 1024-wide screen, and -10 to 778 leaves ten above and below the 768.
    CModelFileBuilder frame;
    // The fade layer and the backdrop cover the widest screen; the window parts are unused by the games
    // (they all run full screen) and stay clear.
    frame.AddQuad("Alpha_ekran", {-300, -10, 1324, 778}, 0, Colour(0xFF000000));
    frame.AddQuad("Alpha_ekran2", {-300, -10, 1324, 778}, 0, Colour(0xFF141018));
    // The leading colour byte is alpha: FF makes the two layers above opaque, 00 here draws
    // nothing while the name still gets its model.
    frame.AddQuad("Shadow_Wood_window", {0, 0, 2, 2}, 0, Colour(0x00000000));
    frame.AddQuad("Alpha", {0, 0, 2, 2}, 0, Colour(0x00000000));
    WriteModels(frame, "minigame_window.DVKM");
}

// The button layouts: Cancel bottom left, Hint in the middle, OK (skip) bottom right, the caption on top.
void WriteForms()
{
    // The six forms differ only in their number, which goes into the XML comment, the form's name
    // and the file name; k = 3 gives form MGButtons_3 in MGButtons_3.xml. A change to the text
    // below therefore changes all the layouts alike.
    for (int k : {1, 2, 3, 4, 5, 6})
    {
        // Each Rect is left, top, right, bottom, so "24 712 164 750" is a button of 140 x 38. The
        // outer buttons keep 24 units from the screen's sides, and the middle one and the caption
        // are centred on x = 512. The button colours are ARGB and grow more opaque from Color (C0)
        // through ColorSel (E0) to ColorDown (FF).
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

// One row of the game table. Both pointers refer to string literals, which live as long as the
// program, so nothing here owns or frees them.
struct SGame
{
    // Written both as the game's Name in the list and as the Key of its caption, which is what
    // ties the two files together.
    const char* name;
    // Pasted unescaped into a double-quoted XML attribute, so it must not contain a double quote,
    // an ampersand or a less-than sign; an apostrophe is fine.
    const char* caption;
};

// The table is built on the first call and the same object is returned after that. Its order is
// the order of the entries in both XML files, not the order in which main writes the games. A new
// game needs a row here and its own WriteGame call in main, as neither is derived from the other.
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
        {"MiniGame26", "Bring the ball into the cup with valves and magnets"},
    };
    return games;
}

// One pass over the table fills both documents, so a listed game cannot lack its caption entry.
// The closing tags are added only when the strings are written.
void WriteLists()
{
    std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<!-- Written by tools/minigen: the mini-games the logic creates. -->\n<MiniGame>\n";
    std::string texts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                        "<!-- Written by tools/minigen: the mini-games' captions. -->\n<Texts>\n"
                        "  <Section Name=\"k_minigame_name\">\n";
    for (const SGame& game : Games())
    {
        // The first literal is wrapped in std::string because two character pointers cannot be
        // added. The first row gives Game Name="MiniGame01" here and a Text with the same key
        // below.
        list += std::string("  <Game Name=\"") + game.name + "\"/>\n";
        texts += std::string("    <Text Key=\"") + game.name + "\" Value=\"" + game.caption + "\"/>\n";
    }
    WriteText(gData / "MiniGame" / "MiniGames.xml", list + "</MiniGame>\n");
    WriteText(gData / "Text" / "MiniGames.xml", texts + "  </Section>\n</Texts>\n");
}

} // namespace

// Runs every writer in turn and looks at gOk once at the end, so one failure does not keep the
// later files from being attempted. The exit code is 0 on success and 1 otherwise, which lets a
// build step stop on it.
int main(int argc, char** argv)
{
    // Must come before the writers, which build their paths from gData. Arguments after the first
    // are ignored.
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
    // The count is the number of rows in the table, not of files written.
    std::printf("minigen: %zu mini-games in %s\n", Games().size(), gData.string().c_str());
    return 0;
}
