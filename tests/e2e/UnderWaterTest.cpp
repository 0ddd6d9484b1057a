// Under water (Back_029_PodVodoj, reached from the hall through the hatch room): the player drags the
// first weight down to the disk level with the mouse; the weights it is linked to go with it, the others
// stay, and the profile keeps every height after the quit.
#include "EpisodePlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace dvktest;

constexpr const char* kVase = "280 385";
constexpr const char* kDoor = "100 300";
constexpr const char* kArchToHall = "95 365";
constexpr const char* kDoorToHatchRoom = "740 280";
constexpr const char* kWayDown = "955 300";
// Weight 1 stands in the column at screen x 212, drawn 70 units above the disk level (screen y 384).
constexpr int kWeightX = 212;
constexpr int kWeightY = 384 - 70;
constexpr int kDiskY = 384;

// Holds weight 1 by its middle and brings it down to the disk level in small steps.
std::string DragTheFirstWeightDown()
{
    std::string script = "5 move " + std::to_string(kWeightX) + " " + std::to_string(kWeightY) + "\n";
    script += "10 down left " + std::to_string(kWeightX) + " " + std::to_string(kWeightY) + "\n";
    int frame = 12;
    for (int y = kWeightY + 10; y < kDiskY; y += 10, frame += 2)
        script +=
            std::to_string(frame) + " move " + std::to_string(kWeightX) + " " + std::to_string(y) + "\n";
    script +=
        std::to_string(frame + 2) + " move " + std::to_string(kWeightX) + " " + std::to_string(kDiskY) + "\n";
    script += std::to_string(frame + 6) + " up left\n";
    return script;
}

bool WeightsIdle()
{
    return IdleIn(L"Back_029_PodVodoj.xml");
}

TEST_F(EpisodeRun, TheFirstWeightDraggedDownCarriesItsLinkedWeightsAndTheProfileKeepsTheHeights)
{
    AddProfile(L"Tester");
    SPhase drag{WeightsIdle, DragTheFirstWeightDown()};
    drag.screenshot = "under_water.png";
    drag.screenshotAt = 20; // the weights on their way down
    SPhase quit{WeightsIdle, kQuitAsPlayer};
    quit.playerQuits = true;
    const std::vector<SPhase> phases = {
        {[] { return InLevel(L"Back_001.xml"); },
         std::string("5 click left ") + kVase + "\n40 click left " + kDoor + "\n"},
        {[] { return IdleIn(L"Back_002.xml"); }, std::string("5 click left ") + kArchToHall + "\n"},
        {[] { return IdleIn(L"Back_012.xml"); }, std::string("5 click left ") + kDoorToHatchRoom + "\n"},
        {[] { return IdleIn(L"Back_029.xml"); }, std::string("5 click left ") + kWayDown + "\n"},
        drag,
        quit,
    };
    ASSERT_EQ(Play(phases, "0.02"), 0) << Log();
    EXPECT_GT(fs::file_size(mTemp.Path() / "under_water.png"), 0u);
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    // Weight 1 (link order 3) carries weights 2 and 5 (orders 1 and 2) by its 70 units; 3 and 4 stay.
    SUserInfo saved = Profile(L"Tester");
    const float start[5] = {70.0f, 100.0f, -170.0f, -30.0f, -50.0f};
    const float moved[5] = {-70.0f, -70.0f, 0.0f, 0.0f, -70.0f};
    for (int i = 0; i < 5; ++i)
    {
        const std::wstring weight = L"S_girya_0" + std::to_wstring(i + 1);
        float z = 1000.0f;
        ASSERT_TRUE(saved.GetObjectFloat(L"Back_029_PodVodoj.xml", weight.c_str(), L"", &z)) << i;
        EXPECT_NEAR(z, start[i] + moved[i], 3.0f) << i;
    }
}

} // namespace
