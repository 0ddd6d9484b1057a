// The registries of levels, regions, mini-games, cut-scenes and dialog players: their loaders, look-ups,
// the start of a mini-game step, re-initialisation after a device reset and the clean-up.
#include "EngineGlobals.h"
#include "Levels/BaseLevel.h"
#include "LoadProgress.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Factories.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Personages/DialogPersonag.h"
#include "Regions/BaseRegion.h"
#include "Roliki/Rolik.h"
#include "Roliki/RolikInterface.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/DialogManager.h>
#include <dvkgame/GUIForm.h>
#include <plat/process.h>
#include <plat/win32types.h>

// These lists own their objects: the CLogic loaders fill them, DeleteAll frees them, and pointers
// handed out by the look-ups are only borrowed.
std::vector<CBaseLevel*> gLevels;
std::vector<CBaseRegion*> gRegions;
// Owned here too; LoadRegions replaces it and Clear deletes it.
dvkgame::CGUIForm* gRegionForm = nullptr;
std::vector<CBaseMiniGame*> gMiniGames;
// Keyed by the "Name" from the list, with exact case, unlike the look-ups by name in the vectors.
std::map<std::wstring, CRolik*> gRoliki;
dvkgame::CDialogManager* gPanelDialogManager = nullptr;

namespace
{
constexpr const wchar_t* kLogSource = L".\\Source\\Logic\\Logic";

void LogError(int line, const wchar_t* message, const std::wstring& arg = std::wstring())
{
    // Messages without a placeholder rely on the default empty `arg`, which is then not printed.
    dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, line, message, arg.c_str());
}

// Every `every`th object appended moves the loading bar on by `amount` and draws a loading frame.
void AdvanceLoading(size_t appended, size_t every, float amount)
{
    // `appended` is the registry's size after the new object went in, so with `every` at 3 the bar
    // moves at the 3rd, 6th and 9th object.
    if (gLoadProgress == nullptr || appended % every != 0)
        return;
    gLoadProgress->AddProgress(amount);
    gLoadProgress->Render(0, gMouseCursor);
}

template <class T> void DeleteAll(std::vector<T*>& list)
{
    // Taken by reference so that the slot itself becomes null. While later objects are being
    // destroyed, a search of the list meets null for those already gone, which FindByNameNoCase
    // skips.
    for (T*& object : list)
    {
        delete object;
        object = nullptr;
    }
    list.clear();
}

// Opens a registry list and its root element; logs and gives null when either is missing.
const TiXmlElement* OpenList(CXmlDocument& doc, const wchar_t* file, const char* root, int line,
                             const wchar_t* noFile, const wchar_t* noRoot)
{
    // The returned element belongs to `doc`, so the caller must keep the document alive while it
    // walks the list. `line` is the caller's, which makes the log point to the loader and not to
    // this helper.
    if (!doc.LoadFile(file))
    {
        LogError(line, noFile);
        return nullptr;
    }
    const TiXmlElement* element = FirstChildElementUpper(&doc, root);
    if (element == nullptr)
        LogError(line, noRoot);
    return element;
}

// Loads every scene of a list into `registry`; 0 at the first scene that does not load.
template <class Scene, class Create>
int LoadScenes(const TiXmlElement* root, const char* entry, const std::wstring& folder, Create create,
               std::vector<Scene*>& registry, const wchar_t* failMessage, size_t every, float amount)
{
    // Results: 1 when the list was walked to its end or loading was cut short by the quit signal,
    // 0 when a scene failed. After a 0 the scenes loaded before the bad one stay in the registry.
    for (const TiXmlElement* e = IterateChildrenElementUpper(root, entry, nullptr); e != nullptr;
         e = IterateChildrenElementUpper(root, entry, e))
    {
        std::wstring xml;
        if (!ReadAttributeUpper(e, "Xml", xml))
        {
            // `entry` is a narrow string inside a wide format, hence %S.
            dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__,
                            L"%s: %S at line %d has no Xml; skipped.", XmlFileOf(e).c_str(), entry, e->Row());
            continue;
        }
        Scene* scene = create(xml);
        // A null from the factory passes over this entry without a message and is not a failure.
        if (scene == nullptr)
            continue;
        if (scene->LoadScene(folder + xml) == 0)
        {
            LogError(__LINE__, failMessage, xml);
            // The scene is not in the registry yet, so nothing else would free it.
            delete scene;
            return 0;
        }
        // The name is the "Xml" attribute without the folder, and it is what later look-ups
        // compare with. It is set after LoadScene, so it has the last word.
        scene->SetName(xml);
        registry.push_back(scene);
        AdvanceLoading(registry.size(), every, amount);
        if (plat::QuitSignal() != 0)
            break; // the game is to end: the loading stops after this step
    }
    return 1;
}

void DeleteRoliki()
{
    for (auto& [name, rolik] : gRoliki)
        delete rolik;
    gRoliki.clear();
}

template <class T> T* FindByNameNoCase(const std::vector<T*>& list, const std::wstring& name)
{
    // A linear search that ignores ASCII case; if two objects have the same name, the one loaded
    // first is returned.
    for (T* object : list)
        if (object != nullptr && plat::IEqualsAscii(object->GetName(), name))
            return object;
    return nullptr;
}
} // namespace

// Sets the default makers of the objects the loaders create. The lambdas read gGameCore when they
// are called, not here, so this object may be built before the game core exists. What they return
// is deleted by CLogic.
SLogicFactories::SLogicFactories()
    : level(CreateLevel), region(CreateRegion), miniGame(CreateMiniGame), rolik(CreateRolik),
      episod(CreateEpisod), rolikInterface([] { return GetRolikInterface(gGameCore); }),
      dialogPersonag([] { return new CDialogPersonag(gGameCore); }),
      regionForm([] { return new dvkgame::CGUIForm(gGameCore, nullptr); }),
      panelDialogs([] { return new dvkgame::CDialogManager(gGameCore); })
{
}

int CLogic::LoadLevels()
{
    // Old levels go before the list is opened, so a missing list leaves the registry empty.
    DeleteAll(gLevels);
    CXmlDocument doc;
    const TiXmlElement* root = OpenList(doc, L"Data\\Level\\Levels.xml", "Levels", __LINE__,
                                        L"No load file for info levels.", L"No find teg levels.");
    if (root == nullptr)
        return 0;
    // The bar moves at every second level: ten levels give five steps, about 5.2 in all.
    return LoadScenes(root, "Level", L"Data\\Level\\", mFactories.level, gLevels, L"Load level %s", 2,
                      1.0411111f);
}

int CLogic::LoadRegions()
{
    delete gRegionForm;
    // The form is loaded ahead of the regions. If it fails, the function returns before the old
    // regions are deleted.
    gRegionForm = mFactories.regionForm();
    if (gRegionForm == nullptr || gRegionForm->Load(L"Data\\Regions\\FormRegion.xml", 3) < 0)
    {
        LogError(__LINE__, L"Load form for regions");
        return 0;
    }
    gRegionForm->KorectOpornPoint2D(dvkmath::Vec3f(512.0f, 384.0f, 0.0f), 1, 1);

    DeleteAll(gRegions);
    CXmlDocument doc;
    const TiXmlElement* root = OpenList(doc, L"Data\\Regions\\Regions.xml", "Regions", __LINE__,
                                        L"No load file for info regions.", L"No find teg Regions.");
    if (root == nullptr)
        return 0;
    return LoadScenes(root, "Region", L"Data\\Regions\\", mFactories.region, gRegions, L"Load region %s", 10,
                      0.75454545f);
}

int CLogic::LoadMiniGames()
{
    // Mini-games are listed by "Name" and made from it, not from a scene file, so this loader has
    // its own loop in place of LoadScenes. The rules are the same: a null from the factory is
    // passed over, and a failed Init ends the loading with 0.
    DeleteAll(gMiniGames);
    CXmlDocument doc;
    const TiXmlElement* root = OpenList(doc, L"Data\\MiniGame\\MiniGames.xml", "MiniGame", __LINE__,
                                        L"No load file for info mini games.", L"No find teg MiniGame.");
    if (root == nullptr)
        return 0;
    for (const TiXmlElement* e = IterateChildrenElementUpper(root, "Game", nullptr); e != nullptr;
         e = IterateChildrenElementUpper(root, "Game", e))
    {
        std::wstring name;
        if (!ReadAttributeUpper(e, "Name", name))
            continue;
        CBaseMiniGame* game = mFactories.miniGame(name);
        if (game == nullptr)
            continue;
        // Only Init happens at this stage; Load and Start wait until StartMiniGame needs the game.
        if (game->Init(8) < 0)
        {
            LogError(__LINE__, L"Init mini game %s", name);
            delete game;
            return 0;
        }
        gMiniGames.push_back(game);
        AdvanceLoading(gMiniGames.size(), 3, 0.7653061f);
        if (plat::QuitSignal() != 0)
            break; // the game is to end: the loading stops after this step
    }
    return 1;
}

int CLogic::LoadRoliki()
{
    delete gRolikInterface;
    // Cleared before the factory runs, so that no code reached from it can see the deleted
    // interface.
    gRolikInterface = nullptr;
    gRolikInterface = mFactories.rolikInterface();
    if (gRolikInterface == nullptr || gRolikInterface->LoadInterface(L"Data\\Roliki\\RolikInterface.xml") < 0)
    {
        LogError(__LINE__, L"No init interface rolik.");
        return 0;
    }

    // Done only once the interface has loaded; on the failure above the old cut-scenes stay
    // registered.
    DeleteRoliki();
    CXmlDocument doc;
    const TiXmlElement* root = OpenList(doc, L"Data\\Roliki\\Roliki.xml", "Roliki", __LINE__,
                                        L"No load file for info roliki.", L"No find teg Roliki.");
    if (root == nullptr)
        return 0;
    for (const TiXmlElement* e = IterateChildrenElementUpper(root, "Rolik", nullptr); e != nullptr;
         e = IterateChildrenElementUpper(root, "Rolik", e))
    {
        std::wstring name;
        std::wstring file;
        ReadAttributeUpper(e, "Name", name);
        ReadAttributeUpper(e, "File", file);
        // The duplicate test comes before the cut-scene is made: emplace would refuse a second one
        // of that name and the new object would have no owner.
        if (name.empty() || file.empty() || gRoliki.count(name) != 0)
            continue;
        if (CRolik* rolik = mFactories.rolik(name, file))
        {
            // The gallery and the seen list know a cut-scene by the name it is registered under.
            if (rolik->GetName().empty())
                rolik->SetName(name);
            gRoliki.emplace(name, rolik);
        }
    }
    return 1;
}

int CLogic::LoadDialogs()
{
    // Three results are possible: 1 when both parts loaded, 0 when the personages' dialogs failed,
    // and the negative E_FAIL when only the panel dialogs failed. In the first failure the panel
    // manager is not touched.
    delete gDialogPersonag;
    gDialogPersonag = mFactories.dialogPersonag();
    if (gDialogPersonag == nullptr ||
        gDialogPersonag->LoadDialogLogic(L"Data\\Dialogi\\GDialogsLogic.xml") < 0)
    {
        LogError(__LINE__, L"Load dialog personages.");
        return 0;
    }
    delete gPanelDialogManager;
    gPanelDialogManager = mFactories.panelDialogs();
    if (gPanelDialogManager != nullptr && gPanelDialogManager->Load(L"Data\\Dialogi\\GPDialogs.xml", 3) >= 0)
        return 1;
    // A manager that failed to load is dropped: its users skip a null one.
    delete gPanelDialogManager;
    gPanelDialogManager = nullptr;
    LogError(__LINE__, L"No load dialog for gamepanel personages.");
    return E_FAIL;
}

CBaseMiniGame* CLogic::FindMiniGame(const std::wstring& name) const
{
    return FindByNameNoCase(gMiniGames, name);
}

CBaseRegion* CLogic::FindRegion(const std::wstring& name) const
{
    // Regions are named by their list entry's "Xml" value, so the name to pass is that file name,
    // in any ASCII case.
    return FindByNameNoCase(gRegions, name);
}

int CLogic::StartMiniGame(const std::wstring& name)
{
    // Reset first, so a failed start leaves no mini-game set, while mMode keeps its value.
    mMiniGame = nullptr;
    CBaseMiniGame* game = FindMiniGame(name);
    if (game == nullptr)
        return 0;
    // Load comes before Start, and each failed Start is paired with UnLoad using the same
    // argument. A name that is not found returns before either.
    game->Load(3);
    if (game->Start() < 0)
    {
        // A game that did not start never finishes: it is unloaded and the step passed over.
        game->UnLoad(3);
        return 0;
    }
    // Borrowed from gMiniGames, which stays the owner. The pointer and the mode are set together,
    // only after Start has succeeded.
    mMiniGame = game;
    mMode = ELogicMode::MiniGame;
    return 1;
}

int CLogic::ReInit()
{
    // Each object is tested because its loader may not have run or may have failed. The results of
    // the single calls are not looked at, so the function returns 1 in every case.
    if (mConsole != nullptr)
        mConsole->ReInit();
    if (gDialogPersonag != nullptr)
        gDialogPersonag->ReInit();
    if (gPanelDialogManager != nullptr)
        gPanelDialogManager->ReInit();
    for (CBaseLevel* level : gLevels)
        if (level != nullptr)
            level->ReInit();
    for (CBaseMiniGame* game : gMiniGames)
        if (game != nullptr)
            game->ReInit();
    for (auto& [name, rolik] : gRoliki)
        if (rolik != nullptr)
            rolik->ReInit();
    if (gRolikInterface != nullptr)
        gRolikInterface->ReInit();
    if (gRegionForm != nullptr)
        gRegionForm->ReInit();
    return 1;
}

void CLogic::Clear()
{
    mEpisodName.clear();
    // -1 lies before the first index, so no step is current.
    mCurStep = -1;
    mEpisodes.clear();
    mSteps.clear();
    // CLogic owns the episode object, so it is deleted here.
    delete mEpisod;
    mEpisod = nullptr;
    // This pointer and mRolik are only forgotten, not deleted. The mini-game belongs to gMiniGames
    // and is freed below, so keeping the pointer would leave it dangling.
    mMiniGame = nullptr;
    mRolik = nullptr;
    DeleteAll(gLevels);
    DeleteAll(gRegions);
    delete gRegionForm;
    // Each single pointer is set to null after its delete, so a second Clear, or a loader that
    // starts with its own delete, does no harm.
    gRegionForm = nullptr;
    DeleteAll(gMiniGames);
    DeleteRoliki();
    delete gRolikInterface;
    gRolikInterface = nullptr;
    delete gDialogPersonag;
    gDialogPersonag = nullptr;
    delete gPanelDialogManager;
    gPanelDialogManager = nullptr;
    delete mConsole;
    mConsole = nullptr;
    // The find, push and free entries hold their meshes by value, so clearing these maps also
    // destroys the models.
    mFindPredmets.clear();
    mPushPredmets.clear();
    mFreePredmets.clear();
}
