// The model side of the renderer: models, pick meshes and point sets loaded from the model-file cache,
// their file transforms and boxes, and the drawing of meshes through the current states.
#include "internal/GlDevice.h"
#include "internal/ModelCache.h"
#include "internal/RenderBackend.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/MeshDraw.h>
#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <plat/fs.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cstring>

namespace dvkcore
{

namespace internal
{
// Turns entries of parsed model files into meshes and point sets, and draws the meshes through the
// device's current states. The parsed files come from a cache that the renderer holds and that is
// created on first use. Loading picks an entry by name or index and copies it into the caller's
// object. Mesh drawing goes sub-mesh by sub-mesh: render setting, textures, material, then the
// draw call. The alpha factor and mesh-draw flag are device fields shared with other code, so they
// are saved before the sub-mesh loop and put back after it.
CModelFileCache& ModelCacheOf(CRenderSystem& render)
{
    std::shared_ptr<CModelFileCache>& cache = render.GetModelCache();
    if (!cache)
        cache = std::make_shared<CModelFileCache>();
    return *cache;
}
} // namespace internal

namespace
{

constexpr const wchar_t* kSource = L".\\engine\\dvkcore\\RenderSystemMeshes";
constexpr const wchar_t* kDefaultSeting = L"MT_TEXTURE_ALPHA_SMOOTH";

using internal::SModelEntry;
using internal::SModelFile;

// The entry of a file by name or index, with a log message when either is missing.
const SModelEntry* FindEntry(CRenderSystem& render, const wchar_t* file, const wchar_t* name, int index,
                             std::shared_ptr<const SModelFile>& holder)
{
    // The returned entry points inside the parsed file, so the caller must keep holder alive for
    // as long as it uses the entry.
    holder = internal::ModelCacheOf(render).Get(file ? file : L"", render.GetFileSystem());
    if (!holder)
        return nullptr;
    // A non-null name takes precedence and index is then ignored. The range check below covers
    // both ways in, including a negative result from Find.
    const int at = name ? holder->Find(name) : index;
    if (at < 0 || at >= static_cast<int>(holder->entries.size()))
    {
        if (name)
            Report(ELogLevel::Error, kSource, __LINE__, L"No find model %s in file %s.", name, file);
        else
            Report(ELogLevel::Error, kSource, __LINE__, L"No model number %d in file %s.", index, file);
        return nullptr;
    }
    return &holder->entries[static_cast<size_t>(at)];
}

// An empty texture is a valid result: it is returned for an empty name or when both lookups fail,
// and BindTextures then unbinds that stage.
CTexture FindTexture(CRenderSystem& render, const SModelFile& file, const std::wstring& name)
{
    CTexture texture;
    if (name.empty())
        return texture;
    // Beside the model file first, then wherever textures are looked up.
    const std::wstring local = file.folder + L"/" + name;
    // The fallback runs both when the local path does not resolve and when it resolves but the
    // texture fails to load.
    if (plat::fs::Resolve(local) && render.LoadTexture(local.c_str(), texture, false) >= 0)
        return texture;
    render.LoadTexture(name.c_str(), texture, false);
    return texture;
}

// Copies the entry into the mesh, so the mesh has its own vertex buffers and index lists. A failed
// buffer creation stops half way with some sub-meshes already added; LoadInto releases the mesh in
// that case.
int FillMesh(CRenderSystem& render, const SModelFile& file, const SModelEntry& entry, CMesh& mesh)
{
    mesh.SetNameModel(entry.name);
    mesh.SetFileName(file.gamePath);
    mesh.SetTransform(entry.transform);
    mesh.SetBox(entry.box);
    for (const internal::SModelPrimitive& p : entry.primitives)
    {
        SSubMesh s;
        s.material = p.material;
        s.renderSetingName = p.renderSeting;
        s.primitiveType = p.primitiveType;
        s.normals = p.normals;
        s.indices = p.indices;
        s.box = p.box;
        // A primitive without vertices still becomes a sub-mesh, with its material and textures,
        // and DrawSubMesh later skips it.
        if (!p.vertices.empty())
        {
            // The size is in bytes, not vertices, since both Create and memcpy work in bytes.
            const auto bytes = static_cast<uint32_t>(p.vertices.size() * sizeof(SMeshVertex));
            if (s.vertices.Create(bytes, sizeof(SMeshVertex), kMeshVertexFvf) < 0)
                return E_FAIL;
            if (void* dst = s.vertices.Lock())
            {
                std::memcpy(dst, p.vertices.data(), bytes);
                s.vertices.Unlock();
            }
        }
        for (int stage = 0; stage < 2; ++stage)
        {
            s.textureNames[stage] = p.textures[stage];
            s.textures[stage] = FindTexture(render, file, p.textures[stage]);
        }
        mesh.AddSubMesh(s);
    }
    return 0;
}

// Flattens the vertices of all primitives into one list and ignores their indices, so a vertex
// shared by several triangles appears once per stored vertex. Positions stay untransformed; the
// file transform is stored beside them, also as the placement.
int FillPoints(const SModelFile& file, const SModelEntry& entry, CMeshPoint& points)
{
    std::vector<dvkmath::Vec3f> list;
    for (const internal::SModelPrimitive& p : entry.primitives)
        for (const SMeshVertex& v : p.vertices)
            list.push_back({v.x, v.y, v.z});
    points.SetNameModel(entry.name);
    points.SetFileName(file.gamePath);
    points.SetTransform(entry.transform);
    points.SetBox(entry.box);
    points.SetPlacement(entry.transform);
    points.SetPoints(std::move(list));
    return 0;
}

// The mesh is released first, so a failed load leaves it empty rather than holding its earlier
// model.
int LoadInto(CRenderSystem& render, const wchar_t* file, CMesh& mesh, const wchar_t* name, int index)
{
    mesh.Release();
    std::shared_ptr<const SModelFile> holder;
    const SModelEntry* entry = FindEntry(render, file, name, index, holder);
    if (!entry)
        return E_FAIL;
    if (FillMesh(render, *holder, *entry, mesh) < 0)
    {
        mesh.Release();
        return E_FAIL;
    }
    return 0;
}

int LoadInto(CRenderSystem& render, const wchar_t* file, CMeshPoint& points, const wchar_t* name, int index)
{
    points.Release();
    std::shared_ptr<const SModelFile> holder;
    const SModelEntry* entry = FindEntry(render, file, name, index, holder);
    return entry ? FillPoints(*holder, *entry, points) : E_FAIL;
}

// Resolves the sub-mesh's setting name to an id and keeps the id in the sub-mesh, so later draws
// skip the name lookup. While the id stays negative the lookup is tried again on each call, and no
// setting is bound.
void ApplySeting(CRenderSystem& render, SSubMesh& s)
{
    CRenderSetingsManager* setings = render.GetRenderSetingsManager();
    if (s.renderSeting < 0 && setings)
    {
        s.renderSeting =
            setings->GetID(s.renderSetingName.empty() ? kDefaultSeting : s.renderSetingName.c_str());
        // A name that is given but unknown falls back to the default setting. With an empty name
        // the default has already been tried, so it is not asked for twice.
        if (s.renderSeting < 0 && !s.renderSetingName.empty())
            s.renderSeting = setings->GetID(kDefaultSeting);
    }
    if (s.renderSeting >= 0)
        render.BindRenderSeting(s.renderSeting, 1, 0);
}

// Stages without a texture are unbound explicitly; otherwise the texture of the previous sub-mesh
// would stay on that stage.
void BindTextures(CRenderSystem& render, const SSubMesh& s)
{
    for (int stage = 0; stage < 2; ++stage)
        if (s.textures[stage].IsEmpty())
            render.UnbindTexture(stage);
        else
            render.BindTexture(stage, s.textures[stage]);
}

// A sub-mesh without vertices counts as drawn, so it does not turn the result of the whole mesh
// into a failure. With indices the draw is indexed, otherwise the vertices are taken in order from
// the first one.
int DrawSubMesh(CRenderSystem& render, SSubMesh& s)
{
    if (s.vertices.IsEmpty())
        return 0;
    if (!s.indices.empty())
        return internal::DrawVertexBufferIndexed(render, s.vertices, kMeshVertexFvf, s.primitiveType,
                                                 s.indices.data(), static_cast<int>(s.indices.size()));
    return internal::DrawVertexBuffer(render, s.vertices, kMeshVertexFvf, s.primitiveType, 0,
                                      s.GetPrimitiveCount());
}

} // namespace

int CRenderSystem::LoadMesh(const wchar_t* file, CMesh& mesh, const wchar_t* modelName, unsigned long, int)
{
    // A null name becomes an empty string so that FindEntry searches by name; passing null on
    // would select entry 0 by index instead.
    return LoadInto(*this, file, mesh, modelName ? modelName : L"", 0);
}

int CRenderSystem::LoadMesh(const wchar_t* file, CMesh& mesh, int modelIndex, unsigned long, int)
{
    // The null name is what makes FindEntry use the index.
    return LoadInto(*this, file, mesh, nullptr, modelIndex);
}

int CRenderSystem::LoadMesh(const wchar_t* file, CMeshPoint& points, const wchar_t* modelName, unsigned long,
                            int)
{
    return LoadInto(*this, file, points, modelName ? modelName : L"", 0);
}

int CRenderSystem::LoadMesh(const wchar_t* file, CMeshPoint& points, int modelIndex, unsigned long, int)
{
    return LoadInto(*this, file, points, nullptr, modelIndex);
}

// Gives 0 both for a file that cannot be had and for one without entries, so callers cannot tell
// the two apart.
int CRenderSystem::GetCountModel(const wchar_t* file)
{
    std::shared_ptr<const SModelFile> parsed =
        internal::ModelCacheOf(*this).Get(file ? file : L"", mFileSystem);
    return parsed ? static_cast<int>(parsed->entries.size()) : 0;
}

int CRenderSystem::GetMatrixTransform(dvkmath::Mat4f& matrix, const wchar_t* file, const wchar_t* modelName)
{
    std::shared_ptr<const SModelFile> holder;
    const SModelEntry* entry = FindEntry(*this, file, modelName ? modelName : L"", 0, holder);
    if (!entry)
        return E_FAIL;
    // The output is written only on success; on failure the caller's matrix keeps its value.
    matrix = entry->transform;
    return 0;
}

// 1 when found, E_FAIL when not: both "zero means not found" and "not negative means found" hold.
int CRenderSystem::GetAABBox(dvkmath::AABBox3f& box, const wchar_t* file, const wchar_t* modelName)
{
    std::shared_ptr<const SModelFile> holder;
    const SModelEntry* entry = FindEntry(*this, file, modelName ? modelName : L"", 0, holder);
    if (!entry)
        return E_FAIL;
    // The box is the one stored with the entry; the entry's transform is not applied to it here.
    box = entry->box;
    return 1;
}

// Textures are bound in every case, while applyStates governs both the render settings and the
// materials. Without a device the call goes on to RenderMeshEx, which fails.
int CRenderSystem::RenderMesh(CMesh& mesh, int useFileTransform, int applyStates)
{
    if (!useFileTransform || !mDevice)
        return RenderMeshEx(mesh, applyStates, 1, applyStates, 1);
    // The mesh's file transform before the current world transform, in the same set-up.
    const dvkmath::Mat4f world = GetTransform(D3DTS_WORLD);
    // Must be read before SetTransform, because setting the world transform clears the 2D flag.
    // For the same reason the flag is set again after each of the two SetTransform calls.
    const bool in2D = internal::IsSetup2D(*this);
    SetTransform(D3DTS_WORLD, mesh.GetTransform() * world);
    internal::UseSetup2D(*this, in2D);
    const int result = RenderMeshEx(mesh, applyStates, 1, applyStates, 1);
    SetTransform(D3DTS_WORLD, world);
    internal::UseSetup2D(*this, in2D);
    return result;
}

int CRenderSystem::RenderMeshEx(CMesh& mesh, int applySeting, int bindTextures, int applyMaterial, int)
{
    if (!IsInit() || !mDevice)
        return E_FAIL;
    const float alpha = internal::GetAlphaFactor(*this);
    const float meshAlpha = mesh.GetAlphaAll();
    // The mesh's alpha multiplies the current factor instead of replacing it: a factor of 0.5 and
    // a mesh alpha of 0.5 draw at 0.25. A negative mesh alpha counts as 0.
    internal::SetAlphaFactor(*this, alpha * (meshAlpha < 0.0f ? 0.0f : meshAlpha));
    const bool meshDraw = mDevice->meshDraw;
    mDevice->meshDraw = true;
    int result = 0;
    for (SSubMesh& s : mesh.SubMeshes())
    {
        if (applySeting)
            ApplySeting(*this, s);
        if (bindTextures)
            BindTextures(*this, s);
        if (applyMaterial)
            SetMaterial(s.material);
        if (DrawSubMesh(*this, s) < 0)
            result = E_FAIL;
    }
    mDevice->meshDraw = meshDraw;
    internal::SetAlphaFactor(*this, alpha);
    return result;
}

// The order matters: SetTransform switches the 2D set-up off for a world matrix, so it has to be
// switched on afterwards.
void CRenderSystem::SetTransform3DWorld2D(const dvkmath::Mat4f& matrix, int)
{
    SetTransform(D3DTS_WORLD, matrix);
    if (mDevice)
        internal::UseSetup2D(*this, true);
}

void CRenderSystem::SetTransform2DWorld2D(const dvkmath::Mat4f& matrix, int)
{
    // Only stores the matrix for GetTextWorld2D to return; the device's transforms and 2D flag are
    // untouched.
    internal::ModelCacheOf(*this).textWorld2D = matrix;
}

} // namespace dvkcore

namespace dvkcore
{
namespace
{

// Overrides of the states a variant sets after each sub-mesh's own setting.
void ApplyVariant(internal::SDeviceStates& st, const SMeshDrawOptions& o)
{
    auto& r = st.render;
    switch (o.variant)
    {
    case EMeshDraw::Normal:
        break;
    case EMeshDraw::Overlay:
    case EMeshDraw::OverlayZ:
        // Additive blending: the source, scaled by its alpha, is added to what is already there.
        // Depth is not written, so the overlay does not hide later draws; OverlayZ differs only in
        // testing against existing depth.
        r[D3DRS_ALPHABLENDENABLE] = 1;
        r[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
        r[D3DRS_DESTBLEND] = D3DBLEND_ONE;
        r[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
        r[D3DRS_ZENABLE] = o.variant == EMeshDraw::OverlayZ ? 1 : 0;
        r[D3DRS_ZWRITEENABLE] = 0;
        break;
    case EMeshDraw::Shadow:
    {
        r[D3DRS_ALPHABLENDENABLE] = 1;
        r[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
        r[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
        r[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
        r[D3DRS_LIGHTING] = 0;
        // Colour channels are scaled and rounded to the nearest byte, so 0.5 gives 127.5 + 0.5 =
        // 128 and 1.0 gives 255. The texture factor supplies only the colour, as alpha comes from
        // the texture and diffuse below.
        r[D3DRS_TEXTUREFACTOR] = D3DCOLOR_ARGB(255, static_cast<uint32_t>(o.colour.r * 255.0f + 0.5f),
                                               static_cast<uint32_t>(o.colour.g * 255.0f + 0.5f),
                                               static_cast<uint32_t>(o.colour.b * 255.0f + 0.5f));
        auto& s0 = st.stage[0];
        s0[D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
        s0[D3DTSS_COLORARG1] = D3DTA_TFACTOR;
        // The silhouette's alpha times the diffuse one, which carries the object's alpha and the
        // shadow's strength.
        s0[D3DTSS_ALPHAOP] = D3DTOP_MODULATE;
        s0[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s0[D3DTSS_ALPHAARG2] = D3DTA_DIFFUSE;
        // Stage 1 is switched off so that a setting using a second texture cannot change the flat
        // shadow colour.
        st.stage[1][D3DTSS_COLOROP] = D3DTOP_DISABLE;
        st.stage[1][D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
        break;
    }
    case EMeshDraw::TruncateTexture:
        // Only texels whose final alpha is exactly 0 are rejected, and the rest write depth. The
        // two-component texture transform makes stage 0 use the scale matrix that DrawMesh puts in
        // texMatrix[0].
        r[D3DRS_ALPHATESTENABLE] = 1;
        r[D3DRS_ALPHAREF] = 0;
        r[D3DRS_ALPHAFUNC] = D3DCMP_GREATER;
        r[D3DRS_ZWRITEENABLE] = 1;
        st.stage[0][D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_COUNT2;
        break;
    }
}

} // namespace

// Draws a mesh with a given world matrix and variant. The device states, first texture matrix and
// alpha factor are restored at the end, but the world transform, 2D set-up, textures and material
// stay as the draw left them.
int DrawMesh(CRenderSystem& render, CMesh& mesh, const dvkmath::Mat4f& world, const SMeshDrawOptions& o)
{
    internal::CGlDevice* device = render.GetDevice();
    if (!render.IsInit() || !device)
        return E_FAIL;
    if (mesh.IsEmpty())
        return E_FAIL;
    const internal::SDeviceStates saved = device->states;
    const dvkmath::Mat4f savedTex = device->texMatrix[0];
    const float savedAlpha = internal::GetAlphaFactor(render);
    const float meshAlpha = std::max(0.0f, mesh.GetAlphaAll());
    const bool shadowOrGlow = o.variant != EMeshDraw::Normal && o.variant != EMeshDraw::TruncateTexture;
    // The factors multiply, each clamped at 0 from below. A current factor of 0.8, option alpha
    // 0.5, mesh alpha 1 and strength 0.5 give 0.2 for a shadow or overlay; the normal and
    // truncating variants ignore strength and give 0.4.
    internal::SetAlphaFactor(render, savedAlpha * std::max(0.0f, o.alpha) * meshAlpha *
                                         (shadowOrGlow ? std::max(0.0f, o.strength) : 1.0f));
    if (o.setup2D)
        render.SetTransform3DWorld2D(world, 1);
    else
        render.SetTransform(D3DTS_WORLD, world);
    if (o.variant == EMeshDraw::TruncateTexture)
    {
        dvkmath::Mat4f scale = dvkmath::Mat4f::Identity();
        scale.m[0][0] = o.scaleU;
        scale.m[1][1] = o.scaleV;
        device->texMatrix[0] = scale;
    }
    const bool meshDraw = device->meshDraw;
    device->meshDraw = true;
    int result = 0;
    for (SSubMesh& s : mesh.SubMeshes())
    {
        if (o.applySeting)
            ApplySeting(render, s);
        // Must follow ApplySeting, whose states would otherwise overwrite the variant's. It is
        // repeated for each sub-mesh because each may bring its own setting.
        ApplyVariant(device->states, o);
        if (o.bindTextures)
            BindTextures(render, s);
        if (o.applyMaterial)
            render.SetMaterial(s.material);
        if (DrawSubMesh(render, s) < 0)
            result = E_FAIL;
    }
    device->meshDraw = meshDraw;
    device->states = saved;
    device->texMatrix[0] = savedTex;
    internal::SetAlphaFactor(render, savedAlpha);
    return result;
}

const dvkmath::Mat4f& GetTextWorld2D(CRenderSystem& render)
{
    return internal::ModelCacheOf(render).textWorld2D;
}

// Draws the three edges of each triangle as separate lines in one colour, in the 2D set-up and
// without depth test, blending or lighting. An edge shared by two triangles is drawn twice.
int DrawTriangleOutlines(CRenderSystem& render, const std::vector<dvkmath::Vec3f>& triangles, uint32_t argb)
{
    internal::CGlDevice* device = render.GetDevice();
    if (!render.IsInit() || !device || triangles.size() < 3)
        return E_FAIL;
    std::vector<SMeshVertex> lines;
    lines.reserve(triangles.size() * 2);
    // Takes whole triangles only. With 7 points, t is 0 and 3, giving 12 line vertices, or 6
    // lines, and the last point is left out.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        for (int e = 0; e < 3; ++e)
        {
            const dvkmath::Vec3f& a = triangles[t + e];
            // The modulo closes the triangle: the edges run 0-1, 1-2 and 2-0.
            const dvkmath::Vec3f& b = triangles[t + (e + 1) % 3];
            lines.push_back({a.x, a.y, a.z, argb, 0, 0});
            lines.push_back({b.x, b.y, b.z, argb, 0, 0});
        }
    const internal::SDeviceStates saved = device->states;
    auto& r = device->states.render;
    r[D3DRS_LIGHTING] = 0;
    r[D3DRS_ZENABLE] = 0;
    r[D3DRS_ALPHABLENDENABLE] = 0;
    r[D3DRS_ALPHATESTENABLE] = 0;
    // Colour and alpha both come straight from the vertex colour, so a texture left bound on stage
    // 0 has no effect.
    device->states.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
    device->states.stage[0][D3DTSS_COLORARG1] = D3DTA_DIFFUSE;
    device->states.stage[0][D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    device->states.stage[0][D3DTSS_ALPHAARG1] = D3DTA_DIFFUSE;
    device->states.stage[1][D3DTSS_COLOROP] = D3DTOP_DISABLE;
    render.SetTransform3DWorld2D(dvkmath::Mat4f::Identity(), 1);
    // DrawPrimitiveUP reads its layout from the bound FVF, so this must match SMeshVertex before
    // the call.
    render.SetFVF(kMeshVertexFvf);
    const int result = render.DrawPrimitiveUP(D3DPT_LINELIST, static_cast<int>(lines.size() / 2),
                                              lines.data(), sizeof(SMeshVertex));
    device->states = saved;
    return result;
}

} // namespace dvkcore
