// Mini-game 47, two rings of balls (minigame_Balls.DVKM): a carved stone tablet with two ring grooves
// that overlap like two links of a chain, twenty hollows along each, and the balls' parts: the four
// colours (body, shading, glint, shadow on the tablet, a rolling pattern) and the stone look.
//
// Layout: ring 0 (the right one) is centred on the play-plane point (140, 33.5), ring 1 on (-140, 33.5),
// radius 238: screen (652, 350.5) and (372, 350.5); place m of a ring lies at angle m pi / 10. Every
// ball part is centred on its origin (the game places it); the patterns are disc meshes whose texture
// tiles, so the game's texture shift rolls the pattern inside the ball. The game mixes the rings with ten
// turns at its start that depend only on the frame time: the generator replays them at the scripts'
// 0.05 s a frame, then searches the turns that bring each colour into one run on a ring (breadth-first,
// up to four turns at a time, each step gathering more balls of the colour into one stretch of a ring),
// and writes them as drags: a press on place 0 of the right ring or place 10 of the left one (never a
// crossing), the cursor along the ring to the turned place, the release, and a wait for the settle.
#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/ModelFileBuilder.h>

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
using namespace paint;

constexpr int kPlaces = 20, kSlots = 40;
constexpr float kPi = 3.14159265f, kPlaceAngle = kPi / 10.0f, kRadius = 238.0f, kBall = 34.0f;
constexpr std::array<SClick, 2> kCentre{{{652.0f, 350.5f}, {372.0f, 350.5f}}};
constexpr std::array<int, 4> kCounts{10, 10, 10, 8};
constexpr int kEmpty = 4;

// The physical places: ring 0's place m is slot m, ring 1's is slot 20 + m, except its places 3 and 17,
// which are ring 0's places 7 and 13 (the crossings).
int Slot(int ring, int place)
{
    place = ((place % kPlaces) + kPlaces) % kPlaces;
    if (ring == 0)
        return place;
    if (place == 3)
        return 7;
    if (place == 17)
        return 13;
    return 20 + place;
}

using State = std::array<int, kSlots>;

State Turned(const State& s, int ring, int k)
{
    State t = s;
    for (int m = 0; m < kPlaces; ++m)
        t[size_t(Slot(ring, m + k))] = s[size_t(Slot(ring, m))];
    return t;
}

// The colours in one unbroken run on a ring, added to `stoned` (bit per colour).
int Runs(const State& s, int stoned)
{
    for (int c = 0; c < 4; ++c)
        for (int ring : {0, 1})
        {
            bool run = false;
            for (int start = 0; start < kPlaces && !run; ++start)
            {
                run = true;
                for (int i = 0; i < kCounts[size_t(c)] && run; ++i)
                    run = s[size_t(Slot(ring, start + i))] == c;
            }
            if (run)
                stoned |= 1 << c;
        }
    return stoned;
}

// The most balls of colour c in any stretch of its count's length on a ring.
int Gathered(const State& s, int c)
{
    int best = 0;
    for (int ring : {0, 1})
        for (int start = 0; start < kPlaces; ++start)
        {
            int n = 0;
            for (int i = 0; i < kCounts[size_t(c)]; ++i)
                n += s[size_t(Slot(ring, start + i))] == c;
            best = std::max(best, n);
        }
    return best;
}

struct SMove
{
    int ring, k;
};

// Depth-first search of up to `depth` turns (never the same ring twice in a row) for a state that
// gathers more of colour c, or stones it.
bool Improve(const State& s, int c, int stoned, int goal, int depth, int lastRing, std::vector<SMove>& path)
{
    if (depth == 0)
        return false;
    for (int ring : {0, 1})
    {
        if (ring == lastRing)
            continue;
        for (int k = 1; k < kPlaces; ++k)
        {
            const State t = Turned(s, ring, k);
            path.push_back({ring, k});
            if ((Runs(t, stoned) >> c & 1) || Gathered(t, c) > goal)
                return true;
            if (Improve(t, c, stoned, goal, depth - 1, ring, path))
                return true;
            path.pop_back();
        }
    }
    return false;
}

// The start: the right ring red and yellow by turns, the left green and blue with the crossings' balls
// on the right ring; then the ten turns of the game's shuffle at 0.05 s a frame.
State Shuffled(int& stoned)
{
    State s{};
    s.fill(kEmpty);
    for (int m = 0; m < kPlaces; ++m)
        s[size_t(Slot(0, m))] = m % 2;
    for (int m = 0; m < kPlaces; ++m)
        if (m != 3 && m != 17)
            s[size_t(Slot(1, m))] = 2 + m % 2;
    stoned = Runs(s, 0);
    const float dt = 0.05f;
    float step = 0.0f;
    for (int turn = 0; turn < 10; ++turn)
    {
        // Four frames of turning (progress from 0.01 by 6 dt), the step falling by 2 dt each frame and
        // never reset; then the ring settles on the nearest place.
        float turned = 0.0f;
        for (float progress = 0.01f; progress < 1.0f;)
        {
            progress += 6.0f * dt;
            step -= 2.0f * dt;
            turned += step;
        }
        const int k = int(std::lround(turned / kPlaceAngle));
        s = Turned(s, turn % 2, k);
        stoned = Runs(s, stoned);
    }
    return s;
}

std::vector<SMove> Solve()
{
    int stoned = 0;
    State s = Shuffled(stoned);
    std::vector<SMove> moves;
    while (stoned != 15)
    {
        int colour = -1;
        for (int c = 0; c < 4; ++c)
            if (!(stoned >> c & 1) && (colour < 0 || Gathered(s, c) > Gathered(s, colour)))
                colour = c;
        std::vector<SMove> path;
        bool found = false;
        for (int depth = 1; depth <= 4 && !found; ++depth)
        {
            path.clear();
            found = Improve(s, colour, stoned, Gathered(s, colour), depth, -1, path);
        }
        if (!found)
            return {};
        for (const SMove& m : path)
        {
            s = Turned(s, m.ring, m.k);
            stoned = Runs(s, stoned);
            moves.push_back(m);
        }
    }
    return moves;
}

SClick OnRing(int ring, float angle)
{
    return {std::round(kCentre[size_t(ring)].x + kRadius * std::cos(angle)),
            std::round(kCentre[size_t(ring)].y - kRadius * std::sin(angle))};
}

// --- the pictures ---

constexpr std::array<uint32_t, 4> kColours{0xFFD03028u, 0xFFE8C030u, 0xFF3AA040u, 0xFF3060D0u};

uint32_t Tablet(int px, int py)
{
    const float x = float(px) * 2.0f + 1.0f, y = float(py) * 2.0f + 1.0f;
    uint32_t c = Mix(0xFF5A5044u, 0xFF3A342Cu, std::hypot(x - 512.0f, y - 384.0f) / 700.0f);
    c = Shade(c, 1.0f + 0.08f * Grain(px / 3, py / 3, 5) + 0.04f * Grain(px, py, 6));
    // The tablet's bevelled edge.
    const float edge = std::min(std::min(x - 40.0f, 984.0f - x), std::min(y - 40.0f, 700.0f - y));
    if (edge < 0.0f)
        c = Mix(0xFF2A2420u, 0xFF1A1612u, Clamp01(-edge / 40.0f));
    else if (edge < 8.0f)
        c = Shade(c, 1.25f - 0.03f * edge);
    for (int ring : {0, 1})
    {
        const float dx = x - kCentre[size_t(ring)].x, dy = y - kCentre[size_t(ring)].y;
        const float r = std::hypot(dx, dy);
        // The groove, lit from the top left.
        if (std::fabs(r - kRadius) < 12.0f)
        {
            const float across = (r - kRadius) / 12.0f;
            c = Mix(c, Shade(0xFF2A241Eu, 1.0f - 0.3f * across * (dy < 0 ? -1.0f : 1.0f)),
                    Inside(std::fabs(r - kRadius), 12.0f, 2.0f));
        }
        // The hollows of the places.
        for (int m = 0; m < kPlaces; ++m)
        {
            const SClick p = OnRing(ring, float(m) * kPlaceAngle);
            const float d = std::hypot(x - p.x, y - p.y);
            if (d < kBall + 4.0f)
                c = Mix(c, 0xFF1E1A16u, Inside(d, kBall + 3.0f, 2.0f) * 0.8f);
        }
    }
    return c;
}

uint32_t Body(uint32_t colour, int px, int py)
{
    const float x = float(px) + 0.5f - kBall, y = float(py) + 0.5f - kBall;
    const float r = std::hypot(x, y);
    return Fade(Mix(Shade(colour, 1.15f), Shade(colour, 0.75f), r / kBall), Inside(r, kBall - 1.0f, 1.5f));
}

uint32_t Shading(int px, int py, float strength)
{
    const float x = float(px) + 0.5f - kBall, y = float(py) + 0.5f - kBall;
    const float r = std::hypot(x, y);
    // Dark towards the lower right, away from the light.
    const float dark = Clamp01((x + y) / (1.6f * kBall) + 0.2f);
    return Fade(0xFF000000u, strength * dark * Inside(r, kBall - 1.0f, 1.5f));
}

uint32_t Glint(int px, int py, float strength)
{
    const float r = std::hypot(float(px) + 0.5f - kBall * 0.62f, float(py) + 0.5f - kBall * 0.6f);
    return Fade(0xFFFFFFFFu, strength * Clamp01(1.0f - r / 11.0f));
}

uint32_t LowerShadow(int px, int py)
{
    const float r = std::hypot(float(px) + 0.5f - kBall - 6.0f, (float(py) + 0.5f - kBall - 7.0f) * 1.1f);
    return Fade(0xFF000000u, 0.45f * Clamp01((kBall + 2.0f - r) / 8.0f));
}

// A tiling ornament: rings and dots on a 32-pixel lattice.
uint32_t Ornament(uint32_t colour, int px, int py)
{
    const float x = float(px % 32) - 15.5f, y = float(py % 32) - 15.5f;
    const float r = std::hypot(x, y);
    const float ink = std::max(Inside(std::fabs(r - 10.0f), 1.6f, 1.0f), Inside(r, 2.5f, 1.0f));
    return Fade(Shade(colour, 1.6f), 0.55f * ink);
}

uint32_t StoneSurface(int px, int py)
{
    uint32_t c = Mix(0xFF8A8680u, 0xFF6A6660u, 0.5f + 0.5f * Grain(px / 4, py / 4, 21));
    c = Shade(c, 1.0f + 0.1f * Grain(px, py, 22));
    if (Hash(uint32_t(px / 2), uint32_t(py / 2)) % 41u == 0u)
        c = Shade(c, 0.7f);
    return c;
}

uint32_t Outline(int px, int py)
{
    const float r = std::hypot(float(px) + 0.5f - kBall, float(py) + 0.5f - kBall);
    return Fade(0xFF2A2622u, Inside(std::fabs(r - (kBall - 2.0f)), 1.8f, 1.0f));
}

// A disc of `segments` rim vertices about the origin, its texture one tile per 64 units.
void AddDisc(CModelFileBuilder& models, const std::string& name, const std::string& texture)
{
    std::vector<dvkfixture::SPoint3> positions{{0, 0, 0}};
    std::vector<float> uvs{0.5f, 0.5f};
    std::vector<uint32_t> indices;
    const int segments = 28;
    for (int i = 0; i < segments; ++i)
    {
        const float a = 2.0f * kPi * float(i) / float(segments);
        const float x = (kBall - 1.0f) * std::cos(a), z = (kBall - 1.0f) * std::sin(a);
        positions.push_back({x, 0.0f, z});
        uvs.insert(uvs.end(), {0.5f + x / 64.0f, 0.5f - z / 64.0f});
        indices.insert(indices.end(), {0u, uint32_t(1 + i), uint32_t(1 + (i + 1) % segments)});
    }
    models.AddMesh(name, {0, 0, 0}, positions, uvs, indices, Textured(texture));
}

} // namespace

void WriteGame47()
{
    const std::vector<SMove> moves = Solve();
    if (moves.empty())
    {
        std::fprintf(stderr, "minigen: game 47's search found no solution\n");
        gOk = false;
        return;
    }
    CModelFileBuilder models;
    models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Textured(Picture("mg47_fon", 512, 384, Tablet)));
    const SScreenRect ball = Around(512.0f, 384.0f, kBall, kBall);
    const int size = int(2.0f * kBall);
    const char* names[4] = {"red", "yellow", "green", "blue"};
    const std::string shading =
        Picture("mg47_shadow_01", size, size, [](int x, int y) { return Shading(x, y, 0.55f); });
    const std::string glint =
        Picture("mg47_blik", size, size, [](int x, int y) { return Glint(x, y, 0.9f); });
    const std::string lower = Picture("mg47_shadow_02", size + 16, size + 16, LowerShadow);
    for (int c = 0; c < 4; ++c)
    {
        const std::string body = std::string("Shar_") + names[c];
        const uint32_t colour = kColours[size_t(c)];
        models.AddQuad(body, ball, 0,
                       Textured(Picture("mg47_" + std::string(names[c]), size, size,
                                        [colour](int x, int y) { return Body(colour, x, y); })));
        models.AddQuad(body + "_shadow_01", ball, 2, Textured(shading));
        models.AddQuad(body + "_blik", ball, 3, Textured(glint));
        models.AddQuad(body + "_shadow_02", Around(512.0f, 384.0f, kBall + 8.0f, kBall + 8.0f), -2,
                       Textured(lower));
        AddDisc(models, body + (c == 0 ? "__uzor" : "_uzor"),
                Picture("mg47_uzor_" + std::string(names[c]), 64, 64,
                        [colour](int x, int y) { return Ornament(colour, x, y); }));
    }
    AddDisc(models, "Shar_kamen_uzor", Picture("mg47_kamen", 64, 64, StoneSurface));
    models.AddQuad("Shar_kamen_shadow_02", Around(512.0f, 384.0f, kBall + 8.0f, kBall + 8.0f), -2,
                   Textured(lower));
    models.AddQuad("Shar_kamen_shadow_01", ball, 2, Textured(shading));
    models.AddQuad("Shar_kamen_kontur", ball, 1, Textured(Picture("mg47_kontur", size, size, Outline)));
    models.AddQuad(
        "Shar_kamen_blik", ball, 3,
        Textured(Picture("mg47_kamen_blik", size, size, [](int x, int y) { return Glint(x, y, 0.35f); })));
    WriteModels(models, "minigame_Balls.DVKM");

    // The shuffle runs from the frame after the rules hint closes: about 60 frames; then each turn as a
    // drag of at most 0.25 rad a frame, with 8 frames for the settle and the run test after it.
    std::vector<SScriptStep> steps;
    int frame = 100;
    for (const SMove& m : moves)
    {
        const int k = m.k > kPlaces / 2 ? m.k - kPlaces : m.k;
        const float from = m.ring == 0 ? 0.0f : kPi;
        const float to = from + float(k) * kPlaceAngle;
        const int count = std::max(2, int(std::ceil(std::fabs(to - from) / 0.25f)));
        const SClick press = OnRing(m.ring, from);
        steps.push_back({frame++, "down", press.x, press.y});
        SClick at = press;
        for (int i = 1; i <= count; ++i)
        {
            at = OnRing(m.ring, from + (to - from) * float(i) / float(count));
            steps.push_back({frame++, "move", at.x, at.y});
        }
        steps.push_back({frame++, "up", at.x, at.y});
        frame += 8;
    }
    WriteSteps("MiniGame47", steps,
               "the turns a search over the rings finds after the start's shuffle at 0.05 s a frame.");
}

} // namespace minigen
