// Writes the demo cursor set: an arrow, an animated hand ring and a turning gear as PNG frame strips,
// a tooltip background, and Data/Cursors/Cursors.xml naming them with their hot spots; the forms of the
// main menu, the pause menu and the quit dialog (Data/Interface); the hint box (Data/Interface/HintMenu.xml)
// and its arrow (Data/Models/hint_menu.dvkm); the quit dialog's screen darkening, the model "Alpha_ekran"
// of Data/Models/game_panel.dvkm; the game panel's form, models, hit area and cell points, the item-found
// window and the task-tip popup.
// Usage: guigen [data folder]   (default Data)
#include "HintButton.h"
#include "RulesHints.h"

#include <dvkfixture/Canvas.h>
#include <dvkfixture/Materials.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr int kSize = 32;

// Coverage in [0, 1] of a shape at pixel-centre coordinates of one frame (0..kSize).
using Shape = std::function<float(float x, float y)>;

// A strip of `frames` frames side by side; each pixel is the outline colour near the shape's edge and
// the fill inside it, with 4 x 4 supersampling for smooth edges.
std::vector<uint8_t> Strip(int frames, uint32_t fill, const std::function<Shape(int)>& shapeOf)
{
    const int width = kSize * frames;
    std::vector<uint8_t> rgba(size_t(width) * kSize * 4, 0);
    for (int f = 0; f < frames; ++f)
    {
        const Shape shape = shapeOf(f);
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
            {
                float cover = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        cover += std::clamp(shape(px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4), 0.0f, 1.0f);
                cover /= 16;
                uint8_t* p = &rgba[(size_t(py) * width + f * kSize + px) * 4];
                p[0] = (fill >> 16) & 0xFF;
                p[1] = (fill >> 8) & 0xFF;
                p[2] = fill & 0xFF;
                p[3] = static_cast<uint8_t>(std::lround(cover * 255));
            }
    }
    return rgba;
}

// Inside the triangle of the arrow (tip at 1, 1).
float Arrow(float x, float y)
{
    const float u = x - 1, v = y - 1;
    return (u >= 0 && v >= 0 && u <= v * 0.6f && v <= 22 - u * 0.4f) ? 1.0f : 0.0f;
}

// A ring whose radius pulses over the frames.
Shape Ring(int frame)
{
    const float r = 9 + 3 * std::sin(frame * 2 * kPi / 8);
    return [r](float x, float y)
    {
        const float d = std::hypot(x - 16, y - 16);
        return std::abs(d - r) < 2.5f ? 1.0f : 0.0f;
    };
}

// A gear of eight teeth turned by the frame.
Shape Gear(int frame)
{
    const float turn = frame * (2 * kPi / 8) / 12;
    return [turn](float x, float y)
    {
        const float dx = x - 16, dy = y - 16, d = std::hypot(dx, dy);
        const float a = std::atan2(dy, dx) + turn;
        const float outer = std::cos(a * 8) > 0.2f ? 14.0f : 11.0f;
        return d < outer && d > 4 ? 1.0f : 0.0f;
    };
}

bool WriteText(const std::filesystem::path& path, const char* text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The main menu: a column of buttons at the right, below the scene's portal, the greeting above it. Play and
// Exit light the scene's two glows while hovered.
constexpr const char* kMainMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The main menu over its background scene; rectangles in 1024 x 768 units. -->
<Form Name="MainMenu" Font="menu">
  <Label  Name="Privet" Rect="810 410 1000 435" Align="center" Color="FFE0D0A0" Text="Welcome,"/>
  <Label  Name="NameUser" Rect="810 435 1000 460" Align="center" Color="FFFFFFFF"/>
  <Button Name="BPlay" Rect="810 470 1000 508" Command="MainBCPlay" CommandMove="MainBMoveGreen" Text="Play"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BChange" Rect="810 514 1000 552" Command="MainBCChange" Text="Change player"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BOptions" Rect="810 558 1000 596" Command="MainBCOptions" Text="Options"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BCredits" Rect="810 602 1000 640" Command="MainBCCredits" Text="Credits"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BVideo" Rect="810 646 1000 684" Command="MainBCVideo" Text="Gallery"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BExit" Rect="810 690 1000 728" Command="MainBCExit" CommandMove="MainBMoveExit" Text="Exit"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020" ColorDis="60403030"/>
</Form>
)";

// The pause menu: a panel about the dialogs' rest point with its three buttons.
constexpr const char* kEscMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The pause menu over the game; rectangles in 1024 x 768 units. -->
<Form Name="EscMenu" Font="menu" Rect="386 270 646 506" Color="FF1A2430"
      FileModel="menu_panels.DVKM" Back="panel_esc">
  <Label  Name="LCaption" Rect="396 284 636 314" Align="center" Color="FFE0D0A0" Text="Pause"/>
  <Button Name="BContinue" Rect="421 330 611 368" Command="EscBCContinue" Text="Continue"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BOptions" Rect="421 384 611 422" Command="EscBCOptions" Text="Options"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BExit" Rect="421 438 611 476" Command="EscBCExit" Text="Main menu"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020" ColorDis="60403030"/>
</Form>
)";

// The quit dialog: the question and Yes / No side by side (Yes at 406 410 506 448).
constexpr const char* kExitMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The quit dialog over any screen; rectangles in 1024 x 768 units. -->
<Form Name="ExitMenu" Font="menu" Rect="366 318 666 470" Color="FF1A2430"
      FileModel="menu_panels.DVKM" Back="panel_exit">
  <Label  Name="LQuestion" Rect="376 340 656 380" Align="center" Color="FFFFFFFF" Text="Quit the game?"/>
  <Button Name="BYes" Rect="406 410 506 448" Command="ExitBCYes" Text="Yes"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020" ColorDis="60403030"/>
  <Button Name="BNo" Rect="526 410 626 448" Command="ExitBCNo" Text="No"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
</Form>
)";

// The name entry: a caption, the edit box, under it why a name is refused (texts of its section in
// Menus.xml), and Cancel / OK (OK at 526 430 626 468).
constexpr const char* kUserNameMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The new player's name entry; rectangles in 1024 x 768 units. -->
<Form Name="UserNameMenu" Font="menu" Rect="346 298 686 478" Color="FF1A2430" KeyText="UserNameMenu"
      FileModel="menu_panels.DVKM" Back="panel_dialog">
  <Label  Name="LCaption" Rect="356 310 676 340" Align="center" Color="FFE0D0A0" Text="Enter your name"/>
  <EditBox Name="EditName" Rect="376 360 656 396" MaxChar="20" Color="FFFFFFFF" BackColor="C0101820"/>
  <Label  Name="LRefused" Rect="356 400 676 424" Align="center" FontHeight="15" Color="FFF0A070"/>
  <Button Name="BCancel" Rect="406 430 506 468" Command="UserNBCCancel" Text="Cancel"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BOk" Rect="526 430 626 468" Command="UserNBCOk" Text="OK"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
</Form>
)";

// The profile list: the names with a delete cell per row, then OK, Cancel, New and Delete.
constexpr const char* kUserMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The profile list; rectangles in 1024 x 768 units. -->
<Form Name="UserMenu" Font="menu" Rect="284 218 740 558" Color="FF1A2430"
      FileModel="menu_panels.DVKM" Back="panel_users">
  <Label  Name="LCaption" Rect="336 228 696 258" Align="center" Color="FFE0D0A0" Text="Players"/>
  <ListBox Name="ListName" Rect="356 270 676 478" RowHeight="32" CommandDelete="UserLBDelete"
           Color="FFFFFFFF" BackColor="C0101820" ColorRowSel="C04070A0" ColorDelete="C0A04040"/>
  <Button Name="BOk" Rect="340 500 424 538" Command="UserBCOk" Text="OK"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BCancel" Rect="430 500 514 538" Command="UserBCCancel" Text="Cancel"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BCreate" Rect="520 500 604 538" Command="UserBCCreate" Text="New"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BDelete" Rect="610 500 694 538" Command="UserBCDelete" Text="Delete"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020" ColorDis="60403030"/>
</Form>
)";

// The deletion confirmation: the question, the profile's name and OK / Cancel.
constexpr const char* kUserDeleteMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The confirmation of a profile deletion; rectangles in 1024 x 768 units. -->
<Form Name="UserDeleteMenu" Font="menu" Rect="346 298 686 478" Color="FF1A2430"
      FileModel="menu_panels.DVKM" Back="panel_dialog">
  <Label  Name="LQuestion" Rect="356 310 676 340" Align="center" Color="FFE0D0A0" Text="Delete this player?"/>
  <Label  Name="Name" Rect="356 360 676 396" Align="center" Color="FFFFFFFF"/>
  <Button Name="BOk" Rect="406 430 506 468" Command="UserDBCOk" Text="Delete"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020" ColorDis="60403030"/>
  <Button Name="BCancel" Rect="526 430 626 468" Command="UserDBCCancel" Text="Cancel"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
</Form>
)";

// The name-taken message and its OK.
constexpr const char* kUserExistMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The message that the entered name is taken; rectangles in 1024 x 768 units. -->
<Form Name="UserExistMenu" Font="menu" Rect="346 318 686 458" Color="FF1A2430"
      FileModel="menu_panels.DVKM" Back="panel_exist">
  <Label  Name="LMessage" Rect="356 340 676 380" Align="center" Color="FFFFFFFF"
          Text="A player of this name exists."/>
  <Button Name="BOk" Rect="466 410 566 448" Command="UserEBCOk" Text="OK"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
</Form>
)";

// The hint box: a message box laid out to its texts (title, text, the do-not-show check box, OK), the
// hints of the demo and the arrow, a model of hint_menu.dvkm whose tip is its origin and which points
// along its forward direction (up the screen before it is turned); it bounces 10 units once a second.
constexpr const char* kHintMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The hint box of levels, regions and mini-games. -->
<HintMenu>
  <MessageBox Name="HintBox" FileModel="Data\Models\hint_menu.dvkm" Font="hint" Color="E0203040"
              Margin="14" Gap="10" MinWidth="220">
    <Label    Name="Title" Font="menu" Align="center" Color="FFE0D0A0"/>
    <Label    Name="Text" Color="FFFFFFFF"/>
    <CheckBox Name="Check" Rect="0 0 24 24" Color="FFFFFFFF" ColorChecked="FF40C040"/>
    <Button   Name="BOk" Rect="0 0 96 34" Text="OK" Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
    <Button   Name="BClose" Rect="0 0 96 34" Text="Close" Color="C0304860" ColorSel="E04070A0"
              ColorDown="FF304860" ColorDis="60303840"/>
  </MessageBox>
  <DefaultProperty ButtonOk="BOk" MaxLenghtText="360" MaxLenghtTitle="300" PerenosText="1"
                   CheckText="Do not show tips again"/>
  <Text Name="HintShashki" Title="Hidden things" Value="Click the checker to pick it up."/>
  <Text Name="HintShashki2" Value="Find the five other checkers."/>
  <Text Name="HintSunduk" Title="The chest" Value="Click the chest to see its lock."/>
  <Text Name="HintLom" Value="Find the three crowbar pieces."/>
  <Text Name="HintLom2" Value="The crowbar is whole. Try again."/>
  <Text Name="HintDetonator" Title="The way out" Value="The stairs lead back up."/>
  <Text Name="HintVkladki" Title="The panel" Value="Switch the panel to your items."/>
  <Text Name="HintLomPanel" Value="Click the crowbar to take it."/>
  <Text Name="HintLomZamok" Value="Now click the lock with it."/>
  <Text Name="HintLomMouse" Value="Pull the crowbar to prise it."/>
  <Text Name="HintRegion" Title="A closer look" Value="Click the glittering box on the shelf to look at it closely."/>
  <Text Name="HintPortal" Title="A way out" Value="The arch leads to the next room. Its rim lights up under the cursor."/>
  <Text Name="HintPanel" Value="Everything you find goes to the panel at the bottom of the screen."
        ButtonOk="" ButtonClose="BClose"/>
)";
// After the hints of the scenes, the mini-games' rules hints (RulesHints.cpp), then the arrow.
constexpr const char* kHintMenuArrow = R"(  <Arrow Width="60">
    <Object3D NameModel="Hint_arrow"/>
    <Move Delta="10" Speed="1"/>
  </Arrow>
</HintMenu>
)";

// The hint arrow's picture: the upper half empty, an arrow pointing up with its tip at the centre below
// it, so that the model's origin (the quad's centre) is the tip.
bool WriteHintArrow(const std::filesystem::path& data)
{
    constexpr int kW = 32, kH = 128;
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4, 0);
    for (int y = kH / 2; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            const float dx = std::abs(x + 0.5f - kW / 2.0f), dy = y + 0.5f - kH / 2.0f;
            const bool head = dy < 26 && dx < dy * 0.6f;
            const bool shaft = dy >= 26 && dx < 5;
            if (!head && !shaft)
                continue;
            uint8_t* p = &rgba[(size_t(y) * kW + x) * 4];
            p[0] = 0xFF, p[1] = 0xD0, p[2] = 0x40, p[3] = 0xFF;
        }
    if (!dvkfixture::WritePng(data / "Textures" / "hint_arrow.png", kW, kH, rgba))
        return false;
    dvkfixture::CModelFileBuilder models;
    dvkfixture::SQuadStyle style;
    style.texture = "hint_arrow.png";
    models.AddQuad("Hint_arrow", {497, 324, 527, 444}, 900.0f, style);
    return models.Write(data / "Models" / "hint_menu.dvkm");
}

// A picture of `w` x `h` texels: `fill` inside, `border` on its `edge` outer texels; `hollow` leaves the
// inside transparent (frames over the cells).
std::vector<uint8_t> Framed(int w, int h, uint32_t fill, uint32_t border, int edge, bool hollow = false)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool rim = x < edge || y < edge || x >= w - edge || y >= h - edge;
            const uint32_t c = rim ? border : hollow ? 0u : fill;
            uint8_t* px = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            px[0] = uint8_t(c >> 16), px[1] = uint8_t(c >> 8), px[2] = uint8_t(c), px[3] = uint8_t(c >> 24);
        }
    return rgba;
}

// The zoom frame: the screen darkened round a soft clear hole in its middle (the hint's spotlight).
std::vector<uint8_t> Hole(int w, int h, uint32_t dark, float inner, float outer)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx = (float(x) + 0.5f - 0.5f * float(w)) / (0.5f * float(w));
            const float dy = (float(y) + 0.5f - 0.5f * float(h)) / (0.5f * float(w));
            const float d = std::sqrt(dx * dx + dy * dy);
            const float t = std::clamp((d - inner) / (outer - inner), 0.0f, 1.0f);
            uint8_t* px = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            px[0] = uint8_t(dark >> 16), px[1] = uint8_t(dark >> 8), px[2] = uint8_t(dark);
            px[3] = uint8_t(float(dark >> 24) * t * t * (3.0f - 2.0f * t));
        }
    return rgba;
}

// The strip mask: opaque panel wood left and right of the cell window, clear over it.
std::vector<uint8_t> Mask(int w, int h, int side, uint32_t wood)
{
    std::vector<uint8_t> rgba = Framed(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < side || x >= w - side)
            {
                uint8_t* px = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                px[0] = uint8_t(wood >> 16), px[1] = uint8_t(wood >> 8), px[2] = uint8_t(wood), px[3] = 0xFF;
            }
    return rgba;
}

// The strip mask's picture over the panel: its texel columns, the wood ones at either end of them.
constexpr int kMaskTexels = 166, kMaskWoodTexels = 8;
// Columns the strip mask's picture gains at either end (two of alpha 1, one copy of its edge).
constexpr int kMaskPastTexels = 3;

// The strip mask of `w` x `h` texels with, at either end, a copy of its edge column (so the filter
// meets the panel's own texels at its edges) and then two columns of alpha 1: drawn past the panel,
// they paint next to nothing, yet pass the mask's alpha test and write the depth that hides cells
// scrolled out of the window.
std::vector<uint8_t> MaskPastPanel(const std::vector<uint8_t>& mask, int w, int h, uint32_t wood)
{
    const int wide = w + 2 * kMaskPastTexels;
    std::vector<uint8_t> rgba(size_t(wide) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < wide; ++x)
        {
            uint8_t* px = &rgba[(size_t(y) * size_t(wide) + size_t(x)) * 4];
            if (x < kMaskPastTexels - 1 || x >= wide - kMaskPastTexels + 1)
            {
                px[0] = uint8_t(wood >> 16), px[1] = uint8_t(wood >> 8), px[2] = uint8_t(wood), px[3] = 1;
                continue;
            }
            const int from = std::clamp(x - kMaskPastTexels, 0, w - 1);
            std::copy_n(&mask[(size_t(y) * size_t(w) + size_t(from)) * 4], 4, px);
        }
    return rgba;
}

// Old paper: a warm colour with soft stains and a darker rim, deterministic for a seed.
std::vector<uint8_t> Parchment(int w, int h, int seed)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float u = float(x) / float(w), v = float(y) / float(h);
            const float stain = 0.5f +
                                0.25f * std::sin(u * 9.0f + float(seed)) * std::cos(v * 7.0f - float(seed)) +
                                0.25f * std::sin((u + v) * 23.0f + float(seed) * 2.0f);
            const float rim = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
            const float shade = 0.82f + 0.12f * stain - (rim < 0.04f ? (0.04f - rim) * 4.0f : 0.0f);
            uint8_t* px = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            px[0] = uint8_t(std::clamp(236.0f * shade, 0.0f, 255.0f));
            px[1] = uint8_t(std::clamp(216.0f * shade, 0.0f, 255.0f));
            px[2] = uint8_t(std::clamp(170.0f * shade, 0.0f, 255.0f));
            px[3] = 0xFF;
        }
    return rgba;
}

// Ink strokes over a picture: every pixel whose shape coverage is above zero is darkened towards ink.
void Ink(std::vector<uint8_t>& rgba, int w, int h, const Shape& shape, uint32_t ink = 0xFF3A2814)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float cover = std::clamp(shape(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
            if (cover <= 0.0f)
                continue;
            uint8_t* px = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const float keep = px[3] == 0 ? 0.0f : 1.0f - cover; // a clear ground takes the ink's colour
            for (int c = 0; c < 3; ++c)
            {
                const float target = float((ink >> (16 - 8 * c)) & 0xFF);
                px[c] = uint8_t(float(px[c]) * keep + target * (1.0f - keep));
            }
            px[3] = std::max(px[3], uint8_t(std::lround(cover * float((ink >> 24) & 0xFF))));
        }
}

// A stroke of half-width `r` along the segment a-b.
Shape Stroke(float ax, float ay, float bx, float by, float r)
{
    return [=](float x, float y)
    {
        const float dx = bx - ax, dy = by - ay;
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        const float d = std::hypot(x - ax - t * dx, y - ay - t * dy);
        return std::clamp(r + 0.5f - d, 0.0f, 1.0f);
    };
}

// A green tick on a clear ground.
std::vector<uint8_t> CheckMark(int size)
{
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4, 0);
    const float s = float(size);
    Ink(rgba, size, size, Stroke(s * 0.18f, s * 0.52f, s * 0.42f, s * 0.78f, s * 0.07f), 0xFF2E8A2E);
    Ink(rgba, size, size, Stroke(s * 0.42f, s * 0.78f, s * 0.84f, s * 0.2f, s * 0.07f), 0xFF2E8A2E);
    return rgba;
}

// A picture written into Data/Textures.
struct SPicture
{
    const char* file;
    int w, h;
    std::vector<uint8_t> rgba;
};

bool WritePictures(const std::filesystem::path& data, const std::vector<SPicture>& pictures)
{
    for (const SPicture& p : pictures)
        if (!dvkfixture::WritePng(data / "Textures" / p.file, p.w, p.h, p.rgba))
            return false;
    return true;
}

// A quad's look: its texture blended by its alpha.
dvkfixture::SQuadStyle TextureStyle(const char* texture, const char* seting = "MT_TEXTURE_ALPHA_SMOOTH")
{
    dvkfixture::SQuadStyle s;
    s.texture = texture;
    s.renderSeting = seting;
    return s;
}

// The panel's strip mask (its picture 4 units a texel over x 180-844) as the parts of it that are not
// clear: each wood band with the texel of clear beside it that the filter reaches, and from there out
// to the wide screen's edges (x -400 and 1424) its columns of alpha 1. The clear window is left out, so
// the mask's depth-writing draw fills no more than it must.
void AddStripMask(dvkfixture::CModelFileBuilder& panel)
{
    const float wide = float(kMaskTexels + 2 * kMaskPastTexels);
    // u of a texel column of the panel's own picture (0 its left edge, kMaskTexels its right edge).
    const auto own = [wide](float column) { return (float(kMaskPastTexels) + column) / wide; };
    const float left = 180.0f, right = left + 4.0f * float(kMaskTexels), reach = float(kMaskWoodTexels + 1);
    const struct
    {
        float x0, x1, u0, u1;
    } parts[] = {{-400.0f, left, 1.0f / wide, 1.0f / wide},
                 {left, left + 4.0f * reach, own(0.0f), own(reach)},
                 {right - 4.0f * reach, right, own(float(kMaskTexels) - reach), own(float(kMaskTexels))},
                 {right, 1424.0f, 1.0f - 1.0f / wide, 1.0f - 1.0f / wide}};
    std::vector<dvkfixture::SPoint3> positions;
    std::vector<float> uvs;
    std::vector<uint32_t> indices;
    for (const auto& part : parts)
    {
        const auto first = uint32_t(positions.size());
        // Top left, top right, bottom left, bottom right, about the panel's middle (512, 708).
        for (const float z : {60.0f, -60.0f})
        {
            const float v = z > 0.0f ? 0.0f : 1.0f;
            positions.push_back({part.x0 - 512.0f, 0.0f, z});
            uvs.insert(uvs.end(), {part.u0, v});
            positions.push_back({part.x1 - 512.0f, 0.0f, z});
            uvs.insert(uvs.end(), {part.u1, v});
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
    }
    panel.AddMesh("Alpha_rect", {0.0f, 0.0f, -324.0f}, positions, uvs, indices,
                  TextureStyle("panel_mask.png"));
}

// Panel layout on the 1024 x 768 screen: six cells 96 apart along y 708, the strip window 228..812.
constexpr int kCells = 6;
constexpr float kFirstCellX = 280.0f, kCellPitch = 96.0f, kCellY = 708.0f;

// The game panel's models (Data/Models/game_panel.dvkm with the darkening "Alpha_ekran"), its hit area
// (.dvkt), its cell points (.dvkp), and the item-found window's models.
bool WritePanelModels(const std::filesystem::path& data)
{
    const std::filesystem::path models = data / "Models";
    std::vector<uint8_t> black(size_t(8) * 8 * 4, 0);
    for (size_t i = 3; i < black.size(); i += 4)
        black[i] = 0xFF;
    const uint32_t wood = 0xFF3A2A1C, useWood = 0xFF26323E, gold = 0xFFC8A050, silver = 0xFFA8B4C0;
    const std::vector<SPicture> pictures = {
        {"alpha_ekran.png", 8, 8, black},
        {"panel_back.png", 64, 12, Framed(64, 12, wood, 0xFF201810, 1)},
        {"panel_band.png", 8, 2, Framed(8, 2, gold, gold, 0)},
        {"panel_corner.png", 8, 8, Framed(8, 8, gold, 0xFF806020, 2)},
        {"panel_front.png", 156, 30, Framed(156, 30, 0, gold, 2, true)},
        {"panel_mask.png", kMaskTexels + 2 * kMaskPastTexels, 30,
         MaskPastPanel(Mask(kMaskTexels, 30, kMaskWoodTexels, wood), kMaskTexels, 30, wood)},
        {"use_panel_mask.png", 166, 30, Mask(166, 30, 8, useWood)},
        {"use_panel_back.png", 64, 12, Framed(64, 12, useWood, 0xFF182028, 1)},
        {"use_panel_front.png", 156, 30, Framed(156, 30, 0, silver, 2, true)},
        {"hint_dis.png", 220, 176, guigen::HintLantern(220, 176, guigen::EHintLook::Recharging)},
        {"hint_ready.png", 220, 176, guigen::HintLantern(220, 176, guigen::EHintLook::Ready)},
        {"hint_ready_sel.png", 220, 176, guigen::HintLantern(220, 176, guigen::EHintLook::Hover)},
        {"hint_ready_down.png", 220, 176, guigen::HintLantern(220, 176, guigen::EHintLook::Down)},
        {"hint_bar.png", 24, 176, guigen::HintBarFrame(24, 176)},
        {"hint_bar_fill.png", 8, 8, guigen::HintBarFill(8, 8)},
        {"rect_red.png", 24, 24, Framed(24, 24, 0x60401818, 0xFFC04040, 2)},
        {"rect_green.png", 24, 24, Framed(24, 24, 0x60183018, 0xFF40C040, 2)},
        {"rect_glow.png", 24, 24, Framed(24, 24, 0xA0FFE080, 0xFFFFF0A0, 3)},
        // The zoom frame is three screens wide and high, the hole in its middle: the hint moves it
        // onto its target anywhere in the scene and it must still cover the whole screen there.
        {"dirka.png", 768, 576, Hole(768, 576, 0xB0100C08, 0.13f / 3.0f, 0.24f / 3.0f)},
        {"window_shadow.png", 8, 8, Framed(8, 8, 0x80000000, 0x40000000, 1)},
        {"diary_tip_back.png", 200, 30, Parchment(200, 30, 3)},
        {"diary_tip_new.png", 200, 30, Framed(200, 30, 0, gold, 2, true)},
        {"diary_tip_vipoln.png", 200, 30, Framed(200, 30, 0, 0xFF3C8A3C, 2, true)},
        {"diary_tip_check.png", 32, 32, CheckMark(32)},
    };
    if (!WritePictures(data, pictures))
        return false;
    dvkfixture::CModelFileBuilder panel;
    panel.AddQuad("Alpha_ekran", {-400, 0, 1424, 768}, 0.0f, TextureStyle("alpha_ekran.png"))
        .AddQuad("Panel_back1", {180, 640, 844, 768}, 0.0f, TextureStyle("panel_back.png"))
        .AddQuad("Panel_back2", {180, 636, 844, 644}, 0.0f, TextureStyle("panel_band.png"))
        .AddQuad("Panel_back3", {180, 762, 844, 768}, 0.0f, TextureStyle("panel_band.png"))
        .AddQuad("Panel_back4", {812, 648, 844, 680}, 0.0f, TextureStyle("panel_corner.png"))
        .AddQuad("Panel_front", {220, 648, 844, 768}, 0.0f, TextureStyle("panel_front.png"))
        .AddQuad("Use_panel_back", {180, 640, 844, 768}, 0.0f, TextureStyle("use_panel_back.png"))
        .AddQuad("Use_panel_front", {220, 648, 844, 768}, 0.0f, TextureStyle("use_panel_front.png"))
        .AddQuad("B_hint_dis", {40, 660, 150, 748}, 0.0f, TextureStyle("hint_dis.png"))
        .AddQuad("Shkala", {154, 660, 166, 748}, 0.0f, TextureStyle("hint_bar.png"))
        .AddQuad("Alpha_Shkala", {156, 662, 164, 746}, 0.0f, TextureStyle("hint_bar_fill.png"))
        .AddQuad("Dirka", {-1024, -768, 2048, 1536}, 0.0f, TextureStyle("dirka.png"))
        .AddQuad("Rect_red", {466, 336, 558, 432}, 0.0f, TextureStyle("rect_red.png"))
        .AddQuad("Rect_green", {466, 336, 558, 432}, 0.0f, TextureStyle("rect_green.png"))
        .AddQuad("Rect_red_overlay", {466, 336, 558, 432}, 0.0f, TextureStyle("rect_glow.png"))
        .AddQuad("diary_tip_back", {312, 572, 712, 632}, 0.0f, TextureStyle("diary_tip_back.png"))
        .AddQuad("diary_tip_new", {312, 572, 712, 632}, 0.0f, TextureStyle("diary_tip_new.png"))
        .AddQuad("diary_tip_vipoln", {312, 572, 712, 632}, 0.0f, TextureStyle("diary_tip_vipoln.png"))
        .AddQuad("diary_tip_check", {324, 584, 356, 616}, 0.0f, TextureStyle("diary_tip_check.png"));
    AddStripMask(panel);
    dvkfixture::CModelFileBuilder picks;
    picks.AddPickRect("Kursor_panel_T", {0, 636, 1024, 768})
        .AddPickRect("diary_tip_close_T", {680, 578, 704, 602});
    std::vector<dvkfixture::SPoint3> cells;
    for (int i = 0; i < kCells; ++i)
        cells.push_back({kFirstCellX + kCellPitch * float(i) - 512.0f, 0.0f, 384.0f - kCellY});
    dvkfixture::CModelFileBuilder points;
    points.AddPoints("P_rect_green", cells);
    // The item-found window: its shadow, and the item's place 34 above the screen centre.
    dvkfixture::CModelFileBuilder window;
    window.AddQuad("window_shadow", {348, 168, 676, 404}, 0.0f, TextureStyle("window_shadow.png"));
    dvkfixture::CModelFileBuilder windowPlace;
    windowPlace.AddPickRect("Object_place_T", {502, 374, 522, 394}).Translate(0.0f, 200.0f, 34.0f);
    return panel.Write(models / "game_panel.dvkm") && picks.Write(models / "game_panel.dvkt") &&
           points.Write(models / "game_panel.dvkp") && window.Write(models / "Object_found_window.DVKM") &&
           windowPlace.Write(models / "Object_found_window.dvkt");
}

// The game panel's form: the hint, diary and menu buttons, the strip switches, the scroll arrows and the
// two count labels (the panel places the labels over its cells).
constexpr const char* kGamePanelForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The in-game panel; rectangles in 1024 x 768 units. -->
<Form Name="GamePanel" Font="menu">
  <Button Name="B_Hint" Rect="40 660 150 748" Texture="hint_ready.png" TextureSel="hint_ready_sel.png"
          TextureDown="hint_ready_down.png"/>
  <Button Name="B_Book_Close" Rect="872 656 1010 696" Text="Diary"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="B_Menu" Rect="872 704 1010 744" Text="Menu"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="B_Find" Rect="814 684 864 732" Text="Items" FontHeight="15" Color="E0604020" ColorSel="F0906030" ColorDown="FF503018"/>
  <Button Name="B_Use" Rect="814 684 864 732" Text="Find" FontHeight="15" Color="E0204860" ColorSel="F03070A0" ColorDown="FF183850"/>
  <Button Name="B_Left_find" Rect="786 690 810 726" Text=">" Color="C0202020" ColorSel="E0404040"/>
  <Button Name="B_Right_find" Rect="202 690 226 726" Text="&lt;" Color="C0202020" ColorSel="E0404040"/>
  <Button Name="B_Left_push" Rect="786 690 810 726" Text=">" Color="C0202020" ColorSel="E0404040"/>
  <Button Name="B_Right_push" Rect="202 690 226 726" Text="&lt;" Color="C0202020" ColorSel="E0404040"/>
  <Label Name="L_Item1" Rect="0 0 28 20" Align="center" Color="FFFFFFFF"/>
  <Label Name="L_Item2" Rect="0 0 28 20" Align="center" Color="FFFFFFFF"/>
</Form>
)";

// The item-found window, at rest 100 units higher than written here (it rises while it opens).
constexpr const char* kPredmetMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The item-found window; rectangles in 1024 x 768 units before its rise. -->
<Form Name="PredmetMenu" Font="menu" Rect="362 274 662 494" Color="FF1A2430"
      FileModel="menu_panels.DVKM" Back="panel_found">
  <Label Name="LCaption" Rect="372 280 652 304" Align="center" Color="FFE0D0A0" Text="You found"/>
  <Label Name="Text" Rect="372 392 652 424" Align="center" Color="FFFFFFFF"/>
  <Label Name="L_Item" Rect="548 360 578 380" Align="center" Color="FFFFFFFF"/>
  <Button Name="BOk" Rect="462 440 562 476" Text="OK" Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
</Form>
)";

// The task popup just above the panel; it slides 200 units down out of view. Its pictures are the
// diary_tip_* models of game_panel.dvkm, its close mark diary_tip_close_T of game_panel.dvkt.
constexpr const char* kZadanieMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The task popup; rectangles in 1024 x 768 units at its shown place. -->
<Form Name="ZadanieMenu" Font="menu">
  <Label Name="L_Text" Rect="364 580 674 624" Align="center" Wrap="1" Color="FF302010"/>
  <Button Name="B_Close" Rect="680 578 704 602" Text="x" Color="00000000" ColorSel="40FFFFFF"/>
</Form>
)";

// ---------------------------------------------------------------- the diary

// Several shapes drawn as one.
Shape Union(std::vector<Shape> shapes)
{
    return [shapes](float x, float y)
    {
        float cover = 0.0f;
        for (const Shape& shape : shapes)
            cover = std::max(cover, shape(x, y));
        return cover;
    };
}

// The outline of an axis-aligned box as four strokes.
Shape Box(float l, float t, float r, float b, float width)
{
    return Union({Stroke(l, t, r, t, width), Stroke(r, t, r, b, width), Stroke(r, b, l, b, width),
                  Stroke(l, b, l, t, width)});
}

// The open book: dark leather around two pages, the spine shaded.
std::vector<uint8_t> BookBack(int w, int h)
{
    std::vector<uint8_t> rgba = Parchment(w, h, 7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float u = float(x) / float(w), v = float(y) / float(h);
            const bool leather = u < 0.04f || u > 0.955f || v < 0.05f || v > 0.85f;
            const float spine = std::abs(u - 0.5f);
            uint8_t* px = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            if (leather)
            {
                const float grain = 0.85f + 0.15f * std::sin(u * 140.0f) * std::sin(v * 110.0f);
                px[0] = uint8_t(92.0f * grain), px[1] = uint8_t(52.0f * grain),
                px[2] = uint8_t(30.0f * grain);
            }
            else if (spine < 0.03f)
                for (int c = 0; c < 3; ++c)
                    px[c] = uint8_t(float(px[c]) * (0.55f + 15.0f * spine));
        }
    return rgba;
}

// A tab: a leather strip with a bright edge; its highlight is a soft glow.
std::vector<uint8_t> TabPicture(uint32_t colour)
{
    return Framed(22, 44, colour, 0xFFE0C070, 2);
}

// A sketch of the first room: the walls, the door at the left, the arch at the right and the shelf.
Shape RoomSketch(float w, float h)
{
    return Union({Box(w * 0.1f, h * 0.15f, w * 0.9f, h * 0.8f, 1.2f),
                  Box(w * 0.16f, h * 0.4f, w * 0.3f, h * 0.8f, 1.0f),
                  Stroke(w * 0.72f, h * 0.8f, w * 0.72f, h * 0.45f, 1.0f),
                  Stroke(w * 0.86f, h * 0.8f, w * 0.86f, h * 0.45f, 1.0f),
                  Stroke(w * 0.72f, h * 0.45f, w * 0.79f, h * 0.36f, 1.0f),
                  Stroke(w * 0.79f, h * 0.36f, w * 0.86f, h * 0.45f, 1.0f),
                  Stroke(w * 0.4f, h * 0.35f, w * 0.6f, h * 0.35f, 1.4f),
                  Box(w * 0.46f, h * 0.27f, w * 0.54f, h * 0.35f, 0.8f)});
}

// A sketch of the shelf's close-up: the open box and the key beside it.
Shape ShelfSketch(float w, float h)
{
    const float cx = w * 0.62f, cy = h * 0.42f;
    return Union({Box(w * 0.2f, h * 0.45f, w * 0.45f, h * 0.65f, 1.2f),
                  Stroke(w * 0.2f, h * 0.45f, w * 0.28f, h * 0.3f, 1.0f),
                  Stroke(w * 0.45f, h * 0.45f, w * 0.53f, h * 0.3f, 1.0f),
                  Stroke(w * 0.28f, h * 0.3f, w * 0.53f, h * 0.3f, 1.0f),
                  [=](float x, float y)
                  {
                      const float d = std::hypot(x - cx, y - cy);
                      return std::clamp(1.5f - std::abs(d - w * 0.05f), 0.0f, 1.0f);
                  },
                  Stroke(cx + w * 0.05f, cy, w * 0.85f, cy, 1.2f),
                  Stroke(w * 0.8f, cy, w * 0.8f, cy + h * 0.06f, 1.0f)});
}

// A sketch of the blue vase: its outline, symmetric about the middle.
Shape VaseSketch(float w, float h)
{
    return [=](float x, float y)
    {
        const float v = (y - h * 0.2f) / (h * 0.6f);
        if (v < 0.0f || v > 1.0f)
            return 0.0f;
        const float half = w * (0.08f + 0.2f * std::sin(v * 3.0f) * (v > 0.15f ? 1.0f : 0.4f));
        const float d = std::abs(std::abs(x - w * 0.5f) - half);
        const float rim = (v < 0.02f || v > 0.98f) && std::abs(x - w * 0.5f) < half ? 1.0f : 0.0f;
        return std::max(std::clamp(1.4f - d, 0.0f, 1.0f), rim);
    };
}

std::vector<uint8_t> SketchPage(int w, int h, int seed, const Shape& sketch)
{
    std::vector<uint8_t> rgba = Parchment(w, h, seed);
    Ink(rgba, w, h, sketch);
    return rgba;
}

// The diary's models (book_menu.DVKM) and tab picks (book_menu.DVKT).
bool WriteDiaryModels(const std::filesystem::path& data)
{
    constexpr int kPageW = 206, kPageH = 245;
    const std::vector<SPicture> pictures = {
        {"book_back.png", 256, 192, BookBack(256, 192)},
        {"book_tab_e01.png", 22, 44, TabPicture(0xFF6A3020)},
        {"book_tab_vase.png", 22, 44, TabPicture(0xFF203C6A)},
        {"book_tab_glow.png", 22, 44, Framed(22, 44, 0x60FFE0A0, 0xC0FFF0C0, 3)},
        {"book_page_e01_1.png", kPageW, kPageH, SketchPage(kPageW, kPageH, 11, RoomSketch(kPageW, kPageH))},
        {"book_page_e01_2.png", kPageW, kPageH, SketchPage(kPageW, kPageH, 12, ShelfSketch(kPageW, kPageH))},
        {"book_page_vase_1.png", kPageW, kPageH, SketchPage(kPageW, kPageH, 13, VaseSketch(kPageW, kPageH))},
    };
    if (!WritePictures(data, pictures))
        return false;
    constexpr dvkfixture::SScreenRect kPage{548, 78, 960, 568};
    constexpr dvkfixture::SScreenRect kTabE01{976, 110, 1020, 198}, kTabVase{976, 206, 1020, 294};
    dvkfixture::CModelFileBuilder models;
    models.AddQuad("book_back", {0, 0, 1024, 768}, 0.0f, TextureStyle("book_back.png"))
        .AddQuad("tab_e01", kTabE01, 0.0f, TextureStyle("book_tab_e01.png"))
        .AddQuad("tab_e01_S", kTabE01, 0.0f, TextureStyle("book_tab_glow.png"))
        .AddQuad("tab_vase", kTabVase, 0.0f, TextureStyle("book_tab_vase.png"))
        .AddQuad("tab_vase_S", kTabVase, 0.0f, TextureStyle("book_tab_glow.png"))
        .AddQuad("page_e01_1", kPage, 0.0f, TextureStyle("book_page_e01_1.png"))
        .AddQuad("page_e01_2", kPage, 0.0f, TextureStyle("book_page_e01_2.png"))
        .AddQuad("page_vase_1", kPage, 0.0f, TextureStyle("book_page_vase_1.png"));
    dvkfixture::CModelFileBuilder picks;
    picks.AddPickRect("tab_e01_T", kTabE01).AddPickRect("tab_vase_T", kTabVase);
    return models.Write(data / "Models" / "book_menu.DVKM") &&
           picks.Write(data / "Models" / "book_menu.DVKT");
}

// The diary: the tasks on the left page (five rows of bullet, text and done mark), the picture pages
// on the right with Back / Next and the page number, the tabs at the right edge, Close at the top.
constexpr const char* kBookMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The diary; rectangles in 1024 x 768 units. -->
<Form Name="BookMenu" Font="menu" FileModel="book_menu.DVKM" FileTriangle="book_menu.DVKT" KeyText="BookMenu"
      Back="book_back">
  <Label Name="LTasks" Rect="80 70 480 110" Align="center" Color="FF5A2814" KeyText="caption"/>
  <Button Name="B_Sadanie1" Rect="84 144 96 156" Color="FF3A2814"/>
  <Label Name="L_Sadanie1" Rect="108 124 436 176" Wrap="1" Color="FF3A2814"/>
  <Button Name="B_Oval1" Rect="442 134 474 166" Texture="diary_tip_check.png"/>
  <Button Name="B_Sadanie2" Rect="84 214 96 226" Color="FF3A2814"/>
  <Label Name="L_Sadanie2" Rect="108 194 436 246" Wrap="1" Color="FF3A2814"/>
  <Button Name="B_Oval2" Rect="442 204 474 236" Texture="diary_tip_check.png"/>
  <Button Name="B_Sadanie3" Rect="84 284 96 296" Color="FF3A2814"/>
  <Label Name="L_Sadanie3" Rect="108 264 436 316" Wrap="1" Color="FF3A2814"/>
  <Button Name="B_Oval3" Rect="442 274 474 306" Texture="diary_tip_check.png"/>
  <Button Name="B_Sadanie4" Rect="84 354 96 366" Color="FF3A2814"/>
  <Label Name="L_Sadanie4" Rect="108 334 436 386" Wrap="1" Color="FF3A2814"/>
  <Button Name="B_Oval4" Rect="442 344 474 376" Texture="diary_tip_check.png"/>
  <Button Name="B_Sadanie5" Rect="84 424 96 436" Color="FF3A2814"/>
  <Label Name="L_Sadanie5" Rect="108 404 436 456" Wrap="1" Color="FF3A2814"/>
  <Button Name="B_Oval5" Rect="442 414 474 446" Texture="diary_tip_check.png"/>
  <Button Name="B_Close" Rect="860 590 960 628" KeyText="close"
          Color="C05A3020" ColorSel="E0804030" ColorDown="FF4A2010"/>
  <Button Name="B_Back" Rect="560 590 650 628" KeyText="back"
          Color="C05A3020" ColorSel="E0804030" ColorDown="FF4A2010" ColorDis="40403020"/>
  <Label Name="L_Page" Rect="650 590 760 628" Align="center" Color="FF3A2814"/>
  <Button Name="B_Next" Rect="760 590 850 628" KeyText="next"
          Color="C05A3020" ColorSel="E0804030" ColorDown="FF4A2010" ColorDis="40403020"/>
  <Sadanies>
    <Sadanie Name="t_rooms" KeyText="t_rooms" KeyTextTips="t_rooms_tip"/>
    <Sadanie Name="t_shelf" KeyText="t_shelf" KeyTextTips="t_shelf_tip"/>
    <Sadanie Name="t_chest" KeyText="t_chest" KeyTextTips="t_chest_tip"/>
    <Sadanie Name="t_garden" KeyText="t_garden" KeyTextTips="t_garden_tip"/>
    <Sadanie Name="t_glass" KeyText="t_glass" KeyTextTips="t_glass_tip"/>
    <Sadanie Name="t_window" KeyText="t_window" KeyTextTips="t_window_tip"/>
    <Sadanie Name="t_store" KeyText="t_store" KeyTextTips="t_store_tip"/>
    <Sadanie Name="t_vestry" KeyText="t_vestry" KeyTextTips="t_vestry_tip"/>
  </Sadanies>
  <Pages>
    <Tab Name="Tab_E01" ModelPanel="tab_e01"><Page Model="page_e01_1"/><Page Model="page_e01_2"/></Tab>
    <Tab Name="Tab_Vase" ModelPanel="tab_vase"><Page Model="page_vase_1"/></Tab>
  </Pages>
</Form>
)";

// The diary's texts (section BookMenu), listed in Data/config.xml.
constexpr const char* kBookTexts = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The diary's captions and the demo episode's task texts. -->
<Texts>
  <Section Name="BookMenu">
    <Text Key="caption" Value="Tasks"/>
    <Text Key="close" Value="Close"/>
    <Text Key="back" Value="Back"/>
    <Text Key="next" Value="Next"/>
    <Text Key="t_rooms" Value="Search the keeper's room for the blue vase."/>
    <Text Key="t_rooms_tip" Value="The vase stands in plain sight in the first room."/>
    <Text Key="t_shelf" Value="Open the box on the shelf."/>
    <Text Key="t_shelf_tip" Value="Look closely at the shelf: the box needs its key."/>
    <Text Key="t_chest" Value="Bring light to the chest in the second room."/>
    <Text Key="t_chest_tip" Value="Find the lamp, lay the keg's fuse, mend the torn note and search the storeroom; then the chest opens."/>
    <Text Key="t_garden" Value="Find the horseshoe, feather and goblet."/>
    <Text Key="t_garden_tip" Value="Look by the well, on the bench and behind the bush."/>
    <Text Key="t_glass" Value="Find coloured glass for the window."/>
    <Text Key="t_glass_tip" Value="The gate leads to the storm yard; a crate stands by its path."/>
    <Text Key="t_window" Value="Mend the broken chapel window."/>
    <Text Key="t_window_tip" Value="With the glass and the glazier's tools found, click the window and set its shards."/>
    <Text Key="t_store" Value="Search the storeroom for its twelve things and the torn map."/>
    <Text Key="t_store_tip" Value="The door beside the chest leads in; the panel lists what is still hidden."/>
    <Text Key="t_vestry" Value="Search the vestry for its twelve things and the glazier's tools."/>
    <Text Key="t_vestry_tip" Value="The cloister walk behind the bench leads in; the panel lists what is still hidden."/>
  </Section>
</Texts>
)";

// ---------------------------------------------------------------- options, confirmation, credits

// The options: three volume sliders, the display mode with its arrows, four check boxes, Apply and Cancel.
constexpr const char* kOptionsMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The options dialog; rectangles in 1024 x 768 units. -->
<Form Name="OptionsMenu" Font="menu" Rect="284 150 740 620" Color="FF1A2430" KeyText="OptionsMenu"
      FileModel="menu_panels.DVKM" Back="panel_options">
  <Label Name="LCaption" Rect="322 160 702 190" Align="center" Color="FFE0D0A0" KeyText="caption"/>
  <Label Name="LSound" Rect="332 205 472 229" Color="FFFFFFFF" KeyText="sound"/>
  <Slider Name="SlayderSound" Rect="480 210 690 224" Color="FF606878" ColorThumb="FFE0D0A0"/>
  <Label Name="LSreda" Rect="332 240 472 264" Color="FFFFFFFF" KeyText="effects"/>
  <Slider Name="SlayderSreda" Rect="480 245 690 259" Color="FF606878" ColorThumb="FFE0D0A0"/>
  <Label Name="LMusik" Rect="332 275 472 299" Color="FFFFFFFF" KeyText="music"/>
  <Slider Name="SlayderMusik" Rect="480 280 690 294" Color="FF606878" ColorThumb="FFE0D0A0"/>
  <Label Name="LMode" Rect="332 312 472 338" Color="FFFFFFFF" KeyText="mode"/>
  <Button Name="BLeft" Rect="480 312 510 338" Command="OptionsBCLeft" Text="&lt;"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Label Name="LSet" Rect="512 312 658 338" Align="center" Color="FFFFFFFF"/>
  <Button Name="BRight" Rect="660 312 690 338" Command="OptionsBCRight" Text="&gt;"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <CheckBox Name="CheckFull" Rect="332 356 690 382" Color="FFFFFFFF" ColorChecked="FF40C040" Text="Full screen"/>
  <CheckBox Name="CheckWide" Rect="332 392 690 418" Color="FFFFFFFF" ColorChecked="FF40C040" Text="Wide screen"/>
  <CheckBox Name="CheckTips" Rect="332 428 690 454" Color="FFFFFFFF" ColorChecked="FF40C040" Text="Hints and tips"/>
  <CheckBox Name="CheckCursor" Rect="332 464 690 490" Color="FFFFFFFF" ColorChecked="FF40C040" Text="System cursor"/>
  <Button Name="BApply" Rect="352 560 502 598" Command="OptionsBCApply" KeyText="apply"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BCancel" Rect="522 560 672 598" Command="OptionsBCCancel" KeyText="cancel"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020" ColorDis="60403030"/>
</Form>
)";

// The confirmation of a new display mode: the question with the seconds left, Yes and No.
constexpr const char* kSaveOptionsMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The confirmation of a new display mode; rectangles in 1024 x 768 units. -->
<Form Name="SaveOptionsMenu" Font="menu" Rect="346 298 686 478" Color="FF1A2430"
      FileModel="menu_panels.DVKM" Back="panel_dialog">
  <Label Name="Text" Rect="356 310 676 400" Align="center" Wrap="1" Color="FFFFFFFF"/>
  <Button Name="BYes" Rect="406 420 506 458" Command="SaveOptionsBCYes" Text="Yes"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BNo" Rect="526 420 626 458" Command="SaveOptionsBCNo" Text="No"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020" ColorDis="60403030"/>
</Form>
)";

// The credits: three pages of our own lines in the DejaVu faces of the configuration, the last with a
// picture; the page arrows at the sides of OK.
constexpr const char* kCreditsMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The credits; rectangles in 1024 x 768 units. -->
<Form Name="CreditsMenu" Font="menu" Rect="262 150 762 610" Color="FF1A2430" KeyText="CreditsMenu"
      FileModel="menu_panels.DVKM" Back="panel_credits">
  <Picture Name="TextRect" Rect="282 170 742 540"/>
  <Button Name="BMinus" Rect="292 560 372 598" Text="&lt;" Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BOk" Rect="462 560 562 598" Command="CreditsBCOk" Text="OK"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Button Name="BPlus" Rect="652 560 732 598" Text="&gt;" Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Picture Name="LogoMoth" Rect="412 230 612 380" Texture="credits_moth.png"/>
  <Label Name="LogoText" Rect="292 400 732 430" Align="center" Color="FFE0D0A0"/>
  <Pages dy_text="15" dy_empty_line="20">
    <FontTitle Name="dialog" Height="26" Bold="1"/>
    <FontText Name="hint" Height="18"/>
    <Page>
      <Title NameText="game"/><Text NameText="game_kind"/><EmptyLine/>
      <Title NameText="made_by"/><Text NameText="team"/><Text NameText="team_parts"/>
    </Page>
    <Page>
      <Title NameText="built_with"/><Text NameText="libs_1"/><Text NameText="libs_2"/><Text NameText="libs_3"/>
      <EmptyLine/><Title NameText="type"/><Text NameText="font"/>
    </Page>
    <Page><Logo Name="LogoMoth"/><TextLogo Name="LogoText" NameText="thanks"/></Page>
  </Pages>
</Form>
)";

// The texts of the options, the name entry, the confirmation, the credits and the gallery, listed in
// Data/config.xml.
constexpr const char* kMenuTexts = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The texts of the options, the display-mode confirmation and the credits. -->
<Texts>
  <Section Name="OptionsMenu">
    <Text Key="caption" Value="Options"/>
    <Text Key="sound" Value="Sounds"/>
    <Text Key="effects" Value="Ambience"/>
    <Text Key="music" Value="Music"/>
    <Text Key="mode" Value="Display"/>
    <Text Key="apply" Value="Apply"/>
    <Text Key="cancel" Value="Cancel"/>
  </Section>
  <Section Name="UserNameMenu">
    <Text Key="name_blank" Value="A name needs more than spaces."/>
    <Text Key="name_long" Value="This name is too long."/>
    <Text Key="name_chars" Value="A name cannot hold \ / : or control characters."/>
  </Section>
  <Section Name="k_save_options_menu">
    <Text Key="t_text1" Value="Keep this display mode?"/>
    <Text Key="t_text2" Value="seconds left"/>
  </Section>
  <Section Name="CreditsMenu">
    <Text Key="game" Value="Cindermoth"/>
    <Text Key="game_kind" Value="A hidden-object adventure"/>
    <Text Key="made_by" Value="Made by"/>
    <Text Key="team" Value="The Cindermoth team"/>
    <Text Key="team_parts" Value="story, code, pictures and sounds"/>
    <Text Key="built_with" Value="Built with"/>
    <Text Key="libs_1" Value="SDL2, SDL2_mixer, SDL2_ttf, OpenGL and libepoxy"/>
    <Text Key="libs_2" Value="TinyXML, stb_image and tinygltf"/>
    <Text Key="libs_3" Value="GoogleTest"/>
    <Text Key="type" Value="Type"/>
    <Text Key="font" Value="DejaVu Sans, from Debian's fonts-dejavu-core"/>
    <Text Key="thanks" Value="Thank you for playing!"/>
  </Section>
  <Section Name="VideoMenu">
    <Text Key="caption" Value="Cut-scenes"/>
    <Text Key="play" Value="Play"/>
    <Text Key="back" Value="Back"/>
    <Text Key="t_intro" Value="The moth and the lantern"/>
    <Text Key="t_legend" Value="The legend of the portal"/>
    <Text Key="t_final" Value="The last light"/>
  </Section>
</Texts>
)";

// The credits' picture: a moth of two pairs of wings over a glow.
bool WriteCreditsPicture(const std::filesystem::path& data)
{
    constexpr int kW = 200, kH = 150;
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4, 0);
    const auto wing = [](float cx, float cy, float rx, float ry)
    {
        return [=](float x, float y)
        {
            const float u = (x - cx) / rx, v = (y - cy) / ry;
            return std::clamp((1.0f - (u * u + v * v)) * 8.0f, 0.0f, 1.0f);
        };
    };
    Ink(
        rgba, kW, kH,
        [](float x, float y) { return std::clamp(1.0f - std::hypot(x - 100, y - 75) / 70.0f, 0.0f, 0.6f); },
        0xFFFFB050);
    Ink(rgba, kW, kH,
        Union({wing(62, 58, 40, 28), wing(138, 58, 40, 28), wing(72, 98, 28, 20), wing(128, 98, 28, 20)}),
        0xFFB08050);
    Ink(rgba, kW, kH,
        Union(
            {Stroke(100, 45, 100, 115, 4.0f), Stroke(100, 45, 88, 25, 1.0f), Stroke(100, 45, 112, 25, 1.0f)}),
        0xFF3A2814);
    return dvkfixture::WritePng(data / "Textures" / "credits_moth.png", kW, kH, rgba);
}

// ---------------------------------------------------------------- the cut-scene gallery

// The gallery: two slots in the list area 200..500 with the slider under it and Back at the bottom.
// Every slot part is written at the list's vertical centre (y 350): each slot's offset moves it there.
constexpr const char* kVideoMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The cut-scene gallery; rectangles in 1024 x 768 units, slot parts at y 350. -->
<Form Name="VideoMenu" Font="menu" Rect="282 140 742 620" Color="FF1A2430" KeyText="VideoMenu"
      FileModel="video_menu.DVKM" FileTriangle="video_menu.DVKT" Back="video_panel">
  <Label Name="LCaption" Rect="292 150 732 186" Align="center" Color="FFE0D0A0" KeyText="caption"/>
  <Label Name="TitleRolik_1" Rect="508 296 706 340" Align="center" Wrap="1" Color="FFE0D0A0"/>
  <Button Name="B_Play_1" Rect="552 360 662 396" KeyText="play"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Label Name="TitleRolik_2" Rect="508 296 706 340" Align="center" Wrap="1" Color="FFE0D0A0"/>
  <Button Name="B_Play_2" Rect="552 360 662 396" KeyText="play"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Slider Name="Slayder" Rect="302 514 722 528" Color="FF606878" ColorThumb="FFE0D0A0"/>
  <Button Name="BOk" Rect="452 560 572 598" Command="VideoBCOk" KeyText="back"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860" ColorDis="60303840"/>
  <Video>
    <Rolik name="Intro" title="t_intro" model="rolik_intro" model_dis="rolik_locked"/>
    <Rolik name="Legend" title="t_legend" model="rolik_legend" model_dis="rolik_locked"/>
    <Rolik name="Final" title="t_final" model="rolik_final" model_dis="rolik_locked"/>
  </Video>
</Form>
)";

// A night sky from `top` to `bottom` (ARGB), `w` x `h`.
std::vector<uint8_t> Sky(int w, int h, uint32_t top, uint32_t bottom)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float v = float(y) / float(h - 1);
            uint8_t* px = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c)
            {
                const int shift = c == 3 ? 24 : 16 - 8 * c;
                px[c] =
                    uint8_t(float((top >> shift) & 0xFF) * (1.0f - v) + float((bottom >> shift) & 0xFF) * v);
            }
        }
    return rgba;
}

Shape Disc(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::clamp(r + 0.5f - std::hypot(x - cx, y - cy), 0.0f, 1.0f); };
}

Shape Glow(float cx, float cy, float r, float strength)
{
    return [=](float x, float y)
    { return std::clamp(1.0f - std::hypot(x - cx, y - cy) / r, 0.0f, 1.0f) * strength; };
}

// An opaque menu panel of `w` x `h`: slate in a bronze band with corner studs, a gilt line `line` inside
// its edge and, when `ruleY` is above 0, a rule under the caption.
dvkfixture::CCanvas FramedPanel(int w, int h, float line, float ruleY)
{
    using namespace dvkfixture;
    const float fw = float(w), fh = float(h);
    const SColour slate = FromArgb(0xFF1C2836), gold = FromArgb(0xFFC8A860);
    CCanvas panel(w, h, slate);
    panel.FillAll(
        [&](float x, float y)
        {
            const float grain = Fbm(x, y, 90.0f, 4, 71u);
            const float dx = x / fw - 0.5f, dy = y / fh - 0.45f;
            return Shaded(slate, 0.8f + 0.35f * grain - 0.5f * (dx * dx + dy * dy));
        });
    const CShape outer = CShape::RoundedRect(0, 0, fw, fh, 10);
    const CShape band = outer.Minus(CShape::RoundedRect(12, 12, fw - 12, fh - 12, 6));
    panel.Fill(band, [&](float x, float y) { return Metal(x, y, FromArgb(0xFF8A6A34), fh, 5u); });
    panel.Bevel(band, 5.0f, 0.5f);
    panel.Outline(CShape::RoundedRect(12, 12, fw - 12, fh - 12, 6), 1.5f, FromArgb(0xFF0C1018));
    panel.Outline(CShape::RoundedRect(line, line, fw - line, fh - line, 4), 1.2f, WithAlpha(gold, 0.8f));
    if (ruleY > 0.0f)
        panel.Fill(CShape::Line({60, ruleY}, {fw - 60.0f, ruleY}, 1.5f), WithAlpha(gold, 0.7f));
    for (const auto& [cx, cy] :
         {SPoint2{12, 12}, SPoint2{fw - 12.0f, 12}, SPoint2{12, fh - 12.0f}, SPoint2{fw - 12.0f, fh - 12.0f}})
    {
        const CShape stud = CShape::Ellipse(cx, cy, 7, 7);
        panel.Fill(stud, gold);
        panel.Bevel(stud, 4.0f, 0.6f);
    }
    return panel;
}

// The gallery's own panel (460 x 480, the form's rectangle): opaque, so nothing of the main menu behind
// it shows through.
bool WriteGalleryPanel(const std::filesystem::path& data)
{
    return FramedPanel(460, 480, 20.0f, 52.0f).WritePng(data / "Textures" / "video_panel.png");
}

// The dialogs of the menus, each drawn over its own opaque panel (Data/Models/menu_panels.DVKM, the
// forms' "Back"), 8 units wider than the form on every side so that the band stays clear of the controls.
// The options and the profile list are as wide as the main menu's title plate (353 .. 743), so that no end
// of it shows beside them.
struct SMenuPanel
{
    const char* name;
    dvkfixture::SScreenRect form;
};
constexpr SMenuPanel kMenuPanels[] = {
    {"panel_esc", {386, 270, 646, 506}},     {"panel_exit", {366, 318, 666, 470}},
    {"panel_dialog", {346, 298, 686, 478}},  {"panel_users", {284, 218, 740, 558}},
    {"panel_exist", {346, 318, 686, 458}},   {"panel_options", {284, 150, 740, 620}},
    {"panel_credits", {262, 150, 762, 610}}, {"panel_found", {362, 274, 662, 494}},
};

bool WriteMenuPanels(const std::filesystem::path& data)
{
    constexpr float kGrow = 8.0f;
    dvkfixture::CModelFileBuilder models;
    for (const SMenuPanel& panel : kMenuPanels)
    {
        const dvkfixture::SScreenRect r{panel.form.left - kGrow, panel.form.top - kGrow,
                                        panel.form.right + kGrow, panel.form.bottom + kGrow};
        const std::string picture = std::string("menu_") + panel.name + ".png";
        if (!FramedPanel(int(r.right - r.left), int(r.bottom - r.top), 15.0f, 0.0f)
                 .WritePng(data / "Textures" / picture))
            return false;
        models.AddQuad(panel.name, r, 0.0f, TextureStyle(picture.c_str()));
    }
    return models.Write(data / "Models" / "menu_panels.DVKM");
}

// The row pictures (video_menu.DVKM, 180 x 124 each, drawn in the slot's left part) and the slot frames.
bool WriteGalleryModels(const std::filesystem::path& data)
{
    constexpr int kW = 180, kH = 124;
    std::vector<uint8_t> intro = Sky(kW, kH, 0xFF0A1030, 0xFF20284A);
    Ink(intro, kW, kH, Glow(130, 70, 46, 0.7f), 0xFFFFC060);
    Ink(intro, kW, kH, Union({Stroke(130, 40, 130, 58, 1.5f), Box(120, 58, 140, 90, 1.5f)}), 0xFF6A5030);
    Ink(intro, kW, kH, Disc(130, 74, 6), 0xFFFFE0A0);
    Ink(intro, kW, kH, Union({Disc(60, 50, 9), Disc(76, 50, 9), Stroke(68, 42, 68, 62, 2)}), 0xFFB08050);
    Ink(intro, kW, kH, Disc(34, 22, 10), 0xFFE8E8D0);
    std::vector<uint8_t> legend = Sky(kW, kH, 0xFF180C28, 0xFF301838);
    Ink(legend, kW, kH, Glow(90, 62, 56, 0.8f), 0xFF8060FF);
    Ink(
        legend, kW, kH,
        [](float x, float y)
        { return std::clamp(4.0f - std::abs(std::hypot(x - 90, y - 62) - 34), 0.0f, 1.0f); },
        0xFFC0A0FF);
    Ink(legend, kW, kH, Union({Stroke(20, 124, 50, 96, 3), Stroke(160, 124, 130, 96, 3)}), 0xFF3A2814);
    std::vector<uint8_t> closing = Sky(kW, kH, 0xFF304878, 0xFFE0A060);
    Ink(closing, kW, kH, Glow(90, 124, 70, 0.9f), 0xFFFFE0A0);
    Ink(
        closing, kW, kH,
        [](float x, float y) { return y > 96.0f + 6.0f * std::sin(x * 0.05f) ? 1.0f : 0.0f; }, 0xFF202818);
    std::vector<uint8_t> locked = Sky(kW, kH, 0xFF303038, 0xFF202024);
    Ink(
        locked, kW, kH,
        [](float x, float y) {
            return std::clamp(3.5f - std::abs(std::hypot(x - 90, y - 52) - 16), 0.0f, 1.0f) *
                   (y < 58 ? 1.0f : 0.0f);
        },
        0xFF808088);
    Ink(locked, kW, kH, Union({Box(68, 58, 112, 92, 2), Disc(90, 72, 4), Stroke(90, 72, 90, 82, 2)}),
        0xFF808088);
    const std::vector<SPicture> pictures = {
        {"rolik_intro.png", kW, kH, intro},
        {"rolik_legend.png", kW, kH, legend},
        {"rolik_final.png", kW, kH, closing},
        {"rolik_locked.png", kW, kH, locked},
        {"video_listbox.png", 105, 36, Framed(105, 36, 0x80101820, 0xFF405060, 1)},
        {"video_listbox_sel.png", 105, 36, Framed(105, 36, 0xA0203040, 0xFFE0D0A0, 1)},
    };
    if (!WritePictures(data, pictures) || !WriteGalleryPanel(data))
        return false;
    constexpr dvkfixture::SScreenRect kSlot{302, 278, 722, 422}, kPicture{316, 288, 496, 412};
    dvkfixture::CModelFileBuilder models;
    models.AddQuad("video_panel", {282, 140, 742, 620}, 0.0f, TextureStyle("video_panel.png"))
        .AddQuad("Listbox", kSlot, 0.0f, TextureStyle("video_listbox.png"))
        .AddQuad("Listbox_sel", kSlot, 0.0f, TextureStyle("video_listbox_sel.png"))
        .AddQuad("rolik_intro", kPicture, 1.0f, TextureStyle("rolik_intro.png"))
        .AddQuad("rolik_legend", kPicture, 1.0f, TextureStyle("rolik_legend.png"))
        .AddQuad("rolik_final", kPicture, 1.0f, TextureStyle("rolik_final.png"))
        .AddQuad("rolik_locked", kPicture, 1.0f, TextureStyle("rolik_locked.png"));
    dvkfixture::CModelFileBuilder picks;
    picks.AddPickRect("Listbox_place_T", {302, 200, 722, 500})
        .AddPickRect("rolik_01_T", {302, 275, 722, 425});
    return models.Write(data / "Models" / "video_menu.DVKM") &&
           picks.Write(data / "Models" / "video_menu.DVKT");
}
} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path data = argc > 1 ? argv[1] : "Data";
    const std::filesystem::path dir = data / "Cursors";
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> back(size_t(8) * 8 * 4);
    for (size_t i = 0; i < back.size(); i += 4)
        back[i] = 0x20, back[i + 1] = 0x20, back[i + 2] = 0x30, back[i + 3] = 0xD0;
    const bool ok =
        dvkfixture::WritePng(dir / "cur_def.png", kSize, kSize,
                             Strip(1, 0xFFFFFF, [](int) { return Shape(Arrow); })) &&
        dvkfixture::WritePng(dir / "cur_take.png", kSize * 8, kSize, Strip(8, 0xFFE080, Ring)) &&
        dvkfixture::WritePng(dir / "cur_gear.png", kSize * 12, kSize, Strip(12, 0xC0C0C0, Gear)) &&
        dvkfixture::WritePng(dir / "hint_back.png", 8, 8, back) &&
        WriteText(dir / "Cursors.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. Hot spots and sizes in virtual screen units. -->
<Cursors>
  <Cursor Name="cur_def" Id="0" Texture="cur_def.png" Hot="1 1" Frames="1" FrameTime="0"/>
  <Cursor Name="cur_shesternya" Id="1" Texture="cur_gear.png" Hot="16 16" Frames="12" FrameTime="0.05"/>
  <Cursor Name="cur_take" Id="2" Texture="cur_take.png" Hot="16 16" Frames="8" FrameTime="0.06"/>
  <Cursor Name="cur_hand" Id="3" Texture="cur_take.png" Hot="16 16" Frames="8" FrameTime="0"/>
  <Cursor Name="cur_vzat" Id="4" Texture="cur_take.png" Hot="16 16" Frames="8" FrameTime="0.06"/>
  <Cursor Name="cur_click" Id="5" Texture="cur_take.png" Hot="16 16" Frames="8" FrameTime="0"/>
  <Cursor Name="cur_glaz" Id="6" Texture="cur_take.png" Hot="16 16" Frames="8" FrameTime="0.1"/>
  <Cursor Name="cur_lupa" Id="7" Texture="cur_take.png" Hot="16 16" Frames="8" FrameTime="0.1"/>
  <Cursor Name="cur_portal" Id="8" Texture="cur_gear.png" Hot="16 16" Frames="12" FrameTime="0.05"/>
  <Hint Name="hint_def" Font="hint" FontHeight="14" Back="hint_back.png" Padding="6 4" Color="FFFFFFFF"/>
</Cursors>
)");
    if (!ok)
    {
        std::fprintf(stderr, "guigen: can not write the cursor set into %s\n", dir.string().c_str());
        return 1;
    }
    std::printf("guigen: cursor set written into %s\n", dir.string().c_str());
    const std::filesystem::path forms = data / "Interface";
    std::filesystem::create_directories(forms);
    std::filesystem::create_directories(data / "Text");
    if (!WriteText(forms / "MainMenu.xml", kMainMenuForm) ||
        !WriteText(forms / "EscMenu.xml", kEscMenuForm) ||
        !WriteText(forms / "ExitMenu.xml", kExitMenuForm) ||
        !WriteText(forms / "UserNameMenu.xml", kUserNameMenuForm) ||
        !WriteText(forms / "UserMenu.xml", kUserMenuForm) ||
        !WriteText(forms / "UserDeleteMenu.xml", kUserDeleteMenuForm) ||
        !WriteText(forms / "UserExistMenu.xml", kUserExistMenuForm) ||
        !WriteText(forms / "HintMenu.xml",
                   (std::string(kHintMenuForm) + RulesHintRows() + kHintMenuArrow).c_str()) ||
        !WriteText(forms / "GamePanel.xml", kGamePanelForm) ||
        !WriteText(forms / "PredmetMenu.xml", kPredmetMenuForm) ||
        !WriteText(forms / "ZadanieMenu.xml", kZadanieMenuForm) ||
        !WriteText(forms / "BookMenu.xml", kBookMenuForm) ||
        !WriteText(data / "Text" / "Book.xml", kBookTexts) ||
        !WriteText(forms / "OptionsMenu.xml", kOptionsMenuForm) ||
        !WriteText(forms / "SaveOptionsMenu.xml", kSaveOptionsMenuForm) ||
        !WriteText(forms / "CreditsMenu.xml", kCreditsMenuForm) ||
        !WriteText(forms / "VideoMenu.xml", kVideoMenuForm) ||
        !WriteText(data / "Text" / "Menus.xml", kMenuTexts))
    {
        std::fprintf(stderr, "guigen: can not write the menus into %s\n", forms.string().c_str());
        return 1;
    }
    std::printf("guigen: main, pause, quit and profile menus written into %s\n", forms.string().c_str());
    std::filesystem::create_directories(data / "Textures");
    std::filesystem::create_directories(data / "Models");
    if (!WritePanelModels(data) || !WriteDiaryModels(data) || !WriteCreditsPicture(data) ||
        !WriteGalleryModels(data) || !WriteMenuPanels(data))
    {
        std::fprintf(stderr, "guigen: can not write the game panel's models into %s\n",
                     data.string().c_str());
        return 1;
    }
    std::printf("guigen: game panel and screen darkening written into %s\n",
                (data / "Models").string().c_str());
    if (!WriteHintArrow(data))
    {
        std::fprintf(stderr, "guigen: can not write the hint arrow into %s\n", data.string().c_str());
        return 1;
    }
    std::printf("guigen: hint arrow written into %s\n", (data / "Models").string().c_str());
    return 0;
}
