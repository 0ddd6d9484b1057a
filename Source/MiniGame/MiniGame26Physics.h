// The fixed field of mini-game 26 and its physics step, shared by the game and by the generator that
// searches the device layouts (tools/minigen/Game26.cpp): a ball under gravity bouncing off 25 wall
// segments, pushed by the valves and pulled by the magnets in their cones. Plain floats in the x-z
// plane; the game keeps its own records and copies them in and out.
#pragma once

#include <array>
#include <cmath>

namespace mg26
{

constexpr float kPi = 3.14159265f;
constexpr float kStep = 0.01f; // seconds per physics step
constexpr float kBallRadius = 18.0f;
constexpr float kBallStartX = -239.0f, kBallStartZ = 215.0f;
constexpr float kGravityZ = -1000.0f;
constexpr float kBounce = 0.87f;
constexpr float kSoftBounce = 0.6f;
constexpr float kDamping = 0.999f;
constexpr float kConeAngle = 0.7853982f;
constexpr float kRange = 130.0f;
constexpr int kWalls = 25;
constexpr int kDevices = 4;
constexpr int kSockets = 4;

struct SPoint
{
    float x, z;
};
struct SSegment
{
    SPoint a, b;
};

// The walls as (x, z) of A and B; 6 to 9 are the outer frame.
constexpr std::array<SSegment, kWalls> kWallSegments{{
    {{-232, -78}, {-191, -115}}, {{-186, -124}, {-127, -124}}, {{-16, -118}, {27, -77}},
    {{-58, 176}, {-87, 125}},    {{60, 75}, {116, 75}},        {{154, -53}, {210, -73}},
    {{-260, 320}, {-260, -310}}, {{-260, -310}, {310, -310}},  {{310, -310}, {310, 320}},
    {{310, 320}, {-260, 320}},   {{229, -171}, {240, -202}},   {{240, -202}, {299, -202}},
    {{299, -202}, {308, -169}},  {{51, -179}, {51, 74}},       {{-260, 203}, {-237, 177}},
    {{-260, -235}, {309, -231}}, {{-58, -228}, {-58, -182}},   {{-58, -178}, {188, -178}},
    {{188, -182}, {188, -228}},  {{-261, 287}, {-212, 288}},   {{-212, 288}, {-211, 220}},
    {{-211, 220}, {0, 219}},     {{0, 219}, {-2, 286}},        {{-2, 286}, {312, 292}},
    {{-144, 219}, {-146, 103}},
}};

// The bounce factor of wall w: the floor (15) and the cup of walls 10 to 12 are soft.
constexpr float BounceOf(int w)
{
    return w == 10 || w == 11 || w == 12 || w == 15 ? kSoftBounce : kBounce;
}

constexpr std::array<SPoint, kSockets> kSocketPoints{{{-235, 0}, {-104, 120}, {16, -156}, {176, 251.00002f}}};

// The devices: 0 and 3 magnets, 1 and 2 valves; each has its home and its fixed direction.
constexpr std::array<int, kDevices> kDeviceKinds{1, 0, 0, 1}; // 0 valve, 1 magnet
constexpr std::array<SPoint, kDevices> kDeviceHomes{{{-131, 285}, {-26, 284}, {-78, 283}, {-180, 284}}};
constexpr std::array<SPoint, kDevices> kDeviceDirections{{{1, 0}, {1, 0}, {0, 1}, {0, -1}}};

// Whether the circle at p with radius r reaches the segment a-b (x and z only).
inline int CircleTouchesSegment(float px, float /*py*/, float pz, float r, float ax, float /*ay*/, float az,
                                float bx, float /*by*/, float bz)
{
    const float dx = ax - px, dz = az - pz;
    const float ex = bx - ax, ez = bz - az;
    const float a = ex * ex + ez * ez;
    const float b = 2.0f * (ex * dx + ez * dz);
    const float c = dx * dx + dz * dz - r * r;
    if (-b < 0.0f)
        return c < 0.0f ? 1 : 0;
    if (-b < 2.0f * a)
        return 4.0f * a * c - b * b < 0.0f ? 1 : 0;
    return a + b + c < 0.0f ? 1 : 0;
}

struct SBall
{
    float x = kBallStartX, z = kBallStartZ;
    float vx = 0.0f, vz = 0.0f;
};

// A device as the physics sees it: where it is, where it faces, and whether it acts or hangs on the
// cursor.
struct SDeviceState
{
    float x = 0.0f, z = 0.0f;
    float dx = 1.0f, dz = 0.0f;
    int kind = 0;
    int active = 0;
    int carried = 0;
};

// What one step reports: the walls touched for the first time (their bounce sound).
struct SStepResult
{
    int firstTouches = 0;
};

// The push of one device on the ball's velocity.
inline void ApplyDevice(const SDeviceState& device, SBall& ball)
{
    const float ox = ball.x - device.x, oz = ball.z - device.z;
    const float d = std::sqrt(ox * ox + oz * oz);
    // The two angles straight from atan2: the difference is not unwrapped.
    const float off = std::atan2(device.dz, device.dx) - std::atan2(oz, ox);
    if (!(d < kRange) || !(std::fabs(off) < kConeAngle / 2.0f) || d == 0.0f)
        return;
    const float ux = ox / d, uz = oz / d;
    const float f = device.kind == 0 ? kRange - d : -0.7f * (kRange - d);
    ball.vx += f * ux;
    ball.vz += f * uz;
}

// One physics step: the devices (a carried one follows the cursor), gravity while running, the walls,
// then the move while running.
inline SStepResult Step(SBall& ball, std::array<int, kWalls>& contact,
                        std::array<SDeviceState, kDevices>& devices, bool running, float cursorX,
                        float cursorZ)
{
    SStepResult result;
    for (SDeviceState& device : devices)
    {
        if (device.carried)
        {
            device.x = cursorX;
            device.z = cursorZ;
        }
        else if (device.active)
            ApplyDevice(device, ball);
    }
    if (running)
        ball.vz += kGravityZ * kStep;
    int hits = 0;
    float hx = 0.0f, hz = 0.0f;
    for (int w = 0; w < kWalls; ++w)
    {
        const SSegment& s = kWallSegments[size_t(w)];
        if (!CircleTouchesSegment(ball.x, 0.0f, ball.z, kBallRadius, s.a.x, 0.0f, s.a.z, s.b.x, 0.0f, s.b.z))
        {
            contact[size_t(w)] = 0;
            continue;
        }
        // The normal from the wall to the ball, and the velocity's part along it.
        const float theta = std::atan2(s.b.z - s.a.z, s.b.x - s.a.x);
        const float c = (ball.x - s.a.x) * (s.b.z - s.a.z) - (s.b.x - s.a.x) * (ball.z - s.a.z);
        float nu = c < 0.0f ? theta + kPi / 2.0f : theta - kPi / 2.0f;
        if (nu > kPi)
            nu -= 2.0f * kPi;
        const float nx = std::cos(nu), nz = std::sin(nu);
        const float along = nx * ball.vx + nz * ball.vz;
        const float ix = along * nx, iz = along * nz;
        if (!contact[size_t(w)])
        {
            // A first touch bounces, whichever way the ball moves.
            contact[size_t(w)] = 1;
            const float e = BounceOf(w);
            ball.vx -= 2.0f * e * ix;
            ball.vz -= 2.0f * e * iz;
            ++result.firstTouches;
            continue;
        }
        ++hits;
        const float delta = std::fabs(std::atan2(iz, ix) - nu);
        if (delta > kPi / 2.0f && delta < 4.712389f)
        {
            // Moving into the wall: that part of the motion goes.
            ball.vx -= ix;
            ball.vz -= iz;
        }
        else
        {
            hx += ix;
            hz += iz;
        }
    }
    // Held by two walls or more, the ball keeps only what leaves them.
    if (hits > 1)
    {
        ball.vx = hx;
        ball.vz = hz;
    }
    if (running)
    {
        ball.vx *= kDamping;
        ball.vz *= kDamping;
        ball.x += ball.vx * kStep;
        ball.z += ball.vz * kStep;
    }
    return result;
}

} // namespace mg26
