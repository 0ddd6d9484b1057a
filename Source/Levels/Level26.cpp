// The symbol pairing puzzle of level 26: choices, their comparison and the follow-up events of the logic.
#include "Levels/Level26.h"

#include "Levels/LevelEffects.h"

#include <plat/wstr.h>

namespace
{

// Symbol i (1-based) of a side (0 left, 1 right) in a name pattern with two "%i".
std::wstring SymbolName(const wchar_t* pattern, int symbol, int side)
{
    // Callers count symbols from 0 while the names count from 1, so kSymbolObject with symbol 0 on
    // side 1 gives "S_Simvol_11".
    return plat::WFormat(pattern, symbol + 1, side);
}

constexpr const wchar_t* kTakeEvent = L"del_mouse_Simvol%i%i";
constexpr const wchar_t* kSymbolObject = L"S_Simvol_%i%i";
constexpr const wchar_t* kButtonObject = L"S_KnopkaOrange_%i%i";
constexpr const wchar_t* kSymbolTask = L"Simvol%i%i";
// These saved-state keys are spelled like the object names of symbol 0 on the two sides. The value
// under them is the 0-based open choice, or -1 for none.
constexpr const wchar_t* kSavedLeft = L"S_Simvol_10";
constexpr const wchar_t* kSavedRight = L"S_Simvol_11";

} // namespace

CLevel26::CLevel26() = default;
CLevel26::~CLevel26() = default;

// A take event is used up here with result 0; other events return 1, even those that change the
// puzzle.
int CLevel26::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    for (int side = 0; side < 2; ++side)
        for (int symbol = 0; symbol < kSymbols; ++symbol)
            if (plat::IEqualsAscii(event, SymbolName(kTakeEvent, symbol, side)))
            {
                side == 0 ? ChooseLeft(symbol) : ChooseRight(symbol);
                return 0;
            }
    if (plat::IEqualsAscii(event, L"HideLeftRihgthLevel"))
        HidePairAfterMismatch();
    else if (plat::IEqualsAscii(event, L"DeleteLeftRihgthLevel"))
        DeletePair();
    else if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        GetSavedInt(kSavedLeft, mOpenLeft);
        GetSavedInt(kSavedRight, mOpenRight);
    }
    return 1;
}

void CLevel26::ChooseLeft(int symbol)
{
    mLeftChoice = symbol;
    // The right choice is dropped here and taken again from mOpenRight in ComparePair, so
    // mOpenLeft and mOpenRight are what carries a pick over to the next click.
    mRightChoice = -1;
    mOpenLeft = symbol;
    SetSavedInt(kSavedLeft, symbol);
    ComparePair(true);
}

void CLevel26::ChooseRight(int symbol)
{
    mRightChoice = symbol;
    mLeftChoice = -1;
    mOpenRight = symbol;
    SetSavedInt(kSavedRight, symbol);
    ComparePair(false);
}

// With left symbol 3 open, a click on right symbol 3 loads mLeftChoice from mOpenLeft, finds 3 ==
// 3 and runs the delete event. A click on right symbol 5 gives a mismatch, and with nothing open
// on the left the other choice is -1 and the pick just waits.
void CLevel26::ComparePair(bool leftClicked)
{
    if (leftClicked)
        mRightChoice = mOpenRight;
    else
        mLeftChoice = mOpenLeft;
    const int clicked = leftClicked ? mLeftChoice : mRightChoice;
    SetObjectVisible(SymbolName(kButtonObject, clicked, leftClicked ? 0 : 1), 0, L"alpha2-", 1);

    const int other = leftClicked ? mRightChoice : mLeftChoice;
    // The clicked side holds a symbol from 0 to 8, so two missing choices cannot pass as a pair.
    if (mLeftChoice == mRightChoice)
    {
        RunLogicEvent(L"DeleteLeftRihgth", ELogicPhase::Run);
        PlayLevelSound(L"M_Ok");
    }
    else if (other == -1)
    {
        PlayLevelSound(leftClicked ? L"M_Click_L" : L"M_Click_R");
        RunLogicEvent(leftClicked ? L"SimvolLeftDelete" : L"SimvolRightDelete", ELogicPhase::Run);
    }
    else
    {
        RunLogicEvent(L"HideLeftRihgth", ELogicPhase::Run);
        PlayLevelSound(L"M_Error");
    }
    // The follow-up events carry no symbol numbers; HidePairAfterMismatch and DeletePair find the
    // pair here.
    mLastLeft = mLeftChoice;
    mLastRight = mRightChoice;
}

void CLevel26::ClearOpenChoices()
{
    mOpenLeft = -1;
    mOpenRight = -1;
    SetSavedInt(kSavedLeft, -1);
    SetSavedInt(kSavedRight, -1);
}

void CLevel26::HidePairAfterMismatch()
{
    // ComparePair hid the button of the clicked symbol, so both buttons of the failed pair are
    // shown again. The mouse tasks stay, unlike in DeletePair.
    SetObjectVisible(SymbolName(kButtonObject, mLastLeft, 0), 1, L"alpha1+", 1);
    SetObjectVisible(SymbolName(kButtonObject, mLastRight, 1), 1, L"alpha1+", 1);
    RunLogicEvent(L"SimvolLeftOpen", ELogicPhase::Run);
    RunLogicEvent(L"SimvolRightOpen", ELogicPhase::Run);
    ClearOpenChoices();
}

void CLevel26::DeletePair()
{
    SetObjectVisible(SymbolName(kSymbolObject, mLastLeft, 0), 0, L"alpha2-", 1);
    SetObjectVisible(SymbolName(kSymbolObject, mLastRight, 1), 0, L"alpha2-", 1);
    RunLogicEvent(L"SimvolLeftOpen", ELogicPhase::Run);
    RunLogicEvent(L"SimvolRightOpen", ELogicPhase::Run);
    // The names must match kSymbolTask exactly: symbol 2 on the left is "Simvol30".
    DeleteSimpleTask(L"mouse", SymbolName(kSymbolTask, mLastLeft, 0));
    DeleteSimpleTask(L"mouse", SymbolName(kSymbolTask, mLastRight, 1));
    ClearOpenChoices();
    RunLogicEvent(L"a_activation", ELogicPhase::Run);
}
