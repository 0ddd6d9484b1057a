// Motions outside the strip cells: the staging grid of arriving push items, the held item's return
// flights and bursts, and the flights of found pieces along their key-framed paths.
#include "Interface/GamePanel.h"
#include "Utilities.h"

#include <dvkgame/ParticleSystem.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kBaseDepth = 150.0f;
constexpr float kFlightSpeed = 500.0f;
constexpr float kArcCap = 200.0f;
constexpr float kPieceSpeed = 300.0f;

float Lerp(float a, float b, float s)
{
    return (1.0f - s) * a + s * b;
}

// Distance in the screen plane (x and z).
float PlaneDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

dvkmath::Vec3f Plane(const dvkmath::Vec3f& v)
{
    return {v.x, 0.0f, v.z};
}

} // namespace

// ---------------------------------------------------------------- staging grid

int CGamePanel::UpdateStagingCells(float dt)
{
    float delay = 0.0f;
    int moving = 0;
    for (size_t g = 0; g < mStagingCells.size(); ++g)
    {
        SPanelCell& cell = mStagingCells[g];
        dvkmath::Mat4f& m = cell.mMatrix;
        const auto advance = [&](bool alongX, int arrived)
        {
            cell.mPhase += 3.0f * dt;
            ++moving;
            if (cell.mPhase <= 0.0f)
                return;
            float s = 1.0f;
            if (cell.mPhase > kHalfPi)
                cell.mState = arrived, cell.mPhase = 0.0f;
            else
                s = std::sin(cell.mPhase);
            if (alongX)
                m.m[3][0] = Lerp(cell.mFrom.x, cell.mTo.x, s);
            else
                m.m[3][2] = Lerp(cell.mFrom.z, cell.mTo.z, s);
            m.m[3][1] = kBaseDepth - 10.0f;
        };
        switch (cell.mState)
        {
        case EPanelCellState::StagingWait:
            cell.mPhase = delay;
            delay -= 0.5f;
            cell.mState = EPanelCellState::StagingDrop;
            break;
        case EPanelCellState::StagingDrop:
            advance(false, EPanelCellState::Rest);
            break;
        case EPanelCellState::StagingSlide:
            advance(true, EPanelCellState::StagingPause);
            break;
        case EPanelCellState::StagingPause:
            cell.mPhase += dt;
            ++moving;
            if (cell.mPhase > 0.2f)
            {
                cell.mFrom = cell.mTo;
                cell.mTo.z = StagingRowZ(int(g));
                cell.mState = EPanelCellState::StagingLand;
                cell.mPhase -= 0.2f;
            }
            break;
        case EPanelCellState::StagingLand:
            advance(false, EPanelCellState::Rest);
            break;
        default:
            break;
        }
        if (cell.mState != EPanelCellState::Free && cell.mState != EPanelCellState::Reserved)
            SetPushItemMatrix(cell.mMatrix, cell.mItem);
    }
    return moving;
}

// ---------------------------------------------------------------- held-item flights

void CGamePanel::StartReturnFlight(int i)
{
    if (!IsItemIndex(1, i))
        return;
    for (const SPushFlight& flight : mPushFlights)
        if (flight.item == i)
            return;
    SPanelItem& p = mPushItems[size_t(i)];
    if (p.mState != GP_S_PR_IDLE || mCellPoints.size() < 2)
        return;
    if (p.mPlace != EStripPlace::Left && p.mPlace != EStripPlace::Visible && p.mPlace != EStripPlace::Right)
    {
        // Without a strip place there is nothing to fly to: the item is back in its cell at once.
        p.mInCell = 1;
        return;
    }
    RequestSide(1);
    const dvkmath::Vec3f t = PanelTranslationOf(p.mMatrix);
    const dvkmath::Vec3f p0 = mCellPoints[0];
    const float pitch = Pitch();
    const dvkmath::Vec3f h = PanelTranslationOf(mHeldMatrix);
    const dvkmath::Vec3f c{h.x - 50.0f, h.y, h.z + 60.0f};
    SPushFlight flight;
    flight.mesh = p.mMesh.Clone(2);
    flight.item = i;
    flight.matrix = PanelTranslation({h.x, StripDepth(1) + 8.0f, h.z});
    if (PlaneDistance(c, t) < 110.0f)
    {
        flight.state = 2;
        dvkmath::Vec3f end = t;
        if (p.mPlace == EStripPlace::Left)
            end.x -= pitch;
        else if (p.mPlace == EStripPlace::Right)
            end.x += pitch;
        flight.arc = {{h.x, t.y, h.z}, end, 50.0f};
        flight.duration = PlaneDistance(h, t) / (kFlightSpeed + 50.0f);
    }
    else
    {
        flight.state = 1;
        float ax = t.x - pitch / 2.0f;
        if (p.mPlace == EStripPlace::Left)
            ax = t.x + pitch / 2.0f;
        else if (p.mPlace == EStripPlace::Visible)
        {
            if (h.x >= t.x && p.mCell + 1 != gPanelCellCount)
                ax = t.x + pitch / 2.0f;
            else if (p.mCell != 0)
                ax = t.x - pitch / 2.0f;
            else
                ax = t.x + pitch / 2.0f;
        }
        const dvkmath::Vec3f a{ax, t.y, p0.z + 60.0f};
        const float d = PlaneDistance(h, a);
        const float height = d > kFlightSpeed ? kArcCap : d * kArcCap / kFlightSpeed;
        flight.arc = {{h.x, t.y, h.z}, a, height};
        flight.duration = d / (kFlightSpeed + height);
    }
    mPushFlights.push_back(std::move(flight));
}

void CGamePanel::StartHeldItemPuff()
{
    const dvkmath::Vec3f h = PanelTranslationOf(mHeldMatrix);
    SPushFlight flight;
    flight.mesh = mHeldMesh.Clone(2);
    flight.item = -1;
    flight.state = 5;
    flight.matrix = PanelTranslation({h.x, StripDepth(1) + 8.0f, h.z});
    mPushFlights.push_back(std::move(flight));
}

void CGamePanel::CancelPushFlight(int item)
{
    for (SPushFlight& flight : mPushFlights)
        if (flight.item == item)
        {
            if (flight.state == 1)
                flight.state = 5;
            else if (flight.state == 2)
                flight.state = 6;
            return;
        }
}

void CGamePanel::UpdatePushFlights(float dt)
{
    float e = 0.0f;
    const float depth = StripDepth(1);
    for (size_t k = 0; k < mPushFlights.size();)
    {
        SPushFlight& f = mPushFlights[k];
        if (f.state == 3)
        {
            mPushFlights.erase(mPushFlights.begin() + long(k));
            continue;
        }
        const bool flying = f.state == 1 || f.state == 2;
        if (flying && (!IsItemIndex(1, f.item) || mPushItems[size_t(f.item)].mState != GP_S_PR_IDLE))
        {
            // The item is leaving the strip: the flight bursts instead of landing.
            f.state = f.state == 1 ? 5 : 6;
            ++k;
            continue;
        }
        if (f.state == 1)
        {
            f.time += dt;
            if (f.time < f.duration)
            {
                const dvkmath::Vec3f at = f.arc.GetPoint(f.duration > 0.0f ? f.time / f.duration : 1.0f);
                f.matrix.m[3][0] = at.x, f.matrix.m[3][2] = at.z;
            }
            else
            {
                SPanelItem& item = mPushItems[size_t(f.item)];
                f.state = 2;
                f.time -= f.duration;
                const dvkmath::Vec3f end = f.arc.to;
                f.matrix.m[3][0] = end.x, f.matrix.m[3][2] = end.z;
                dvkmath::Vec3f t = PanelTranslationOf(item.mMatrix);
                if (item.mPlace == EStripPlace::Left)
                    t.x -= Pitch();
                else if (item.mPlace == EStripPlace::Right)
                    t.x += Pitch();
                else if (item.mPlace != EStripPlace::Visible)
                {
                    // No place to aim at: the item is back in its cell at once.
                    item.mInCell = 1;
                    f.state = 3;
                }
                const float d = PlaneDistance(end, t);
                f.arc = {{end.x, t.y, end.z}, t, -kArcCap * d / kFlightSpeed};
                f.duration = d / (kFlightSpeed - f.arc.height);
            }
            f.matrix.m[3][1] = depth + 8.0f + e;
        }
        else if (f.state == 2)
        {
            f.time += dt;
            if (f.time >= f.duration)
            {
                mPushItems[size_t(f.item)].mInCell = 1;
                PlaySound(L"I_Popadanie_vlevo", 1.0f, 0.0f, 1);
                f.state = 3;
                f.time -= f.duration;
            }
            else
            {
                if (!mCellPoints.empty())
                    f.arc.to.z = mCellPoints[0].z + mStrips[1].mMatrix.m[3][2];
                const dvkmath::Vec3f at = f.arc.GetPoint(f.duration > 0.0f ? f.time / f.duration : 1.0f);
                f.matrix.m[3][0] = at.x, f.matrix.m[3][2] = at.z;
                f.matrix.m[3][1] = depth + 9.0f + e;
            }
        }
        else if (f.state == 5 || f.state == 6)
        {
            f.time += 8.0f * dt;
            if (f.time >= kHalfPi)
                f.state = 3;
            else
            {
                const float m = std::sin(f.time);
                f.mesh.SetAlphaAll(1.0f - m);
                f.matrix.m[0][0] = f.matrix.m[2][2] = 1.0f + 1.5f * m;
            }
        }
        e += 0.1f;
        ++k;
    }
}

// ---------------------------------------------------------------- piece flights

void CGamePanel::BuildPiecePath(SPieceFlight& flight)
{
    flight.mPath.Clear();
    flight.mTime = flight.mApproachTime = flight.mDuration = 0.0f;
    if (mCellPoints.empty() || !IsItemIndex(0, flight.mItem))
        return;
    const SPanelFindItem& item = mFindItems[size_t(flight.mItem)];
    const int n = int(mCellPoints.size());
    const dvkmath::Vec3f first = mCellPoints.front(), last = mCellPoints.back();
    const dvkmath::Vec3f s = Plane(PanelTranslationOf(flight.mBase));
    const dvkmath::Vec3f t = Plane(PanelTranslationOf(item.mMatrix));
    flight.mPath.AddKey(s, 0.0f, true);
    dvkmath::Vec3f a, e;
    const bool visible = item.mPlace == EStripPlace::Visible;
    if (first.x + 50.0f > t.x || item.mPlace == EStripPlace::Left || (visible && item.mCell == 0))
    {
        a = {first.x + 25.0f, 0.0f, first.z + 25.0f};
        e = {a.x + 50.0f, 0.0f, a.z + 100.0f};
    }
    else if (last.x + 50.0f < t.x || item.mPlace == EStripPlace::Right || (visible && item.mCell == n - 1))
    {
        a = {last.x - 25.0f, 0.0f, last.z + 25.0f};
        e = {a.x - 50.0f, 0.0f, a.z + 100.0f};
    }
    else if (t.x > s.x)
    {
        a = {t.x - 15.0f, 0.0f, t.z + 25.0f};
        e = {a.x - 30.0f, 0.0f, a.z + 100.0f};
    }
    else
    {
        a = {t.x + 15.0f, 0.0f, t.z + 25.0f};
        e = {a.x + 30.0f, 0.0f, a.z + 100.0f};
    }
    const dvkmath::Vec3f d = t - s;
    float w = d.z < 500.0f ? 1.0f - std::fabs(d.z) / 500.0f : 0.0f;
    w = std::clamp(w, 0.0f, 1.0f);
    dvkmath::Vec3f lift;
    if (w > 0.0f)
    {
        dvkmath::Vec3f u = d;
        Vec3Normalize(u);
        u.z = -u.z;
        if (u.z < 0.6f)
        {
            u.z = 0.6f;
            Vec3Normalize(u);
        }
        lift = s + u * (20.0f * w);
        if (PlaneDistance(lift, e) < 40.0f)
            w = 0.0f;
    }
    const bool hasLift = w > 0.0f;
    const float tm = hasLift ? PlaneDistance(lift, s) / kPieceSpeed : 0.0f;
    if (hasLift)
        flight.mPath.AddKey(lift, tm, true);
    const float te = hasLift ? tm + PlaneDistance(e, lift) / kPieceSpeed : PlaneDistance(e, s) / kPieceSpeed;
    flight.mPath.AddKey(e, te, true);
    const float ta = te + PlaneDistance(a, e) / kPieceSpeed;
    flight.mPath.AddKey(a, ta, true);
    const float tt = ta + PlaneDistance(t, a) / kPieceSpeed;
    flight.mPath.AddKey(t, tt, true);
    flight.mPath.BuildTangents(true);
    // The curved first part is timed again by its own length.
    float length = 0.0f;
    const float step = te / 20.0f;
    dvkmath::Vec3f previous = s;
    for (int k = 1; step > 0.0f && float(k) * step < te; ++k)
    {
        const dvkmath::Vec3f point = flight.mPath.GetPoint(float(k) * step);
        length += PlaneDistance(point, previous);
        previous = point;
    }
    flight.mPath.Clear();
    flight.mPath.AddKey(s, 0.0f, true);
    if (hasLift)
        flight.mPath.AddKey(lift, tm, true);
    const float te2 = (hasLift ? tm : 0.0f) + 0.8f * length / kPieceSpeed;
    flight.mPath.AddKey(e, te2, true);
    const float ta2 = te2 + PlaneDistance(a, e) / kPieceSpeed;
    flight.mPath.AddKey(a, ta2, true);
    flight.mApproach = a;
    flight.mApproachTime = ta2;
    const float tt2 = ta2 + PlaneDistance(t, a) / kPieceSpeed;
    flight.mPath.AddKey(t, tt2, true);
    flight.mTarget = t;
    flight.mDuration = tt2;
    flight.mPath.BuildTangents(true);
}

void CGamePanel::UpdatePieceFlights(float dt)
{
    float e = 0.0f;
    const float depth = StripDepth(0);
    dvkgame::CParticleSystem* trail = mStrips[0].mParticles;
    for (size_t k = 0; k < mPieceFlights.size();)
    {
        SPieceFlight& f = mPieceFlights[k];
        f.mTime += f.mState == 2 ? 1.5f * dt : dt;
        const auto place = [&](const dvkmath::Vec3f& q)
        { f.mBase.m[3][0] = q.x, f.mBase.m[3][1] = depth + 8.0f + e, f.mBase.m[3][2] = q.z; };
        if (f.mState == 1)
        {
            place(f.mPath.GetPoint(0.0f));
            if (f.mTime >= 0.8f)
            {
                f.mTime -= 0.8f;
                f.mState = 2;
                if (trail && f.mEmitter >= 0)
                    trail->SetEmiterState(f.mEmitter, 1, 0);
            }
        }
        else if (f.mState == 2)
        {
            if (f.mTime > 0.0f)
                f.mScale = f.mTime >= f.mScaleTime ? f.mEndScale
                                                   : Lerp(f.mStartScale, f.mEndScale, f.mTime / f.mScaleTime);
            if (f.mTime >= f.mDuration)
            {
                f.mState = 4;
                if (trail && f.mEmitter >= 0)
                    trail->SetEmiterState(f.mEmitter, 0, 0);
                OnKusokLanded(f);
                f.mTime = 0.0f;
            }
            else
            {
                const dvkmath::Vec3f q = f.mPath.GetPoint(f.mTime);
                place(q);
                if (trail && f.mEmitter >= 0)
                {
                    const dvkmath::Vec3f q2 = f.mPath.GetPoint(f.mTime + 0.01f);
                    trail->SetEmiterPos(f.mEmitter, {q.x, depth + 8.0f + e - 0.09f, q.z}, 0);
                    trail->SetQualYParticleEmiter(f.mEmitter);
                    trail->SetEmiterDirection(f.mEmitter, {q2.x - q.x, 0.0f, q2.z - q.z});
                }
            }
            f.mSpin += 2.0f * dt;
        }
        else if (f.mState == 4)
        {
            if (f.mTime >= f.mDuration)
                f.mState = 3;
            else if (trail && f.mEmitter >= 0)
            {
                const dvkmath::Vec3f q = f.mPath.GetPoint(f.mDuration);
                trail->SetEmiterPos(f.mEmitter, {q.x, depth + 8.0f + e - 0.09f, q.z}, 0);
                trail->SetQualYParticleEmiter(f.mEmitter);
            }
        }
        if (f.mState == 3)
        {
            if (trail && f.mEmitter >= 0)
                trail->DeleteEmiter(f.mEmitter);
            mPieceFlights.erase(mPieceFlights.begin() + long(k));
            continue;
        }
        if (f.mState == 2)
        {
            const float c = std::cos(f.mSpin), sn = std::sin(f.mSpin);
            dvkmath::Mat4f spin = dvkmath::Mat4f::Identity();
            spin.m[0][0] = c, spin.m[0][2] = sn, spin.m[2][0] = -sn, spin.m[2][2] = c;
            f.mWorld = spin * f.mBase;
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col)
                    f.mWorld.m[r][col] *= f.mScale;
        }
        else
            f.mWorld = f.mBase;
        e += 0.1f;
        ++k;
    }
}

void CGamePanel::ReaimPieceFlight(int item)
{
    SPieceFlight* flight = nullptr;
    for (SPieceFlight& f : mPieceFlights)
        if (f.mItem == item)
        {
            flight = &f;
            break;
        }
    if (!flight || (flight->mState != 1 && flight->mState != 2))
        return;
    const dvkmath::Vec3f t = Plane(PanelTranslationOf(mFindItems[size_t(item)].mMatrix));
    // A small shift is not followed, nor a large vertical one such as the strip sliding away.
    if (PlaneDistance(t, flight->mTarget) < 10.0f || std::fabs(t.z - flight->mTarget.z) > 120.0f)
        return;
    if (flight->mState == 2)
    {
        const dvkmath::Vec3f q = flight->mPath.GetPoint(flight->mTime);
        flight->mPath.RemoveLastKey();
        flight->mPath.AddKey(q, flight->mTime, true);
        if (flight->mApproachTime < flight->mTime)
        {
            flight->mApproach = q;
            flight->mApproachTime = flight->mTime;
        }
    }
    else
        flight->mPath.RemoveLastKey();
    flight->mDuration = flight->mApproachTime + PlaneDistance(t, flight->mApproach) / kPieceSpeed;
    flight->mPath.AddKey(t, flight->mDuration, true);
    flight->mTarget = t;
}
