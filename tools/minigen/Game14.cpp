// Game 14, the ring lock: four rings about the world origin (screen (512, 384)), ring 0 outermost
// (radii 250-300, 190-240, 130-180, 70-120), each ring's hole at its middle radius, the fingers of rings
// 1-3 in the gaps at fixed angles and the notches of rings 0-2 drawn where the game's notch angles put
// them, the grip "T_Kryg_05" over ring 0, the lid "S_back_02". The solution is one long counter-clockwise
// drag of ring 0 that chains every ring to the next: the generator computes where the chain leaves each
// ring, puts each ring's hole there (so every hole ends under its ball, straight up the screen), checks
// the drag frame by frame with the game's snap, coupling and latch rules, and writes it as the script.
#include "Boards.h"
#include "MiniGen.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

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

// The rings' metals, outermost first: brass, bronze, steel, brass.
constexpr uint32_t kMetal[4] = {0xFFB8923E, 0xFF9A6A3A, 0xFF9AA0A6, 0xFFC8A050};

// A ring as turned on a lathe, so it reads alike at every angle it turns to: a rounded crown between
// its rims, fine concentric tool marks, a groove along its middle, 24 engraved ticks; rings 0-2 carry
// on their inner edge the stop lug that catches the next ring's pin, as wide as the game's notch.
std::string RingPicture(int ring)
{
    const int size = 2 * (int(kOuter[ring]) + 6);
    const float half = float(size) * 0.5f, inner = kInner[ring], outer = kOuter[ring];
    CCanvas canvas(size, size);
    const SColour metal = dvkfixture::FromArgb(kMetal[ring]);
    canvas.FillAll(
        [=](float x, float y)
        {
            const float px = x - half, py = y - half;
            const float r = std::hypot(px, py), a = std::atan2(-py, px);
            float cover = std::clamp(outer - r + 0.5f, 0.0f, 1.0f) * std::clamp(r - inner + 0.5f, 0.0f, 1.0f);
            float shade = 1.0f;
            if (ring < 3)
            {
                // The lug: a block on the inner rim reaching into the gap, its ends square.
                const float off = std::fabs(std::remainder(a - (-kNotch[ring]), 2.0f * kPi));
                const float reach = kWidth / 2.0f - 5.0f / (inner - 5.0f);
                const float lug = std::clamp((reach - off) * inner + 0.5f, 0.0f, 1.0f) *
                                  std::clamp(r - (inner - 10.0f) + 0.5f, 0.0f, 1.0f) *
                                  std::clamp(inner + 1.0f - r, 0.0f, 1.0f);
                if (lug > cover)
                {
                    cover = lug;
                    shade = 0.8f + 0.3f * (r - inner + 10.0f) / 10.0f;
                }
            }
            if (cover <= 0.0f)
                return SColour{0, 0, 0, 0};
            const float t = std::clamp((r - inner) / (outer - inner), 0.0f, 1.0f); // 0 inner rim, 1 outer
            const float crown = std::sin(t * kPi);
            const float marks = 0.5f + 0.5f * std::sin(r * 2.1f) * std::sin(r * 0.37f + 1.0f);
            const float tarnish = dvkfixture::Fbm(px, py, 60.0f, 3, uint32_t(180 + ring)) - 0.5f;
            shade *= 0.62f + 0.5f * std::pow(crown, 0.6f) + 0.06f * marks + 0.16f * tarnish;
            // The groove and the ticks, cut dark.
            const float groove =
                1.0f - dvkfixture::SmoothStep(0.8f, 2.0f, std::fabs(r - 0.5f * (inner + outer)));
            const float tickAt =
                std::fabs(std::remainder(a * 24.0f / (2.0f * kPi), 1.0f)) * (2.0f * kPi * r / 24.0f);
            const float tick = (1.0f - dvkfixture::SmoothStep(0.6f, 1.6f, tickAt)) *
                               dvkfixture::SmoothStep(0.15f, 0.25f, t) *
                               (1.0f - dvkfixture::SmoothStep(0.75f, 0.85f, t)) *
                               dvkfixture::SmoothStep(2.5f, 4.0f, std::fabs(r - 0.5f * (inner + outer)));
            shade *= 1.0f - 0.55f * std::max(groove, tick);
            SColour c = Shaded(metal, shade);
            c.a = cover;
            return c;
        });
    return Save("mg14_ring_" + std::to_string(ring + 1), canvas);
}

// The lock set in an oak door: an iron plate screwed on, the round well the rings turn in with the
// gaps between them in the rings' shadows, the brass boss in the middle.
std::string PaintBack()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF5A3A22, 128.0f, true, 190));
    const CShape plate = CShape::RoundedRect(172, 36, 852, 732, 26);
    Raised(canvas, plate, MetalOf(0xFF4A4C50, 191), 8.0f, 16.0f, 0.6f);
    for (float x : {204.0f, 820.0f})
        for (float y : {68.0f, 700.0f})
            Screw(canvas, x, y, 9.0f, 0xFF8A8E92, x > 500 ? 2.2f : 0.7f);
    const CShape well = CShape::Ellipse(512, 384, 312, 312);
    Sunken(
        canvas, well,
        [](float x, float y)
        {
            const float r = std::hypot(x - 512, y - 384);
            // Every gap lies in the shadow of the ring outside it, lit again towards its far side.
            float shade = 0.55f;
            for (int i = 1; i < 4; ++i)
                if (r > kOuter[i] && r < kInner[i - 1])
                    shade = 0.35f + 0.25f * (r - kOuter[i]) / (kInner[i - 1] - kOuter[i]);
            return Shaded(boards::Metal(x, y, 0xFF3A3630, 192), shade);
        },
        8.0f, 1.0f);
    // The rings' soft shadows on the well's floor (round, so right at every angle).
    for (int i = 0; i < 4; ++i)
    {
        const CShape band = CShape::Ellipse(512, 384, kOuter[i], kOuter[i])
                                .Minus(CShape::Ellipse(512, 384, kInner[i], kInner[i]));
        canvas.Shadow(band, 3.0f, 5.0f, 4.0f, 0.5f);
    }
    // The boss: the middle stays still.
    const CShape boss = CShape::Ellipse(512, 384, 58, 58);
    Raised(canvas, boss, Sphere(500, 372, 70, 0xFFB89040), 6.0f, 8.0f);
    for (int k = 0; k < 8; ++k)
    {
        const float a = float(k) * kPi / 4.0f, r0 = k % 2 ? 16.0f : 22.0f;
        canvas.Fill(CShape::Polygon({{512 + 44 * std::cos(a), 384 - 44 * std::sin(a)},
                                     {512 + r0 * std::cos(a + 0.35f), 384 - r0 * std::sin(a + 0.35f)},
                                     {512 + 6 * std::cos(a + kPi), 384 - 6 * std::sin(a + kPi)},
                                     {512 + r0 * std::cos(a - 0.35f), 384 - r0 * std::sin(a - 0.35f)}}),
                    SColour{0.3f, 0.2f, 0.08f, 0.55f});
    }
    Highlight(canvas, 492, 362, 16, 10, 0.35f);
    Vignette(canvas, 0.45f);
    Noise(canvas, 0.01f, 193);
    return Save("mg14_back", canvas);
}

// The lid over the lock at the start: a bronze cover with an engraved rose and a rim of rivets.
std::string PaintLid()
{
    CCanvas canvas(512, 512);
    const CShape disc = CShape::Ellipse(256, 256, 252, 252);
    canvas.Fill(disc,
                [](float x, float y)
                {
                    return Shaded(boards::Metal(x, y, 0xFF8A6A3A, 194),
                                  0.8f + 0.35f * dvkfixture::SphereLight((x - 256) / 600, (y - 256) / 600));
                });
    canvas.Bevel(disc, 12.0f, 0.55f);
    for (int k = 0; k < 24; ++k)
    {
        const float a = float(k) * kPi / 12.0f;
        Screw(canvas, 256 + 226 * std::cos(a), 256 + 226 * std::sin(a), 6.0f, 0xFFA08050, a);
    }
    const SColour ink{0.22f, 0.14f, 0.05f, 0.6f};
    canvas.Outline(CShape::Ellipse(256, 256, 200, 200), 3.0f, ink);
    canvas.Outline(CShape::Ellipse(256, 256, 120, 120), 2.0f, ink);
    for (int k = 0; k < 16; ++k)
    {
        const float a = float(k) * kPi / 8.0f, len = k % 2 ? 120.0f : 190.0f, w = k % 2 ? 0.12f : 0.16f;
        const CShape ray =
            CShape::Polygon({{256 + len * std::cos(a), 256 + len * std::sin(a)},
                             {256 + 36 * std::cos(a + w * 2), 256 + 36 * std::sin(a + w * 2)},
                             {256, 256},
                             {256 + 36 * std::cos(a - w * 2), 256 + 36 * std::sin(a - w * 2)}});
        canvas.Fill(ray, [=](float x, float y)
                    { return Shaded(boards::Metal(x, y, 0xFFB08A4A, 195), k % 2 ? 0.9f : 1.1f); });
        canvas.Outline(ray, 1.5f, ink);
    }
    Highlight(canvas, 170, 150, 60, 30, 0.12f);
    return Save("mg14_lid", canvas);
}

// A steel ball, a drilled hole and a steel pin, lit from the top left.
std::string PaintBall()
{
    CCanvas canvas(48, 48);
    const CShape ball = CShape::Ellipse(24, 24, 22, 22);
    canvas.Fill(ball, Sphere(24, 24, 22, 0xFFB8C0CC));
    Highlight(canvas, 16, 15, 6, 4, 0.8f);
    return Save("mg14_ball", canvas);
}
std::string PaintHole()
{
    CCanvas canvas(44, 44);
    const CShape hole = CShape::Ellipse(22, 22, 20, 20);
    canvas.Fill(hole,
                [](float x, float y) {
                    return Shaded(dvkfixture::FromArgb(0xFF141210),
                                  0.6f + 0.8f * std::max(0.0f, (x + y - 44) / 40));
                });
    canvas.Bevel(hole, 4.0f, -0.6f);
    canvas.Outline(hole, 1.5f, SColour{0, 0, 0, 0.8f});
    return Save("mg14_hole", canvas);
}
std::string PaintPin()
{
    CCanvas canvas(20, 20);
    const CShape pin = CShape::Ellipse(10, 10, 8.5f, 8.5f);
    canvas.Shadow(pin, 1, 1.5f, 1.5f, 0.6f);
    canvas.Fill(pin, Sphere(10, 10, 8.5f, 0xFFD0D4DA));
    return Save("mg14_pin", canvas);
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
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(PaintBack()));
    models.AddQuad("S_back_02", Around(512, 384, 312, 312), 0, Textured(PaintLid()));
    for (int i = 0; i < 4; ++i)
        models.AddQuad("Kryg_0" + std::to_string(i + 1), Around(512, 384, kOuter[i] + 6, kOuter[i] + 6), 0,
                       Textured(RingPicture(i)));
    const std::string hole = PaintHole(), pin = PaintPin();
    for (int i = 0; i < 4; ++i)
    {
        const SClick at = AtAngle(start.hole[size_t(i)], Radius(i));
        models.AddQuad("Durka_0" + std::to_string(i + 1), Around(at.x, at.y, 11, 11), 0, Textured(hole));
    }
    const char* fingers[3] = {"palec_1", "palec_02", "palec_03"};
    for (int i = 1; i < 4; ++i)
    {
        const SClick at = AtAngle(kFinger[i], kOuter[i] + 5.0f);
        models.AddQuad(fingers[i - 1], Around(at.x, at.y, 5, 5), 0, Textured(pin));
    }
    const std::string ball = PaintBall();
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
