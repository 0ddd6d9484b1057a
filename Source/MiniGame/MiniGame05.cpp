// Mini-game 05, the sorting tags.
#include "MiniGame/MiniGame05.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <numbers>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame05";
constexpr const wchar_t* kModels = L"minigame_Birki.DVKM";
constexpr const wchar_t* kPicks = L"minigame_Birki.DVKT";
constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// One row per material: the name used for the big tags and the box, the lower-case form used for
// the small tags, the sound of a correct drop, and the numbers of the pick shapes. The pick
// numbers 1 to 12 each occur once, so no two tags share a shape.
struct SMaterial
{
    const wchar_t* name;
    const wchar_t* lower;
    const wchar_t* dropSound;
    int picks[3];
};
constexpr SMaterial kMaterialTable[4] = {{L"Derevo", L"derevo", L"mg05_WO_Box", {3, 8, 10}},
                                         {L"Steklo", L"steklo", L"mg05_GL_Put_1", {2, 9, 11}},
                                         {L"Jelezo", L"jelezo", L"mg05_ME_Box", {5, 7, 12}},
                                         {L"Tkan'", L"tkan'", L"mg05_NE_Box", {1, 4, 6}}};
} // namespace

// Only these member slots are registered. The pointers inside mTags are copies of them and must
// not be registered as well.
CMiniGame05::CMiniGame05(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    for (size_t i = 0; i < mTags.size(); ++i)
    {
        mObjects.Register(mBigModels[i]);
        mObjects.Register(mSmallModels[i]);
        mObjects.Register(mPicks[i]);
    }
    for (auto& box : mBoxes)
        mObjects.Register(box);
    SetName(L"MiniGame05");
}

CMiniGame05::~CMiniGame05()
{
    CMiniGame05::Release(0);
}

// The tags hold copies of the pointers that mObjects has just released, so they are cleared here
// too; otherwise the null checks on tag.big and tag.pick would pass on dead objects.
int CMiniGame05::Release(int /*flags*/)
{
    mObjects.ReleaseAll();
    for (STag& tag : mTags)
    {
        tag.big = tag.small = nullptr;
        tag.pick = nullptr;
    }
    return 0;
}

int CMiniGame05::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    if (!LoadGameModel(mBack, kModels, L"Fon", kSource, __LINE__))
        return E_FAIL;
    for (int m = 0; m < kMaterials; ++m)
    {
        const SMaterial& material = kMaterialTable[m];
        for (int t = 0; t < kPerMaterial; ++t)
        {
            // Flattens material and tag into one index. With three tags per material, material 2
            // and tag 1 give 7, which loads Birka_big_Jelezo_02, Birka_small_jelezo_02 and
            // Birka_07_T.
            const size_t i = size_t(m * kPerMaterial + t);
            if (!LoadGameModel(mBigModels[i], kModels,
                               plat::WFormat(L"Birka_big_%s_%.2d", material.name, t + 1), kSource,
                               __LINE__) ||
                !LoadGameModel(mSmallModels[i], kModels,
                               plat::WFormat(L"Birka_small_%s_%.2d", material.lower, t + 1), kSource,
                               __LINE__) ||
                !LoadGamePick(mPicks[i], kPicks, plat::WFormat(L"Birka_%.2d_T", material.picks[t]), kSource,
                              __LINE__))
                return E_FAIL;
            // The place the big tag has in the model file becomes its home, to which Start and a
            // failed drop return it. The tag starts in state 0, resting.
            mTags[i] = {0,   mBigModels[i]->GetPosition3D(), {}, mBigModels[i], mSmallModels[i], mPicks[i],
                        0.0f};
        }
        if (!LoadGamePick(mBoxes[size_t(m)], kPicks, plat::WFormat(L"Yaschik_%s_T", material.name), kSource,
                          __LINE__))
            return E_FAIL;
    }
    return LoadMenu(L"Data\\MiniGame\\MGButtons_4.xml") < 0 ? E_FAIL : 0;
}

int CMiniGame05::Start()
{
    CBaseMiniGame::Start();
    mEndTime = 0.0f;
    mStarted = 1;
    mEnd = 0;
    mHeldMaterial = -1;
    for (STag& tag : mTags)
    {
        // States: 0 rests at home and can be taken, -1 flies back after a wrong drop, 1 fades into
        // its box, 2 is sorted and no longer drawn. A carried tag stays in state 0 and is known
        // only by mHeldMaterial and mHeldTag.
        tag.state = 0;
        if (!tag.big)
            continue;
        tag.big->SetPosition3D(tag.home);
        tag.big->SetAngleAxisY(0.0f);
        // Undoes the fade that a sorted tag went through in an earlier round.
        tag.big->GetMesh().SetAlphaAll(1.0f);
    }
    mBoxCounts.fill(0);
    return 0;
}

// With nothing held a click takes the tag under the cursor; with a tag in hand it drops it, into
// the box or back home. Either way progress is zeroed, as Update runs the animation from it.
void CMiniGame05::Click()
{
    if (mHeldMaterial < 0)
    {
        int foundMaterial = -1, foundTag = 0;
        for (int m = 0; m < kMaterials; ++m)
            for (int t = 0; t < kPerMaterial; ++t)
            {
                const STag& tag = TagAt(m, t);
                float height = 0.0f;
                // Only resting tags can be taken, so one that is flying home or fading away cannot
                // be caught.
                if (tag.state == 0 && tag.pick && tag.big && tag.pick->PickOrthoPointY(mCursor, height))
                {
                    foundMaterial = m;
                    foundTag = t;
                    // Leaves only the inner loop: within a material the first hit counts, but a
                    // hit in a later material replaces it.
                    break;
                }
            }
        if (foundMaterial < 0)
            return;
        mHeldMaterial = foundMaterial;
        mHeldTag = foundTag;
        STag& tag = TagAt(mHeldMaterial, mHeldTag);
        // Keeps the grip point and raises the tag by 61 while it is carried.
        mGrabOffset = tag.big->GetPosition3D() - mCursor + dvkmath::Vec3f{0.0f, 61.0f, 0.0f};
        tag.progress = 0.0f;
        PlayGameSound(L"mg05_PA_Take_1");
        return;
    }
    STag& tag = TagAt(mHeldMaterial, mHeldTag);
    // Only the box of the tag's own material is tested, so a drop on a wrong box is treated like a
    // drop on empty ground.
    dvkgame::CTriangleObject3D* box = mBoxes[size_t(mHeldMaterial)];
    float height = 0.0f;
    tag.progress = 0.0f;
    // The tested point is where the tag is being carried, not the cursor itself.
    if (box && box->PickOrthoPointY(mCursor + mGrabOffset, height))
    {
        tag.state = 1;
        PlayGameSound(kMaterialTable[mHeldMaterial].dropSound);
    }
    else
    {
        tag.state = -1;
        // The flight home starts from where the tag was last placed, so it does not jump.
        tag.flightStart = tag.big->GetPosition3D();
        PlayGameSound(L"mg05_Fly_1");
    }
    // Cleared last, because the lines above still use it to look up the sound.
    mHeldMaterial = -1;
}

// Takes the input first, then carries the held tag, then advances the tags that are flying or
// fading. Once mEnd is set, only the end timer runs.
int CMiniGame05::Update(float dt, dvkgame::CMouseCursor* cursor)
{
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
    // mEnd is looked at again, since the base update and the buttons have run after the test at
    // the top.
    if (input && !mEnd && Pressed(0))
        Click();
    // Runs after Click, so a tag just taken is lifted in the same frame and a tag just dropped no
    // longer follows the cursor.
    if (mHeldMaterial >= 0)
        TagAt(mHeldMaterial, mHeldTag).big->SetPosition3D(mCursor + mGrabOffset);
    for (int m = 0; m < kMaterials; ++m)
        for (int t = 0; t < kPerMaterial; ++t)
        {
            STag& tag = TagAt(m, t);
            if (!tag.big || (tag.state != -1 && tag.state != 1))
                continue;
            // Both animations last a third of a second, because progress reaches 1 at 3 per
            // second.
            tag.progress += 3.0f * dt;
            const float p = tag.progress;
            if (tag.state == -1)
            {
                if (p < 1.0f)
                {
                    // A straight line home, raised by 5 on the way. The single full turn ends at
                    // the angle it began with, so setting the angle to 0 on arrival is not
                    // visible.
                    tag.big->SetPosition3D(tag.home * p + tag.flightStart * (1.0f - p) +
                                           dvkmath::Vec3f{0, 5, 0});
                    tag.big->SetAngleAxisY(kTurn * p);
                }
                else
                {
                    tag.state = 0;
                    tag.big->SetPosition3D(tag.home);
                    tag.big->SetAngleAxisY(0.0f);
                }
                continue;
            }
            if (p < 1.0f)
            {
                tag.big->SetAngleAxisY(kTurn * p);
                tag.big->GetMesh().SetAlphaAll(1.0f - p);
                continue;
            }
            tag.state = 2;
            // A tag counts only when its fade is over, and state 2 keeps it from being counted
            // twice. The game is won when every box holds its full number.
            ++mBoxCounts[size_t(m)];
            if (std::all_of(mBoxCounts.begin(), mBoxCounts.end(), [](int n) { return n == kPerMaterial; }))
                mEnd = mWon = 1;
        }
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

void CMiniGame05::Render()
{
    if (mAlphaEkran2)
        mAlphaEkran2->Render();
    if (mBack)
        mBack->Render();
    // Only the number of sorted tags matters here, not which ones: after one correct drop the
    // first small tag of that material appears, even if the third big one was dropped.
    for (int m = 0; m < kMaterials; ++m)
        for (int t = 0; t < mBoxCounts[size_t(m)]; ++t)
            if (TagAt(m, t).small)
                TagAt(m, t).small->Render();
    auto held = [this](int m, int t) { return m == mHeldMaterial && t == mHeldTag; };
    // The second pass puts tags flying home above the resting ones. Sorted tags fail both tests,
    // and the held one is left for later.
    for (int pass = 0; pass < 2; ++pass)
        for (int m = 0; m < kMaterials; ++m)
            for (int t = 0; t < kPerMaterial; ++t)
            {
                const STag& tag = TagAt(m, t);
                const bool drawn =
                    pass == 0 ? (tag.state == 0 || tag.state == 1) : (tag.state == -1 || tag.state == 1);
                if (drawn && tag.big && !held(m, t))
                    tag.big->Render();
            }
    RenderBase();
    // Drawn after the base so that the carried tag lies over everything drawn so far.
    if (mHeldMaterial >= 0)
        TagAt(mHeldMaterial, mHeldTag).big->Render();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
