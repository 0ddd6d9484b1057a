// The second set of effects of the demo effects scene.
#include "FxSceneTwo.h"

#include "FxPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace fxgen
{

namespace
{

// Produces the parts of a demo effects scene: pictures painted by per-pixel functions, the quads
// and grid that show them, the bird's path, the cat's animation file, the ordered object names and
// the XML that sets the objects in motion. These parts are joined by plain strings, so texture,
// model, animation and object names have to agree across the functions. The two frame counts drive
// both the picture loops and the model loops, which keeps each numbered quad paired with its
// picture. The writers return false on failure and skip the pictures that would follow.
constexpr int kBirdFrames = 4;
constexpr int kCatFrames = 4;

// Pads the number to two digits, so ("Cat_t", 3) gives "Cat_t03" and an empty base gives just
// "03". The buffer holds 31 characters; a longer name is cut short.
std::string Numbered(const char* base, int i)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%s%02d", base, i);
    return name;
}

// Coverage of an ellipse centred at (cx, cy) with radii (rx, ry), softened at its edge.
float Ellipse(float u, float v, float cx, float cy, float rx, float ry)
{
    const float dx = (u - cx) / rx, dy = (v - cy) / ry;
    // The factor 8 puts the soft rim in the outer eighth of the radius: coverage is 1 up to 0.875
    // of the way out and falls to 0 at the ellipse itself.
    return std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 8.0f, 0.0f, 1.0f);
}

// A bird seen from below, its wings raised by `lift` (-1 down .. 1 up).
uint32_t Bird(float u, float v, float lift)
{
    const float body = Ellipse(u, v, 0.5f, 0.55f, 0.16f, 0.16f);
    const float dx = std::fabs(u - 0.5f);
    // v grows downward, so a positive lift subtracts: at lift 1 and 0.4 from the middle, the wing
    // line is at 0.55 - 0.36 = 0.19.
    const float wingY = 0.55f - lift * dx * 0.9f;
    // The wing is solid within about 0.057 of its line and gone at 0.09; the limit on dx leaves a
    // clear margin of 0.02 at each side of the picture.
    const float wing = dx < 0.48f ? std::clamp((0.09f - std::fabs(v - wingY)) * 30.0f, 0.0f, 1.0f) : 0.0f;
    return Argb(std::max(body, wing), 0.08f, 0.07f, 0.1f);
}

// A sitting cat, its tail turned by `tail` (radians from upright, to the left).
uint32_t Cat(float u, float v, float tail)
{
    // Taking the maximum merges body and head without a seam or a denser patch where they overlap.
    float a = std::max(Ellipse(u, v, 0.5f, 0.72f, 0.24f, 0.22f), Ellipse(u, v, 0.66f, 0.36f, 0.15f, 0.15f));
    // Ears: two triangles above the head.
    for (const float ex : {0.57f, 0.75f})
        if (v > 0.14f && v < 0.27f && std::fabs(u - ex) < (v - 0.14f) * 0.5f)
            a = 1.0f;
    // The tail: a band from the body's left side along the tail's direction.
    const float bx = u - 0.3f, by = 0.8f - v;
    // by is measured upward, unlike v. At tail 0 this reduces to by, straight up; at a quarter
    // turn it becomes -bx, straight left. The perpendicular part below limits the band's
    // thickness.
    const float along = bx * -std::sin(tail) + by * std::cos(tail);
    const float across = bx * std::cos(tail) + by * std::sin(tail);
    if (along > 0.0f && along < 0.5f && std::fabs(across) < 0.045f)
        a = 1.0f;
    const float eye =
        std::max(Ellipse(u, v, 0.62f, 0.34f, 0.03f, 0.03f), Ellipse(u, v, 0.72f, 0.34f, 0.03f, 0.03f));
    // Eyes are cut hard instead of blended: wherever eye coverage passes one half, the pixel
    // becomes fully opaque yellow, whatever the body's coverage there.
    return eye > 0.5f ? Argb(1, 0.9f, 0.85f, 0.2f) : Argb(a, 0.5f, 0.48f, 0.52f);
}

bool WriteBirdAndCat(const std::filesystem::path& tex)
{
    bool ok = true;
    // Testing ok in the condition stops the loop at the first picture that cannot be written.
    for (int i = 1; i <= kBirdFrames && ok; ++i)
    {
        // The four frames give lifts of 1, 0, -1 and 0, so the wing beat runs on smoothly from the
        // last frame to the first.
        const float lift = std::cos(float(i - 1) * kPi / 2.0f);
        ok = WriteArgb(tex / (Numbered("fx_bird_", i) + ".png"), 32, 20,
                       [lift](float u, float v) { return Bird(u, v, lift); });
    }
    ok = ok && WriteArgb(tex / "fx_cat.png", 48, 48, [](float u, float v) { return Cat(u, v, 0.35f); });
    for (int i = 1; i <= kCatFrames && ok; ++i)
    {
        // The frames turn the tail to 0.70, 1.05, 1.40 and 1.75 radians, continuing in equal steps
        // from the 0.35 of the resting picture. The last is slightly past horizontal.
        const float tail = 0.35f + 0.35f * float(i);
        ok = WriteArgb(tex / (Numbered("fx_cat_t", i) + ".png"), 48, 48,
                       [tail](float u, float v) { return Cat(u, v, tail); });
    }
    return ok;
}

} // namespace

bool WriteFxTwoPictures(const std::filesystem::path& tex)
{
    bool ok = WriteBirdAndCat(tex);
    // A thin streak for the rain (its colour comes from the drop: only the alpha counts).
    ok = ok && WriteArgb(tex / "Rain.png", 8, 32,
                         [](float u, float v)
                         {
                             // Alpha reaches zero 0.2 either side of the middle, and the sine
                             // below fades both ends of the streak.
                             const float across = std::max(0.0f, 1.0f - std::fabs(u - 0.5f) * 5.0f);
                             return Argb(across * std::sin(v * kPi), 1, 1, 1);
                         });
    ok = ok && WriteArgb(tex / "fx_rays2.png", 32, 64,
                         [](float u, float v)
                         {
                             // Stays between 0.2 and 1, so the gaps between beams are dimmed but
                             // not cut out; the v term slants the beams.
                             const float beams = 0.6f + 0.4f * std::sin(u * 19.0f + v * 3.0f);
                             return Argb(0.5f * (1 - v) * std::sin(u * kPi) * beams, 1, 0.85f, 0.5f);
                         });
    ok = ok && WriteArgb(tex / "fx_bolt2.png", 32, 128,
                         [](float u, float v)
                         {
                             // A zigzag: the centre line jumps sideways every eighth of the height.
                             const float step = std::floor(v * 8.0f), f = v * 8.0f - step;
                             // The offset depends only on the step number, so one segment's end is
                             // the next one's start and the line stays unbroken. The first segment
                             // runs from 0.5 to about 0.69.
                             const float from = 0.5f + 0.25f * std::sin(step * 2.3f);
                             const float to = 0.5f + 0.25f * std::sin((step + 1.0f) * 2.3f);
                             const float centre = from + (to - from) * f;
                             // The bright core vanishes about 0.045 from the centre line, while
                             // the glow reaches 0.2 and peaks at 0.35. Their sum passes 1 near the
                             // centre, hence the cap below.
                             const float core = std::max(0.0f, 1.0f - std::fabs(u - centre) * 22.0f);
                             const float glow = std::max(0.0f, 1.0f - std::fabs(u - centre) * 5.0f) * 0.35f;
                             return Argb(std::min(1.0f, core + glow), 0.85f, 0.9f, 1.0f);
                         });
    ok = ok && WriteArgb(tex / "fx_sky_flash.png", 32, 16,
                         [](float u, float v) {
                             return Argb(0.75f * (1.0f - v * 0.8f) * (0.6f + 0.4f * std::sin(u * kPi)), 0.7f,
                                         0.8f, 1);
                         });
    // Tiles in u and v, so that its scroll has no seam.
    ok = ok && WriteArgb(tex / "fx_pond.png", 64, 32,
                         [](float u, float v)
                         {
                             // The whole-number factors on u and v are what make the edges meet; a
                             // fractional one would show a seam. The weights keep w within 0 to 1.
                             const float w = 0.5f + 0.25f * std::sin(2 * kPi * (3 * u + v)) +
                                             0.25f * std::sin(2 * kPi * (5 * u - 2 * v));
                             return Argb(0.95f, 0.08f + 0.1f * w, 0.2f + 0.2f * w, 0.35f + 0.25f * w);
                         });
    ok = ok && WriteArgb(tex / "fx_fire_refl.png", 32, 32,
                         [](float u, float v)
                         {
                             const float a = (1.0f - v) * std::sin(u * kPi) * 0.8f;
                             return Argb(a, 1.0f, 0.55f + 0.3f * (1 - v), 0.15f);
                         });
    ok = ok && WriteArgb(tex / "fx_duck.png", 32, 24,
                         [](float u, float v)
                         {
                             const float a = std::max(Ellipse(u, v, 0.45f, 0.68f, 0.36f, 0.26f),
                                                      Ellipse(u, v, 0.72f, 0.3f, 0.16f, 0.2f));
                             // The beak replaces the body colour outright, so it stays opaque even
                             // where the head's coverage is zero.
                             const bool beak = u > 0.84f && u < 0.98f && std::fabs(v - 0.34f) < 0.06f;
                             return beak ? Argb(1, 0.95f, 0.45f, 0.1f) : Argb(a, 0.95f, 0.85f, 0.2f);
                         });
    // Streaks that tile along v for the jet's scrolling layers.
    ok = ok && WriteArgb(tex / "fx_jet.png", 16, 64,
                         [](float u, float v)
                         {
                             const float across = std::sin(u * kPi);
                             // Four whole cycles along v make the top and bottom match. The 1.5
                             // across u only slants the streaks; it need not tile, since the sine
                             // in across brings the alpha to zero at both sides.
                             const float streak = 0.55f + 0.45f * std::sin(2 * kPi * (4 * v + 1.5f * u));
                             return Argb(0.7f * across * streak, 0.7f, 0.85f, 1.0f);
                         });
    // An iron spout out of the inn's wall: round (lit along its top), its mouth a rim at the right end.
    ok = ok && WriteArgb(tex / "fx_pipe.png", 40, 16,
                         [](float u, float v)
                         {
                             // The factor 1.2 - v shifts the light toward the top. The 0.15
                             // threshold below makes the outermost row at top and bottom
                             // transparent: there round is about 0.10, and in the next row about
                             // 0.29.
                             const float round = std::sin(v * kPi), lit = 0.25f + 0.45f * round * (1.2f - v);
                             const float rim = u > 0.85f ? 1.25f : 1.0f;
                             return Argb(round > 0.15f ? 1.0f : 0.0f, lit * 0.9f * rim, lit * 0.92f * rim,
                                         lit * rim);
                         });
    return ok;
}

// The model names chosen here are repeated in InsertFxTwoRenderObjects, in FxTwoAnimObjects and,
// for the cat's frames, in WriteFxTwoAnimations. Renaming one means changing it in each of those
// places.
void AddFxTwoModels(dvkfixture::CModelFileBuilder& scene)
{
    auto style = [](const char* texture, dvkfixture::EPivot pivot = dvkfixture::EPivot::Centre)
    {
        dvkfixture::SQuadStyle s;
        s.texture = texture;
        s.renderSeting = "MT_TEXTURE_ALPHA_SMOOTH";
        s.pivot = pivot;
        return s;
    };
    // An empty base makes Numbered return only the digits, which rebuilds the file name that
    // WriteBirdAndCat used, such as fx_bird_01.png.
    for (int i = 1; i <= kBirdFrames; ++i)
        scene.AddQuad(Numbered("Bird", i), {0, 0, 36, 20}, 3.5f,
                      style(("fx_bird_" + Numbered("", i) + ".png").c_str()));
    scene.AddQuad("Rain", {0, 0, 4, 4}, 5.0f, style("fx_pool.png"));
    scene.AddQuad("Luchi_window", {670, 300, 890, 560}, 1.1f, style("fx_rays2.png"));
    scene.AddQuad("Molnia_sky", {0, 0, 1024, 540}, 0.6f, style("fx_sky_flash.png"));
    scene.AddQuad("Molnia_bolt", {205, 10, 285, 330}, 0.7f, style("fx_bolt2.png"));
    // Shared by the resting cat and its tail frames, so that changing frames does not shift the
    // cat.
    const dvkfixture::SScreenRect cat{190, 550, 250, 610};
    scene.AddQuad("Cat", cat, 2.5f, style("fx_cat.png"));
    // Height of each jump frame above the resting place. It is subtracted from top and bottom
    // alike because screen y grows downward: the third frame spans 524 to 584 instead of 550 to
    // 610.
    const float jump[kCatFrames] = {0.0f, 18.0f, 26.0f, 10.0f};
    for (int i = 1; i <= kCatFrames; ++i)
    {
        scene.AddQuad(Numbered("Cat_t", i), cat, 2.5f,
                      style(("fx_cat_t" + Numbered("", i) + ".png").c_str()));
        const float up = jump[i - 1];
        scene.AddQuad(Numbered("Cat_j", i), {cat.left, cat.top - up, cat.right, cat.bottom - up}, 2.5f,
                      style("fx_cat.png"));
    }
    scene.AddQuad("Pond", {410, 706, 840, 766}, 0.9f, style("fx_pond.png"));
    scene.AddGrid("Campfire_refl", {605, 708, 715, 764}, 1.0f,
                  style("fx_fire_refl.png", dvkfixture::EPivot::TopEdge), 4, 8);
    scene.AddQuad("Duck", {468, 706, 524, 746}, 1.2f, style("fx_duck.png"));
    scene.AddQuad("Sign_chain_6", {205, 330, 265, 405}, 2.3f,
                  style("fx_sign.png", dvkfixture::EPivot::TopEdge));
    // The spout at the foot of the inn's wall pours into the puddle in front of it.
    scene.AddQuad("Pipe", {828, 526, 868, 542}, 2.0f, style("fx_pipe.png"));
    dvkfixture::SQuadStyle jet = style("fx_jet.png", dvkfixture::EPivot::TopEdge);
    jet.renderSeting = "MT_STRUYA";
    // Its 16 units of width lie under the right end of the pipe, where the mouth is painted, and
    // its top starts 6 units above the pipe's lower edge so that no gap shows. Move the two
    // together.
    scene.AddQuad("Jet", {852, 536, 868, 622}, 1.9f, jet);
}

void AddFxTwoPoints(dvkfixture::CModelFileBuilder& points)
{
    // The bird's path across the sky, rising and falling (its height sets its scale).
    std::vector<dvkfixture::SPoint3> bird;
    // Twelve points, 80 apart, run from -440 to 440 in the first coordinate; the third swings
    // between 190 and 280.
    for (int i = 0; i < 12; ++i)
        bird.push_back({-440.0f + 80.0f * float(i), 5.0f + 5.0f * std::sin(float(i) * 0.7f),
                        235.0f + 45.0f * std::sin(float(i) * 0.9f)});
    points.AddPoints("Bird", bird);
}

// The folder must already exist, because opening the stream does not create it. A failed open
// leaves the stream in a failed state, the later output does nothing, and the result is false.
bool WriteFxTwoAnimations(const std::filesystem::path& animation)
{
    std::ofstream set(animation / "a_fx_cat.xml");
    set << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Written by tools/fxgen: the effects scene's cat. -->\n"
           "<Animations>\n"
           "  <Animation Name=\"FX_Cat_Tail\" FileModel=\"Data\\Models\\Back_FX.DVKM\" Loop=\"0\">\n";
    // The tail swings out and back, ending on the frame it began with. The minimum time goes to
    // frame 1, so it applies at both ends of the swing.
    for (int i : {1, 2, 3, 4, 3, 2, 1})
        set << "    <Cadr NameModel=\"" << Numbered("Cat_t", i) << "\"" << (i == 1 ? " MinTime=\"0.15\"" : "")
            << "/>\n";
    set << "  </Animation>\n"
           "  <Animation Name=\"FX_Cat_Jump\" FileModel=\"Data\\Models\\Back_FX.DVKM\" Loop=\"0\">\n";
    // Ending on frame 1 brings the cat back to the ground: the heights run 0, 18, 26, 10, 0.
    for (int i : {1, 2, 3, 4, 1})
        set << "    <Cadr NameModel=\"" << Numbered("Cat_j", i) << "\"" << (i == 1 ? " MinTime=\"0.1\"" : "")
            << "/>\n";
    set << "  </Animation>\n</Animations>\n";
    return bool(set);
}

void InsertFxTwoRenderObjects(std::vector<std::string>& names)
{
    // Each group goes directly behind its anchor in the order listed: Sky, X becomes Sky,
    // Molnia_sky, Molnia_bolt, X.
    const std::pair<const char*, std::vector<const char*>> after[] = {
        {"Sky", {"Molnia_sky", "Molnia_bolt"}},
        {"Window_glow", {"Luchi_window"}},
        {"Tree_crown", {"Sign_chain_6", "Cat"}},
        {"Water_glints", {"Pond", "Campfire_refl", "Duck"}},
        {"Screen", {"Pipe", "Jet"}},
    };
    for (const auto& [anchor, added] : after)
    {
        // Searched afresh for each group, since an insertion can invalidate earlier iterators. If
        // the anchor is absent, the group is appended at the end rather than dropped.
        auto at = std::find(names.begin(), names.end(), anchor);
        at = at == names.end() ? at : at + 1;
        names.insert(at, added.begin(), added.end());
    }
    // Added last, so these two follow every anchored group.
    names.push_back("Bird01");
    names.push_back("Rain");
}

// Returns a fragment of sibling Object elements without a root, for placing inside a larger
// document; the literal lives as long as the program. Each NameObj is also a name that
// InsertFxTwoRenderObjects adds. CountKadr="4" repeats kBirdFrames by hand, and a_fx_cat.xml with
// its two animation names must match what WriteFxTwoAnimations writes.
const char* FxTwoAnimObjects()
{
    return R"(  <Object Type="LUCHI" NameObj="Luchi_window">
    <Properties NameModel="Luchi_window" Time1="0.6" Time2="1.6" Alpha1="0.25" Alpha2="0.8" Alpha1Overlay="0"
                Alpha2Overlay="0.35"/>
  </Object>
  <Object Type="MOLNIA" NameObj="Molnia_sky">
    <Properties>
      <BaseProperties Time1="2.5" Time2="5" Alpha1="0.6" Alpha2="1"/>
      <Sound File="FX_Grom"/>
      <Obj Model="Molnia_sky" Type="Overlay" Alpha="0.6"/>
      <Obj Model="Molnia_bolt" Type="Overlay" IsMoln="1"/>
    </Properties>
  </Object>
  <Object Type="MODEL_ANIMATOIN_LIST" NameObj="Cat">
    <Properties Smooth="0">
      <Pos NameModel="Cat"/>
      <Model NameModel="Cat" T1="1.5" T2="3.5"/>
      <Anim Name="FX_Cat_Tail" File="a_fx_cat.xml"/>
      <Anim Name="FX_Cat_Jump" Click="2"/>
    </Properties>
  </Object>
  <Object Type="KACHANIE" NameObj="Sign_chain_6">
    <Properties NameModel="Sign_chain_6" Chastota="1.4"/>
  </Object>
  <Object Type="MOVE_TEXTURE" NameObj="Pond">
    <Properties NameModel="Pond" Vu="0.06" Vv="0.015"/>
  </Object>
  <Object Type="OTRAGENIE" NameObj="Campfire_refl">
    <Properties NameModel="Campfire_refl" Amplituda="3" Skorost="6" Alpha="0.8"/>
  </Object>
  <Object Type="PLAVAET" NameObj="Duck">
    <Properties NameModel="Duck">
      <PropertiesX Amplituda="8" Chastota="0.7"/>
      <PropertiesZ Amplituda="1.5" Chastota="1.9"/>
    </Properties>
  </Object>
  <Object Type="STRUYA" NameObj="Jet">
    <Properties NameModel="Jet" State="2" TimeBegin="0.6" Time="3" TimeEnd="0.8" TimeScale="0.4">
      <Struya dv="0" Speed="1.4"/>
      <Struya dv="0.45" Speed="0.8"/>
    </Properties>
  </Object>
  <Object Type="MOVE_SPLINE" NameObj="Bird01">
    <Properties>
      <Model Model="Bird" CountKadr="4" TimeAnim="0.45"/>
      <Move TimeMove="0.45" Rand="1" MinScale="0.8" MaxScale="1.3" TimeStop1="1" TimeStop2="2.5"/>
    </Properties>
  </Object>
  <Object Type="RAIN" NameObj="Rain">
    <Properties Texture="Rain.tga" T="0.9" dt="0.012" VzMin="-900" VzMax="-1300" VxMin="-40" VxMax="40" Size="12"
                Alpha="0.45"/>
  </Object>
)";
}

} // namespace fxgen
