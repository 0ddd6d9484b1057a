// The flight along a point set.
#include "Roliki/RAFlySpline.h"

#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GameCore.h>

#include <algorithm>

namespace
{
// Moves a group of models together along a spline built from a mesh file's points. Load collects
// the targets and turns the points into keys over 0 to 1; Update eases the elapsed share of the
// window and puts every target at that one point of the path. A path of fewer than two keys turns
// the movement off in both Update and Reset, while the clock keeps running.
const wchar_t* const kSource = L".\\Source\\Roliki\\RAFlySpline";
}

CRAFlySpline::CRAFlySpline(dvkgame::CGameCore* core, TRolikModelMap* models) : RolikActions(core, models)
{
    mStart = 0.0f;
    mLength = 1.0f;
}

void CRAFlySpline::AddTarget(const TiXmlElement* element)
{
    std::wstring name;
    // An element without a known model is skipped silently, so Load can succeed with no targets at
    // all.
    if (mModels == nullptr || !ReadAttributeUpper(element, "Model", name))
        return;
    auto found = mModels->find(name);
    if (found == mModels->end() || found->second == nullptr)
        return;
    found->second->SetRender2D(0);
    mTargets.push_back(found->second);
}

void CRAFlySpline::LoadPath(const std::wstring& file, const std::wstring& pointSet)
{
    dvkcore::CRenderSystem* render = mCore != nullptr ? mCore->GetRender() : nullptr;
    dvkcore::CMeshPoint points;
    if (render == nullptr || render->LoadMesh(file.c_str(), points, pointSet.c_str(), 0xfffffff, 0) < 0)
    {
        ROLIK_LOG(Info, kSource, L"%s load points failed", pointSet.c_str());
        return;
    }
    const int n = points.GetCountPoint();
    // A single point would make n - 1 zero in the key time below, so the path stays empty instead.
    if (n <= 1)
        return;
    for (int i = 0; i < n; ++i)
    {
        dvkmath::Vec3f p = points.GetPoint(i, true);
        // Points below the ground plane are lifted to height 0, which also keeps the scale derived
        // from the height from changing sign.
        p.y = std::max(p.y, 0.0f);
        // Keys are spaced evenly by index, not by distance: five points get 0, 0.25, 0.5, 0.75 and
        // 1, so widely spaced points are flown faster.
        const float t = float(i) / float(n - 1);
        mPath.AddKey(p, t, true);
        if (mScaleZ)
        {
            // A uniform scale from the height: with a coefficient of 0.01, a point at height 50
            // gives 0.5.
            const float s = mScaleCoeff * p.y;
            mScaleCurve.AddKey({s, s, s}, t, true);
        }
    }
}

int CRAFlySpline::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    // Init empties only the targets; without these calls a second Load would add its keys to the
    // old path.
    mPath.Clear();
    mScaleCurve.Clear();
    AddTarget(element);
    for (const TiXmlElement* extra = IterateChildrenElementUpper(element, "Extra", nullptr); extra != nullptr;
         extra = IterateChildrenElementUpper(element, "Extra", extra))
        AddTarget(extra);
    ReadAttributeUpper(element, "ScaleCoeff", mScaleCoeff);
    int flag = 0;
    // A missing attribute gives false before flag is looked at, so a value left by an earlier read
    // can't leak in. ScaleZ and ScaleCoeff must be read before LoadPath, which uses both.
    mAddPos = ReadAttributeUpper(element, "AddPos", flag) && flag == 1;
    mScaleZ = ReadAttributeUpper(element, "ScaleZ", flag) && flag == 1;
    ReadAttributeUpper(element, "Easing", mEasing);
    ReadAttributeUpper(element, "easingParam", mEasingParam);
    std::wstring file, pointSet;
    if (ReadAttributeUpper(element, "SplineFilePath", file) &&
        ReadAttributeUpper(element, "SplinePos", pointSet))
        LoadPath(file, pointSet);
    mScaleCurve.AddKey({1.0f, 1.0f, 1.0f}, 0.0f, true);
    // Without a path the models keep their own places.
    if (mPath.mPoints.size() < 2)
        ROLIK_LOG(Warning, kSource, L"fly spline %s has fewer than two points", pointSet.c_str());
    ReadTiming(element);
    return 0;
}

int CRAFlySpline::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mElapsed += dt;
    if (!InWindow(dt) || mPath.mPoints.size() < 2)
        return 0;
    // A zero length goes straight to the end of the path instead of dividing by zero.
    const float p = mLength > 0.0f ? (mElapsed - mStart) / mLength : 1.0f;
    const float q = EaseByCode(mEasing, p, mEasingParam);
    const dvkmath::Vec3f point = mPath.GetPoint(q);
    for (dvkgame::CBaseGeometryObject* model : mTargets)
    {
        if (mAddPos)
            model->AddPosition3D(point);
        else
            model->SetPosition3D(point);
        model->SetAngleAxisY(0.0f);
        if (mScaleZ && mScaleCurve.mPoints.size() >= 2)
            model->SetScale(mScaleCurve.GetPoint(q));
    }
    return 0;
}

int CRAFlySpline::Reset()
{
    // Models with mAddPos take path points as additions, not as places, so they are not put at the
    // path's start.
    if (mPath.mPoints.size() >= 2)
        for (dvkgame::CBaseGeometryObject* model : mTargets)
            if (!mAddPos)
            {
                model->SetPosition3D(mPath.GetPoint(0.0f));
                model->SetAngleAxisY(0.0f);
            }
    mElapsed = 0.0f;
    return 0;
}
