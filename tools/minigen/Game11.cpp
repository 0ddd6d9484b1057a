// Game 11, the brook stones: per stage a channel network of straight channels between junctions, from
// the spring to the five outlets, written as the stage's polylines "splineNN" (each channel cut into
// one or more polylines so the stage has its count, points 12 units apart or less, so a node lies within
// 4 units of each outlet and the spring), stone spots "tochka_NN_T" on nodes in the channels' middles,
// the stones in a tray at the right edge, and the pictures of the channels. The generator builds each
// network with the game's merging rule and searches the smallest set of spots whose stones leave only
// the middle outlet reachable; the script lays those stones, then waits for the water and the slide.
#include "Boards.h"
#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

struct SPoint
{
    float x, z; // world units
};

struct SDesign
{
    int polylines, spots, stones;
    // 0 the spring, 1-5 the outlets, then the junctions.
    std::vector<SPoint> keys;
    std::vector<std::pair<int, int>> channels;
    std::vector<int> spotChannels; // the channel whose middle holds each spot, in spot order
};

const SDesign kDesigns[3] = {
    {27,
     13,
     3,
     {{-3, 384},
      {-512, -270},
      {-512, -413},
      {-2, -640},
      {512, -237},
      {512, -426},
      {0, 220},
      {-260, 60},
      {260, 60},
      {0, -80},
      {-300, -200},
      {300, -200}},
     {{0, 6},
      {6, 7},
      {6, 8},
      {6, 9},
      {7, 10},
      {8, 11},
      {10, 1},
      {10, 2},
      {11, 4},
      {11, 5},
      {9, 3},
      {7, 9},
      {9, 10}},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {45,
     16,
     6,
     {{-2, 382},
      {-512, -281},
      {-512, -456},
      {-4, -640},
      {512, -272},
      {512, -443},
      {0, 240},
      {-220, 120},
      {220, 120},
      {0, 40},
      {-350, -60},
      {350, -60},
      {0, -200},
      {-380, -250},
      {380, -250},
      {0, -330}},
     {{0, 6},  {6, 7},   {6, 8},  {6, 9},   {7, 9},  {8, 9},  {7, 10},  {8, 11}, {9, 12},  {10, 12}, {11, 12},
      {10, 1}, {10, 13}, {11, 4}, {11, 14}, {13, 2}, {14, 5}, {12, 15}, {15, 3}, {13, 15}, {14, 15}},
     {1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20}},
    {50,
     20,
     9,
     {{-4, 383},
      {-512, -280},
      {-180, -385},
      {-4, -384},
      {178, -384},
      {512, -275},
      {0, 250},
      {-200, 150},
      {200, 150},
      {0, 80},
      {-380, 20},
      {380, 20},
      {0, -100},
      {-250, -200},
      {250, -200},
      {0, -260},
      {-120, -300},
      {120, -300}},
     {{0, 6},  {6, 7},   {6, 8},   {6, 9},   {7, 9},   {8, 9},   {7, 10},  {8, 11},  {10, 1},
      {11, 5}, {10, 13}, {11, 14}, {9, 12},  {12, 13}, {12, 14}, {12, 15}, {13, 16}, {14, 17},
      {16, 2}, {17, 4},  {15, 3},  {16, 15}, {17, 15}, {7, 13},  {8, 14}},
     {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16, 17, 18, 19, 21, 22, 23, 24}},
};

SClick ToScreen(SPoint p)
{
    return {512.0f + p.x, 384.0f - p.z};
}

// The points of each channel from its first key to its second.
std::vector<SPoint> ChannelPoints(const SDesign& d, int channel)
{
    const SPoint a = d.keys[size_t(d.channels[size_t(channel)].first)];
    const SPoint b = d.keys[size_t(d.channels[size_t(channel)].second)];
    const int n = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.z - a.z) / 12.0f)));
    std::vector<SPoint> points;
    for (int i = 0; i <= n; ++i)
    {
        const float f = float(i) / float(n);
        points.push_back({a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f});
    }
    return points;
}

// The polylines: every channel, the longest ones cut into more pieces until the count is reached.
std::vector<std::vector<SPoint>> Polylines(const SDesign& d)
{
    std::vector<int> pieces(d.channels.size(), 1);
    std::vector<std::vector<SPoint>> channels;
    for (size_t c = 0; c < d.channels.size(); ++c)
        channels.push_back(ChannelPoints(d, int(c)));
    for (int extra = d.polylines - int(d.channels.size()); extra > 0; --extra)
    {
        size_t best = 0;
        for (size_t c = 1; c < channels.size(); ++c)
            if (float(channels[c].size()) / float(pieces[c] + 1) >
                float(channels[best].size()) / float(pieces[best] + 1))
                best = c;
        ++pieces[best];
    }
    std::vector<std::vector<SPoint>> lines;
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const size_t n = channels[c].size() - 1;
        for (int p = 0; p < pieces[c]; ++p)
        {
            const size_t from = n * size_t(p) / size_t(pieces[c]), to = n * size_t(p + 1) / size_t(pieces[c]);
            lines.emplace_back(channels[c].begin() + long(from), channels[c].begin() + long(to) + 1);
        }
    }
    return lines;
}

// The network as the game builds it: a point within 4 of a node is that node.
struct SGraph
{
    std::vector<SPoint> nodes;
    std::vector<std::vector<int>> links;
    int spring = -1;
    int outlets[5] = {-1, -1, -1, -1, -1};
    bool refused = false;
};

bool Near(SPoint a, SPoint b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z) < 16.0f;
}

SGraph Build(const SDesign& d, const std::vector<std::vector<SPoint>>& lines)
{
    SGraph g;
    auto link = [&](int a, int b)
    {
        if (a < 0 || b < 0)
            return;
        if (g.links[size_t(a)].size() >= 5 || g.links[size_t(b)].size() >= 5)
        {
            g.refused = true;
            return;
        }
        g.links[size_t(a)].push_back(b);
        g.links[size_t(b)].push_back(a);
    };
    for (const auto& line : lines)
    {
        int previous = -1;
        for (SPoint p : line)
        {
            int found = -1;
            for (size_t i = 0; i < g.nodes.size() && found < 0; ++i)
                if (Near(g.nodes[i], p))
                    found = int(i);
            if (found >= 0)
            {
                if (found != previous)
                {
                    link(previous, found);
                    previous = found;
                }
                continue;
            }
            g.nodes.push_back(p);
            g.links.emplace_back();
            const int index = int(g.nodes.size()) - 1;
            link(previous, index);
            for (int o = 0; o < 5; ++o)
                if (Near(p, d.keys[size_t(o + 1)]))
                    g.outlets[o] = index;
            if (Near(p, d.keys[0]))
                g.spring = index;
            previous = index;
        }
    }
    return g;
}

// The nodes the water reaches from the spring past the closed ones, and the deepest of them.
std::vector<int> Reach(const SGraph& g, const std::vector<bool>& closed)
{
    std::vector<int> depth(g.nodes.size(), -1);
    std::deque<int> open{g.spring};
    depth[size_t(g.spring)] = 0;
    while (!open.empty())
    {
        const int n = open.front();
        open.pop_front();
        for (int next : g.links[size_t(n)])
            if (depth[size_t(next)] < 0 && !closed[size_t(next)])
            {
                depth[size_t(next)] = depth[size_t(n)] + 1;
                open.push_back(next);
            }
    }
    return depth;
}

bool Solves(const SGraph& g, const std::vector<bool>& closed)
{
    const std::vector<int> depth = Reach(g, closed);
    for (int o = 0; o < 5; ++o)
        if ((depth[size_t(g.outlets[o])] >= 0) != (o == 2))
            return false;
    return true;
}

// The smallest set of spots (at most the stage's stones) that solves the stage.
std::vector<int> SolvingSpots(const SGraph& g, const std::vector<int>& spots, int stones)
{
    std::vector<int> chosen;
    std::vector<bool> closed(g.nodes.size(), false);
    std::function<bool(size_t, int)> pick = [&](size_t from, int left) -> bool
    {
        if (left == 0)
            return Solves(g, closed);
        for (size_t i = from; i < spots.size(); ++i)
        {
            closed[size_t(spots[i])] = true;
            chosen.push_back(int(i));
            if (pick(i + 1, left - 1))
                return true;
            chosen.pop_back();
            closed[size_t(spots[i])] = false;
        }
        return false;
    };
    for (int k = 1; k <= stones; ++k)
        if (pick(0, k))
            return chosen;
    return {};
}

SClick StoneHome(int i)
{
    return {982.0f, 60.0f + 44.0f * float(i)};
}

// The distance from a screen point to the nearest channel's middle line.
float ChannelDistance(const SDesign& d, float px, float py)
{
    float best = 1e9f;
    for (const auto& [a, b] : d.channels)
    {
        const SClick p = ToScreen(d.keys[size_t(a)]), q = ToScreen(d.keys[size_t(b)]);
        const float vx = q.x - p.x, vy = q.y - p.y, len2 = vx * vx + vy * vy;
        const float t = std::clamp(((px - p.x) * vx + (py - p.y) * vy) / len2, 0.0f, 1.0f);
        best = std::min(best, std::hypot(px - p.x - vx * t, py - p.y - vy * t));
    }
    return best;
}

// A meadow with the dry brook beds dug into it: the grass in patches and tufts, the beds of sand and
// pebbles between earth banks (the bank towards the light in shade, the far one lit), a ring of
// pebbles round each stone spot, and the wooden box of the stones at the right edge.
std::string StagePicture(int stage, const SDesign& d, const std::vector<SPoint>& spotPoints)
{
    CCanvas canvas(1024, 768);
    const uint32_t seed = uint32_t(140 + 10 * stage);
    constexpr float kBed = 9.0f, kBank = 14.0f;
    canvas.FillAll(
        [&](float x, float y)
        {
            const float dist = ChannelDistance(d, x, y);
            const float patch = dvkfixture::Fbm(x, y, 110.0f, 4, seed);
            const float tuft = dvkfixture::ValueNoise(x * 0.4f, y * 0.13f, seed + 1);
            SColour grass = Shaded(dvkfixture::FromArgb(0xFF4E7A2E), 0.7f + 0.45f * patch + 0.16f * tuft);
            const float clover =
                dvkfixture::SmoothStep(0.62f, 0.72f, dvkfixture::Fbm(x, y, 40.0f, 3, seed + 2));
            grass = dvkfixture::Mix(grass, dvkfixture::FromArgb(0xFF6A8A34), 0.4f * clover);
            // Darker tufts of longer grass.
            const float tall =
                dvkfixture::SmoothStep(0.55f, 0.75f, dvkfixture::Fbm(x * 1.5f, y * 0.6f, 24.0f, 3, seed + 3));
            grass = Shaded(grass, 1.0f - 0.22f * tall);
            if (dist > kBank + 3.0f)
                return grass;
            // The slope of the ground about the bed, from the distance's gradient.
            const float gx = ChannelDistance(d, x + 1.0f, y) - ChannelDistance(d, x - 1.0f, y);
            const float gy = ChannelDistance(d, x, y + 1.0f) - ChannelDistance(d, x, y - 1.0f);
            const float facing = -(gx * -0.7071f + gy * -0.7071f) * 0.5f; // > 0: the bank faces the light
            const SColour earth =
                Shaded(dvkfixture::FromArgb(0xFF5C4430),
                       0.85f + 0.3f * dvkfixture::Fbm(x, y, 12.0f, 2, seed + 4) + 0.45f * facing);
            if (dist > kBed)
            {
                const float t = dvkfixture::SmoothStep(kBank, kBank + 3.0f, dist);
                return dvkfixture::Mix(earth, grass, t);
            }
            const float pebble = dvkfixture::ValueNoise(x * 0.3f, y * 0.3f, seed + 5);
            const float depth = 1.0f - dist / kBed; // 1 in the middle
            SColour bed = Shaded(dvkfixture::FromArgb(0xFFA08C6C),
                                 0.8f + 0.2f * depth + 0.15f * dvkfixture::Fbm(x, y, 8.0f, 2, seed + 6));
            bed = dvkfixture::Mix(bed, Shaded(dvkfixture::FromArgb(0xFF8A8A86), 0.8f + 0.5f * pebble),
                                  dvkfixture::SmoothStep(0.6f, 0.7f, pebble));
            // The bank's shadow falls into the bed on the side towards the light.
            return Shaded(bed, 1.0f - 0.3f * std::max(0.0f, -facing) * (1.0f - depth));
        });
    // The spots: a ring of pebbles round the narrows where a stone fits.
    for (size_t k = 0; k < spotPoints.size(); ++k)
    {
        const SClick c = ToScreen(spotPoints[k]);
        for (int i = 0; i < 9; ++i)
        {
            const float a = float(i) / 9.0f * 6.2832f + float(k);
            const float r = 3.0f + float(paint::Hash(uint32_t(k), uint32_t(i)) % 3u);
            const CShape pebble =
                CShape::Ellipse(c.x + 15.0f * std::cos(a), c.y + 15.0f * std::sin(a), r + 1.0f, r);
            Raised(canvas, pebble, RockOf(0xFFB0A894, uint32_t(k * 9 + size_t(i))), 1.5f, 2.0f, 0.5f);
        }
    }
    // The box of stones.
    const float bottom = StoneHome(kDesigns[stage].stones - 1).y + 30.0f;
    Raised(canvas, CShape::RoundedRect(952, 28, 1014, bottom, 4), PlanksOf(0xFF7A5434, 31.0f, true, seed + 7),
           4.0f, 10.0f, 0.6f);
    Sunken(canvas, CShape::RoundedRect(958, 34, 1008, bottom - 6, 3), WoodOf(0xFF5A3C24, true, seed + 8),
           5.0f, 0.8f);
    Vignette(canvas, 0.4f);
    Noise(canvas, 0.006f, seed + 9);
    return Save("mg11_back_0" + std::to_string(stage + 1), canvas);
}

// A river stone, round and worn, lit from the top left.
std::string PaintStone()
{
    CCanvas canvas(64, 56);
    const CShape stone = CShape::Ellipse(31, 27, 28, 23);
    canvas.Shadow(stone, 2, 3, 3, 0.5f);
    canvas.Fill(stone,
                [&](float x, float y)
                {
                    const SColour rock = boards::Rock(x, y, 0xFF8C8880, 150);
                    return Shaded(rock,
                                  0.65f + 0.45f * dvkfixture::SphereLight((x - 31) / 28, (y - 27) / 23));
                });
    Highlight(canvas, 22, 17, 9, 5, 0.25f);
    return Save("mg11_kamen", canvas);
}

// The spring: a semicircle of stones round the source, the water welling in it.
std::string PaintSpring()
{
    CCanvas canvas(136, 72);
    const CShape basin = CShape::Ellipse(68, 30, 50, 26);
    for (int i = 0; i < 11; ++i)
    {
        const float a = 3.1416f * (1.0f - float(i) / 10.0f);
        const CShape stone = CShape::Ellipse(68 + 58 * std::cos(a), 30 - 30 * std::sin(a) + 8, 13, 10);
        Raised(canvas, stone, RockOf(0xFF9A948A, uint32_t(160 + i)), 3.0f, 3.0f, 0.5f);
    }
    canvas.Fill(basin,
                [](float x, float y)
                {
                    const float ripple = 0.5f + 0.5f * std::sin(std::hypot(x - 68, (y - 30) * 1.8f) * 0.5f);
                    return Shaded(dvkfixture::FromArgb(0xFF2E6AA8), 0.8f + 0.35f * ripple);
                });
    canvas.Bevel(basin, 6.0f, -0.5f);
    Highlight(canvas, 52, 22, 14, 5, 0.35f);
    return Save("mg11_verh", canvas);
}

// The outlets: the mill pond's barrel (the one the water must reach) and the clay pots of the fields.
std::string PaintOutlet(bool target)
{
    CCanvas canvas(56, 56);
    const CShape rim = CShape::Ellipse(28, 28, 25, 25);
    Raised(canvas, rim, target ? WoodOf(0xFF7A5430, true, 170) : RockOf(0xFFB0603A, 171), 4.0f, 3.0f, 0.5f);
    const CShape inside = CShape::Ellipse(28, 28, 17, 17);
    if (target)
    {
        Sunken(canvas, inside, Flat(0xFF2A64A8), 4.0f, 1.0f);
        Highlight(canvas, 22, 22, 6, 3, 0.4f);
        for (float a : {0.4f, 2.5f, 4.6f})
            canvas.Fill(CShape::Line({28 + 20 * std::cos(a), 28 + 20 * std::sin(a)},
                                     {28 + 25 * std::cos(a), 28 + 25 * std::sin(a)}, 3.0f),
                        MetalOf(0xFF505458, 172));
    }
    else
        Sunken(canvas, inside, RockOf(0xFF4A3020, 173), 4.0f, 0.8f);
    return Save(target ? "mg11_niz" : "mg11_stop", canvas);
}

} // namespace

void WriteGame11()
{
    std::string script = "# Written by tools/minigen: stones that dam MiniGame11's three stages.\n";
    int frame = 10;
    // The water: a soft blue drop with a bright glint; the drops at the nodes merge into a stream.
    CCanvas drop(16, 16);
    drop.FillAll(
        [](float x, float y)
        {
            const float d = std::hypot(x - 8.0f, y - 8.0f) / 8.0f;
            const float glint = std::exp(-std::pow(std::hypot(x - 6.0f, y - 6.0f) / 2.0f, 2.0f));
            return SColour{0.25f + 0.7f * glint, 0.55f + 0.4f * glint, 0.95f,
                           std::clamp(1.0f - d * d, 0.0f, 1.0f)};
        });
    const std::string particle = Save("mg11_particle", drop);
    const std::string stoneTexture = PaintStone(), springTexture = PaintSpring();
    const std::string outletTextures[2] = {PaintOutlet(false), PaintOutlet(true)};
    for (int s = 0; s < 3; ++s)
    {
        const SDesign& d = kDesigns[size_t(s)];
        const std::vector<std::vector<SPoint>> lines = Polylines(d);
        const SGraph g = Build(d, lines);
        std::vector<SPoint> spotPoints;
        std::vector<int> spotNodes;
        for (int c : d.spotChannels)
        {
            // The middle point, moved up the channel while it lies under the buttons' row.
            const std::vector<SPoint> points = ChannelPoints(d, c);
            size_t at = points.size() / 2;
            const int up = points.front().z > points.back().z ? -1 : 1;
            while (ToScreen(points[at]).y > 690.0f && at > 1 && at + 2 < points.size())
                at = size_t(long(at) + up);
            const SPoint middle = points[at];
            spotPoints.push_back(middle);
            for (size_t i = 0; i < g.nodes.size(); ++i)
                if (Near(g.nodes[i], middle))
                {
                    spotNodes.push_back(int(i));
                    break;
                }
        }
        const bool whole =
            g.spring >= 0 && std::find(std::begin(g.outlets), std::end(g.outlets), -1) == std::end(g.outlets);
        const std::vector<int> solution = whole && !g.refused && int(spotNodes.size()) == d.spots
                                              ? SolvingSpots(g, spotNodes, d.stones)
                                              : std::vector<int>{};
        if (solution.empty() || int(lines.size()) != d.polylines || g.nodes.size() > 1511)
        {
            std::fprintf(stderr, "minigen: stage %d of MiniGame11 is not solvable as built\n", s + 1);
            gOk = false;
        }

        const std::string file = "minigame_ruchei_0" + std::to_string(s + 1);
        CModelFileBuilder models, picks, points;
        models.AddQuad("back", {0, 0, 1024, 768}, 0, Textured(StagePicture(s, d, spotPoints)));
        const SClick spring = ToScreen(d.keys[0]);
        models.AddQuad("verh", Around(spring.x, spring.y + 14.0f, 34, 18), 0, Textured(springTexture));
        if (s == 0)
            models.AddQuad("particle", Around(512, 384, 4, 4), 0, Textured(particle));
        const char* outlets[5] = {"stop_01", "stop_02", "niz", "stop_03", "stop_04"};
        for (int o = 0; o < 5; ++o)
        {
            const SClick at = ToScreen(d.keys[size_t(o + 1)]);
            models.AddQuad(outlets[o],
                           Around(std::clamp(at.x, 14.0f, 1010.0f), std::min(at.y, 754.0f), 14, 14), 0,
                           Textured(outletTextures[o == 2 ? 1 : 0]));
        }
        for (int i = 0; i < d.stones; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "kamen_%.2d", i + 1);
            const SClick home = StoneHome(i);
            models.AddQuad(name, Around(home.x, home.y, 16, 14), 0, Textured(stoneTexture));
            picks.AddPickRect(std::string(name) + "_T", Around(home.x, home.y, 16, 14));
        }
        for (int k = 0; k < d.spots; ++k)
        {
            char name[32];
            std::snprintf(name, sizeof name, "tochka_%.2d_T", k + 1);
            const SClick at = ToScreen(spotPoints[size_t(k)]);
            picks.AddPickRect(name, Around(at.x, at.y, 12, 12));
        }
        for (size_t l = 0; l < lines.size(); ++l)
        {
            std::vector<dvkfixture::SPoint3> world;
            for (SPoint p : lines[l])
                world.push_back({p.x, 0.0f, p.z});
            char name[32];
            std::snprintf(name, sizeof name, "spline%.2d", int(l + 1));
            points.AddPoints(name, world);
        }
        WriteModels(models, file + ".DVKM");
        WriteModels(picks, file + ".DVKT");
        WriteModels(points, file + ".DVKP");

        // The stones onto the spots, then the water settles (a node a frame at 0.05 s, a second to drain)
        // and the next stage slides in (2 s).
        for (size_t i = 0; i < solution.size(); ++i)
        {
            const SClick home = StoneHome(int(i)), spot = ToScreen(spotPoints[size_t(solution[i])]);
            char line[96];
            std::snprintf(line, sizeof line, "%d click left %g %g\n%d click left %g %g\n", frame,
                          double(home.x), double(home.y), frame + 4, double(spot.x), double(spot.y));
            script += line;
            frame += 8;
        }
        std::vector<bool> none(g.nodes.size(), false);
        int deepest = 0;
        if (g.spring >= 0)
            for (int depth : Reach(g, none))
                deepest = std::max(deepest, depth);
        frame += deepest + 20 + 40 + 30;
    }
    WriteSolveScript("MiniGame11", script);
}

} // namespace minigen
