// The framework conventions every mini-game keeps, as one table over the games: the end timings of a
// win, Skip and Cancel, the strict finished test, a fresh fixed board at every Start (also after a Cancel
// in the middle of a move), and the failure of Init without its model file.
#include "Logic/Factories.h"
#include "MiniGame/MiniGame06.h"
#include "MiniGame/MiniGame12.h"
#include "MiniGame/MiniGame17.h"
#include "MiniGame/MiniGame18.h"
#include "MiniGame/MiniGame19.h"
#include "MiniGame/MiniGame20.h"
#include "MiniGame/MiniGame21.h"
#include "MiniGame/MiniGame22.h"
#include "MiniGame/MiniGame24.h"
#include "MiniGame/MiniGame25.h"
#include "MiniGame/MiniGame26.h"
#include "MiniGame/MiniGame30.h"
#include "MiniGame/MiniGame33.h"
#include "MiniGame/MiniGame34.h"
#include "MiniGame/MiniGame35.h"
#include "MiniGame/MiniGame36.h"
#include "MiniGame/MiniGame37.h"
#include "MiniGame/MiniGame38.h"
#include "MiniGame/MiniGame39.h"
#include "MiniGame/MiniGame40.h"
#include "MiniGame/MiniGame41.h"
#include "MiniGame/MiniGame42.h"
#include "MiniGame/MiniGame43.h"
#include "MiniGame/MiniGame44.h"
#include "MiniGame/MiniGame45.h"
#include "MiniGame/MiniGame47.h"
#include "MiniGame/MiniGame49.h"
#include "PlayHarness.h"

#include <dvkcore/Mesh.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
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

SGameRow Row06()
{
    SGameRow row{"MiniGame06", L"Back", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame06", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 100);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame06>(game);
        play.PressOn(game, g.Home(5)); // the last sheet in the hand, carried off
        play.MoveTo(ScreenOf(g.Home(5)).x - 100, ScreenOf(g.Home(5)).y);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame06>(game);
        std::vector<float> out{float(g.GetState()), float(g.GetPage()), float(g.GetHeld()),
                               float(g.IsFlyingBack())};
        for (int i = 0; i < CMiniGame06::kPages; ++i)
        {
            const dvkmath::Vec3f at = g.Sheet(i)->GetPosition3D();
            out.insert(out.end(), {at.x, at.z, float(g.IsPlaced(i))});
        }
        return out;
    };
    return row;
}

SGameRow Row17()
{
    SGameRow row{"MiniGame17", L"S_Back", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame17", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 100);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame17>(game);
        play.PressOn(game, g.Wheel(0).home); // a wheel in the hand
        play.MoveTo(ScreenOf(g.Wheel(0).home).x + 80, ScreenOf(g.Wheel(0).home).y + 80);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame17>(game);
        std::vector<float> out{float(g.GetHolding()), float(g.GetGoalFlag()), float(g.GetComplete())};
        for (int i = 0; i < CMiniGame17::kWheels; ++i)
        {
            const CMiniGame17::SWheel& w = g.Wheel(i);
            out.insert(out.end(),
                       {w.position.x, w.position.z, float(w.state), float(w.carried), float(w.peg)});
        }
        return out;
    };
    return row;
}

SGameRow Row12()
{
    SGameRow row{"MiniGame12", L"Fon", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame12", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 100);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame12>(game);
        const SScreen at = ScreenOf(g.GetFigure(0)[1]);
        play.ClickAt(game, at.x, at.y); // the spark on its way along the first wire
        play.Frames(game, 5);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame12>(game);
        int links = 0;
        for (const auto& node : g.GetScheme(g.GetLevel()))
            links += int(node->links.size());
        return std::vector<float>{g.GetSpark().x,
                                  g.GetSpark().z,
                                  g.GetRunProgress(),
                                  float(g.GetLevel()),
                                  float(g.GetBurntWires().size()),
                                  float(links),
                                  float(g.GetButtonState())};
    };
    return row;
}

SGameRow Row18()
{
    SGameRow row{"MiniGame18", L"Fon_bottom", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame18", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 100);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame18>(game);
        const dvkmath::Vec3f home = g.Shard(13).home;
        play.PressOn(game, {home.x + 20.0f, 0.0f, home.z + 20.0f}); // shard 13 in the hand
        play.MoveTo(ScreenOf(home).x - 100, ScreenOf(home).y);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame18>(game);
        std::vector<float> out{float(g.GetHeld()), float(g.GetFlyingBack())};
        for (int i = 0; i < CMiniGame18::kShards; ++i)
        {
            const dvkmath::Vec3f at = g.Shard(i).model->GetPosition3D();
            out.insert(out.end(), {at.x, at.z, float(g.Shard(i).placed)});
        }
        return out;
    };
    return row;
}

SGameRow Row19()
{
    SGameRow row{"MiniGame19", L"Fon", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame19", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 40);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        const dvkmath::Vec3f at = As<CMiniGame19>(game).GetSlide(11).mPos;
        play.ClickAt(game, ScreenOf(at).x, ScreenOf(at).y); // the top slide on the cursor
        play.MoveTo(ScreenOf(at).x + 80, ScreenOf(at).y + 40);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame19>(game);
        std::vector<float> out{float(g.IsCarrying()), float(g.GetBoxedCount()), g.GetLightAlpha()};
        for (int i = 0; i < CMiniGame19::kSlides; ++i)
        {
            const CMiniGame19::SSlide& s = g.GetSlide(i);
            out.insert(out.end(), {s.mPos.x, s.mPos.z, float(s.mCarried), float(s.mInBox), s.mMove,
                                   float(g.GetOrder()[size_t(i)])});
        }
        return out;
    };
    return row;
}

SGameRow Row20()
{
    SGameRow row{"MiniGame20", L"T_Check_01", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame20", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 40);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        const dvkmath::Vec3f at = As<CMiniGame20>(game).GetBolt(0).mHome;
        play.MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        play.Frames(game, 1);
        play.ClickAt(game, ScreenOf(at).x, ScreenOf(at).y); // bolt 0 on the cursor
        play.ClickAt(game, 94, 419);                        // and the pipe turning
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame20>(game);
        std::vector<float> out{float(g.IsCarrying()), g.GetAngle(), g.GetTurn(), g.GetScrollRun()};
        for (int j = 0; j < CMiniGame20::kFrontHoles; ++j)
            out.push_back(float(g.GetHole(j).mHoleIndex));
        for (int k = 0; k < CMiniGame20::kBolts; ++k)
        {
            const CMiniGame20::SBolt& b = g.GetBolt(k);
            out.insert(out.end(), {float(b.mCarried), float(b.mPlaced), b.mPosition.x, b.mPosition.z});
        }
        return out;
    };
    return row;
}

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

SGameRow Row25()
{
    SGameRow row{"MiniGame25", L"S_back", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame25", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 40);
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame25>(game);
        play.PressOn(game, g.GetThing(8).mPosition); // a side-shelf item in the hand
        play.MoveTo(ScreenOf(g.GetThing(8).mPosition).x + 100, 600);
        play.Frames(game, 2);
        play.PressOn(game, g.GetDoor().mPick->GetPosition3D()); // a drop that sends it home
        play.PressOn(game, g.GetDoor().mPick->GetPosition3D()); // the door opening
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame25>(game);
        std::vector<float> out{float(g.IsHolding()), g.GetDoorFade(),
                               g.GetDoor().mModel->GetMesh().GetAlphaAll()};
        for (int b = 0; b < CMiniGame25::kBoxes; ++b)
            out.push_back(float(g.GetBoxSlot(b).mGroup));
        for (int i = 0; i < CMiniGame25::kThings; ++i)
        {
            const CMiniGame25::CThing& t = g.GetThing(i);
            out.insert(out.end(),
                       {t.mPosition.x, t.mPosition.z, float(t.mHeld), float(t.mPlaced), t.mMoveProgress});
        }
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

// The row's win by its game's generated script.
std::function<void(CPlay&, CBaseMiniGame&)> ScriptWin(const char* name)
{
    return [name](CPlay& play, CBaseMiniGame& game) { WinByScript(play, game, name); };
}

SGameRow Row36()
{
    SGameRow row{"MiniGame36", L"back", ScriptWin("MiniGame36"), {}, {}};
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PressOn(game, As<CMiniGame36>(game).GetDrum(0).mPosition); // drum 0 rolls up
        play.PressOn(game, As<CMiniGame36>(game).GetDrum(0).mPosition);
        play.PressOn(game, As<CMiniGame36>(game).GetDrum(0).mPosition);
        play.PressOn(game, As<CMiniGame36>(game).GetDrum(2).mPosition); // the slider on its way
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame36>(game);
        std::vector<float> out{float(g.GetMarked()),   g.GetSlider().mPosition.x, g.GetSlider().mMoveProgress,
                               g.GetLid().mPosition.z, g.GetLid().mMoveProgress,  float(g.IsDialHeld())};
        for (int i = 0; i < CMiniGame36::kDrums; ++i)
            out.insert(out.end(),
                       {float(g.GetDrum(i).mDigit), g.GetDrum(i).mAngle, g.GetDrum(i).mMoveProgress});
        return out;
    };
    return row;
}

SGameRow Row37()
{
    SGameRow row{"MiniGame37", L"Fon", ScriptWin("MiniGame37"), {}, {}};
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame37>(game);
        const dvkmath::Rect2f r = g.GetDigitKey(4)->GetRectScreen();
        play.ClickAt(game, (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f); // a digit typed
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame37>(game);
        std::vector<float> out{float(g.GetEntryPosition()), float(g.GetFlash()), float(g.GetBlink()),
                               float(g.GetLamp().mRed),     g.GetLamp().mAlpha,  g.GetDisplayAlpha()};
        for (int i = 0; i < CMiniGame37::kPlaces; ++i)
            out.push_back(float(g.GetTyped(i)));
        return out;
    };
    return row;
}

SGameRow Row33()
{
    SGameRow row{"MiniGame33", L"cep", ScriptWin("MiniGame33"), {}, {}};
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PressOn(game, As<CMiniGame33>(game).GetPivotPoint(2)); // four stones sliding
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame33>(game);
        std::vector<float> out{float(g.GetStage()), float(g.IsBusy()), g.GetMatchTimer(),
                               g.GetFadeProgress()};
        for (int j = 0; j < CMiniGame33::kStones; ++j)
        {
            const CMiniGame33::CStone& s = g.GetStone(j);
            out.insert(out.end(), {float(s.mState), s.mPosition.x, s.mPosition.z, s.mMoveProgress,
                                   float(g.GetMark(j).mState)});
        }
        return out;
    };
    return row;
}

SGameRow Row26()
{
    SGameRow row{"MiniGame26", L"points_01", ScriptWin("MiniGame26"), {}, {}};
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame26>(game);
        play.PressOn(game, g.GetDevice(2).mHome); // valve 2 in the hand, carried off
        play.MoveTo(400, 300);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame26>(game);
        std::vector<float> out{g.GetBall().x,        g.GetBall().z,       g.GetVelocity().x,
                               g.GetVelocity().z,    g.GetExitProgress(), float(g.IsRunning()),
                               float(g.IsCarrying())};
        for (int i = 0; i < mg26::kDevices; ++i)
        {
            const CMiniGame26::SDevice& d = g.GetDevice(i);
            out.insert(out.end(), {d.mPosition.x, d.mPosition.z, float(d.mActive), float(d.mCarried),
                                   float(d.mSocket), d.mFlight});
        }
        for (int s = 0; s < mg26::kSockets; ++s)
            out.push_back(float(g.IsSocketTaken(s)));
        return out;
    };
    return row;
}

SGameRow Row30()
{
    SGameRow row{"MiniGame30", L"Back", ScriptWin("MiniGame30"), {}, {}};
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PressOn(game, As<CMiniGame30>(game).GetNode(0, 4).mHome); // a fitting turning
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame30>(game);
        std::vector<float> out{float(g.GetBoard()), float(g.IsBusy()), g.GetChangeProgress(),
                               g.GetOverlayAlpha()};
        for (int b = 0; b < CMiniGame30::kBoards; ++b)
            for (int j = 0; j < CMiniGame30::kNodeCounts[size_t(b)]; ++j)
            {
                const CMiniGame30::CNode& n = g.GetNode(b, j);
                out.insert(out.end(), {n.mAngle, n.mMoveProgress, float(n.mFilling)});
            }
        return out;
    };
    return row;
}

SGameRow Row39()
{
    SGameRow row{"MiniGame39", L"S_back", ScriptWin("MiniGame39"), {}, {}};
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        const SScreen at = ScreenOf(As<CMiniGame39>(game).GetPiece(2).mLooseHome);
        play.MoveTo(at.x, at.y);
        play.Frames(game, 1);
        play.PressAt(game, at); // fragment 2 in the hand, carried off
        play.MoveTo(at.x + 80, at.y - 200);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame39>(game);
        std::vector<float> out{float(g.IsCarrying()), g.GetSlide()};
        for (int k = 0; k < CMiniGame39::kPieces; ++k)
        {
            const CMiniGame39::SPiece& p = g.GetPiece(k);
            out.insert(out.end(), {p.mLoosePos.x, p.mLoosePos.z, p.mPlacePos.x, float(p.mPlaced),
                                   float(p.mCarried), p.mMoveProgress});
        }
        return out;
    };
    return row;
}

SGameRow Row34()
{
    SGameRow row{"MiniGame34", L"s_back", ScriptWin("MiniGame34"), {}, {}};
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PressOn(game, As<CMiniGame34>(game).GetCandle(1).mHome); // candle 1 in the hand, carried off
        play.MoveTo(300, 300);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame34>(game);
        std::vector<float> out{float(g.IsHolding())};
        for (int i = 0; i < CMiniGame34::kCandles; ++i)
        {
            const CMiniGame34::SCandle& c = g.GetCandle(i);
            out.insert(out.end(), {c.mPosition.x, c.mPosition.z, float(c.mHeld), float(c.mState)});
        }
        for (int h = 0; h < CMiniGame34::kHoles; ++h)
            out.push_back(float(g.GetHole(h).mSlot));
        return out;
    };
    return row;
}

SGameRow Row35()
{
    SGameRow row{"MiniGame35", L"Fon", ScriptWin("MiniGame35"), {}, {}};
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame35>(game);
        play.PressOn(game, g.GetNode(CMiniGame35::kOutline[0]).mPos); // a stroke begun, a segment drawing
        play.PressOn(game, g.GetNode(CMiniGame35::kOutline[1]).mPos);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame35>(game);
        std::vector<float> out{float(g.GetFromNode()), float(g.IsDrawing()), float(g.GetCorrectCount()),
                               float(g.GetSegments().size())};
        for (int n = 0; n < CMiniGame35::kNodes; ++n)
            out.push_back(float(g.GetNode(n).mState));
        return out;
    };
    return row;
}

SGameRow Row24()
{
    SGameRow row{"MiniGame24", L"S_Back_minigame_sumky", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game) { WinByScript(play, game, "MiniGame24"); };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        // Column 0 in the middle of a slide.
        const SScreen at = ScreenOf(CMiniGame24::CellPoint(1));
        play.HoldAt(game, at);
        play.MoveTo(at.x, at.y - 60);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame24>(game);
        std::vector<float> out{float(g.GetDirection()), float(g.GetDelivered())};
        for (int i = 0; i < CMiniGame24::kCells; ++i)
            out.push_back(float(g.GetCell(i / 4, i % 4)));
        for (int k = 0; k < CMiniGame24::kLoads; ++k)
            out.insert(out.end(),
                       {g.GetLoad(k).mPosition.x, g.GetLoad(k).mPosition.z, float(g.GetLoad(k).mInLine)});
        return out;
    };
    return row;
}

SGameRow Row41()
{
    SGameRow row{"MiniGame41", L"back", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame41", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 150); // the last train leaves
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        // Column 1 in the middle of a slide.
        const SScreen at = ScreenOf(CMiniGame41::CellPoint(3 * 6 + 1));
        play.HoldAt(game, at);
        play.MoveTo(at.x, at.y - 60);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame41>(game);
        std::vector<float> out{float(g.GetStage()), float(g.GetAxis()), float(g.IsTrainRunning())};
        for (int i = 0; i < CMiniGame41::kCells; ++i)
            out.push_back(float(g.GetCell(i / 6, i % 6)));
        for (int k = 0; k < CMiniGame41::kCarts; ++k)
            out.insert(out.end(),
                       {g.GetCart(k).mPosition.x, g.GetCart(k).mPosition.z, float(g.GetCart(k).mInLine)});
        return out;
    };
    return row;
}

SGameRow Row45()
{
    SGameRow row{"MiniGame45", L"Back", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game) { WinByScript(play, game, "MiniGame45"); };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PressOn(game, As<CMiniGame45>(game).GetPlate(7).mPosition); // in the hand
        play.MoveTo(400, 300);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame45>(game);
        std::vector<float> out{float(g.IsHolding())};
        for (int k = 0; k < CMiniGame45::kPlates; ++k)
        {
            const CMiniGame45::SPlate& p = g.GetPlate(k);
            out.insert(out.end(),
                       {p.mPosition.x, p.mPosition.z, float(p.mState), float(g.GetDrawOrder(k)), p.mAngle});
        }
        return out;
    };
    return row;
}

SGameRow Row38()
{
    SGameRow row{"MiniGame38", L"s_back", ScriptWin("MiniGame38"), {}, {}};
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame38>(game);
        play.PressOn(game, g.GetBrick(9).pile->GetPosition3D()); // the single brick set high: it sinks
        play.PressOn(game, CMiniGame38::CellCorner(4, 5) + dvkmath::Vec3f{40.0f, 0.0f, 31.6f});
        play.Frames(game, 2);
        play.PressOn(game, g.GetBrick(0).pile->GetPosition3D()); // and brick 0 in the hand
        play.MoveTo(500, 300);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame38>(game);
        std::vector<float> out{float(g.GetSelected()), g.GetFallBack()};
        for (int i = 0; i < CMiniGame38::kBricks; ++i)
        {
            const CMiniGame38::SBrick& b = g.GetBrick(i);
            const dvkmath::Vec3f at = b.model->GetPosition3D();
            out.insert(out.end(), {at.x, at.z, float(b.placed), b.fallOffset, b.fallSpeed});
        }
        for (int c = 0; c < CMiniGame38::kColumns; ++c)
            for (int r = 0; r < CMiniGame38::kRows; ++r)
                out.push_back(float(g.GetCell(c, r).owner));
        return out;
    };
    return row;
}

SGameRow Row40()
{
    SGameRow row{"MiniGame40", L"S_back", ScriptWin("MiniGame40"), {}, {}};
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame40>(game);
        play.PressOn(game, g.GetFan(1).mPos); // fan 1 on the cursor, the source's stream on its way
        play.MoveTo(500, 300);
        play.Frames(game, 3);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame40>(game);
        std::vector<float> out{float(g.IsCarrying()), g.GetDustAlpha(), float(g.IsDustBlown())};
        for (int k = 0; k < CMiniGame40::kFans; ++k)
        {
            const CMiniGame40::CFan& f = g.GetFan(k);
            out.insert(out.end(), {f.mPos.x, f.mPos.z, float(f.mHeld), float(f.mFed)});
            for (const CMiniGame40::SStream& stream : f.mStreams)
                out.insert(out.end(), {stream.length, stream.progress});
        }
        return out;
    };
    return row;
}

SGameRow Row47()
{
    SGameRow row{"MiniGame47", L"Fon", {}, {}, {}};
    row.win = [](CPlay& play, CBaseMiniGame& game)
    {
        play.PlayScript(game, "MiniGame47", 0);
        play.RunUntil(
            game, [&] { return game.IsWon(); }, 80); // the last colour turns to stone in 2 s
    };
    row.midMove = [](CPlay& play, CBaseMiniGame& game)
    {
        play.Frames(game, 80);         // the shuffle
        play.HoldAt(game, {890, 351}); // the right ring in the middle of a turn
        play.MoveTo(870, 280);
        play.Frames(game, 2);
    };
    row.board = [](CBaseMiniGame& game)
    {
        auto& g = As<CMiniGame47>(game);
        std::vector<float> out{float(g.GetActiveRing()), float(g.GetInputLock()), float(g.GetShuffleCount())};
        for (int i = 0; i < CMiniGame47::kBalls; ++i)
        {
            const CMiniGame47::CBall& b = g.GetBall(i);
            out.insert(out.end(), {b.mAngle, float(b.mColour), float(b.mStoneFlag), b.mPosition.x});
        }
        return out;
    };
    return row;
}

std::vector<SGameRow> Rows()
{
    std::vector<SGameRow> rows{Row12(), Row18(), Row19(), Row20(), Row21(), Row22(),
                               Row25(), Row42(), Row43(), Row44(), Row49(), Row33(),
                               Row34(), Row35(), Row36(), Row37(), Row39()};
    for (SGameRow row :
         {Row24(), Row41(), Row45(), Row06(), Row17(), Row38(), Row40(), Row30(), Row26(), Row47()})
        rows.push_back(row);
    return rows;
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
        ASSERT_GE(mGame->Init(8), 0); // game 40 answers 1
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
