// Mini-game 20, the bolts for the pipe flange (Set2_MG_20.DVKM/.DVKT, MG20ButtonsMenu.xml), and the bolts
// carried into their holes between turns of the pipe.
//
// Layout: the game draws the pipe with its own perspective camera (from (0, 1800, 400), 20 degrees off
// straight down, 45 x 33.75 degrees). The pipe runs along z at height 400 with its flange at z = 52:
// the turning pipe "Truba" (radius 300) goes up the screen from the flange, the flange's rim
// "flanec_bok_01" (radius 385) carries the twelve radial holes where the game puts bolt k (at the angle
// 1.5 + 30 (11 - k) degrees from +x at rest), its face "flanec_top_01" a colour mark beside each hole
// that matches its bolt; the counter flange "_02" and the fixed lower pipe ("Sechenie_03") lie below.
// Each turning part's texture runs once (rim: four times) round the pipe against the angle, so the
// game's texture scroll turns it with the bolts. The static "Sechenie" pieces shade the pipe, the
// running one is a window onto the water inside. Front places 1..3 ("T_Check_01".."03", flange holes
// 7, 8, 9 at rest) are pick squares where those holes appear on the screen. The box "Jashik" (pick
// "T_Jashik") lies flat at the bottom with the twelve bolt pictures "S_Bolt_NN" (picks "T_Bolt_NN") in
// two rows of six; the rotate buttons stand right and left of the flange.
#include "MiniGen.h"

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

using dvkfixture::SPoint3;

constexpr float kPi = 3.14159265f;
constexpr float kRing = 52.0f; // the flange's depth
constexpr std::array<int, 12> kModelOf{7, 6, 8, 2, 3, 4, 1, 5, 0, 9, 10, 11};
constexpr SScreenRect kBox{120, 500, 904, 700};

// The game's perspective camera: the screen point of a world point.
SClick Project(float x, float y, float z)
{
    const float c = std::cos(20.0f * kPi / 180.0f), s = std::sin(20.0f * kPi / 180.0f);
    const float vx = x, vy = y - 1800.0f, vz = z - 400.0f;
    const float depth = -vy * c - vz * s;
    const float up = -vy * s + vz * c;
    const float sx = vx / (depth * std::tan(22.5f * kPi / 180.0f));
    const float sy = up / (depth * std::tan(16.875f * kPi / 180.0f));
    return {512.0f + 512.0f * sx, 384.0f - 384.0f * sy};
}

// The angle of flange hole k at rest.
float HoleAngle(int k)
{
    return 0.02617994f + float(11 - k) * 0.5235988f;
}

// A bolt's colour and head: model numbers 1..12 pair six colours with round or square heads.
uint32_t BoltColour(int number)
{
    constexpr std::array<uint32_t, 6> colours{0xFFD04030u, 0xFF40A040u, 0xFF3060D0u,
                                              0xFFE0C030u, 0xFFA040C0u, 0xFF30B0C0u};
    return colours[size_t((number - 1) % 6)];
}
bool SquareHead(int number)
{
    return number > 6;
}

// A bolt mark of a given radius in a picture: the head in the bolt's colour with a dark rim.
uint32_t Mark(int number, float dx, float dy, float radius)
{
    const bool inside = SquareHead(number) ? std::fmax(std::fabs(dx), std::fabs(dy)) < radius * 0.85f
                                           : std::hypot(dx, dy) < radius;
    if (!inside)
        return 0u;
    const bool rim = SquareHead(number) ? std::fmax(std::fabs(dx), std::fabs(dy)) > radius * 0.85f - 3.0f
                                        : std::hypot(dx, dy) > radius - 3.0f;
    return rim ? 0xFF202020u : BoltColour(number);
}

// A tube round the z axis (radius r, from z0 to z1) or a part of it (angles a0..a1): u runs round it
// `turns` times against the angle, v along it; `alongU` swaps them (a pattern that runs along the tube).
struct STube
{
    float r, z0, z1, a0 = 0.0f, a1 = 2.0f * kPi;
    float turns = 1.0f;
    bool alongU = false;
};
void AddTube(CModelFileBuilder& models, const std::string& name, const STube& t, const SQuadStyle& style)
{
    constexpr int kSegments = 96;
    std::vector<SPoint3> positions;
    std::vector<float> uvs;
    std::vector<uint32_t> indices;
    for (int i = 0; i <= kSegments; ++i)
    {
        const float f = float(i) / float(kSegments), a = t.a0 + (t.a1 - t.a0) * f;
        for (int end = 0; end < 2; ++end)
        {
            positions.push_back({t.r * std::cos(a), t.r * std::sin(a), (end ? t.z1 : t.z0) - kRing});
            const float round = -t.turns * a / (2.0f * kPi), along = float(end);
            uvs.push_back(t.alongU ? along : round);
            uvs.push_back(t.alongU ? f : along);
        }
        if (i > 0)
        {
            const uint32_t k = uint32_t(2 * i);
            indices.insert(indices.end(), {k - 2, k, k - 1, k, k + 1, k - 1});
        }
    }
    models.AddMesh(name, {0.0f, 0.0f, kRing}, positions, uvs, indices, style);
}

// A ring face at a depth (radii r0..r1), u once round it against the angle, v outwards.
void AddRingFace(CModelFileBuilder& models, const std::string& name, float r0, float r1, float z,
                 const SQuadStyle& style)
{
    constexpr int kSegments = 96;
    std::vector<SPoint3> positions;
    std::vector<float> uvs;
    std::vector<uint32_t> indices;
    for (int i = 0; i <= kSegments; ++i)
    {
        const float a = 2.0f * kPi * float(i) / float(kSegments);
        for (int side = 0; side < 2; ++side)
        {
            const float r = side ? r1 : r0;
            positions.push_back({r * std::cos(a), r * std::sin(a), z - kRing});
            uvs.push_back(-a / (2.0f * kPi));
            uvs.push_back(float(side));
        }
        if (i > 0)
        {
            const uint32_t k = uint32_t(2 * i);
            indices.insert(indices.end(), {k - 2, k, k - 1, k, k + 1, k - 1});
        }
    }
    models.AddMesh(name, {0.0f, 0.0f, kRing}, positions, uvs, indices, style);
}

// A bolt standing on its local y axis (the game turns that axis away from the pipe): a shank and a head.
void AddBolt(CModelFileBuilder& models, const std::string& name, int number)
{
    constexpr int kSegments = 16;
    std::vector<SPoint3> positions;
    std::vector<float> uvs;
    std::vector<uint32_t> indices;
    const float radius = SquareHead(number) ? 20.0f : 18.0f;
    // The shank up to the head, then the head: (height, radius, texture row) per level.
    struct SLevel
    {
        float y, r, v;
    };
    const SLevel levels[] = {
        {0, 0.6f * radius, 0.9f}, {22, 0.6f * radius, 0.9f}, {22, radius, 0.5f}, {30, radius, 0.5f}};
    constexpr uint32_t kLevels = 4;
    for (int i = 0; i <= kSegments; ++i)
    {
        const float a = 2.0f * kPi * float(i) / float(kSegments);
        for (const SLevel& l : levels)
        {
            positions.push_back({l.r * std::cos(a), l.y, l.r * std::sin(a)});
            uvs.push_back(float(i) / float(kSegments));
            uvs.push_back(l.v);
        }
        if (i > 0)
        {
            const uint32_t k = kLevels * uint32_t(i), p = k - kLevels;
            for (uint32_t l = 0; l + 1 < kLevels; ++l)
                indices.insert(indices.end(), {p + l, k + l, p + l + 1, k + l, k + l + 1, p + l + 1});
        }
    }
    // The head's top: a fan about its centre in the bolt's colour.
    const uint32_t centre = uint32_t(positions.size());
    positions.push_back({0.0f, levels[3].y, 0.0f});
    uvs.insert(uvs.end(), {0.5f, 0.1f});
    for (uint32_t i = 0; i < uint32_t(kSegments); ++i)
        indices.insert(indices.end(), {centre, kLevels * i + 3, kLevels * (i + 1) + 3});
    const std::string picture =
        Picture("mg20_bolt_" + std::to_string(number), 8, 16,
                [number](int, int y) { return y < 12 ? BoltColour(number) : 0xFF707478u; });
    models.AddMesh(name, {0.0f, 0.0f, kRing}, positions, uvs, indices, Textured(picture));
}

uint32_t Steel(int x, int y, uint32_t base)
{
    return base + 0x00020202u * uint32_t((x * 3 + y * 7 + (x * y) / 13) % 5);
}

// The workshop wall and floor: horizontal boards only, so the game's scroll of it shows nothing.
uint32_t Wall(int, int y)
{
    if (y >= 560)
        return 0xFF30281Eu + 0x00020202u * uint32_t((y / 9) % 3);
    return (y % 48) < 3 ? 0xFF1E2A28u : 0xFF34463Eu + 0x00010101u * uint32_t((y * 7) % 5);
}

void WriteButtons()
{
    WriteText(gData / "MiniGame" / "MG20ButtonsMenu.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!-- Written by tools/minigen: the rotate buttons of mini-game 20. -->\n"
              "<Form Name=\"MG20ButtonsMenu\" Font=\"menu\" Rect=\"0 0 1024 768\">\n"
              "  <Button Name=\"ButtonRotateLeft\" Rect=\"24 400 164 438\" Text=\"Turn left\"\n"
              "          Color=\"C0605030\" ColorSel=\"E0A08040\" ColorDown=\"FF604020\"/>\n"
              "  <Button Name=\"ButtonRotateRight\" Rect=\"860 400 1000 438\" Text=\"Turn right\"\n"
              "          Color=\"C0605030\" ColorSel=\"E0A08040\" ColorDown=\"FF604020\"/>\n"
              "</Form>\n");
}

// The screen point of flange hole k with the pipe at rest.
SClick Hole20(int k)
{
    const float a = HoleAngle(k);
    return Project(378.0f * std::cos(a), 390.0f * std::sin(a) + 400.0f, kRing);
}

// Slot k's compartment of the box: two rows of six.
SClick BoxPlace20(int k)
{
    return {195.0f + 126.0f * float(k % 6), 554.0f + 91.0f * float(k / 6)};
}

} // namespace

void WriteGame20()
{
    WriteButtons();
    CModelFileBuilder models, picks;
    for (int j = 0; j < 3; ++j)
    {
        const SClick at = Hole20(7 + j);
        char name[16];
        std::snprintf(name, sizeof name, "T_Check_%.2d", j + 1);
        picks.AddPickRect(name, Around(at.x, at.y, 34, 30));
    }
    models.AddQuad("Shov", {458, 300, 566, 306}, 0,
                   Textured(Picture("mg20_shov", 32, 4,
                                    [](int x, int) { return x % 8 < 5 ? 0xFF909088u : 0xFF606058u; })));
    models.AddQuad("Ten", {182, 372, 842, 452}, 0, Colour(0x30000000));
    models.AddQuad("S_Back", {0, 0, 1024, 768}, 0, Textured(Picture("mg20_back", 4, 768, Wall)));
    const std::string pipe = Picture("mg20_truba", 512, 64,
                                     [](int x, int y)
                                     {
                                         // Seams along the pipe every eighth of its round, rivets on them.
                                         const int seam = x % 64;
                                         if (seam < 3)
                                             return (y % 16) < 5 && seam == 1 ? 0xFFD0D0C8u : 0xFF505850u;
                                         return Steel(x, y, 0xFF7A8478u);
                                     });
    AddTube(models, "Truba", {300, kRing + 30, kRing + 900}, Textured(pipe));
    picks.AddPickRect("T_Jashik", kBox);
    models.AddQuad("Jashik", kBox, 0,
                   Textured(Picture("mg20_jashik", 392, 100,
                                    [](int x, int y)
                                    {
                                        const bool wall = x < 6 || x > 385 || y < 6 || y > 93;
                                        const bool divider = (x - 6) % 63 < 3 || (y > 48 && y < 52);
                                        if (wall || divider)
                                            return 0xFF6A4A2Au;
                                        return 0xFF2A2018u + 0x00020202u * uint32_t((x / 5 + y) % 3);
                                    })));
    // The flange: its face with a colour mark beside each hole, its rim with the holes (three to each of
    // the rim texture's four turns).
    const std::string face =
        Picture("mg20_flanec_face", 1024, 32,
                [](int x, int y)
                {
                    for (int k = 0; k < 12; ++k)
                    {
                        float u = -HoleAngle(k) / (2.0f * kPi);
                        u -= std::floor(u);
                        const float dx = float(x) + 0.5f - u * 1024.0f;
                        if (const uint32_t m = Mark(kModelOf[size_t(k)] + 1, dx, float(y) - 20.0f, 11.0f))
                            return m;
                    }
                    return Steel(x, y, 0xFF8A9088u);
                });
    AddRingFace(models, "flanec_top_01", 300, 385, kRing + 30, Textured(face));
    const std::string rim = Picture("mg20_flanec_rim", 384, 64,
                                    [](int x, int y)
                                    {
                                        for (int h = 0; h < 3; ++h)
                                        {
                                            // Hole k lies at texture x of its angle (within one turn).
                                            float u = -4.0f * HoleAngle(h) / (2.0f * kPi);
                                            u -= std::floor(u);
                                            const float d =
                                                std::hypot(float(x) + 0.5f - u * 384.0f, float(y) - 32.0f);
                                            if (d < 14.0f)
                                                return d < 10.0f ? 0xFF101010u : 0xFF404440u;
                                        }
                                        return Steel(x, y, 0xFF9AA098u);
                                    });
    AddTube(models, "flanec_bok_01", {385, kRing - 30, kRing + 30, 0, 2 * kPi, 4}, Textured(rim));
    AddRingFace(models, "flanec_top_02", 300, 385, kRing - 30, Colour(0xFF7A8078));
    const std::string counter =
        Picture("mg20_flanec_rim2", 96, 32,
                [](int x, int y) { return x % 32 < 2 ? 0xFF505850u : Steel(x, y, 0xFF80887Eu); });
    AddTube(models, "flanec_bok_02", {385, kRing - 90, kRing - 30, 0, 2 * kPi, 4}, Textured(counter));
    // The wall brackets holding the lower pipe (drawn flat; plain across, so the scroll shows nothing).
    const std::string bracket = Picture(
        "mg20_bracket", 4, 32, [](int, int y) { return y < 3 || y > 28 ? 0xFF303030u : 0xFF5A5A50u; });
    models.AddQuad("Sechenie_game_01", {130, 440, 230, 470}, 0, Textured(bracket));
    models.AddQuad("Sechenie_game_02", {794, 440, 894, 470}, 0, Textured(bracket));
    // Shading that stays while the pipe turns: dark towards the silhouette, a highlight on top.
    const std::string shade = Picture("mg20_shade", 256, 4,
                                      [](int x, int)
                                      {
                                          const float a = -2.0f * kPi * (float(x) + 0.5f) / 256.0f;
                                          const float facing = std::sin(a) * 0.94f + std::cos(a) * 0.0f;
                                          if (facing > 0.92f)
                                              return 0x40FFFFFFu;
                                          const float dark = std::fmin(1.0f, std::fmax(0.0f, 0.85f - facing));
                                          return uint32_t(dark * 150.0f) << 24;
                                      });
    AddTube(models, "Sechenie_01", {302, kRing + 30, kRing + 900}, Textured(shade));
    AddTube(models, "Sechenie_02", {388, kRing - 90, kRing + 30}, Textured(shade));
    AddTube(models, "Sechenie_03", {300, kRing - 1100, kRing - 90},
            Textured(Picture("mg20_lower", 64, 16, [](int x, int y) { return Steel(x, y, 0xFF707A70u); })));
    AddTube(models, "Sechenie_04", {302, kRing - 1100, kRing - 90}, Textured(shade));
    // A window onto the water running inside the lower pipe.
    const std::string water = Picture("mg20_water", 128, 32,
                                      [](int x, int y)
                                      {
                                          const float wave = std::sin(float(x) * 0.2f + float(y) * 0.3f);
                                          return wave > 0.6f ? 0xFF80C0F0u : 0xFF205890u;
                                      });
    AddTube(models, "Sechenie_05", {303, kRing - 160, kRing - 100, 1.2f, 1.94f, 1, true}, Textured(water));
    for (int c = 6; c <= 8; ++c)
    {
        char name[16];
        std::snprintf(name, sizeof name, "Sechenie_%.2d", c);
        models.AddQuad(name, Around(2, 2, 1, 1), 0, Colour(0x00000000));
    }
    for (int k = 0; k < 12; ++k)
    {
        const int number = kModelOf[size_t(k)] + 1;
        char name[16];
        std::snprintf(name, sizeof name, "%.2d", number);
        const SClick at = BoxPlace20(k);
        models.AddQuad(std::string("S_Bolt_") + name, Around(at.x, at.y, 22, 22), 0,
                       Textured(Picture(std::string("mg20_s_bolt_") + name, 44, 44,
                                        [number](int px, int py) {
                                            return Mark(number, float(px) - 21.5f, float(py) - 21.5f, 20.0f);
                                        })));
        AddBolt(models, std::string("K_Bolt_") + name, number);
        picks.AddPickRect(std::string("T_Bolt_") + name, Around(at.x, at.y, 24, 22));
    }
    WriteModels(models, "Set2_MG_20.DVKM");
    WriteModels(picks, "Set2_MG_20.DVKT");

    // Four rounds: the bolts of the three front holes carried in (taken and put on the release), then
    // three turns to the left bring the next three holes to the front.
    std::vector<SScriptEvent> events;
    int frame = 10;
    const SClick left{94, 419};
    for (int round = 0; round < 4; ++round)
    {
        for (int j = 0; j < 3; ++j)
        {
            const int slot = (7 + 3 * round + j) % 12;
            const SClick from = BoxPlace20(slot), to = Hole20(7 + j);
            events.push_back({frame, false, from.x, from.y});
            events.push_back({frame + 1, true, from.x, from.y});
            events.push_back({frame + 4, false, to.x, to.y});
            events.push_back({frame + 6, true, to.x, to.y});
            frame += 10;
        }
        if (round == 3)
            break;
        for (int turn = 0; turn < 3; ++turn)
        {
            events.push_back({frame, true, left.x, left.y});
            frame += 14;
        }
    }
    WriteEvents("MiniGame20", events, "the bolts of the front holes carried in, three turns between.", true);
}

} // namespace minigen
