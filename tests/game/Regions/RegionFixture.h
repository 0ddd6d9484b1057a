// Shared set-up of the region tests: a region with scene records set up in code and recorded hooks, its
// parent level, the shared frame form with a scripted close button, a hint box, and the globals they use.
#pragma once

#include "EngineGlobals.h"
#include "Game.h"
#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserInfo.h"
#include "Regions/BaseRegion.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/MouseCursor.h>

#include <GameCamera.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace regiontest
{

using Calls = std::vector<std::wstring>;

inline bool LogContains(const std::wstring& text, int line)
{
    for (const auto& report : dvkcore::GetLogReports())
        if (report.message.find(text) != std::wstring::npos && report.line == line &&
            report.level == dvkcore::ELogLevel::Error)
            return true;
    return false;
}

// A close button whose event bits the test sets.
class CButtonDouble : public dvkgame::CGUIButton
{
  public:
    CButtonDouble() : CGUIButton(dvkgame::SGuiSystems{}, nullptr) { SetName(L"B_Close"); }
    int Update(float, dvkgame::CMouseCursor*) override
    {
        ++mUpdates;
        mEvent = mNextEvent;
        return 0;
    }
    void ClearState() override
    {
        ++mClears;
        CGUIButton::ClearState();
    }

    int mNextEvent = 0;
    int mUpdates = 0;
    int mClears = 0;
};

class CRegionHintBox : public CHintMenu
{
  public:
    int UpdateHint(float, dvkgame::CMouseCursor*) override
    {
        ++mUpdates;
        return 0;
    }
    void CloseHint(int all, float speed) override
    {
        mCalls.push_back(L"close " + std::to_wstring(all) + L" " + std::to_wstring(int(speed)));
    }
    int mUpdates = 0;
    Calls mCalls;
};

class CCustomMiniGame : public CBaseMiniGame
{
  public:
    CCustomMiniGame() : CBaseMiniGame(nullptr, L"MiniGame07") {}
    bool IsCustomMenu() const override { return true; }
    int Update(float, dvkgame::CMouseCursor*) override
    {
        ++mUpdates;
        return 0;
    }
    int Cancel() override
    {
        ++mCancels;
        return 0;
    }
    int UnLoad(unsigned long flags) override
    {
        mUnloadFlags = int(flags);
        return 1;
    }
    int mUpdates = 0;
    int mCancels = 0;
    int mUnloadFlags = -1;
};

// The region under test: scene records made in code, hint targets answered from a set, and the hint,
// tip, pick and drawing hooks recorded.
class CTestRegion : public CBaseRegion
{
  public:
    CTestRegion() { SetName(L"Back_001_reg_01.xml"); }

    int AddObject(const std::wstring& triangle, int kind = 1)
    {
        SBackObject object;
        object.mNameModel = L"M" + triangle;
        object.mTriangleModel = triangle;
        object.mKind = kind;
        mObjects.push_back(object);
        const int index = int(mObjects.size()) - 1;
        mModelIndex[object.mNameModel] = index;
        mTriangleIndex[triangle] = index;
        return index;
    }
    void AddSimple(const std::wstring& kind, const std::wstring& name, int index)
    {
        mSimpleGroups[kind].push_back({name, index, -1});
    }
    void AddPiece(const std::wstring& kind, const std::wstring& name, int num, int index)
    {
        auto& group = mComplexGroups[kind];
        for (SLogicComplex& complex : group)
            if (complex.mName == name)
            {
                complex.mPieces.push_back({num, index, -1});
                return;
            }
        group.push_back({name, {{num, index, -1}}, {}});
    }

    bool IsHintTarget(int index, const std::wstring& groupType, const std::wstring& kind,
                      const std::wstring& name) override
    {
        mCalls.push_back(L"target? " + std::to_wstring(index) + L" " + groupType + L" " + kind + L" " + name);
        return mTargets.count(index) > 0;
    }
    void ShowHintObject(int index) override { mCalls.push_back(L"zoom " + std::to_wstring(index)); }
    void ShowTextTip(const std::wstring& key, const std::wstring& section) override
    {
        mCalls.push_back(L"tip " + key + L" " + section);
    }
    void UpdateObjectsAndPick(float dt, dvkgame::CMouseCursor* cursor, int noPick) override
    {
        mCalls.push_back(L"pick " + std::to_wstring(noPick));
        CBaseRegion::UpdateObjectsAndPick(dt, cursor, noPick);
    }
    void DrawObjects(int layer) override { mCalls.push_back(L"draw " + std::to_wstring(layer)); }
    void RenderMessageState() override { mCalls.push_back(L"message"); }
    void RenderFadeOverlay() override { mCalls.push_back(L"fade"); }
    int OnLogicEvent(const std::wstring& event, ELogicPhase) override
    {
        mCalls.push_back(L"hook " + event);
        return 1;
    }

    bool Called(const std::wstring& call) const
    {
        for (const auto& c : mCalls)
            if (c == call)
                return true;
        return false;
    }
    int CountPrefix(const std::wstring& prefix) const
    {
        int n = 0;
        for (const auto& c : mCalls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    using CBaseRegion::mActivityQueue;
    using CBaseRegion::mAlphaFades;
    using CBaseRegion::mDelayedActions;
    using CBaseRegion::mDimState;
    using CBaseRegion::mEffectParticles;
    using CBaseRegion::mGlintParticles;
    using CBaseRegion::mHintBox;
    using CBaseRegion::mLeaveResult;
    using CBaseRegion::mMiniGame;
    using CBaseRegion::mSceneMatrix;
    using CBaseRegion::mZoomPhase;

    std::set<int> mTargets;
    Calls mCalls;
};

// The parent level: a plain scene with the level's name.
class CParentLevel : public CBaseBack
{
  public:
    CParentLevel() { SetName(L"Back_001.xml"); }
};

class RegionFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gCurrentUser = SUserInfo{};
        gCurrentUser.mName = L"tester";
        gEpisodState.Clear();
        dvkcore::ClearLogReports();
        auto button = std::make_unique<CButtonDouble>();
        mButton = button.get();
        mForm.AddChild(std::move(button));
        gRegionForm = &mForm;
        gRegionHintMenu = &mHintBox;
        gGamePanel = nullptr;
        // The region is listed in its level's progress with one task to do.
        gEpisodState.mBacks[L"Back_001.xml"].mRegionEnd[L"Back_001_reg_01.xml"] = 1;

        dvktest::AimGameCamera(mCamera);
        gCamera = &mCamera;
    }
    void TearDown() override
    {
        mRegion.Release(0);
        gRegionForm = nullptr;
        gRegionHintMenu = nullptr;
        gGamePanel = nullptr;
        gCamera = nullptr;
        gLogic = nullptr;
        gEpisodState.Clear();
        gCurrentUser = SUserInfo{};
    }

    // Attached to the level and entered, the cursor at the virtual-screen point (x, y).
    void Enter(float x = 512.0f, float y = 384.0f)
    {
        ASSERT_EQ(mRegion.InitBack(nullptr, &mLevel), 1);
        mRegion.StartBack(0);
        mCursor.SetPosition({x, y, 0});
    }
    // Runs frames of dt until the zoom-in is over.
    void OpenFully(float x = 512.0f, float y = 384.0f)
    {
        Enter(x, y);
        for (int i = 0; i < 20 && mRegion.GetZoomState() != ERegionZoomState::Open; ++i)
            mRegion.Update(0.05f, &mCursor);
        ASSERT_EQ(mRegion.GetZoomState(), ERegionZoomState::Open);
    }
    int Frame(float dt = 0.05f) { return mRegion.Update(dt, &mCursor); }
    float FormX() const { return mForm.GetPosition3D().x; }
    float FormZ() const { return mForm.GetPosition3D().z; }
    float FormScale() const { return mForm.GetScale().x; }
    int RegionEnd() { return gEpisodState.mBacks[L"Back_001.xml"].mRegionEnd[L"Back_001_reg_01.xml"]; }

    dvkgame::CGUIForm mForm{dvkgame::SGuiSystems{}, nullptr};
    CButtonDouble* mButton = nullptr;
    CRegionHintBox mHintBox;
    dvkgame::CCamera mCamera;
    dvkgame::CMouseCursor mCursor{dvkgame::SGuiSystems{}};
    CParentLevel mLevel;
    CTestRegion mRegion;
};

} // namespace regiontest
