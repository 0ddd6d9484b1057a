// Mini-game 04, the burning lens.
#include "MiniGame/MiniGame04.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame04";
constexpr const wchar_t* kModels = L"minigame_linza.DVKM";

float Rand01()
{
    return float(crt::rand()) / 32767.0f;
}
} // namespace

// The slots are registered while null and filled by Init. Start, Update and Render ask mObjects
// whether any is still empty, so a model left out here would be used without that check.
CMiniGame04::CMiniGame04(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    for (auto* slot : {&mBack, &mLensModel, &mSpotA, &mSpotB, &mLayer1, &mLayer2, &mPuff})
        mObjects.Register(*slot);
    mObjects.Register(mLensPick);
    SetName(L"MiniGame04");
}

CMiniGame04::~CMiniGame04()
{
    CMiniGame04::Release(0);
}

int CMiniGame04::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    auto model = [this](dvkgame::CStaticObject3D*& slot, const wchar_t* name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    if (!model(mBack, L"back") || !model(mLensModel, L"linza") || !model(mSpotA, L"fokus_01") ||
        !model(mSpotB, L"fokus_01") || !model(mLayer1, L"alfa_01") || !model(mLayer2, L"alfa_02") ||
        !model(mPuff, L"dym") ||
        !LoadGamePick(mLensPick, L"minigame_linza.DVKT", L"linza_T", kSource, __LINE__))
        return E_FAIL;
    SetTruncateAlpha(mLayer1);
    SetTruncateAlpha(mLayer2);
    mLayer1->SetPositionY3D(256.0f);
    mLayer2->SetPositionY3D(266.0f);
    mHome = mLensModel->GetPosition3D();
    // The spots are kept as offsets from the lens so that they follow it. Both come from the same
    // model, and the second is set 5 units aside on the diagonal and 10 higher.
    mOffsetA = mSpotB->GetPosition3D() - mHome;
    mOffsetB = mOffsetA + dvkmath::Vec3f{3.5355f, 10.0f, -3.5355f};
    return LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml") < 0 ? E_FAIL : 0;
}

int CMiniGame04::Start()
{
    CBaseMiniGame::Start();
    // Everything below uses the models without null checks, so an incomplete Init has to stop
    // here.
    if (mObjects.HasEmptySlot())
        return E_FAIL;
    mEndTime = 0.0f;
    mStarted = 1;
    mEnd = 0;
    mHeld = 0;
    mLensModel->SetPosition3D(mHome);
    mLensPick->SetPosition3D(mHome);
    mSpotA->SetPosition3D(mHome + mOffsetA);
    mSpotB->SetPosition3D(mHome + mOffsetB);
    mSpotA->SetScale(1, 1, 1);
    mSpotB->SetScale(1, 1, 1);
    mTarget = mHome + dvkmath::Vec3f{250.0f, 0.0f, 100.0f};
    mLens = mHome;
    // An age of 1 marks a puff as free, which empties the pool.
    for (SSmoke& puff : mSmoke)
        puff.age = 1.0f;
    mSmokeStrength = mEmitTimer = mBurnTime = 0.0f;
    mScale = 1.0f;
    return 0;
}

// Height is ignored. A lens 6 off in x and 16 off in z is at distance 10, since the z part counts
// as 8.
float CMiniGame04::Distance() const
{
    const float dx = mTarget.x - mLens.x, dz = mTarget.z - mLens.z;
    return std::sqrt(dx * dx + 0.25f * dz * dz);
}

int CMiniGame04::LiveSmoke() const
{
    return int(std::count_if(mSmoke.begin(), mSmoke.end(), [](const SSmoke& p) { return p.age < 1.0f; }));
}

// Moves the lens first and derives everything else from it: the pick shape, the spots, the
// distance, the spot size and the smoke. Carrying is a toggle, one click to take the lens and
// another to put it down.
int CMiniGame04::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mObjects.HasEmptySlot())
        return E_FAIL;
    CursorPoint(cursor, mCursor);
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    // Cancel and OK keep working after the win.
    if (input)
        HandleButtons();
    if (input && Pressed(0))
    {
        float height = 0.0f;
        if (mHeld)
        {
            PlayGameSound(L"mg04_GL_Put_1");
            mHeld = 0;
        }
        else if (mLensPick->PickOrthoPointY(mCursor, height))
        {
            PlayGameSound(L"mg04_GL_Take_1");
            mHeld = 1;
            // Keeps the point where the lens was gripped, so that it does not jump to centre
            // itself on the cursor.
            mGrabOffset = mLens - mCursor;
        }
    }
    // After the win the lens stays where the fire was lit, even if it is still held.
    if (mHeld && !mEnd)
        mLens = mCursor + mGrabOffset;
    mLensModel->SetPosition3D(mLens);
    // The pick shape has to travel with the model, or the next click would be tested against the
    // old place.
    mLensPick->SetPosition3D(mLens);
    // The spots must be placed before UpdateSmoke, which starts new puffs at the position of
    // mSpotA.
    mSpotA->SetPosition3D(mLens + mOffsetA);
    mSpotB->SetPosition3D(mLens + mOffsetB);
    const float d = Distance();
    // The size falls linearly with the distance: 1 at d = 190, 0.1 at d = 10, and 0.05 right on
    // the target.
    mScale = (0.1f * d + 1.0f) * 0.05f;
    UpdateSmoke(dt, d);
    mSpotA->SetScale(mScale, mScale, mScale);
    mSpotB->SetScale(mScale, mScale, mScale);
    if (!mEnd)
        OpenAnim(dt);
    else
        RunEndTimer(mEnd, mEndTime, dt);
    return 0;
}

// Starts puffs while the focus is near, counts the burning time and ages every live puff. It also
// runs after the win, so the smoke keeps rising while the end timer counts.
void CMiniGame04::UpdateSmoke(float dt, float d)
{
    if (d < 16.0f)
    {
        // Full strength on the target, a third of it at d = 10. Each puff keeps the strength it
        // was born with.
        mSmokeStrength = 1.0f / (0.2f * d + 1.0f);
        mEmitTimer -= dt;
        // The gaps average 0.02 seconds, about 50 puffs a second, and a puff lives for 2 seconds,
        // so close to 100 are alive at once, the size of the pool. The timer is advanced even when
        // no puff is free, otherwise a full pool would keep this loop running forever.
        while (mEmitTimer < 0.0f)
        {
            auto free =
                std::find_if(mSmoke.begin(), mSmoke.end(), [](const SSmoke& p) { return p.age >= 1.0f; });
            if (free != mSmoke.end())
            {
                dvkmath::Vec3f at = mSpotA->GetPosition3D();
                // Puts the smoke above both layers, which lie at 256 and 266.
                at.y = 290.0f;
                const float r1 = Rand01(), r2 = Rand01();
                *free = {at, {20.0f * r1 - 5.0f, 0.0f, 2.0f * r2}, 0.0f, mSmokeStrength};
            }
            mEmitTimer += 0.04f * Rand01(); // with every puff alive none starts
        }
        // Burning: the lens must stay within 15; between 15 and 16 the smoke rises but the time resets.
        if (mEnd || d >= 15.0f)
            mBurnTime = 0.0f;
        else
        {
            // The fire is heard once, on the frame that passes 3 seconds; the win follows one
            // second later.
            if (mBurnTime <= 3.0f && mBurnTime + dt > 3.0f)
                PlayGameSound(L"mg04_Fire_1");
            mBurnTime += dt;
            if (mBurnTime > 4.0f)
                mEnd = mWon = 1;
        }
    }
    else
        mSmokeStrength = 0.0f;
    // Outside the distance test, so puffs already in the air finish their rise after the lens has
    // moved away.
    for (SSmoke& puff : mSmoke)
    {
        if (puff.age >= 1.0f)
            continue;
        puff.age += 0.5f * dt;
        puff.velocity.z += 65.0f * dt;
        puff.position += puff.velocity * dt;
    }
}

void CMiniGame04::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    if (mAlphaEkran2)
        mAlphaEkran2->Render();
    for (dvkgame::CStaticObject3D* model : {mBack, mLensModel, mLayer1})
        model->Render();
    // A small spot is a bright one: scale 0.05 gives 0.95, and from scale 1 upwards the glow is 0.
    const float glow = 1.0f - std::min(mScale, 1.0f);
    mSpotA->RenderAsOverlayZ(glow);
    // Drawn between the two spots, so this layer lies over the first and under the second.
    mLayer2->Render();
    mSpotB->RenderAsOverlayZ(glow);
    for (const SSmoke& puff : mSmoke)
    {
        if (puff.age >= 1.0f)
            continue;
        // One model serves all puffs: it is moved, scaled and faded anew before each draw. A puff
        // grows from nothing to 0.9 while it fades out.
        mPuff->SetPosition3D(puff.position);
        mPuff->SetScale(0.9f * puff.age, 0.9f * puff.age, 0.9f * puff.age);
        mPuff->GetMesh().SetAlphaAll((1.0f - puff.age) * puff.strength);
        mPuff->Render();
    }
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
