// Mini-game 37, the keypad code lock (minigame_Kod_Zamok_FS.DVKM, MG37ButtonsMenu.xml): the steel door
// with its display window and keypad panel, the display's digits and dash at place 0 (the game copies
// them 60 to the right for each further place), the signal lamp and the keypad form, and the keys that
// type the code of MiniGame/LockCodes.h.
//
// Layout: display place i at the screen point (392 + 60 i, 190); the lamp at (730, 190); the keys 80 x 64
// in four rows from y 288: 1-9 in three columns at x 412, 512, 612, then red, 0 and green.
#include "MiniGen.h"

#include <MiniGame/LockCodes.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace minigen
{
namespace
{

constexpr std::array<int, 5> kCode = lockcodes::kKeypadCode;
constexpr float kPlaceX = 392.0f, kPlaceY = 190.0f, kLampX = 730.0f, kLampY = 190.0f;

SScreenRect KeyRect(int column, int row)
{
    const float x = 412.0f + 100.0f * float(column), y = 320.0f + 84.0f * float(row);
    return Around(x, y, 40, 32);
}

SClick KeyCentre(int column, int row)
{
    const SScreenRect r = KeyRect(column, row);
    return {(r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f};
}

// The key of a digit: 1-9 row by row, 0 under 8.
SClick DigitKey(int digit)
{
    return digit == 0 ? KeyCentre(1, 3) : KeyCentre((digit - 1) % 3, (digit - 1) / 3);
}

std::string Rect(const SScreenRect& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g %g %g %g", double(r.left), double(r.top), double(r.right),
                  double(r.bottom));
    return text;
}

// The door at half resolution: brushed steel, bolts in the corners, the dark display window and the
// recessed keypad panel.
uint32_t DoorPixel(int x, int y)
{
    const float px = float(x) * 2.0f, py = float(y) * 2.0f;
    if (px > 340 && px < 684 && py > 140 && py < 240)
        return px < 346 || px > 678 || py < 146 || py > 234 ? 0xFF202020u : 0xFF0C1A10u; // display window
    if (std::hypot(px - kLampX, py - kLampY) < 34.0f)
        return 0xFF303030u;
    if (px > 350 && px < 674 && py > 270 && py < 610)
        return px < 356 || px > 668 || py < 276 || py > 604 ? 0xFF505860u : 0xFF2C3034u; // keypad panel
    for (const float bx : {90.0f, 934.0f})
        for (const float by : {90.0f, 678.0f})
            if (std::hypot(px - bx, py - by) < 14.0f)
                return 0xFF9098A0u;
    const uint32_t brush = (uint32_t(y * 7 + (x >> 4)) * 2654435761u) >> 29;
    return 0xFF60686Eu + 0x00010101u * brush;
}

void WriteKeypadForm()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<!-- Written by tools/minigen: the keypad of mini-game 37. -->\n"
                      "<Form Name=\"MG37ButtonsMenu\" Font=\"menu\" Rect=\"0 0 1024 768\">\n";
    for (int d = 0; d <= 9; ++d)
    {
        const SClick c = DigitKey(d);
        xml += "  <Button Name=\"B_" + std::to_string(d) + "\" Rect=\"" + Rect(Around(c.x, c.y, 40, 32)) +
               "\" Text=\"" + std::to_string(d) +
               "\"\n          Color=\"E0484C50\" ColorSel=\"F0686C72\" ColorDown=\"FF282A2C\"/>\n";
    }
    xml += "  <Button Name=\"ButtonRed\" Rect=\"" + Rect(KeyRect(0, 3)) +
           "\" Text=\"C\"\n          Color=\"E0902020\" ColorSel=\"F0C03030\" ColorDown=\"FF601010\"/>\n";
    xml += "  <Button Name=\"ButtonGreen\" Rect=\"" + Rect(KeyRect(2, 3)) +
           "\" Text=\"OK\"\n          Color=\"E0207030\" ColorSel=\"F030A040\" ColorDown=\"FF104818\"/>\n";
    WriteText(gData / "MiniGame" / "MG37ButtonsMenu.xml", xml + "</Form>\n");
}

} // namespace

void WriteGame37()
{
    CModelFileBuilder models;
    models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Textured(Picture("mg37_fon", 512, 384, DoorPixel)));
    const SScreenRect place = Around(kPlaceX, kPlaceY, 24, 36);
    for (int d = 0; d <= 9; ++d)
        models.AddQuad(std::to_string(d), place, 0,
                       Textured(Picture("mg37_" + std::to_string(d), 48, 72,
                                        [d](int x, int y)
                                        {
                                            const float u = (float(x) + 0.5f) / 48.0f,
                                                        v = (float(y) + 0.5f) / 72.0f;
                                            return SegmentDigit(d, u, v, 0.17f) ? 0xFF60FF80u : 0x00000000u;
                                        })));
    models.AddQuad("Minus", place, 0,
                   Textured(Picture("mg37_minus", 48, 72,
                                    [](int x, int y) {
                                        return x > 8 && x < 40 && y > 32 && y < 40 ? 0xFF60FF80u
                                                                                   : 0x00000000u;
                                    })));
    const float lampR = 26.0f;
    models.AddQuad("lampochka_fon", Around(kLampX, kLampY, lampR, lampR), 0,
                   Disc("mg37_lamp_fon", lampR, 0xFF402828u, 0xFF707070u));
    auto glow = [&](const char* name, uint32_t rgb)
    {
        return Textured(Picture(name, int(2 * lampR), int(2 * lampR),
                                [=](int x, int y)
                                {
                                    const float r =
                                        std::hypot(float(x) + 0.5f - lampR, float(y) + 0.5f - lampR);
                                    if (r > lampR - 3.0f)
                                        return 0x00000000u;
                                    const uint32_t a = uint32_t(255.0f * (1.0f - 0.5f * r / lampR));
                                    return (a << 24) | rgb;
                                }));
    };
    models.AddQuad("lampochka_red", Around(kLampX, kLampY, lampR, lampR), 0,
                   glow("mg37_lamp_red", 0xFF3020u));
    models.AddQuad("lampochka_green", Around(kLampX, kLampY, lampR, lampR), 0,
                   glow("mg37_lamp_green", 0x30FF40u));
    models.AddQuad("lampochka_blik", Around(kLampX - 8, kLampY - 9, 8, 6), 0, Colour(0x90FFFFFFu));
    WriteModels(models, "minigame_Kod_Zamok_FS.DVKM");
    WriteKeypadForm();

    // The five digits, then the green key; a key acts on the frame it goes down.
    std::vector<SClick> clicks;
    for (const int d : kCode)
        clicks.push_back(DigitKey(d));
    clicks.push_back(KeyCentre(2, 3));
    WriteScript("MiniGame37", clicks, 10, 6);
}

} // namespace minigen
