// Mini-game 25, sorting the cupboard's items into boxes (Set2_MG_025.DVKM, Set2_MG_25.DVKT), and the
// door opened, then every item carried into the box of its culture.
//
// Layout: the cupboard (inside 300..724 x 60..440) has three shelves: the top one holds the items of
// draw layer 1 behind its lip "mebel_02", the middle one those of layer 2 behind "mebel_01", the bottom
// one five of layer 0 behind "mebel_03"; the other four items of layer 0 stand on the side shelves left
// and right of the cupboard (lips "mebel_04", "mebel_05"), reachable with the door shut. The door
// "Dver_01" (pick "Dver_01_T") covers the inside; open, it shows as "Dver_02" swung out to the left.
// No two item picks overlap, so every item can be taken once the door is open. The four crates stand at
// the game's drop points along the bottom edge, their fronts "mebel_06" (crates 1, 2) and "mebel_07"
// (3, 4) drawn over the items dropped in; "S_Korobka_0N" is each crate's glow while an item is near it.
// Every item's model and pick are centred on its place.
#include "MiniGen.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

struct SThing25
{
    const char* name;
    int group;
    SClick at; // its place (screen)
};
// The game's items in index order with the cupboard places of their layers.
const std::array<SThing25, 16> kThings{{
    {"Azia_01", 0, {372, 122}},
    {"Azia_02", 0, {340, 378}},
    {"Azia_03", 0, {345, 250}},
    {"Azia_04", 0, {425, 378}},
    {"Europa_01", 1, {512, 378}},
    {"Europa_02", 1, {598, 378}},
    {"Europa_03", 1, {683, 378}},
    {"Europa_04", 1, {512, 122}},
    {"Europa_05", 1, {90, 200}},
    {"indeic_01", 2, {90, 360}},
    {"indeic_02", 2, {652, 122}},
    {"indeic_03", 2, {455, 250}},
    {"Viking_01", 3, {569, 250}},
    {"Viking_02", 3, {679, 250}},
    {"Viking_03", 3, {934, 200}},
    {"Viking_04", 3, {934, 360}},
}};
// The game's drop points (x, z) as screen points.
constexpr std::array<SClick, 4> kBoxes{{{125, 701}, {393, 702.9f}, {638, 704.9f}, {900, 698.9f}}};
constexpr SScreenRect kInside{300, 60, 724, 440};
// The shelves' lips (top, middle, bottom) and the side shelves.
constexpr SScreenRect kLips[] = {{300, 160, 724, 176}, {300, 290, 724, 306}, {300, 418, 724, 440}};
constexpr SScreenRect kSideShelves[] = {
    {30, 240, 150, 256}, {30, 400, 150, 416}, {874, 240, 994, 256}, {874, 400, 994, 416}};

bool In(const SScreenRect& r, float x, float y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

uint32_t Wood(int x, int y, uint32_t base)
{
    return base + 0x00020100u * uint32_t(((y * 3 + x / 7) + (x * y) / 211) % 5);
}

uint32_t Room(int x, int y)
{
    const float fx = float(x), fy = float(y);
    if (In({280, 40, 744, 460}, fx, fy))
        return In(kInside, fx, fy) ? Wood(x, y, 0xFF3A2616u) : Wood(x, y, 0xFF6A4424u);
    for (const SScreenRect& shelf : kSideShelves)
        if (In(shelf, fx, fy))
            return Wood(x, y, 0xFF6A4424u);
    for (const SClick& box : kBoxes)
        if (std::fabs(fx - box.x) < 100.0f && fy > box.y - 70.0f)
            return fy < box.y - 60.0f ? 0xFF4A3018u : 0xFF1E140Cu; // the crate's rim and inside
    if (fy > 600.0f)
        return Wood(x, y, 0xFF4A3A2Au);                                 // the floor
    return 0xFF5A6A5Au + 0x00010101u * uint32_t((x / 40 + y / 40) % 2); // the wall's paper
}

// An item's picture (64 x 72): a vase, a bowl, a box or a figure by its index, coloured by its culture.
uint32_t ThingPixel(int index, int group, int x, int y)
{
    constexpr std::array<uint32_t, 4> body{0xFFB02020u, 0xFFE8ECF4u, 0xFFE08020u, 0xFF7A5A38u};
    constexpr std::array<uint32_t, 4> trim{0xFFE0B030u, 0xFF3050B0u, 0xFF20A0A0u, 0xFF505860u};
    const float fx = float(x) - 31.5f, fy = float(y) - 35.5f;
    bool inside = false, band = false;
    switch (index % 4)
    {
    case 0: // a vase: a round body and a neck
        inside = std::hypot(fx / 26.0f, (fy - 10.0f) / 24.0f) < 1.0f || (std::fabs(fx) < 9.0f && fy > -34.0f);
        band = std::fabs(fy - 4.0f) < 3.0f;
        break;
    case 1: // a bowl on a foot
        inside = (fy > -6.0f && std::hypot(fx / 30.0f, (fy + 6.0f) / 26.0f) < 1.0f) ||
                 (std::fabs(fx) < 10.0f && fy > 20.0f);
        band = std::fabs(fy - 2.0f) < 3.0f;
        break;
    case 2: // a casket
        inside = std::fabs(fx) < 28.0f && std::fabs(fy) < 22.0f;
        band = std::fabs(fy + 8.0f) < 3.0f || std::fabs(fx) < 3.0f;
        break;
    default: // a figure: a head on a body
        inside = std::hypot(fx, fy + 22.0f) < 11.0f ||
                 (std::fabs(fx) < 18.0f - (fy - 10.0f) * 0.1f && fy > -12.0f && fy < 34.0f);
        band = std::fabs(fy - 8.0f) < 3.0f;
        break;
    }
    if (!inside)
        return 0u;
    return band ? trim[size_t(group)] : body[size_t(group)] - 0x00040404u * uint32_t((x + y + index) % 3);
}

} // namespace

void WriteGame25()
{
    CModelFileBuilder models, picks;
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(Picture("mg25_back", 1024, 768, Room)));
    models.AddQuad("Dver_01", kInside, 0,
                   Textured(Picture("mg25_door", 212, 190,
                                    [](int x, int y)
                                    {
                                        const bool seam = x == 105 || x == 106;
                                        const bool panel =
                                            (x % 106 > 12 && x % 106 < 94) && y > 14 && y < 176;
                                        const bool knob =
                                            std::hypot(float(x) - 96.0f, float(y) - 95.0f) < 5.0f ||
                                            std::hypot(float(x) - 116.0f, float(y) - 95.0f) < 5.0f;
                                        if (knob)
                                            return 0xFFD0B040u;
                                        if (seam)
                                            return 0xFF2A1A0Cu;
                                        return Wood(x, y, panel ? 0xFF7A5230u : 0xFF6A4424u);
                                    })));
    picks.AddPickRect("Dver_01_T", kInside);
    models.AddQuad("Dver_02", {210, 50, 300, 450}, 0,
                   Textured(Picture("mg25_door_open", 45, 200,
                                    [](int x, int y)
                                    {
                                        // The door swung out, seen almost edge on: narrower towards its free
                                        // end.
                                        const float top = 20.0f * (1.0f - float(x) / 45.0f);
                                        if (float(y) < top || float(y) > 200.0f - top)
                                            return 0u;
                                        return Wood(x, y, 0xFF6A4424u);
                                    })));
    for (int b = 0; b < 4; ++b)
        models.AddQuad("S_Korobka_0" + std::to_string(b + 1),
                       Around(kBoxes[size_t(b)].x, kBoxes[size_t(b)].y, 104, 74), 0, Colour(0x60FFE080));
    const std::string lip = Picture("mg25_lip", 64, 8, [](int x, int y) { return Wood(x, y, 0xFF7A5230u); });
    models.AddQuad("mebel_01", kLips[1], 0, Textured(lip));
    models.AddQuad("mebel_02", kLips[0], 0, Textured(lip));
    models.AddQuad("mebel_03", kLips[2], 0, Textured(lip));
    models.AddQuad("mebel_04", kSideShelves[0], 0, Textured(lip));
    models.AddQuad("mebel_05", kSideShelves[2], 0, Textured(lip));
    // The crates' fronts, drawn over the items dropped in.
    const std::string front = Picture(
        "mg25_front", 200, 40,
        [](int x, int y) { return y < 3 || x < 3 || x > 196 ? 0xFF3A2410u : Wood(x, y, 0xFF8A6038u); });
    models.AddQuad("mebel_06", {kBoxes[0].x - 100, 728, kBoxes[1].x + 100, 768}, 0, Textured(front));
    models.AddQuad("mebel_07", {kBoxes[2].x - 100, 728, kBoxes[3].x + 100, 768}, 0, Textured(front));
    for (size_t i = 0; i < kThings.size(); ++i)
    {
        const SThing25& t = kThings[i];
        const std::string picture =
            Picture(std::string("mg25_") + t.name, 64, 72,
                    [&t, i](int x, int y) { return ThingPixel(int(i), t.group, x, y); });
        models.AddQuad(std::string("K_") + t.name, Around(t.at.x, t.at.y, 32, 36), 0, Textured(picture));
        picks.AddPickRect(std::string("T_") + t.name, Around(t.at.x, t.at.y, 30, 34));
    }
    WriteModels(models, "Set2_MG_025.DVKM");
    WriteModels(picks, "Set2_MG_25.DVKT");

    // The door, then each item taken at its place and dropped 80 above its culture's crate.
    std::vector<SScriptEvent> events{{10, true, kInside.left + 60, kInside.top + 60}};
    int frame = 20;
    for (const SThing25& t : kThings)
    {
        const SClick drop{kBoxes[size_t(t.group)].x, kBoxes[size_t(t.group)].y - 80.0f};
        events.push_back({frame, false, t.at.x, t.at.y});
        events.push_back({frame + 1, true, t.at.x, t.at.y});
        events.push_back({frame + 4, false, drop.x, drop.y});
        events.push_back({frame + 6, true, drop.x, drop.y});
        frame += 10;
    }
    WriteEvents("MiniGame25", events, "the door opened, then every item into the crate of its culture.");
}

} // namespace minigen
