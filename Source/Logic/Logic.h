// The story driver: the steps of the story, the registries of scenes, mini-games and cut-scenes, the
// items and the episode descriptions, and what the current step runs each frame. One instance, gLogic.
#pragma once

#include "Common/Actions.h"
#include "Common/PredmetInfo.h"
#include "Logic/EpisodInfo.h"
#include "Logic/StepInfo.h"

#include <plat/wstr.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;
class CBaseEpisod;
class CBaseLevel;
class CBaseRegion;
class CBaseMiniGame;
class CRolik;
class CRolikInterface;
class CDialogPersonag;

namespace dvkgame
{
class CMouseCursor;
class CStaticObject3D;
class CBaseGeometryObject;
class CGUIForm;
class CDialogManager;
} // namespace dvkgame

enum class ELogicMode : int32_t
{
    None = 268435455,
    Rolik = 1,
    Episod = 3,
    MiniGame = 4,
    FadeFromMenu = 5,
    FadeToMenu = 6,
    Paused = 7,
    MenuFadeIn = 8
};

// The registries the loaders fill; owned by the logic and freed by CLogic::Clear.
extern std::vector<CBaseLevel*> gLevels;
extern std::vector<CBaseRegion*> gRegions;
extern dvkgame::CGUIForm* gRegionForm;
extern std::vector<CBaseMiniGame*> gMiniGames;
extern std::map<std::wstring, CRolik*> gRoliki;
extern dvkgame::CDialogManager* gPanelDialogManager;

// How the logic makes the objects of its registries. The defaults are the game's factories; tests put
// doubles in their place.
struct SLogicFactories
{
    SLogicFactories();

    std::function<CBaseLevel*(const std::wstring& file)> level;
    std::function<CBaseRegion*(const std::wstring& file)> region;
    std::function<CBaseMiniGame*(const std::wstring& name)> miniGame;
    std::function<CRolik*(const std::wstring& name, const std::wstring& file)> rolik;
    std::function<CBaseEpisod*(const std::wstring& name)> episod;
    std::function<CRolikInterface*()> rolikInterface;
    std::function<CDialogPersonag*()> dialogPersonag;
    std::function<dvkgame::CGUIForm*()> regionForm;
    std::function<dvkgame::CDialogManager*()> panelDialogs;
};

class CLogic
{
  public:
    using PredmetMap = PredmetTable;
    using FindPredmetMap = FindPredmetTable;
    using ReplaceMap = std::map<std::wstring, std::vector<std::wstring>, plat::Utf16LessFn>;
    using EpisodMap = std::map<std::wstring, SEpisodInfo, plat::Utf16LessFn>;

    static constexpr float kFadeSeconds = 1.0f;

    CLogic();
    ~CLogic();
    CLogic(const CLogic&) = delete;
    CLogic& operator=(const CLogic&) = delete;

    // Modes, frame, pause and fades.
    int Update(float dt, dvkgame::CMouseCursor* cursor);
    int Render();
    void Pause();
    void UpdatePaused(float dt);
    void Continue();
    void ResumeSounds();
    void NextStep();
    int StartEpisod();
    void AbortCurrent();
    int SaveProgress();
    void ExitToMenu();
    void StartFadeOut();
    void StartFadeIn();
    int UpdateFade(float dt);
    void RenderFade();
    int ReInit();
    void Clear();

    // Steps.
    int LoadStepsLogic(const std::wstring& file);
    int StartGame();
    int StartCurrentStep();
    void FinishStep(int index);
    void UndoStep(int index);
    void ResetProgress();
    void GoToStep(EStepKind filter, int direction);
    void GoToRolik(const std::wstring& name);
    void GoToEpisod(const std::wstring& name);
    void GoToNamedStep(EStepKind kind, const std::wstring& name);
    void ReloadEpisod();
    void GetEpisodBackNames(const std::wstring& episode, std::vector<std::wstring>& out) const;
    void ApplyEpisodActions(const std::wstring& episode);
    void UndoEpisodActions(const std::wstring& episode);
    void MarkEpisodActions(const SEpisodInfo& episode, int undo);
    // The lasting marks of a command in the current profile: opened diary tabs and seen cut-scenes.
    void ApplyActionToProfile(const SAction& action);
    void RevertActionFromProfile(const SAction& action);
    // Every command of the table's entries, default commands first, then each variant's (undo 0 applies).
    void MarkActionEntries(const ActionTable& table, int undo);

    // Named actions (Actions.cpp). Enumeration texts, compared without regard to ASCII case; Unknown when
    // nothing matches.
    static EActionName ParseActionName(std::wstring_view tag);
    static EActionType ParseActionType(std::wstring_view text);
    static EActionIfName ParseActionIfName(std::wstring_view tag);
    static EActionIfType ParseActionIfType(std::wstring_view text);
    // Fills `table` (emptied first) from the "Actions" child of `owner`; `file` names the file in
    // messages. Bad elements are reported to the debug log and skipped.
    static void LoadSadanieActions(const TiXmlElement* owner, ActionTable& table, const std::wstring& file);

    // Registries.
    int LoadLevels();
    int LoadRegions();
    int LoadMiniGames();
    int LoadRoliki();
    int LoadDialogs();
    CBaseMiniGame* FindMiniGame(const std::wstring& name) const;
    CBaseRegion* FindRegion(const std::wstring& name) const;
    int StartMiniGame(const std::wstring& name);

    // Items.
    int LoadPredmets(const std::wstring& file);
    const std::wstring& GetPredmetLevelHint(const std::wstring& item) const;

    // Episode files.
    bool LoadLogicXml(const std::wstring& path);
    bool ReloadEpisodes(const std::wstring& path);
    void LoadEpisodes(const TiXmlElement* logic);
    bool LoadEpisodFile(const std::wstring& file, SEpisodInfo& info);
    bool InitEpisod(const std::wstring& name);
    bool InitEpisodFromSave(const std::wstring& name);

    // The developer console: its box from logic.xml and its hot keys (nonzero when one ran).
    void LoadEditBox(const TiXmlElement* editBox);
    int UpdateConsole(float dt, dvkgame::CMouseCursor* cursor);
    // Runs one command line (typed 1: entered in the box); 0 when the line has no word, else 1.
    int RunCommand(const std::wstring& text, int typed);

    // Read access for the scenes, the panel and the menus.
    const std::vector<SStepInfo>& GetSteps() const { return mSteps; }
    int GetCurStep() const { return mCurStep; }
    ELogicMode GetMode() const { return mMode; }
    ELogicMode GetPrevMode() const { return mPrevMode; }
    const std::wstring& GetEpisodName() const { return mEpisodName; }
    CBaseEpisod* GetEpisod() const { return mEpisod; }
    CBaseMiniGame* GetMiniGame() const { return mMiniGame; }
    CRolik* GetRolik() const { return mRolik; }
    // The developer console's edit box; null when logic.xml has none.
    dvkgame::CBaseGeometryObject* GetConsole() const { return mConsole; }
    float GetFadeAlpha() const { return mFadeAlpha; }
    int GetFadeDir() const { return mFadeDir; }
    const EpisodMap& GetEpisodes() const { return mEpisodes; }
    const PredmetMap& GetPushPredmets() const { return mPushPredmets; }
    const PredmetMap& GetFreePredmets() const { return mFreePredmets; }
    const FindPredmetMap& GetFindPredmets() const { return mFindPredmets; }
    const ReplaceMap& GetReplacePredmets() const { return mReplacePredmets; }

    // Test aids: the factories, and the fade overlay StartGame otherwise takes from the game panel.
    SLogicFactories mFactories;
    void SetFadeModel(dvkgame::CStaticObject3D* model) { mFadeModel = model; }

  private:
    void RunFadeMode(float dt, dvkgame::CMouseCursor* cursor);
    void UpdateRolik(float dt, dvkgame::CMouseCursor* cursor);
    int UpdateEpisodMode(float dt, dvkgame::CMouseCursor* cursor);
    int UpdateMiniGameMode(float dt, dvkgame::CMouseCursor* cursor);
    int ReportNoEpisod();
    void SetFadeModelAlpha();
    void DeleteEpisod();
    void DropRolik();
    void DropMiniGame();
    void DropStepObjects();
    void StartRolikStep(const SStepInfo& step);
    void StartLevelStep(const SStepInfo& step);
    bool IsValidStep(int index) const { return index >= 0 && index < static_cast<int>(mSteps.size()); }
    bool StepMatches(int index, EStepKind filter) const;
    void MarkStep(int index, bool undo);
    void MoveToStep(int target);
    void JumpToStep(int target);
    void ForEachEpisodLevel(const std::wstring& episode, const std::function<void(CBaseLevel&)>& visit);
    bool ReadLogicFile(const std::wstring& path, bool withEditBox);
    bool BindEpisod(const std::wstring& name, const SEpisodInfo*& info);

    std::vector<SStepInfo> mSteps;
    int mCurStep = -1;
    EpisodMap mEpisodes;
    std::wstring mEpisodName;
    CBaseEpisod* mEpisod = nullptr;
    ELogicMode mMode = ELogicMode::None;
    ELogicMode mPrevMode = ELogicMode::None;
    dvkgame::CBaseGeometryObject* mConsole = nullptr;
    CBaseMiniGame* mMiniGame = nullptr;
    CRolik* mRolik = nullptr;
    dvkgame::CStaticObject3D* mFadeModel = nullptr;
    float mFadeAlpha = 0.0f;
    int mFadeDir = 0;
    ReplaceMap mReplacePredmets;
    PredmetMap mPushPredmets;
    PredmetMap mFreePredmets;
    FindPredmetMap mFindPredmets;
};

extern CLogic* gLogic;

// The developer console's hot keys (F1 held): the command text, or false when no key row applies.
bool ReadDevHotKeys(std::wstring& text);
