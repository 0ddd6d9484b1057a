// Shared set-up of the game panel tests: items of the story logic loaded from a small predmets.xml, a
// panel whose strips have N cell points 100 apart along z -324, an episode that answers and records the
// panel's events, and a frame driver.
#pragma once

#include "../Logic/ModelFileText.h"
#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "Interface/PredmetMenu.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/MouseCursor.h>

#include <InputFeed.h>
#include <TempDir.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace paneltest
{

// The logic's answers: 1 for every event unless told otherwise; HasLogic knows only the listed events.
class CPanelEpisod : public CBaseEpisod
{
  public:
    // The event is recorded before the answer is looked up, so a refused event shows in mEvents
    // too. The lookup uses the bare name: "X" and "X test" are told apart in the record but get
    // the same answer.
    int RunLogic(const std::wstring& event, ELogicPhase phase) override
    {
        mEvents.push_back(event + (phase == ELogicPhase::Test ? L" test" : L""));
        const auto answer = mAnswers.find(event);
        return answer == mAnswers.end() ? 1 : answer->second;
    }
    // This query and the next leave no trace in mEvents, so the record holds just the events run
    // and the "dragend" entries, in call order.
    bool HasLogic(const std::wstring& event) override { return mKnown.count(event) != 0; }
    bool IsReplacePredmet(const std::wstring& item) override { return mReplace.count(item) != 0; }
    int OnItemDrag(const std::wstring&, const dvkmath::Vec3f&) override { return 0; }
    void OnItemDragEnd(const std::wstring& item) override { mEvents.push_back(L"dragend " + item); }
    bool CanLeave() override { return true; }
    bool RequestPause() override
    {
        ++mPauses;
        return true;
    }

    std::vector<std::wstring> mEvents;
    std::map<std::wstring, int> mAnswers;
    std::set<std::wstring> mKnown;
    std::set<std::wstring> mReplace;
    int mPauses = 0;
};

// The panel with its inner records open to the tests and its sounds recorded.
class CTestPanel : public CGamePanel
{
  public:
    using CGamePanel::AddSimpleItem;
    using CGamePanel::CGamePanel;
    using CGamePanel::CompactStrip;
    using CGamePanel::FindFreeStagingCell;
    using CGamePanel::mCursorInWindow;
    using CGamePanel::mCursorMode;
    using CGamePanel::mFindItems;
    using CGamePanel::mHeldMatrix;
    using CGamePanel::mHeldMesh;
    using CGamePanel::mHeldName;
    using CGamePanel::mMenuButton;
    using CGamePanel::mPendingSide;
    using CGamePanel::mPieceFlights;
    using CGamePanel::mPredmetMenu;
    using CGamePanel::mPushFlights;
    using CGamePanel::mPushItems;
    using CGamePanel::mSide;
    using CGamePanel::mStagingCells;
    using CGamePanel::mStrips;
    using CGamePanel::OnKusokLanded;
    using CGamePanel::QueueCommand;
    using CGamePanel::ReserveStagingCell;
    using CGamePanel::ScrollInFromRight;
    using CGamePanel::SetCellPoints;
    using CGamePanel::SetFindItemMatrix;
    using CGamePanel::ShiftRightCellIndexes;
    using CGamePanel::StartCommand;

    // Just the name is kept, in call order; the tests can check which sound came last but not how
    // it was played.
    void PlaySound(const std::wstring& name, float, float, int) override { mSounds.push_back(name); }
    // No hit mesh here: the tests say where the cursor is.
    bool IsCursorOverPanel(dvkgame::CMouseCursor* cursor) override { return cursor && mOver; }
    std::vector<std::wstring> mSounds;
    // A null cursor counts as outside the panel even while this is true.
    bool mOver = true;
};

inline std::vector<int> States(const std::vector<SPanelCell>& cells)
{
    std::vector<int> states;
    for (const SPanelCell& cell : cells)
        states.push_back(cell.mState);
    return states;
}

inline std::vector<int> Types(const std::vector<SPanelCommand>& queue)
{
    std::vector<int> types;
    for (const SPanelCommand& command : queue)
        types.push_back(command.type);
    return types;
}

// Searches for part of a message in the reports gathered since the last ClearLogReports, whatever
// their level. Clear the log before the step under test, or an older report can satisfy the check.
inline bool LogHas(const std::wstring& text)
{
    for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
        if (report.message.find(text) != std::wstring::npos)
            return true;
    return false;
}

class PanelTest : public ::testing::Test
{
  protected:
    static constexpr float kPitch = 100.0f;
    static constexpr float kRowZ = -324.0f;

    void SetUp() override
    {
        // The globals set in this method point at members of the fixture, so they are valid only
        // while the test object lives; TearDown takes them back.
        gRenderSystem = &mRender;
        // Items: a count item "Coins" (3 to find), a piece item "Vase" (three pieces), push items.
        Write("coins.gltf", logictest::ModelFile({"F_Coins"}));
        Write("bell.gltf", logictest::ModelFile({"F_Bell"}));
        Write("vase.gltf", logictest::ModelFile({"F_Vase", "K_Vase_01", "K_Vase_02", "K_Vase_03"}));
        std::string entries = R"(<find Name="Coins" Model="coins.gltf" TextPanel="Coins" count="3"/>
            <find Name="Vase" Model="vase.gltf" TextPanel="Vase"/>
            <find Name="Bell" Model="bell.gltf" TextPanel="Bell" count="1"/>)";
        // "Coins" is both a find and a push item, so the same name exists in both lists. "Gem" has
        // a count of 3 and the other push items 1.
        for (const char* name : {"Key", "Rope", "Gem", "Box", "Hook", "Pick", "Lamp", "Cup", "Coins"})
        {
            Write(std::string(name) + ".gltf", logictest::ModelFile({name}));
            entries += std::string("<push Name=\"") + name + "\" Model=\"" + name + ".gltf\" TextPanel=\"" +
                       name + "\" Count=\"" + (std::string(name) == "Gem" ? "3" : "1") + "\"/>";
        }
        Write("Data/Logic/predmets.xml", "<Panel><Predmets>" + entries + "</Predmets></Panel>");
        // The path is relative: it reaches the file just written because mCwd was set up on the
        // temporary folder before SetUp runs.
        mLogic.LoadPredmets(L"Data\\Logic\\predmets.xml");
        gLogic = &mLogic;
        // The user and episode states are globals that outlive a test, so they are emptied before
        // the panel starts its episode.
        gCurrentUser = SUserInfo();
        gEpisodState = SEpisodState();
        SetCells(6);
        panel.StartEpisode(&episod);
        panel.ClearItems();
        // Cleared last, so that a report from the set-up cannot satisfy a later LogHas.
        dvkcore::ClearLogReports();
    }

    // Runs before the members are destroyed, so the panel's destructor sees gLogic and
    // gRenderSystem as null.
    void TearDown() override
    {
        gLogic = nullptr;
        gRenderSystem = nullptr;
        gCurrentUser = SUserInfo();
        gEpisodState = SEpisodState();
        gPanelCellCount = 0;
    }

    void Write(const std::string& relative, const std::string& text)
    {
        const auto path = mTemp.Path() / relative;
        // Needed for names with folders such as "Data/Logic/predmets.xml", since the temporary
        // folder has no such subfolders by itself.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is complete on
        // disk before a loader opens it.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Six cells give x from -250 to 250. Two give -250 and -150, which makes a row that a third
    // find item no longer fits in.
    void SetCells(int n)
    {
        std::vector<dvkmath::Vec3f> points;
        for (int i = 0; i < n; ++i)
            points.push_back({-250.0f + kPitch * float(i), 0.0f, kRowZ});
        panel.SetCellPoints(points);
    }

    // A complex find task with its missing pieces, new or shown again.
    void OpenFindTask(const std::wstring& name, std::vector<int32_t> pieces, bool isNew = true)
    {
        // The task goes into the global episode state under "find". The tests call this before
        // AddFindObject for the same name.
        STaskState task;
        task.mName = name;
        task.mState = 1;
        task.mOpen = isNew ? 1 : 0;
        task.mPieces = std::move(pieces);
        gEpisodState.PutComplex(L"find", task);
    }

    void Frames(int count, float dt = 0.01f)
    {
        for (int i = 0; i < count; ++i)
            panel.UpdatePanel(dt, nullptr);
    }

    // Frames until both strips are idle with empty queues (at most `limit`).
    int RunIdle(int limit = 2000, float dt = 0.01f)
    {
        // Idleness is checked after each update, so even a resting panel takes one frame and the
        // result is at least 1. Reaching the limit gives -1, which is why callers test for a
        // result of 0 or more. By default that is 2000 frames of 0.01, or 20 seconds of panel
        // time.
        for (int i = 0; i < limit; ++i)
        {
            panel.UpdatePanel(dt, nullptr);
            if (panel.mStrips[0].mCommands.empty() && panel.mStrips[1].mCommands.empty() &&
                panel.mStrips[0].mBusy == 0 && panel.mStrips[1].mBusy == 0 && panel.mPieceFlights.empty() &&
                panel.mPushFlights.empty())
                return i + 1;
        }
        return -1;
    }

    // Called as the initialiser of `systems`, while the fixture is still being constructed. It may
    // touch `input` only because that member is declared above `systems`.
    dvkgame::SGuiSystems MakeSystems()
    {
        input.Init(nullptr);
        input.Acquire();
        dvkgame::SGuiSystems made;
        made.input = &input;
        return made;
    }

    // A left (or right) press at a screen point in the coming frame.
    void Press(int x, int y, bool right = false)
    {
        // The click is fed before input.Update() so that the coming frame sees it. The cursor is
        // placed by hand, at the same point.
        dvktest::InputFeed(input).Click(x, y, right ? 1 : 0);
        input.Update();
        cursor.SetPosition({float(x), float(y), 0.0f});
    }
    void Hover(int x, int y)
    {
        // Updating without feeding a click gives a frame in which the mouse only points.
        input.Update();
        cursor.SetPosition({float(x), float(y), 0.0f});
    }
    // The screen point of a visible cell slot.
    static int SlotX(int slot) { return int(-250.0f + kPitch * float(slot) + 512.0f); }
    // The inverse of the screen-to-panel mapping: slot 0 is at x = -250 + 512 = 262, slot 1 at
    // 362, and the row is at y = 384 + 324 = 708.
    static int SlotY() { return int(384.0f - kRowZ); }

    // The order of these members matters: each is built from ones above it, and destruction runs
    // backwards. The panel therefore goes before the episode, cursor and systems it was given, and
    // mCwd goes before the folder it refers to.
    dvktest::TempDir mTemp;
    dvktest::ScopedCwd mCwd{mTemp.Path()};
    dvkcore::CRenderSystem mRender;
    dvkcore::CInputSystem input;
    dvkgame::SGuiSystems systems = MakeSystems();
    dvkgame::CMouseCursor cursor{systems};
    CLogic mLogic;
    CPanelEpisod episod;
    CTestPanel panel{systems, nullptr};
};

} // namespace paneltest
