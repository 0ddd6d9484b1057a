// The particle pool: adding, removing, ageing, the quads it writes and drawing.
#include "Objects/Points.h"

#include "EffectFixture.h"

#include <dvkcore/d3dtypes.h>

#include <cstring>
#include <limits>

namespace
{

using fxtest::EffectFixture;
using fxtest::LogContains;

struct SVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

class Points : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        Texture("spark.png");
    }

    std::unique_ptr<PointsSystem> Make(int count, float lifetime)
    {
        SPointsSystemDesc desc;
        desc.mTexture = L"Data\\Textures\\spark.png";
        desc.mCount = count;
        desc.mLifetime = lifetime;
        auto pool = std::make_unique<PointsSystem>();
        EXPECT_EQ(pool->Init(desc), 1);
        return pool;
    }

    static const SVertex* Vertices(const PointsSystem& pool)
    {
        return reinterpret_cast<const SVertex*>(pool.GetVertexBuffer().GetData());
    }
};

TEST_F(Points, DescriptorDefaultsAndAddPointDefaults)
{
    const SPointsSystemDesc desc;
    EXPECT_TRUE(desc.mTexture.empty());
    EXPECT_EQ(desc.mCount, 10);
    EXPECT_FLOAT_EQ(desc.mLifetime, 1.0f);
    EXPECT_EQ(desc.mFrameCount, 1);
    EXPECT_EQ(desc.mSize, nullptr);

    auto pool = Make(3, 2.0f);
    pool->AddPoint({1, 2, 3}, {4, 5, 6}, 0.5f, 0.25f);
    const SPointParticle& p = *pool->mPoints[0];
    EXPECT_EQ(p.mPosition, (dvkmath::Vec3f{1, 2, 3}));
    EXPECT_EQ(p.mVelocity, (dvkmath::Vec3f{4, 5, 6}));
    EXPECT_EQ(p.mAxis, (dvkmath::Vec3f{0, 0, 1}));
    EXPECT_FLOAT_EQ(p.mAge, 0.5f);
    EXPECT_FLOAT_EQ(p.mSpin, 0.25f);
    EXPECT_FLOAT_EQ(p.mSize, 5.0f);
    EXPECT_FLOAT_EQ(p.mWidth, -5.0f);
    EXPECT_FLOAT_EQ(p.mHeight, -5.0f);
    EXPECT_EQ(p.mColor, 0x55FFFFFFu);
    EXPECT_FLOAT_EQ(p.mLifetime, 2.0f);
    // The pool lifetime can be changed before an add (the mini-games do).
    pool->mLifetime = 7.0f;
    pool->AddPoint(0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(pool->mPoints[1]->mLifetime, 7.0f);
}

TEST_F(Points, AFullPoolIgnoresAddsAndRemovalSwapsInTheLastLiveRecord)
{
    auto pool = Make(3, 10.0f);
    for (int i = 0; i < 4; ++i)
        pool->AddPoint(float(i), 0, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(pool->mCountLive, 3);
    EXPECT_FLOAT_EQ(pool->mPoints[2]->mPosition.x, 2.0f);

    SPointParticle* last = pool->mPoints[2];
    pool->RemovePoint(0);
    EXPECT_EQ(pool->mCountLive, 2);
    EXPECT_EQ(pool->mPoints[0], last);
    EXPECT_FLOAT_EQ(pool->mPoints[1]->mPosition.x, 1.0f);
    pool->Clear();
    EXPECT_EQ(pool->mCountLive, 0);
    // Records are kept: a new add reuses them.
    pool->AddPoint(9, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(pool->mPoints[0]->mPosition.x, 9.0f);
}

TEST_F(Points, LifetimeRemovesCyclesOrFreezesTheAge)
{
    struct SCase
    {
        float lifetime;
        int liveAfter;
        float ageAfter; // of the first particle, when live
    };
    // 0.3 s steps: a lifetime of 0.5 s removes on the second step; -0.5 cycles (-0.3, then past -0.5: 0).
    const SCase cases[] = {{0.5f, 0, 0.0f}, {-0.5f, 1, 0.0f}, {0.0f, 1, 0.2f}};
    for (const SCase& c : cases)
    {
        auto pool = Make(2, c.lifetime);
        pool->AddPoint(0, 0, 0, 0, 0, 0, 0.2f, 0);
        if (c.lifetime < 0.0f)
            pool->mPoints[0]->mAge = 0.0f;
        pool->UpdatePoints(0.3f);
        if (c.lifetime < 0.0f)
        {
            EXPECT_NEAR(pool->mPoints[0]->mAge, -0.3f, 1e-6f);
        }
        pool->UpdatePoints(0.3f);
        EXPECT_EQ(pool->mCountLive, c.liveAfter) << c.lifetime;
        if (c.liveAfter)
        {
            EXPECT_NEAR(pool->mPoints[0]->mAge, c.ageAfter, 1e-6f) << c.lifetime;
        }
    }
}

TEST_F(Points, ForceDragAndSpinMoveTheParticle)
{
    SPointsSystemDesc desc;
    desc.mTexture = L"Data\\Textures\\spark.png";
    desc.mForce = {0, 0, 10};
    desc.mDrag = 0.1f;
    PointsSystem pool;
    ASSERT_EQ(pool.Init(desc), 1);
    pool.AddPoint(0, 0, 0, 0, 0, 0, 0, 3.14159265f);
    pool.UpdatePoints(0.5f);
    // v = 5 after the force, minus 0.5 x 5 x 0.1 x 5 of drag -> 3.75.
    EXPECT_NEAR(pool.mPoints[0]->mVelocity.z, 3.75f, 1e-5f);
    EXPECT_NEAR(pool.mPoints[0]->mPosition.z, 1.875f, 1e-5f);
    // Half a turn at pi per second over 0.5 s turns the axis (0, 0, 1) to (1, 0, 0).
    EXPECT_NEAR(pool.mPoints[0]->mAxis.x, 1.0f, 1e-5f);
    EXPECT_NEAR(pool.mPoints[0]->mAxis.z, 0.0f, 1e-5f);
}

TEST_F(Points, QuadCornersFollowTheSignTableAndNegativeExtentsMeanTheSize)
{
    auto pool = Make(2, 10.0f);
    pool->AddPoint(100, 1, 50, 0, 0, 0, 0, 0);
    pool->mOffset = {1000, 0, 0};
    pool->FillVertexBuffer();
    const SVertex* v = Vertices(*pool);
    // axis (0, 0, 1): across = (-1, 0, 0); w = h = 5.
    const float sw[6] = {1, 1, -1, -1, -1, 1};
    const float sh[6] = {1, -1, -1, -1, 1, 1};
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_FLOAT_EQ(v[k].x, 1100.0f - sw[k] * 5.0f) << k;
        EXPECT_FLOAT_EQ(v[k].z, 50.0f + sh[k] * 5.0f) << k;
    }
    // A positive width or height replaces the size along its direction.
    pool->mPoints[0]->mWidth = 2.0f;
    pool->FillVertexBuffer();
    EXPECT_FLOAT_EQ(v[0].x, 1098.0f);
    EXPECT_FLOAT_EQ(v[0].z, 55.0f);
}

TEST_F(Points, FrameStripAndPoolAlphaInTheVertices)
{
    SPointsSystemDesc desc;
    desc.mTexture = L"Data\\Textures\\spark.png";
    desc.mFrameCount = 4;
    desc.mFrame = [](float) { return 2; };
    PointsSystem pool;
    ASSERT_EQ(pool.Init(desc), 1);
    pool.AddPoint(0, 0, 0, 0, 0, 0, 0, 0);
    pool.SetAlpha(0.5f);
    pool.FillVertexBuffer();
    const SVertex* v = Vertices(pool);
    for (int k : {0, 1, 5})
        EXPECT_FLOAT_EQ(v[k].u, 0.5f) << k;
    for (int k : {2, 3, 4})
        EXPECT_FLOAT_EQ(v[k].u, 0.75f) << k;
    EXPECT_FLOAT_EQ(v[1].v, 1.0f);
    // 0x55 x 0.5 = 42.5 -> 0x2B; the colour channels stay.
    EXPECT_EQ(v[0].colour, 0x2BFFFFFFu);
    pool.SetAlpha(1.0f);
    pool.FillVertexBuffer();
    EXPECT_EQ(v[0].colour, 0x55FFFFFFu);
}

TEST_F(Points, RenderTouchesNothingWithoutLiveParticlesAndDrawsTheQuads)
{
    auto pool = Make(4, 10.0f);
    mRender->SetRenderState(D3DRS_LIGHTING, 0);
    mRender->Clear();
    pool->Render();
    EXPECT_EQ(mRender->GetRenderState(D3DRS_LIGHTING), 0u);

    // A large white opaque quad in the middle of the screen, lying in the world plane.
    pool->AddPoint(0, 0, 0, 0, 0, 0, 0, 0);
    pool->mPoints[0]->mSize = 200.0f;
    pool->mPoints[0]->mColor = 0xFFFFFFFF;
    pool->mPoints[0]->mAxis = {0, 0, 1};
    pool->FillVertexBuffer();
    BeginFrame();
    pool->Render();
    mRender->End();
    EXPECT_EQ(mRender->GetRenderState(D3DRS_LIGHTING), 1u);
    EXPECT_GT(At(32, 24).r, 200);
    EXPECT_LT(At(1, 1).r, 50);
}

TEST_F(Points, InitFailsWithoutItsTextureAndTheExternalModeNeedsNone)
{
    SPointsSystemDesc desc;
    desc.mTexture = L"Data\\Textures\\missing.png";
    PointsSystem pool;
    EXPECT_EQ(pool.Init(desc), 0);
    EXPECT_TRUE(LogContains(L"No find texture for PointsSystem"));
    desc.mExternalRender = 1;
    EXPECT_EQ(pool.Init(desc), 1);
    EXPECT_EQ(pool.mCount, 10);
    EXPECT_TRUE(pool.GetVertexBuffer().IsEmpty());
}

} // namespace

namespace
{

// The vertex bytes of a pool, count x 144, wrapped 32 bits past 29826161 particles: such a pool is refused
// before anything is allocated, and one that fits gets exactly its bytes.
TEST_F(Points, APoolWhoseVertexBytesPass32BitsIsRefused)
{
    struct SCase
    {
        int count;
        bool made;
    };
    const SCase cases[] = {{1000, true}, {29826162, false}, {std::numeric_limits<int>::max(), false}};
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        SPointsSystemDesc desc;
        desc.mTexture = L"Data\\Textures\\spark.png";
        desc.mCount = c.count;
        PointsSystem pool;
        EXPECT_EQ(pool.Init(desc), c.made ? 1 : 0) << c.count;
        EXPECT_EQ(pool.mCount, c.made ? c.count : 0) << c.count;
        EXPECT_EQ(pool.GetVertexBuffer().GetSize(), c.made ? uint32_t(c.count) * 144u : 0u) << c.count;
        EXPECT_EQ(LogContains(L"Too many particles for PointsSystem"), !c.made) << c.count;
        pool.AddPoint(0, 0, 0, 0, 0, 0, 0, 0);
        pool.Update(0.1f, nullptr);
    }
}

} // namespace
