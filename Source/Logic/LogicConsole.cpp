// The developer console of the logic: a one-line edit box over the game and hot keys that move through
// the story's steps, reload the episode or pass a command line on to the running episode and scene.
// Inert unless the configuration switches the developer aids on.
#include "AppConfig.h"
#include "Common/SplitString.h"
#include "EngineGlobals.h"
#include "GameState.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkgame/GUIEditBox.h>
#include <plat/wstr.h>

namespace
{

constexpr const wchar_t* kConsoleSource = L".\\Source\\Logic\\Logic";

constexpr int kVkF1 = 112;
constexpr int kVkPlus = 107;
constexpr int kVkMinus = 109;
constexpr int kVkNumPad0 = 96;
constexpr int kVkL = 76;
constexpr int kVkE = 69;
constexpr int kVkR = 82;
constexpr int kVkEnter = 13;
constexpr int kVkEscape = 27;

bool Pressed(int vk)
{
    return gInputSystem && gInputSystem->IsVKey(vk, dvkcore::CInputSystem::kPressed);
}

bool Held(int vk)
{
    return gInputSystem && gInputSystem->IsVKey(vk, dvkcore::CInputSystem::kHeld);
}

// The box is always made here, so the stored base pointer is an edit box.
dvkgame::CGUIEditBox* Box(dvkgame::CBaseGeometryObject* console)
{
    return static_cast<dvkgame::CGUIEditBox*>(console);
}

// "next" and "prew" with a second word: the step kind it names; false for any other word.
bool KindOfWord(const std::wstring& word, EStepKind& kind)
{
    if (plat::IEqualsAscii(word, L"episod"))
        kind = EStepKind::Level;
    else if (plat::IEqualsAscii(word, L"rolik"))
        kind = EStepKind::Rolik;
    else if (plat::IEqualsAscii(word, L"mini"))
        kind = EStepKind::MiniGame;
    else
        return false;
    return true;
}

} // namespace

bool ReadDevHotKeys(std::wstring& text)
{
    text.clear();
    if (!Held(kVkF1))
        return false;
    if (Held(kVkE) && Pressed(kVkPlus))
        text = L"next episod";
    else if (Held(kVkR) && Pressed(kVkPlus))
        text = L"next rolik";
    else if (Held(kVkE) && Pressed(kVkMinus))
        text = L"prew episod";
    else if (Held(kVkR) && Pressed(kVkMinus))
        text = L"prew rolik";
    else if (Pressed(kVkPlus))
        text = L"next";
    else if (Pressed(kVkMinus))
        text = L"prew";
    else if (Pressed(kVkNumPad0))
        text = L"beg";
    else if (Pressed(kVkL))
        text = L"reload";
    return !text.empty();
}

void CLogic::LoadEditBox(const TiXmlElement* editBox)
{
    if (!editBox)
        return;
    delete Box(mConsole); // a second logic.xml read replaces the box
    auto* box = new dvkgame::CGUIEditBox(gGameCore, nullptr);
    mConsole = box;
    if (box->Load(const_cast<TiXmlElement*>(editBox), 3) < 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kConsoleSource, __LINE__, L"Load info code.");
        delete box;
        mConsole = nullptr;
    }
}

int CLogic::UpdateConsole(float dt, dvkgame::CMouseCursor* cursor)
{
    if (gGameState != EGameState::Game || !gCheatOn)
        return 0;

    // F1 with numeric-pad 0 is also the scene's "win" key: a scene (or the episode's mini-game) that
    // takes "win" gets it before the hot key restarts the step.
    if (mMode == ELogicMode::Episod && mEpisod && Held(kVkF1) && Pressed(kVkNumPad0))
    {
        const bool miniGame = mEpisod->GetState() == EEpisodState::MiniGame;
        if (mEpisod->RunDeveloperCommandLine({L"win"}) != 0 || miniGame)
            return 1;
    }
    std::wstring command;
    if (ReadDevHotKeys(command))
        return RunCommand(command, 0);

    dvkgame::CGUIEditBox* box = Box(mConsole);
    if (!box)
        return 0;
    box->Update(dt, cursor);
    if (box->GetVisible())
    {
        if (Pressed(kVkEscape))
        {
            box->SetText(L"");
            box->SetVisible(0);
        }
        else if (Pressed(kVkEnter))
        {
            RunCommand(box->GetText(), 1);
        }
        box->SetFocus(1);
    }
    if (Pressed(kVkF1))
    {
        if (!box->GetVisible())
        {
            box->SetVisible(1);
            box->SetText(L"");
            box->SetFocus(1);
        }
        else
        {
            box->SetVisible(0);
        }
    }
    return 0;
}

int CLogic::RunCommand(const std::wstring& text, int typed)
{
    std::vector<std::wstring> words;
    SplitString(text, L" ", words);
    if (words.empty())
        return 0;
    if (mConsole)
        Box(mConsole)->SetText(L"");
    if (typed == 1 && mMode == ELogicMode::Episod && mEpisod && mEpisod->RunDeveloperCommandLine(words) != 0)
        return 1;

    const std::wstring& verb = words.front();
    const bool next = plat::IEqualsAscii(verb, L"next");
    if (next || plat::IEqualsAscii(verb, L"prew"))
    {
        const int direction = next ? 1 : -1;
        EStepKind kind = EStepKind::All;
        if (words.size() == 1)
            GoToStep(EStepKind::All, direction);
        else if (KindOfWord(words[1], kind))
            GoToStep(kind, direction);
    }
    else if (plat::IEqualsAscii(verb, L"beg"))
    {
        GoToStep(EStepKind::All, 0);
    }
    else if (plat::IEqualsAscii(verb, L"episod"))
    {
        if (words.size() == 2)
            GoToNamedStep(EStepKind::Level, words[1]);
    }
    else if (plat::IEqualsAscii(verb, L"rolik"))
    {
        if (words.size() >= 2)
            GoToNamedStep(EStepKind::Rolik, words[1]);
    }
    else if (plat::IEqualsAscii(verb, L"reload"))
    {
        ReloadEpisod();
    }
    return 1;
}
