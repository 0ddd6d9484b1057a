// Mini-game 25 on the generated board: a box takes one culture and a culture one box, a refused drop in
// the row of boxes stays in the hand while one above it flies home, the closed door takes the click, an
// item flying home cannot be taken, and nothing is taken after the win.
#include "MiniGame/MiniGame25.h"

#include "PlayHarness.h"

#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

#include <InputFeed.h>

using namespace minitest;

namespace
{

class MiniGame25Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    void OpenDoor()
    {
        PressOn(mGame, mGame.GetDoor().mPick->GetPosition3D());
        Frames(mGame, 8);
    }
    // The screen point 80 above box b's drop point (within its reach, in the row of boxes).
    SScreen AboveBox(int b) const
    {
        const CMiniGame25::SBox& slot = mGame.GetBoxSlot(b);
        return ScreenOf({slot.x, 0.0f, slot.z + 80.0f});
    }
    void Take(int i) { PressOn(mGame, mGame.GetThing(i).mPosition); }
    void DropAt(SScreen at)
    {
        MoveTo(at.x, at.y);
        Frames(mGame, 1);
        PressAt(mGame, at);
        Frames(mGame, 2);
    }

    CMiniGame25 mGame{&mCore};
};

TEST_F(MiniGame25Test, ABoxTakesOneCultureAndACultureOneBox)
{
    OpenDoor();
    // Asian item 0 gives box 0 its culture.
    Take(0);
    DropAt(AboveBox(0));
    ASSERT_TRUE(mGame.GetThing(0).mPlaced);
    EXPECT_EQ(mGame.GetBoxSlot(0).mGroup, 0);
    struct SCase
    {
        const char* name;
        int item, box;
    } refused[] = {
        {"another culture into box 0", 4, 0},
        {"the Asian culture into another box", 1, 1},
    };
    for (const SCase& c : refused)
    {
        Take(c.item);
        ASSERT_TRUE(mGame.IsHolding()) << c.name;
        DropAt(AboveBox(c.box));
        EXPECT_FALSE(mGame.GetThing(c.item).mPlaced) << c.name;
        EXPECT_TRUE(mGame.IsHolding()) << c.name << ": stays in the hand in the row of boxes";
        dvktest::InputFeed mouse(*gInputSystem);
        mouse.Button(true, 500, 300, 1); // the right button sends it home
        Frames(mGame, 1);
        mouse.Button(false, 500, 300, 1);
        Frames(mGame, 2);
        EXPECT_FALSE(mGame.IsHolding()) << c.name;
    }
    // The same culture joins its box; a refused drop above the row flies home.
    Take(1);
    DropAt(AboveBox(0));
    EXPECT_TRUE(mGame.GetThing(1).mPlaced);
    Take(4);
    DropAt({512, 300});
    EXPECT_FALSE(mGame.IsHolding());
    EXPECT_EQ(mGame.GetThing(4).mPosition, mGame.GetThing(4).mHome);
    EXPECT_EQ(Sounds().Count(L"25_PA_Box"), 2);
}

TEST_F(MiniGame25Test, TheClosedDoorTakesTheClickAndAFlyingItemCannotBeTaken)
{
    const dvkmath::Vec3f item = mGame.GetThing(5).mPosition; // behind the door
    PressOn(mGame, item);
    EXPECT_FALSE(mGame.IsHolding());
    EXPECT_GT(mGame.GetDoorFade(), 0.0f);
    EXPECT_EQ(Sounds().Count(L"25_WO_Dver_open"), 1);
    Frames(mGame, 8);
    EXPECT_LE(mGame.GetDoor().mModel->GetMesh().GetAlphaAll(), 0.0f);
    // Taken, let go above the boxes: it flies home and cannot be caught on the way.
    Take(5);
    ASSERT_TRUE(mGame.IsHolding());
    PressAt(mGame, {512, 500});
    ASSERT_GT(mGame.GetThing(5).mMoveProgress, 0.0f);
    PressOn(mGame, mGame.GetThing(5).mHome);
    EXPECT_FALSE(mGame.IsHolding());
    Frames(mGame, 2);
    Take(5);
    EXPECT_TRUE(mGame.IsHolding());
}

TEST_F(MiniGame25Test, AfterTheWinNothingCanBeTaken)
{
    PlayScript(mGame, "MiniGame25", 0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 10));
    for (int b = 0; b < CMiniGame25::kBoxes; ++b)
        EXPECT_EQ(mGame.GetBoxSlot(b).mGroup, b);
    Frames(mGame, 2); // the last item lands
    PressOn(mGame, mGame.GetThing(0).mPosition);
    for (int i = 0; i < CMiniGame25::kThings; ++i)
        EXPECT_FALSE(mGame.GetThing(i).mHeld) << i;
    EXPECT_EQ(Sounds().Count(L"25_NE_Take_1"), 16);
}

} // namespace
