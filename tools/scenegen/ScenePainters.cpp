// The demo scenes' pictures. Every painter works in the picture's pixels through `SPaint`, whose X and Y
// turn fractions of the picture into pixels; the light falls from the top left everywhere.
#include "ScenePainters.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

using dvkfixture::CCanvas;
using dvkfixture::CShape;
using dvkfixture::SColour;
using dvkfixture::SPoint2;
using dvkfixture::WithAlpha;

namespace
{

// The longest side a painted picture may have. PaintSceneObject shrinks larger rectangles to it,
// so a 1024 x 768 backdrop is painted at 512 x 384, and lengths written here as plain pixels then
// cover twice as much of the screen.
constexpr int kMaxSide = 512;

const SColour kBrass = dvkfixture::FromArgb(0xFFC8A040);
const SColour kIron = dvkfixture::FromArgb(0xFF3A3A40);
const SColour kWarmLight = dvkfixture::FromArgb(0xFFFFE2A8);
// Besides floors this is the wood of the cellar's posts and beam and of the window frame, and it
// is mixed into the colours of shelves, wheels and earth. A change here shows in many pictures.
const SColour kFloorWood = dvkfixture::FromArgb(0xFF5C4030);

// What a painter is given: the canvas to draw on, the object's colour and a seed for its grain and
// noise. It is made per picture by PaintSceneObject, and once more by PaintPowderKeg for a picture
// inside a picture. Painters keep no state of their own between calls.
struct SPaint
{
    // A reference, so the canvas has to outlive the SPaint; the painters draw straight into it and
    // return nothing.
    CCanvas& canvas;
    // The scene object's colour with its alpha. Glows, stains and lights scale their strength by
    // `base.a`; many solid painters use the colour alone.
    SColour base;
    // Hashed from the object's name, so a name gets the same grain on each run. Painters add small
    // offsets such as + 5 or + 9 where two surfaces of one picture should not share a pattern.
    uint32_t seed;

    float W() const { return float(canvas.Width()); }
    float H() const { return float(canvas.Height()); }
    // Fractions below 0 or above 1 are allowed and give points outside the picture. PaintRoom uses
    // X(-0.1f) to put its light beyond the left edge.
    float X(float f) const { return f * W(); }
    float Y(float f) const { return f * H(); }
    // A length given as a fraction of the picture's smaller side.
    float L(float f) const { return f * std::min(W(), H()); }
};

// A plain call to Shaded with a default of 0.55. The factor is not limited, so one above 1
// brightens instead, as PaintChestCloseUp does with 1.3 for its plate.
SColour Darker(const SColour& c, float k = 0.55f)
{
    return dvkfixture::Shaded(c, k);
}

// A body lit as a cylinder standing upright between x0 and x1.
float CylinderLight(float x, float x0, float x1)
{
    // x is mapped from x0..x1 to -1..1 and lit like the middle line of a sphere: with x0 = 10, x1
    // = 50 and x = 20 the result is -0.5. The clamp at 0.98 keeps pixels at or beyond the edges
    // off the sphere's very rim. x0 and x1 must differ, as their distance is divided by.
    return dvkfixture::SphereLight(std::clamp((x - x0) / (x1 - x0) * 2.0f - 1.0f, -0.98f, 0.98f), 0.0f);
}

// Light across a whole picture: brighter at the top left, 1 at the middle.
float BoxLight(const SPaint& p, float x, float y)
{
    // The factor is 1.12 in the top left corner and 0.88 in the bottom right. Only the sum of the
    // two fractions counts, so the other two corners get 1 like the middle.
    return 1.12f - 0.12f * (x / p.W() + y / p.H());
}

// The common way to paint a wooden part. The grain and the light both use the picture's
// coordinates and not the part's, so parts laid side by side share one grain field and one fall of
// light; `light` only sets a part off from its neighbours. `ring` and `vertical` go to the wood
// grain unchanged.
void FillWood(SPaint& p, const CShape& shape, const SColour& wood, float ring, bool vertical,
              float light = 1.0f)
{
    p.canvas.Fill(shape,
                  [&](float x, float y)
                  {
                      return dvkfixture::Shaded(dvkfixture::WoodGrain(x, y, wood, ring, vertical, p.seed),
                                                light * BoxLight(p, x, y));
                  });
}

// --- Rooms ---------------------------------------------------------------------------------------------

struct SRoom
{
    float floorLine = 470.0f / 768.0f; // where the back wall meets the floor, as a fraction of the height
    bool framedPicture = false;        // a landscape in a frame on the wall's left part
    bool window = false;               // a small window high on the left, the light's source
};

// The floor: planks running away from the viewer, their seams meeting at a vanishing point.
SColour FloorAt(const SPaint& p, float x, float y, float floorY, const SColour& wood)
{
    // The horizon lies 0.45 of the height above the floor line, so depth is exactly 1 at the wall.
    // At the bottom of a room with the default floor line it is 0.45 / (0.388 + 0.45), about 0.54,
    // and a plank there looks about 1.9 times as wide as at the wall. The max keeps the division
    // away from zero.
    const float horizon = floorY - p.H() * 0.45f;
    const float depth = p.H() * 0.45f / std::max(y - horizon, 1.0f); // 1 at the wall, smaller nearer
    // Screen distance from the middle times depth gives a position on the floor that stays the
    // same all along a plank. This is what makes the seams run towards one point instead of
    // straight down.
    const float worldX = (x - p.W() / 2) * depth;
    const float plank = p.W() * 0.06f;
    // floor and not a plain cast: a cast rounds towards zero, which would join the two planks left
    // and right of the middle into one and make `u` negative on the left.
    const int column = int(std::floor(worldX / plank));
    const float u = worldX - column * plank;
    const float along = depth * 40.0f + (column % 3) * 0.37f; // board ends staggered
    // Divided by depth to turn the distance on the floor back into screen pixels, so a seam keeps
    // about the same thickness near and far.
    const float seamU = std::min(u, plank - u) / depth;
    const float seamV = std::fabs(along - std::round(along)) * 40.0f / depth / 5.0f;
    const float seam = 1.0f - dvkfixture::SmoothStep(0.4f, 1.4f, std::min(seamU, seamV * 8.0f));
    SColour board = dvkfixture::WoodGrain(worldX * 3.0f, along * 30.0f, wood, 5.0f, true, p.seed + column);
    // A cheap way to give neighbouring boards different tones without random numbers. From the
    // middle to the right, columns 0, 1, 2 leave the remainders 0, 4, 3 and so get the factors
    // 0.9, 1.05 and about 1.01.
    board = dvkfixture::Shaded(board, 0.9f + 0.15f * float((column * 7919) % 5) / 4.0f);
    // Nearer boards are lit more; the floor darkens towards the wall.
    board = dvkfixture::Shaded(board, 0.75f + 0.35f * (y - floorY) / (p.H() - floorY));
    return dvkfixture::Mix(board, Darker(wood, 0.35f), seam * 0.8f);
}

// Colour of one pixel of the back wall. The layers replace one another from the top down:
// wallpaper first, then the wainscot for the lowest 0.14 of the height above the floor, then the
// skirting board for the lowest 0.018. The skirting test must come last, because its strip also
// lies inside the wainscot.
SColour WallAt(const SPaint& p, float x, float y, float floorY)
{
    SColour wall = dvkfixture::Wallpaper(x, y, p.base, p.W() * 0.035f, p.seed);
    // Darker near the ceiling and in the corners where the light does not reach.
    wall = dvkfixture::Shaded(wall, 1.0f - 0.12f * dvkfixture::SmoothStep(0.2f, 0.0f, y / floorY));
    // The wainscot: wooden panels along the wall's foot.
    const float wainscotTop = floorY - p.H() * 0.14f;
    if (y > wainscotTop)
    {
        const SColour panel = dvkfixture::WoodGrain(x, y, Darker(p.base, 0.8f), 6.0f, false, p.seed + 5);
        // px repeats every 0.12 of the width and py counts down from the wainscot's top, so one
        // formula serves a whole row of equal panels.
        const float px = std::fmod(x, p.W() * 0.12f), py = y - wainscotTop;
        // The distance to the nearest edge of the panel's inner field, negative outside it. Its
        // absolute value is near zero along the field's border, so the groove is darkest there and
        // gone two pixels to either side.
        const float inset =
            std::min({px, p.W() * 0.12f - px, py - p.H() * 0.02f, floorY - p.H() * 0.02f - y});
        const float groove = 1.0f - dvkfixture::SmoothStep(0.0f, 2.0f, std::fabs(inset));
        // The topmost 0.012 of the height is a bright moulding and gets no groove, which would
        // otherwise run into it.
        wall = dvkfixture::Shaded(panel, py < p.H() * 0.012f ? 1.25f : 1.0f - 0.3f * groove);
    }
    if (y > floorY - p.H() * 0.018f) // the skirting board
        wall = dvkfixture::Shaded(dvkfixture::WoodGrain(x, y, kFloorWood, 4.0f, false, p.seed + 9), 0.7f);
    return wall;
}

// Builds a room from back to front: wall and floor with the light in one pass, then the ceiling
// beam, the shadow at the wall's foot and last the optional picture and window. The objects of the
// scene are separate pictures and are not drawn here.
void PaintRoom(SPaint& p, const SRoom& room)
{
    const float floorY = p.Y(room.floorLine);
    const SColour floorWood = dvkfixture::Mix(kFloorWood, p.base, 0.2f);
    // With a window the beam starts at (0.17, 0.25), the centre of the window frame painted
    // further down, so moving one means moving the other. Without a window the light enters from
    // beyond the top left corner.
    const SPoint2 lightFrom = room.window ? SPoint2{p.X(0.17f), p.Y(0.25f)} : SPoint2{p.X(-0.1f), p.Y(-0.1f)};
    const SPoint2 lightDir = room.window ? SPoint2{0.55f, 1.0f} : SPoint2{1.0f, 1.1f};
    p.canvas.FillAll(
        [&](float x, float y)
        {
            SColour c = y < floorY ? WallAt(p, x, y, floorY) : FloorAt(p, x, y, floorY, floorWood);
            const float beam = dvkfixture::Beam(x, y, lightFrom, lightDir, p.W() * 0.3f);
            const float dust = 0.85f + 0.3f * dvkfixture::Fbm(x, y, 30.0f, 2, p.seed + 21);
            // The warm light is itself scaled by the pixel's green, from 0.5 to 1, so dark seams
            // and grooves stay darker inside the beam and the texture does not wash out. The mix
            // stays low at 0.28, and the dust noise breaks up its evenness.
            c = dvkfixture::Mix(c, dvkfixture::Shaded(kWarmLight, 0.5f + 0.5f * c.g), beam * 0.28f * dust);
            // The factor 1.414 makes r equal 1 in the corners. Shading begins at 0.55, so the
            // middle of the room is untouched and a corner drops to about 0.63 of its brightness.
            const float r = std::hypot(x / p.W() - 0.5f, y / p.H() - 0.5f) * 1.414f;
            return dvkfixture::Shaded(c, 1.0f - 0.4f * dvkfixture::SmoothStep(0.55f, 1.1f, r));
        });
    // The ceiling beam and its shadow on the wall.
    const CShape beamShape = CShape::RoundedRect(-10, -10, p.W() + 10, p.Y(0.05f), 2);
    // The shadow goes down before the beam, which then covers the part under itself; only the
    // strip on the wall stays visible. The shape reaches ten pixels beyond the canvas so that its
    // rounded ends are cut off.
    p.canvas.Shadow(beamShape, 0, p.L(0.01f), p.L(0.02f), 0.5f);
    FillWood(p, beamShape, Darker(floorWood, 0.8f), 5.0f, false);
    // The wall's foot in shadow.
    p.canvas.Fill(CShape::RoundedRect(-10, floorY - 2, p.W() + 10, floorY + p.Y(0.03f), 0),
                  [&](float, float y) {
                      // The strength falls from 0.35 at the floor line to 0 at the strip's lower
                      // end, so no second edge appears on the floor.
                      return SColour{0, 0, 0, 0.35f * (1.0f - (y - floorY) / p.Y(0.03f))};
                  });
    // The picture spans 0.19 to 0.35 of the width and the window 0.1 to 0.24, so they would
    // overlap. The rooms registered in Painters ask for one of the two at most.
    if (room.framedPicture)
    {
        const CShape frame = CShape::RoundedRect(p.X(0.19f), p.Y(0.16f), p.X(0.35f), p.Y(0.33f), 2);
        const CShape canvasArea = CShape::RoundedRect(p.X(0.2f), p.Y(0.175f), p.X(0.34f), p.Y(0.315f), 1);
        p.canvas.Shadow(frame, p.L(0.008f), p.L(0.012f), p.L(0.012f), 0.55f);
        // The frame's top is subtracted from y and the frame's own height is passed on, so the
        // metal's shading runs over this part and not over the whole room.
        p.canvas.Fill(
            frame, [&](float x, float y)
            { return dvkfixture::Metal(x, y - p.Y(0.16f), Darker(kBrass, 0.8f), p.Y(0.17f), p.seed); });
        p.canvas.Bevel(frame, 2.0f, 0.5f);
        const float skyBottom = p.Y(0.27f);
        p.canvas.Fill(
            canvasArea,
            [&](float x, float y)
            {
                // The ridge depends on x only: the noise is sampled with a fixed y of 0. Were y
                // passed in, the line would differ from row to row and the hill's edge would break
                // up.
                const float hill = skyBottom - p.Y(0.03f) * std::sin(x / p.W() * 40.0f) -
                                   p.Y(0.02f) * dvkfixture::Fbm(x, 0, 20.0f, 2, p.seed);
                // Below the ridge the fraction goes above 1, hence the clamp; those pixels turn
                // into land in the mix that follows.
                const SColour sky =
                    dvkfixture::Mix(dvkfixture::FromArgb(0xFF8FA8C8), dvkfixture::FromArgb(0xFFE8C898),
                                    std::clamp((y - p.Y(0.175f)) / (hill - p.Y(0.175f)), 0.0f, 1.0f));
                const SColour land =
                    dvkfixture::Shaded(dvkfixture::FromArgb(0xFF4F6A3A),
                                       0.8f + 0.4f * dvkfixture::Fbm(x, y, 6.0f, 2, p.seed + 3));
                // The change from sky to land is spread over 1.4 pixels around the ridge, which
                // smooths the steps of a hard edge in so small a picture.
                return dvkfixture::Mix(sky, land, dvkfixture::SmoothStep(hill - 0.7f, hill + 0.7f, y));
            });
        p.canvas.Outline(canvasArea, 1.0f, SColour{0, 0, 0, 0.5f});
    }
    if (room.window)
    {
        const CShape frame = CShape::RoundedRect(p.X(0.1f), p.Y(0.12f), p.X(0.24f), p.Y(0.38f), 3);
        const CShape glass = CShape::RoundedRect(p.X(0.115f), p.Y(0.14f), p.X(0.225f), p.Y(0.36f), 2);
        p.canvas.Shadow(frame, p.L(0.006f), p.L(0.01f), p.L(0.012f), 0.5f);
        FillWood(p, frame, kFloorWood, 3.0f, true);
        p.canvas.Fill(glass,
                      [&](float, float y)
                      {
                          return dvkfixture::Mix(dvkfixture::FromArgb(0xFFFFF0C8),
                                                 dvkfixture::FromArgb(0xFF9CC0D8),
                                                 (y - p.Y(0.14f)) / p.Y(0.22f));
                      });
        // The two glazing bars cross the pane at 0.17 of the width and 0.25 of the height. They
        // are laid over the finished glass, and the glow after them takes in the frame as well, so
        // the whole window seems to shine.
        p.canvas.Fill(CShape::RoundedRect(p.X(0.166f), p.Y(0.14f), p.X(0.174f), p.Y(0.36f), 0), kFloorWood);
        p.canvas.Fill(CShape::RoundedRect(p.X(0.115f), p.Y(0.245f), p.X(0.225f), p.Y(0.255f), 0), kFloorWood);
        p.canvas.Glow(frame, p.L(0.05f), WithAlpha(kWarmLight, 0.35f));
    }
}

// A close-up of a shelf: the back boards, the shelf's plank the things stand on, the posts at the sides.
void PaintShelfCloseUp(SPaint& p)
{
    // Three heights carry the picture: the shelf's surface lies between `top` and `front`, its
    // front edge between `front` and `edge`, and below that is the dark space under the shelf.
    // Things meant to stand on the shelf need their feet between 0.58 and 0.675 of the height.
    const float top = p.Y(0.58f), front = p.Y(0.675f), edge = p.Y(0.74f);
    p.canvas.FillAll(
        [&](float x, float y)
        {
            const float plank = p.W() * 0.16f;
            const float seam = std::fmod(x, plank);
            // The seed changes with the board's index, so the grain breaks off at a seam as
            // between separate boards. With boards 0.16 of the width wide there are six whole ones
            // and the start of a seventh.
            SColour c = dvkfixture::WoodGrain(x, y, p.base, 7.0f, true, p.seed + int(x / plank));
            c = dvkfixture::Shaded(c, 1.0f - 0.45f * (1.0f - dvkfixture::SmoothStep(0.0f, 3.0f, seam)));
            return dvkfixture::Shaded(c, 1.05f - 0.25f * y / p.H());
        });
    const CShape surface = CShape::Polygon({{0, top}, {p.W(), top}, {p.W(), front}, {0, front}});
    const CShape frontEdge = CShape::RoundedRect(-4, front, p.W() + 4, edge, 2);
    // The upward offset throws this shadow on the back boards behind the shelf, since the surface
    // itself is painted over the rest.
    p.canvas.Shadow(surface, 0, -p.L(0.01f), p.L(0.03f), 0.45f);
    const SColour shelfWood = dvkfixture::Shaded(dvkfixture::Mix(p.base, kFloorWood, 0.5f), 1.3f);
    FillWood(p, surface, shelfWood, 6.0f, false, 1.1f);
    // The surface darkens towards the back, where the light of the room falls less.
    p.canvas.Fill(surface,
                  [&](float, float y) {
                      // Black at 0.35 along the back edge, thinning to nothing at the front edge.
                      return SColour{0, 0, 0, 0.35f * (front - y) / (front - top)};
                  });
    FillWood(p, frontEdge, shelfWood, 4.0f, false, 0.9f);
    p.canvas.Bevel(frontEdge, 3.0f, 0.5f);
    // Darkest right under the shelf at 0.55 and easing to 0.3 at the bottom, as light reaches the
    // lower boards again.
    p.canvas.Fill(CShape::RoundedRect(-4, edge, p.W() + 4, p.H() + 4, 0),
                  [&](float, float y) {
                      return SColour{0, 0, 0, 0.55f - 0.25f * (y - edge) / (p.H() - edge)};
                  });
    for (float side : {0.0f, 1.0f})
    {
        // The posts are centred on the picture's side edges, so only the inner half of each is
        // seen, 0.05 of the width. They also run past the top and bottom, which keeps the rounded
        // corners out of sight.
        const CShape post = CShape::RoundedRect(p.X(side - 0.05f), -4, p.X(side + 0.05f), p.H() + 4, 3);
        // The sign follows the side, so both shadows fall inwards; one falling outwards would lie
        // outside the picture.
        p.canvas.Shadow(post, side == 0.0f ? p.L(0.02f) : -p.L(0.02f), 0, p.L(0.03f), 0.5f);
        FillWood(p, post, Darker(shelfWood, 0.9f), 5.0f, true);
        p.canvas.Bevel(post, 3.0f, 0.4f);
    }
    // A last thin wash of warm light, 0.12 at most, over boards, shelf and posts together, which
    // ties the separately painted parts into one lighting.
    p.canvas.FillAll(
        [&](float x, float y) {
            return SColour{1.0f, 0.9f, 0.7f, 0.12f * dvkfixture::Beam(x, y, {0, 0}, {1, 1.2f}, p.W() * 0.5f)};
        });
}

// --- Furniture and things -----------------------------------------------------------------------------

void PaintTable(SPaint& p)
{
    const SColour wood = p.base;
    // The shadow on the floor, then the back legs, the top, the apron and the front legs.
    p.canvas.Shadow(CShape::RoundedRect(p.X(0.05f), p.Y(0.88f), p.X(0.95f), p.Y(0.96f), p.Y(0.04f)), 0, 0,
                    p.Y(0.04f), 0.45f);
    // The back legs end at 0.86 of the height and the front ones at 0.99. With the top narrower at
    // the back this gives the view from slightly above. They come first so that the top and the
    // apron cover their upper ends.
    for (float x : {0.11f, 0.85f})
        FillWood(p, CShape::RoundedRect(p.X(x), p.Y(0.2f), p.X(x + 0.04f), p.Y(0.86f), 2), Darker(wood, 0.6f),
                 3.0f, true);
    const CShape top =
        CShape::Polygon({{p.X(0.03f), 0}, {p.X(0.97f), 0}, {p.W(), p.Y(0.2f)}, {0, p.Y(0.2f)}});
    FillWood(p, top, dvkfixture::Shaded(wood, 1.15f), 5.0f, false);
    // The top darkens towards its far edge, from 0 at the front to 0.25 at the back.
    p.canvas.Fill(top, [&](float, float y) { return SColour{0, 0, 0, 0.25f * (1.0f - y / p.Y(0.2f))}; });
    const CShape edge = CShape::RoundedRect(0, p.Y(0.2f), p.W(), p.Y(0.29f), 2);
    FillWood(p, edge, wood, 3.0f, false, 0.95f);
    p.canvas.Bevel(edge, 2.0f, 0.5f);
    const CShape apron = CShape::RoundedRect(p.X(0.04f), p.Y(0.29f), p.X(0.96f), p.Y(0.4f), 1);
    p.canvas.Shadow(edge, 0, p.Y(0.02f), p.Y(0.02f), 0.5f);
    FillWood(p, apron, Darker(wood, 0.75f), 4.0f, false);
    for (float x : {0.05f, 0.9f})
    {
        // The leg narrows from 0.05 to 0.03 of the width, while its light is worked out over the
        // full upper width, so the shading stays in straight vertical bands.
        const CShape leg = CShape::Polygon({{p.X(x), p.Y(0.29f)},
                                            {p.X(x + 0.05f), p.Y(0.29f)},
                                            {p.X(x + 0.04f), p.Y(0.99f)},
                                            {p.X(x + 0.01f), p.Y(0.99f)}});
        p.canvas.Fill(leg,
                      [&](float lx, float ly)
                      {
                          return dvkfixture::Shaded(dvkfixture::WoodGrain(lx, ly, wood, 3.0f, true, p.seed),
                                                    CylinderLight(lx, p.X(x), p.X(x + 0.05f)));
                      });
        p.canvas.Outline(leg, 1.0f, SColour{0, 0, 0, 0.4f});
    }
    // Outlined as one shape, so no line is drawn where the top meets its front edge.
    p.canvas.Outline(top.Union(edge), 1.0f, SColour{0, 0, 0, 0.45f});
}

// The parts are filled one after the other so that the body, painted last of the three, hides the
// lower end of the neck and the upper end of the foot: it reaches from 0.27 to 0.93 of the height,
// the neck down to 0.34, the foot up to 0.88. Their union serves for the outline alone.
void PaintVase(SPaint& p)
{
    const float cx = p.X(0.5f);
    const float bodyY = p.Y(0.6f), bodyRx = p.X(0.44f), bodyRy = p.Y(0.33f);
    const CShape body = CShape::Ellipse(cx, bodyY, bodyRx, bodyRy);
    const CShape neck = CShape::Polygon({{p.X(0.36f), p.Y(0.07f)},
                                         {p.X(0.64f), p.Y(0.07f)},
                                         {p.X(0.6f), p.Y(0.34f)},
                                         {p.X(0.4f), p.Y(0.34f)}});
    const CShape lip = CShape::Ellipse(cx, p.Y(0.07f), p.X(0.22f), p.Y(0.04f));
    const CShape foot = CShape::RoundedRect(p.X(0.3f), p.Y(0.88f), p.X(0.7f), p.H(), 3);
    const CShape vase = body.Union(neck).Union(lip).Union(foot);
    p.canvas.Fill(foot, [&](float x, float)
                  { return dvkfixture::Shaded(p.base, 0.7f * CylinderLight(x, p.X(0.3f), p.X(0.7f))); });
    p.canvas.Fill(neck, [&](float x, float)
                  { return dvkfixture::Shaded(p.base, CylinderLight(x, p.X(0.38f), p.X(0.62f))); });
    p.canvas.Fill(
        body,
        [&](float x, float y)
        {
            // The position inside the body as -1 to 1 in both directions, as SphereLight is given
            // it. An ellipse treated this way is lit like a ball stretched to the vase's shape.
            const float nx = (x - cx) / bodyRx, ny = (y - bodyY) / bodyRy;
            SColour glaze = dvkfixture::Shaded(p.base, dvkfixture::SphereLight(nx, ny));
            // A painted band around the belly, following its curve.
            const float band = std::fabs(y - (bodyY + bodyRy * 0.35f + 4.0f * nx * nx));
            if (band < p.Y(0.025f))
                glaze =
                    dvkfixture::Mix(glaze, dvkfixture::Shaded(kBrass, dvkfixture::SphereLight(nx, ny)), 0.8f);
            return dvkfixture::Shaded(glaze, 0.97f + 0.06f * dvkfixture::Fbm(x, y, 8.0f, 2, p.seed));
        });
    p.canvas.Fill(lip, dvkfixture::Shaded(p.base, 1.1f));
    // The dark mouth is smaller than the lip on both axes, and the ring left between them reads as
    // the rim's thickness.
    p.canvas.Fill(CShape::Ellipse(cx, p.Y(0.07f), p.X(0.15f), p.Y(0.022f)), Darker(p.base, 0.3f));
    dvkfixture::GlassHighlight(p.canvas, cx - bodyRx * 0.45f, bodyY - bodyRy * 0.45f, bodyRx * 0.14f,
                               bodyRy * 0.22f, 0.9f);
    dvkfixture::GlassHighlight(p.canvas, p.X(0.44f), p.Y(0.2f), p.X(0.03f), p.Y(0.05f), 0.5f);
    p.canvas.Outline(vase, 1.2f, WithAlpha(Darker(p.base, 0.3f), 0.8f));
}

// Painted from the back to the front: saucer, the cup's shadow on it, handle, body, rim and drink.
// The handle is a full ring whose left part vanishes under the body, which spares cutting it to
// the body's slanting side.
void PaintCup(SPaint& p)
{
    const CShape saucer = CShape::Ellipse(p.X(0.5f), p.Y(0.88f), p.X(0.49f), p.Y(0.11f));
    p.canvas.Fill(saucer,
                  [&](float x, float y) { return dvkfixture::Shaded(p.base, 0.8f * BoxLight(p, x, y)); });
    p.canvas.Fill(CShape::Ellipse(p.X(0.48f), p.Y(0.86f), p.X(0.3f), p.Y(0.06f)), SColour{0, 0, 0, 0.3f});
    const CShape handle = CShape::Ellipse(p.X(0.74f), p.Y(0.48f), p.X(0.16f), p.Y(0.2f))
                              .Minus(CShape::Ellipse(p.X(0.74f), p.Y(0.48f), p.X(0.09f), p.Y(0.12f)));
    p.canvas.Fill(handle, dvkfixture::Shaded(p.base, 0.8f));
    const CShape body = CShape::Polygon({{p.X(0.16f), p.Y(0.24f)},
                                         {p.X(0.72f), p.Y(0.24f)},
                                         {p.X(0.64f), p.Y(0.86f)},
                                         {p.X(0.24f), p.Y(0.86f)}});
    p.canvas.Fill(body,
                  [&](float x, float y)
                  {
                      SColour c = dvkfixture::Shaded(p.base, CylinderLight(x, p.X(0.16f), p.X(0.72f)));
                      if (std::fabs(y - p.Y(0.42f)) < p.Y(0.04f)) // a painted stripe
                          c = dvkfixture::Mix(c, dvkfixture::FromArgb(0xFF8A3A2A), 0.7f);
                      return c;
                  });
    p.canvas.Fill(CShape::Ellipse(p.X(0.44f), p.Y(0.24f), p.X(0.28f), p.Y(0.08f)),
                  dvkfixture::Shaded(p.base, 1.15f));
    // Smaller than the rim's ellipse and a hundredth of the height lower, so a light edge of the
    // cup stays visible all round the drink.
    p.canvas.Fill(CShape::Ellipse(p.X(0.44f), p.Y(0.25f), p.X(0.24f), p.Y(0.055f)),
                  dvkfixture::FromArgb(0xFF5A3418));
    dvkfixture::GlassHighlight(p.canvas, p.X(0.3f), p.Y(0.5f), p.X(0.04f), p.Y(0.12f), 0.6f);
    p.canvas.Outline(body.Union(saucer).Union(handle), 1.0f, WithAlpha(Darker(p.base, 0.35f), 0.7f));
}

// Half the width serves as the centre in both directions, so the picture has to be square for the
// wheel to sit in its middle. The spokes are painted first, because the rim and the hub cover
// their ends.
void PaintWheel(SPaint& p)
{
    const float c = p.W() / 2, r = p.L(0.48f);
    const SColour wood = dvkfixture::Mix(p.base, kFloorWood, 0.6f);
    const CShape tyre = CShape::Ellipse(c, c, r, r).Minus(CShape::Ellipse(c, c, r * 0.9f, r * 0.9f));
    // The wooden rim reaches 0.01 of the radius under the iron tyre, and the spokes end at 0.8,
    // inside the rim's 0.76 to 0.91. These overlaps keep the background from showing through at
    // the joints.
    const CShape felloe =
        CShape::Ellipse(c, c, r * 0.91f, r * 0.91f).Minus(CShape::Ellipse(c, c, r * 0.76f, r * 0.76f));
    for (int i = 0; i < 8; ++i)
    {
        // Eight spokes 45 degrees apart. They start at 0.15 of the radius, well inside the hub's
        // 0.2, which is painted over them later.
        const float a = float(i) * 3.14159f / 4;
        const CShape spoke =
            CShape::Line({c + std::cos(a) * r * 0.15f, c + std::sin(a) * r * 0.15f},
                         {c + std::cos(a) * r * 0.8f, c + std::sin(a) * r * 0.8f}, p.L(0.06f));
        FillWood(p, spoke, wood, 2.0f, false);
        p.canvas.Bevel(spoke, 2.0f, 0.4f);
        p.canvas.Outline(spoke, 1.0f, SColour{0, 0, 0, 0.4f});
    }
    FillWood(p, felloe, wood, 3.0f, true);
    p.canvas.Bevel(felloe, 3.0f, 0.5f);
    p.canvas.Fill(tyre, [&](float x, float y) { return dvkfixture::Metal(x, y, p.base, p.H(), p.seed); });
    p.canvas.Bevel(tyre, 2.0f, 0.6f);
    p.canvas.Outline(CShape::Ellipse(c, c, r, r), 1.2f, SColour{0, 0, 0, 0.6f});
    const CShape hub = CShape::Ellipse(c, c, r * 0.2f, r * 0.2f);
    p.canvas.Fill(hub,
                  [&](float x, float y) {
                      return dvkfixture::Shaded(
                          p.base, dvkfixture::SphereLight((x - c) / (r * 0.2f), (y - c) / (r * 0.2f)));
                  });
    p.canvas.Fill(CShape::Ellipse(c, c, r * 0.07f, r * 0.07f), Darker(kIron, 0.6f));
    p.canvas.Outline(hub, 1.0f, SColour{0, 0, 0, 0.5f});
    // Rivets on the tyre.
    for (int i = 0; i < 8; ++i)
    {
        // Half a step further than the spokes, so the rivets sit midway between them, and at 0.95
        // of the radius, the middle of the tyre.
        const float a = (float(i) + 0.5f) * 3.14159f / 4;
        p.canvas.Fill(CShape::Ellipse(c + std::cos(a) * r * 0.95f, c + std::sin(a) * r * 0.95f, 1.6f, 1.6f),
                      dvkfixture::Shaded(p.base, 1.4f));
    }
}

// A door leaf with a round top in its frame. The arch takes half the width as its radius, so the
// picture has to be clearly taller than that for any straight side to remain. The same painter
// serves names that begin with "Door" and have no entry of their own.
void PaintDoor(SPaint& p)
{
    // The straight part runs on below the picture by the arch's radius. The frame's lower edge,
    // and the lower edge of the leaf shrunk from it, therefore fall outside, and the door seems to
    // stand on the floor without a sill.
    const float archR = p.W() / 2;
    const CShape outline = CShape::RoundedRect(0, archR, p.W(), p.H() + archR, 0)
                               .Union(CShape::Ellipse(archR, archR, archR, archR));
    const CShape leaf = outline.Grown(-p.L(0.07f));
    // The frame, then the planks: vertical boards with seams, two iron bands, a ring handle.
    FillWood(p, outline, Darker(p.base, 0.75f), 3.0f, true);
    p.canvas.Bevel(outline, 3.0f, 0.5f);
    p.canvas.Fill(leaf,
                  [&](float x, float y)
                  {
                      const float plank = (p.W() - 2 * p.L(0.07f)) / 4;
                      // Four planks are added before fmod because x - L(0.07) is negative at the
                      // leaf's left edge, where fmod would give a negative place in the board.
                      // Four whole planks change nothing in the remainder.
                      const float u = std::fmod(x - p.L(0.07f) + plank * 4, plank);
                      const int index = int((x - p.L(0.07f)) / plank);
                      SColour c = dvkfixture::WoodGrain(x, y, p.base, 3.5f, true, p.seed + index);
                      // Three things add up: odd boards are 0.08 lighter, a highlight runs down
                      // the first three pixels of a board, and a dark seam covers a pixel and a
                      // half on both sides of a joint.
                      c = dvkfixture::Shaded(
                          c, 0.92f + 0.08f * float(index % 2) +
                                 0.12f * (1.0f - dvkfixture::SmoothStep(0.0f, 3.0f, u)) -
                                 0.5f * (1.0f - dvkfixture::SmoothStep(0.0f, 1.5f, std::min(u, plank - u))));
                      return dvkfixture::Shaded(c, BoxLight(p, x, y));
                  });
    p.canvas.Bevel(leaf, 4.0f, -0.4f); // sunk into the frame
    for (float y : {0.3f, 0.78f})
    {
        const CShape band =
            CShape::RoundedRect(p.L(0.07f), p.Y(y), p.W() - p.L(0.07f), p.Y(y) + p.L(0.09f), 1);
        p.canvas.Shadow(band, 1.5f, 2.0f, 2.0f, 0.5f);
        // The band's top is subtracted so that both bands shine alike although they hang at
        // different heights.
        p.canvas.Fill(band, [&](float x, float by)
                      { return dvkfixture::Metal(x, by - p.Y(y), kIron, p.L(0.09f), p.seed); });
        for (float x : {0.2f, 0.5f, 0.8f})
            p.canvas.Fill(CShape::Ellipse(p.X(x), p.Y(y) + p.L(0.045f), 1.8f, 1.8f),
                          dvkfixture::Shaded(kIron, 1.8f));
    }
    // Handle plate, ring and keyhole are all placed from this one point and scaled by hr, so the
    // fitting can be moved or resized as a whole here.
    const float hx = p.X(0.76f), hy = p.Y(0.56f), hr = p.L(0.1f);
    p.canvas.Fill(CShape::RoundedRect(hx - hr * 0.6f, hy - hr * 1.2f, hx + hr * 0.6f, hy - hr * 0.1f, 2),
                  kIron);
    const CShape ring = CShape::Ellipse(hx, hy + hr * 0.4f, hr, hr)
                            .Minus(CShape::Ellipse(hx, hy + hr * 0.4f, hr * 0.65f, hr * 0.65f));
    p.canvas.Shadow(ring, 2.0f, 3.0f, 2.0f, 0.5f);
    p.canvas.Fill(ring, [&](float x, float y)
                  { return dvkfixture::Metal(x, y - hy + hr, kBrass, hr * 2, p.seed); });
    p.canvas.Bevel(ring, 2.0f, 0.6f);
    p.canvas.Fill(CShape::Ellipse(hx, hy - hr * 2.2f, hr * 0.25f, hr * 0.35f),
                  SColour{0.05f, 0.04f, 0.03f, 1.0f});
    p.canvas.Outline(outline, 1.2f, SColour{0, 0, 0, 0.6f});
}

// A plank laid along the picture: its top face, its lit front edge.
void PaintPlank(SPaint& p)
{
    // The two faces overlap between 0.35 and 0.4 of the height. The lighter top is painted second
    // and covers the front's rounded upper corners, so no gap opens between them.
    const CShape top = CShape::RoundedRect(0, 0, p.W(), p.Y(0.4f), 1);
    const CShape front = CShape::RoundedRect(0, p.Y(0.35f), p.W(), p.H(), 2);
    FillWood(p, front, p.base, 3.0f, false);
    p.canvas.Bevel(front, 2.0f, 0.5f);
    FillWood(p, top, dvkfixture::Shaded(p.base, 1.25f), 3.0f, false);
    p.canvas.Outline(top.Union(front), 1.0f, SColour{0, 0, 0, 0.45f});
}

// A small lidded box (the first room's shelf box, the close-up's box).
void PaintBox(SPaint& p)
{
    // The lid is wider than the body and overlaps it from 0.32 to 0.38. Its shadow is laid before
    // it and so shows on the body just below the lid.
    const CShape body = CShape::RoundedRect(p.X(0.05f), p.Y(0.32f), p.X(0.95f), p.H(), p.L(0.04f));
    const CShape lid = CShape::RoundedRect(p.X(0.02f), p.Y(0.08f), p.X(0.98f), p.Y(0.38f), p.L(0.08f));
    FillWood(p, body, p.base, 3.0f, false);
    p.canvas.Bevel(body, 3.0f, 0.4f);
    p.canvas.Shadow(lid, 0, p.L(0.03f), p.L(0.04f), 0.5f);
    FillWood(p, lid, dvkfixture::Shaded(p.base, 1.15f), 3.0f, false);
    p.canvas.Bevel(lid, 3.0f, 0.6f);
    // The corners span 0.05 to 0.17 and 0.83 to 0.95 of the width, flush with the body's sides.
    for (float x : {0.05f, 0.83f}) // brass corners
        p.canvas.Fill(CShape::RoundedRect(p.X(x), p.Y(0.78f), p.X(x + 0.12f), p.Y(0.98f), 1),
                      [&](float cx, float cy)
                      { return dvkfixture::Metal(cx, cy - p.Y(0.78f), kBrass, p.Y(0.2f), p.seed); });
    // The clasp reaches from 0.3 to 0.56 and so bridges the lid's lower edge at 0.38, which is why
    // it comes after both parts.
    const CShape clasp = CShape::RoundedRect(p.X(0.42f), p.Y(0.3f), p.X(0.58f), p.Y(0.56f), 2);
    p.canvas.Shadow(clasp, 1.0f, 1.5f, 1.5f, 0.5f);
    p.canvas.Fill(clasp, [&](float x, float y)
                  { return dvkfixture::Metal(x, y - p.Y(0.3f), kBrass, p.Y(0.26f), p.seed); });
    p.canvas.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.46f), p.L(0.03f), p.L(0.045f)),
                  SColour{0.08f, 0.05f, 0.03f, 1.0f});
    p.canvas.Outline(body.Union(lid), 1.0f, SColour{0, 0, 0, 0.55f});
}

// Body and lid are painted apart and tied together by the two straps and the lock plate. The lid
// is a flat band with the upper part of an ellipse on it; the intersection cuts the ellipse off at
// 0.3 of the height so that it does not bulge down over the body.
void PaintChest(SPaint& p)
{
    const CShape body = CShape::RoundedRect(p.X(0.02f), p.Y(0.4f), p.X(0.98f), p.H(), 3);
    const CShape lid = CShape::RoundedRect(p.X(0.0f), p.Y(0.18f), p.X(1.0f), p.Y(0.44f), 3)
                           .Union(CShape::Ellipse(p.X(0.5f), p.Y(0.2f), p.X(0.5f), p.Y(0.18f))
                                      .Intersect(CShape::RoundedRect(0, 0, p.W(), p.Y(0.3f), 0)));
    p.canvas.Fill(
        body,
        [&](float x, float y)
        {
            // The board joints count from the body's top at 0.4, the grain's seed from the
            // picture's top. Both change at 0.6 and 0.8, because 0.4 is a multiple of the board
            // height 0.2; another body height or board height would put the grain's breaks beside
            // the joints.
            const float board = std::fmod(y - p.Y(0.4f), p.Y(0.2f));
            const SColour c = dvkfixture::WoodGrain(x, y, p.base, 4.0f, false, p.seed + int(y / p.Y(0.2f)));
            return dvkfixture::Shaded(
                c, BoxLight(p, x, y) * (1.0f - 0.35f * (1.0f - dvkfixture::SmoothStep(0.0f, 2.0f, board))));
        });
    p.canvas.Shadow(lid, 0, p.L(0.03f), p.L(0.04f), 0.5f);
    p.canvas.Fill(lid,
                  [&](float x, float y)
                  {
                      // Lit only by height, as a cylinder lying on its side. The value runs from
                      // -0.95 at the lid's top, where the clamp holds it, to 0.5 at its lower
                      // edge.
                      return dvkfixture::Shaded(
                          dvkfixture::WoodGrain(x, y, p.base, 4.0f, false, p.seed + 40),
                          1.1f * dvkfixture::SphereLight(
                                     0.0f, std::clamp((y - p.Y(0.3f)) / p.Y(0.28f), -0.95f, 0.95f)));
                  });
    p.canvas.Bevel(lid, 3.0f, 0.5f);
    for (float x : {0.14f, 0.8f})
    {
        // The straps are cut to the union of lid and body, so their upper ends follow the lid's
        // curve without a shape of their own.
        const CShape band =
            CShape::RoundedRect(p.X(x), p.Y(0.02f), p.X(x + 0.06f), p.H(), 1).Intersect(lid.Union(body));
        p.canvas.Shadow(band, 1.5f, 0, 2.0f, 0.45f);
        // x and y are swapped so that the metal's streaks run along the upright strap and not
        // across it.
        p.canvas.Fill(band, [&](float bx, float by)
                      { return dvkfixture::Metal(by, bx, kIron, p.X(0.06f), p.seed); });
        p.canvas.Bevel(band, 1.5f, 0.5f);
    }
    const CShape lockPlate = CShape::RoundedRect(p.X(0.43f), p.Y(0.36f), p.X(0.57f), p.Y(0.6f), 3);
    p.canvas.Shadow(lockPlate, 1.5f, 2.0f, 2.0f, 0.5f);
    p.canvas.Fill(lockPlate, [&](float x, float y)
                  { return dvkfixture::Metal(x, y - p.Y(0.36f), kBrass, p.Y(0.24f), p.seed); });
    p.canvas.Bevel(lockPlate, 2.0f, 0.6f);
    p.canvas.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.47f), p.L(0.025f), p.L(0.04f)),
                  SColour{0.06f, 0.04f, 0.02f, 1.0f});
    p.canvas.Outline(body.Union(lid), 1.2f, SColour{0, 0, 0, 0.6f});
}

// The glow is laid first so that it stays behind the lamp. The metal parts follow, then the glass,
// and the flame last, over the glass, which keeps its colour clean.
void PaintLamp(SPaint& p)
{
    const float cx = p.X(0.5f);
    const CShape flameGlow = CShape::Ellipse(cx, p.Y(0.36f), p.X(0.1f), p.Y(0.1f));
    p.canvas.Glow(flameGlow, p.L(0.5f), SColour{1.0f, 0.8f, 0.4f, 0.45f});
    const CShape foot = CShape::Ellipse(cx, p.Y(0.93f), p.X(0.4f), p.Y(0.06f));
    const CShape font = CShape::Ellipse(cx, p.Y(0.74f), p.X(0.34f), p.Y(0.15f));
    const CShape collar = CShape::RoundedRect(p.X(0.34f), p.Y(0.55f), p.X(0.66f), p.Y(0.62f), 2);
    const CShape stem = CShape::RoundedRect(p.X(0.44f), p.Y(0.8f), p.X(0.56f), p.Y(0.93f), 1);
    // The order matters: the stem comes first, and the foot and the oil vessel hide its two ends.
    // They share one range for CylinderLight, so the bright side lines up on wide and narrow
    // parts.
    for (const CShape& part : {stem, foot, font, collar})
    {
        p.canvas.Fill(part,
                      [&](float x, float y)
                      {
                          return dvkfixture::Shaded(dvkfixture::Metal(x, y, p.base, p.H(), p.seed),
                                                    CylinderLight(x, p.X(0.16f), p.X(0.84f)));
                      });
        p.canvas.Outline(part, 1.0f, WithAlpha(Darker(p.base, 0.3f), 0.7f));
    }
    const CShape chimney = CShape::Polygon({{p.X(0.38f), p.Y(0.56f)},
                                            {p.X(0.62f), p.Y(0.56f)},
                                            {p.X(0.7f), p.Y(0.36f)},
                                            {p.X(0.58f), p.Y(0.05f)},
                                            {p.X(0.42f), p.Y(0.05f)},
                                            {p.X(0.3f), p.Y(0.36f)}});
    p.canvas.Fill(chimney, SColour{0.85f, 0.92f, 1.0f, 0.22f});
    const CShape flame = CShape::Ellipse(cx, p.Y(0.4f), p.X(0.06f), p.Y(0.12f));
    p.canvas.Glow(flame, p.L(0.12f), SColour{1.0f, 0.6f, 0.15f, 0.8f});
    p.canvas.Fill(flame,
                  [&](float, float y)
                  {
                      // The flame reaches from 0.28 to 0.52 of the height. The fraction is 0 at
                      // its lower end, which gives the pale core colour, and 1 at its tip, which
                      // gives orange.
                      return dvkfixture::Mix(SColour{1.0f, 1.0f, 0.85f, 1.0f},
                                             SColour{1.0f, 0.55f, 0.1f, 1.0f}, (p.Y(0.52f) - y) / p.Y(0.24f));
                  });
    dvkfixture::GlassHighlight(p.canvas, p.X(0.38f), p.Y(0.3f), p.X(0.03f), p.Y(0.1f), 0.6f);
    p.canvas.Outline(chimney, 1.0f, SColour{1, 1, 1, 0.35f});
}

void PaintKey(SPaint& p)
{
    // The bow's ring, the shaft and the bit overlap and are joined into one shape before anything
    // is painted. Shadow, bevel and outline then run round the whole key, with no lines at the
    // joints.
    const float cy = p.Y(0.45f);
    const CShape bow = CShape::Ellipse(p.X(0.2f), cy, p.X(0.17f), p.Y(0.3f))
                           .Minus(CShape::Ellipse(p.X(0.2f), cy, p.X(0.08f), p.Y(0.15f)));
    const CShape shaft = CShape::RoundedRect(p.X(0.33f), cy - p.Y(0.07f), p.X(0.93f), cy + p.Y(0.07f), 2);
    // The corners walk round the bit with a notch between 0.8 and 0.86 of the width. Its upper
    // side lies on the shaft's middle line, well inside the shaft.
    const CShape bit = CShape::Polygon({{p.X(0.72f), cy},
                                        {p.X(0.93f), cy},
                                        {p.X(0.93f), p.Y(0.82f)},
                                        {p.X(0.86f), p.Y(0.82f)},
                                        {p.X(0.86f), p.Y(0.68f)},
                                        {p.X(0.8f), p.Y(0.68f)},
                                        {p.X(0.8f), p.Y(0.82f)},
                                        {p.X(0.72f), p.Y(0.82f)}});
    const CShape key = bow.Union(shaft).Union(bit);
    p.canvas.Shadow(key, 2.0f, 3.0f, 2.5f, 0.55f);
    p.canvas.Fill(key, [&](float x, float y) { return dvkfixture::Metal(x, y, p.base, p.H(), p.seed); });
    p.canvas.Bevel(key, 2.0f, 0.7f);
    p.canvas.Outline(key, 1.0f, WithAlpha(Darker(p.base, 0.3f), 0.8f));
}

// A gold coin seen a little from above: a rim, an embossed ring and a star in the middle.
void PaintCoin(SPaint& p)
{
    // The two radii are kept apart, and the embossed ring and the star are scaled by them as well,
    // so they are squashed just like the coin.
    const float cx = p.X(0.5f), cy = p.Y(0.5f), rx = p.X(0.46f), ry = p.Y(0.42f);
    const CShape coin = CShape::Ellipse(cx, cy, rx, ry);
    p.canvas.Shadow(coin, p.L(0.03f), p.L(0.05f), p.L(0.04f), 0.5f);
    p.canvas.Fill(coin, [&](float x, float y) { return dvkfixture::Metal(x, y, p.base, p.H(), p.seed); });
    // The lower limit of 1.5 pixels keeps the rim visible on a small picture, where 0.08 of the
    // side would be less than a pixel.
    p.canvas.Bevel(coin, std::max(p.L(0.08f), 1.5f), 0.7f);
    const CShape ring = CShape::Ellipse(cx, cy, rx * 0.72f, ry * 0.72f)
                            .Minus(CShape::Ellipse(cx, cy, rx * 0.64f, ry * 0.64f));
    p.canvas.Fill(ring, Darker(p.base, 0.7f));
    std::vector<SPoint2> star;
    for (int i = 0; i < 10; ++i)
    {
        // Ten corners 36 degrees apart, the even ones at 0.45 of the coin's radius and the odd
        // ones at 0.2. The quarter turn taken off puts the first point at the top.
        const float a = float(i) * 3.14159f / 5 - 3.14159f / 2, r = (i % 2 ? 0.2f : 0.45f);
        star.push_back({cx + std::cos(a) * rx * r, cy + std::sin(a) * ry * r});
    }
    p.canvas.Fill(CShape::Polygon(star), dvkfixture::Shaded(p.base, 1.25f));
    dvkfixture::GlassHighlight(p.canvas, cx - rx * 0.45f, cy - ry * 0.45f, rx * 0.2f, ry * 0.12f, 0.8f);
    p.canvas.Outline(coin, 1.0f, WithAlpha(Darker(p.base, 0.3f), 0.8f));
}

// A wax candle standing upright, its wick black; `lit` adds the flame and its glow.
void PaintCandleBody(SPaint& p, bool lit)
{
    // A lit candle's wax begins at 0.42 of the height and an unlit one's at 0.22, because the
    // flame needs the space above. Wick, drip and flame are all placed from `top` and move with
    // it.
    const float cx = p.X(0.5f), top = p.Y(lit ? 0.42f : 0.22f);
    if (lit)
        p.canvas.Glow(CShape::Ellipse(cx, p.Y(0.24f), p.X(0.12f), p.Y(0.1f)), p.L(0.45f),
                      SColour{1.0f, 0.78f, 0.35f, 0.5f});
    const CShape wax = CShape::RoundedRect(p.X(0.34f), top, p.X(0.66f), p.Y(0.96f), p.L(0.05f));
    p.canvas.Shadow(wax, p.L(0.04f), p.L(0.03f), p.L(0.04f), 0.4f);
    p.canvas.Fill(wax, [&](float x, float)
                  { return dvkfixture::Shaded(p.base, CylinderLight(x, p.X(0.34f), p.X(0.66f))); });
    // A drip of wax down the front.
    p.canvas.Fill(CShape::RoundedRect(p.X(0.42f), top, p.X(0.48f), top + p.Y(0.16f), p.L(0.03f)),
                  dvkfixture::Shaded(p.base, 1.15f));
    p.canvas.Fill(CShape::Ellipse(cx, top, p.X(0.16f), p.Y(0.03f)), dvkfixture::Shaded(p.base, 1.2f));
    // The wick leans to the right by 0.02 of the width, the same shift the flame's centre gets
    // below, so the flame sits on its tip.
    p.canvas.Fill(CShape::Line({cx, top}, {cx + p.X(0.02f), top - p.Y(0.06f)}, std::max(p.L(0.04f), 1.5f)),
                  SColour{0.08f, 0.06f, 0.05f, 1.0f});
    p.canvas.Outline(wax, 1.0f, WithAlpha(Darker(p.base, 0.45f), 0.8f));
    if (!lit)
        return;
    const CShape flame = CShape::Ellipse(cx + p.X(0.02f), top - p.Y(0.16f), p.X(0.08f), p.Y(0.13f));
    p.canvas.Glow(flame, p.L(0.12f), SColour{1.0f, 0.6f, 0.15f, 0.8f});
    p.canvas.Fill(flame,
                  [&](float, float y)
                  {
                      // The flame spans 0.13 to 0.39 of the height and the wax begins at 0.42, so
                      // the fraction goes from 0.1 at the foot to about 0.97 at the tip and needs
                      // no clamp.
                      return dvkfixture::Mix(SColour{1.0f, 1.0f, 0.85f, 1.0f},
                                             SColour{1.0f, 0.5f, 0.1f, 1.0f}, (top - y) / p.Y(0.3f));
                  });
}

// Thin wrappers, since the painter table takes functions with the SPaint as their only argument.
void PaintCandle(SPaint& p)
{
    PaintCandleBody(p, false);
}

void PaintCandleLit(SPaint& p)
{
    PaintCandleBody(p, true);
}

// A box of matches, open, three matches lying across it.
void PaintMatches(SPaint& p)
{
    // The matches are drawn after the box so that they lie on top. Only the lowest one's left end
    // comes down to the box's upper edge at 0.42; the other two stay above it.
    const CShape box = CShape::RoundedRect(p.X(0.08f), p.Y(0.42f), p.X(0.92f), p.Y(0.86f), p.L(0.04f));
    p.canvas.Shadow(box, p.L(0.03f), p.L(0.05f), p.L(0.04f), 0.5f);
    p.canvas.Fill(box, [&](float x, float y) { return dvkfixture::Shaded(p.base, BoxLight(p, x, y)); });
    p.canvas.Fill(CShape::RoundedRect(p.X(0.14f), p.Y(0.5f), p.X(0.86f), p.Y(0.58f), 1),
                  SColour{0.35f, 0.18f, 0.1f, 1.0f});
    p.canvas.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.7f), p.X(0.14f), p.Y(0.08f)),
                  dvkfixture::FromArgb(0xFFF0E8D0));
    p.canvas.Outline(box, 1.0f, WithAlpha(Darker(p.base, 0.35f), 0.8f));
    for (int i = 0; i < 3; ++i)
    {
        // Each match starts 0.05 of the width further right and 0.1 of the height lower than the
        // one before. The right end is 0.06 higher than the left, and the head is set just beyond
        // it.
        const float y = p.Y(0.16f + 0.1f * float(i)), x0 = p.X(0.12f + 0.05f * float(i));
        const CShape stick =
            CShape::Line({x0, y + p.Y(0.06f)}, {x0 + p.X(0.66f), y}, std::max(p.L(0.05f), 1.5f));
        p.canvas.Fill(stick, dvkfixture::FromArgb(0xFFE8C890));
        p.canvas.Outline(stick, 0.8f, SColour{0.3f, 0.2f, 0.1f, 0.6f});
        p.canvas.Fill(CShape::Ellipse(x0 + p.X(0.68f), y, p.L(0.06f), p.L(0.05f)),
                      dvkfixture::FromArgb(0xFFB02818));
    }
}

// A brass candlestick: a round foot and a cup on a short stem.
void PaintCandlestick(SPaint& p)
{
    // Foot, stem and cup are filled separately but with one light range across the whole picture,
    // so the shine runs through from top to bottom. The stem follows the foot and stands on it;
    // the cup then covers the stem's upper end.
    const CShape foot = CShape::Ellipse(p.X(0.5f), p.Y(0.86f), p.X(0.48f), p.Y(0.12f));
    const CShape stem = CShape::RoundedRect(p.X(0.42f), p.Y(0.32f), p.X(0.58f), p.Y(0.86f), 2);
    const CShape cup = CShape::RoundedRect(p.X(0.26f), p.Y(0.14f), p.X(0.74f), p.Y(0.34f), p.L(0.08f));
    const CShape all = foot.Union(stem).Union(cup);
    p.canvas.Shadow(all, p.L(0.04f), p.L(0.04f), p.L(0.05f), 0.5f);
    for (const CShape& part : {foot, stem, cup})
        p.canvas.Fill(part,
                      [&](float x, float y)
                      {
                          return dvkfixture::Shaded(dvkfixture::Metal(x, y, p.base, p.H(), p.seed),
                                                    CylinderLight(x, p.X(0.05f), p.X(0.95f)));
                      });
    p.canvas.Outline(all, 1.0f, WithAlpha(Darker(p.base, 0.3f), 0.8f));
}

// The bare axle the wheel goes on: an iron plate with a bolt in its middle.
void PaintAxle(SPaint& p)
{
    // As with the wheel, half the width is the centre in both directions and the picture is taken
    // to be square, so the two line up when they are shown in the same place.
    const float c = p.W() / 2;
    const CShape plate = CShape::Ellipse(c, c, p.L(0.46f), p.L(0.46f));
    p.canvas.Shadow(plate, p.L(0.04f), p.L(0.06f), p.L(0.06f), 0.5f);
    p.canvas.Fill(plate, [&](float x, float y) { return dvkfixture::Metal(x, y, p.base, p.H(), p.seed); });
    p.canvas.Bevel(plate, std::max(p.L(0.1f), 1.5f), 0.6f);
    p.canvas.Fill(CShape::Ellipse(c, c, p.L(0.18f), p.L(0.18f)),
                  [&](float x, float y) {
                      return dvkfixture::Shaded(
                          kIron, dvkfixture::SphereLight((x - c) / p.L(0.18f), (y - c) / p.L(0.18f)));
                  });
    p.canvas.Outline(plate, 1.0f, SColour{0, 0, 0, 0.6f});
}

// An arch's shape: straight sides from `bottom` up, a round top from `top` down.
CShape ArchShape(float left, float right, float top, float bottom)
{
    // The straight part starts where the half circle is widest, at top + r, and runs r past
    // `bottom`. With the picture's height as `bottom` the lower edge therefore lies outside, and
    // no bevel or outline shows along the ground.
    const float r = (right - left) / 2;
    return CShape::RoundedRect(left, top + r, right, bottom + r, 0)
        .Union(CShape::Ellipse(left + r, top + r, r, r));
}

// The inside of an opening, shared by the framed and the frameless arch. `top` is where the
// opening begins and sets where the glow starts: at 40 per cent of the way from there to the
// picture's foot.
void PaintPassage(SPaint& p, const CShape& opening, float top)
{
    p.canvas.Fill(opening,
                  [&](float x, float y)
                  {
                      // Deep dark, with the faint glow of a further room low down.
                      const float far = dvkfixture::SmoothStep(top + (p.H() - top) * 0.4f, p.H(), y) *
                                        (1.0f - std::fabs(x / p.W() - 0.5f) * 1.6f);
                      return dvkfixture::Mix(dvkfixture::Shaded(p.base, 0.8f),
                                             dvkfixture::FromArgb(0xFF6A5A40), std::max(far, 0.0f) * 0.6f);
                  });
    // The opening minus its copy moved right and down leaves a thin sickle along the top and the
    // left side. Its shadow looks like the one the wall's thickness throws when lit from the top
    // left.
    p.canvas.Shadow(opening.Minus(opening.Moved(p.L(0.08f), p.L(0.1f))), 0, 0, p.L(0.05f), 0.6f);
}

void PaintArchFrame(SPaint& p)
{
    // The frame holds the opening of the passage object (15 units in from its sides and 20 below its top).
    const float inset = p.W() * 15.0f / 110.0f;
    // The inset is 15 of 110 and the opening's top 20 of 210, written as fractions so that they
    // hold when the picture is scaled. At 110 x 210 the opening is 80 wide. The passage object
    // laid over it must use the same proportions.
    const CShape outer = ArchShape(0, p.W(), 0, p.H());
    const CShape opening = ArchShape(inset, p.W() - inset, p.H() * 20.0f / 210.0f, p.H());
    p.canvas.Fill(
        outer.Minus(opening), [&](float x, float y)
        { return dvkfixture::Stone(x, y, dvkfixture::Shaded(p.base, 1.6f), p.L(0.3f), p.L(0.16f), p.seed); });
    p.canvas.Bevel(outer.Minus(opening), 3.0f, 0.5f);
    // The passage gets the same top as the opening, so its glow is spread over the visible part
    // only.
    PaintPassage(p, opening, p.H() * 20.0f / 210.0f);
    p.canvas.Outline(outer, 1.2f, SColour{0, 0, 0, 0.6f});
}

// An opening without a frame that fills the whole picture. It is laid over a frame or a wall
// painted elsewhere, so the corners outside the arch stay unpainted.
void PaintArch(SPaint& p)
{
    const CShape opening = ArchShape(0, p.W(), 0, p.H());
    PaintPassage(p, opening, 0);
}

// The lit rim of the arch under the cursor: a warm glow along the opening's edge.
void PaintArchRim(SPaint& p)
{
    // The inset leaves room for the glow around the arch and also sets how far the glow reaches.
    // The arch ends 20 pixels below the picture, so no lit line crosses the ground.
    const float inset = p.W() * 10.0f / 100.0f;
    const CShape opening = ArchShape(inset, p.W() - inset, p.H() * 12.0f / 202.0f, p.H() + 20);
    // The colour is first made opaque for mixing, and its own alpha is put back when it is used.
    // An alpha of 0x90 is about 0.56 and gives the glow that strength; the outline gets 1.4 times
    // as much, about 0.79, held to 1.
    const SColour rim = WithAlpha(p.base, 1.0f);
    p.canvas.Glow(opening, inset, WithAlpha(rim, p.base.a), inset * 0.6f);
    p.canvas.Outline(
        opening, 2.0f,
        WithAlpha(dvkfixture::Mix(rim, SColour{1, 1, 1, 1}, 0.5f), std::min(1.0f, p.base.a * 1.4f)));
}

// --- The tutorial cellar and the switch room -----------------------------------------------------------

// The cellar: rough stone walls down to the floor line, trodden earth in front, the light falling in from
// the opening at the top of the stairs on the right.
void PaintCellar(SPaint& p)
{
    // The floor line is higher than in PaintRoom, 362 instead of 470 of 768, so more ground shows.
    // Objects standing in the cellar have to be placed to match.
    const float floorY = p.Y(362.0f / 768.0f);
    const SColour stone = dvkfixture::Shaded(p.base, 1.3f);
    const SColour earth = dvkfixture::Mix(p.base, kFloorWood, 0.5f);
    p.canvas.FillAll(
        [&](float x, float y)
        {
            SColour c;
            // Above the line the stone brightens from 0.75 under the ceiling to 1 at the floor, as
            // if the light gathered low down.
            if (y < floorY)
                c = dvkfixture::Shaded(dvkfixture::Stone(x, y, stone, p.W() * 0.09f, p.H() * 0.06f, p.seed),
                                       0.75f + 0.25f * y / floorY);
            else
            {
                // y is doubled before the noise is read, which flattens the lumps into wide, low
                // patches, as ground looks when seen at a slant.
                const float grit = dvkfixture::Fbm(x, y * 2.0f, p.W() * 0.02f, 3, p.seed + 3);
                c = dvkfixture::Shaded(earth, 0.7f + 0.3f * grit + 0.25f * (y - floorY) / (p.H() - floorY));
            }
            // The beam starts near the top right corner and slopes down to the left, the opposite
            // of the other rooms, because the light comes in from the stairs.
            const float beam = dvkfixture::Beam(x, y, {p.X(0.95f), 0}, {-0.6f, 1.0f}, p.W() * 0.22f);
            c = dvkfixture::Mix(c, dvkfixture::Shaded(kWarmLight, 0.4f + 0.6f * c.g), beam * 0.35f);
            // The centre of the darkening is moved to 0.6 of the width, towards the stairs, so the
            // left corners get darker than the right ones.
            const float r = std::hypot(x / p.W() - 0.6f, y / p.H() - 0.45f) * 1.3f;
            return dvkfixture::Shaded(c, 1.0f - 0.55f * dvkfixture::SmoothStep(0.4f, 1.0f, r));
        });
    p.canvas.Fill(CShape::RoundedRect(-10, floorY - 2, p.W() + 10, floorY + p.Y(0.04f), 0),
                  [&](float, float y) {
                      return SColour{0, 0, 0, 0.45f * (1.0f - (y - floorY) / p.Y(0.04f))};
                  });
    // Two wooden posts holding the ceiling beam.
    const CShape beamShape = CShape::RoundedRect(-10, -10, p.W() + 10, p.Y(0.06f), 2);
    p.canvas.Shadow(beamShape, 0, p.L(0.01f), p.L(0.02f), 0.5f);
    FillWood(p, beamShape, Darker(kFloorWood, 0.8f), 5.0f, false);
    for (float x : {0.19f, 0.5f})
    {
        // The posts begin just inside the beam, which ends at 0.06, and stand four pixels into the
        // earth, so no gap shows at either end.
        const CShape post = CShape::RoundedRect(p.X(x), p.Y(0.05f), p.X(x + 0.025f), floorY + 4, 2);
        p.canvas.Shadow(post, p.L(0.01f), 0, p.L(0.015f), 0.5f);
        FillWood(p, post, Darker(kFloorWood, 0.75f), 3.0f, true);
    }
}

// Wooden stairs climbing from the floor at the bottom left of the picture to the lit opening at its top
// right, with a rail along them.
void PaintStairs(SPaint& p)
{
    // The steps are drawn from the lowest to the highest. Each starts further right, by half the
    // width over the whole flight, while the right end stays put; this makes the flight climb to
    // the right.
    const int steps = 9;
    const SColour wood = p.base;
    p.canvas.Glow(CShape::RoundedRect(p.X(0.45f), 0, p.W(), p.Y(0.08f), 2), p.L(0.25f),
                  WithAlpha(kWarmLight, 0.6f));
    p.canvas.Fill(CShape::RoundedRect(p.X(0.45f), 0, p.W(), p.Y(0.06f), 2),
                  dvkfixture::Shaded(kWarmLight, 1.0f));
    for (int i = 0; i < steps; ++i)
    {
        const float t = float(i) / float(steps);
        // One ninth of the height belongs to a step and 0.95 of that is painted, which leaves a
        // thin gap between steps. The upper 35 per cent is the tread and the rest the riser.
        const float y1 = p.H() * (1.0f - t) - 2, y0 = y1 - p.H() / float(steps) * 0.95f;
        const float x0 = p.X(0.5f * t), x1 = p.W() - p.X(0.02f);
        const CShape tread = CShape::RoundedRect(x0, y0, x1, y0 + (y1 - y0) * 0.35f, 2);
        const CShape riser = CShape::RoundedRect(x0 + 2, y0 + (y1 - y0) * 0.35f, x1, y1, 1);
        p.canvas.Shadow(tread, 0, p.L(0.02f), p.L(0.02f), 0.5f);
        // Both woods brighten with t, the riser from 0.6 to about 0.87 and the tread from 1.1 to
        // about 1.28, so the stairs grow lighter towards the opening at the top.
        FillWood(p, riser, Darker(wood, 0.6f + 0.3f * t), 3.0f, false);
        FillWood(p, tread, dvkfixture::Shaded(wood, 1.1f + 0.2f * t), 3.0f, false);
        p.canvas.Outline(tread.Union(riser), 1.0f, SColour{0, 0, 0, 0.5f});
    }
    const CShape rail = CShape::Line({p.X(0.06f), p.Y(0.84f)}, {p.X(0.56f), p.Y(0.06f)}, p.L(0.05f));
    p.canvas.Shadow(rail, p.L(0.02f), p.L(0.02f), p.L(0.02f), 0.5f);
    FillWood(p, rail, Darker(wood, 0.8f), 2.0f, false);
    p.canvas.Outline(rail, 1.0f, SColour{0, 0, 0, 0.5f});
    for (float t : {0.15f, 0.45f, 0.75f})
    {
        // The point lies on the rail's own line, which runs from (0.06, 0.84) to (0.56, 0.06): t =
        // 0.45 gives (0.285, 0.489). If the rail is moved, these factors must follow.
        const SPoint2 top{p.X(0.06f + 0.5f * t), p.Y(0.84f - 0.78f * t)};
        const CShape post = CShape::Line(top, {top.x, top.y + p.Y(0.14f)}, p.L(0.035f));
        FillWood(p, post, Darker(wood, 0.7f), 2.0f, true);
    }
}

// A draughts piece lying flat: a thick disc with its grooved rim and a ring on its face.
void PaintChecker(SPaint& p)
{
    // The side is a band closed by half an ellipse below, and the face is the same ellipse 0.28 of
    // the height higher. Equal radii in both make them read as one flat cylinder.
    const float cx = p.X(0.5f), rx = p.X(0.46f), ry = p.Y(0.3f);
    const CShape side = CShape::RoundedRect(cx - rx, p.Y(0.4f), cx + rx, p.Y(0.68f), 0)
                            .Union(CShape::Ellipse(cx, p.Y(0.68f), rx, ry));
    const CShape face = CShape::Ellipse(cx, p.Y(0.4f), rx, ry);
    p.canvas.Shadow(side, p.L(0.04f), p.L(0.06f), p.L(0.05f), 0.55f);
    p.canvas.Fill(side,
                  [&](float x, float) { return Darker(p.base, 0.8f * CylinderLight(x, cx - rx, cx + rx)); });
    p.canvas.Fill(face,
                  [&](float x, float y) {
                      // The comparison counts as 0 or 1, so the part of the face above 0.3 of the
                      // height is 8 per cent brighter.
                      return dvkfixture::Shaded(p.base, BoxLight(p, x, y) * (1.0f + 0.08f * (y < p.Y(0.3f))));
                  });
    p.canvas.Outline(CShape::Ellipse(cx, p.Y(0.4f), rx * 0.66f, ry * 0.66f), std::max(p.L(0.05f), 1.0f),
                     Darker(p.base, 0.55f));
    dvkfixture::GlassHighlight(p.canvas, cx - rx * 0.4f, p.Y(0.3f), rx * 0.22f, ry * 0.18f, 0.6f);
    p.canvas.Outline(side.Union(face), 1.0f, WithAlpha(Darker(p.base, 0.3f), 0.9f));
}

// An iron bar along the picture; `hooked` bends its left end into a claw, `flat` flattens its right end.
void PaintBar(SPaint& p, bool hooked, bool flat)
{
    // Half the bar's thickness, at least two pixels, so that a very flat picture still shows a
    // bar. The claw's thickness and the rounded ends follow from it.
    const float cy = p.Y(0.5f), half = std::max(p.Y(0.26f), 2.0f);
    // The straight part stops short on the side where a claw or a flat end will be added. Both
    // additions overlap it by 0.02 of the width, and the union then has no gap.
    CShape bar = CShape::RoundedRect(hooked ? p.X(0.12f) : 0, cy - half, flat ? p.X(0.92f) : p.W(), cy + half,
                                     half * 0.5f);
    if (hooked)
        bar = bar.Union(CShape::Line({p.X(0.14f), cy}, {p.X(0.03f), p.Y(0.08f)}, half * 1.6f));
    if (flat)
        bar = bar.Union(CShape::Polygon({{p.X(0.9f), cy - half},
                                         {p.W(), cy - half * 0.4f},
                                         {p.W(), cy + half * 0.4f},
                                         {p.X(0.9f), cy + half}}));
    p.canvas.Shadow(bar, p.L(0.15f), p.L(0.2f), p.L(0.15f), 0.55f);
    p.canvas.Fill(bar, [&](float x, float y) { return dvkfixture::Metal(x, y, p.base, p.H(), p.seed); });
    p.canvas.Bevel(bar, std::max(p.L(0.15f), 1.0f), 0.6f);
    p.canvas.Outline(bar, 1.0f, WithAlpha(Darker(p.base, 0.3f), 0.9f));
}

void PaintCrowbar(SPaint& p)
{
    PaintBar(p, true, true);
}

// The crowbar's three pieces: the claw, the shaft, the flat end.
void PaintCrowbarPiece(SPaint& p, int piece)
{
    // Piece 1 has only the claw, piece 3 only the flat end and piece 2 neither, so it runs
    // straight through from edge to edge. Side by side they look like PaintCrowbar's whole bar.
    PaintBar(p, piece == 1, piece == 3);
}

// A lump of rock: an uneven outline, stone grain, lit from the top left.
void PaintRock(SPaint& p)
{
    std::vector<SPoint2> outline;
    for (int i = 0; i < 9; ++i)
    {
        // Nine corners 40 degrees apart, each pushed out by its own noise value. The noise takes
        // the seed from the object's name, so rocks with different names get different outlines.
        const float a = float(i) * 2.0f * 3.14159f / 9.0f;
        const float r = 0.38f + 0.1f * dvkfixture::ValueNoise(float(i) * 3.1f, 0.5f, p.seed);
        outline.push_back({p.X(0.5f + r * std::cos(a)), p.Y(0.5f + r * std::sin(a))});
    }
    const CShape rock = CShape::Polygon(outline);
    p.canvas.Fill(rock,
                  [&](float x, float y)
                  {
                      // The size of the grain is held to three pixels at least, so small rocks
                      // still show stone and not single-pixel speckles.
                      const float grain = dvkfixture::Fbm(x, y, std::max(p.L(0.3f), 3.0f), 3, p.seed);
                      return dvkfixture::Shaded(p.base, (0.8f + 0.4f * grain) * BoxLight(p, x, y));
                  });
    p.canvas.Bevel(rock, std::max(p.L(0.12f), 1.5f), 0.5f);
    p.canvas.Outline(rock, 1.0f, SColour{0, 0, 0, 0.6f});
}

// A barrel standing upright: staves, two iron hoops, the lid seen a little from above.
void PaintBarrel(SPaint& p)
{
    // The body's sides are named because staves, hoops and light all measure from them; that keeps
    // the light on the iron in step with the light on the wood.
    const float x0 = p.X(0.04f), x1 = p.X(0.96f);
    const CShape body = CShape::RoundedRect(x0, p.Y(0.08f), x1, p.Y(0.98f), p.L(0.12f));
    p.canvas.Shadow(body, p.L(0.05f), p.L(0.03f), p.L(0.06f), 0.5f);
    p.canvas.Fill(body,
                  [&](float x, float y)
                  {
                      // Seven staves of equal width, with a dark joint along the left two pixels
                      // of a stave.
                      const float stave = std::fmod(x - x0, (x1 - x0) / 7.0f);
                      SColour c = dvkfixture::WoodGrain(x, y, p.base, 4.0f, true, p.seed + int((x - x0) / 9));
                      c = dvkfixture::Shaded(c, CylinderLight(x, x0, x1));
                      return dvkfixture::Shaded(
                          c, 1.0f - 0.4f * (1.0f - dvkfixture::SmoothStep(0.0f, 2.0f, stave)));
                  });
    for (float y : {0.25f, 0.8f})
        p.canvas.Fill(CShape::RoundedRect(x0, p.Y(y), x1, p.Y(y + 0.04f), 1),
                      [&](float x, float hy) {
                          return dvkfixture::Shaded(dvkfixture::Metal(x, hy, kIron, p.H(), p.seed),
                                                    CylinderLight(x, x0, x1));
                      });
    // The lid covers 0.04 to 0.16 of the height and so hides the body's upper edge at 0.08. It is
    // painted after the hoops and the staves.
    const CShape lid = CShape::Ellipse(p.X(0.5f), p.Y(0.1f), p.X(0.45f), p.Y(0.06f));
    FillWood(p, lid, dvkfixture::Shaded(p.base, 1.2f), 4.0f, false);
    p.canvas.Outline(lid, 1.0f, SColour{0, 0, 0, 0.5f});
    p.canvas.Outline(body, 1.2f, SColour{0, 0, 0, 0.6f});
}

// A powder keg on the floor, its fuse cord coiled on the lid and trailing down its side: the barrel
// drawn in the lower part of the picture, the cord a chain of short strokes above and beside it.
void PaintPowderKeg(SPaint& p)
{
    // The barrel is painted on a canvas of its own and then blended in, because PaintBarrel always
    // fills the picture it is given. At 0.74 by 0.78 and set at (0.04, 0.2) it ends at about 0.78
    // and 0.98, which leaves the right side free for the cord.
    CCanvas barrel(int(p.W() * 0.74f), int(p.H() * 0.78f));
    SPaint keg{barrel, p.base, p.seed};
    PaintBarrel(keg);
    const float left = p.X(0.04f), top = p.Y(0.2f);
    for (int y = 0; y < barrel.Height(); ++y)
        for (int x = 0; x < barrel.Width(); ++x)
            p.canvas.Blend(int(left) + x, int(top) + y, barrel.At(x, y));
    // The cord: a curl on the lid, then down the right side to the floor.
    const SColour cord = dvkfixture::FromArgb(0xFFD8C088);
    std::vector<SPoint2> path;
    for (int i = 0; i <= 24; ++i)
    {
        // 25 points over 5.5 radians, not quite a full turn, with the radius shrinking by 12 per
        // cent, so the curl does not close on itself. Its centre at 0.41 is the barrel's middle:
        // 0.04 plus half of 0.74.
        const float a = float(i) / 24.0f * 5.5f;
        path.push_back({p.X(0.41f) + p.L(0.16f) * std::cos(a) * (1.0f - 0.12f * a / 5.5f),
                        p.Y(0.25f) + p.L(0.05f) * std::sin(a)});
    }
    // These points carry on from the curl's last one in the same path, so one chain of strokes
    // draws the whole cord.
    for (const SPoint2 pt :
         {SPoint2{p.X(0.72f), p.Y(0.2f)}, SPoint2{p.X(0.86f), p.Y(0.36f)}, SPoint2{p.X(0.9f), p.Y(0.62f)},
          SPoint2{p.X(0.84f), p.Y(0.86f)}, SPoint2{p.X(0.96f), p.Y(0.97f)}})
        path.push_back(pt);
    // Starts at 1 since a stroke needs the point before it; the 30 points give 29 strokes, at
    // least two pixels thick.
    for (size_t i = 1; i < path.size(); ++i)
    {
        const CShape piece = CShape::Line(path[i - 1], path[i], std::max(p.L(0.035f), 2.0f));
        p.canvas.Shadow(piece, 1.0f, 1.5f, 1.5f, 0.35f);
        p.canvas.Fill(piece, [&](float x, float y) { return dvkfixture::Shaded(cord, BoxLight(p, x, y)); });
    }
    // The cord's frayed end sparks faintly: the thing to light.
    p.canvas.Glow(CShape::Ellipse(path.back().x, path.back().y, p.L(0.03f), p.L(0.03f)), p.L(0.06f),
                  SColour{1.0f, 0.7f, 0.3f, 0.7f});
}

// A torn note pinned to the wall: four scraps of paper with jagged edges and gaps between them, faint
// lines of writing and a nail at the top.
void PaintTornNote(SPaint& p)
{
    const SColour paper = p.base;
    const SColour ink = dvkfixture::FromArgb(0xFF4A3A2A);
    const float gap = p.L(0.05f);
    const float cx = p.X(0.5f), cy = p.Y(0.52f);
    // Left, top, right and bottom of the four scraps. The gaps around the middle differ a little
    // on purpose of the look: equal ones would give a neat cross and not a tear.
    const float quarters[4][4] = {
        {p.X(0.06f), p.Y(0.1f), cx - gap, cy - gap},
        {cx + gap, p.Y(0.12f), p.X(0.94f), cy - gap * 0.6f},
        {p.X(0.08f), cy + gap * 0.6f, cx - gap * 0.7f, p.Y(0.94f)},
        {cx + gap * 0.8f, cy + gap, p.X(0.92f), p.Y(0.92f)},
    };
    for (int q = 0; q < 4; ++q)
    {
        const float l = quarters[q][0], t = quarters[q][1], r = quarters[q][2], b = quarters[q][3];
        // A jagged outline: the straight sides broken by small teeth.
        std::vector<SPoint2> edge;
        const int teeth = 7;
        // The index picks a noise value and the scrap's number a row of its own. The offsets 10,
        // 20 and 30 for the later sides keep opposite edges from having the same teeth.
        auto jag = [&](int i)
        { return p.L(0.025f) * (dvkfixture::ValueNoise(float(i) * 1.7f, float(q), p.seed) - 0.5f); };
        // The four loops go along the top, down the right side, back along the bottom and up the
        // left side. They have to follow one another in this direction, or the polygon would cross
        // itself. Each leaves out its end point, which the next loop supplies, so a scrap has 28
        // corners.
        for (int i = 0; i < teeth; ++i)
            edge.push_back({l + (r - l) * float(i) / teeth, t + jag(i)});
        for (int i = 0; i < teeth; ++i)
            edge.push_back({r + jag(i + 10), t + (b - t) * float(i) / teeth});
        for (int i = 0; i < teeth; ++i)
            edge.push_back({r - (r - l) * float(i) / teeth, b + jag(i + 20)});
        for (int i = 0; i < teeth; ++i)
            edge.push_back({l + jag(i + 30), b - (b - t) * float(i) / teeth});
        const CShape scrap = CShape::Polygon(edge);
        p.canvas.Shadow(scrap, p.L(0.02f), p.L(0.03f), p.L(0.03f), 0.45f);
        p.canvas.Fill(scrap,
                      [&](float x, float y)
                      {
                          const float grain = dvkfixture::ValueNoise(x * 0.4f, y * 0.4f, p.seed + 7);
                          return dvkfixture::Shaded(paper, (0.92f + 0.1f * grain) * BoxLight(p, x, y));
                      });
        // Lines start 0.08 below the scrap's top, follow every 0.09 and stop 0.05 before its
        // bottom. On a picture 200 by 200 the first scrap spans 20 to 94 and gets lines at 36, 54
        // and 72.
        for (float ly = t + p.L(0.08f); ly < b - p.L(0.05f); ly += p.L(0.09f))
            p.canvas.Fill(
                CShape::RoundedRect(l + p.L(0.05f), ly, r - p.L(0.05f), ly + std::max(p.L(0.012f), 1.0f), 0),
                WithAlpha(ink, 0.55f));
        p.canvas.Outline(scrap, 0.8f, SColour{0.35f, 0.28f, 0.2f, 0.6f});
    }
    const CShape nail = CShape::Ellipse(cx, p.Y(0.07f), p.L(0.035f), p.L(0.035f));
    p.canvas.Shadow(nail, 1.0f, 1.5f, 1.5f, 0.5f);
    p.canvas.Fill(nail, [&](float x, float y) { return dvkfixture::Metal(x, y, kIron, p.L(0.07f), p.seed); });
}

// The chest's front seen close: boards, two iron bands and the hasp's plate in the middle.
void PaintChestCloseUp(SPaint& p)
{
    // The picture is filled edge to edge with five boards. The seed changes with the board's
    // index, and the dark joint lies in a board's first three pixels.
    p.canvas.FillAll(
        [&](float x, float y)
        {
            const float board = std::fmod(y, p.H() / 5.0f);
            const SColour c =
                dvkfixture::WoodGrain(x, y, p.base, 9.0f, false, p.seed + int(y / (p.H() / 5.0f)));
            return dvkfixture::Shaded(
                c, BoxLight(p, x, y) * (1.0f - 0.4f * (1.0f - dvkfixture::SmoothStep(0.0f, 3.0f, board))));
        });
    // The lid's edge across the top quarter, darker below it.
    p.canvas.Fill(CShape::RoundedRect(-4, p.Y(0.42f), p.W() + 4, p.Y(0.46f), 0), SColour{0, 0, 0, 0.5f});
    for (float x : {0.12f, 0.82f})
    {
        const CShape band = CShape::RoundedRect(p.X(x), -4, p.X(x + 0.07f), p.H() + 4, 1);
        p.canvas.Shadow(band, 2.0f, 0, 3.0f, 0.5f);
        // x and y are swapped as on the whole chest's straps, so the streaks run along the iron.
        p.canvas.Fill(band, [&](float bx, float by)
                      { return dvkfixture::Metal(by, bx, kIron, p.X(0.07f), p.seed); });
        p.canvas.Bevel(band, 2.0f, 0.5f);
        for (float y : {0.15f, 0.5f, 0.85f})
            p.canvas.Fill(CShape::Ellipse(p.X(x + 0.035f), p.Y(y), 3.0f, 3.0f),
                          dvkfixture::Shaded(kIron, 1.8f));
    }
    const CShape plate = CShape::RoundedRect(p.X(0.38f), p.Y(0.4f), p.X(0.62f), p.Y(0.75f), 6);
    p.canvas.Shadow(plate, 3.0f, 4.0f, 4.0f, 0.55f);
    p.canvas.Fill(plate, [&](float x, float y)
                  { return dvkfixture::Metal(x, y, Darker(kIron, 1.3f), p.H(), p.seed); });
    p.canvas.Bevel(plate, 3.0f, 0.5f);
    // The plate's rivets, and rust run down from them and from the bands' nails.
    for (const float rx : {0.41f, 0.59f})
        for (const float ry : {0.43f, 0.72f})
        {
            const CShape rivet = CShape::Ellipse(p.X(rx), p.Y(ry), 3.5f, 3.5f);
            p.canvas.Fill(rivet, dvkfixture::Shaded(kIron, 1.6f));
            p.canvas.Bevel(rivet, 2.0f, 0.7f);
            // The rust starts four pixels under the rivet's centre, just below its 3.5-pixel
            // radius, and runs down with a slight lean. Its low alpha lets the plate show through.
            p.canvas.Fill(CShape::Line({p.X(rx), p.Y(ry) + 4}, {p.X(rx) + 1, p.Y(ry) + p.L(0.06f)}, 2.0f),
                          SColour{0.45f, 0.2f, 0.08f, 0.35f});
        }
    // Old knocks and scratches in the boards, and the chest's edges in shadow.
    for (int i = 0; i < 6; ++i)
    {
        // Two groups of three scratches: i = 4 gives x = 0.22 + 0.1 + 0.35 = 0.67 and y = 0.7.
        // They go down the picture with i, so they look scattered without random numbers.
        const float x0 = p.X(0.22f + 0.1f * float(i % 3) + 0.35f * float(i / 3)),
                    y0 = p.Y(0.1f + 0.15f * float(i));
        p.canvas.Fill(CShape::Line({x0, y0}, {x0 + p.L(0.07f), y0 + p.L(0.015f)}, 1.0f),
                      SColour{0.9f, 0.72f, 0.5f, 0.22f});
    }
    p.canvas.FillAll(
        [&](float x, float y)
        {
            // dx and dy are 0 in the middle and 1 at the edges. The 0.1 taken off keeps the centre
            // clear, and in the corners 0.35 * 2 - 0.1 = 0.6 is held to 0.4.
            const float dx = (x / p.W() - 0.5f) * 2.0f, dy = (y / p.H() - 0.5f) * 2.0f;
            return SColour{0.0f, 0.0f, 0.0f, std::clamp(0.35f * (dx * dx + dy * dy) - 0.1f, 0.0f, 0.4f)};
        });
}

// A brass padlock through the hasp: its shackle above, its body with a keyhole.
void PaintPadlock(SPaint& p)
{
    // The shackle is a full ring cut off at 0.45 of the height. The body starts at 0.4 and is
    // painted over it, so the cut ends are hidden and seem to go into the lock.
    const float cx = p.X(0.5f);
    const CShape shackle = CShape::Ellipse(cx, p.Y(0.36f), p.X(0.3f), p.Y(0.32f))
                               .Minus(CShape::Ellipse(cx, p.Y(0.36f), p.X(0.2f), p.Y(0.22f)))
                               .Intersect(CShape::RoundedRect(0, 0, p.W(), p.Y(0.45f), 0));
    p.canvas.Shadow(shackle, 2.0f, 3.0f, 2.0f, 0.5f);
    p.canvas.Fill(shackle, [&](float x, float y) { return dvkfixture::Metal(x, y, kIron, p.H(), p.seed); });
    p.canvas.Bevel(shackle, 2.0f, 0.6f);
    const CShape body = CShape::RoundedRect(p.X(0.12f), p.Y(0.4f), p.X(0.88f), p.Y(0.96f), p.L(0.12f));
    p.canvas.Shadow(body, 3.0f, 4.0f, 4.0f, 0.55f);
    p.canvas.Fill(body, [&](float x, float y)
                  { return dvkfixture::Metal(x, y - p.Y(0.4f), p.base, p.Y(0.56f), p.seed); });
    p.canvas.Bevel(body, 3.0f, 0.6f);
    // Circle and slot are joined first and filled once in an almost black colour, so the keyhole
    // has no seam.
    p.canvas.Fill(
        CShape::Ellipse(cx, p.Y(0.62f), p.L(0.06f), p.L(0.06f))
            .Union(CShape::RoundedRect(cx - p.L(0.025f), p.Y(0.62f), cx + p.L(0.025f), p.Y(0.8f), 1)),
        SColour{0.06f, 0.04f, 0.02f, 1.0f});
    p.canvas.Outline(body.Union(shackle), 1.0f, WithAlpha(Darker(p.base, 0.3f), 0.9f));
}

// A lamp hanging from the ceiling on its cord: a metal shade with a bulb under it.
void PaintHangingLamp(SPaint& p)
{
    // The cord ends inside the shade, whose top is at 0.42. The bulb is painted before the shade,
    // which hides its upper part and leaves the lower one hanging out.
    const float cx = p.X(0.5f);
    p.canvas.Fill(CShape::Line({cx, 0}, {cx, p.Y(0.45f)}, std::max(p.L(0.03f), 1.5f)),
                  SColour{0.1f, 0.08f, 0.06f, 1});
    const CShape shade = CShape::Polygon({{p.X(0.38f), p.Y(0.42f)},
                                          {p.X(0.62f), p.Y(0.42f)},
                                          {p.X(0.96f), p.Y(0.82f)},
                                          {p.X(0.04f), p.Y(0.82f)}});
    const CShape bulb = CShape::Ellipse(cx, p.Y(0.86f), p.X(0.12f), p.Y(0.11f));
    p.canvas.Fill(bulb, dvkfixture::FromArgb(0xFFE8E0C8));
    dvkfixture::GlassHighlight(p.canvas, cx - p.X(0.04f), p.Y(0.84f), p.X(0.03f), p.Y(0.03f), 0.7f);
    p.canvas.Shadow(shade, 0, p.L(0.03f), p.L(0.03f), 0.5f);
    p.canvas.Fill(shade,
                  [&](float x, float y)
                  {
                      return dvkfixture::Shaded(dvkfixture::Metal(x, y, p.base, p.H(), p.seed),
                                                CylinderLight(x, p.X(0.04f), p.X(0.96f)));
                  });
    p.canvas.Outline(shade.Union(bulb), 1.0f, SColour{0, 0, 0, 0.6f});
}

// The lamp's light: a warm cone from the shade at the top, fading out downwards and to the sides.
void PaintLampLight(SPaint& p)
{
    p.canvas.FillAll(
        [&](float x, float y)
        {
            // Two lights are added: a cone that points straight down and fades from 0.3 of the
            // height to nothing at the bottom, and a round halo about the lamp itself at 0.2.
            const float beam = dvkfixture::Beam(x, y, {p.X(0.5f), p.Y(0.15f)}, {0.0f, 1.0f}, p.W() * 0.5f);
            const float fall = 1.0f - dvkfixture::SmoothStep(0.3f, 1.0f, y / p.H());
            const float r = std::hypot(x / p.W() - 0.5f, (y / p.H() - 0.2f) * 1.2f);
            const float halo = 1.0f - dvkfixture::SmoothStep(0.0f, 0.5f, r);
            // Clear at the picture's edges, so the quad's outline never shows.
            const float edge = dvkfixture::SmoothStep(0.0f, 0.2f, std::min(x / p.W(), 1.0f - x / p.W())) *
                               dvkfixture::SmoothStep(0.0f, 0.15f, std::min(y / p.H(), 1.0f - y / p.H()));
            // Only the alpha varies, the colour stays the object's own. Laid over a scene it
            // therefore tints what is under it, and the object's alpha sets its greatest strength.
            return WithAlpha(p.base,
                             std::clamp(p.base.a * edge * (beam * fall * 0.7f + halo * 0.6f), 0.0f, 1.0f));
        });
}

// A light switch: a round porcelain base with a small black toggle.
void PaintSwitch(SPaint& p)
{
    // Centred on half the width in both directions, so the picture is taken to be square. The
    // toggle reaches 0.3 above the centre and 0.05 below it, which shows it flipped up.
    const float c = p.W() / 2;
    const CShape base = CShape::Ellipse(c, c, p.L(0.44f), p.L(0.44f));
    p.canvas.Shadow(base, p.L(0.05f), p.L(0.07f), p.L(0.06f), 0.55f);
    p.canvas.Fill(base,
                  [&](float x, float y) {
                      return dvkfixture::Shaded(
                          p.base, dvkfixture::SphereLight((x - c) / p.L(0.44f), (y - c) / p.L(0.44f)));
                  });
    const CShape toggle =
        CShape::RoundedRect(c - p.L(0.08f), c - p.L(0.3f), c + p.L(0.08f), c + p.L(0.05f), p.L(0.06f));
    p.canvas.Shadow(toggle, p.L(0.04f), p.L(0.05f), p.L(0.04f), 0.6f);
    p.canvas.Fill(toggle, SColour{0.12f, 0.1f, 0.09f, 1});
    p.canvas.Outline(base, 1.0f, WithAlpha(Darker(p.base, 0.4f), 0.9f));
}

// A soft round glow in the colour, brightest in the middle.
void PaintRoundGlow(SPaint& p)
{
    p.canvas.FillAll(
        [&](float x, float y)
        {
            // Doubling the distance makes r reach 1 at the middle of the picture's sides, so the
            // glow has died out there and the corners are fully clear. On an oblong picture it
            // becomes an ellipse.
            const float r = std::hypot(x / p.W() - 0.5f, y / p.H() - 0.5f) * 2.0f;
            return WithAlpha(p.base, p.base.a * (1.0f - dvkfixture::SmoothStep(0.0f, 1.0f, r)));
        });
}

// One match standing upright, its red head at the top.
void PaintMatchStick(SPaint& p)
{
    // The head, centred at 0.1 and as high as 0.2 of the picture, covers the stick's upper end at
    // 0.12.
    const CShape stick = CShape::RoundedRect(p.X(0.25f), p.Y(0.12f), p.X(0.75f), p.H(), 1);
    p.canvas.Fill(stick, [&](float x, float)
                  { return dvkfixture::Shaded(p.base, CylinderLight(x, p.X(0.25f), p.X(0.75f))); });
    p.canvas.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.1f), p.X(0.48f), p.Y(0.1f)),
                  dvkfixture::FromArgb(0xFF2A1410));
    p.canvas.Outline(stick, 0.8f, SColour{0.3f, 0.2f, 0.1f, 0.7f});
}

// A flame: a white-yellow core in an orange tongue, with a glow round it.
void PaintFlame(SPaint& p)
{
    // An ellipse for the belly and a triangle for the tip, joined at 0.55 of the height. The
    // triangle's base is a little narrower than the ellipse, so the outline runs in without a step
    // outwards.
    const CShape tongue =
        CShape::Ellipse(p.X(0.5f), p.Y(0.6f), p.X(0.3f), p.Y(0.36f))
            .Union(CShape::Polygon(
                {{p.X(0.22f), p.Y(0.55f)}, {p.X(0.5f), p.Y(0.02f)}, {p.X(0.78f), p.Y(0.55f)}}));
    p.canvas.Glow(tongue, p.L(0.2f), WithAlpha(p.base, 0.6f));
    p.canvas.Fill(tongue,
                  [&](float, float y) {
                      // The share of the object's colour grows upwards: the pale core colour rules
                      // at the foot and the base colour at the tip.
                      return dvkfixture::Mix(SColour{1.0f, 0.98f, 0.8f, 1}, p.base,
                                             std::clamp(1.0f - y / p.H(), 0.0f, 1.0f));
                  });
    p.canvas.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.8f), p.X(0.12f), p.Y(0.12f)),
                  SColour{0.4f, 0.5f, 1.0f, 0.7f});
}

// Dark stains soaked into a surface: blotches of uneven strength with soft edges.
void PaintStains(SPaint& p)
{
    p.canvas.FillAll(
        [&](float x, float y)
        {
            // The noise decides where a blotch is, and the distance from the middle fades it out
            // between 0.6 and 1. Without that fade stains would be cut off straight at the
            // picture's edges.
            const float r = std::hypot(x / p.W() - 0.5f, y / p.H() - 0.5f) * 2.0f;
            const float blot = dvkfixture::Fbm(x, y, p.L(0.35f), 3, p.seed);
            const float a =
                dvkfixture::SmoothStep(0.45f, 0.6f, blot) * (1.0f - dvkfixture::SmoothStep(0.6f, 1.0f, r));
            // The same noise value also lightens or darkens the colour, so a stain is not of one
            // flat tone.
            return WithAlpha(dvkfixture::Shaded(p.base, 0.8f + 0.4f * blot), p.base.a * a);
        });
}

// A yellow bath sponge: a rounded block full of pores.
void PaintSponge(SPaint& p)
{
    const CShape body = CShape::RoundedRect(p.X(0.05f), p.Y(0.1f), p.X(0.95f), p.Y(0.9f), p.L(0.25f));
    p.canvas.Shadow(body, p.L(0.04f), p.L(0.06f), p.L(0.06f), 0.5f);
    p.canvas.Fill(body,
                  [&](float x, float y)
                  {
                      // Dividing by the pore size gives noise cells of that size. The limit of one
                      // pixel keeps the divisor from getting near zero on tiny pictures.
                      const float pores = dvkfixture::ValueNoise(x / std::max(p.L(0.06f), 1.0f),
                                                                 y / std::max(p.L(0.06f), 1.0f), p.seed);
                      // About the lowest noise values become pores at 0.6 of the brightness;
                      // raising the limit 0.25 makes the sponge more porous.
                      return dvkfixture::Shaded(p.base, BoxLight(p, x, y) * (pores < 0.25f ? 0.6f : 1.0f));
                  });
    p.canvas.Bevel(body, std::max(p.L(0.1f), 1.5f), 0.4f);
    p.canvas.Outline(body, 1.0f, WithAlpha(Darker(p.base, 0.4f), 0.8f));
}

// A linen cloth laid on the table: a woven light surface with a red border stripe.
void PaintCloth(SPaint& p)
{
    const CShape cloth = CShape::RoundedRect(0, 0, p.W(), p.H(), 4);
    p.canvas.Shadow(cloth, p.L(0.01f), p.L(0.015f), p.L(0.02f), 0.45f);
    p.canvas.Fill(cloth,
                  [&](float x, float y)
                  {
                      // The product of the two sines lies between -1 and 1, so the brightness goes
                      // from 0.9 to 1 in a fine check.
                      const float weave = 0.95f + 0.05f * std::sin(x * 1.7f) * std::sin(y * 1.7f);
                      SColour c = dvkfixture::Shaded(p.base, weave * BoxLight(p, x, y));
                      // The distance to the nearest side. A stripe between two such distances
                      // forms a closed frame with mitred corners: on a cloth whose shorter side is
                      // 200 it lies 10 to 16 pixels in.
                      const float edge = std::min({x, y, p.W() - x, p.H() - y});
                      if (edge > p.L(0.05f) && edge < p.L(0.08f))
                          c = dvkfixture::Mix(c, dvkfixture::FromArgb(0xFF9A2A24), 0.8f);
                      return c;
                  });
}

// The table's top seen from above: broad boards running across, worn and marked by use, lit by the
// lamp above its top left and darker towards its edges.
void PaintTableTop(SPaint& p)
{
    // The lamp's place is given in fractions and its reach by the shorter side, so the pool of
    // light stays round on an oblong table.
    const float lampX = p.X(0.3f), lampY = p.Y(0.25f), reach = p.L(0.95f);
    p.canvas.FillAll(
        [&](float x, float y)
        {
            const float board = std::fmod(y, p.H() / 4.0f);
            const SColour c =
                dvkfixture::WoodGrain(x, y, p.base, 8.0f, false, p.seed + int(y / (p.H() / 4.0f)));
            // 1 under the lamp and 0 from `reach` on. It is squared below, so the brightness falls
            // from 1.22 quickly at first and settles at 0.62.
            const float pool = std::max(0.0f, 1.0f - std::hypot(x - lampX, y - lampY) / reach);
            const float wear = 0.92f + 0.16f * dvkfixture::Fbm(x, y * 3.0f, 60.0f, 3, p.seed + 5);
            const float joint = 1.0f - 0.45f * (1.0f - dvkfixture::SmoothStep(0.0f, 2.5f, board));
            return dvkfixture::Shaded(c, (0.62f + 0.6f * pool * pool) * wear * joint);
        });
    // Knots in the boards and scratches across them.
    for (const auto& [kx, ky] : {std::pair{0.72f, 0.38f}, {0.18f, 0.66f}, {0.86f, 0.88f}})
    {
        // A knot has three layers: a soft dark halo, the dark oval and a lighter ring just inside
        // its edge, made by shrinking the same shape.
        const CShape knot = CShape::Ellipse(p.X(kx), p.Y(ky), p.L(0.035f), p.L(0.018f));
        p.canvas.Glow(knot, p.L(0.03f), SColour{0.12f, 0.06f, 0.02f, 0.35f});
        p.canvas.Fill(knot, SColour{0.2f, 0.1f, 0.04f, 0.85f});
        p.canvas.Outline(knot.Grown(-p.L(0.008f)), 1.0f, SColour{0.35f, 0.2f, 0.08f, 0.8f});
    }
    for (int i = 0; i < 7; ++i)
    {
        // (i * 5) % 7 gives 0, 5, 3, 1, 6, 4, 2, so the seven heights are each used once but not
        // in order, and the scratches do not line up in a slope.
        const float x0 = p.X(0.08f + 0.13f * float(i)), y0 = p.Y(0.15f + 0.11f * float((i * 5) % 7));
        const SPoint2 a{x0, y0},
            b{x0 + p.L(0.08f + 0.02f * float(i % 3)), y0 + p.L(0.02f * float(i % 4) - 0.03f)};
        p.canvas.Fill(CShape::Line(a, b, 1.0f), SColour{0.85f, 0.7f, 0.5f, 0.25f});
        // A dark line one pixel under the pale one makes the scratch look cut into the wood.
        p.canvas.Fill(CShape::Line({a.x, a.y + 1.0f}, {b.x, b.y + 1.0f}, 1.0f),
                      SColour{0.1f, 0.05f, 0.02f, 0.3f});
    }
    // Nail heads at the boards' ends, and the ring a mug left near the corner.
    for (int row = 0; row < 4; ++row)
        for (const float nx : {0.04f, 0.96f})
        {
            // Half a row is added to hit the middle of a board. The 4 is the same number of boards
            // that the grain and the joints above use.
            const CShape nail = CShape::Ellipse(p.X(nx), p.Y((float(row) + 0.5f) / 4.0f), 2.5f, 2.5f);
            p.canvas.Fill(nail, SColour{0.18f, 0.16f, 0.15f, 1.0f});
            p.canvas.Bevel(nail, 1.5f, 0.6f);
        }
    p.canvas.Outline(CShape::Ellipse(p.X(0.84f), p.Y(0.2f), p.L(0.07f), p.L(0.07f)), p.L(0.012f),
                     SColour{0.18f, 0.09f, 0.04f, 0.35f});
}

// An open trapdoor in the floor: the dark hole in its frame, the lid raised behind it, a ladder's top.
void PaintTrapdoor(SPaint& p)
{
    // The frame begins at 0.35 and the raised lid ends at 0.4; the frame is painted later and
    // covers the lid's lower edge, so the lid seems to be hinged behind it.
    const CShape frame = CShape::RoundedRect(0, p.Y(0.35f), p.W(), p.H(), 3);
    const CShape hole = CShape::RoundedRect(p.X(0.08f), p.Y(0.45f), p.X(0.92f), p.Y(0.92f), 2);
    const CShape lid =
        CShape::Polygon({{p.X(0.04f), p.Y(0.4f)}, {p.X(0.96f), p.Y(0.4f)}, {p.X(0.9f), 0}, {p.X(0.1f), 0}});
    p.canvas.Shadow(lid, 0, p.L(0.05f), p.L(0.05f), 0.5f);
    FillWood(p, lid, dvkfixture::Shaded(p.base, 1.1f), 3.0f, true);
    p.canvas.Outline(lid, 1.0f, SColour{0, 0, 0, 0.5f});
    p.canvas.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.16f), p.L(0.09f), p.L(0.06f))
                      .Minus(CShape::Ellipse(p.X(0.5f), p.Y(0.16f), p.L(0.06f), p.L(0.035f))),
                  kIron);
    FillWood(p, frame, p.base, 3.0f, false);
    p.canvas.Fill(hole,
                  [&](float, float y)
                  {
                      // Almost black at the hole's far edge and a little lighter towards the near
                      // one, where some light from the room falls in.
                      return dvkfixture::Mix(SColour{0.02f, 0.02f, 0.02f, 1}, SColour{0.12f, 0.09f, 0.06f, 1},
                                             (y - p.Y(0.45f)) / p.Y(0.47f));
                  });
    // The ladder's rails and rungs stay within the hole's 0.45 to 0.92, the lowest rung ending
    // exactly there. The shadow that follows darkens them along with the hole's edges.
    for (float x : {0.3f, 0.7f})
        p.canvas.Fill(CShape::RoundedRect(p.X(x - 0.03f), p.Y(0.45f), p.X(x + 0.03f), p.Y(0.92f), 1),
                      Darker(p.base, 0.6f));
    for (float y : {0.55f, 0.72f, 0.88f})
        p.canvas.Fill(CShape::RoundedRect(p.X(0.27f), p.Y(y), p.X(0.73f), p.Y(y + 0.04f), 1),
                      Darker(p.base, 0.5f));
    p.canvas.Shadow(hole, 0, 0, p.L(0.06f), 0.7f);
    p.canvas.Outline(frame, 1.0f, SColour{0, 0, 0, 0.6f});
}

// A wooden ladder leaning up to a dark hole in the ceiling.
void PaintLadder(SPaint& p)
{
    // The dark strip goes first so that the ladder's rails, which start at the top edge, run up
    // across it into the opening.
    p.canvas.Fill(CShape::RoundedRect(-2, -2, p.W() + 2, p.Y(0.07f), 4), SColour{0.03f, 0.03f, 0.03f, 1});
    const float rail = p.X(0.14f);
    for (float x : {0.04f, 0.82f})
    {
        const CShape side = CShape::RoundedRect(p.X(x), 0, p.X(x) + rail, p.H(), 2);
        p.canvas.Shadow(side, p.L(0.08f), 0, p.L(0.1f), 0.5f);
        FillWood(p, side, p.base, 3.0f, true);
        p.canvas.Outline(side, 1.0f, SColour{0, 0, 0, 0.5f});
    }
    // From 0.1 in steps of 0.09, so ten rungs with the last at 0.91. They reach from 0.1 to 0.9 of
    // the width and lie over both rails.
    for (float y = 0.1f; y < 0.98f; y += 0.09f)
    {
        const CShape rung = CShape::RoundedRect(p.X(0.1f), p.Y(y), p.X(0.9f), p.Y(y) + p.L(0.12f), 2);
        p.canvas.Shadow(rung, 0, p.L(0.06f), p.L(0.06f), 0.5f);
        FillWood(p, rung, dvkfixture::Shaded(p.base, 1.1f), 2.0f, false);
        p.canvas.Outline(rung, 1.0f, SColour{0, 0, 0, 0.5f});
    }
}

// --- The cloister garden (the second episode) -----------------------------------------------------------

const SColour kDuskStone = dvkfixture::FromArgb(0xFF8A8276);

// A pointed (lancet) arch: straight sides from `bottom` up to the springing line, two arcs meeting at
// `top`.
CShape LancetShape(float left, float right, float top, float bottom)
{
    // The height of the pointed part depends on the width alone, so the opening must be taller
    // than 0.9 times its width. With a width of 100 and `top` at 0 the springing line is at 90,
    // and the arcs cross about 78 above it.
    const float w = right - left, spring = top + w * 0.9f;
    const CShape sides = CShape::RoundedRect(left, spring, right, bottom, 0);
    // Each arc is centred on the opposite side's springing point, radius the opening's width.
    const CShape arcs = CShape::Ellipse(left, spring, w, w * 0.9f)
                            .Intersect(CShape::Ellipse(right, spring, w, w * 0.9f))
                            .Intersect(CShape::RoundedRect(left, top, right, spring + 1, 0));
    return sides.Union(arcs);
}

// Sky colour for one pixel. t runs from 0 at the top to 1 at `horizon` and is clamped below it;
// the colour goes through violet at 0.55 and ends in orange. The two mixes meet in the same
// violet, so there is no visible step.
SColour DuskSky(const SPaint& p, float x, float y, float horizon)
{
    const float t = std::clamp(y / horizon, 0.0f, 1.0f);
    SColour sky = t < 0.55f ? dvkfixture::Mix(dvkfixture::FromArgb(0xFF2A2C5A),
                                              dvkfixture::FromArgb(0xFF7A5A8A), t / 0.55f)
                            : dvkfixture::Mix(dvkfixture::FromArgb(0xFF7A5A8A),
                                              dvkfixture::FromArgb(0xFFF0A868), (t - 0.55f) / 0.45f);
    // A few soft clouds lit from below.
    const float cloud =
        dvkfixture::SmoothStep(0.55f, 0.8f, dvkfixture::Fbm(x * 0.6f, y * 1.8f, 90.0f, 4, p.seed));
    return dvkfixture::Mix(sky, dvkfixture::Mix(dvkfixture::FromArgb(0xFF9A7A9A), kWarmLight, t),
                           cloud * 0.5f);
}

// The garden at dusk: the sky over far hills, the cloister's arcade across the back, the flagged court.
void PaintCourtyard(SPaint& p)
{
    // The picture is layered from the far to the near: sky, hills and court in one pass, then the
    // wall with its arches, the coping, the shadow at its foot and two thin washes of light.
    const float wallTop = p.Y(0.3f), floorY = p.Y(0.62f);
    p.canvas.FillAll(
        [&](float x, float y)
        {
            // The ridge depends on x only, as in PaintRoom's landscape. The hills are painted down
            // to the floor line, but the wall hides them from its coping on.
            const float hill = p.Y(0.27f) - p.Y(0.05f) * std::sin(x / p.W() * 5.0f + 1.0f) -
                               p.Y(0.03f) * dvkfixture::Fbm(x, 0, 60.0f, 3, p.seed);
            if (y < hill)
                return DuskSky(p, x, y, p.Y(0.3f));
            if (y < floorY)
            {
                // Far hills in the haze above the wall; the wall itself is painted over them.
                return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF4A4E5E),
                                          0.85f + 0.2f * dvkfixture::Fbm(x, y, 30.0f, 2, p.seed + 1));
            }
            // The court's flagstones, their joints running to a vanishing point above the middle.
            const float depth = (y - floorY) / (p.H() - floorY);
            // Dividing by 0.3 + depth makes the flagstones narrow at the back and wide in front:
            // the width holds 20 of them at the wall and between four and five at the lower edge.
            const float u = (x - p.W() / 2) / (0.3f + depth) / p.W() * 6.0f;
            // The logarithm lets the rows grow taller towards the viewer. Over the whole court v
            // goes from 0 to about 7.8, so there are not quite eight rows.
            const float v = std::log(1.0f + depth * 6.0f) * 4.0f;
            const float ju = std::fabs(u - std::round(u)),
                        jv = std::fabs(v - std::round(v + 0.5f * (int(std::floor(u)) % 2)));
            const float joint = 1.0f - dvkfixture::SmoothStep(0.0f, 0.05f, std::min(ju, jv));
            SColour stone =
                dvkfixture::Stone(x, y, dvkfixture::FromArgb(0xFF7A7468), p.W(), p.H(), p.seed + 2);
            stone = dvkfixture::Shaded(stone, 0.7f + 0.4f * depth);
            // Multiplied by the joint, so grass can grow between the stones only, and there just
            // where the noise is high enough.
            const float grass =
                dvkfixture::SmoothStep(0.35f, 0.7f, dvkfixture::Fbm(x, y, 14.0f, 3, p.seed + 3)) * joint;
            stone = dvkfixture::Mix(stone, Darker(stone, 0.5f), joint * 0.8f);
            return dvkfixture::Mix(stone, dvkfixture::FromArgb(0xFF3E5A2E), grass * 0.8f);
        });
    // The cloister wall with its row of round arches, dark walks behind them, lit from the sunset.
    const CShape wall = CShape::RoundedRect(-10, wallTop, p.W() + 10, floorY, 0);
    p.canvas.Fill(wall,
                  [&](float x, float y)
                  {
                      return dvkfixture::Shaded(
                          dvkfixture::Stone(x, y, p.base, p.L(0.09f), p.L(0.045f), p.seed),
                          0.85f + 0.25f * (y - wallTop) / (floorY - wallTop));
                  });
    // Seven arches, starting at 0.02 and then every 0.16 of the width. The last begins at 0.98 and
    // is cut by the picture's edge, so the arcade seems to go on.
    for (float left = 0.02f; left < 1.0f; left += 0.16f)
    {
        const CShape arch = ArchShape(p.X(left), p.X(left + 0.11f), p.Y(0.37f), floorY);
        p.canvas.Fill(arch,
                      [&](float, float y)
                      {
                          return dvkfixture::Mix(dvkfixture::FromArgb(0xFF1E1A22),
                                                 dvkfixture::FromArgb(0xFF3A3032),
                                                 (y - p.Y(0.37f)) / (floorY - p.Y(0.37f)));
                      });
        // The same sickle as in PaintPassage: the part of the arch not covered by its shifted
        // copy, shaded to give the wall thickness.
        p.canvas.Shadow(arch.Minus(arch.Moved(p.L(0.02f), p.L(0.02f))), 0, 0, p.L(0.01f), 0.7f);
        p.canvas.Outline(arch, 2.0f, WithAlpha(dvkfixture::Shaded(p.base, 1.3f), 0.7f));
    }
    const CShape coping = CShape::RoundedRect(-10, wallTop - p.Y(0.02f), p.W() + 10, wallTop + p.Y(0.01f), 2);
    p.canvas.Fill(coping, dvkfixture::Shaded(p.base, 1.25f));
    p.canvas.Shadow(coping, 0, p.L(0.01f), p.L(0.01f), 0.4f);
    p.canvas.Fill(CShape::RoundedRect(-10, floorY - 2, p.W() + 10, floorY + p.Y(0.04f), 0),
                  [&](float, float y) {
                      return SColour{0, 0, 0, 0.4f * (1.0f - (y - floorY) / p.Y(0.04f))};
                  });
    // The sunset's warm light from the right, the corners in dusk.
    p.canvas.FillAll(
        [&](float x, float y)
        {
            // Strongest at the top right with 0.16, nothing at the left third and nothing at the
            // lower edge, so the court itself keeps its cool tone.
            return SColour{1.0f, 0.7f, 0.4f,
                           0.16f * dvkfixture::SmoothStep(0.3f, 1.0f, x / p.W()) * (1.0f - y / p.H())};
        });
    p.canvas.FillAll(
        [&](float x, float y)
        {
            // The centre of the darkening sits a little above the middle, so the lower corners get
            // more dusk than the upper ones.
            const float r = std::hypot(x / p.W() - 0.5f, y / p.H() - 0.45f) * 1.414f;
            return SColour{0.05f, 0.04f, 0.08f, 0.45f * dvkfixture::SmoothStep(0.55f, 1.2f, r)};
        });
}

// The chapel's end wall: a stone gable with a deep lancet opening (the window is its own object) and
// buttresses, standing on two steps.
void PaintChapel(SPaint& p)
{
    // Five corners: the eaves at 0.32, the ridge at 0.02 and the foot at 0.96. The steps are
    // painted later and cover the middle of the foot.
    const CShape gable = CShape::Polygon({{p.X(0.1f), p.Y(0.32f)},
                                          {p.X(0.5f), p.Y(0.02f)},
                                          {p.X(0.9f), p.Y(0.32f)},
                                          {p.X(0.9f), p.Y(0.96f)},
                                          {p.X(0.1f), p.Y(0.96f)}});
    p.canvas.Shadow(gable, p.L(0.03f), p.L(0.02f), p.L(0.04f), 0.55f);
    p.canvas.Fill(gable,
                  [&](float x, float y)
                  {
                      return dvkfixture::Shaded(
                          dvkfixture::Stone(x, y, p.base, p.L(0.14f), p.L(0.06f), p.seed),
                          BoxLight(p, x, y) * (0.9f + 0.15f * x / p.W()));
                  });
    p.canvas.Bevel(gable, 3.0f, 0.4f);
    // The window's deep reveal, a little larger than the glass.
    const CShape reveal = LancetShape(p.X(0.2f), p.X(0.8f), p.Y(0.13f), p.Y(0.68f));
    // Filled flat and dark, since the window object is laid on it; the lighter outline stays
    // visible around the glass as the stone edge.
    p.canvas.Fill(reveal, dvkfixture::Shaded(p.base, 0.45f));
    p.canvas.Outline(reveal, 3.0f, dvkfixture::Shaded(p.base, 1.3f));
    for (float x : {0.02f, 0.86f})
    {
        // A buttress widens from 0.06 at the top to 0.12 of the width at the foot. The two start
        // at 0.02 and 0.86, so they stand over the gable's side edges at 0.1 and 0.9.
        const CShape buttress = CShape::Polygon({{p.X(x + 0.04f), p.Y(0.36f)},
                                                 {p.X(x + 0.1f), p.Y(0.36f)},
                                                 {p.X(x + 0.12f), p.Y(0.96f)},
                                                 {p.X(x), p.Y(0.96f)}});
        p.canvas.Shadow(buttress, p.L(0.02f), 0, p.L(0.02f), 0.5f);
        p.canvas.Fill(buttress,
                      [&](float bx, float by)
                      {
                          return dvkfixture::Shaded(
                              dvkfixture::Stone(bx, by, p.base, p.L(0.1f), p.L(0.06f), p.seed + 7),
                              0.85f * BoxLight(p, bx, by));
                      });
        p.canvas.Outline(buttress, 1.0f, SColour{0, 0, 0, 0.45f});
    }
    for (int step = 0; step < 2; ++step)
    {
        const float top = p.Y(0.9f + 0.05f * float(step));
        // The second slab is lower and 0.06 of the width wider on both sides. It is painted after
        // the first and covers nothing of it but the common edge.
        const CShape slab =
            CShape::RoundedRect(p.X(0.3f - 0.06f * step), top, p.X(0.7f + 0.06f * step), top + p.Y(0.05f), 2);
        p.canvas.Fill(slab,
                      [&](float x, float y) {
                          return dvkfixture::Shaded(
                              dvkfixture::Stone(x, y, p.base, p.L(0.2f), p.L(0.1f), p.seed + 3), 1.1f);
                      });
        p.canvas.Bevel(slab, 2.0f, 0.5f);
    }
}

// A stained-glass lancet: panes of blue, red, gold and green in lead; `broken` leaves panes out, dark
// holes with cracked edges, `lit` has the evening light through it.
void PaintStainedGlass(SPaint& p, bool broken)
{
    // The window is coloured pixel by pixel: first the pane's colour, then the holes, then the
    // light and last the lead. The same painter gives the broken and the mended window, so their
    // panes match exactly as long as the object sizes match and only differ as the seed does.
    const CShape window = LancetShape(p.X(0.02f), p.X(0.98f), p.Y(0.01f), p.Y(0.99f));
    const SColour panes[] = {dvkfixture::FromArgb(0xFF2A4AB0), dvkfixture::FromArgb(0xFFB02A30),
                             dvkfixture::FromArgb(0xFFE0B030), dvkfixture::FromArgb(0xFF2A8A4A),
                             dvkfixture::FromArgb(0xFF6A3AA0)};
    const float cell = p.W() / 6.0f;
    const auto paneAt = [&](float x, float y)
    {
        // Diamond quarries: the pane's index from the two diagonal lattices.
        const int a = int(std::floor((x + y) / cell)), b = int(std::floor((x - y + p.H()) / cell));
        // Adding the height keeps x - y positive in the whole picture, and so the index b is not
        // negative. The lead further down uses the same two sums, and both must stay alike or the
        // lines would leave the panes' borders.
        return std::pair<int, int>{a, b};
    };
    p.canvas.Fill(
        window,
        [&](float x, float y)
        {
            const auto [a, b] = paneAt(x, y);
            // Mixes the two indices into a number that looks irregular from pane to pane. The mask
            // keeps it from being negative, since it is used with % to pick from the array.
            const int hash = (a * 7 + b * 13 + a * b) & 0x7FFF;
            // The middle figure: a gold ring about the window's centre, blue round it.
            const float r = std::hypot(x - p.X(0.5f), (y - p.Y(0.45f)) * 0.8f) / p.W();
            // Within 0.18 of the width from the centre the glass is gold, up to 0.26 red. Outside,
            // the hash picks a colour, and the gold at index 2 is swapped for blue, so gold
            // appears in the middle only.
            SColour c = r < 0.18f ? panes[2] : r < 0.26f ? panes[1] : panes[hash % 5 == 2 ? 0 : hash % 5];
            // Smashed: jagged holes through the panes round the middle figure, the dark nave behind.
            if (broken && r >= 0.2f && dvkfixture::Fbm(x, y, cell * 1.2f, 3, p.seed) > 0.5f)
                return SColour{0.07f, 0.07f, 0.1f, 1.0f};
            // The mended window is brighter than 1, as if lit from behind, and the broken one
            // stays dull at 0.75. A hole returns before this, so it has neither light nor lead.
            const float glow = broken ? 0.75f : 1.15f;
            c = dvkfixture::Shaded(c, glow * (0.85f + 0.3f * dvkfixture::Fbm(x, y, cell * 0.4f, 2, p.seed)) *
                                          (1.1f - 0.3f * y / p.H()));
            // The lead between the quarries.
            const float u = (x + y) / cell, v = (x - y + p.H()) / cell;
            // Distance to the nearest line of either lattice, brought back to pixels by the cell
            // size. The ring's two radii get the same treatment, and the smaller distance decides,
            // so one formula draws both kinds of lead.
            const float lead = std::min(std::fabs(u - std::round(u)), std::fabs(v - std::round(v))) * cell;
            const float ring = std::min(std::fabs(r - 0.18f), std::fabs(r - 0.26f)) * p.W();
            const float line = std::min(lead, ring);
            return dvkfixture::Mix(c, SColour{0.12f, 0.12f, 0.14f, 1},
                                   1.0f - dvkfixture::SmoothStep(1.0f, 2.5f, line));
        });
    if (broken)
        for (int i = 0; i < 5; ++i) // cracks across the panes still there
        {
            const float x0 = p.X(0.15f + 0.17f * float(i)), y0 = p.Y(0.2f + 0.13f * float(i % 3));
            // Cut to the window's shape, as a crack near the side would otherwise run out over the
            // stone.
            p.canvas.Fill(CShape::Line({x0, y0}, {x0 + p.X(0.12f), y0 + p.Y(0.09f)}, 1.2f).Intersect(window),
                          SColour{0.9f, 0.9f, 1.0f, 0.55f});
        }
    else
        p.canvas.Glow(window, p.L(0.08f), SColour{1.0f, 0.85f, 0.5f, 0.5f});
    p.canvas.Outline(window, 3.0f, dvkfixture::Shaded(kDuskStone, 0.6f));
    // The mullion down the middle and the transom at the springing.
    p.canvas.Fill(CShape::RoundedRect(p.X(0.485f), p.Y(0.05f), p.X(0.515f), p.H(), 1).Intersect(window),
                  dvkfixture::Shaded(kDuskStone, 0.9f));
}

// A round stone well with a little wooden roof on two posts, its bucket hanging from the windlass.
void PaintWell(SPaint& p)
{
    // `top` is the height of the well's rim, and the posts, rim and dark mouth are placed from it.
    // The drum's lower end is the same ellipse as the rim, which gives both the same tilt.
    const float top = p.Y(0.58f), rx = p.X(0.46f), ry = p.Y(0.08f), cx = p.X(0.5f);
    const CShape drum = CShape::RoundedRect(cx - rx, top, cx + rx, p.Y(0.93f), 0)
                            .Union(CShape::Ellipse(cx, p.Y(0.93f), rx, ry));
    p.canvas.Shadow(drum, p.L(0.04f), p.L(0.03f), p.L(0.05f), 0.55f);
    p.canvas.Fill(drum,
                  [&](float x, float y)
                  {
                      return dvkfixture::Shaded(
                          dvkfixture::Stone(x, y, p.base, p.L(0.16f), p.L(0.08f), p.seed),
                          CylinderLight(x, cx - rx, cx + rx));
                  });
    p.canvas.Outline(drum, 1.2f, SColour{0, 0, 0, 0.5f});
    const CShape rim = CShape::Ellipse(cx, top, rx, ry);
    p.canvas.Fill(rim, dvkfixture::Shaded(p.base, 1.2f));
    // Narrower than the rim and one pixel lower, so the rim shows as a ring of stone around the
    // dark.
    p.canvas.Fill(CShape::Ellipse(cx, top + 1, rx * 0.82f, ry * 0.7f), SColour{0.04f, 0.05f, 0.07f, 1});
    const SColour wood = dvkfixture::FromArgb(0xFF5A3E26);
    for (float x : {0.1f, 0.84f})
    {
        // The posts end at the front of the rim, at top + ry, and are painted after the mouth, so
        // they stand on the stone.
        const CShape post = CShape::RoundedRect(p.X(x), p.Y(0.14f), p.X(x + 0.06f), top + ry, 1);
        p.canvas.Shadow(post, p.L(0.015f), 0, p.L(0.02f), 0.5f);
        FillWood(p, post, wood, 3.0f, true);
        p.canvas.Outline(post, 1.0f, SColour{0, 0, 0, 0.5f});
    }
    const CShape roof = CShape::Polygon({{p.X(0.0f), p.Y(0.2f)},
                                         {p.X(0.5f), p.Y(0.01f)},
                                         {p.X(1.0f), p.Y(0.2f)},
                                         {p.X(0.96f), p.Y(0.24f)},
                                         {p.X(0.04f), p.Y(0.24f)}});
    p.canvas.Shadow(roof, 0, p.L(0.03f), p.L(0.03f), 0.5f);
    p.canvas.Fill(roof,
                  [&](float x, float y)
                  {
                      // The sine runs through 40 radians over the width, about twelve or thirteen
                      // humps, and its absolute value darkens the wood by up to 15 per cent in
                      // upright bands.
                      const float shingle = std::fabs(std::sin(x / p.W() * 40.0f)) * 0.15f;
                      return dvkfixture::Shaded(
                          dvkfixture::WoodGrain(x, y, dvkfixture::FromArgb(0xFF6A3A2A), 4.0f, false, p.seed),
                          1.0f - shingle);
                  });
    p.canvas.Outline(roof, 1.2f, SColour{0, 0, 0, 0.55f});
    // The windlass, the rope and the bucket.
    p.canvas.Fill(CShape::RoundedRect(p.X(0.13f), p.Y(0.3f), p.X(0.87f), p.Y(0.34f), 2), Darker(wood, 0.8f));
    // The rope starts inside the windlass, which ends at 0.34, and stops at the bucket's upper
    // edge at 0.44. The bucket hangs before the rim, as it is painted last.
    p.canvas.Fill(CShape::Line({cx, p.Y(0.33f)}, {cx, p.Y(0.44f)}, 1.6f), dvkfixture::FromArgb(0xFFB09870));
    const CShape bucket = CShape::Polygon({{cx - p.X(0.09f), p.Y(0.44f)},
                                           {cx + p.X(0.09f), p.Y(0.44f)},
                                           {cx + p.X(0.07f), p.Y(0.54f)},
                                           {cx - p.X(0.07f), p.Y(0.54f)}});
    FillWood(p, bucket, wood, 2.0f, true);
    p.canvas.Fill(CShape::RoundedRect(cx - p.X(0.09f), p.Y(0.46f), cx + p.X(0.09f), p.Y(0.475f), 0), kIron);
    p.canvas.Outline(bucket, 1.0f, SColour{0, 0, 0, 0.6f});
}

// A stone garden bench: a thick slab on two carved feet, lichen on its top.
void PaintBench(SPaint& p)
{
    p.canvas.Shadow(CShape::RoundedRect(p.X(0.04f), p.Y(0.82f), p.X(0.98f), p.Y(0.98f), p.Y(0.06f)),
                    p.L(0.05f), 0, p.Y(0.06f), 0.5f);
    // The feet reach up to 0.35, under the slab's front edge that ends at 0.4, so they are painted
    // first.
    for (float x : {0.1f, 0.74f})
    {
        const CShape foot = CShape::Polygon({{p.X(x), p.Y(0.35f)},
                                             {p.X(x + 0.16f), p.Y(0.35f)},
                                             {p.X(x + 0.14f), p.Y(0.95f)},
                                             {p.X(x + 0.02f), p.Y(0.95f)}});
        p.canvas.Fill(foot,
                      [&](float fx, float fy)
                      {
                          return dvkfixture::Shaded(
                              dvkfixture::Stone(fx, fy, p.base, p.L(0.5f), p.L(0.3f), p.seed),
                              0.75f * CylinderLight(fx, p.X(x), p.X(x + 0.16f)));
                      });
        p.canvas.Outline(foot, 1.0f, SColour{0, 0, 0, 0.5f});
    }
    const CShape seat = CShape::RoundedRect(0, p.Y(0.08f), p.W(), p.Y(0.22f), 3);
    // The front edge and the seat overlap between 0.2 and 0.22. The lighter seat is painted
    // second; the two seeds differ so that the stone's pattern does not run straight across the
    // corner.
    const CShape edge = CShape::RoundedRect(0, p.Y(0.2f), p.W(), p.Y(0.4f), 3);
    p.canvas.Shadow(edge, 0, p.L(0.06f), p.L(0.08f), 0.5f);
    p.canvas.Fill(edge,
                  [&](float x, float y) {
                      return dvkfixture::Shaded(
                          dvkfixture::Stone(x, y, p.base, p.L(0.9f), p.L(0.5f), p.seed + 1), 0.9f);
                  });
    p.canvas.Fill(seat,
                  [&](float x, float y)
                  {
                      const SColour stone = dvkfixture::Shaded(
                          dvkfixture::Stone(x, y, p.base, p.L(0.9f), p.L(0.5f), p.seed + 2), 1.2f);
                      // Lichen shows only where the noise is above 0.6, with a soft border up to
                      // 0.8, and on the upper face alone.
                      const float lichen =
                          dvkfixture::SmoothStep(0.6f, 0.8f, dvkfixture::Fbm(x, y, 10.0f, 3, p.seed));
                      return dvkfixture::Mix(stone, dvkfixture::FromArgb(0xFF8A9A5A), lichen * 0.6f);
                  });
    p.canvas.Bevel(seat.Union(edge), 2.0f, 0.5f);
    p.canvas.Outline(seat.Union(edge), 1.0f, SColour{0, 0, 0, 0.5f});
}

// The garden gate: a stone arch in the wall, the iron gate swung half open, and through it the stormy
// blue light of the yard beyond.
void PaintGateFrame(SPaint& p)
{
    // Opening and frame are given as parts of a 160 by 380 picture: 28 in from the sides and 52
    // below the top. Written as fractions they keep their proportions when the picture is scaled.
    const float inset = p.W() * 28.0f / 160.0f;
    const CShape outer = ArchShape(0, p.W(), 0, p.H());
    const CShape opening = ArchShape(inset, p.W() - inset, p.H() * 52.0f / 380.0f, p.H());
    p.canvas.Shadow(outer, p.L(0.04f), p.L(0.02f), p.L(0.05f), 0.5f);
    p.canvas.Fill(outer.Minus(opening),
                  [&](float x, float y)
                  {
                      return dvkfixture::Shaded(
                          dvkfixture::Stone(x, y, p.base, p.L(0.3f), p.L(0.15f), p.seed), BoxLight(p, x, y));
                  });
    p.canvas.Bevel(outer.Minus(opening), 3.0f, 0.5f);
    p.canvas.Fill(opening,
                  [&](float x, float y)
                  {
                      const float t = y / p.H();
                      SColour c = dvkfixture::Mix(dvkfixture::FromArgb(0xFF8AA0C8),
                                                  dvkfixture::FromArgb(0xFF2A3048), t);
                      // Only where the sine is within 3 per cent of its peak is there a streak, so
                      // they are thin. x counts more than y in the sum, which makes the streaks
                      // steep and slightly slanted.
                      const float rain =
                          std::fabs(std::sin((x * 0.8f + y * 0.25f) * 0.7f)) > 0.97f ? 0.25f : 0.0f;
                      return dvkfixture::Mix(c, SColour{0.9f, 0.95f, 1.0f, 1}, rain);
                  });
    // The gate's bars, swung towards the viewer on the left hinge: narrower towards the free edge.
    const float gateLeft = inset, gateRight = p.X(0.5f);
    // Six bars from the left side of the opening to the picture's middle. Each starts 0.01 of the
    // height lower than the one before, which matches the slope of the cross rails and makes the
    // gate look turned.
    for (int bar = 0; bar <= 5; ++bar)
    {
        const float x = gateLeft + (gateRight - gateLeft) * float(bar) / 5.0f;
        p.canvas.Fill(
            CShape::Line({x, p.Y(0.2f) + float(bar) * p.Y(0.01f)}, {x, p.H()}, 2.5f).Intersect(opening),
            kIron);
    }
    for (float y : {0.35f, 0.8f})
        p.canvas.Fill(CShape::Line({gateLeft, p.Y(y)}, {gateRight, p.Y(y + 0.03f)}, 3.0f), kIron);
    p.canvas.Outline(outer, 1.2f, SColour{0, 0, 0, 0.6f});
}

void PaintHorseshoe(SPaint& p)
{
    // A ring with a block cut out of its lower middle, which leaves the two ends standing apart.
    // Shadow, metal and bevel are all given the finished shape, so the cut ends are lit too.
    const float cx = p.X(0.5f), cy = p.Y(0.55f);
    const CShape arc = CShape::Ellipse(cx, cy, p.X(0.42f), p.Y(0.42f))
                           .Minus(CShape::Ellipse(cx, cy, p.X(0.24f), p.Y(0.26f)))
                           .Minus(CShape::RoundedRect(p.X(0.3f), cy + p.Y(0.12f), p.X(0.7f), p.H() + 2, 0));
    p.canvas.Shadow(arc, 1.5f, 2.5f, 2.0f, 0.6f);
    p.canvas.Fill(arc, [&](float x, float y) { return dvkfixture::Metal(x, y, p.base, p.H(), p.seed); });
    p.canvas.Bevel(arc, 2.0f, 0.7f);
    for (int i = 0; i < 6; ++i) // the nail holes along the arc
    {
        // The angles go from 1.1 to 1.9 times pi, over the upper half of the ring since y grows
        // downwards. The first and the last hole are moved down by a quarter of the height, onto
        // the straight ends.
        const float a = 3.14159f * (0.1f + 0.8f * float(i) / 5.0f) + 3.14159f;
        const float ax = cx + std::cos(a) * p.X(0.33f), ay = cy + std::sin(a) * p.Y(0.34f);
        p.canvas.Fill(CShape::Ellipse(ax, ay + (i == 0 || i == 5 ? p.Y(0.25f) : 0.0f), 1.3f, 1.3f),
                      Darker(p.base, 0.3f));
    }
    p.canvas.Outline(arc, 1.0f, WithAlpha(Darker(p.base, 0.3f), 0.85f));
}

void PaintFeather(SPaint& p)
{
    // A quill lying across the picture, its vane curving up to the tip on the right.
    const auto spine = [&](float t) { return SPoint2{p.X(0.05f + 0.9f * t), p.Y(0.8f - 0.55f * t * t)}; };
    // The vane's two edges are collected from foot to tip. The width is a half sine that is 0 at t
    // = 0.15 and at t = 1, so the edges meet in a point at both ends.
    std::vector<SPoint2> upper, lower;
    for (int i = 0; i <= 12; ++i)
    {
        const float t = 0.15f + 0.85f * float(i) / 12.0f;
        const SPoint2 s = spine(t);
        const float width = p.Y(0.3f) * std::sin(3.14159f * (t - 0.15f) / 0.85f);
        upper.push_back({s.x - width * 0.3f, s.y - width});
        lower.push_back({s.x + width * 0.3f, s.y + width * 0.8f});
    }
    std::vector<SPoint2> outline = upper;
    // The lower edge is added backwards, from the tip to the foot. The outline then goes round
    // once; added forwards it would cross itself.
    outline.insert(outline.end(), lower.rbegin(), lower.rend());
    const CShape vane = CShape::Polygon(outline);
    p.canvas.Shadow(vane, 1.5f, 2.5f, 2.0f, 0.45f);
    p.canvas.Fill(vane,
                  [&](float x, float y)
                  {
                      const float barb = 0.9f + 0.1f * std::sin((x - y) * 0.9f);
                      const float tip = dvkfixture::SmoothStep(0.7f, 1.0f, x / p.W());
                      return dvkfixture::Mix(dvkfixture::Shaded(p.base, barb),
                                             dvkfixture::FromArgb(0xFF6A5A4A), tip * 0.6f);
                  });
    // The shaft consists of twelve short lines along the spine, each starting where the one before
    // ended. It begins at t = 0.05, before the vane does, which leaves a bare quill.
    for (int i = 0; i < 12; ++i)
        p.canvas.Fill(CShape::Line(spine(0.05f + 0.08f * float(i)), spine(0.13f + 0.08f * float(i)), 1.4f),
                      dvkfixture::FromArgb(0xFFB8A88A));
    p.canvas.Outline(vane, 0.8f, SColour{0.3f, 0.25f, 0.2f, 0.6f});
}

void PaintGoblet(SPaint& p)
{
    const float cx = p.X(0.5f);
    // Bowl, stem and foot overlap and are filled as one shape with a single light across the
    // picture's width. The drink and the stone are laid on the metal afterwards.
    const CShape bowl = CShape::Polygon({{p.X(0.08f), p.Y(0.06f)},
                                         {p.X(0.92f), p.Y(0.06f)},
                                         {p.X(0.8f), p.Y(0.36f)},
                                         {p.X(0.58f), p.Y(0.5f)},
                                         {p.X(0.42f), p.Y(0.5f)},
                                         {p.X(0.2f), p.Y(0.36f)}});
    const CShape stem = CShape::RoundedRect(p.X(0.43f), p.Y(0.48f), p.X(0.57f), p.Y(0.86f), 1)
                            .Union(CShape::Ellipse(cx, p.Y(0.64f), p.X(0.13f), p.Y(0.05f)));
    const CShape foot = CShape::Ellipse(cx, p.Y(0.9f), p.X(0.36f), p.Y(0.08f));
    const CShape goblet = bowl.Union(stem).Union(foot);
    p.canvas.Shadow(goblet, 2.0f, 2.5f, 2.5f, 0.55f);
    p.canvas.Fill(goblet,
                  [&](float x, float y)
                  {
                      return dvkfixture::Shaded(dvkfixture::Metal(x, y, p.base, p.H(), p.seed),
                                                CylinderLight(x, p.X(0.08f), p.X(0.92f)));
                  });
    p.canvas.Fill(CShape::Ellipse(cx, p.Y(0.06f), p.X(0.42f), p.Y(0.05f)), dvkfixture::FromArgb(0xFF5A1A2A));
    p.canvas.Fill(CShape::Ellipse(cx, p.Y(0.24f), p.X(0.07f), p.Y(0.05f)),
                  dvkfixture::FromArgb(0xFFC02040)); // a red stone
    dvkfixture::GlassHighlight(p.canvas, p.X(0.3f), p.Y(0.2f), p.X(0.05f), p.Y(0.08f), 0.7f);
    p.canvas.Outline(goblet, 1.0f, WithAlpha(Darker(p.base, 0.3f), 0.85f));
}

// A leaf: a pointed oval along `dir` from `at`.
CShape Leaf(SPoint2 at, float angle, float size)
{
    // `at` is the end where the leaf begins and not its centre; the leaf reaches `size` from there
    // in the direction `angle`. The two sums at the end turn and shift the corners into place.
    const float c = std::cos(angle), s = std::sin(angle);
    std::vector<SPoint2> corners;
    for (int i = 0; i < 12; ++i)
    {
        const float t = float(i) / 12.0f * 2.0f * 3.14159f;
        // `along` goes from 0 to the full size and back as t makes one turn. The second sine in
        // `across` presses the outline flat at both ends, so they are pointed. Halfway along, the
        // leaf is 0.32 of its size wide on either side.
        const float along = (1.0f - std::cos(t)) * 0.5f * size,
                    across = std::sin(t) * size * 0.32f * std::sin(3.14159f * (1.0f - std::cos(t)) * 0.5f);
        corners.push_back({at.x + c * along - s * across, at.y + s * along + c * across});
    }
    return CShape::Polygon(corners);
}

// Scatters leaves around the given points, later ones over earlier ones, for both the ivy and the
// bush. The order of `stems` therefore decides what lies on top. The shadow under every leaf gives
// the mass its depth.
void PaintLeaves(SPaint& p, const std::vector<SPoint2>& stems, float size, int perStem, bool flowers)
{
    uint32_t h = p.seed;
    // A small generator of its own, started from the picture's seed, so no other code's random
    // numbers can change the picture. The unsigned arithmetic wraps round as intended, and the
    // upper 24 bits give a value from 0 to just under 1.
    const auto next = [&h]
    {
        h = h * 1664525u + 1013904223u;
        return float(h >> 8) / float(1u << 24);
    };
    for (const SPoint2& stem : stems)
        for (int i = 0; i < perStem; ++i)
        {
            // Each leaf starts up to 1.2 times the size away from its stem point in both
            // directions, which hides the regular spacing of the points.
            const SPoint2 at{stem.x + (next() - 0.5f) * size * 2.4f, stem.y + (next() - 0.5f) * size * 2.4f};
            const CShape leaf = Leaf(at, next() * 6.283f, size * (0.7f + 0.5f * next()));
            p.canvas.Shadow(leaf, 1.5f, 2.0f, 2.5f, 0.35f);
            // One brightness per leaf, from 0.6 to 1.2, so that neighbouring leaves stand out from
            // each other.
            const float shade = 0.6f + 0.6f * next();
            p.canvas.Fill(leaf,
                          [&](float x, float y) {
                              return dvkfixture::Shaded(
                                  p.base, shade * (0.9f + 0.2f * dvkfixture::Fbm(x, y, 6.0f, 2, p.seed)));
                          });
            p.canvas.Outline(leaf, 0.8f, WithAlpha(Darker(p.base, 0.3f), 0.6f));
            // With three leaves to a stem, as the bush has, only i = 0 passes, so each stem point
            // gets one flower. Leaves drawn afterwards may partly cover it.
            if (flowers && i % 5 == 0)
            {
                const SPoint2 f{at.x + size * 0.3f, at.y - size * 0.2f};
                for (int petal = 0; petal < 5; ++petal)
                {
                    // 1.2566 radians is a fifth of a turn; five petals stand round the centre,
                    // which is painted last and covers their inner ends.
                    const float a = float(petal) * 1.2566f;
                    p.canvas.Fill(CShape::Ellipse(f.x + std::cos(a) * size * 0.22f,
                                                  f.y + std::sin(a) * size * 0.22f, size * 0.17f,
                                                  size * 0.17f),
                                  dvkfixture::FromArgb(0xFFE87AA0));
                }
                p.canvas.Fill(CShape::Ellipse(f.x, f.y, size * 0.09f, size * 0.09f),
                              dvkfixture::FromArgb(0xFFF8E070));
            }
        }
}

// Ivy hanging from the top left corner: vines falling from the top edge with their leaves.
void PaintIvy(SPaint& p)
{
    std::vector<SPoint2> stems;
    for (int vine = 0; vine < 6; ++vine)
    {
        // Six vines 0.16 of the width apart. The first hangs down the whole height and each
        // further one 0.14 less, the last 0.3, so the ivy thins out to the right.
        const float x0 = p.X(0.05f + 0.16f * float(vine)), length = p.Y(1.0f - 0.14f * float(vine));
        SPoint2 prev{x0, -2};
        for (float y = 0; y < length; y += p.L(0.08f))
        {
            // The vine's number is added to the sine's argument, so neighbouring vines do not sway
            // in step.
            const SPoint2 at{x0 + p.L(0.04f) * std::sin(y * 0.05f + float(vine)), y};
            p.canvas.Fill(CShape::Line(prev, at, 2.0f), dvkfixture::FromArgb(0xFF4A3A22));
            stems.push_back(at);
            prev = at;
        }
    }
    // The leaves come after all the vines, so no stem of a later vine runs across the leaves of an
    // earlier one.
    PaintLeaves(p, stems, p.L(0.075f), 2, false);
}

// A flowering bush in the front corner: a mound of leaves with pink flowers.
void PaintBush(SPaint& p)
{
    std::vector<SPoint2> stems;
    // A grid over the picture, from which only points inside the mound are kept. The rows go from
    // top to bottom, so lower leaves lie over upper ones, as they would on a bush seen from the
    // front.
    for (float y = p.Y(0.2f); y < p.H(); y += p.L(0.12f))
        for (float x = 0; x < p.W(); x += p.L(0.12f))
        {
            // Below 1 inside an ellipse centred on the lower edge at 0.3 of the width. It reaches
            // 0.75 of the width to the sides and so is cut by the left edge, which places the bush
            // in a left corner.
            const float mound = std::hypot((x - p.X(0.3f)) / p.X(0.75f), (y - p.H()) / p.Y(0.85f));
            if (mound < 1.0f)
                stems.push_back({x, y});
        }
    PaintLeaves(p, stems, p.L(0.1f), 3, true);
}

// The crate of coloured glass (the item the window needs): an open wooden box with shards in it.
void PaintShardCrate(SPaint& p)
{
    const CShape box = CShape::RoundedRect(p.X(0.08f), p.Y(0.38f), p.X(0.92f), p.Y(0.95f), 2);
    p.canvas.Shadow(box, p.L(0.03f), p.L(0.04f), p.L(0.05f), 0.5f);
    const SColour glass[] = {dvkfixture::FromArgb(0xFF3A6AE0), dvkfixture::FromArgb(0xFFE03A40),
                             dvkfixture::FromArgb(0xFFF0C040), dvkfixture::FromArgb(0xFF3AB060)};
    // The shards are painted before the box, whose front then hides their lower ends. Their
    // heights repeat every three and their colours every four, so the seven do not look alike.
    for (int i = 0; i < 7; ++i)
    {
        const float x = p.X(0.14f + 0.11f * float(i)), y = p.Y(0.22f + 0.08f * float(i % 3));
        const CShape shard =
            CShape::Polygon({{x, y + p.Y(0.2f)}, {x + p.X(0.05f), y}, {x + p.X(0.14f), y + p.Y(0.22f)}});
        p.canvas.Fill(shard, WithAlpha(glass[i % 4], 0.9f));
        p.canvas.Outline(shard, 1.0f, SColour{1, 1, 1, 0.5f});
    }
    FillWood(p, box, p.base, 3.0f, false);
    for (float y : {0.55f, 0.75f})
        p.canvas.Fill(CShape::RoundedRect(p.X(0.08f), p.Y(y), p.X(0.92f), p.Y(y) + 1.5f, 0),
                      Darker(p.base, 0.5f));
    p.canvas.Bevel(box, 2.0f, 0.5f);
    p.canvas.Outline(box, 1.0f, SColour{0, 0, 0, 0.6f});
}

// --- Names without a painter --------------------------------------------------------------------------

// A rounded body in the object's colour, lit from the top left, with a little noise, a bevel, a soft
// shadow and an outline; its middle keeps the colour itself.
void PaintGeneric(SPaint& p)
{
    // The margin is half as wide at the top left as at the bottom right, which leaves the shadow
    // the room it needs on its side.
    const float margin = p.L(0.06f);
    const CShape body =
        CShape::RoundedRect(margin * 0.5f, margin * 0.5f, p.W() - margin, p.H() - margin, p.L(0.18f));
    // The shadow and the outline are scaled by the object's alpha, so a half-transparent colour
    // does not end up with a full black border.
    p.canvas.Shadow(body, margin * 0.4f, margin * 0.5f, margin * 0.5f, 0.45f * p.base.a);
    p.canvas.Fill(body,
                  [&](float x, float y)
                  {
                      const float noise = dvkfixture::Fbm(x, y, std::max(p.L(0.25f), 4.0f), 3, p.seed) - 0.5f;
                      return dvkfixture::Shaded(p.base, BoxLight(p, x, y) + 0.1f * noise);
                  });
    p.canvas.Bevel(body, std::max(p.L(0.08f), 1.5f), 0.35f);
    p.canvas.Outline(body, 1.0f, WithAlpha(Darker(p.base, 0.35f), 0.7f * p.base.a));
}

// Highlights ("_sel") and lit rims ("POO_"): a soft glow in the colour, clear in the middle.
void PaintGenericGlow(SPaint& p)
{
    // The margin is both the space left around the body and the reach given to the glow, so the
    // light has room to fade before the picture ends.
    const float margin = p.L(0.1f);
    const CShape body = CShape::RoundedRect(margin, margin, p.W() - margin, p.H() - margin, p.L(0.2f));
    p.canvas.Glow(body, margin, p.base, margin * 0.5f);
    p.canvas.Outline(body, 1.5f, p.base);
}

// The ring of light round the wheel's axle.
void PaintWheelGlow(SPaint& p)
{
    // The centre is again half the width in both directions, so the picture is taken to be square
    // like the wheel and the axle it surrounds.
    const float c = p.W() / 2;
    const CShape ring =
        CShape::Ellipse(c, c, p.L(0.44f), p.L(0.44f)).Minus(CShape::Ellipse(c, c, p.L(0.4f), p.L(0.4f)));
    p.canvas.Glow(ring, p.L(0.05f), WithAlpha(p.base, 0.8f));
    p.canvas.Fill(ring, WithAlpha(p.base, 0.9f));
}

// Backdrops without an entry get a plain room: the default floor line, no picture and no window,
// coloured by the scene's background object.
void PaintGenericBackground(SPaint& p)
{
    PaintRoom(p, {});
}

// --- the hall's puzzle rooms ---

// A sandstone tile with a glyph cut in and painted in the picture's colour; the glyph (1..9) tells which
// symbols belong together.
void PaintSymbolTile(SPaint& p, int glyph)
{
    // The stone always has the same sand colour; only the mark takes the object's colour. Tiles
    // are told apart by both the glyph and its colour.
    const CShape tile = CShape::RoundedRect(p.X(0.04f), p.Y(0.04f), p.X(0.96f), p.Y(0.96f), p.L(0.14f));
    p.canvas.Shadow(tile, p.L(0.04f), p.L(0.06f), p.L(0.08f), 0.55f);
    const SColour sand = dvkfixture::FromArgb(0xFFC8B48C);
    p.canvas.Fill(tile,
                  [&](float x, float y) {
                      return dvkfixture::Shaded(dvkfixture::Stone(x, y, sand, p.W(), p.H(), p.seed),
                                                BoxLight(p, x, y));
                  });
    p.canvas.Bevel(tile, std::max(p.L(0.1f), 1.5f), 0.45f);
    const float cx = p.X(0.5f), cy = p.Y(0.5f), r = p.L(0.3f);
    // The mark starts as the disc, so glyph 1 and any number without a case of its own keep it.
    // Each case puts a whole new shape in its place, within r of the centre or little more.
    CShape mark = CShape::Ellipse(cx, cy, r, r);
    switch (glyph)
    {
    case 2: // triangle
        mark = CShape::Polygon({{cx, cy - r}, {cx + r, cy + r * 0.8f}, {cx - r, cy + r * 0.8f}});
        break;
    case 3: // diamond
        mark = CShape::Polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}});
        break;
    case 4: // cross
        mark = CShape::Line({cx - r, cy}, {cx + r, cy}, r * 0.5f)
                   .Union(CShape::Line({cx, cy - r}, {cx, cy + r}, r * 0.5f));
        break;
    case 5: // five-pointed star
    {
        std::vector<SPoint2> star;
        for (int i = 0; i < 10; ++i)
        {
            // Ten corners, starting at the top, that alternate between the full radius and 0.45 of
            // it.
            const float a = -1.5708f + float(i) * 3.14159f / 5.0f, k = i % 2 ? 0.45f : 1.0f;
            star.push_back({cx + r * k * std::cos(a), cy + r * k * std::sin(a)});
        }
        mark = CShape::Polygon(star);
        break;
    }
    case 6: // crescent moon
        // A disc with a smaller one cut out of its upper right side, which leaves the crescent
        // open to that side.
        mark = CShape::Ellipse(cx, cy, r, r)
                   .Minus(CShape::Ellipse(cx + r * 0.5f, cy - r * 0.2f, r * 0.8f, r * 0.8f));
        break;
    case 7: // three waves
        mark = CShape::Line({cx - r, cy - r * 0.6f}, {cx + r, cy - r * 0.6f}, r * 0.28f)
                   .Union(CShape::Line({cx - r, cy}, {cx + r, cy}, r * 0.28f))
                   .Union(CShape::Line({cx - r, cy + r * 0.6f}, {cx + r, cy + r * 0.6f}, r * 0.28f));
        break;
    case 8: // arrow up
        mark = CShape::Polygon({{cx, cy - r}, {cx + r, cy}, {cx - r, cy}})
                   .Union(CShape::Line({cx, cy - r * 0.2f}, {cx, cy + r}, r * 0.45f));
        break;
    case 9: // eye
        // The almond loses a round iris and gets a smaller pupil back in its middle, so the stone
        // shows between them as a ring.
        mark = CShape::Ellipse(cx, cy, r, r * 0.55f)
                   .Minus(CShape::Ellipse(cx, cy, r * 0.42f, r * 0.42f))
                   .Union(CShape::Ellipse(cx, cy, r * 0.22f, r * 0.22f));
        break;
    default: // 1: sun disc
        break;
    }
    // The offsets are negative, against the direction used for raised things, and so the mark
    // looks sunk.
    p.canvas.Shadow(mark, -p.L(0.015f), -p.L(0.015f), p.L(0.03f), 0.6f); // cut into the stone
    p.canvas.Fill(mark, [&](float x, float y) { return dvkfixture::Shaded(p.base, BoxLight(p, x, y)); });
    p.canvas.Outline(mark, 1.0f, WithAlpha(Darker(p.base, 0.4f), 0.8f));
    p.canvas.Outline(tile, 1.0f, SColour{0, 0, 0, 0.55f});
}

// A fired clay brick with `pips` dots pressed into its face: the order it is to be taken in.
void PaintBrick(SPaint& p, int pips)
{
    const CShape brick = CShape::RoundedRect(p.X(0.02f), p.Y(0.04f), p.X(0.98f), p.Y(0.96f), p.L(0.12f));
    p.canvas.Shadow(brick, p.L(0.04f), p.L(0.08f), p.L(0.1f), 0.55f);
    p.canvas.Fill(brick,
                  [&](float x, float y)
                  {
                      // Coarse noise for the unevenness of the clay and fine noise, in cells of
                      // two pixels, for single dark pores. The offset of 7 on the seed keeps the
                      // two from following each other.
                      const float grit = dvkfixture::Fbm(x, y, std::max(p.L(0.25f), 3.0f), 3, p.seed);
                      const float pore =
                          dvkfixture::ValueNoise(x / 2.0f, y / 2.0f, p.seed + 7) < 0.08f ? 0.7f : 1.0f;
                      return dvkfixture::Shaded(p.base, (0.82f + 0.36f * grit) * pore * BoxLight(p, x, y));
                  });
    p.canvas.Bevel(brick, std::max(p.L(0.16f), 1.5f), 0.5f);
    // The middle 0.8 of the width is split evenly among the pips, each in the middle of its share:
    // three of them stand at about 0.23, 0.5 and 0.77. The max keeps the division sound when there
    // are none.
    const float gap = p.W() * 0.8f / float(std::max(pips, 1));
    for (int i = 0; i < pips; ++i)
    {
        const CShape pip =
            CShape::Ellipse(p.X(0.1f) + gap * (float(i) + 0.5f), p.Y(0.5f), p.L(0.11f), p.L(0.11f));
        p.canvas.Fill(pip, Darker(p.base, 0.35f));
        p.canvas.Outline(pip, 1.0f, WithAlpha(dvkfixture::Shaded(p.base, 1.3f), 0.7f));
    }
    p.canvas.Outline(brick, 1.0f, SColour{0, 0, 0, 0.6f});
}

// The iron hatch in the wall: a brushed plate in a riveted border with a ring handle.
void PaintHatch(SPaint& p)
{
    const CShape plate = CShape::RoundedRect(p.X(0.02f), p.Y(0.02f), p.X(0.98f), p.Y(0.98f), p.L(0.05f));
    p.canvas.Shadow(plate, p.L(0.02f), p.L(0.03f), p.L(0.05f), 0.6f);
    p.canvas.Fill(
        plate, [&](float x, float y)
        { return dvkfixture::Shaded(dvkfixture::Metal(x, y, p.base, p.H(), p.seed), BoxLight(p, x, y)); });
    // The panel is never filled; a negative bevel and a dark outline on the finished plate are
    // enough to make it look set in.
    const CShape panel = CShape::RoundedRect(p.X(0.13f), p.Y(0.13f), p.X(0.87f), p.Y(0.87f), p.L(0.03f));
    p.canvas.Bevel(panel, std::max(p.L(0.03f), 1.5f), -0.35f);
    p.canvas.Outline(panel, 1.5f, SColour{0, 0, 0, 0.45f});
    for (int i = 0; i <= 6; ++i)
    {
        // Seven rivets a side, from 0.07 to 0.93. The four points in the inner loop use the same f
        // for the top, bottom, left and right, so the border stays even when the count is changed.
        const float f = 0.07f + 0.86f * float(i) / 6.0f;
        for (const SPoint2& at : {SPoint2{p.X(f), p.Y(0.065f)}, SPoint2{p.X(f), p.Y(0.935f)},
                                  SPoint2{p.X(0.065f), p.Y(f)}, SPoint2{p.X(0.935f), p.Y(f)}})
        {
            const CShape rivet = CShape::Ellipse(at.x, at.y, p.L(0.018f), p.L(0.018f));
            p.canvas.Fill(rivet, dvkfixture::Shaded(p.base, 1.25f));
            p.canvas.Outline(rivet, 0.8f, SColour{0, 0, 0, 0.5f});
        }
    }
    const CShape ring = CShape::Ellipse(p.X(0.5f), p.Y(0.62f), p.L(0.09f), p.L(0.09f))
                            .Minus(CShape::Ellipse(p.X(0.5f), p.Y(0.62f), p.L(0.065f), p.L(0.065f)));
    p.canvas.Shadow(ring, p.L(0.01f), p.L(0.025f), p.L(0.02f), 0.6f);
    // The staple is painted before the ring, so the ring seems to hang in front of it.
    p.canvas.Fill(CShape::RoundedRect(p.X(0.47f), p.Y(0.5f), p.X(0.53f), p.Y(0.55f), 2), kIron);
    p.canvas.Fill(ring, kIron);
    p.canvas.Outline(plate, 1.2f, SColour{0, 0, 0, 0.6f});
}

// The opening the hatch shuts: a dark passage going back into the wall inside a rim of stone blocks.
void PaintHatchOpening(SPaint& p)
{
    // The rim fills the picture and the hole is painted into it, so the visible stone is a border
    // of 0.06 on each side.
    const CShape rim = CShape::RoundedRect(0, 0, p.W(), p.H(), p.L(0.04f));
    p.canvas.Fill(rim,
                  [&](float x, float y)
                  {
                      return dvkfixture::Shaded(dvkfixture::Stone(x, y, dvkfixture::FromArgb(0xFF6A6460),
                                                                  p.W() / 4, p.H() / 6, p.seed),
                                                BoxLight(p, x, y));
                  });
    const CShape hole = CShape::RoundedRect(p.X(0.06f), p.Y(0.06f), p.X(0.94f), p.Y(0.94f), p.L(0.03f));
    p.canvas.Fill(
        hole,
        [&](float x, float y)
        {
            // The distance from a point slightly above the middle. The object's own colour stands
            // in the centre and changes to a dark grey outwards, where the passage's walls would
            // catch some light.
            const float depth = std::hypot(x / p.W() - 0.5f, y / p.H() - 0.45f) * 1.6f;
            return dvkfixture::Mix(p.base, SColour{0.16f, 0.14f, 0.13f, 1}, std::clamp(depth, 0.0f, 1.0f));
        });
    p.canvas.Shadow(hole, 0, 0, p.L(0.08f), 0.8f);
    p.canvas.Outline(rim, 1.0f, SColour{0, 0, 0, 0.6f});
}

using Painter = std::function<void(SPaint&)>;

// The painters by object name; "scene/name" wins over "name" where one name means different things.
const std::map<std::string, Painter>& Painters()
{
    // Built on the first call and kept. Keys must match the object's name exactly, including its
    // case. "Back_001/Shelf" is a box and "Back_002/Shelf" a plank, which is why those two carry
    // the scene; the panel's pictures are listed under "Predmets/" in the same way.
    static const std::map<std::string, Painter> painters = {
        {"Back_001_fon",
         [](SPaint& p) {
             // The values are the floor line, the framed picture and the window, in SRoom's order.
             // This room has the picture.
             PaintRoom(p, {470.0f / 768.0f, true, false});
         }},
        {"Back_002_fon",
         [](SPaint& p) {
             // This one has the window, which also moves the source of the light beam into it.
             PaintRoom(p, {470.0f / 768.0f, false, true});
         }},
        {"Back_001_reg_01_fon", PaintShelfCloseUp},
        {"Table", PaintTable},
        {"Vase", PaintVase},
        {"Cup1", PaintCup},
        {"Cup2", PaintCup},
        {"Wheel_sel", PaintWheelGlow},
        {"Wheel", PaintWheel},
        {"Door", PaintDoor},
        {"Door_FX", PaintDoor},
        {"Portal_FX", PaintArch},
        {"Shelf_board", PaintPlank},
        {"Back_001/Shelf", PaintBox},
        {"Back_002/Shelf", PaintPlank},
        {"Arch_frame", PaintArchFrame},
        {"Arch", PaintArch},
        {"POO_Arch", PaintArchRim},
        {"Lamp", PaintLamp},
        {"Chest", PaintChest},
        {"Key", PaintKey},
        {"Box", PaintBox},
        {"Axle", PaintAxle},
        {"Coin1", PaintCoin},
        {"Coin2", PaintCoin},
        {"Coin3", PaintCoin},
        {"Candlestick", PaintCandlestick},
        {"Candle_lit", PaintCandleLit},
        {"Keg", PaintPowderKeg},
        {"Note", PaintTornNote},
        // The cloister garden of the second episode.
        {"Back_050_fon", PaintCourtyard},
        {"Chapel", PaintChapel},
        {"Vitraj", [](SPaint& p) { PaintStainedGlass(p, true); }},
        {"Vitraj_fixed", [](SPaint& p) { PaintStainedGlass(p, false); }},
        {"Well", PaintWell},
        {"Bench", PaintBench},
        {"Gate_frame", PaintGateFrame},
        {"Gate_FX", PaintArch},
        {"POO_Gate_FX", PaintArchRim},
        {"Walk", PaintArch},
        {"POO_Walk", PaintArchRim},
        {"Horseshoe", PaintHorseshoe},
        {"Feather", PaintFeather},
        {"Goblet", PaintGoblet},
        {"Ivy", PaintIvy},
        {"Bush", PaintBush},
        {"Predmets/horseshoe", PaintHorseshoe},
        {"Predmets/feather", PaintFeather},
        {"Predmets/goblet", PaintGoblet},
        {"Predmets/shards", PaintShardCrate},
        // The tutorial cellar, its chest's close-up, the switch room and its table's close-up.
        {"Back_003_fon", PaintCellar},
        {"Prohod", PaintArchFrame},
        {"Back_003/Sunduk", PaintChest},
        {"Back_003/S_Sunduk", PaintChest},
        {"Dver_B3", PaintStairs},
        {"Shashka_01", PaintChecker},
        {"Shashka_02", PaintChecker},
        {"Shashka_03", PaintChecker},
        {"Shashka_04", PaintChecker},
        {"Shashka_05", PaintChecker},
        {"Shashka_06", PaintChecker},
        {"Lom_01", [](SPaint& p) { PaintCrowbarPiece(p, 1); }},
        {"Lom_02", [](SPaint& p) { PaintCrowbarPiece(p, 2); }},
        {"Lom_03", [](SPaint& p) { PaintCrowbarPiece(p, 3); }},
        {"Lom01", PaintCrowbar},
        {"S_Kamnepad_01", PaintRock},
        {"S_Kamnepad_02", PaintRock},
        {"S_Kamnepad_03", PaintRock},
        {"S_Kamnepad_04", PaintRock},
        {"Bochka", PaintBarrel},
        {"Polka", PaintPlank},
        {"Back_003_reg_02_fon", PaintChestCloseUp},
        {"S_Zamok", PaintPadlock},
        {"Zamok", PaintPadlock},
        {"Back_040_fon",
         [](SPaint& p) {
             PaintRoom(p, {470.0f / 768.0f, false, true});
         }},
        {"Lampa", PaintHangingLamp},
        {"S_SvetLampy", PaintLampLight},
        {"Dver_Zal", PaintDoor},
        {"S_Vikluchatel", PaintSwitch},
        {"A_SpichkaOverlay", PaintRoundGlow},
        {"S_SpichkaNaKursor", PaintMatchStick},
        {"O_ogon_01", PaintFlame},
        {"Back_040/Stol", PaintTable},
        {"Back_040/S_Stol", PaintTable},
        {"S_PyatnaStol", PaintStains},
        {"Dver_40", PaintTrapdoor},
        {"Back_008_reg_03_fon", PaintTableTop},
        {"Salfetka", PaintCloth},
        {"S_Pyatno_01", PaintStains},
        {"S_Pyatno_02", PaintStains},
        {"S_Mochalka", PaintSponge},
        {"Hatch_frame", PaintTrapdoor},
        {"Lestnica_frame", PaintLadder},
        // The items' pictures on the panel (tools/logicdata/predmets.fixture).
        {"Predmets/vase", PaintVase},
        {"Predmets/cup", PaintCup},
        {"Predmets/wheel", PaintWheel},
        {"Predmets/lamp", PaintLamp},
        {"Predmets/key", PaintKey},
        {"Predmets/coin", PaintCoin},
        {"Predmets/candle", PaintCandle},
        {"Predmets/candle_lit", PaintCandleLit},
        {"Predmets/matches", PaintMatches},
        {"Predmets/checker", PaintChecker},
        {"Predmets/crowbar", PaintCrowbar},
        {"Predmets/crowbar_1", [](SPaint& p) { PaintCrowbarPiece(p, 1); }},
        {"Predmets/crowbar_2", [](SPaint& p) { PaintCrowbarPiece(p, 2); }},
        {"Predmets/crowbar_3", [](SPaint& p) { PaintCrowbarPiece(p, 3); }},
        {"Predmets/matchbox", PaintMatches},
        {"Predmets/sponge", PaintSponge},
        {"Back_029/S_Lyuk", PaintHatch},
        {"Back_029/Lyuk_proem", PaintHatchOpening},
        {"Back_019_fon", PaintCellar},
        {"Back_019/S_Balka", PaintPlank},
    };
    return painters;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test must come first: the sizes are unsigned, and for a text shorter than `end` the
    // subtraction would wrap round to a huge position.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Looks for an exact entry first and then goes through the rules below, the first that fits
// winning. It never returns an empty function, as PaintGeneric takes whatever is left. The
// returned painter is a copy and may be kept by the caller.
Painter PainterFor(const std::string& scene, const std::string& name)
{
    const auto& painters = Painters();
    // With an empty scene the first key is "/" and the name, which no entry has, so the plain name
    // decides.
    for (const std::string& key : {scene + "/" + name, name})
        if (const auto found = painters.find(key); found != painters.end())
            return found->second;
    if (EndsWith(name, "_fon"))
        return PaintGenericBackground;
    // This rule stands above the one for "_sel", so a highlight whose name begins with "Door" and
    // has no entry is painted as a door.
    if (name.rfind("Door", 0) == 0) // the hall's doors and every room's door back
        return PaintDoor;
    // The prefix has nine characters, so a name of eleven ends in two digits and name[9] is the
    // first of them: "S_Simvol_32" gives glyph 3, the diamond. The length test also makes sure
    // that the index exists.
    if (name.rfind("S_Simvol_", 0) == 0 && name.size() == 11) // the glyph is the symbol's row
        return [glyph = name[9] - '0'](SPaint& p) { PaintSymbolTile(p, glyph); };
    if (name.rfind("S_Kuvshin", 0) == 0) // the dripping cellar's jugs
        return PaintVase;
    // The prefix already holds the first digit, a 0, so the pips are the last character:
    // "S_Kirpich_04" gives four.
    if (name.rfind("S_Kirpich_0", 0) == 0 && name.size() == 12)
        return [pips = name[11] - '0'](SPaint& p) { PaintBrick(p, pips); };
    // Comes after the table lookup, so "Wheel_sel" and "POO_Arch" with painters of their own do
    // not get the plain glow.
    if (EndsWith(name, "_sel") || name.rfind("POO_", 0) == 0)
        return PaintGenericGlow;
    return PaintGeneric;
}

// The 32-bit FNV-1a hash: each byte is mixed in by xor before the multiplication, which wraps
// round at 32 bits. The cast to uint8_t keeps bytes above 127 from being sign-extended and so the
// result the same whether char is signed or not. Changing it would change the grain of every
// picture made here.
uint32_t Seed(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (const char c : text)
        h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

} // namespace

// The way in for the scenes: it turns the rectangle into a canvas size, chooses the painter by
// scene and name and lets it paint. The caller gets the finished canvas, which may be smaller than
// the rectangle.
CCanvas PaintSceneObject(const std::string& scene, const std::string& name,
                         const dvkfixture::SScreenRect& rect, uint32_t colour)
{
    // An empty or inverted rectangle counts as one pixel wide or high, so the scale below never
    // divides by zero.
    const float width = std::max(rect.right - rect.left, 1.0f),
                height = std::max(rect.bottom - rect.top, 1.0f);
    // Never above 1, so small things keep their size, and one factor for both sides keeps the
    // proportions: 1024 x 768 becomes 512 x 384, while 122 x 70 stays as it is.
    const float scale = std::min(1.0f, kMaxSide / std::max(width, height));
    // At least two pixels a side after rounding. A strip 3 wide and 2000 high is scaled by 0.256
    // to a width of 0.77, which rounds to 1 and is raised to 2.
    CCanvas canvas(std::max(int(std::lround(width * scale)), 2),
                   std::max(int(std::lround(height * scale)), 2));
    // The seed comes from the name without the scene, so an object of the same name has the same
    // grain in two scenes even where the painters differ.
    SPaint paint{canvas, dvkfixture::FromArgb(colour), Seed(name)};
    PainterFor(scene, name)(paint);
    return canvas;
}
