// Mini-game 34, candles in holes (minigame_svechi.DVKM/.DVKT, Data/Animation/AMG_34.xml): the board with
// its twelve holes, six candles of three sizes in a row below it (side views, shadows, flames, picks),
// their top views with flames, shadows and glows, the flame animations, and the clicks that set each
// candle into a hole of its size.
//
// Layout: hole h in a 4 x 3 grid at (262 + 167 (h % 4), 150 + 130 (h / 4)), far more than 25 apart; the
// sized ones (CMiniGame34::kHoleKinds, repeated here as kHoleKinds) are round holes of three widths,
// the others plugged with wood. Candle i (size i % 3) stands at x 232 + 112 i on the shelf at y 660.
// The side flame animation Fire_0i plays at candle i's wick, the top one FireTop_0k about the origin
// (the game moves it to the candle).
#include "MiniGen.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace minigen
{
namespace
{

constexpr std::array<int, 12> kHoleKinds{1, 0, -1, -1, 0, 2, -1, 2, -1, -1, 1, -1};
constexpr const char* kSizes[3] = {"min", "sr", "max"};
constexpr float kHoleR[3] = {14, 18, 22};
constexpr float kTopR[3] = {11, 15, 19};
constexpr float kWidth[3] = {22, 28, 34}, kHeight[3] = {60, 86, 112};
constexpr float kShelf = 660;

SClick Hole(int h)
{
    return {262.0f + 167.0f * float(h % 4), 150.0f + 130.0f * float(h / 4)};
}

float CandleX(int i)
{
    return 232.0f + 112.0f * float(i);
}

// The wick of candle i: the top of its side view.
SClick Wick(int i)
{
    return {CandleX(i), kShelf - kHeight[i % 3] - 6.0f};
}

std::string Two(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%.2d", n);
    return text;
}

uint32_t BoardPixel(int x, int y)
{
    const float px = float(x) * 2.0f, py = float(y) * 2.0f;
    for (int h = 0; h < 12; ++h)
    {
        const SClick c = Hole(h);
        const int kind = kHoleKinds[size_t(h)];
        const float d = std::hypot(px - c.x, py - c.y);
        if (kind >= 0 && d < kHoleR[kind])
            return d > kHoleR[kind] - 3.0f ? 0xFF3A2210u : 0xFF100804u;
        if (kind < 0 && std::fabs(px - c.x) < 15.0f && std::fabs(py - c.y) < 15.0f)
            return std::fabs(px - c.x) > 12.0f || std::fabs(py - c.y) > 12.0f ? 0xFF3A2210u
                                                                              : 0xFF9A7048u; // a plug
    }
    if (py > 60 && py < 440 && px > 150 && px < 874)
    {
        const uint32_t grain = (uint32_t(y * 17 + x / 40) * 2654435761u) >> 28;
        return (px < 158 || px > 866 || py < 68 || py > 432) ? 0xFF5A3A1Eu
                                                             : 0xFF8A6038u + 0x00010101u * grain;
    }
    if (py > kShelf && py < kShelf + 24)
        return 0xFF5A3A1Eu;
    const uint32_t wall = (uint32_t(x / 3 + y * 5) * 2246822519u) >> 29;
    return 0xFF2A2430u + 0x00010101u * wall;
}

uint32_t Wax(int kind)
{
    return kind == 0 ? 0xFFF0E6C8u : kind == 1 ? 0xFFE8D8B0u : 0xFFF4EEDCu;
}

// A flame picture: a drop of light, flickering by `phase`.
SQuadStyle FlamePicture(const std::string& name, float phase)
{
    return Textured(Picture(name, 16, 28,
                            [=](int x, int y)
                            {
                                const float u = (float(x) - 7.5f) / 8.0f, v = float(y) / 28.0f;
                                const float width =
                                    std::sin(v * 3.1416f) * (0.75f + 0.15f * std::sin(phase + v * 6.0f));
                                if (std::fabs(u + 0.12f * std::sin(phase * 1.7f) * (1.0f - v)) > width)
                                    return 0x00000000u;
                                return v > 0.7f ? 0xFFFFFFD0u : v > 0.4f ? 0xF0FFD060u : 0xC0FF8020u;
                            }));
}

} // namespace

void WriteGame34()
{
    CModelFileBuilder models;
    CModelFileBuilder picks;
    models.AddQuad("s_back", {0, 0, 1024, 768}, 0, Textured(Picture("mg34_back", 512, 384, BoardPixel)));
    for (int i = 0; i < 6; ++i)
    {
        const int kind = i % 3;
        const std::string name = std::string(kSizes[kind]) + "_" + Two(i / 3 + 1);
        const SScreenRect body{CandleX(i) - kWidth[kind] / 2, kShelf - kHeight[kind],
                               CandleX(i) + kWidth[kind] / 2, kShelf};
        models.AddQuad("ten_" + Two(3 * (i / 3) + 3 - kind),
                       {body.left + 8, body.top + 8, body.right + 8, body.bottom}, 0, Colour(0x50000000u));
        models.AddQuad("svicha_" + name, body, 0,
                       Textured(Picture("mg34_svicha_" + name, int(kWidth[kind]), int(kHeight[kind]),
                                        [=](int x, int y)
                                        {
                                            const float shade =
                                                1.0f - std::fabs(float(x) / kWidth[kind] - 0.4f);
                                            const uint32_t base = Wax(kind);
                                            if (y < 2 && (x < 3 || x > int(kWidth[kind]) - 4))
                                                return 0x00000000u;
                                            const uint32_t dim = uint32_t(40.0f * (1.0f - shade));
                                            return base - 0x00010101u * dim;
                                        })));
        picks.AddPickRect("T_svicha_" + name, body);
        models.AddQuad("svicha_" + name + "_ogonek", Around(Wick(i).x, Wick(i).y - 4, 14, 14), 0,
                       Disc("mg34_halo_" + name, 14, 0x40FFD080u, 0x20FFD080u));
        models.AddQuad("svichenie_" + name, Around(512, 384, kTopR[kind] * 3, kTopR[kind] * 3), 0,
                       Textured(Picture("mg34_glow_" + name, int(kTopR[kind] * 6), int(kTopR[kind] * 6),
                                        [=](int x, int y)
                                        {
                                            const float r = kTopR[kind] * 3;
                                            const float d =
                                                std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
                                            const uint32_t a =
                                                d < 1.0f ? uint32_t(120.0f * (1.0f - d) * (1.0f - d)) : 0u;
                                            return (a << 24) | 0xFFC060u;
                                        })));
        // The side flame's frames at the wick.
        for (int f = 0; f < 4; ++f)
            models.AddQuad("fire_side_" + Two(i) + "_" + std::to_string(f),
                           Around(Wick(i).x, Wick(i).y - 10, 8, 14), 0,
                           FlamePicture("mg34_fire_" + std::to_string(f), float(f) * 1.6f));
    }
    for (int kind = 0; kind < 3; ++kind)
    {
        const std::string top = std::string("svicha_") + kSizes[kind] + "_top_01";
        const float r = kTopR[kind];
        models.AddQuad(top, Around(512, 384, r, r), 0,
                       Textured(Picture("mg34_" + top, int(2 * r), int(2 * r),
                                        [=](int x, int y)
                                        {
                                            const float d =
                                                std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
                                            if (d > r)
                                                return 0x00000000u;
                                            return d < 2.5f    ? 0xFF302010u
                                                   : d > r - 3 ? Wax(kind) - 0x00202020u
                                                               : Wax(kind);
                                        })));
        models.AddQuad(top + "_ten", Around(518, 392, r, r), 0,
                       Disc("mg34_" + top + "_ten", r, 0x60000000u, 0x40000000u));
        models.AddQuad(top + "_ogonek", Around(512, 384, 5, 5), 0,
                       Disc("mg34_" + top + "_ogonek", 5, 0xFFFFF0B0u, 0xC0FFB040u));
        for (int f = 0; f < 4; ++f)
            models.AddQuad(
                "fire_top_" + Two(kind) + "_" + std::to_string(f), Around(512, 384, 7 + f % 2, 7 + f % 2), 0,
                Disc("mg34_firetop_" + std::to_string(f), 7.0f + float(f % 2), 0xB0FFD060u, 0x60FF8020u));
    }
    for (int h = 0; h < 12; ++h)
    {
        const int kind = kHoleKinds[size_t(h)];
        const std::string name = "T_otverst_" + Two(h) + (kind < 0 ? "" : std::string("_") + kSizes[kind]);
        picks.AddPickRect(name, Around(Hole(h).x, Hole(h).y, 16, 16));
    }
    WriteModels(models, "minigame_svechi.DVKM");
    WriteModels(picks, "minigame_svechi.DVKT");

    std::string set = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<!-- Written by tools/minigen: the candle flames of mini-game 34. -->\n<Animations>\n";
    auto animation = [&](const std::string& name, const std::string& frames)
    {
        set += "  <Animation Name=\"" + name +
               "\" FileModel=\"Data\\Models\\minigame_svechi.DVKM\" Loop=\"1\">\n";
        for (int f = 0; f < 4; ++f)
            set += "    <Cadr NameModel=\"" + frames + std::to_string(f) + "\" MinTime=\"0.09\"/>\n";
        set += "  </Animation>\n";
    };
    for (int i = 0; i < 6; ++i)
        animation("Fire_" + Two(i), "fire_side_" + Two(i) + "_");
    for (int k = 0; k < 3; ++k)
        animation("FireTop_" + Two(k), "fire_top_" + Two(k) + "_");
    WriteText(gData / "Animation" / "AMG_34.xml", set + "</Animations>\n");

    // Candle by candle into the first free hole of its size: a click on it in the row, the cursor over the
    // hole a frame before the click there (the drop reads where the candle was carried last).
    std::vector<SScriptEvent> events;
    int frame = 10;
    std::array<bool, 12> taken{};
    for (int i = 0; i < 6; ++i)
    {
        int h = 0;
        while (kHoleKinds[size_t(h)] != i % 3 || taken[size_t(h)])
            ++h;
        taken[size_t(h)] = true;
        events.push_back({frame, true, CandleX(i), kShelf - kHeight[i % 3] / 2});
        events.push_back({frame + 2, false, Hole(h).x, Hole(h).y});
        events.push_back({frame + 4, true, Hole(h).x, Hole(h).y});
        frame += 8;
    }
    WriteEvents("MiniGame34", events, "the candles that solve MiniGame34, each into a hole of its size.");
}

} // namespace minigen
