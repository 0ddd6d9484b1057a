// Mini-game 06, the album pages.
#include "MiniGame/MiniGame06.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Roliki/AnimXmlCache.h"
#include "Roliki/RAAnimTransform.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <tinyxml.h>

#include <cmath>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame06";
constexpr const wchar_t* kModels = L"Set2_MG_06.DVKM";
constexpr const wchar_t* kPicks = L"Set2_MG_06.DVKT";
constexpr const wchar_t* kAnimations = L"Data\\Animation\\AMG06.xml";
constexpr const wchar_t* kTurnNames[2] = {L"mg06_karta_00", L"mg06_karta_01"};
// The two page-turn actions, one per animated page model.
constexpr const char* kActions = "<Action Type=\"AnimTransform\" Model=\"anim\" Start=\"0\" Length=\"1.6\" "
                                 "File=\"Data\\Animation\\AMG06.xml\" "
                                 "AnimName=\"mg06_karta_00\" Smooth=\"1\" />"
                                 "<Action Type=\"AnimTransform\" Model=\"anim\" Start=\"0\" Length=\"1.6\" "
                                 "File=\"Data\\Animation\\AMG06.xml\" "
                                 "AnimName=\"mg06_karta_01\" Smooth=\"1\" />";
constexpr float kTurnTime = 1.6f;
// A sheet is laid on the open page within 20 units of the album's centre.
constexpr float kPlaceReach = 20.0f;

void LogError(const wchar_t* format, const wchar_t* argument, int line)
{
    dvkcore::InitError(format, argument);
    dvkcore::ErrorAddFileAndLine(kSource, line);
    dvkcore::AddDebugError();
}
} // namespace

CMiniGame06::CMiniGame06(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mBase);
    for (int i = 0; i < kPages; ++i)
    {
        mObjects.Register(mPagesModels[size_t(i)]);
        mObjects.Register(mPictures[size_t(i)]);
        mObjects.Register(mSheets[size_t(i)]);
        mObjects.Register(mPicks[size_t(i)]);
    }
    for (dvkgame::CModelAnimation3D*& page : mTurning)
        mObjects.Register(page);
    SetName(L"MiniGame06");
}

CMiniGame06::~CMiniGame06()
{
    CMiniGame06::Release(0);
}

void CMiniGame06::DeleteActions()
{
    for (std::unique_ptr<CRAAnimTransform>& action : mActions)
        action.reset();
}

int CMiniGame06::Release(int /*flags*/)
{
    DeleteActions();
    mObjects.ReleaseAll();
    // The cache is shared with the cut-scenes: emptied, names and documents together, so the next
    // reader parses its file again.
    gAnimXmlCache.Clear();
    return 0;
}

int CMiniGame06::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    if (!LoadGameModel(mBack, kModels, L"Back", kSource, __LINE__) ||
        !LoadGameModel(mBase, L"Set2_MG_06_list_16.DVKM", L"karta_00", kSource, __LINE__))
        return E_FAIL;
    if (gModelAnimationManager && !gModelAnimationManager->LoadAnimations(kAnimations))
    {
        LogError(L"mg 06 failed load anim AMG06.xml!", nullptr, __LINE__);
        return E_FAIL;
    }
    mActionXml = std::make_unique<TiXmlDocument>();
    mActionXml->Parse(kActions);
    TiXmlElement* element = mActionXml->FirstChildElement("Action");
    for (int k = 0; k < 2; ++k)
    {
        mTurning[size_t(k)] = new dvkgame::CModelAnimation3D(gGameCore);
        mTurning[size_t(k)]->LoadAnimation(kTurnNames[k], 3, 0);
        mActions[size_t(k)] = std::make_unique<CRAAnimTransform>(gGameCore, nullptr);
        mActions[size_t(k)]->mModel = mTurning[size_t(k)];
        if (element)
        {
            mActions[size_t(k)]->Load(element, flags);
            element = element->NextSiblingElement("Action");
        }
    }
    for (int i = 0; i < kPages; ++i)
    {
        const int n = i + 1;
        if (!LoadGameModel(mPagesModels[size_t(i)], kModels, plat::WFormat(L"karta_%.2d", n), kSource,
                           __LINE__))
            return E_FAIL;
        mPagesModels[size_t(i)]->AddPositionY3D(6.0f * float(i));
        if (!LoadGameModel(mSheets[size_t(i)], kModels, plat::WFormat(L"K_List_%.2d", n), kSource,
                           __LINE__) ||
            !LoadGameModel(mPictures[size_t(i)], kModels, plat::WFormat(L"karta_%.2d_mebel_%.2d", n, n),
                           kSource, __LINE__) ||
            !LoadGamePick(mPicks[size_t(i)], kPicks, plat::WFormat(L"T_List_%.2d", n), kSource, __LINE__))
            return E_FAIL;
        mHomes[size_t(i)] = mSheets[size_t(i)]->GetPosition3D();
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_5.xml");
    return 0;
}

int CMiniGame06::Start()
{
    CBaseMiniGame::Start();
    mEndTime = 0.0f;
    mStarted = 1;
    mEnd = 0;
    mPage = kPages - 1;
    mHeld = -1;
    mFlyBack = 0;
    mState = kWaiting;
    mPlaced.fill(0);
    for (int i = 0; i < kPages; ++i)
        if (mSheets[size_t(i)])
            mSheets[size_t(i)]->SetPosition3D(mHomes[size_t(i)]);
    return 0;
}

void CMiniGame06::TakeSheet(bool silent)
{
    for (int i = kPages - 1; i >= 0; --i)
    {
        float height = 0.0f;
        if (mPlaced[size_t(i)] || !mPicks[size_t(i)] || !mSheets[size_t(i)] ||
            !mPicks[size_t(i)]->PickOrthoPointY(mCursor, height))
            continue;
        mHeld = i;
        mPickUp = mSheets[size_t(i)]->GetPosition3D();
        mGrab = mPickUp - mCursor + dvkmath::Vec3f{0.0f, 61.0f, 0.0f};
        if (!silent)
            PlayGameSound(L"mg06_PA_Take_1");
        return;
    }
}

void CMiniGame06::TurnPage()
{
    PlayGameSound(L"mg06_PA_Perevorot");
    for (int k = 0; k < 2; ++k)
    {
        if (mActions[size_t(k)])
            mActions[size_t(k)]->Reset();
        if (mTurning[size_t(k)])
            mTurning[size_t(k)]->PlayBlend(kTurnNames[k], true, false, 0.0f, nullptr, nullptr);
    }
    if (mTurning[1] && mPagesModels[size_t(mPage)])
        mTurning[1]->SetTexture(kTurnNames[1], 0, mPagesModels[size_t(mPage)]->GetMesh().GetTexture(0, 0));
    mState = kTurning;
    mTurn = 0.0f;
}

void CMiniGame06::DropSheet()
{
    dvkmath::Vec3f at = mSheets[size_t(mHeld)]->GetPosition3D();
    at.y = 0.0f;
    if (Vec3LengthSquared(at) < kPlaceReach * kPlaceReach && mHeld == mPage)
    {
        mPlaced[size_t(mHeld)] = 1;
        PlayGameSound(L"mg06_PA_Put_1");
        int placed = 0;
        for (unsigned char p : mPlaced)
            placed += p;
        if (placed < kPages)
            TurnPage();
        else
        {
            mState = kDone;
            mEnd = 1;
            mWon = 1;
        }
        mHeld = -1;
        return;
    }
    PlayGameSound(L"mg06_Fly_1");
    mFlyBack = 1;
}

void CMiniGame06::FlyBack(float dt)
{
    if (!mFlyBack || mHeld < 0)
        return;
    dvkgame::CStaticObject3D* sheet = mSheets[size_t(mHeld)];
    dvkmath::Vec3f d = mHomes[size_t(mHeld)] - sheet->GetPosition3D();
    d.y = 0.0f;
    const float step = 2000.0f * dt;
    if (step <= dvkmath::Length(d))
    {
        Vec3Normalize(d);
        sheet->AddPosition3D(d * step);
        return;
    }
    mHeld = -1;
    mFlyBack = 0;
}

int CMiniGame06::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    if (mState == kTurning)
        for (int k = 0; k < 2; ++k)
        {
            if (mActions[size_t(k)])
                mActions[size_t(k)]->Update(dt, nullptr);
            if (mTurning[size_t(k)])
                mTurning[size_t(k)]->Update(dt, nullptr);
        }
    if (mEnd)
    {
        mEndTime += dt;
        if (mEndTime > 2.0f)
            CloseAnim(dt);
        return 0;
    }
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    if (mState == kTurning)
    {
        // A sheet can be taken while the page turns, silently; it is laid down once the page has turned.
        if (input && Pressed(0) && mHeld < 0)
            TakeSheet(true);
        mTurn = std::min(mTurn + dt / kTurnTime, 1.0f);
        if (mTurn >= 1.0f)
        {
            --mPage;
            mState = kWaiting;
        }
    }
    else if (mState == kWaiting && input && Pressed(0))
    {
        if (mHeld < 0)
            TakeSheet(false);
        else
            DropSheet();
    }
    if (mHeld >= 0 && !mFlyBack)
        mSheets[size_t(mHeld)]->SetPosition3D(mCursor + mGrab);
    FlyBack(dt);
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

void CMiniGame06::Render()
{
    if (mAlphaEkran2)
        mAlphaEkran2->Render();
    if (mBack)
        mBack->Render();
    if (mBase)
        mBase->Render();
    for (int i = std::max(mPage - 1, 0); i <= mPage; ++i)
    {
        // While a page turns its own static page is hidden and the page under it shows.
        if ((mState == kWaiting || mState == kDone || i < mPage) && mPagesModels[size_t(i)])
            mPagesModels[size_t(i)]->Render();
        if ((mState == kWaiting || i < mPage) && mState != kDone && mPictures[size_t(i)])
            mPictures[size_t(i)]->Render();
    }
    for (int i = 0; i < kPages; ++i)
        if (!mPlaced[size_t(i)] && i != mHeld && mSheets[size_t(i)])
        {
            mSheets[size_t(i)]->SetPosition3D(mHomes[size_t(i)] +
                                              dvkmath::Vec3f{0.0f, 6.0f * float(i), 0.0f});
            mSheets[size_t(i)]->Render();
            mSheets[size_t(i)]->SetPosition3D(mHomes[size_t(i)]);
        }
    if (mState == kTurning && gRenderSystem)
    {
        gRenderSystem->SetZEnable(1);
        gRenderSystem->SetCullModeEnable(1);
        for (dvkgame::CModelAnimation3D* page : mTurning)
            if (page)
                page->Render();
        gRenderSystem->SetZEnable(0);
        gRenderSystem->SetCullModeEnable(0);
    }
    RenderBase();
    if (mHeld >= 0 && mSheets[size_t(mHeld)])
        mSheets[size_t(mHeld)]->Render();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
