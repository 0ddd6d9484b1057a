// Mini-game 07, the bridge.
#include "MiniGame/MiniGame07.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame07";
constexpr const wchar_t* kModels = L"minigame_most.DVKM";
constexpr const wchar_t* kPicks = L"minigame_most.DVKT";

// The cells each piece covers, counted from its left end.
const std::vector<int> kMasks[CMiniGame07::kPieces] = {
    {0, 1, 3}, {0, 2, 4}, {0, 3},    {0, 2},    {0, 2},    {0, 2, 3}, // stage 0
    {0, 3, 5}, {0, 1},    {0, 1, 3}, {0, 3},    {0, 2, 4}, {0, 2},    // stage 1
    {0, 2},    {0, 2, 3}, {0, 3},    {0, 1, 3}, {0, 4},    {0, 4, 5}, // stage 2
};
constexpr dvkmath::Vec3f kOrigins[3] = {
    {-440.0f, 0.0f, 77.0f}, {-457.0f, 0.0f, 77.0f}, {-476.0f, 0.0f, 77.0f}};
constexpr dvkmath::Vec3f kPlankStep{0.0f, 0.1f, 0.0f};
} // namespace

float EaseInOutQuad(float t)
{
    return t <= 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (t - 1.0f) * (t - 1.0f);
}

CMiniGame07::CMiniGame07(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBridge);
    mObjects.Register(mBuildArea);
    for (auto& model : mBacks)
        mObjects.Register(model);
    for (auto& model : mWater)
        mObjects.Register(model);
    for (auto& model : mBoards)
        mObjects.Register(model);
    for (SPiece& piece : mPieces)
    {
        mObjects.Register(piece.bodyTray);
        mObjects.Register(piece.bodyBridge);
        mObjects.Register(piece.plankBridge);
        mObjects.Register(piece.plankTray);
        mObjects.Register(piece.pickTray);
        mObjects.Register(piece.pickBridge);
    }
    SetName(L"MiniGame07");
}

CMiniGame07::~CMiniGame07()
{
    CMiniGame07::Release(0);
}

int CMiniGame07::Init(unsigned long flags)
{
    Release(0);
    mCustomMenu = 1;
    mModelFlags = flags;
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    auto pick = [this](dvkgame::CTriangleObject3D*& slot, const std::wstring& name)
    { return LoadGamePick(slot, kPicks, name, kSource, __LINE__); };
    if (!model(mBridge, L"most") || !pick(mBuildArea, L"sobr_T"))
        return E_FAIL;
    for (int i = 0; i < 3; ++i)
        if (!model(mBacks[size_t(i)], plat::WFormat(L"S_back_%.2d", i + 1)))
            return E_FAIL;
    for (int i = 0; i < 8; ++i)
        if (!model(mWater[size_t(i)], plat::WFormat(L"voda_%.2d", i + 1)))
            return E_FAIL;
    const wchar_t* boards[4] = {L"doska_1", L"doska_2", L"doska_03", L"doska_04"};
    for (int i = 0; i < 4; ++i)
        if (!model(mBoards[size_t(i)], boards[i]))
            return E_FAIL;
    for (int i = 0; i < kPieces; ++i)
    {
        SPiece& piece = mPieces[size_t(i)];
        const std::wstring body = plat::WFormat(L"kysok_%.2d", i + 1),
                           plank = plat::WFormat(L"planka_%.2d", i + 1),
                           area = plat::WFormat(L"kysok_T_%.2d", i + 1);
        if (!model(piece.bodyTray, body) || !model(piece.bodyBridge, body) ||
            !model(piece.plankBridge, plank) || !model(piece.plankTray, plank) ||
            !pick(piece.pickTray, area) || !pick(piece.pickBridge, area))
            return E_FAIL;
        mHomes[size_t(i)] = piece.bodyTray->GetPosition3D();
        const dvkmath::Vec3f big{kBridgeScale, kBridgeScale, kBridgeScale};
        piece.bodyBridge->SetScale(big);
        piece.plankBridge->SetScale(big);
        piece.pickBridge->SetScale(big);
    }
    for (int i = 0; i < 3; ++i)
        mBackHomes[size_t(i)] = mBacks[size_t(i)]->GetPosition3D();
    for (int i = 0; i < 8; ++i)
        mWaterHomes[size_t(i)] = mWater[size_t(i)]->GetPosition3D();
    for (int i = 0; i < 4; ++i)
        mBoardHomes[size_t(i)] = mBoards[size_t(i)]->GetPosition3D();
    return LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml") < 0 ? E_FAIL : 0;
}

int CMiniGame07::Start()
{
    CBaseMiniGame::Start();
    mOrigin = kOrigins[0];
    mFlyProgress = -1.0f;
    mWaterPhase = 0.0f;
    for (int i = 0; i < kPieces; ++i)
    {
        SPiece& piece = mPieces[size_t(i)];
        const dvkmath::Vec3f home = mHomes[size_t(i)];
        if (piece.bodyTray)
            piece.bodyTray->SetPosition3D(home);
        if (piece.pickTray)
            piece.pickTray->SetPosition3D(home);
        if (piece.plankTray)
            piece.plankTray->SetPosition3D(home + dvkmath::Vec3f{0.0f, 0.2f, 0.0f});
        piece.hover = piece.placed = 0;
        piece.mask.fill(-1);
        for (int offset : kMasks[i])
            piece.mask[size_t(offset)] = 1;
    }
    mStrip.fill(-1);
    for (int i = 0; i < 3; ++i)
        if (mBacks[size_t(i)])
            mBacks[size_t(i)]->SetPosition3D(mBackHomes[size_t(i)]);
    for (int i = 0; i < 8; ++i)
        if (mWater[size_t(i)])
            mWater[size_t(i)]->SetPosition3D(mWaterHomes[size_t(i)]);
    for (int i = 0; i < 4; ++i)
        if (mBoards[size_t(i)])
            mBoards[size_t(i)]->SetPosition3D(mBoardHomes[size_t(i)]);
    if (mBridge)
        mBridge->SetPositionX3D(0.0f);
    mStage = 0;
    mSliding = 0;
    mHeld = -1;
    mEnd = 0;
    mEndTime = 0.0f;
    mStarted = 1;
    return 0;
}

bool CMiniGame07::TryPlacePiece(int column, int index)
{
    SPiece& piece = mPieces[size_t(index)];
    if (column < 0)
        return false;
    for (int j = 0; j < kCells; ++j)
        if (piece.mask[size_t(j)] > 0 && (column + j >= kCells || mStrip[size_t(column + j)] > 0))
            return false;
    for (int j = 0; j < kCells; ++j)
        if (piece.mask[size_t(j)] > 0)
            mStrip[size_t(column + j)] = 1;
    const dvkmath::Vec3f at{mOrigin.x + kCellWidth * float(column), mOrigin.y + 255.0f, mOrigin.z};
    SetPieceBody(piece, at);
    if (piece.pickBridge)
        piece.pickBridge->SetPosition3D(at);
    piece.column = column;
    piece.placed = 1;
    if (std::all_of(mStrip.begin(), mStrip.end(), [](int cell) { return cell > 0; }))
    {
        if (mStage < 2)
            NextStage();
        else
        {
            piece.hover = 0;
            mEnd = 1;
            mWon = 1;
        }
    }
    return true;
}

void CMiniGame07::LiftPiece(int index)
{
    SPiece& piece = mPieces[size_t(index)];
    for (int j = 0; j < kCells; ++j)
        if (piece.mask[size_t(j)] > 0 && piece.column + j < kCells)
            mStrip[size_t(piece.column + j)] = -1;
    piece.placed = 0;
}

void CMiniGame07::NextStage()
{
    mSlideProgress = 0.0f;
    mSliding = 1;
    for (int i = mStage * kPerStage; i < (mStage + 1) * kPerStage; ++i)
    {
        SPiece& piece = mPieces[size_t(i)];
        piece.saved = piece.bodyBridge ? piece.bodyBridge->GetPosition3D() : dvkmath::Vec3f{};
        piece.hover = 0;
    }
    mStrip.fill(-1);
    ++mStage;
    mOrigin = kOrigins[mStage];
}

void CMiniGame07::SetPieceBody(SPiece& piece, const dvkmath::Vec3f& at)
{
    if (piece.bodyBridge)
        piece.bodyBridge->SetPosition3D(at);
    if (piece.plankBridge)
        piece.plankBridge->SetPosition3D(at + kPlankStep);
}

void CMiniGame07::Slide(float dt)
{
    mSlideProgress += dt;
    if (mSlideProgress >= 1.0f)
    {
        mSlideProgress = 1.0f;
        mSliding = 0;
    }
    const float e = EaseInOutQuad(mSlideProgress);
    const float shift = 1024.0f - 1024.0f * float(mStage) - 1024.0f * e;
    const dvkmath::Vec3f move{-1024.0f * e, 0.0f, 0.0f};
    for (int i = (mStage - 1) * kPerStage; i < mStage * kPerStage; ++i)
    {
        SPiece& piece = mPieces[size_t(i)];
        if (piece.bodyBridge)
            piece.bodyBridge->SetPosition3D(piece.saved + move);
        if (piece.bodyTray)
            piece.bodyTray->SetPosition3D(piece.saved + move);
        if (piece.plankBridge)
            piece.plankBridge->SetPosition3D(piece.saved + move + kPlankStep);
        if (piece.plankTray)
            piece.plankTray->SetPosition3D(mHomes[size_t(i)] + move + dvkmath::Vec3f{0.0f, 0.2f, 0.0f});
    }
    const dvkmath::Vec3f by{shift, 0.0f, 0.0f};
    for (int i : {mStage - 1, mStage})
        if (mBacks[size_t(i)])
            mBacks[size_t(i)]->SetPosition3D(mBackHomes[size_t(i)] + by);
    for (int i = 0; i < 8; ++i)
        if (mWater[size_t(i)])
            mWater[size_t(i)]->SetPosition3D(mWaterHomes[size_t(i)] + by);
    for (int i = 0; i < 4; ++i)
        if (mBoards[size_t(i)])
            mBoards[size_t(i)]->SetPosition3D(mBoardHomes[size_t(i)] + by);
    if (mBridge)
        mBridge->SetPositionX3D(shift);
    for (int i = mStage * kPerStage; i < (mStage + 1) * kPerStage; ++i)
    {
        SPiece& piece = mPieces[size_t(i)];
        const dvkmath::Vec3f home = mHomes[size_t(i)] + by;
        if (piece.bodyTray)
            piece.bodyTray->SetPosition3D(home);
        if (piece.pickTray)
            piece.pickTray->SetPosition3D(home);
        if (piece.plankTray)
            piece.plankTray->SetPosition3D(home + dvkmath::Vec3f{0.0f, 0.2f, 0.0f});
    }
}

void CMiniGame07::PlayPieces(float dt)
{
    const int first = mStage * kPerStage, last = first + kPerStage;
    if (mHeld < 0)
    {
        int hovered = -1;
        for (int i = first; i < last; ++i)
        {
            SPiece& piece = mPieces[size_t(i)];
            dvkgame::CTriangleObject3D* area = piece.placed ? piece.pickBridge : piece.pickTray;
            float height = 0.0f;
            piece.hover = area && area->PickOrthoPointY(mCursor, height) == 1;
            if (piece.hover)
                hovered = i;
        }
        if (hovered < 0 || !Pressed(0))
            return;
        SPiece& piece = mPieces[size_t(hovered)];
        if (piece.placed)
        {
            LiftPiece(hovered);
            mGrabOffset = piece.bodyBridge->GetPosition3D() - mCursor;
        }
        else
            mGrabOffset = (piece.bodyTray->GetPosition3D() - mCursor) * kBridgeScale;
        mGrabOffset.y = 351.0f;
        PlayGameSound(L"mg07_WO_Take_1");
        mHeld = hovered;
        const dvkmath::Vec3f big{kBridgeScale, kBridgeScale, kBridgeScale};
        piece.bodyBridge->SetScale(big);
        piece.plankBridge->SetScale(big);
        return;
    }
    SPiece& piece = mPieces[size_t(mHeld)];
    const dvkmath::Vec3f at = mCursor + mGrabOffset;
    SetPieceBody(piece, at);
    if (mFlyProgress < 0.0f && Pressed(0))
    {
        float height = 0.0f;
        if (mBuildArea && mBuildArea->PickOrthoPointY(at, height))
        {
            // Truncated toward zero: a point up to one and a half cells left of cell 0 still gives 0.
            const int column = static_cast<int>((mCursor.x + mGrabOffset.x - mOrigin.x) / kCellWidth + 0.5f);
            if (TryPlacePiece(column, mHeld))
            {
                PlayGameSound(L"mg07_WO_Put_1");
                mHeld = -1;
            }
            return;
        }
        PlayGameSound(L"mg07_Fly_1");
        mFlyProgress = 1.0f;
        mFlyStart = at;
    }
    if (mFlyProgress < 0.0f)
        return;
    mFlyProgress -= 5.0f * dt;
    const float p = mFlyProgress;
    const dvkmath::Vec3f target = mHomes[size_t(mHeld)] - dvkmath::Vec3f{1024.0f * float(mStage), 0.0f, 0.0f};
    SetPieceBody(piece, mFlyStart * p + target * (1.0f - p));
    const float scale = p * 0.515f + 1.0f;
    piece.bodyBridge->SetScale(scale, scale, scale);
    piece.plankBridge->SetScale(scale, scale, scale);
    if (p < 0.0f)
    {
        mFlyProgress = -1.0f;
        mHeld = -1;
    }
}

int CMiniGame07::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    mWaterPhase += dt;
    if (mWaterPhase > 1.0f)
        mWaterPhase -= 1.0f;
    CursorPoint(cursor, mCursor);
    if (mEnd)
    {
        RunEndTimer(mEnd, mEndTime, dt);
        return 0;
    }
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    if (mSliding)
        Slide(dt);
    else if (input && !mEnd)
        PlayPieces(dt);
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

void CMiniGame07::DrawHighlighted(dvkgame::CStaticObject3D* model, float rise)
{
    model->Render();
    model->AddPositionY3D(rise);
    model->RenderAsOverlay(0.5f);
    model->AddPositionY3D(-rise);
}

void CMiniGame07::Render()
{
    if (mAlphaEkran2)
        mAlphaEkran2->Render();
    RenderFrame();
    if (mBacks[size_t(mStage)])
        mBacks[size_t(mStage)]->Render();
    if (mSliding && mStage > 0 && mBacks[size_t(mStage - 1)])
        mBacks[size_t(mStage - 1)]->Render();
    for (int i = 0; i < 8; ++i)
    {
        if (!mWater[size_t(i)] || !gRenderSystem)
            continue;
        gRenderSystem->SetTextureStageState(0, 24, 2);
        dvkmath::Mat4f scroll = dvkmath::Mat4f::Identity();
        scroll.m[2][1] = (i == 0 || i == 3) ? -mWaterPhase : mWaterPhase;
        gRenderSystem->SetTransform(16, scroll);
        mWater[size_t(i)]->Render();
        gRenderSystem->SetTransform(16, dvkmath::Mat4f::Identity());
        gRenderSystem->SetTextureStageState(0, 24, 0);
    }
    if (mBridge)
        mBridge->Render();
    for (dvkgame::CStaticObject3D* board : mBoards)
        if (board)
            board->Render();
    const int first = (mSliding && mStage > 0 ? mStage - 1 : mStage) * kPerStage,
              last = (mStage + 1) * kPerStage;
    for (int layer = 0; layer < 2; ++layer)
        for (int i = first; i < last; ++i)
        {
            const SPiece& piece = mPieces[size_t(i)];
            if (i == mHeld)
                continue;
            dvkgame::CStaticObject3D* model = layer == 0
                                                  ? (piece.placed ? piece.bodyBridge : piece.bodyTray)
                                                  : (piece.placed ? piece.plankBridge : piece.plankTray);
            if (!model)
                continue;
            if (piece.hover)
                DrawHighlighted(model, layer == 0 && !piece.placed ? 0.1f : 0.05f);
            else
                model->Render();
        }
    RenderBase();
    if (mHeld >= 0)
    {
        const SPiece& piece = mPieces[size_t(mHeld)];
        DrawHighlighted(piece.bodyBridge, 0.1f);
        DrawHighlighted(piece.plankBridge, 0.05f);
    }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
