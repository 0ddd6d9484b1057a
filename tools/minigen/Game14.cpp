// Game 14, the ring lock: four rings about the world origin (screen (512, 384)), ring 0 outermost
// (radii 250-300, 190-240, 130-180, 70-120), each ring's hole at its middle radius, the fingers of rings
// 1-3 in the gaps at fixed angles and the notches of rings 0-2 drawn where the game's notch angles put
// them, the grip "T_Kryg_05" over ring 0, the lid "S_back_02". The solution is one long counter-clockwise
// drag of ring 0 that chains every ring to the next: the generator computes where the chain leaves each
// ring, puts each ring's hole there (so every hole ends under its ball, straight up the screen), checks
// the drag frame by frame with the game's snap, coupling and latch rules, and writes it as the script.
#include "MiniGen.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace minigen
{
namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kInner[4] = {250, 190, 130, 70}, kOuter[4] = {300, 240, 180, 120};
constexpr float kNotch[3] = {-kPi, -8.0f * kPi / 5.0f, -kPi / 5.0f};
constexpr float kWidth = kPi / 5.0f;
constexpr float kFinger[4] = {0.0f, 0.0f, kPi / 2.0f, -kPi / 2.0f}; // rings 1-3
constexpr float kGrab = 275.0f, kStep = 0.05f;                      // the drag: radius, radians a frame

float Radius(int ring)
{
    return (kInner[ring] + kOuter[ring]) * 0.5f;
}

SClick AtAngle(float a, float r)
{
    return {512.0f + r * std::cos(a), 384.0f - r * std::sin(a)};
}

// The game's rules, frame by frame, for a drag of ring 0 by `total` in steps, then a second at rest.
struct SLock
{
    std::array<float, 4> angle{};
    std::array<float, 4> hole{}; // the holes' start angles
    std::array<int, 4> latched{};

    float HoleAngle(int i, const std::array<float, 4>& angles) const
    {
        return hole[size_t(i)] - angles[size_t(i)];
    }
    void Frame(float turn, bool dragging, float dt)
    {
        const std::array<float, 4> drawn = angle; // the holes as the last frame drew them
        angle[0] += turn;
        for (int i = 0; i < 4; ++i)
        {
            if (i == 0 && dragging)
                continue;
            const float a = HoleAngle(i, drawn);
            const float d = std::atan2(-std::sin(a), std::cos(a)) - (-kPi / 2.0f);
            if (std::fabs(d) > 0.005f && std::fabs(d) < 0.5f)
                angle[size_t(i)] += d > 0.0f ? -2.0f * dt : 2.0f * dt;
        }
        for (int i = 0; i < 3; ++i)
        {
            const float lo = kNotch[i] + angle[size_t(i)] + kFinger[i + 1] + kWidth / 2.0f;
            const float hi = lo + 2.0f * kPi - kWidth;
            angle[size_t(i + 1)] = std::fmin(std::fmax(angle[size_t(i + 1)], lo), hi);
        }
        for (int i = 0; i < 4; ++i)
        {
            const float a = HoleAngle(i, drawn);
            const float gap = Radius(i) * std::hypot(std::cos(a) - 0.0f, std::sin(a) - 1.0f);
            latched[size_t(i)] = gap < 2.0f;
        }
    }
};

bool Opens(const SLock& start, float total)
{
    SLock lock = start;
    const int steps = int(std::ceil(std::fabs(total) / kStep));
    for (int s = 0; s < steps; ++s)
        lock.Frame(total / float(steps), true, 0.05f);
    for (int s = 0; s < 40; ++s)
        lock.Frame(0.0f, false, 0.05f);
    return lock.latched[0] && lock.latched[1] && lock.latched[2] && lock.latched[3];
}

std::string RingPicture(int ring)
{
    const int size = int(kOuter[ring]) + 6;
    return Picture("mg14_ring_" + std::to_string(ring + 1), size, size,
                   [=](int x, int y)
                   {
                       const float px = (float(x) + 0.5f) * 2.0f - float(size),
                                   py = (float(y) + 0.5f) * 2.0f - float(size);
                       const float r = std::hypot(px, py), a = std::atan2(-py, px);
                       if (ring < 3)
                       {
                           // The notch: a tooth inside the ring, at its angle.
                           const float off = std::remainder(a - (-kNotch[ring]), 2.0f * kPi);
                           if (r >= kInner[ring] - 10.0f && r < kInner[ring] && std::fabs(off) < 0.05f)
                               return 0xFFE0C060u;
                       }
                       if (r < kInner[ring] || r >= kOuter[ring])
                           return 0x00000000u;
                       const bool groove = std::fabs(r - Radius(ring)) < 1.5f;
                       const bool tick = std::fabs(std::remainder(a * 24.0f / (2.0f * kPi), 1.0f)) < 0.05f;
                       const uint32_t metal[4] = {0xFF8A7A5Au, 0xFF7A6A4Cu, 0xFF6A5C40u, 0xFF5A4E36u};
                       return groove || tick ? 0xFF3A3020u : metal[ring];
                   });
}

} // namespace

void WriteGame14()
{
    // The drag and the holes it leaves under the balls, away from them at the start.
    SLock start;
    float total = 0.0f;
    bool found = false;
    for (int k = 0; k < 200 && !found; ++k)
    {
        total = -(6.0f * kPi + 0.1f * float(k));
        SLock chained;
        chained.angle[0] = total;
        for (int i = 0; i < 3; ++i)
            chained.angle[size_t(i + 1)] =
                kNotch[i] + chained.angle[size_t(i)] + kFinger[i + 1] + 2.0f * kPi - kWidth / 2.0f;
        bool clear = true;
        for (int i = 0; i < 4; ++i)
        {
            start.hole[size_t(i)] = std::remainder(kPi / 2.0f + chained.angle[size_t(i)], 2.0f * kPi);
            clear = clear && std::fabs(std::remainder(start.hole[size_t(i)] - kPi / 2.0f, 2.0f * kPi)) > 0.7f;
        }
        found = clear && Opens(start, total);
    }
    if (!found)
    {
        std::fprintf(stderr, "minigen: MiniGame14 has no opening drag\n");
        gOk = false;
    }

    CModelFileBuilder models, picks;
    const std::string back = Picture("mg14_back", 256, 192,
                                     [](int x, int y)
                                     {
                                         const float r =
                                             std::hypot(float(x * 4) - 512.0f, float(y * 4) - 384.0f);
                                         if (r < 312.0f)
                                             return 0xFF2A2620u; // the lock's bed
                                         return ((x + y) / 6) % 2 ? 0xFF4A3A2Au : 0xFF463628u;
                                     });
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(back));
    const std::string lid =
        Picture("mg14_lid", 128, 128,
                [](int x, int y)
                {
                    const float r = std::hypot(float(x) - 63.5f, float(y) - 63.5f);
                    return r < 64.0f ? (int(r) % 8 < 2 ? 0xFF6A6050u : 0xFF8A8070u) : 0x00000000u;
                });
    models.AddQuad("S_back_02", Around(512, 384, 312, 312), 0, Textured(lid));
    for (int i = 0; i < 4; ++i)
        models.AddQuad("Kryg_0" + std::to_string(i + 1), Around(512, 384, kOuter[i] + 6, kOuter[i] + 6), 0,
                       Textured(RingPicture(i)));
    for (int i = 0; i < 4; ++i)
    {
        const SClick at = AtAngle(start.hole[size_t(i)], Radius(i));
        models.AddQuad("Durka_0" + std::to_string(i + 1), Around(at.x, at.y, 11, 11), 0, Colour(0xFF101010));
    }
    const char* fingers[3] = {"palec_1", "palec_02", "palec_03"};
    for (int i = 1; i < 4; ++i)
    {
        const SClick at = AtAngle(kFinger[i], kOuter[i] + 5.0f);
        models.AddQuad(fingers[i - 1], Around(at.x, at.y, 5, 5), 0, Colour(0xFFC0C0C8));
    }
    const std::string ball =
        Picture("mg14_ball", 24, 24,
                [](int x, int y)
                {
                    const float d = std::hypot(float(x) - 11.5f, float(y) - 11.5f);
                    return d < 12.0f ? (d < 4.0f ? 0xFFFFFFFFu : 0xFFB0B8C8u) : 0x00000000u;
                });
    models.AddQuad("shar", Around(512, 384, 10, 10), 0, Textured(ball));
    // The grip: ring 0's band as one polygon with a hairline slit.
    std::vector<dvkfixture::SScreenPoint> band;
    for (int k = 0; k <= 48; ++k)
    {
        const SClick p = AtAngle(0.002f + (2.0f * kPi - 0.004f) * float(k) / 48.0f, kOuter[0]);
        band.push_back({p.x, p.y});
    }
    for (int k = 48; k >= 0; --k)
    {
        const SClick p = AtAngle(0.002f + (2.0f * kPi - 0.004f) * float(k) / 48.0f, kInner[0]);
        band.push_back({p.x, p.y});
    }
    picks.AddPickPolygon("T_Kryg_05", band);
    WriteModels(models, "minigame_zamok.DVKM");
    WriteModels(picks, "minigame_zamok.DVKT");

    // Pressed on ring 0 a little above its right end, dragged round counter-clockwise, released.
    std::string script = "# Written by tools/minigen: the drag of ring 0 that opens MiniGame14.\n";
    const int steps = int(std::ceil(std::fabs(total) / kStep));
    const float from = 0.3f;
    char line[96];
    int frame = 10;
    SClick p = AtAngle(from, kGrab);
    std::snprintf(line, sizeof line, "%d down left %.2f %.2f\n", frame, double(p.x), double(p.y));
    script += line;
    for (int s = 1; s <= steps; ++s)
    {
        p = AtAngle(from - total * float(s) / float(steps), kGrab);
        std::snprintf(line, sizeof line, "%d move %.2f %.2f\n", frame + s, double(p.x), double(p.y));
        script += line;
    }
    std::snprintf(line, sizeof line, "%d up left %.2f %.2f\n", frame + steps + 1, double(p.x), double(p.y));
    script += line;
    WriteSolveScript("MiniGame14", script);
}

} // namespace minigen
