// The random animation list.
#include "Objects/ROModelAnimatoinList.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\Objects\\ROModelAnimatoinList";

// A bare file name is looked up among the animation sets.
std::wstring AnimationPath(const std::wstring& file)
{
    // For example "walk" becomes "Data\Animation\walk", while "Sets\walk" already has a separator
    // and is used as it stands.
    return file.find_first_of(L"\\/") == std::wstring::npos ? L"Data\\Animation\\" + file : file;
}
} // namespace

CROModelAnimatoinList::CROModelAnimatoinList(dvkgame::CGameCore* core)
    : CBaseGeometryObject(nullptr, nullptr), mGameCore(core)
{
}

// Defined here because the header only forward-declares the two model classes, and unique_ptr
// needs their full definitions to delete them.
CROModelAnimatoinList::~CROModelAnimatoinList()
{
    CROModelAnimatoinList::Release(0);
}

// Only the models are freed. Names, count and mPlaying keep their values, which is why Load resets
// them itself and Update checks that the playing slot still holds an animation.
int CROModelAnimatoinList::Release(int)
{
    mStill.reset();
    for (auto& animation : mAnimations)
        animation.reset();
    return 0;
}

int CROModelAnimatoinList::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    // Without properties the object is left exactly as it was, since the reset comes after this
    // test.
    if (!props)
        return 0;
    // A second load of the object starts from empty slots: what an earlier load put into a slot whose
    // animation now fails to load, or into the click mode and slot, does not outlive it.
    Release(0);
    for (auto& name : mNames)
        name.clear();
    mT1 = 1.0f;
    mT2 = 2.0f;
    mPlaying = -1;
    mClickMode = 0;
    mClickSlot = 0;
    int smooth = 0;
    ReadAttributeUpper(props, "Smooth", smooth);
    bool placed = false;
    dvkmath::Vec3f position;
    dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr;
    std::wstring name;
    // A Pos element names a model whose place the whole object takes over. Both queries must
    // succeed; otherwise placed stays false and the models keep the locations they got on loading.
    if (const TiXmlElement* pos = FirstChildElementUpper(props, "Pos");
        pos && render && EffectName(pos, "NameModel", name))
    {
        dvkmath::Mat4f matrix;
        dvkmath::AABBox3f box;
        if (render->GetMatrixTransform(matrix, modelFile.c_str(), name.c_str()) >= 0 &&
            render->GetAABBox(box, modelFile.c_str(), name.c_str()) >= 0)
        {
            // Row 3 of the matrix holds the translation.
            position = {matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]};
            placed = true;
        }
    }
    if (const TiXmlElement* model = FirstChildElementUpper(props, "Model"))
    {
        mStill = LoadEffectModel(mGameCore, model, modelFile, flags | 8);
        ReadAttributeUpper(model, "T1", mT1);
        ReadAttributeUpper(model, "T2", mT2);
    }
    mCount = 0;
    for (const TiXmlElement* anim = FirstChildElementUpper(props, "Anim"); anim;
         anim = IterateChildrenElementUpper(props, "Anim", anim))
    {
        if (mCount >= kMaxAnimations)
        {
            dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__,
                            L"More than %d animations, the rest ignored", kMaxAnimations);
            break;
        }
        // The slot is taken before the animation is loaded, so one that fails still uses up its
        // number and leaves a null pointer. Slot numbers therefore follow the order of the Anim
        // elements, and mCount includes the empty slots.
        const size_t slot = size_t(mCount++);
        mNames[slot].clear();
        ReadAttributeUpper(anim, "Name", mNames[slot]);
        std::wstring file;
        if (ReadAttributeUpper(anim, "File", file) && mGameCore && mGameCore->GetAnimModelManager())
            mGameCore->GetAnimModelManager()->LoadAnimations(AnimationPath(file).c_str());
        int click = 0;
        // The last Anim with a nonzero Click wins, as each one overwrites both the mode and the
        // slot.
        if (ReadAttributeUpper(anim, "Click", click) && click != 0)
        {
            mClickMode = click;
            mClickSlot = int(slot);
        }
        auto animation = std::make_unique<dvkgame::CModelAnimation3D>(mGameCore);
        if (!animation->LoadAnimation(mNames[slot], 3, 0))
            continue;
        // Where the file put the animation's first frame.
        animation->SetLocationMatrix3D(animation->GetTransformFirstMesh(mNames[slot]));
        mAnimations[slot] = std::move(animation);
    }
    // Done after the loop so that the position from Pos comes after, and prevails over, the
    // location each animation took from its own first frame.
    if (placed)
    {
        const int render2D = smooth == 0 ? 1 : 0;
        if (mStill)
        {
            mStill->SetPosition3D(position);
            mStill->SetRender2D(render2D);
        }
        for (auto& animation : mAnimations)
            if (animation)
            {
                animation->SetPosition3D(position);
                animation->SetRender2D(render2D);
            }
    }
    return 0;
}

// With T1 = 1 and T2 = 2, a random value of 0.25 gives 1.25 seconds.
float CROModelAnimatoinList::NextInterval() const
{
    return mT1 + (mT2 - mT1) * RandomFloat();
}

int CROModelAnimatoinList::Load(unsigned long flags)
{
    if (mStill)
        return mStill->Load(flags);
    for (auto& animation : mAnimations)
        if (animation)
            animation->Load(flags);
    // The second random factor shortens the first wait, so objects loaded together do not all
    // start moving in step: an interval of 1.6 with a factor of 0.5 waits 0.8 seconds.
    mTimer = NextInterval() * RandomFloat();
    mPlaying = -1;
    return 1;
}

int CROModelAnimatoinList::UnLoad(unsigned long flags)
{
    if (mStill)
        return mStill->UnLoad(flags);
    for (auto& animation : mAnimations)
        if (animation)
            animation->UnLoad(flags);
    return 1;
}

// The range test comes before the cast because the idle value -1 would turn into a huge index.
dvkgame::CModelAnimation3D* CROModelAnimatoinList::GetAnimation(int slot) const
{
    return slot >= 0 && slot < kMaxAnimations ? mAnimations[size_t(slot)].get() : nullptr;
}

const std::wstring& CROModelAnimatoinList::GetAnimationName(int slot) const
{
    // The result is a reference, so the empty name must outlive the call; a local string would
    // leave it dangling.
    static const std::wstring none;
    return slot >= 0 && slot < kMaxAnimations ? mNames[size_t(slot)] : none;
}

// Both the random choice in Update and PlayClickAnim start animations here, so mPlaying never
// names a slot that was empty at the start.
void CROModelAnimatoinList::PlaySlot(int slot)
{
    dvkgame::CModelAnimation3D* animation = GetAnimation(slot);
    // An empty slot would leave the object playing nothing: it stays idle instead.
    mPlaying = animation ? slot : -1;
    if (animation)
        animation->Play(mNames[size_t(slot)], true, false, 0.0f, nullptr, nullptr);
}

// The object is either playing or waiting. The timer counts down only while idle, so the interval
// is the pause after an animation ends, not the distance between two starts. In the call that sees
// the animation finished, mPlaying returns to -1 and the countdown resumes with the next call.
int CROModelAnimatoinList::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (mPlaying >= 0)
    {
        dvkgame::CModelAnimation3D* animation = GetAnimation(mPlaying);
        if (!animation)
        {
            mPlaying = -1;
            return 0;
        }
        animation->Update(seconds, nullptr);
        if (animation->IsState() == dvkgame::CModelAnimation3D::kFinished)
            mPlaying = -1;
        return 0;
    }
    mTimer -= seconds;
    // The count test also protects the remainder below from a division by zero.
    if (!(mTimer < 0.0f) || mCount == 0)
        return 0;
    mTimer = NextInterval();
    int slot = crt::rand() % mCount;
    // In click mode 2 the click animation is kept out of the random choice: with three slots and
    // click slot 1, drawing repeats until it gives 0 or 2. The test for more than one slot is
    // essential, as with a single slot the loop would never end.
    if (mClickMode == 2 && mCount > 1)
        while (slot == mClickSlot)
            slot = crt::rand() % mCount;
    PlaySlot(slot);
    return 0;
}

// A new interval is set first, so a full wait follows the click animation whatever was left of the
// old one. If no Anim was marked, mClickSlot is 0 and the first slot plays.
void CROModelAnimatoinList::PlayClickAnim()
{
    mTimer = NextInterval();
    PlaySlot(mClickSlot);
}

void CROModelAnimatoinList::Render()
{
    if (mPlaying < 0)
    {
        if (mStill)
            mStill->Render();
    }
    else if (dvkgame::CModelAnimation3D* animation = GetAnimation(mPlaying))
        animation->Render();
}

// The alpha goes to all models, not just the visible one, so opacity does not jump when the object
// switches between still model and animation.
void CROModelAnimatoinList::SetAlpha(float alpha)
{
    if (mStill)
        mStill->GetMesh().SetAlphaAll(alpha);
    for (auto& animation : mAnimations)
        if (animation)
            animation->SetAlpha(alpha);
}

// The base class must run first, because the models take over the matrix it updates.
void CROModelAnimatoinList::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    if (mStill)
        mStill->SetWorldMatrix3D(GetTempMatrix3D());
    for (auto& animation : mAnimations)
        if (animation)
            animation->SetWorldMatrix3D(GetTempMatrix3D());
}

void CROModelAnimatoinList::GetUsedModels(std::vector<std::wstring>& names)
{
    names.clear();
    if (mStill)
        names.push_back(mStill->GetMesh().GetNameModel());
}
