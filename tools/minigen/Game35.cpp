// Mini-game 35, drawing the silhouette (minigame_Siluet.DVKM, minigame_Siluet_Otrezki.DVKP,
// MG35ButtonsMenu.xml): the paper with the faint net and a small picture of the fish to find in it, the
// green and red strokes, the dots, the highlight, the net's 371 lines as 742 points, and the eraser.
//
// The net: the fish's outline of 36 points (its nodes numbered as CMiniGame35::kOutline, repeated here
// as kOutline, in order round it) and 137 more points on a jittered grid round it, numbered from left to
// right in the free numbers. The lines are the outline's 36 and the shortest ones that cross no other
// and pass no point closely, so the straight line between two consecutive outline points is their
// shortest way. The point file lists first, for every node n > 0 in turn, a line from a lower node to n
// (n's nearest), so the nodes appear in the file in the order of their numbers, then the other lines.
// The generator checks the node count, the lines per node and the outline's shortest ways.
#include "Boards.h"
#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace minigen
{
namespace
{

using boards::CCanvas;
using boards::CShape;
using boards::SColour;
using boards::SPoint2;

constexpr std::array<int, 36> kOutline{6,   5,   16,  28,  27,  50,  63,  67,  68,  38,  49,  139,
                                       142, 143, 151, 153, 171, 172, 152, 141, 144, 156, 157, 161,
                                       162, 147, 145, 140, 47,  41,  42,  46,  43,  35,  36,  8};
constexpr int kNodes = 173, kLines = 371, kMaxLines = 10;

struct SPoint
{
    float x, y; // screen
};

float Dist(SPoint a, SPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

float SegmentDist(SPoint p, SPoint a, SPoint b)
{
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool Cross(SPoint a, SPoint b, SPoint c, SPoint d)
{
    auto side = [](SPoint p, SPoint q, SPoint r)
    { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// The fish: the upper body from the nose, the tail fin, the lower body back towards the nose.
std::vector<SPoint> Fish()
{
    std::vector<SPoint> out;
    const float cx = 420, cy = 370, a = 200, b = 115, pi = std::numbers::pi_v<float>;
    for (int k = 0; k < 14; ++k)
    {
        const float t = (180.0f - float(k) * 155.0f / 13.0f) * pi / 180.0f;
        out.push_back({cx + a * std::cos(t), cy - b * std::sin(t)});
    }
    for (SPoint p : {SPoint{656, 300}, SPoint{700, 252}, SPoint{748, 214}, SPoint{740, 292}, SPoint{724, 372},
                     SPoint{740, 452}, SPoint{748, 528}, SPoint{700, 490}})
        out.push_back(p);
    for (int k = 0; k < 14; ++k)
    {
        const float t = (-25.0f - float(k) * 155.0f / 14.0f) * pi / 180.0f;
        out.push_back({cx + a * std::cos(t), cy - b * std::sin(t)});
    }
    return out;
}

uint32_t Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    return h * 0xC2B2AE3Du;
}

struct SNet
{
    std::vector<SPoint> nodes;
    std::vector<std::pair<int, int>> lines;
};

// The free points: a jittered grid with the points near the outline left out, the first 137 of them in
// a fixed shuffled order, then sorted from left to right.
std::vector<SPoint> FreePoints(const std::vector<SPoint>& fish)
{
    std::vector<std::pair<uint32_t, SPoint>> candidates;
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 17; ++col)
        {
            const SPoint p{
                110.0f + 48.0f * float(col) + float(Hash(uint32_t(col), uint32_t(row)) % 17) - 8.0f,
                108.0f + 48.0f * float(row) + float(Hash(uint32_t(row), uint32_t(col + 50)) % 17) - 8.0f};
            bool near = false;
            for (size_t i = 0; i < fish.size() && !near; ++i)
                near = SegmentDist(p, fish[i], fish[(i + 1) % fish.size()]) < 24.0f;
            if (!near)
                candidates.push_back({Hash(uint32_t(row * 31 + col), 7), p});
        }
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<SPoint> out;
    for (size_t i = 0; i < candidates.size() && out.size() < size_t(kNodes - 36); ++i)
        out.push_back(candidates[i].second);
    std::sort(out.begin(), out.end(),
              [](SPoint l, SPoint r) { return l.x < r.x || (l.x == r.x && l.y < r.y); });
    return out;
}

bool CanAdd(const SNet& net, int a, int b, const std::vector<int>& degree, int limit)
{
    if (a == b || degree[size_t(a)] >= limit || degree[size_t(b)] >= limit)
        return false;
    const SPoint pa = net.nodes[size_t(a)], pb = net.nodes[size_t(b)];
    for (const auto& [c, d] : net.lines)
    {
        if ((c == a && d == b) || (c == b && d == a))
            return false;
        if (c == a || c == b || d == a || d == b)
            continue;
        if (Cross(pa, pb, net.nodes[size_t(c)], net.nodes[size_t(d)]))
            return false;
    }
    for (int n = 0; n < int(net.nodes.size()); ++n)
        if (n != a && n != b && SegmentDist(net.nodes[size_t(n)], pa, pb) < 8.0f)
            return false;
    return true;
}

// The net: the outline, `fill` greedy lines, a line to a lower node for every node that has none, then
// more greedy lines up to the full count.
SNet BuildNet(const std::vector<SPoint>& fish, const std::vector<SPoint>& free, int fill)
{
    SNet net;
    net.nodes.assign(kNodes, SPoint{0, 0});
    std::vector<bool> used(kNodes, false);
    for (size_t i = 0; i < fish.size(); ++i)
    {
        net.nodes[size_t(kOutline[i])] = fish[i];
        used[size_t(kOutline[i])] = true;
    }
    size_t next = 0;
    for (int n = 0; n < kNodes; ++n)
        if (!used[size_t(n)])
            net.nodes[size_t(n)] = free[next++];
    std::vector<int> degree(kNodes, 0);
    auto add = [&](int a, int b)
    {
        net.lines.push_back({a, b});
        ++degree[size_t(a)];
        ++degree[size_t(b)];
    };
    for (size_t i = 0; i < kOutline.size(); ++i)
        add(kOutline[i], kOutline[(i + 1) % kOutline.size()]);
    std::vector<std::pair<float, std::pair<int, int>>> pairs;
    for (int a = 0; a < kNodes; ++a)
        for (int b = a + 1; b < kNodes; ++b)
            if (const float d = Dist(net.nodes[size_t(a)], net.nodes[size_t(b)]); d < 110.0f)
                pairs.push_back({d, {a, b}});
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [d, ab] : pairs)
    {
        if (int(net.lines.size()) >= 36 + fill)
            break;
        if (CanAdd(net, ab.first, ab.second, degree, kMaxLines - 2))
            add(ab.first, ab.second);
    }
    for (int n = 1; n < kNodes; ++n)
    {
        bool lower = false;
        for (const auto& [a, b] : net.lines)
            lower = lower || (a == n && b < n) || (b == n && a < n);
        if (lower)
            continue;
        int best = 0;
        for (int m = 1; m < n; ++m)
            if (Dist(net.nodes[size_t(n)], net.nodes[size_t(m)]) <
                Dist(net.nodes[size_t(n)], net.nodes[size_t(best)]))
                best = m;
        add(best, n);
    }
    // Topped up to the full count with the next shortest lines.
    for (const auto& [d, ab] : pairs)
    {
        if (int(net.lines.size()) >= kLines)
            break;
        if (CanAdd(net, ab.first, ab.second, degree, kMaxLines))
            add(ab.first, ab.second);
    }
    return net;
}

// Dijkstra over the net: the length of the shortest way from a to b.
float Shortest(const SNet& net, int a, int b)
{
    std::vector<float> dist(kNodes, 1e9f);
    std::set<std::pair<float, int>> open{{0.0f, a}};
    dist[size_t(a)] = 0.0f;
    while (!open.empty())
    {
        const auto [d, n] = *open.begin();
        open.erase(open.begin());
        if (n == b)
            return d;
        for (const auto& [p, q] : net.lines)
        {
            const int m = p == n ? q : q == n ? p : -1;
            if (m < 0)
                continue;
            const float nd = d + Dist(net.nodes[size_t(n)], net.nodes[size_t(m)]);
            if (nd < dist[size_t(m)])
            {
                open.erase({dist[size_t(m)], m});
                dist[size_t(m)] = nd;
                open.insert({nd, m});
            }
        }
    }
    return 1e9f;
}

bool CheckNet(const SNet& net)
{
    std::vector<int> degree(kNodes, 0);
    for (const auto& [a, b] : net.lines)
        ++degree[size_t(a)], ++degree[size_t(b)];
    bool ok = int(net.lines.size()) == kLines;
    for (int d : degree)
        ok = ok && d >= 1 && d <= kMaxLines;
    for (int a = 0; a < kNodes && ok; ++a)
        for (int b = a + 1; b < kNodes && ok; ++b)
            ok = Dist(net.nodes[size_t(a)], net.nodes[size_t(b)]) > 10.0f;
    for (size_t i = 0; i < kOutline.size() && ok; ++i)
    {
        const int a = kOutline[i], b = kOutline[(i + 1) % kOutline.size()];
        ok = Shortest(net, a, b) >= Dist(net.nodes[size_t(a)], net.nodes[size_t(b)]) - 0.01f;
    }
    return ok;
}

// The point list: for every node n > 0 the line from its lowest-numbered lower neighbour, then the rest.
std::vector<dvkfixture::SPoint3> PointList(const SNet& net)
{
    std::vector<dvkfixture::SPoint3> points;
    std::vector<bool> written(net.lines.size(), false);
    auto world = [&](int n) {
        return dvkfixture::SPoint3{net.nodes[size_t(n)].x - 512.0f, 0.0f, 384.0f - net.nodes[size_t(n)].y};
    };
    for (int n = 1; n < kNodes; ++n)
        for (size_t l = 0; l < net.lines.size(); ++l)
        {
            const auto [a, b] = net.lines[l];
            const int other = a == n ? b : b == n ? a : -1;
            if (written[l] || other < 0 || other > n)
                continue;
            points.push_back(world(other));
            points.push_back(world(n));
            written[l] = true;
            break;
        }
    for (size_t l = 0; l < net.lines.size(); ++l)
        if (!written[l])
        {
            points.push_back(world(net.lines[l].first));
            points.push_back(world(net.lines[l].second));
        }
    return points;
}

constexpr float kSheetL = 34, kSheetT = 58, kSheetR = 990, kSheetB = 708;

// How much pencil lies on each pixel of the 1024 x 768 paper: the net's lines, thin and soft, and its
// points, small dots pressed harder.
std::vector<float> NetInk(const SNet& net)
{
    std::vector<float> ink(size_t(1024) * 768, 0.0f);
    auto stroke = [&](SPoint a, SPoint b, float radius, float strength)
    {
        const int x0 = std::max(0, int(std::min(a.x, b.x) - radius - 2)),
                  x1 = std::min(1023, int(std::max(a.x, b.x) + radius + 2));
        const int y0 = std::max(0, int(std::min(a.y, b.y) - radius - 2)),
                  y1 = std::min(767, int(std::max(a.y, b.y) + radius + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                const float d = SegmentDist({float(x) + 0.5f, float(y) + 0.5f}, a, b);
                const float cover = strength * paint::Clamp01(radius + 0.5f - d);
                float& here = ink[size_t(y) * 1024 + size_t(x)];
                here = std::max(here, cover);
            }
    };
    for (const auto& [a, b] : net.lines)
        stroke(net.nodes[size_t(a)], net.nodes[size_t(b)], 0.6f, 0.42f);
    for (const SPoint& n : net.nodes)
        stroke({n.x - 0.01f, n.y}, {n.x + 0.01f, n.y}, 2.6f, 0.9f);
    return ink;
}

// A drawing pin: a round red head lit from the top left, its shadow on the paper.
void Pin(CCanvas& canvas, float x, float y)
{
    const CShape head = CShape::Ellipse(x, y, 6.5f, 6.5f);
    canvas.Shadow(head, 2.0f, 3.0f, 2.5f, 0.5f);
    canvas.Fill(head, boards::Sphere(x, y, 6.5f, 0xFFC02A1E));
    boards::Highlight(canvas, x - 2.2f, y - 2.4f, 2.2f, 1.6f, 0.8f);
}

// The drawing board, the sheet of old paper pinned on it with the net in pencil, and the card with the
// fish to look for pinned over its upper right corner.
std::string PaintPaper(const std::vector<float>& ink, const std::vector<SPoint>& fish)
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(boards::PlanksOf(0xFF7A5434, 128.0f, true, 351));
    boards::Vignette(canvas, 0.55f);
    const CShape sheet = CShape::RoundedRect(kSheetL, kSheetT, kSheetR, kSheetB, 2);
    canvas.Shadow(sheet, 4.0f, 7.0f, 7.0f, 0.55f);
    const SColour graphite = dvkfixture::FromArgb(0xFF48464C);
    canvas.Fill(sheet,
                [&](float x, float y)
                {
                    SColour c = boards::Paper(x, y, 0xFFEEE4C8, 352);
                    // The sheet has yellowed towards its edges.
                    const float edge = std::min({x - kSheetL, kSheetR - x, y - kSheetT, kSheetB - y});
                    c = dvkfixture::Mix(c, dvkfixture::FromArgb(0xFFC8A870),
                                        0.35f * (1.0f - dvkfixture::SmoothStep(0.0f, 40.0f, edge)));
                    const int px = std::clamp(int(x), 0, 1023), py = std::clamp(int(y), 0, 767);
                    // Pencil catches on the paper's tooth.
                    const float tooth = 0.75f + 0.25f * paint::Grain(px, py, 353);
                    return dvkfixture::Mix(c, graphite, ink[size_t(py) * 1024 + size_t(px)] * tooth);
                });
    // Pinned at three corners; the fourth lies under the eraser.
    for (SPoint2 at : {SPoint2{kSheetL + 14, kSheetT + 14}, SPoint2{kSheetR - 14, kSheetT + 14},
                       SPoint2{kSheetL + 14, kSheetB - 14}})
        Pin(canvas, at.x, at.y);
    // The card with the fish: a small sheet of its own, pinned.
    const CShape card = CShape::Polygon({{760, 26}, {884, 20}, {888, 116}, {764, 120}});
    canvas.Shadow(card, 3.0f, 5.0f, 5.0f, 0.5f);
    canvas.Fill(card, boards::PaperOf(0xFFF4EEDC, 354));
    std::vector<SPoint2> small;
    for (const SPoint& p : fish)
        small.push_back({812.0f + (p.x - 420.0f) / 5.0f, 70.0f + (p.y - 370.0f) / 5.0f});
    const CShape body = CShape::Polygon(small);
    // Drawn in ink: a hatched body, its outline, the gill's curve and the eye.
    canvas.Fill(body,
                [](float x, float y)
                {
                    const float hatch = 0.5f + 0.5f * std::sin((x + y) * 1.6f);
                    return dvkfixture::WithAlpha(dvkfixture::FromArgb(0xFF2A3048), 0.35f + 0.45f * hatch);
                });
    canvas.Outline(body, 1.6f, dvkfixture::FromArgb(0xFF1E2236));
    const CShape gill = CShape::Ellipse(770, 70, 26, 20)
                            .Minus(CShape::Ellipse(768, 70, 24.5f, 18.5f))
                            .Intersect(CShape::RoundedRect(786, 40, 800, 100, 0));
    canvas.Fill(gill, dvkfixture::FromArgb(0xFF1E2236));
    canvas.Fill(CShape::Ellipse(784, 62, 3.2f, 3.2f), dvkfixture::FromArgb(0xFFF4EEDC));
    canvas.Fill(CShape::Ellipse(784.5f, 62, 1.5f, 1.5f), dvkfixture::FromArgb(0xFF101220));
    Pin(canvas, 824, 30);
    boards::Noise(canvas, 0.01f, 355);
    return boards::Save("mg35_fon", canvas);
}

// A stroke of ink across (the quad's 4 pixels as 8) and along, its edges darker where the pen laid
// more ink.
std::string PaintStroke(const std::string& name, uint32_t colour)
{
    CCanvas canvas(8, 8);
    canvas.FillAll(
        [=](float x, float)
        {
            const float u = std::fabs(x - 4.0f) / 4.0f;
            const SColour c = dvkfixture::Shaded(dvkfixture::FromArgb(colour), 1.1f - 0.4f * u * u);
            return dvkfixture::WithAlpha(c, 0.92f * paint::Clamp01((1.0f - u) * 3.0f));
        });
    return boards::Save(name, canvas);
}

// A blot of ink at a node at twice its size: wet and glossy, darker at its rim.
std::string PaintDot(const std::string& name, uint32_t colour)
{
    CCanvas canvas(24, 24);
    const CShape dot = CShape::Ellipse(12, 12, 10.5f, 10.5f);
    canvas.Fill(dot,
                [=](float x, float y)
                {
                    const float d = std::hypot(x - 12.0f, y - 12.0f) / 10.5f;
                    return dvkfixture::Shaded(dvkfixture::FromArgb(colour), 1.05f - 0.45f * d * d);
                });
    boards::Highlight(canvas, 9, 8.5f, 3.5f, 2.5f, 0.6f);
    return boards::Save(name, canvas);
}

} // namespace

void WriteGame35()
{
    const std::vector<SPoint> fish = Fish();
    const std::vector<SPoint> free = FreePoints(fish);
    if (free.size() != size_t(kNodes - 36))
    {
        std::fprintf(stderr, "minigen: mini-game 35 has only %zu free points\n", free.size());
        gOk = false;
        return;
    }
    // Fewer greedy lines until the lower-node lines fit into the 371.
    int fill = kLines - 36;
    SNet net = BuildNet(fish, free, fill);
    while (int(net.lines.size()) > kLines && fill > 0)
    {
        fill -= std::max(1, int(net.lines.size()) - kLines);
        net = BuildNet(fish, free, fill);
    }
    if (!CheckNet(net))
    {
        std::fprintf(stderr, "minigen: mini-game 35's net breaks its limits (%zu lines)\n", net.lines.size());
        gOk = false;
        return;
    }
    const std::vector<float> ink = NetInk(net);
    CModelFileBuilder models;
    models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Textured(PaintPaper(ink, fish)));
    SQuadStyle green = Textured(PaintStroke("mg35_poloska_green", 0xFF1E8A34)),
               red = Textured(PaintStroke("mg35_poloska_red", 0xFFC02418));
    green.pivot = red.pivot = dvkfixture::EPivot::BottomEdge;
    models.AddQuad("Poloska_Green", {510, 374, 514, 384}, 0, green);
    models.AddQuad("Poloska_Red", {510, 374, 514, 384}, 0, red);
    models.AddQuad("Tochka_Green", Around(512, 384, 6, 6), 0,
                   Textured(PaintDot("mg35_tochka_green", 0xFF22A03C)));
    models.AddQuad("Tochka_Red", Around(512, 384, 6, 6), 0,
                   Textured(PaintDot("mg35_tochka_red", 0xFFD03022)));
    // The highlight of the node under the cursor: a soft warm ring.
    CCanvas ring(44, 44);
    ring.Glow(CShape::Ellipse(22, 22, 16, 16).Minus(CShape::Ellipse(22, 22, 13, 13)), 5.0f,
              dvkfixture::FromArgb(0xC0FFD040), 1.0f);
    ring.Fill(CShape::Ellipse(22, 22, 16, 16).Minus(CShape::Ellipse(22, 22, 13, 13)),
              dvkfixture::FromArgb(0xE0FFE070));
    models.AddQuad("Podsvet_uzla", Around(512, 384, 11, 11), 0, Textured(boards::Save("mg35_podsvet", ring)));
    WriteModels(models, "minigame_Siluet.DVKM");
    CModelFileBuilder points;
    points.AddPoints("Line01", PointList(net));
    WriteModels(points, "minigame_Siluet_Otrezki.DVKP");
    WriteText(gData / "MiniGame" / "MG35ButtonsMenu.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!-- Written by tools/minigen: the eraser of mini-game 35. -->\n"
              "<Form Name=\"MG35ButtonsMenu\" Font=\"menu\" Rect=\"0 0 1024 768\">\n"
              "  <Button Name=\"Button\" Rect=\"842 660 982 698\" Text=\"Eraser\"\n"
              "          Color=\"C0807060\" ColorSel=\"E0A09080\" ColorDown=\"FF605040\"/>\n"
              "</Form>\n");

    // Round the outline and back to its first point: 36 green strokes, each drawn in an eighth of a
    // second, so the clicks come 5 frames apart.
    std::vector<SClick> clicks;
    for (size_t i = 0; i <= kOutline.size(); ++i)
    {
        const SPoint p = net.nodes[size_t(kOutline[i % kOutline.size()])];
        clicks.push_back({p.x, p.y});
    }
    WriteScript("MiniGame35", clicks, 10, 5);
}

} // namespace minigen
