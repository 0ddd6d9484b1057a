// Mini-game 36, the chest's combination lock (minigame_sunduk.DVKM/.DVKT): the chest, its lid with four
// windows, the four number drums behind them, the brass slider, the dial with its shadow, the sound ring
// and the pick meshes, and the clicks that dial the combination.
//
// Layout: the drums stand at the screen points (260 + 120 i, 330), 90 x 110 each; their picture is a
// strip of the ten digits 0-9 from the top, of which a drum shows a tenth (the game scrolls it by a
// tenth per digit). The slider frames drum 0 at the drums' height, so it rides on the lid with them. The
// dial turns about (850, 340); the digits printed round it stand where its pointer rests when the marked
// drum's digit rings. The combination is the game's, from MiniGame/LockCodes.h.
#include "MiniGen.h"

#include <MiniGame/LockCodes.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace minigen
{
namespace
{

constexpr std::array<int, 4> kCombination = lockcodes::kChestCombination;
constexpr float kDrumY = 330.0f, kDrumW = 90.0f, kDrumH = 110.0f;
constexpr float kDialX = 850.0f, kDialY = 340.0f, kDialR = 70.0f;

float DrumX(int i)
{
    return 260.0f + 120.0f * float(i);
}

uint32_t Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    return h * 0xC2B2AE3Du;
}

uint32_t Wood(int x, int y, uint32_t base)
{
    const uint32_t grain =
        (Hash(uint32_t(y / 3), uint32_t(x / 60)) >> 27) + uint32_t(4.0 * std::sin(x * 0.05 + y * 0.01));
    return base + 0x00010101u * (grain & 15u);
}

// The chest at half resolution: dark planks, iron bands, rivets and the dial's scale of digits.
uint32_t BackPixel(int x, int y)
{
    const float px = float(x) * 2.0f, py = float(y) * 2.0f;
    const float dx = px - kDialX, dy = py - kDialY, r = std::hypot(dx, dy);
    if (r < kDialR + 40.0f && r > kDialR + 8.0f)
    {
        // Digit k stands where the pointer (up at 0) points when the dial model is turned by k tenths
        // of a turn towards the left.
        for (int k = 0; k < 10; ++k)
        {
            const float a = float(k) * 2.0f * std::numbers::pi_v<float> / 10.0f;
            const float cx = kDialX - std::sin(a) * (kDialR + 24.0f),
                        cy = kDialY - std::cos(a) * (kDialR + 24.0f);
            const float u = (px - cx) / 22.0f + 0.5f, v = (py - cy) / 28.0f + 0.5f;
            if (SegmentDigit(k, u, v, 0.2f))
                return 0xFFF0D890u;
        }
        return r > kDialR + 37.0f ? 0xFF8C7440u : 0xFF3A2A1Au;
    }
    if (r <= kDialR + 8.0f)
        return 0xFF2A1C10u;
    const bool band = (py > 140 && py < 168) || (py > 560 && py < 588);
    if (band)
    {
        const bool rivet = int(px) % 80 < 12 && std::fabs(py - (py < 300 ? 154.0f : 574.0f)) < 6.0f;
        return rivet ? 0xFFB8B0A0u : 0xFF4A4A50u;
    }
    return Wood(x, y, (y / 24) % 2 ? 0xFF4A2E18u : 0xFF54341Cu);
}

bool InWindow(float px, float py)
{
    for (int i = 0; i < 4; ++i)
        if (std::fabs(px - DrumX(i)) < kDrumW / 2.0f && std::fabs(py - kDrumY) < kDrumH / 2.0f)
            return true;
    return false;
}

} // namespace

void WriteGame36()
{
    CModelFileBuilder models;
    CModelFileBuilder picks;
    models.AddQuad("back", {0, 0, 1024, 768}, 0, Textured(Picture("mg36_back", 512, 384, BackPixel)));
    // The lid plate over the drums, open where they show; a brass rim round each window.
    const SScreenRect lid{170, 210, 710, 450};
    models.AddQuad("verh", lid, 0,
                   Textured(Picture("mg36_verh", 540, 240,
                                    [&](int x, int y)
                                    {
                                        const float px = lid.left + float(x), py = lid.top + float(y);
                                        if (InWindow(px, py))
                                            return 0x00000000u;
                                        if (InWindow(px - 5, py) || InWindow(px + 5, py) ||
                                            InWindow(px, py - 5) || InWindow(px, py + 5))
                                            return 0xFFC8A050u;
                                        if (x < 8 || y < 8 || x > 531 || y > 231)
                                            return 0xFF8C6A30u;
                                        return Wood(x, y, 0xFF6A4426u);
                                    })));
    // The drum: ivory with black digits, shaded at the top and the bottom of the window as a drum is.
    SQuadStyle strip = Textured(Picture("mg36_cifry", 64, 640,
                                        [](int x, int y)
                                        {
                                            const int digit = y / 64;
                                            const float u = (float(x) + 0.5f) / 64.0f;
                                            const float v = (float(y % 64) + 0.5f) / 64.0f;
                                            if (SegmentDigit(digit, u, v, 0.18f))
                                                return 0xFF201810u;
                                            return 0xFFE8DCC0u;
                                        }));
    strip.vSpan = 0.1f;
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = "cifry_0" + std::to_string(i + 1);
        const SScreenRect rect = Around(DrumX(i), kDrumY, kDrumW / 2.0f, kDrumH / 2.0f);
        models.AddQuad(name, rect, 0, strip);
        picks.AddPickRect(name + "_T", rect);
    }
    // The slider: a brass frame round the marked drum's window.
    models.AddQuad("begunok", Around(DrumX(0), kDrumY, 58, 68), 0,
                   Textured(Picture("mg36_begunok", 116, 136,
                                    [](int x, int y)
                                    {
                                        const bool rim = x < 9 || y < 9 || x > 106 || y > 126;
                                        return rim ? ((x + y) % 7 < 2 ? 0xFFF0D070u : 0xFFD0A040u)
                                                   : 0x00000000u;
                                    })));
    // The dial: a dark knob with a bright pointer towards the top; its shadow; the sound ring.
    const float size = 2.0f * kDialR;
    models.AddQuad("krug", Around(kDialX, kDialY, kDialR, kDialR), 0,
                   Textured(Picture("mg36_krug", int(size), int(size),
                                    [&](int x, int y)
                                    {
                                        const float dx = float(x) + 0.5f - kDialR,
                                                    dy = float(y) + 0.5f - kDialR;
                                        const float r = std::hypot(dx, dy);
                                        if (r > kDialR)
                                            return 0x00000000u;
                                        if (std::fabs(dx) < 5.0f && dy < -10.0f && dy > -kDialR + 6.0f)
                                            return 0xFFF8E8A0u;
                                        if (r > kDialR - 6.0f)
                                            return 0xFFA08850u;
                                        const uint32_t shade = uint32_t(40.0f * (1.0f - r / kDialR));
                                        return 0xFF403830u + 0x00010101u * shade;
                                    })));
    models.AddQuad("ten", Around(kDialX + 6, kDialY + 8, kDialR, kDialR), 0,
                   Disc("mg36_ten", kDialR, 0x60000000u, 0x30000000u));
    models.AddQuad(
        "zvuk", Around(kDialX, kDialY, kDialR, kDialR), 0,
        Textured(Picture("mg36_zvuk", int(size), int(size),
                         [&](int x, int y)
                         {
                             const float r = std::hypot(float(x) + 0.5f - kDialR, float(y) + 0.5f - kDialR);
                             return std::fabs(r - (kDialR - 6.0f)) < 3.0f ? 0xFFFFF0B0u : 0x00000000u;
                         })));
    std::vector<dvkfixture::SScreenPoint> knob;
    for (int k = 0; k < 16; ++k)
    {
        const float a = float(k) * 2.0f * std::numbers::pi_v<float> / 16.0f;
        knob.push_back({kDialX + kDialR * std::cos(a), kDialY + kDialR * std::sin(a)});
    }
    picks.AddPickPolygon("krug_T", knob);
    WriteModels(models, "minigame_sunduk.DVKM");
    WriteModels(picks, "minigame_sunduk.DVKT");

    // Drum by drum: one click brings the slider over it (drum 0 is marked at the start), then one click
    // per digit turns it up. A turn rolls for a quarter of a second, so the clicks come 7 frames apart.
    std::vector<SClick> clicks;
    for (int i = 0; i < 4; ++i)
    {
        const SClick drum{DrumX(i), kDrumY};
        if (i > 0)
            clicks.push_back(drum);
        for (int k = 0; k < kCombination[size_t(i)]; ++k)
            clicks.push_back(drum);
    }
    WriteScript("MiniGame36", clicks, 10, 7);
}

} // namespace minigen
