// Placement of geometry objects, the load results of the three model objects, file transforms after
// moves, point lists that follow their object, and point regions.
#include "ModelFixture.h"

#include <dvkgame/GeometryRegion3D.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>

#include <numbers>

namespace
{

using dvkmath::Vec3f;
using modeltest::Near;
using modeltest::Str;

// Checks how geometry objects take their placement from model files and keep it through later
// changes. The fixture writes one scene as a drawn model, a pick mesh and a point list, and most
// tests load these through a renderer, then move, turn or scale the object and compare positions,
// boxes and matrices. Calls set an object's own placement, while a separate world matrix is
// applied after it. The region test stands apart and needs neither files nor a renderer.
class GeometryObjectTest : public modeltest::ModelFixture
{
  protected:
    void SetUp() override
    {
        dvkfixture::CModelFileBuilder models, picks, points;
        // Model and pick mesh share one screen rectangle, centred at (200, 350), so both load to
        // the same home position. The points are stored around their own origin, with the offset
        // (100, 0, 50) kept as the file transform.
        models.AddQuad("Vase", {100, 200, 300, 500}, 20);
        picks.AddPickRect("T_Vase", {100, 200, 300, 500}, 20);
        points.AddPoints("P_Pegs", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}).Translate(100, 0, 50);
        mModels = Write("scene.DVKM", models);
        mPicks = Write("scene.DVKT", picks);
        mPoints = Write("scene.DVKP", points);
    }

    std::wstring mModels, mPicks, mPoints;
};

// The static model reports success as 1 and failure as 0, while the pick mesh and the point list
// return 0 for success and E_FAIL for failure. A caller that tests all three the same way would
// misread one of them.
TEST_F(GeometryObjectTest, LoadResultsFollowEachClassConvention)
{
    dvkgame::CStaticObject3D model;
    dvkgame::CTriangleObject3D pick;
    dvkgame::CPointObject3D points;
    // Without a renderer nothing loads, with each class's failure value.
    EXPECT_EQ(model.LoadModel(mModels, L"Vase", 8), 0);
    EXPECT_EQ(pick.LoadModel(mPicks, L"T_Vase", 8), E_FAIL);
    EXPECT_EQ(points.LoadModel(mPoints, L"P_Pegs", 9), E_FAIL);
    Use(model);
    Use(pick);
    Use(points);
    EXPECT_EQ(model.LoadModel(mModels, L"Vase", 8), 1);
    EXPECT_EQ(pick.LoadModel(mPicks, L"T_Vase", 8), 0);
    EXPECT_EQ(points.LoadModel(mPoints, L"P_Pegs", 9), 0);
    // This model was loaded a moment ago, so the check after it also shows that a failed load
    // leaves nothing of the earlier one in place.
    EXPECT_EQ(model.LoadModel(mModels, L"Nobody", 8), 0);
    EXPECT_FALSE(model.IsLoaded());
    EXPECT_EQ(pick.LoadModel(mPicks, L"Nobody", 8), E_FAIL);
    EXPECT_EQ(points.LoadModel(mDir.Path().wstring() + L"/none.DVKP", L"P_Pegs", 9), E_FAIL);
}

TEST_F(GeometryObjectTest, FileTransformComesBackAfterMoves)
{
    dvkgame::CStaticObject3D model;
    dvkgame::CTriangleObject3D pick;
    ASSERT_EQ(Use(model).LoadModel(mModels, L"Vase", 8), 1);
    ASSERT_EQ(Use(pick).LoadModel(mPicks, L"T_Vase", 8), 0);
    // The rectangle's centre (200, 350) turns into world x = 200 - 512 = -312 and z = 384 - 350 =
    // 34; the height 20 is taken as it is.
    const Vec3f home{200 - 512, 20, 384 - 350};
    for (dvkgame::CBaseGeometryObject* object : {static_cast<dvkgame::CBaseGeometryObject*>(&model),
                                                 static_cast<dvkgame::CBaseGeometryObject*>(&pick)})
    {
        EXPECT_TRUE(Near(object->GetPosition3D(), home)) << Str(object->GetPosition3D());
        // Taken before any change, so that the last check can ask for exactly the same matrix,
        // without a tolerance.
        const dvkmath::Mat4f file = object->GetLocationMatrix3D();
        object->SetPosition3D({1, 2, 3});
        object->SetScale(2, 3, 4);
        object->SetAngleAxisY(1.0f);
        object->LoadTransformForMesh();
        EXPECT_TRUE(Near(object->GetPosition3D(), home));
        EXPECT_TRUE(Near(object->GetScale(), {1, 1, 1}));
        EXPECT_TRUE(Near(object->GetDirection3D(), {0, 0, 1}));
        EXPECT_EQ(object->GetLocationMatrix3D(), file);
    }
}

TEST_F(GeometryObjectTest, TurnsScalesAndTheWorldMatrixComposeAsRowVectors)
{
    dvkgame::CBaseGeometryObject object;
    // SetAngleAxisY sets the angle, whereas RotateAxisY and RotateAxis add to it: the three calls
    // reach 90, 180 and 360 degrees. The full turn leaves no rotation behind for the scale and
    // move checks below.
    object.SetAngleAxisY(std::numbers::pi_v<float> / 2);
    EXPECT_TRUE(Near(object.GetDirection3D(), {-1, 0, 0}));
    // +x turns towards +z.
    EXPECT_TRUE(Near(object.GetTempMatrix3D().TransformVector({1, 0, 0}), {0, 0, 1}));
    object.RotateAxisY(std::numbers::pi_v<float> / 2);
    EXPECT_TRUE(Near(object.GetTempMatrix3D().TransformVector({1, 0, 0}), {-1, 0, 0}));
    object.RotateAxis({0, 1, 0}, std::numbers::pi_v<float>);
    EXPECT_TRUE(Near(object.GetTempMatrix3D().TransformVector({1, 0, 0}), {1, 0, 0}));

    object.SetScale(2, 1, 3);
    object.SetPosition3D({10, 0, 20});
    dvkmath::Mat4f zoom = dvkmath::Mat4f::Identity();
    zoom.m[0][0] = zoom.m[2][2] = 2; // the scene zoom doubles, then shifts
    zoom.m[3][0] = 5;
    object.SetWorldMatrix3D(zoom);
    // (1, 0, 1): scaled to (2, 0, 3), moved to (12, 0, 23), zoomed to (24, 0, 46), shifted to (29, 0, 46).
    EXPECT_TRUE(Near(object.GetTempMatrix3D().TransformPoint({1, 0, 1}), {29, 0, 46}));
    // The virtual 2D screen: x + 512 and 384 - z.
    EXPECT_TRUE(Near(object.GetTempMatrix2D().TransformPoint({0, 0, 0}), {25 + 512, 384 - 40, 0}));
    // Inverts the screen mapping for the object's own position only. The zoom is still set here,
    // and going back through it would give x = (0 - 5) / 2 = -2.5 instead of 0.
    object.SetPosition2D({512, 384, 0});
    EXPECT_TRUE(Near(object.GetPosition3D(), {0, 0, 0}));

    // A mirrored matrix keeps its mirror when the placement is rebuilt.
    dvkmath::Mat4f mirror = dvkmath::Mat4f::Identity();
    mirror.m[0][0] = -2;
    // The zoom is taken off first, so that the results below come from the mirrored placement
    // alone.
    object.SetWorldMatrix3D(dvkmath::Mat4f::Identity());
    object.SetLocationMatrix3D(mirror);
    EXPECT_TRUE(Near(object.GetScale(), {-2, 1, 1}));
    object.SetScaleY(3);
    EXPECT_TRUE(Near(object.GetTempMatrix3D().TransformPoint({1, 1, 1}), {-2, 3, 1}));
}

TEST_F(GeometryObjectTest, PlacedPointsFollowTheObject)
{
    dvkgame::CPointObject3D points;
    ASSERT_EQ(Use(points).LoadModel(mPoints, L"P_Pegs", 9), 0);
    // This one reference is read after each move below; the list follows the object without being
    // fetched again.
    const dvkcore::CMeshPoint& list = points.GetMeshPoint();
    ASSERT_EQ(list.GetCountPoint(), 3);
    EXPECT_TRUE(Near(list.GetPoint(2, true), {110, 0, 60}));
    points.AddPositionY3D(250); // raised as a mini-game raises its peg set
    EXPECT_TRUE(Near(list.GetPoint(2, true), {110, 250, 60}));
    // Passing false gives the point as stored in the file, untouched by any placement.
    EXPECT_TRUE(Near(list.GetPoint(2, false), {10, 0, 10}));
    dvkmath::Mat4f shift = dvkmath::Mat4f::Identity();
    shift.m[3][2] = -5;
    points.SetWorldMatrix3D(shift);
    EXPECT_TRUE(Near(list.GetPoint(0, true), {100, 250, 45}));
    // Only the object's own placement goes back to the file's: the height drops from 250 to 0, but
    // the world shift stays, so z is still 50 - 5 = 45.
    points.LoadTransformForMesh();
    EXPECT_TRUE(Near(list.GetPoint(0, true), {100, 0, 45}));
}

TEST_F(GeometryObjectTest, BoxesInModelSpaceAndAsPlaced)
{
    dvkgame::CStaticObject3D model;
    ASSERT_EQ(Use(model).LoadModel(mModels, L"Vase", 8), 1);
    EXPECT_TRUE(Near(model.GetAABBox(0).min, {-100, 0, -150}));
    // Widening x by 2 stretches the half width of 100 to 200 about the centre -312, giving -512 to
    // -112. In z the half depth of 150 about 34 gives -116 to 184. Argument 0 asks for the
    // unplaced box, 1 for the placed one.
    model.SetScaleX(2);
    const dvkmath::AABBox3f placed = model.GetAABBox(1);
    EXPECT_TRUE(Near(placed.min, {-512, 20, -116})) << Str(placed.min);
    EXPECT_TRUE(Near(placed.max, {-112, 20, 184})) << Str(placed.max);
}

TEST(GeometryRegionTest, PointsAreSpreadOverTheTrianglesByArea)
{
    dvkgame::CGeometryRegion3D region;
    EXPECT_TRUE(region.IsEmpty());
    // An empty region answers with the origin rather than failing.
    EXPECT_TRUE(Near(region.GenPoint(), {0, 0, 0}));
    // A unit triangle at x 0..1 and one three times as large at x 10..13.
    region.CreateRegion({{0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {10, 5, 0}, {13, 5, 0}, {10, 5, 2}});
    EXPECT_FALSE(region.IsEmpty());
    // The areas are 1 * 2 / 2 = 1 and 3 * 2 / 2 = 3.
    EXPECT_FLOAT_EQ(region.GetPloshad(), 4.0f);
    crt::srand(1);
    int large = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
    {
        const Vec3f p = region.GenPoint();
        const bool inLarge = p.x >= 10;
        large += inLarge;
        // Brings both triangles to the same 0 to 1 range in x, so one edge test serves both:
        // (11.5, 5, 1) becomes x = 0.5, and 0.5 + 1 / 2 = 1 lies right on the slanted edge.
        const float x = inLarge ? (p.x - 10) / 3 : p.x;
        ASSERT_GE(x, -1e-4f);
        ASSERT_LE(x + p.z / 2, 1 + 1e-4f); // inside its triangle
        ASSERT_FLOAT_EQ(p.y, inLarge ? 5.0f : 0.0f);
    }
    // The large triangle holds 3 of the 4 units of area. With 4000 draws the share's standard
    // deviation is about 0.007, so 0.03 leaves more than four of them as room.
    EXPECT_NEAR(double(large) / draws, 0.75, 0.03);
    region.SetEtalonPloshad(40000);
    EXPECT_EQ(region.GetEtalonPloshad(), 40000);
    region.Release();
    EXPECT_TRUE(region.IsEmpty());
}

} // namespace
