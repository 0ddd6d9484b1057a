// Model files of the demo data rewritten the way other glTF writers lay them out (buffers in .bin files,
// interleaved attributes, other index types, accessors in another order, a buffer per mesh, matrices)
// draw pixel for pixel as the shipped files; their pick meshes and point sets load the same geometry.
#include "ModelFixture.h"

#include <dvkcore/FileSystem.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/MeshPoint.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <RepoPaths.h>
#include <dvkfixture/GltfRewrite.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{

constexpr int kUnsignedByte = 5121, kUnsignedShort = 5123;

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SLayoutCase
{
    const char* name;
    dvkfixture::SGltfLayout layout;
    const char* has;    // text the rewritten first room holds (the layout really changed), or null
    const char* hasNot; // and no longer holds, or null
};

// The shipped files start with a float VEC3 accessor in view 0, use 32-bit indices, translations and one
// embedded buffer.
const SLayoutCase kLayouts[] = {
    {"external", {.externalBuffers = true}, R"("uri":"Back_001.bin")", "data:"},
    {"interleaved", {.interleave = true}, R"("byteStride":20)", nullptr},
    {"short-indices", {.indexType = kUnsignedShort}, R"("componentType":5123)", R"("componentType":5125)"},
    {"byte-indices", {.indexType = kUnsignedByte}, R"("componentType":5121)", R"("componentType":5125)"},
    {"reversed",
     {.reverseAccessors = true},
     R"("accessors":[{"bufferView":0,"componentType":5125)",
     R"("accessors":[{"bufferView":0,"componentType":5126)"},
    {"buffer-per-mesh", {.bufferPerMesh = true}, R"("buffer":1,)", "\"buffers\":[{\"byteLength\":2080,"},
    {"matrix", {.matrixNodes = true}, R"("matrix":[1.0,0.0,0.0,0.0,)", R"("translation")"},
    {"all-at-once",
     {.externalBuffers = true,
      .interleave = true,
      .indexType = kUnsignedShort,
      .reverseAccessors = true,
      .bufferPerMesh = true,
      .matrixNodes = true},
     R"("uri":"Back_001_1.bin")",
     R"("translation")"},
};

class RewrittenModelFileTest : public modeltest::ModelFixture
{
  protected:
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 384;

    void SetUp() override
    {
        dvkcore::ClearLogReports();
        mFiles.InsertPath((dvktest::DemoData() / "Textures").wstring().c_str(),
                          dvkcore::CFileSystem::kPathTextures);
        mRender.SetFileSystem(&mFiles);
        mParams.Width = kWidth;
        mParams.Height = kHeight;
        mParams.FullScreen = 0;
    }

    void TearDown() override { mRender.Release(); }

    // Every model of the file in file order, as the game's viewer draws it, on a fresh renderer (each
    // texture drawn for the first time, as in the viewer); the frame read back.
    std::vector<uint8_t> Draw(const std::filesystem::path& file)
    {
        mRender.Release();
        EXPECT_EQ(mRender.Init(nullptr, mParams), 0);
        mRender.Set2DOrthoInfo(1024, 768);
        EXPECT_GE(mRender.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
        const std::wstring name = file.wstring();
        mRender.Clear();
        mRender.Begin();
        mRender.SetZEnable(0);
        const int count = mRender.GetCountModel(name.c_str());
        EXPECT_GT(count, 0) << file;
        for (int i = 0; i < count; ++i)
        {
            dvkcore::CMesh mesh;
            EXPECT_EQ(mRender.LoadMesh(name.c_str(), mesh, i, 8), 0) << file << " model " << i;
            dvkgame::CStaticObject3D model;
            EXPECT_EQ(Use(model).LoadModel(name, mesh.GetNameModel(), 8, 0), 1) << file << " model " << i;
            model.Render();
        }
        mRender.End();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender.ReadPixels(rgba, w, h));
        EXPECT_EQ(w * h, kWidth * kHeight);
        return rgba;
    }

    // The file rewritten into the test folder under the case's name, with its buffer files.
    std::filesystem::path Rewrite(const std::filesystem::path& original, const SLayoutCase& c)
    {
        dvkfixture::SGltfLayout layout = c.layout;
        layout.binName = original.stem().string();
        dvkfixture::SGltfRewrite rewrite;
        std::string error;
        EXPECT_TRUE(dvkfixture::RewriteGltf(ReadText(original), layout, rewrite, error)) << error;
        if (c.has)
        {
            EXPECT_NE(rewrite.text.find(c.has), std::string::npos) << c.has;
        }
        if (c.hasNot)
        {
            EXPECT_EQ(rewrite.text.find(c.hasNot), std::string::npos) << c.hasNot;
        }
        const std::filesystem::path folder = mDir.Path() / c.name;
        std::filesystem::create_directories(folder);
        for (const auto& [file, bytes] : rewrite.files)
            std::ofstream(folder / file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const std::filesystem::path path = folder / original.filename();
        std::ofstream(path, std::ios::binary) << rewrite.text;
        return path;
    }

    dvkcore::CFileSystem mFiles;
    dvkcore::SDevInitParams mParams;
};

size_t DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t differing = 0;
    for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return differing + (a.size() != b.size());
}

TEST_F(RewrittenModelFileTest, TheFirstRoomRewrittenByOtherLayoutsDrawsAsTheShippedFile)
{
    const std::filesystem::path original = dvktest::DemoData() / "Models" / "Back_001.DVKM";
    const std::vector<uint8_t> reference = Draw(original);
    // The reference shows the room: far more than a few colours.
    std::vector<uint32_t> colours;
    for (size_t i = 0; i + 3 < reference.size(); i += 4 * 97)
        colours.push_back(uint32_t(reference[i]) << 16 | uint32_t(reference[i + 1]) << 8 | reference[i + 2]);
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 50);
    EXPECT_EQ(DifferingPixels(Draw(original), reference), 0u) << "the same file drawn again";
    for (const SLayoutCase& c : kLayouts)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DifferingPixels(Draw(Rewrite(original, c)), reference), 0u);
    }
    for (const auto& report : dvkcore::GetLogReports())
        EXPECT_NE(report.level, dvkcore::ELogLevel::Error) << plat::WideToUtf8(report.message);
}

// Every triangle of every pick mesh, placed by its file transform.
std::vector<dvkmath::Vec3f> PickTriangles(dvkcore::CRenderSystem& render, const std::wstring& file)
{
    std::vector<dvkmath::Vec3f> out;
    for (int i = 0; i < render.GetCountModel(file.c_str()); ++i)
    {
        dvkcore::CMesh mesh;
        EXPECT_EQ(render.LoadMesh(file.c_str(), mesh, i, 8), 0);
        for (const dvkmath::Vec3f& p : mesh.GetTriangles())
            out.push_back(mesh.GetTransform().TransformPoint(p));
    }
    return out;
}

std::vector<dvkmath::Vec3f> Points(dvkcore::CRenderSystem& render, const std::wstring& file)
{
    std::vector<dvkmath::Vec3f> out;
    for (int i = 0; i < render.GetCountModel(file.c_str()); ++i)
    {
        dvkcore::CMeshPoint points;
        EXPECT_EQ(render.LoadMesh(file.c_str(), points, i, 9), 0);
        for (const dvkmath::Vec3f& p : points.GetPoints())
            out.push_back(points.GetPlacement().TransformPoint(p));
    }
    return out;
}

void ExpectSame(const std::vector<dvkmath::Vec3f>& a, const std::vector<dvkmath::Vec3f>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(modeltest::Near(a[i], b[i], 1e-4f))
            << i << ": " << modeltest::Str(a[i]) << " " << modeltest::Str(b[i]);
}

TEST_F(RewrittenModelFileTest, RewrittenPickMeshesAndPointSetsLoadTheSameGeometry)
{
    const std::filesystem::path pick = dvktest::DemoData() / "Models" / "Back_019.DVKT";
    const std::filesystem::path points = dvktest::DemoData() / "Models" / "Back_019.DVKP";
    const auto triangles = PickTriangles(mRender, pick.wstring());
    const auto placed = Points(mRender, points.wstring());
    ASSERT_FALSE(triangles.empty());
    ASSERT_FALSE(placed.empty());
    for (SLayoutCase c : kLayouts)
    {
        SCOPED_TRACE(c.name);
        c.has = c.hasNot = nullptr; // the markers are the first room's
        ExpectSame(PickTriangles(mRender, Rewrite(pick, c).wstring()), triangles);
        ExpectSame(Points(mRender, Rewrite(points, c).wstring()), placed);
    }
}

} // namespace
