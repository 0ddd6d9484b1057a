// Model files: models, pick meshes and point sets by name and by index, file transforms, boxes,
// failures with their log messages, and the per-file cache.
#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <TempDir.h>
#include <dvkfixture/ModelFileBuilder.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using dvkfixture::CModelFileBuilder;

// Looks at errors only, so a warning with the same words does not count. Reports pile up until
// ClearLogReports, which is why tests clear them before the call whose message they want to see.
bool LogHas(const std::wstring& text)
{
    for (const dvkcore::SLogReport& r : dvkcore::GetLogReports())
        if (r.level == dvkcore::ELogLevel::Error && r.message.find(text) != std::wstring::npos)
            return true;
    return false;
}

// Packs the bytes for the data URIs of the model files written below. Three bytes make four
// digits; a last group of one or two is filled up with "=". A single byte 0xFF gives "/w==", and
// no bytes give an empty string.
std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        // Joins up to three bytes into 24 bits, the first one highest; bytes past the end count as
        // zero, so the index never leaves the vector.
        const uint32_t n = (uint32_t(bytes[i]) << 16) |
                           (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += kDigits[(n >> 18) & 63];
        text += kDigits[(n >> 12) & 63];
        // The third and fourth digits carry nothing when their byte does not exist, and "=" tells
        // the reader so.
        text += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return text;
}

// Appends the value just as it lies in memory, which is the little-endian order glTF wants on a
// little-endian machine. The type decides the size: a bare 0 would add four bytes, so callers cast
// to int16_t or int8_t.
template <class T> void Put(std::vector<uint8_t>& bytes, T value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

// The fixture's "Vase" as a quantising glTF writer stores it: corners as normalised 16-bit integers
// (padded to 8 bytes) under a node scale and offset, texture coordinates as normalised unsigned 16-bit
// integers, normals as normalised bytes, 16-bit indices.
std::string QuantisedVase()
{
    // 32767 is read as 1, so the node's scale of 100 and 150 gives corners at +-100 and +-150.
    // That is the 200 x 300 rectangle of "Vase", and the translation -312, 20, 34 moves it to the
    // same place.
    const int16_t corners[4][2] = {{-32767, -32767}, {32767, -32767}, {32767, 32767}, {-32767, 32767}};
    const uint16_t uvs[4][2] = {{0, 65535}, {65535, 65535}, {65535, 0}, {0, 0}};
    // Four blocks follow one another: positions 4 * 8 = 32 bytes, texture coordinates 4 * 4 = 16
    // at offset 32, normals 4 * 4 = 16 at 48, indices 6 * 2 = 12 at 64, together 76. The
    // bufferViews in the JSON repeat these numbers, so a change to one needs a change to the
    // other.
    std::vector<uint8_t> data;
    for (const auto& c : corners)
        Put(data, c[0]), Put(data, int16_t(0)), Put(data, c[1]), Put(data, int16_t(0));
    for (const auto& uv : uvs)
        Put(data, uv[0]), Put(data, uv[1]);
    // 127 is read as 1, so each normal is (0, 1, 0); the fourth byte fills it up to the stride of
    // 4.
    for (int i = 0; i < 4; ++i)
        Put(data, int8_t(0)), Put(data, int8_t(127)), Put(data, int8_t(0)), Put(data, int8_t(0));
    // The loop variable makes each index a uint16_t, so Put adds two bytes and not the four of an
    // int.
    for (uint16_t index : {0, 1, 2, 0, 2, 3})
        Put(data, index);
    // The test of unknown extensions edits this text by searching for exact pieces of it: the
    // extensionsRequired list, the start of the uri and the count of the indices. Another spelling
    // or spacing here would leave those searches without a match.
    return R"({"asset":{"version":"2.0","generator":"a quantising writer"},)"
           R"("extensionsUsed":["KHR_mesh_quantization"],"extensionsRequired":["KHR_mesh_quantization"],)"
           R"("scenes":[{"nodes":[0]}],"nodes":[{"name":"Vase","mesh":0,"scale":[100,1,150],)"
           R"("translation":[-312,20,34]}],"meshes":[{"primitives":[{"attributes":{"POSITION":0,)"
           R"("TEXCOORD_0":1,"NORMAL":2},"indices":3}]}],"accessors":[)"
           R"({"bufferView":0,"componentType":5122,"normalized":true,"count":4,"type":"VEC3",)"
           R"("min":[-1,0,-1],"max":[1,0,1]},)"
           R"({"bufferView":1,"componentType":5123,"normalized":true,"count":4,"type":"VEC2"},)"
           R"({"bufferView":2,"componentType":5120,"normalized":true,"count":4,"type":"VEC3"},)"
           R"({"bufferView":3,"componentType":5123,"count":6,"type":"SCALAR"}],"bufferViews":[)"
           R"({"buffer":0,"byteOffset":0,"byteLength":32,"byteStride":8},)"
           R"({"buffer":0,"byteOffset":32,"byteLength":16},)"
           R"({"buffer":0,"byteOffset":48,"byteLength":16,"byteStride":4},)"
           R"({"buffer":0,"byteOffset":64,"byteLength":12}],"buffers":[{"byteLength":76,)"
           R"("uri":"data:application/octet-stream;base64,)" +
           Base64(data) + R"("}]})";
}

// Each vertex of a model in the world (under its file transform) with its texture coordinates, sorted.
std::vector<std::array<float, 5>> WorldVertices(const dvkcore::CMesh& mesh)
{
    std::vector<std::array<float, 5>> out;
    const dvkmath::Mat4f& m = mesh.GetTransform();
    // Reads sub-mesh 0 alone, so the model has to have one; the single quads compared here do.
    const dvkcore::SSubMesh& sub = *mesh.GetSubMeshPtr(0);
    for (int i = 0; i < sub.GetVertexCount(); ++i)
    {
        const dvkcore::SMeshVertex& v = sub.GetVertices()[i];
        std::array<float, 5> w{};
        // Row vector times matrix: the translation stands in row 3, so it is added once per
        // component with no factor.
        for (int c = 0; c < 3; ++c)
            w[size_t(c)] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + m.m[3][c];
        w[3] = v.u;
        w[4] = v.v;
        out.push_back(w);
    }
    // Two writers may store the same corners in a different order; sorted by x, y, z and then the
    // texture coordinates, the lists can be compared row by row.
    std::sort(out.begin(), out.end());
    return out;
}

class ModelFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The reports are shared by the whole program, so messages of an earlier test could
        // otherwise satisfy LogHas.
        dvkcore::ClearLogReports();
        // Two styles: one with a texture, one with a named render setting and its origin on the
        // left edge. "Vase" gets neither and shows the defaults.
        dvkfixture::SQuadStyle textured, bar;
        textured.texture = "fon.png";
        bar.renderSeting = "MT_TEXTURE_ALPHA";
        bar.pivot = dvkfixture::EPivot::LeftEdge;
        CModelFileBuilder models;
        // The order fixes the indices the tests use: Fon is 0, Vase 1 and Bar 2.
        models.AddQuad("Fon", {0, 0, 1024, 768}, 0, textured)
            .AddQuad("Vase", {100, 200, 300, 500}, 20)
            .AddQuad("Bar", {400, 600, 700, 620}, 30, bar);
        ASSERT_TRUE(models.Write(mDir.Path() / "scene.DVKM"));
        // The picture is 4 x 4, which is the width the texture checks expect.
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "fon.png", 4, 4, 0xFF336699));
        CModelFileBuilder picks;
        // The corner (550, 150) of the star points inwards, so the polygon is not convex; five
        // corners still have to give 5 - 2 = 3 triangles.
        picks.AddPickRect("T_Vase", {100, 200, 300, 500}, 20)
            .AddPickPolygon("T_Star", {{500, 100}, {600, 100}, {550, 150}, {600, 200}, {500, 200}}, 5);
        ASSERT_TRUE(picks.Write(mDir.Path() / "scene.DVKT"));
        CModelFileBuilder points;
        // The x values 3, 1, 2 are out of order on purpose of the checks: a loader that sorted the
        // points would be noticed. The move is kept as the file transform and not added to the
        // stored points.
        points.AddPoints("P_Line", {{3, 0, 1}, {1, 0, 2}, {2, 0, 3}}).Translate(10, 250, 0);
        ASSERT_TRUE(points.Write(mDir.Path() / "scene.DVKP"));
    }

    // Callers take c_str() of the returned temporary inside a call, where it lives until the call
    // is over; a pointer kept longer would dangle.
    std::wstring File(const char* name) const { return (mDir.Path() / name).wstring(); }

    // Declared before mRender, so it is destroyed after it and the folder outlives the render
    // system that read from it.
    dvktest::TempDir mDir;
    dvkcore::CRenderSystem mRender; // loading needs no device
};

// Loads each model both ways into separate meshes and compares both with the expected name, so the
// index order has to be the order in which the file was written.
TEST_F(ModelFileTest, ThreeModelsLoadByNameAndByIndex)
{
    EXPECT_EQ(mRender.GetCountModel(File("scene.DVKM").c_str()), 3);
    const std::wstring names[] = {L"Fon", L"Vase", L"Bar"};
    for (int i = 0; i < 3; ++i)
    {
        dvkcore::CMesh byIndex, byName;
        ASSERT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), byIndex, i, 8), 0);
        const std::wstring& name = names[i];
        ASSERT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), byName, name.c_str(), 8), 0);
        EXPECT_EQ(byIndex.GetNameModel(), name);
        EXPECT_EQ(byName.GetNameModel(), name);
        ASSERT_EQ(byName.GetCountSubMesh(), 1);
        // A quad is four shared corners and two triangles, so the corners are not repeated per
        // triangle.
        EXPECT_EQ(byName.GetSubMeshPtr(0)->GetVertexCount(), 4);
        EXPECT_EQ(byName.GetSubMeshPtr(0)->GetPrimitiveCount(), 2);
    }
}

TEST_F(ModelFileTest, NamesMatchExactlyFirstThenIgnoringCase)
{
    dvkcore::CMesh mesh;
    // The file holds "Fon"; the mesh takes over the name as the file spells it, not as it was
    // asked for.
    EXPECT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), mesh, L"fon", 8), 0);
    EXPECT_EQ(mesh.GetNameModel(), L"Fon");
    EXPECT_EQ(mRender.LoadMesh(File("SCENE.dvkm").c_str(), mesh, L"VASE", 8), 0); // file names too
}

TEST_F(ModelFileTest, FileTransformIsTheScreenPlacement)
{
    dvkmath::Mat4f m;
    // The world's origin is the middle of the 1024 x 768 screen, x runs right and z runs up, so a
    // screen point becomes (x - 512, height, 384 - y). The centre of Vase, (200, 350) at height
    // 20, gives (-312, 20, 34).
    ASSERT_EQ(mRender.GetMatrixTransform(m, File("scene.DVKM").c_str(), L"Vase"), 0);
    // Centre of the rectangle (200, 350) on the virtual screen, at height 20.
    EXPECT_FLOAT_EQ(m.m[3][0], 200 - 512);
    EXPECT_FLOAT_EQ(m.m[3][1], 20);
    EXPECT_FLOAT_EQ(m.m[3][2], 384 - 350);
    dvkmath::AABBox3f box;
    // Success is 1 here, where the loading calls and GetMatrixTransform answer 0; a caller that
    // tests for 0 would take success for failure.
    EXPECT_EQ(mRender.GetAABBox(box, File("scene.DVKM").c_str(), L"Vase"), 1);
    // The box is in model space: 200 x 300 around the origin.
    EXPECT_FLOAT_EQ(box.min.x, -100);
    EXPECT_FLOAT_EQ(box.max.x, 100);
    EXPECT_FLOAT_EQ(box.min.z, -150);
    EXPECT_FLOAT_EQ(box.max.z, 150);
    // A left-edge pivot puts the origin on the left edge.
    ASSERT_EQ(mRender.GetMatrixTransform(m, File("scene.DVKM").c_str(), L"Bar"), 0);
    // The bar runs from 400 to 700. Its origin sits at 400 - 512 = -112 and its box reaches from 0
    // to 300; around its centre it would be 38 and -150 to 150.
    EXPECT_FLOAT_EQ(m.m[3][0], 400 - 512);
    EXPECT_EQ(mRender.GetAABBox(box, File("scene.DVKM").c_str(), L"Bar"), 1);
    EXPECT_FLOAT_EQ(box.min.x, 0);
    EXPECT_FLOAT_EQ(box.max.x, 300);
}

TEST_F(ModelFileTest, MaterialsCarryTextureAndRenderSetting)
{
    dvkcore::CMesh fon, bar;
    ASSERT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), fon, L"Fon", 8), 0);
    ASSERT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), bar, L"Bar", 8), 0);
    // The texture beside the model file is found and measured, not decoded.
    EXPECT_FALSE(fon.GetTexture(0, 0).IsEmpty());
    // The width comes from the 4 x 4 picture that SetUp wrote.
    EXPECT_EQ(fon.GetTexture(0, 0).GetWidth(), 4);
    // A model without a texture answers with an empty one, so the caller can ask without checking
    // first.
    EXPECT_TRUE(bar.GetTexture(0, 0).IsEmpty());
    EXPECT_EQ(bar.GetSubMeshPtr(0)->renderSetingName, L"MT_TEXTURE_ALPHA");
}

TEST_F(ModelFileTest, PickAndPointFilesLoad)
{
    dvkcore::CMesh star;
    // Pick meshes load through the same call as models; the difference lies in the file, not in
    // the way to ask.
    ASSERT_EQ(mRender.LoadMesh(File("scene.DVKT").c_str(), star, L"T_Star", 8), 0);
    EXPECT_EQ(star.GetTriangles().size(), 3u * 3u); // five corners, three triangles
    dvkcore::CMeshPoint points;
    ASSERT_EQ(mRender.LoadMesh(File("scene.DVKP").c_str(), points, L"P_Line", 9), 0);
    ASSERT_EQ(points.GetCountPoint(), 3);
    // In file order, as stored and under the file transform.
    EXPECT_EQ(points.GetPoint(0, false), (dvkmath::Vec3f{3, 0, 1}));
    EXPECT_EQ(points.GetPoint(2, false), (dvkmath::Vec3f{2, 0, 3}));
    // The stored point (1, 0, 2) plus the file's move (10, 250, 0).
    EXPECT_EQ(points.GetPoint(1, true), (dvkmath::Vec3f{11, 250, 2}));
    EXPECT_EQ(points.GetPoint(3, true), (dvkmath::Vec3f{})); // out of range
    // The array has room for five and the file has three points: the answer is the number written,
    // so entries past it are not to be read.
    dvkmath::Vec3f list[5];
    EXPECT_EQ(points.GetListPoint(list, 5, false), 3);
    EXPECT_EQ(list[1], (dvkmath::Vec3f{1, 0, 2}));
    std::vector<dvkmath::Vec3f> cells;
    // The limit cuts the list to the first two points, still in file order.
    EXPECT_EQ(points.GetListPoint(cells, 2, false), 2);
    EXPECT_EQ(cells, (std::vector<dvkmath::Vec3f>{{3, 0, 1}, {1, 0, 2}}));
    dvkcore::CMeshPoint second;
    // The second way to ask: index 0 is the first point set of the file, and its name comes back
    // with it.
    ASSERT_EQ(mRender.LoadMesh(File("scene.DVKP").c_str(), second, 0, 9), 0);
    EXPECT_EQ(second.GetNameModel(), L"P_Line");
}

TEST_F(ModelFileTest, FailuresAreNegativeAndLogged)
{
    dvkcore::CMesh mesh;
    dvkmath::Mat4f m;
    dvkmath::AABBox3f box;
    EXPECT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), mesh, L"Nobody", 8), E_FAIL);
    // A failed load leaves the mesh empty, so nothing half loaded can be drawn.
    EXPECT_TRUE(mesh.IsEmpty());
    EXPECT_TRUE(LogHas(L"No find model Nobody"));
    // The three models have indices 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), mesh, 3, 8), E_FAIL);
    EXPECT_EQ(mRender.GetMatrixTransform(m, File("scene.DVKM").c_str(), L"Nobody"), E_FAIL);
    EXPECT_EQ(mRender.GetAABBox(box, File("scene.DVKM").c_str(), L"Nobody"), E_FAIL);

    // Cleared so that the next message has to come from the missing file and not from the failures
    // above.
    dvkcore::ClearLogReports();
    EXPECT_EQ(mRender.LoadMesh(File("missing.DVKM").c_str(), mesh, L"Fon", 8), E_FAIL);
    // Counting gives 0 for a file that can not be read, not a negative number as the loads do.
    EXPECT_EQ(mRender.GetCountModel(File("missing.DVKM").c_str()), 0);
    EXPECT_TRUE(LogHas(L"No find model file"));

    dvkcore::ClearLogReports();
    // The text breaks off inside the list of nodes, so it is not even valid JSON.
    mDir.Write("bad.DVKM", "{ \"asset\": { \"version\": \"2.0\" }, \"nodes\": [ ");
    EXPECT_EQ(mRender.LoadMesh(File("bad.DVKM").c_str(), mesh, L"Fon", 8), E_FAIL);
    EXPECT_TRUE(LogHas(L"is malformed"));

    // Valid JSON whose accessor reads past its buffer is refused as well, without a crash.
    dvkcore::ClearLogReports();
    // The accessor asks for 9 * 12 = 108 bytes of a view that has 12.
    mDir.Write(
        "short.DVKM",
        R"({"asset":{"version":"2.0"},"nodes":[{"name":"A","mesh":0}],"meshes":[{"primitives":[)"
        R"({"attributes":{"POSITION":0}}]}],"accessors":[{"bufferView":0,"componentType":5126,"count":9,)"
        R"("type":"VEC3"}],"bufferViews":[{"buffer":0,"byteLength":12}],"buffers":[{"byteLength":12,)"
        R"("uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}]})");
    EXPECT_EQ(mRender.LoadMesh(File("short.DVKM").c_str(), mesh, L"A", 8), E_FAIL);
    EXPECT_TRUE(LogHas(L"is malformed"));

    // So is a triangle whose index points past the three vertices.
    dvkcore::ClearLogReports();
    // The three positions take 36 bytes and the three 16-bit indices the 6 after them; two more
    // bytes fill the buffer up to 44.
    mDir.Write(
        "index.DVKM",
        R"({"asset":{"version":"2.0"},"nodes":[{"name":"A","mesh":0}],"meshes":[{"primitives":[)"
        R"({"attributes":{"POSITION":0},"indices":1}]}],"accessors":[{"bufferView":0,"componentType":5126,)"
        R"("count":3,"type":"VEC3"},{"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],)"
        R"("bufferViews":[{"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],)"
        R"("buffers":[{"byteLength":44,)"
        R"("uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABAAUAAAA="}]})");
    EXPECT_EQ(mRender.LoadMesh(File("index.DVKM").c_str(), mesh, L"A", 8), E_FAIL);
    // The file is refused as a whole: not even its node is counted, though its positions are in
    // order.
    EXPECT_EQ(mRender.GetCountModel(File("index.DVKM").c_str()), 0);
    EXPECT_TRUE(LogHas(L"index past the vertices"));
}

// A model file of one node "A" with `node` in its JSON (a translation, a scale) and one triangle of
// `corners` (nine floats, any bits) as a base64 buffer.
std::string OneTriangle(const std::string& node, const std::array<float, 9>& corners)
{
    // The corners travel as raw float bits, because JSON has no way to write NaN or infinity as a
    // number. Nine floats of four bytes give the 36 in the JSON.
    std::vector<uint8_t> bytes;
    for (const float corner : corners)
        Put(bytes, corner);
    const std::string base64 = Base64(bytes);
    // The node text goes in straight after "mesh":0, so it has to be empty or begin with a comma.
    return R"({"asset":{"version":"2.0"},"nodes":[{"name":"A","mesh":0)" + node +
           R"(}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"accessors":[{"bufferView":0,)"
           R"("componentType":5126,"count":3,"type":"VEC3"}],"bufferViews":[{"buffer":0,"byteLength":36}],)"
           R"("buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,)" +
           base64 + R"("}]})";
}

// Bad numbers in a model file (NaN, infinities, huge values in its buffers or its node transforms) are
// clamped to +-1e6 (NaN to 0) with one warning naming the file and where the first stood, so that no
// position later turned into a cell or an index leaves an int.
TEST_F(ModelFileTest, BadNumbersAreClampedWithOneWarning)
{
    const float nan = std::nanf(""), inf = INFINITY;
    struct SCase
    {
        std::string node;
        std::array<float, 9> corners;
        const wchar_t* warning; // null: none expected
        // Two values because the limits apply in two places: a bad translation shows in the
        // matrix, a bad corner in the box, which is in model space and so unaffected by the node.
        float x, maxX;          // the translation's x, the box's largest x
    };
    // The warning names the first bad number and counts the rest: inf, -inf and NaN among the
    // corners give "(and 2 more)" with inf. 3e38 is a finite float but beyond the limit, so it is
    // clamped to 1e6 too. The bad translations and the bad scale leave the box at 10.
    const SCase cases[] = {
        {R"(,"translation":[5,0,0])", {0, 0, 0, 10, 0, 0, 0, 0, 10}, nullptr, 5, 10},
        {R"(,"translation":[1e300,0,0])",
         {0, 0, 0, 10, 0, 0, 0, 0, 10},
         L"Bad translation of A = 1e+300 in ",
         1e6f,
         10},
        {R"(,"translation":[-1e7,0,0])",
         {0, 0, 0, 10, 0, 0, 0, 0, 10},
         L"Bad translation of A = -1e+07 in ",
         -1e6f,
         10},
        {"", {nan, 0, 0, 10, 0, 0, 0, 0, 10}, L"Bad POSITION of A = nan in ", 0, 10},
        {"", {inf, 0, 0, -inf, 0, 0, 0, nan, 10}, L"Bad POSITION of A (and 2 more) = inf in ", 0, 1e6f},
        {"", {3e38f, 0, 0, -3e38f, 0, 0, 0, 0, 10}, L"Bad POSITION of A (and 1 more) = 3e+38 in ", 0, 1e6f},
        {R"(,"scale":[1e300,1,1])", {0, 0, 0, 10, 0, 0, 0, 0, 10}, L"Bad scale of A = 1e+300 in ", 0, 10},
    };
    int file = 0;
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        // A new name per case, since a file is parsed once per path: with one name every case
        // after the first would be answered from the first one's content.
        const std::string name = "bad" + std::to_string(file++) + ".DVKM";
        mDir.Write(name, OneTriangle(c.node, c.corners));
        dvkmath::Mat4f m;
        ASSERT_EQ(mRender.GetMatrixTransform(m, File(name.c_str()).c_str(), L"A"), 0) << c.node;
        EXPECT_FLOAT_EQ(m.m[3][0], c.x) << c.node;
        // Checks all sixteen numbers, because a bad scale would stand in another row than the
        // translation.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_TRUE(std::isfinite(m.m[i][j])) << c.node;
        dvkmath::AABBox3f box;
        // The second question about the same file; it must not bring a second warning, as the
        // count below covers both calls.
        ASSERT_EQ(mRender.GetAABBox(box, File(name.c_str()).c_str(), L"A"), 1) << c.node;
        EXPECT_FLOAT_EQ(box.max.x, c.maxX) << c.node;
        EXPECT_TRUE(std::isfinite(box.min.x) && std::isfinite(box.min.z) && std::isfinite(box.max.z))
            << c.node;
        int warnings = 0, named = 0;
        for (const dvkcore::SLogReport& r : dvkcore::GetLogReports())
            if (r.level == dvkcore::ELogLevel::Warning)
            {
                ++warnings;
                // Adds 1 when the message begins with the expected words and also has the file
                // name. The null test comes first, so a case without a warning never searches for
                // a null string.
                named += c.warning && r.message.find(c.warning) == 0 &&
                         r.message.find(plat::Utf8ToWide(name)) != std::wstring::npos;
            }
        // Both counts are needed: the first rules out extra warnings, the second a warning with
        // other words.
        EXPECT_EQ(warnings, c.warning ? 1 : 0) << c.node;
        EXPECT_EQ(named, c.warning ? 1 : 0) << c.node;
    }
}

TEST_F(ModelFileTest, ModelSearchFoldersFindFilesInAnyLetterCase)
{
    dvkfixture::CModelFileBuilder builder;
    builder.AddQuad("Sky", {0, 0, 1024, 200});
    ASSERT_TRUE(builder.Write(mDir.Path() / "Models" / "Sky.DVKM"));
    dvkcore::CFileSystem files;
    // The loads below give a bare file name, so the file can be found through this folder alone.
    ASSERT_EQ(files.InsertPath((mDir.Path() / "Models").wstring().c_str(), dvkcore::CFileSystem::kPathModels),
              0);
    mRender.SetFileSystem(&files);
    dvkcore::CMesh mesh;
    EXPECT_EQ(mRender.LoadMesh(L"sky.dvkm", mesh, L"Sky", 8), 0);
    EXPECT_EQ(mRender.GetCountModel(L"SKY.DVKM"), 1);
    // files ends with this test function while mRender lives on in the fixture, so the pointer to
    // it is taken back first. Any test that sets a local file system has to do the same.
    mRender.SetFileSystem(nullptr);
}

TEST_F(ModelFileTest, EachFileIsParsedOnce)
{
    dvkcore::CMesh mesh;
    ASSERT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), mesh, L"Fon", 8), 0);
    // A later change on disk is not read again during the run.
    mDir.Write("scene.DVKM", "not a model file");
    // Asks for a model that was not loaded before the change on disk, which shows that the parsed
    // file is kept whole and not just the one model asked for.
    EXPECT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), mesh, L"Vase", 8), 0);
    EXPECT_EQ(mRender.GetCountModel(File("scene.DVKM").c_str()), 3);
}

TEST_F(ModelFileTest, TheSameGamePathInAnotherFolderOrSearchPathIsAnotherFile)
{
    dvktest::TempDir a, b;
    dvkfixture::CModelFileBuilder one, two;
    // One model in the first file and two in the second, so the count alone tells which of them
    // answered.
    one.AddQuad("Only", {0, 0, 10, 10});
    two.AddQuad("First", {0, 0, 10, 10}).AddQuad("Second", {0, 0, 20, 20});
    ASSERT_TRUE(one.Write(a.Path() / "Data" / "m.DVKM"));
    ASSERT_TRUE(two.Write(b.Path() / "Data" / "m.DVKM"));
    {
        dvktest::ScopedCwd cwd(a.Path());
        // The same relative name is asked from two working folders. Were the cache keyed by the
        // name as given, the second question would still get 1.
        EXPECT_EQ(mRender.GetCountModel(L"Data\\m.DVKM"), 1);
    }
    {
        dvktest::ScopedCwd cwd(b.Path());
        EXPECT_EQ(mRender.GetCountModel(L"Data\\m.DVKM"), 2);
    }
    // A search folder added later is asked again: the name resolves there now.
    EXPECT_EQ(mRender.GetCountModel(L"m.dvkm"), 0);
    dvkcore::CFileSystem files;
    ASSERT_EQ(files.InsertPath((b.Path() / "Data").wstring().c_str(), dvkcore::CFileSystem::kPathModels), 0);
    mRender.SetFileSystem(&files);
    // The name gave 0 a moment ago, so a failed search must not be remembered as the answer for
    // that name.
    EXPECT_EQ(mRender.GetCountModel(L"m.dvkm"), 2);
    mRender.SetFileSystem(nullptr);
}

TEST_F(ModelFileTest, EveryLoadMakesItsOwnBuffersAndCopiesShareThem)
{
    dvkcore::CMesh a, b;
    ASSERT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), a, L"Vase", 8), 0);
    ASSERT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), b, L"Vase", 8), 0);
    // Changes a after both loads. If loads shared their buffers, b would show 1234 as well, and
    // changing one object's mesh would change the others made from that file.
    a.GetSubMeshPtr(0)->LockVertices()[0].x = 1234;
    a.GetSubMeshPtr(0)->UnlockVertices();
    EXPECT_NE(b.GetSubMeshPtr(0)->GetVertices()[0].x, 1234);
    // A copy draws the very vertices of its original; a clone has its own.
    dvkcore::CMesh copy = a;
    // Both are taken while the corner is 1234, so the 99 written next tells them apart: the copy
    // follows it, the clone stays at 1234.
    dvkcore::CMesh clone = a.Clone(2);
    a.GetSubMeshPtr(0)->LockVertices()[0].x = 99;
    a.GetSubMeshPtr(0)->UnlockVertices();
    EXPECT_EQ(copy.GetSubMeshPtr(0)->GetVertices()[0].x, 99);
    EXPECT_EQ(clone.GetSubMeshPtr(0)->GetVertices()[0].x, 1234);
    // GetSubMesh returns an object of its own that still points at the same vertices, which the
    // equal pointers prove.
    dvkcore::SSubMesh sub = copy.GetSubMesh(0);
    EXPECT_EQ(sub.GetVertices(), a.GetSubMeshPtr(0)->GetVertices());
    sub.Release();
    EXPECT_EQ(a.GetSubMeshPtr(0)->GetVertexCount(), 4); // releasing a copy leaves the original
}

TEST_F(ModelFileTest, AFixtureScriptWritesFilesThatLoadAndNamesItsFirstBadLine)
{
    std::string error;
    // A "file" line opens a model file, and the lines after it go into that file until the next
    // one. A line with # is a remark, and the ending decides which kind of content fits.
    ASSERT_TRUE(dvkfixture::RunFixtureScript("# loading screen\n"
                                             "png Interface/bar.png 4 4 FFE0C000\n"
                                             "file Interface/Window.DVKM\n"
                                             "quad fon 0 0 1024 768 colour=FF101828\n"
                                             "quad bar 212 604 512 636 height=10 texture=bar.png pivot=left\n"
                                             "file Level/Back.DVKT\n"
                                             "poly T_Door height=5 700,100 900,100 900,300 700,300\n"
                                             "file Level/Back.DVKP\n"
                                             "points P_Pegs 1,2,3 4,5,6\n"
                                             "move 0 250 0\n",
                                             mDir.Path(), error))
        << error;
    dvkcore::CMesh bar, door;
    ASSERT_EQ(mRender.LoadMesh(File("Interface/Window.DVKM").c_str(), bar, L"bar", 11), 0);
    EXPECT_EQ(bar.GetTexture(0, 0).GetWidth(), 4);
    // The pivot is left, so the origin is the bar's left edge: 212 - 512 = -300.
    EXPECT_FLOAT_EQ(bar.GetTransform().m[3][0], 212 - 512);
    ASSERT_EQ(mRender.LoadMesh(File("Level/Back.DVKT").c_str(), door, L"T_Door", 8), 0);
    // Four corners give two triangles, six corners in all.
    EXPECT_EQ(door.GetTriangles().size(), 6u);
    dvkcore::CMeshPoint pegs;
    ASSERT_EQ(mRender.LoadMesh(File("Level/Back.DVKP").c_str(), pegs, L"P_Pegs", 9), 0);
    // The point (4, 5, 6) under the script's move (0, 250, 0).
    EXPECT_EQ(pegs.GetPoint(1, true), (dvkmath::Vec3f{4, 255, 6}));

    EXPECT_FALSE(dvkfixture::RunFixtureScript("file a.DVKM\nquad fon 0 0 1024\n", mDir.Path(), error));
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    EXPECT_FALSE(dvkfixture::RunFixtureScript("quad fon 0 0 10 10\n", mDir.Path(), error)); // no file yet
    EXPECT_FALSE(dvkfixture::RunFixtureScript("file a.DVKM\nsphere s\n", mDir.Path(), error));
}

// A model another glTF writer stored with quantised attributes lands where the float original does, with
// the same texture coordinates and triangles.
TEST_F(ModelFileTest, QuantisedAttributesLoadAsTheFloatOriginal)
{
    mDir.Write("quantised.DVKM", QuantisedVase());
    dvkcore::CMesh original, quantised;
    ASSERT_EQ(mRender.LoadMesh(File("scene.DVKM").c_str(), original, L"Vase", 8), 0);
    // If the load fails, the last log message is added to the output, since the return code alone
    // does not say why.
    ASSERT_EQ(mRender.LoadMesh(File("quantised.DVKM").c_str(), quantised, L"Vase", 8), 0)
        << (dvkcore::GetLogReports().empty() ? std::string()
                                             : plat::WideToUtf8(dvkcore::GetLogReports().back().message));
    const auto a = WorldVertices(original), b = WorldVertices(quantised);
    // Equal sizes have to be certain before the loop reads both lists by one index.
    ASSERT_EQ(a.size(), b.size());
    // The limit of 0.001 leaves room for the rounding that comes with scaling 16-bit numbers, but
    // not for a wrong scale or offset.
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t c = 0; c < 5; ++c)
            EXPECT_NEAR(a[i][c], b[i][c], 1e-3f) << "vertex " << i << " component " << c;
    EXPECT_EQ(quantised.GetSubMeshPtr(0)->GetPrimitiveCount(), 2);
    // Normals are a flat list of x, y, z: four vertices give 12 numbers, and number 1 is the y of
    // the first vertex, stored as 127.
    ASSERT_EQ(quantised.GetSubMeshPtr(0)->normals.size(), 12u);
    EXPECT_FLOAT_EQ(quantised.GetSubMeshPtr(0)->normals[1], 1.0f);
}

// A file that requires an extension the reader does not know is refused, and the log row names the file
// and the extension (not what the extension changed, such as a buffer without a uri).
TEST_F(ModelFileTest, AFileRequiringAnUnknownExtensionIsRefusedNamingIt)
{
    std::string quantised = QuantisedVase();
    // Changes the first match only and works on its own copy of the text. Without a match the text
    // comes back as it was; the file would then load and the check for E_FAIL would fail, so a
    // stale search text does not go unnoticed.
    const auto replace = [](std::string text, const std::string& from, const std::string& to)
    {
        const size_t at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct SCase
    {
        const char* file;
        std::string text;
        const wchar_t* expected;
    };
    // The first case keeps the known extension in front of the unknown one and turns the uri into
    // a key "x", so the buffer really has no uri. The second requires an unknown extension alone.
    // The third requires nothing unknown but makes the index accessor sparse, which is refused as
    // well.
    const SCase cases[] = {
        {"meshopt.DVKM",
         replace(replace(quantised, R"("extensionsRequired":["KHR_mesh_quantization"])",
                         R"("extensionsRequired":["KHR_mesh_quantization","EXT_meshopt_compression"])"),
                 R"("uri":"data:)", R"("extensions":{"EXT_meshopt_compression":{"fallback":true}},"x":")"),
         L"the glTF extension EXT_meshopt_compression, which is not supported"},
        {"draco.DVKM",
         replace(quantised, R"("extensionsRequired":["KHR_mesh_quantization"])",
                 R"("extensionsRequired":["KHR_draco_mesh_compression"])"),
         L"the glTF extension KHR_draco_mesh_compression, which is not supported"},
        {"sparse.DVKM",
         replace(quantised, R"("count":6,"type":"SCALAR")",
                 R"("count":6,"type":"SCALAR","sparse":{"count":1,"indices":{"bufferView":3,)"
                 R"("componentType":5123},"values":{"bufferView":3}})"),
         L"is sparse, which is not supported"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Cleared per case, or the messages of the case before could satisfy the checks of this
        // one.
        dvkcore::ClearLogReports();
        mDir.Write(c.file, c.text);
        dvkcore::CMesh mesh;
        EXPECT_EQ(mRender.LoadMesh(File(c.file).c_str(), mesh, L"Vase", 8), E_FAIL);
        EXPECT_TRUE(LogHas(c.expected));
        // The reason and the file name are looked for separately, so they may stand in any order
        // in the log.
        EXPECT_TRUE(LogHas(plat::Utf8ToWide(c.file)));
        EXPECT_FALSE(LogHas(L"'uri' is missing"));
    }
}

} // namespace
