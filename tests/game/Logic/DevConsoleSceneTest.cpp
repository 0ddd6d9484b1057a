// A developer line handed to the episode while a level plays reaches that level's scene commands.
#include "EpisodDoubles.h"

namespace
{

using namespace episodtest;

class DevConsoleScene : public EpisodTest
{
  protected:
    void SetUp() override
    {
        EpisodTest::SetUp();
        StartInA();
        gDeveloperHideMode = 0;
    }
    void TearDown() override
    {
        gDeveloperHideMode = 0;
        EpisodTest::TearDown();
    }
};

TEST_F(DevConsoleScene, TheCurrentLevelTakesItsCommandsAndDeclinesOthers)
{
    ASSERT_EQ(mEpisod->GetCurrentBack(), mA);
    EXPECT_EQ(mEpisod->RunDeveloperCommandLine({L"Hide", L"extra"}), 1);
    EXPECT_EQ(gDeveloperHideMode, 1);
    EXPECT_EQ(mEpisod->RunDeveloperCommandLine({L"next"}), 0); // left to the console's table
    EXPECT_EQ(gDeveloperHideMode, 1);
    EXPECT_EQ(mEpisod->RunDeveloperCommandLine({}), 0);
}

} // namespace
