// The particle pool: adding, removing, ageing, the quads it writes and drawing, and quads fitted to the
// texels that show or cut to boxes drawing the same picture.
#include "Objects/Points.h"

#include "EffectFixture.h"
#include "RepoPaths.h"

#include <dvkcore/d3dtypes.h>
#include <plat/wstr.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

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

namespace
{

// Pools drawn at one pixel a world unit, their pictures compared: a quad fitted to the texels that show,
// or cut to boxes, must leave the picture as the whole quad draws it.
class PointsPicture : public Points
{
  protected:
    static constexpr int kW = 1024, kH = 768;

    void SetUp() override
    {
        Points::SetUp();
        mRender->Release();
        dvkcore::SDevInitParams params;
        params.Width = kW;
        params.Height = kH;
        params.FullScreen = 0;
        ASSERT_EQ(mRender->Init(nullptr, params), 0);
        mRender->Set2DOrthoInfo(1024, 768);
        ASSERT_GE(mRender->GetRenderSetingsManager()->LoadSetingsFromXml(
                      (dvktest::DemoData() / "BaseSetings.xml").wstring().c_str(), 1),
                  0);
        mRender->SetFrameReuse(false); // each draw as it comes, not only where frames differ
    }

    // A streak picture like the rain's: columns first..last of 8 and rows top..bottom of 32 show, at
    // alphas that vary by texel; the clear texels carry a colour the filter must never blend in.
    void Streak(const char* name, int first, int last, int top = 0, int bottom = 31)
    {
        std::vector<uint8_t> rgba(8 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 8; ++x)
            {
                uint8_t* p = &rgba[size_t(y * 8 + x) * 4];
                const bool shows = x >= first && x <= last && y >= top && y <= bottom;
                p[0] = shows ? 255 : 200;
                p[1] = shows ? uint8_t(150 + 10 * x) : 0;
                p[2] = shows ? uint8_t(100 + 4 * y) : 0;
                p[3] = shows ? uint8_t(60 + 20 * x + 3 * y) : 0;
            }
        ASSERT_TRUE(dvkfixture::WritePng(mDir.Path() / "Data/Textures" / name, 8, 32, rgba));
    }

    std::unique_ptr<PointsSystem> Drops(const char* texture)
    {
        SPointsSystemDesc desc;
        desc.mTexture = plat::Utf8ToWide(std::string("Data\\Textures\\") + texture);
        desc.mCount = 8;
        desc.mLifetime = 10.0f;
        auto pool = std::make_unique<PointsSystem>();
        EXPECT_EQ(pool->Init(desc), 1);
        // Streaks of several sizes and slants, one across the middle of the screen.
        const float drops[][5] = {{-300, 100, 28, 0.10f, 0xFF}, {-120, -40, 28, -0.25f, 0xC0},
                                  {0, 0, 60, 0.6f, 0xFF},       {150, 170, 12, 0.05f, 0x80},
                                  {260, -200, 28, 1.2f, 0xFF},  {-420, -300, 40, -0.9f, 0xFF}};
        for (const auto& d : drops)
        {
            pool->AddPoint(d[0], 0, d[1], 0, 0, 0, 0, 0);
            SPointParticle& p = *pool->mPoints[size_t(pool->mCountLive - 1)];
            p.mWidth = d[2];
            p.mHeight = 2.0f * d[2];
            p.mAxis = {std::sin(d[3]), 0.0f, -std::cos(d[3])};
            p.mColor = uint32_t(d[4]) << 24 | 0xFFFFFF;
        }
        pool->FillVertexBuffer();
        return pool;
    }

    std::vector<uint8_t> Picture(PointsSystem& pool)
    {
        BeginFrame();
        pool.Render();
        mRender->End();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender->ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kW);
        return rgba;
    }

    // Pixels of the box (pixels, inclusive-exclusive) whose colours differ by more than `step` (the 8-bit
    // path rounds filter weights to 1/256: a texel sampled through other vertices may move a step or two).
    static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int step = 2,
                         std::array<int, 4> box = {0, 0, kW, kH})
    {
        int n = 0;
        for (int y = box[1]; y < box[3]; ++y)
            for (int x = box[0]; x < box[2]; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    const size_t i = (size_t(y) * kW + size_t(x)) * 4 + size_t(c);
                    if (std::abs(int(a[i]) - int(b[i])) > step)
                    {
                        if (n < 5)
                            ADD_FAILURE()
                                << "at " << x << ", " << y << ": " << int(a[i]) << " against " << int(b[i]);
                        ++n;
                        break;
                    }
                }
        return n;
    }
    // The pixels whose centres lie inside a box of the world plane.
    static std::array<int, 4> PixelsOf(const PointsSystem::SClipBox& b)
    {
        const auto first = [](float edge) { return int(std::floor(edge - 0.5f)) + 1; };
        const auto end = [](float edge) { return int(std::ceil(edge - 0.5f)); };
        return {first(512.0f + b.x0), first(384.0f - b.z1), end(512.0f + b.x1), end(384.0f - b.z0)};
    }
    static int Lit(const std::vector<uint8_t>& a)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            n += a[i] > 8 ? 1 : 0;
        return n;
    }
};

TEST_F(PointsPicture, AQuadFittedToTheTexelsThatShowDrawsTheSamePicture)
{
    Streak("streak.png", 2, 5);
    auto whole = Drops("streak.png");
    auto fitted = Drops("streak.png");
    ASSERT_TRUE(fitted->FitQuadsToShownTexels());
    const std::vector<uint8_t> before = Picture(*whole), after = Picture(*fitted);
    EXPECT_GT(Lit(before), 20000);
    EXPECT_EQ(Differing(before, after), 0);
    // The quad spans the texels 2..5 with the half texel the filter blends on each side.
    const SVertex* v = Vertices(*fitted);
    EXPECT_FLOAT_EQ(v[0].u, 1.5f / 8.0f);
    EXPECT_FLOAT_EQ(v[2].u, 6.5f / 8.0f);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[1].v, 1.0f);
}

TEST_F(PointsPicture, TheFittedSpanTakesInAWrappedEdgeAndLeavesFrameStripsAlone)
{
    struct SCase
    {
        int first, last, top, bottom;
        float u0, u1, v0, v1;
    };
    const SCase cases[] = {
        {3, 3, 4, 9, 2.5f / 8, 4.5f / 8, 3.5f / 32, 10.5f / 32}, // one column, a few rows
        {0, 4, 0, 31, 0.0f, 1.0f, 0.0f, 1.0f},                   // the left edge wraps to the right
        {2, 7, 5, 31, 0.0f, 1.0f, 0.0f, 1.0f},                   // the right and bottom edges
    };
    for (const SCase& c : cases)
    {
        const std::string name = "streak" + std::to_string(c.first) + std::to_string(c.last) + ".png";
        Streak(name.c_str(), c.first, c.last, c.top, c.bottom);
        auto whole = Drops(name.c_str());
        auto fitted = Drops(name.c_str());
        ASSERT_TRUE(fitted->FitQuadsToShownTexels());
        const SVertex* v = Vertices(*fitted);
        EXPECT_FLOAT_EQ(v[0].u, c.u0) << name;
        EXPECT_FLOAT_EQ(v[2].u, c.u1) << name;
        EXPECT_FLOAT_EQ(v[0].v, c.v0) << name;
        EXPECT_FLOAT_EQ(v[1].v, c.v1) << name;
        EXPECT_EQ(Differing(Picture(*whole), Picture(*fitted)), 0) << name;
    }
    // A strip of frames picks its own span each frame.
    SPointsSystemDesc desc;
    desc.mTexture = L"Data\\Textures\\streak33.png";
    desc.mFrameCount = 4;
    desc.mFrame = [](float) { return 1; };
    PointsSystem strip;
    ASSERT_EQ(strip.Init(desc), 1);
    EXPECT_FALSE(strip.FitQuadsToShownTexels());
}

TEST_F(PointsPicture, QuadsCutToBoxesDrawTheSamePixelsInsideAndNoneOutside)
{
    Streak("streak.png", 2, 5);
    auto whole = Drops("streak.png");
    auto clipped = Drops("streak.png");
    ASSERT_TRUE(clipped->FitQuadsToShownTexels());
    // Two windows in world units (a pixel each; screen x = 512 + x, y = 384 - z), with edges between pixel
    // centres, one across the big middle streak and one over two streaks' ends.
    const std::vector<PointsSystem::SClipBox> boxes = {{-200.25f, -150.25f, 30.25f, 140.25f},
                                                       {140.25f, -260.75f, 300.75f, 200.25f}};
    ASSERT_TRUE(clipped->SetClip(boxes));
    const std::vector<uint8_t> before = Picture(*whole), after = Picture(*clipped);
    std::vector<uint8_t> outside = after; // the clipped picture with the boxes blacked out
    int inside = 0;
    for (const auto& b : boxes)
    {
        const std::array<int, 4> box = PixelsOf(b);
        EXPECT_EQ(Differing(before, after, 2, box), 0);
        for (int y = box[1]; y < box[3]; ++y)
            for (int x = box[0]; x < box[2]; ++x)
            {
                const size_t i = (size_t(y) * kW + size_t(x)) * 4;
                inside += after[i] > 8 ? 1 : 0;
                outside[i] = outside[i + 1] = outside[i + 2] = 0;
            }
    }
    EXPECT_GT(inside, 2000); // the boxes hold streaks
    EXPECT_EQ(Lit(outside), 0);
    EXPECT_GT(Lit(before), Lit(after) + 5000); // and the streaks outside them were not drawn
    // Every vertex drawn lies in one of the boxes.
    const SVertex* v = Vertices(*clipped);
    ASSERT_GT(clipped->GetDrawnVertices(), 0);
    for (int i = 0; i < clipped->GetDrawnVertices(); ++i)
    {
        bool in = false;
        for (const auto& b : boxes)
            in = in || (v[i].x >= b.x0 - 1e-3f && v[i].x <= b.x1 + 1e-3f && v[i].z >= b.z0 - 1e-3f &&
                        v[i].z <= b.z1 + 1e-3f);
        EXPECT_TRUE(in) << i << ": " << v[i].x << ", " << v[i].z;
    }
    // Back to no boxes: the whole picture again.
    ASSERT_TRUE(clipped->SetClip({}));
    EXPECT_EQ(Differing(before, Picture(*clipped)), 0);
    EXPECT_FALSE(clipped->SetClip(std::vector<PointsSystem::SClipBox>(PointsSystem::kMaxClipBoxes + 1)));
}

} // namespace
