// Mini-game 38, bricks in a wall.
#include "MiniGame/MiniGame38.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/Geometry.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{
// Lets the player carry bricks from a pile into a wall grid, where they sink until something holds
// them up. A click in Update goes to Pick when the hand is empty and to SetDown otherwise;
// UpdateSelected then moves the held brick and Sink the placed ones. mWall records which brick
// fills each cell and must agree with every placed brick's column, row and shape. mSelected is the
// brick in hand, or -1, and mFallBack is negative except while that brick fades back to the pile.
// The game is won when all bricks are placed.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame38";
constexpr const wchar_t* kModels = L"minigame_kirpi4i.DVKM";
constexpr const wchar_t* kPicks = L"minigame_kirpi4i.DVKT";
// The held brick rides above the wall and the pile.
constexpr float kHandHeight = 351.0f;

// Gives each brick its own height, from 256 for brick 0 to 265 for brick 9, below the held brick's
// 351.
float HomeHeight(int brick)
{
    return 256.0f + float(brick);
}

// The brick's model number: bricks 1 and 2 swap their numbers.
int ModelNumber(int brick)
{
    return brick == 1 ? 3 : brick == 2 ? 2 : brick + 1;
}
} // namespace

CMiniGame38::CMiniGame38(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mHole);
    for (SBrick& brick : mBricks)
    {
        mObjects.Register(brick.model);
        mObjects.Register(brick.pile);
        mObjects.Register(brick.pick);
    }
    SetName(L"MiniGame38");
}

CMiniGame38::~CMiniGame38()
{
    CMiniGame38::Release(0);
}

int CMiniGame38::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    if (!LoadGameModel(mBack, kModels, L"s_back", kSource, __LINE__) ||
        !LoadGamePick(mHole, kPicks, L"Dura_t_2", kSource, __LINE__))
        return E_FAIL;
    for (int i = 0; i < kBricks; ++i)
    {
        SBrick& brick = mBricks[size_t(i)];
        // Only the model takes the swapped number: brick 1 loads kirp_03, while its pile picture
        // is kirp_02_ten.
        if (!LoadGameModel(brick.model, kModels, plat::WFormat(L"kirp_%.2d", ModelNumber(i)), kSource,
                           __LINE__) ||
            !LoadGameModel(brick.pile, kModels, plat::WFormat(L"kirp_%.2d_ten", i + 1), kSource, __LINE__) ||
            !LoadGamePick(brick.pick, kPicks, plat::WFormat(L"kirp_%.2d_ten_T", i + 1), kSource, __LINE__))
            return E_FAIL;
        brick.home = brick.model->GetPosition3D();
        brick.home.y = HomeHeight(i);
        brick.model->SetRender2D(0);
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml");
    ResetShapes();
    ResetBoard();
    return 0;
}

// Both corners are inclusive and must lie inside the shape array.
void CMiniGame38::FillShape(int brick, int x0, int z0, int x1, int z1)
{
    Shape& shape = mBricks[size_t(brick)].shape;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            shape[size_t(x)][size_t(z)] = 1;
}

void CMiniGame38::ResetShapes()
{
    for (SBrick& brick : mBricks)
        brick.shape = {};
    // Each entry is brick, x0, z0, x1, z1, and a shape is the union of its rectangles. Brick 0
    // fills x 0 to 3 at z 1 and x 1 to 2 at z 0: a row of four above a centred pair.
    constexpr int kFills[][5] = {
        {0, 0, 1, 3, 1}, {0, 1, 0, 2, 0}, {1, 1, 0, 2, 0}, {1, 0, 1, 1, 1}, {1, 0, 2, 0, 2}, {2, 0, 0, 1, 0},
        {2, 1, 1, 2, 1}, {3, 1, 0, 2, 0}, {3, 0, 1, 1, 1}, {4, 1, 0, 2, 0}, {4, 0, 1, 1, 1}, {5, 0, 0, 0, 1},
        {6, 0, 0, 3, 0}, {6, 1, 1, 2, 1}, {7, 1, 0, 2, 0}, {7, 0, 1, 1, 1}, {8, 0, 0, 1, 0}, {9, 0, 0, 0, 0}};
    for (const auto& f : kFills)
        FillShape(f[0], f[1], f[2], f[3], f[4]);
}

bool CMiniGame38::Fits(int i, int column, int row) const
{
    const Shape& shape = mBricks[size_t(i)].shape;
    for (int x = 0; x < kShapeWidth; ++x)
        for (int z = 0; z < kShapeHeight; ++z)
        {
            if (!shape[size_t(x)][size_t(z)])
                continue;
            if (!InGrid(column + x, row + z))
                return false;
            const SCell& cell = GetCell(column + x, row + z);
            // The brick's own cells count as free, so it can be tested one row below itself. Brick
            // 5, two cells tall at row 3, tests rows 2 and 3 for row 2 and needs only the lower
            // one empty.
            if (cell.full && cell.owner != i)
                return false;
        }
    return true;
}

// Fills the new cells without clearing old ones, so a brick already in the wall must go through
// RemoveFromWall first. The caller checks Fits; nothing here stops it overwriting another brick's
// cells.
void CMiniGame38::PlaceInWall(int i, int column, int row)
{
    SBrick& brick = mBricks[size_t(i)];
    brick.column = column;
    brick.row = row;
    brick.placed = 1;
    if (brick.model)
        brick.model->SetPosition3D(
            {kLeft + kCellWidth * float(column), HomeHeight(i), kBottom + kCellHeight * float(row)});
    for (int x = 0; x < kShapeWidth; ++x)
        for (int z = 0; z < kShapeHeight; ++z)
            if (brick.shape[size_t(x)][size_t(z)] && InGrid(column + x, row + z))
                Cell(column + x, row + z) = {1, i};
}

void CMiniGame38::RemoveFromWall(int i)
{
    // Fixed cells have owner -1 and so are never cleared here.
    for (SCell& cell : mWall)
        if (cell.owner == i)
            cell = {0, -1};
}

void CMiniGame38::ResetBoard()
{
    mFallBack = -1.0f;
    mSelected = -1;
    for (SCell& cell : mWall)
        cell = {0, -1};
    // The text lists the top row first, while row 0 is the bottom of the grid. Fixed cells keep
    // owner -1, which makes them block every brick in Fits.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (kFixedRows[size_t(kRows - 1 - row)][column] == '#')
                Cell(column, row).full = 1;
    for (SBrick& brick : mBricks)
    {
        brick.placed = 0;
        brick.fallOffset = brick.fallSpeed = 0.0f;
        if (brick.model)
        {
            brick.model->SetPosition3D(brick.home);
            brick.model->SetAlpha(1.0f);
        }
        if (brick.pile)
            brick.pile->SetAlpha(1.0f);
    }
}

int CMiniGame38::Start()
{
    CBaseMiniGame::Start();
    ResetShapes();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

void CMiniGame38::TakeUp(int i)
{
    mSelected = i;
    PlayGameSound(L"mg38_RO_Rotate_1");
}

// Looks for two kinds of hit in one pass. A hit on a brick's model wins at once, even over a pile
// candidate found earlier; otherwise the pile brick with the greatest depth is taken, the later
// one on a tie.
void CMiniGame38::Pick()
{
    int candidate = -1;
    float best = -1.0f;
    for (int i = 0; i < kBricks; ++i)
    {
        SBrick& brick = mBricks[size_t(i)];
        float depth = 0.0f;
        if (!brick.placed && brick.pick && brick.pick->PickOrthoPointY(mCursor, depth) && depth >= best)
        {
            candidate = i;
            best = depth;
        }
        if (!brick.model)
            continue;
        // A direct hit on a full cell of the brick's model takes it with its grip kept; the reach is
        // measured on the board plane (x and z), not along the height.
        const dvkmath::Vec3f at = brick.model->GetPosition3D();
        if (std::hypot(mCursor.x - at.x, mCursor.z - at.z) >= kReach)
            continue;
        // Rounding down matters left of or below the brick: -0.2 cells gives -1 and is rejected,
        // where a plain cast would give cell 0.
        const int x = FloorToInt((mCursor.x - at.x) / kCellWidth);
        const int z = FloorToInt((mCursor.z - at.z) / kCellHeight);
        if (x < 0 || x >= kShapeWidth || z < 0 || z >= kShapeHeight || !brick.shape[size_t(x)][size_t(z)])
            continue;
        TakeUp(i);
        mGrabOffset = at - mCursor;
        mGrabOffset.y = kHandHeight;
        if (brick.placed)
        {
            // Frees the cells so that other bricks can sink into them and this one can be set down
            // anew.
            RemoveFromWall(i);
            brick.placed = 0;
        }
        return;
    }
    if (candidate < 0)
        return;
    // From the pile the brick comes with a fixed grip: the cursor on its second cell's corner (the middle
    // of the single brick).
    TakeUp(candidate);
    mGrabOffset = {-kCellWidth, 0.0f, -kCellHeight};
    if (candidate == 9)
        Vec3Scale(mGrabOffset, 0.5f);
    // Set after the scaling, which would otherwise halve the height.
    mGrabOffset.y = kHandHeight;
}

// The brick stays selected during the fall back, since UpdateSelected animates it through
// mSelected.
void CMiniGame38::StartFallBack()
{
    mBricks[size_t(mSelected)].placed = 0;
    mFallBack = 1.0f;
    PlayGameSound(L"mg38_Fly_1");
}

// Sets the brick down if it fits at the snapped cell. If not, it returns to the pile when dropped
// over the hole or more than one cell outside the grid; anywhere else the click does nothing and
// the brick stays in hand.
void CMiniGame38::SetDown()
{
    const dvkmath::Vec3f origin = mCursor + mGrabOffset;
    const int column = SnapColumn(origin.x), row = SnapRow(origin.z);
    SBrick& brick = mBricks[size_t(mSelected)];
    float height = 0.0f;
    if (Fits(mSelected, column, row))
    {
        PlaceInWall(mSelected, column, row);
        brick.fallSpeed = Fits(mSelected, column, row - 1) ? 0.001f : 0.0f;
        brick.fallOffset = 0.0f;
        PlayGameSound(L"mg38_RO_Take_1");
        mSelected = -1;
    }
    else if (column < -1 || row < -1 || column > kColumns || row > kRows)
        StartFallBack();
    else if (mHole && mHole->PickOrthoPointY(origin, height))
        StartFallBack();
}

void CMiniGame38::UpdateSelected(float dt)
{
    if (mSelected < 0)
        return;
    SBrick& brick = mBricks[size_t(mSelected)];
    if (mFallBack < 0.0f)
    {
        if (brick.model)
            brick.model->SetPosition3D(mCursor + mGrabOffset);
        return;
    }
    // Runs from 1 to below 0 in a third of a second, while the model drifts about 100 units down
    // and fades out as the pile picture fades in. The last step overshoots the alpha range, which
    // the resets below put right.
    mFallBack -= 3.0f * dt;
    if (brick.model)
    {
        brick.model->SetAlpha(mFallBack);
        brick.model->AddPositionZ3D(-300.0f * dt);
    }
    if (brick.pile)
        brick.pile->SetAlpha(1.0f - mFallBack);
    if (mFallBack >= 0.0f)
        return;
    mFallBack = -1.0f;
    if (brick.model)
    {
        brick.model->SetPosition3D(brick.home);
        brick.model->SetAlpha(1.0f);
    }
    if (brick.pile)
        brick.pile->SetAlpha(1.0f);
    mSelected = -1;
}

// fallOffset is the part of a row already fallen and fallSpeed is in rows per second, so one row
// from rest takes about 0.45 seconds.
void CMiniGame38::Sink(float dt)
{
    for (int i = 0; i < kBricks; ++i)
    {
        SBrick& brick = mBricks[size_t(i)];
        if (!brick.placed || !Fits(i, brick.column, brick.row - 1))
            continue;
        brick.fallSpeed += 9.8f * dt;
        brick.fallOffset += brick.fallSpeed * dt;
        // A long frame may cross several rows, each tested in turn so that no support is jumped.
        // At row 5 with offset 1.3 the brick moves to row 4 with 0.3 left; if row 3 is blocked the
        // offset becomes 0 and it rests exactly on row 4.
        while (brick.fallOffset > 1.0f)
        {
            brick.fallOffset -= 1.0f;
            RemoveFromWall(i);
            PlaceInWall(i, brick.column, brick.row - 1);
            if (!Fits(i, brick.column, brick.row - 1))
                brick.fallSpeed = brick.fallOffset = 0.0f;
        }
        if (brick.model)
            brick.model->SetPosition3D({kLeft + kCellWidth * float(brick.column), HomeHeight(i),
                                        kBottom + kCellHeight * (float(brick.row) - brick.fallOffset)});
    }
}

int CMiniGame38::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    mCursor.y = 0.0f;
    if (mEnded)
    {
        RunEndTimer(mEnded, mEndTimer, dt); // a brick in mid-fall stops where it is
        return 0;
    }
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    // Clicks are ignored during a fall back, when mSelected still names the returning brick.
    if (input && mFallBack < 0.0f && Pressed(0))
    {
        if (mSelected < 0)
            Pick();
        else
            SetDown();
    }
    UpdateSelected(dt);
    Sink(dt);
    if (!mEnded)
    {
        OpenAnim(dt);
        // A brick in hand or falling back has placed at 0, so the win waits for it; one still
        // sinking already counts.
        bool all = true;
        for (const SBrick& brick : mBricks)
            all = all && brick.placed;
        if (all)
            mEnded = mWon = 1;
    }
    return 0;
}

void CMiniGame38::Render()
{
    RenderFrame();
    if (mBack)
        mBack->Render();
    for (int i = 0; i < kBricks; ++i)
        if (mBricks[size_t(i)].placed && i != mSelected && mBricks[size_t(i)].model)
            mBricks[size_t(i)].model->Render();
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    for (int i = 0; i < kBricks; ++i)
    {
        const SBrick& brick = mBricks[size_t(i)];
        // The held brick's pile picture is hidden until the fall back starts, when it has to show
        // its fade-in.
        const bool fallingBack = i == mSelected && mFallBack >= 0.0f;
        if (brick.pile && !brick.placed && (i != mSelected || fallingBack))
            brick.pile->Render();
    }
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    RenderBase();
    // Drawn after the wall, the pile and RenderBase, so the held brick lies over them.
    if (mSelected >= 0 && mBricks[size_t(mSelected)].model)
        mBricks[size_t(mSelected)].model->Render();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
