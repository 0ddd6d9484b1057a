// A drawable model: sub-meshes with a material, a render setting, two textures and a vertex buffer of
// 24-byte vertices (x, y, z, ARGB diffuse, u, v). Copies share the vertex buffers; Clone copies them.
#pragma once

#include <dvkcore/BaseMesh.h>
#include <dvkcore/Texture.h>
#include <dvkcore/VertexBuffer.h>
#include <dvkcore/d3dtypes.h>
#include <dvkmath/dvkmath.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dvkcore
{

// The vertex layout of every sub-mesh ("XYZDiffuseTex1").
struct SMeshVertex
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t diffuse = 0xFFFFFFFF;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(SMeshVertex) == 24);

constexpr uint32_t kMeshVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct SSubMesh
{
    // Tints the vertex colours when drawn; white keeps them.
    D3DMATERIAL9 material{{1, 1, 1, 1}, {1, 1, 1, 1}, {}, {}, 0.0f};
    // Render-setting id (-1: resolved from the name at the first draw, or the default setting).
    int renderSeting = -1;
    std::wstring renderSetingName;
    CTexture textures[2];
    std::wstring textureNames[2];
    CVertexBuffer vertices;
    // One normal (three floats) per vertex, or empty.
    std::vector<float> normals;
    // Indices into the vertices, or empty for a plain list.
    std::vector<uint32_t> indices;
    int primitiveType = D3DPT_TRIANGLELIST;
    dvkmath::AABBox3f box;
    // Pictures in 2D mode are snapped to whole pixels unless smoothing is switched off.
    bool smooth = true;

    int GetVertexCount() const;
    // Number of primitives of the sub-mesh's type.
    int GetPrimitiveCount() const;
    const SMeshVertex* GetVertices() const;
    SMeshVertex* LockVertices();
    void UnlockVertices();
    void Release();
};

class CMesh : public CBaseMesh
{
  public:
    CMesh() = default;

    bool IsEmpty() const { return mSubMeshes.empty(); }
    int GetCountSubMesh() const { return static_cast<int>(mSubMeshes.size()); }
    // A copy sharing the vertex buffer (call Release on it when done).
    SSubMesh GetSubMesh(int index) const;
    void SetSubMesh(int index, const SSubMesh& subMesh);
    SSubMesh* GetSubMeshPtr(int index);
    const SSubMesh* GetSubMeshPtr(int index) const;
    void AddSubMesh(const SSubMesh& subMesh);
    std::vector<SSubMesh>& SubMeshes() { return mSubMeshes; }
    const std::vector<SSubMesh>& SubMeshes() const { return mSubMeshes; }

    // Device resources: bit 0x1 vertex buffers, 0x2 textures. Drawing creates what is missing anyway.
    int Load(unsigned long flags);
    int UnLoad(unsigned long flags);
    // Frees everything; the mesh is empty afterwards.
    void Release();
    // An independent copy (own vertex buffers); `flags` is accepted and not used.
    CMesh Clone(int flags = 2) const;

    // Overall opacity, multiplied into the materials' alpha when drawn.
    void SetAlphaAll(float alpha) { mAlpha = alpha; }
    float GetAlphaAll() const { return mAlpha; }
    void SetAllSmooth(int smooth);
    bool GetSmooth(int index) const;
    void SetRenderSeting(int index, int id);
    int GetRenderSeting(int index) const;
    void SetTexture(int index, int stage, const CTexture& texture);
    CTexture GetTexture(int index, int stage) const;
    D3DMATERIAL9 GetD3DMaterial(int index) const;
    void SetD3DMaterial(int index, const D3DMATERIAL9& material);

    // Every triangle of the mesh in model space, three corners each (lists, strips and fans).
    std::vector<dvkmath::Vec3f> GetTriangles() const;

  private:
    std::vector<SSubMesh> mSubMeshes;
    float mAlpha = 1.0f;
};

} // namespace dvkcore
