// The dripping cellar off the hall, Back_019: water drips from six cracks of a ceiling beam onto six floor
// spots, four of them with a jug that takes the water; at the two empty spots it splashes. The level draws
// the drops and splashes from the drip points of Back_019.DVKP with the sprite psKaplya in the place of
// A_Kaplya.
#include "DemoScene.h"

#include <dvkfixture/Canvas.h>
#include <dvkfixture/Shape.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{

constexpr int kStreams = 6;
constexpr float kFirstX = 232.0f; // screen X of stream 1
constexpr float kStreamGap = 120.0f;
constexpr float kDripY = 165.0f;  // screen Y of the cracks, just under the beam
constexpr float kFloorY = 585.0f; // screen Y of the floor spots, near the jugs' feet

float StreamX(int i)
{
    return kFirstX + kStreamGap * float(i - 1);
}

// The world point of a screen point at a height.
dvkfixture::SPoint3 World(float x, float y, float height)
{
    return {x - 512.0f, height, 384.0f - y};
}

SDemoScene Cellar()
{
    SDemoScene scene{"Level", "Back_019", {}, "", "", ""};
    scene.objects.push_back({"Back_019_fon", "", {0, 0, 1024, 768}, 0.0f, 0xFF2A3A40});
    scene.objects.push_back({"S_Balka", "", {150, 110, 900, 162}, 1.0f, 0xFF5A4632});
    static const char* const kJugs[kStreams] = {"S_Kuvshin1", "S_Kuvshin2", "S_Kuvshin3",
                                                "S_Kuvshin4", "S_Kuvshin5", "S_Kuvshin6"};
    static const uint32_t kGlaze[kStreams] = {0xFFB0603A, 0xFF8A6A4A, 0xFF4A7A9A,
                                              0xFFA08050, 0xFF6A8A5A, 0xFF9A5A4A};
    // Only its place in the drawing order, behind the jugs: the level draws the drops there.
    scene.objects.push_back({"A_Kaplya", "", {0, 0, 4, 4}, 8.0f, 0x00FFFFFF});
    for (int i = 1; i <= kStreams; ++i)
    {
        const float x = StreamX(i);
        scene.objects.push_back({kJugs[i - 1], "", {x - 34, 500, x + 34, 600}, 3.0f, kGlaze[i - 1]});
    }
    scene.objects.push_back({"DoorBack", "T_DoorBack", {0, 470, 100, 630}, 2.0f, 0xFF2A2A2A});
    scene.info = "    <portal>\n"
                 "      <Object Name=\"DoorBack\" ind=\"9\"/>\n"
                 "    </portal>\n";
    return scene;
}

// Each stream's crack and its floor spot straight below it.
bool WriteDripPoints(const std::filesystem::path& data)
{
    dvkfixture::CModelFileBuilder points;
    for (int i = 1; i <= kStreams; ++i)
    {
        const float x = StreamX(i);
        points.AddPoints("P_KapliStart" + std::to_string(i), {World(x, kDripY, 10.0f)});
        points.AddPoints("P_KapliEnd" + std::to_string(i), {World(x, kFloorY, 10.0f)});
    }
    return points.Write(data / "Models" / "Back_019.DVKP");
}

// A drop: a soft white streak, brightest at its lower end (the level tints it grey and half clear).
bool WriteDropSprite(const std::filesystem::path& data)
{
    dvkfixture::CCanvas drop(8, 32);
    drop.FillAll(
        [](float x, float y)
        {
            const float across = 1.0f - std::abs(x - 4.0f) / 4.0f;
            const float along = y / 32.0f;
            return dvkfixture::SColour{1.0f, 1.0f, 1.0f, across * across * (0.25f + 0.75f * along)};
        });
    drop.Fill(dvkfixture::CShape::Ellipse(4, 27, 3.5f, 4.5f), dvkfixture::FromArgb(0xF0FFFFFF));
    return drop.WritePng(data / "Textures" / "psKaplya.png");
}

} // namespace

const SDemoScene& DrippingCellarScene()
{
    static const SDemoScene scene = Cellar();
    return scene;
}

bool WriteDripFiles(const std::filesystem::path& data)
{
    const bool ok = WriteDripPoints(data) && WriteDropSprite(data);
    std::printf("%s the cellar's drip points and drop\n", ok ? "wrote" : "FAILED");
    return ok;
}
