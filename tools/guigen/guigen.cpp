// Writes the demo cursor set: an arrow, an animated hand ring and a turning gear as PNG frame strips,
// a tooltip background, and Data/Cursors/Cursors.xml naming them with their hot spots; the forms of the
// main menu, the pause menu and the quit dialog (Data/Interface); the hint box (Data/Interface/HintMenu.xml)
// and its arrow (Data/Models/hint_menu.dvkm); the quit dialog's screen darkening, the model "Alpha_ekran"
// of Data/Models/game_panel.dvkm; the game panel's form, models, hit area and cell points, the item-found
// window and the task-tip popup.
// Usage: guigen [data folder]   (default Data)
#include <dvkfixture/ModelFileBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BChange" Rect="810 514 1000 552" Command="MainBCChange" Text="Change player"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BOptions" Rect="810 558 1000 596" Command="MainBCOptions" Text="Options"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BCredits" Rect="810 602 1000 640" Command="MainBCCredits" Text="Credits"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BVideo" Rect="810 646 1000 684" Command="MainBCVideo" Text="Gallery"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BExit" Rect="810 690 1000 728" Command="MainBCExit" CommandMove="MainBMoveExit" Text="Exit"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020"/>
</Form>
)";

// The pause menu: a panel about the dialogs' rest point with its three buttons.
constexpr const char* kEscMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The pause menu over the game; rectangles in 1024 x 768 units. -->
<Form Name="EscMenu" Font="menu" Rect="386 270 646 506" Color="D0203040">
  <Label  Name="LCaption" Rect="396 284 636 314" Align="center" Color="FFE0D0A0" Text="Pause"/>
  <Button Name="BContinue" Rect="421 330 611 368" Command="EscBCContinue" Text="Continue"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BOptions" Rect="421 384 611 422" Command="EscBCOptions" Text="Options"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BExit" Rect="421 438 611 476" Command="EscBCExit" Text="Main menu"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020"/>
</Form>
)";

// The quit dialog: the question and Yes / No side by side (Yes at 406 410 506 448).
constexpr const char* kExitMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The quit dialog over any screen; rectangles in 1024 x 768 units. -->
<Form Name="ExitMenu" Font="menu" Rect="366 318 666 470" Color="E0203040">
  <Label  Name="LQuestion" Rect="376 340 656 380" Align="center" Color="FFFFFFFF" Text="Quit the game?"/>
  <Button Name="BYes" Rect="406 410 506 448" Command="ExitBCYes" Text="Yes"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020"/>
  <Button Name="BNo" Rect="526 410 626 448" Command="ExitBCNo" Text="No"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
</Form>
)";

// The name entry: a caption, the edit box and Cancel / OK (OK at 526 430 626 468).
constexpr const char* kUserNameMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The new player's name entry; rectangles in 1024 x 768 units. -->
<Form Name="UserNameMenu" Font="menu" Rect="346 298 686 478" Color="E0203040">
  <Label  Name="LCaption" Rect="356 310 676 340" Align="center" Color="FFE0D0A0" Text="Enter your name"/>
  <EditBox Name="EditName" Rect="376 360 656 396" MaxChar="20" Color="FFFFFFFF" BackColor="C0101820"/>
  <Button Name="BCancel" Rect="406 430 506 468" Command="UserNBCCancel" Text="Cancel"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BOk" Rect="526 430 626 468" Command="UserNBCOk" Text="OK"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
</Form>
)";

// The profile list: the names with a delete cell per row, then OK, Cancel, New and Delete.
constexpr const char* kUserMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The profile list; rectangles in 1024 x 768 units. -->
<Form Name="UserMenu" Font="menu" Rect="326 218 706 558" Color="E0203040">
  <Label  Name="LCaption" Rect="336 228 696 258" Align="center" Color="FFE0D0A0" Text="Players"/>
  <ListBox Name="ListName" Rect="356 270 676 478" RowHeight="32" CommandDelete="UserLBDelete"
           Color="FFFFFFFF" BackColor="C0101820" ColorRowSel="C04070A0" ColorDelete="C0A04040"/>
  <Button Name="BOk" Rect="340 500 424 538" Command="UserBCOk" Text="OK"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BCancel" Rect="430 500 514 538" Command="UserBCCancel" Text="Cancel"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BCreate" Rect="520 500 604 538" Command="UserBCCreate" Text="New"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="BDelete" Rect="610 500 694 538" Command="UserBCDelete" Text="Delete"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020"/>
</Form>
)";

// The deletion confirmation: the question, the profile's name and OK / Cancel.
constexpr const char* kUserDeleteMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The confirmation of a profile deletion; rectangles in 1024 x 768 units. -->
<Form Name="UserDeleteMenu" Font="menu" Rect="346 298 686 478" Color="E0203040">
  <Label  Name="LQuestion" Rect="356 310 676 340" Align="center" Color="FFE0D0A0" Text="Delete this player?"/>
  <Label  Name="Name" Rect="356 360 676 396" Align="center" Color="FFFFFFFF"/>
  <Button Name="BOk" Rect="406 430 506 468" Command="UserDBCOk" Text="Delete"
          Color="C0603030" ColorSel="E0A04040" ColorDown="FF602020"/>
  <Button Name="BCancel" Rect="526 430 626 468" Command="UserDBCCancel" Text="Cancel"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
</Form>
)";

// The name-taken message and its OK.
constexpr const char* kUserExistMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The message that the entered name is taken; rectangles in 1024 x 768 units. -->
<Form Name="UserExistMenu" Font="menu" Rect="346 318 686 458" Color="E0203040">
  <Label  Name="LMessage" Rect="356 340 676 380" Align="center" Color="FFFFFFFF"
          Text="A player of this name exists."/>
  <Button Name="BOk" Rect="466 410 566 448" Command="UserEBCOk" Text="OK"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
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
    <Button   Name="BOk" Rect="0 0 96 34" Text="OK" Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
    <Button   Name="BClose" Rect="0 0 96 34" Text="Close" Color="C0304860" ColorSel="E04070A0"
              ColorDown="FF304860"/>
  </MessageBox>
  <DefaultProperty ButtonOk="BOk" MaxLenghtText="360" MaxLenghtTitle="300" PerenosText="1"
                   CheckText="Do not show tips again"/>
  <Text Name="HintRegion" Title="A closer look" Value="Click the glittering box on the shelf to look at it closely."/>
  <Text Name="HintPortal" Title="A way out" Value="The arch leads to the next room. Its rim lights up under the cursor."/>
  <Text Name="HintPanel" Value="Everything you find goes to the panel at the bottom of the screen."
        ButtonOk="" ButtonClose="BClose"/>
  <Arrow Width="60">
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

// Panel layout on the 1024 x 768 screen: six cells 96 apart along y 708, the strip window 228..812.
constexpr int kCells = 6;
constexpr float kFirstCellX = 280.0f, kCellPitch = 96.0f, kCellY = 708.0f;

// The game panel's models (Data/Models/game_panel.dvkm with the darkening "Alpha_ekran"), its hit area
// (.dvkt), its cell points (.dvkp), and the item-found window's models.
bool WritePanelModels(const std::filesystem::path& data)
{
    const std::filesystem::path tex = data / "Textures";
    const std::filesystem::path models = data / "Models";
    std::vector<uint8_t> black(size_t(8) * 8 * 4, 0);
    for (size_t i = 3; i < black.size(); i += 4)
        black[i] = 0xFF;
    const uint32_t wood = 0xFF3A2A1C, useWood = 0xFF26323E, gold = 0xFFC8A050, silver = 0xFFA8B4C0;
    struct SPicture
    {
        const char* file;
        int w, h;
        std::vector<uint8_t> rgba;
    };
    const SPicture pictures[] = {
        {"alpha_ekran.png", 8, 8, black},
        {"panel_back.png", 64, 12, Framed(64, 12, wood, 0xFF201810, 1)},
        {"panel_band.png", 8, 2, Framed(8, 2, gold, gold, 0)},
        {"panel_corner.png", 8, 8, Framed(8, 8, gold, 0xFF806020, 2)},
        {"panel_front.png", 156, 30, Framed(156, 30, 0, gold, 2, true)},
        {"panel_mask.png", 166, 30, Mask(166, 30, 8, wood)},
        {"use_panel_mask.png", 166, 30, Mask(166, 30, 8, useWood)},
        {"use_panel_back.png", 64, 12, Framed(64, 12, useWood, 0xFF182028, 1)},
        {"use_panel_front.png", 156, 30, Framed(156, 30, 0, silver, 2, true)},
        {"hint_dis.png", 16, 16, Framed(16, 16, 0xFF505050, 0xFF303030, 2)},
        {"hint_bar.png", 4, 16, Framed(4, 16, 0, 0xFFE0E0E0, 1, true)},
        {"hint_bar_fill.png", 2, 8, Framed(2, 8, 0xC060C0FF, 0xC060C0FF, 0)},
        {"rect_red.png", 24, 24, Framed(24, 24, 0x60401818, 0xFFC04040, 2)},
        {"rect_green.png", 24, 24, Framed(24, 24, 0x60183018, 0xFF40C040, 2)},
        {"rect_glow.png", 24, 24, Framed(24, 24, 0xA0FFE080, 0xFFFFF0A0, 3)},
        {"dirka.png", 64, 48, Framed(64, 48, 0, 0xFF100C08, 1, true)},
        {"window_shadow.png", 8, 8, Framed(8, 8, 0x80000000, 0x40000000, 1)},
    };
    for (const SPicture& p : pictures)
        if (!dvkfixture::WritePng(tex / p.file, p.w, p.h, p.rgba))
            return false;
    const auto style = [](const char* texture, const char* seting = "MT_TEXTURE_ALPHA_SMOOTH")
    {
        dvkfixture::SQuadStyle s;
        s.texture = texture;
        s.renderSeting = seting;
        return s;
    };
    dvkfixture::CModelFileBuilder panel;
    panel.AddQuad("Alpha_ekran", {-400, 0, 1424, 768}, 0.0f, style("alpha_ekran.png"))
        .AddQuad("Panel_back1", {180, 640, 844, 768}, 0.0f, style("panel_back.png"))
        .AddQuad("Panel_back2", {180, 636, 844, 644}, 0.0f, style("panel_band.png"))
        .AddQuad("Panel_back3", {180, 762, 844, 768}, 0.0f, style("panel_band.png"))
        .AddQuad("Panel_back4", {812, 648, 844, 680}, 0.0f, style("panel_corner.png"))
        .AddQuad("Panel_front", {220, 648, 844, 768}, 0.0f, style("panel_front.png"))
        .AddQuad("Alpha_rect", {180, 648, 844, 768}, 0.0f, style("panel_mask.png"))
        .AddQuad("Use_panel_back", {180, 640, 844, 768}, 0.0f, style("use_panel_back.png"))
        .AddQuad("Use_panel_front", {220, 648, 844, 768}, 0.0f, style("use_panel_front.png"))
        .AddQuad("B_hint_dis", {40, 660, 150, 748}, 0.0f, style("hint_dis.png"))
        .AddQuad("Shkala", {154, 660, 166, 748}, 0.0f, style("hint_bar.png"))
        .AddQuad("Alpha_Shkala", {156, 662, 164, 746}, 0.0f, style("hint_bar_fill.png"))
        .AddQuad("Dirka", {0, 0, 1024, 768}, 0.0f, style("dirka.png"))
        .AddQuad("Rect_red", {466, 336, 558, 432}, 0.0f, style("rect_red.png"))
        .AddQuad("Rect_green", {466, 336, 558, 432}, 0.0f, style("rect_green.png"))
        .AddQuad("Rect_red_overlay", {466, 336, 558, 432}, 0.0f, style("rect_glow.png"));
    dvkfixture::CModelFileBuilder picks;
    picks.AddPickRect("Kursor_panel_T", {0, 636, 1024, 768});
    std::vector<dvkfixture::SPoint3> cells;
    for (int i = 0; i < kCells; ++i)
        cells.push_back({kFirstCellX + kCellPitch * float(i) - 512.0f, 0.0f, 384.0f - kCellY});
    dvkfixture::CModelFileBuilder points;
    points.AddPoints("P_rect_green", cells);
    // The item-found window: its shadow, and the item's place 34 above the screen centre.
    dvkfixture::CModelFileBuilder window;
    window.AddQuad("window_shadow", {348, 168, 676, 404}, 0.0f, style("window_shadow.png"));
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
  <Button Name="B_Hint" Rect="40 660 150 748" Text="Hint" Color="E0406020" ColorSel="F060A030" ColorDown="FF304818"/>
  <Button Name="B_Book_Close" Rect="872 656 1010 696" Text="Diary"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="B_Menu" Rect="872 704 1010 744" Text="Menu"
          Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
  <Button Name="B_Find" Rect="814 684 864 732" Text="Items" Color="E0604020" ColorSel="F0906030" ColorDown="FF503018"/>
  <Button Name="B_Use" Rect="814 684 864 732" Text="Find" Color="E0204860" ColorSel="F03070A0" ColorDown="FF183850"/>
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
<Form Name="PredmetMenu" Font="menu" Rect="362 274 662 494" Color="E0283848">
  <Label Name="LCaption" Rect="372 280 652 304" Align="center" Color="FFE0D0A0" Text="You found"/>
  <Label Name="Text" Rect="372 392 652 424" Align="center" Color="FFFFFFFF"/>
  <Label Name="L_Item" Rect="548 360 578 380" Align="center" Color="FFFFFFFF"/>
  <Button Name="BOk" Rect="462 440 562 476" Text="OK" Color="C0304860" ColorSel="E04070A0" ColorDown="FF304860"/>
</Form>
)";

// The task-tip popup at the top of the screen.
constexpr const char* kZadanieMenuForm = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/guigen. The task-tip popup; rectangles in 1024 x 768 units. -->
<Form Name="ZadanieMenu" Font="menu" Rect="312 16 712 72" Color="D0203040">
  <Label Name="L_Text" Rect="322 24 702 64" Align="center" Color="FFFFFFFF"/>
</Form>
)";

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
    if (!WriteText(forms / "MainMenu.xml", kMainMenuForm) ||
        !WriteText(forms / "EscMenu.xml", kEscMenuForm) ||
        !WriteText(forms / "ExitMenu.xml", kExitMenuForm) ||
        !WriteText(forms / "UserNameMenu.xml", kUserNameMenuForm) ||
        !WriteText(forms / "UserMenu.xml", kUserMenuForm) ||
        !WriteText(forms / "UserDeleteMenu.xml", kUserDeleteMenuForm) ||
        !WriteText(forms / "UserExistMenu.xml", kUserExistMenuForm) ||
        !WriteText(forms / "HintMenu.xml", kHintMenuForm) ||
        !WriteText(forms / "GamePanel.xml", kGamePanelForm) ||
        !WriteText(forms / "PredmetMenu.xml", kPredmetMenuForm) ||
        !WriteText(forms / "ZadanieMenu.xml", kZadanieMenuForm))
    {
        std::fprintf(stderr, "guigen: can not write the menus into %s\n", forms.string().c_str());
        return 1;
    }
    std::printf("guigen: main, pause, quit and profile menus written into %s\n", forms.string().c_str());
    std::filesystem::create_directories(data / "Textures");
    std::filesystem::create_directories(data / "Models");
    if (!WritePanelModels(data))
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
