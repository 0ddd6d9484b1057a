// Mini-game 43, the torn note.
#include "MiniGame/MiniGame43.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

namespace
{
// Runs a swap puzzle in which scraps of a note are exchanged in pairs until each lies at its home.
// HandleInput only records the choice in mFirst and mSecond; UpdateScraps turns a complete pair
// into two crossing glides in the same frame and clears both. A scrap's mPosition is its place on
// the table, while mRaise is added only when PlaceScrap sets the model, shadow and pick mesh. Once
// IsAssembled holds, Update fades in the finished note and then ends the game.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame43";
constexpr const wchar_t* kModels = L"minigame_Zapiska.DVKM";
constexpr const wchar_t* kPicks = L"minigame_Zapiska.DVKT";

// Scrap k carries the number k + 3 in its names.
std::wstring ScrapName(int k)
{
    // The number is padded to two digits: scrap 0 gives Kusok_03 and scrap 9 gives Kusok_12.
    return plat::WFormat(L"Kusok_%.2d", k + 3);
}
} // namespace

CMiniGame43::CMiniGame43(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mNote);
    for (SScrap& scrap : mScraps)
    {
        mObjects.Register(scrap.mModel);
        mObjects.Register(scrap.mShadow);
        mObjects.Register(scrap.mPick);
    }
    SetName(L"MiniGame43");
}

CMiniGame43::~CMiniGame43()
{
    CMiniGame43::Release(0);
}

int CMiniGame43::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    if (!LoadGameModel(mBack, kModels, L"Fon", kSource, __LINE__) ||
        !LoadGameModel(mNote, kModels, L"Zapiska_End", kSource, __LINE__))
        return E_FAIL;
    for (int k = 0; k < kScraps; ++k)
    {
        SScrap& scrap = mScraps[static_cast<size_t>(k)];
        const std::wstring name = ScrapName(k);
        if (!LoadGameModel(scrap.mModel, kModels, name, kSource, __LINE__) ||
            !LoadGameModel(scrap.mShadow, kModels, name + L"_shadow", kSource, __LINE__) ||
            !LoadGamePick(scrap.mPick, kPicks, name + L"_T", kSource, __LINE__))
            return E_FAIL;
        // The home is where the model file puts the scrap, so it must be read before ResetBoard
        // moves the model.
        scrap.mHome = scrap.mModel->GetPosition3D();
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    // Has to wait until all homes are known, since each scrap is laid at the home of another.
    ResetBoard();
    return 0;
}

void CMiniGame43::ResetBoard()
{
    mSolved = 0;
    mEndFade = 0.0f;
    mFirst = mSecond = -1;
    for (int k = 0; k < kScraps; ++k)
    {
        SScrap& scrap = mScraps[static_cast<size_t>(k)];
        scrap.mRaise = kRestRaise;
        scrap.mMoveSpeed = 2.0f;
        scrap.mLiftRate = 32.0f;
        scrap.mHeld = 0;
        scrap.mHover = 0;
        scrap.mMoveProgress = 0.0f;
        // Scrap 0 starts at the home of scrap 7, scrap 7 at that of 3, and so on. The layout is
        // one cycle through all ten scraps, so at least nine swaps are needed.
        scrap.mPosition = scrap.mStart = scrap.mTarget = mScraps[static_cast<size_t>(kStartHome[k])].mHome;
        PlaceScrap(scrap);
    }
}

int CMiniGame43::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

bool CMiniGame43::IsAssembled() const
{
    // The raise is not part of mPosition, so a scrap still floating above its home counts as
    // placed, and so does one on the last 5 units of its glide.
    for (const SScrap& scrap : mScraps)
        if (dvkmath::Length(scrap.mPosition - scrap.mHome) >= 5.0f)
            return false;
    return true;
}

void CMiniGame43::HandleInput()
{
    if (!Pressed(0) || mSolved || mSecond >= 0)
        return;
    for (int i = 0; i < kScraps; ++i)
    {
        SScrap& scrap = mScraps[static_cast<size_t>(i)];
        float height = 0.0f;
        if (!scrap.mPick || !scrap.mPick->PickOrthoPointY(mCursor, height))
            continue;
        // A second click on the selected scrap puts it down again without a swap.
        if (i == mFirst)
        {
            mFirst = -1;
            scrap.mHeld = 0;
            PlayGameSound(L"43_PA_Put_1");
            return;
        }
        if (scrap.mMoveProgress > 0.0f)
            continue; // a gliding scrap is passed over
        scrap.mHeld = 1;
        if (mFirst < 0)
        {
            mFirst = i;
            PlayGameSound(L"43_PA_Put_1");
        }
        else
        {
            // With both indices set, UpdateScraps starts the swap later in this frame.
            mSecond = i;
            PlayGameSound(L"43_PA_Take_2");
        }
        return;
    }
}

void CMiniGame43::UpdateScraps(float dt)
{
    for (SScrap& scrap : mScraps)
    {
        float height = 0.0f;
        scrap.mHover = scrap.mPick && scrap.mPick->PickOrthoPointY(mCursor, height) ? 1 : 0;
        scrap.Update(dt, 0, 1.0f);
        // The lift is not clamped: it may pass its bound by less than one frame's step.
        if (scrap.mHeld && scrap.mRaise < kSelectedRaise)
            scrap.mRaise += scrap.mLiftRate * dt;
        else if (!scrap.mHeld && scrap.mRaise > kRestRaise)
            scrap.mRaise -= scrap.mLiftRate * dt;
    }
    // Keeps the selected scrap highlighted when the cursor has left it.
    if (mFirst >= 0)
        mScraps[static_cast<size_t>(mFirst)].mHover = 1;
    if (mFirst >= 0 && mSecond >= 0)
    {
        SScrap& a = mScraps[static_cast<size_t>(mFirst)];
        SScrap& b = mScraps[static_cast<size_t>(mSecond)];
        // Neither mPosition changes here, so the two targets can be crossed without a temporary
        // copy.
        a.mStart = a.mPosition;
        b.mStart = b.mPosition;
        a.mTarget = b.mPosition;
        b.mTarget = a.mPosition;
        // A progress above zero marks a scrap as gliding, both for HandleInput and for Render.
        a.mMoveProgress = b.mMoveProgress = 0.01f;
        // Clearing mHeld lets the two scraps sink back to the rest height while they glide.
        a.mHeld = b.mHeld = 0;
        mFirst = mSecond = -1;
    }
}

int CMiniGame43::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    // Stands after BeginUpdate, which is still handed mEndTimer, the timer IsFinished reads.
    if (mEnded)
        return 0; // the scraps freeze while the game closes
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        HandleInput();
        UpdateScraps(dt);
        if (IsAssembled())
        {
            // Blocks further clicks, so the finished note cannot be taken apart during the fade.
            mSolved = 1;
            // The fade is exactly zero only before its first step, so the sound is not repeated in
            // later frames.
            if (mEndFade == 0.0f)
                PlayGameSound(L"43_PA_Insert_1");
            // At 2 per second the note needs half a second to appear, and the game ends when it is
            // fully there.
            if (mEndFade < 1.0f)
                mEndFade += 2.0f * dt;
        }
        if (!mEnded && mEndFade >= 1.0f)
        {
            mSolved = 1;
            mEndTimer = 0.0f;
            mEnded = mWon = 1;
        }
    }
    for (SScrap& scrap : mScraps)
        PlaceScrap(scrap);
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame43::PlaceScrap(SScrap& scrap)
{
    const float r = scrap.mRaise;
    // The shadow moves away as the scrap rises: at the rest raise of 3 the two are 3 apart in x
    // and 6 in z, at 12 they are 12 and 24 apart.
    if (scrap.mShadow)
        scrap.mShadow->SetPosition3D(scrap.mPosition - dvkmath::Vec3f{r, 0.0f, r});
    const dvkmath::Vec3f at = scrap.mPosition + dvkmath::Vec3f{0.0f, 0.0f, r};
    if (scrap.mModel)
        scrap.mModel->SetPosition3D(at);
    // The pick mesh goes with the raised model, so clicks land where the scrap is drawn.
    if (scrap.mPick)
        scrap.mPick->SetPosition3D(at);
}

void CMiniGame43::RenderScrap(SScrap& scrap, float overlay)
{
    PlaceScrap(scrap);
    scrap.mShadow->Render();
    scrap.mModel->Render();
    if (scrap.mHover)
        scrap.mModel->RenderAsOverlay(overlay);
}

void CMiniGame43::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    RenderFrame();
    mBack->Render();
    // A scrap that has been put down counts as lifted until it has sunk back to the rest raise.
    auto lifted = [](const SScrap& s) { return s.mMoveProgress > 0.0f || s.mHeld || s.mRaise > kRestRaise; };
    for (SScrap& scrap : mScraps)
        if (!lifted(scrap))
            RenderScrap(scrap, 0.16f);
    // The note is drawn on every frame, but with an alpha of 0 until the scraps are assembled.
    mNote->GetMesh().SetAlphaAll(mEndFade);
    mNote->Render();
    RenderBase();
    // Lifted scraps come last so that they pass over the resting ones and the note.
    for (SScrap& scrap : mScraps)
        if (lifted(scrap))
            RenderScrap(scrap, 0.18f);
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
