// Mini-game 18, the stained glass.
#include "MiniGame/MiniGame18.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/ShardMasks.h"
#include "Objects/RORain.h"
#include "Utilities.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <tinyxml.h>

#include <cmath>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame18";
constexpr const wchar_t* kModels = L"minigame_Vitraj.DVKM";
constexpr const char* kRain = "<Properties Texture=\"Rain.tga\" T=\"0.5\" dt=\"0.005\" VzMin=\"-1200\" "
                              "VzMax=\"-1800\" VxMin=\"50\" VxMax=\"200\" Size=\"28\" Alpha=\"0.15\"/>";
// The wall in front of the rain is open over the two windows alone; its filtered edge lets the rain show
// a pixel or two past a window, which this margin (in world units, a pixel each) takes in.
constexpr float kRainMargin = 4.0f;
// A shard is picked within 6 cells' diagonal of its origin.
constexpr float kPickReach = 40.0f * 6.0f * 1.41f;

using shardmasks::kMasks;
// The mask table is indexed by this game's shard numbers, so a differing count would leave shards
// without a mask or read past the table.
static_assert(shardmasks::kShards == CMiniGame18::kShards);

// Must be asked before a cell is indexed: cells sit in one flat array, where a row outside the
// range could land in a neighbouring column instead of failing.
bool Inside(int column, int row)
{
    return column >= 0 && column < CMiniGame18::kColumns && row >= 0 && row < CMiniGame18::kRows;
}
} // namespace

float Vec2Length(const dvkmath::Vec3f& v)
{
    const float squared = v.x * v.x + v.y * v.y;
    return squared == 1.0f ? 1.0f : std::sqrt(squared);
}

CMiniGame18::CMiniGame18(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mFonBottom);
    mObjects.Register(mFonTop);
    mObjects.Register(mShadows);
    mObjects.Register(mRain);
    for (SShard& shard : mShards)
        mObjects.Register(shard.model);
    SetName(L"MiniGame18");
}

CMiniGame18::~CMiniGame18()
{
    ReleaseWindow(); // the form and frame models before the game's own objects
}

// Releases what an earlier call loaded before loading again. The first model that fails ends the
// call with E_FAIL and leaves the rest unloaded, which is why the other methods test model
// pointers before use.
int CMiniGame18::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    mObjects.ReleaseAll();
    TiXmlDocument rain;
    rain.Parse(kRain);
    mRain = new CRORain(gGameCore);
    mRain->Load(FirstChildElementUpper(&rain, "Properties"), L"", flags);
    mRain->SetClip(RainWindows());
    if (!LoadGameModel(mFonBottom, kModels, L"Fon_bottom", kSource, __LINE__) ||
        !LoadGameModel(mFonTop, kModels, L"Fon_top", kSource, __LINE__) ||
        !LoadGameModel(mShadows, kModels, L"Okna_inner_shadows", kSource, __LINE__))
        return E_FAIL;
    for (int i = 0; i < kShards; ++i)
    {
        SShard& shard = mShards[size_t(i)];
        // Model names count from 01 with two digits, so shard 0 loads Oskolok_01 and shard 9 loads
        // Oskolok_10.
        if (!LoadGameModel(shard.model, kModels, plat::WFormat(L"Oskolok_%.2d", i + 1), kSource, __LINE__))
            return E_FAIL;
        shard.home = shard.model->GetPosition3D();
        // The model's own x and z are kept, but the height becomes 256 plus the index, so shard 5
        // lies at 261. MoveToCell uses the same formula, which keeps the stacking order equal in
        // and out of the windows.
        shard.home.y = 256.0f + float(i);
        shard.model->SetRender2D(0);
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml");
    return 0;
}

// The first mask index is the column and the second the row. A 0 leaves the cell free, 3 fills it
// whole, and 1 and 2 are the half-cell codes that CanPlace lets two shards share.
void CMiniGame18::BuildMasks()
{
    for (int i = 0; i < kShards; ++i)
        for (int a = 0; a < 5; ++a)
            for (int b = 0; b < 6; ++b)
                mShards[size_t(i)].mask[size_t(a)][size_t(b)] = kMasks[i][a][b];
}

// Clears both the cell grid and each shard's placed flag; resetting just one would leave cells
// owned by shards lying at home, or shards counted as placed that hold no cells.
int CMiniGame18::Start()
{
    CBaseMiniGame::Start();
    BuildMasks();
    mEndTime = 0.0f;
    mHeld = -1;
    mStarted = 1;
    mEnd = 0;
    mFlyingBack = 0;
    for (Window& window : mWindows)
        window.fill(SCell{});
    for (SShard& shard : mShards)
    {
        shard.placed = 0;
        shard.fallOffset = shard.fallSpeed = 0.0f;
        if (shard.model)
            shard.model->SetPosition3D(shard.home);
    }
    return 0;
}

// Gives the corner with the lowest x and z; columns grow towards higher x and rows towards higher
// z. The two windows differ in x alone.
dvkmath::Vec3f CMiniGame18::WindowOrigin(int shard)
{
    return {WindowOf(shard) == 0 ? -203.0f : 25.0f, 0.0f, -261.0f};
}

std::vector<PointsSystem::SClipBox> CMiniGame18::RainWindows()
{
    std::vector<PointsSystem::SClipBox> boxes;
    // The first and last shards stand in for the two windows. This relies on WindowOf putting them
    // in different ones; otherwise both boxes would cover the same window.
    for (int shard : {0, kShards - 1})
    {
        const dvkmath::Vec3f o = WindowOrigin(shard);
        // The margin widens the box on all four sides: an origin of x -203 and z -261 gives a
        // lower corner of -207 and -265.
        boxes.push_back({o.x - kRainMargin, o.z - kRainMargin, o.x + kCell * kColumns + kRainMargin,
                         o.z + kCell * kRows + kRainMargin});
    }
    return boxes;
}

// Changes nothing, so it serves both for a drop and for probing the row below. Column and row may
// be out of range as long as the mask's filled cells land inside: column -1 can pass if the mask's
// first column is empty.
bool CMiniGame18::CanPlace(int shard, int column, int row) const
{
    const SShard& s = mShards[size_t(shard)];
    const Window& window = mWindows[size_t(WindowOf(shard))];
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 6; ++b)
        {
            const int v = s.mask[size_t(a)][size_t(b)];
            if (v == 0)
                continue;
            if (!Inside(column + a, row + b))
                return false;
            // Cells are stored column after column, so column 2, row 3 is at index 2 * kRows + 3.
            const SCell& cell = window[size_t(kRows * (column + a) + row + b)];
            // A shard's own cells don't block it. Without this, a placed shard testing the row
            // below would collide with itself and never fall.
            if (cell.owner == shard)
                continue;
            // A whole cell takes nothing more, and a half cell accepts just its own code: a cell
            // of type 1 refuses a 2 or a 3 but can take another 1.
            if (cell.type == 3 || (cell.type == 1 && v != 1) || (cell.type == 2 && v != 2))
                return false;
            // A half cell that two other shards already share has no room left.
            if (cell.type != 0 && cell.secondOwner != -1 && cell.secondOwner != shard)
                return false;
        }
    return true;
}

// Doesn't test the fit, so call CanPlace first. A shard already in the grid must go through
// RemoveShard beforehand, or its old cells stay occupied.
void CMiniGame18::PlaceShard(int shard, int column, int row)
{
    SShard& s = mShards[size_t(shard)];
    s.column = column;
    s.row = row;
    s.placed = 1;
    MoveToCell(shard, 0.0f);
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 6; ++b)
        {
            const int v = s.mask[size_t(a)][size_t(b)];
            if (v == 0 || !Inside(column + a, row + b))
                continue;
            SCell& cell = CellAt(shard, column + a, row + b);
            if (v == 3)
                cell = SCell{3, shard, -1};
            else if (cell.type == 0)
                cell = SCell{v, shard, -1};
            else if (cell.type == v)
                cell.secondOwner = shard;
        }
}

// Searches the whole window by owner, so it doesn't depend on the stored column and row. The
// placed flag is left alone; a caller that takes the shard out for good clears it.
void CMiniGame18::RemoveShard(int shard)
{
    for (SCell& cell : mWindows[size_t(WindowOf(shard))])
    {
        if (cell.owner == shard)
        {
            // When the owner of a shared half cell leaves, the second owner moves up: type 1 with
            // owners 4 and 7 becomes type 1 with owner 7 once shard 4 goes.
            if (cell.type != 3 && cell.secondOwner != -1)
                cell = SCell{cell.type, cell.secondOwner, -1};
            else
                cell = SCell{};
        }
        else if (cell.secondOwner == shard)
            cell.secondOwner = -1;
    }
}

void CMiniGame18::MoveToCell(int shard, float rowOffset)
{
    const SShard& s = mShards[size_t(shard)];
    if (!s.model)
        return;
    const dvkmath::Vec3f origin = WindowOrigin(shard);
    s.model->SetPosition3D({origin.x + kCell * float(s.column), 256.0f + float(shard),
                            origin.z + kCell * (float(s.row) - rowOffset)});
}

void CMiniGame18::TakeShard()
{
    // Goes from the highest index down, the reverse of the drawing order in Render, so where
    // shards overlap the one drawn last is picked.
    for (int i = kShards - 1; i >= 0; --i)
    {
        SShard& s = mShards[size_t(i)];
        if (!s.model)
            continue;
        const dvkmath::Vec3f at = s.model->GetPosition3D();
        if (std::hypot(mCursor.x - at.x, mCursor.z - at.z) >= kPickReach)
            continue;
        // Turns the cursor's distance from the shard's origin into a mask cell: 2.6 cells across
        // and 1.2 up reads mask[2][1]. An empty mask cell lets the search go on to a shard
        // underneath.
        const int a = int((mCursor.x - at.x) / kCell), b = int((mCursor.z - at.z) / kCell);
        if (a < 0 || a > 4 || b < 0 || b > 5 || s.mask[size_t(a)][size_t(b)] == 0)
            continue;
        mHeld = i;
        PlayGameSound(L"mg18_GL_Take_1");
        // Keeps the grabbed spot under the cursor while the shard is carried. The height is then
        // replaced by a fixed one, so it doesn't depend on where the shard lay.
        mGrabOffset = at - mCursor;
        mGrabOffset.y = 351.0f;
        // Frees the cells for other shards, and the cleared flag keeps Fall from moving the shard
        // while it is in hand.
        if (s.placed)
        {
            RemoveShard(i);
            s.placed = 0;
        }
        return;
    }
}

// Needs a held shard. It can land only in the window WindowOf gives for it; a spot that doesn't
// fit but is no more than one cell outside the grid leaves it in hand, ready for another try.
void CMiniGame18::DropShard()
{
    SShard& s = mShards[size_t(mHeld)];
    const dvkmath::Vec3f origin = WindowOrigin(mHeld);
    // Adding a half before the cut to int rounds to the closer column: 2.7 becomes 3.2 and gives
    // 3, while 2.3 becomes 2.8 and gives 2.
    const int c = int((mGrabOffset.x + mCursor.x - origin.x) / kCell + 0.5f);
    const int r = int((mGrabOffset.z + mCursor.z - origin.z) / kCell + 0.5f);
    if (CanPlace(mHeld, c, r))
    {
        PlaceShard(mHeld, c, r);
        if (CanPlace(mHeld, c, r - 1))
            s.fallSpeed = 0.001f;
        else
        {
            PlayGameSound(L"mg18_GL_Put_1");
            s.fallSpeed = 0.0f;
        }
        s.fallOffset = 0.0f;
        mHeld = -1;
    }
    else if (c < -1 || r < -1 || c > kColumns || r > kRows)
    {
        s.placed = 0;
        // mHeld stays set during the flight because FlyBack finds its shard through it; the flag
        // stops Update from tying the shard to the cursor or accepting another drop.
        mFlyingBack = 1;
        PlayGameSound(L"mg18_Fly_1");
    }
}

void CMiniGame18::FlyBack(float dt)
{
    if (!mFlyingBack || mHeld < 0)
        return;
    dvkgame::CStaticObject3D* model = mShards[size_t(mHeld)].model;
    const dvkmath::Vec3f home = mShards[size_t(mHeld)].home;
    dvkmath::Vec3f d = home - model->GetPosition3D();
    const float step = 2000.0f * dt;
    // At 2000 units a second, a frame of 0.01 s moves 20 units. Once the rest is no longer than a
    // step, the shard is put exactly on its home, so it can't overshoot and a zero distance is
    // never normalized.
    if (step < dvkmath::Length(d))
    {
        Vec3Normalize(d);
        model->AddPosition3D(d * step);
        return;
    }
    model->SetPosition3D(home);
    mFlyingBack = 0;
    mHeld = -1;
}

// Support is tested anew each frame, so taking a shard away lets those resting on it drop without
// any notice to them. Speed and offset are counted in rows, not world units.
void CMiniGame18::Fall(float dt)
{
    for (int i = 0; i < kShards; ++i)
    {
        SShard& s = mShards[size_t(i)];
        if (!s.placed || !CanPlace(i, s.column, s.row - 1))
            continue;
        s.fallSpeed += 9.8f * dt;
        s.fallOffset += dt * s.fallSpeed;
        // A long frame can cross several rows, and each is tested before the next is entered: an
        // offset of 2.3 moves down two rows if both are free and keeps 0.3. Landing zeroes the
        // offset, which ends the loop.
        while (s.fallOffset > 1.0f)
        {
            s.fallOffset -= 1.0f;
            RemoveShard(i);
            PlaceShard(i, s.column, s.row - 1);
            if (!CanPlace(i, s.column, s.row - 1))
            {
                s.fallSpeed = 0.0f;
                PlayGameSound(L"mg18_GL_Put_1");
                s.fallOffset = 0.0f;
            }
        }
        // PlaceShard has put the model on a whole row, so the leftover offset is applied again
        // here to keep the motion smooth.
        MoveToCell(i, s.fallOffset);
    }
}

int CMiniGame18::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mRain)
        mRain->Update(dt, nullptr);
    CursorPoint(cursor, mCursor);
    // After the win the finished picture stays for two seconds before the closing animation runs;
    // the rain keeps moving, but input and falling stop.
    if (mEnd)
    {
        mEndTime += dt;
        if (mEndTime > 2.0f)
            CloseAnim(dt);
        return 0;
    }
    // Read before UpdateBase, so both the buttons and the click below go by the state at the start
    // of the frame.
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    // One press picks a shard up and a later press puts it down; the button needn't be held in
    // between.
    if (input && Pressed(0))
    {
        if (mHeld < 0)
            TakeShard();
        else if (!mFlyingBack)
            DropShard();
    }
    if (mHeld >= 0 && !mFlyingBack && mShards[size_t(mHeld)].model)
        mShards[size_t(mHeld)].model->SetPosition3D(mCursor + mGrabOffset);
    FlyBack(dt);
    Fall(dt);
    if (!mEnd)
    {
        OpenAnim(dt);
        int placed = 0;
        for (const SShard& s : mShards)
            placed += s.placed;
        // Winning asks just that all shards are placed at once, in any arrangement that fits. One
        // still falling counts, while one in hand or flying home doesn't.
        if (placed == kShards)
        {
            mEnd = 1;
            mWon = 1;
        }
    }
    return 0;
}

// The order is what layers the scene: the rain goes between the two backgrounds, and the inner
// shadows come after the shards in the windows.
void CMiniGame18::Render()
{
    RenderFrame();
    if (mFonBottom)
        mFonBottom->Render();
    if (mRain)
        mRain->Render();
    if (mFonTop)
        mFonTop->Render();
    for (int i = 0; i < kShards; ++i)
        if (i != mHeld && mShards[size_t(i)].model)
            mShards[size_t(i)].model->Render();
    if (mShadows)
        mShadows->Render();
    RenderBase();
    // The held shard was left out of the loop above and comes after the base class's drawing, so
    // it isn't covered by the other shards or the shadows.
    if (mHeld >= 0 && mShards[size_t(mHeld)].model)
        mShards[size_t(mHeld)].model->Render();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
