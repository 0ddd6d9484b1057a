// Mini-game 08, the picture on two turning discs.
#include "MiniGame/MiniGame08.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <cmath>
#include <numbers>

namespace
{
// Update takes one disc at a time through a turn: Grab chooses it, Turn feeds the cursor's angle
// about its hub to RotateDisc, and a release runs SnapDisc and CheckSolved before SnapBack slides
// the rest away over later frames. Places and yaws are stored as whole quarter turns, and the
// single mDragAngle is added for whichever disc mActive names. LayOut turns these numbers into
// model positions and does nothing while mActive is -1, so mActive must be set before a layout and
// cleared after it.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame08";
constexpr const wchar_t* kModels = L"minigame_Kartina.DVKM";
constexpr const wchar_t* kPicks = L"minigame_Kartina.DVKT";
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kQuarter = kPi / 2.0f;

const wchar_t* const kPieceNames[CMiniGame08::kPieces] = {
    L"Kusok_kartini_01", L"Kusok_kartini_02", L"Kusok_kartini_03", L"Kusok_kartini_05",
    L"Kusok_kartini_07", L"Kusok_kartini_08", L"Kusok_kartini_09"};
// Pieces 02, 07 and 09 are measured from the right hub, the others from the left.
constexpr bool kFromRight[CMiniGame08::kPieces] = {false, true, false, false, true, false, true};

struct SPlace
{
    // Slot and turn are relative to the disc, so the disc's own turn is added to get the view on
    // screen. The last row of kStart, {0, -1, 2}, has slot -1 on the left disc; with that disc's
    // starting turn of 1 it lies at -1 + 1 = 0, the shared place.
    int disc, slot, turn;
};
// The scrambled start.
constexpr SPlace kStart[CMiniGame08::kPieces] = {{0, 0, -1}, {0, 1, 2},  {1, 1, 1}, {0, -2, 2},
                                                 {1, 2, 2},  {1, 0, -1}, {0, -1, 2}};
// The solved picture: (slot + turn) mod 4 and the disc, per piece; piece 05 (index 3) lies in the shared
// slot instead.
constexpr int kSolvedSum[CMiniGame08::kPieces] = {1, 1, 2, -1, 0, 3, 3};
// The -1 entries for piece 05 are never compared, since CheckSolved passes over that index.
constexpr int kSolvedDisc[CMiniGame08::kPieces] = {0, 1, 0, -1, 1, 0, 1};
constexpr int kPiece05 = 3;

// In C++ the remainder keeps the sign of n, so 4 is added and the remainder taken again: -1 gives
// -1, then 3.
int Mod4(int n)
{
    return ((n % 4) + 4) % 4;
}

// Height is left out because the discs turn in the xz plane.
float PlaneDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

// The remainder runs from -3 to 3, so one correction is enough: 7 gives 3 and then -1, while -6
// gives -2 and then 2.
int WrapQuarterTurns(int n)
{
    int r = n % 4; // the sign of n
    if (r < -1)
        r += 4;
    else if (r > 2)
        r -= 4;
    return r;
}

// The returned step and the remaining angle add up to the old angle, give or take a full turn, so
// nothing jumps on screen. An angle of 1.0 returns 1 and leaves about -0.57; -3.0 returns 2 and
// leaves about 0.14.
int SnapQuarterTurn(float& angle)
{
    angle = std::remainder(angle, 2.0f * kPi);
    if (angle <= -kPi)
        angle += 2.0f * kPi;
    if (angle > 2.35619455575943f)
    {
        angle -= kPi;
        return 2;
    }
    if (angle < -2.35619455575943f)
    {
        angle += kPi;
        return 2;
    }
    if (angle > 0.7853982f)
    {
        angle -= kQuarter;
        return 1;
    }
    if (angle < -0.7853982f)
    {
        angle += kQuarter;
        return -1;
    }
    return 0;
}

CMiniGame08::CMiniGame08(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    // The slots are registered while still null, which lets HasEmptySlot tell later whether Init
    // filled them all.
    for (auto* slot : {&mBack, &mLeftRim, &mRightRim, &mLeftHubModel, &mRightHubModel})
        mObjects.Register(*slot);
    for (SPiece& piece : mPieces)
        mObjects.Register(piece.model);
    mObjects.Register(mLeftPick);
    mObjects.Register(mRightPick);
    SetName(L"MiniGame08");
}

CMiniGame08::~CMiniGame08()
{
    CMiniGame08::Release(0);
}

int CMiniGame08::Init(unsigned long flags)
{
    Release(0);
    mCustomMenu = 1;
    mModelFlags = flags;
    auto model = [this](dvkgame::CStaticObject3D*& slot, const wchar_t* name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    if (!model(mBack, L"Fon") || !model(mLeftRim, L"Os'_sleva") || !model(mRightRim, L"Os'_sprava") ||
        !model(mLeftHubModel, L"Kusok_kartini_04") || !model(mRightHubModel, L"Kusok_kartini_06"))
        return E_FAIL;
    mLeftHubModel->SetRender2D(0);
    mRightHubModel->SetRender2D(0);
    mLeftHub = mLeftHubModel->GetPosition3D();
    mRightHub = mRightHubModel->GetPosition3D();
    const float hubs = PlaneDistance(mLeftHub, mRightHub);
    for (int i = 0; i < kPieces; ++i)
    {
        SPiece& piece = mPieces[size_t(i)];
        if (!model(piece.model, kPieceNames[i]))
            return E_FAIL;
        piece.model->SetRender2D(0);
        const dvkmath::Vec3f at = piece.model->GetPosition3D();
        // The two radii add up to the distance between the hubs. A piece in the shared slot lies
        // on the line between them, so either disc can carry it on without a jump.
        if (kFromRight[i])
        {
            piece.rightRadius = PlaneDistance(at, mRightHub);
            piece.leftRadius = hubs - piece.rightRadius;
        }
        else
        {
            piece.leftRadius = PlaneDistance(at, mLeftHub);
            piece.rightRadius = hubs - piece.leftRadius;
        }
    }
    if (!LoadGamePick(mLeftPick, kPicks, L"Polukrug_1_T", kSource, __LINE__) ||
        !LoadGamePick(mRightPick, kPicks, L"Polukrug_2_T", kSource, __LINE__))
        return E_FAIL;
    return LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml") < 0 ? E_FAIL : 0;
}

int CMiniGame08::Start()
{
    CBaseMiniGame::Start();
    mStarted = 1;
    for (int i = 0; i < kPieces; ++i)
    {
        SPiece& piece = mPieces[size_t(i)];
        piece.disc = kStart[i].disc;
        piece.slot = kStart[i].slot;
        piece.turn = kStart[i].turn;
        piece.travel = i == kPieces - 1; // piece 09
    }
    mDragAngle = 0.0f;
    mLeftTurn = 1;
    mRightTurn = -1;
    mSnapping = 0;
    // LayOut needs an active disc, so each is made active in turn. Left goes first, while piece 09
    // still belongs to it; the right pass then gives that piece slot 2 - (-1) = 3 and turn 1 + 2 -
    // (-1) = 4, wrapped to 0.
    if (!mObjects.HasEmptySlot())
    {
        mActive = 0;
        RotateDisc(0.0f);
        mActive = 1;
        RotateDisc(0.0f); // piece 09 changes over to the right disc
    }
    mEndTime = 0.0f;
    mEnd = 0;
    mActive = -1;
    return 0;
}

// One correction is enough, as the old angle is within half a turn and a difference of two atan2
// results within a full one. A cursor passing from 179 to -179 degrees gives -358, which becomes
// the true 2.
void CMiniGame08::RotateDisc(float delta)
{
    mDragAngle += delta;
    if (mDragAngle > kPi)
        mDragAngle -= 2.0f * kPi;
    else if (mDragAngle <= -kPi)
        mDragAngle += 2.0f * kPi;
    LayOut();
}

void CMiniGame08::LayOut()
{
    if (mActive != 0 && mActive != 1)
        return;
    const bool right = mActive == 1;
    const int discTurn = right ? mRightTurn : mLeftTurn;
    const dvkmath::Vec3f& hub = right ? mRightHub : mLeftHub;
    if (dvkgame::CStaticObject3D* hubModel = right ? mRightHubModel : mLeftHubModel)
        hubModel->SetAngleAxisY(float(discTurn) * kQuarter + mDragAngle);
    for (SPiece& piece : mPieces)
    {
        if (piece.disc != mActive && !piece.travel)
            continue;
        if (piece.disc != mActive)
        {
            // The change-over keeps the piece's place and yaw on screen.
            const int otherTurn = right ? mLeftTurn : mRightTurn;
            // From here on the piece counts from the new disc: slot plus disc turn comes to 2
            // (facing left) on the right disc or 0 (facing right) on the left one, and turn plus
            // disc turn keeps the old yaw.
            piece.disc = mActive;
            piece.slot = right ? 2 - mRightTurn : -mLeftTurn;
            piece.turn = WrapQuarterTurns(otherTurn + piece.turn - discTurn);
        }
        const float r = right ? piece.rightRadius : piece.leftRadius;
        const float a = float(piece.slot + discTurn) * kQuarter + mDragAngle;
        if (!piece.model)
            continue;
        const dvkmath::Vec3f at = piece.model->GetPosition3D();
        piece.model->SetPosition3D({hub.x + r * std::cos(a), at.y, hub.z + r * std::sin(a)});
        piece.model->SetAngleAxisY(float(piece.turn + discTurn) * kQuarter + mDragAngle);
    }
}

// Expects mActive to be 0 or 1. The old travel mark is cleared before the new one is set, or two
// pieces would change discs at the next turn.
void CMiniGame08::SnapDisc()
{
    const int step = SnapQuarterTurn(mDragAngle);
    int& turn = mActive == 1 ? mRightTurn : mLeftTurn;
    turn = WrapQuarterTurns(turn + step);
    SPiece* remembered = nullptr;
    for (SPiece& piece : mPieces)
        if (piece.travel)
        {
            piece.travel = 0;
            remembered = &piece;
            break;
        }
    bool any = false;
    for (SPiece& piece : mPieces)
    {
        // The shared place is at angle 0 seen from the left hub and at half a turn seen from the
        // right one, hence 0 and 2.
        const bool junction =
            piece.disc == 0 ? Mod4(piece.slot + mLeftTurn) == 0 : Mod4(piece.slot + mRightTurn) == 2;
        if (junction)
        {
            piece.travel = 1;
            any = true;
        }
    }
    if (!any && remembered)
        remembered->travel = 1;
    mSnapping = 1;
}

// With both discs at a multiple of four quarter turns, a piece's stored slot and turn equal its
// place and yaw on screen, so they can be compared without the disc turns.
void CMiniGame08::CheckSolved()
{
    if (Mod4(mLeftTurn) != 0 || Mod4(mRightTurn) != 0 || !mPieces[kPiece05].travel)
        return;
    for (int i = 0; i < kPieces; ++i)
    {
        const SPiece& piece = mPieces[size_t(i)];
        if (i != kPiece05 && (Mod4(piece.slot + piece.turn) != kSolvedSum[i] || piece.disc != kSolvedDisc[i]))
            return;
    }
    mEnd = 1;
    mWon = 1;
}

int CMiniGame08::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    if (mObjects.HasEmptySlot())
        return 0;
    if (mEnd)
    {
        RunEndTimer(mEnd, mEndTime, dt, 2.5f);
        return 0;
    }
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    if (mEnd)
        return 0;
    if (input && !mSnapping && mActive < 0 && Pressed(0))
        Grab();
    // Release and turning don't depend on the input flag, so a disc already in hand can still be
    // let go when input is barred.
    if (Released(0) && mActive >= 0)
    {
        SnapDisc();
        RotateDisc(0.0f);
        CheckSolved();
        // Full volume for a disc let go halfway between two stops, fading to silence for one let
        // go exactly on a stop.
        mSnapVolume = std::fabs(mDragAngle) / (kPi / 4.0f);
    }
    if (mActive >= 0 && !mSnapping)
        Turn();
    if (mSnapping && !mEnd)
        SnapBack(dt);
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

// The left area is tried first and wins wherever both are hit. Turn runs later in the same frame
// with a zero angle, which already moves the shared piece over to the grabbed disc.
void CMiniGame08::Grab()
{
    float height = 0.0f;
    if (mLeftPick->PickOrthoPointY(mCursor, height))
        mActive = 0;
    else if (mRightPick->PickOrthoPointY(mCursor, height))
        mActive = 1;
    else
        return;
    mGrab = mCursor - GetHub(mActive);
    PlayGameSound(L"mg08_WO_Take_2");
}

void CMiniGame08::Turn()
{
    const dvkmath::Vec3f now = mCursor - GetHub(mActive);
    RotateDisc(std::atan2(now.z, now.x) - std::atan2(mGrab.z, mGrab.x));
    mGrab = now;
}

// Runs at 3 radians a second, so the largest remainder, a quarter of pi, is gone in about 0.26 s.
void CMiniGame08::SnapBack(float dt)
{
    const bool down = mDragAngle > 0.0f;
    mDragAngle += down ? -3.0f * dt : 3.0f * dt;
    if (down ? mDragAngle <= 0.0f : mDragAngle >= 0.0f)
    {
        // The final layout has to come before mActive is cleared, because LayOut ignores -1.
        mDragAngle = 0.0f;
        LayOut();
        mActive = -1;
        mSnapping = 0;
        if (gSoundSystem)
            gSoundSystem->SetSoundVolume(L"mg08_WO_Put_2", mSnapVolume);
        PlayGameSound(L"mg08_WO_Put_2");
        return;
    }
    LayOut();
}

void CMiniGame08::Render()
{
    if (mAlphaEkran2)
        mAlphaEkran2->Render();
    if (mObjects.HasEmptySlot())
        return;
    mBack->Render();
    for (SPiece& piece : mPieces)
        piece.model->Render();
    for (dvkgame::CStaticObject3D* model : {mLeftHubModel, mRightHubModel, mLeftRim, mRightRim})
        model->Render();
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
