// Noise and surface materials for procedural pictures: each gives the colour of a surface at a picture
// point, to use as a shader of dvkfixture::CCanvas.
#pragma once

#include <dvkfixture/Canvas.h>

#include <cstdint>

namespace dvkfixture
{

// Smooth value noise on a unit lattice, 0..1.
float ValueNoise(float x, float y, uint32_t seed);
// Value noise summed over octaves (each twice as fine, half as strong), 0..1; `scale` is the coarsest
// feature's size in pixels.
float Fbm(float x, float y, float scale, int octaves, uint32_t seed);

// Light falling in: 1 on the axis of a soft beam from `from` along `direction`, 0 outside its `width`.
float Beam(float x, float y, SPoint2 from, SPoint2 direction, float width);
// Shading of a round body lit from the top left, 1 at the body's front (normal offset nx, ny in -1..1).
float SphereLight(float nx, float ny);

// Wood with its grain along x (or along y when `vertical`), rings `ring` pixels apart.
SColour WoodGrain(float x, float y, const SColour& base, float ring, bool vertical, uint32_t seed);
// Plaster: a mottled wall.
SColour Plaster(float x, float y, const SColour& base, uint32_t seed);
// Wallpaper: plaster with soft stripes `stripe` pixels wide and a small diamond print.
SColour Wallpaper(float x, float y, const SColour& base, float stripe, uint32_t seed);
// Stone blocks of `block` width and `course` height in staggered courses, with mortar joints.
SColour Stone(float x, float y, const SColour& base, float block, float course, uint32_t seed);
// Brushed metal: fine streaks along x and a soft sheen across `height` pixels.
SColour Metal(float x, float y, const SColour& base, float height, uint32_t seed);

// A glaze's or glass's highlight: a soft white spot of `strength` on the canvas.
void GlassHighlight(CCanvas& canvas, float cx, float cy, float rx, float ry, float strength);

} // namespace dvkfixture
