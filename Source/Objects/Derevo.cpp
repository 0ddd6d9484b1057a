// The swaying tree: structure, loading, drawing and the wind and branch dynamics.
#include "Objects/Derevo.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\Objects\\Derevo";
constexpr float kPi = 3.14159265358979f;

// The offset sits in the fourth row, so points are row vectors and a product A * B applies A
// first. The matrix chains below read from left to right for that reason.
dvkmath::Mat4f Translation(const dvkmath::Vec3f& t)
{
    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

dvkmath::Vec3f TranslationOf(const dvkmath::Mat4f& m)
{
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// Clearing first means an element without a Dir child yields the zero vector, which makes every
// dot product with it zero and so switches that force off. The vector isn't normalised, so its
// length scales the force.
void ReadDir(const TiXmlElement* element, dvkmath::Vec3f& dir)
{
    dir = {};
    if (const TiXmlElement* d = FirstChildElementUpper(element, "Dir"))
    {
        ReadAttributeUpper(d, "x", dir.x);
        ReadAttributeUpper(d, "y", dir.y);
        ReadAttributeUpper(d, "z", dir.z);
    }
}

// A Veter pair: a Min below 0 becomes 0; a Max below 0 or below its Min becomes the Min.
void Pair(const TiXmlElement* e, const char* lo, const char* hi, float& min, float& max, bool& random)
{
    ReadAttributeUpper(e, lo, min);
    ReadAttributeUpper(e, hi, max);
    min = std::max(min, 0.0f);
    if (max < 0.0f || max < min)
        max = min;
    // Equal bounds need no draw. A Min of 2 with a Max of 1 ends as 2 and 2 with the flag off,
    // while 1 and 3 leave it on.
    random = max != min;
}

float Draw(float min, float max, bool random)
{
    return random ? min + RandomFloat() * (max - min) : min;
}

dvkmath::Vec3f TurnBy(const dvkmath::Vec3f& v, const dvkmath::Mat4f& m)
{
    return m.TransformVector(v);
}
} // namespace

// Builds the adjugate from 3x3 cofactors and divides it by the determinant. Reading the elements
// as one flat array suits row and column order alike, since the inverse of a transpose is the
// transpose of the inverse.
dvkmath::Mat4f Mat4Inverse(const dvkmath::Mat4f& mat)
{
    const float* a = &mat.m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first four elements, reusing the cofactors already computed for them.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0.0f)
        return dvkmath::Mat4f::Identity();
    dvkmath::Mat4f out;
    for (int i = 0; i < 16; ++i)
        (&out.m[0][0])[i] = inv[i] / det;
    return out;
}

// A null core is accepted: the render system then stays null, the XML Load fails its opening check
// and Render draws nothing.
CDerevo::CDerevo(dvkgame::CGameCore* core)
    : CBaseGeometryObject(core, nullptr), mRenderSystem(core ? core->GetRender() : nullptr)
{
}

CDerevo::~CDerevo()
{
    CDerevo::Release(0);
}

// Returns the tree to its unloaded state, and the XML Load starts with it so that nothing of an
// earlier tree survives. The draw list holds bare pointers into the roots, so both must be emptied
// together.
int CDerevo::Release(int flags)
{
    mWind = {};
    mPullValue = 0.0f;
    mPullDir = {};
    mKoefSopr = 0.0f;
    for (SDerevoRoot& root : mRoots)
        ReleaseBranch(root.mBranch, flags);
    mRoots.clear();
    mDrawList.clear();
    return CBaseGeometryObject::Release(flags);
}

void CDerevo::ReadWind(const TiXmlElement* veter)
{
    SDerevoWind& w = mWind;
    Pair(veter, "MinDTime", "MaxDTime", w.mMinDTime, w.mMaxDTime, w.mRandDTime);
    Pair(veter, "MinTimeSila", "MaxTimeSila", w.mMinTimeSila, w.mMaxTimeSila, w.mRandTimeSila);
    Pair(veter, "MinSila", "MaxSila", w.mMinSila, w.mMaxSila, w.mRandSila);
    ReadAttributeUpper(veter, "ValueReverse", w.mValueReverse);
    ReadDir(veter, w.mDir);
}

// A failed opening check returns E_FAIL with the old tree already gone. After that, a root that
// can't be loaded is logged and skipped while the others go on, so a return of 0 doesn't promise
// that any root exists.
int CDerevo::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    Release(0);
    if (!EffectLoadReady(kSource, mRenderSystem, props))
        return E_FAIL;
    const std::wstring file = EffectModelFile(props, modelFile);
    ReadAttributeUpper(props, "KoefSopr", mKoefSopr);
    mWind = {};
    mPullValue = 0.0f;
    mPullDir = {};
    if (const TiXmlElement* veter = FirstChildElementUpper(props, "Veter"))
        ReadWind(veter);
    if (const TiXmlElement* pull = FirstChildElementUpper(props, "SilaPrit"))
    {
        ReadAttributeUpper(pull, "Value", mPullValue);
        ReadDir(pull, mPullDir);
    }
    if (const TiXmlElement* korni = FirstChildElementUpper(props, "Korni"))
        for (const TiXmlElement* koren = IterateChildrenElementUpper(korni, "Koren", nullptr); koren;
             koren = IterateChildrenElementUpper(korni, "Koren", koren))
        {
            std::wstring name;
            if (!EffectName(koren, "NameModel", name))
            {
                EFFECT_ERROR(kSource, L"No find attribute  NameModel");
                continue;
            }
            SDerevoRoot root;
            // The root's NameModel serves twice: here for the transform that anchors the whole
            // tree, and again in LoadBranch for the mesh.
            if (mRenderSystem->GetMatrixTransform(root.mTransform, file.c_str(), name.c_str()) < 0)
            {
                EFFECT_ERROR(kSource, L"LoadDerevo. Load koren transform file = %s model = %s", file.c_str(),
                             name.c_str());
                continue;
            }
            // The root enters the list before its branch is loaded, so the subtree is built at its
            // final address and needs no move afterwards. A failed load takes it out again.
            mRoots.push_back(std::move(root));
            SDerevoRoot& kept = mRoots.back();
            if (!LoadBranch(file, kept.mBranch, koren, TranslationOf(kept.mTransform), nullptr, flags))
                mRoots.pop_back();
        }
    // The draw order compares heights stored in mDraw, so the matrices must be computed before the
    // list is built.
    UpdateMatrices();
    BuildRenderOrder();
    return 0;
}

// Fills one branch and then its children recursively. Both failures come before any child is read,
// so false means the caller must drop this branch; a failing child is dropped here and doesn't
// fail its parent.
bool CDerevo::LoadBranch(const std::wstring& file, SDerevoBranch& b, const TiXmlElement* element,
                         const dvkmath::Vec3f& pivot, const dvkmath::Mat4f* parent, unsigned long flags)
{
    std::wstring name;
    if (!EffectName(element, "NameModel", name))
    {
        EFFECT_ERROR(kSource, L"No find attribute  NameModel");
        return false;
    }
    if (mRenderSystem->LoadMesh(file.c_str(), b.mMesh, name.c_str(), flags, 0) < 0)
    {
        EFFECT_ERROR(kSource, L"LoadDerevo. Load model file = %s model = %s", file.c_str(), name.c_str());
        return false;
    }
    b.mName = name;
    ReadAttributeUpper(element, "KoefUprugosti", b.mKoefUprugosti);
    ReadAttributeUpper(element, "SilaUprugosti", b.mSilaUprugosti);
    ReadAttributeUpper(element, "NapravlDir", b.mNapravlDir);
    ReadAttributeUpper(element, "NapravlRight", b.mNapravlRight);
    const dvkmath::Vec3f position = TranslationOf(b.mMesh.GetTransform());
    // Only the difference between the two positions counts. With the parent at z = 2 and this
    // branch at z = 5, mOffset moves by -3 and mParentOffset by +3, which puts the branch 3 units
    // out from its parent's origin.
    b.mOffset = Translation(pivot - position);
    b.mInverseOffset = Mat4Inverse(b.mOffset);
    b.mParentOffset = Mat4Inverse(b.mOffset);
    if (parent)
        b.mParentOffset = b.mParentOffset * *parent;
    b.mRotation = dvkmath::Mat4f::Identity();
    const dvkmath::AABBox3f& box = b.mMesh.GetBox();
    // The farthest reach from the model's own origin, used as the lever arm of the forces. A box
    // from z = -0.2 to z = 3 gives 3; the floor of 0.01 keeps a flat or empty extent from
    // cancelling them.
    b.mLength = std::max(0.01f, std::max(std::fabs(box.min.z), std::fabs(box.max.z)));
    b.mWidth = std::max(0.01f, std::max(std::fabs(box.min.x), std::fabs(box.max.x)));
    b.mA = b.mACur = {1, 0, 0};
    b.mB = b.mBCur = {0, 0, 1};
    b.mSpin = 0.0f;
    b.mForce = b.mForceLeft = b.mForceDuration = 0.0f;
    b.mForceDir = {};
    for (const TiXmlElement* child = IterateChildrenElementUpper(element, "Child", nullptr); child;
         child = IterateChildrenElementUpper(element, "Child", child))
    {
        // The child is created in the list first and loaded in place. Its pivot is this branch's
        // model position, not the pivot this branch was given.
        b.mChildren.emplace_back();
        if (!LoadBranch(file, b.mChildren.back(), child, position, nullptr, flags))
            b.mChildren.pop_back();
    }
    return true;
}

void CDerevo::UpdateMatrices()
{
    for (SDerevoRoot& root : mRoots)
        UpdateBranchMatrix(root.mBranch, root.mTransform);
}

void CDerevo::UpdateBranchMatrix(SDerevoBranch& b, const dvkmath::Mat4f& parent)
{
    // The branch first turns about its own origin, then moves out to its place on the parent, then
    // follows the parent's motion. Another order would swing it about the wrong point.
    const dvkmath::Mat4f local = b.mRotation * b.mParentOffset * parent;
    // The inverse offset and the offset cancel, so mDraw amounts to local * mTemp. Children
    // receive local without mTemp, so the object's own transform enters each branch just once.
    b.mDraw = b.mInverseOffset * (b.mOffset * local) * mTemp;
    for (SDerevoBranch& child : b.mChildren)
        UpdateBranchMatrix(child, local);
}

void CDerevo::BuildRenderOrder()
{
    mDrawList.clear();
    for (SDerevoRoot& root : mRoots)
        InsertDrawOrder(root.mBranch);
}

// Keeps the list sorted by rising height as each branch is inserted. A branch goes before the
// first strictly higher one, so equal heights keep their tree order: with 1 and 3 present, 2 lands
// between them and another 3 at the end.
void CDerevo::InsertDrawOrder(SDerevoBranch& b)
{
    const float y = b.mDraw.m[3][1];
    const auto higher = std::find_if(mDrawList.begin(), mDrawList.end(),
                                     [y](const SDerevoBranch* other) { return other->mDraw.m[3][1] > y; });
    mDrawList.insert(higher, &b);
    for (SDerevoBranch& child : b.mChildren)
        InsertDrawOrder(child);
}

void CDerevo::ListBranchModels(const SDerevoBranch& b, std::vector<std::wstring>& names)
{
    names.push_back(b.mMesh.GetNameModel());
    for (const SDerevoBranch& child : b.mChildren)
        ListBranchModels(child, names);
}

void CDerevo::ReleaseBranch(SDerevoBranch& b, int flags)
{
    (void)flags;
    b.mMesh.Release();
    for (SDerevoBranch& child : b.mChildren)
        ReleaseBranch(child, flags);
}

// Searches depth first, the branch before its children, so the first match in loading order wins
// when several branches share a name.
SDerevoBranch* CDerevo::FindChildBranch(const std::wstring& name, SDerevoBranch& b)
{
    if (b.mName == name)
        return &b;
    for (SDerevoBranch& child : b.mChildren)
        if (SDerevoBranch* found = FindChildBranch(name, child))
            return found;
    return nullptr;
}

SDerevoBranch* CDerevo::FindRootBranch(const std::wstring& name)
{
    for (SDerevoRoot& root : mRoots)
        if (SDerevoBranch* found = FindChildBranch(name, root.mBranch))
            return found;
    return nullptr;
}

void CDerevo::SetBranchAlpha(SDerevoBranch& b, float alpha)
{
    b.mMesh.SetAlphaAll(alpha);
    for (SDerevoBranch& child : b.mChildren)
        SetBranchAlpha(child, alpha);
}

// Appends one name per branch without clearing the vector, so a model used by several branches
// appears several times.
void CDerevo::GetUsedModels(std::vector<std::wstring>& names)
{
    for (const SDerevoRoot& root : mRoots)
        ListBranchModels(root.mBranch, names);
}

// An unknown name gives the identity, which a caller can't tell from a branch that really has that
// matrix.
dvkmath::Mat4f CDerevo::GetBranchMatrix(const std::wstring& name)
{
    const SDerevoBranch* b = FindRootBranch(name);
    return b ? b->mDraw : dvkmath::Mat4f::Identity();
}

// Replaces any force still running on the branch and takes effect at the next UpdateBranch. A
// strength of 0 or less has no effect there. Returns null for an unknown name.
SDerevoBranch* CDerevo::SetBranchForce(const std::wstring& name, const dvkmath::Vec3f& dir, float strength,
                                       float time)
{
    SDerevoBranch* b = FindRootBranch(name);
    if (b)
    {
        b->mForceDir = dir;
        b->mForce = strength;
        b->mForceLeft = b->mForceDuration = time;
    }
    return b;
}

void CDerevo::UpdateWind(float dt)
{
    float f = 0.0f;
    SDerevoWind& w = mWind;
    // All three maxima must be positive for gusts to run; otherwise the wind force stays 0, but
    // the branches are still stepped below for the pull, the timed forces and the spring.
    if (w.mMaxSila > 0.0f && w.mMaxDTime > 0.0f && w.mMaxTimeSila > 0.0f)
    {
        w.mLeft -= dt;
        if (w.mLeft <= 0.0f)
            w.mStrength = 0.0f;
        else
            f = w.mStrength * std::sin(w.mLeft * kPi / w.mDuration);
        w.mElapsed += dt;
        // The interval runs from the start of the previous gust, so one shorter than the gust cuts
        // it off. mNext starts at 0, which brings the first gust on the first step with positive
        // time. A new gust is felt from the following step, since f is already set.
        if (w.mElapsed > w.mNext)
        {
            w.mStrength = Draw(w.mMinSila, w.mMaxSila, w.mRandSila);
            w.mDuration = Draw(w.mMinTimeSila, w.mMaxTimeSila, w.mRandTimeSila);
            w.mLeft = w.mDuration;
            w.mNext = Draw(w.mMinDTime, w.mMaxDTime, w.mRandDTime);
            if (w.mValueReverse > 0.0f && RandomFloat() < w.mValueReverse)
                w.mStrength = -w.mStrength;
            w.mElapsed = 0.0f;
        }
    }
    mLastForce = f;
    for (SDerevoRoot& root : mRoots)
        UpdateBranch(root.mBranch, dt, 0.0f, w.mDir, f);
    // Comes after all branches have moved, so each of them reads axes from the matrices of the
    // previous step.
    UpdateMatrices();
}

// Advances one branch by a time step: sums the turning forces, forms the acceleration, then
// updates turn and spin. parentSpin is the sum over all ancestors, so below spins of 0.5 and 0.2 a
// grandchild receives 0.7.
void CDerevo::UpdateBranch(SDerevoBranch& b, float dt, float parentSpin, const dvkmath::Vec3f& windDir,
                           float windForce)
{
    const dvkmath::Vec3f aw = TurnBy(b.mA, b.mDraw), bw = TurnBy(b.mB, b.mDraw);
    float u = 0.0f, v = 0.0f;
    if (windForce != 0.0f)
    {
        // A force along the branch's x axis acts on its length in z, and one along its z axis acts
        // on its width in x. These are the two parts that turn it about y.
        u = -b.mNapravlDir * dvkmath::Dot(aw, windDir) * windForce * b.mLength;
        v = -b.mNapravlRight * dvkmath::Dot(bw, windDir) * windForce * b.mWidth;
    }
    if (mPullValue > 0.0f)
        u -= mPullValue * b.mNapravlDir * dvkmath::Dot(aw, mPullDir);
    if (b.mForce > 0.0f)
    {
        b.mForceLeft -= dt;
        // Testing the remaining time before the division below also covers a force given zero
        // time, which ends on its first step.
        if (b.mForceLeft <= 0.0f)
            b.mForce = 0.0f;
        else
        {
            // The force grows from 0 to its full strength and then stops at once. With strength 10
            // over 2 seconds it is 2.5 when 1.5 is left and 7.5 when 0.5 is left.
            const float k = b.mForce * (1.0f - b.mForceLeft / b.mForceDuration);
            u -= k * b.mLength * b.mNapravlDir * dvkmath::Dot(aw, b.mForceDir);
            v -= k * b.mWidth * b.mNapravlRight * dvkmath::Dot(bw, b.mForceDir);
        }
    }
    // With the rest axis at (1, 0, 0) this is the x part of the turned z axis, the sine of the
    // turn so far up to sign. It is 0 at rest and largest at a quarter turn.
    const float bend = b.mBCur.x + b.mBCur.y * b.mA.y + b.mBCur.z * b.mA.z;
    const float ku = b.mKoefUprugosti, su = b.mSilaUprugosti;
    // KoefUprugosti both scales the spring term and takes its share of the outside forces: at 0.25
    // a sum of 4 leaves 3, and at the default of 1 nothing is left. Drag grows with length and
    // with the branch's own and inherited spin.
    const float a = u + v -
                    (bend * ku * su + (u + v) * ku + mKoefSopr * b.mLength * b.mSpin +
                     mKoefSopr * b.mLength * parentSpin);
    // Equals the new spin times dt, although mSpin is updated only below. With spin 1,
    // acceleration 2 and dt 0.1, the turn is 0.1 + 0.02 = 0.12, the same as 1.2 * 0.1.
    const float s = b.mSpin * dt + a * dt * dt;
    dvkmath::Mat4f q;
    Mat4RotationY(q, -s);
    // The same small rotation goes into the current axes and mRotation, so the measured bend stays
    // in step with the drawn turn.
    b.mACur = q.TransformVector(b.mACur);
    b.mBCur = q.TransformVector(b.mBCur);
    b.mRotation = b.mRotation * q;
    b.mSpin += a * dt;
    for (SDerevoBranch& child : b.mChildren)
        UpdateBranch(child, dt, parentSpin + b.mSpin, windDir, windForce);
}

int CDerevo::Update(float seconds, dvkgame::CMouseCursor*)
{
    UpdateWind(seconds);
    return 0;
}

// The base call must come first, because the branch matrices multiply in mTemp.
void CDerevo::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    UpdateMatrices();
}

void CDerevo::Render()
{
    if (!mRenderSystem)
        return;
    // Follows the order built at load; swaying doesn't re-sort the list.
    for (SDerevoBranch* b : mDrawList)
    {
        mRenderSystem->SetTransform(D3DTS_WORLD, b->mDraw);
        mRenderSystem->RenderMesh(b->mMesh, 0, 1);
    }
}

// Works on the meshes of the existing tree and reads no XML. Their results are ignored, so it
// returns 1 even for an empty tree.
int CDerevo::Load(unsigned long flags)
{
    for (SDerevoBranch* b : mDrawList)
        b->mMesh.Load(flags);
    return 1;
}

int CDerevo::UnLoad(unsigned long flags)
{
    for (SDerevoBranch* b : mDrawList)
        b->mMesh.UnLoad(flags);
    return 1;
}

// Passes the value straight to the meshes and keeps no copy in the object.
void CDerevo::SetAlpha(float alpha)
{
    for (SDerevoRoot& root : mRoots)
        SetBranchAlpha(root.mBranch, alpha);
}
