// The shared painter of the mini-game boards: surfaces (wood, brushed metal, paper, stone, felt), raised
// and sunken panels with their bevels and drop shadows, screws, cords and a vignette, all on a
// dvkfixture::CCanvas lit from the top left, and the writer that puts a canvas under
// Data/Models/MiniGame. The boards keep their geometry: only what is painted on the quads changes.
#pragma once

#include <dvkfixture/Canvas.h>
#include <dvkfixture/Shape.h>

#include <cstdint>
#include <string>

namespace minigen::boards
{

using dvkfixture::CCanvas;
using dvkfixture::CShape;
using dvkfixture::SColour;
using dvkfixture::SPoint2;
using Shader = CCanvas::Shader;

// --- surfaces: a colour at a canvas point ---

// Planks `plank` pixels wide (across the grain), each of its own tone, with dark seams between them.
SColour Planks(float x, float y, uint32_t base, float plank, bool vertical, uint32_t seed);
// One piece of wood, grain along x (or y when `vertical`).
SColour Wood(float x, float y, uint32_t base, bool vertical, uint32_t seed);
// Brushed metal: streaks along x, a soft sheen, a little tarnish.
SColour Metal(float x, float y, uint32_t base, uint32_t seed);
// Paper: fibres, a mottled yellowing towards `edge` pixels from a sheet's border (0: none).
SColour Paper(float x, float y, uint32_t base, uint32_t seed);
// A rough stone face: speckled, mottled, with fine pits.
SColour Rock(float x, float y, uint32_t base, uint32_t seed);
// Dressed stone blocks in courses with mortar joints.
SColour Masonry(float x, float y, uint32_t base, float block, float course, uint32_t seed);
// Felt or cloth: fine fuzz.
SColour Felt(float x, float y, uint32_t base, uint32_t seed);
// A shader of one of the surfaces above with its arguments fixed.
Shader PlanksOf(uint32_t base, float plank, bool vertical, uint32_t seed);
Shader WoodOf(uint32_t base, bool vertical, uint32_t seed);
Shader MetalOf(uint32_t base, uint32_t seed);
Shader PaperOf(uint32_t base, uint32_t seed);
Shader RockOf(uint32_t base, uint32_t seed);
Shader FeltOf(uint32_t base, uint32_t seed);
Shader Flat(uint32_t argb);
// A round body of the colour about (cx, cy) of radius r, lit from the top left.
Shader Sphere(float cx, float cy, float r, uint32_t base);

// --- parts of a board ---

// A raised piece: its drop shadow (offset down and right), the surface, a bevel `bevel` wide.
void Raised(CCanvas& canvas, const CShape& shape, const Shader& surface, float bevel = 4.0f,
            float shadow = 6.0f, float shadowOpacity = 0.55f);
// A sunken well: the surface darkened by `dark`, lit on its lower right rim and shaded under its upper
// left one.
void Sunken(CCanvas& canvas, const CShape& shape, const Shader& surface, float depth = 4.0f,
            float dark = 0.8f);
// A frame of `width` round the rectangle, raised, of the given surface.
void Frame(CCanvas& canvas, float left, float top, float right, float bottom, float width,
           const Shader& surface, float radius = 6.0f);
// A round screw head with its slot at `angle` (radians), of the given metal colour.
void Screw(CCanvas& canvas, float cx, float cy, float radius, uint32_t metal, float angle = 0.6f);
// A twisted cord from a to b, `width` thick: round shading across it and the twist's strands.
void Cord(CCanvas& canvas, SPoint2 a, SPoint2 b, float width, uint32_t colour, uint32_t seed);
// A soft light spot (a glass's or a polished face's highlight).
void Highlight(CCanvas& canvas, float cx, float cy, float rx, float ry, float strength);
// Darkens the canvas towards its borders.
void Vignette(CCanvas& canvas, float strength);
// Grain of `amount` over every painted pixel (alpha kept).
void Noise(CCanvas& canvas, float amount, uint32_t seed);

// Writes the canvas under Data/Models/MiniGame as <name>.png; the texture name a quad uses for it.
std::string Save(const std::string& name, const CCanvas& canvas);

// --- added for the boards of games 26, 34, 35, 39 and 42 ---

// Laid rope of three strands seen from the side at (u across -1..1, v along in pixels): the round
// shading across, the strands' grooves running aslant every `lay` pixels along it.
SColour LaidRope(float u, float v, uint32_t colour, float lay, uint32_t seed);
// A flat coil of rope seen from above about (cx, cy): `turns` rings of rope `width` thick from radius
// `inner` outwards, with its shadow.
void Coil(CCanvas& canvas, float cx, float cy, float inner, int turns, float width, uint32_t colour,
          uint32_t seed);
// A polished round bar from a to b, `width` thick, with its shadow on the board: lit along the side
// facing the top left, a bright streak of highlight along it.
void Rod(CCanvas& canvas, SPoint2 a, SPoint2 b, float width, uint32_t colour);
// The surface made to repeat every `width` pixels along x (a picture that scrolls round): near its
// right end it fades over `band` pixels into what lies left of its start, keeping its contrast about
// the surface's `mean` colour.
Shader TiledX(const Shader& surface, float width, float band, uint32_t mean);

} // namespace minigen::boards
