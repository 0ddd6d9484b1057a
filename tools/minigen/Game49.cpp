// Mini-game 49, the balance (Set2_MG_49.DVKM/.DVKT): a pulley balance on a market table, the two pans
// hanging from ropes over two pulleys, four piles of coins on the table and ivy climbing the frame.
//
// Layout: the pans' origins lie on their rims at the screen points (280, 444) (left) and (744, 444)
// (right), so the beam's fixed -60 is their rest height and the lever arm is 240; each pan model carries
// its rope up to its pulley's centre (90), where the pulley (`koleno_*`, radius 40) hides the rope's end
// for the whole swing. The pan picks (150 x 75 about the rim, 50 above it) grow by 1.4 in the game; the
// piles stand on the table with the bottoms of their first coins at (130, 668), (330, 668), (560, 668)
// and (800, 668), at least 145 below any pan pick. Coins (origin at the middle of their bottom edge)
// are 46, 52, 58 and 64 wide for the values 1, 2, 3 and 5 and thickness + 8 tall (their top face), so a
// stack shows every coin's rim; a pick covers its coin.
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
using namespace paint;

constexpr float kPanY = 444.0f, kPulleyY = 90.0f, kPulleyR = 40.0f, kTableY = 600.0f, kPileY = 668.0f;
constexpr std::array<float, 2> kPanX{744.0f, 280.0f}; // right, left
constexpr std::array<int, 4> kValues{1, 2, 3, 5};
constexpr std::array<float, 4> kPileX{130.0f, 330.0f, 560.0f, 800.0f};
constexpr std::array<float, 4> kWidth{46.0f, 52.0f, 58.0f, 64.0f};
constexpr std::array<int, 4> kCount{3, 3, 3, 2};
constexpr std::array<uint32_t, 4> kMetal{0xFFB86A3Au, 0xFF7A8A58u, 0xFFC8CCD4u, 0xFFE8C040u};
constexpr float kPostX[2] = {150.0f, 874.0f};

float Thickness(int v)
{
    return 8.0f + 2.0f * float(v);
}

// A coin seen from the side: the milled rim below, the top face above, both shaded like metal.
uint32_t Coin(int v, int px, int py)
{
    const float w = kWidth[size_t(v)], t = Thickness(v);
    const float x = float(px) + 0.5f - w / 2.0f, y = float(py) + 0.5f;
    const float rx = w / 2.0f, ry = 4.0f;
    const float cap = (x * x) / (rx * rx) + (y - ry) * (y - ry) / (ry * ry);
    const float bottom = (x * x) / (rx * rx) + (y - t - ry) * (y - t - ry) / (ry * ry);
    const uint32_t metal = kMetal[size_t(v)];
    if (cap <= 1.0f)
        return Mix(Shade(metal, 1.25f), Shade(metal, 0.95f), std::fabs(x) / rx + 0.3f * (y / (2 * ry)));
    if ((y >= ry && y <= t + ry && std::fabs(x) <= rx) || bottom <= 1.0f)
    {
        const float round = std::fabs(x) / rx;
        const uint32_t rim = Mix(Shade(metal, 0.9f), Shade(metal, 0.45f), round * round);
        // A dark seam along the bottom edge parts the coins of a stack.
        const float edge = t + ry + ry * std::sqrt(Clamp01(1.0f - round * round));
        if (y > edge - 1.6f)
            return Shade(rim, 0.45f);
        return int(x + 100.0f) % 4 == 0 ? Shade(rim, 0.8f) : rim;
    }
    return 0u;
}

// A pan on its rope: the bowl below the rim (the origin), three strings up to a ring, the rope above.
uint32_t Pan(int px, int py)
{
    const float x = float(px) + 0.5f - 85.0f, y = float(py) + 0.5f; // y 0 at the pulley's centre
    const float rim = kPanY - kPulleyY, ring = rim - 120.0f;
    if (y < ring && std::fabs(x) < 2.5f)
        return Mix(0xFFB09060u, 0xFF705030u, std::fabs(x) / 2.5f);
    if (std::hypot(x, y - ring) < 7.0f && std::hypot(x, y - ring) > 4.0f)
        return 0xFF8A6A30u;
    for (float end : {-78.0f, 0.0f, 78.0f})
    {
        const float t = (y - ring) / (rim - ring);
        if (t >= 0.0f && t <= 1.0f && std::fabs(x - end * t) < 1.2f)
            return 0xFF5A4A38u;
    }
    // The bowl: a shallow brass dish under the rim line.
    const float d = y - rim;
    if (d >= -4.0f && d <= 36.0f)
    {
        const float half = 84.0f * std::sqrt(Clamp01(1.0f - (d / 38.0f) * (d / 38.0f)));
        if (std::fabs(x) <= half)
            return Mix(0xFFE0B858u, 0xFF7A5418u, Clamp01(d / 36.0f * 0.6f + std::fabs(x) / 84.0f * 0.5f));
    }
    return 0u;
}

uint32_t Pulley(int px, int py)
{
    const float x = float(px) + 0.5f - kPulleyR, y = float(py) + 0.5f - kPulleyR;
    const float r = std::hypot(x, y);
    if (r > kPulleyR)
        return 0u;
    if (r > kPulleyR - 7.0f)
        return Mix(0xFF7A5A32u, 0xFF4A3218u, (r - kPulleyR + 7.0f) / 7.0f);
    if (r < 8.0f)
        return Mix(0xFFD0B060u, 0xFF806020u, r / 8.0f);
    const float a = std::atan2(y, x);
    if (std::fabs(std::remainder(a, 3.14159f / 3.0f)) * r < 3.0f)
        return 0xFF6A4A28u;
    return 0u;
}

uint32_t Leaf(bool toRight, int px, int py)
{
    const float x = toRight ? float(px) + 0.5f : 34.0f - float(px) - 0.5f, y = float(py) + 0.5f - 9.0f;
    const float half = 8.5f * std::sin(3.14159f * Clamp01(x / 34.0f));
    if (std::fabs(y) > half)
        return 0u;
    if (std::fabs(y) < 0.8f)
        return 0xFF2E5A1Eu;
    return Mix(0xFF5A9A38u, 0xFF2E6A22u, std::fabs(y) / (half + 0.01f));
}

// The stall: a plaster wall, the wooden frame with the crossbar and the rope over the pulleys, the
// table, and a tag with the value in front of each pile.
uint32_t Stall(int px, int py)
{
    const float x = float(px) * 2.0f + 1.0f, y = float(py) * 2.0f + 1.0f;
    uint32_t c = Mix(0xFF8A7A62u, 0xFF5A4C3Cu, y / kTableY);
    c = Shade(c, 1.0f + 0.05f * Grain(px / 3, py / 3, 4));
    for (float post : kPostX)
        if (std::fabs(x - post) < 12.0f && y > 18.0f && y < kTableY)
            c = Mix(0xFF8A5A30u, 0xFF4A2E16u, std::fabs(x - post) / 12.0f);
    if (y > 18.0f && y < 40.0f && x > kPostX[0] - 16.0f && x < kPostX[1] + 16.0f)
        c = Mix(0xFF9A6A3Au, 0xFF5A3A1Cu, (y - 18.0f) / 22.0f);
    // The pulleys' brackets under the crossbar.
    for (float pan : kPanX)
        if (y >= 40.0f && y < kPulleyY && std::fabs(x - pan) < 5.0f)
            c = Mix(0xFF505058u, 0xFF303036u, std::fabs(x - pan) / 5.0f);
    // The rope across from pulley top to pulley top.
    if (std::fabs(y - (kPulleyY - kPulleyR + 4.0f)) < 2.5f && x > kPanX[1] && x < kPanX[0])
        c = 0xFFB09060u;
    if (y >= kTableY)
    {
        const float plank = std::fmod(y - kTableY, 56.0f);
        c = Mix(0xFF8A5830u, 0xFF5A3418u, plank / 56.0f * 0.6f + 0.2f * Grain(px / 9, py, 2));
        if (plank < 2.0f)
            c = 0xFF3A220Eu;
    }
    for (size_t v = 0; v < kValues.size(); ++v)
    {
        const float tx = kPileX[v], ty = 690.0f;
        if (std::fabs(x - tx) < 14.0f && std::fabs(y - ty) < 14.0f)
        {
            c = 0xFFE8DCB0u;
            if (DigitInk(kValues[v], x - (tx - 6.0f), y - (ty - 10.0f), 4.0f))
                c = 0xFF302018u;
        }
    }
    return c;
}

SClick PileTop(int v, int coin)
{
    const float t = Thickness(v);
    return {kPileX[size_t(v)], kPileY - float(coin) * t - (t + 8.0f) / 2.0f};
}

} // namespace

void WriteGame49()
{
    CModelFileBuilder models;
    CModelFileBuilder picks;
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(Picture("mg49_back", 512, 384, Stall)));
    // Ivy on the two posts, ten leaves each, stems on the post.
    for (int i = 0; i < 20; ++i)
    {
        const int side = i / 10, n = i % 10;
        const bool toRight = n % 2 == 0;
        const float stemX = kPostX[side] + (toRight ? 8.0f : -8.0f), stemY = 110.0f + 48.0f * float(n);
        char name[16];
        std::snprintf(name, sizeof name, "List_%.2d", i + 1);
        const std::string texture = Picture(std::string("mg49_") + (toRight ? "leaf_r" : "leaf_l"), 34, 18,
                                            [=](int x, int y) { return Leaf(toRight, x, y); });
        const SScreenRect rect = toRight ? SScreenRect{stemX, stemY - 9, stemX + 34, stemY + 9}
                                         : SScreenRect{stemX - 34, stemY - 9, stemX, stemY + 9};
        models.AddQuad(name, rect, 2, Textured(texture));
        models.Rebase(stemX - 512.0f, 2.0f, 384.0f - stemY);
    }
    const char* panNames[2] = {"chasha_right", "chasha_left"};
    const std::string pan = Picture("mg49_chasha", 170, int(kPanY - kPulleyY) + 40, Pan);
    for (int p = 0; p < 2; ++p)
    {
        const float x = kPanX[size_t(p)];
        models.AddQuad(panNames[p], {x - 85, kPulleyY, x + 85, kPanY + 40}, 4, Textured(pan));
        models.Rebase(x - 512.0f, 4.0f, 384.0f - kPanY);
        picks.AddPickRect(std::string(panNames[p]) + "_T", {x - 75, kPanY - 50, x + 75, kPanY + 25});
        picks.Rebase(x - 512.0f, 0.0f, 384.0f - kPanY);
    }
    const std::string pulley = Picture("mg49_koleno", 80, 80, Pulley);
    models.AddQuad("koleno_right", Around(kPanX[0], kPulleyY, kPulleyR, kPulleyR), 8, Textured(pulley));
    models.AddQuad("koleno_left", Around(kPanX[1], kPulleyY, kPulleyR, kPulleyR), 8, Textured(pulley));
    for (int v = 0; v < 4; ++v)
    {
        const float w = kWidth[size_t(v)], t = Thickness(v);
        const std::string texture = Picture("mg49_moneta_" + std::to_string(kValues[size_t(v)]), int(w),
                                            int(t) + 8, [=](int x, int y) { return Coin(v, x, y); });
        SQuadStyle style = Textured(texture);
        style.pivot = dvkfixture::EPivot::BottomEdge;
        const std::string value = std::to_string(kValues[size_t(v)]);
        for (int n = 0; n < kCount[size_t(v)]; ++n)
        {
            const float bottom = kPileY - float(n) * t;
            const SScreenRect rect{kPileX[size_t(v)] - w / 2, bottom - t - 8, kPileX[size_t(v)] + w / 2,
                                   bottom};
            models.AddQuad("moneta_" + value + "_0" + std::to_string(n + 1), rect, 6, style);
            if (n < 2)
            {
                picks.AddPickRect("TL_moneta_" + value + "_0" + std::to_string(n + 1) + "_T", rect);
                picks.Rebase(kPileX[size_t(v)] - 512.0f, 0.0f, 384.0f - bottom);
            }
        }
        const SScreenRect onPan{kPanX[0] - w / 2, kPanY - t - 8, kPanX[0] + w / 2, kPanY};
        models.AddQuad("TL_moneta_" + value + "_01", onPan, 6, style);
    }
    WriteModels(models, "Set2_MG_49.DVKM");
    WriteModels(picks, "Set2_MG_49.DVKT");

    // 13 on the right pan (3, 3, 2, 2, 1, 1, 1) and 15 on the left (5, 5, 3, 2) level the beam against
    // the fixed 2. Each coin is taken from the top of its pile, carried over the pan for a frame (the
    // drop tests where the coin was drawn) and dropped; the flights take three frames.
    const std::vector<std::pair<int, int>> moves = {{2, 0}, {2, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0},
                                                    {0, 0}, {3, 1}, {3, 1}, {2, 1}, {1, 1}};
    std::array<int, 4> left = kCount;
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (const auto& [v, p] : moves)
    {
        const SClick top = PileTop(v, --left[size_t(v)]);
        events.push_back({frame, true, top.x, top.y});
        events.push_back({frame + 1, false, kPanX[size_t(p)], kPanY - 10.0f});
        events.push_back({frame + 2, true, kPanX[size_t(p)], kPanY - 10.0f});
        frame += 6;
    }
    WriteEvents("MiniGame49", events, "coins carried onto the pans until the beam rests level.");
}

} // namespace minigen
