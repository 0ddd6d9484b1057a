// The second episode's level: the cloister garden at dusk (Back_050). Its layers from the back: the sky, the
// hills and the cloister's arcade (the background picture), the chapel with its broken window, the well, the
// bench and the garden gate, then the ivy and the bush in front. The window is the hot spot of the stained
// glass game; the gate leads to the effects scene Back_FX, where the crate of glass lies; the arch of the
// arcade right of the chapel leads along the cloister walk to the vestry (Back_051).
#include "DemoScene.h"

const std::vector<SDemoScene>& EpisodeTwoScenes()
{
    static const std::vector<SDemoScene> scenes = {
        {"Level",
         "Back_050",
         {
             {"Back_050_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF6A6470},
             {"Chapel", "", {360, 30, 680, 480}, 0.5f, 0xFF8A8276},
             // The broken window is the hot spot; once the game is won the whole window shows instead.
             {"Vitraj", "T_Vitraj", {430, 100, 610, 330}, 1.0f, 0xFF3A4A8A},
             {"Vitraj_fixed", "", {430, 100, 610, 330}, 1.1f, 0xFF4A6AC8},
             {"Well", "", {96, 380, 300, 620}, 1.0f, 0xFF8A8276},
             {"Bench", "", {600, 500, 830, 596}, 1.0f, 0xFF9A9284},
             // The gate in the garden wall: its stone arch, the portal over it (not drawn) and its rim.
             {"Gate_frame", "", {850, 200, 1010, 580}, 1.0f, 0xFF7A7266},
             {"Gate_FX", "T_Gate_FX", {878, 252, 982, 580}, 2.0f, 0xFF202028},
             {"POO_Gate_FX", "", {866, 238, 994, 580}, 6.0f, 0x90FFE8A0},
             // The three things to find: a horseshoe on the well's post, a feather on the bench and a
             // goblet in the grass half behind the bush.
             {"Horseshoe", "T_Horseshoe", {160, 418, 206, 464}, 5.0f, 0xFF8A8C94},
             {"Feather", "T_Feather", {690, 478, 760, 512}, 5.0f, 0xFFE8E4DA},
             {"Goblet", "T_Goblet", {160, 560, 204, 626}, 5.0f, 0xFFC8A040},
             // The front layer: ivy hanging from the top left, a flowering bush at the bottom left.
             {"Ivy", "", {0, 0, 300, 230}, 7.0f, 0xFF3C6A32},
             {"Bush", "", {0, 500, 180, 640}, 7.0f, 0xFF3C6A32},
             // The cloister walk through the arcade's arch right of the chapel, the way to the vestry
             // (Back_051): the portal (not drawn) and its lit rim.
             {"Walk", "T_Walk", {688, 290, 780, 476}, 2.0f, 0xFF202028},
             {"POO_Walk", "", {680, 280, 788, 476}, 6.0f, 0x90FFE8A0},
         },
         // The three things are items of one piece each, so that the find strip lists them.
         "    <find>\n"
         "      <Object Name=\"Horseshoe\">\n        <Kusok num=\"1\" ind=\"9\"/>\n      </Object>\n"
         "      <Object Name=\"Feather\">\n        <Kusok num=\"1\" ind=\"10\"/>\n      </Object>\n"
         "      <Object Name=\"Goblet\">\n        <Kusok num=\"1\" ind=\"11\"/>\n      </Object>\n"
         "    </find>\n"
         "    <mouse>\n"
         "      <Object Name=\"Vitraj\" ind=\"2\"/>\n"
         "    </mouse>\n"
         "    <portal>\n"
         "      <Object Name=\"Gate_FX\" ind=\"7\"/>\n"
         "      <Object Name=\"Walk\" ind=\"14\"/>\n"
         "    </portal>\n",
         "",
         ""},
    };
    return scenes;
}
