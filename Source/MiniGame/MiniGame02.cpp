// Mini-game 02, the torn newspaper.
#include "MiniGame/MiniGame02.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>

namespace
{
// Runs a jigsaw in which loose scraps are dragged until all lie at their places. mEntries holds
// the scraps in stacking order, so its index is not the scrap number: models, picks and places are
// looked up through an entry's scrap field. Init must run before Start, which copies the start
// positions saved there. Update advances the lift values and hands the pointer to TakeOrDrop,
// which begins a drag or calls Drop; Drop snaps, restacks and checks for the win, and Render draws
// in the same order.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame02";
constexpr const wchar_t* kModels = L"minigame_gazeta.DVKM";
constexpr const wchar_t* kPicks = L"minigame_gazeta.DVKT";
} // namespace

CMiniGame02::CMiniGame02(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mBoard);
    for (int i = 0; i < kScraps; ++i)
    {
        mObjects.Register(mScrapModels[size_t(i)]);
        mObjects.Register(mFlashModels[size_t(i)]);
        mObjects.Register(mShadowModels[size_t(i)]);
        mObjects.Register(mPicks[size_t(i)]);
    }
    SetName(L"MiniGame02");
}

CMiniGame02::~CMiniGame02()
{
    CMiniGame02::Release(0);
}

int CMiniGame02::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    if (!LoadGameModel(mBack, kModels, L"S_back", kSource, __LINE__) ||
        !LoadGamePick(mBoard, kPicks, L"T_back", kSource, __LINE__))
        return E_FAIL;
    for (int i = 0; i < kScraps; ++i)
    {
        // The numbers start at 1, so the names come out unpadded: G_1, G_2 and so on.
        const std::wstring name = plat::WFormat(L"G_%.d", i + 1);
        if (!LoadGameModel(mScrapModels[size_t(i)], kModels, name, kSource, __LINE__))
            return E_FAIL;
        // The target is x 0, z 0 for every scrap; only the height is taken from the model.
        mPlaces[size_t(i)] = {0.0f, mScrapModels[size_t(i)]->GetPosition3D().y, 0.0f};
        // Scrap, flash and shadow are separate instances of one model, so that each can have its
        // own position and alpha.
        if (!LoadGameModel(mFlashModels[size_t(i)], kModels, name, kSource, __LINE__) ||
            !LoadGameModel(mShadowModels[size_t(i)], kModels, name, kSource, __LINE__))
            return E_FAIL;
        mShadowModels[size_t(i)]->SetRender2D(0);
        mShadowModels[size_t(i)]->GetMesh().SetAllSmooth(0);
    }
    for (int i = 0; i < kScraps; ++i)
    {
        if (!LoadGamePick(mPicks[size_t(i)], kPicks, plat::WFormat(L"T_%.d", i + 1), kSource, __LINE__))
            return E_FAIL;
        // Saved now because TakeOrDrop moves the picks around later; Start could not read the
        // original positions from them.
        mStarts[size_t(i)] = mPicks[size_t(i)]->GetPosition3D();
    }
    return LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml") < 0 ? E_FAIL : 0;
}

int CMiniGame02::Start()
{
    CBaseMiniGame::Start();
    mStarted = 1;
    for (int k = 0; k < kScraps; ++k)
        mEntries[size_t(k)] = {k, mStarts[size_t(k)], 0, 0.0f};
    mHoldTime = 0.0f;
    mHeld = -1;
    mEndTime = 0.0f;
    mEnd = 0;
    return 0;
}

int CMiniGame02::Skip()
{
    if (!SkipWith(mEnd, mEndTime))
        return 0;
    for (SScrap& entry : mEntries)
    {
        entry.placed = 1;
        // A lift of 1 on a placed scrap means that its flash is over, as FlashStrength(1) is 0.
        entry.lift = 1.0f;
    }
    mHeld = -1;
    return 1;
}

int CMiniGame02::FindEntry(int scrap) const
{
    for (int i = 0; i < kScraps; ++i)
        if (mEntries[size_t(i)].scrap == scrap)
            return i;
    return -1;
}

int CMiniGame02::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    // The camera's point, the same the other games pick with (also with the wide view on).
    CursorPoint(cursor, mCursor);
    for (int k = 0; k < kScraps; ++k)
    {
        SScrap& entry = mEntries[size_t(k)];
        // For a placed scrap lift is the flash clock, running once from 0 to 1. For a loose one it
        // is the height: up at 3 per unit of dt while held, down at the same rate otherwise. This
        // precedes the mEnd test, so the last scrap's flash still plays during the end timer.
        if (entry.placed)
            entry.lift = std::min(entry.lift + dt, 1.0f);
        else
            entry.lift = std::clamp(entry.lift + (k == mHeld ? 3.0f : -3.0f) * dt, 0.0f, 1.0f);
    }
    if (mEnd)
    {
        RunEndTimer(mEnd, mEndTime, dt);
        return 0;
    }
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
    {
        HandleButtons();
        if (!mEnd)
            TakeOrDrop(mCursor, dt);
    }
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

void CMiniGame02::TakeOrDrop(const dvkmath::Vec3f& point, float dt)
{
    if (mHeld < 0)
    {
        int hit = -1;
        // Later entries are drawn over earlier ones, so the search goes on after a hit and the
        // last one, the topmost scrap, wins. The pick is first moved to where its scrap lies now.
        for (int k = 0; k < kScraps; ++k)
        {
            SScrap& entry = mEntries[size_t(k)];
            dvkgame::CTriangleObject3D* pick = mPicks[size_t(entry.scrap)];
            if (entry.placed || !pick)
                continue;
            pick->SetPosition3D(entry.position);
            float height = 0.0f;
            if (pick->PickOrthoPointY(point, height))
                hit = k;
        }
        if (hit >= 0 && Pressed(0))
        {
            mHeld = hit;
            // Subtracting this offset from the pointer gives the scrap's position again, so it
            // does not jump when taken.
            mGrabOffset = point - mEntries[size_t(hit)].position;
            mPickUp = point;
            PlayGameSound(L"mg02_PA_Take_1");
        }
        // Leaves before the drop test, so the press that takes a scrap cannot also drop it.
        return;
    }
    mHoldTime += dt;
    mEntries[size_t(mHeld)].position = point - mGrabOffset;
    if (Pressed(0))
        Drop();
}

void CMiniGame02::Drop()
{
    SScrap& entry = mEntries[size_t(mHeld)];
    dvkmath::Vec3f toPlace;
    Vec3Subtract(entry.position, toPlace, mPlaces[size_t(entry.scrap)]);
    if (Vec3Length(toPlace) < kSnap)
    {
        entry.placed = 1;
        entry.position = mPlaces[size_t(entry.scrap)];
        // Starts the flash clock from 0, whatever height the scrap had reached.
        entry.lift = 0.0f;
        PlayGameSound(L"mg02_PA_Insert_1");
    }
    else if (mBoard)
    {
        // The scrap's middle as it lies now decides whether it stays on the board.
        dvkgame::CStaticObject3D* model = mScrapModels[size_t(entry.scrap)];
        // The model was last placed for drawing, so it is moved before its box is read.
        model->SetPosition3D(entry.position);
        const dvkmath::AABBox3f box = model->GetAABBox(1);
        const dvkmath::Vec3f centre = (box.min + box.max) * 0.5f;
        float height = 0.0f;
        if (mBoard->PickOrthoPointY(centre, height))
            PlayGameSound(L"mg02_PA_Put_1");
        else
        {
            PlayGameSound(L"mg02_Fly_1");
            // Pointer and offset as they were at the take give back the position before the drag.
            entry.position = mPickUp - mGrabOffset;
        }
    }
    // The dropped scrap goes on top of the others.
    const SScrap dropped = entry;
    std::move(mEntries.begin() + mHeld + 1, mEntries.end(), mEntries.begin() + mHeld);
    mEntries.back() = dropped;
    // After the shift the old index stands for another scrap or another place in the stack.
    mHeld = -1;
    if (std::all_of(mEntries.begin(), mEntries.end(), [](const SScrap& e) { return e.placed != 0; }))
    {
        mEnd = 1;
        mWon = 1;
    }
}

float CMiniGame02::FlashStrength(float lift) const
{
    // Rises to 1 within the first tenth of lift, then fades over the rest: 0.05 gives 0.5, 0.1
    // gives 1, 0.55 gives 0.5 and 1 gives 0.
    const float strength = 10.0f * lift;
    return strength > 1.0f ? (10.0f - 10.0f * lift) / 9.0f : strength;
}

void CMiniGame02::DrawShadow(int scrap, float x, float y, float z, float lift)
{
    dvkgame::CStaticObject3D* shadow = mShadowModels[size_t(scrap)];
    if (!shadow)
        return;
    // The shadow moves away as the scrap rises: 4 to the side and down at lift 0, 11 at lift 1.
    shadow->SetPosition3D({x + 4.0f + 7.0f * lift, y, z - 4.0f - 7.0f * lift});
    shadow->RenderShadow(0.0f, 0.0f, 0.5f, D3DXCOLOR(0, 0, 0, 0));
}

void CMiniGame02::Render()
{
    if (mAlphaEkran2)
        mAlphaEkran2->Render();
    // With the depth test off, what is drawn later covers what was drawn before, so the order of
    // the loops below is the stacking.
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    if (mBack)
        mBack->Render();
    float y = (mBack ? mBack->GetPosition3D().y : 250.0f) + 1.0f;
    // Placed scraps are drawn first and so lie beneath the loose ones, whatever their order in
    // mEntries.
    for (int k = 0; k < kScraps; ++k)
    {
        const SScrap& entry = mEntries[size_t(k)];
        dvkgame::CStaticObject3D* model = mScrapModels[size_t(entry.scrap)];
        if (!entry.placed || k == mHeld || !model)
            continue;
        model->SetPosition3D({entry.position.x, y, entry.position.z});
        model->Render();
        const float strength = FlashStrength(entry.lift);
        if (dvkgame::CStaticObject3D* flash = mFlashModels[size_t(entry.scrap)]; flash && strength > 0.01f)
        {
            flash->SetPosition3D({entry.position.x, y + 0.1f, entry.position.z});
            flash->GetMesh().SetAlphaAll(strength);
            flash->RenderAsOverlay(strength);
        }
        // The step of 0.2 leaves room for the flash, 0.1 above its scrap and below the next one.
        y += 0.2f;
    }
    // Loose scraps follow in entry order, the order in which TakeOrDrop picks, so the one seen on
    // top is the one taken.
    for (int k = 0; k < kScraps; ++k)
    {
        const SScrap& entry = mEntries[size_t(k)];
        dvkgame::CStaticObject3D* model = mScrapModels[size_t(entry.scrap)];
        if (entry.placed || k == mHeld || !model)
            continue;
        DrawShadow(entry.scrap, entry.position.x, y, entry.position.z, entry.lift);
        model->SetPosition3D({entry.position.x, y, entry.position.z});
        model->Render();
        y += 0.1f;
    }
    if (mForm)
        mForm->SetWorldMatrix3D(dvkmath::Mat4f::Identity());
    RenderBase();
    // The held scrap comes after RenderBase and at 351, over the frame and all other scraps.
    if (mHeld >= 0)
    {
        const SScrap& entry = mEntries[size_t(mHeld)];
        DrawShadow(entry.scrap, entry.position.x, 351.0f, entry.position.z, entry.lift);
        if (dvkgame::CStaticObject3D* model = mScrapModels[size_t(entry.scrap)])
        {
            model->SetPosition3D({entry.position.x, 351.0f, entry.position.z});
            model->Render();
        }
    }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
