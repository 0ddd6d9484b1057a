// Mini-game 20, the bolts for the pipe flange.
#include "MiniGame/MiniGame20.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Objects/ROMoveTexture.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GameLight.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{
// Runs a puzzle in which bolts are carried from a box to the matching holes of a flange on a pipe
// that two buttons turn. In a frame with input, Update reads the buttons and the cursor, lets
// HandleInput take or place a bolt, advances the turn and then has PlaceBolts set the placed bolts
// on the ring and test for the win. The pipe's angle drives both the bolt positions and the
// texture scrolling that stands for the turning. Bolt indices and hole indices share one
// numbering, which StartTurn shifts along with the angle. Render switches between a flat and a
// perspective camera and between two lights, and puts the shared state back before the menu is
// drawn.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame20";
constexpr const wchar_t* kModels = L"Set2_MG_20.DVKM";
constexpr const wchar_t* kPicks = L"Set2_MG_20.DVKT";
constexpr int kKeyF1 = 0x3B, kKeyPageUp = 0xC9;
// An opaque, nearly black grey, 10 of 255 in each channel. Render sets it for the scene and goes
// back to full white afterwards.
constexpr uint32_t kDimAmbient = 0xff0a0a0au;

// The depth test; with it on the pipe's parts also write depth, so that the near ones hide the far ones.
void SetZ(int on)
{
    if (!gRenderSystem)
        return;
    gRenderSystem->SetZEnable(on);
    // Depth writing is switched on here but never off again; SetZ(0) leaves this state as it was.
    if (on)
        gRenderSystem->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

// The camera's view and projection given to the render device.
void LoadCameraTransforms()
{
    if (!gRenderSystem || !gCamera)
        return;
    gRenderSystem->SetTransform(D3DTS_VIEW, gCamera->GetViewMatrix());
    gRenderSystem->SetTransform(D3DTS_PROJECTION, gCamera->GetProjectionMatrix());
}

// Exactly one of the two lights is meant to be on at a time, so the flag for one is the inverse of
// the other. A light that does not exist is skipped.
void SwitchLights(bool gameLight, dvkgame::CGameLight* own)
{
    if (gLight)
        gLight->Enable(gameLight);
    if (own)
        own->Enable(!gameLight);
}
} // namespace

// mRotateLeft and mRotateRight are not registered because they are children of the mButtons form,
// looked up by name in LoadButtons.
CMiniGame20::CMiniGame20(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mBoxArea);
    mObjects.Register(mShade);
    mObjects.Register(mSeam);
    mObjects.Register(mPipe.mModel);
    mObjects.Register(mBox);
    for (SPair& flange : mFlanges)
    {
        mObjects.Register(flange.mModel);
        mObjects.Register(flange.mModel2);
    }
    for (auto*& cut : mFlangeCuts)
        mObjects.Register(cut);
    for (SPair& cut : mCuts)
    {
        mObjects.Register(cut.mModel);
        mObjects.Register(cut.mModel2);
    }
    for (SBolt& bolt : mBolts)
    {
        mObjects.Register(bolt.mModel);
        mObjects.Register(bolt.mBolt3D);
        mObjects.Register(bolt.mPick);
    }
    for (SHole& hole : mHoles)
        mObjects.Register(hole.mPick);
    mObjects.Register(mButtons);
    SetName(L"MiniGame20");
}

CMiniGame20::~CMiniGame20()
{
    CMiniGame20::Release(0);
}

// Init calls this before it loads anything, so the light has to be created after it. The global
// camera is set back to projection type 0, the one OrthoCamera uses, since it outlives the
// mini-game.
int CMiniGame20::Release(int /*flags*/)
{
    mObjects.ReleaseAll();
    // These point into the form that has just been released, so they must not be kept.
    mRotateLeft = mRotateRight = nullptr;
    if (gCamera)
    {
        gCamera->SetProjectionType(0);
        gCamera->Update(0.0f);
        LoadCameraTransforms();
    }
    mLight.reset();
    return 0;
}

// The light starts switched off and shines only while Render turns it on through SwitchLights. It
// stands about 8440 units from the origin, inside its range of 10000.
bool CMiniGame20::CreateLight()
{
    mLight = std::make_unique<dvkgame::CGameLight>(gGameCore);
    mLight->Init(L"MG20_Light");
    mLight->SetType(1);
    mLight->SetDiffuse(1.0f, 0.9137255f, 0.7294118f, 1.0f);
    mLight->SetAmbient(0.3f, 0.3f, 0.3f, 1.0f);
    mLight->SetSpecular(1.0f, 1.0f, 1.0f, 1.0f);
    mLight->SetPosition({-5000.0f, 5500.0f, 4000.0f});
    mLight->SetRange(10000.0f);
    mLight->SetAttenuation(1.0f, 0.0f, 0.0f);
    mLight->Enable(false);
    return true;
}

bool CMiniGame20::LoadButtons()
{
    mButtons = new dvkgame::CGUIForm(gGameCore, nullptr);
    if (mButtons->Load(L"Data\\MiniGame\\MG20ButtonsMenu.xml", 3) < 0)
    {
        // The slot goes back to null, so that neither Render nor a later Release meets a deleted
        // form.
        delete mButtons;
        mButtons = nullptr;
        dvkcore::InitError(L"Load ButtonsMenu");
        dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
        dvkcore::AddDebugError();
        return false;
    }
    mButtons->AddPosition3D({0.0f, 300.0f, 0.0f});
    mRotateLeft = mButtons->GetChild(L"ButtonRotateLeft");
    mRotateRight = mButtons->GetChild(L"ButtonRotateRight");
    return true;
}

// Returns E_FAIL at the first thing that does not load, before LoadMenu and ResetBoard are
// reached.
int CMiniGame20::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    CreateLight();
    if (!LoadButtons())
        return E_FAIL;
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name, float height, bool in3D)
    {
        if (!LoadGameModel(slot, kModels, name, kSource, __LINE__))
            return false;
        // A negative height means that the model keeps the height from its file; the box and the
        // bolts use this.
        if (height >= 0.0f)
            slot->SetPositionY3D(height);
        if (in3D)
            slot->SetRender2D(0);
        return true;
    };
    auto pick = [this](dvkgame::CTriangleObject3D*& slot, const std::wstring& name)
    { return LoadGamePick(slot, kPicks, name, kSource, __LINE__); };
    for (int j = 0; j < kFrontHoles; ++j)
        if (!pick(mHoles[static_cast<size_t>(j)].mPick, plat::WFormat(L"T_Check_%.2d", j + 1)))
            return E_FAIL;
    if (!model(mSeam, L"Shov", 400.0f, false) || !model(mShade, L"Ten", 340.0f, true) ||
        !model(mBack, L"S_Back", 1.0f, true) || !model(mPipe.mModel, L"Truba", 400.0f, true) ||
        !pick(mBoxArea, L"T_Jashik") || !model(mBox, L"Jashik", -1.0f, false))
        return E_FAIL;
    mBoxArea->SetPositionY3D(900.0f);
    for (int f = 0; f < 2; ++f)
        if (!model(mFlanges[static_cast<size_t>(f)].mModel, plat::WFormat(L"flanec_top_%.2d", f + 1), 400.0f,
                   true) ||
            !model(mFlanges[static_cast<size_t>(f)].mModel2, plat::WFormat(L"flanec_bok_%.2d", f + 1), 400.0f,
                   true))
            return E_FAIL;
    for (int f = 0; f < 2; ++f)
        if (!model(mFlangeCuts[static_cast<size_t>(f)], plat::WFormat(L"Sechenie_game_%.2d", f + 1), 400.0f,
                   false))
            return E_FAIL;
    // Eight models fill four pairs: 01 to 04 become the first halves and 05 to 08 the second. With
    // c at 5, "Sechenie_06" goes to mCuts[1].mModel2.
    for (int c = 0; c < 8; ++c)
    {
        SPair& cut = mCuts[static_cast<size_t>(c % 4)];
        if (!model(c < 4 ? cut.mModel : cut.mModel2, plat::WFormat(L"Sechenie_%.2d", c + 1), 400.0f, true))
            return E_FAIL;
    }
    for (int k = 0; k < kBolts; ++k)
    {
        SBolt& bolt = mBolts[static_cast<size_t>(k)];
        // The index k is the bolt's place on the ring, not its model number; the table translates
        // between them. The flat model, the 3D model and the pick shape share the same number.
        const int number = kBoltModelOf[static_cast<size_t>(k)] + 1;
        if (!model(bolt.mModel, plat::WFormat(L"S_Bolt_%.2d", number), -1.0f, false))
            return E_FAIL;
        bolt.mHome = bolt.mModel->GetPosition3D();
        bolt.mHome.y = 970.0f;
        // The bolt is drawn with the pipe's perspective camera, on the ring or in the hand.
        if (!model(bolt.mBolt3D, plat::WFormat(L"K_Bolt_%.2d", number), -1.0f, true) ||
            !pick(bolt.mPick, plat::WFormat(L"T_Bolt_%.2d", number)))
            return E_FAIL;
    }
    // One depth serves every bolt on the ring. It is read here because RenderBolts later
    // overwrites the model's position.
    mBoltDepth = mBolts[0].mBolt3D->GetPosition3D().z;
    LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml");
    ResetBoard();
    return 0;
}

// Needs the homes that Init read. Setting mMoveProgress to zero also drops a turn that is still
// running.
void CMiniGame20::ResetBoard()
{
    mCarrying = 0;
    for (SBolt& bolt : mBolts)
    {
        bolt.mPosition = bolt.mHome;
        bolt.mRingPos = bolt.mHome;
        bolt.mCarried = bolt.mPlaced = bolt.mHover = 0;
    }
    mScrollBack = mScrollSide = mScrollRun = mScrollSeam = 0.0f;
    for (int j = 0; j < kFrontHoles; ++j)
        mHoles[static_cast<size_t>(j)].mHoleIndex = kStartHoles[static_cast<size_t>(j)];
    mPipe.mAngle = 0.0f;
    mPipe.mMoveProgress = 0.0f;
}

int CMiniGame20::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

// The angle and the shift describe the same step and must agree in sign and size, or the bolts
// would no longer match the holes they are drawn in.
void CMiniGame20::StartTurn(float by, int shift)
{
    if (mPipe.mMoveProgress > 0.0f)
        return; // a press during a turn only sounds
    mPipe.mMoveProgress = 0.01f;
    mPipe.mAngleFrom = mPipe.mAngle;
    mPipe.mAngleTo = mPipe.mAngle + by;
    // The indices change at once, while the pipe takes half a second to follow. Adding kBolts
    // keeps the remainder from going negative: index 0 shifted by -1 becomes kBolts - 1.
    for (SHole& hole : mHoles)
        hole.mHoleIndex = (hole.mHoleIndex + shift + kBolts) % kBolts;
}

void CMiniGame20::HandleRotateButtons()
{
    const std::pair<dvkgame::CGUIBaseObject*, int> buttons[] = {{mRotateLeft, 1}, {mRotateRight, -1}};
    for (const auto& [button, side] : buttons)
    {
        if (!button)
            continue;
        const int event = button->GetEvent();
        // The two event bits are tested separately, so a press and a click reported in the same
        // frame both take effect.
        if (event & dvkgame::kGuiDown)
        {
            StartTurn(float(side) * kStep, side);
            PlayGameSound(L"20_Button_3_down");
        }
        if (event & dvkgame::kGuiClicked)
            PlayGameSound(L"20_Button_3_up");
    }
}

void CMiniGame20::HandleInput()
{
    if (gInputSystem && gInputSystem->IsKey(kKeyF1, 2) && gInputSystem->IsKey(kKeyPageUp, 1))
    {
        // This key pair leaves at most the last bolt to be placed by hand. The carried flags are
        // cleared as well, or a bolt could be carried and placed at once.
        for (int k = 0; k < kBolts - 1; ++k)
            mBolts[static_cast<size_t>(k)].mPlaced = 1;
        mCarrying = 0;
        for (SBolt& bolt : mBolts)
            bolt.mCarried = 0;
    }
    SBolt* carried = nullptr;
    for (int k = 0; k < kBolts && !carried; ++k)
        if (mBolts[static_cast<size_t>(k)].mCarried)
            carried = &mBolts[static_cast<size_t>(k)];
    // A right press takes a carried bolt back and ends the frame's input; with nothing carried the left
    // release of the same frame still counts.
    if (Pressed(1) && carried)
    {
        // Clearing the flag is all it takes to send the bolt back. mPosition stays at the home
        // while the bolt is carried, and RenderBolts draws any bolt that is neither carried nor
        // placed there.
        carried->mCarried = 0;
        mCarrying = 0;
        PlayGameSound(L"20_Fly_1");
        return;
    }
    if (!Released(0))
        return;
    float height = 0.0f;
    if (mCarrying && carried)
    {
        // mRingPos still holds the cursor position of the previous update, since Update moves the
        // carried bolt only after this method has run.
        if (mBoxArea->PickOrthoPointY(carried->mRingPos, height))
        {
            carried->mCarried = 0;
            mCarrying = 0;
            PlayGameSound(L"20_Fly_1");
            return;
        }
        // The bolt's offset in the array is its ring index, which is directly comparable with
        // mHoleIndex.
        const int slot = int(carried - mBolts.data());
        // The pick shapes stay where they are on screen; what changes with a turn is the index of
        // the flange hole behind each of them. During a turn that index is already the one the
        // turn will end on.
        for (SHole& hole : mHoles)
            if (hole.mPick->PickOrthoPointY(carried->mRingPos, height) && hole.mHoleIndex == slot)
            {
                carried->mCarried = 0;
                mCarrying = 0;
                carried->mPlaced = 1;
                PlayGameSound(L"20_ME_Take_1");
                return;
            }
        return; // not its hole: it stays on the cursor
    }
    // mPlaced is tested again because the key pair above may have set it after Update worked out
    // mHover. A placed bolt cannot be taken out.
    for (SBolt& bolt : mBolts)
        if (bolt.mHover && !bolt.mPlaced)
        {
            mCarrying = 1;
            bolt.mCarried = 1;
            PlayGameSound(L"20_ME_Take_1");
            return;
        }
}

// A turn takes about half a second. With dt at 0.1, the progress goes from 0.01 to 1.01 in five
// frames, and the fifth also sets the exact end angle, since the second test is not an else.
// Landing exactly keeps rounding errors from adding up over many turns.
void CMiniGame20::UpdateTurn(float dt)
{
    if (mPipe.mMoveProgress <= 0.0f)
        return;
    if (mPipe.mMoveProgress < 1.0f)
    {
        mPipe.mMoveProgress += 2.0f * dt;
        const float e = EaseInOut(mPipe.mMoveProgress);
        mPipe.mAngle = mPipe.mAngleFrom * (1.0f - e) + mPipe.mAngleTo * e;
    }
    if (mPipe.mMoveProgress >= 1.0f)
    {
        mPipe.mAngle = mPipe.mAngleTo;
        mPipe.mMoveProgress = 0.0f;
    }
}

// Bolt k sits in flange hole k, which turns with the pipe.
void CMiniGame20::PlaceBolts()
{
    // q counts quarter turns. At a quarter turn it is 1, which moves the back and pipe textures by
    // 0.25 and the side texture by 1; a full turn moves the pipe texture by exactly one width. The
    // angle is never wrapped, so the scrolling has no jump.
    const float q = 2.0f * mPipe.mAngle / 3.14159265f;
    mScrollBack = q / 4.0f;
    mScrollSide = q;
    mScrollSeam = 1.3f * q;
    int placed = 0;
    for (int k = 0; k < kBolts; ++k)
    {
        SBolt& bolt = mBolts[static_cast<size_t>(k)];
        if (!bolt.mPlaced)
            continue;
        // A higher k lies one step further back. A left turn adds kStep, which brings bolt k to
        // where bolt k - 1 was, and StartTurn raises that hole's index from k - 1 to k, so drawing
        // and matching agree. The constant adds 1.5 degrees.
        const float a = mPipe.mAngle + 0.02617994f + float(11 - k) * kStep;
        // The ring is a slight ellipse, 378 wide and 390 high in radius, centred at the height of
        // 400 that Init gives the pipe.
        bolt.mRingPos = {378.0f * std::cos(a), 390.0f * std::sin(a) + 400.0f, mBoltDepth};
        ++placed;
    }
    // The win does not wait for a running turn. From the next update on, the test for mEnded in
    // Update keeps this from being reached again.
    if (placed == kBolts && !mEnded)
    {
        mEndTimer = 0.0f;
        mEnded = 1;
        mWon = 1;
    }
}

int CMiniGame20::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    if (mEnded)
        return 0; // nothing else runs once the game has ended
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        mButtons->Update(dt, cursor);
        HandleRotateButtons();
        // Hover is worked out before HandleInput, which takes the bolt that has it set.
        for (SBolt& bolt : mBolts)
        {
            float height = 0.0f;
            bolt.mHover = bolt.mPick && bolt.mPick->PickOrthoPointY(mCursor, height) && !bolt.mPlaced ? 1 : 0;
        }
        HandleInput();
        // Done after the input, so a bolt taken in this frame is already at the cursor when it is
        // drawn. At most one bolt is carried, hence the break.
        for (SBolt& bolt : mBolts)
            if (bolt.mCarried)
            {
                bolt.mRingPos = {mCursor.x, bolt.mPosition.y, mCursor.z};
                break;
            }
        // The angle has to advance before PlaceBolts reads it, or the placed bolts and the
        // scrolling would lag a frame behind the pipe. PlaceBolts also moves a bolt that was put
        // in during this frame from the cursor to its hole.
        UpdateTurn(dt);
        // This offset depends on time alone, one texture width in two seconds, so whatever uses it
        // keeps moving while the pipe stands still.
        mScrollRun += dt / 2.0f;
        PlaceBolts();
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

// Looks down from a height of 1800, tilted 20 degrees towards negative z. The vertical angle is
// three quarters of the horizontal one, in keeping with a 1024 by 768 picture.
void CMiniGame20::PerspectiveCamera()
{
    if (!gCamera)
        return;
    constexpr float kTilt = 0.34906584f; // 20 degrees
    gCamera->SetProjectionType(1);
    gCamera->SetFovX(45.0f);
    gCamera->SetFovY(33.75f);
    gCamera->SetPosition({0.0f, 1800.0f, 400.0f});
    gCamera->SetDirection({0.0f, -std::cos(kTilt), -std::sin(kTilt)}, {0.0f, 0.0f, 1.0f});
    gCamera->Update(0.0f);
    LoadCameraTransforms();
}

// Sets every value again because PerspectiveCamera changes the same global camera. It looks
// straight down from 2110 with a far distance of 2110, so the view reaches to height 0. The width
// grows with the wide-screen factor while the height stays at 768.
void CMiniGame20::OrthoCamera()
{
    if (!gCamera)
        return;
    gCamera->SetProjectionType(0);
    gCamera->SetFovX((gRenderSystem ? gRenderSystem->GetWideKoef() : 1.0f) * 1024.0f);
    gCamera->SetFovY(768.0f);
    gCamera->SetFarDist(2110.0f);
    gCamera->SetNearDist(0.1f);
    gCamera->SetPosition({0.0f, 2110.0f, 0.0f});
    gCamera->SetDirection({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    gCamera->Update(0.0f);
    if (!gRenderSystem)
        return;
    gRenderSystem->Set2DOrthoInfo(1024.0f, 768.0f);
    LoadCameraTransforms();
    gRenderSystem->SetTransformIdentity();
}

// The model with its texture moved by u along its first coordinate: the pipe seems to turn.
void CMiniGame20::RenderScrolled(dvkgame::CStaticObject3D* model, float u)
{
    if (gRenderSystem)
        RenderScrolledTexture(*gRenderSystem, *model, u, 0.0f);
    else
        model->Render();
}

void CMiniGame20::RenderPipe()
{
    // The back is drawn before depth is switched on and before the perspective camera is set, so
    // everything after it covers it. Its texture runs against the pipe's.
    RenderScrolled(mBack, -mScrollBack);
    SetZ(1);
    PerspectiveCamera();
    RenderScrolled(mPipe.mModel, mScrollBack);
    for (SPair& flange : mFlanges)
        RenderScrolled(flange.mModel, mScrollBack);
    for (SPair& flange : mFlanges)
        RenderScrolled(flange.mModel2, mScrollSide);
    RenderScrolled(mSeam, mScrollSeam);
    for (auto* cut : mFlangeCuts)
        RenderScrolled(cut, mScrollBack);
    for (SPair& cut : mCuts)
        cut.mModel->Render();
    // The second half of each pair scrolls with time, not with the pipe's angle; the first half,
    // drawn just before, stands still.
    for (SPair& cut : mCuts)
        RenderScrolled(cut.mModel2, mScrollRun);
    // The buttons and the box come next and are laid out for the flat camera.
    OrthoCamera();
}

void CMiniGame20::RenderBolts()
{
    // With depth off, the buttons, the box and the loose bolts cover the pipe whatever their
    // heights.
    SetZ(0);
    mButtons->Render();
    mBox->Render();
    for (SBolt& bolt : mBolts)
        if (!bolt.mCarried && !bolt.mPlaced)
        {
            bolt.mModel->SetPosition3D(bolt.mPosition);
            bolt.mModel->Render();
        }
    // The highlight is drawn under the game's own light, and the mini-game's light comes back for
    // the 3D bolts that follow.
    SwitchLights(true, mLight.get());
    for (SBolt& bolt : mBolts)
        if (!bolt.mCarried && !bolt.mPlaced && bolt.mHover)
            bolt.mModel->RenderAsOverlay(1.0f);
    SwitchLights(false, mLight.get());
    PerspectiveCamera();
    SetZ(1);
    const dvkmath::Vec3f pipeAt = mPipe.mModel->GetPosition3D();
    for (SBolt& bolt : mBolts)
        if (bolt.mPlaced)
        {
            // The bolt points away from the pipe's axis.
            bolt.mBolt3D->SetPosition3D(bolt.mRingPos);
            dvkmath::Vec3f up = bolt.mRingPos - pipeAt;
            // The ring lies in the x and y plane, so a difference in depth between bolt and pipe
            // would tilt the bolt out of it.
            up.z = 0.0f;
            bolt.mBolt3D->SetUp3D(up);
            bolt.mBolt3D->Render();
        }
    mShade->Render();
    for (SBolt& bolt : mBolts)
        if (bolt.mCarried)
        {
            // The height of 790 is that of the ring's top, 400 + 390. The carried bolt takes only
            // x and z from the cursor and stands upright until it is placed.
            bolt.mBolt3D->SetPosition3D({bolt.mRingPos.x, 790.0f, bolt.mRingPos.z});
            bolt.mBolt3D->SetUp3D({0.0f, 1.0f, 0.0f});
            bolt.mBolt3D->Render();
        }
}

// Draws nothing while a registered slot is empty, which lets the helpers use their models without
// testing them.
void CMiniGame20::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    SwitchLights(false, mLight.get());
    if (gRenderSystem)
        gRenderSystem->SetRenderState(D3DRS_AMBIENT, kDimAmbient);
    SetZ(0);
    RenderPipe();
    RenderBolts();
    // RenderBolts ends with the perspective camera. Camera, ambient colour and lights are shared
    // with the rest of the game, so all three are put back before RenderBase and the hint are
    // drawn.
    OrthoCamera();
    if (gRenderSystem)
        gRenderSystem->SetRenderState(D3DRS_AMBIENT, 0xffffffffu);
    SwitchLights(true, mLight.get());
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
