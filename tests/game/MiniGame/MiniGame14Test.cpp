// Mini-game 14 on the generated lock: the coupling window of 324 degrees either way and its click, the
// snap towards a near ball, the latch, and the win only once the mouse is released.
#include "MiniGame/MiniGame14.h"

#include "MiniGameFixture.h"

#include <dvkgame/StaticObject3D.h>

#include <cmath>
#include <numbers>

using namespace minitest;

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

class MiniGame14Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    // The ring angle that puts a ring's hole under its ball (straight up the screen).
    float Home(int ring)
    {
        const CMiniGame14::SRing& r = mGame.Ring(ring);
        const dvkmath::Vec3f c = r.ring->GetPosition3D();
        return std::atan2(r.holeStart.z - c.z, r.holeStart.x - c.x) - kPi / 2.0f;
    }

    // Sets the rings so each lies inside the window of the one outside it, ring `ring` at `angle` and the
    // others with their windows centred on it.
    void Centre(int ring, float angle)
    {
        mGame.Ring(ring).angle = angle;
        for (int i = ring - 1; i >= 0; --i)
        {
            CMiniGame14::SRing& r = mGame.Ring(i);
            r.angle = mGame.Ring(i + 1).angle - r.notch - mGame.Ring(i + 1).fingerAngle - kPi;
        }
    }
    // Every ring with its hole under its ball, each a whole number of turns inside the outer ring's window.
    void Solve()
    {
        mGame.Ring(0).angle = Home(0);
        for (int i = 0; i < 3; ++i)
        {
            CMiniGame14::SRing& r = mGame.Ring(i);
            const float lo = r.notch + r.angle + mGame.Ring(i + 1).fingerAngle + r.notchWidth / 2.0f;
            float a = Home(i + 1);
            while (a < lo - 0.01f)
                a += 2.0f * kPi;
            while (a > lo + 2.0f * kPi - r.notchWidth + 0.01f)
                a -= 2.0f * kPi;
            mGame.Ring(i + 1).angle = a;
        }
    }
    void PressOnRing0()
    {
        MoveTo(512.0f + 275.0f * std::cos(0.3f), 384.0f - 275.0f * std::sin(0.3f));
        Button(true);
        mGame.Update(0.05f, &mCursor);
    }

    CMiniGame14 mGame{&mCore};
};

TEST_F(MiniGame14Test, Ring1FollowsRing0OnlyAfter324DegreesEitherWay)
{
    CMiniGame14::SRing& outer = mGame.Ring(0);
    CMiniGame14::SRing& next = mGame.Ring(1);
    // Ring 1's finger lies at angle 0, ring 0's notch at -pi: the start lies in the middle of the window.
    struct SCase
    {
        float ring0, ring1;
    } cases[] = {
        {0.9f * kPi - 0.01f, 0.0f},        // not yet
        {0.9f * kPi + 0.1f, 0.1f},         // carried
        {0.1f - 0.9f * kPi + 0.1f, 0.1f},  // back by 306 degrees: still
        {0.1f - 0.9f * kPi - 0.2f, -0.1f}, // carried the other way
    };
    for (const SCase& c : cases)
    {
        outer.angle = c.ring0;
        outer.Couple(0.05f, mGame);
        EXPECT_NEAR(next.angle, c.ring1, 1e-4f) << c.ring0;
    }
    EXPECT_EQ(mSound.Count(L"14_ME_Click_1"), 2); // once per contact
}

TEST_F(MiniGame14Test, TheCouplingClicksOnceUntilTheFingerLeavesTheNotch)
{
    CMiniGame14::SRing& outer = mGame.Ring(0);
    for (float a : {0.9f * kPi + 0.1f, 0.9f * kPi + 0.2f, 0.9f * kPi + 0.22f})
    {
        outer.angle = a;
        outer.Couple(0.05f, mGame);
    }
    EXPECT_EQ(mSound.Count(L"14_ME_Click_1"), 1);
    outer.angle = 0.9f * kPi + 0.22f - 0.04f; // back, but within 0.05 of the edge
    outer.Couple(0.0f, mGame);
    outer.angle = 0.9f * kPi + 0.3f;
    outer.Couple(0.0f, mGame); // dt 0: the carried ring still reaches the edge at once
    EXPECT_NEAR(mGame.Ring(1).angle, 0.3f, 1e-4f);
    EXPECT_EQ(mSound.Count(L"14_ME_Click_1"), 1);
    outer.angle = 0.9f * kPi + 0.3f - 0.1f; // left by more than 0.05
    outer.Couple(0.0f, mGame);
    outer.angle = 0.9f * kPi + 0.4f;
    outer.Couple(0.0f, mGame);
    EXPECT_EQ(mSound.Count(L"14_ME_Click_1"), 2);
}

TEST_F(MiniGame14Test, ANearHoleIsPulledUnderItsBallAtTwoRadiansASecondAndLatches)
{
    Frames(mGame, 1);
    CMiniGame14::SRing& inner = mGame.Ring(3);
    const float home = Home(3);
    Centre(3, home + 0.3f);
    mGame.Update(0.0f, &mCursor); // the hole is placed there
    Frames(mGame, 1);
    EXPECT_NEAR(inner.angle, home + 0.2f, 1e-3f);
    Frames(mGame, 5);
    EXPECT_LT(std::fabs(inner.angle - home), 0.1f);
    Frames(mGame, 2);
    EXPECT_NEAR(inner.angle, home, 0.02f);
    EXPECT_EQ(inner.latched, 1);
    EXPECT_EQ(mSound.Count(L"14_ME_Click_2_3"), 1);
    Centre(3, home + 0.7f); // beyond the snap's reach: stays, unlatched
    mGame.Update(0.0f, &mCursor);
    Frames(mGame, 3);
    EXPECT_NEAR(inner.angle, home + 0.7f, 1e-4f);
    EXPECT_EQ(inner.latched, 0);
}

TEST_F(MiniGame14Test, AllRingsLatchedWinOnlyOnceTheMouseIsReleased)
{
    PressOnRing0(); // and held still
    ASSERT_TRUE(mGame.IsDragging());
    Solve();
    Frames(mGame, 3);
    for (int i = 0; i < CMiniGame14::kRings; ++i)
        EXPECT_EQ(mGame.Ring(i).latched, 1) << i;
    EXPECT_EQ(mGame.GetEnd(), 0);
    Button(false);
    mGame.Update(0.05f, &mCursor);
    EXPECT_EQ(mGame.GetEnd(), 1);
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_EQ(mSound.Count(L"14_ME_Click_3"), 1);
}

TEST_F(MiniGame14Test, DraggingKeepsTheCursorOnTheGrabCircle)
{
    PressOnRing0();
    MoveTo(512.0f + 200.0f, 384.0f - 200.0f); // inside, at 45 degrees
    Frames(mGame, 1);
    EXPECT_NEAR(mGame.Ring(0).angle, 0.3f - kPi / 4.0f, 0.01f);
    const dvkmath::Vec3f at = mCursor.GetPosition();
    EXPECT_NEAR(std::hypot(at.x - 512.0f, at.y - 384.0f), 275.0f, 0.5f);
    const float before = mGame.Ring(0).angle;
    MoveTo(712.0f + 1.0f, 184.0f); // 2 units or less from the last point read: nothing
    Frames(mGame, 1);
    EXPECT_EQ(mGame.Ring(0).angle, before);
}

} // namespace
