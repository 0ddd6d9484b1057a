// The tutorial cellar and the switch room of the demo, with their close-ups. The hint targets of the
// cellar's classes fix a few places: the second checker's middle (452, 337), the chest's (746, 537), the
// stairs' portal (952, 542), and in the open close-up the lock's (524, 368); the switch room's switch
// sits where the flame must come, about (955, 151), and the match's glow ends at (955, 161).
#include "DemoScene.h"

const std::vector<SDemoScene>& TutorialScenes()
{
    static const std::vector<SDemoScene> scenes = {
        // The cellar below the first room's trapdoor. Its hints lead the player through six checkers, the
        // three pieces of a crowbar and the chest the crowbar opens (its lock in the close-up
        // Back_003_reg_02); prising the lid brings the roof down over the passage, the blast clears it,
        // and the stairs lead back up. The rocks are the models S_Kamnepad_01..04 above the passage; the
        // level draws its hundred rocks in the place of S_Kamnepad_01.
        {"Level",
         "Back_003",
         {
             {"Back_003_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF4A4038},
             {"Prohod", "", {560, 150, 720, 362}, 1.0f, 0xFF3C3630},
             {"Sunduk", "TR_Lom", {676, 480, 816, 594}, 3.0f, 0xFF7A5230},
             {"Dver_B3", "", {860, 0, 1024, 640}, 1.0f, 0xFF6B4A2E},
             {"B3Back0", "TPO_B3Back0", {910, 448, 994, 636}, 2.0f, 0xFF202028},
             {"Shashka_01", "TK_Shashki_01", {204, 520, 244, 552}, 5.0f, 0xFFB02424},
             {"Shashka_02", "TK_Shashki_02", {432, 321, 472, 353}, 5.0f, 0xFFB02424},
             {"Shashka_03", "TK_Shashki_03", {80, 206, 120, 238}, 5.0f, 0xFF2A2A2E},
             {"Shashka_04", "TK_Shashki_04", {560, 560, 600, 592}, 5.0f, 0xFFB02424},
             {"Shashka_05", "TK_Shashki_05", {296, 184, 336, 216}, 5.0f, 0xFF2A2A2E},
             {"Shashka_06", "TK_Shashki_06", {820, 400, 860, 432}, 5.0f, 0xFF2A2A2E},
             {"Lom_01", "TK_Lom_01", {250, 420, 340, 440}, 5.0f, 0xFF5A6068},
             {"Lom_02", "TK_Lom_02", {380, 566, 470, 586}, 5.0f, 0xFF5A6068},
             {"Lom_03", "TK_Lom_03", {396, 194, 486, 214}, 5.0f, 0xFF5A6068},
             {"S_Kamnepad_01", "", {580, -90, 616, -62}, 6.0f, 0xFF8A7A66},
             {"S_UkazatelObval", "", {620, 240, 660, 260}, 0.5f, 0xFF404040},
             {"POO_B3Back0", "", {900, 440, 1004, 640}, 6.0f, 0x90FFE8A0},
             // Things standing about: a barrel by the left wall, a shelf on the back wall.
             {"Bochka", "", {40, 226, 160, 404}, 1.0f, 0xFF6A4A2C},
             {"Polka", "", {220, 214, 500, 234}, 1.0f, 0xFF5A3D24},
             // The chest as seen: the "region" hot spot Sunduk under it is hidden once its close-up is done.
             {"S_Sunduk", "", {676, 480, 816, 594}, 3.0f, 0xFF7A5230},
         },
         "    <find>\n"
         "      <Object Name=\"Shashki\">\n"
         "        <Kusok num=\"1\" ind=\"5\"/>\n"
         "        <Kusok num=\"2\" ind=\"6\"/>\n"
         "        <Kusok num=\"3\" ind=\"7\"/>\n"
         "        <Kusok num=\"4\" ind=\"8\"/>\n"
         "        <Kusok num=\"5\" ind=\"9\"/>\n"
         "        <Kusok num=\"6\" ind=\"10\"/>\n"
         "      </Object>\n"
         "      <Object Name=\"Lom\">\n"
         "        <Kusok num=\"1\" ind=\"11\"/>\n"
         "        <Kusok num=\"2\" ind=\"12\"/>\n"
         "        <Kusok num=\"3\" ind=\"13\"/>\n"
         "      </Object>\n"
         "    </find>\n"
         "    <region>\n"
         "      <Object Name=\"Lom\" ind=\"2\"/>\n"
         "    </region>\n"
         "    <portal>\n"
         "      <Object Name=\"B3Back0\" ind=\"4\"/>\n"
         "    </portal>\n",
         "",
         "",
         {
             {"S_Kamnepad_02", "", {620, -88, 656, -60}, 6.0f, 0xFF7C6E5E},
             {"S_Kamnepad_03", "", {660, -92, 700, -60}, 6.0f, 0xFF948472},
             {"S_Kamnepad_04", "", {600, -94, 636, -66}, 6.0f, 0xFF6E6254},
         }},
        // The chest's lock in the region frame (drawn 50 units above these places once open): the crowbar
        // from the panel goes into the hasp, then a click on it prises the lid. The padlock seen is
        // S_Zamok; the "push" object Zamok over it is hidden until the crowbar is used.
        {"Regions",
         "Back_003_reg_02",
         {
             {"Back_003_reg_02_fon", "", {222, 144, 802, 624}, 0.0f, 0xFF7A5230},
             {"S_Zamok", "", {474, 378, 574, 458}, 2.5f, 0xFFC8A040},
             {"Zamok", "TFP_Lom", {474, 378, 574, 458}, 3.0f, 0xFFC8A040},
             {"Lom01", "TM_Lom01", {430, 402, 610, 430}, 4.0f, 0xFF5A6068},
         },
         "    <push>\n"
         "      <Object Name=\"Lom\" ind=\"2\"/>\n"
         "    </push>\n"
         "    <mouse>\n"
         "      <Object Name=\"Lom01\" ind=\"3\"/>\n"
         "    </mouse>\n",
         "",
         ""},
        // The switch room up the first room's ladder, dark until its lamp is lit: the matchbox from the
        // panel strikes a match whose flame, held to the switch beside the door, turns the lamp on; the
        // stained table opens the sponge's close-up (Back_008_reg_03); the hatch in the floor leads down.
        {"Level",
         "Back_040",
         {
             {"Back_040_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF2C3448},
             {"Lampa", "", {452, 36, 572, 150}, 1.0f, 0xFFB08838},
             {"S_SvetLampy", "", {212, 40, 812, 600}, 1.5f, 0x80FFE2A0},
             {"Dver_Zal", "", {800, 190, 910, 472}, 1.0f, 0xFF4E342E},
             {"S_Vikluchatel", "", {930, 126, 980, 176}, 2.0f, 0xFFD8D0C0},
             {"A_SpichkaOverlay", "", {925, 131, 985, 191}, 7.0f, 0xC0FFB050},
             {"S_SpichkaNaKursor", "", {500, 380, 512, 440}, 8.0f, 0xFFE8C890},
             {"O_ogon_01", "", {494, 346, 518, 384}, 8.5f, 0xFFFFA020},
             {"Stol", "TR_Stol", {300, 420, 660, 600}, 3.0f, 0xFF6B4A2E},
             {"S_Stol", "", {300, 420, 660, 600}, 3.0f, 0xFF6B4A2E}, // the table seen; the hot spot goes
             {"S_PyatnaStol", "", {360, 424, 600, 456}, 3.5f, 0xB04A3418},
             {"Dver_40", "", {10, 520, 150, 636}, 1.0f, 0xFF5C4030},
             {"Dver40", "TPO_Dver40", {20, 526, 140, 636}, 2.0f, 0xFF202028},
             {"POO_Dver40", "", {4, 514, 156, 640}, 6.0f, 0x90FFE8A0},
         },
         "    <region>\n"
         "      <Object Name=\"Stol\" ind=\"8\"/>\n"
         "    </region>\n"
         "    <portal>\n"
         "      <Object Name=\"Dver40\" ind=\"12\"/>\n"
         "    </portal>\n",
         "",
         ""},
        // The table's top in the region frame: rubbing the cloth with the sponge held down wipes off the
        // stains. The sponge is drawn only while it is held.
        {"Regions",
         "Back_008_reg_03",
         {
             {"Back_008_reg_03_fon", "", {222, 144, 802, 624}, 0.0f, 0xFF6B4A2E},
             {"Salfetka", "TFP_Mochalka", {292, 214, 732, 564}, 1.0f, 0xFFE8E0CC},
             {"S_Pyatno_01", "", {340, 250, 560, 410}, 2.0f, 0xC05A3A1C},
             {"S_Pyatno_02", "", {500, 380, 690, 530}, 2.0f, 0xC0503418},
             {"S_Mochalka", "", {480, 360, 560, 420}, 6.0f, 0xFFE0C850},
         },
         "",
         "",
         ""},
    };
    return scenes;
}
