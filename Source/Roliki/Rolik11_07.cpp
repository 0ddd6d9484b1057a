// The falling fragments shot: release waves, camera shake and the fragments' fall.
#include "Roliki/Rolik11_07.h"

#include "Roliki/RolikActionsManager.h"
#include "Roliki/RolikCamera.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>

#include <cmath>
#include <cstdio>

namespace
{
// Runs a shot over 38 objects looked up by numbered name. LoadShot caches the objects and their
// home positions, so it must come before Start, which hides them there and draws random sideways
// velocities. Update then reveals them in timed waves and later moves them. The shake counter also
// sets how many fragments are in motion, so each shake sets one more falling.
constexpr float kPi = 3.14159265358979f;

float Random01()
{
    return float(crt::rand()) / float(crt::kRandMax);
}

void SetMeshAlpha(dvkgame::CBaseGeometryObject* object, float alpha)
{
    // The cast yields null for a null pointer as well as for another class, so callers may pass a
    // fragment whose object was not found.
    if (auto* model = dynamic_cast<dvkgame::CStaticObject3D*>(object))
        model->GetMesh().SetAlphaAll(alpha);
}
} // namespace

int CRolik11_07::LoadShot(unsigned long flags, const std::wstring& file)
{
    if (!file.empty())
        mManager->LoadCadrXml(file, flags);
    Init();
    for (int i = 1; i <= kFragments; ++i)
    {
        wchar_t name[16];
        std::swprintf(name, 16, L"R_osolok_%.2d", i);
        SFragment& f = mFragments[size_t(i - 1)];
        f.object = mManager->Find(name);
        if (f.object != nullptr)
            f.start = f.object->GetPosition3D();
    }
    return 0;
}

int CRolik11_07::Start()
{
    mClock = mReleaseTimer = mShakeTimer = 0.0f;
    mShakes = 0;
    mShakeX = mShakeZ = 0.0f;
    SetFadeColor(mManager->mInitColor);
    for (SFragment& f : mFragments)
    {
        const float r1 = Random01(), r2 = Random01(), r3 = Random01(), r4 = Random01();
        f.released = false;
        f.spin = (r2 > 0.5f && r3 != 0.0f) ? -3.0f : 3.0f;
        f.position = f.start;
        // Theta runs from pi to two pi, so x velocity points to the negative side while z takes
        // either sign. With r1 = 0.5 and r4 = 1 the velocity is about (-300, 0, 0).
        const float theta = kPi * r1 + kPi;
        f.velocity = {r4 * std::sin(theta) * 300.0f, 0.0f, r4 * std::cos(theta) * 300.0f};
        if (f.object != nullptr)
        {
            SetMeshAlpha(f.object, 0.0f);
            f.object->SetPosition3D(f.start);
            f.object->SetAngleAxisY(0.0f);
        }
    }
    SetTransform(0, 0, 0, 1, 1, 1, 0);
    Reset();
    return 0;
}

void CRolik11_07::ReleaseFirst(int first, int last)
{
    for (int i = first; i <= last; ++i)
    {
        SFragment& f = mFragments[size_t(i - 1)];
        if (f.released)
            continue;
        f.released = true;
        SetMeshAlpha(f.object, 1.0f);
        return;
    }
}

void CRolik11_07::Shake()
{
    ++mShakes;
    mShakeTimer = 0.0f;
    // Both signs start at 0 and flip together: the first shake gives (1, 1), the second (-1, -1).
    mShakeZ = mShakeZ <= 0.0f ? 1.0f : -1.0f;
    mShakeX = mShakeX > 0.0f ? -1.0f : 1.0f;
    constexpr float kZoom = 0.70710677f;
    mManager->mCamera->SetCamera(mShakeX, 0.0f, mShakeZ, kZoom, kZoom, kZoom, 0.0f);
}

int CRolik11_07::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    mClock += dt;
    UpdateShot(dt, cursor);
    const float c = mClock;
    // This wave has no timer, so it reveals one fragment per frame.
    if (c > 9.1f)
        ReleaseFirst(26, 38);
    if (c > 7.1f)
    {
        mReleaseTimer += dt;
        if (mReleaseTimer > 0.03f)
        {
            mReleaseTimer = 0.0f;
            ReleaseFirst(1, 7);
        }
    }
    if (c > 8.1f)
    {
        // The timer is shared with the wave above, so past 8.1 s it gains dt twice a frame. With
        // dt = 0.02 it reaches 0.02 there and 0.04 here, and this wave releases.
        mReleaseTimer += dt;
        if (mReleaseTimer > 0.03f)
        {
            mReleaseTimer = 0.0f;
            ReleaseFirst(8, 25);
        }
    }
    if (c > 9.3f)
    {
        mShakeTimer += dt;
        // The cap keeps the loop below inside the array.
        if (mShakeTimer > 0.005f && mShakes < kFragments)
            Shake();
        for (int i = 0; i < mShakes; ++i)
        {
            SFragment& f = mFragments[size_t(i)];
            if (f.object == nullptr)
                continue;
            f.velocity += mGravity * dt;
            f.position += f.velocity * dt;
            f.object->SetPosition3D(f.position);
            f.object->RotateAxisY(f.spin * dt);
        }
    }
    return 0;
}
