// Mini-game 41, the mine railway.
#include "MiniGame/MiniGame41.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/CursorPin.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <cmath>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame41";
constexpr const wchar_t* kModels = L"minigame_shahta.DVKM";
constexpr const wchar_t* kPicks = L"minigame_shahta.DVKT";
constexpr const wchar_t* kCartNames[4] = {L"zoloto", L"ugol", L"zemlya", L"metal"};
constexpr const wchar_t* kErrorSound = L"41_Poezd_error";
// Shorthand for the tables below. The value must lie outside the cart numbers 0 to 14, since a
// board cell holds either a cart number or this.
constexpr int E = CMiniGame41::kEmpty;
// The board's edges for the line's end carts: x of columns 0 and 5, z of rows 0 and 5.
constexpr float kLeftX = -338.0f, kRightX = 162.0f, kTopZ = 250.0f, kBottomZ = -250.0f;

// Distance on the board plane only; height is left out, so a cart raised in y would still match
// its cell.
float PlaneDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

// clang-format off
const std::array<CMiniGame41::SLayout, CMiniGame41::kStages> CMiniGame41::kLayouts{{
    {E, E, E, E, E, E,
     E, E, E, E, E, E,
     E, 0, 1, 2, E, E,
     E, 3, 4, 5, E, E,
     E, 6, 7, 8, E, E,
     E, E, E, E, E, E},
    {2, 3, E, E, E, E,
     4, 5, E, E, E, E,
     E, E, 0, 1, E, E,
     E, E, E, 6, 11, E,
     E, E, E, 7, E, 10,
     E, E, E, E, 8, 9},
    {E, E, 2, E, 13, 14,
     12, E, 1, 3, E, E,
     E, E, 0, E, E, 11,
     8, E, E, E, 9, E,
     E, E, E, E, 10, E,
     E, E, 4, 5, 6, 7},
}};
// clang-format on

dvkmath::Vec3f CMiniGame41::CellPoint(int cell)
{
    // Cells run row by row from the top left: cell 10 is row 1, column 4, so x is -338 + 400 = 62
    // and z is 250 - 100 = 150. A larger row number means a smaller z.
    return {-338.0f + 100.0f * float(cell % kSize), 0.0f, 250.0f - 100.0f * float(cell / kSize)};
}

// Registers the pointer slots while they are still null. Init fills them, and Render asks the same
// registry whether one is still empty before it uses them.
CMiniGame41::CMiniGame41(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mCustomMenu = 1;
    mBoard.fill(kEmpty);
    mObjects.Register(mBack.mModel);
    mObjects.Register(mShadow);
    mObjects.Register(mFurniture);
    for (int k = 0; k < kCarts; ++k)
    {
        SCart& cart = mCarts[size_t(k)];
        cart.mNumber = k;
        // Types repeat every four numbers, so carts 1, 5, 9 and 13 share type 1 and are
        // interchangeable for the train.
        cart.mType = k % 4;
        mObjects.Register(cart.mModel);
        mObjects.Register(cart.mPick);
    }
    for (SPiece& sign : mSigns)
        mObjects.Register(sign.mModel);
    mObjects.Register(mPlatform.mModel);
    mObjects.Register(mLoco.mModel);
    mObjects.Register(mRowBar.mModel);
    mObjects.Register(mColumnBar.mModel);
    CopyLayout(kLayouts[0]);
    SetName(L"MiniGame41");
}

CMiniGame41::~CMiniGame41()
{
    // Done here while the registered slots, which are members of this class, still exist; they are
    // gone by the time the base destructor runs.
    CMiniGame41::Release(0);
}

// Loads the models and records their loaded positions as rest places, then resets the game. A
// failed load returns at once with the remaining slots unfilled.
int CMiniGame41::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    auto model = [&](dvkgame::CStaticObject3D*& slot, const wchar_t* name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    if (!model(mBack.mModel, L"back") || !model(mShadow, L"ten") || !model(mFurniture, L"mebel") ||
        !model(mRowBar.mModel, L"sel_horz") || !model(mColumnBar.mModel, L"sel_vert"))
        return E_FAIL;
    // The carts' models differ by type, but they share one pick shape.
    for (SCart& cart : mCarts)
        if (!model(cart.mModel, kCartNames[cart.mType]) ||
            !LoadGamePick(cart.mPick, kPicks, L"zoloto_T", kSource, __LINE__))
            return E_FAIL;
    if (!model(mPlatform.mModel, L"platforma"))
        return E_FAIL;
    mPlatform.mModel->SetRender2D(0);
    // The home is read straight after loading, because Render later overwrites the model's
    // position with the piece's current one.
    mPlatform.mHome = mPlatform.mModel->GetPosition3D();
    if (!model(mLoco.mModel, L"tyagach"))
        return E_FAIL;
    mLoco.mHome = mLoco.mModel->GetPosition3D();
    mLoco.mModel->SetRender2D(0);
    mRowBar.mHome = mRowBar.mModel->GetPosition3D();
    mColumnBar.mHome = mColumnBar.mModel->GetPosition3D();
    const wchar_t* signs[4] = {L"tab_zoloto", L"tab_ugol", L"tab_zemlya", L"tab_metal"};
    for (int k = 0; k < 4; ++k)
        if (!model(mSigns[size_t(k)].mModel, signs[k]))
            return E_FAIL;
    // Place k is where the sign of type k + 1 (wrapping to 0) was loaded.
    for (int place = 0; place < 4; ++place)
        mSignPlaces[size_t(place)] = mSigns[size_t((place + 1) % 4)].mModel->GetPosition3D();
    LoadMenu(L"Data\\MiniGame\\MGButtons_3.xml");
    // Must follow the loads: it positions the train from the homes and the signs from mSignPlaces.
    ResetGame();
    return 0;
}

// Stops the loop only. Callers clear mErrorSound themselves, so that TestRoute can start the loop
// again.
void CMiniGame41::StopErrorSound()
{
    if (gSoundSystem)
        gSoundSystem->StopSound(kErrorSound, 0.0f);
}

// Parks the locomotive 150 above its home, so that state 1 has a stretch to drive down. The
// platform waits at its home.
void CMiniGame41::PutTrainBack()
{
    mLoco.mPosition = mLoco.mHome + dvkmath::Vec3f{0.0f, 0.0f, 150.0f};
    mLoco.mState = 0;
    mLoco.mMoveProgress = 0.0f;
    mLoco.mMoveSpeed = 1.0f;
    mPlatform.mPosition = mPlatform.mHome;
    mPlatform.mMoveProgress = 0.0f;
}

void CMiniGame41::ResetGame()
{
    mFadeProgress = mFadeAlpha = 0.0f;
    mSlideLock = mTrain = 0;
    // Set before the layout, pieces and signs are placed, because CartCount and PlaceSigns read
    // the stage.
    mStage = 0;
    for (SCart& cart : mCarts)
    {
        cart.mMoveSpeed = 8.0f;
        cart.mPulse = cart.mInLine = cart.mStop = cart.mHover = 0;
        cart.mMoveProgress = 0.0f;
    }
    CopyLayout(kLayouts[0]);
    PlacePieces();
    mAxis = mGrabbed = -1;
    PutTrainBack();
    // A loop left sounding by a blocked train of the last opening ends with it.
    mErrorSound = 0;
    StopErrorSound();
    PlaceSigns();
}

int CMiniGame41::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetGame();
    return 0;
}

int CMiniGame41::Cancel()
{
    if (!CancelWith(mEnded, mEndTimer))
        return 0;
    StopErrorSound(); // Update stops at the end: the loop would sound on after the window closed
    mErrorSound = 0;
    return 1;
}

int CMiniGame41::Skip()
{
    if (!SkipWith(mEnded, mEndTimer))
        return 0;
    StopErrorSound();
    mErrorSound = 0;
    return 1;
}

void CMiniGame41::CopyLayout(const SLayout& layout)
{
    mBoard = layout;
}

// Puts carts on their cells without a slide: position, start and target all become the cell point.
// Empty cells and numbers beyond the stage's cart count are skipped.
void CMiniGame41::PlacePieces()
{
    for (int cell = 0; cell < kCells; ++cell)
    {
        const int k = mBoard[size_t(cell)];
        if (k == kEmpty || k >= CartCount())
            continue;
        SCart& cart = mCarts[size_t(k)];
        cart.mPosition = cart.mStart = cart.mTarget = CellPoint(cell);
        if (cart.mPick)
            cart.mPick->SetPosition3D(cart.mPosition);
    }
}

// kStageSigns gives the type for each place. In stage 1 it is 0, 3, 1, 2, so the second place from
// the top shows sign 3.
void CMiniGame41::PlaceSigns()
{
    for (int place = 0; place < 4; ++place)
        mSigns[size_t(kStageSigns[size_t(mStage)][size_t(place)])].mPosition = mSignPlaces[size_t(place)];
}

// A cart counts as moving while its progress is above zero. HandleClick waits for this, so a new
// drag cannot begin while carts are still settling.
bool CMiniGame41::ArePiecesIdle() const
{
    for (int k = 0; k < CartCount(); ++k)
        if (mCarts[size_t(k)].mMoveProgress > 0.0f)
            return false;
    return true;
}

void CMiniGame41::HandleClick()
{
    if (!Pressed(0) || !ArePiecesIdle())
        return;
    for (int k = 0; k < CartCount(); ++k)
    {
        SCart& cart = mCarts[size_t(k)];
        // Stored for every cart, not just the one hit, because MoveLine later moves a whole line
        // from one cursor and each cart needs its own offset.
        cart.mGrab = mCursor - cart.mPosition;
        float height = 0.0f;
        if (cart.mPick && cart.mPick->PickOrthoPointY(mCursor, height))
        {
            // The loop goes on after a hit, so if pick shapes overlap the highest-numbered cart is
            // the one grabbed.
            mGrabbed = k;
            mPress = mCursor;
            PlayGameSound(L"41_ME_Click_1");
        }
    }
}

// Turns a press into a slide once the cursor has moved far enough, fixes the axis and marks the
// carts that move together. mSlideLock makes this happen once per drag and also bars it while the
// train runs.
void CMiniGame41::StartSlide()
{
    if (!gInputSystem || !gInputSystem->IsButton(0, 2) || mSlideLock || mGrabbed < 0)
        return;
    const dvkmath::Vec3f moved = mCursor - mPress;
    // Moves of up to 3 units still count as a click, and no axis is chosen yet.
    if (std::hypot(moved.x, moved.z) <= 3.0f)
        return;
    mSlideLock = 1;
    // The larger movement decides: (4, -1) slides the row, while an exact tie such as (3, 3)
    // slides the column.
    mAxis = std::fabs(moved.x) > std::fabs(moved.z) ? 0 : 1;
    for (int cell = 0; cell < kCells; ++cell)
        if (mBoard[size_t(cell)] == mGrabbed)
        {
            mGrabRow = cell / kSize;
            mGrabColumn = cell % kSize;
        }
    // All carts in the row or column are marked, gaps or not, so the line moves as one rigid body.
    for (int cell = 0; cell < kCells; ++cell)
    {
        const int k = mBoard[size_t(cell)];
        const bool inLine = mAxis == 0 ? cell / kSize == mGrabRow : cell % kSize == mGrabColumn;
        if (k != kEmpty && k < CartCount() && inLine)
            mCarts[size_t(k)].mInLine = 1;
    }
}

// Moves the marked carts with the cursor. It limits the cursor rather than each cart, so the
// spacing in the line is kept when an end cart reaches the edge.
void CMiniGame41::MoveLine(dvkgame::CMouseCursor* cursor)
{
    if (mAxis < 0)
        return;
    SCart* low = nullptr;  // the left-most or bottom-most in-line cart
    SCart* high = nullptr; // the right-most or top-most
    auto along = [&](const SCart& c) { return mAxis == 0 ? c.mPosition.x : c.mPosition.z; };
    for (int k = 0; k < CartCount(); ++k)
    {
        SCart& cart = mCarts[size_t(k)];
        if (!cart.mInLine)
            continue;
        if (!low || along(cart) < along(*low))
            low = &cart;
        if (!high || along(cart) > along(*high))
            high = &cart;
    }
    if (!low)
        return;
    float& point = mAxis == 0 ? mCursor.x : mCursor.z;
    const float lowEdge = mAxis == 0 ? kLeftX : kBottomZ, highEdge = mAxis == 0 ? kRightX : kTopZ;
    const float lowGrab = mAxis == 0 ? low->mGrab.x : low->mGrab.z;
    const float highGrab = mAxis == 0 ? high->mGrab.x : high->mGrab.z;
    SCart* stopped = nullptr;
    // Example: carts at x -238, -138 and -38, pressed at -238, give the right-most an offset of
    // -200. With the cursor at 0 it would reach 200, beyond 162, so the cursor is set to -38 and
    // the carts stand at -38, 62 and 162.
    if (point - highGrab > highEdge)
    {
        point = highGrab + highEdge;
        stopped = high;
    }
    else if (point - lowGrab < lowEdge)
    {
        point = lowGrab + lowEdge;
        stopped = low;
    }
    if (stopped)
    {
        mCursor = PinCursor(cursor, mCursor);
        // The flag keeps the sound from repeating in each frame the line is held against the edge.
        if (!stopped->mStop)
        {
            stopped->mStop = 1;
            PlayGameSound(L"41_ME_Stop");
        }
    }
    for (int k = 0; k < CartCount(); ++k)
    {
        SCart& cart = mCarts[size_t(k)];
        if (!cart.mInLine)
            continue;
        // Both coordinates are written, but PinToLine has already held the cursor's other
        // coordinate at its press value, so the carts stay in their row or column.
        cart.mPosition.x = mCursor.x - cart.mGrab.x;
        cart.mPosition.z = mCursor.z - cart.mGrab.z;
    }
}

int CMiniGame41::SettleCell(const SCart& cart) const
{
    // Cells are 100 apart, so at most one centre can be closer than 50.
    for (int cell = 0; cell < kCells; ++cell)
        if (PlaneDistance(CellPoint(cell), cart.mPosition) < 50.0f)
            return cell;
    // Exactly half-way between two cells: the nearer cell of the line, the lower index on a tie, so the
    // cart never stays off the grid.
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < kSize; ++i)
    {
        const int cell = mAxis == 0 ? mGrabRow * kSize + i : i * kSize + mGrabColumn;
        const float d = PlaneDistance(CellPoint(cell), cart.mPosition);
        if (best < 0 || d < bestDistance)
        {
            best = cell;
            bestDistance = d;
        }
    }
    return best;
}

// On release, gives each in-line cart its cell on the board at once, while its picture still
// glides there from where it was let go. A click without a slide only drops the grab.
void CMiniGame41::EndSlide()
{
    if (!Released(0))
        return;
    const int axis = mAxis;
    for (int k = 0; k < CartCount(); ++k)
    {
        SCart& cart = mCarts[size_t(k)];
        cart.mStop = 0;
        if (!cart.mInLine || axis < 0)
            continue;
        const int cell = SettleCell(cart);
        // A progress above zero starts the glide; the cart's Update in UpdateCarts carries it on.
        cart.mMoveProgress = 0.01f;
        cart.mStart = cart.mPosition;
        cart.mTarget = CellPoint(cell);
        cart.mInLine = 0;
        // The old entry is found by cart number, not by cell. When carts 0, 1, 2 shift one cell
        // right, cart 0 overwrites cart 1's entry; cart 1 then finds nothing to clear and just
        // writes its new cell. Clearing by old cell would erase cart 0.
        for (int& held : mBoard)
            if (held == k)
            {
                held = kEmpty;
                break;
            }
        mBoard[size_t(cell)] = k;
    }
    // Cleared only after the loop, because SettleCell still reads mAxis for its fallback.
    mAxis = mGrabbed = -1;
    mSlideLock = 0;
}

// Keeps the cursor on the line through the press point: a column slide fixes x, a row slide fixes
// z.
void CMiniGame41::PinToLine(dvkgame::CMouseCursor* cursor)
{
    if (mAxis < 0)
        return;
    if (mAxis == 1)
        mCursor.x = mPress.x;
    else
        mCursor.z = mPress.z;
    mCursor = PinCursor(cursor, mCursor);
}

// Rearms the stop sound once a cart is more than 2 units from both edges: at x 161 the flag stays,
// at 159 it is cleared.
void CMiniGame41::ReleaseStopFlags()
{
    if (!mSlideLock || mAxis < 0)
        return;
    for (int k = 0; k < CartCount(); ++k)
    {
        SCart& cart = mCarts[size_t(k)];
        const float v = mAxis == 0 ? cart.mPosition.x : cart.mPosition.z;
        const float a = mAxis == 0 ? kLeftX : kBottomZ, b = mAxis == 0 ? kRightX : kTopZ;
        if (std::fabs(v - a) > 2.0f && std::fabs(v - b) > 2.0f)
            cart.mStop = 0;
    }
}

void CMiniGame41::UpdateCarts(float dt)
{
    for (int k = 0; k < CartCount(); ++k)
    {
        SCart& cart = mCarts[size_t(k)];
        cart.Update(dt, mTrain ? 1 : 0, 1.0f);
        // Cleared each frame and set again by TestRoute, which runs later in the frame, so the
        // pulse ends as soon as the blocking cart has left the cell.
        if (!mTrain)
            cart.mPulse = 0;
        if (cart.mPick)
            cart.mPick->SetPosition3D(cart.mPosition);
        float height = 0.0f;
        // Tested after the pick shape has been moved to the cart, and not during a slide.
        cart.mHover = cart.mPick && mAxis < 0 && cart.mPick->PickOrthoPointY(mCursor, height) ? 1 : 0;
    }
}

// Starts the leg that belongs to the locomotive's state whenever no move is in progress, then
// advances locomotive and platform. State 1 drives down to the home; state 2 takes everything 600
// up.
void CMiniGame41::MoveTrain(float dt)
{
    const dvkmath::Vec3f up{0.0f, 0.0f, 600.0f};
    if (mLoco.mMoveProgress <= 0.0f && mLoco.mState == 1)
    {
        mLoco.mStart = mLoco.mPosition;
        mLoco.mTarget = mLoco.mHome;
        mLoco.mMoveProgress = 0.01f;
        mLoco.mMoveSpeed = 1.0f;
    }
    else if (mLoco.mMoveProgress <= 0.0f && mLoco.mState == 2)
    {
        for (CModel* piece : {static_cast<CModel*>(&mLoco), static_cast<CModel*>(&mPlatform)})
        {
            piece->mStart = piece->mPosition;
            piece->mMoveProgress = 0.01f;
            piece->mMoveSpeed = 0.3f;
        }
        mLoco.mTarget = mLoco.mHome + up;
        mPlatform.mTarget = mPlatform.mHome + up;
        // Only the four cells beside the signs travel. They get the platform's speed and distance
        // so that they leave together with it. The board keeps their entries until the next layout
        // replaces it.
        for (int row = 1; row <= 4; ++row)
        {
            const int k = mBoard[size_t(row * kSize + kTrainColumn)];
            if (k == kEmpty || k >= CartCount())
                continue;
            SCart& cart = mCarts[size_t(k)];
            cart.mStart = cart.mPosition;
            cart.mTarget = cart.mPosition + up;
            cart.mMoveProgress = 0.01f;
            cart.mMoveSpeed = 0.3f;
        }
    }
    mLoco.Update(dt, 1, 1.0f);
    mPlatform.Update(dt, 1, 1.0f);
}

// Compares rows 1 to 4 of the train column with the signs, by type rather than cart number. It
// reads the board, which changes on release, so a drag in progress does not count.
void CMiniGame41::TestRoute()
{
    if (mTrain)
        return;
    int matches = 0;
    for (int place = 0; place < 4; ++place)
    {
        // Place 0 is cell 1 * 6 + 4 = 10, and the next places are cells 16, 22 and 28.
        const int k = mBoard[size_t((place + 1) * kSize + kTrainColumn)];
        matches += k != kEmpty && k < CartCount() &&
                   mCarts[size_t(k)].mType == kStageSigns[size_t(mStage)][size_t(place)];
    }
    if (matches < 4)
    {
        mErrorSound = 0;
        StopErrorSound();
        return;
    }
    // Cell 4, the top of the train column, where the train comes in.
    const int blocker = mBoard[size_t(kTrainColumn)];
    if (blocker == kEmpty)
    {
        mErrorSound = 0;
        StopErrorSound();
        // The lock stays on until NextStage clears it for the next board.
        mTrain = mSlideLock = 1;
        return;
    }
    mCarts[size_t(blocker)].mPulse = 1;
    // This branch is reached in every frame the cell is blocked; the flag lets the loop start only
    // once.
    if (!mErrorSound)
    {
        mErrorSound = 1;
        if (gSoundSystem)
            gSoundSystem->PlaySoundLoop(kErrorSound, 0.0f, 1);
    }
}

// Steps the train from waiting (0) to arriving (1) to leaving (2). It has to run after MoveTrain:
// state 1 is entered with progress zero, and MoveTrain must start that leg in the next frame
// before the test here would take it as finished.
void CMiniGame41::RunTrain()
{
    if (!mTrain)
        return;
    switch (mLoco.mState)
    {
    case 0:
        PlayGameSound(L"41_Poezd");
        mLoco.mState = 1;
        break;
    case 1:
        if (mLoco.mMoveProgress <= 0.0f)
            mLoco.mState = 2;
        break;
    // State 2: when the departure has ended, the stage fade starts.
    default:
        if (mLoco.mMoveProgress <= 0.0f)
            mFadeProgress = 0.01f;
        break;
    }
}

// Runs the stage change as one progress from 0.01 to 1: the screen darkens up to 0.5, the board is
// swapped there, and it clears again afterwards.
void CMiniGame41::RunFade(float dt)
{
    if (mFadeProgress <= 0.0f)
        return;
    // Tested before dt is added, so even a long frame that jumps past 1 still passes the swap
    // below.
    if (mFadeProgress >= 1.0f)
    {
        mFadeProgress = 0.0f;
        return;
    }
    mFadeProgress += dt;
    if (mFadeProgress < 0.5f)
    {
        // Alpha gains 2 * dt, so it reaches about 1 in the half of the progress it has. In the
        // last stage it does not rise, and the final board stays visible.
        if (mFadeAlpha < 1.0f && mStage <= 1)
            mFadeAlpha += 2.0f * dt;
        return;
    }
    // mTrain serves as the once-only mark: NextStage clears it, so later frames of the second half
    // only fade out.
    if (mTrain)
        NextStage();
    if (mFadeAlpha > 0.0f)
        mFadeAlpha -= 2.0f * dt;
}

void CMiniGame41::NextStage()
{
    if (mStage < kStages - 1)
    {
        // Raised first, because PlacePieces takes the cart count from the stage; with the old one
        // the new carts would be skipped.
        ++mStage;
        CopyLayout(kLayouts[size_t(mStage)]);
        PlacePieces();
        mTrain = 0;
    }
    else if (!mEnded)
    {
        mEndTimer = 0.0f;
        mSlideLock = 1;
        mEnded = mWon = 1;
    }
    for (SCart& cart : mCarts)
    {
        cart.mMoveSpeed = 8.0f;
        cart.mMoveProgress = 0.0f;
    }
    // After the last train the locomotive, signs and lock stay as they are.
    if (mEnded)
        return;
    mSlideLock = 0;
    mAxis = mGrabbed = -1;
    PutTrainBack();
    PlaceSigns();
}

// The order of the steps matters: input first, then the line, then the carts, then the train and
// its tests, so each step works on this frame's positions and board.
int CMiniGame41::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    if (mEnded)
        return 0; // the board, train and fade stand still while it closes
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        if (!mEnded)
        {
            // Once the train has set off no press, drag or release is handled; the board has to
            // stay as the train found it.
            if (mLoco.mState == 0)
            {
                HandleClick();
                StartSlide();
                EndSlide();
            }
            // Before MoveLine, which copies both cursor coordinates into the carts. After a
            // release mAxis is already -1, so neither does anything.
            PinToLine(cursor);
            MoveLine(cursor);
            ReleaseStopFlags();
            UpdateCarts(dt);
            MoveTrain(dt);
            TestRoute();
            RunTrain();
            RunFade(dt);
        }
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame41::Render()
{
    // The calls below use the registered models without null checks, so one empty slot means
    // nothing is drawn.
    if (mObjects.HasEmptySlot())
        return;
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    RenderFrame();
    // With the depth test off, later draws cover earlier ones: the shadow lies over the train, the
    // carts over the shadow and the furniture over them all.
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    mBack.mModel->Render();
    mPlatform.mModel->SetPosition3D(mPlatform.mPosition);
    mPlatform.mModel->Render();
    mLoco.mModel->SetPosition3D(mLoco.mPosition);
    mLoco.mModel->Render();
    mShadow->Render();
    for (int k = 0; k < CartCount(); ++k)
    {
        SCart& cart = mCarts[size_t(k)];
        cart.mModel->SetPosition3D(cart.mPosition);
        cart.mPick->SetPosition3D(cart.mPosition);
        cart.mModel->Render();
        if (cart.mHover)
            cart.mModel->RenderAsOverlay(0.6f);
        if (cart.mPulse)
            cart.mModel->RenderShadow(0.0f, 0.0f, cart.mPulseScale, D3DXCOLOR(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (mAxis >= 0)
    {
        SPiece& bar = mAxis == 0 ? mRowBar : mColumnBar;
        // The highlight keeps its home in one coordinate and takes the other from the grabbed
        // line: for row 2, z is 250 - 200 = 50.
        dvkmath::Vec3f at = bar.mHome;
        if (mAxis == 0)
            at.z = CellPoint(mGrabRow * kSize).z;
        else
            at.x = CellPoint(mGrabColumn).x;
        bar.mModel->SetPosition3D(at);
        for (int i = 0; i < 3; ++i)
            bar.mModel->Render();
    }
    for (SPiece& sign : mSigns)
    {
        sign.mModel->SetPosition3D(sign.mPosition);
        sign.mModel->Render();
    }
    mFurniture->Render();
    RenderBase();
    // The screen overlay serves two purposes: one draw while the window opens or closes, then a
    // second with the stage fade's alpha.
    if (mAlphaEkran)
    {
        if (mOpenProgress < 0.99f || mCloseProgress > 0.01f)
            mAlphaEkran->Render();
        mAlphaEkran->GetMesh().SetAlphaAll(mFadeAlpha);
        mAlphaEkran->Render();
    }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
