// Game 08, the picture on two turning discs: the two hubs 240 apart, the seven slots at half that
// distance from their hub (the shared one midway), a picture whose pieces read alike when a disc's
// opposite pieces trade places turned half round (the win accepts that), and a solving drag script found
// by a breadth-first search over the game's turn rules.
#include "MiniGen.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <queue>
#include <tuple>

namespace minigen
{
namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr SClick kHubs[2] = {{392, 384}, {632, 384}};
constexpr float kRadius = 120.0f; // half the hub distance: the slots, and the side of a piece

// The pieces in the game's order (01, 02, 03, 05, 07, 08, 09): the disc and the world quarter turn of
// their solved place about that disc's hub (0 right, 1 up the screen).
constexpr const char* kNames[7] = {"01", "02", "03", "05", "07", "08", "09"};
constexpr int kHomeDisc[7] = {0, 1, 0, 0, 1, 0, 1};
constexpr int kHomeSlot[7] = {1, 1, 2, 0, 0, -1, -1};

SClick SlotPoint(int disc, int quarter)
{
    const float a = float(quarter) * kPi / 2.0f;
    return {kHubs[disc].x + kRadius * std::cos(a), kHubs[disc].y - kRadius * std::sin(a)};
}

// The picture at a screen pixel: a six-petal rosette about each hub, seen the same from the one hub as
// from the other turned half round (so it also reads alike under a half turn about either hub).
uint32_t Rosette(float px, float py)
{
    const SClick hub = px < 512.0f ? kHubs[0] : kHubs[1];
    const float dx = px - hub.x, dy = py - hub.y, r = std::hypot(dx, dy);
    const float theta = std::atan2(dy, dx);
    if (r < 26.0f)
        return 0xFF8A2A1A;
    const float petal = 40.0f + 70.0f * std::fabs(std::cos(3.0f * theta));
    if (r < petal)
    {
        const int shade = int(120.0f + 100.0f * (r / petal));
        return 0xFF000000u | uint32_t(shade / 3) << 16 | uint32_t(shade / 2) << 8 | uint32_t(shade);
    }
    if (r > 150.0f && r < 162.0f)
        return 0xFF603818;
    const bool dot = std::fmod(r, 24.0f) < 6.0f && std::fabs(std::sin(6.0f * theta)) < 0.25f;
    return dot ? 0xFFE0E0B0 : (int(r / 12.0f) % 2 ? 0xFFD8B050 : 0xFFC8A040);
}

std::string PiecePicture(const std::string& name, SClick centre)
{
    return Picture("mg08_" + name, 120, 120,
                   [=](int x, int y)
                   {
                       if (x < 2 || y < 2 || x >= 118 || y >= 118)
                           return 0xFF402810u; // the piece's edge
                       return Rosette(centre.x - 60.0f + float(x) + 0.5f, centre.y - 60.0f + float(y) + 0.5f);
                   });
}

std::string RimPicture(const std::string& name)
{
    return Picture("mg08_" + name, 200, 200,
                   [](int x, int y)
                   {
                       const float r = std::hypot(float(x) - 99.5f, float(y) - 99.5f) * 2.0f;
                       return r > 190.0f && r < 198.0f ? 0xFF5A3A20u : 0x00000000u;
                   });
}

// A semicircle about a hub on its own side of the centre line, the disc's pick mesh.
std::vector<dvkfixture::SScreenPoint> HalfDisc(int disc)
{
    std::vector<dvkfixture::SScreenPoint> corners;
    const float edge = std::acos(120.0f / 200.0f);
    for (int i = 0; i <= 24; ++i)
    {
        const float a = edge + (2.0f * kPi - 2.0f * edge) * float(i) / 24.0f; // round the far side
        const float side = disc == 0 ? 1.0f : -1.0f;
        corners.push_back(
            {kHubs[disc].x + side * 200.0f * std::cos(a), kHubs[disc].y - 200.0f * std::sin(a)});
    }
    return corners;
}

// --- the turn rules, to find the solving turns ---

int Wrap(int n)
{
    int r = n % 4;
    return r < -1 ? r + 4 : r > 2 ? r - 4 : r;
}
int Mod4(int n)
{
    return ((n % 4) + 4) % 4;
}

struct SState
{
    std::array<int, 2> turns{};
    std::array<int, 7> disc{}, slot{}, turn{}, travel{};
    auto Key() const { return std::make_tuple(turns, disc, slot, turn, travel); }
    bool operator<(const SState& o) const { return Key() < o.Key(); }
};

// The first lay-out of a turn changes the shared slot's piece over to the disc turned.
void ChangeOver(SState& s, int active)
{
    for (int i = 0; i < 7; ++i)
        if (s.disc[i] != active && s.travel[i])
        {
            s.disc[i] = active;
            s.slot[i] = active == 1 ? 2 - s.turns[1] : -s.turns[0];
            s.turn[i] = Wrap(s.turns[1 - active] + s.turn[i] - s.turns[active]);
        }
}

SState Turned(SState s, int active, int step)
{
    ChangeOver(s, active);
    s.turns[active] = Wrap(s.turns[active] + step);
    int remembered = -1;
    for (int i = 0; i < 7 && remembered < 0; ++i)
        if (s.travel[i])
        {
            s.travel[i] = 0;
            remembered = i;
        }
    bool any = false;
    for (int i = 0; i < 7; ++i)
        if (s.disc[i] == 0 ? Mod4(s.slot[i] + s.turns[0]) == 0 : Mod4(s.slot[i] + s.turns[1]) == 2)
            s.travel[i] = 1, any = true;
    if (!any && remembered >= 0)
        s.travel[remembered] = 1;
    return s;
}

bool Solved(const SState& s)
{
    static constexpr int sum[7] = {1, 1, 2, -1, 0, 3, 3}, disc[7] = {0, 1, 0, -1, 1, 0, 1};
    if (Mod4(s.turns[0]) || Mod4(s.turns[1]) || !s.travel[3])
        return false;
    for (int i = 0; i < 7; ++i)
        if (i != 3 && (Mod4(s.slot[i] + s.turn[i]) != sum[i] || s.disc[i] != disc[i]))
            return false;
    return true;
}

SState StartState()
{
    SState s;
    const int start[7][3] = {{0, 0, -1}, {0, 1, 2}, {1, 1, 1}, {0, -2, 2}, {1, 2, 2}, {1, 0, -1}, {0, -1, 2}};
    for (int i = 0; i < 7; ++i)
        s.disc[i] = start[i][0], s.slot[i] = start[i][1], s.turn[i] = start[i][2], s.travel[i] = i == 6;
    s.turns = {1, -1};
    ChangeOver(s, 0);
    ChangeOver(s, 1);
    return s;
}

// The shortest list of (disc, quarter step) turns from the start to the solved picture.
std::vector<std::pair<int, int>> SolvingTurns()
{
    std::map<SState, std::pair<SState, std::pair<int, int>>> from;
    std::queue<SState> open;
    const SState start = StartState();
    open.push(start);
    from[start] = {start, {-1, 0}};
    while (!open.empty())
    {
        const SState s = open.front();
        open.pop();
        if (Solved(s))
        {
            std::vector<std::pair<int, int>> turns;
            for (SState at = s; from[at].second.first >= 0; at = from[at].first)
                turns.insert(turns.begin(), from[at].second);
            return turns;
        }
        for (int disc : {0, 1})
            for (int step : {1, -1})
            {
                const SState next = Turned(s, disc, step);
                if (from.emplace(next, std::make_pair(s, std::make_pair(disc, step))).second)
                    open.push(next);
            }
    }
    return {};
}

} // namespace

void WriteGame08()
{
    CModelFileBuilder models, picks;
    const std::string back = Picture("mg08_back", 256, 192,
                                     [](int x, int y)
                                     {
                                         const float px = float(x * 4), py = float(y * 4);
                                         for (const SClick& hub : kHubs)
                                             if (std::hypot(px - hub.x, py - hub.y) < 204.0f)
                                                 return 0xFF3A2414u; // the discs' bed
                                         return ((x + 3 * y) / 5) % 2 ? 0xFF5A3A22u : 0xFF553620u;
                                     });
    models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Textured(back));
    models.AddQuad("Os'_sleva", Around(kHubs[0].x, kHubs[0].y, 200, 200), 0,
                   Textured(RimPicture("rim_left")));
    models.AddQuad("Os'_sprava", Around(kHubs[1].x, kHubs[1].y, 200, 200), 0,
                   Textured(RimPicture("rim_right")));
    models.AddQuad("Kusok_kartini_04", Around(kHubs[0].x, kHubs[0].y, 60, 60), 0,
                   Textured(PiecePicture("04", kHubs[0])));
    models.AddQuad("Kusok_kartini_06", Around(kHubs[1].x, kHubs[1].y, 60, 60), 0,
                   Textured(PiecePicture("06", kHubs[1])));
    // Each piece lies in the file at its solved place, which gives the game its radius.
    for (int i = 0; i < 7; ++i)
    {
        const SClick at = SlotPoint(kHomeDisc[i], kHomeSlot[i]);
        models.AddQuad(std::string("Kusok_kartini_") + kNames[i], Around(at.x, at.y, 60, 60), 0,
                       Textured(PiecePicture(kNames[i], at)));
    }
    picks.AddPickPolygon("Polukrug_1_T", HalfDisc(0));
    picks.AddPickPolygon("Polukrug_2_T", HalfDisc(1));
    WriteModels(models, "minigame_Kartina.DVKM");
    WriteModels(picks, "minigame_Kartina.DVKT");

    const std::vector<std::pair<int, int>> turns = SolvingTurns();
    if (turns.empty())
    {
        std::fprintf(stderr, "minigen: MiniGame08 has no solving turns\n");
        gOk = false;
    }
    // Each turn: pressed 150 from the hub on the disc's far side, dragged round a quarter in nine
    // moves, released, then the snap settles.
    std::string script = "# Written by tools/minigen: disc turns that solve MiniGame08 from its start.\n";
    int frame = 10;
    for (const auto& turn : turns)
    {
        // Plain copies: clang before 16 can not capture structured bindings in a lambda.
        const int disc = turn.first, step = turn.second;
        const float from = disc == 0 ? kPi : 0.0f;
        auto point = [&](int i)
        {
            const float a = from + float(step) * (kPi / 2.0f) * float(i) / 9.0f;
            return SClick{kHubs[disc].x + 150.0f * std::cos(a), kHubs[disc].y - 150.0f * std::sin(a)};
        };
        char line[96];
        std::snprintf(line, sizeof line, "%d down left %.2f %.2f\n", frame, double(point(0).x),
                      double(point(0).y));
        script += line;
        for (int i = 1; i <= 9; ++i)
        {
            std::snprintf(line, sizeof line, "%d move %.2f %.2f\n", frame + i, double(point(i).x),
                          double(point(i).y));
            script += line;
        }
        std::snprintf(line, sizeof line, "%d up left %.2f %.2f\n", frame + 10, double(point(9).x),
                      double(point(9).y));
        script += line;
        frame += 14;
    }
    WriteSolveScript("MiniGame08", script);
}

} // namespace minigen
