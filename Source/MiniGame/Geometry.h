// The small routines the mini-games share: crossing and on-wire tests on the play plane (x, z given as
// "x, y" pairs), the rounding the board lookups use, and two particle callbacks. All in 32-bit floats.
#pragma once

#include <cstdint>

struct SSegmentCrossing
{
    int hit = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// Segment 1 runs from (x1, y1) to (x2, y2), segment 2 from (x3, y3) to (x4, y4); mind the order (the four
// x first). A crossing counts only strictly inside 1 % .. 99 % of both segments, so wires sharing an end
// bolt never cross; parallel and collinear segments never cross.
SSegmentCrossing IntersectSegments(float x1, float x2, float x3, float x4, float y1, float y2, float y3,
                                   float y4);

// Whether (px, py) lies strictly inside the segment from b to a: 2 on an axis-parallel segment, 1 on a
// diagonal one (equal fractions within 0.01), 0 otherwise; points within 1 % of either end never count.
int IsPointOnSegment(float px, float py, float ax, float ay, float bx, float by);

// The floor of x for every x above -9001 (the board lookups' rounding).
int FloorToInt(float x);

// Particle callbacks of the life fraction t: sizes growing from 0 to 2 and to 20, white and red fading out.
float ParticleSizeTimes2(float t);
float ParticleSizeTimes20(float t);
uint32_t ParticleColorFadeWhite(float t);
uint32_t ParticleColorFadeRed(float t);
