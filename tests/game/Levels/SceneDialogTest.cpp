// A scene plays the demo dialog with the real dialog player: clicks move it on until the scene raises
// "end_" and the dialog's name.
#include "Personages/DialogPersonag.h"
#include "RepoPaths.h"
#include "SceneDoubles2.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/GameCore.h>

#include <InputFeed.h>
#include <TempDir.h>

using namespace scene2test;

namespace
{

class SceneDialog : public Scene2Fixture
{
  protected:
    void SetUp() override
    {
        Scene2Fixture::SetUp();
        mBack.Attach(&mEpisode);
        mCore.GetInput()->Init(nullptr);
        mCore.GetInput()->Acquire();
        ASSERT_EQ(mPlayer.LoadDialogLogic(L"Data\\Dialogi\\GDialogsLogic.xml"), 0);
        gDialogPersonag = &mPlayer;
    }
    void Button(bool down) { dvktest::InputFeed(*mCore.GetInput()).Button(down, 0, 0); }
    // One frame of the scene's dialog state, with a click in it when asked.
    void Frame(bool click)
    {
        if (click)
            Button(true);
        mCore.GetInput()->Update();
        mBack.UpdateDialogState(0.05f, nullptr);
        if (click)
            Button(false);
        mCore.GetInput()->Update();
    }

    dvktest::ScopedCwd mCwd{dvktest::RepoRoot()};
    dvkgame::CGameCore mCore;
    CDialogPersonag mPlayer{&mCore};
};

TEST_F(SceneDialog, ClicksPlayTheDemoDialogToItsEnd)
{
    mBack.QueueDialog(L"Demo", 0);
    int frame = 0;
    // A click once a second until the scene reports the end; the dialog is between two characters, so
    // both portraits slide in on the way.
    bool slidIn[CDialogPersonag::kPortraits] = {};
    for (; frame < 400 && mBack.mEvents.empty(); ++frame)
    {
        Frame(frame % 20 == 19);
        for (int side = 0; side < CDialogPersonag::kPortraits; ++side)
            if (const CBasePersonag* portrait = mPlayer.GetPortrait(side))
                slidIn[side] = slidIn[side] || (portrait->GetMove() == 1 && portrait->GetCharacter() >= 0);
    }
    EXPECT_TRUE(slidIn[0]) << "the right portrait";
    EXPECT_TRUE(slidIn[1]) << "the left portrait";
    EXPECT_EQ(mBack.mEvents, (Calls{L"end_Demo Run"}));
    EXPECT_GT(frame, 20); // the slides, the engine dialog's lines and the pause took their time
    EXPECT_TRUE(mBack.IsIdle());
}

TEST_F(SceneDialog, ANameThatPlaysNothingEndsAtTheNextFrame)
{
    mBack.QueueDialog(L"s5_", 0);
    Frame(false);
    EXPECT_EQ(mBack.mEvents, (Calls{L"end_s5_ Run"}));
}

} // namespace
