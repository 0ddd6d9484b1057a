// Meshes in memory: triangles of every primitive kind, per-sub-mesh settings, guarded indices.
#include <dvkcore/Mesh.h>

#include <gtest/gtest.h>

namespace
{

// Builds a sub-mesh in memory with no model file. Without indices the vertices are taken in their
// own order.
dvkcore::SSubMesh SubMesh(int type, std::vector<dvkcore::SMeshVertex> vertices,
                          std::vector<uint32_t> indices = {})
{
    dvkcore::SSubMesh s;
    s.primitiveType = type;
    s.indices = std::move(indices);
    const auto bytes = static_cast<uint32_t>(vertices.size() * sizeof(dvkcore::SMeshVertex));
    // EXPECT and not ASSERT, because a fatal assertion of gtest can not stand in a function that
    // returns a value.
    EXPECT_EQ(s.vertices.Create(bytes, sizeof(dvkcore::SMeshVertex), dvkcore::kMeshVertexFvf), 0);
    // The buffer was made for exactly this many vertices, so the copy fills it; the lock has to be
    // closed before the sub-mesh is handed on.
    std::copy(vertices.begin(), vertices.end(), s.LockVertices());
    s.UnlockVertices();
    return s;
}

// Corner i lies at (i, 0, i * i). Its x is its own number, so a test can read from a triangle
// which corner was taken, and on this curve no three corners share a line.
std::vector<dvkcore::SMeshVertex> Corners(int n)
{
    std::vector<dvkcore::SMeshVertex> v;
    for (int i = 0; i < n; ++i)
        v.push_back({float(i), 0, float(i * i)});
    return v;
}

TEST(MeshTest, TrianglesOfListsStripsFansAndIndexedLists)
{
    struct SCase
    {
        int type;
        int vertices;
        std::vector<uint32_t> indices;
        size_t triangles;
        float secondCornerX; // x of the second corner of the second triangle
    };
    // The second triangle is 3, 4, 5 in the list; 1, 2, 3 turned to 2, 1, 3 in the strip; 0, 2, 3
    // in the fan; and 2, 3, 0 by indices. Points give no triangles.
    const SCase cases[] = {
        {D3DPT_TRIANGLELIST, 6, {}, 2, 4},
        {D3DPT_TRIANGLESTRIP, 5, {}, 3, 1}, // odd triangles swap their first two corners
        {D3DPT_TRIANGLEFAN, 5, {}, 3, 2},
        {D3DPT_TRIANGLELIST, 4, {0, 1, 2, 2, 3, 0}, 2, 3},
        {D3DPT_POINTLIST, 4, {}, 0, 0},
    };
    for (const SCase& c : cases)
    {
        dvkcore::CMesh mesh;
        mesh.AddSubMesh(SubMesh(c.type, Corners(c.vertices), c.indices));
        const std::vector<dvkmath::Vec3f> tri = mesh.GetTriangles();
        // Has to stop the test on a wrong size, since the check below reads element 4: three
        // corners of the first triangle, then the second corner of the next.
        ASSERT_EQ(tri.size(), c.triangles * 3) << c.type;
        if (c.triangles >= 2)
        {
            EXPECT_EQ(tri[4].x, c.secondCornerX) << c.type;
        }
    }
}

TEST(MeshTest, SettingsTexturesAndMaterialsPerSubMeshAndOutOfRangeIgnored)
{
    dvkcore::CMesh mesh;
    mesh.AddSubMesh(SubMesh(D3DPT_TRIANGLELIST, Corners(3)));
    mesh.AddSubMesh(SubMesh(D3DPT_TRIANGLELIST, Corners(3)));
    mesh.SetRenderSeting(1, 7);
    // There are two sub-meshes, so index 5 is ignored, and reading it gives -1, the same answer as
    // for a setting never made.
    mesh.SetRenderSeting(5, 9);
    EXPECT_EQ(mesh.GetRenderSeting(0), -1);
    EXPECT_EQ(mesh.GetRenderSeting(1), 7);
    EXPECT_EQ(mesh.GetRenderSeting(5), -1);
    mesh.SetAllSmooth(0);
    EXPECT_FALSE(mesh.GetSmooth(0));
    EXPECT_FALSE(mesh.GetSmooth(1));
    D3DMATERIAL9 red;
    red.Diffuse = {1, 0, 0, 1};
    mesh.SetD3DMaterial(0, red);
    EXPECT_EQ(mesh.GetD3DMaterial(0).Diffuse.g, 0.0f);
    EXPECT_EQ(mesh.GetD3DMaterial(1).Diffuse.g, 1.0f); // the other keeps the white a sub-mesh starts with
    EXPECT_TRUE(mesh.GetTexture(0, 2).IsEmpty());
    mesh.SetAlphaAll(0.25f);
    EXPECT_EQ(mesh.GetAlphaAll(), 0.25f);
    // Release drops the sub-meshes and also puts the common alpha back to 1, so a mesh used again
    // does not start out translucent.
    mesh.Release();
    EXPECT_TRUE(mesh.IsEmpty());
    EXPECT_EQ(mesh.GetAlphaAll(), 1.0f);
}

} // namespace
