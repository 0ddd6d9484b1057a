// Shared set-up of the mini-game tests: the repository's generated Data (the tests run in the repository
// root), a game core
// whose file system finds Data\Models, a hint box double, a recording sound system, the camera and input
// the games read, and helpers to press the mouse at a board point.
#pragma once

#include "EngineGlobals.h"
#include "Game.h"
#include "Interface/HintMenu.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/InputSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/MouseCursor.h>

#include <GameCamera.h>
#include <TempDir.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace minitest
{

// A hint box that is shown or not as the test says and reports the closes and check box it is told.
class CHintDouble : public CHintMenu
{
  public:
    int UpdateHint(float, dvkgame::CMouseCursor*) override { return mUpdateResult; }
    bool IsHintShown() override { return mShown; }
    void CloseHint(int all, float) override
    {
        ++mCloses;
        if (all)
            mShown = false;
    }
    int GetCheck() override { return mCheck; }
    void RenderHint() override { ++mRenders; }

    bool mShown = false;
    int mUpdateResult = 0;
    int mCheck = 0;
    int mCloses = 0;
    int mRenders = 0;
};

class CSoundRecorder : public dvkgame::CGameSoundSystem
{
  public:
    int PlaySound(const std::wstring& name, float, int) override
    {
        mPlayed.push_back(name);
        return 1;
    }
    int Count(const std::wstring& name) const
    {
        int n = 0;
        for (const std::wstring& played : mPlayed)
            n += played == name;
        return n;
    }
    // Loops started, and whether a loop sounds (started and not stopped since).
    int PlaySoundLoop(const std::wstring& name, float, int) override
    {
        mLoops.push_back(name);
        mLooping.insert(name);
        return 1;
    }
    void StopSound(const std::wstring& name, float) override { mLooping.erase(name); }
    void SetSoundVolume(const std::wstring& name, float volume) override
    {
        mVolumes.emplace_back(name, volume);
    }
    int Loops(const std::wstring& name) const { return int(std::count(mLoops.begin(), mLoops.end(), name)); }
    bool IsLooping(const std::wstring& name) const { return mLooping.count(name) > 0; }
    std::vector<std::wstring> mPlayed;
    std::vector<std::wstring> mLoops;
    std::set<std::wstring> mLooping;
    std::vector<std::pair<std::wstring, float>> mVolumes; // every volume set, in order
};

inline int LogCount(const std::wstring& text)
{
    int count = 0;
    for (const auto& report : dvkcore::GetLogReports())
        count += report.message.find(text) != std::wstring::npos;
    return count;
}

class MiniGameFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gGameCore = &mCore;
        gRenderSystem = mCore.GetRender();
        gInputSystem = mCore.GetInput(); // the form reads the core's input too
        gInputSystem->Init(nullptr);
        gInputSystem->Acquire();
        dvktest::AimGameCamera(mCamera);
        gSoundSystem = &mSound;
        gCamera = &mCamera;
        gMiniGameHintMenu = &mHint;
        gCurrentUser = SUserInfo{};
        if (mCore.GetFileSystem())
            mCore.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
        dvkcore::ClearLogReports();
    }
    void TearDown() override
    {
        gMiniGameHintMenu = nullptr;
        gCamera = nullptr;
        gSoundSystem = nullptr;
        gInputSystem = nullptr;
        gRenderSystem = nullptr;
        gGameCore = nullptr;
        gCurrentUser = SUserInfo{};
    }

    // The cursor over a 1024 x 768 virtual screen point.
    void MoveTo(float x, float y) { mCursor.SetPosition({x, y, 0.0f}); }

    // One frame with the left button pressed over a screen point.
    void PressAt(CBaseMiniGame& game, float x, float y, float dt = 0.05f)
    {
        MoveTo(x, y);
        Button(true);
        game.Update(dt, &mCursor);
        Button(false);
    }
    // A press and, in the next frame, the release over a screen point (a GUI click ends with the release).
    void ClickAt(CBaseMiniGame& game, float x, float y, float dt = 0.05f)
    {
        MoveTo(x, y);
        Button(true);
        game.Update(dt, &mCursor);
        Button(false);
        game.Update(dt, &mCursor);
    }
    // A press over one screen point, a drag through the given points a frame each, the release at the
    // last.
    void DragAlong(CBaseMiniGame& game, const std::vector<std::pair<float, float>>& points, float dt = 0.05f)
    {
        MoveTo(points.front().first, points.front().second);
        Button(true);
        game.Update(dt, &mCursor);
        for (size_t i = 1; i < points.size(); ++i)
        {
            MoveTo(points[i].first, points[i].second);
            Frames(game, 1, dt);
        }
        Button(false);
        game.Update(dt, &mCursor);
    }
    void Frames(CBaseMiniGame& game, int count, float dt = 0.05f)
    {
        for (int i = 0; i < count; ++i)
        {
            gInputSystem->Update();
            game.Update(dt, &mCursor);
        }
    }
    // Replays a generated solving script (Data/MiniGame/Scripts/<name>_solve.txt) frame by frame at
    // 0.05 s, then runs `after` more frames. The clicks that close the start's hint boxes (each after a
    // comment "# The rules hint first") go to the real hint box when one is installed; over the hint
    // double the box shows until they come and they are not played on the board.
    void PlayScript(CBaseMiniGame& game, const std::string& name, int after)
    {
        std::ifstream in("Data/MiniGame/Scripts/" + name + "_solve.txt");
        ASSERT_TRUE(in) << name;
        struct SEvent
        {
            int frame;
            std::string action;
            float x, y;
            bool hint;
        };
        std::vector<SEvent> events;
        std::string line;
        bool hintNext = false;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            SEvent e{};
            std::string button;
            if (line.rfind("# The rules hint first", 0) == 0)
                hintNext = true;
            if (line.empty() || line[0] == '#' || !(words >> e.frame >> e.action))
                continue;
            if (e.action != "move")
                words >> button;
            words >> e.x >> e.y;
            e.hint = std::exchange(hintNext, false);
            events.push_back(e);
        }
        const bool overDouble = gMiniGameHintMenu == &mHint;
        int hintsOpen = 0;
        for (const SEvent& e : events)
            hintsOpen += e.hint;
        if (overDouble && hintsOpen > 0)
            mHint.mShown = true;
        size_t next = 0;
        const int last = events.empty() ? 0 : events.back().frame;
        for (int frame = 1; frame <= last + after; ++frame)
        {
            bool down = false, up = false, click = false;
            for (; next < events.size() && events[next].frame == frame; ++next)
            {
                if (overDouble && events[next].hint)
                {
                    mHint.mShown = --hintsOpen > 0;
                    continue;
                }
                MoveTo(events[next].x, events[next].y);
                click = click || events[next].action == "click";
                down = down || events[next].action == "down";
                up = up || events[next].action == "up";
            }
            if (click)
            {
                // As in the game: the press and the release are both seen by this frame (a GUI click).
                Inject(true);
                Inject(false);
                gInputSystem->Update();
                game.Update(0.05f, &mCursor);
            }
            else if (down || up)
            {
                // The button's edge is seen by this frame's update only.
                Button(down);
                game.Update(0.05f, &mCursor);
            }
            else
                Frames(game, 1);
        }
    }
    // One frame with the right button pressed, released after it.
    void RightPress(CBaseMiniGame& game, float dt = 0.05f)
    {
        gInputSystem->InjectButton(1, true, 0, 0);
        gInputSystem->Update();
        game.Update(dt, &mCursor);
        gInputSystem->InjectButton(1, false, 0, 0);
        gInputSystem->Update();
    }
    // The left button's edge, seen by the next update.
    void Button(bool down)
    {
        Inject(down);
        gInputSystem->Update();
    }
    // A left-button edge, seen from the next input update on.
    void Inject(bool down) { gInputSystem->InjectButton(0, down, 0, 0); }

    dvkgame::CGameCore mCore;
    CSoundRecorder mSound;
    dvkgame::CCamera mCamera;
    dvkgame::CMouseCursor mCursor{&mCore};
    CHintDouble mHint;
};

} // namespace minitest
