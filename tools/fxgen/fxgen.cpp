// Writes the demo data of the particle effects and of the panel gear: soft particle sprites, eight
// frames of a turning gear (pictures and a model file) and the gear's animation set; and the effects
// scene Level/Back_FX.xml, whose _anim file uses every scene effect kind, with its models, point sets,
// pictures and animation set.
// Usage: fxgen [data folder]   (default Data)
#include "FxPictures.h"
#include "FxSceneTwo.h"
#include "FxYardPictures.h"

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

using namespace fxgen;

// The frames divide one tooth pitch, not a full turn, so this count sets how finely the gear
// steps: 45 degrees / 8 = 5.625 degrees a frame. WriteGear uses it for the pictures, the model's
// quads and the animation's entries alike.
constexpr int kGearFrames = 8;
// Shared by Gear, which draws the teeth, and WriteGear, which takes its turning range from them.
// The two must agree or the loop jumps where it wraps. It must stay a whole number, or the teeth
// would not meet where atan2 goes from pi to -pi.
constexpr int kGearTeeth = 8;

// Coverage in [0, 1] of a shape at a point of the unit square centred on 0 (x, y in -1..1).
using Shape = std::function<float(float x, float y)>;

// A picture of one colour whose alpha is the shape's coverage, supersampled 4 x 4 per pixel.
std::vector<uint8_t> Paint(int size, uint32_t rgb, const Shape& shape)
{
    // One row after another, four bytes a pixel in the order R, G, B, A. The cast comes first so
    // that the products are computed in size_t and not in int.
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px)
        {
            // Total coverage of the pixel's 16 samples, so it ends between 0 and 16.
            float sum = 0.0f;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                {
                    // Samples sit at the centres of a 4 x 4 grid inside the pixel, at 1/8, 3/8,
                    // 5/8 and 7/8. For size 32 the first x is 0.125 / 32 * 2 - 1 = -0.992 and the
                    // last is +0.992, so the picture is sampled symmetrically about 0.
                    const float x = ((px + (sx + 0.5f) / 4.0f) / size) * 2.0f - 1.0f;
                    const float y = ((py + (sy + 0.5f) / 4.0f) / size) * 2.0f - 1.0f;
                    // Clamped for each sample and not after summing: Sparkle returns up to 3, and
                    // such a sample would otherwise make up for uncovered neighbours and harden
                    // the edge.
                    sum += std::clamp(shape(x, y), 0.0f, 1.0f);
                }
            uint8_t* p = &rgba[(size_t(py) * size + px) * 4];
            // The colour is stored at full strength even where alpha is 0; coverage goes into
            // alpha alone. Thus texture filtering at the rim blends with the same colour and not
            // with black. 0xD8B060 gives the bytes 216, 176, 96.
            p[0] = uint8_t(rgb >> 16);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb);
            // The mean of the 16 samples scaled to a byte. Half coverage, a sum of 8, gives 127.5
            // and is rounded to 128; a full 16 gives 255, so the value fits.
            p[3] = uint8_t(std::lround(sum / 16.0f * 255.0f));
        }
    return rgba;
}

// Round falloff from 1 at the centre to 0 at radius 1. The exponent makes it drop faster than a
// straight line: at half the radius it is 0.5^1.5, about 0.35.
float SoftDot(float x, float y)
{
    const float r = std::sqrt(x * x + y * y);
    // In the corners of the square r reaches about 1.41. Without the max, pow would get a negative
    // base with a fractional exponent and return NaN.
    return std::pow(std::max(0.0f, 1.0f - r), 1.5f);
}

// A four-pointed sparkle with a bright core.
float Sparkle(float x, float y)
{
    // The factor 3 ends the core at a third of the half width.
    const float core = std::max(0.0f, 1.0f - std::sqrt(x * x + y * y) * 3.0f);
    // A ray along the x axis: it fades to 0 at the picture's side and is only 1/12 of the half
    // width thick to either side. At (0.5, 0) the core and the other ray are both 0, and this one
    // gives 0.5.
    const float rayX = std::max(0.0f, 1.0f - std::fabs(x)) * std::max(0.0f, 1.0f - std::fabs(y) * 12.0f);
    const float rayY = std::max(0.0f, 1.0f - std::fabs(y)) * std::max(0.0f, 1.0f - std::fabs(x) * 12.0f);
    // The parts are added without a limit and reach 3 at the centre; Paint cuts each sample back
    // to 1.
    return core + rayX + rayY;
}

// A gear turned by `angle`: a ring with teeth and a hub hole.
float Gear(float x, float y, float angle)
{
    const float r = std::sqrt(x * x + y * y);
    // Subtracting the angle from the sample's direction turns the shape itself by that angle.
    const float a = std::atan2(y, x) - angle;
    // The outer radius depends on the direction. The cosine has one peak per tooth, and the
    // threshold 0.2 makes a tooth about 20 degrees wide out of each 45, leaving about 25 for the
    // gap.
    const float tooth = std::cos(a * kGearTeeth) > 0.2f ? 0.95f : 0.78f;
    // The answer is either in or out; the smooth rim comes from Paint averaging its 16 samples.
    if (r > tooth || r < 0.28f)
        return 0.0f;
    return 1.0f;
}

// Paints and writes one square picture. It reports a failure on stderr itself, so callers just
// pass the false on.
bool WritePicture(const std::filesystem::path& path, int size, uint32_t rgb, const Shape& shape)
{
    if (!dvkfixture::WritePng(path, size, size, Paint(size, rgb, shape)))
    {
        std::fprintf(stderr, "fxgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// Turns the zero-based loop index into a name counted from 1: 0 gives "gear_01". WriteGear builds
// the texture file, the quad and the animation entry from it, which keeps the three in step.
std::string FrameName(int i)
{
    char name[32];
    std::snprintf(name, sizeof(name), "gear_%02d", i + 1);
    return name;
}

// Writes the eight pictures, then the model that refers to them, then the animation set that
// refers to the model's quads. It stops at the first failure and leaves the files already written.
// The folders must exist by then; main creates them.
bool WriteGear(const std::filesystem::path& data)
{
    dvkfixture::CModelFileBuilder gear;
    for (int i = 0; i < kGearFrames; ++i)
    {
        // Frame 0 stands at 0 degrees and frame 7 at 39.375. A ninth frame would stand at 45
        // degrees and look just like frame 0, so it is left out and the loop runs on without a
        // doubled picture.
        const float angle = (2.0f * kPi / kGearTeeth) * float(i) / kGearFrames;
        const std::string texture = "fx_" + FrameName(i) + ".png";
        if (!WritePicture(data / "Textures" / texture, 64, 0xD8B060,
                          [angle](float x, float y) { return Gear(x, y, angle); }))
            return false;
        dvkfixture::SQuadStyle style;
        style.texture = texture;
        style.renderSeting = "MT_TEXTURE_ALPHA_SMOOTH";
        // Centred on the virtual screen, so the model's origin is the gear's centre.
        gear.AddQuad(FrameName(i), {488, 360, 536, 408}, 0.0f, style);
    }
    if (!gear.Write(data / "Models" / "panel_gear.dvkm"))
        return false;

    std::ofstream set(data / "Animation" / "a_panel_shesternya.xml");
    set << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Written by tools/fxgen: the gear drawn over marked push items. -->\n"
           "<Animations>\n"
           "  <Animation Name=\"Panel_Shesternya\" FileModel=\"Data\\Models\\panel_gear.dvkm\" Loop=\"1\">\n";
    for (int i = 0; i < kGearFrames; ++i)
        set << "    <Cadr NameModel=\"" << FrameName(i) << "\"" << (i == 0 ? " MinTime=\"0.06\"" : "")
            << "/>\n";
    set << "  </Animation>\n</Animations>\n";
    // One check at the end is enough for the open too: a failed open sets the stream's fail state,
    // and the writes after it do nothing.
    return bool(set);
}

// ---------------------------------------------------------------- the effects scene

struct SFxModel
{
    // The name by which the level and effect XML refer to the quad, so renaming one here means
    // changing it there as well.
    const char* name;
    // Pixels of the 1024 x 768 virtual screen, as left, top, right, bottom with y running down.
    dvkfixture::SScreenRect rect;
    // Layer of the quad. Overlapping parts get distinct values, such as 2.0 for the trunk, 2.1 for
    // the branches and 2.2 for the crown.
    float height;
    const char* texture;      // empty: untextured
    const char* renderSeting; // empty: the engine's default
    // The default lets the table's other rows leave this value out.
    bool hinged = false;      // origin at the foot (the tree's branches turn there)
};

// Paints the scene's small textures. Each step is guarded by `ok &&`, so after the first failure
// nothing more is painted and false is returned.
bool WriteFxPictures(const std::filesystem::path& tex)
{
    bool ok = true;
    // Two cloud frames side by side.
    ok = ok && WriteArgb(tex / "fx_cloud.png", 128, 64,
                         [](float u, float v)
                         {
                             // Stretches each half of the picture to its own 0..1 range: u = 0.25
                             // and u = 0.75 both give 0.5, the middle of a cloud. The effect XML's
                             // CountCadr="2" relies on this layout.
                             const float f = u < 0.5f ? u * 2 : u * 2 - 1;
                             const float a = Soft(f, v) * (u < 0.5f ? 0.8f : 0.6f);
                             return Argb(a, 0.8f, 0.82f, 0.9f);
                         });
    ok = ok && WriteArgb(tex / "fx_rays.png", 32, 64,
                         [](float u, float v)
                         { return Argb(0.55f * (1 - v) * std::sin(u * kPi), 1, 0.95f, 0.7f); });
    ok = ok && WriteArgb(tex / "fx_dust.png", 64, 64,
                         [](float u, float v)
                         {
                             // The product comes near 1 only where both sines are near a peak of
                             // the same sign, which leaves separate specks. The u term in the
                             // second sine shifts them so that they do not form a straight grid.
                             const float n = std::sin(u * 40.0f) * std::sin(v * 53.0f + u * 7.0f);
                             return Argb(n > 0.85f ? 0.8f : 0.0f, 1, 1, 0.9f);
                         });
    ok = ok && WriteArgb(tex / "fx_leaf.png", 16, 16,
                         [](float u, float v)
                         { return Argb(Soft(u, v) > 0.1f ? 1.0f : 0.0f, 0.85f, 0.45f, 0.1f); });
    ok = ok &&
         WriteArgb(tex / "fx_bolt.png", 16, 64,
                   [](float u, float v)
                   {
                       // The centre line sways between 0.2 and 0.8 over about three waves. The
                       // bolt reaches 1/8 to either side of it, so it stays within 0.075..0.925
                       // and is not cut off at the picture's sides.
                       const float centre = 0.5f + 0.3f * std::sin(v * 19.0f);
                       return Argb(std::max(0.0f, 1.0f - std::fabs(u - centre) * 8.0f), 0.7f, 0.8f, 1.0f);
                   });
    ok = ok && WriteArgb(tex / "fx_bolt_glow.png", 32, 32,
                         [](float u, float v) { return Argb(Soft(u, v) * 0.6f, 0.5f, 0.6f, 1); });
    // Fully transparent: the texture of models that mark an effect's place, such as Sky, Fire_box
    // and Elektr.
    ok = ok && WriteArgb(tex / "fx_pool.png", 16, 16, [](float, float) { return Argb(0, 0, 0, 0); });
    // The glow spot of the fire part.
    ok = ok && WriteArgb(tex / "spot_part.png", 32, 32,
                         [](float u, float v) { return Argb(Soft(u, v), 1, 0.8f, 0.5f); });
    // Sparkle expects -1..1, so the 0..1 picture coordinates are spread out first.
    ok = ok && WriteArgb(tex / "fx_spark.png", 16, 16,
                         [](float u, float v) { return Argb(Sparkle(u * 2 - 1, v * 2 - 1), 1, 1, 0.9f); });
    // Eight water frames ("w01.tga" ...); the screen's frames are painted with the banner's.
    for (int i = 1; i <= 8 && ok; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "w%02d.png", i);
        // Eight steps of 45 degrees make a full wave. Frame 8 ends at 360, and frame 1 follows at
        // 45, so the ripples run on when the frames repeat.
        const float phase = float(i) * kPi / 4.0f;
        ok = WriteArgb(tex / name, 96, 24,
                       [phase](float u, float v)
                       {
                           // A rain puddle on the cobbles: ripples in the sky's reflection, its edge soft.
                           const float wave = 0.5f + 0.5f * std::sin(u * 18.0f + v * 6.0f + phase);
                           // Distance from the centre measured in half widths and half heights,
                           // which makes the puddle an ellipse filling the picture; in the corners
                           // it exceeds 1.
                           const float edge = std::hypot(u * 2 - 1, v * 2 - 1);
                           // Constant at 0.85 up to a distance of 0.75, then falling to 0 at 1; at
                           // 0.9 it is 0.4 * 0.85 = 0.34. The clamp keeps the corners from going
                           // negative.
                           const float a = 0.85f * std::clamp((1.0f - edge) * 4.0f, 0.0f, 1.0f);
                           return Argb(a, 0.14f + 0.1f * wave, 0.18f + 0.14f * wave, 0.34f + 0.22f * wave);
                       });
    }
    return ok;
}

// The rain puddle on the cobbles in front of the inn.
constexpr dvkfixture::SScreenRect kPuddle = {830, 602, 1010, 634};

// The way out of the effects scene (a portal): the house's door.
constexpr dvkfixture::SScreenRect kExitDoor = {730, 360, 810, 540};

// Writes the scene's files so that each comes after what it refers to: pictures, models, pick
// shapes, points, animation sets, then the level and its effects. The first failure returns false
// and leaves the earlier files in place.
bool WriteFxScene(const std::filesystem::path& data)
{
    if (!WriteFxPictures(data / "Textures") || !WriteFxTwoPictures(data / "Textures") ||
        !WriteFxYardBackdrop(data / "Textures") || !WriteFxYardPictures(data / "Textures"))
        return false;
    // Blesk_glint, Leaf_1 and Leaf_2 are not in the render list below; the effect XML names them
    // as the pictures of its glints and leaves.
    const std::vector<SFxModel> models = {
        {"Back_FX_fon", {0, 0, 1024, 768}, 0.0f, "fx_fon.png", "MT_TEXTURE_ALPHA_SMOOTH"},
        {"Sky", {0, 0, 1024, 300}, 0.5f, "fx_pool.png", ""},
        {"Rays", {380, 0, 640, 540}, 1.0f, "fx_rays.png", "MT_LUCHI_PIL"},
        {"Window_glow", {720, 180, 840, 300}, 1.0f, "fx_window.png", "MT_TEXTURE_ALPHA_SMOOTH"},
        {"Tree_trunk", kTreeTrunk, 2.0f, "fx_trunk.png", "MT_TEXTURE_ALPHA_SMOOTH", true},
        {"Tree_branch_L", kTreeBranchL, 2.1f, "fx_branch_l.png", "MT_TEXTURE_ALPHA_SMOOTH", true},
        {"Tree_branch_R", kTreeBranchR, 2.1f, "fx_branch_r.png", "MT_TEXTURE_ALPHA_SMOOTH", true},
        {"Tree_crown", kTreeCrown, 2.2f, "fx_crown.png", "MT_TEXTURE_ALPHA_SMOOTH", true},
        {"Fire_box", kBrazierFire, 3.0f, "fx_pool.png", ""},
        {"Campfire", kCampfireRect, 3.0f, "fx_pool.png", ""},
        {"Water", kPuddle, 1.0f, "w01.png", "MT_TEXTURE_ALPHA_SMOOTH"},
        {"Water_glints", kPuddle, 1.5f, "fx_pool.png", ""},
        {"Blesk_glint", {0, 0, 20, 20}, 1.6f, "fx_spark.png", "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY"},
        {"Flag", {880, 400, 980, 460}, 2.0f, "fx_pool.png", ""},
        {"Screen", kScreenRect, 2.0f, "fx_scr_01.png", "MT_TEXTURE_ALPHA_SMOOTH"},
        {"Bliki", {0, 0, 16, 16}, 3.0f, "fx_spark.png", ""},
        {"Listopad", {0, 0, 8, 8}, 4.0f, "fx_pool.png", ""},
        {"Leaf_1", {0, 0, 24, 16}, 4.0f, "fx_leaf.png", "MT_TEXTURE_ALPHA_SMOOTH"},
        {"Leaf_2", {0, 0, 16, 24}, 4.0f, "fx_leaf.png", "MT_TEXTURE_ALPHA_SMOOTH"},
        {"Elektr", {280, 420, 360, 560}, 2.0f, "fx_pool.png", ""},
        {"Bolt_01", {290, 420, 310, 560}, 2.1f, "fx_bolt.png", "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY"},
        {"Bolt_02", {320, 430, 340, 560}, 2.1f, "fx_bolt.png", "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY"},
        {"Bolt_glow", {260, 400, 380, 580}, 2.2f, "fx_bolt_glow.png", "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY"},
        {"Exit_door", kExitDoor, 1.2f, "fx_door.png", "MT_TEXTURE_ALPHA_SMOOTH"},
        {"Exit_FX", kExitDoor, 1.3f, "fx_door.png", "MT_TEXTURE_ALPHA_SMOOTH"},
        {"Oskolki", kCratePicture, 2.5f, "fx_crate.png", "MT_TEXTURE_ALPHA_SMOOTH"},
    };
    dvkfixture::CModelFileBuilder scene;
    for (const SFxModel& m : models)
    {
        dvkfixture::SQuadStyle style;
        style.texture = m.texture;
        style.renderSeting = m.renderSeting;
        // Set for the tree's parts, which turn about the middle of their bottom edge. The left
        // branch's rectangle therefore puts that point at (120, 340) and the right one's at (180,
        // 345), both on the trunk.
        if (m.hinged)
            style.pivot = dvkfixture::EPivot::BottomEdge;
        scene.AddQuad(m.name, m.rect, m.height, style);
    }
    // The swinging lantern's eight poses and the flag's six frames.
    for (int i = 0; i < 8; ++i)
    {
        char name[16], texture[24];
        std::snprintf(name, sizeof(name), "pend_%02d", i + 1);
        std::snprintf(texture, sizeof(texture), "fx_pend_%02d.png", i + 1);
        dvkfixture::SQuadStyle style;
        style.texture = texture;
        style.renderSeting = "MT_TEXTURE_ALPHA_SMOOTH";
        // The pose index runs from 0 to 7 while the names count from 1, hence the i + 1 above.
        scene.AddQuad(name, LanternPoseRect(i), 2.0f, style);
    }
    // The six names and textures must match the files from WriteFxYardPictures and the Flag
    // object's NameModel="Flag_" and CountKadr="6" in the effect XML.
    for (int i = 1; i <= 6; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "Flag_%02d", i);
        dvkfixture::SQuadStyle style;
        char texture[24];
        std::snprintf(texture, sizeof(texture), "fx_flag_%02d.png", i);
        style.texture = texture;
        style.renderSeting = "MT_TEXTURE_ALPHA_SMOOTH";
        // The frames share one rectangle of 120 x 104, the size of the painted banner, so the
        // picture is neither stretched nor moved between frames.
        scene.AddQuad(name, kBannerRect, 2.0f, style);
    }
    // Has to come before Write, or the second episode's models would be absent from the file.
    AddFxTwoModels(scene);
    if (!scene.Write(data / "Models" / "Back_FX.DVKM"))
        return false;
    dvkfixture::CModelFileBuilder picks;
    // The names are those the level gives as TriangleModel, and the heights equal those of Exit_FX
    // and Oskolki in the table. The crate uses the smaller kCrateRect, 80 x 62 against a picture
    // of 92 x 70, so its shadow does not count as a hit.
    picks.AddPickRect("T_Exit_FX", kExitDoor, 1.3f).AddPickRect("T_Oskolki", kCrateRect, 2.5f);
    if (!picks.Write(data / "Models" / "Back_FX.DVKT"))
        return false;

    dvkfixture::CModelFileBuilder points;
    // The water points run from x = 830 - 512 + 18 = 336 to 468, inside the puddle's 318..498.
    // Their z is 384 - 618 = -234, shifted by -3, 0 or 3 in turn, and their y of 1.6 is the height
    // of Blesk_glint.
    std::vector<dvkfixture::SPoint3> water, sparkle;
    // The glints on the puddle (world units: x from the screen's middle, z up from it).
    for (int i = 0; i < 12; ++i)
        water.push_back({kPuddle.left - 512.0f + 18.0f + 12.0f * float(i), 1.6f,
                         384.0f - (kPuddle.top + kPuddle.bottom) / 2 + 3.0f * float(i % 3 - 1)});
    // A grid of 10 columns and 4 rows, where the integer division i / 10 picks the row. The last
    // point, i = 39, is (-12, 3, 210).
    for (int i = 0; i < 40; ++i)
        sparkle.push_back({-120.0f + 12.0f * float(i % 10), float(i % 4), 330.0f - 40.0f * float(i / 10)});
    // The BLESK object asks for "P_water" by this name; the ROBLIKI object names only the file.
    points.AddPoints("P_water", water).AddPoints("Pliki", sparkle);
    AddFxTwoPoints(points);
    if (!points.Write(data / "Models" / "Back_FX.DVKP"))
        return false;

    std::ofstream set(data / "Animation" / "a_fx_demo.xml");
    set << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Written by tools/fxgen: the effects scene's swinging pendulum. -->\n"
           "<Animations>\n"
           "  <Animation Name=\"FX_Pendulum\" FileModel=\"Data\\Models\\Back_FX.DVKM\" Loop=\"1\">\n";
    // The literal "pend_0" matches the two-digit quad names only while the count stays below 10.
    for (int i = 1; i <= 8; ++i)
        set << "    <Cadr NameModel=\"pend_0" << i << "\"" << (i == 1 ? " MinTime=\"0.12\"" : "") << "/>\n";
    set << "  </Animation>\n</Animations>\n";
    if (!set || !WriteFxTwoAnimations(data / "Animation"))
        return false;

    std::ofstream level(data / "Level" / "Back_FX.xml");
    level << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<!-- Written by tools/fxgen: every scene effect kind in one picture. -->\n"
             "<Level FileRender=\"Data\\Models\\Back_FX.DVKM\" FileTriangle=\"Data\\Models\\Back_FX.DVKT\">\n"
             "  <RenderObject>\n";
    // Of the lantern's poses only pend_01 is listed, since its ANIMATION3D object brings in the
    // others through the animation set. Likewise "Flag" is a transparent stand for the Flag_01..06
    // quads.
    std::vector<std::string> objects = {
        "Back_FX_fon", "Sky",       "Rays",       "Window_glow",   "Elektr",        "Bolt_01",
        "Bolt_02",     "Bolt_glow", "Tree_trunk", "Tree_branch_L", "Tree_branch_R", "Tree_crown",
        "Fire_box",    "Campfire",  "Water",      "Water_glints",  "pend_01",       "Flag",
        "Screen",      "Bliki",     "Listopad"};
    // Must run before the list is written and counted, because the ind values below are positions
    // in the finished list, counted from 0. With n names here, Exit_door takes position n, Exit_FX
    // n + 1 and Oskolki n + 2. An object put between them would need both ind values changed.
    InsertFxTwoRenderObjects(objects);
    for (const std::string& name : objects)
        level << "    <Object NameModel=\"" << name << "\"/>\n";
    // The door back to the demo story's second room, on the ground on the right: its picture and the
    // portal over it (a portal is not drawn).
    // Then the crate of glass on the path, found in the second episode (hidden while no task names it).
    level << "    <Object NameModel=\"Exit_door\"/>\n"
          << "    <Object NameModel=\"Exit_FX\" TriangleModel=\"T_Exit_FX\"/>\n"
          << "    <Object NameModel=\"Oskolki\" TriangleModel=\"T_Oskolki\"/>\n"
          << "  </RenderObject>\n  <Info>\n    <portal>\n      <Object Name=\"Exit_FX\" ind=\""
          << objects.size() + 1 << "\"/>\n    </portal>\n    <find>\n      <Object Name=\"Oskolki\" ind=\""
          << objects.size() + 2 << "\"/>\n    </find>\n  </Info>\n</Level>\n";
    if (!level)
        return false;

    std::ofstream anim(data / "Level" / "Back_FX_anim.xml");
    // Each NameObj has to match a name in the level's render list. In this raw string backslashes
    // stand single, unlike in the strings above, and a closing parenthesis followed by a double
    // quote would end it early. The second episode's objects go in just before the closing tag.
    anim << R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/fxgen: one object of every scene effect kind. -->
<Objects>
  <Object Type="OBLAKA" NameObj="Sky">
    <Properties NameModel="Sky" MaxCountOblaka="6" BeginCountOblaka="4" MinDeltaTime="3" MaxDeltaTime="6"
                Render="MT_PARTICLE" Texture="fx_cloud.tga" CountCadr="2">
      <Veter MinSila="12" MaxSila="25"><Dir x="1" y="0" z="0"/></Veter>
      <Oblako W="260" H="80" MaxCountPart="8"/>
      <Particle W="120" H="70" MinAlpha="0.35" MaxAlpha="0.7" MinSpeedAngle="-0.05" MaxSpeedAngle="0.05"
                BegRotatePart="0.3"><Scale MinX="0.8" MaxX="1.3" MinY="0.8" MaxY="1.2"/></Particle>
    </Properties>
  </Object>
  <Object Type="LUCHIPIL" NameObj="Rays">
    <Properties NameModel="Rays" TexturePil="fx_dust.tga">
      <Luchi MinDTime="0.8" MaxDTime="2" MinAlpha="0.4" MaxAlpha="1" Speed="0.5"/>
      <Pil du="0" su="0.004" sv="0.004" Speed="0.03"/>
      <Pil du="0.3" su="0.007" sv="0.006" Speed="-0.05"/>
    </Properties>
  </Object>
  <Object Type="LAMPA" NameObj="Window_glow">
    <Properties NameModel="Window_glow" TimeVis="1.5" TimeUnVis="0.4" MinAlpha="0.35" MaxAlpha="1" fRandTVis="1"
                fRandTUnVis="1" MinTimeVis="0.1" MaxTimeVis="0.3" TimeSubAlpha="0.2" TVisible="1"/>
  </Object>
  <Object Type="MOLNII_ELEKTR" NameObj="Elektr">
    <Properties State="1" koef_rand="0.9" speed_unv="3" speed_unv_zasv="1.5">
      <Molniya NameModel="Bolt_01"/>
      <Zasvet NameModel="Bolt_glow" CountRender="1"/>
      <Molniya NameModel="Bolt_02"/>
    </Properties>
  </Object>
  <Object Type="DEREVO" NameObj="Tree_trunk">
    <Properties KoefSopr="0.02">
      <Veter MinDTime="1" MaxDTime="3" MinTimeSila="1.5" MaxTimeSila="3" MinSila="0.001" MaxSila="0.003"
             ValueReverse="0.3"><Dir x="1" y="0" z="0"/></Veter>
      <Korni>
        <Koren NameModel="Tree_trunk" KoefUprugosti="0.6" SilaUprugosti="2">
          <Child NameModel="Tree_branch_L" KoefUprugosti="0.5"><Child NameModel="Tree_crown" KoefUprugosti="0.5"/></Child>
          <Child NameModel="Tree_branch_R" KoefUprugosti="0.5"/>
        </Koren>
      </Korni>
    </Properties>
  </Object>
  <Object Type="FIRE" NameObj="Fire_box">
    <Properties NameModel="Fire_box" TSizeX="48" TSizeY="64" KoefRand="0.7" KoefUgasanie="2" DeltaTime="0.03"
                TexturePalitra="fx_fire_palette.tga"/>
  </Object>
  <Object Type="FIRE_PART" NameObj="Campfire">
    <Properties>
      <Fire NameModel="Campfire" TSizeX="40" TSizeY="40" KoefRand="0.6" KoefUgasanie="4" DeltaTime="0.04"
            TexturePalitra="fx_fire_palette.tga"/>
      <FirePart>
        <F x="0" y="0" z="25" Ks="0.01"/>
        <Fire Texture="FX_part_fire_x32_2.tga" Dx="18" Dz="6" DVx="5" DVz="20" DTime="0.1"/>
        <Overlay Texture="spot_part.tga" Dx="12" Dz="0" DVx="20" DVz="40" DTime="0.15"/>
      </FirePart>
    </Properties>
  </Object>
  <Object Type="ANIMTEXTURE3D" NameObj="Water">
    <Properties NameModel="Water" BaseTexture="w" DeltaTime="0.15" Render="MT_TEXTURE_ALPHA_SMOOTH"/>
  </Object>
  <Object Type="BLESK" NameObj="Water_glints">
    <Properties NameModel="Blesk_glint" NamePoint="Data\Models\Back_FX.DVKP" NameModelPoint="P_water">
      <Point BaseScale="0.2" MinScale="0.8" MaxScale="1.4" BaseAlpha="0" MinAlpha="0.6" MaxAlpha="1"
             MinDeltaTime="0.5" MaxDeltaTime="2.5"/>
      <Begin Scale="1" MinTime="0.3" MaxTime="0.5" MinSpeed="1" MaxSpeed="3"/>
      <Center MinTime="0.1" MaxTime="0.4" MinSpeed="0.5" MaxSpeed="1"/>
      <End Scale="-1" MinTime="0.3" MaxTime="0.6" MinSpeed="1" MaxSpeed="2"/>
    </Properties>
  </Object>
  <Object Type="ANIMATION3D" NameObj="pend_01">
    <Properties NameModel="pend_01" NameAnimXml="a_fx_demo.xml" NameAnim="FX_Pendulum" Infinity="1"/>
  </Object>
  <Object Type="ANIM_MODEL_LOOP" NameObj="Flag">
    <Properties NameModel="Flag_" CountKadr="6" CountKadrSek="8"/>
  </Object>
  <Object Type="ANIM_TEXTURE_LOOP" NameObj="Screen">
    <Properties NameModel="Screen" CountKadr="4" CountKadrSek="2" TextreName="fx_scr_" TextreName2=".tga"
                Material="MT_TEXTURE_ALPHA_SMOOTH"/>
  </Object>
  <Object Type="ROBLIKI" NameObj="Bliki">
    <Properties NameModel="Bliki" FileModelP="Data\Models\Back_FX.DVKP" T="0.6" ProcentVisible="25" Alpha="0.9"
                MinScale="0.8" MaxScale="1.6"/>
  </Object>
  <Object Type="LISTOPAD" NameObj="Listopad">
    <Properties Num="14" M1="Leaf_1" M2="Leaf_2" vx="25" vy="-60" dAngle="0.6" R="60" AddR="20" Scale="1.4"
                AddScale="0.6" Rot3D="0.8"/>
  </Object>
)" << FxTwoAnimObjects()
         << "</Objects>\n";
    return bool(anim);
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path data = argc > 1 ? argv[1] : "Data";
    // With an error code the call does not throw, and folders that already exist are fine. A
    // folder that could not be made shows up below, when a file in it fails to be written.
    std::error_code ec;
    for (const char* folder : {"Textures", "Models", "Animation", "Level"})
        std::filesystem::create_directories(data / folder, ec);
    // The chain stops at the first failure. Main then returns 1 without the closing message, so a
    // build step can rely on the exit code.
    const bool ok = WritePicture(data / "Textures" / "E_part_01.png", 32, 0xFFE0A0, SoftDot) &&
                    WritePicture(data / "Textures" / "E_part_08.png", 32, 0xC0D8FF, SoftDot) &&
                    WritePicture(data / "Textures" / "A_ZonaBlesk.png", 32, 0xFFFFF0, Sparkle) &&
                    WriteGear(data) && WriteFxScene(data);
    if (!ok)
        return 1;
    std::printf(
        "fxgen: particle textures, panel gear, its animation set and the effects scene written to %s\n",
        data.string().c_str());
    return 0;
}
