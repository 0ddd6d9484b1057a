// Sub-meshes and their materials, settings, textures and vertices.
#include <dvkcore/Mesh.h>

#include <algorithm>

namespace dvkcore
{

// Keeps a mesh as a list of sub-meshes, each with its own vertices, optional indices, material,
// two textures and primitive type. The CMesh accessors reach a sub-mesh through GetSubMeshPtr, so
// a bad index makes a setter do nothing and a getter return a default. Counts come from the size
// of the vertex buffer or, when there are indices, from their number. GetTriangles flattens the
// triangle sub-meshes into plain points.
int SSubMesh::GetVertexCount() const
{
    return vertices.IsEmpty() ? 0 : static_cast<int>(vertices.GetSize() / sizeof(SMeshVertex));
}

// Leftover vertices do not count: 7 in a triangle list give 2 triangles. A strip or fan of 5 gives
// 3, and the max keeps very short ones from going negative.
int SSubMesh::GetPrimitiveCount() const
{
    const int n = indices.empty() ? GetVertexCount() : static_cast<int>(indices.size());
    switch (primitiveType)
    {
    case D3DPT_POINTLIST:
        return n;
    case D3DPT_LINELIST:
        return n / 2;
    case D3DPT_LINESTRIP:
        return std::max(0, n - 1);
    case D3DPT_TRIANGLELIST:
        return n / 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return std::max(0, n - 2);
    default:
        return 0;
    }
}

const SMeshVertex* SSubMesh::GetVertices() const
{
    return vertices.IsEmpty() ? nullptr : reinterpret_cast<const SMeshVertex*>(vertices.GetData());
}

SMeshVertex* SSubMesh::LockVertices()
{
    return static_cast<SMeshVertex*>(vertices.Lock());
}

void SSubMesh::UnlockVertices()
{
    vertices.Unlock();
}

// Drops textures and geometry; material, primitive type and render setting keep their values.
void SSubMesh::Release()
{
    for (CTexture& t : textures)
        t.Release();
    vertices.Release();
    vertices = CVertexBuffer();
    normals.clear();
    indices.clear();
}

// Returns a copy, so changes to its plain fields reach the mesh only through SetSubMesh.
SSubMesh CMesh::GetSubMesh(int index) const
{
    const SSubMesh* s = GetSubMeshPtr(index);
    return s ? *s : SSubMesh{};
}

void CMesh::SetSubMesh(int index, const SSubMesh& subMesh)
{
    if (SSubMesh* s = GetSubMeshPtr(index))
        *s = subMesh;
}

// The pointer leads into the mesh's own list. Do not keep it across AddSubMesh or Release, which
// can move or destroy the elements.
SSubMesh* CMesh::GetSubMeshPtr(int index)
{
    return index >= 0 && index < GetCountSubMesh() ? &mSubMeshes[static_cast<size_t>(index)] : nullptr;
}

const SSubMesh* CMesh::GetSubMeshPtr(int index) const
{
    return index >= 0 && index < GetCountSubMesh() ? &mSubMeshes[static_cast<size_t>(index)] : nullptr;
}

void CMesh::AddSubMesh(const SSubMesh& subMesh)
{
    mSubMeshes.push_back(subMesh);
}

// Only flag 0x2 has an effect: it loads the textures that are not empty. A failure does not stop
// the loop, so the rest still load, and the result is 0 instead of 1.
int CMesh::Load(unsigned long flags)
{
    int result = 1;
    if (flags & 0x2)
        for (SSubMesh& s : mSubMeshes)
            for (CTexture& t : s.textures)
                if (!t.IsEmpty() && t.Load() < 0)
                    result = 0;
    return result;
}

int CMesh::UnLoad(unsigned long)
{
    // Vertices and pictures stay in memory; the device copies are made again on the next draw.
    return 1;
}

void CMesh::Release()
{
    for (SSubMesh& s : mSubMeshes)
        s.Release();
    mSubMeshes.clear();
    mAlpha = 1.0f;
    ResetBase();
}

// The member-wise copy is followed by a Clone of each vertex buffer, so that the copy gets vertex
// buffers of its own. The argument is ignored.
CMesh CMesh::Clone(int) const
{
    CMesh copy = *this;
    for (SSubMesh& s : copy.mSubMeshes)
        s.vertices = s.vertices.Clone();
    return copy;
}

void CMesh::SetAllSmooth(int smooth)
{
    for (SSubMesh& s : mSubMeshes)
        s.smooth = smooth != 0;
}

bool CMesh::GetSmooth(int index) const
{
    const SSubMesh* s = GetSubMeshPtr(index);
    return s && s->smooth;
}

void CMesh::SetRenderSeting(int index, int id)
{
    if (SSubMesh* s = GetSubMeshPtr(index))
        s->renderSeting = id;
}

// Gives -1 for a bad index, which is no valid id in the settings manager either.
int CMesh::GetRenderSeting(int index) const
{
    const SSubMesh* s = GetSubMeshPtr(index);
    return s ? s->renderSeting : -1;
}

void CMesh::SetTexture(int index, int stage, const CTexture& texture)
{
    if (SSubMesh* s = GetSubMeshPtr(index); s && stage >= 0 && stage < 2)
        s->textures[stage] = texture;
}

CTexture CMesh::GetTexture(int index, int stage) const
{
    const SSubMesh* s = GetSubMeshPtr(index);
    return s && stage >= 0 && stage < 2 ? s->textures[stage] : CTexture{};
}

D3DMATERIAL9 CMesh::GetD3DMaterial(int index) const
{
    const SSubMesh* s = GetSubMeshPtr(index);
    return s ? s->material : D3DMATERIAL9{};
}

void CMesh::SetD3DMaterial(int index, const D3DMATERIAL9& material)
{
    if (SSubMesh* s = GetSubMeshPtr(index))
        s->material = material;
}

// Returns three points for each triangle, in sub-mesh order and without any transform. Point and
// line sub-meshes add nothing.
std::vector<dvkmath::Vec3f> CMesh::GetTriangles() const
{
    std::vector<dvkmath::Vec3f> out;
    for (const SSubMesh& s : mSubMeshes)
    {
        const SMeshVertex* v = s.GetVertices();
        if (!v)
            continue;
        const int count = s.indices.empty() ? s.GetVertexCount() : static_cast<int>(s.indices.size());
        // Goes through the index list if there is one. An index is used as it stands, so it must
        // lie within the vertex buffer.
        auto at = [&](int i)
        {
            const SMeshVertex& p = v[s.indices.empty() ? i : s.indices[static_cast<size_t>(i)]];
            return dvkmath::Vec3f{p.x, p.y, p.z};
        };
        auto add = [&](int a, int b, int c)
        {
            out.push_back(at(a));
            out.push_back(at(b));
            out.push_back(at(c));
        };
        switch (s.primitiveType)
        {
        case D3DPT_TRIANGLELIST:
            for (int i = 0; i + 2 < count; i += 3)
                add(i, i + 1, i + 2);
            break;
        case D3DPT_TRIANGLESTRIP:
            // Strip triangles alternate in winding, so the odd ones swap their first two corners:
            // triangle 1 is 2, 1, 3. All then face the same way as triangle 0.
            for (int i = 0; i + 2 < count; ++i)
                (i % 2 == 0) ? add(i, i + 1, i + 2) : add(i + 1, i, i + 2);
            break;
        case D3DPT_TRIANGLEFAN:
            // Every fan triangle shares vertex 0; 5 vertices give 0 1 2, 0 2 3 and 0 3 4.
            for (int i = 1; i + 1 < count; ++i)
                add(0, i, i + 1);
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace dvkcore
