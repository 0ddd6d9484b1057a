// Writes the demo cut-scenes and dialogs: the cut-scene overlay (Roliki/RolikInterface.xml with the
// letterbox and fade of RolikInterface.DVKM), the registry Roliki.xml, the cut-scenes Intro (a
// data-driven shot with every action kind, then MEMCHANGE), Final (the garden in the rain and the lantern's
// turning light, hand-scripted and holding the effect kinds the Intro leaves out, see FinalShots.cpp, then
// the moth's return) and Legend (the other hand-scripted shots), their pictures, keyframe files, point sets
// and pick meshes, the subtitles of Text/Roliki.xml, and the dialog logic Dialogi/GDialogsLogic.xml.
// Usage: rolikgen [data folder]   (default Data)
#include "CutScenePictures.h"
#include "DialogPictures.h"
#include "FinalShots.h"

#include <dvkfixture/Materials.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

constexpr float kPi = 3.14159265358979f;

// A colour of a screen point (x, y in virtual pixels) as ARGB.
using Paint = std::function<uint32_t(float x, float y)>;

// Each channel is clamped to 0..1 and rounded, not truncated, so the painters may overshoot
// without wrapping into the neighbouring channel: Argb(1, 0.5f, 0, 0) gives 0.5 * 255 = 127.5,
// rounded to 128, hence 0xFF800000.
uint32_t Argb(float a, float r, float g, float b)
{
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A cheap hash of a lattice point in [0, 1).
float Hash(int x, int y)
{
    // The casts to unsigned make negative coordinates (the wide screen begins at x = -208) and the
    // overflowing products wrap in a defined way, so a point hashes to the same value on every run
    // and the pictures come out the same.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 24 bits fit a float exactly, so the largest quotient is 0xFFFFFF / 0x1000000 and the
    // result stays below 1.
    return float(h & 0xFFFFFF) / float(0x1000000);
}

// The folder being written and the model files being built.
struct SWriter
{
    // The root under which the Textures, Models, Animation, Roliki, Text and Dialogi folders lie;
    // main sets it before the first writer runs.
    fs::path data;
    // Only ever goes from true to false. A failed write does not stop the run: the remaining files
    // are still attempted, and main turns the flag into the exit code at the end.
    bool ok = true;

    // A picture of a screen rectangle painted by `paint` at `scale` pixels per texel.
    // Pictures get a clear one-texel border (wrapped sampling would bleed the far edge in) unless
    // `opaqueEdges` is set for the next one.
    bool opaqueEdges = false;

    // Calls `paint` once for every texel with that texel's centre in virtual pixels, packs the
    // result as RGBA and writes it as a PNG. Painters work in screen coordinates, so changing
    // `texel` changes the resolution but not the place or size of what is drawn.
    void Picture(const std::string& file, const dvkfixture::SScreenRect& r, float texel, const Paint& paint)
    {
        // `texel` is the side of one texel in virtual pixels: the sky's 1440 x 768 rectangle at 4
        // becomes 360 x 192 texels. The lower bound of 2 keeps a tiny rectangle from rounding to
        // an empty picture.
        const int w = std::max(2, int(std::lround((r.right - r.left) / texel)));
        const int h = std::max(2, int(std::lround((r.bottom - r.top) / texel)));
        std::vector<uint8_t> rgba(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // The half texel moves the sample from the texel's corner to its centre. With the
                // left edge at -208 and 360 texels over 1440 pixels, the first column samples x =
                // -206.
                const float sx = r.left + (float(x) + 0.5f) / float(w) * (r.right - r.left);
                const float sy = r.top + (float(y) + 0.5f) / float(h) * (r.bottom - r.top);
                const bool edge = y == 0 || y == h - 1 || x == 0 || x == w - 1;
                // Only the alpha byte of a border texel is cleared. Its colour stays what the
                // painter returned, so the blend towards the edge keeps the picture's own tint
                // instead of turning black.
                const uint32_t c = edge && !opaqueEdges ? paint(sx, sy) & 0x00FFFFFFu : paint(sx, sy);
                uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                // The painters return ARGB with alpha in the top byte, while the buffer takes red,
                // green, blue, alpha in that byte order.
                p[0] = uint8_t(c >> 16);
                p[1] = uint8_t(c >> 8);
                p[2] = uint8_t(c);
                p[3] = uint8_t(c >> 24);
            }
        // Resetting here is what limits the flag to a single picture; a caller wanting two opaque
        // pictures in a row must set it before each.
        opaqueEdges = false;
        if (!dvkfixture::WritePng(data / "Textures" / "Roliki" / file, w, h, rgba))
        {
            std::fprintf(stderr, "rolikgen: cannot write %s\n", file.c_str());
            ok = false;
        }
    }

    // A picture and the quad that shows it.
    void Quad(dvkfixture::CModelFileBuilder& model, const std::string& name, const dvkfixture::SScreenRect& r,
              float height, float texel, const Paint& paint, const char* seting = "MT_TEXTURE_ALPHA_SMOOTH")
    {
        // One name ties three things together: the quad in the model, the file r_<name>.png and
        // the texture path stored in the style. The shot XML refers to the quad's name, so a
        // rename has to be carried into the XML strings as well.
        const std::string file = "r_" + name + ".png";
        Picture(file, r, texel, paint);
        dvkfixture::SQuadStyle style;
        style.texture = "Roliki/" + file;
        style.renderSeting = seting;
        // The quad covers the very rectangle the picture was painted for, so picture and screen
        // coordinates agree. It is added even if the picture could not be written; the failure is
        // kept in `ok`.
        model.AddQuad(name, r, height, style);
    }

    void Text(const fs::path& path, const std::string& text)
    {
        // Makes the parent folder itself, so a text file may go to a folder that main does not
        // list.
        fs::create_directories(path.parent_path());
        // Binary mode keeps the line ends as the plain \n of the string literals on Windows too,
        // so the output is the same on every platform.
        std::ofstream out(path, std::ios::binary);
        out << text;
        // One test after the output also covers a file that did not open, because writing to a
        // failed stream does nothing and leaves it failed.
        if (!out)
        {
            std::fprintf(stderr, "rolikgen: cannot write %s\n", path.string().c_str());
            ok = false;
        }
    }

    // Writes whatever the builder holds at this moment, so the call belongs after the last quad or
    // point set has been added. It serves both the .DVKM models and the .DVKP point sets; the
    // extension comes from the caller.
    void Model(const dvkfixture::CModelFileBuilder& model, const std::string& file)
    {
        if (!model.Write(data / "Models" / file))
        {
            std::fprintf(stderr, "rolikgen: cannot write %s\n", file.c_str());
            ok = false;
        }
    }
};

// A soft round glow of a colour about a centre.
Paint Glow(float cx, float cy, float radius, float r, float g, float b, float strength = 1.0f)
{
    // The captures are by value because the painter outlives this call: the parameters are gone by
    // the time Picture calls it.
    return [=](float x, float y)
    {
        // Distance in units of the radius, so 1 is the rim of the glow. Where the radius equals
        // the quad's half width, as in most of the calls, the glow has just faded out at the
        // middle of each side.
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
        // The clamp comes before the power, since a negative base with the exponent 1.6 would give
        // NaN outside the radius. Halfway out the alpha is 0.5 to the power 1.6, about 0.33 of
        // `strength`.
        return Argb(strength * std::pow(std::max(0.0f, 1.0f - d), 1.6f), r, g, b);
    };
}

// A solid disc with an antialiased edge.
Paint Disc(float cx, float cy, float radius, float r, float g, float b)
{
    return [=](float x, float y)
    {
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        // The edge is a ramp three pixels wide centred on the radius: for a radius of 90 the disc
        // is solid up to 88.5, half transparent at 90 and gone at 91.5.
        return Argb(1.0f - Smooth(radius - 1.5f, radius + 1.5f, d), r, g, b);
    };
}

// ------------------------------------------------------------------ the overlay

void WriteOverlay(SWriter& w)
{
    dvkfixture::CModelFileBuilder model;
    // The letterbox: the top and bottom 64 rows of the wide screen, one mesh (coloured by the overlay).
    model.AddPickRects("poloski", {{-208, 0, 1232, 64}, {-208, 704, 1232, 768}}, 490.0f);
    // Picture and quad are made separately here because their rectangles differ: a plain 64 x 64
    // patch (8 x 8 texels) is stretched over the whole 1440 x 768 screen. Quad would have painted
    // the full area.
    w.Picture("r_zatemnenie.png", {0, 0, 64, 64}, 8.0f, [](float, float) { return Argb(1, 1, 1, 1); });
    dvkfixture::SQuadStyle fade;
    fade.texture = "Roliki/r_zatemnenie.png";
    model.AddQuad("zatemnenie", {-208, 0, 1232, 768}, 0.0f, fade);
    w.Model(model, "RolikInterface.DVKM");
    // The label (rows 712 to 756) and the button (716 to 752) lie inside the lower letterbox bar,
    // which begins at row 704; moving the bar in the mesh above means moving these rectangles too.
    w.Text(
        w.data / "Roliki" / "RolikInterface.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- Written by tools/rolikgen. The cut-scene overlay: the subtitle in the lower bar and the skip\n"
        "     button; rectangles in 1024 x 768 units. -->\n"
        "<Form Name=\"RolikInterface\" Font=\"menu\" Rect=\"0 0 1024 768\">\n"
        "  <Label Name=\"LText\" Rect=\"112 712 832 756\" Align=\"center\" Color=\"FFF0E6C8\"/>\n"
        "  <Button Name=\"BSkip\" Rect=\"880 716 1000 752\" Text=\"Skip\" Color=\"90303848\" "
        "ColorSel=\"E0405878\" ColorDown=\"FF303848\"/>\n"
        "</Form>\n");
}

// ------------------------------------------------------------------ the intro's first shot

// The night sky: deep blue above, violet towards the horizon, with a faint band of haze across it (the
// stars are their own picture over it).
uint32_t NightSky(float x, float y)
{
    const float t = y / 768.0f;
    // Scaling y by 2.5 squeezes the noise vertically, which draws the haze out into flat streaks.
    // The exponential holds it to a slanting line, y = 180 + 0.15x, so at x = 1000 the band is
    // centred on row 330; 120 rows away it has dropped to about 0.37.
    const float haze =
        dvkfixture::Fbm(x, y * 2.5f, 160.0f, 4, 13u) * std::exp(-std::fabs(y - 180.0f - 0.15f * x) / 120.0f);
    return Argb(1, 0.05f + 0.25f * t + 0.05f * haze, 0.05f + 0.08f * t + 0.05f * haze,
                0.18f + 0.22f * t + 0.07f * haze);
}

// The hill under the night: grass along its crest catching the moonlight from the right, dark soil and
// tufts below.
uint32_t Hill(float x, float y)
{
    // Rows count downwards, so subtracting raises the crest. The half sine lifts it by 60 in the
    // middle and the faster one ripples it by 12: at x = 512 the crest is near 560 - 60 - 10 =
    // 490. Left of 0 and right of 1024 the half sine turns negative and the ground falls away.
    float top = 560.0f - 60.0f * std::sin(x / 1024.0f * kPi) - 12.0f * std::sin(x / 70.0f);
    // The fourth power flattens the low noise values (0.5 becomes 0.06), so a few blades stand
    // tall over short grass instead of the whole edge waving evenly.
    top -= 7.0f * std::pow(dvkfixture::ValueNoise(x / 2.5f, 0.5f, 3u), 4.0f) + 2.0f * Hash(int(x), 1);
    const float a = Smooth(top - 1.5f, top + 1.5f, y);
    // Points clearly above the crest leave early, before the noise that only the ground needs is
    // computed.
    if (a <= 0.0f)
        return 0u;
    const float depth = y - top;
    // The moonlit rim dies away within a few pixels of the crest and is stronger to the right: a
    // factor of 0.35 up to x = 200, rising to 1 at x = 1000. Inside the soft edge `depth` can be
    // slightly negative, which pushes the rim a little over 1; Argb clamps the colour.
    const float rim = std::exp(-depth / 5.0f) * (0.35f + 0.65f * Smooth(200.0f, 1000.0f, x));
    const float soil = dvkfixture::Fbm(x, y * 1.5f, 40.0f, 4, 7u);
    const float tufts = Smooth(0.62f, 0.7f, dvkfixture::Fbm(x * 2.0f, y * 5.0f, 18.0f, 3, 11u));
    // One brightness factor for all three channels, so soil and tufts vary in lightness but keep
    // the same bluish hue.
    const float k = 0.7f + 0.5f * soil - 0.25f * tufts;
    return Argb(a, 0.045f * k + 0.3f * rim, 0.06f * k + 0.32f * rim, 0.085f * k + 0.42f * rim);
}

// The lantern on its iron post: a tapered post with a foot, a cage of four warm glass panes in an iron
// frame, a cap with a ring on top; the iron is lit warm where it faces the flame.
uint32_t Lantern(float x, float y)
{
    // The parts are tested in turn and the first hit returns, so the order of the tests is the
    // order in front: the post covers the base plate where they overlap, and a point that meets no
    // part stays clear.
    const float dx = x - 512.0f;
    // Falls from 1 at the flame, (512, 414), to about 0.37 at 30 pixels. `iron` adds it mostly to
    // red and least to blue, which is what turns the metal warm near the cage.
    const float glowFromFlame = std::exp(-std::hypot(dx, y - 414.0f) / 30.0f);
    auto iron = [&](float lit)
    {
        const float k = 0.09f + 0.1f * lit;
        return Argb(1, k + 0.45f * glowFromFlame, k * 0.9f + 0.28f * glowFromFlame,
                    k * 0.85f + 0.1f * glowFromFlame);
    };
    // The post, wider towards its foot, lit on its left edge by the moon's sky.
    const float half = 3.0f + 2.5f * Smooth(432.0f, 660.0f, y);
    // The half width grows from 3 at the cage to 5.5 at the foot. The leftmost 1.5 pixels get the
    // bright edge; the rest is brightest along the middle, which makes the flat shape look round.
    if (y > 432.0f && std::fabs(dx) < half)
        return iron(dx < -half + 1.5f ? 0.9f : 0.15f + 0.2f * (1.0f - std::fabs(dx) / half));
    if (y > 428.0f && y < 436.0f && std::fabs(dx) < 14.0f)
        return iron(y < 430.0f ? 0.8f : 0.3f); // the cage's base plate
    // The cage: corner posts and a middle bar in front of glowing glass.
    if (y > 396.0f && y <= 428.0f && std::fabs(dx) < 13.0f)
    {
        // A point is metal at the two corner posts, at the narrow middle bar or along the top
        // strip above row 398.5; what remains of the cage is glass.
        const bool bar = std::fabs(dx) > 10.5f || std::fabs(dx) < 1.0f || y < 398.5f;
        if (bar)
            return iron(0.5f);
        // `warm` runs from 1 near the flame down towards 0.6, so the glass has an alpha between
        // about 0.73 and 0.85 and what is drawn behind the lantern shows faintly through it.
        const float warm = 0.6f + 0.4f * std::exp(-std::hypot(dx, y - 418.0f) / 10.0f);
        return Argb(0.55f + 0.3f * warm, 1.0f, 0.72f * warm + 0.1f, 0.3f * warm);
    }
    // The cap: a shallow roof with a lit upper edge, and its ring.
    const float roof = 396.0f - y, roofHalf = 18.0f - roof * 1.4f;
    // `roof` is the height above row 396, and the half width shrinks by 1.4 for each row: 18 at
    // the eaves, 4 at the top ten rows up. The outer 1.5 pixels of every row are the lit edge.
    if (roof >= 0.0f && roof < 10.0f && std::fabs(dx) < roofHalf)
        return iron(std::fabs(dx) > roofHalf - 1.5f ? 0.9f : 0.35f + 0.04f * roof);
    const float ring = std::hypot(dx, y - 382.0f);
    if (ring > 2.0f && ring < 4.0f)
        return iron(0.6f);
    return 0u;
}

// The wing shape is an ellipse whose width is scaled by `flap`, which must not be 0. The divisor 1
// + 0.5 * dy spreads the wings downwards and needs dy above -2; the title, the one place that
// calls this, reaches only -1.5. The intro's flying moth is painted by rolik::PaintMoth instead.
uint32_t Moth(float x, float y, float cx, float cy, float flap)
{
    const float dx = (x - cx) / (28.0f * flap), dy = (y - cy) / 20.0f;
    const float wing = (dx * dx) / (1.0f + 0.5f * dy) + dy * dy;
    const bool body = std::fabs(x - cx) < 2.5f && std::fabs(y - cy) < 12.0f;
    if (body)
        return Argb(1, 0.25f, 0.2f, 0.15f);
    // The body has been tested first, so the wings can never cover it; they begin 2 pixels from
    // the middle, just under the body's edge, so no gap opens between the two.
    if (wing < 1.0f && std::fabs(x - cx) > 2.0f)
        return Argb(0.95f, 0.85f, 0.78f, 0.6f - 0.3f * wing);
    return 0u;
}

uint32_t Star4(float x, float y, float cx, float cy)
{
    const float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
    // Two crossed rays, each falling to 0 at 30 pixels along its length and 3 across. The factor
    // 1.5 below gives the star a solid core: 10 pixels out on an axis the ray is 0.67 and the
    // alpha reaches 1, at 20 pixels it is 0.5.
    const float ray = std::max(0.0f, 1.0f - dx / 30.0f) * std::max(0.0f, 1.0f - dy / 3.0f) +
                      std::max(0.0f, 1.0f - dy / 30.0f) * std::max(0.0f, 1.0f - dx / 3.0f);
    return Argb(std::min(1.0f, ray * 1.5f), 1.0f, 0.95f, 0.8f);
}

// `h` is the height from the foot at `cy` to the tip. In the scaled height dy the flame runs from
// -0.15, a little below the foot, to 1 at the tip, and its colour reddens on the way up because
// green drops from 0.75 to 0.45.
uint32_t Flame(float x, float y, float cx, float cy, float h)
{
    const float dy = (cy - y) / h;
    // The product makes the teardrop: the square root opens it quickly from the foot, the linear
    // factor closes it at the tip, and it is widest about a quarter of the way up. The inner
    // maximum keeps the root's argument from going negative below the foot.
    const float wdt = 6.0f * std::max(0.0f, 1.0f - dy) * std::sqrt(std::max(0.0f, dy + 0.15f));
    const float a =
        dy > -0.15f && dy < 1.0f ? 1.0f - Smooth(wdt - 1.0f, wdt + 1.0f, std::fabs(x - cx)) : 0.0f;
    return Argb(a, 1.0f, 0.75f - 0.3f * dy, 0.2f);
}

// Fills one model with all quads of the first shot, then writes the point sets and the keyframe
// file that refer to it. The names given here are the link to kIntroShot, to kFinalShot, which
// reuses most of them, and to Legend_0201.xml; nothing in this program checks that they match.
void WriteIntroShot(SWriter& w)
{
    dvkfixture::CModelFileBuilder m;
    // The sky reaches the edges of the screen, where a clear border would show as a frame. The
    // flag is used up by I_fon; the stars after it have their clear border again.
    w.opaqueEdges = true;
    w.Quad(m, "I_fon", {-208, 0, 1232, 768}, 0.0f, 4.0f, NightSky, "MT_TEXTURE_ALPHA_SMOOTH");
    w.Quad(m, "I_stars", {-208, 0, 1232, 560}, 0.2f, 1.0f,
           [](float x, float y)
           {
               // The sky is divided into cells of 9 x 9 pixels, and about 97 in 100 stay empty.
               // The shifted arguments of the later Hash calls give a cell unrelated values for
               // place, size, strength and tint without storing anything.
               const int cx = int(x / 9.0f), cy = int(y / 9.0f);
               if (Hash(cx + 7, cy) < 0.97f)
                   return 0u;
               // Each star at its own place in its cell, of its own size and strength, a little tinted.
               const float px = (float(cx) + 0.2f + 0.6f * Hash(cx, cy + 3)) * 9.0f;
               // The place is kept between 0.2 and 0.8 of the cell, so a star does not sit right
               // on the cell's border: in cell 10 it falls between pixels 91.8 and 97.2.
               const float py = (float(cy) + 0.2f + 0.6f * Hash(cx + 5, cy)) * 9.0f;
               const float d = std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
               const float r = 1.1f + 1.4f * Hash(cx + 1, cy + 9), k = 0.45f + 0.55f * Hash(cx + 2, cy + 4);
               const float warm = Hash(cx + 3, cy + 1);
               return Argb(std::max(0.0f, 1.0f - d / r) * k, 0.8f + 0.2f * warm, 0.85f + 0.1f * warm,
                           1.0f - 0.15f * warm);
           });
    w.Quad(m, "I_moon", {720, 110, 840, 230}, 0.5f, 1.0f,
           [](float x, float y)
           {
               // A full moon with its dark seas, a few craters, a darker limb and a soft halo.
               const float d = std::sqrt((x - 780) * (x - 780) + (y - 170) * (y - 170));
               const uint32_t halo = Glow(780, 170, 60, 1.0f, 0.95f, 0.8f, 0.5f)(x, y);
               // Beyond the disc's soft edge only the halo is left, so the noise and the craters
               // are skipped there.
               if (d > 57.5f)
                   return halo;
               const float seas = Smooth(0.5f, 0.68f, dvkfixture::Fbm(x, y, 34.0f, 4, 5u));
               // The seas take off up to 28 percent. The limb darkens with the square of the
               // distance, so the middle stays even and the loss of 22 percent is reached only
               // near the rim.
               float k = (1.0f - 0.28f * seas) * (1.0f - 0.22f * (d / 56.0f) * (d / 56.0f));
               k *= 0.92f + 0.08f * dvkfixture::Fbm(x, y, 4.0f, 2, 9u);
               for (const auto& [cx, cy, r] :
                    {std::array<float, 3>{762, 150, 7}, {800, 192, 5}, {792, 140, 4}, {768, 196, 3.5f}})
               {
                   const float dc = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                   // A crater is a patch darkened to 0.86 with a thin bright ring just outside it:
                   // 8 percent brighter at the radius, back to normal 1.5 pixels further out.
                   k *= dc < r ? 0.86f : 1.0f + 0.08f * std::max(0.0f, 1.0f - std::fabs(dc - r) / 1.5f);
               }
               const float a = 1.0f - Smooth(54.5f, 57.5f, d);
               // Taking the larger of the two alphas keeps the disc's fading edge from dropping
               // below the halo behind it, which would draw a dark gap around the moon.
               return Argb(std::max(a, float(halo >> 24) / 255.0f), 0.97f * k, 0.94f * k, 0.8f * k);
           });
    // The moon's rise: its poses in the keyframe file.
    const float rise[3][2] = {{840, 300}, {800, 220}, {780, 170}};
    // The pose quads have no picture and no shot lists them as objects; they are only the
    // keyframes of I_moon_rise. Each is 120 x 120 like the moon itself, and the last one, centred
    // on (780, 170), is exactly I_moon's own rectangle, so the rise ends where the moon was drawn.
    for (int i = 0; i < 3; ++i)
    {
        dvkfixture::SQuadStyle pose;
        m.AddQuad("I_moon_k" + std::to_string(i + 1),
                  {rise[i][0] - 60, rise[i][1] - 60, rise[i][0] + 60, rise[i][1] + 60}, 0.5f, pose);
    }
    for (int i = 1; i <= 2; ++i)
    {
        // Both clouds are the same ellipse at different places, at most 0.6 opaque in the middle.
        // They are separate quads that the shots join into the group G_clouds and move as one.
        const float cx = i == 1 ? 240.0f : 620.0f, cy = i == 1 ? 200.0f : 140.0f;
        w.Quad(m, "I_cloud_" + std::to_string(i), {cx - 130, cy - 40, cx + 130, cy + 40}, 0.6f, 4.0f,
               [cx, cy](float x, float y)
               {
                   const float dx = (x - cx) / 130.0f, dy = (y - cy) / 40.0f;
                   const float a = std::max(0.0f, 1.0f - dx * dx - dy * dy) * 0.6f;
                   return Argb(a, 0.55f, 0.55f, 0.7f);
               });
    }
    w.Quad(m, "I_mist", {-208, 500, 1232, 600}, 0.8f, 4.0f,
           [](float x, float y)
           {
               // Full strength along row 550, fading to nothing at rows 500 and 600. The sine
               // varies the alpha along the band between 0.1 and 0.4, so the drift of the texture
               // can be seen.
               const float band = 1.0f - std::fabs(y - 550.0f) / 50.0f;
               return Argb(std::max(0.0f, band) * (0.25f + 0.15f * std::sin(x / 40.0f)), 0.7f, 0.7f, 0.85f);
           });
    w.Quad(m, "I_hill", {-208, 420, 1232, 768}, 1.0f, 2.0f, Hill);
    w.Quad(m, "I_halo", {412, 310, 612, 510}, 1.1f, 2.0f, Glow(512, 410, 100, 1.0f, 0.8f, 0.4f, 0.7f),
           "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    for (int i = 1; i <= 5; ++i)
    {
        // Five rings that widen from frame to frame. The line of light lies at 0.8 of the half
        // width, so it goes from 38 pixels in the first frame to 96 in the fifth, and its 8 pixels
        // of softness still fit inside the quad.
        const float r = 30.0f + 18.0f * float(i);
        w.Quad(m, "I_glow_0" + std::to_string(i), {512 - r, 412 - r, 512 + r, 412 + r}, 1.2f, 2.0f,
               [r](float x, float y)
               {
                   const float d = std::sqrt((x - 512) * (x - 512) + (y - 412) * (y - 412));
                   return Argb(std::max(0.0f, 1.0f - std::fabs(d - r * 0.8f) / 8.0f) * 0.8f, 1.0f, 0.85f,
                               0.5f);
               });
    }
    w.Quad(m, "I_lantern", {482, 380, 542, 660}, 1.3f, 1.0f, Lantern);
    for (int i = 0; i <= 3; ++i)
    {
        // The heights are 12, 17 and 22 for the three burning frames and 8 for the idle one. All
        // four share the same rectangle and foot, so swapping them in the Talk action changes the
        // flame's height without moving it.
        const float h = i == 3 ? 8.0f : 12.0f + 5.0f * float(i);
        w.Quad(m, i == 3 ? "I_flame_idle" : "I_flame_" + std::to_string(i), {500, 396, 524, 430}, 1.4f, 1.0f,
               [h](float x, float y) { return Flame(x, y, 512.0f, 426.0f, h); });
    }
    for (int i = 1; i <= 4; ++i)
    {
        // The four frames open to 1, 0.81, 0.35 and 0.81, so the wings close and open again and
        // the looped animation returns to the first frame without a jump.
        const float flap = 0.35f + 0.65f * std::fabs(std::cos(float(i - 1) * kPi / 4.0f));
        const std::string name = "I_moth_0" + std::to_string(i);
        rolik::SPicture moth({472, 354, 552, 414}, 0.5f);
        rolik::PaintMoth(moth, 512, 386, 72, flap);
        // The write stands before `w.ok` on purpose: the other way round, && would skip the
        // remaining frames after one earlier failure.
        w.ok = rolik::WritePicture(w.data, "r_" + name + ".png", moth) && w.ok;
        dvkfixture::SQuadStyle style;
        style.texture = "Roliki/r_" + name + ".png";
        style.renderSeting = "MT_TEXTURE_ALPHA_SMOOTH";
        // The quad takes its rectangle from the picture, so the two cannot drift apart when the
        // moth's frame is resized.
        m.AddQuad(name, moth.rect, 2.0f, style);
    }
    w.Quad(
        m, "I_star_big", {612, 60, 692, 140}, 0.3f, 1.0f,
        [](float x, float y) { return Star4(x, y, 652, 100); }, "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    w.Quad(m, "I_spark", {502, 374, 522, 394}, 1.5f, 1.0f, Glow(512, 384, 10, 1.0f, 0.9f, 0.5f),
           "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    w.Quad(m, "I_bat", {-60, 250, 0, 280}, 0.7f, 1.0f,
           [](float x, float y)
           {
               // The absolute value folds the bat about its middle at x = -30, so one wing formula
               // serves both sides. The sine cuts scallops into the upper edge, and the wing thins
               // towards its tip at 30 pixels.
               const float dx = std::fabs(x + 30.0f), dy = y - 265.0f;
               const bool wing = dx < 30.0f &&
                                 dy > -10.0f + 0.4f * dx - 6.0f * std::fabs(std::sin(dx / 5.0f)) &&
                                 dy < 4.0f + 0.1f * dx;
               return wing ? Argb(1, 0.04f, 0.04f, 0.06f) : 0u;
           });
    w.Quad(m, "I_title", {312, 90, 712, 150}, 3.0f, 2.0f,
           [](float x, float y)
           {
               const float dx = (x - 512.0f) / 200.0f, dy = (y - 120.0f) / 30.0f;
               const float ribbon = 1.0f - Smooth(0.8f, 1.0f, dx * dx + dy * dy * 0.6f);
               // Only whether the emblem covers the point matters here; its own colours are
               // dropped and it is drawn in gold over the dark ribbon.
               const float wings = Moth(x, y, 512, 120, 1.0f) >> 24;
               return wings > 0 ? Argb(1, 0.95f, 0.85f, 0.55f) : Argb(ribbon * 0.7f, 0.2f, 0.12f, 0.25f);
           });
    // Fireflies for the crowd, and the poses of their two paths.
    for (int i = 1; i <= 2; ++i)
        w.Quad(m, "I_fly_" + std::to_string(i), {506, 378, 518, 390}, 1.6f, 1.0f,
               Glow(512, 384, 6, i == 1 ? 0.8f : 1.0f, 1.0f, 0.4f), "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    const float paths[2][4][2] = {{{120, 600}, {260, 520}, {380, 470}, {470, 430}},
                                  {{900, 620}, {780, 540}, {650, 480}, {550, 430}}};
    // Poses without a picture, like the moon's: each is 12 x 12, the size of a firefly quad,
    // centred on a point of its path. One path comes from the left and the other from the right,
    // and they end on either side of the lantern, at x = 470 and 550.
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < 4; ++k)
        {
            dvkfixture::SQuadStyle pose;
            const float x = paths[p][k][0], y = paths[p][k][1];
            m.AddQuad("I_fp" + std::to_string(p + 1) + "_k" + std::to_string(k + 1),
                      {x - 6, y - 6, x + 6, y + 6}, 1.6f, pose);
        }
    // The intro's own shot does not show this one. It is the sprite that Legend_0201.xml takes
    // from Rolik_Intro.DVKM, so it has to stay in this model.
    w.Quad(m, "I_blik", {504, 376, 520, 392}, 1.7f, 1.0f, Glow(512, 384, 8, 1, 1, 1),
           "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    for (int i = 1; i <= 2; ++i)
        w.Quad(m, "I_leaf_" + std::to_string(i), {0, 0, 14, 10}, 1.8f, 1.0f,
               [i](float x, float y)
               {
                   // Drawn at the screen's origin because the leaves have no place of their own in
                   // the shot; the LISTOPAD object names both quads as its pieces. The two differ
                   // only in their red.
                   const float dx = (x - 7.0f) / 7.0f, dy = (y - 5.0f) / 5.0f;
                   return dx * dx + dy * dy < 1.0f ? Argb(1, i == 1 ? 0.55f : 0.7f, 0.35f, 0.15f) : 0u;
               });
    w.Model(m, "Rolik_Intro.DVKM");

    dvkfixture::CModelFileBuilder points;
    std::vector<dvkfixture::SPoint3> moth, bliki;
    // Seven points a quarter wave apart, so they fall exactly on the wave's crests, troughs and
    // crossings: the heights are 120, 163, 107, 50, 93, 137 and 80, while x goes from -560 to -40.
    for (int i = 0; i <= 6; ++i)
    {
        const float t = float(i) / 6.0f;
        // From the left edge in a wave down to just above the lantern (world units: x right, z up).
        moth.push_back({-560.0f + 520.0f * t, 40.0f, 120.0f - 40.0f * t + 50.0f * std::sin(t * 3.0f * kPi)});
    }
    // Twenty-four points in a row from x = -400 to 405, at uneven heights from 190 to just under
    // 250. Like the sprite I_blik they are used by Legend_0201.xml.
    for (int i = 0; i < 24; ++i)
        bliki.push_back({-400.0f + 35.0f * float(i), 2.0f, 190.0f + 60.0f * Hash(i, 3)});
    points.AddPoints("P_moth", moth).AddPoints("P_bliki", bliki);
    w.Model(points, "Rolik_Intro.DVKP");

    // Every NameModel below must be a quad added to the model above, and the Animation names are
    // what the shots' AnimName, AnimName1 and Path entries ask for.
    std::string anim =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- Written by tools/rolikgen: the intro's moth, glow, moon and firefly keyframes. -->\n"
        "<Animations>\n"
        "  <Animation Name=\"I_moth_fly\" FileModel=\"Data\\Models\\Rolik_Intro.DVKM\" Loop=\"1\">\n"
        "    <Cadr NameModel=\"I_moth_01\" MinTime=\"0.06\"/>\n"
        "    <Cadr NameModel=\"I_moth_02\"/>\n    <Cadr NameModel=\"I_moth_03\"/>\n"
        "    <Cadr NameModel=\"I_moth_04\"/>\n  </Animation>\n"
        "  <Animation Name=\"I_glow\" FileModel=\"Data\\Models\\Rolik_Intro.DVKM\">\n";
    for (int i = 1; i <= 5; ++i)
        anim += "    <Cadr NameModel=\"I_glow_0" + std::to_string(i) + "\"/>\n";
    anim += "  </Animation>\n"
            "  <Animation Name=\"I_moon_rise\" FileModel=\"Data\\Models\\Rolik_Intro.DVKM\">\n"
            "    <Cadr NameModel=\"I_moon_k1\" MinTime=\"1\"/>\n    <Cadr NameModel=\"I_moon_k2\"/>\n"
            "    <Cadr NameModel=\"I_moon_k3\" d=\"1\"/>\n  </Animation>\n";
    for (int p = 1; p <= 2; ++p)
    {
        anim += "  <Animation Name=\"I_fly_path_" + std::to_string(p) +
                "\" FileModel=\"Data\\Models\\Rolik_Intro.DVKM\">\n";
        // Only the first pose of a path carries MinTime; the loop writes the others without it.
        for (int k = 1; k <= 4; ++k)
            anim += "    <Cadr NameModel=\"I_fp" + std::to_string(p) + "_k" + std::to_string(k) + "\"" +
                    (k == 1 ? " MinTime=\"0.33\"" : "") + "/>\n";
        anim += "  </Animation>\n";
    }
    anim += "</Animations>\n";
    w.Text(w.data / "Animation" / "a_rolik_intro.xml", anim);
}

// Every action kind of a data-driven shot and most object kinds, on the intro's pictures.
const char* const kIntroShot = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/rolikgen: the intro's first shot. A moth flies through the night to a lantern. -->
<Cadr Time="6.5" FadeIn="0.8" FadeOut="0.6" InitColor="FF000000" EndColor="FFFFFFFF">
  <RenderObject>
    <Object Type="Culling" Model="cull_off" Value="0"/>
    <Object Type="Static" NameModel="I_fon" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_stars" File="Rolik_Intro.DVKM" Render="Overlay"/>
    <Object Type="Static" NameModel="I_star_big" File="Rolik_Intro.DVKM" Smooth="0"/>
    <Object Type="Static" NameModel="I_moon" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_cloud_1" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_cloud_2" File="Rolik_Intro.DVKM"/>
    <Object Type="Group" NameModel="G_clouds"><Model Name="I_cloud_1"/><Model Name="I_cloud_2"/></Object>
    <Object Type="Static" NameModel="I_bat" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_mist" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_hill" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_halo" File="Rolik_Intro.DVKM" Alpha="0.5"/>
    <Object Type="AnimAlpha" NameModel="I_glow" File="Data\Animation\a_rolik_intro.xml" AnimName="I_glow"
            Length="1.2" top="0.2" bottom="1.2" Render="Overlay"/>
    <Object Type="Static" NameModel="I_lantern" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_flame_idle" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_flame_0" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_flame_1" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_flame_2" File="Rolik_Intro.DVKM"/>
    <Object Type="Object" Model="I_sparks">
      <Properties SubType="PARTICLES" Emiter="Fire_sparks" Rect="-6 -2 6 2" Play="0"/>
    </Object>
    <Object Type="Object" Model="I_leaves">
      <Properties SubType="LISTOPAD" File="Data\Models\Rolik_Intro.DVKM" Num="8" M1="I_leaf_1" M2="I_leaf_2"
                  vx="30" vy="-50" dAngle="0.6" R="40" AddR="20" Scale="1.2" AddScale="0.4" Rot3D="0.8"/>
    </Object>
    <Object Type="Object" Model="I_crowd">
      <Properties SubType="NABEG" File="Data\Models\Rolik_Intro.DVKM" m1="I_fly_1" m2="I_fly_2">
        <Path File="Data\Animation\a_rolik_intro.xml" Model="I_fly_path_1"/>
        <Path File="Data\Animation\a_rolik_intro.xml" Model="I_fly_path_2"/>
      </Properties>
    </Object>
    <Object Type="Animation" NameModel="I_moth" File="a_rolik_intro.xml" AnimName1="I_moth_fly"/>
    <Object Type="Static" NameModel="I_spark" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_title" File="Rolik_Intro.DVKM" OffCamera="1"/>
  </RenderObject>
  <Actions>
    <Action Type="MoveTexture" Model="I_stars" vx="0.01" vy="0" Start="0" Length="6.5"/>
    <Action Type="2PointMoveTexture" Model="I_mist" FromX="0" ToX="0.15" ampX="0.004" ampY="0.003"
            shakeSpeed="1" Start="0" Length="6.5" Easing="0"/>
    <Action Type="AnimTransform" Model="I_moon" File="Data\Animation\a_rolik_intro.xml" AnimName="I_moon_rise"
            Start="0" Length="3" Easing="1" easingParam="0.5"/>
    <Action Type="2PointMove" Model="G_clouds" FromX="0" FromY="0" ToX="60" ToY="0" Relative="1" Start="0"
            Length="6.5" Easing="0"/>
    <Action Type="ChangeRotation" Model="I_star_big" From="0" To="1.57" Start="0.5" Length="5"/>
    <Action Type="Scale" Model="I_star_big" FromX="0.6" FromY="0.6" ToX="1.2" ToY="1.2" kStart="15" kLength="90"/>
    <Action Type="AlphaMove" Model="I_bat" FromX="0" FromY="0" ToX="1100" ToY="40" Steps="8" Start="1" Length="3"/>
    <Action Type="AlphaSin" Model="I_halo" a="0.55" b="0.2" w="1.5"/>
    <Action Type="PlayAnim" Model="I_glow" AnimAlpha="1" Loop="1" Start="0.5"/>
    <Action Type="Talk" Start="0.2" Length="6" Change="0.12">
      <ModelInit Name="I_flame_idle"/>
      <Model Name="I_flame_0"/><Model Name="I_flame_1"/><Model Name="I_flame_2"/>
    </Action>
    <Action Type="SwitchPart" Model="I_sparks" On="1" Start="3.6"/>
    <Action Type="PlayAnim" Model="I_moth" Anim="I_moth_fly" Loop="1" Start="0"/>
    <Action Type="FlySpline" Model="I_moth" SplineFilePath="Data\Models\Rolik_Intro.DVKP" SplinePos="P_moth"
            Start="0" Length="3.6" Easing="1" easingParam="0.6"/>
    <Action Type="Time" From="1" To="0.35" Start="3.4" Length="0.8"/>
    <Action Type="StopAnim" Model="I_moth" Start="5.8"/>
    <Action Type="Spline" Model="I_spark" Start="3.6">
      <X><s t="0" x="0"/><s t="15" x="-40"/><s t="30" x="20"/><s t="45" x="0" d="1"/></X>
      <Z><s t="0" x="30"/><s t="45" x="160"/></Z>
      <A><s t="0" x="0"/><s t="8" x="1"/><s t="40" x="1"/><s t="45" x="0"/></A>
    </Action>
    <Action Type="ChangeAlpha" Model="I_title" From="0" To="1" Start="4.2" Length="1.2"/>
    <Action Type="Visible" Model="I_title" Visible="0" Start="0"/>
    <Action Type="Visible" Model="I_title" Visible="1" Start="4.2"/>
  </Actions>
  <Camera>
    <MoveLine FromX="0" FromY="0" ToX="-20" ToY="10" FromScale="1" ToScale="0.82" Begin="0" Length="6.5"
              easing="-1" easingParam="0.4"/>
  </Camera>
  <Texts>
    <Text key="intro_1" Start="0.6" Length="2.8" Fade="0.4"/>
    <Text key="intro_2" Start="3.6" Length="2.8" Fade="0.4"/>
  </Texts>
</Cadr>
)";

// ------------------------------------------------------------------ MEMCHANGE

void WriteMemChange(SWriter& w)
{
    // Ten pictures of the same size at the same place and height, so each can stand in for the one
    // before; the shot file lists them and leaves its Actions empty.
    dvkfixture::CModelFileBuilder m;
    for (int i = 1; i <= 10; ++i)
    {
        const float hue = float(i) / 10.0f;
        // Appended, not "m" + ...: GCC 12's optimiser takes that insert for an overlapping copy.
        std::string picture = "m";
        // Gives m1 to m10; the loop that writes the shot file below builds the same names and has
        // to keep the same count.
        picture += std::to_string(i);
        w.Quad(m, picture, {112, 84, 912, 684}, 1.0f, 8.0f,
               [hue, i](float x, float y)
               {
                   const float dx = (x - 512.0f) / 400.0f, dy = (y - 384.0f) / 300.0f;
                   // Reaches 0 before the corners: there dx and dy are both 1 and 1 - 0.6 * 2 is
                   // negative, hence the clamp.
                   const float vignette = std::max(0.0f, 1.0f - 0.6f * (dx * dx + dy * dy));
                   // The rings grow denser with the number of the picture: m1 has 3.5 waves from
                   // the middle to a distance of 1, m10 has 8.
                   const float rings =
                       0.5f + 0.5f * std::sin(std::sqrt(dx * dx + dy * dy) * (6.0f + float(i)) * kPi);
                   // Three sines a third of a turn apart walk around the colour circle as `hue`
                   // goes from 0.1 to 1. For m10 the turn is complete and the colour is about 0.5,
                   // 0.93, 0.06, a strong green.
                   const float r = 0.5f + 0.5f * std::sin(hue * 2 * kPi),
                               g = 0.5f + 0.5f * std::sin(hue * 2 * kPi + 2.1f),
                               b = 0.5f + 0.5f * std::sin(hue * 2 * kPi + 4.2f);
                   return Argb(1, vignette * (0.3f + 0.5f * r * rings), vignette * (0.3f + 0.5f * g * rings),
                               vignette * (0.3f + 0.5f * b * rings));
               });
    }
    w.Quad(m, "S_White", {-208, 0, 1232, 768}, 2.0f, 32.0f, [](float, float) { return Argb(1, 1, 1, 1); });
    w.Quad(m, "w", {-208, 0, 1232, 768}, 2.1f, 8.0f,
           [](float x, float y)
           {
               const float dx = (x - 512.0f) / 620.0f, dy = (y - 384.0f) / 384.0f;
               // Clear in the middle and white towards the edges, with the alpha growing by the
               // square of the distance; it is fully white from the top and bottom edges of the
               // screen and before the left and right ones.
               return Argb(std::min(1.0f, dx * dx + dy * dy), 1, 1, 1);
           });
    w.Model(m, "Rolik_Mem.DVKM");
    std::string shot = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<!-- Written by tools/rolikgen: ten memories, ever faster, into white. -->\n"
                       "<Cadr Time=\"3.0\" FadeIn=\"0.3\" FadeOut=\"0.5\" InitColor=\"FFFFFFFF\" "
                       "EndColor=\"FF000000\">\n  <RenderObject>\n";
    for (int i = 1; i <= 10; ++i)
        shot += "    <Object Type=\"Static\" NameModel=\"m" + std::to_string(i) +
                "\" File=\"Rolik_Mem.DVKM\"/>\n";
    shot += "    <Object Type=\"Static\" NameModel=\"S_White\" File=\"Rolik_Mem.DVKM\"/>\n"
            "    <Object Type=\"Static\" NameModel=\"w\" File=\"Rolik_Mem.DVKM\"/>\n"
            "  </RenderObject>\n  <Actions/>\n"
            "  <Texts><Text key=\"intro_3\" Start=\"0.2\" Length=\"2.6\"/></Texts>\n</Cadr>\n";
    // This file is used twice: by Intro.xml as MEMCHANGE and by Legend.xml as MEMCHANGEBACK, so a
    // change here shows in both cut-scenes.
    w.Text(w.data / "Roliki" / "Intro_02.xml", shot);
}

// ------------------------------------------------------------------ the legend's hand-scripted shots

uint32_t Cave(float x, float y)
{
    const float t = y / 768.0f;
    // Hashing whole 16 x 16 blocks gives a rough stone pattern. The same small amount is added to
    // all three channels, so the blocks differ in brightness only.
    const float n = Hash(int(x / 16.0f), int(y / 16.0f)) * 0.05f;
    return Argb(1, 0.12f + 0.1f * t + n, 0.1f + 0.06f * t + n, 0.14f + 0.05f * t + n);
}

// All the legend's shots draw on one model, Rolik_Legend.DVKM. Their XML files only list which
// quads take part; the Actions are left empty, and the cut-scene file marks each shot as Special
// with a name.
void WriteLegend(SWriter& w)
{
    dvkfixture::CModelFileBuilder m;
    w.Quad(m, "L_fon", {-208, 0, 1232, 768}, 0.0f, 4.0f, Cave);
    // 11_02: the turning lights of a beacon.
    w.Quad(
        m, "migalka", {412, 284, 612, 484}, 1.0f, 2.0f,
        [](float x, float y)
        {
            // The doubled angle gives two opposite beams, to the right and to the left. Straight
            // up and down the cosine is negative and the clamp leaves those sectors dark.
            const float a = std::atan2(y - 384.0f, x - 512.0f);
            const float d = std::sqrt((x - 512) * (x - 512) + (y - 384) * (y - 384)) / 100.0f;
            return Argb(std::max(0.0f, std::cos(a * 2.0f)) * std::max(0.0f, 1.0f - d), 1.0f, 0.9f, 0.5f);
        },
        "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    w.Quad(m, "zasvet", {312, 184, 712, 584}, 1.1f, 4.0f, Glow(512, 384, 200, 1.0f, 0.7f, 0.3f, 0.6f),
           "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    w.Quad(m, "s_zasvet", {462, 334, 562, 434}, 1.2f, 1.0f, Glow(512, 384, 50, 1, 1, 1),
           "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    // 03_06: the portal, its rays and lights, and the mote.
    w.Quad(m, "portal_svet", {362, 234, 662, 534}, 1.0f, 2.0f, Glow(512, 384, 150, 0.5f, 0.7f, 1.0f),
           "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    w.Quad(m, "portal_svet_01", {412, 284, 612, 484}, 1.1f, 2.0f, Disc(512, 384, 90, 0.2f, 0.3f, 0.6f));
    w.Quad(m, "portal_svet_02", {432, 304, 592, 464}, 1.2f, 2.0f, Glow(512, 384, 80, 0.7f, 0.9f, 1.0f),
           "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    w.Quad(m, "portal_svet_overlay", {312, 184, 712, 584}, 1.3f, 4.0f, Glow(512, 384, 200, 0.8f, 0.9f, 1.0f),
           "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    w.Quad(m, "zasvet_obshiy", {-208, 0, 1232, 768}, 1.4f, 16.0f, Glow(512, 384, 700, 0.9f, 0.9f, 1.0f),
           "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    for (int i = 1; i <= 8; ++i)
    {
        // Eight rays at steps of 45 degrees; the eighth, at 360, points to the right.
        const float a = float(i) * kPi / 4.0f;
        w.Quad(
            m, "luchik_0" + std::to_string(i), {212, 84, 812, 684}, 1.5f, 4.0f,
            [a](float x, float y)
            {
                const float dx = x - 512.0f, dy = y - 384.0f;
                // The point is turned into the ray's own axes: `along` is the distance out from
                // the centre in the ray's direction, `across` the distance from its middle line. A
                // point behind the centre has a negative `along` and gets no light.
                const float along = dx * std::cos(a) + dy * std::sin(a);
                const float across = -dx * std::sin(a) + dy * std::cos(a);
                // A ray begins 60 pixels out and widens as it goes: at 100 pixels its half width
                // is 8 + 8 = 16. The second factor fades it to nothing at 300, the half width of
                // the quad.
                const float beam =
                    along > 60.0f ? std::max(0.0f, 1.0f - std::fabs(across) / (8.0f + along * 0.08f)) : 0.0f;
                return Argb(beam * std::max(0.0f, 1.0f - along / 300.0f), 0.8f, 0.9f, 1.0f);
            },
            "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    }
    w.Quad(m, "par_chastica", {506, 378, 518, 390}, 2.0f, 1.0f, Glow(512, 384, 6, 0.8f, 0.95f, 1.0f),
           "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    // 11_07: the picture in 38 fragments (a 7 x 6 grid without four corner cells).
    int n = 0;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col)
        {
            // Dropping the four corner cells leaves 42 - 4 = 38 fragments, the count that the loop
            // filling `fragments` below relies on.
            if ((row == 0 || row == 5) && (col == 0 || col == 6))
                continue;
            char name[32];
            // The counter moves only for a cell that is kept, so the numbers have no gaps:
            // R_osolok_01 is the second cell of the top row, at (262, 84), and R_osolok_38 the
            // sixth of the bottom row, at (662, 584).
            std::snprintf(name, sizeof(name), "R_osolok_%02d", ++n);
            const float l = 162.0f + 100.0f * float(col), t = 84.0f + 100.0f * float(row);
            // The painter works in screen coordinates of the whole picture, not of the fragment,
            // so the shading and the cracks run on from one piece to the next. Each piece also
            // gets its own height, 0.01 above the one before.
            w.Quad(m, name, {l, t, l + 100, t + 100}, 1.0f + 0.01f * float(n), 2.0f,
                   [](float x, float y)
                   {
                       const float dx = (x - 512.0f) / 350.0f, dy = (y - 384.0f) / 300.0f;
                       const float d = std::sqrt(dx * dx + dy * dy);
                       const bool crack = std::fmod(x + 0.3f * y, 100.0f) < 2.0f;
                       return crack ? Argb(1, 0.1f, 0.1f, 0.1f)
                                    : Argb(1, 0.4f + 0.4f * (1 - d), 0.3f + 0.3f * (1 - d), 0.5f + 0.2f * d);
                   });
        }
    w.Model(m, "Rolik_Legend.DVKM");

    // The two pick rectangles mirror each other about the middle of the screen, x = 512. They go
    // into a file of their own, which none of the XML written here mentions.
    dvkfixture::CModelFileBuilder picks;
    picks.AddPickRect("alex_svet_T", {220, 460, 340, 560}, 0.0f);
    picks.AddPickRect("liza_svet_T", {684, 460, 804, 560}, 0.0f);
    if (!picks.Write(w.data / "Models" / "R3_06.DVKT"))
        w.ok = false;

    // Puts together a shot from Static objects of the legend's model, in the order given. `extra`
    // goes in before RenderObject closes, for objects of another kind or from another model. The
    // strings are inserted as they are, so they must be valid XML, and `comment` may not contain a
    // double hyphen.
    auto shot = [&w](const std::string& file, const std::string& comment, const std::string& attrs,
                     const std::vector<std::string>& objects, const std::string& texts,
                     const std::string& extra = "")
    {
        std::string s =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Written by tools/rolikgen: " + comment +
            " -->\n<Cadr " + attrs + ">\n  <RenderObject>\n";
        for (const std::string& o : objects)
            s += "    <Object Type=\"Static\" NameModel=\"" + o + "\" File=\"Rolik_Legend.DVKM\"/>\n";
        s += extra + "  </RenderObject>\n  <Actions/>\n" + texts + "</Cadr>\n";
        w.Text(w.data / "Roliki" / file, s);
    };
    // The one legend shot that also draws on the intro's files: the sprite I_blik and the points
    // P_bliki are both written by WriteIntroShot.
    shot("Legend_0201.xml", "a cave, as the shot before left its fade.", "Time=\"1.5\"", {"L_fon"},
         "  <Texts><Text key=\"legend_1\" Start=\"0.2\" Length=\"1.6\"/></Texts>\n",
         "    <Object Type=\"Object\" Model=\"L_bliki\">\n"
         "      <Properties SubType=\"ROBLIKI\" NameModel=\"I_blik\" "
         "FileModel=\"Data\\Models\\Rolik_Intro.DVKM\"\n"
         "                  FileModelP=\"Data\\Models\\Rolik_Intro.DVKP\" NameSpline=\"P_bliki\" T=\"0.8\"\n"
         "                  ProcentVisible=\"30\" Alpha=\"0.9\" MinScale=\"0.6\" MaxScale=\"1.4\"/>\n"
         "    </Object>\n");
    shot("Legend_1102.xml", "the beacon turns.", "Time=\"2\"", {"L_fon", "zasvet", "migalka", "s_zasvet"},
         "");
    std::vector<std::string> portal = {"L_fon",       "zasvet_obshiy",  "portal_svet_01",
                                       "portal_svet", "portal_svet_02", "portal_svet_overlay"};
    // These names must match the ray quads built above; the single digit after the 0 is enough for
    // eight.
    for (int i = 1; i <= 8; ++i)
        portal.push_back("luchik_0" + std::to_string(i));
    portal.push_back("par_chastica");
    shot("Legend_0306.xml", "the portal opens and swallows the motes.", "Time=\"8\" EndColor=\"FFFFFFFF\"",
         portal, "  <Texts><Text key=\"legend_2\" Start=\"1\" Length=\"3\"/></Texts>\n");
    std::vector<std::string> fragments = {"L_fon"};
    for (int i = 1; i <= 38; ++i)
    {
        // The same format and count as where the fragments were built; changing the grid there
        // means changing 38 here.
        char name[32];
        std::snprintf(name, sizeof(name), "R_osolok_%02d", i);
        fragments.push_back(name);
    }
    shot("Legend_1107.xml", "the picture breaks and falls.", "Time=\"11\" InitColor=\"FFFFFFFF\"", fragments,
         "");
}

// The story's close on the intro's pictures: the moon over the hill again, the lantern lit, the moth
// coming home to it, the title and two lines of farewell; the camera draws back over the night.
const char* const kFinalShot = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/rolikgen: the story's close. The moth comes home to its lantern. -->
<Cadr Time="6" FadeIn="0.8" FadeOut="0.8" InitColor="FF000000" EndColor="FF000000">
  <RenderObject>
    <Object Type="Culling" Model="cull_off" Value="0"/>
    <Object Type="Static" NameModel="I_fon" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_stars" File="Rolik_Intro.DVKM" Render="Overlay"/>
    <Object Type="Static" NameModel="I_moon" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_cloud_1" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_cloud_2" File="Rolik_Intro.DVKM"/>
    <Object Type="Group" NameModel="G_clouds"><Model Name="I_cloud_1"/><Model Name="I_cloud_2"/></Object>
    <Object Type="Static" NameModel="I_mist" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_hill" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_halo" File="Rolik_Intro.DVKM" Alpha="0.5"/>
    <Object Type="AnimAlpha" NameModel="I_glow" File="Data\Animation\a_rolik_intro.xml" AnimName="I_glow"
            Length="1.2" top="0.2" bottom="1.2" Render="Overlay"/>
    <Object Type="Static" NameModel="I_lantern" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_flame_idle" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_flame_0" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_flame_1" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_flame_2" File="Rolik_Intro.DVKM"/>
    <Object Type="Animation" NameModel="I_moth" File="a_rolik_intro.xml" AnimName1="I_moth_fly"/>
    <Object Type="Static" NameModel="I_title" File="Rolik_Intro.DVKM" OffCamera="1"/>
  </RenderObject>
  <Actions>
    <Action Type="MoveTexture" Model="I_stars" vx="0.01" vy="0" Start="0" Length="6"/>
    <Action Type="2PointMoveTexture" Model="I_mist" FromX="0" ToX="0.15" ampX="0.004" ampY="0.003"
            shakeSpeed="1" Start="0" Length="6" Easing="0"/>
    <Action Type="AnimTransform" Model="I_moon" File="Data\Animation\a_rolik_intro.xml" AnimName="I_moon_rise"
            Start="0" Length="3" Easing="1" easingParam="0.5"/>
    <Action Type="2PointMove" Model="G_clouds" FromX="0" FromY="0" ToX="-60" ToY="0" Relative="1" Start="0"
            Length="6" Easing="0"/>
    <Action Type="AlphaSin" Model="I_halo" a="0.6" b="0.25" w="1.2"/>
    <Action Type="PlayAnim" Model="I_glow" AnimAlpha="1" Loop="1" Start="0"/>
    <Action Type="Talk" Start="0" Length="6" Change="0.12">
      <ModelInit Name="I_flame_idle"/>
      <Model Name="I_flame_0"/><Model Name="I_flame_1"/><Model Name="I_flame_2"/>
    </Action>
    <Action Type="PlayAnim" Model="I_moth" Anim="I_moth_fly" Loop="1" Start="0"/>
    <Action Type="FlySpline" Model="I_moth" SplineFilePath="Data\Models\Rolik_Intro.DVKP" SplinePos="P_moth"
            Start="0" Length="3.6" Easing="1" easingParam="0.6"/>
    <Action Type="StopAnim" Model="I_moth" Start="4"/>
    <Action Type="Visible" Model="I_title" Visible="0" Start="0"/>
    <Action Type="Visible" Model="I_title" Visible="1" Start="3.4"/>
    <Action Type="ChangeAlpha" Model="I_title" From="0" To="1" Start="3.4" Length="1.2"/>
  </Actions>
  <Camera>
    <MoveLine FromX="-20" FromY="10" ToX="0" ToY="0" FromScale="0.82" ToScale="1" Begin="0" Length="6"
              easing="-1" easingParam="0.4"/>
  </Camera>
  <Texts>
    <Text key="final_2" Start="2.6" Length="3.2" Fade="0.4"/>
  </Texts>
</Cadr>
)";

// ------------------------------------------------------------------ registry, cut-scenes, texts, dialogs

void WriteCutScenes(SWriter& w)
{
    // The registry of the three cut-scenes. Each File is one of the cut-scene files written below,
    // and each of those in turn lists its shots.
    w.Text(w.data / "Roliki" / "Roliki.xml",
           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Written by tools/rolikgen: the cut-scenes; File is read from Data\\Roliki. -->\n"
           "<Roliki>\n  <Rolik Name=\"Intro\" File=\"Intro.xml\"/>\n  <Rolik Name=\"Final\" "
           "File=\"Final.xml\"/>\n"
           "  <Rolik Name=\"Legend\" File=\"Legend.xml\"/>\n</Roliki>\n");
    w.Text(w.data / "Roliki" / "Intro.xml",
           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Written by tools/rolikgen: the story's opening. -->\n"
           "<Rolik Sound=\"Music_Menu\">\n  <Cadr File=\"Intro_01.xml\"/>\n"
           "  <Cadr Special=\"1\" Name=\"MEMCHANGE\" File=\"Intro_02.xml\"/>\n</Rolik>\n");
    w.Text(w.data / "Roliki" / "Intro_01.xml", kIntroShot);
    // Final_0206.xml and Final_1105.xml are not written here but by WriteFinalShots, which main
    // calls afterwards; only Final_01.xml comes from this function.
    w.Text(w.data / "Roliki" / "Final.xml",
           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Written by tools/rolikgen: the story's close. -->\n"
           "<Rolik>\n  <Cadr Special=\"1\" Name=\"02_06\" File=\"Final_0206.xml\"/>\n"
           "  <Cadr Special=\"1\" Name=\"11_05\" File=\"Final_1105.xml\"/>\n"
           "  <Cadr File=\"Final_01.xml\"/>\n</Rolik>\n");
    w.Text(w.data / "Roliki" / "Final_01.xml", kFinalShot);
    w.Text(w.data / "Roliki" / "Legend.xml",
           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Written by tools/rolikgen: the hand-scripted shots, for the gallery. -->\n"
           "<Rolik>\n  <Cadr Special=\"1\" Name=\"02_01\" File=\"Legend_0201.xml\"/>\n"
           "  <Cadr Special=\"1\" Name=\"11_02\" File=\"Legend_1102.xml\"/>\n"
           "  <Cadr Special=\"1\" Name=\"03_06\" File=\"Legend_0306.xml\"/>\n"
           "  <Cadr Special=\"1\" Name=\"11_07\" File=\"Legend_1107.xml\"/>\n"
           "  <Cadr Special=\"1\" Name=\"MEMCHANGEBACK\" File=\"Intro_02.xml\"/>\n</Rolik>\n");
    // Each Key is what a shot's Text element names in its `key` attribute, such as intro_3 in
    // Intro_02.xml. A new subtitle therefore needs an entry here as well as one in its shot.
    w.Text(w.data / "Text" / "Roliki.xml",
           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Written by tools/rolikgen: the cut-scenes' subtitles. -->\n"
           "<Texts>\n  <Section Name=\"k_roliki\">\n"
           "    <Text Key=\"intro_1\" Value=\"Every night the moth came back to the old lantern.\"/>\n"
           "    <Text Key=\"intro_2\" Value=\"That night the flame answered.\"/>\n"
           "    <Text Key=\"intro_3\" Value=\"And everything it had forgotten came back at once.\"/>\n"
           "    <Text Key=\"final_1\" Value=\"The chapel window shone again over the garden.\"/>\n"
           "    <Text Key=\"final_2\" Value=\"And the moth came home to its lantern. The end.\"/>\n"
           "    <Text Key=\"final_3\" Value=\"Far off on the hill, the old lantern burned once more.\"/>\n"
           "    <Text Key=\"legend_1\" Value=\"Long ago, under the hill...\"/>\n"
           "    <Text Key=\"legend_2\" Value=\"The gate of light opened.\"/>\n"
           "  </Section>\n</Texts>\n");
}

// The story's dialog "Demo" between Alex (right) and Niki (left), each line in its speaker's bubble with
// the portrait; a line goes on by a click or after its time. The dialog logic slides both portraits in
// with it, pauses and slides them out.
void WriteDialogs(SWriter& w)
{
    // As with the moth's frames, the call stands before `w.ok` so that the pictures are written
    // even after an earlier failure.
    w.ok = WriteDialogPictures(w.data / "Dialogi") && w.ok;
    // The two bubbles mirror each other about the middle of the screen (300 to 1000 and 24 to
    // 724). Each has a text area 500 wide and leaves 174 units free of text, on the right for
    // Right and on the left for Left.
    w.Text(
        w.data / "Dialogi" / "GDialogs.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- Written by tools/rolikgen: speech bubbles and dialogs; rectangles in 1024 x 768 virtual "
        "units.\n"
        "     Each bubble's picture holds its speaker's portrait. -->\n"
        "<Dialogs KeyText=\"k_dialogs\" Font=\"dialog\" FontHeight=\"18\">\n"
        "  <Bubble Name=\"Right\" Rect=\"300 436 1000 636\" TextRect=\"326 452 826 620\" "
        "Texture=\"bubble_alex.png\" TextColor=\"FF302010\"/>\n"
        "  <Bubble Name=\"Left\"  Rect=\"24 436 724 636\"  TextRect=\"198 452 698 620\" "
        "Texture=\"bubble_niki.png\" TextColor=\"FF302010\"/>\n"
        "  <Dialog Name=\"Demo\">\n"
        "    <Line Bubble=\"Right\" Text=\"The fuse is laid. Whatever that keg was for, it is ready now.\" "
        "Time=\"6\"/>\n"
        "    <Line Bubble=\"Left\"  Text=\"Then read the torn note on the wall, Alex. Piece it together, and "
        "it may tell us what the chest hides.\" Time=\"6\"/>\n"
        "    <Line Bubble=\"Right\" Text=\"And the lamp on the shelf will light the lock for us.\" "
        "Time=\"6\"/>\n"
        "  </Dialog>\n"
        "</Dialogs>\n");
    // The inner Dialog elements refer by name to the lines in GDialogs.xml. Standart5 has no lines
    // of its own there: it plays those of Demo, with only the left portrait sliding in and out.
    w.Text(w.data / "Dialogi" / "GDialogsLogic.xml",
           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Written by tools/rolikgen: the dialogs' sub-steps. Each child of a Dialog is one sub-step;\n"
           "     a SubStep runs its portrait and Dialog lines together. -->\n"
           "<DialogLogic>\n"
           "  <Dialog Name=\"Demo\">\n"
           "    <SubStep><Right Name=\"Alex\" Move=\"Open\" State=\"Def\"/><Left Name=\"NikiSmall\" "
           "Move=\"Open\" "
           "State=\"Def\"/><Dialog Name=\"Demo\"/></SubStep>\n"
           "    <Time Value=\"0.3\"/>\n"
           "    <SubStep><Right Name=\"Alex\" Move=\"Close\"/><Left Name=\"NikiSmall\" "
           "Move=\"Close\"/></SubStep>\n"
           "    <Click/>\n"
           "  </Dialog>\n"
           "  <Dialog Name=\"Standart5\">\n"
           "    <SubStep><Left Name=\"NikiSmall\" Move=\"Open\" State=\"Def\"/><Dialog "
           "Name=\"Demo\"/></SubStep>\n"
           "    <Left Name=\"NikiSmall\" Move=\"Close\"/>\n"
           "  </Dialog>\n"
           "</DialogLogic>\n");
}

} // namespace

int main(int argc, char** argv)
{
    SWriter w;
    w.data = argc > 1 ? argv[1] : "Data";
    std::error_code ec;
    // A folder that already exists is no error, so the tool can be run again over its own output.
    // The folders are made up front because, of SWriter's methods, only Text makes the one it
    // writes to.
    for (const char* folder : {"Textures/Roliki", "Models", "Animation", "Roliki", "Text", "Dialogi"})
        fs::create_directories(w.data / folder, ec);
    // These functions share nothing but `w`. Where one file refers to another it does so by name
    // inside the XML, so their order here does not affect what is written.
    WriteOverlay(w);
    WriteIntroShot(w);
    WriteMemChange(w);
    WriteLegend(w);
    WriteCutScenes(w);
    // WriteFinalShots takes only the folder and reports through its return value, so the result is
    // folded into `ok` here; it is called first so that an earlier failure does not skip it.
    w.ok = rolik::WriteFinalShots(w.data) && w.ok;
    WriteDialogs(w);
    // By now every writer has had its turn, so a result of 1 means that at least one file is
    // missing or incomplete, not that nothing was written.
    if (!w.ok)
        return 1;
    std::printf(
        "rolikgen: cut-scene overlay, cut-scenes, their pictures and the dialog logic written to %s\n",
        w.data.string().c_str());
    return 0;
}
