// Level 28: the point sets of the circuit, the spreading of the current, the bulbs, the fuse fragments'
// burst and the masked door.
#include "Levels/Level28.h"

#include "EngineGlobals.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

namespace
{

constexpr const wchar_t* kPointFile = L"Back_028.DVKP";
constexpr const wchar_t* kLogSource = L".\\Source\\Levels\\Level28.cpp";
// Both limits are squared to match Squared, which takes no root: 10 means about 3.2 units and 20
// about 4.5.
constexpr float kTouch = 10.0f;     // squared X-Z distance under which two ends touch
constexpr float kBulbReach = 20.0f; // squared X-Z distance under which an end lights a bulb

dvkmath::Vec3f Flat(const dvkmath::Vec3f& v)
{
    return {v.x, 0.0f, v.z};
}

float Squared(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    const dvkmath::Vec3f d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The first and the last point of an element's point set, on the ground plane.
bool Ends(const SCircuitElement& element, dvkmath::Vec3f& first, dvkmath::Vec3f& last)
{
    // Without a point set, or with an empty one, there are no ends, and the element can neither be
    // reached nor pass current on. A set with a single point gives the same place twice.
    if (!element.mPoints)
        return false;
    const dvkcore::CMeshPoint& points = element.mPoints->GetMeshPoint();
    const int count = points.GetCountPoint();
    if (count <= 0)
        return false;
    first = Flat(points.GetPoint(0, true));
    last = Flat(points.GetPoint(count - 1, true));
    return true;
}

std::unique_ptr<dvkgame::CPointObject3D> LoadPointSet(const std::wstring& name)
{
    auto points = std::make_unique<dvkgame::CPointObject3D>(gGameCore);
    // Here any result but 0 is a failure; the null it gives is handled by Ends and MarkBulbsNear.
    if (points->LoadModel(kPointFile, name, 9, 0) != 0)
        return nullptr;
    return points;
}

} // namespace

CLevel28::CLevel28() = default;

CLevel28::~CLevel28()
{
    FreePoints();
}

void CLevel28::FreePoints()
{
    for (int i = 0; i < kElements; ++i)
    {
        mElementPoints[size_t(i)].reset();
        // The raw pointer must go together with its owner, or Ends would read a freed point set.
        mElements[size_t(i)].mPoints = nullptr;
    }
    mBulbPoints.reset();
}

void CLevel28::LoadPoints()
{
    FreePoints(); // InitBack runs at every episode start and resume
    mBulbPoints = LoadPointSet(L"P_Lampochki");
    for (int i = 0; i < kElements; ++i)
    {
        SCircuitElement& element = mElements[size_t(i)];
        std::wstring name;
        // Indexes 0 to 50 are wires, 51 to 62 the G fuses and 63 to 74 the V fuses; ReadFuses
        // counts on the same layout. Index 63 gives V fuse 63 - 51 - 12 + 1 = 1. The 0 in the
        // names is plain text and not padding, so wire 12 is "P_Provod_012".
        if (i < kWires)
            name = plat::WFormat(L"P_Provod_0%i", i + 1);
        else if (i < kWires + kFuses)
        {
            element.mFuseG = i - kWires + 1;
            name = plat::WFormat(L"P_PredohranitelG_0%i", element.mFuseG);
        }
        else
        {
            element.mFuseV = i - kWires - kFuses + 1;
            name = plat::WFormat(L"P_PredohranitelV_0%i", element.mFuseV);
        }
        mElementPoints[size_t(i)] = LoadPointSet(name);
        element.mPoints = mElementPoints[size_t(i)].get();
    }
}

int CLevel28::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    LoadPoints();
    return CBaseLevel::InitBack(episode, parent);
}

int CLevel28::Release(int flags)
{
    FreePoints();
    return CBaseLevel::Release(flags);
}

void CLevel28::BuildFragments()
{
    std::vector<std::wstring> names;
    // These names are padded to two digits, unlike the wire and fuse names: "_01" up to "_57".
    for (int i = 1; i <= kFragments; ++i)
        names.push_back(plat::WFormat(L"S_ChasticyPredohraniteley_%.2d", i));
    BuildFragmentList(*this, names, mFragments);
}

int CLevel28::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        SetCustomDraw(L"S_Dveri", 1);
        SetCustomDraw(L"S_AlfaDveri", 1);
        BuildFragments();
    }
    else if (plat::IEqualsAscii(event, L"a_oskolki"))
    {
        BuildFragments();
        StartFragmentBurst(mEffectParticles, mFragments, L"Back28_oskolki");
    }
    else if (plat::IEqualsAscii(event, L"a_lampa2"))
    {
        // The states have to be worked out first, since the loop below shows a wire's object
        // exactly when its element was reached.
        RecalcCircuit();
        for (int i = 0; i < kWires; ++i)
            SetObjectVisible(plat::WFormat(L"A_ProvodaSvech_0%i", i + 1),
                             mElements[size_t(i)].mState != 0 ? 1 : 0, L"", 0);
    }
    return 1;
}

// Only fuses are read. The wires keep the mPresent of 1 they were built with, so the array is
// right without touching its first 51 entries.
void CLevel28::ReadFuses()
{
    for (int n = 1; n <= kFuses; ++n)
    {
        mElements[size_t(kWires + n - 1)].mPresent =
            IsObjectVisible(plat::WFormat(L"S_PredohranitelG_0%i", n)) ? 1 : 0;
        mElements[size_t(kWires + kFuses + n - 1)].mPresent =
            IsObjectVisible(plat::WFormat(L"S_PredohranitelV_0%i", n)) ? 1 : 0;
    }
}

void CLevel28::MarkBulbsNear(const dvkmath::Vec3f (&ends)[4], std::array<bool, kBulbs>& bulbs)
{
    if (!mBulbPoints)
        return;
    const dvkcore::CMeshPoint& points = mBulbPoints->GetMeshPoint();
    const int count = points.GetCountPoint();
    if (count > kBulbs && !mBulbOverflowLogged)
    {
        // Only ten bulbs have lights and flags; the further points are left out.
        mBulbOverflowLogged = true;
        // The flag keeps the warning to one for the life of the level object, although this runs
        // for every connection found.
        dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__,
                        L"Back_028: %i bulb points, only the first 10 are used", count);
    }
    for (int k = 0; k < count && k < kBulbs; ++k)
    {
        const dvkmath::Vec3f bulb = Flat(points.GetPoint(k, true));
        for (const dvkmath::Vec3f& end : ends)
            if (Squared(bulb, end) < kBulbReach)
                bulbs[size_t(k)] = true;
    }
}

// One step of the flood fill in RecalcCircuit. It marks neighbours as waiting but does not follow
// them; the caller's loop does that.
bool CLevel28::Spread(int i, std::array<bool, kBulbs>& bulbs)
{
    SCircuitElement& from = mElements[size_t(i)];
    // State 2 is set before anything can return, so an element spreads once at most per
    // recalculation, even when it has no points. This is what makes the caller's loop end.
    from.mState = 2;
    dvkmath::Vec3f a, b;
    if (!Ends(from, a, b))
        return false;
    bool changed = false;
    for (SCircuitElement& to : mElements)
    {
        dvkmath::Vec3f c, d;
        // An element already reached is passed over, which also rules out the element itself. A
        // fuse that is not visible blocks the current here.
        if (to.mState != 0 || !to.mPresent || !Ends(to, c, d))
            continue;
        // All four pairings are tried because a point set may run either way. Just the ends count:
        // two wires that cross in the middle do not connect.
        if (Squared(a, c) < kTouch || Squared(a, d) < kTouch || Squared(b, c) < kTouch ||
            Squared(b, d) < kTouch)
        {
            to.mState = 1;
            changed = true;
            // Bulbs are marked when a connection is made, from the ends of both elements. A bulb
            // beside an end of an element that neither reached another nor was reached stays dark.
            MarkBulbsNear({a, b, c, d}, bulbs);
        }
    }
    return changed;
}

void CLevel28::ShowBulbs(const std::array<bool, kBulbs>& bulbs)
{
    // Everything goes dark first, so bulbs lit by an earlier calculation do not stay on when the
    // current no longer gets there.
    for (int k = 1; k <= kBulbs; ++k)
    {
        SetObjectVisible(plat::WFormat(L"A_SvetLampochki_0%i", k), 0, L"", 0);
        SetObjectVisible(plat::WFormat(L"A_Svechenie_0%i", k), 0, L"", 0);
    }
    // No bulb lights while the last wire is unreached, whatever the flags.
    if (mElements[size_t(kWires - 1)].mState == 0)
        return;
    // All ten flags are needed for the end event, so a bulb point set with fewer than ten points
    // cannot bring it about.
    bool all = true;
    for (int k = 1; k <= kBulbs; ++k)
    {
        all = all && bulbs[size_t(k - 1)];
        if (!bulbs[size_t(k - 1)])
            continue;
        SetObjectVisible(plat::WFormat(L"A_SvetLampochki_0%i", k), 1, L"", 0);
        SetObjectVisible(plat::WFormat(L"A_Svechenie_0%i", k), 1, L"", 0);
    }
    if (all)
        RunLogicEvent(L"a_lampa_end", ELogicPhase::Run);
}

// A flood fill over touching ends: fuses read, states cleared, the feed set waiting, then passes
// over the array until one reaches nothing new. The bulb flags gather along the way and are shown
// once at the end.
void CLevel28::RecalcCircuit()
{
    ReadFuses();
    for (SCircuitElement& element : mElements)
        element.mState = 0;
    std::array<bool, kBulbs> bulbs{};
    mElements[0].mState = 1; // wire 1 is the feed
    // An element reached at a lower index than the one spreading has to wait for the next pass. If
    // index 9 reaches 5 and 12, then 12 spreads in this pass and 5 in the next.
    for (bool changed = true; changed;)
    {
        changed = false;
        for (int i = 0; i < kElements; ++i)
            if (mElements[size_t(i)].mState == 1 && Spread(i, bulbs))
                changed = true;
    }
    ShowBulbs(bulbs);
}

void CLevel28::DrawDoor()
{
    // Depth testing is on for just these two draws. The mask goes first and stands at height 2
    // above the door's 1, so neither the order nor the heights can be changed alone.
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    if (auto* mask = dynamic_cast<dvkgame::CStaticObject3D*>(GetObjectModel(L"S_AlfaDveri")))
    {
        dvkmath::Vec3f at = mask->GetPosition3D();
        at.y = 2.0f;
        // The new height stays in the model; x and z are kept as they were.
        mask->SetPosition3D(at);
        mask->RenderTruncateTexture();
    }
    if (dvkgame::CBaseGeometryObject* door = GetObjectModel(L"S_Dveri"))
    {
        dvkmath::Vec3f at = door->GetPosition3D();
        at.y = 1.0f;
        door->SetPosition3D(at);
        door->Render();
    }
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
}

void CLevel28::DrawObject(SBackObject& object)
{
    if (object.mNameModel == L"S_Dveri")
        DrawDoor();
    else
        CBaseLevel::DrawObject(object);
}
