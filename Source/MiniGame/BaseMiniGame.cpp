// The mini-game base.
#include "MiniGame/BaseMiniGame.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TextManager.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Carries what the mini-games share: the window form and frame models, the hint box, the skip
// delay, the win sound, the opening and closing motion, and loaders for board objects. LoadMenu
// must create the form before Start looks up its buttons. In a frame, BeginUpdate stops if a
// registered slot is null, else reads the cursor and runs the end timer; UpdateFrame then runs
// UpdateBase and the buttons. CancelWith or SkipWith sets the end latch, after which the timer
// drives CloseAnim until IsFinishedAfter holds. mOpenProgress and mCloseProgress together give the
// strength of the fade.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\BaseMiniGame";
constexpr const wchar_t* kFrameFile = L"minigame_window.DVKM";
constexpr float kPi = std::numbers::pi_v<float>;

// The level function files the entry, so it is called last, once the text and the place are set.
void Log(void (*level)(), int line, const wchar_t* format, const wchar_t* argument = nullptr)
{
    dvkcore::InitError(format, argument);
    dvkcore::ErrorAddFileAndLine(kSource, line);
    level();
}

// The hint box chooses and queues a hint by name when its build offers that; a box without it shows
// nothing.
template <class Box> void SelectAndShow(Box& box, const std::wstring& hint)
{
    if constexpr (requires { box.SelectHint(hint); })
    {
        if (box.SelectHint(hint))
            box.ShowHint(dvkmath::Vec3f{0.0f, 360.0f, 0.0f}, 1, 0, 0, 0.0f, 2.0f, 1, 4);
    }
}

void Place(dvkgame::CStaticObject3D* model, float y, float meshAlpha)
{
    if (!model)
        return;
    model->SetPosition3D({0.0f, y, 0.0f});
    model->GetMesh().SetAlphaAll(meshAlpha);
}

} // namespace

// The ends are flat and the middle is steep: 0.25 gives about 0.146, 0.5 gives 0.5 and 1 gives 1.
// The input is not clamped, so past 1 the value falls again and reaches 0 at 2.
float EaseInOut(float t)
{
    return (1.0f - std::cos(kPi * t)) * 0.5f;
}

dvkmath::Vec3f& Vec3Scale(dvkmath::Vec3f& v, float s)
{
    v.x *= s;
    v.y *= s;
    v.z *= s;
    return v;
}

CBaseMiniGame::CBaseMiniGame(dvkgame::CGameCore* core, const std::wstring& name) : dvkgame::CBaseObject(core)
{
    mName = name;
}

CBaseMiniGame::~CBaseMiniGame()
{
    ReleaseWindow();
    mObjects.Release();
}

int CBaseMiniGame::Load(unsigned long flags)
{
    return LoadAll(flags, true);
}

int CBaseMiniGame::UnLoad(unsigned long flags)
{
    return LoadAll(flags, false);
}

int CBaseMiniGame::LoadAll(unsigned long flags, bool load)
{
    mLoadFlags = flags;
    // The registry tries all its objects even after a failure, but a failure there keeps the form
    // and frame models from being touched. The results of those parts do not affect the return
    // value.
    if ((load ? mObjects.Load(flags) : mObjects.UnLoad(flags)) == 0)
        return 0;
    const std::initializer_list<dvkgame::CBaseObject*> parts = {mForm.get(), mAlphaEkran2.get(), mAlpha.get(),
                                                                mAlphaEkran.get(), mShadowWoodWindow.get()};
    for (dvkgame::CBaseObject* part : parts)
        if (part)
            load ? part->Load(flags) : part->UnLoad(flags);
    return 1;
}

void CBaseMiniGame::Render() {}

int CBaseMiniGame::Update(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/)
{
    return 0;
}

int CBaseMiniGame::Release(int /*flags*/)
{
    // The registrations stay, so the same variables can be filled again. Until they are,
    // HasEmptySlot is true and BeginUpdate returns false.
    mObjects.ReleaseAll();
    return 0;
}

void CBaseMiniGame::ReleaseWindow()
{
    // The buttons are plain pointers to children of mForm, so they are cleared before the form
    // that holds them goes.
    mCancelButton = mOkButton = mHintButton = nullptr;
    mForm.reset();
    mShadowWoodWindow.reset();
    mAlphaEkran2.reset();
    mAlpha.reset();
    mAlphaEkran.reset();
}

void CBaseMiniGame::CloseHints()
{
    if (!gMiniGameHintMenu)
        return;
    if (gMiniGameHintMenu->GetCheck())
        gCurrentUser.mTips = 0;
    gMiniGameHintMenu->CloseHint(1, 0.0f);
}

void CBaseMiniGame::PlayWinSoundOnce()
{
    // Both UpdateBase and RenderBase come here, so a win set between them is heard in the same
    // frame; the latch limits it to one sound until Start clears it.
    if (!mWon || mWinSoundPlayed)
        return;
    mWinSoundPlayed = 1;
    PlayGameSound(L"Minigame_Win");
}

int CBaseMiniGame::RenderBase()
{
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    PlayWinSoundOnce();
    if (mForm)
        mForm->Render();
    // Once the fade is over its screen is clear: its pixels, all of alpha 0, would change nothing.
    if (mAlphaEkran && mAlphaEkran->GetMesh().GetAlphaAll() > 0.0f)
        mAlphaEkran->Render();
    return 0;
}

void CBaseMiniGame::RenderFrame()
{
    // The fourth frame model, mAlphaEkran, is left out because RenderBase draws it after the form,
    // as a cover over the whole window.
    for (dvkgame::CStaticObject3D* frame : {mShadowWoodWindow.get(), mAlphaEkran2.get(), mAlpha.get()})
        if (frame)
            frame->Render();
}

int CBaseMiniGame::LoadMenu(const wchar_t* path)
{
    // In custom mode a null path means no form is made here, while the frame models are still
    // loaded. In the standard mode the path is ignored.
    if (!mCustomMenu || path)
    {
        mForm = std::make_unique<dvkgame::CGUIForm>(gGameCore, nullptr);
        const bool custom = mCustomMenu != 0;
        if (mForm->Load(custom ? path : L"Data\\MiniGame\\MiniGameMenu.xml", 3) < 0)
        {
            // A form that fails to load is only a warning: mForm becomes null, the buttons stay
            // unset and the method can still return 0. A missing frame model, by contrast, ends it
            // with E_FAIL.
            Log(dvkcore::AddDebugWarning, __LINE__,
                custom ? L"Load custom MiniGameMenu" : L"Load MiniGameMenu");
            mForm.reset();
        }
        else
        {
            mForm->AddPosition3D({0.0f, 300.0f, 0.0f});
            mForm->KorectOpornPoint2D({512.0f, 384.0f, 0.0f}, 1, 0);
            if (custom)
                mForm->SetWorldMatrix3D(dvkmath::Mat4f::Identity());
        }
    }
    struct SFrame
    {
        const wchar_t* name;
        std::unique_ptr<dvkgame::CStaticObject3D>* slot;
    };
    for (const SFrame& frame : {SFrame{L"Alpha_ekran", &mAlphaEkran}, SFrame{L"Alpha_ekran2", &mAlphaEkran2},
                                SFrame{L"Shadow_Wood_window", &mShadowWoodWindow}, SFrame{L"Alpha", &mAlpha}})
    {
        auto model = std::make_unique<dvkgame::CStaticObject3D>(gGameCore);
        if (model->LoadModel(kFrameFile, frame.name, mModelFlags | 8, 0) == 0)
        {
            Log(dvkcore::AddDebugError, __LINE__, L"minigame fail load model %s", frame.name);
            return E_FAIL;
        }
        model->AddPositionY3D(250.0f);
        *frame.slot = std::move(model);
    }
    // The loop returns early on a failure, so all four frame models exist from here on and need no
    // null test.
    mAlphaEkran2->SetRender2D(0);
    mAlphaEkran2->GetMesh().SetAllSmooth(0);
    SetTruncateAlpha(mAlpha.get());
    mAlpha->SetPosition3D({0.0f, 299.0f, 0.0f});
    return 0;
}

int CBaseMiniGame::UpdateBase(float dt, dvkgame::CMouseCursor* cursor)
{
    PlayWinSoundOnce();
    if (gMiniGameHintMenu)
    {
        const int result = gMiniGameHintMenu->UpdateHint(dt, cursor);
        // Bit 0x20 is looked at only when 0x80 is set as well; alone it leaves the tips flag as it
        // is.
        if (result & 0x80)
        {
            mHintShown = 0;
            if (result & 0x20)
                gCurrentUser.mTips = 0;
        }
        // While the hint is up the method ends here, so neither the form nor the skip delay
        // advances and time spent reading the rules does not count. The hint button is updated
        // with no cursor.
        if (gMiniGameHintMenu->IsHintShown())
        {
            if (mHintButton)
                mHintButton->Update(dt, nullptr);
            return 0;
        }
    }
    if (mOkButton && mSkipArmed && !mOkButton->GetEnable())
    {
        mSkipTime += dt;
        // With the limit at 60, a time between 56 and 58 jumps to 59, so OK is enabled after
        // roughly 57 seconds of play. A single long frame that passes the whole range misses the
        // jump.
        if (mSkipLimit - 4.0f < mSkipTime && mSkipTime < mSkipLimit - 2.0f)
            mSkipTime = mSkipLimit - 1.0f;
        if (mSkipTime > mSkipLimit)
            mOkButton->SetEnable(1);
    }
    if (mForm)
        mForm->Update(dt, cursor);
    if (mHintButton && (mHintButton->GetEvent() & dvkgame::kGuiClicked) && gMiniGameHintMenu)
        ShowRulesHint();
    return 0;
}

// Call it after Start, which finds the OK button and, when there is a form, sets the skip time to
// 0. Without a button the delay is still armed and Skip obeys it.
void CBaseMiniGame::ArmSkipTimer()
{
    mSkipArmed = 1;
    if (mOkButton)
    {
        mOkButton->SetEnable(0);
        mOkButton->SetVisible(1);
    }
}

int CBaseMiniGame::Init(unsigned long /*flags*/)
{
    return 0;
}

void CBaseMiniGame::ShowRulesHint()
{
    if (!gMiniGameHintMenu)
        return;
    // The hint's name is built from the game's: MiniGame01 asks for MiniGame01_Hint_01.
    SelectAndShow(*gMiniGameHintMenu, GetName() + L"_Hint_01");
    mHintShown = 1;
}

int CBaseMiniGame::Start()
{
    mWinSoundPlayed = 0;
    if (gMiniGameHintMenu)
    {
        gMiniGameHintMenu->CloseHint(1, 0.0f);
        ShowRulesHint();
    }
    Load(11);
    mOpenProgress = mCloseProgress = 0.0f;
    mWon = 0;
    // With both progress values at 0, a step of 0 puts the window at its starting height of 900
    // before the first frame is drawn.
    OpenAnim(0.0f);
    if (mForm)
    {
        // A child missing from the form gives no button, so the users of these pointers test them
        // for null.
        mCancelButton = mForm->GetChild(L"BCancel");
        mOkButton = mForm->GetChild(L"BOK");
        mHintButton = mForm->GetChild(L"BHint");
        mSkipTime = 0.0f;
        auto* caption = dynamic_cast<dvkgame::CGUILabel*>(mForm->GetChild(L"LCaption"));
        dvkgame::CTextManager* texts = gGameCore ? gGameCore->GetTextManager() : nullptr;
        if (caption && texts)
            caption->SetText(texts->GetText(L"k_minigame_name", GetName().c_str()));
    }
    return 0;
}

int CBaseMiniGame::ReInit()
{
    if (mForm)
        mForm->ReInit();
    return 0;
}

int CBaseMiniGame::Cancel()
{
    CloseHints();
    return 1;
}

int CBaseMiniGame::Skip()
{
    // A delay that was never armed does not hold the player back. Once past this test, mWon also
    // makes the next UpdateBase or RenderBase play the win sound.
    if (mSkipArmed && mSkipLimit > mSkipTime)
        return 0;
    mWon = 1;
    CloseHints();
    return 1;
}

// The heights along y set the layers: mAlphaEkran2 at 249 lies just under the board models at 250,
// mAlpha at 299 just under the form at 300, and mAlphaEkran at 399 over them all. The two screens
// work in opposite directions: an alpha of 0.25 gives the lower one 0.25 and the upper one 0.75.
void CBaseMiniGame::PlaceFade(float alpha, bool frameWithMatrix, const dvkmath::Mat4f& matrix)
{
    Place(mAlphaEkran2.get(), 249.0f, alpha);
    if (mAlpha)
    {
        mAlpha->SetPosition3D({0.0f, 299.0f, 0.0f});
        if (frameWithMatrix)
            mAlpha->SetWorldMatrix3D(matrix);
    }
    Place(mAlphaEkran.get(), 399.0f, 1.0f - alpha);
    if (mAlphaEkran)
        mAlphaEkran->SetWorldMatrix3D(dvkmath::Mat4f::Identity());
}

// The board, the form and the shadow window get the same matrix so that they move as one piece.
// The fade screens are left to PlaceFade, which keeps mAlphaEkran at the identity so that it does
// not travel with the window.
void CBaseMiniGame::ApplyWindowMatrix(const dvkmath::Mat4f& matrix)
{
    mObjects.SetWorldMatrix3D(matrix);
    if (mForm)
        mForm->SetWorldMatrix3D(matrix);
    if (mShadowWoodWindow)
        mShadowWoodWindow->SetWorldMatrix3D(matrix);
}

dvkmath::Mat4f CBaseMiniGame::OpenAnim(float dt)
{
    dvkmath::Mat4f matrix = dvkmath::Mat4f::Identity();
    // The call that brings the progress to 1 still runs to the end and sets the window exactly at
    // rest; later calls change nothing and return the identity.
    if (mOpenProgress >= 1.0f)
        return matrix;
    mOpenProgress = std::min(mOpenProgress + dt, 1.0f);
    const float alpha = std::clamp((1.0f - mCloseProgress) * mOpenProgress, 0.0f, 1.0f);
    if (mCustomMenu)
    {
        Place(mAlphaEkran2.get(), 249.0f, alpha);
        Place(mAlphaEkran.get(), 399.0f, 1.0f - alpha);
        return matrix;
    }
    // The window drops in from 900 above, overshoots to -100 and settles at 0.
    const float f = mOpenProgress;
    // Progress 0 gives 900, 0.35 gives 400 and 0.7 gives -100; the second curve also starts at
    // -100, so there is no jump, then passes -50 at 0.85 and ends at 0.
    if (f < 1.0f)
        matrix.m[3][2] = f < 0.7f ? 500.0f * std::cos(kPi * f / 0.7f) + 400.0f
                                  : -50.0f * (std::cos(kPi * (f - 0.7f) / 0.3f) + 1.0f);
    ApplyWindowMatrix(matrix);
    PlaceFade(alpha, true, matrix);
    // This overrides the value PlaceFade has just set: a standard window opens with the top screen
    // clear, and RenderBase then skips drawing it.
    if (mAlphaEkran)
        mAlphaEkran->GetMesh().SetAlphaAll(0.0f);
    return matrix;
}

dvkmath::Mat4f CBaseMiniGame::CloseAnim(float dt)
{
    dvkmath::Mat4f matrix = dvkmath::Mat4f::Identity();
    if (mCustomMenu)
    {
        // The custom form does not move; it fades out over one second, and the progress runs on
        // past 1, as IsFinishedAfter requires.
        mCloseProgress += dt;
        const float alpha = std::clamp((1.0f - mCloseProgress) * mOpenProgress, 0.0f, 1.0f);
        PlaceFade(alpha, true, matrix);
        return matrix;
    }
    // The window falls off the bottom of the screen with growing speed.
    const float v = mCloseProgress;
    // The 0.4 gets the fall going from 0, where the other term is 0. With dt 0.1 the progress goes
    // 0, 0.02, 0.055, which is a shift of 0, -15.36 and -42.24. The cap of 5 stops the growth but
    // lies well above the 1 that ends the game.
    mCloseProgress = std::min(v + dt * (15.0f * v + 0.4f) / 2.0f, 5.0f);
    matrix.m[3][2] = -768.0f * mCloseProgress;
    ApplyWindowMatrix(matrix);
    const float alpha = std::clamp((1.0f - mCloseProgress) * mOpenProgress, 0.0f, 1.0f);
    PlaceFade(alpha, true, matrix);
    return matrix;
}

namespace
{
// Drops the object whose model would not load and reports the model with the caller's place.
template <class TObject>
bool DropUnloadedModel(TObject*& slot, const std::wstring& model, const wchar_t* source, int line)
{
    delete slot;
    slot = nullptr;
    dvkcore::InitError(L"minigame fail load model %s", model.c_str());
    dvkcore::ErrorAddFileAndLine(source, line);
    dvkcore::AddDebugError();
    return false;
}
} // namespace

bool CBaseMiniGame::LoadGameModel(dvkgame::CStaticObject3D*& slot, const wchar_t* file,
                                  const std::wstring& model, const wchar_t* source, int line)
{
    // The slot must hold null or an object its owner may delete, since loading again replaces what
    // is there. A failed load leaves null, which BeginUpdate notices if the variable is
    // registered.
    delete slot;
    slot = new dvkgame::CStaticObject3D(gGameCore);
    if (slot->LoadModel(file, model, mModelFlags | 8, 0) == 0)
        return DropUnloadedModel(slot, model, source, line);
    slot->AddPositionY3D(250.0f);
    return true;
}

bool CBaseMiniGame::LoadGamePick(dvkgame::CTriangleObject3D*& slot, const wchar_t* file,
                                 const std::wstring& model, const wchar_t* source, int line)
{
    delete slot;
    slot = new dvkgame::CTriangleObject3D(gGameCore);
    // Here a result other than 0 is the failure, the reverse of LoadGameModel, so the two tests
    // cannot be swapped.
    if (slot->LoadModel(file, model, mModelFlags | 8, 0) != 0)
        return DropUnloadedModel(slot, model, source, line);
    slot->AddPositionY3D(250.0f);
    return true;
}

bool CBaseMiniGame::LoadGamePoints(dvkgame::CPointObject3D*& slot, const wchar_t* file,
                                   const std::wstring& model, const wchar_t* source, int line)
{
    delete slot;
    slot = new dvkgame::CPointObject3D(gGameCore);
    // For point sets only E_FAIL counts as a failure, and the flags carry bit 1 on top of the 8
    // used by the other loaders.
    if (slot->LoadModel(file, model, mModelFlags | 9, 0) == E_FAIL)
        return DropUnloadedModel(slot, model, source, line);
    slot->AddPositionY3D(250.0f);
    return true;
}

bool CBaseMiniGame::LoadOwnForm(dvkgame::CGUIForm*& slot, const wchar_t* path, const wchar_t* source,
                                int line)
{
    delete slot;
    slot = new dvkgame::CGUIForm(gGameCore, nullptr);
    if (slot->Load(path, 3) < 0)
    {
        delete slot;
        slot = nullptr;
        dvkcore::InitError(L"Load ButtonsMenu");
        dvkcore::ErrorAddFileAndLine(source, line);
        dvkcore::AddDebugError();
        return false;
    }
    slot->AddPosition3D({0.0f, 300.0f, 0.0f});
    return true;
}

void CBaseMiniGame::ScrollTexture(float u, float v)
{
    if (!gRenderSystem)
        return;
    dvkmath::Mat4f shift = dvkmath::Mat4f::Identity();
    // Two-component coordinates are taken as (u, v, 1), so the shift belongs in the third row.
    // With u 0.25 the point (0.5, 0.5) reads from (0.75, 0.5). The setting stays on the renderer,
    // so a caller has to pass (0, 0) after its draws.
    shift.m[2][0] = u;
    shift.m[2][1] = v;
    gRenderSystem->SetTransform(16, shift);
    gRenderSystem->SetTextureStageState(0, 24, u == 0.0f && v == 0.0f ? 0 : 2);
}

void CBaseMiniGame::SetTruncateAlpha(dvkgame::CStaticObject3D* model)
{
    // Looked up quietly: a renderer without the game's settings (the loading tests) keeps the default.
    dvkcore::CRenderSetingsManager* setings =
        gRenderSystem ? gRenderSystem->GetRenderSetingsManager() : nullptr;
    const int id = setings ? setings->GetID(L"MT_TRUNCATE_ALPHA2") : -1;
    if (model && id >= 0)
        model->GetMesh().SetRenderSeting(0, id);
}

bool CBaseMiniGame::CursorPoint(dvkgame::CMouseCursor* cursor, dvkmath::Vec3f& point)
{
    // On false the point keeps its old value, and BeginUpdate, which ignores the result, leaves
    // the caller with that value.
    if (!gCamera || !cursor)
        return false;
    point = gCamera->OrthoScreenToWorld(1024.0f, 768.0f, cursor->GetPosition());
    point.y = 0.0f;
    return true;
}

bool CBaseMiniGame::InputAllowed()
{
    return !gMiniGameHintMenu || !gMiniGameHintMenu->IsHintShown();
}

bool CBaseMiniGame::Pressed(int button)
{
    return gInputSystem && gInputSystem->IsButton(button, 1);
}

bool CBaseMiniGame::Released(int button)
{
    return gInputSystem && gInputSystem->IsButton(button, 4);
}

void CBaseMiniGame::PlayGameSound(const wchar_t* name)
{
    if (gSoundSystem)
        gSoundSystem->PlaySound(name, 0.0f, 1);
}

void CBaseMiniGame::HandleButtons()
{
    // Cancel and Skip are virtual, so a game's own version runs, and its return value is not used
    // here.
    if (mCancelButton && (mCancelButton->GetEvent() & dvkgame::kGuiClicked))
        Cancel();
    if (mOkButton && (mOkButton->GetEvent() & dvkgame::kGuiClicked))
        Skip();
}

void CBaseMiniGame::RunEndTimer(int& end, float& endTime, float dt, float closeAfter)
{
    if (!end)
        return;
    // SkipWith starts the timer at 1.5, so with the default closeAfter of 2 a won board stays in
    // view for another half second; CancelWith starts at 2 and the closing begins with the next
    // step.
    endTime += dt;
    if (endTime > closeAfter)
        CloseAnim(dt);
}

bool CBaseMiniGame::BeginUpdate(float dt, dvkgame::CMouseCursor* cursor, dvkmath::Vec3f& point, int& end,
                                float& endTime)
{
    if (mObjects.HasEmptySlot())
        return false;
    CursorPoint(cursor, point);
    RunEndTimer(end, endTime, dt);
    return true;
}

bool CBaseMiniGame::UpdateFrame(float dt, dvkgame::CMouseCursor* cursor)
{
    // Asked before the base frame, which may close the hint in this very frame.
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    // A click that shuts the hint must not also press Cancel or OK in the same frame.
    if (input)
        HandleButtons();
    return input;
}

bool CBaseMiniGame::IsFinishedAfter(int end, float endTime) const
{
    // Both tests are needed: the timer leaves a minimum wait, one second from a start of 2, and
    // the progress shows that the closing has really run.
    return end && endTime > 3.0f && mCloseProgress > 1.0f;
}

int CBaseMiniGame::CancelWith(int& end, float& endTime, float startTime)
{
    // The base version is named outright because a game's own Cancel may call this method, and a
    // virtual call would come straight back to it.
    if (!CBaseMiniGame::Cancel())
        return 0;
    endTime = startTime;
    end = 1;
    return 1;
}

int CBaseMiniGame::SkipWith(int& end, float& endTime)
{
    // While the armed delay is still running Skip refuses, and the end latch and timer stay as
    // they were.
    if (!CBaseMiniGame::Skip())
        return 0;
    endTime = 1.5f;
    end = 1;
    return 1;
}
