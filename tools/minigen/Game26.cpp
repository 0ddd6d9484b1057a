// Mini-game 26, the ball, the valves and the magnets (minigame_figyru.DVKM/.DVKT, MG26ButtonsMenu.xml,
// Data/Animation/AMG_26.xml): the field "S_back" with its 25 steel rails and the cup at the lower right,
// the reward "2_chislo" over the cup, the ball "kryg", the socket ring "points_01", the valve
// "1_Ventil_01" with its fan frames (the animation "Fun"), the magnet "1_Magnit_02", their picks
// "T_ventel_01" / "T_magnit_01" and the cup's exit area "T_exit"; the start button; and the clicks that
// set the devices and start the ball.
//
// The walls, sockets and homes are the game's (Source/MiniGame/MiniGame26Physics.h, shared with the
// game, as is the physics step). The devices, ball and rings are drawn about their origin, facing up
// the screen (the game turns them to their direction). The exit area lies where a device layout keeps
// the ball: every way of setting the four devices on the sockets is played with the game's physics, and
// the first that uses all four and brings the ball to rest in the cup gives the script; the ball left
// alone must never reach the cup.
#include "MiniGame/MiniGame26Physics.h"
#include "MiniGen.h"
#include "Paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

// The cup of the walls 10 to 12, in world units: the exit area.
constexpr float kExitLeft = 228.0f, kExitRight = 306.0f, kExitBottom = -200.0f, kExitTop = -160.0f;

bool InExit(const mg26::SBall& ball)
{
    return ball.x > kExitLeft && ball.x < kExitRight && ball.z > kExitBottom && ball.z < kExitTop;
}

// A layout: the socket of each device, -1 for none.
using Layout = std::array<int, mg26::kDevices>;

// The ball's run from Start with the devices set: the step it entered the exit for good (it then stays
// to the end of the run), or -1; and the step its exit filled up in frames of five steps.
struct SRun
{
    int rest = -1;
    int filled = -1;
    bool ever = false;
};

SRun Run(const Layout& layout, int steps)
{
    mg26::SBall ball;
    std::array<int, mg26::kWalls> contact{};
    std::array<mg26::SDeviceState, mg26::kDevices> devices{};
    for (size_t i = 0; i < devices.size(); ++i)
    {
        mg26::SDeviceState& d = devices[i];
        d.kind = mg26::kDeviceKinds[i];
        d.dx = mg26::kDeviceDirections[i].x;
        d.dz = mg26::kDeviceDirections[i].z;
        const mg26::SPoint at =
            layout[i] < 0 ? mg26::kDeviceHomes[i] : mg26::kSocketPoints[size_t(layout[i])];
        d.x = at.x;
        d.z = at.z;
        d.active = layout[i] >= 0;
    }
    SRun run;
    float progress = 0.0f;
    for (int s = 0; s < steps; ++s)
    {
        mg26::Step(ball, contact, devices, true, 0.0f, 0.0f);
        run.ever = run.ever || InExit(ball);
        if (!InExit(ball))
            run.rest = -1;
        else if (run.rest < 0)
            run.rest = s;
        if (s % 5 == 4 && InExit(ball) && (progress += 0.02f) >= 1.0f && run.filled < 0)
            run.filled = s;
    }
    return run;
}

bool EverInExit(const Layout& layout, int steps)
{
    return Run(layout, steps).ever;
}

// A field's pixel: the felt inside the frame, the wooden box outside it, the rails over both.
uint32_t FieldPixel(int x, int y)
{
    const float px = float(x) + 0.5f, py = float(y) + 0.5f;
    const float wx = px - 512.0f, wz = 384.0f - py;
    uint32_t c;
    if (wx > -260 && wx < 310 && wz > -310 && wz < 320)
    {
        const bool grid = (x - 252) % 40 < 1 || (y - 64) % 40 < 1;
        c = paint::Shade(grid ? 0xFF2C5A48u : 0xFF306450u, 1.0f + paint::Grain(x, y, 3u) * 0.05f);
        // The tray under the devices' homes.
        if (wx > -211 && wx < 0 && wz > 219 && wz < 287)
            c = paint::Shade(0xFF5A4632u, 1.0f + paint::Grain(x / 3, y, 5u) * 0.08f);
    }
    else
        c = paint::Shade(0xFF6A4424u,
                         1.0f + paint::Grain(x / 40, y, 9u) * 0.06f + paint::Grain(x, y) * 0.03f);
    // The cup: a golden bowl behind its soft rails.
    if (wx > 232 && wx < 305 && wz > -202 && wz < -170)
        c = paint::Mix(0xFFD8B048u, 0xFF8A6420u, (wz + 202.0f) / 40.0f);
    for (int w = 0; w < mg26::kWalls; ++w)
    {
        const mg26::SSegment& s = mg26::kWallSegments[size_t(w)];
        const float vx = s.b.x - s.a.x, vz = s.b.z - s.a.z;
        const float t = paint::Clamp01(((wx - s.a.x) * vx + (wz - s.a.z) * vz) / (vx * vx + vz * vz));
        const float d = std::hypot(wx - (s.a.x + t * vx), wz - (s.a.z + t * vz));
        if (d > 6.0f)
            continue;
        const uint32_t rail = mg26::BounceOf(w) < mg26::kBounce ? 0xFFB07830u : 0xFFB8C0C8u;
        c = paint::Over(c, paint::Mix(rail, 0xFF404448u, d / 6.0f), paint::Inside(d, 5.0f));
    }
    return c;
}

std::string BallPicture()
{
    return Picture("mg26_kryg", 36, 36,
                   [](int x, int y)
                   {
                       const float dx = float(x) + 0.5f - 18.0f, dy = float(y) + 0.5f - 18.0f;
                       const float r = std::hypot(dx, dy);
                       if (r > 18.0f)
                           return 0x00000000u;
                       const float shine = std::hypot(dx + 6.0f, dy + 6.0f) / 24.0f;
                       return paint::Fade(paint::Mix(0xFFF4F6F8u, 0xFF3A4048u, shine),
                                          paint::Inside(r, 17.5f));
                   });
}

// The valve's housing: a round casing with its nozzle up the picture.
uint32_t ValvePixel(int x, int y)
{
    const float dx = float(x) + 0.5f - 24.0f, dy = float(y) + 0.5f - 24.0f;
    const float r = std::hypot(dx, dy);
    if (std::fabs(dx) < 9.0f && dy < -12.0f && dy > -24.0f)
        return std::fabs(dx) > 6.0f ? 0xFF303438u : 0xFF6A7884u; // the nozzle
    if (r > 20.0f)
        return 0x00000000u;
    if (r > 16.0f)
        return 0xFF4A88B8u; // the blue casing
    return 0x00000000u;     // open: the fan shows through
}

// One frame of the fan: three blades turned by `turn` radians.
uint32_t FanPixel(int x, int y, float turn)
{
    const float dx = float(x) + 0.5f - 16.0f, dy = float(y) + 0.5f - 16.0f;
    const float r = std::hypot(dx, dy);
    if (r > 15.5f)
        return 0x00000000u;
    if (r < 3.5f)
        return 0xFF202428u;
    const float a = std::atan2(dy, dx) - turn;
    return std::cos(3.0f * a) > 0.35f ? 0xFFD8E4ECu : 0x00000000u;
}

// The horseshoe magnet, its poles up the picture.
uint32_t MagnetPixel(int x, int y)
{
    const float dx = float(x) + 0.5f - 22.0f, dy = float(y) + 0.5f - 26.0f;
    const float r = std::hypot(dx, dy);
    const bool bow = dy > 0.0f && r > 8.0f && r < 18.0f;
    const bool legs = dy <= 0.0f && dy > -22.0f && std::fabs(dx) > 8.0f && std::fabs(dx) < 18.0f;
    if (!bow && !legs)
        return 0x00000000u;
    return dy < -14.0f ? 0xFFD0D4D8u : 0xFFC83828u;
}

} // namespace

void WriteGame26()
{
    // The search: all layouts of the four devices on the four sockets, in order of the sockets.
    const int steps = 3000; // 30 s of the ball's run
    const Layout none{-1, -1, -1, -1};
    if (EverInExit(none, steps))
    {
        std::fprintf(stderr, "minigen: mini-game 26, the ball alone reaches the exit\n");
        gOk = false;
    }
    Layout chosen = none;
    int rest = -1, filled = -1;
    for (int code = 0; code < 256 && rest < 0; ++code)
    {
        const Layout layout{code & 3, code >> 2 & 3, code >> 4 & 3, code >> 6 & 3};
        int used = 0;
        for (int s : layout)
            used |= 1 << s;
        if (used != 0xF)
            continue;
        const SRun run = Run(layout, steps);
        if (run.rest >= 0 && run.rest < steps / 2)
        {
            chosen = layout;
            rest = run.rest;
            filled = run.filled;
        }
    }
    if (rest < 0)
    {
        std::fprintf(stderr, "minigen: mini-game 26, no layout brings the ball to rest in the cup\n");
        gOk = false;
        return;
    }

    CModelFileBuilder models, picks;
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(Picture("mg26_back", 1024, 768, FieldPixel)));
    // The reward: a glowing digit over the cup.
    models.AddQuad("2_chislo", Around(780, 470, 30, 40), 0,
                   Textured(Picture("mg26_chislo", 60, 80,
                                    [](int x, int y)
                                    {
                                        const bool ink =
                                            paint::DigitInk(2, float(x - 6), float(y - 5), 14.0f);
                                        return ink ? 0xFFFFC040u : 0x00000000u;
                                    })));
    models.AddQuad("kryg", Around(512, 384, 18, 18), 0, Textured(BallPicture()));
    models.AddQuad("points_01", Around(512, 384, 22, 22), 0,
                   Textured(Picture("mg26_points", 44, 44,
                                    [](int x, int y)
                                    {
                                        const float r = std::hypot(float(x) - 21.5f, float(y) - 21.5f);
                                        return r > 16.0f && r < 21.0f ? 0xC0F0E0A0u
                                               : r < 4.0f             ? 0xA0F0E0A0u
                                                                      : 0x00000000u;
                                    })));
    models.AddQuad("1_Ventil_01", Around(512, 384, 24, 24), 0,
                   Textured(Picture("mg26_ventil", 48, 48, ValvePixel)));
    models.AddQuad("1_Magnit_02", Around(512, 384, 22, 22), 0,
                   Textured(Picture("mg26_magnit", 44, 44, MagnetPixel)));
    std::string frames;
    for (int f = 0; f < 4; ++f)
    {
        const std::string name = "fun_" + std::to_string(f);
        models.AddQuad(name, Around(512, 384, 16, 16), 0,
                       Textured(Picture("mg26_" + name, 32, 32,
                                        [f](int x, int y) { return FanPixel(x, y, 0.5236f * float(f)); })));
        frames += "    <Cadr NameModel=\"" + name + "\" MinTime=\"0.05\"/>\n";
    }
    picks.AddPickRect("T_ventel_01", Around(512, 384, 22, 22));
    picks.AddPickRect("T_magnit_01", Around(512, 384, 22, 22));
    picks.AddPickRect("T_exit", {512 + kExitLeft, 384 - kExitTop, 512 + kExitRight, 384 - kExitBottom});
    WriteModels(models, "minigame_figyru.DVKM");
    WriteModels(picks, "minigame_figyru.DVKT");
    WriteText(gData / "Animation" / "AMG_26.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!-- Written by tools/minigen: the valves' fans of mini-game 26. -->\n<Animations>\n"
              "  <Animation Name=\"Fun\" FileModel=\"Data\\Models\\minigame_figyru.DVKM\" Loop=\"1\">\n" +
                  frames + "  </Animation>\n</Animations>\n");
    const SClick start{912, 349};
    WriteText(gData / "MiniGame" / "MG26ButtonsMenu.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!-- Written by tools/minigen: the start button of mini-game 26. -->\n"
              "<Form Name=\"MG26ButtonsMenu\" Font=\"menu\" Rect=\"0 0 1024 768\">\n"
              "  <Button Name=\"BStart\" Rect=\"842 330 982 368\" Text=\"Start\"\n"
              "          Color=\"C0605030\" ColorSel=\"E0A08040\" ColorDown=\"FF604020\"/>\n"
              "</Form>\n");

    // Each device: a click on it in the tray, the cursor over its socket (the carried device follows it
    // in the next physics step), a click there; the flight to the socket takes three frames. Then Start,
    // and the frames until just before the exit fills (0.02 a frame the ball spends in the cup).
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (size_t i = 0; i < chosen.size(); ++i)
    {
        const mg26::SPoint home = mg26::kDeviceHomes[i];
        const mg26::SPoint socket = mg26::kSocketPoints[size_t(chosen[i])];
        events.push_back({frame, true, ScreenOf(home.x, home.z).x, ScreenOf(home.x, home.z).y});
        events.push_back({frame + 1, false, ScreenOf(socket.x, socket.z).x, ScreenOf(socket.x, socket.z).y});
        events.push_back({frame + 2, true, ScreenOf(socket.x, socket.z).x, ScreenOf(socket.x, socket.z).y});
        frame += 6;
    }
    events.push_back({frame, true, start.x, start.y});
    events.push_back({frame + filled / 5 - 3, false, start.x, start.y});
    WriteEvents("MiniGame26", events, "device placements and the start that solve MiniGame26.");
}

} // namespace minigen
