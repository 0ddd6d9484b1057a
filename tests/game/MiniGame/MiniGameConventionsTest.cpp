// The framework conventions every mini-game keeps, as one table over the games: the end timings of a
// win, Skip and Cancel, the strict finished test, a fresh fixed board at every Start (also after a Cancel
// in the middle of a move), and the failure of Init without its model file.
#include "Logic/Factories.h"
#include "MiniGame/MiniGame21.h"
#include "MiniGame/MiniGame22.h"
#include "MiniGame/MiniGame42.h"
#include "MiniGame/MiniGame43.h"
#include "MiniGame/MiniGame44.h"
#include "MiniGame/MiniGame49.h"
#include "PlayHarness.h"

#include <plat/win32types.h>
#include <plat/wstr.h>

#include <memory>

using namespace minitest;

namespace
{

template <class Game> Game& As(CBaseMiniGame& game)
{
    return dynamic_cast<Game&>(game);
}

// --- the rows ---

SGameRow Row21()
{
    SGameRow row{"MiniGame21", L"Back", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame21", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 40);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        const dvkmath::Vec3f at = As<CMiniGame21>(game).GetBolt(0).mPosition;
        play.MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        play.Frames(game, 1);
        play.PressOn(game, at); // bolt 0 in the hand, carried off
        play.MoveTo(ScreenOf(at).x + 60, ScreenOf(at).y);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame21>(game);
        std::vector<float> out{float(g.IsHolding())};
        for (int i = 0; i < CMiniGame21::kBolts; ++i)
        {
            const CMiniGame21::CNode& b = g.GetBolt(i);
            out.insert(out.end(), {b.mPosition.x, b.mPosition.z, float(b.mHeld), b.mMoveProgress});
        }
        return out;
    };
    return row;
}

SGameRow Row22()
{
    SGameRow row{"MiniGame22", L"back", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame22", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 200);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        const dvkmath::Vec3f at = As<CMiniGame22>(game).GetPipe(0).mPosition;
        play.MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        play.Frames(game, 1);
        play.PressOn(game, at); // pipe 0 in the hand, carried over the board
        play.MoveTo(ScreenOf(at).x - 200, ScreenOf(at).y);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame22>(game);
        std::vector<float> out{float(g.IsHolding()), float(g.IsTapOpen()), g.GetTap().mOpening};
        for (int i = 0; i < CMiniGame22::kPipes; ++i)
        {
            const CMiniGame22::CNode& p = g.GetPipe(i);
            out.insert(out.end(), {p.mPosition.x, p.mPosition.z, float(p.mHeld)});
        }
        for (int i = 0; i < CMiniGame22::kTiles; ++i)
            out.push_back(g.GetTile(i).mHeat);
        return out;
    };
    return row;
}

SGameRow Row42()
{
    SGameRow row{"MiniGame42", L"S_back", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame42", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 40);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        const dvkmath::Vec3f at = As<CMiniGame42>(game).GetBolt(0).mPosition;
        play.MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        play.Frames(game, 1);
        play.PressOn(game, at);
        play.MoveTo(ScreenOf(at).x + 50, ScreenOf(at).y + 30);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame42>(game);
        std::vector<float> out{float(g.IsHolding())};
        for (int i = 0; i < CMiniGame42::kBolts; ++i)
            out.insert(out.end(),
                       {g.GetBolt(i).mPosition.x, g.GetBolt(i).mPosition.z, float(g.GetBolt(i).mHeld)});
        return out;
    };
    return row;
}

SGameRow Row43()
{
    SGameRow row{"MiniGame43", L"Fon", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame43", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 40);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame43>(game);
        play.PressOn(game, g.GetScrap(0).mPosition); // scrap 0 taken and swapped with scrap 1
        play.PressOn(game, g.GetScrap(1).mPosition);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame43>(game);
        std::vector<float> out{float(g.GetFirst()), float(g.IsSolved()), g.GetEndFade()};
        for (int k = 0; k < CMiniGame43::kScraps; ++k)
        {
            const CMiniGame43::SScrap& s = g.GetScrap(k);
            out.insert(out.end(), {s.mPosition.x, s.mPosition.z, float(s.mHeld), s.mMoveProgress, s.mRaise});
        }
        return out;
    };
    return row;
}

// The win of a game whose generated script solves it.
void WinByScript(CPlay& play, CBaseMiniGame& game, const char* name)
{
    play.PlayScript(game, name, 0);
    play.RunUntil(
        game, [&] { return game.IsWon(); }, 60);
}

SGameRow Row44()
{
    SGameRow row{"MiniGame44", L"norm", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game) { WinByScript(play, game, "MiniGame44"); };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PressOn(game, As<CMiniGame44>(game).GetLens(1).mPosition); // lens 1 sliding
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame44>(game);
        std::vector<float> out{g.GetFocus(), g.GetBlurPhase()};
        for (int k = 0; k < CMiniGame44::kLenses; ++k)
        {
            const CMiniGame44::CLens& l = g.GetLens(k);
            out.insert(out.end(), {l.mPosition.x, float(l.mState), l.mMoveProgress});
        }
        return out;
    };
    return row;
}

SGameRow Row49()
{
    SGameRow row{"MiniGame49", L"List_01", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game) { WinByScript(play, game, "MiniGame49"); };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PressOn(game,
                     As<CMiniGame49>(game).GetCoin(2).mPosition + dvkmath::Vec3f{0, 0, 3}); // in the hand
        play.MoveTo(300, 200);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame49>(game);
        std::vector<float> out{float(g.IsHolding()), float(g.GetPan(0).mWeight), float(g.GetPan(1).mWeight)};
        for (int k = 0; k < CMiniGame49::kCoins; ++k)
        {
            const CMiniGame49::CCoin& c = g.GetCoin(k);
            out.insert(out.end(), {c.mPosition.x, c.mPosition.z, float(c.mHeld), float(c.mPlaced),
                                   float(g.GetDrawOrder(k))});
        }
        return out;
    };
    return row;
}

std::vector<SGameRow> Rows()
{
    return {Row21(), Row22(), Row42(), Row43(),
            Row44(), Row49()};
}

class MiniGameConventions : public CPlay, public ::testing::WithParamInterface<SGameRow>
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        mGame.reset(CreateMiniGame(plat::Utf8ToWide(GetParam().name)));
        ASSERT_NE(mGame, nullptr);
    }
    void StartGame()
    {
        ASSERT_EQ(mGame->Init(8), 0);
        ASSERT_EQ(mGame->Start(), 0);
    }
    // Frames from now until the closing fade begins, and until the game is finished.
    void ExpectClose(int fadeFrames, int finishFrames)
    {
        CBaseMiniGame& game = *mGame;
        const int fade = FramesUntil(
            game, [&] { return game.GetCloseProgress() > 0.0f; }, 200);
        EXPECT_NEAR(fade, fadeFrames, 1);
        const int finish = FramesUntil(
            game, [&] { return game.IsFinished(); }, 200);
        EXPECT_NEAR(fade + finish, finishFrames, 1);
    }

    std::unique_ptr<CBaseMiniGame> mGame;
};

TEST_P(MiniGameConventions, AWinClosesAfterTwoSeconds)
{
    StartGame();
    GetParam().win(*this, *mGame);
    ASSERT_TRUE(mGame->IsWon());
    EXPECT_FALSE(mGame->IsFinished());
    ExpectClose(41, 61); // past 2 s, then the one-second fade
    EXPECT_TRUE(mGame->IsWon());
}

TEST_P(MiniGameConventions, SkipClosesAfterHalfASecondAndCancelAtOnce)
{
    StartGame();
    ClickAt(*mGame, kOkButton.x, kOkButton.y);
    EXPECT_TRUE(mGame->IsWon());
    ExpectClose(11, 31); // the end timer starts at 1.5

    ASSERT_EQ(mGame->Start(), 0);
    EXPECT_FALSE(mGame->IsWon());
    ClickAt(*mGame, kCancelButton.x, kCancelButton.y);
    EXPECT_FALSE(mGame->IsFinished());
    ExpectClose(1, 21); // at 2.0: the fade begins with the next frame
    EXPECT_FALSE(mGame->IsWon());
}

TEST_P(MiniGameConventions, FinishedIsStrictlyPastThreeSecondsAndAClosedFade)
{
    StartGame();
    ASSERT_EQ(mGame->Cancel(), 1); // the end timer at 2.0
    Frames(*mGame, 1, 1.0f);       // 3.0 s, the fade at exactly 1.0
    EXPECT_FLOAT_EQ(mGame->GetCloseProgress(), 1.0f);
    EXPECT_FALSE(mGame->IsFinished());
    Frames(*mGame, 1, 0.001f);
    EXPECT_TRUE(mGame->IsFinished());
}

TEST_P(MiniGameConventions, EveryStartGivesTheFixedBoardAlsoAfterACancelInMidMove)
{
    StartGame();
    const std::vector<float> fresh = GetParam().board(*mGame);
    GetParam().midMove(*this, *mGame);
    EXPECT_NE(GetParam().board(*mGame), fresh);
    ASSERT_EQ(mGame->Cancel(), 1);
    Frames(*mGame, 5);
    ASSERT_EQ(mGame->Start(), 0);
    EXPECT_EQ(GetParam().board(*mGame), fresh);
    EXPECT_FALSE(mGame->IsWon());
    EXPECT_FALSE(mGame->IsFinished());
}

TEST_P(MiniGameConventions, WithoutItsModelFilesInitFailsNamingTheFirstModel)
{
    mCore.GetFileSystem()->Release();
    EXPECT_EQ(mGame->Init(8), E_FAIL);
    EXPECT_EQ(LogCount(std::wstring(L"minigame fail load model ") + GetParam().firstModel), 1);
}

INSTANTIATE_TEST_SUITE_P(Games, MiniGameConventions, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<SGameRow>& row)
                         { return std::string(row.param.name); });

} // namespace
