// Writes the demo scenes of the Data folder: each level Level/Back_NNN.xml and region
// Regions/Back_NNN_reg_MM.xml with its _anim companion (and _path companion when it has path objects), the
// scene's model and pick-mesh files and its pictures. Usage: scenegen [Data folder].
#include "ScenePainters.h"

#include <dvkfixture/ModelFileBuilder.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

struct SDemoObject
{
    const char* name; // NameModel (and picture name)
    const char* pick; // TriangleModel, empty for none
    dvkfixture::SScreenRect rect;
    float height;
    uint32_t colour; // ARGB of its picture
};

struct SDemoScene
{
    const char* folder;               // "Level" or "Regions"
    const char* name;                 // Back_NNN: the scene file, model files and picture folder
    std::vector<SDemoObject> objects; // background first; drawn in file order, picked by height
    const char* info;                 // the logic groups, as written inside Info
    const char* anim;                 // the _anim companion's objects
    const char* path;                 // the _path companion's content inside Level; empty: no file
};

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
     "    </mouse>\n"
     "    <portal>\n"
     "      <Object Name=\"Portal_FX\" ind=\"10\"/>\n"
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
         {"Box", "T_Box", {560, 300, 720, 460}, 3.0f, 0xFF6A4A30},
     },
     "    <find>\n"
     "      <Object Name=\"Key\" ind=\"1\"/>\n"
     "    </find>\n"
     "    <mouse>\n"
     "      <Object Name=\"Box\" ind=\"2\"/>\n"
     "    </mouse>\n",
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
    for (const SDemoObject& o : scene.objects)
    {
        const std::string picture = name + "/" + o.name + ".png";
        ok = PaintSceneObject(name, o.name, o.rect, o.colour).WritePng(data / "Textures" / picture) && ok;
        dvkfixture::SQuadStyle style;
        style.texture = picture;
        models.AddQuad(o.name, o.rect, o.height, style);
        if (*o.pick)
            picks.AddPickRect(o.pick, o.rect, o.height);
    }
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
        {"vase", 0xFF3C8DBC},   {"cup", 0xFFD9C27E},        {"wheel", 0xFFA0A0A0},
        {"lamp", 0xFFE0C040},   {"key", 0xFFD0B040},        {"coin", 0xFFE0B840},
        {"candle", 0xFFF0E0C0}, {"candle_lit", 0xFFF0E0C0}, {"matches", 0xFF4A6A9A},
    };
    bool ok = true;
    for (const SItemPicture& picture : pictures)
        ok = PaintSceneObject("Predmets", picture.name, {0, 0, 128, 128}, picture.colour)
                 .WritePng(data / "Models" / "Predmets" / (std::string(picture.name) + ".png")) &&
             ok;
    std::printf("%s the item pictures\n", ok ? "wrote" : "FAILED");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path data = argc > 1 ? fs::path(argv[1]) : fs::path("Data");
    bool ok = true;
    for (const SDemoScene& scene : kScenes)
        ok = WriteScene(data, scene) && ok;
    ok = WriteItemPictures(data) && ok;
    return ok ? 0 : 1;
}
