// Mini-game 30, the water pipes (minigame_provod_jidkosti_01..03.DVKM/.DVKT; Dark_rectang.DVKM comes with
// game 33): per board the wall "Back" with the pipe runs, the source pipe over node 1 and the drain under
// the exit node painted on; each node's fitting "point_NN" (its kind's ports at angle 0), the cap
// "point_verh_NN", the shadow "point_NN_S" and the pick "point_NN_T", all centred on the node; the water
// ring "krug" (board 1's file) about its origin; the drop texture; and the turns that solve the boards.
//
// Layout: every board lies on a 5 x 5 grid, cell (c, r) at the screen point (292 + 110 c, 164 + 110 r),
// each node's neighbours along x or z in directions of their own, node 1 in the top row with nothing
// above it. The script's turns come from a search over the game's flood and count rules (outlet to
// facing inlet, at most 13 links from node 1; every run out of a wet fitting's outlet), the fewest
// clicks from the starting angles, so no earlier click leaves a board solved. The board tables repeat
// those of CMiniGame30.
#include "MiniGen.h"
#include "Paint.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

struct SNode
{
    int c, r;            // grid cell
    std::vector<int> nb; // neighbours in link order
    char kind;
    int start; // quarter turns
};
struct SBoard
{
    int exit;
    std::vector<SNode> nodes;
};

// clang-format off
const std::array<SBoard, 3> kBoards{{
    {12, {{3, 0, {1, 5}, 'A', 3}, {0, 0, {0, 2}, 'A', 1}, {0, 1, {1, 3}, 'A', 2}, {0, 2, {2, 7}, 'A', 1},
          {4, 2, {5, 11}, 'A', 2}, {3, 2, {0, 4, 6}, 'B', 2}, {2, 2, {5, 7, 9}, 'C', 1},
          {1, 2, {6, 10, 3}, 'B', 2}, {3, 3, {9, 12}, 'A', 3}, {2, 3, {6, 8, 13}, 'A', 2},
          {1, 3, {7, 14}, 'A', 2}, {4, 4, {4, 12}, 'A', 1}, {3, 4, {11, 8, 13}, 'D', 2},
          {2, 4, {12, 9, 14}, 'A', 2}, {1, 4, {10, 13}, 'A', 1}}},
    {16, {{0, 1, {1, 10}, 'A', 3}, {1, 1, {0, 7}, 'A', 1}, {2, 0, {8, 3}, 'A', 2}, {3, 0, {2, 4, 5}, 'C', 1},
          {4, 0, {3, 6}, 'A', 2}, {3, 1, {3, 6, 9}, 'C', 2}, {4, 1, {4, 5, 14}, 'A', 1},
          {1, 2, {1, 8, 11}, 'A', 2}, {2, 2, {7, 2, 9, 12}, 'B', 3}, {3, 2, {5, 8}, 'A', 2},
          {0, 3, {0, 11}, 'A', 2}, {1, 3, {10, 7, 15, 12}, 'D', 1}, {2, 3, {11, 8, 13}, 'A', 2},
          {3, 3, {12, 16, 14}, 'B', 2}, {4, 3, {6, 13, 17}, 'A', 1}, {1, 4, {11, 16}, 'A', 2},
          {3, 4, {15, 13, 17}, 'B', 2}, {4, 4, {16, 14}, 'C', 1}}},
    {19, {{0, 0, {1, 7}, 'A', 4}, {1, 0, {0, 2, 4}, 'C', 2}, {2, 0, {1, 3, 5}, 'C', 2}, {4, 0, {2, 11}, 'A', 1},
          {1, 1, {1, 5, 8}, 'C', 2}, {2, 1, {2, 4, 6}, 'A', 2}, {3, 1, {5, 10}, 'A', 1},
          {0, 2, {0, 8}, 'C', 2}, {1, 2, {7, 4, 9, 13}, 'A', 3}, {2, 2, {8, 10, 14}, 'B', 2},
          {3, 2, {9, 6, 11, 15}, 'C', 2}, {4, 2, {3, 10, 16}, 'B', 1}, {0, 3, {13, 17}, 'A', 2},
          {1, 3, {8, 12, 18}, 'C', 2}, {2, 3, {9, 15}, 'A', 1}, {3, 3, {14, 10, 16, 19}, 'D', 2},
          {4, 3, {15, 11}, 'A', 1}, {0, 4, {12, 18}, 'A', 2}, {1, 4, {17, 13, 19}, 'A', 2},
          {3, 4, {18, 15}, 'A', 1}}},
}};
// clang-format on

constexpr float kStep = 110.0f;

SClick NodeAt(const SNode& n)
{
    return {292.0f + kStep * float(n.c), 164.0f + kStep * float(n.r)};
}

std::string Two(int n)
{
    char text[16]; // room for any int
    std::snprintf(text, sizeof text, "%.2d", n);
    return text;
}

// The outlets of a kind as port bits (port 0 up at angle 0, then clockwise).
unsigned Outlets(char kind)
{
    switch (kind)
    {
    case 'B':
        return 0b0101u;
    case 'C':
        return 0b0011u;
    case 'D':
        return 0b1011u;
    default:
        return 0b0001u;
    }
}

// The screen directions (0 up, 1 right, 2 down, 3 left) of a node's outlets at q quarter turns.
unsigned OutletDirections(char kind, int q)
{
    const unsigned o = Outlets(kind);
    return ((o << (q & 3)) | (o >> (4 - (q & 3)))) & 0xFu;
}

// The direction from node a to node b, -1 when they do not lie on one axis.
int DirectionOf(const SNode& a, const SNode& b)
{
    if (a.c == b.c)
        return b.r < a.r ? 0 : 2;
    if (a.r == b.r)
        return b.c > a.c ? 1 : 3;
    return -1;
}

// Whether the board at these quarter turns is solved by the game's rules.
bool Solved(const SBoard& board, const std::vector<int>& q)
{
    const size_t n = board.nodes.size();
    auto outlets = [&](size_t i) { return OutletDirections(board.nodes[i].kind, q[i]); };
    // The source fills node 1 through an inlet facing up.
    if (outlets(1) & 1u)
        return false;
    std::vector<int> depth(n, -1);
    std::vector<size_t> open{1};
    depth[1] = 0;
    for (size_t at = 0; at < open.size(); ++at)
    {
        const size_t a = open[at];
        if (depth[a] >= 13)
            continue;
        for (int b : board.nodes[a].nb)
        {
            const int d = DirectionOf(board.nodes[a], board.nodes[size_t(b)]);
            if ((outlets(a) >> d & 1u) && !(outlets(size_t(b)) >> ((d + 2) % 4) & 1u) && depth[size_t(b)] < 0)
            {
                depth[size_t(b)] = depth[a] + 1;
                open.push_back(size_t(b));
            }
        }
    }
    for (size_t a = 0; a < n; ++a)
        for (int b : board.nodes[a].nb)
        {
            const int d = DirectionOf(board.nodes[a], board.nodes[size_t(b)]);
            const bool fromA = depth[a] >= 0 && (outlets(a) >> d & 1u);
            const bool fromB = depth[size_t(b)] >= 0 && (outlets(size_t(b)) >> ((d + 2) % 4) & 1u);
            if (!fromA && !fromB)
                return false;
        }
    return true;
}

// The fewest quarter turns per node that solve the board (empty when none do).
std::vector<int> SolveBoard(const SBoard& board)
{
    const size_t n = board.nodes.size();
    std::vector<int> q(n, 0), best;
    int bestCost = 1 << 30;
    // A run between two set nodes needs an outlet along it at one end at least.
    auto covered = [&](size_t i)
    {
        for (int b : board.nodes[i].nb)
        {
            if (size_t(b) > i)
                continue;
            const int d = DirectionOf(board.nodes[i], board.nodes[size_t(b)]);
            if (!(OutletDirections(board.nodes[i].kind, q[i]) >> d & 1u) &&
                !(OutletDirections(board.nodes[size_t(b)].kind, q[size_t(b)]) >> ((d + 2) % 4) & 1u))
                return false;
        }
        return true;
    };
    auto search = [&](auto&& self, size_t i, int cost) -> void
    {
        if (cost >= bestCost)
            return;
        if (i == n)
        {
            if (Solved(board, q))
            {
                bestCost = cost;
                best = q;
            }
            return;
        }
        for (int turns = 0; turns < 4; ++turns)
        {
            q[i] = (board.nodes[i].start + turns) % 4;
            if (covered(i))
                self(self, i + 1, cost + turns);
        }
    };
    search(search, 0, 0);
    if (best.empty())
        return best;
    std::vector<int> turns(n);
    for (size_t i = 0; i < n; ++i)
        turns[i] = ((best[i] - board.nodes[i].start) % 4 + 4) % 4;
    return turns;
}

bool CheckLayout(const SBoard& board, int number)
{
    bool ok = true;
    for (size_t a = 0; a < board.nodes.size(); ++a)
    {
        unsigned used = 0;
        for (int b : board.nodes[a].nb)
        {
            const int d = DirectionOf(board.nodes[a], board.nodes[size_t(b)]);
            if (d < 0 || (used >> d & 1u))
                ok = false;
            else
                used |= 1u << d;
        }
    }
    for (const SNode& other : board.nodes)
        if (other.c == board.nodes[1].c && other.r < board.nodes[1].r)
            ok = false;
    if (!ok)
    {
        std::fprintf(stderr, "minigen: mini-game 30, board %d has a node off its neighbours' axes\n", number);
        gOk = false;
    }
    return ok;
}

// Distance from the pixel (x, y) to the segment a-b.
float SegmentDistance(float x, float y, SClick a, SClick b)
{
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float t = paint::Clamp01(((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy));
    return std::hypot(x - (a.x + t * vx), y - (a.y + t * vy));
}

// An iron pipe across the segment: a round body with a light top and dark flanks.
uint32_t PipeOver(uint32_t under, float distance, float halfWidth)
{
    if (distance > halfWidth + 1.0f)
        return under;
    const float s = distance / halfWidth; // 0 on the axis
    const uint32_t body = paint::Mix(0xFF9AA4A8u, 0xFF3E4448u, s * s);
    return paint::Over(under, body, paint::Inside(distance, halfWidth, 1.5f));
}

// The wall of a board with its pipe runs, the source pipe from the top edge to node 1 and the drain
// under the exit node.
std::string BoardPicture(const SBoard& board, int number)
{
    std::vector<std::pair<SClick, SClick>> runs;
    for (size_t a = 0; a < board.nodes.size(); ++a)
        for (int b : board.nodes[a].nb)
            if (size_t(b) > a)
                runs.push_back({NodeAt(board.nodes[a]), NodeAt(board.nodes[size_t(b)])});
    const SClick source = NodeAt(board.nodes[1]);
    const SClick exit = NodeAt(board.nodes[size_t(board.exit)]);
    return Picture("mg30_back_" + Two(number), 1024, 768,
                   [&](int x, int y)
                   {
                       const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                       // Tiles of a wet cellar wall.
                       const int row = y / 48, shift = row % 2 ? 32 : 0;
                       const bool joint = y % 48 < 3 || (x + shift) % 64 < 3;
                       const float tone = paint::Grain(x / 64, row, uint32_t(number)) * 0.08f +
                                          paint::Grain(x, y, 7u) * 0.03f;
                       uint32_t c = joint ? 0xFF1E2624u : paint::Shade(0xFF3C4A48u, 1.0f + tone);
                       // The board's plate.
                       if (px > 226 && px < 798 && py > 98 && py < 670)
                       {
                           const bool rim = px < 236 || px > 788 || py < 108 || py > 660;
                           c = rim ? 0xFF5A4630u
                                   : paint::Shade(0xFF6E6454u, 1.0f + paint::Grain(x, y) * 0.04f);
                       }
                       // The source pipe from the top edge to node 1, the drain under the exit node.
                       if (px > source.x - 16 && px < source.x + 16 && py < 40)
                           c = 0xFF8A6A3Au; // a brass tap
                       c = PipeOver(c, SegmentDistance(px, py, {source.x, 30.0f}, source), 9.0f);
                       const float dx = px - exit.x, dy = py - (exit.y + 80.0f);
                       if (std::fabs(dx) < 28 && std::fabs(dy) < 10)
                           c = (x % 8 < 4) ? 0xFF202428u : 0xFF6A7276u; // the drain's grate
                       for (const auto& [a, b] : runs)
                           c = PipeOver(c, SegmentDistance(px, py, a, b), 9.0f);
                       return c;
                   });
}

// A fitting at angle 0: a brass hub with four stubs; an outlet stub carries a light arrow pointing out,
// an inlet a dark open mouth.
std::string FittingPicture(char kind)
{
    const unsigned outlets = Outlets(kind);
    return Picture(std::string("mg30_fitting_") + kind, 96, 96,
                   [=](int x, int y)
                   {
                       const float dx = float(x) + 0.5f - 48.0f, dy = float(y) + 0.5f - 48.0f;
                       const float r = std::hypot(dx, dy);
                       uint32_t c = 0x00000000u;
                       for (int port = 0; port < 4; ++port)
                       {
                           // Along the port (out) and across it; port 0 points up the picture.
                           const float along = port == 0 ? -dy : port == 1 ? dx : port == 2 ? dy : -dx;
                           const float across = port % 2 == 0 ? dx : dy;
                           if (along < 0 || along > 46 || std::fabs(across) > 13)
                               continue;
                           const bool out = outlets >> port & 1u;
                           c = paint::Mix(out ? 0xFFC89048u : 0xFF70787Cu, 0xFF302820u,
                                          std::fabs(across) / 16.0f);
                           if (out && along > 26 && std::fabs(across) < (44.0f - along) * 0.7f)
                               c = 0xFFF4F0D8u; // the arrow head
                           if (!out && along > 36 && std::fabs(across) < 8)
                               c = 0xFF141414u; // the mouth
                       }
                       if (r < 24)
                           c = paint::Mix(0xFFD8A850u, 0xFF6A4A20u, r / 26.0f);
                       if (r > 21 && r < 24)
                           c = 0xFF4A3418u;
                       return c;
                   });
}

} // namespace

void WriteGame30()
{
    const std::array<std::string, 4> fittings{FittingPicture('A'), FittingPicture('B'), FittingPicture('C'),
                                              FittingPicture('D')};
    const SQuadStyle shadow = Disc("mg30_shadow", 44, 0x50000000u, 0x30000000u);
    const SQuadStyle cap = Disc("mg30_verh", 10, 0xFFB08040u, 0xFF604020u);
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (int b = 0; b < 3; ++b)
    {
        const SBoard& board = kBoards[size_t(b)];
        CModelFileBuilder models, picks;
        models.AddQuad("Back", {0, 0, 1024, 768}, 0, Textured(BoardPicture(board, b + 1)));
        for (size_t j = 0; j < board.nodes.size(); ++j)
        {
            const SClick at = NodeAt(board.nodes[j]);
            const std::string name = "point_" + Two(int(j) + 1);
            models.AddQuad(name, Around(at.x, at.y, 48, 48), 0,
                           Textured(fittings[size_t(board.nodes[j].kind - 'A')]));
            models.AddQuad("point_verh_" + Two(int(j) + 1), Around(at.x, at.y, 10, 10), 0, cap);
            models.AddQuad(name + "_S", Around(at.x + 5, at.y + 6, 44, 44), 0, shadow);
            picks.AddPickRect(name + "_T", Around(at.x, at.y, 44, 44));
        }
        if (b == 0)
            models.AddQuad("krug", Around(512, 384, 10, 10), 0,
                           Disc("mg30_krug", 10, 0xC04090E0u, 0xE080C0F0u));
        WriteModels(models, "minigame_provod_jidkosti_" + Two(b + 1) + ".DVKM");
        WriteModels(picks, "minigame_provod_jidkosti_" + Two(b + 1) + ".DVKT");

        // Each fitting its turns, a click every 4 frames (a turn takes three); then the next batch
        // notices the board and the one-second change brings the next one.
        const std::vector<int> turns = CheckLayout(board, b + 1) ? SolveBoard(board) : std::vector<int>{};
        if (turns.empty())
        {
            std::fprintf(stderr, "minigen: mini-game 30, board %d cannot be solved\n", b + 1);
            gOk = false;
            continue;
        }
        for (size_t j = 0; j < turns.size(); ++j)
            for (int t = 0; t < turns[j]; ++t)
            {
                const SClick at = NodeAt(board.nodes[j]);
                events.push_back({frame, true, at.x, at.y});
                frame += 4;
            }
        frame += 40;
    }
    // The drop, stored as PNG beside the data's name (the texture lookup tries the other extensions).
    std::vector<uint8_t> drop(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            uint8_t* px = &drop[size_t(y * 8 + x) * 4];
            px[0] = px[1] = px[2] = 0xFF;
            px[3] =
                uint8_t(paint::Clamp01(1.0f - std::hypot(float(x) - 3.5f, float(y) - 3.5f) / 4.0f) * 255.0f);
        }
    const fs::path dropPath = gData / "Textures" / "minigame_provod_jidkosti_part.png";
    Check(dvkfixture::WritePng(dropPath, 8, 8, drop), dropPath);
    WriteEvents("MiniGame30", events, "fitting turns that solve MiniGame30's three boards from its start.");
}

} // namespace minigen
