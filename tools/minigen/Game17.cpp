// Mini-game 17, the rope over pulleys (Set2_MG_17.DVKM/.DVKT/.DVKP): the board with its walls, the pegs,
// the twelve tray wheels, the pulley and its parts, the start and goal pulleys, the rope, and the wheels
// set along a route that a search over the game's rules finds.
//
// Layout: the pegs stand on the 50-unit grid x -350..350, z -250..200 except under the walls; the start
// pulley at (-400, 150) and the goal pulley at (400, -200) stand on pegs of their own (the game marks those
// fixed). The tray holds the wheels in a row above the board (z 300). The rope piece is 50 units long
// from its origin along z, so the game lays it segment by segment; the wheel parts are centred on their
// origin, which the game moves.
#include "MiniGen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace minigen
{
namespace
{

struct SWall
{
    float x0, x1, z0, z1;
};
// Where the rope may not pass: blocks over the grid's points.
constexpr SWall kWalls[] = {
    {-220, -130, -70, 220}, {30, 120, -270, 70}, {180, 270, -20, 220}, {-70, 20, 120, 220}};
constexpr int kStartX = -400, kStartZ = 150, kGoalX = 400, kGoalZ = -200;
constexpr int kWheels = 12;

bool OnWall(int x, int z)
{
    for (const SWall& w : kWalls)
        if (float(x) >= w.x0 && float(x) <= w.x1 && float(z) >= w.z0 && float(z) <= w.z1)
            return true;
    return false;
}

// A wall's picture: grey stones laid in courses with mortar between them, lit from the top left (a light
// rim on the top and left, a dark one on the bottom and right), so that it reads as a raised block.
uint32_t WallStone(const SWall& w, float wx, float wz)
{
    const float left = wx - (w.x0 - 5), top = (w.z1 + 5) - wz;
    const float right = (w.x1 + 5) - wx, bottom = wz - (w.z0 - 5);
    if (left < 4 || top < 4)
        return 0xFFA8A298u;
    if (right < 4 || bottom < 4)
        return 0xFF3A3632u;
    const int course = int(top) / 26;
    const float along = left + (course % 2 ? 22.0f : 0.0f);
    if (int(top) % 26 < 3 || int(along) % 44 < 3)
        return 0xFF4A4540u;
    // Each stone its own shade.
    const uint32_t shade = uint32_t((course * 7 + int(along) / 44 * 13) % 5) * 6;
    const uint32_t grey = 0x70 + shade;
    return 0xFF000000u | (grey << 16) | ((grey - 4) << 8) | (grey - 10);
}

// The walls cast a shadow on the wood to the bottom right.
bool InWallShadow(float wx, float wz)
{
    for (const SWall& w : kWalls)
        if (wx > w.x0 - 5 && wx <= w.x1 + 13 && wz >= w.z0 - 13 && wz < w.z1 + 5)
            return true;
    return false;
}

uint32_t Darker(uint32_t argb)
{
    const uint32_t r = (argb >> 16 & 0xFF) * 3 / 5, g = (argb >> 8 & 0xFF) * 3 / 5, b = (argb & 0xFF) * 3 / 5;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

using Point = std::pair<int, int>;

std::vector<Point> Pegs()
{
    std::vector<Point> pegs;
    for (int x = -350; x <= 350; x += 50)
        for (int z = -250; z <= 200; z += 50)
            if (!OnWall(x, z))
                pegs.push_back({x, z});
    pegs.push_back({kStartX, kStartZ});
    pegs.push_back({kGoalX, kGoalZ});
    return pegs;
}

// The game's reach from the rope's last point: the free pegs in straight lines (up, down, right, left, not
// back the way the rope came), each line ending at a wall, an occupied peg or the goal pulley.
struct SReach
{
    std::vector<Point> pegs;
    bool goal = false;
};
SReach Reach(const Point& from, const Point& back, const std::set<Point>& pegs,
             const std::set<Point>& occupied)
{
    SReach reach;
    const Point directions[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const Point& d : directions)
    {
        if (d == back)
            continue;
        for (int step = 1; step <= 16; ++step)
        {
            const Point p{from.first + 50 * step * d.first, from.second + 50 * step * d.second};
            if (OnWall(p.first, p.second))
                break;
            if (p == Point{kGoalX, kGoalZ})
            {
                reach.goal = true;
                break;
            }
            if (!pegs.count(p))
                continue;
            if (occupied.count(p))
                break;
            reach.pegs.push_back(p);
        }
    }
    return reach;
}

// A depth-first search for twelve pegs in a row of reaches: no wheel but the last sees the goal, and
// every wheel but the last leaves a peg to go on to. Farther pegs are tried first.
bool Route(const Point& from, const Point& back, const std::set<Point>& pegs, std::set<Point>& occupied,
           std::vector<Point>& route, int& budget)
{
    if (--budget < 0)
        return false;
    const SReach reach = Reach(from, back, pegs, occupied);
    if (route.size() == size_t(kWheels))
        return reach.goal;
    if (reach.goal || reach.pegs.empty())
        return false;
    std::vector<Point> order = reach.pegs;
    std::sort(order.begin(), order.end(),
              [&](const Point& a, const Point& b)
              {
                  const int da = std::abs(a.first - from.first) + std::abs(a.second - from.second);
                  const int db = std::abs(b.first - from.first) + std::abs(b.second - from.second);
                  return da != db ? da > db : a < b;
              });
    for (const Point& p : order)
    {
        const int dx = from.first - p.first, dz = from.second - p.second;
        const Point toFrom{(dx > 0) - (dx < 0), (dz > 0) - (dz < 0)};
        route.push_back(p);
        occupied.insert(p);
        if (Route(p, toFrom, pegs, occupied, route, budget))
            return true;
        route.pop_back();
        occupied.erase(p);
    }
    return false;
}

SClick Home17(int n)
{
    return ScreenOf(-330.0f + 60.0f * float(n), 300.0f);
}

SQuadStyle Wheel(const std::string& name, uint32_t rim, uint32_t hub)
{
    return Textured(Picture(name, 44, 44,
                            [=](int x, int y)
                            {
                                const float dx = float(x) + 0.5f - 22.0f, dy = float(y) + 0.5f - 22.0f;
                                const float r = std::hypot(dx, dy);
                                if (r > 21.0f)
                                    return 0x00000000u;
                                if (r > 16.0f)
                                    return rim;
                                const bool spoke = std::fabs(dx) < 2.0f || std::fabs(dy) < 2.0f ||
                                                   std::fabs(dx - dy) < 2.5f || std::fabs(dx + dy) < 2.5f;
                                return r < 5.0f || spoke ? hub : 0x00000000u;
                            }));
}

} // namespace

void WriteGame17()
{
    const std::vector<Point> pegList = Pegs();
    const std::set<Point> pegs(pegList.begin(), pegList.end());
    std::set<Point> occupied{{kStartX, kStartZ}, {kGoalX, kGoalZ}};
    std::vector<Point> route;
    int budget = 200000;
    if (!Route({kStartX, kStartZ}, {0, 0}, pegs, occupied, route, budget))
    {
        std::fprintf(stderr, "minigen: game 17's board has no route of twelve wheels\n");
        gOk = false;
        return;
    }

    CModelFileBuilder models, picks, points;
    // The board at half resolution: wood, the walls as stone blocks, a hole at every peg.
    const std::string back =
        Picture("mg17_back", 512, 384,
                [&](int x, int y)
                {
                    const float wx = float(2 * x) - 512.0f, wz = 384.0f - float(2 * y);
                    for (const SWall& w : kWalls)
                        if (wx >= w.x0 - 5 && wx <= w.x1 + 5 && wz >= w.z0 - 5 && wz <= w.z1 + 5)
                            return WallStone(w, wx, wz);
                    for (const Point& p : pegList)
                        if (std::hypot(wx - float(p.first), wz - float(p.second)) < 6.0f)
                            return 0xFF2A1A10u;
                    const bool tray = wz > 270 && wz < 330 && wx > -360 && wx < 360;
                    const uint32_t grain = uint32_t(int(wz * 0.7f + 3.0f * std::sin(wx * 0.05f)) & 7);
                    const uint32_t wood = tray ? 0xFF4A3020u : 0xFF8A6440u + 0x00020201u * grain;
                    return InWallShadow(wx, wz) ? Darker(wood) : wood;
                });
    models.AddQuad("S_Back", {0, 0, 1024, 768}, 0, Textured(back));
    const SClick start = ScreenOf(kStartX, kStartZ), goal = ScreenOf(kGoalX, kGoalZ);
    // Wheel 1's tray model "k_1_01" is also the marker the game draws, faintly pulsing, on reachable pegs.
    for (int n = 1; n <= kWheels; ++n)
    {
        const std::string id = std::string(n < 10 ? "0" : "") + std::to_string(n);
        const SClick home = Home17(n - 1);
        models.AddQuad("SH_1_" + id, Around(home.x + 3, home.y + 3, 22, 22), 0,
                       Disc("mg17_shadow", 22, 0x60000000, 0x60000000));
        models.AddQuad("k_1_" + id, Around(home.x, home.y, 22, 22), 0,
                       Wheel("mg17_wheel", 0xFFB08850u, 0xFF705030u));
        picks.AddPickRect("T_k_1_" + id, Around(home.x, home.y, 22, 22));
    }
    models.AddQuad("k_2_01", Around(start.x, start.y, 24, 24), 0,
                   Wheel("mg17_pulley_start", 0xFF909AA0u, 0xFF505A60u));
    models.AddQuad("SH_2_01", Around(start.x + 3, start.y + 3, 24, 24), 0,
                   Disc("mg17_pulley_shadow", 24, 0x60000000, 0x60000000));
    models.AddQuad("k_2_02", Around(goal.x, goal.y, 24, 24), 0,
                   Wheel("mg17_pulley", 0xFFC0A060u, 0xFF604020u));
    models.AddQuad("SH_2_02", Around(goal.x + 3, goal.y + 3, 24, 24), 0,
                   Disc("mg17_pulley_shadow", 24, 0x60000000, 0x60000000));
    models.AddQuad("S_mebel_01", Around(start.x, start.y, 7, 7), 0,
                   Disc("mg17_bracket", 7, 0xFF303030, 0xFF101010));
    models.AddQuad("S_mebel_03", Around(goal.x, goal.y, 9, 9), 0,
                   Disc("mg17_bracket_goal", 9, 0xFF806020, 0xFF302010));
    models.AddQuad("Mebel", {0, 0, 1024, 768}, 0,
                   Textured(Picture("mg17_frame", 256, 192,
                                    [](int x, int y)
                                    {
                                        const bool edge = x < 4 || y < 4 || x > 251 || y > 187;
                                        return edge ? 0xFF3A2010u : 0x00000000u;
                                    })));
    SQuadStyle rope = Textured(Picture("mg17_kanat", 8, 50,
                                       [](int x, int y)
                                       {
                                           const bool twist = (x + y) % 8 < 4;
                                           return twist ? 0xFFD0B070u : 0xFFA08050u;
                                       }));
    rope.pivot = dvkfixture::EPivot::BottomEdge;
    models.AddQuad("kanat", {508, 334, 516, 384}, 0, rope);
    SQuadStyle ropeShadow = Colour(0x50000000);
    ropeShadow.pivot = dvkfixture::EPivot::BottomEdge;
    models.AddQuad("kanat_Sh", {508, 334, 516, 384}, 0, ropeShadow);
    picks.AddPickRect("T_k_2_01", Around(512, 384, 22, 22));
    std::vector<SScreenRect> walls;
    for (const SWall& w : kWalls)
    {
        const SClick a = ScreenOf(w.x0, w.z1), b = ScreenOf(w.x1, w.z0);
        walls.push_back({a.x, a.y, b.x, b.y});
    }
    picks.AddPickRects("T_Pole", walls);
    std::vector<dvkfixture::SPoint3> pegPoints;
    for (const Point& p : pegList)
        pegPoints.push_back({float(p.first), 0.0f, float(p.second)});
    points.AddPoints("P_Vertely_Pole", pegPoints);
    WriteModels(models, "Set2_MG_17.DVKM");
    WriteModels(picks, "Set2_MG_17.DVKT");
    WriteModels(points, "Set2_MG_17.DVKP");

    // Wheel by wheel: taken from the tray, carried over its peg (the game reads the wheel where the last
    // frame left it), set down.
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (int n = 0; n < kWheels; ++n)
    {
        const SClick take = Home17(n);
        const SClick peg = ScreenOf(float(route[size_t(n)].first), float(route[size_t(n)].second));
        events.push_back({frame, true, take.x, take.y});
        events.push_back({frame + 2, false, peg.x, peg.y});
        events.push_back({frame + 4, true, peg.x, peg.y});
        frame += 8;
    }
    WriteEvents("MiniGame17", events, "the twelve wheels set along the route a search over the rules finds.");
}

} // namespace minigen
