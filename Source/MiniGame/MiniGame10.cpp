// Mini-game 10, the books in a safe.
#include "MiniGame/MiniGame10.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/Geometry.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>
#include <numbers>

namespace
{
// The safe is a grid of cells, each with a type and the book that owns it, and books move through
// it by LiftBook followed by PlaceBook. Click takes and puts down a book, Gravity lowers placed
// books row by row, and both ask BookFits first. PlaceBook also links a book to the one under it
// through restsOn and carries, and only a book that carries none can be taken. Once a book is put
// down with every row in the upper part, mStage goes to 1 for a three-second glow and then to 2,
// which sets mEnd.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame10";
constexpr const wchar_t* kModels = L"minigame_seif.DVKM";
constexpr float kCellSize = 15.0f, kLeft = -174.0f, kBottom = -295.0f;

struct SSize
{
    // Counted in cells. No book is wider than 17 or thicker than 3, the limits of the shape loops
    // in BookFits and PlaceBook.
    int width, thickness;
};
constexpr SSize kSizes[CMiniGame10::kBooks] = {{15, 1}, {16, 1}, {13, 2}, {11, 3}, {12, 1}, {16, 2},
                                               {17, 1}, {11, 2}, {15, 1}, {15, 3}, {16, 1}};
// The order Start lays the books in.
constexpr int kStartOrder[CMiniGame10::kBooks] = {9, 7, 1, 4, 0, 10, 8, 6, 2, 5, 3};

struct SWall
{
    // Both ends are included: {15, 17, 20, 21} fills three columns by two rows.
    int x0, x1, z0, z1;
};
constexpr SWall kWalls[] = {
    {0, 17, 18, 19}, // the shelf between the compartments
    {0, 17, 38, 38}, // the ceiling of the upper compartment
    {15, 17, 20, 21}, {0, 1, 23, 25}, {13, 17, 27, 28}, {0, 4, 29, 30}, {11, 17, 33, 33}, {0, 2, 36, 36},
};
} // namespace

CMiniGame10::CMiniGame10(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    for (auto* slot : {&mBack, &mShadow, &mDarken, &mFolderGlow, &mFolder})
        mObjects.Register(*slot);
    for (SBook& book : mBooks)
        mObjects.Register(book.model);
    SetName(L"MiniGame10");
}

CMiniGame10::~CMiniGame10()
{
    CMiniGame10::Release(0);
}

int CMiniGame10::Init(unsigned long flags)
{
    Release(0);
    mCustomMenu = 1;
    mModelFlags = flags;
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    if (!model(mBack, L"back") || !model(mShadow, L"ten"))
        return E_FAIL;
    mShadow->SetAlpha(0.5f);
    if (!model(mDarken, L"zatemnenie") || !model(mFolderGlow, L"papka_00") || !model(mFolder, L"papka"))
        return E_FAIL;
    mFolder->AddPosition3D({-7.0f, -250.0f, 0.0f});
    for (int i = 0; i < kBooks; ++i)
    {
        SBook& book = mBooks[size_t(i)];
        if (!model(book.model, plat::WFormat(L"kniga_%d", i + 1)))
            return E_FAIL;
        book.model->SetRender2D(0);
        // Kept because play moves the model, while Start works out the starting cell from the home
        // position each time.
        book.home = book.model->GetPosition3D();
    }
    InitShapes();
    return LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml") < 0 ? E_FAIL : 0;
}

// Shapes are emptied first so that a repeated Init starts from nothing. FillShape includes its end
// cells, hence the minus ones: a 15 by 1 book fills x 0 to 14 and z 0.
void CMiniGame10::InitShapes()
{
    for (SBook& book : mBooks)
        for (auto& column : book.shape)
            column.fill(0);
    for (int i = 0; i < kBooks; ++i)
        FillShape(i, 0, 0, kSizes[i].width - 1, kSizes[i].thickness - 1);
}

void CMiniGame10::FillShape(int book, int x0, int z0, int x1, int z1)
{
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            mBooks[size_t(book)].shape[size_t(x)][size_t(z)] = kSolid;
}

void CMiniGame10::ClearCells()
{
    for (auto& column : mCells)
        column.fill(SCell{});
    // Walls have owner -1, which no book index matches, so BookFits treats them as taken for every
    // book.
    for (const SWall& wall : kWalls)
        for (int x = wall.x0; x <= wall.x1; ++x)
            for (int z = wall.z0; z <= wall.z1; ++z)
                mCells[size_t(x)][size_t(z)] = {kSolid, -1};
}

int CMiniGame10::Start()
{
    CBaseMiniGame::Start();
    mStarted = 1;
    mStage = 0;
    mSecondHintDone = mSecondHintShown = 0;
    ClearCells();
    // The order matters, because PlaceBook links a book only to books already in the grid; a
    // support has to be laid before the book on top of it.
    for (int i : kStartOrder)
    {
        SBook& book = mBooks[size_t(i)];
        book.fall = book.fallSpeed = 0.0f;
        book.placed = 0;
        book.restsOn = book.carries = -1;
        const int column = FloorToInt((book.home.x + 174.0f) / kCellSize);
        // Adding 305 where the grid starts at -295 rounds up from a third of a cell: a home 5
        // units above a row line gives (5 + 10) / 15 = 1, the next row.
        int row = FloorToInt((book.home.z + 305.0f) / kCellSize);
        if (!BookFits(i, column, row))
        {
            // The lowest row of its column where it fits; a book that fits nowhere stays at its home.
            row = 0;
            while (row < kRows && !BookFits(i, column, row))
                ++row;
        }
        if (row < kRows)
            PlaceBook(i, column, row);
        else
        {
            dvkcore::InitError(L"MG10 book kniga_%d fits nowhere in its column", i + 1);
            dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
            dvkcore::AddDebugWarning();
            // The book stays unplaced and owns no cells, so Gravity leaves it alone.
            if (book.model)
                book.model->SetPosition3D(book.home);
        }
    }
    mTimer = 0.0f;
    mHeld = -1;
    mEnd = 0;
    return 0;
}

// A book's own cells don't block it, so Gravity can ask about the row below while the book still
// lies in the grid. Cells outside the grid never fit, which makes row 0 the floor.
bool CMiniGame10::BookFits(int book, int column, int row) const
{
    const SBook& b = mBooks[size_t(book)];
    for (int x = 0; x < 17; ++x)
        for (int z = 0; z < 3; ++z)
        {
            if (b.shape[size_t(x)][size_t(z)] != kSolid)
                continue;
            const int cx = column + x, cz = row + z;
            if (cx < 0 || cx >= kColumns || cz < 0 || cz >= kRows)
                return false;
            const SCell& cell = mCells[size_t(cx)][size_t(cz)];
            if (cell.type != 0 && cell.owner != book)
                return false;
        }
    return true;
}

// Doesn't free the cells or links of an earlier place, so a book already in the grid must go
// through LiftBook first.
void CMiniGame10::PlaceBook(int book, int column, int row)
{
    SBook& b = mBooks[size_t(book)];
    b.column = column;
    b.row = row;
    b.placed = 1;
    // The book's index is added to the height, giving each book a level of its own.
    if (b.model)
        b.model->SetPosition3D(
            {float(column) * kCellSize + kLeft, float(book) + 256.0f, float(row) * kCellSize + kBottom});
    for (int x = 0; x < 17; ++x)
        for (int z = 0; z < 3; ++z)
        {
            const int cx = column + x, cz = row + z;
            if (b.shape[size_t(x)][size_t(z)] == kSolid && cx >= 0 && cx < kColumns && cz >= 0 && cz < kRows)
                mCells[size_t(cx)][size_t(cz)] = {kSolid, book};
        }
    // The support: the rightmost book under the bottom row, none once a wall lies under it anywhere.
    int support = -1;
    // Only the bottom row of the shape is looked at, and row 0 has nothing below it. A book on the
    // shelf at row 20 finds wall cells in row 19 and so rests on no book.
    for (int x = 0; x < 17 && row > 0; ++x)
    {
        const int cx = column + x;
        if (b.shape[size_t(x)][0] != kSolid || cx < 0 || cx >= kColumns)
            continue;
        const SCell& below = mCells[size_t(cx)][size_t(row - 1)];
        if (below.type != kSolid)
            continue;
        support = below.owner;
        if (support < 0)
            break;
    }
    if (support >= 0)
    {
        b.restsOn = support;
        mBooks[size_t(support)].carries = book;
    }
}

// Clears the links on both sides, so no neighbour still points at this book. Column, row and the
// placed flag stay, and Gravity uses the old column and row right afterwards.
void CMiniGame10::LiftBook(int book)
{
    SBook& b = mBooks[size_t(book)];
    if (b.restsOn >= 0)
        mBooks[size_t(b.restsOn)].carries = -1;
    if (b.carries >= 0)
        mBooks[size_t(b.carries)].restsOn = -1;
    b.restsOn = b.carries = -1;
    for (auto& column : mCells)
        for (SCell& cell : column)
            if (cell.owner == book)
                cell = SCell{};
}

// Called once a frame, it works as a small state machine. While the rules hint is up,
// mSecondHintDone is reset, so the second hint opens when it closes. While the second one is up,
// mSecondHintShown prevents that reset, which would otherwise open it again without end. Input
// comes back on the first call with neither showing.
bool CMiniGame10::HintAllowsInput()
{
    if (gMiniGameHintMenu && gMiniGameHintMenu->IsHintShown())
    {
        if (!mSecondHintShown)
            mSecondHintDone = 0;
        return false;
    }
    if (!mSecondHintDone)
    {
        // Each time the rules hint has been read, the second hint follows it.
        mSecondHintDone = 1;
        if (gMiniGameHintMenu && gMiniGameHintMenu->SelectHint(GetName() + L"_Hint_02"))
            gMiniGameHintMenu->ShowHint({-50.0f, 360.0f, 323.0f}, 1, 1, 0, 0.0f, 2.0f, 1, 4);
        mSecondHintShown = 1;
        return false;
    }
    mSecondHintShown = 0;
    return true;
}

int CMiniGame10::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    if (mObjects.HasEmptySlot())
        return 0;
    if (mEnd)
    {
        RunEndTimer(mEnd, mTimer, dt, 3.0f);
        return 0;
    }
    const bool input = HintAllowsInput();
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    if (mEnd)
        return 0;
    if (input && mStage == 0 && Pressed(0))
        Click();
    // The book in hand, gravity and the glow go on while a hint bars clicks.
    if (mHeld >= 0)
        mBooks[size_t(mHeld)].model->SetPosition3D(mCursor + mGrabOffset);
    Gravity(dt);
    OpenAnim(dt);
    if (mStage == 1)
    {
        // The same timer is handed to RunEndTimer afterwards, without being reset in between.
        mTimer += dt;
        if (mTimer >= 3.0f)
        {
            mStage = 2;
            mEnd = 1;
        }
    }
    return 0;
}

void CMiniGame10::Click()
{
    if (mHeld < 0)
    {
        for (int i = 0; i < kBooks; ++i)
        {
            SBook& book = mBooks[size_t(i)];
            if (book.carries != -1)
                continue;
            const dvkmath::Vec3f at = book.model->GetPosition3D();
            // A model's position is the lower left corner of its shape. Rounding down matters left
            // of or below it: half a cell outside gives -1 and is refused, where a plain cast
            // would give 0.
            const int c = FloorToInt((mCursor.x - at.x) / kCellSize),
                      r = FloorToInt((mCursor.z - at.z) / kCellSize);
            if (c < 0 || c >= 17 || r < 0 || r >= 3 || book.shape[size_t(c)][size_t(r)] != kSolid)
                continue;
            mHeld = i;
            mGrabOffset = at - mCursor;
            // Above the 256 to 266 at which placed books lie.
            mGrabOffset.y = 351.0f;
            LiftBook(i);
            // Keeps Gravity from pulling on the book while it is in the hand.
            book.placed = 0;
            PlayGameSound(L"mg10_PA_Take_2");
            return;
        }
        return;
    }
    SBook& book = mBooks[size_t(mHeld)];
    const dvkmath::Vec3f at = book.model->GetPosition3D();
    // Adding half a cell before the cast picks the nearest cell: 40 units from the left edge is
    // 2.67 cells and gives column 3.
    const int column = int((at.x + 174.0f) / kCellSize + 0.5f), row = int((at.z + 295.0f) / kCellSize + 0.5f);
    if (!BookFits(mHeld, column, row))
        return; // stays in the hand
    PlaceBook(mHeld, column, row);
    book.fallSpeed = BookFits(mHeld, column, row - 1) ? 0.001f : 0.0f;
    book.fall = 0.0f;
    mHeld = -1;
    PlayGameSound(L"mg10_PA_Put_2");
    // LiftBook leaves the old row in a book, but at this point none is in the hand, so the rows
    // tested are those of books put down. The limits span the shelf's upper row to the ceiling.
    for (const SBook& b : mBooks)
        if (b.row < 19 || b.row > 38)
            return;
    mStage = 1;
    mWon = 1;
    PlayGameSound(L"Minigame_Win");
    mWinSoundPlayed = 1; // the base would play it a second time
    mTimer = 0.0f;
}

// Speed and fall are counted in rows, with fall as the part of a row already dropped below the
// book's row. A book that can't go one row lower is skipped.
void CMiniGame10::Gravity(float dt)
{
    for (int i = 0; i < kBooks; ++i)
    {
        SBook& book = mBooks[size_t(i)];
        if (!book.placed || !BookFits(i, book.column, book.row - 1))
            continue;
        book.fallSpeed += 98.0f * dt;
        book.fall += dt * book.fallSpeed;
        // A long frame may cover several rows, so they are taken one at a time and each is checked
        // for a landing. Row 5 with a fall of 1.3 becomes row 4 with 0.3, the same height of 3.7,
        // so the model doesn't jump.
        while (book.fall > 1.0f)
        {
            book.fall -= 1.0f;
            LiftBook(i);
            PlaceBook(i, book.column, book.row - 1);
            if (!BookFits(i, book.column, book.row - 1))
            {
                book.fallSpeed = book.fall = 0.0f;
                break;
            }
        }
        // PlaceBook has set the model on a whole row; this puts the fraction back.
        MoveModel(i);
    }
}

void CMiniGame10::MoveModel(int i)
{
    SBook& book = mBooks[size_t(i)];
    book.model->SetPosition3D({float(book.column) * kCellSize + kLeft, float(i) + 256.0f,
                               (float(book.row) - book.fall) * kCellSize + kBottom});
}

void CMiniGame10::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    RenderFrame();
    mBack->Render();
    mFolderGlow->Render();
    // One pulse a second from 0 to full and back. The timer starts at 0 and the stage lasts three
    // seconds, so the glow begins and ends dark.
    if (mStage == 1)
        mFolderGlow->RenderAsOverlay(0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * mTimer));
    for (int i = 0; i < kBooks; ++i)
        if (i != mHeld)
            mBooks[size_t(i)].model->Render();
    // Books that can be taken get a second, full-strength pass once all the plain ones are drawn.
    for (int i = 0; i < kBooks; ++i)
        if (i != mHeld && mBooks[size_t(i)].carries == -1)
            mBooks[size_t(i)].model->RenderAsOverlay(1.0f);
    RenderBase();
    if (mHeld >= 0)
    {
        mBooks[size_t(mHeld)].model->Render();
        mBooks[size_t(mHeld)].model->RenderAsOverlay(1.0f);
    }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
