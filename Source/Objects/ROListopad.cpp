// The falling leaves.
#include "Objects/ROListopad.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Drifts a fixed number of leaves across a 1024 by 768 area in the XZ plane, each swinging and
// tilting on its way. Loading from XML reads the motion settings, loads up to kMaxModels leaf
// models and spawns the leaves; Update moves each leaf and respawns it when its life runs out, and
// Render draws it. Leaves do not own their models: many share one, so Render sets the model's pose
// anew before each draw. Without models, Update and Render do nothing.
constexpr const wchar_t* kSource = L".\\Source\\Objects\\ROListopad";
}

CROListopad::CROListopad(dvkgame::CGameCore* core) : CBaseGeometryObject(nullptr, nullptr), mGameCore(core) {}

CROListopad::~CROListopad()
{
    CROListopad::Release(0);
}

int CROListopad::Release(int)
{
    for (auto& model : mModels)
        model.reset();
    mModelCount = 0;
    // Leaves hold raw pointers into mModels, so they must go together with the models.
    mLeaves.clear();
    return 0;
}

int CROListopad::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    Release(0);
    mModelCount = 0;
    mNum = 100;
    dvkcore::ReadLimited(props, "Num", mNum, std::numeric_limits<int>::min(), kMaxLeaves, kSource, __LINE__);
    if (mNum > 0)
        mLeaves.assign(size_t(mNum), SLeaf{});
    ReadAttributeUpper(props, "Scale", mScale);
    ReadAttributeUpper(props, "AddScale", mAddScale);
    ReadAttributeUpper(props, "R", mR);
    ReadAttributeUpper(props, "AddR", mAddR);
    ReadAttributeUpper(props, "Margin", mMargin);
    ReadAttributeUpper(props, "Razmah", mRazmah);
    ReadAttributeUpper(props, "Rot3D", mRot3D);
    float vx = 0.0f, vy = -100.0f, spread = 1.0f;
    ReadAttributeUpper(props, "vx", vx);
    ReadAttributeUpper(props, "vy", vy);
    ReadAttributeUpper(props, "dAngle", spread);
    // The attribute vy becomes the Z component, as the fall lies in the XZ plane. The two vectors
    // are this velocity turned by half of dAngle either way, and Spawn mixes them to give each
    // leaf its own heading.
    mVPlus = mVMinus = {vx, 0.0f, vy};
    Vec3RotateY(mVPlus, spread / 2.0f);
    Vec3RotateY(mVMinus, -spread / 2.0f);
    std::wstring file;
    if (!ReadAttributeUpper(props, "File", file))
        file = modelFile;
    if (file.empty())
        return E_FAIL;
    for (int n = 1; n <= kMaxModels; ++n)
    {
        std::wstring name;
        // Appended, not "M" + ...: GCC 12's optimiser takes that insert for an overlapping copy.
        std::string key = "M";
        key += std::to_string(n);
        // The first missing key ends the series: with M1 and M3 but no M2, one model is loaded.
        if (!ReadAttributeUpper(props, key.c_str(), name))
            break;
        auto model = std::make_unique<dvkgame::CStaticObject3D>(mGameCore);
        if (!model->LoadModel(file, name, flags | 8, 0))
        {
            dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__,
                            L"ROListopad failed load model %s", name.c_str());
            return E_FAIL;
        }
        model->SetRender2D(0);
        mModels[size_t(mModelCount++)] = std::move(model);
    }
    // Spawn takes a remainder by mModelCount, so it must not run with no models.
    if (mModelCount > 0)
        for (SLeaf& leaf : mLeaves)
            Spawn(leaf, true);
    return 0;
}

// Gives a leaf a new size, model, swing, velocity and entry point. A random start puts it part of
// the way through its flight, so the first leaves do not enter all at once.
void CROListopad::Spawn(SLeaf& leaf, bool randomStart)
{
    leaf.mScale = mScale + mAddScale * RandomFloat() * RandomFloat();
    leaf.mModel = mModels[size_t(crt::rand() % mModelCount)].get();
    leaf.mRadius = (mR + mAddR * RandomFloat()) * leaf.mScale;
    leaf.mAmplitude = mRazmah + 0.2f * RandomFloat();
    leaf.mTiltAmplitude = RandomFloat() + 0.5f;
    const float sign = crt::rand() % 2 == 0 ? -1.0f : 1.0f;
    leaf.mSwingSpeed = sign * 2.0f * RandomFloat();
    const float r = RandomFloat();
    leaf.mVelocity = mVMinus * r + mVPlus * (1.0f - r);
    const float ax = std::fabs(leaf.mVelocity.x), az = std::fabs(leaf.mVelocity.z);
    // A leaf without velocity never leaves: its life is infinite.
    if (az < ax)
        leaf.mLife = std::fabs((2.0f * mMargin + 1024.0f) / leaf.mVelocity.x);
    else
        leaf.mLife = az > 0.0f ? std::fabs((2.0f * mMargin + 768.0f) / leaf.mVelocity.z)
                               : std::numeric_limits<float>::infinity();
    // Without any velocity every leaf takes the side entry.
    const float k = ax + az > 0.0f ? ax / (ax + az) : 1.0f;
    // The entry edge follows the heading: velocity (30, 0, -90) gives k = 0.25, so a draw above
    // 0.25 enters over the Z edge and any other from the side.
    if (RandomFloat() > k)
        leaf.mStart = {(0.5f - RandomFloat()) * 1024.0f, 0.0f, mMargin + 384.0f + mR};
    else
        leaf.mStart = {mMargin + 512.0f, 0.0f, (0.5f - RandomFloat()) * 768.0f + mR};
    // Starts are built for movement towards negative Z and X; a positive component mirrors the
    // start, so the leaf still enters from the edge it is moving away from.
    if (leaf.mVelocity.z > 0.0f)
        leaf.mStart.z = -leaf.mStart.z;
    if (leaf.mVelocity.x > 0.0f)
        leaf.mStart.x = -leaf.mStart.x;
    // An infinite life cannot be multiplied into a usable time, so such a leaf starts at 0.
    leaf.mTime = randomStart && std::isfinite(leaf.mLife) ? leaf.mLife * RandomFloat() : 0.0f;
    leaf.mPosition = leaf.mStart;
}

int CROListopad::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (mModelCount == 0)
        return 0;
    for (SLeaf& leaf : mLeaves)
    {
        if (leaf.mLife > leaf.mTime)
        {
            leaf.mTime += seconds;
            const float w = std::sin(leaf.mTime * leaf.mSwingSpeed);
            leaf.mTilt = w * leaf.mTiltAmplitude;
            const float theta = w * leaf.mAmplitude;
            // The position is worked out from the start and the total time, not added up step by
            // step, so rounding errors do not build up. The swing follows a circular arc of radius
            // mRadius and adds nothing when theta is 0.
            leaf.mPosition = leaf.mStart + leaf.mVelocity * leaf.mTime +
                             dvkmath::Vec3f{std::sin(theta), 0.0f, 1.0f - std::cos(theta)} * leaf.mRadius;
        }
        else
            Spawn(leaf, false);
    }
    return 0;
}

void CROListopad::Render()
{
    if (mModelCount == 0)
        return;
    const dvkmath::Vec3f origin{mOwnLocation.m[3][0], mOwnLocation.m[3][1], mOwnLocation.m[3][2]};
    for (SLeaf& leaf : mLeaves)
    {
        // Skips a leaf whose life ran out in the last Update; it is respawned in the next one.
        if (!(leaf.mLife > leaf.mTime) || !leaf.mModel)
            continue;
        // With mRot3D at 0, e is 0 and the matrix below is a plain turn about Y by the tilt; other
        // values add a second tilt in proportion.
        const float a = leaf.mTilt, e = mRot3D * a;
        dvkmath::Mat4f o = dvkmath::Mat4f::Identity();
        o.m[0][0] = std::cos(a);
        o.m[0][2] = std::sin(a);
        o.m[1][1] = std::cos(e);
        o.m[1][2] = std::sin(e);
        o.m[2][0] = -std::sin(a);
        o.m[2][2] = std::cos(e) * std::cos(a);
        leaf.mModel->SetOrientationMatrix3D(o);
        leaf.mModel->SetScale(leaf.mScale / 2.0f, leaf.mScale / 2.0f, leaf.mScale / 2.0f);
        leaf.mModel->SetPosition3D(origin + leaf.mPosition);
        leaf.mModel->Render();
    }
}

void CROListopad::SetAlpha(float alpha)
{
    mObjectAlpha = alpha;
    // Alpha is set on the shared models, so it applies to the leaves as a whole and not one by
    // one.
    for (int i = 0; i < mModelCount; ++i)
        mModels[size_t(i)]->SetAlpha(alpha);
}

void CROListopad::SetWorldMatrix3D(const dvkmath::Mat4f& world)
{
    for (int i = 0; i < mModelCount; ++i)
        mModels[size_t(i)]->SetWorldMatrix3D(world);
}

void CROListopad::SetLocationMatrix3D(const dvkmath::Mat4f& location)
{
    // Only stored: Render adds its translation to each leaf's position, and its rotation and scale
    // are not used there.
    mOwnLocation = location;
}

int CROListopad::Load(unsigned long flags)
{
    for (int i = 0; i < mModelCount; ++i)
        mModels[size_t(i)]->Load(flags);
    return 1;
}

int CROListopad::UnLoad(unsigned long flags)
{
    for (int i = 0; i < mModelCount; ++i)
        mModels[size_t(i)]->UnLoad(flags);
    return 1;
}
