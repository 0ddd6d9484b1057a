// Mini-game 40, the fan relay (minigame_vintiliator.DVKM/.DVKT/.DVKP, the stream rays of
// minigame_zerkala.DVKM, the dust speck Data/Textures/part_pil.png, named .tga by the game): a veranda
// floor with brass rails sunk into its boards, a socket every 52 units along them, the source fan on its
// pedestal at the top left, the goal socket's green ring at the right, iron vent grates on the bottom
// rail, palms in the corners, a wicker table and a ceiling fan.
//
// Layout: socket (c, r) of the 15 x 11 grid lies at the play-plane point (-364 + 52 c, -234 + 52 r),
// screen (148 + 52 c, 618 - 52 r); the rails are the map below, one straight path wherever sockets
// follow each other. The point set "P_doroga" numbers the special sockets as the game names them (96
// the source at (0, 10), 22 the goal at (13, 7), the blow grates 0, 72, 71, 70, 69, 65, 64, 63 on the
// bottom rail, the fans' homes 0, 2, 54, 38, 70, 61, 40) and the rest in reading order. At the start the
// source's rail ends at (8, 10) with no fan on it, so nothing but the source has air; the script sets
// three fans at (8, 10), (8, 7) and the goal. The fan models, stands and picks are centred on their
// origin (the game places them), the rays run 8 units up the screen from theirs (scaled by the stream's
// length).
#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/ModelFileBuilder.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace minigen
{
namespace
{
using namespace paint;

constexpr int kCols = 15, kRowsN = 11;
// Row 10 at the top; '#' a socket.
constexpr std::array<const char*, kRowsN> kMap{
    "#########..####", // 10: the source's rail from the top left
    ".######.#...#.#", // 9
    "......#.#...#.#", // 8
    ".######.#######", // 7: the goal at (13, 7)
    ".#....#.....#..", // 6
    "#############..", // 5
    ".#....#.....#..", // 4
    "###############", // 3
    "#..#......#..##", // 2
    "#..#......#..##", // 1
    "###############", // 0: the blow grates
};

struct SCell40
{
    int c, r;
};
// The socket numbers the game names.
const std::map<int, SCell40>& Named()
{
    static const std::map<int, SCell40> named = {
        {96, {0, 10}}, {22, {13, 7}}, // source, goal
        {0, {3, 0}},   {72, {1, 0}},  {71, {2, 0}}, {70, {10, 0}}, {69, {11, 0}}, {65, {4, 0}}, // blow grates
        {64, {5, 0}},  {63, {9, 0}},                                                            //
        {2, {1, 9}},   {54, {3, 9}},  {38, {5, 9}}, {61, {2, 7}},  {40, {4, 7}},                // fans' homes
    };
    return named;
}

bool IsSocket(int c, int r)
{
    return c >= 0 && c < kCols && r >= 0 && r < kRowsN && kMap[size_t(kRowsN - 1 - r)][c] == '#';
}

SClick Screen40(int c, int r)
{
    return {148.0f + 52.0f * float(c), 618.0f - 52.0f * float(r)};
}

// Every socket in index order.
std::vector<SCell40> Sockets()
{
    int count = 0;
    for (int r = 0; r < kRowsN; ++r)
        for (int c = 0; c < kCols; ++c)
            count += IsSocket(c, r);
    std::vector<SCell40> out(size_t(count), SCell40{-1, -1});
    std::vector<bool> taken(size_t(kCols * kRowsN));
    for (const auto& [index, cell] : Named())
    {
        out[size_t(index)] = cell;
        taken[size_t(cell.r * kCols + cell.c)] = true;
    }
    size_t next = 0;
    for (int r = kRowsN - 1; r >= 0; --r)
        for (int c = 0; c < kCols; ++c)
        {
            if (!IsSocket(c, r) || taken[size_t(r * kCols + c)])
                continue;
            while (out[next].c >= 0)
                ++next;
            out[next] = {c, r};
        }
    return out;
}

bool IsBlow(int c, int r)
{
    return r == 0 && (c == 1 || c == 2 || c == 3 || c == 4 || c == 5 || c == 9 || c == 10 || c == 11);
}

// The veranda at half resolution: boards, the rails between neighbouring sockets, the sockets' brass
// rings, the grates and the goal's ring.
uint32_t Floor(int px, int py)
{
    const float x = float(px) * 2.0f + 1.0f, y = float(py) * 2.0f + 1.0f;
    // Boards running across, with their joints and grain.
    const int board = int(y / 34.0f);
    uint32_t c = Mix(0xFF9A7048u, 0xFF7E5A38u, 0.5f + 0.5f * Grain(board, 0, 2));
    c = Shade(c, 1.0f + 0.05f * std::sin(x * 0.05f + float(board) * 1.7f) + 0.04f * Grain(px / 6, py, 3));
    if (std::fmod(y, 34.0f) < 2.0f || std::fmod(x + float(board % 3) * 173.0f, 420.0f) < 2.0f)
        c = Shade(c, 0.6f);
    // The field's edge: a darker border of the rug the rails lie in.
    const bool inField = x > 118 && x < 906 && y > 68 && y < 648;
    if (inField)
        c = Mix(c, 0xFF5A3E28u, 0.35f);
    // Rails: between two neighbouring sockets on a row or a column.
    const float gc = (x - 148.0f) / 52.0f, gr = (618.0f - y) / 52.0f;
    const int nc = int(std::lround(gc)), nr = int(std::lround(gr));
    const float dx = (gc - float(nc)) * 52.0f, dy = (gr - float(nr)) * 52.0f;
    const auto railAt = [&](float across) { return Inside(std::fabs(across), 7.0f, 2.0f); };
    float rail = 0.0f;
    const int c0 = int(std::floor(gc)), r0 = int(std::floor(gr));
    if (IsSocket(c0, nr) && IsSocket(c0 + 1, nr))
        rail = std::max(rail, railAt(dy));
    if (IsSocket(nc, r0) && IsSocket(nc, r0 + 1))
        rail = std::max(rail, railAt(dx));
    if (rail > 0.0f)
    {
        const float across = std::min(std::fabs(dx), std::fabs(dy));
        c = Mix(c, Mix(0xFFE0B860u, 0xFF8A6220u, across / 7.0f), rail);
    }
    // The sockets.
    if (IsSocket(nc, nr))
    {
        const float d = std::hypot(dx, dy);
        if (IsBlow(nc, nr) && std::fabs(dx) < 20.0f && std::fabs(dy) < 20.0f)
        {
            c = Mix(0xFF3A3C40u, 0xFF1A1C20u, std::fabs(dy) / 20.0f);
            if (int(dx + 40.0f) % 6 < 2)
                c = 0xFF0A0A0Cu; // the grate's slits
        }
        if (nc == 13 && nr == 7 && d < 26.0f)
            c = Mix(c, 0xFF40B050u, Inside(std::fabs(d - 21.0f), 3.5f)); // the goal's ring
        if (d < 13.0f)
            c = d < 8.0f ? Mix(0xFF2A2016u, 0xFF4A3A26u, d / 8.0f)
                         : Mix(0xFFF0D070u, 0xFF9A7028u, (d - 8.0f) / 5.0f);
    }
    return c;
}

uint32_t Blades(int px, int py, int size, uint32_t colour, int blades)
{
    const float half = float(size) / 2.0f;
    const float x = float(px) + 0.5f - half, y = float(py) + 0.5f - half;
    const float r = std::hypot(x, y);
    if (r > half - 1.0f)
        return 0u;
    if (r < half * 0.2f)
        return Mix(0xFFE0D0A0u, 0xFF806030u, r / (half * 0.2f));
    const float a = std::atan2(y, x);
    const float phase = std::fmod(a * float(blades) / 6.2831853f + 10.0f, 1.0f);
    const float width = 0.32f * (1.0f - 0.4f * r / half);
    if (std::fabs(phase - 0.5f) > width)
        return 0u;
    return Shade(colour, 0.8f + 0.4f * (1.0f - std::fabs(phase - 0.5f) / width) * (r / half));
}

uint32_t Stand(int px, int py)
{
    const float x = float(px) - 23.5f, y = float(py) - 23.5f;
    const float r = std::hypot(x, y);
    if (r > 23.0f)
        return r < 26.0f ? Fade(0xFF000000u, 0.35f * (26.0f - r) / 3.0f) : 0u;
    return Mix(0xFF5A5A60u, 0xFF2A2A30u, r / 23.0f);
}

// A palm seen from above: fronds round its trunk.
uint32_t Palm(int px, int py)
{
    const float x = float(px) - 69.5f, y = float(py) - 69.5f;
    const float r = std::hypot(x, y), a = std::atan2(y, x);
    if (r < 14.0f)
        return Mix(0xFF8A5A30u, 0xFF5A3A1Cu, r / 14.0f); // the pot
    const float frond = std::fmod(a * 7.0f / 6.2831853f + 10.0f, 1.0f);
    const float width = 0.42f * (1.0f - r / 70.0f);
    if (r > 68.0f || std::fabs(frond - 0.5f) > width)
        return 0u;
    const float vein = std::fabs(frond - 0.5f) / width;
    return Mix(0xFF4C8A30u, 0xFF20501Au, vein * 0.7f + 0.3f * r / 70.0f);
}

// The wicker table with a tray of glasses.
uint32_t Table(int px, int py)
{
    const float x = float(px) - 74.5f, y = float(py) - 49.5f;
    const float e = std::hypot(x / 74.0f, y / 49.0f);
    if (e > 1.0f)
        return e < 1.08f ? Fade(0xFF000000u, 0.4f) : 0u;
    uint32_t c = ((px / 4 + py / 4) % 2) ? 0xFFC8A060u : 0xFFB08848u;
    if (e > 0.9f)
        c = 0xFF7A5828u;
    for (float gx : {-28.0f, 4.0f, 34.0f})
        if (std::hypot(x - gx, y - 6.0f) < 9.0f)
            c = Mix(0xE0E8F4FFu, 0xFF90B8D0u, std::hypot(x - gx, y - 6.0f) / 9.0f);
    return c;
}

uint32_t Ray(int px, int py, bool core)
{
    const float x = std::fabs(float(px) - 7.5f);
    const float a = core ? Inside(x, 2.0f, 1.5f) * 0.7f : Inside(x, 6.5f, 3.0f) * 0.35f;
    (void)py;
    return Fade(core ? 0xFFFFFFFFu : 0xFFB8E0FFu, a);
}

} // namespace

void WriteGame40()
{
    const std::vector<SCell40> sockets = Sockets();
    CModelFileBuilder models;
    CModelFileBuilder picks;
    CModelFileBuilder points;
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(Picture("mg40_back", 512, 384, Floor)));
    // The pieces the game places, about their origin at the screen's centre.
    models.AddQuad("podvantil", Around(512, 384, 26, 26), 0,
                   Textured(Picture("mg40_podvantil", 48, 48, [](int x, int y) { return Stand(x, y); })));
    models.AddQuad("ventil", Around(512, 384, 24, 24), 2,
                   Textured(Picture("mg40_ventil", 48, 48,
                                    [](int x, int y) { return Blades(x, y, 48, 0xFFB8C4D0u, 3); })));
    models.AddQuad("Ventil_02_Z", Around(512, 384, 30, 30), 2,
                   Textured(Picture("mg40_ventil_02", 60, 60,
                                    [](int x, int y) { return Blades(x, y, 60, 0xFFE0A040u, 4); })));
    picks.AddPickRect("T_ventil", Around(512, 384, 24, 24));
    // The ceiling fan over the right margin, the palms, the table in the gap above the goal's rail.
    models.AddQuad("Ventil_01_Z", Around(962, 384, 56, 56), 4,
                   Textured(Picture("mg40_ventil_01", 112, 112,
                                    [](int x, int y) { return Blades(x, y, 112, 0xFF8A6A48u, 5); })));
    models.Rebase(962.0f - 512.0f, 0.0f, 0.0f);
    const std::string palm = Picture("mg40_palma", 140, 140, Palm);
    const std::array<SClick, 4> palms{{{62, 620}, {962, 640}, {60, 80}, {966, 110}}};
    const char* palmNames[4] = {"palma_03", "palma_04", "palma_01", "palma_02"};
    for (int p = 0; p < 4; ++p)
    {
        models.AddQuad(palmNames[p], Around(palms[size_t(p)].x, palms[size_t(p)].y, 70, 70), 6,
                       Textured(palm));
        models.Rebase(palms[size_t(p)].x - 512.0f, 0.0f, 384.0f - palms[size_t(p)].y);
    }
    models.AddQuad("mebel", Around(622, 170, 75, 50), 3, Textured(Picture("mg40_mebel", 150, 100, Table)));
    WriteModels(models, "minigame_vintiliator.DVKM");
    WriteModels(picks, "minigame_vintiliator.DVKT");

    std::vector<dvkfixture::SPoint3> list;
    for (const SCell40& s : sockets)
        list.push_back({-364.0f + 52.0f * float(s.c), 0.0f, -234.0f + 52.0f * float(s.r)});
    points.AddPoints("P_doroga", list);
    WriteModels(points, "minigame_vintiliator.DVKP");

    CModelFileBuilder rays;
    SQuadStyle ray = Textured(Picture("mg40_lych_01", 16, 8, [](int x, int y) { return Ray(x, y, false); }));
    ray.pivot = dvkfixture::EPivot::BottomEdge;
    rays.AddQuad("lych_01", {504, 376, 520, 384}, 0, ray);
    ray.texture = Picture("mg40_lych_02", 16, 8, [](int x, int y) { return Ray(x, y, true); });
    rays.AddQuad("lych_02", {504, 376, 520, 384}, 0, ray);
    WriteModels(rays, "minigame_zerkala.DVKM");

    std::vector<uint8_t> speck(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f);
            uint8_t* p = &speck[size_t(y * 16 + x) * 4];
            p[0] = p[1] = p[2] = 0xFF;
            p[3] = uint8_t(Clamp01(1.0f - d / 8.0f) * Clamp01(1.0f - d / 8.0f) * 255.0f);
        }
    const fs::path speckPath = gData / "Textures" / "part_pil.png";
    Check(dvkfixture::WritePng(speckPath, 16, 16, speck), speckPath);

    // Fans 1, 2 and 3 from their homes to (8, 10), (8, 7) and the goal; each stream grows for a second.
    const std::array<std::array<SCell40, 2>, 3> moves{
        {{{{1, 9}, {8, 10}}}, {{{3, 9}, {8, 7}}}, {{{5, 9}, {13, 7}}}}};
    std::vector<SClick> clicks;
    for (const auto& move : moves)
    {
        clicks.push_back(Screen40(move[0].c, move[0].r));
        clicks.push_back(Screen40(move[1].c, move[1].r));
    }
    WriteScript("MiniGame40", clicks, 10, 4);
}

} // namespace minigen
