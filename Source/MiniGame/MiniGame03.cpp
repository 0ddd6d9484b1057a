// Mini-game 03, the axe timing.
#include "MiniGame/MiniGame03.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame03";
constexpr const wchar_t* kModels = L"minigame_brevna.DVKM";
constexpr const wchar_t* kPoints = L"minigame_brevna.DVKP";

// A null button counts as not held, so Update can ask about either button without checking that
// the menu supplied it.
bool HeldDown(const dvkgame::CGUIBaseObject* button)
{
    return button && (button->GetEvent() & dvkgame::kGuiDown);
}
} // namespace

// The slots are registered while they are still null; Init fills them later. A new model pointer
// has to be registered here as well, or the shared release of mObjects will not know of it.
CMiniGame03::CMiniGame03(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mAxe);
    for (auto& leaf : mLeaves)
        mObjects.Register(leaf);
    for (int k = 0; k < kLogs; ++k)
    {
        mObjects.Register(mMarks[size_t(k)]);
        mObjects.Register(mLefts[size_t(k)]);
        mObjects.Register(mRights[size_t(k)]);
    }
    SetName(L"MiniGame03");
}

CMiniGame03::~CMiniGame03()
{
    CMiniGame03::Release(0);
}

int CMiniGame03::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    // Whatever an earlier Init loaded is dropped first, so Init can be called again on the same
    // object.
    Release(0);
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    if (!model(mBack, L"S_back") || !model(mAxe, L"Topor"))
        return E_FAIL;
    for (int j = 0; j < 5; ++j)
        if (!model(mLeaves[size_t(j)], plat::WFormat(L"Listik_%.2d", j + 1)))
            return E_FAIL;
    for (int k = 0; k < kLogs; ++k)
    {
        // The precision without digits prints the number plainly, so k = 0 asks for Ten_1, Levo_1
        // and Pravo_1, while the leaves above are padded to two digits (Listik_01).
        if (!model(mMarks[size_t(k)], plat::WFormat(L"Ten_%.d", k + 1)) ||
            !model(mLefts[size_t(k)], plat::WFormat(L"Levo_%.d", k + 1)) ||
            !model(mRights[size_t(k)], plat::WFormat(L"Pravo_%.d", k + 1)))
            return E_FAIL;
        // The places the halves have in the model file are kept because Split throws the halves
        // about; Start, Split and Blow all put them back from these copies.
        mLeftStarts[size_t(k)] = mLefts[size_t(k)]->GetPosition3D();
        mRightStarts[size_t(k)] = mRights[size_t(k)]->GetPosition3D();
    }
    // The swing's ends: only the points the file really holds are read; otherwise they stay at
    // (0, 280, 0).
    dvkcore::CMeshPoint points;
    const int loaded = gRenderSystem ? gRenderSystem->LoadMesh(kPoints, points, 0, 0x0FFFFFFF, 0) : E_FAIL;
    // Failing to load the points is only logged: Init goes on, and the axe then hangs at the
    // default point, because both ends of the swing are equal.
    if (loaded < 0)
    {
        dvkcore::InitError(L"MG03 load points failed");
        dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
        dvkcore::AddDebugError();
    }
    mA = mB = {0.0f, 280.0f, 0.0f};
    if (loaded >= 0 && points.GetCountPoint() >= 2)
    {
        mA = points.GetPoint(0, true);
        mB = points.GetPoint(1, true);
        // Both ends are forced to the height that PlaceAxe uses, so only x and z differ along the
        // swing.
        mA.y = mB.y = 280.0f;
    }
    else if (loaded >= 0)
    {
        dvkcore::InitError(L"MG03 swing needs two points, the file has %d", points.GetCountPoint());
        dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
        dvkcore::AddDebugError();
    }
    return LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml") < 0 ? E_FAIL : 0;
}

int CMiniGame03::Start()
{
    CBaseMiniGame::Start();
    mEndTime = 0.0f;
    mStarted = 1;
    mSwing = 0.0f;
    mEnd = 0;
    mPhase = kSwinging;
    mSplits = 0;
    // Picks the first log at random. A rand() of 20000 gives 3.05 and so log 3; the top value
    // 32767 gives exactly 5, one past the last log, which the next test pulls back to 4.
    mLog = int(float(crt::rand()) / 32767.0f * 5.0f);
    if (mLog >= kLogs)
        mLog = kLogs - 1;
    if (mMarks[size_t(mLog)])
        mMarks[size_t(mLog)]->GetMesh().SetAlphaAll(1.0f);
    // All logs are restored, not just the chosen one, since an earlier round may have left any of
    // them split, turned or faded out.
    for (int k = 0; k < kLogs; ++k)
    {
        for (dvkgame::CStaticObject3D* half : {mLefts[size_t(k)], mRights[size_t(k)]})
            if (half)
            {
                half->SetAlpha(1.0f);
                half->SetAngleAxisY(0.0f);
            }
        if (mLefts[size_t(k)])
            mLefts[size_t(k)]->SetPosition3D(mLeftStarts[size_t(k)]);
        if (mRights[size_t(k)])
            mRights[size_t(k)]->SetPosition3D(mRightStarts[size_t(k)]);
    }
    // Set while the current log is whole. It lets Render draw the log's mark and lets Blow call
    // Split exactly once for each chop.
    mSplitPending = 1;
    PlaceAxe(mA.x, mA.z);
    return 0;
}

dvkmath::Vec3f CMiniGame03::SwingPoint(float s) const
{
    // Folds the 0..2 swing position into a weight for A: s = 0.5 and s = 1.5 both give d = 0.5,
    // the midpoint, once on the way out and once on the way back.
    const float d = std::fabs(1.0f - s);
    return mA * d + mB * (1.0f - d);
}

float CMiniGame03::GetAxeX() const
{
    return mAxe ? mAxe->GetPosition3D().x : 0.0f;
}

void CMiniGame03::PlaceAxe(float x, float z)
{
    if (mAxe)
        mAxe->SetPosition3D({x, 280.0f, z});
}

// Judges the blow once, at the moment of the click, and stores what Blow needs to play it out: the
// phase, the starting x and the launch speed. mSwing is left alone, so the swing later resumes
// from the same position.
void CMiniGame03::Click()
{
    mPhaseTime = 0.0f;
    const float d = std::fabs(1.0f - mSwing);
    const float x = SwingPoint(mSwing).x;
    float aim = -10.0f;
    // Clicks too near either end of the swing are refused before the log is looked at. Accepted
    // are s from 0.3 to 0.68 and, on the way back, from 1.32 to 1.7.
    if (d < 0.32f || d > 0.7f)
    {
        mPhase = kWrongMoment;
        aim = -20.0f;
    }
    else if (std::fabs(x - kTargets[mLog]) >= 30.0f)
    {
        mPhase = kBeside;
        aim = 90.0f;
    }
    else
        mPhase = kChop;
    // Solves the fall in Blow, z = mA.z + mSpeed * t - 2500 * t * t, so that the axe is at aim
    // when t = 0.5. With mA.z = 100 and aim = -10 the speed is 1030, and 100 + 515 - 625 = -10.
    mSpeed = 2.0f * (aim + 625.0f - mA.z);
    mClickX = x;
}

// Launches the two halves from their starting places with opposite x speeds and opposite spins.
// Blow moves them from then on; clearing mSplitPending also makes Render stop drawing the mark.
void CMiniGame03::Split()
{
    mSplitPending = 0;
    const size_t k = size_t(mLog);
    mLefts[k]->SetPosition3D(mLeftStarts[k]);
    mRights[k]->SetPosition3D(mRightStarts[k]);
    mHalfAngle = {0.0f, 0.0f};
    float r = RandomFloat();
    mHalfVelocity[0] = {-130.0f * r - 950.0f, 0.0f, 150.0f * RandomFloat() + 450.0f};
    r = RandomFloat();
    mHalfVelocity[1] = {130.0f * r + 950.0f, 0.0f, 150.0f * RandomFloat() + 450.0f};
    mHalfSpin = {2.0f * RandomFloat() + 0.5f, -0.5f - 2.0f * RandomFloat()};
}

// Plays one frame of the blow chosen by Click, with t the time since the click. The axe comes down
// until 0.5 and then returns to mA.z; a chop ends by moving on to the next log, the two misses by
// going straight back to swinging.
void CMiniGame03::Blow(float t, float dt)
{
    const float target = kTargets[mLog];
    const float before = t - dt;
    if (mPhase == kChop)
    {
        // Comparing the times before and after this frame plays the sound once, on the frame that
        // crosses 0.4, even if a long frame jumps well past it.
        if (before <= 0.4f && t > 0.4f)
            PlayGameSound(L"mg03_WO_Beat_1");
        // While falling, the axe also slides from the clicked x to the middle of the log: at t =
        // 0.25 it is halfway, at 0.5 exactly on the target. The return below runs the same slide
        // backwards.
        if (t < 0.5f)
            PlaceAxe(mClickX * (1.0f - 2.0f * t) + target * 2.0f * t, mA.z + mSpeed * t - 2500.0f * t * t);
        else if (t < 1.2f)
        {
            const float f = (t - 0.5f) / 0.7f;
            PlaceAxe(mClickX * f + target * (1.0f - f), mA.z * f - 10.0f * (1.0f - f));
        }
        if (t > 0.55f)
        {
            if (mSplitPending)
                Split();
            dvkgame::CStaticObject3D* halves[2] = {mLefts[size_t(mLog)], mRights[size_t(mLog)]};
            for (int h = 0; h < 2; ++h)
            {
                mHalfVelocity[size_t(h)].z -= 2000.0f * dt;
                // The spin speeds up as the halves fly: the factor is 1 at t = 0.55 and 2 at t =
                // 0.75.
                mHalfAngle[size_t(h)] += mHalfSpin[size_t(h)] * dt * ((t - 0.55f) * 5.0f + 1.0f);
                halves[h]->AddPosition3D(mHalfVelocity[size_t(h)] * dt);
                halves[h]->SetAngleAxisY(mHalfAngle[size_t(h)]);
            }
        }
        if (t >= 1.2f)
        {
            mPhaseTime = 0.0f;
            // From here on mLog is the next log, so every line below prepares that one. Render
            // draws only the current log, which makes the flown halves disappear.
            mLog = (mLog + 1) % kLogs;
            ++mSplits;
            mPhase = kNextLog;
            mMarks[size_t(mLog)]->GetMesh().SetAlphaAll(0.0f);
            mSplitPending = 1;
            // Eight splits go round five logs, so the next log may have been split before: its
            // halves are turned back, put in place and made transparent for the fade-in of
            // kNextLog.
            if (mSplits < kSplitsToWin)
            {
                for (dvkgame::CStaticObject3D* half : {mLefts[size_t(mLog)], mRights[size_t(mLog)]})
                {
                    half->SetAngleAxisY(0.0f);
                    half->SetAlpha(0.0f);
                }
                mLefts[size_t(mLog)]->SetPosition3D(mLeftStarts[size_t(mLog)]);
                mRights[size_t(mLog)]->SetPosition3D(mRightStarts[size_t(mLog)]);
            }
            else
            {
                mEnd = 1;
                mWon = 1;
                // kDone matches no case in Update's switch; mEnd then makes later updates run only
                // the end timer.
                mPhase = kDone;
            }
        }
        return;
    }
    if (mPhase == kBeside)
    {
        if (before <= 0.4f && t > 0.4f)
            PlayGameSound(L"mg03_WO_Beat_0");
        if (t < 0.5f)
            PlaceAxe(mClickX, mA.z + mSpeed * t - 2500.0f * t * t);
        else if (t < 0.65f)
        {
            // The stuck axe gives only a little: z moves 5 % of the way from 90 towards mA.z. The
            // next stage starts from that same value, mA.z * 0.05 + 85.5, so the movement has no
            // jump.
            const float f = (t - 0.5f) / 0.15f * 0.05f;
            PlaceAxe(mClickX, 90.0f * (1.0f - f) + mA.z * f);
        }
        else if (t < 1.35f)
        {
            const float f = (t - 0.65f) / 0.7f;
            PlaceAxe(mClickX, mA.z * f + (mA.z * 0.05f + 85.5f) * (1.0f - f));
        }
        else
            mPhase = kSwinging;
        return;
    }
    // A blow at the wrong moment.
    if (t < 0.5f)
        PlaceAxe(mClickX, mA.z + mSpeed * t - 2500.0f * t * t);
    else if (t < 1.2f)
    {
        const float f = (t - 0.5f) / 0.7f;
        PlaceAxe(mClickX, mA.z * f - 10.0f * (1.0f - f));
    }
    else
        mPhase = kSwinging;
}

// Drives the phases: kSwinging waits for a click, Click picks one of three blows, Blow plays it,
// and a chop passes through kNextLog before swinging resumes. Clicks are looked at only in
// kSwinging, so a blow cannot be interrupted or repeated.
int CMiniGame03::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    mSwayClock += dt;
    if (mEnd)
    {
        RunEndTimer(mEnd, mEndTime, dt);
        return 0;
    }
    // The remainders give each leaf its own mix of rate and phase, so they do not sway together:
    // leaves 1 and 4 both run at rate 2, but leaf 1 starts 3 ahead.
    for (int j = 0; j < 5; ++j)
        if (mLeaves[size_t(j)])
            mLeaves[size_t(j)]->SetAngleAxisY(
                0.05f * std::sin((float((23 * j) % 3) * 0.5f + 1.0f) * mSwayClock + float((21 * j) % 6)));
    bool input = InputAllowed();
    UpdateBase(dt, cursor);
    // Keeps the answer from before the button test: a press held on Cancel or OK must not swing
    // the axe, yet HandleButtons still has to see it.
    const bool buttonsInput = input;
    if (HeldDown(mCancelButton) || HeldDown(mOkButton))
        input = false;
    const float t = mPhaseTime + dt;
    switch (mPhase)
    {
    case kSwinging:
        if (input && Pressed(0) && InputAllowed())
            Click();
        else
        {
            // After three splits the swing gains 1.3 a second, so a full cycle of 2 takes about
            // 1.5 seconds. The loop below also wraps a frame long enough to cover several cycles.
            mSwing += dt * (0.1f * float(mSplits) + 1.0f);
            while (mSwing >= 2.0f)
                mSwing -= 2.0f;
            const dvkmath::Vec3f at = SwingPoint(mSwing);
            PlaceAxe(at.x, at.z);
        }
        break;
    case kChop:
    case kBeside:
    case kWrongMoment:
        mPhaseTime = t;
        Blow(t, dt);
        break;
    case kNextLog:
    {
        mPhaseTime = t;
        // The new log and its mark fade in together over a third of a second, and the axe stays
        // still until they are fully visible.
        const float a = std::min(3.0f * t, 1.0f);
        mMarks[size_t(mLog)]->GetMesh().SetAlphaAll(a);
        mLefts[size_t(mLog)]->SetAlpha(a);
        mRights[size_t(mLog)]->SetAlpha(a);
        if (3.0f * t >= 1.0f)
            mPhase = kSwinging;
        break;
    }
    default:
        break;
    }
    if (buttonsInput)
        HandleButtons();
    // Tested again because Blow may have ended the game in this very frame.
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

void CMiniGame03::Render()
{
    RenderFrame();
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    if (mAlpha)
        mAlpha->RenderTruncateTexture();
    // With the depth test off, the order of the calls decides what covers what: background,
    // leaves, mark, halves, and the axe on top.
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    if (mBack)
        mBack->Render();
    for (dvkgame::CStaticObject3D* leaf : mLeaves)
        if (leaf)
            leaf->Render();
    const size_t k = size_t(mLog);
    if (mSplitPending && mMarks[k])
        mMarks[k]->Render();
    for (dvkgame::CStaticObject3D* model : {mLefts[k], mRights[k], mAxe})
        if (model)
            model->Render();
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
