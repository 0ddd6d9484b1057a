// Mini-game 37, the keypad code lock.
#include "MiniGame/MiniGame37.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{
// Runs a five-place code entry: digits shift in from the right, one key clears them and another
// compares them with kCode. Update turns key events into changes of mTyped, copies it to mShown
// and advances the flash phases; Render draws from the results. mTyped holds symbol indices, so
// digits, the dash and the empty place share one array. mEntry steers the typing: at 4 the next
// digit starts afresh, at -1 five digits are in.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame37";
constexpr const wchar_t* kModels = L"minigame_Kod_Zamok_FS.DVKM";
constexpr float kPlaceStep = 60.0f;

// A button missing from the form is null and counts as having no event, so Init can leave the key
// lookups unchecked.
bool Went(dvkgame::CGUIBaseObject* button, int bit)
{
    return button && (button->GetEvent() & bit);
}
} // namespace

CMiniGame37::CMiniGame37(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    ClearCode();
    mObjects.Register(mBack.mModel);
    mObjects.Register(mLamp.mModel);
    mObjects.Register(mLamp.mGreen);
    mObjects.Register(mRedLamp);
    mObjects.Register(mLamp.mBlik);
    for (SPlace& place : mPlaces)
        for (int s = 0; s < kEmpty; ++s) // the empty symbol has no model
            mObjects.Register(place.mSymbols[size_t(s)].mModel);
    mObjects.Register(mKeypad);
    SetName(L"MiniGame37");
}

CMiniGame37::~CMiniGame37()
{
    CMiniGame37::Release(0);
}

int CMiniGame37::Release(int /*flags*/)
{
    mObjects.ReleaseAll();
    // The keys were looked up inside mKeypad, so their pointers are dropped together with the
    // form.
    mRedKey = mGreenKey = nullptr;
    mDigitKeys.fill(nullptr);
    return 0;
}

int CMiniGame37::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    if (!LoadOwnForm(mKeypad, L"Data\\MiniGame\\MG37ButtonsMenu.xml", kSource, __LINE__))
        return E_FAIL;
    mRedKey = mKeypad->GetChild(L"ButtonRed");
    mGreenKey = mKeypad->GetChild(L"ButtonGreen");
    for (int d = 0; d < 10; ++d)
        mDigitKeys[size_t(d)] = mKeypad->GetChild(plat::WFormat(L"B_%i", d).c_str());
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    if (!model(mBack.mModel, L"Fon") || !model(mLamp.mModel, L"lampochka_fon") ||
        !model(mLamp.mGreen, L"lampochka_green") || !model(mRedLamp, L"lampochka_red") ||
        !model(mLamp.mBlik, L"lampochka_blik"))
        return E_FAIL;
    for (int i = 0; i < kPlaces; ++i)
    {
        auto& symbols = mPlaces[size_t(i)].mSymbols;
        for (int d = 0; d < 10; ++d)
        {
            if (!model(symbols[size_t(d)].mModel, plat::WFormat(L"%i", d)))
                return E_FAIL;
            // Each place has its own set of symbol models, moved 60 units per place: place 0 stays
            // put, place 4 shifts by 240.
            symbols[size_t(d)].mModel->AddPosition3D({kPlaceStep * float(i), 0.0f, 0.0f});
        }
        if (!model(symbols[kDash].mModel, L"Minus"))
            return E_FAIL;
        symbols[kDash].mModel->AddPosition3D({kPlaceStep * float(i), 0.0f, 0.0f});
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_4.xml");
    ResetGame();
    return 0;
}

void CMiniGame37::ClearCode()
{
    mTyped.fill(kEmpty);
    mDisplayAlpha = 1.0f;
    mFlashPhase = 1.0f;
    mEntry = 4;
    mFlash = 0;
}

// Leaves mFlashPhase alone: ClearCode set it to 1 before the first digit, and a second check
// during the flash doesn't restart it.
void CMiniGame37::ShowError()
{
    mTyped.fill(kDash);
    mEntry = 4;
    mFlash = 1;
}

// A short entry fails by itself, since its left places still hold kEmpty (11), which is no digit.
int CMiniGame37::IsCodeRight() const
{
    for (int i = 0; i < kPlaces; ++i)
        if (mTyped[size_t(i)] != kCode[size_t(i)])
            return 0;
    return 1;
}

void CMiniGame37::PushDigit(int digit)
{
    // Entry 4 also follows a wrong code, so the first new digit wipes the dashes and ends their
    // flash at once.
    if (mEntry == 4)
        ClearCode();
    if (mEntry < 0)
        return; // five digits are in
    // Only the filled places move left. After a 7, mEntry is 3 and the 7 stands in place 4; typing
    // 2 moves it to place 3, puts the 2 in place 4 and leaves mEntry at 2.
    for (int i = mEntry + 1; i < kPlaces; ++i)
        mTyped[size_t(i - 1)] = mTyped[size_t(i)];
    --mEntry;
    mTyped[kPlaces - 1] = digit;
}

void CMiniGame37::ResetGame()
{
    ClearCode();
    mLamp.mRed = 1;
    mLamp.mAlpha = 0.0f;
    mLamp.mBlinkPhase = 0.0f;
    mBlink = 0;
}

int CMiniGame37::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetGame();
    return 0;
}

void CMiniGame37::HandleKeys()
{
    if (Went(mRedKey, dvkgame::kGuiDown))
    {
        ClearCode();
        mBlink = 0;
        PlayGameSound(L"37_Button_3_down");
    }
    if (Went(mRedKey, dvkgame::kGuiClicked))
        PlayGameSound(L"37_Button_3_up");
    if (Went(mGreenKey, dvkgame::kGuiDown))
    {
        if (!IsCodeRight())
        {
            ShowError();
            mBlink = 1;
            PlayGameSound(L"37_Error_1");
        }
        else if (!mEnded)
        {
            mBlink = 1;
            mEndTimer = 0.0f;
            mLamp.mRed = 0;
            // With mEnded set, Update no longer calls HandleKeys, so the right code can't be
            // altered while it flashes.
            mEnded = mWon = 1;
            mFlash = 1;
            PlayGameSound(L"37_Kod");
        }
        PlayGameSound(L"37_Button_3_down");
    }
    if (Went(mGreenKey, dvkgame::kGuiClicked))
        PlayGameSound(L"37_Button_3_up");
    for (int d = 0; d < 10; ++d)
    {
        dvkgame::CGUIBaseObject* key = mDigitKeys[size_t(d)];
        if (Went(key, dvkgame::kGuiDown))
        {
            PushDigit(d);
            mBlink = 0;
            PlayGameSound(L"37_Button_3_down");
        }
        if (Went(key, dvkgame::kGuiClicked))
            PlayGameSound(L"37_Button_3_up");
    }
}

void CMiniGame37::UpdateFlashes(float dt)
{
    if (mFlash && mFlashPhase < 20.0f)
    {
        mFlashPhase += 12.0f * dt;
        mDisplayAlpha = std::sin(mFlashPhase);
    }
    else if (mFlash && !mEnded)
        ClearCode();
    if (mBlink && mLamp.mBlinkPhase < 20.0f)
        mLamp.mBlinkPhase += 12.0f * dt;
    else if (!mEnded)
    {
        mBlink = 0;
        mLamp.mBlinkPhase = 0.0f;
    }
    mLamp.mAlpha = std::sin(mLamp.mBlinkPhase);
}

int CMiniGame37::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        mKeypad->Update(dt, cursor);
        if (!mEnded)
            HandleKeys();
        for (int i = 0; i < kPlaces; ++i)
            mPlaces[size_t(i)].mShown = mTyped[size_t(i)];
        UpdateFlashes(dt);
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame37::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    RenderFrame();
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    mBack.mModel->Render();
    for (SPlace& place : mPlaces)
    {
        // kEmpty selects a model that is never loaded, so an empty place is skipped.
        dvkgame::CStaticObject3D* shown = place.mSymbols[size_t(place.mShown)].mModel;
        if (!shown)
            continue;
        shown->GetMesh().SetAlphaAll(mDisplayAlpha);
        shown->Render();
    }
    mLamp.mModel->Render();
    dvkgame::CStaticObject3D* light = mLamp.mRed ? mRedLamp : mLamp.mGreen;
    light->GetMesh().SetAlphaAll(mLamp.mAlpha);
    light->Render();
    mLamp.mBlik->Render();
    mKeypad->Render();
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
