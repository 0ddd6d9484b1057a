// The quit dialog: Yes requests the end of the game, No (or Escape) keeps the screen under it; the screen
// darkens to 70 % while the dialog drops in and brightens again while it leaves.
#include "Interface/ExitMenu.h"

#include "GameState.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/ScriptFunctions.h>
#include <dvkgame/StaticObject3D.h>

CExitMenu* gExitMenu = nullptr;

namespace
{

constexpr const wchar_t* kSource = L".\\Source\\Interface\\ExitMenu";
// The line the darkening's load failure has always been reported with.
constexpr int kDimLoadLine = 35;
constexpr const wchar_t* kDimFile = L"game_panel.dvkm";
constexpr const wchar_t* kDimPart = L"Alpha_ekran";
constexpr unsigned long kDimLoadFlags = 11;
constexpr int kDimLoadMode = 2;
constexpr float kDimAlpha = 0.7f;
constexpr const wchar_t* kNo = L"ExitBCNo";

void CommandYes(int)
{
    if (gExitMenu)
        gExitMenu->Yes();
}

void CommandNo(int)
{
    if (gExitMenu)
        gExitMenu->No();
}

} // namespace

CExitMenu::CExitMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CMenuForm(core, parent)
{
    Setup();
}

CExitMenu::CExitMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    Setup();
}

CExitMenu::~CExitMenu()
{
    CExitMenu::Release(0);
}

void CExitMenu::Setup()
{
    SetMotion(kMotionQuit);
    SetCancelCommand(kNo, EEscape::AfterUpdate);
    dvkgame::CScriptFunctions* script = GetSystems().script;
    if (!script)
        return;
    script->AddCommand(L"ExitBCYes", &CommandYes);
    script->AddCommand(kNo, &CommandNo);
}

int CExitMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CMenuForm::LoadProperty(element);
    mDimModel = LoadDimModel();
    if (!mDimModel)
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, kDimLoadLine, L"%s",
                        L"Load game panel Alpha_ekran");
    return result;
}

std::unique_ptr<dvkgame::CStaticObject3D> CExitMenu::LoadDimModel()
{
    auto model = std::make_unique<dvkgame::CStaticObject3D>(GetCore());
    if (model->LoadModel(kDimFile, kDimPart, kDimLoadFlags, kDimLoadMode) == 0)
        return nullptr;
    return model;
}

void CExitMenu::Render()
{
    if (mDimModel)
        mDimModel->Render();
    CMenuForm::Render();
}

int CExitMenu::Release(int flags)
{
    mDimModel.reset();
    return CMenuForm::Release(flags);
}

void CExitMenu::Open()
{
    mStateAfterCloseFound = gStateAfterClose;
    StartOpen(1, true);
    if (mDimModel)
        mDimModel->SetAlpha(0.0f);
}

void CExitMenu::OnOpenCloseStep(float shown)
{
    if (mDimModel)
        mDimModel->SetAlpha(kDimAlpha * shown);
}

void CExitMenu::OnClosed()
{
    gExitMenuShown = 0;
    if (gStateAfterClose != EGameState::Exit) // the game goes on: the dialog under keeps its request
        gStateAfterClose = mStateAfterCloseFound;
}

void CExitMenu::Yes()
{
    CloseRequesting(EGameState::Exit);
}

void CExitMenu::No()
{
    // The screen under the dialog stays.
    CloseRequesting(gGameState);
}
