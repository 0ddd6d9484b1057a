// The story close's first two shots and their pictures. The garden at night: the chapel with its mended
// window lit from within (a texture flip-book of candle light), rays falling from it (LUCHI), the yew
// beside it swaying in the wind (Tree), the rain (RAIN), its drops splashing on the basin (ShineZ, the
// shot's foam "P_Pena"), the window mirrored and rippling in the basin (OTRAGENIE) and the moth flying
// through along its path (MOVE_SPLINE); then the lantern on the hill with its turning light.
#include "FinalShots.h"

#include "CutScenePictures.h"

#include <dvkfixture/Materials.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace rolik
{
namespace
{

namespace fs = std::filesystem;
using dvkfixture::CShape;
using dvkfixture::Fbm;
using dvkfixture::Mix;
using dvkfixture::SColour;
using dvkfixture::SmoothStep;
using dvkfixture::SPoint2;
using dvkfixture::SScreenRect;

constexpr float kPi = 3.14159265f;
constexpr const char* kModels = "Rolik_Final.DVKM";
constexpr int kWindowFrames = 4;
constexpr int kMothFrames = 4;
// The window: a pointed arch over the chapel's door, 150 wide.
constexpr float kWinLeft = 437, kWinRight = 587, kWinTop = 150, kWinBottom = 400, kWinSpring = 280;
// The basin in front of the chapel.
constexpr float kBasinX = 512, kBasinY = 660, kBasinRx = 200, kBasinRy = 44;

// Calls `visit` with the screen point of the centre of every texel of the picture that shows, inside its
// border (which the written picture leaves clear); stops at the first `visit` that returns false.
template <typename Visit> bool ForEachShownTexel(const SPicture& picture, Visit visit)
{
    const dvkfixture::CCanvas& c = picture.canvas;
    const std::vector<uint8_t> rgba = c.Rgba();
    for (int y = 1; y + 1 < c.Height(); ++y)
        for (int x = 1; x + 1 < c.Width(); ++x)
            if (rgba[(size_t(y) * c.Width() + x) * 4 + 3] != 0 &&
                !visit(picture.rect.left + (float(x) + 0.5f) * picture.texel,
                       picture.rect.top + (float(y) + 0.5f) * picture.texel))
                return false;
    return true;
}

struct SOut
{
    fs::path data;
    dvkfixture::CModelFileBuilder models;
    bool ok = true;

    void Add(const std::string& name, SPicture& picture, float height, const char* seting,
             dvkfixture::EPivot pivot = dvkfixture::EPivot::Centre, bool opaque = false)
    {
        const std::string file = "r_f_" + name + ".png";
        ok = WritePicture(data, file, picture, opaque) && ok;
        dvkfixture::SQuadStyle style;
        style.texture = "Roliki/" + file;
        style.renderSeting = seting;
        style.pivot = pivot;
        models.AddQuad(name, picture.rect, height, style);
    }

    // The picture's quad cut to convex polygons (screen units, meeting only along their edges) that hold
    // every texel it does not leave clear, each grown by the filter's reach. The cut mesh keeps the
    // quad's texture coordinates, so every pixel it covers samples what the whole quad gave it, and the
    // pixels left out would have been blended with alpha 0. Fails when a shown texel lies outside.
    void AddCut(const std::string& name, SPicture& picture, float height, const char* seting,
                const std::vector<std::vector<SPoint2>>& polygons)
    {
        const std::string file = "r_f_" + name + ".png";
        ok = WritePicture(data, file, picture, false) && ok;
        if (!CoversShownTexels(picture, polygons))
        {
            std::fprintf(stderr, "rolikgen: the cut of %s leaves out texels that show\n", name.c_str());
            ok = false;
        }
        if (Overlap(picture, polygons))
        {
            std::fprintf(stderr, "rolikgen: the cut of %s draws some pixels twice\n", name.c_str());
            ok = false;
        }
        const SScreenRect& r = picture.rect;
        const float cx = (r.left + r.right) * 0.5f, cy = (r.top + r.bottom) * 0.5f;
        std::vector<dvkfixture::SPoint3> corners;
        std::vector<float> uvs;
        std::vector<uint32_t> triangles;
        for (const std::vector<SPoint2>& polygon : polygons)
        {
            const auto first = static_cast<uint32_t>(corners.size());
            for (const SPoint2& p : polygon)
            {
                // World x right and z up about the quad's centre, as the quad's own corners.
                corners.push_back({p.x - cx, 0.0f, cy - p.y});
                uvs.push_back((p.x - r.left) / (r.right - r.left));
                uvs.push_back((p.y - r.top) / (r.bottom - r.top));
            }
            for (uint32_t i = 1; i + 1 < polygon.size(); ++i)
                triangles.insert(triangles.end(), {first, first + i, first + i + 1});
        }
        dvkfixture::SQuadStyle style;
        style.texture = "Roliki/" + file;
        style.renderSeting = seting;
        models.AddMesh(name, {cx - 512.0f, height, 384.0f - cy}, corners, uvs, triangles, style);
    }

    static bool Inside(const std::vector<SPoint2>& polygon, float x, float y)
    {
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const SPoint2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0.0f)
                return false;
        }
        return true;
    }

    // Whether two of the polygons share the centre of a texel (they may only meet along edges).
    static bool Overlap(const SPicture& picture, const std::vector<std::vector<SPoint2>>& polygons)
    {
        const dvkfixture::CCanvas& c = picture.canvas;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
            {
                const float sx = picture.rect.left + (float(x) + 0.5f) * picture.texel;
                const float sy = picture.rect.top + (float(y) + 0.5f) * picture.texel;
                int count = 0;
                for (const std::vector<SPoint2>& polygon : polygons)
                    count += Inside(polygon, sx, sy) ? 1 : 0;
                if (count > 1)
                    return true;
            }
        return false;
    }

    // Whether every texel the written picture does not leave clear (its border is) lies, with the square
    // a texel around its centre that the filter reaches from, inside one of the polygons.
    static bool CoversShownTexels(const SPicture& picture, const std::vector<std::vector<SPoint2>>& polygons)
    {
        auto inside = [&polygons](float x, float y)
        {
            for (const std::vector<SPoint2>& polygon : polygons)
                if (Inside(polygon, x, y))
                    return true;
            return false;
        };
        const float reach = picture.texel;
        return ForEachShownTexel(picture,
                                 [&](float sx, float sy)
                                 {
                                     for (const float dx : {-reach, reach})
                                         for (const float dy : {-reach, reach})
                                             if (!inside(sx + dx, sy + dy))
                                                 return false;
                                     return true;
                                 });
    }
};

// Two wedges back to back about (cx, cy) along the x axis, each from its apex `behind` units past the
// centre, of half-opening slope `slope`, clipped to the rectangle; the wedges meet along x = cx. Clockwise
// on the screen (y down), as the inside test takes them.
std::vector<std::vector<SPoint2>> BowTie(const SScreenRect& r, float cx, float cy, float behind, float slope)
{
    std::vector<std::vector<SPoint2>> halves;
    for (const float side : {1.0f, -1.0f})
    {
        const float end = side > 0 ? r.right - cx : cx - r.left;
        const float halfUp = cy - r.top, halfDown = r.bottom - cy;
        auto at = [&](float along, float across) { return SPoint2{cx + side * along, cy + across}; };
        std::vector<SPoint2> half;
        // Along the upper edge of the wedge to the far end, down it, and back along the lower edge.
        half.push_back(at(0.0f, -std::min(behind * slope, halfUp)));
        const float upMeets = halfUp / slope - behind;
        if (upMeets < end)
            half.push_back(at(upMeets, -halfUp));
        half.push_back(at(end, -std::min((end + behind) * slope, halfUp)));
        half.push_back(at(end, std::min((end + behind) * slope, halfDown)));
        const float downMeets = halfDown / slope - behind;
        if (downMeets < end)
            half.push_back(at(downMeets, halfDown));
        half.push_back(at(0.0f, std::min(behind * slope, halfDown)));
        if (side < 0)
            std::reverse(half.begin(), half.end()); // mirrored: keep the winding
        halves.push_back(half);
    }
    return halves;
}

// The convex hull of the picture's texels that show and that `part` takes (by their screen point), each
// grown to the square of the filter's reach about it, pushed out a hundredth of a texel; empty when
// none shows. The corners go the way the inside test takes them.
std::vector<SPoint2> HullCut(const SPicture& picture, const std::function<bool(float, float)>& part)
{
    const float reach = picture.texel * 1.01f;
    std::vector<SPoint2> points;
    ForEachShownTexel(picture,
                      [&](float sx, float sy)
                      {
                          if (part(sx, sy))
                              for (const float dx : {-reach, reach})
                                  for (const float dy : {-reach, reach})
                                      points.push_back({sx + dx, sy + dy});
                          return true;
                      });
    std::sort(points.begin(), points.end(),
              [](const SPoint2& a, const SPoint2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const SPoint2& a, const SPoint2& b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (points.size() < 3)
        return {};
    // Andrew's monotone chain: the lower chain, then the upper one.
    auto cross = [](const SPoint2& o, const SPoint2& a, const SPoint2& b)
    { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<SPoint2> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;)
    {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// A regular polygon of `sides` about (cx, cy) around the picture's texels that show, each grown by the
// filter's reach (the polygon's edges keep that far from them).
std::vector<SPoint2> RoundCut(const SPicture& picture, float cx, float cy, int sides)
{
    float radius = 0.0f;
    ForEachShownTexel(picture,
                      [&](float sx, float sy)
                      {
                          radius = std::max(radius, std::hypot(sx - cx, sy - cy));
                          return true;
                      });
    // The corners of a texel's reach lie within a diagonal of its centre; the polygon's edges keep that
    // distance out.
    const float inner = (radius + picture.texel * std::sqrt(2.0f)) * 1.01f;
    const float corner = inner / std::cos(kPi / float(sides));
    std::vector<SPoint2> polygon;
    // Clockwise on the screen (y down): the angle grows.
    for (int i = 0; i < sides; ++i)
    {
        const float a = 2.0f * kPi * (float(i) + 0.5f) / float(sides);
        polygon.push_back({cx + corner * std::cos(a), cy + corner * std::sin(a)});
    }
    return polygon;
}

// The least slope of a bow tie about (cx, cy) with its apexes `behind` the centre that holds every
// texel of the picture that shows, grown by the filter's reach, with a little to spare.
float BowTieSlope(const SPicture& picture, float cx, float cy, float behind)
{
    const float reach = picture.texel;
    float slope = 0.0f;
    ForEachShownTexel(picture,
                      [&](float sx, float sy)
                      {
                          const float along = std::max(0.0f, std::fabs(sx - cx) - reach) + behind;
                          slope = std::max(slope, (std::fabs(sy - cy) + reach) / along);
                          return true;
                      });
    return slope * 1.01f;
}

SColour Rgb(float r, float g, float b, float a = 1.0f)
{
    return {r, g, b, a};
}

// The pointed arch of the window in screen pixels, grown by `by`.
CShape WindowArch(const SPicture& p, float by = 0.0f)
{
    const float r = p.L(kWinRight - kWinLeft + by);
    const CShape arch = CShape::Ellipse(p.X(kWinRight + by / 2), p.Y(kWinSpring), r, r)
                            .Intersect(CShape::Ellipse(p.X(kWinLeft - by / 2), p.Y(kWinSpring), r, r))
                            .Intersect(CShape::RoundedRect(p.X(kWinLeft - by), p.Y(0), p.X(kWinRight + by),
                                                           p.Y(kWinSpring + 1), 0));
    return arch.Union(CShape::RoundedRect(p.X(kWinLeft - by), p.Y(kWinSpring), p.X(kWinRight + by),
                                          p.Y(kWinBottom + by), 0));
}

// ------------------------------------------------------------------ the garden's backdrop

SColour Sky(float sx, float sy)
{
    const float t = std::clamp(sy / 420.0f, 0.0f, 1.0f);
    SColour c = Mix(Rgb(0.02f, 0.03f, 0.08f), Rgb(0.09f, 0.1f, 0.19f), t);
    // The moon behind the thinning clouds, top right.
    const float dm = std::hypot(sx - 830.0f, sy - 110.0f);
    const float moon = std::exp(-dm / 140.0f);
    c = Mix(c, Rgb(0.5f, 0.55f, 0.68f), moon * 0.55f);
    // Rain clouds: dark masses with their edges lit towards the moon.
    const float cloud = Fbm(sx * 0.7f, sy * 1.6f, 260.0f, 5, 31u);
    const float mass = SmoothStep(0.45f, 0.7f, cloud);
    const float edge = SmoothStep(0.4f, 0.55f, cloud) - SmoothStep(0.55f, 0.72f, cloud);
    c = Mix(c, Rgb(0.07f, 0.075f, 0.11f), mass * 0.85f);
    c = Mix(c, Rgb(0.55f, 0.58f, 0.7f), std::max(0.0f, edge) * (0.15f + 0.8f * moon));
    if (dm < 34.0f)
        c = Mix(c, Rgb(0.92f, 0.92f, 0.85f), (1.0f - mass * 0.8f) * (1.0f - SmoothStep(31.0f, 34.0f, dm)));
    // A few stars in the clear gaps.
    const int gx = int(sx / 9.0f), gy = int(sy / 9.0f);
    const float star = Fbm(float(gx) * 13.0f, float(gy) * 7.0f, 1.0f, 1, 77u);
    const float near = std::hypot(sx - (float(gx) + 0.5f) * 9.0f, sy - (float(gy) + 0.5f) * 9.0f);
    if (star > 0.975f && mass < 0.2f && sy < 300.0f)
        c = Mix(c, Rgb(0.85f, 0.88f, 1.0f), 0.8f * std::max(0.0f, 1.0f - near / 1.6f));
    return c;
}

// Stone seen at night: the material, dimmed and turned blue, with warm light from the window.
SColour NightStone(float sx, float sy, float block, float course, uint32_t seed, float moonlight)
{
    const SColour stone = dvkfixture::Stone(sx, sy, Rgb(0.55f, 0.54f, 0.52f), block, course, seed);
    const float warm = std::exp(-std::hypot((sx - 512.0f) * 0.9f, sy - 290.0f) / 115.0f);
    const float k = 0.17f + 0.1f * moonlight;
    return Rgb(stone.r * k + warm * 0.42f * stone.r, stone.g * (k + 0.02f) + warm * 0.27f * stone.g,
               stone.b * (k + 0.08f) + warm * 0.1f * stone.b);
}

void PaintArcade(SPicture& p)
{
    dvkfixture::CCanvas& c = p.canvas;
    // The far hills under the clouds.
    c.Fill(CShape(
               [&p](float x, float y)
               {
                   const float sx = p.ScreenX(x);
                   const float top =
                       318.0f - 40.0f * std::sin(sx / 380.0f) - 18.0f * std::sin(sx / 97.0f + 1.0f);
                   return p.L(top) - y;
               }),
           [&p](float x, float y)
           {
               const float n = Fbm(p.ScreenX(x), p.ScreenY(y), 60.0f, 3, 8u);
               return Rgb(0.05f + 0.03f * n, 0.06f + 0.03f * n, 0.1f + 0.04f * n);
           });
    // The cloister's arcade across the garden: a wall with round arches and its coping lit by the moon.
    const CShape wall = CShape::RoundedRect(p.X(-220), p.Y(300), p.X(1250), p.Y(560), 0);
    CShape arches = CShape::RoundedRect(p.X(-400), p.Y(-400), p.X(-390), p.Y(-390), 0);
    for (float ax = -150.0f; ax < 1250.0f; ax += 170.0f)
    {
        if (ax > 330.0f && ax < 700.0f)
            continue; // the chapel stands there
        const float l = ax - 55.0f, r = ax + 55.0f;
        arches = arches.Union(CShape::RoundedRect(p.X(l), p.Y(400), p.X(r), p.Y(552), 0))
                     .Union(CShape::Ellipse(p.X(ax), p.Y(400), p.L(55), p.L(55)));
    }
    c.Fill(wall.Minus(arches),
           [&p](float x, float y) { return NightStone(p.ScreenX(x), p.ScreenY(y), 64.0f, 30.0f, 3u, 0.3f); });
    c.Fill(arches.Intersect(wall.Grown(p.L(2))),
           [&p](float, float y)
           {
               const float sy = p.ScreenY(y);
               const float deep = 0.03f + 0.04f * SmoothStep(430.0f, 552.0f, sy);
               return Rgb(deep, deep, deep * 1.8f);
           });
    c.Outline(arches.Intersect(wall), p.L(3), Rgb(0.42f, 0.45f, 0.58f, 0.35f));
    const CShape coping = CShape::RoundedRect(p.X(-220), p.Y(290), p.X(1250), p.Y(304), p.L(2));
    c.Fill(coping, Rgb(0.2f, 0.21f, 0.27f));
    c.Fill(CShape::RoundedRect(p.X(-220), p.Y(289), p.X(1250), p.Y(293), p.L(1)),
           Rgb(0.5f, 0.53f, 0.64f, 0.8f));
    c.Shadow(coping, 0, p.L(5), p.L(5), 0.5f);
}

void PaintChapel(SPicture& p)
{
    dvkfixture::CCanvas& c = p.canvas;
    const CShape gable = CShape::Polygon({{p.X(360), p.Y(560)},
                                          {p.X(360), p.Y(196)},
                                          {p.X(512), p.Y(52)},
                                          {p.X(664), p.Y(196)},
                                          {p.X(664), p.Y(560)}});
    c.Shadow(gable, p.L(10), p.L(6), p.L(14), 0.5f);
    c.Fill(gable,
           [&p](float x, float y) { return NightStone(p.ScreenX(x), p.ScreenY(y), 52.0f, 26.0f, 9u, 0.5f); });
    // Moonlight along the right slope of the roof, a dark eave on the left.
    c.Outline(CShape::Polygon(
                  {{p.X(512), p.Y(52)}, {p.X(664), p.Y(196)}, {p.X(664), p.Y(200)}, {p.X(512), p.Y(58)}}),
              p.L(3), Rgb(0.6f, 0.63f, 0.75f, 0.6f));
    c.Bevel(gable, p.L(8), 0.3f);
    // The roof's cross.
    c.Fill(CShape::RoundedRect(p.X(508), p.Y(16), p.X(516), p.Y(60), p.L(2)), Rgb(0.1f, 0.1f, 0.14f));
    c.Fill(CShape::RoundedRect(p.X(496), p.Y(28), p.X(528), p.Y(35), p.L(2)), Rgb(0.1f, 0.1f, 0.14f));
    // The window's deep stone frame (the glass is its own picture) and its sill.
    c.Fill(WindowArch(p, 16), Rgb(0.16f, 0.15f, 0.17f));
    c.Bevel(WindowArch(p, 16), p.L(6), -0.4f);
    c.Fill(WindowArch(p, 0), Rgb(0.05f, 0.04f, 0.05f));
    c.Fill(CShape::RoundedRect(p.X(kWinLeft - 24), p.Y(kWinBottom + 10), p.X(kWinRight + 24),
                               p.Y(kWinBottom + 22), p.L(2)),
           Rgb(0.34f, 0.3f, 0.27f));
    // The door under it, shut, its planks lit a little from the window.
    const CShape door = CShape::RoundedRect(p.X(476), p.Y(450), p.X(548), p.Y(560), p.L(3))
                            .Union(CShape::Ellipse(p.X(512), p.Y(452), p.L(36), p.L(30)));
    c.Fill(door.Grown(p.L(6)), Rgb(0.2f, 0.19f, 0.2f));
    c.Fill(door,
           [&p](float x, float y)
           {
               const SColour wood =
                   dvkfixture::WoodGrain(p.ScreenX(x), p.ScreenY(y), Rgb(0.32f, 0.2f, 0.12f), 5.0f, true, 4u);
               const float plank = std::fmod(p.ScreenX(x) - 476.0f, 18.0f) < 1.5f ? 0.5f : 1.0f;
               return dvkfixture::Shaded(wood, 0.6f * plank);
           });
    c.Fill(CShape::Ellipse(p.X(534), p.Y(510), p.L(4), p.L(4)), Rgb(0.7f, 0.55f, 0.3f));
    // The window's light on the stone about it.
    c.Glow(WindowArch(p, 16), p.L(70), Rgb(1.0f, 0.72f, 0.35f, 0.22f));
}

SColour WetFlags(float sx, float sy)
{
    // Flagstones in perspective: courses closer together towards the arcade.
    const float depth = (sy - 540.0f) / 228.0f; // 0 at the arcade, 1 at the front
    const float row = std::sqrt(std::max(depth, 0.0f)) * 7.0f;
    const float across = (sx - 512.0f) / (0.45f + 0.55f * depth);
    const SColour stone =
        dvkfixture::Stone(across + 512.0f, row * 40.0f, Rgb(0.5f, 0.5f, 0.5f), 95.0f, 40.0f, 21u);
    float k = 0.2f + 0.1f * depth;
    SColour c = Rgb(stone.r * k, stone.g * k * 1.03f, stone.b * k * 1.25f);
    // Wet sheen: puddles, and the window's light smeared down the wet stone in front of the chapel.
    const float puddle = SmoothStep(0.58f, 0.66f, Fbm(sx * 0.5f, sy * 2.0f, 140.0f, 4, 41u));
    c = Mix(c, Rgb(0.12f, 0.14f, 0.24f), puddle * 0.7f);
    const float smear = std::exp(-std::fabs(sx - 512.0f) / (60.0f + 70.0f * depth)) *
                        (0.5f + 0.5f * Fbm(sx, sy * 3.0f, 30.0f, 2, 43u));
    c = Mix(c, Rgb(0.95f, 0.62f, 0.3f), smear * (0.25f + 0.35f * puddle) * (1.0f - depth * 0.4f));
    return c;
}

void PaintGround(SPicture& p)
{
    dvkfixture::CCanvas& c = p.canvas;
    c.Fill(CShape::RoundedRect(p.X(-220), p.Y(548), p.X(1250), p.Y(780), 0),
           [&p](float x, float y) { return WetFlags(p.ScreenX(x), p.ScreenY(y)); });
    c.Fill(CShape::RoundedRect(p.X(-220), p.Y(548), p.X(1250), p.Y(556), 0), Rgb(0.04f, 0.04f, 0.07f, 0.7f));
    // The chapel's steps.
    for (int i = 0; i < 2; ++i)
    {
        const float t = 556.0f + 12.0f * float(i), w = 110.0f + 20.0f * float(i);
        const CShape step = CShape::RoundedRect(p.X(512 - w), p.Y(t), p.X(512 + w), p.Y(t + 12), p.L(2));
        c.Fill(step, [&p](float x, float y)
               { return NightStone(p.ScreenX(x), p.ScreenY(y) * 3.0f, 60.0f, 40.0f, 13u, 0.6f); });
        c.Fill(CShape::RoundedRect(p.X(512 - w), p.Y(t), p.X(512 + w), p.Y(t + 2), p.L(1)),
               Rgb(0.7f, 0.55f, 0.4f, 0.5f));
    }
    // The basin: a stone rim round dark water (the reflection and the splashes are drawn over it).
    const CShape rim = CShape::Ellipse(p.X(kBasinX), p.Y(kBasinY), p.L(kBasinRx + 16), p.L(kBasinRy + 12));
    const CShape water = CShape::Ellipse(p.X(kBasinX), p.Y(kBasinY), p.L(kBasinRx), p.L(kBasinRy));
    c.Shadow(rim, 0, p.L(10), p.L(10), 0.6f);
    c.Fill(CShape::RoundedRect(p.X(kBasinX - kBasinRx - 16), p.Y(kBasinY), p.X(kBasinX + kBasinRx + 16),
                               p.Y(kBasinY + 40), 0)
               .Intersect(
                   CShape::Ellipse(p.X(kBasinX), p.Y(kBasinY + 30), p.L(kBasinRx + 16), p.L(kBasinRy + 14))
                       .Union(CShape::RoundedRect(p.X(kBasinX - kBasinRx - 16), p.Y(kBasinY),
                                                  p.X(kBasinX + kBasinRx + 16), p.Y(kBasinY + 30), 0))),
           [&p](float x, float y)
           { return NightStone(p.ScreenX(x), p.ScreenY(y), 46.0f, 22.0f, 17u, 0.2f); });
    c.Fill(rim, [&p](float x, float y)
           { return NightStone(p.ScreenX(x), p.ScreenY(y), 40.0f, 60.0f, 19u, 0.9f); });
    c.Bevel(rim, p.L(6), 0.35f);
    c.Fill(
        water,
        [&p](float x, float y)
        {
            const float sx = p.ScreenX(x), sy = p.ScreenY(y);
            const float ripple = 0.5f + 0.5f * std::sin(sy * 0.9f + 2.0f * Fbm(sx, sy, 40.0f, 2, 51u) * kPi);
            const float far = SmoothStep(kBasinY + kBasinRy, kBasinY - kBasinRy, sy);
            return Rgb(0.04f + 0.04f * ripple, 0.06f + 0.05f * ripple, 0.12f + 0.1f * ripple + 0.08f * far);
        });
    c.Outline(water, p.L(2), Rgb(0.02f, 0.02f, 0.04f, 0.8f));
}

// The iron gate at the right in its arch, and a bench by the basin.
void PaintGateAndBench(SPicture& p)
{
    dvkfixture::CCanvas& c = p.canvas;
    const CShape arch = CShape::RoundedRect(p.X(860), p.Y(300), p.X(1010), p.Y(560), 0)
                            .Union(CShape::Ellipse(p.X(935), p.Y(300), p.L(75), p.L(75)));
    c.Fill(arch.Grown(p.L(18)), [&p](float x, float y)
           { return NightStone(p.ScreenX(x), p.ScreenY(y), 36.0f, 26.0f, 23u, 0.7f); });
    c.Bevel(arch.Grown(p.L(18)), p.L(6), 0.3f);
    c.Fill(arch,
           [&p](float, float y)
           {
               const float sy = p.ScreenY(y);
               return Mix(Rgb(0.1f, 0.12f, 0.22f), Rgb(0.03f, 0.04f, 0.07f), SmoothStep(260.0f, 560.0f, sy));
           });
    for (float bx = 872.0f; bx < 1000.0f; bx += 14.0f)
    {
        c.Fill(CShape::Line({p.X(bx), p.Y(250)}, {p.X(bx), p.Y(556)}, p.L(3.5f)).Intersect(arch),
               Rgb(0.04f, 0.04f, 0.05f));
        c.Fill(CShape::Line({p.X(bx - 1), p.Y(250)}, {p.X(bx - 1), p.Y(556)}, p.L(1)).Intersect(arch),
               Rgb(0.35f, 0.38f, 0.5f, 0.5f));
    }
    for (const float by : {330.0f, 450.0f})
        c.Fill(CShape::RoundedRect(p.X(862), p.Y(by), p.X(1008), p.Y(by + 6), p.L(1)),
               Rgb(0.05f, 0.05f, 0.06f));
    // The bench, its seat wet and catching the moon.
    const CShape seat = CShape::RoundedRect(p.X(730), p.Y(580), p.X(880), p.Y(594), p.L(3));
    for (const float lx : {748.0f, 850.0f})
    {
        const CShape leg = CShape::RoundedRect(p.X(lx), p.Y(594), p.X(lx + 16), p.Y(628), p.L(2));
        c.Shadow(leg, p.L(6), p.L(4), p.L(4), 0.5f);
        c.Fill(leg,
               [&p](float x, float y) { return NightStone(p.ScreenX(x), p.ScreenY(y), 30, 30, 27u, 0.4f); });
    }
    c.Shadow(seat, p.L(6), p.L(10), p.L(8), 0.5f);
    c.Fill(seat,
           [&p](float x, float y) { return NightStone(p.ScreenX(x), p.ScreenY(y), 50, 14, 29u, 1.0f); });
    c.Fill(CShape::RoundedRect(p.X(732), p.Y(580), p.X(878), p.Y(583), p.L(1)),
           Rgb(0.55f, 0.58f, 0.7f, 0.7f));
}

void WriteBackdrop(SOut& out)
{
    SPicture p({-208, 0, 1232, 768}, 1.5f);
    p.canvas.FillAll([&p](float x, float y) { return Sky(p.ScreenX(x), p.ScreenY(y)); });
    PaintArcade(p);
    PaintGround(p);
    PaintChapel(p);
    PaintGateAndBench(p);
    out.Add("garden", p, 0.0f, "MT_TEXTURE_ALPHA_SMOOTH", dvkfixture::EPivot::Centre, true);
}

// ------------------------------------------------------------------ the window and its light

// The stained glass lit from within: diamond panes in lead, a rose at the top, a mullion; `frame` moves
// the candle light behind it.
void PaintWindow(SPicture& p, int frame)
{
    dvkfixture::CCanvas& c = p.canvas;
    const float flicker = 0.88f + 0.12f * std::sin(float(frame) * 2.1f);
    const float hotX = 512.0f + 14.0f * std::sin(float(frame) * 1.7f),
                hotY = 340.0f - 10.0f * float(frame % 2);
    const SColour panes[] = {Rgb(0.85f, 0.12f, 0.1f), Rgb(0.15f, 0.3f, 0.9f), Rgb(0.95f, 0.72f, 0.15f),
                             Rgb(0.2f, 0.65f, 0.3f), Rgb(0.55f, 0.2f, 0.7f)};
    const CShape glass = WindowArch(p, 0);
    c.Fill(glass,
           [&](float x, float y)
           {
               const float sx = p.ScreenX(x), sy = p.ScreenY(y);
               // Diamond lattice cells.
               const float u = (sx - 512.0f) / 19.0f + (sy - 150.0f) / 27.0f;
               const float v = -(sx - 512.0f) / 19.0f + (sy - 150.0f) / 27.0f;
               const int cu = int(std::floor(u)), cv = int(std::floor(v));
               const float hash = Fbm(float(cu) * 3.1f, float(cv) * 5.7f, 1.0f, 1, 61u);
               SColour pane = panes[std::min(4, int(hash * 5.0f))];
               const float rose = std::hypot(sx - 512.0f, sy - 215.0f);
               if (rose < 38.0f)
               {
                   const float petal = std::cos(std::atan2(sy - 215.0f, sx - 512.0f) * 6.0f);
                   pane = rose < 11.0f ? panes[2] : (petal > 0.0f ? panes[0] : panes[1]);
               }
               const float light =
                   flicker * (0.45f + 0.75f * std::exp(-std::hypot(sx - hotX, sy - hotY) / 110.0f));
               const float grain = 0.85f + 0.3f * Fbm(sx * 2, sy * 2, 9.0f, 2, 63u);
               return Rgb(std::min(1.0f, pane.r * light * grain + 0.08f * light),
                          std::min(1.0f, pane.g * light * grain + 0.06f * light),
                          std::min(1.0f, pane.b * light * grain + 0.02f * light));
           });
    // The leading: the lattice, the rose's ring and spokes, the mullion and a transom.
    c.Fill(glass,
           [&p](float x, float y)
           {
               const float sx = p.ScreenX(x), sy = p.ScreenY(y);
               const float u = (sx - 512.0f) / 19.0f + (sy - 150.0f) / 27.0f;
               const float v = -(sx - 512.0f) / 19.0f + (sy - 150.0f) / 27.0f;
               const float du = std::fabs(u - std::round(u)), dv = std::fabs(v - std::round(v));
               const float rose = std::hypot(sx - 512.0f, sy - 215.0f);
               float lead = rose > 40.0f ? 1.0f - SmoothStep(0.03f, 0.07f, std::min(du, dv)) : 0.0f;
               lead = std::max(lead, 1.0f - SmoothStep(1.0f, 2.2f, std::fabs(rose - 38.0f)));
               lead = std::max(lead, 1.0f - SmoothStep(1.0f, 2.2f, std::fabs(rose - 11.0f)));
               if (rose < 38.0f && rose > 11.0f)
               {
                   const float a = std::atan2(sy - 215.0f, sx - 512.0f) * 6.0f / (2 * kPi);
                   lead = std::max(lead, 1.0f - SmoothStep(0.02f, 0.05f, std::fabs(a - std::round(a))));
               }
               if (sy > 255.0f)
                   lead = std::max(lead, 1.0f - SmoothStep(2.0f, 3.0f, std::fabs(sx - 512.0f)));
               lead = std::max(lead, 1.0f - SmoothStep(1.5f, 2.5f, std::fabs(sy - 300.0f)));
               return Rgb(0.06f, 0.05f, 0.05f, std::clamp(lead, 0.0f, 1.0f));
           });
    c.Outline(glass, p.L(3), Rgb(0.08f, 0.07f, 0.07f));
}

void WriteWindow(SOut& out)
{
    const SScreenRect rect{kWinLeft - 4, kWinTop - 4, kWinRight + 4, kWinBottom + 4};
    for (int i = 1; i <= kWindowFrames; ++i)
    {
        SPicture p(rect, 1.0f);
        PaintWindow(p, i);
        char file[32];
        std::snprintf(file, sizeof(file), "r_f_win_%02d.png", i);
        out.ok = WritePicture(out.data, file, p) && out.ok;
        if (i == 1)
            out.Add("window", p, 0.5f, "MT_TEXTURE_ALPHA_SMOOTH");
    }
    // The glow round the window, drawn as an overlay.
    SPicture glow({kWinLeft - 110, kWinTop - 110, kWinRight + 110, kWinBottom + 90}, 2.0f);
    glow.canvas.Glow(WindowArch(glow, 0), glow.L(100), Rgb(1.0f, 0.7f, 0.35f, 0.7f), glow.L(40));
    out.Add("winglow", glow, 0.55f, "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    // The rays falling from the window through the rain onto the court.
    SPicture rays({300, 230, 740, 720}, 2.0f);
    rays.canvas.FillAll(
        [&rays](float x, float y)
        {
            const float sx = rays.ScreenX(x), sy = rays.ScreenY(y);
            float a = 0.0f;
            for (int i = 0; i < 5; ++i)
            {
                const float fromX = 470.0f + 21.0f * float(i), spreadX = -110.0f + 55.0f * float(i);
                a += 0.35f * dvkfixture::Beam(sx, sy, {fromX, 300.0f}, {spreadX * 0.9f, 420.0f},
                                              26.0f + 4.0f * float(i % 2));
            }
            const float fade = SmoothStep(300.0f, 360.0f, sy) * (1.0f - SmoothStep(560.0f, 700.0f, sy));
            const float dust = 0.75f + 0.25f * Fbm(sx, sy, 25.0f, 2, 71u);
            return Rgb(1.0f, 0.78f, 0.45f, std::min(0.6f, a * fade * dust));
        });
    // The beams fan out from the window: drawn over their hull.
    out.AddCut("rays", rays, 0.6f, "MT_TEXTURE_ALPHA_SMOOTH",
               {HullCut(rays, [](float, float) { return true; })});
    // The window mirrored in the basin: its colours in a wavering column, fading with depth.
    SPicture refl({kBasinX - 64, kBasinY - 36, kBasinX + 64, kBasinY + 40}, 1.0f);
    refl.canvas.FillAll(
        [&refl](float x, float y)
        {
            const float sx = refl.ScreenX(x), sy = refl.ScreenY(y);
            const float across = std::fabs(sx - kBasinX) / 64.0f;
            const float down = (sy - (kBasinY - 36)) / 76.0f;
            const float band = std::sin(sy * 0.7f) * 0.5f + 0.5f;
            const SColour glass =
                Mix(Rgb(0.95f, 0.6f, 0.2f), Rgb(0.8f, 0.2f, 0.25f), SmoothStep(0.2f, 0.8f, across));
            const float a = (1.0f - SmoothStep(0.55f, 1.0f, across)) * (1.0f - down) * (0.45f + 0.4f * band);
            return Rgb(glass.r, glass.g, glass.b, std::clamp(a, 0.0f, 1.0f));
        });
    out.ok = WritePicture(out.data, "r_f_refl.png", refl) && out.ok;
    dvkfixture::SQuadStyle style;
    style.texture = "Roliki/r_f_refl.png";
    style.renderSeting = "MT_TEXTURE_ALPHA_SMOOTH";
    style.pivot = dvkfixture::EPivot::TopEdge;
    out.models.AddGrid("refl", refl.rect, 0.7f, style, 4, 8);
}

// ------------------------------------------------------------------ the yew, the moth, the rain's drops

void WriteYew(SOut& out)
{
    // Hinged at its foot, so that its sway bends the crown.
    SPicture p({20, 70, 340, 640}, 1.0f);
    dvkfixture::CCanvas& c = p.canvas;
    const CShape trunk = CShape::Polygon({{p.X(160), p.Y(640)},
                                          {p.X(170), p.Y(420)},
                                          {p.X(178), p.Y(300)},
                                          {p.X(192), p.Y(300)},
                                          {p.X(196), p.Y(420)},
                                          {p.X(208), p.Y(640)}});
    c.Fill(trunk,
           [&p](float x, float y)
           {
               const float sx = p.ScreenX(x), sy = p.ScreenY(y);
               const float bark = Fbm(sx * 3.0f, sy * 0.4f, 14.0f, 3, 81u);
               const float lit = SmoothStep(200.0f, 165.0f, sx);
               const float k = 0.08f + 0.1f * bark + 0.08f * lit;
               return Rgb(k * 1.1f, k * 0.9f, k * 0.85f);
           });
    // The crown: a tall round yew of leaf clusters, moonlit at its top right, dark within.
    const float crownCx = 185.0f, crownTop = 90.0f, crownBottom = 520.0f;
    c.FillAll(
        [&](float x, float y)
        {
            const float sx = p.ScreenX(x), sy = p.ScreenY(y);
            const float t = (sy - crownTop) / (crownBottom - crownTop);
            if (t < 0.0f || t > 1.0f)
                return Rgb(0, 0, 0, 0);
            const float halfWidth = 145.0f * std::sin(std::min(1.0f, t * 1.15f) * kPi * 0.92f + 0.1f);
            const float dx = std::fabs(sx - crownCx) / std::max(halfWidth, 1.0f);
            const float clumps = Fbm(sx, sy, 26.0f, 4, 83u);
            const float edge = dx + 0.35f * (clumps - 0.5f) * 2.0f;
            const float cover = 1.0f - SmoothStep(0.82f, 0.92f, edge);
            if (cover <= 0.0f)
                return Rgb(0, 0, 0, 0);
            const float leaves = Fbm(sx * 2.0f, sy * 2.0f, 7.0f, 2, 85u);
            const float moon =
                std::clamp(0.5f + (sx - crownCx) / 300.0f - t * 0.6f + (clumps - 0.5f), 0.0f, 1.0f);
            const float k = 0.05f + 0.12f * leaves + 0.22f * moon * leaves;
            // Rain on the needles catches the moon in small glints.
            const float glint = leaves > 0.78f && moon > 0.45f ? 0.3f : 0.0f;
            return Rgb(k * 0.55f + glint * 0.6f, k * 0.95f + glint * 0.65f, k * 0.75f + glint * 0.8f, cover);
        });
    out.Add("yew", p, 0.8f, "MT_TEXTURE_ALPHA_SMOOTH", dvkfixture::EPivot::BottomEdge);
}

void WriteMoth(SOut& out)
{
    for (int i = 1; i <= kMothFrames; ++i)
    {
        SPicture p({0, 0, 56, 44}, 0.5f);
        PaintMoth(p, 28, 24, 50, 0.2f + 0.8f * std::fabs(std::cos(float(i - 1) * kPi / kMothFrames)));
        char name[16];
        std::snprintf(name, sizeof(name), "moth%02d", i);
        out.Add(name, p, 1.5f, "MT_TEXTURE_ALPHA_SMOOTH");
    }
}

void WriteDrop(SOut& out)
{
    // A splash: a bright ring and its centre, white (the particles tint it).
    SPicture p({0, 0, 32, 32}, 1.0f);
    p.canvas.FillAll(
        [](float x, float y)
        {
            const float d = std::hypot(x - 16.0f, (y - 16.0f) * 1.6f);
            const float ring = std::max(0.0f, 1.0f - std::fabs(d - 10.0f) / 2.5f);
            const float core = std::max(0.0f, 1.0f - d / 4.0f);
            return Rgb(0.85f, 0.9f, 1.0f, std::min(1.0f, ring * 0.9f + core));
        });
    out.ok = WritePicture(out.data, "r_f_drop.png", p) && out.ok;
}

// Leaves of ivy hanging into the picture's top corners and a dark clump at the bottom left: the shot is
// seen from under the arcade.
void WriteFront(SOut& out)
{
    SPicture p({-208, 0, 1232, 768}, 2.0f);
    dvkfixture::CCanvas& c = p.canvas;
    c.FillAll(
        [&p](float x, float y)
        {
            const float sx = p.ScreenX(x), sy = p.ScreenY(y);
            const float leaves = Fbm(sx, sy, 34.0f, 4, 91u);
            const float cornerL = std::hypot((sx + 60.0f) / 260.0f, sy / 150.0f);
            const float cornerR = std::hypot((sx - 1100.0f) / 230.0f, sy / 120.0f);
            const float bush = std::hypot((sx + 80.0f) / 300.0f, (sy - 790.0f) / 150.0f);
            const float near = std::min({cornerL, cornerR, bush});
            const float cover = 1.0f - SmoothStep(0.85f, 1.0f, near + 0.45f * (leaves - 0.5f));
            if (cover <= 0.0f)
                return Rgb(0, 0, 0, 0);
            const float lit = Fbm(sx * 2.0f, sy * 2.0f, 8.0f, 2, 93u);
            const float k = 0.03f + 0.08f * lit;
            return Rgb(k * 0.7f, k * 1.1f, k * 0.8f, cover);
        });
    // Three leafy corners over a clear middle: each drawn over its own hull.
    out.AddCut("front", p, 2.0f, "MT_TEXTURE_ALPHA_SMOOTH",
               {HullCut(p, [](float x, float y) { return x < 512.0f && y < 384.0f; }),
                HullCut(p, [](float x, float) { return x >= 512.0f; }),
                HullCut(p, [](float x, float y) { return x < 512.0f && y >= 384.0f; })});
}

// ------------------------------------------------------------------ the lantern's turning light

void WriteBeacon(SOut& out)
{
    // Centred on the lantern's flame (512 412) so that the hand-scripted shot turns them about it.
    SPicture beams({-88, -188, 1112, 1012}, 4.0f);
    beams.canvas.FillAll(
        [&beams](float x, float y)
        {
            const float dx = beams.ScreenX(x) - 512.0f, dy = beams.ScreenY(y) - 412.0f;
            const float d = std::hypot(dx, dy), a = std::atan2(dy, dx);
            const float cone =
                std::pow(std::max(0.0f, std::cos(a)), 24.0f) + std::pow(std::max(0.0f, -std::cos(a)), 24.0f);
            const float fall = std::exp(-d / 360.0f) * SmoothStep(10.0f, 40.0f, d);
            return Rgb(1.0f, 0.85f, 0.55f, std::min(1.0f, 0.8f * cone * fall));
        });
    // The beams leave most of the square clear, and it turns over the whole screen: only the two wedges
    // they light are drawn.
    constexpr float kBehind = 24.0f;
    out.AddCut("migalka", beams, 1.45f, "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY",
               BowTie(beams.rect, 512.0f, 412.0f, kBehind, BowTieSlope(beams, 512.0f, 412.0f, kBehind)));
    SPicture glow({212, 112, 812, 712}, 4.0f);
    glow.canvas.FillAll(
        [&glow](float x, float y)
        {
            const float dx = glow.ScreenX(x) - 512.0f, dy = glow.ScreenY(y) - 412.0f;
            const float d = std::hypot(dx, dy) / 300.0f, a = std::atan2(dy, dx);
            const float lobes = 0.8f + 0.2f * std::cos(a * 3.0f);
            return Rgb(1.0f, 0.7f, 0.35f, 0.55f * std::pow(std::max(0.0f, 1.0f - d), 2.0f) * lobes);
        });
    // Round, turning: drawn over the polygon about its disc that shows, not its square.
    out.AddCut("zasvet", glow, 1.44f, "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY",
               {RoundCut(glow, 512.0f, 412.0f, 16)});
    SPicture star({452, 352, 572, 472}, 1.0f);
    star.canvas.FillAll(
        [](float x, float y)
        {
            const float dx = std::fabs(x - 60.0f), dy = std::fabs(y - 60.0f);
            const float ray = std::max(0.0f, 1.0f - dx / 58.0f) * std::max(0.0f, 1.0f - dy / 3.0f) +
                              std::max(0.0f, 1.0f - dy / 58.0f) * std::max(0.0f, 1.0f - dx / 3.0f);
            const float core = std::max(0.0f, 1.0f - std::hypot(dx, dy) / 16.0f);
            return Rgb(1.0f, 0.95f, 0.8f, std::min(1.0f, ray + core * core));
        });
    out.Add("s_zasvet", star, 1.46f, "MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
}

// ------------------------------------------------------------------ points and shots

void WritePoints(SOut& out)
{
    dvkfixture::CModelFileBuilder points;
    // The moth's path: in from the left under the arcade, a loop past the lit window, out to the right
    // towards the hills; its height (y) sets its scale.
    std::vector<dvkfixture::SPoint3> moth;
    const float path[][2] = {{-40, 470}, {90, 430},  {210, 380}, {320, 330}, {400, 270}, {450, 220},
                             {560, 190}, {640, 230}, {700, 200}, {790, 150}, {900, 120}, {1080, 90}};
    for (size_t i = 0; i < std::size(path); ++i)
        moth.push_back({path[i][0] - 512.0f, 4.0f + 3.0f * std::sin(float(i) * 0.8f), 384.0f - path[i][1]});
    points.AddPoints("moth", moth);
    // Where the drops splash: on the basin's water and on the puddles of the court (the height sets the
    // splash's size).
    std::vector<dvkfixture::SPoint3> drops;
    for (int i = 0; i < 60; ++i)
    {
        const float a = float(i) * 2.39996f, r = std::sqrt(float(i % 30) / 30.0f) * 0.9f;
        const bool basin = i < 40;
        const float px = basin ? kBasinX + std::cos(a) * r * kBasinRx : 120.0f + float(i - 40) * 42.0f;
        const float py = basin ? kBasinY + std::sin(a) * r * kBasinRy : 720.0f - float((i * 37) % 50);
        drops.push_back({px - 512.0f, 18.0f + float(i % 5) * 3.0f, 384.0f - py});
    }
    points.AddPoints("pena", drops);
    if (!points.Write(out.data / "Models" / "Rolik_Final.DVKP"))
        out.ok = false;
}

const char* const kGardenShot = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/rolikgen: the close's first shot (hand-scripted 02_06). The garden at night in the
     rain: the mended window shines, the yew sways, drops splash on the basin, the moth flies through. -->
<Cadr Time="5" FadeIn="0.8" FadeOut="0.5" InitColor="FF000000" EndColor="FF000000">
  <RenderObject>
    <Object Type="Z" Model="z_off" Value="0"/>
    <Object Type="Static" NameModel="garden" File="Rolik_Final.DVKM"/>
    <Object Type="AnimTextureLoop" NameModel="F_window" File="Data\Models\Rolik_Final.DVKM">
      <Properties NameModel="window" CountKadr="4" CountKadrSek="7" TextreName="Roliki\r_f_win_"
                  TextreName2=".png"/>
    </Object>
    <Object Type="Static" NameModel="winglow" File="Rolik_Final.DVKM" Render="Overlay"/>
    <Object Type="Object" Model="F_rays">
      <Properties SubType="LUCHI" File="Data\Models\Rolik_Final.DVKM" NameModel="rays" Time1="0.5"
                  Time2="1.3" Alpha1="0.55" Alpha2="1" Alpha1Overlay="0.05" Alpha2Overlay="0.35"/>
    </Object>
    <Object Type="Object" Model="F_refl">
      <Properties SubType="OTRAGENIE" File="Data\Models\Rolik_Final.DVKM" NameModel="refl" Amplituda="4"
                  Skorost="5" Alpha="0.85"/>
    </Object>
    <Object Type="ShineZ" NameModel="P_Pena">
      <Properties Texture="Roliki\r_f_drop.png" T="0.45" dtMin="0.01" dtRand="0.04" Size="34" Alpha="0.8"
                  rotation="0" SplineFile="Data\Models\Rolik_Final.DVKP" Spline="pena"/>
    </Object>
    <Object Type="Tree" NameModel="F_yew" File="Data\Models\Rolik_Final.DVKM">
      <Properties NameModel="yew" Amplituda="2.5" Chastota="1.7" dAlpha="0"/>
    </Object>
    <Object Type="Object" Model="F_moth">
      <Properties SubType="MOVE_SPLINE">
        <Model Model="moth" FileModel="Data\Models\Rolik_Final.DVKM" CountKadr="4" TimeAnim="0.28"/>
        <Move TimeMove="0.38" Rand="0" Loop="0" MinScale="0.85" MaxScale="1.15" TimeStop1="2" TimeStop2="3"/>
      </Properties>
    </Object>
    <Object Type="Object" Model="F_rain">
      <Properties SubType="RAIN" Texture="Rain.tga" T="0.9" dt="0.004" VzMin="-900" VzMax="-1300" VxMin="-70"
                  VxMax="10" Size="9" Alpha="0.5" Xmin="-740" Xmax="760"/>
    </Object>
    <Object Type="Static" NameModel="front" File="Rolik_Final.DVKM"/>
  </RenderObject>
  <Actions/>
  <Texts>
    <Text key="final_1" Start="0.6" Length="4" Fade="0.4"/>
  </Texts>
</Cadr>
)";

const char* const kBeaconShot = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/rolikgen: the close's second shot (hand-scripted 11_05). The lantern on the hill is
     lit again; its light turns over the night. -->
<Cadr Time="3.5" FadeIn="0.5" FadeOut="0.5" InitColor="FF000000" EndColor="FF000000">
  <RenderObject>
    <Object Type="Static" NameModel="I_fon" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_stars" File="Rolik_Intro.DVKM" Render="Overlay"/>
    <Object Type="Static" NameModel="I_moon" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_mist" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_hill" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="zasvet" File="Rolik_Final.DVKM" Render="Overlay"/>
    <Object Type="Static" NameModel="migalka" File="Rolik_Final.DVKM" Render="Overlay"/>
    <Object Type="Static" NameModel="I_lantern" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="I_flame_2" File="Rolik_Intro.DVKM"/>
    <Object Type="Static" NameModel="s_zasvet" File="Rolik_Final.DVKM" Render="Overlay"/>
  </RenderObject>
  <Actions>
    <Action Type="2PointMoveTexture" Model="I_mist" FromX="0" ToX="0.08" ampX="0.004" ampY="0.003"
            shakeSpeed="1" Start="0" Length="3.5" Easing="0"/>
  </Actions>
  <Texts>
    <Text key="final_3" Start="0.4" Length="2.8" Fade="0.4"/>
  </Texts>
</Cadr>
)";

bool WriteText(const fs::path& path, const char* text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (file)
        return true;
    std::fprintf(stderr, "rolikgen: cannot write %s\n", path.string().c_str());
    return false;
}

} // namespace

bool WriteFinalShots(const fs::path& data)
{
    SOut out;
    out.data = data;
    WriteBackdrop(out);
    WriteWindow(out);
    WriteYew(out);
    WriteMoth(out);
    WriteDrop(out);
    WriteFront(out);
    WriteBeacon(out);
    WritePoints(out);
    if (!out.models.Write(data / "Models" / kModels))
    {
        std::fprintf(stderr, "rolikgen: cannot write %s\n", kModels);
        out.ok = false;
    }
    out.ok = WriteText(data / "Roliki" / "Final_0206.xml", kGardenShot) && out.ok;
    out.ok = WriteText(data / "Roliki" / "Final_1105.xml", kBeaconShot) && out.ok;
    return out.ok;
}

} // namespace rolik
