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
#include "Boards.h"
#include "MiniGame/MiniGame26Physics.h"
#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/Materials.h>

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

using namespace boards;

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

// The screen point of a world point of the field.
SPoint2 Screen26(mg26::SPoint p)
{
    return {512.0f + p.x, 384.0f - p.z};
}

// A maple backboard in an oak cabinet on the workbench: the felt-lined tray of the devices' homes, the
// brass cup at the lower right, the 25 rails as polished bars (the soft ones copper and brass) with
// their brackets.
std::string PaintBack()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF4A3020, 76.0f, false, 261));
    Vignette(canvas, 0.55f);
    const float left = 252, top = 64, right = 822, bottom = 694;
    canvas.Fill(CShape::RoundedRect(left - 4, top - 4, right + 4, bottom + 4, 0),
                [&](float x, float y)
                {
                    // A lamp above the upper left: the board is lighter there.
                    const float light = 1.08f - 0.22f * std::hypot((x - left) / 570.0f, (y - top) / 630.0f);
                    return dvkfixture::Shaded(Planks(x, y, 0xFFC89E68, 114.0f, true, 262), light);
                });
    Frame(canvas, left - 20, top - 20, right + 20, bottom + 20, 20, WoodOf(0xFF6A4226, false, 263), 8.0f);
    // The tray under the homes, lined with felt.
    const SPoint2 trayA = Screen26({-211, 287}), trayB = Screen26({0, 219});
    Sunken(canvas, CShape::RoundedRect(trayA.x, trayA.y, trayB.x, trayB.y, 2), FeltOf(0xFF2E4A38, 264), 5.0f,
           1.0f);
    // The cup: a brass bowl with a felt bottom between its rails.
    const CShape cup = CShape::Polygon(
        {Screen26({229, -171}), Screen26({240, -202}), Screen26({299, -202}), Screen26({308, -169})});
    canvas.Fill(cup,
                [](float, float y)
                {
                    const float t = paint::Clamp01((y - 553.0f) / 33.0f);
                    return dvkfixture::Mix(dvkfixture::FromArgb(0xFF6A4818), dvkfixture::FromArgb(0xFFD8B050),
                                           t * t);
                });
    canvas.Bevel(cup, 5.0f, -0.4f);
    // The rails; every inner rail held by a bracket at each end.
    for (int w = 0; w < mg26::kWalls; ++w)
    {
        const mg26::SSegment& s = mg26::kWallSegments[size_t(w)];
        const uint32_t metal = w >= 10 && w <= 12 ? 0xFFD8B050u : w == 15 ? 0xFFC07838u : 0xFFB8C0C8u;
        Rod(canvas, Screen26(s.a), Screen26(s.b), 10.0f, metal);
    }
    for (int w = 0; w < mg26::kWalls; ++w)
    {
        if (w >= 6 && w <= 9)
            continue;
        const mg26::SSegment& s = mg26::kWallSegments[size_t(w)];
        for (mg26::SPoint p : {s.a, s.b})
            Screw(canvas, Screen26(p).x, Screen26(p).y, 4.0f, 0xFF9A8048);
    }
    for (float x : {left - 10, right + 10})
        for (float y : {top - 10, bottom + 10})
            Screw(canvas, x, y, 5.0f, 0xFFB89850);
    Noise(canvas, 0.01f, 265);
    return Save("mg26_back", canvas);
}

// The steel ball at twice its size: the room's light above, the warm board below in its polish.
std::string PaintBall()
{
    CCanvas canvas(72, 72);
    const CShape ball = CShape::Ellipse(36, 36, 35, 35);
    canvas.Fill(ball,
                [](float x, float y)
                {
                    const float nx = (x - 36.0f) / 35.0f, ny = (y - 36.0f) / 35.0f;
                    SColour c = dvkfixture::Shaded(dvkfixture::FromArgb(0xFFB8BCC2),
                                                   0.55f + 0.55f * dvkfixture::SphereLight(nx, ny));
                    // The board reflected in its lower half, the dark rim of the horizon above it.
                    const float below = dvkfixture::SmoothStep(0.15f, 0.7f, ny);
                    c = dvkfixture::Mix(c, dvkfixture::FromArgb(0xFF8A6A44), 0.45f * below);
                    const float horizon = 1.0f - dvkfixture::SmoothStep(0.0f, 0.14f, std::fabs(ny - 0.15f));
                    return dvkfixture::Shaded(c, 1.0f - 0.3f * horizon);
                });
    canvas.Bevel(ball, 3.0f, -0.3f);
    Highlight(canvas, 24, 22, 10, 7, 0.95f);
    return Save("mg26_kryg", canvas);
}

// A socket: a brass mounting ring with the device's pin hole, at twice its size.
std::string PaintSocket()
{
    CCanvas canvas(88, 88);
    const CShape ring = CShape::Ellipse(44, 44, 40, 40).Minus(CShape::Ellipse(44, 44, 30, 30));
    canvas.Shadow(ring, 2, 3, 3, 0.5f);
    canvas.Fill(ring, MetalOf(0xFFC8A058, 266));
    canvas.Bevel(ring, 4.0f, 0.6f);
    Sunken(canvas, CShape::Ellipse(44, 44, 30, 30), MetalOf(0xFF8A7048, 267), 3.0f, 0.8f);
    Sunken(canvas, CShape::Ellipse(44, 44, 7, 7), Flat(0xFF201810), 3.0f, 1.0f);
    return Save("mg26_points", canvas);
}

// The valve's housing at twice its size: a blued steel casing round the fan's dark duct with its rear
// guard, a brass nozzle up the picture, four screws.
std::string PaintValve()
{
    CCanvas canvas(96, 96);
    const CShape nozzle = CShape::Polygon({{34, 26}, {30, 2}, {66, 2}, {62, 26}});
    canvas.Shadow(nozzle, 2, 3, 3, 0.5f);
    canvas.Fill(nozzle, MetalOf(0xFFC8A050, 268));
    canvas.Bevel(nozzle, 4.0f, 0.6f);
    canvas.Fill(CShape::RoundedRect(34, 2, 62, 8, 3), SColour{0.08f, 0.07f, 0.06f, 0.9f});
    const CShape casing = CShape::Ellipse(48, 48, 40, 40).Minus(CShape::Ellipse(48, 48, 32, 32));
    canvas.Shadow(casing, 2, 3, 3, 0.5f);
    canvas.Fill(casing, MetalOf(0xFF3E6A9A, 269));
    canvas.Bevel(casing, 4.0f, 0.6f);
    canvas.Fill(CShape::Ellipse(48, 48, 32, 32),
                [](float x, float y)
                {
                    const float r = std::hypot(x - 48.0f, y - 48.0f) / 32.0f;
                    return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF30343A), 1.0f - 0.6f * r);
                });
    // The rear guard behind the fan: two wire rings, four spokes and the motor's hub.
    const SColour wire = dvkfixture::FromArgb(0xFF8A9098);
    for (float r : {13.0f, 24.0f})
        canvas.Outline(CShape::Ellipse(48, 48, r, r), 1.6f, wire);
    for (int i = 0; i < 4; ++i)
    {
        const float a = 1.5708f * float(i);
        canvas.Fill(CShape::Line({48.0f + 8.0f * std::cos(a), 48.0f + 8.0f * std::sin(a)},
                                 {48.0f + 31.0f * std::cos(a), 48.0f + 31.0f * std::sin(a)}, 1.8f),
                    wire);
    }
    canvas.Fill(CShape::Ellipse(48, 48, 8, 8), Sphere(48, 48, 9, 0xFF606870));
    for (int i = 0; i < 4; ++i)
    {
        const float a = 0.785f + 1.5708f * float(i);
        Screw(canvas, 48.0f + 36.0f * std::cos(a), 48.0f + 36.0f * std::sin(a), 3.0f, 0xFFC0C4C8, a);
    }
    return Save("mg26_ventil", canvas);
}

// One frame of the fan at twice its size: three steel blades turned by `turn` radians round a brass hub.
std::string PaintFan(const std::string& name, float turn)
{
    CCanvas canvas(64, 64);
    for (int k = 0; k < 3; ++k)
    {
        const float a = turn + 2.0944f * float(k), ca = std::cos(a), sa = std::sin(a);
        const CShape oval = CShape::Ellipse(0, 0, 15, 6.5f);
        // The blade: an oval along its arm, 15 from the hub, a little swept.
        const CShape blade(
            [=](float x, float y)
            {
                const float dx = x - 32.0f, dy = y - 32.0f;
                const float u = dx * ca + dy * sa - 15.0f, v = -dx * sa + dy * ca + 0.1f * u * u / 6.0f;
                return oval(u, v);
            });
        canvas.Shadow(blade, 1.5f, 2.0f, 2.0f, 0.5f);
        canvas.Fill(blade,
                    [=](float x, float y)
                    {
                        const float dx = x - 32.0f, dy = y - 32.0f;
                        const float v = (-dx * sa + dy * ca) / 6.5f;
                        return dvkfixture::Shaded(dvkfixture::FromArgb(0xFFC8D0D8), 1.0f - 0.3f * v);
                    });
        canvas.Bevel(blade, 2.0f, 0.5f);
    }
    canvas.Fill(CShape::Ellipse(32, 32, 7, 7), Sphere(32, 32, 8, 0xFFD0A850));
    return Save(name, canvas);
}

// The horseshoe magnet at twice its size, its poles up the picture: red iron, bright steel pole pieces.
std::string PaintMagnet()
{
    CCanvas canvas(88, 88);
    const float cx = 44, cy = 52;
    const CShape bow = CShape::Ellipse(cx, cy, 36, 36)
                           .Minus(CShape::Ellipse(cx, cy, 16, 16))
                           .Intersect(CShape::RoundedRect(0, cy, 88, 88, 0));
    const CShape legs =
        CShape::RoundedRect(8, 8, 28, cy + 0.5f, 0).Union(CShape::RoundedRect(60, 8, 80, cy + 0.5f, 0));
    const CShape body = bow.Union(legs);
    canvas.Shadow(body, 3, 4, 4, 0.55f);
    // Round iron: its shading across the bar, brighter towards the top left.
    canvas.Fill(body,
                [=](float x, float y)
                {
                    float across;
                    if (y > cy)
                        across = (std::hypot(x - cx, y - cy) - 26.0f) / 10.0f;
                    else
                        across = (std::fabs(x - cx) - 26.0f) / 10.0f * (x < cx ? -1.0f : 1.0f);
                    const float k = 1.05f - 0.45f * across * across - 0.2f * across;
                    const bool pole = y < 26.0f;
                    const SColour base = dvkfixture::FromArgb(pole ? 0xFFD4D8DC : 0xFFC0302A);
                    SColour c = dvkfixture::Shaded(base, k);
                    if (std::fabs(y - 26.0f) < 1.2f)
                        c = dvkfixture::Shaded(c, 0.4f);
                    return c;
                });
    canvas.Bevel(body, 3.0f, 0.35f);
    return Save("mg26_magnit", canvas);
}

// The reward: a gilt 2 with its glow, at twice its size.
std::string PaintDigit()
{
    CCanvas canvas(120, 160);
    CShape two = CShape::Line({12, 140}, {100, 140}, 18);
    SPoint2 last{};
    for (int i = 0; i <= 12; ++i)
    {
        const float a = 3.4f + 3.5f * float(i) / 12.0f; // from the left, over the top, down the right
        const SPoint2 p{60.0f + 32.0f * std::cos(a), 52.0f + 32.0f * std::sin(a)};
        if (i > 0)
            two = two.Union(CShape::Line(last, p, 18));
        last = p;
    }
    two = two.Union(CShape::Line(last, {16, 140}, 18));
    canvas.Glow(two, 12.0f, dvkfixture::FromArgb(0xB0FFC040), 0.0f);
    canvas.Fill(two, [](float, float y)
                { return dvkfixture::Shaded(dvkfixture::FromArgb(0xFFF0BE40), 1.08f - 0.25f * y / 160.0f); });
    canvas.Bevel(two, 5.0f, 0.5f);
    return Save("mg26_chislo", canvas);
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
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(PaintBack()));
    // The reward: a glowing digit over the cup.
    models.AddQuad("2_chislo", Around(780, 470, 30, 40), 0, Textured(PaintDigit()));
    models.AddQuad("kryg", Around(512, 384, 18, 18), 0, Textured(PaintBall()));
    models.AddQuad("points_01", Around(512, 384, 22, 22), 0, Textured(PaintSocket()));
    models.AddQuad("1_Ventil_01", Around(512, 384, 24, 24), 0, Textured(PaintValve()));
    models.AddQuad("1_Magnit_02", Around(512, 384, 22, 22), 0, Textured(PaintMagnet()));
    std::string frames;
    for (int f = 0; f < 4; ++f)
    {
        const std::string name = "fun_" + std::to_string(f);
        models.AddQuad(name, Around(512, 384, 16, 16), 0,
                       Textured(PaintFan("mg26_" + name, 0.5236f * float(f))));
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
