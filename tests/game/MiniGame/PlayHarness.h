// The play harness of the mini-game tests (docs/minigames.md): the fixture's helpers made public for the
// rows of the shared convention table, screen points of play-plane points, a frame loop that runs until
// a condition, and the row record each game fills in MiniGameConventionsTest.cpp.
#pragma once

#include "MiniGame/PointGrid.h"
#include "MiniGameFixture.h"

#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace minitest
{

// The 1024 x 768 screen point over a play-plane point (the fixture's camera looks straight down).
struct SScreen
{
    float x, y;
};
inline SScreen ScreenOf(const dvkmath::Vec3f& p)
{
    return {p.x + 512.0f, 384.0f - p.z};
}

// The screen points of the framework's buttons in the generated forms.
constexpr SScreen kCancelButton{94, 731}, kOkButton{930, 731};

class CPlay : public MiniGameFixture
{
  public:
    using MiniGameFixture::ClickAt;
    using MiniGameFixture::Frames;
    using MiniGameFixture::MoveTo;
    using MiniGameFixture::PlayScript;
    using MiniGameFixture::PressAt;

    void PressAt(CBaseMiniGame& game, SScreen at) { PressAt(game, at.x, at.y); }
    void PressOn(CBaseMiniGame& game, const dvkmath::Vec3f& world) { PressAt(game, ScreenOf(world)); }
    // A left press over a screen point in one frame, the button then kept down.
    void HoldAt(CBaseMiniGame& game, SScreen at)
    {
        MoveTo(at.x, at.y);
        Button(true);
        game.Update(0.05f, &mCursor);
    }
    // Frames of `dt` until `done` holds; false when it did not within `limit` frames.
    bool RunUntil(CBaseMiniGame& game, const std::function<bool()>& done, int limit, float dt = 0.05f)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Frames(game, 1, dt);
        return done();
    }
    // The frames of `dt` it takes until `done` holds (-1 when not within `limit`).
    int FramesUntil(CBaseMiniGame& game, const std::function<bool()>& done, int limit, float dt = 0.05f)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return i;
            Frames(game, 1, dt);
        }
        return done() ? limit : -1;
    }

    // The core's renderer made at the game's 1024 x 768 with the shipped render settings, and made the
    // render system the games draw with (the drawing tests); check HasFatalFailure after it.
    void OpenRender(dvkcore::CRenderSystem*& render)
    {
        dvkcore::SDevInitParams params;
        params.Width = 1024;
        params.Height = 768;
        params.FullScreen = 0;
        render = mCore.GetRender();
        ASSERT_EQ(render->Init(nullptr, params), 0);
        render->Set2DOrthoInfo(1024, 768);
        ASSERT_GE(render->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
        gRenderSystem = render;
    }

    CSoundRecorder& Sounds() { return mSound; }
    CHintDouble& Hint() { return mHint; }
    dvkgame::CGameCore& Core() { return mCore; }
};

// The started bolt board of games 21 and 42: the holes of its grid, and a bolt taken and put down the
// way a player moves it (the cursor over the point a frame before the press).
template <class TGame> class CBoltBoardPlay : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    dvkmath::Vec3f Hole(int i) const
    {
        const SGridPoint& p = mGame.GetGrid().mPoints[size_t(i)];
        return {p.x, 0.0f, p.z};
    }
    // Takes the bolt at a point.
    void Take(const dvkmath::Vec3f& at)
    {
        MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        Frames(mGame, 1);
        PressOn(mGame, at);
    }
    // Carries the held bolt to a point and presses there.
    void Put(const dvkmath::Vec3f& at)
    {
        MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        Frames(mGame, 2);
        PressOn(mGame, at);
    }

    TGame mGame{&mCore};
};

// One game's row of the convention table: how to bring the started game to its win, how to leave it in
// the middle of a move, and what of its board every Start must give again.
struct SGameRow
{
    const char* name;          // the factory name, "MiniGameNN"
    const wchar_t* firstModel; // the first model Init loads: named by the failure without model files
    // Plays the started game until IsWon (the win frame has run; the end latch is set).
    std::function<void(CPlay&, CBaseMiniGame&)> win;
    // Leaves the started game with a piece moving or in the hand.
    std::function<void(CPlay&, CBaseMiniGame&)> midMove;
    // The board as numbers (positions, flags, counters) to compare two starts by.
    std::function<std::vector<float>(CBaseMiniGame&)> board;
};

// Prints a row by its name: without it the test listing carries a byte dump of the row (addresses
// included), which can break the parse of the listing ctest reads.
inline void PrintTo(const SGameRow& row, std::ostream* out)
{
    *out << row.name;
}

} // namespace minitest
