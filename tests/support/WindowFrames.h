// The frames the window-frames program (WindowFramesProgram.cpp) draws in a real X11 window, one at a
// time, and the picture each must leave there: opaque rectangles of whole pixels, so that every pixel's
// colour is known. The frames alternate between ones that change all over (drawn straight into the
// window), ones that change in a small box (drawn in the back buffer and copied) and ones whose draws
// test depth (drawn in the back buffer from their start).
#pragma once

#include <cstdint>
#include <vector>

namespace dvktest::windowframes
{

constexpr int kWidth = 256;
constexpr int kHeight = 192;

struct SRect
{
    int left, top, right, bottom;
    uint32_t argb;
    bool depth = false; // drawn with the depth test on and depth written
};

struct SFrame
{
    uint32_t ground; // a layer over the whole frame
    std::vector<SRect> rects;
    bool inWindow; // the frame is drawn straight into the window
    bool reused;   // the frame is drawn only in the boxes where it changed
};

inline const std::vector<SFrame>& Frames()
{
    const SRect still = {120, 40, 200, 150, 0xFF20A040u};
    const auto mover = [](int left) { return SRect{left, 16, left + 64, 64, 0xFFE08020u}; };
    const auto deep = [](int left) { return SRect{left, 100, left + 40, 180, 0xFF2040E0u, true}; };
    static const std::vector<SFrame> frames = {
        {0xFF102030u, {mover(16), still}, true, false},
        {0xFF304050u, {mover(16), still}, true, false},
        // Changed in a small box after a frame in the window, which kept no picture: whole, then in boxes.
        {0xFF304050u, {mover(24), still}, false, false},
        {0xFF304050u, {mover(32), still}, false, true},
        {0xFF506070u, {mover(32), still}, true, false},
        // A draw that tests depth: the frame goes into the back buffer.
        {0xFF607080u, {mover(32), still, deep(20)}, false, false},
        // The frame after it tests none: into the window again.
        {0xFF708090u, {mover(32), still}, true, false},
        {0xFF708090u, {mover(40), still}, false, false},
        {0xFF708090u, {mover(48), still}, false, true},
        {0xFF8090A0u, {mover(48), still, deep(60)}, false, false},
        // The depth-tested draw gone and the mover moved: drawn in boxes over the back buffer's picture.
        {0xFF8090A0u, {mover(56), still}, false, true},
        {0xFF90A0B0u, {mover(56), still}, true, false},
    };
    return frames;
}

// The colour (0xRRGGBB) the frame leaves at a pixel: the last rectangle that covers it, else the ground.
inline uint32_t ExpectedColour(const SFrame& frame, int x, int y)
{
    uint32_t colour = frame.ground;
    for (const SRect& r : frame.rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            colour = r.argb;
    return colour & 0xFFFFFFu;
}

} // namespace dvktest::windowframes
