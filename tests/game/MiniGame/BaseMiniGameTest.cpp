// The mini-game base on a small test game: the end sequence of the three ways out, the hint box blocking
// input and clearing the tips flag, the win sound, loading the registry and the frame, the skip delay.
#include "MiniGameFixture.h"

#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/win32types.h>

#include <memory>

using namespace minitest;

namespace
{

// A registered object whose Load and UnLoad answer as told and count their calls.
class CLoadDouble : public dvkgame::CStaticObject3D
{
  public:
    using dvkgame::CStaticObject3D::Load;
    // The comma counts the call before answering, so a load told to fail is counted too.
    int Load(unsigned long) override { return ++mLoads, mResult; }
    using dvkgame::CStaticObject3D::UnLoad;
    int UnLoad(unsigned long) override { return mResult; }
    // 1 stands for success. A test sets it to 0 to make the registered object fail.
    int mResult = 1;
    int mLoads = 0;
};

// The common pattern of a game's Update with a board that is solved on demand.
class CTestGame : public CBaseMiniGame
{
  public:
    // mPiece is still null at this point, as its initialiser runs before this body, and Init
    // creates the object later. The registration therefore has to refer to the pointer variable
    // itself, not to an object.
    explicit CTestGame(dvkgame::CGameCore* core) : CBaseMiniGame(core)
    {
        mObjects.Register(mPiece);
        SetName(L"MiniGame99");
    }
    // The qualified call states which Release runs, since virtual dispatch in a destructor does
    // not go below this class anyway.
    ~CTestGame() override { CTestGame::Release(0); }
    int Release(int) override
    {
        mObjects.ReleaseAll();
        return 0;
    }
    // Releases before creating the piece, so calling Init again doesn't leak the old one. The
    // answer is that of LoadMenu, where 0 is success and E_FAIL a missing model.
    int Init(unsigned long flags) override
    {
        mModelFlags = flags;
        mCustomMenu = 1;
        Release(0);
        mPiece = new CLoadDouble;
        return LoadMenu(L"Data\\MiniGame\\MGButtons_5.xml");
    }
    // Resets the run but not mSolveNow, so a test that sets the flag has to clear it before the
    // next run.
    int Start() override
    {
        CBaseMiniGame::Start();
        mEnd = 0;
        mEndTime = 0.0f;
        return 0;
    }
    int Update(float dt, dvkgame::CMouseCursor* cursor) override
    {
        // Once ended, a game only advances its end timer. Neither buttons nor board are looked at
        // any more, so the result can't change while it closes.
        if (mEnd)
        {
            RunEndTimer(mEnd, mEndTime, dt);
            return 0;
        }
        // Read before UpdateBase, which updates the hint box and may change the answer. The whole
        // frame then uses one decision, and a click that closes the hint can't also reach the
        // board.
        const bool input = InputAllowed();
        UpdateBase(dt, cursor);
        if (input)
            HandleButtons();
        if (input && mSolveNow)
            mEnd = mWon = 1;
        if (input && Pressed(0))
            ++mBoardClicks;
        // Opening goes on even while the hint blocks the input. It is left out only in the frame
        // in which the game ends.
        if (!mEnd)
            OpenAnim(dt);
        return 0;
    }
    // The rules for finishing, cancelling and skipping live in the base. Each game passes in its
    // own end flag and timer, and the last two change them.
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    CLoadDouble* Piece() { return static_cast<CLoadDouble*>(mPiece); }
    dvkgame::CGUIForm* Form() { return mForm.get(); }
    dvkgame::CGUIBaseObject* OkButton() { return mOkButton; }
    float CloseProgress() const { return mCloseProgress; }
    float OpenProgress() const { return mOpenProgress; }
    float SkipTime() const { return mSkipTime; }
    bool HasFrame() const { return mAlphaEkran && mAlphaEkran2 && mAlpha && mShadowWoodWindow; }

    dvkgame::CStaticObject3D* mPiece = nullptr;
    int mEnd = 0;
    float mEndTime = 0.0f;
    bool mSolveNow = false;
    int mBoardClicks = 0;
};

class BaseMiniGame : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        // Init reports success as 0 and Load as 1. A fatal failure in SetUp keeps the test body
        // from running.
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Load(3), 1);
        mGame.Start();
    }
    // Screen centres of the buttons of the generated form.
    static constexpr float kCancel[2] = {94, 731}, kOk[2] = {930, 731};

    CTestGame mGame{&mCore};
};

// The three ways out differ only in the won flag and in where the end timer starts, so a skip
// closes sooner than a solved board and a cancel soonest.
TEST_F(BaseMiniGame, TheThreeWaysOutEndWithTheirTimersAndFinishOnlyPastThreeSecondsAndAClosedFade)
{
    struct SCase
    {
        const char* way;
        int won;
        float startTime;
    } cases[] = {{"solved", 1, 0.0f}, {"skip", 1, 1.5f}, {"cancel", 0, 2.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.way);
        mGame.Start();
        EXPECT_FLOAT_EQ(mGame.OpenProgress(), 0.0f); // every start opens again
        Frames(mGame, 30);
        EXPECT_FLOAT_EQ(mGame.OpenProgress(), 1.0f);
        const std::string way = c.way;
        if (way == "solved")
        {
            mGame.mSolveNow = true;
            Frames(mGame, 1);
            // Start does not clear this flag, so leaving it set would solve the next run in its
            // first frame.
            mGame.mSolveNow = false;
        }
        else
            ClickAt(mGame, way == "skip" ? kOk[0] : kCancel[0], kOk[1]);
        ASSERT_EQ(mGame.mEnd, 1);
        EXPECT_EQ(mGame.IsWon(), c.won == 1);
        EXPECT_FLOAT_EQ(mGame.mEndTime, c.startTime);

        // Closing starts once the end timer passes 2 s, and takes one more second.
        const int before = int(std::ceil((2.0f - c.startTime) / 0.25f));
        for (int i = 0; i < before; ++i)
            mGame.Update(0.25f, &mCursor);
        EXPECT_FLOAT_EQ(mGame.CloseProgress(), 0.0f);
        int frames = 0;
        // The limit keeps a game that never finishes from hanging the test. Five updates are
        // enough: the timer reaches 3.25 and the close progress 1.25.
        while (!mGame.IsFinished() && frames < 100)
        {
            mGame.Update(0.25f, &mCursor);
            ++frames;
        }
        EXPECT_TRUE(mGame.IsFinished());
        EXPECT_GT(mGame.mEndTime, 3.0f);
        EXPECT_GT(mGame.CloseProgress(), 1.0f);
    }
}

TEST_F(BaseMiniGame, FinishedOnlyStrictlyPastThreeSecondsAndAFullClose)
{
    mGame.mEnd = 1;
    mGame.mEndTime = 2.5f;
    mGame.Update(0.5f, &mCursor); // end timer exactly 3.0, close progress 0.5
    EXPECT_FALSE(mGame.IsFinished());
    mGame.Update(0.5f, &mCursor); // 3.5 and exactly 1.0
    EXPECT_FLOAT_EQ(mGame.CloseProgress(), 1.0f);
    EXPECT_FALSE(mGame.IsFinished());
    // The timer was already past three seconds, so it is the close progress going from 1.0 to 1.01
    // that finishes the game.
    mGame.Update(0.01f, &mCursor);
    EXPECT_TRUE(mGame.IsFinished());
}

TEST_F(BaseMiniGame, WhileTheHintShowsNeitherBoardNorButtonsTakeInput)
{
    mHint.mShown = true;
    ClickAt(mGame, kCancel[0], kCancel[1]);
    ClickAt(mGame, kOk[0], kOk[1]);
    PressAt(mGame, 500, 300);
    EXPECT_EQ(mGame.mEnd, 0);
    EXPECT_EQ(mGame.mBoardClicks, 0);
    mHint.mShown = false;
    // The same press as before now counts, which shows that it was the hint and not the position
    // that blocked it.
    PressAt(mGame, 500, 300);
    EXPECT_EQ(mGame.mBoardClicks, 1);
}

// An update clears the flag only when the hint reports both closed (0x80) and ticked (0x20),
// together 0xA0. Cancel and Skip end the game without waiting for that report, so they read the
// check box itself.
TEST_F(BaseMiniGame, TheTickedCheckBoxClearsTheTipsFlagThroughUpdateAndThroughCancelAndSkip)
{
    struct SCase
    {
        const char* way;
        int updateResult;
        int check;
        int tips;
    } cases[] = {{"update closed ticked", 0xA0, 0, 0},
                 {"update closed", 0x80, 0, 1},
                 {"update open ticked", 0x20, 0, 1},
                 {"cancel ticked", 0, 1, 0},
                 {"skip ticked", 0, 1, 0},
                 {"cancel", 0, 0, 1}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.way);
        gCurrentUser.mTips = 1;
        mGame.Start();
        mHint.mUpdateResult = c.updateResult;
        mHint.mCheck = c.check;
        const std::string way = c.way;
        // Searching backwards from position 0 tests for a prefix, so this matches both cancel
        // rows.
        if (way.rfind("cancel", 0) == 0)
            EXPECT_EQ(mGame.Cancel(), 1);
        else if (way.rfind("skip", 0) == 0)
            EXPECT_EQ(mGame.Skip(), 1);
        else
            Frames(mGame, 1);
        EXPECT_EQ(gCurrentUser.mTips, c.tips);
    }
}

TEST_F(BaseMiniGame, TheWinSoundPlaysOncePerRunWhicheverOfUpdateAndRenderComesFirst)
{
    mGame.mSolveNow = true;
    Frames(mGame, 1); // solved in this frame: the sound comes with the next update or render
    mGame.mSolveNow = false;
    mGame.RenderBase();
    mGame.UpdateBase(0.05f, &mCursor);
    mGame.RenderBase();
    // Three calls could have played the sound, but only the first of them does.
    EXPECT_EQ(mSound.Count(L"Minigame_Win"), 1);

    mGame.Start(); // a new run, skipped this time
    EXPECT_EQ(mGame.Skip(), 1);
    mGame.UpdateBase(0.05f, &mCursor);
    mGame.RenderBase();
    // The count runs over the whole test, so 2 means one sound for each run. Start has made the
    // sound available again.
    EXPECT_EQ(mSound.Count(L"Minigame_Win"), 2);
}

TEST_F(BaseMiniGame, AFailingRegisteredObjectFailsTheLoadBeforeTheFrame)
{
    mGame.Piece()->mResult = 0;
    EXPECT_EQ(mGame.Load(3), 0);
    EXPECT_EQ(LogCount(L"failed texture load"), 1);
    mGame.Piece()->mResult = 1;
    // A failed load leaves the game usable, and the same call succeeds once the object does.
    EXPECT_EQ(mGame.Load(3), 1);
}

TEST_F(BaseMiniGame, AMissingFrameModelFailsTheMenuAndStopsThere)
{
    // Without the model folder the first frame model is missing.
    mCore.GetFileSystem()->Release();
    // A game of its own is needed, because the one in the fixture has already loaded its frame.
    CTestGame game(&mCore);
    EXPECT_EQ(game.Init(8), E_FAIL);
    EXPECT_EQ(LogCount(L"minigame fail load model Alpha_ekran"), 1);
    // The second model is never tried, so one missing folder gives one log line.
    EXPECT_EQ(LogCount(L"minigame fail load model Alpha_ekran2"), 0);
    EXPECT_FALSE(game.HasFrame());
}

// The jump needs more than 56 s: 56.0 stays, 56.5 becomes 59. Then 59.9 still leaves OK disabled
// and 60.1 enables it.
TEST_F(BaseMiniGame, TheArmedSkipDelayJumpsFromFiftySixToFiftyNineAndEnablesOkAfterSixty)
{
    ASSERT_NE(mGame.OkButton(), nullptr);
    mGame.ArmSkipTimer();
    EXPECT_EQ(mGame.OkButton()->GetEnable(), 0);
    // While the delay runs, Skip refuses with 0 and the game goes on.
    EXPECT_EQ(mGame.Skip(), 0);
    for (int i = 0; i < 56; ++i)
        mGame.UpdateBase(1.0f, &mCursor);
    EXPECT_FLOAT_EQ(mGame.SkipTime(), 56.0f);
    mGame.UpdateBase(0.5f, &mCursor);
    EXPECT_FLOAT_EQ(mGame.SkipTime(), 59.0f);
    mGame.UpdateBase(0.9f, &mCursor);
    EXPECT_EQ(mGame.OkButton()->GetEnable(), 0);
    mGame.UpdateBase(0.2f, &mCursor);
    EXPECT_EQ(mGame.OkButton()->GetEnable(), 1);
    EXPECT_EQ(mGame.Skip(), 1);
    EXPECT_TRUE(mGame.IsWon());
}

TEST(MiniGameHelpers, EaseAndScale)
{
    EXPECT_FLOAT_EQ(EaseInOut(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EaseInOut(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseInOut(1.0f), 1.0f);
    // The curve is half a cosine wave: (1 - cos(pi / 4)) / 2 = 0.1464466.
    EXPECT_NEAR(EaseInOut(0.25f), 0.1464466f, 1e-6f);
    dvkmath::Vec3f v{1, -2, 3};
    // The vector is scaled in place and the same object is returned, so the caller's value
    // changes.
    EXPECT_EQ(&Vec3Scale(v, 2.0f), &v);
    EXPECT_EQ(v, (dvkmath::Vec3f{2, -4, 6}));
}

} // namespace
