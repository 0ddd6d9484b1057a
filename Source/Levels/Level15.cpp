// Level 15: the stones' key poses, the slide and the shake, and the blended drawing of the heap.
#include "Levels/Level15.h"

#include "EngineGlobals.h"
#include "Levels/LevelEffects.h"
#include "Utilities.h"

#include <dvkcore/DataNumber.h>
#include <dvkgame/GameLight.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <algorithm>

namespace
{

// Plays a stone slide by blending between loaded key poses. InitBack builds the stones, "a_vzriv"
// starts the slide, UpdateLevelEffects moves mFallPos from pose 0 to pose 9, and DrawObject draws
// the blend. mFalling stays set after the last pose is reached, which keeps the heap on screen;
// OnReset saves both values and "a_back_start" reads them back. The view's shake runs on a flag
// and clock of its own.
const wchar_t* const kSource = L".\\Source\\Levels\\Level15";
constexpr const wchar_t* kSlide = L"S_Vzriv";
constexpr const wchar_t* kSavedSlide = L"saved S_Vzriv";
// The nine steps between the poses take 9 / 13.4 = 0.67 seconds.
constexpr float kFallSpeed = 13.4f; // key poses per second
constexpr float kLastPose = 9.0f;
constexpr float kShakeSpeed = 4.0f; // the shake lasts a quarter of a second
constexpr uint32_t kStoneAmbient = 0xFFC8C8C8;

bool Is(const std::wstring& event, const wchar_t* name)
{
    return plat::IEqualsAscii(event, name);
}

// Filled by position in PoseOf and DrawStones, so the order of the members matters.
struct SPose
{
    dvkmath::Vec3f position, scale, direction, up;
};

SPose PoseOf(const dvkgame::CStaticObject3D& stone)
{
    return {stone.GetPosition3D(), stone.GetScale(), stone.GetDirection3D(), stone.GetUp3D()};
}

void SetPose(dvkgame::CStaticObject3D& stone, const SPose& pose)
{
    stone.SetPosition3D(pose.position);
    stone.SetScale(pose.scale.x, pose.scale.y, pose.scale.z);
    stone.SetDirection3D(pose.direction);
    stone.SetUp3D(pose.up);
}

dvkmath::Vec3f Blend(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b, float f)
{
    return a * (1.0f - f) + b * f;
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares the stone
// and light classes, and unique_ptr needs the full types to delete them.
CLevel15::CLevel15() = default;

CLevel15::~CLevel15()
{
    FreeStones();
}

dvkgame::CStaticObject3D* CLevel15::GetStone(int pose, int stone) const
{
    return mStones[size_t(pose)][size_t(stone)].get();
}

void CLevel15::FreeStones()
{
    for (auto& pose : mStones)
        for (auto& stone : pose)
            stone.reset();
    mFallLight.reset();
}

void CLevel15::BuildStones()
{
    FreeStones(); // InitBack runs at every episode start and resume
    for (int k = 0; k < kPoses; ++k)
    {
        const std::wstring file = plat::WFormat(L"Back_015_kamen_trans_%.2d.dvkm", k);
        for (int i = 0; i < kStones; ++i)
        {
            auto stone = std::make_unique<dvkgame::CStaticObject3D>(gGameCore);
            // A model that fails to load leaves its slot null; Load, UnLoad and DrawStones test
            // for that.
            if (stone->LoadModel(file, plat::WFormat(L"kamen_%.2d", i + 1), 8, 0) != 0)
                mStones[size_t(k)][size_t(i)] = std::move(stone);
        }
    }
    mFallLight = MakeFallLight();
}

int CLevel15::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    BuildStones();
    return CBaseLevel::InitBack(episode, parent);
}

int CLevel15::Load(unsigned long flags)
{
    for (auto& pose : mStones)
        for (auto& stone : pose)
            if (stone)
                stone->Load(flags);
    return CBaseLevel::Load(flags);
}

int CLevel15::UnLoad(unsigned long flags)
{
    for (auto& pose : mStones)
        for (auto& stone : pose)
            if (stone)
                stone->UnLoad(flags);
    return CBaseLevel::UnLoad(flags);
}

int CLevel15::Release(int flags)
{
    FreeStones();
    return CBaseLevel::Release(flags);
}

void CLevel15::OnReset(int value)
{
    SetSavedInt(kSlide, mFalling);
    SetSavedFloat(kSlide, mFallPos);
    CBaseLevel::OnReset(value);
}

int CLevel15::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    // The test phase gives the same answer as the run, 0 for the sparrow's event, without starting
    // anything.
    if (phase == ELogicPhase::Test)
        return Is(event, L"a_Vorobec") ? 0 : 1;
    if (Is(event, L"a_back_start"))
    {
        SetCustomDraw(kSlide, 1);
        // Both values are cleared before the lookup, so nothing of an earlier visit is carried
        // over.
        mFalling = 0;
        GetSavedInt(kSlide, mFalling);
        mFallPos = 0.0f;
        GetSavedFloat(kSlide, mFallPos);
        // A damaged or edited profile must not draw from poses that do not exist.
        mFallPos =
            dvkcore::LimitNumber(mFallPos, 0.0f, kLastPose, 0.0f, {kSource, __LINE__, L"", kSavedSlide});
    }
    else if (Is(event, L"a_vzriv"))
    {
        mFalling = 1;
        mFallPos = 0.0f;
    }
    else if (Is(event, L"a_Vorobec"))
    {
        PlayClickAnimation(*this, L"O_Gorobec");
        return 0;
    }
    else if (Is(event, L"a_move_ekran"))
    {
        mShaking = 1;
        mShakeTime = 0.0f;
    }
    return 1;
}

void CLevel15::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mFalling)
        mFallPos = std::min(mFallPos + kFallSpeed * dt, kLastPose);
    if (mShaking)
    {
        mShakeTime += kShakeSpeed * dt;
        if (mShakeTime > 1.0f)
        {
            // Limiting the time before the matrix is written makes SceneJolt(1.0) the last value
            // left there, whatever the frame rate.
            mShakeTime = 1.0f;
            mShaking = 0;
        }
        mSceneMatrix.m[3][2] = SceneJolt(mShakeTime);
        ApplyZoomMatrix();
    }
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

void CLevel15::RenderStone(dvkgame::CStaticObject3D& stone)
{
    stone.Render();
}

void CLevel15::DrawStones()
{
    // Between poses k and k + 1; at 1.0 exactly that is pose 1 reached from pose 0.
    const int k = std::min(int(mFallPos - 0.001f), kPoses - 2);
    // A mFallPos of 3.25 gives k = 3 and f = 0.25. At the end 9.0 gives k = 8 and f = 1, so k + 1
    // stays within the poses.
    const float f = mFallPos - float(k);
    for (int i = 0; i < kStones; ++i)
    {
        dvkgame::CStaticObject3D* from = mStones[size_t(k)][size_t(i)].get();
        dvkgame::CStaticObject3D* to = mStones[size_t(k + 1)][size_t(i)].get();
        if (!from || !to)
            continue;
        // Copies are needed because the "from" model is also the one drawn: it takes the blended
        // pose, renders and is put back. Without that the next frame would blend from a changed
        // key pose, and the halved y would shrink again.
        const SPose a = PoseOf(*from);
        const SPose b = PoseOf(*to);
        SPose blended{Blend(a.position, b.position, f), Blend(a.scale, b.scale, f),
                      Blend(a.direction, b.direction, f), Blend(a.up, b.up, f)};
        blended.position.y *= 0.5f;
        // A blend of two unit vectors is shorter than 1: halfway between perpendicular ones its
        // length is 0.71.
        Vec3Normalize(blended.direction);
        Vec3Normalize(blended.up);
        SetPose(*from, blended);
        RenderStone(*from);
        SetPose(*from, a);
    }
}

void CLevel15::DrawObject(SBackObject& object)
{
    if (object.mNameModel != kSlide)
        return CBaseLevel::DrawObject(object);
    // Until the explosion nothing is drawn in this object's place.
    if (!mFalling)
        return;
    UseOwnLight(mFallLight.get(), kStoneAmbient, true);
    DrawStones();
    // Ends the use of the stones' light before other objects are drawn.
    UseSceneLight(mFallLight.get());
}
