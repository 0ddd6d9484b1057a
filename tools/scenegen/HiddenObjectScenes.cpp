// The two hidden-object rooms, one in each episode, and the panel pictures of their items. Each room is a
// cluttered backdrop (painted whole by HiddenObjectPainters) with small things to find laid over it, some
// in the open, some matched to what is around them, some half behind a prop in front of them (drawn after
// them, without a pick, so the thing is still clicked where it shows). Every thing is a complex "find"
// object: a thing of one piece for each single item, the torn map and the glazier's tools of three pieces,
// so that all of them are listed on the panel's find strip from the room's start. The room's door back
// is painted into the backdrop; its portal (not drawn) and lit rim lie over it.
#include "DemoScene.h"
#include "HiddenObjectPainters.h"
#include "ScenePainters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{

namespace fs = std::filesystem;

dvkfixture::CCanvas PaintRoomObject(const SDemoObject& o)
{
    const std::string name = o.name;
    const float w = o.rect.right - o.rect.left, h = o.rect.bottom - o.rect.top;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, "_fon") == 0)
        return hidden::PaintBackdrop(name.substr(0, name.size() - 4));
    dvkfixture::CCanvas canvas(std::max(int(std::lround(w)), 2), std::max(int(std::lround(h)), 2));
    if (hidden::PaintThing(canvas, name))
        return canvas;
    return PaintSceneObject("", name, o.rect, o.colour); // the portal and its rim
}

// The find group of a room: a one-piece complex object per thing at render indices first.., then the
// three-piece object `triple` on the next three.
std::string FindGroup(const std::vector<const char*>& things, int first, const char* triple)
{
    std::string xml = "    <find>\n";
    int index = first;
    for (const char* thing : things)
        xml += std::string("      <Object Name=\"") + thing + "\">\n        <Kusok num=\"1\" ind=\"" +
               std::to_string(index++) + "\"/>\n      </Object>\n";
    xml += std::string("      <Object Name=\"") + triple + "\">\n";
    for (int piece = 1; piece <= 3; ++piece)
        xml += "        <Kusok num=\"" + std::to_string(piece) + "\" ind=\"" + std::to_string(index++) +
               "\"/>\n";
    return xml + "      </Object>\n    </find>\n";
}

const std::vector<const char*> kStoreroomThings = {"Thimble",   "Bell",  "Pipe",     "Spectacles",
                                                   "Brush",     "Ring",  "Scissors", "Compass",
                                                   "Hourglass", "Spoon", "Button",   "Dice"};
const std::vector<const char*> kVestryThings = {"Rosary",  "Quill",     "Inkpot", "Seal",
                                                "Snuffer", "Medallion", "Stub",   "Prayerbook",
                                                "Oldkey",  "Handbell",  "Scroll", "Spool"};

} // namespace

const std::vector<SDemoScene>& HiddenObjectScenes()
{
    // The groups as written inside Info: the things from index 1 on, the map or the tools after them, then
    // the portal.
    static const std::string storeroomInfo =
        FindGroup(kStoreroomThings, 1, "Map") +
        "    <portal>\n      <Object Name=\"Exit_005\" ind=\"20\"/>\n    </portal>\n";
    static const std::string vestryInfo =
        FindGroup(kVestryThings, 1, "Tools") +
        "    <portal>\n      <Object Name=\"Exit_051\" ind=\"19\"/>\n    </portal>\n";
    static const std::vector<SDemoScene> scenes = {
        // The storeroom off the first episode's second room: a shelf unit on the left, the table under the
        // window, the cupboard, a crate and a barrel on the right, a rug on the floor.
        {"Level",
         "Back_005",
         {
             {"Back_005_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF7A6446},
             // On the shelves: the thimble beside the brass jar, the bell among the bottles, the pipe half
             // behind the clay pot.
             {"Thimble", "T_Thimble", {198, 148, 216, 170}, 5.0f, 0xFFC89A48},
             {"Bell", "T_Bell", {202, 252, 226, 290}, 5.0f, 0xFFB88A3A},
             {"Pipe", "T_Pipe", {262, 390, 312, 408}, 5.0f, 0xFF6A3E22},
             // On the table: the spectacles on the books, the brush in its jar, the ring by the candle, the
             // scissors under the napkin.
             {"Spectacles", "T_Spectacles", {458, 358, 514, 376}, 5.0f, 0xFF8A6A30},
             {"Brush", "T_Brush", {560, 332, 578, 404}, 5.0f, 0xFF9A2A22},
             {"Ring", "T_Ring", {640, 408, 658, 424}, 5.0f, 0xFFE0B040},
             {"Scissors", "T_Scissors", {722, 402, 772, 424}, 5.0f, 0xFF9A9EA6},
             // The compass on the window sill, the hourglass on the cupboard.
             {"Compass", "T_Compass", {476, 204, 502, 230}, 5.0f, 0xFFC09040},
             {"Hourglass", "T_Hourglass", {962, 64, 986, 110}, 5.0f, 0xFF5A3A22},
             // On the floor and the crate: the spoon on the rug, the button by the barrel, the die.
             {"Spoon", "T_Spoon", {520, 594, 580, 610}, 5.0f, 0xFFC4C8CE},
             {"Button", "T_Button", {800, 606, 820, 624}, 5.0f, 0xFF7A5A3E},
             {"Dice", "T_Dice", {920, 534, 942, 556}, 5.0f, 0xFFE8DEC8},
             // The torn map: pinned on the cupboard's door, on the floor half under a book, between the books
             // on the
             // top shelf.
             {"Map_01", "T_Map_01", {882, 300, 916, 334}, 5.0f, 0xFFD8C08A},
             {"Map_02", "T_Map_02", {300, 592, 338, 620}, 5.0f, 0xFFD8C08A},
             {"Map_03", "T_Map_03", {320, 118, 337, 166}, 5.0f, 0xFFD8C08A},
             // The props in front.
             {"Pot_front", "", {304, 362, 346, 410}, 7.0f, 0xFFA0603A},
             {"Jar_front", "", {550, 380, 588, 424}, 7.0f, 0xFF8A5A3A},
             {"Napkin", "", {748, 398, 800, 426}, 7.0f, 0xFFE6DCC6},
             {"Book_front", "", {318, 586, 384, 622}, 7.0f, 0xFF2A4A3A},
             // The door back to the second room.
             {"Exit_005", "T_Exit_005", {16, 200, 100, 480}, 2.0f, 0xFF202028},
             {"POO_Exit_005", "", {6, 190, 110, 482}, 6.0f, 0x90FFE8A0},
         },
         storeroomInfo.c_str(),
         "",
         "",
         {},
         PaintRoomObject},
        // The vestry off the cloister walk of the second episode: the vestment cupboard, the lectern, the
        // table of candles under the window, the chest and the candle stand, a bench.
        {"Level",
         "Back_051",
         {
             {"Back_051_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF7A7064},
             {"Rosary", "T_Rosary", {300, 300, 336, 344}, 5.0f, 0xFF6A3A24},
             {"Quill", "T_Quill", {420, 312, 460, 342}, 5.0f, 0xFFE0D8C8},
             {"Inkpot", "T_Inkpot", {474, 320, 492, 344}, 5.0f, 0xFF1E2A3E},
             {"Seal", "T_Seal", {700, 376, 716, 402}, 5.0f, 0xFFC09848},
             {"Snuffer", "T_Snuffer", {850, 398, 896, 424}, 5.0f, 0xFFB89040},
             {"Medallion", "T_Medallion", {946, 466, 970, 500}, 5.0f, 0xFFB8BCC4},
             {"Stub", "T_Stub", {180, 92, 202, 122}, 5.0f, 0xFFEDE4CC},
             {"Prayerbook", "T_Prayerbook", {300, 540, 352, 564}, 5.0f, 0xFF5A1A1E},
             {"Oldkey", "T_Oldkey", {60, 540, 100, 556}, 5.0f, 0xFF6A6258},
             {"Handbell", "T_Handbell", {752, 392, 774, 424}, 5.0f, 0xFFB88A3A},
             {"Scroll", "T_Scroll", {430, 540, 490, 562}, 5.0f, 0xFFE0CC98},
             {"Spool", "T_Spool", {160, 448, 178, 470}, 5.0f, 0xFFE8E4DC},
             // The glazier's tools: the iron on the floor, the knife on the cupboard's shelf, the lead on the
             // chest.
             {"Tools_01", "T_Tools_01", {596, 600, 656, 616}, 5.0f, 0xFF8A5A3A},
             {"Tools_02", "T_Tools_02", {236, 254, 270, 266}, 5.0f, 0xFFC0C4CC},
             {"Tools_03", "T_Tools_03", {960, 398, 988, 424}, 5.0f, 0xFF7A7C84},
             {"Cloth_front", "", {446, 324, 480, 348}, 7.0f, 0xFFE6DCC6},
             {"Missal_front", "", {470, 548, 520, 570}, 7.0f, 0xFF4A2A5A},
             {"Vase_front", "", {196, 84, 232, 124}, 7.0f, 0xFF6A7080},
             {"Exit_051", "T_Exit_051", {18, 250, 102, 500}, 2.0f, 0xFF202028},
             {"POO_Exit_051", "", {8, 236, 112, 502}, 6.0f, 0x90FFE8A0},
         },
         vestryInfo.c_str(),
         "",
         "",
         {},
         PaintRoomObject},
    };
    return scenes;
}

// The panel pictures: each thing painted at its own shape, fitted into a 128-pixel square.
bool WriteHiddenObjectItemPictures(const fs::path& data)
{
    bool ok = true;
    for (const SDemoScene& scene : HiddenObjectScenes())
        for (const SDemoObject& o : scene.objects)
        {
            std::string name = o.name;
            if (!*o.pick || name.rfind("Exit_", 0) == 0)
                continue;
            // The map's and the tools' pieces take the shape of their place in the whole item.
            const bool mapPiece = name.rfind("Map_", 0) == 0, toolPiece = name.rfind("Tools_", 0) == 0;
            const bool roll = name == "Tools_03";
            const float w = mapPiece ? 44.0f : roll ? 84.0f : toolPiece ? 120.0f : o.rect.right - o.rect.left;
            const float h = mapPiece ? 96.0f : roll ? 60.0f : toolPiece ? 32.0f : o.rect.bottom - o.rect.top;
            const float scale = 116.0f / std::max(w, h);
            dvkfixture::CCanvas thing(std::max(int(w * scale), 2), std::max(int(h * scale), 2));
            hidden::PaintThing(thing, name);
            dvkfixture::CCanvas picture(128, 128);
            const int ox = (128 - thing.Width()) / 2, oy = (128 - thing.Height()) / 2;
            for (int y = 0; y < thing.Height(); ++y)
                for (int x = 0; x < thing.Width(); ++x)
                    picture.Blend(ox + x, oy + y, thing.At(x, y));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            ok = picture.WritePng(data / "Models" / "Predmets" / (name + ".png")) && ok;
        }
    // The whole map and the whole set of tools (the items' own models).
    for (const char* whole : {"Map", "Tools"})
    {
        dvkfixture::CCanvas picture(128, 96);
        hidden::PaintThing(picture, whole);
        std::string name = whole;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        ok = picture.WritePng(data / "Models" / "Predmets" / (name + ".png")) && ok;
    }
    std::printf("%s the hidden-object item pictures\n", ok ? "wrote" : "FAILED");
    return ok;
}
