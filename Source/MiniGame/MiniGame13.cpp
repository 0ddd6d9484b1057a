// Mini-game 13, the pipes.
#include "MiniGame/MiniGame13.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Utilities.h"

#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <cmath>
#include <numbers>

namespace
{
// Runs a puzzle of pipes that swing about one of their ends on a grid until an end lies on every
// terminal cell. A click on a pipe makes PlaceGhosts show the free turns, and a click on one of
// these ghosts sets the pipe's target angle. UpdateRotations then carries out the turn, and
// UpdateOccupancy works out from the new model positions which cells are covered. Update keeps
// this order, since the win check and the pair signals read positions and occupancy of the same
// frame. The lamp and the glow values are only feedback for Render.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame13";
constexpr const wchar_t* kModels = L"minigame_Ptrubu.DVKM";
constexpr const wchar_t* kPicks = L"minigame_Ptrubu.DVKT";
constexpr float kPi = std::numbers::pi_v<float>;
// Length of a pipe from end A to end B.
constexpr float kStep = 64.0f;

// The two cells that share a group number are neighbours on the grid, and one pipe lying across
// both gives the pair signal.
struct STerminal
{
    int group, column, row;
};
// The cells must all be different: CoveredTerminals counts cells, so a repeated entry would keep
// the count below kTerminals and the game could not be won.
constexpr STerminal kTerminalCells[CMiniGame13::kTerminals] = {
    {0, 1, 1},  {0, 1, 2},  {1, 2, 2},  {1, 3, 2},  {2, 3, 3},  {2, 3, 4},  {3, 2, 4},
    {3, 2, 5},  {4, 3, 5},  {4, 4, 5},  {5, 4, 4},  {5, 5, 4},  {6, 6, 4},  {6, 6, 3},
    {7, 5, 3},  {7, 4, 3},  {8, 4, 2},  {8, 5, 2},  {9, 5, 1},  {9, 6, 1},  {10, 7, 1},
    {10, 8, 1}, {11, 8, 2}, {11, 8, 3}, {12, 7, 3}, {12, 7, 4}, {13, 8, 4}, {13, 8, 5}};

// Gives the cell of end A; end B follows from the angle.
struct SStart
{
    int column, row;
    float angle;
};
constexpr SStart kStart[CMiniGame13::kPipes] = {
    {0, 3, 0.0f},    {1, 6, 0.0f},    {1, 4, 0.0f},    {1, 2, 0.0f},    {2, 3, 0.0f},
    {3, 6, kPi / 2}, {4, 1, kPi / 2}, {5, 6, kPi / 2}, {5, 3, kPi / 2}, {5, 0, 0.0f},
    {6, 4, kPi / 2}, {7, 4, 0.0f},    {8, 3, 0.0f},    {8, 0, 0.0f}};

// The turn each ghost stands for: about which end, by how much.
struct SChoice
{
    int pivotEnd;
    float delta;
};
// The order must match the facing table in PlaceGhosts, because both are read with the same ghost
// number. The first three turns keep end A in place and the last three keep end B.
constexpr SChoice kChoices[CMiniGame13::kGhosts] = {{0, kPi / 2},  {0, kPi},  {0, -kPi / 2},
                                                    {1, -kPi / 2}, {1, -kPi}, {1, kPi / 2}};

// From end A to end B of a pipe at an angle.
dvkmath::Vec3f Along(float angle)
{
    // The pipe lies a quarter turn away from the direction its model faces. Angle 0 gives an
    // offset of 64 along x, and an angle of pi / 2 gives -64 along z.
    return {kStep * std::sin(angle + kPi / 2), 0.0f, kStep * std::cos(angle + kPi / 2)};
}

// Compares squared distances, so 25 stands for 5 units, and ignores height, so pipes and cells at
// different y values can still match.
bool Within5(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz < 25.0f;
}

// A missing pick model counts as not hit.
bool Hit(dvkgame::CTriangleObject3D* pick, const dvkmath::Vec3f& at, float& depth)
{
    return pick && pick->PickOrthoPointY(at, depth);
}
} // namespace

CMiniGame13::SBoard::SBoard()
{
    // The first index is the column, along x, and the second is the row, along z.
    cells.assign(size_t(columns), std::vector<SCell>(size_t(rows)));
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
        {
            SCell& cell = At(i, j);
            cell.x = float(step * i + x0);
            cell.y = 280.0f;
            cell.z = float(step * j + z0);
        }
    for (const STerminal& t : kTerminalCells)
    {
        At(t.column, t.row).terminal = 1;
        At(t.column, t.row).group = t.group;
    }
}

// Rebuilds the occupancy from nothing, so a cell that a pipe has left becomes free without being
// tracked. An end that is in mid-swing covers a cell only while it is within 5 units of its
// centre.
void CMiniGame13::SBoard::UpdateOccupancy(const ::CMiniGame13& game)
{
    for (auto& column : cells)
        for (SCell& cell : column)
        {
            cell.empty = 1;
            for (const SPipe& pipe : game.mPipes)
                if ((pipe.modelA && Within5(pipe.modelA->GetPosition3D(), {cell.x, 0, cell.z})) ||
                    (pipe.modelB && Within5(pipe.modelB->GetPosition3D(), {cell.x, 0, cell.z})))
                    cell.empty = 0;
        }
}

CMiniGame13::CMiniGame13(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mSelect);
    mObjects.Register(mLamp.mModel);
    for (SPipe& pipe : mPipes)
    {
        mObjects.Register(pipe.modelA);
        mObjects.Register(pipe.modelB);
        mObjects.Register(pipe.pickA);
        mObjects.Register(pipe.pickB);
        mObjects.Register(pipe.arrow1);
        mObjects.Register(pipe.arrow2);
    }
    for (SPipe& ghost : mGhosts.ghosts)
    {
        mObjects.Register(ghost.modelA);
        mObjects.Register(ghost.modelB);
        mObjects.Register(ghost.pickA);
        mObjects.Register(ghost.pickB);
    }
    SetName(L"MiniGame13");
}

CMiniGame13::~CMiniGame13()
{
    CMiniGame13::Release(0);
}

int CMiniGame13::Init(unsigned long flags)
{
    mCustomMenu = 1;
    Release(0);
    mModelFlags = flags;
    auto model = [this](dvkgame::CStaticObject3D*& slot, const wchar_t* name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    auto pick = [this](dvkgame::CTriangleObject3D*& slot, const wchar_t* name)
    { return LoadGamePick(slot, kPicks, name, kSource, __LINE__); };
    // Any failed load ends Init with E_FAIL. Update and Render return early while a registered
    // slot is empty, so the code they call can use the models directly.
    if (!model(mBack, L"S_back") || !model(mSelect, L"select") || !model(mLamp.mModel, L"Lampa"))
        return E_FAIL;
    for (SPipe& pipe : mPipes)
    {
        if (!model(pipe.modelA, L"N_truba_01_left") || !model(pipe.modelB, L"N_truba_01") ||
            !pick(pipe.pickA, L"T_N_truba_01_left") || !pick(pipe.pickB, L"T_N_truba_01") ||
            !model(pipe.arrow1, L"strelka_right") || !model(pipe.arrow2, L"strelka_right"))
            return E_FAIL;
        pipe.modelA->SetRender2D(1);
        pipe.modelB->SetRender2D(1);
    }
    for (SPipe& ghost : mGhosts.ghosts)
        if (!model(ghost.modelA, L"N_truba_01_left") || !model(ghost.modelB, L"N_truba_01") ||
            !pick(ghost.pickA, L"T_N_truba_01_left") || !pick(ghost.pickB, L"T_N_truba_01"))
            return E_FAIL;
    return LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml") < 0 ? E_FAIL : 0;
}

// Angle 0 faces along +z and pi / 2 along +x.
void CMiniGame13::Face(dvkgame::CBaseGeometryObject* model, float angle)
{
    if (model)
        model->SetDirection3D({std::sin(angle), 0.0f, std::cos(angle)});
}

int CMiniGame13::Start()
{
    CBaseMiniGame::Start();
    mEndTime = 0.0f;
    mStarted = 1;
    mEnd = 0;
    ResetPipes();
    return 0;
}

// Lays out the starting position with end A on its cell and end B one pipe length further on.
void CMiniGame13::ResetPipes()
{
    mSelected = 0;
    mMoved = 0;
    for (int i = 0; i < kPipes; ++i)
    {
        SPipe& pipe = mPipes[size_t(i)];
        const SCell& cell = mBoard.At(kStart[i].column, kStart[i].row);
        pipe.pivotEnd = 0;
        pipe.pivot = {cell.x, 280.0f, cell.z};
        // A resting pipe has all three angles equal. HandleClicks adds its turn to the target, and
        // UpdateRotations blends from the start angle, so a difference here would bend the first
        // turn.
        pipe.startAngle = pipe.angle = pipe.targetAngle = kStart[i].angle;
        if (!pipe.modelA || !pipe.modelB)
            continue;
        Face(pipe.modelA, pipe.angle);
        Face(pipe.modelB, pipe.angle);
        pipe.modelA->SetPosition3D(pipe.pivot);
        pipe.modelB->SetPosition3D(pipe.pivot + Along(pipe.angle));
    }
    for (SPipe& ghost : mGhosts.ghosts)
        ghost.glow = 0.0f;
    mLamp.mMoveProgress = 0.0f;
}

// Moves the turning pipes and then lines up the pick models of all pipes with them. A turn value
// above zero means the pipe is moving; it gains 3 per second, so a turn takes about a third of a
// second.
void CMiniGame13::UpdateRotations(float dt)
{
    for (SPipe& pipe : mPipes)
    {
        if (!pipe.modelA || !pipe.modelB)
            continue;
        if (pipe.turn > 0.0f)
        {
            if (pipe.turn < 1.0f)
            {
                pipe.turn += 3.0f * dt;
                // Blends the angle in a straight line: from 0 to pi / 2, a turn value of 0.5 gives
                // pi / 4.
                pipe.angle = (1.0f - pipe.turn) * pipe.startAngle + pipe.turn * pipe.targetAngle;
            }
            else
            {
                pipe.turn = 0.0f;
                // The last step can carry the value a little past 1, so the exact target angle is
                // set here. It also becomes the start of the next turn, which keeps errors from
                // adding up.
                pipe.angle = pipe.startAngle = pipe.targetAngle;
            }
            Face(pipe.modelA, pipe.angle);
            Face(pipe.modelB, pipe.angle);
            // The chosen end stays where it is and the other end is placed from it, with the
            // offset added from A to B and subtracted from B to A.
            if (pipe.pivotEnd == 0)
            {
                pipe.pivot = pipe.modelA->GetPosition3D();
                pipe.modelB->SetPosition3D(pipe.pivot + Along(pipe.angle));
            }
            else
            {
                pipe.pivot = pipe.modelB->GetPosition3D();
                pipe.modelA->SetPosition3D(pipe.pivot - Along(pipe.angle));
            }
        }
        pipe.pickA->SetPosition3D(pipe.modelA->GetPosition3D());
        pipe.pickA->SetDirection3D(pipe.modelA->GetDirection3D());
        pipe.pickB->SetPosition3D(pipe.modelB->GetPosition3D());
        pipe.pickB->SetDirection3D(pipe.modelB->GetDirection3D());
        pipe.pickA->SetScaleX(0.5f);
        pipe.pickB->SetScaleX(0.5f);
    }
}

// Counts terminal cells that hold any pipe end; the group numbers play no part here.
int CMiniGame13::CoveredTerminals()
{
    int covered = 0;
    for (auto& column : mBoard.cells)
        for (const SCell& cell : column)
            covered += cell.terminal && !cell.empty;
    return covered;
}

int CMiniGame13::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    if (mObjects.HasEmptySlot())
        return 0;
    // Rotation comes first because occupancy is read from the model positions, and the win check
    // below needs fresh occupancy.
    UpdateRotations(dt);
    mBoard.UpdateOccupancy(*this);
    if (!mEnd && CoveredTerminals() == kTerminals)
    {
        mEndTime = 0.0f;
        mEnd = 1;
        mWon = 1;
    }
    // After the win the lamp brightens at 2 per second, from dark to full in half a second. Render
    // stops setting its alpha then, so the two do not fight over it.
    if (mEnd && mLamp.mModel->GetMesh().GetAlphaAll() < 1.0f)
        mLamp.mModel->GetMesh().SetAlphaAll(
            std::min(1.0f, mLamp.mModel->GetMesh().GetAlphaAll() + 2.0f * dt));
    // Called before the early return for a finished game, so the last pipe still blinks.
    PairCheckAndBlink(dt);
    if (mEnd)
    {
        RunEndTimer(mEnd, mEndTime, dt);
        return 0;
    }
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    if (input && !mEnd)
    {
        // Runs from 0.01 to 1 in about a second and then falls back to 0, where Render shows the
        // lamp dark.
        float& timer = mLamp.mMoveProgress;
        if (timer > 0.0f)
            timer = timer < 1.0f ? timer + dt : 0.0f;
        HandleClicks(dt, cursor);
        for (SPipe& pipe : mPipes)
        {
            // Hovering overrides the blink; without the cursor, a blinking pipe keeps the glow
            // that PairCheckAndBlink gave it.
            if (Hit(pipe.pickA, mCursor, mDepth) || Hit(pipe.pickB, mCursor, mDepth))
                pipe.glow = 1.0f;
            else if (pipe.blinkCount == 0)
                pipe.glow = 0.0f;
        }
    }
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

// Looks for resting pipes that span both cells of one terminal group and starts five blinks for
// each, then advances the blinks that are running.
void CMiniGame13::PairCheckAndBlink(float dt)
{
    for (SPipe& pipe : mPipes)
    {
        if (pipe.turn > 0.0f || pipe.blinkPhase > 0.0f)
            continue;
        const dvkmath::Vec3f a = pipe.modelA->GetPosition3D(), b = pipe.modelB->GetPosition3D();
        for (const STerminal& ta : kTerminalCells)
        {
            const SCell& cellA = mBoard.At(ta.column, ta.row);
            if (!Within5(a, {cellA.x, 0, cellA.z}))
                continue;
            for (const STerminal& tb : kTerminalCells)
            {
                const SCell& cellB = mBoard.At(tb.column, tb.row);
                // Both cells are searched over the whole table, so the pipe may lie either way
                // round; only the same cell taken twice is ruled out.
                if (tb.group != ta.group || &cellB == &cellA || !Within5(b, {cellB.x, 0, cellB.z}))
                    continue;
                pipe.blinkCount = 5;
                pipe.blinkPhase = 0.01f; // one signal per placement, until the pipe turns again
                // Until the player has clicked with a pipe selected, a pipe lying on a pair blinks
                // and sounds without lighting the lamp.
                if (mMoved)
                    mLamp.mMoveProgress = 0.01f;
                PlayGameSound(L"13_ME_Box");
            }
        }
    }
    for (SPipe& pipe : mPipes)
    {
        if (pipe.blinkCount <= 0)
            continue;
        if (pipe.blinkPhase < 1.0f)
        {
            pipe.blinkPhase += 6.0f * dt;
            // The phase gains 6 per second, so a blink takes about a sixth of a second, with the
            // glow rising to nearly 1 and falling again.
            pipe.glow += pipe.blinkPhase < 0.5f ? 12.0f * dt : -12.0f * dt;
        }
        if (pipe.blinkPhase >= 1.0f)
        {
            --pipe.blinkCount;
            // Each blink but the last starts the phase again. After the last one it stays at 1 or
            // above, and the pair check above skips the pipe because of it.
            pipe.blinkPhase = pipe.blinkCount > 0 ? 0.01f : pipe.blinkPhase;
            pipe.glow = 0.0f;
        }
    }
}

// On release, tries the ghosts of the selected pipe first and then the pipes. A click that hits
// neither leaves the selection and its ghosts in place, while a click on another resting pipe
// moves the ghosts there.
void CMiniGame13::HandleClicks(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/)
{
    if (!Released(0))
        return;
    if (mSelected)
    {
        mMoved = 1;
        for (int k = 0; k < kGhosts; ++k)
        {
            SPipe& ghost = mGhosts.ghosts[size_t(k)];
            // A ghost without glow stands for a blocked turn; it is not drawn and must not react
            // either.
            if (!Hit(ghost.pickA, mCursor, mDepth) || ghost.glow <= 0.0f)
                continue;
            PlayGameSound(L"13_NE_Box");
            SPipe& pipe = mPipes[size_t(mGhosts.selected)];
            pipe.turn = 0.01f;
            pipe.pivotEnd = kChoices[k].pivotEnd;
            // The pipe is at rest here, so its target equals its present angle and the chosen turn
            // can simply be added.
            pipe.targetAngle += kChoices[k].delta;
            for (SPipe& g : mGhosts.ghosts)
                g.glow = 0.0f;
            pipe.blinkPhase = 0.0f;
            mSelected = 0;
            break;
        }
    }
    for (int i = 0; i < kPipes; ++i)
    {
        SPipe& pipe = mPipes[size_t(i)];
        // Turning pipes cannot be selected, which also keeps the pipe just set in motion from
        // being picked again by the same click.
        if (pipe.turn > 0.0f || !(Hit(pipe.pickA, mCursor, mDepth) || Hit(pipe.pickB, mCursor, mDepth)))
            continue;
        PlayGameSound(L"13_WO_Take_2");
        mGhosts.PlaceGhosts(i, *this);
        mSelected = 1;
        return;
    }
}

// Places a ghost for each possible turn at the end that stays fixed, and lights it only if the
// cell where the free end would land is empty. It reads the occupancy that Update refreshed
// earlier in the same frame.
void CMiniGame13::SGhostSet::PlaceGhosts(int index, ::CMiniGame13& game)
{
    selected = index;
    const SPipe& pipe = game.mPipes[size_t(index)];
    const float a = pipe.angle;
    // Each value is the way the ghost points from the fixed end. For ghost 4 the pipe turns by -pi
    // about end B, so end A lands on the far side of B, in the direction the pipe already has, and
    // the value is the plain angle.
    const float facing[kGhosts] = {a + kPi / 2, a + kPi, a + 3 * kPi / 2, a + kPi / 2, a, a + 3 * kPi / 2};
    for (int k = 0; k < kGhosts; ++k)
    {
        SPipe& ghost = ghosts[size_t(k)];
        ghost.modelA->SetPosition3D(k < 3 ? pipe.modelA->GetPosition3D() : pipe.modelB->GetPosition3D());
        Face(ghost.modelA, facing[k]);
        ghost.pickA->SetDirection3D(ghost.modelA->GetDirection3D());
        ghost.pickA->SetPosition3D(ghost.modelA->GetPosition3D());
        dvkmath::Vec3f reach = ghost.modelA->GetDirection3D() * kStep;
        const dvkmath::Vec3f far = ghost.modelA->GetPosition3D() + Vec3RotateY(reach, -kPi / 2);
        // Stays dark if no empty cell lies at the far end, which covers both an occupied cell and
        // a place off the board.
        ghost.glow = 0.0f;
        for (auto& column : game.mBoard.cells)
            for (const SCell& cell : column)
                if (cell.empty && Within5(far, {cell.x, 0, cell.z}))
                    ghost.glow = 1.0f;
    }
}

void CMiniGame13::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    mBack->Render();
    // Gives five pulses while the timer runs from 0 to 1: the first peak is at 0.1 and the first
    // dark point at 0.2.
    if (!mEnd)
        mLamp.mModel->GetMesh().SetAlphaAll(std::fabs(std::sin(5.0f * kPi * mLamp.mMoveProgress)));
    mLamp.mModel->Render();
    const D3DXCOLOR yellow(1.0f, 1.0f, 0.0f, 1.0f), green(0.0f, 1.0f, 0.0f, 1.0f);
    // Resting pipes are drawn in the first pass and turning ones in the second, so a moving pipe
    // comes after those it passes over.
    for (int pass = 0; pass < 2; ++pass)
        for (SPipe& pipe : mPipes)
        {
            const bool resting = pipe.turn <= 0.0f;
            if (resting != (pass == 0))
                continue;
            // Only the model at the fixed end is drawn for each pipe; the other one still marks
            // where the free end is.
            dvkgame::CStaticObject3D* model = pipe.pivotEnd == 0 ? pipe.modelA : pipe.modelB;
            const dvkmath::Vec3f at = model->GetPosition3D();
            // The new height stays on the model, which does no harm to the cell tests because
            // Within5 ignores y.
            model->SetPosition3D({at.x, 260.0f, at.z});
            model->Render();
            if (resting)
                model->RenderShadow(0.0f, 0.0f, pipe.glow, yellow);
        }
    for (SPipe& ghost : mGhosts.ghosts)
        if (ghost.glow > 0.0f)
            ghost.modelA->RenderShadow(0.0f, 0.0f, 0.3f, green);
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
