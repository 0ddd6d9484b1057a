// The built game on the generated data plays the story's opening cut-scene from its step to its end, and
// a second start skips it with a click on the overlay's skip button; the story goes on in the first room
// either way.
#include "AppGlobals.h"
#include "GameRunTest.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <plat/fs.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

namespace fs = std::filesystem;

constexpr const char* kErrorRow = "<tr class=\"Error\"";
// The main menu's Play button, pressed once the menu's intro is over.
constexpr const char* kPlay = "150 click left 905 489\n";

class RolikRun : public dvktest::GameRunTest
{
  protected:
    RolikRun()
    {
        gSaveRoot = plat::Utf8ToWide(SaveRoot().string());
        CUserManager users;
        users.Load();
        SUserInfo user;
        user.mName = L"Tester";
        users.SaveUser(user);
    }
    ~RolikRun() override { gSaveRoot.clear(); }

    SUserInfo Saved() const
    {
        CUserManager users;
        users.Load();
        SUserInfo found;
        EXPECT_GE(users.FindUser(L"Tester", found), 0);
        return found;
    }

    // Runs the game with an input script at 0.05 s a frame.
    int Play(const std::string& script, const std::string& aids)
    {
        return Run("--fixed-dt 0.05 --input '" + WriteInput(script).string() + "' " + aids);
    }
    // A screenshot that shows a picture rather than one flat colour compresses to tens of kilobytes.
    bool IsPicture(const std::string& name) const
    {
        const fs::path shot = mGame / name;
        return fs::exists(shot) && fs::file_size(shot) > 30000;
    }
};

TEST_F(RolikRun, TheOpeningPlaysFromItsStepToItsEndAndTheStoryGoesOn)
{
    // Play at frame 150; the opening runs about 11 s (220 frames), the first room follows.
    ASSERT_EQ(Play(kPlay, "--frames 460 --screenshot-at 200 fade.png --screenshot-at 240 moth.png "
                          "--screenshot-at 300 lantern.png --screenshot-at 360 memories.png "
                          "--screenshot-at 450 room.png"),
              0)
        << Output();
    const std::string log = Log();
    EXPECT_EQ(log.find(kErrorRow), std::string::npos) << log;
    for (const char* shot : {"moth.png", "lantern.png", "memories.png", "room.png"})
        EXPECT_TRUE(IsPicture(shot)) << shot;
    const SUserInfo saved = Saved();
    EXPECT_EQ(saved.mSeenRoliki, std::vector<std::wstring>{L"Intro"});
    EXPECT_NE(saved.mStepName, L"Rolik_Intro"); // the story went on
    EXPECT_EQ(saved.mEpisodName, L"E01");
}

TEST_F(RolikRun, AClickOnTheSkipButtonEndsTheOpeningEarly)
{
    // The skip button (880 716 1000 752) two seconds into the opening; half a second of fade later the
    // first room is up, long before the opening's own end.
    ASSERT_EQ(
        Play(std::string(kPlay) + "200 click left 940 734\n", "--frames 260 --screenshot-at 255 room.png"), 0)
        << Output();
    const std::string log = Log();
    EXPECT_EQ(log.find(kErrorRow), std::string::npos) << log;
    EXPECT_TRUE(IsPicture("room.png"));
    const SUserInfo saved = Saved();
    EXPECT_EQ(saved.mSeenRoliki, std::vector<std::wstring>{L"Intro"});
    EXPECT_NE(saved.mStepName, L"Rolik_Intro");
}

} // namespace
