// Mini-game 22, the pipes and the heated tiles.
#include "MiniGame/MiniGame22.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/Geometry.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/Mesh.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{
// Carries pipes from a tray onto a 10 x 10 grid and traces water through them until the tiles have
// cooled. While input is taken, Update first emits water from the flow found the frame before,
// then handles clicks, moves pipes, changes the tiles' heat and rebuilds cell flags and flow from
// nothing. The flow is a chain: ConnectSource hangs the first pipe on mSource, FlowWater lengthens
// it through mNextPipe, and an end with mFlowing set spills. EmitWater turns a spilling spout into
// the splash point that UpdateTiles compares with the tiles.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame22";
constexpr const wchar_t* kModels = L"minigame_plitki.DVKM";
constexpr const wchar_t* kPicks = L"minigame_plitki.DVKT";
constexpr float kWaterStep = 0.004f;
constexpr int kKeyF1 = 0x3B, kKeyPageUp = 0xC9;
// The water clock runs across frames; the colour factor is the tap's opening the water tick saw.
float gWaterClock = 0.0f;
// WaterParticleColor is given just the particle's time, so the tap's opening reaches it through
// this global.
float gWaterColourFactor = 0.0f;

float Rand01()
{
    return float(crt::rand()) / 32767.0f;
}

float FlatDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

dvkmath::Vec3f OutOf(int code)
{
    switch (code)
    {
    case CMiniGame22::kPlusX:
        return {1, 0, 0};
    case CMiniGame22::kMinusX:
        return {-1, 0, 0};
    case CMiniGame22::kPlusZ:
        return {0, 0, 1};
    default:
        return {0, 0, -1};
    }
}

// Blue water fading over its life, invisible while the tap is closed.
uint32_t WaterParticleColor(float t)
{
    // The two limits below also keep the conversion to a byte in range. Halfway through life with
    // the tap fully open, a is 0.5, the alpha byte 127.5 + 0.5 = 128 and the colour 0x800000FF.
    const float a = (1.0f - t) * gWaterColourFactor;
    if (a >= 1.0f)
        return 0xFF0000FFu;
    if (a <= 0.0f)
        return 0x000000FFu;
    return (uint32_t(255.0f * a + 0.5f) << 24) + 0xFFu;
}
} // namespace

// Rows follow the order of mPipes: number, span, vertical, then direction and spout of each end,
// tray x and z, solution cell. The first row is a one-cell pipe open to plus and minus x, lying at
// (476, -36) and meant for cell 71. The last five rows have no tray place, as ResetBoard starts
// those pipes in their cells. A span-1 row must name its far end second (plus x, or minus z when
// vertical), because FlowWater measures from that.
const std::array<CMiniGame22::SPipeInfo, CMiniGame22::kPipes>& CMiniGame22::PipeTable()
{
    enum
    {
        px = kPlusX,
        mx = kMinusX,
        pz = kPlusZ,
        mz = kMinusZ
    };
    static const std::array<SPipeInfo, kPipes> table{{
        {1, 0, 0, px, 0, mx, 0, 476, -36, 71},   {2, 2, 0, mx, 1, px, 0, 407, 290, 78},
        {3, 0, 0, px, 1, mz, 0, 366, 27, 48},    {4, 0, 0, pz, 0, px, 0, 387, -267, 47},
        {5, 0, 0, px, 0, mx, 0, 334, -270, 57},  {6, 0, 0, mx, 0, mz, 1, 422, -81, 87},
        {7, 0, 0, mx, 0, pz, 1, 479, 82, 85},    {8, 0, 0, mx, 1, px, 0, 335, 55, 31},
        {9, 0, 0, mz, 0, px, 1, 463, 169, 17},   {10, 0, 0, mx, 1, pz, 0, 350, 209, 53},
        {11, 0, 0, pz, 0, px, 1, 454, 233, 33},  {12, 0, 0, mx, 1, mz, 0, 487, -163, 82},
        {13, 0, 0, mz, 0, px, 1, 326, -197, 55}, {14, 0, 0, pz, 0, mz, 0, 478, -91, 54},
        {15, 0, 0, pz, 0, mz, 1, 409, -168, 15}, {16, 0, 0, pz, 1, mz, 0, 464, -256, 13},
        {17, 0, 0, pz, 0, px, 0, 345, -97, 12},  {18, 1, 0, mx, 0, px, 0, 336, -41, 42},
        {19, 0, 0, mx, 0, px, 1, 462, 26, 62},   {20, 0, 0, mx, 1, mz, 0, 434, 344, 37},
        {21, 0, 0, pz, 0, mx, 0, 411, 155, 81},  {22, 0, 0, mx, 0, px, 0, 339, 157, 98},
        {23, 0, 0, mx, 1, px, 0, 342, -138, 75}, {24, 1, 0, mx, 0, px, 1, 342, 110, 1},
        {25, 0, 0, pz, 0, mz, 0, 395, 237, 16},  {14, 0, 0, pz, 0, mz, 0, 0, 0, 34},
        {2, 2, 0, mx, 0, px, 0, 0, 0, 51},       {18, 1, 0, mx, 0, px, 0, 0, 0, 22},
        {18, 1, 0, mx, 0, px, 0, 0, 0, 67},      {18, 1, 1, pz, 0, mz, 0, 0, 0, 36},
    }};
    return table;
}

CMiniGame22::CMiniGame22(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mFurniture);
    for (int k = 0; k < kPipes; ++k)
    {
        mPipes[size_t(k)].mNumber = k;
        mObjects.Register(mPipes[size_t(k)].mModel);
        mObjects.Register(mPipes[size_t(k)].mPick);
    }
    for (CBar& tile : mTiles)
        mObjects.Register(tile.mModel);
    mObjects.Register(mTap.mModel);
    mObjects.Register(mTap.mPick);
    mObjects.Register(mBolt);
    SetName(L"MiniGame22");
}

CMiniGame22::~CMiniGame22()
{
    CMiniGame22::Release(0);
    if (mParticles)
    {
        mParticles->Clear();
        mParticles->Destroy();
    }
}

int CMiniGame22::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    mParticles = std::make_unique<PointsSystem>();
    mParticleDesc = SPointsSystemDesc{};
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    auto pick = [this](dvkgame::CTriangleObject3D*& slot, const std::wstring& name)
    { return LoadGamePick(slot, kPicks, name, kSource, __LINE__); };
    if (!model(mBack, L"back") || !model(mFurniture, L"mebel"))
        return E_FAIL;
    for (int k = 0; k < kLoosePipes; ++k)
    {
        const std::wstring name = plat::WFormat(L"pipe_%.2d", k + 1);
        if (!model(mPipes[size_t(k)].mModel, name) || !pick(mPipes[size_t(k)].mPick, name + L"_T"))
            return E_FAIL;
    }
    // The fixed pipes load further instances of models 14, 2 and 18, in the order of the table's
    // last five rows.
    const wchar_t* fixedNames[] = {L"pipe_14", L"pipe_02", L"pipe_18", L"pipe_18", L"pipe_18"};
    for (int k = kLoosePipes; k < kPipes; ++k)
        if (!model(mPipes[size_t(k)].mModel, fixedNames[k - kLoosePipes]))
            return E_FAIL;
    for (int k = kLoosePipes; k < kPipes; ++k)
        if (!pick(mPipes[size_t(k)].mPick, std::wstring(fixedNames[k - kLoosePipes]) + L"_T"))
            return E_FAIL;
    // Pipe 29 is the vertical row of the table: a quarter turn lays its second cell toward minus z
    // instead of plus x, and the pick must turn with the model.
    mPipes[29].mModel->SetAngleAxisY(-1.5707964f);
    mPipes[29].mPick->SetAngleAxisY(-1.5707964f);
    for (int i = 0; i < kTiles; ++i)
        if (!model(mTiles[size_t(i)].mModel, plat::WFormat(L"plitka_%.2d", i + 1)))
            return E_FAIL;
    if (!model(mTap.mModel, L"kran") || !pick(mTap.mPick, L"kran_T") || !model(mBolt, L"bolt"))
        return E_FAIL;
    LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    mSource.mPosition = {189.0f, 260.0f, 212.0f};
    ResetBoard();
    return 0;
}

dvkmath::Vec3f CMiniGame22::Cell(int i) const
{
    const SGridPoint& p = mGrid.mPoints[size_t(i)];
    return {p.x, 0.0f, p.z};
}

void CMiniGame22::ResetBoard()
{
    const auto& table = PipeTable();
    for (int k = 0; k < kPipes; ++k)
    {
        CNode& pipe = mPipes[size_t(k)];
        const SPipeInfo& info = table[size_t(k)];
        // Loose pipes go home to the tray at height 260, fixed ones to their solution cell at
        // height 0. SendHome later flies a pipe back to this same point.
        pipe.mHome =
            k < kLoosePipes ? dvkmath::Vec3f{info.trayX, 260.0f, info.trayZ} : Cell(info.solutionCell);
        pipe.mEnds[0] = {OutOf(info.out0), info.spout0, 0};
        pipe.mEnds[1] = {OutOf(info.out1), info.spout1, 0};
        pipe.mSpan = info.span;
        pipe.mVertical = info.vertical;
    }
    mParticleDesc.mTexture = L"minigame_plitki_004_Oblaka.tga";
    mParticleDesc.mCount = 2500;
    mParticleDesc.mLifetime = 0.2f;
    mParticleDesc.mForce = {};
    mParticleDesc.mSize = ParticleSizeTimes20;
    mParticleDesc.mColor = WaterParticleColor;
    // A pool whose set-up failed was dropped: make it again rather than use the null pointer.
    if (!mParticles)
        mParticles = std::make_unique<PointsSystem>();
    if (!mParticles->Init(mParticleDesc))
        mParticles.reset();
    for (CNode& pipe : mPipes)
    {
        pipe.mPosition = pipe.mHome;
        if (pipe.mPick)
            pipe.mPick->SetPosition3D(pipe.mPosition);
        pipe.mNextPipe = nullptr;
        pipe.mWet = pipe.mHeld = pipe.mState = 0;
        pipe.mMoveProgress = 0.0f;
    }
    // State 1 marks the fixed pipes: HandleInput does not pick them up and Render does not draw
    // them, yet they fill cells and carry water like the others.
    for (int k = kLoosePipes; k < kPipes; ++k)
        mPipes[size_t(k)].mState = 1;
    for (CBar& tile : mTiles)
    {
        // Just above the 0.01 that Update counts as cold, so a fresh board is not solved at once.
        // With mHeating already 1 the first warming starts without its sound.
        tile.mHeat = 0.02f;
        tile.mHeating = 1;
    }
    mTap.mOpening = 0.0f;
    mTap.mMoveProgress = 0.0f;
    mTapOpen = 0;
    mHolding = 0;
}

int CMiniGame22::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

int CMiniGame22::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        UpdateTap(dt);
        WaterTick(dt);
        HandleInput();
        MovePipes(dt);
        UpdateTiles(dt);
        MarkCells();
        ConnectSource();
        FlowWater();
        if (mEnded)
            return 0;
        // The tiles must all be cold in the same frame; one that loses its water warms again as
        // fast as it cooled.
        bool cold = true;
        for (const CBar& tile : mTiles)
            cold = cold && tile.mHeat <= 0.01f;
        if (cold && !mHolding)
        {
            // mHolding with no pipe held acts as a lock: HandleInput then neither takes a pipe nor
            // turns the tap.
            mHolding = 1;
            mEndTimer = 0.0f;
            mEnded = mWon = 1;
        }
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

// A turn of the tap takes about half a second. mTapOpen flips at its end, so until then it still
// gives the direction of the turn. The last step no longer moves mOpening: at 60 frames a second
// it stops near 0.97, which still passes the 0.9 test in UpdateTiles.
void CMiniGame22::UpdateTap(float dt)
{
    float height = 0.0f;
    mTap.mHover = mTap.mPick->PickOrthoPointY(mCursor, height) ? 1 : 0;
    if (mTap.mMoveProgress <= 0.0f)
        return;
    mTap.mMoveProgress += 2.0f * dt;
    if (mTap.mMoveProgress >= 1.0f)
    {
        mTap.mMoveProgress = 0.0f;
        mTapOpen = !mTapOpen;
    }
    else
        mTap.mOpening += mTapOpen ? -2.0f * dt : 2.0f * dt;
}

// The splash points and the recorded opening are the game's rules and run without a pool too; only the
// particles need it.
void CMiniGame22::WaterTick(float dt)
{
    gWaterClock += dt;
    while (gWaterClock > kWaterStep)
    {
        gWaterClock -= kWaterStep;
        // Reset to a place that means no splash on every tick, or a pipe that no longer spills
        // would go on wetting its last tile. In a frame too short for a tick the old points stay.
        for (CNode& pipe : mPipes)
            pipe.mSplash = {500.0f, 0.0f, 0.0f};
        for (CNode& pipe : mPipes)
            for (const SPipeEnd& end : pipe.mEnds)
                if (end.mFlowing)
                    EmitWater(pipe, end);
        mRecordedOpening = gWaterColourFactor = mTap.mOpening;
        if (mSource.mEnds[0].mFlowing && mParticles)
            mParticles->AddPoint(mSource.mPosition, {-300.0f * Rand01() * mTap.mOpening, 0.0f, 0.0f}, 0.0f,
                                 0.0f);
    }
    if (!mParticles)
        return;
    if (mForm)
        mParticles->SetWorldMatrix3D(mForm->GetWorldMatrix3D());
    mParticles->UpdatePoints(dt);
}

void CMiniGame22::EmitWater(CNode& pipe, const SPipeEnd& end)
{
    const dvkmath::Vec3f& p = pipe.mPosition;
    const dvkmath::Vec3f d = end.mOut;
    // Cells are 60 wide, so a mouth is 30 from the centre of its cell. A span-1 pipe's mPosition
    // is the centre of its first cell, and the second lies toward plus x or, when vertical, minus
    // z: a mouth on that side is 60 + 30 = 90 away. A span-2 pipe is centred on its middle cell
    // and has 90 both ways.
    const bool plusXorMinusZ = d.x > 0.5f || d.z < -0.5f;
    float reach = 30.0f; // from the pipe's position to the end's mouth
    if (pipe.mSpan == 1)
        reach = plusXorMinusZ ? 90.0f : 30.0f;
    else if (pipe.mSpan == 2)
        reach = 90.0f;
    dvkmath::Vec3f from = p + d * reach;
    const float r = Rand01();
    if (end.mSpout)
    {
        // Swapping x and z gives the direction across the flow for these axis-aligned ends, so the
        // jet is spread from -15 to 15 over the mouth.
        from += dvkmath::Vec3f{d.z, 0.0f, d.x} * (30.0f * r - 15.0f);
        // The splash point is the centre of the cell just outside the mouth: 60 away, or 120 where
        // the pipe's own second cell comes between.
        float splash = 60.0f;
        if (pipe.mSpan == 2 || (pipe.mSpan == 1 && d.x > 0.5f))
            splash = 120.0f;
        pipe.mSplash = p + d * splash;
    }
    if (!mParticles)
        return;
    const float r1 = Rand01(), r2 = Rand01();
    mParticles->AddPoint(from, {300.0f * r1 * d.x, 0.0f, 300.0f * r2 * d.z}, 0.0f, 0.0f);
    SPointParticle* added =
        mParticles->mCountLive > 0 ? mParticles->mPoints[size_t(mParticles->mCountLive - 1)] : nullptr;
    if (added && std::fabs(d.x) > 0.1f)
        added->mAxis = {0, 0, 1};
    if (added && std::fabs(d.z) > 0.1f)
        added->mAxis = {1, 0, 0};
}

void CMiniGame22::SendHome(CNode& pipe)
{
    mHolding = 0;
    pipe.mHeld = 0;
    pipe.mStart = pipe.mPosition;
    pipe.mTarget = pipe.mHome;
    pipe.mMoveProgress = 0.01f;
    PlayGameSound(L"22_Fly_1");
}

// Tells whether the pipe could rest with its position on this cell. It reads the flags that
// MarkCells left in the frame before, in which a held pipe marks nothing.
bool CMiniGame22::Fits(const CNode& pipe, int cell) const
{
    const SGridPoint& p = mGrid.mPoints[size_t(cell)];
    const float d = FlatDistance(pipe.mPosition, {p.x, 0.0f, p.z});
    if (p.mFlag || (pipe.mSpan == 2 ? d > 30.0f : d >= 30.0f))
        return false;
    auto freeCell = [this](int c) { return c >= 0 && c < 100 && !mGrid.mPoints[size_t(c)].mFlag; };
    // Index + 10 is the neighbour toward plus x and index - 1 the one toward minus z, so cells 90
    // to 99 have no room for this pipe.
    if (pipe.mSpan == 1 && !pipe.mVertical)
        return cell + 10 < 100 && freeCell(cell + 10);
    // The remainder test keeps the pipe within its ten cells along z: 40 - 1 would be 39, at the
    // far end of the neighbouring ten.
    if (pipe.mSpan == 1)
        return cell % 10 > 0 && freeCell(cell - 1);
    if (pipe.mSpan == 2)
        return freeCell(cell - 10) && freeCell(cell + 10);
    return true;
}

void CMiniGame22::HandleInput()
{
    // Both keys together send each loose pipe to its cell in the table, a held one too; MovePipes
    // frees the hand when they land.
    if (gInputSystem && gInputSystem->IsKey(kKeyF1, 2) && gInputSystem->IsKey(kKeyPageUp, 1))
        for (int k = 0; k < kLoosePipes; ++k)
        {
            CNode& pipe = mPipes[size_t(k)];
            pipe.mStart = pipe.mPosition;
            pipe.mTarget = Cell(PipeTable()[size_t(k)].solutionCell);
            pipe.mHeld = 0;
            pipe.mMoveProgress = 0.01f;
        }
    if (Pressed(1))
        for (CNode& pipe : mPipes)
            if (pipe.mHeld)
            {
                SendHome(pipe);
                break;
            }
    if (!Pressed(0))
        return;
    float height = 0.0f;
    if (!mHolding && mTap.mPick->PickOrthoPointY(mCursor, height) && mTap.mMoveProgress <= 0.0f)
    {
        mTap.mMoveProgress = 0.01f;
        PlayGameSound(mTapOpen ? L"22_ME_Kran_off" : L"22_ME_Kran_on");
    }
    if (!mHolding)
    {
        for (CNode& pipe : mPipes)
            if (!pipe.mState && pipe.mPick->PickOrthoPointY(mCursor, height))
            {
                pipe.mHeld = 1;
                mHolding = 1;
                mGrabOffset = pipe.mPosition - mCursor;
                PlayGameSound(L"22_ME_Take_1");
                return;
            }
        return;
    }
    for (CNode& pipe : mPipes)
    {
        if (!pipe.mHeld)
            continue;
        // The first cell in index order that fits is taken, not the nearest. mHolding is left at 1
        // here, unlike in SendHome; MovePipes clears it on landing.
        for (int cell = 0; cell < 100; ++cell)
            if (Fits(pipe, cell))
            {
                pipe.mStart = pipe.mPosition;
                pipe.mTarget = Cell(cell);
                pipe.mHeld = 0;
                pipe.mMoveProgress = 0.01f;
                PlayGameSound(L"22_ME_Put_1");
                return;
            }
        SendHome(pipe);
        return;
    }
}

void CMiniGame22::MovePipes(float dt)
{
    for (CNode& pipe : mPipes)
    {
        if (pipe.mHeld)
        {
            pipe.mPosition.x = mCursor.x + mGrabOffset.x;
            pipe.mPosition.z = mCursor.z + mGrabOffset.z;
        }
        if (pipe.mMoveProgress > 0.0f)
        {
            if (pipe.mMoveProgress >= 1.0f)
            {
                mHolding = 0;
                pipe.mMoveProgress = 0.0f;
                pipe.mPosition = pipe.mTarget;
            }
            else
            {
                // At 60 frames a second one step is enough: 0.01 + 64 / 60 is about 1.08. The next
                // frame sets the exact target, which matters because MarkCells and TryInlet allow
                // less than 5 units of error.
                pipe.mMoveProgress += 64.0f * dt;
                const float e = EaseInOut(pipe.mMoveProgress);
                pipe.mPosition = pipe.mStart * (1.0f - e) + pipe.mTarget * e;
            }
        }
        pipe.mPick->SetPosition3D(pipe.mPosition);
        float height = 0.0f;
        pipe.mHover = pipe.mPick->PickOrthoPointY(mCursor, height) ? 1 : 0;
    }
}

void CMiniGame22::UpdateTiles(float dt)
{
    for (int i = 0; i < kTiles; ++i)
    {
        CBar& tile = mTiles[size_t(i)];
        const dvkmath::Vec3f at = tile.mModel->GetPosition3D();
        bool wet = false;
        for (const CNode& pipe : mPipes)
            wet = wet || FlatDistance(pipe.mSplash, at) < 20.0f;
        const std::wstring cool = plat::WFormat(L"22_Ostyvanie_%i", i);
        const std::wstring heat = plat::WFormat(L"22_Nagrevanie_%i", i);
        // Cooling needs both a splash within 20 units and the tap more than 0.9 open. Heat moves
        // by 0.25 a second either way, so a tile at 1 takes 4 s to cool.
        if (mRecordedOpening > 0.9f && wet)
        {
            if (tile.mHeat > 0.0f)
            {
                // The sounds come on a change of direction alone, each stopping the other;
                // mHeating remembers the last direction.
                if (tile.mHeating)
                {
                    tile.mHeating = 0;
                    PlayGameSound(cool.c_str());
                    if (gSoundSystem)
                        gSoundSystem->StopSound(heat, 0.0f);
                }
                tile.mHeat -= 0.25f * dt;
            }
        }
        else if (tile.mHeat < 1.0f)
        {
            if (!tile.mHeating)
            {
                tile.mHeating = 1;
                PlayGameSound(heat.c_str());
                if (gSoundSystem)
                    gSoundSystem->StopSound(cool, 0.0f);
            }
            tile.mHeat += 0.25f * dt;
        }
    }
}

// Built anew each frame after the pipes have moved, so no cell needs freeing when a pipe leaves. A
// held pipe marks nothing and can therefore go back to its own cell.
void CMiniGame22::MarkCells()
{
    for (SGridPoint& cell : mGrid.mPoints)
        cell.mFlag = 0;
    for (int c : kTileCells)
        mGrid.mPoints[size_t(c)].mFlag = 1;
    auto mark = [this](int c)
    {
        if (c >= 0 && c < 100)
            mGrid.mPoints[size_t(c)].mFlag = 1;
    };
    for (const CNode& pipe : mPipes)
    {
        if (pipe.mHeld)
            continue;
        for (int c = 0; c < 100; ++c)
        {
            if (FlatDistance(pipe.mPosition, Cell(c)) >= 5.0f)
                continue;
            mark(c);
            // These are the same neighbours that Fits asks for; the two must change together.
            if (pipe.mSpan == 1)
                mark(pipe.mVertical ? c - 1 : c + 10);
            else if (pipe.mSpan == 2)
            {
                mark(c - 10);
                mark(c + 10);
            }
        }
    }
}

void CMiniGame22::ConnectSource()
{
    for (CNode& pipe : mPipes)
    {
        pipe.mEnds[0].mFlowing = pipe.mEnds[1].mFlowing = 0;
        pipe.mNextPipe = nullptr;
        pipe.mWet = 0;
    }
    mSource.mEnds[0].mFlowing = 1;
    mSource.mNextPipe = nullptr;
    const dvkmath::Vec3f entry = Cell(kEntryCell);
    for (CNode& pipe : mPipes)
    {
        // Water enters from the plus x side, so for a longer pipe the cell to compare with the
        // entry is the one 60 further on.
        const dvkmath::Vec3f in =
            pipe.mSpan == 0 ? pipe.mPosition : pipe.mPosition + dvkmath::Vec3f{60, 0, 0};
        if (FlatDistance(in, entry) >= 5.0f)
            continue;
        // The end facing the source is the inlet and the other becomes the outlet: for the table's
        // first row end 0 faces plus x, so end 1 flows. If no pipe qualifies, mSource keeps its
        // flag and spills.
        for (int e = 0; e < 2; ++e)
            if (pipe.mEnds[size_t(e)].mOut.x > 0.0f)
            {
                pipe.mWet = 1;
                mSource.mEnds[0].mFlowing = 0;
                mSource.mNextPipe = &pipe;
                pipe.mEnds[size_t(1 - e)].mFlowing = 1;
                return;
            }
    }
}

// The walk ends because the chain has no loops: LinkAt passes over pipes that are already wet, so
// none is linked twice. With nothing joined it gives mSource itself.
CMiniGame22::CNode& CMiniGame22::LastPipe()
{
    CNode* cur = &mSource;
    while (cur->mNextPipe)
        cur = cur->mNextPipe;
    return *cur;
}

void CMiniGame22::FlowWater()
{
    if (mSource.mEnds[0].mFlowing)
        return;
    // Each step lengthens the chain by at most one pipe, so kPipes steps are enough; once nothing
    // links, the remaining steps change nothing.
    for (int step = 0; step < kPipes; ++step)
    {
        CNode& cur = LastPipe();
        const int which = cur.mEnds[0].mFlowing ? 0 : (cur.mEnds[1].mFlowing ? 1 : -1);
        if (which < 0)
            continue;
        SPipeEnd& e = cur.mEnds[size_t(which)];
        // From a pipe's position the next cell's centre is 60 away and the one beyond it 120;
        // where a cell of the pipe itself lies between, both grow by 60.
        float nearReach = 60.0f, farReach = 120.0f;
        if ((cur.mSpan == 1 && which == 1) || cur.mSpan == 2)
        {
            nearReach = 120.0f;
            farReach = 180.0f;
        }
        dvkmath::Vec3f nearPoint = cur.mPosition + e.mOut * nearReach;
        // Flattened because TryInlet compares full distances and a pipe's height can differ from
        // the cells' 0.
        nearPoint.y = 0.0f;
        // A touching pipe comes first, and a gap of one cell is crossed from a spout alone: a
        // one-cell pipe at x 0 with a spout toward plus x tries 60 and then 120.
        if (!LinkAt(nearPoint, cur, e, false) && e.mSpout)
        {
            dvkmath::Vec3f farPoint = cur.mPosition + e.mOut * farReach;
            farPoint.y = 0.0f;
            LinkAt(farPoint, cur, e, true);
        }
    }
}

int CMiniGame22::LinkAt(const dvkmath::Vec3f& point, CNode& cur, SPipeEnd& e, bool jump)
{
    for (CNode& pipe : mPipes)
    {
        if (pipe.mWet || &pipe == &cur)
            continue;
        const dvkmath::Vec3f p{pipe.mPosition.x, 0.0f, pipe.mPosition.z};
        dvkmath::Vec3f cells[2] = {p, p};
        int count = 1;
        // Lists the cells where a mouth can be. A span-2 pipe gives its two outer cells, since no
        // water enters at its middle one.
        if (pipe.mSpan == 1)
        {
            cells[1] = pipe.mVertical ? p - dvkmath::Vec3f{0, 0, 60} : p + dvkmath::Vec3f{60, 0, 0};
            count = 2;
        }
        else if (pipe.mSpan == 2)
        {
            cells[0] = p - dvkmath::Vec3f{60, 0, 0};
            cells[1] = p + dvkmath::Vec3f{60, 0, 0};
            count = 2;
        }
        for (int i = 0; i < count; ++i)
            if (TryInlet(point, cells[i], cur, e, jump, pipe))
                return 1;
    }
    return 0;
}

bool CMiniGame22::TryInlet(const dvkmath::Vec3f& point, const dvkmath::Vec3f& cell, CNode& cur, SPipeEnd& e,
                           bool jump, CNode& pipe)
{
    if (dvkmath::Length(point - cell) >= 5.0f)
        return false;
    int inlet = -1;
    // An inlet must point against the outlet: (1, 0, 0) + (-1, 0, 0) has length 0, whereas ends at
    // a right angle give about 1.41.
    for (int i = 0; i < 2 && inlet < 0; ++i)
        if (dvkmath::Length(pipe.mEnds[size_t(i)].mOut + e.mOut) < 0.1f)
            inlet = i;
    if (inlet < 0 || (jump && !pipe.mEnds[size_t(inlet)].mSpout))
        return false;
    pipe.mWet = 1;
    pipe.mEnds[size_t(1 - inlet)].mFlowing = 1;
    cur.mNextPipe = &pipe;
    // After a jump the outlet keeps flowing, so EmitWater goes on splashing the cell in the gap
    // while the chain continues beyond it. That is how water can cool a tile and still reach the
    // next pipe.
    if (!jump)
        e.mFlowing = 0;
    return true;
}

void CMiniGame22::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    mBack->Render();
    const float turn = 6.2831855f * mTap.mOpening;
    mTap.mModel->SetDirection3D({std::cos(turn), 0.0f, std::sin(turn)});
    mTap.mModel->Render();
    if (mTap.mHover)
        mTap.mModel->RenderAsOverlay(0.5f);
    mFurniture->Render();
    for (CBar& tile : mTiles)
    {
        // The heat serves directly as the opacity, so a tile's heated look fades out as it cools.
        tile.mModel->GetMesh().SetAlphaAll(tile.mHeat);
        tile.mModel->Render();
    }
    if (mParticles)
        mParticles->Render();
    for (CNode& pipe : mPipes)
    {
        if (pipe.mHeld || pipe.mState)
            continue;
        pipe.mModel->SetPosition3D(pipe.mPosition);
        pipe.mModel->Render();
        if (pipe.mHover)
            pipe.mModel->RenderAsOverlay(0.4f);
    }
    mBolt->Render();
    RenderBase();
    // Held pipes were left out of the loop above and come after RenderBase, so that nothing it
    // draws is painted over them.
    for (CNode& pipe : mPipes)
        if (pipe.mHeld)
        {
            pipe.mModel->SetPosition3D(pipe.mPosition);
            pipe.mModel->Render();
        }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
