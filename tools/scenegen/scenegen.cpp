// Writes the demo scenes of the Data folder: each level Level/Back_NNN.xml and region
// Regions/Back_NNN_reg_MM.xml with its _anim companion (and _path companion when it has path objects), the
// scene's model and pick-mesh files and its pictures. Usage: scenegen [Data folder].
#include "DemoScene.h"
#include "ScenePainters.h"

#include <dvkfixture/ModelFileBuilder.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

const std::vector<SDemoScene> kScenes = {
    {"Level",
     "Back_001",
     {
         {"Back_001_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF2A3550},
         {"Table", "", {140, 470, 880, 700}, 1.0f, 0xFF6B4A2E},
         {"Vase", "T_Vase", {230, 300, 330, 470}, 5.0f, 0xFF3C8DBC},
         {"Cup1", "T_Cup1", {480, 410, 560, 470}, 5.0f, 0xFFD9C27E},
         {"Cup2", "T_Cup2", {600, 410, 680, 470}, 5.0f, 0xFFD9C27E},
         // The wheel's axle on the wall: the wheel itself is a push hot spot, hidden until the player puts
         // the wheel he is given for the two cups on it.
         {"Axle", "", {812, 172, 848, 208}, 1.5f, 0xFF4A4A52},
         {"Wheel", "T_Wheel", {760, 120, 900, 260}, 2.0f, 0xFFA0A0A0},
         {"Door", "T_Door", {40, 120, 160, 470}, 3.0f, 0xFF4E342E},
         // A shelf on the wall with a small box on it: the box is the hot spot that opens the shelf's
         // close-up (region Back_001_reg_01) and is gone once the close-up's tasks are done.
         {"Shelf_board", "", {400, 230, 660, 250}, 1.0f, 0xFF5A3D24},
         {"Shelf", "T_Shelf", {480, 170, 580, 230}, 4.0f, 0xFF3F8F7F},
         // An arch in the right wall, the portal to the second room: the portal object itself stays
         // invisible, its rim "POO_Arch" lights up while the cursor is over it.
         {"Arch_frame", "", {900, 260, 1010, 470}, 1.0f, 0xFF3A3A44},
         {"Arch", "T_Arch", {915, 280, 995, 470}, 2.0f, 0xFF202028},
         {"POO_Arch", "", {905, 268, 1005, 470}, 6.0f, 0x90FFE8A0},
         // The ring that lights up round the axle while the cursor is over it and its task is open.
         {"Wheel_sel", "", {750, 110, 910, 270}, 6.0f, 0xFFFFF2C0},
         // A trapdoor in the floor down to the tutorial cellar (Back_003) and a ladder up to the switch
         // room (Back_040); as the arch, each portal is invisible with a lit rim.
         {"Hatch_frame", "", {12, 536, 138, 624}, 1.0f, 0xFF5C4030},
         {"Hatch", "T_Hatch", {20, 542, 130, 618}, 2.0f, 0xFF202028},
         {"POO_Hatch", "", {14, 538, 136, 622}, 6.0f, 0x90FFE8A0},
         {"Lestnica_frame", "", {684, 0, 752, 472}, 1.0f, 0xFF7A5A3A},
         {"Lestnica", "T_Lestnica", {690, 20, 746, 470}, 2.0f, 0xFF202028},
         {"POO_Lestnica", "", {680, 0, 756, 474}, 6.0f, 0x90FFE8A0},
     },
     // The vase is a plain hidden object, the two cups the pieces of the find item "Cups".
     "    <find>\n"
     "      <Object Name=\"Vase\" ind=\"2\"/>\n"
     "      <Object Name=\"Cups\">\n"
     "        <Kusok num=\"1\" ind=\"3\"/>\n"
     "        <Kusok num=\"2\" ind=\"4\"/>\n"
     "      </Object>\n"
     "    </find>\n"
     "    <push>\n"
     "      <Object Name=\"Wheel\" ind=\"6\" ind_sel=\"13\"/>\n"
     "    </push>\n"
     "    <mouse>\n"
     "      <Object Name=\"Door\" ind=\"7\"/>\n"
     "    </mouse>\n"
     "    <region>\n"
     "      <Object Name=\"Shelf\" ind=\"9\"/>\n"
     "    </region>\n"
     "    <portal>\n"
     "      <Object Name=\"Arch\" ind=\"11\"/>\n"
     "      <Object Name=\"Hatch\" ind=\"15\"/>\n"
     "      <Object Name=\"Lestnica\" ind=\"18\"/>\n"
     "    </portal>\n",
     "  <Object Type=\"ROTATE\" NameObj=\"Wheel\">\n"
     "    <Properties Speed=\"0.8\"/>\n"
     "  </Object>\n",
     // The wheel rolls a little to the left and back when the story starts "WheelRolls".
     "  <Pathes>\n"
     "    <GroupPath Name=\"Wheel_roll\">\n"
     "      <Wheel Relative=\"1\">\n"
     "        <Key T=\"0\" Pos=\"0 0 0\"/>\n"
     "        <Key T=\"1\" Pos=\"-100 0 0\"/>\n"
     "        <Key T=\"2\" Pos=\"0 0 0\"/>\n"
     "      </Wheel>\n"
     "    </GroupPath>\n"
     "  </Pathes>\n"
     "  <PathObject Name=\"WheelRolls\" PathGroup=\"Wheel_roll\">\n"
     "    <Wheel Obj=\"Wheel\"/>\n"
     "  </PathObject>\n"},
    // The second room, entered through the first one's door: a lamp to find and a chest that ends the
    // episode.
    {"Level",
     "Back_002",
     {
         {"Back_002_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF30402A},
         {"Shelf", "", {560, 260, 960, 300}, 1.0f, 0xFF5A3D24},
         {"Lamp", "T_Lamp", {640, 150, 720, 260}, 5.0f, 0xFFE0C040},
         {"Chest", "T_Chest", {300, 480, 500, 640}, 3.0f, 0xFF7A5230},
         // Three coins to find, the counted find item "Coins": on the shelf, on the chest, on the floor.
         {"Coin1", "T_Coin1", {820, 234, 850, 260}, 5.0f, 0xFFE0B840},
         {"Coin2", "T_Coin2", {430, 454, 462, 480}, 5.0f, 0xFFE0B840},
         {"Coin3", "T_Coin3", {640, 588, 676, 614}, 5.0f, 0xFFE0B840},
         // An empty candlestick on the shelf; the lit candle the player makes goes into it (push hot spot).
         {"Candlestick", "", {583, 226, 627, 260}, 2.0f, 0xFFB08840},
         {"Candle_lit", "T_Candle_lit", {589, 150, 621, 232}, 3.0f, 0xFFF0E0C0},
         // A door in the right wall to the effects scene (Level/Back_FX.xml, written by fxgen): the
         // painted door, the portal over it (not drawn) and its rim, lit while the cursor is over it.
         {"Door_FX", "", {870, 320, 990, 620}, 2.0f, 0xFF4E342E},
         {"Portal_FX", "T_Portal_FX", {870, 320, 990, 620}, 2.5f, 0xFF202028},
         {"POO_Portal_FX", "", {862, 310, 998, 620}, 6.0f, 0x90FFE8A0},
         // The arch to the hall of the puzzle rooms.
         {"Arch12", "T_Arch12", {40, 260, 150, 470}, 2.0f, 0xFF262638},
         // The two mini-games of the episode: a powder keg whose fuse cord is to be laid (mini-game 01)
         // and a torn note pinned to the wall (mini-game 43); each is gone once its game is won.
         {"Keg", "T_Keg", {150, 500, 260, 630}, 3.0f, 0xFF5A3A22},
         {"Note", "T_Note", {300, 130, 400, 240}, 3.0f, 0xFFEDE3C8},
         // The door to the storeroom (Back_005) in the back wall beside the chest: the painted door, the
         // portal over it (not drawn) and its rim.
         {"Door_Store", "", {440, 250, 550, 470}, 1.0f, 0xFF5A3A26},
         {"Store", "T_Store", {440, 250, 550, 470}, 2.5f, 0xFF202028},
         {"POO_Store", "", {432, 240, 558, 470}, 6.0f, 0x90FFE8A0},
     },
     "    <find>\n"
     "      <Object Name=\"Lamp\" ind=\"2\"/>\n"
     "      <Object Name=\"Coins\">\n"
     "        <Kusok num=\"1\" ind=\"4\"/>\n"
     "        <Kusok num=\"2\" ind=\"5\"/>\n"
     "        <Kusok num=\"3\" ind=\"6\"/>\n"
     "      </Object>\n"
     "    </find>\n"
     "    <push>\n"
     "      <Object Name=\"Candle_lit\" ind=\"8\"/>\n"
     "    </push>\n"
     "    <mouse>\n"
     "      <Object Name=\"Chest\" ind=\"3\"/>\n"
     "      <Object Name=\"Keg\" ind=\"13\"/>\n"
     "      <Object Name=\"Note\" ind=\"14\"/>\n"
     "    </mouse>\n"
     "    <portal>\n"
     "      <Object Name=\"Portal_FX\" ind=\"10\"/>\n"
     "      <Object Name=\"Arch12\" ind=\"12\"/>\n"
     "      <Object Name=\"Store\" ind=\"16\"/>\n"
     "    </portal>\n",
     "",
     ""},
    // A close-up of the first room's shelf, shown in the region frame (212..812 x 134..634 when open, 50
    // units above the screen centre): a key to find and a box to open; once both are done it closes.
    {"Regions",
     "Back_001_reg_01",
     {
         {"Back_001_reg_01_fon", "", {222, 144, 802, 624}, 0.0f, 0xFF3A2C22},
         {"Key", "T_Key", {420, 420, 500, 470}, 5.0f, 0xFFD0B040},
         // The teal box that stands on the room's shelf, seen close: its colour and its 5 : 3 shape.
         {"Box", "T_Box", {540, 342, 740, 462}, 3.0f, 0xFF3F8F7F},
     },
     "    <find>\n"
     "      <Object Name=\"Key\" ind=\"1\"/>\n"
     "    </find>\n"
     "    <mouse>\n"
     "      <Object Name=\"Box\" ind=\"2\"/>\n"
     "    </mouse>\n",
     "",
     ""},
    // The hall of the puzzle rooms, entered from the second room's arch: a chest of drawers whose code
    // lock opens in a close-up (region Back_012_reg_02), and six doors to the rooms of the bell, the
    // symbol pairs, the hatch, the sliding wall, the breaking wall and the dripping cellar, each with a
    // door back.
    {"Level",
     "Back_012",
     {
         {"Back_012_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF3A3046},
         {"Komod", "T_Komod", {400, 420, 620, 640}, 3.0f, 0xFF6E4B2A},
         {"Door24", "T_Door24", {40, 160, 160, 470}, 2.0f, 0xFF5C4033},
         {"Door26", "T_Door26", {220, 160, 340, 400}, 2.0f, 0xFF4E5D33},
         {"Door29", "T_Door29", {680, 160, 800, 400}, 2.0f, 0xFF334E5D},
         {"Door09", "T_Door09", {860, 160, 980, 470}, 2.0f, 0xFF5D334E},
         {"Door17", "T_Door17", {452, 120, 572, 330}, 2.0f, 0xFF6B6B3A},
         {"DoorBack", "T_DoorBack", {0, 470, 100, 630}, 2.0f, 0xFF2A2A2A},
         {"Door19", "T_Door19", {880, 480, 990, 630}, 2.0f, 0xFF3A4A5A},
         // The door to the puzzle gallery (Back_070), every mini-game on a plaque.
         {"Door70", "T_Door70", {660, 450, 820, 630}, 2.0f, 0xFF7A5A2A},
         {"Sign70", "", {664, 408, 816, 444}, 2.5f, 0xFFB89848},
     },
     "    <region>\n"
     "      <Object Name=\"Komod\" ind=\"1\"/>\n"
     "    </region>\n"
     "    <portal>\n"
     "      <Object Name=\"Door24\" ind=\"2\"/>\n"
     "      <Object Name=\"Door26\" ind=\"3\"/>\n"
     "      <Object Name=\"Door29\" ind=\"4\"/>\n"
     "      <Object Name=\"Door09\" ind=\"5\"/>\n"
     "      <Object Name=\"Door17\" ind=\"6\"/>\n"
     "      <Object Name=\"DoorBack\" ind=\"7\"/>\n"
     "      <Object Name=\"Door19\" ind=\"8\"/>\n"
     "      <Object Name=\"Door70\" ind=\"9\"/>\n"
     "    </portal>\n",
     "",
     "",
     {},
     PaintHallObject},
    // The code lock of the chest (shown in the region frame): four number wheels, each click turns one
    // digit on, and the button opens the drawer when they show 7-2-5-1.
    {"Regions",
     "Back_012_reg_02",
     {
         {"Back_012_reg_02_fon", "", {222, 144, 802, 624}, 0.0f, 0xFF4A3424},
         {"S_Kod01", "T_Kod01", {292, 260, 372, 400}, 3.0f, 0xFFE8D8B0, 10},
         {"S_Kod02", "T_Kod02", {392, 260, 472, 400}, 3.0f, 0xFFE8D8B0, 10},
         {"S_Kod03", "T_Kod03", {552, 260, 632, 400}, 3.0f, 0xFFE8D8B0, 10},
         {"S_Kod04", "T_Kod04", {652, 260, 732, 400}, 3.0f, 0xFFE8D8B0, 10},
         {"S_Knopka", "T_Knopka", {462, 440, 562, 500}, 3.0f, 0xFFB03030},
         {"S_Yashik", "", {300, 530, 724, 610}, 4.0f, 0xFFC89A5A},
     },
     "    <mouse>\n"
     "      <Object Name=\"Kod01\" ind=\"1\"/>\n"
     "      <Object Name=\"Kod02\" ind=\"2\"/>\n"
     "      <Object Name=\"Kod03\" ind=\"3\"/>\n"
     "      <Object Name=\"Kod04\" ind=\"4\"/>\n"
     "      <Object Name=\"Knopka\" ind=\"5\"/>\n"
     "    </mouse>\n",
     "",
     ""},
    // The bell room: the bell, its clapper and rope hang in a chain; a click on the bell swings them.
    {"Level",
     "Back_024",
     {
         {"Back_024_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF2E3A48},
         {"S_Kolokol", "T_Kolokol", {432, 120, 592, 300}, 3.0f, 0xFFC8A040},
         {"S_ZvonKolokola", "", {492, 290, 532, 360}, 4.0f, 0xFF806020},
         {"S_VerevkaKolokol", "", {504, 360, 520, 560}, 4.0f, 0xFFB09070},
         {"DoorBack", "T_DoorBack", {0, 470, 100, 630}, 2.0f, 0xFF2A2A2A},
     },
     "    <click>\n"
     "      <Object Name=\"Kolokol\" ind=\"1\"/>\n"
     "    </click>\n"
     "    <portal>\n"
     "      <Object Name=\"DoorBack\" ind=\"4\"/>\n"
     "    </portal>\n",
     "",
     ""},
    // The symbol pairs: two columns of nine symbols with their orange buttons, the right column in another
    // order; a symbol picked on each side, equal glyphs vanish.
    {"Level",
     "Back_026",
     {
         {"Back_026_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF20303A},
// clang-format off
#define SYMBOL_ROW(i, y, y2, shade)                                                                       \
    {"S_Simvol_" #i "0", "T_Simvol_" #i "0", {300, y, 360, y + 56}, 3.0f, shade},                       \
        {"S_KnopkaOrange_" #i "0", "", {250, y + 14, 280, y + 42}, 3.0f, 0xFFFF9020},                   \
        {"S_Simvol_" #i "1", "T_Simvol_" #i "1", {664, y2, 724, y2 + 56}, 3.0f, shade},                   \
        {"S_KnopkaOrange_" #i "1", "", {744, y2 + 14, 774, y2 + 42}, 3.0f, 0xFFFF9020},
         SYMBOL_ROW(1, 40, 232, 0xFFE04040) SYMBOL_ROW(2, 104, 424, 0xFF40E040) SYMBOL_ROW(3, 168, 40, 0xFF4040E0)
         SYMBOL_ROW(4, 232, 552, 0xFFE0E040) SYMBOL_ROW(5, 296, 104, 0xFFE040E0) SYMBOL_ROW(6, 360, 360, 0xFF40E0E0)
         SYMBOL_ROW(7, 424, 168, 0xFFE0A060) SYMBOL_ROW(8, 488, 488, 0xFF60A0E0) SYMBOL_ROW(9, 552, 296, 0xFFA0E060)
#undef SYMBOL_ROW
         {"DoorBack", "T_DoorBack", {0, 470, 100, 630}, 2.0f, 0xFF2A2A2A},
         // clang-format on
     },
     "    <mouse>\n"
     "      <Object Name=\"Simvol10\" ind=\"1\"/>\n      <Object Name=\"Simvol11\" ind=\"3\"/>\n"
     "      <Object Name=\"Simvol20\" ind=\"5\"/>\n      <Object Name=\"Simvol21\" ind=\"7\"/>\n"
     "      <Object Name=\"Simvol30\" ind=\"9\"/>\n      <Object Name=\"Simvol31\" ind=\"11\"/>\n"
     "      <Object Name=\"Simvol40\" ind=\"13\"/>\n      <Object Name=\"Simvol41\" ind=\"15\"/>\n"
     "      <Object Name=\"Simvol50\" ind=\"17\"/>\n      <Object Name=\"Simvol51\" ind=\"19\"/>\n"
     "      <Object Name=\"Simvol60\" ind=\"21\"/>\n      <Object Name=\"Simvol61\" ind=\"23\"/>\n"
     "      <Object Name=\"Simvol70\" ind=\"25\"/>\n      <Object Name=\"Simvol71\" ind=\"27\"/>\n"
     "      <Object Name=\"Simvol80\" ind=\"29\"/>\n      <Object Name=\"Simvol81\" ind=\"31\"/>\n"
     "      <Object Name=\"Simvol90\" ind=\"33\"/>\n      <Object Name=\"Simvol91\" ind=\"35\"/>\n"
     "    </mouse>\n"
     "    <portal>\n"
     "      <Object Name=\"DoorBack\" ind=\"37\"/>\n"
     "    </portal>\n",
     "",
     ""},
    // The hatch: seven bricks taken in the order of their pips slide the hatch down; four stars turn.
    {"Level",
     "Back_029",
     {
         {"Back_029_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF2C2C34},
         // The opening in the wall that the hatch shuts; it shows as the hatch slides down.
         {"Lyuk_proem", "", {350, 188, 674, 512}, 0.5f, 0xFF060505},
         {"S_Lyuk", "", {362, 200, 662, 500}, 1.0f, 0xFF505058},
         {"S_Kirpich_01", "T_Kirpich_01", {120, 560, 220, 610}, 3.0f, 0xFF9A4A30},
         {"S_Kirpich_02", "T_Kirpich_02", {240, 560, 340, 610}, 3.0f, 0xFF9A5430},
         {"S_Kirpich_03", "T_Kirpich_03", {360, 560, 460, 610}, 3.0f, 0xFF9A5E30},
         {"S_Kirpich_04", "T_Kirpich_04", {480, 560, 580, 610}, 3.0f, 0xFF9A6830},
         {"S_Kirpich_05", "T_Kirpich_05", {600, 560, 700, 610}, 3.0f, 0xFF9A7230},
         {"S_Kirpich_06", "T_Kirpich_06", {720, 560, 820, 610}, 3.0f, 0xFF9A7C30},
         {"S_Kirpich_07", "T_Kirpich_07", {840, 560, 940, 610}, 3.0f, 0xFF9A8630},
         {"A_Zvezda_01", "", {140, 80, 220, 160}, 2.0f, 0xC0FFF0A0},
         {"A_Zvezda_02", "", {800, 80, 880, 160}, 2.0f, 0xC0FFF0A0},
         {"A_Zvezda_03", "", {140, 300, 200, 360}, 2.0f, 0xC0A0F0FF},
         {"A_Zvezda_04", "", {820, 300, 880, 360}, 2.0f, 0xC0A0F0FF},
         {"DoorBack", "T_DoorBack", {0, 470, 100, 630}, 2.0f, 0xFF2A2A2A},
         // The way down under water, to the weights on the disks (Back_029_PodVodoj).
         {"Voda", "T_Voda", {900, 180, 1010, 420}, 2.0f, 0xFF1E5A7A},
     },
     "    <mouse>\n"
     "      <Object Name=\"Kirpich_01\" ind=\"3\"/>\n      <Object Name=\"Kirpich_02\" ind=\"4\"/>\n"
     "      <Object Name=\"Kirpich_03\" ind=\"5\"/>\n      <Object Name=\"Kirpich_04\" ind=\"6\"/>\n"
     "      <Object Name=\"Kirpich_05\" ind=\"7\"/>\n      <Object Name=\"Kirpich_06\" ind=\"8\"/>\n"
     "      <Object Name=\"Kirpich_07\" ind=\"9\"/>\n"
     "    </mouse>\n"
     "    <portal>\n"
     "      <Object Name=\"DoorBack\" ind=\"14\"/>\n"
     "      <Object Name=\"Voda\" ind=\"15\"/>\n"
     "    </portal>\n",
     "",
     ""},
    // Under water below the hatch: five weights hang on vertical tracks over two disks (their pick
    // meshes and tracks are minigame_girki.DVKT/.DVKP); all five brought to the disk level turn the disks.
    // The level draws the weights at their heights, the bubbles in the place of A_pyzur_01.
    {"Level",
     "Back_029_PodVodoj",
     {
         {"Back_029_PodVodoj_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF174A66},
         {"S_disk_01", "", {232, 424, 392, 584}, 1.0f, 0xFF8A8060},
         {"S_disk_02", "", {632, 424, 792, 584}, 1.0f, 0xFF8A8060},
         {"A_SvechenieKnopki_01", "", {222, 414, 402, 594}, 1.5f, 0x80A0FFC0},
         {"A_SvechenieKnopki_02", "", {622, 414, 802, 594}, 1.5f, 0x80A0FFC0},
         {"A_pyzur_01", "", {0, 0, 4, 4}, 8.0f, 0x00FFFFFF},
         {"S_girya_01", "", {182, 344, 242, 424}, 5.0f, 0xFF4A4A54},
         {"S_girya_02", "", {332, 344, 392, 424}, 5.0f, 0xFF4A4A54},
         {"S_girya_03", "", {482, 344, 542, 424}, 5.0f, 0xFF4A4A54},
         {"S_girya_04", "", {632, 344, 692, 424}, 5.0f, 0xFF4A4A54},
         {"S_girya_05", "", {782, 344, 842, 424}, 5.0f, 0xFF4A4A54},
         {"A_SvechenieGiri01", "", {172, 334, 252, 434}, 6.0f, 0x8080FFA0},
         {"A_SvechenieGiri02", "", {322, 334, 402, 434}, 6.0f, 0x8080FFA0},
         {"A_SvechenieGiri03", "", {472, 334, 552, 434}, 6.0f, 0x8080FFA0},
         {"A_SvechenieGiri04", "", {622, 334, 702, 434}, 6.0f, 0x8080FFA0},
         {"A_SvechenieGiri05", "", {772, 334, 852, 434}, 6.0f, 0x8080FFA0},
         {"DoorBack", "T_DoorBack", {0, 470, 100, 630}, 2.0f, 0xFF2A2A2A},
     },
     "    <portal>\n"
     "      <Object Name=\"DoorBack\" ind=\"16\"/>\n"
     "    </portal>\n",
     "",
     ""},
    // The sliding room: a lever slides the whole scene 256 units to the left and back.
    {"Level",
     "Back_009",
     {
         {"Back_009_fon", "", {0, 0, 1280, 768}, 0.0f, 0xFF34402C},
         {"S_Back_008", "", {1040, 200, 1260, 560}, 1.0f, 0xFF80A060},
         {"Lever", "T_Lever", {700, 400, 760, 560}, 3.0f, 0xFFA0A0A0},
         {"DoorBack", "T_DoorBack", {0, 470, 100, 630}, 2.0f, 0xFF2A2A2A},
     },
     "    <click>\n"
     "      <Object Name=\"Lever\" ind=\"2\"/>\n"
     "    </click>\n"
     "    <portal>\n"
     "      <Object Name=\"DoorBack\" ind=\"3\"/>\n"
     "    </portal>\n",
     "",
     ""},
    // The breaking wall: a click on the cracked wall throws its three fragments (each twice).
    {"Level",
     "Back_017",
     {
         {"Back_017_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF303030},
         {"S_Stena", "T_Stena", {362, 180, 662, 560}, 2.0f, 0xFF8A7A66},
         {"S_ChasticySteny_01", "", {400, 220, 480, 300}, 3.0f, 0xFF9A8A76},
         {"S_ChasticySteny_02", "", {520, 300, 600, 380}, 3.0f, 0xFF7A6A56},
         {"S_ChasticySteny_03", "", {430, 420, 520, 500}, 3.0f, 0xFF8A8070},
         {"DoorBack", "T_DoorBack", {0, 470, 100, 630}, 2.0f, 0xFF2A2A2A},
     },
     "    <mouse>\n"
     "      <Object Name=\"Stena\" ind=\"1\"/>\n"
     "    </mouse>\n"
     "    <portal>\n"
     "      <Object Name=\"DoorBack\" ind=\"5\"/>\n"
     "    </portal>\n",
     "",
     ""},
};

bool WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// A number wheel's picture: `bands` bands of 64 x 112, each an ivory drum face with a dark seven-segment
// digit. Band k shows digit (bands - k) mod bands, so moving the texture up by a tenth per turn (the code
// lock's wheel) rolls the next digit in from above.
dvkfixture::CCanvas PaintNumberWheel(int bands, uint32_t argb)
{
    constexpr int kW = 64, kH = 112;
    // Segments a..g as line ends in a 0..1 box: top, upper right, lower right, bottom, lower left, upper
    // left, middle; each digit's lit segments as bits a = 1 .. g = 64.
    struct SSegment
    {
        float x0, y0, x1, y1;
    };
    static const SSegment kSegments[7] = {{0, 0, 1, 0},    {1, 0, 1, 0.5f}, {1, 0.5f, 1, 1},   {0, 1, 1, 1},
                                          {0, 0.5f, 0, 1}, {0, 0, 0, 0.5f}, {0, 0.5f, 1, 0.5f}};
    static const int kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const dvkfixture::SColour face = dvkfixture::FromArgb(argb);
    const dvkfixture::SColour ink = dvkfixture::FromArgb(0xFF2A1E14);
    dvkfixture::CCanvas canvas(kW, kH * bands);
    canvas.FillAll(
        [&](float, float y)
        {
            // The drum's curve: darker towards each band's top and bottom edge, a thin groove between.
            const float v = std::fmod(y, float(kH)) / float(kH);
            const float curve = 0.72f + 0.38f * std::sin(v * 3.14159f);
            const bool groove = v < 0.02f || v > 0.98f;
            return dvkfixture::Shaded(face, groove ? 0.3f : curve);
        });
    for (int band = 0; band < bands; ++band)
    {
        const int digit = (bands - band) % bands % 10;
        const float left = 18.0f, right = kW - 18.0f, top = band * kH + 22.0f,
                    bottom = (band + 1) * kH - 22.0f;
        for (int segment = 0; segment < 7; ++segment)
        {
            if (!(kDigits[digit] & (1 << segment)))
                continue;
            const SSegment& g = kSegments[segment];
            const dvkfixture::SPoint2 from{left + g.x0 * (right - left), top + g.y0 * (bottom - top)};
            const dvkfixture::SPoint2 to{left + g.x1 * (right - left), top + g.y1 * (bottom - top)};
            canvas.Fill(dvkfixture::CShape::Line(from, to, 7.0f), ink);
        }
    }
    return canvas;
}

std::string SceneFile(const SDemoScene& scene)
{
    const std::string name = scene.name;
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<Level FileRender=\"Data\\Models\\" +
                      name + ".DVKM\" FileTriangle=\"Data\\Models\\" + name +
                      ".DVKT\">\n"
                      "  <RenderObject>\n";
    for (const SDemoObject& o : scene.objects)
    {
        xml += "    <Object NameModel=\"" + std::string(o.name) + "\"";
        if (*o.pick)
            xml += " TriangleModel=\"" + std::string(o.pick) + "\"";
        xml += "/>\n";
    }
    xml += "  </RenderObject>\n"
           "  <Info>\n";
    xml += scene.info;
    xml += "  </Info>\n"
           "</Level>\n";
    return xml;
}

std::string AnimFile(const SDemoScene& scene)
{
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<Objects>\n") +
           scene.anim + "</Objects>\n";
}

std::string PathFile(const SDemoScene& scene)
{
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<Level>\n") +
           scene.path + "</Level>\n";
}

bool WriteScene(const fs::path& data, const SDemoScene& scene)
{
    const std::string name = scene.name;
    bool ok = true;
    dvkfixture::CModelFileBuilder models;
    dvkfixture::CModelFileBuilder picks;
    const auto addModel = [&](const SDemoObject& o)
    {
        const std::string picture = name + "/" + o.name + ".png";
        const dvkfixture::CCanvas painting = o.stripes > 0 ? PaintNumberWheel(o.stripes, o.colour)
                                             : scene.paint ? scene.paint(o)
                                                           : PaintSceneObject(name, o.name, o.rect, o.colour);
        ok = painting.WritePng(data / "Textures" / picture) && ok;
        dvkfixture::SQuadStyle style;
        style.texture = picture;
        if (o.stripes > 0) // a window onto one band of the wheel
            style.vSpan = 1.0f / float(o.stripes);
        models.AddQuad(o.name, o.rect, o.height, style);
    };
    for (const SDemoObject& o : scene.objects)
    {
        addModel(o);
        if (*o.pick)
            picks.AddPickRect(o.pick, o.rect, o.height);
    }
    for (const SDemoObject& o : scene.models)
        addModel(o);
    ok = models.Write(data / "Models" / (name + ".DVKM")) && ok;
    ok = picks.Write(data / "Models" / (name + ".DVKT")) && ok;
    const fs::path folder = data / scene.folder;
    ok = WriteText(folder / (name + ".xml"), SceneFile(scene)) && ok;
    ok = WriteText(folder / (name + "_anim.xml"), AnimFile(scene)) && ok;
    if (*scene.path)
        ok = WriteText(folder / (name + "_path.xml"), PathFile(scene)) && ok;
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", (folder / (name + ".xml")).string().c_str());
    return ok;
}

// The pictures of the items the panel shows (Models/Predmets, next to the item models that
// tools/logicdata/predmets.fixture writes), painted by the scene painters at 128 pixels.
bool WriteItemPictures(const fs::path& data)
{
    struct SItemPicture
    {
        const char* name;
        uint32_t colour;
    };
    const SItemPicture pictures[] = {
        {"vase", 0xFF3C8DBC},      {"cup", 0xFFD9C27E},        {"wheel", 0xFFA0A0A0},
        {"lamp", 0xFFE0C040},      {"key", 0xFFD0B040},        {"coin", 0xFFE0B840},
        {"candle", 0xFFF0E0C0},    {"candle_lit", 0xFFF0E0C0}, {"matches", 0xFF4A6A9A},
        {"checker", 0xFFB02424},   {"crowbar", 0xFF5A6068},    {"crowbar_1", 0xFF5A6068},
        {"crowbar_2", 0xFF5A6068}, {"crowbar_3", 0xFF5A6068},  {"matchbox", 0xFFB04A2A},
        {"sponge", 0xFFE0C850},    {"horseshoe", 0xFF8A8C94},  {"feather", 0xFFE8E4DA},
        {"goblet", 0xFFC8A040},    {"shards", 0xFF6A4A30},
    };
    bool ok = true;
    for (const SItemPicture& picture : pictures)
        ok = PaintSceneObject("Predmets", picture.name, {0, 0, 128, 128}, picture.colour)
                 .WritePng(data / "Models" / "Predmets" / (std::string(picture.name) + ".png")) &&
             ok;
    std::printf("%s the item pictures\n", ok ? "wrote" : "FAILED");
    return ok;
}

// The pick meshes "TS_girya_NN" and tracks "P_girya_NN" of the weights under water: a column per weight
// at the X of its model, the pick about the disk level (the level moves it with the weight), the track
// from 300 below to 300 above it.
bool WriteWeightFiles(const fs::path& data)
{
    dvkfixture::CModelFileBuilder picks, tracks;
    for (int n = 1; n <= 5; ++n)
    {
        char name[16];
        const float x = 212.0f + 150.0f * float(n - 1); // screen X of weight n
        std::snprintf(name, sizeof name, "TS_girya_%.2d", n);
        picks.AddPickRect(name, {x - 30, 344, x + 30, 424}, 5.0f);
        std::snprintf(name, sizeof name, "P_girya_%.2d", n);
        tracks.AddPoints(name, {{x - 512.0f, 0, -300}, {x - 512.0f, 0, 300}});
    }
    return picks.Write(data / "Models" / "minigame_girki.DVKT") &&
           tracks.Write(data / "Models" / "minigame_girki.DVKP");
}

// The bubble of the water scene: a clear ring with a bright rim and a highlight.
bool WriteBubble(const fs::path& data)
{
    dvkfixture::CCanvas bubble(32, 32);
    const dvkfixture::CShape round = dvkfixture::CShape::Ellipse(16, 16, 14, 14);
    bubble.Fill(round, dvkfixture::FromArgb(0x30FFFFFF));
    bubble.Outline(round, 2.0f, dvkfixture::FromArgb(0xE0FFFFFF));
    bubble.Fill(dvkfixture::CShape::Ellipse(11, 10, 4, 3), dvkfixture::FromArgb(0xF0FFFFFF));
    return bubble.WritePng(data / "Textures" / "bulb002.png");
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path data = argc > 1 ? fs::path(argv[1]) : fs::path("Data");
    bool ok = true;
    for (const SDemoScene& scene : kScenes)
        ok = WriteScene(data, scene) && ok;
    for (const SDemoScene& scene : TutorialScenes())
        ok = WriteScene(data, scene) && ok;
    for (const SDemoScene& scene : EpisodeTwoScenes())
        ok = WriteScene(data, scene) && ok;
    for (const SDemoScene& scene : HiddenObjectScenes())
        ok = WriteScene(data, scene) && ok;
    ok = WriteHiddenObjectItemPictures(data) && ok;
    ok = WriteItemPictures(data) && ok;
    ok = WriteWeightFiles(data) && WriteBubble(data) && ok;
    ok = WriteScene(data, DrippingCellarScene()) && WriteDripFiles(data) && ok;
    ok = WriteScene(data, PuzzleGalleryScene()) && ok;
    return ok ? 0 : 1;
}
