// Mini-game 34, candles in holes.
#include "MiniGame/MiniGame34.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{
// Lets the player carry candles of three sizes from their home places into holes, and wins once
// every candle stands in a hole of its own size. A candle is at home with mState 0, drawn from the
// side, or away from it with mState 1, drawn from the top; mHeld marks the one in hand and
// mHolding says that there is one. Holes remember their candle by index, and a candle's hole is
// freed as soon as it is picked up. Update checks for the win first, then handles clicks, then
// moves the candles, and Render draws the held one last.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame34";
constexpr const wchar_t* kModels = L"minigame_svechi.DVKM";
constexpr const wchar_t* kPicks = L"minigame_svechi.DVKT";
constexpr const wchar_t* kSizes[3] = {L"min", L"sr", L"max"};
// The side shadow of each candle and the side flame's scale of each size.
constexpr const wchar_t* kShadows[CMiniGame34::kCandles] = {L"ten_03", L"ten_02", L"ten_01",
                                                            L"ten_06", L"ten_05", L"ten_04"};
constexpr float kFlameScale[3] = {1.0f, 1.2f, 1.4f};
constexpr const wchar_t* kHolePicks[CMiniGame34::kHoles] = {
    L"T_otverst_00_sr",  L"T_otverst_01_min", L"T_otverst_02",    L"T_otverst_03",
    L"T_otverst_04_min", L"T_otverst_05_max", L"T_otverst_06",    L"T_otverst_07_max",
    L"T_otverst_08",     L"T_otverst_09",     L"T_otverst_10_sr", L"T_otverst_11"};

// Candle i's name part: "min_01", "sr_01", "max_01", "min_02", ...
std::wstring CandleName(int i)
{
    return plat::WFormat(L"%ls_%.2d", kSizes[i % 3], i / 3 + 1);
}
// The top view depends on size alone, so candles 0 and 3 both use "svicha_min_top_01".
std::wstring TopName(int i)
{
    return plat::WFormat(L"svicha_%ls_top_01", kSizes[i % 3]);
}
dvkmath::Vec3f Flat(dvkmath::Vec3f v)
{
    v.y = 0.0f;
    return v;
}
dvkmath::Vec3f At(const dvkmath::Vec3f& p, float y)
{
    return {p.x, y, p.z};
}
} // namespace

CMiniGame34::CMiniGame34(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    SetName(L"MiniGame34");
    mObjects.Register(mBack.mModel);
    for (size_t i = 0; i < mCandles.size(); ++i)
    {
        SCandle& c = mCandles[i];
        mObjects.Register(c.mModel);
        mObjects.Register(c.mTop);
        mObjects.Register(c.mFlame);
        mObjects.Register(c.mTopFlame);
        mObjects.Register(c.mShadow);
        mObjects.Register(c.mTopShadow);
        mObjects.Register(c.mPick);
        mObjects.Register(c.mPick2);
        mObjects.Register(c.mGlow);
        mObjects.Register(mFires[i].mAnim);
        mObjects.Register(mTopFires[i].mAnim);
    }
    for (SHole& hole : mHoles)
        mObjects.Register(hole.mPick);
}

CMiniGame34::~CMiniGame34()
{
    CMiniGame34::Release(0);
}

// The animation file is loaded before the flames, which look up their animations by name. Any
// failure returns E_FAIL and leaves the remaining slots null.
int CMiniGame34::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    if (gModelAnimationManager && !gModelAnimationManager->LoadAnimations(L"Data\\Animation\\AMG_34.xml"))
    {
        dvkcore::InitError(L"LoadAnimations AMG_34.xml failed!");
        dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
        dvkcore::AddDebugError();
        return E_FAIL;
    }
    auto animation = [](dvkgame::CModelAnimation3D*& slot, const std::wstring& name)
    {
        slot = new dvkgame::CModelAnimation3D(gGameCore);
        slot->LoadAnimation(name, 3, 0);
        slot->SetLocationMatrix3D(slot->GetTransformFirstMesh(name));
        slot->SetRender2D(0);
    };
    for (int i = 0; i < kCandles; ++i)
    {
        animation(mFires[size_t(i)].mAnim, plat::WFormat(L"Fire_%.2d", i));
        // Side flames have an animation per candle, top flames one per size, hence i % 3.
        animation(mTopFires[size_t(i)].mAnim, plat::WFormat(L"FireTop_%.2d", i % 3));
    }
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    auto pick = [this](dvkgame::CTriangleObject3D*& slot, const std::wstring& name)
    { return LoadGamePick(slot, kPicks, name, kSource, __LINE__); };
    if (!model(mBack.mModel, L"s_back"))
        return E_FAIL;
    // Each kind of part for all six candles before the next kind.
    auto each = [&](auto&& load)
    {
        for (int i = 0; i < kCandles; ++i)
            if (!load(mCandles[size_t(i)], i))
                return false;
        return true;
    };
    const bool loaded =
        each([&](SCandle& c, int i) { return model(c.mShadow, kShadows[i]); }) &&
        each([&](SCandle& c, int i) { return model(c.mTopShadow, TopName(i) + L"_ten"); }) &&
        each([&](SCandle& c, int i) { return model(c.mModel, L"svicha_" + CandleName(i)); }) &&
        each([&](SCandle& c, int i) { return pick(c.mPick, L"T_svicha_" + CandleName(i)); }) &&
        each([&](SCandle& c, int i) { return pick(c.mPick2, L"T_svicha_" + CandleName(i)); }) &&
        each(
            [&](SCandle& c, int i)
            {
                if (!model(c.mTop, TopName(i)))
                    return false;
                c.mTop->SetRender2D(0);
                return true;
            }) &&
        each([&](SCandle& c, int i) { return model(c.mFlame, L"svicha_" + CandleName(i) + L"_ogonek"); }) &&
        each([&](SCandle& c, int i) { return model(c.mTopFlame, TopName(i) + L"_ogonek"); }) &&
        each(
            [&](SCandle& c, int i)
            {
                if (!model(c.mGlow, plat::WFormat(L"svichenie_%ls_%.2d", kSizes[i % 3], i / 3 + 1)))
                    return false;
                c.mGlow->SetRender2D(0);
                return true;
            });
    if (!loaded)
        return E_FAIL;
    for (int i = 0; i < kCandles; ++i)
        mCandles[size_t(i)].mKind = i % 3;
    for (int h = 0; h < kHoles; ++h)
    {
        if (!pick(mHoles[size_t(h)].mPick, kHolePicks[h]))
            return E_FAIL;
        mHoles[size_t(h)].mKind = kHoleKinds[size_t(h)];
    }
    // The home place is the model's position as loaded. It has to be read before ResetBoard copies
    // it into mPosition and before Render starts moving the model.
    for (SCandle& c : mCandles)
        c.mHome = c.mModel->GetPosition3D();
    mBack.mModel->SetRender2D(0);
    LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml");
    ResetBoard();
    return 0;
}

// Puts every candle back home, empties the holes and restarts the flames. It also clears mHolding,
// which a win leaves at 1.
void CMiniGame34::ResetBoard()
{
    for (SCandle& c : mCandles)
    {
        c.mPosition = c.mHome;
        c.mHeld = 0;
        c.mState = 0;
        c.mScaleFactor = 1.0f;
    }
    for (std::array<SFire, kCandles>* fires : {&mFires, &mTopFires})
        for (size_t i = 0; i < fires->size(); ++i)
        {
            SFire& fire = (*fires)[i];
            // The names must be the ones Init loaded, so the set being walked decides between
            // "Fire_" by candle and "FireTop_" by size. An empty slot is passed over.
            if (fire.mAnim)
                fire.mAnim->PlayLoop(fires == &mFires ? plat::WFormat(L"Fire_%.2d", int(i))
                                                      : plat::WFormat(L"FireTop_%.2d", int(i) % 3),
                                     true, false, 0.0f, nullptr, nullptr);
            fire.mSpeed = 1.0f;
        }
    for (SHole& hole : mHoles)
    {
        hole.mHeld = 0;
        hole.mSlot = -1;
    }
    mHolding = 0;
}

int CMiniGame34::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

// Returns the zero point while the hole's pick shape is not loaded.
dvkmath::Vec3f CMiniGame34::GetHolePosition(int h) const
{
    const SHole& hole = mHoles[size_t(h)];
    return hole.mPick ? hole.mPick->GetPosition3D() : dvkmath::Vec3f{};
}

// Counts holes whose candle has the hole's size. The two candles of one size are interchangeable,
// and a candle in a hole of another size adds nothing. As a candle occupies at most one hole, the
// count reaches kCandles only when all of them are placed rightly.
int CMiniGame34::CountFitting() const
{
    int count = 0;
    // The mSlot test must come before the lookup, since an empty hole has -1 there.
    for (const SHole& hole : mHoles)
        count += hole.mHeld && hole.mSlot >= 0 && mCandles[size_t(hole.mSlot)].mKind == hole.mKind;
    return count;
}

// No hole needs freeing here, because HandleInput already emptied it when the candle was picked
// up.
void CMiniGame34::SendHome(SCandle& candle)
{
    mHolding = 0;
    candle.mHeld = 0;
    candle.mState = 0;
    candle.mPosition = candle.mHome;
    PlayGameSound(L"34_Fly_1");
}

// Button 1 sends the held candle home. Button 0 picks up a candle when the hand is empty and
// otherwise puts the held one down; each pick returns at once, so one click cannot do both.
void CMiniGame34::HandleInput()
{
    if (Pressed(1))
    {
        for (SCandle& c : mCandles)
            if (c.mHeld)
            {
                SendHome(c);
                return;
            }
    }
    if (!Pressed(0))
        return;
    float depth = 0.0f;
    if (!mHolding)
    {
        for (int i = 0; i < kCandles; ++i)
        {
            SCandle& c = mCandles[size_t(i)];
            // A candle at home is tested with the fixed shape, one that has left home with the
            // moving shape. Where shapes overlap, the lowest index wins.
            if (c.mState == 0 && c.mPick->PickOrthoPointY(mCursor, depth))
            {
                mHolding = c.mHeld = c.mState = 1;
                PlayGameSound(L"34_NE_Take_1");
                return;
            }
            if (c.mState == 1 && c.mPick2->PickOrthoPointY(mCursor, depth))
            {
                mHolding = c.mHeld = 1;
                // The hole is emptied on pick-up, so the candle no longer counts there and the
                // hole can take another. mState stays 1, as the candle is still away from home.
                for (SHole& hole : mHoles)
                    if (hole.mSlot == i)
                    {
                        hole.mHeld = 0;
                        hole.mSlot = -1;
                    }
                PlayGameSound(L"34_NE_Take_1");
                return;
            }
        }
        return;
    }
    for (int i = 0; i < kCandles; ++i)
    {
        SCandle& c = mCandles[size_t(i)];
        if (!c.mHeld)
            continue;
        for (SHole& hole : mHoles)
        {
            const dvkmath::Vec3f at = hole.mPick->GetPosition3D();
            const dvkmath::Vec3f d = Flat(at) - Flat(c.mPosition);
            const float squared = dvkmath::Dot(d, d);
            // Only the distance on the board plane counts. The first hole closer than 25 settles
            // the click, whatever its size; fit is judged in CountFitting alone.
            if ((squared == 1.0f ? 1.0f : std::sqrt(squared)) >= 25.0f)
                continue;
            // A free hole takes the candle and centres it. An occupied one changes nothing, so the
            // candle stays in hand.
            if (!hole.mHeld)
            {
                hole.mHeld = 1;
                hole.mSlot = i;
                c.mPosition = at;
                mHolding = c.mHeld = 0;
            }
            PlayGameSound(L"34_NE_Put_1");
            return;
        }
        // No hole was within reach, so the candle goes back to its home place.
        SendHome(c);
        return;
    }
}

// Runs after HandleInput, so a candle picked up in this frame jumps to the cursor at once, and one
// just put down keeps the hole's position.
void CMiniGame34::UpdateCandles(float dt)
{
    float depth = 0.0f;
    for (size_t i = 0; i < mCandles.size(); ++i)
    {
        SCandle& c = mCandles[i];
        if (c.mHeld)
            c.mPosition = mCursor;
        c.mHover = !mHolding && c.mState == 0 && c.mPick->PickOrthoPointY(mCursor, depth) ? 1 : 0;
        mFires[i].mAnim->Update(dt * mFires[i].mSpeed);
        mTopFires[i].mAnim->SetPosition3D(c.mPosition);
        mTopFires[i].mAnim->Update(dt * mTopFires[i].mSpeed);
        // The shape has to follow the candle before the hover test below, or the test would use
        // the old place.
        c.mPick2->SetPosition3D(c.mPosition);
        if (!mHolding && c.mState == 1 && c.mPick2->PickOrthoPointY(mCursor, depth))
            c.mHover = 1;
        // Candles shrink towards larger z: z = 300 gives 0.8 and z = -150 gives 1.1. The z is the
        // one Render last gave to mTop, so the scale follows a frame behind.
        c.mScaleFactor = 1.0f - c.mTop->GetPosition3D().z / 1500.0f;
    }
}

int CMiniGame34::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    // After the win the board stands still; only BeginUpdate above still receives the end timer.
    if (mEnded)
        return 0;
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        // A candle put down in this frame is counted in the next one, because the check runs
        // before HandleInput.
        if (CountFitting() == kCandles && !mEnded)
        {
            // With mHolding set and no candle held, the HandleInput call below can neither pick up
            // nor put down anything, and UpdateCandles shows no hover.
            mHolding = 1;
            mEndTimer = 0.0f;
            mEnded = mWon = 1;
        }
        HandleInput();
        UpdateCandles(dt);
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame34::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    mBack.mModel->Render();
    for (SCandle& c : mCandles)
        if (c.mState == 1)
        {
            // The glow is drawn 0.15 larger than the candle's scale and before all candles, so it
            // lies beneath them. Its position comes from the loop below, as set in the previous
            // frame.
            const float s = c.mScaleFactor + 0.15f;
            c.mGlow->SetScale(s, s, s);
            c.mGlow->RenderAsOverlay(1.0f);
        }
    for (size_t i = 0; i < mCandles.size(); ++i)
    {
        SCandle& c = mCandles[i];
        c.mModel->SetPosition3D(c.mPosition);
        c.mTop->SetPosition3D(c.mPosition);
        c.mGlow->SetPosition3D(c.mPosition);
        const float flame = kFlameScale[c.mKind];
        mFires[i].mAnim->SetScale(flame, flame, flame);
        // The held candle is left for the pass after RenderBase, but its positions are set above
        // because UpdateCandles reads mTop's z.
        if (c.mHeld)
            continue;
        if (c.mState == 0)
        {
            c.mModel->SetPosition3D(At(c.mPosition, 260.0f));
            c.mShadow->Render();
            c.mModel->Render();
            if (c.mHover)
                c.mModel->RenderAsOverlay(0.5f);
            mFires[i].mAnim->Render();
            c.mFlame->Render();
        }
        else
        {
            // Placed candles are drawn at height 260, below the 299 used for the held one. No
            // scale is set here, so mTop keeps the one from its last draw in hand.
            c.mTop->SetPosition3D(At(c.mPosition, 260.0f));
            c.mTopShadow->SetPosition3D(At(c.mPosition, 260.0f));
            c.mTopShadow->Render();
            c.mTop->Render();
            if (c.mHover)
                c.mTop->RenderAsOverlay(0.5f);
            mTopFires[i].mAnim->Render();
            c.mTopFlame->SetPosition3D(At(c.mPosition, 260.0f));
            c.mTopFlame->Render();
        }
    }
    RenderBase();
    // Drawn after the rest of the board and RenderBase so that the carried candle passes over
    // everything but the hint. The shadow takes the position but not the scale.
    for (size_t i = 0; i < mCandles.size(); ++i)
    {
        SCandle& c = mCandles[i];
        if (!c.mHeld)
            continue;
        const float s = c.mScaleFactor;
        const dvkmath::Vec3f above = At(c.mPosition, 299.0f);
        c.mTopShadow->SetPosition3D(above);
        c.mTopShadow->Render();
        c.mTop->SetPosition3D(above);
        c.mTop->SetScale(s, s, s);
        c.mTop->Render();
        mTopFires[i].mAnim->SetScale(s, s, s);
        mTopFires[i].mAnim->Render();
        c.mTopFlame->SetPosition3D(above);
        c.mTopFlame->SetScale(s, s, s);
        c.mTopFlame->Render();
    }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
