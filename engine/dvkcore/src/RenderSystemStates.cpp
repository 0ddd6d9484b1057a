// The renderer's states, transforms, materials, lights, render settings, vertex layouts and draw calls.
#include "internal/GlDevice.h"
#include "internal/RenderBackend.h"
#include "internal/TextureRecord.h"
#include "internal/VertexBufferRecord.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <plat/wstr.h>

namespace dvkcore
{

namespace
{

// Keeps the renderer's pipeline state in the device object and turns draw requests into device
// draws. Setters only record values there; the draw functions work out a vertex layout from FVF
// bits, check the request, count it with the buffer manager and pass it to the device. State,
// transform, light and texture setters need an existing device, since they use it without a check.
// The internal draw functions serve both the public calls and the mesh code.
const wchar_t* kSource = L".\\engine\\dvkcore\\RenderSystemStates";

struct SDeclaration
{
    const wchar_t* name;
    uint32_t fvf;
};
// A declaration's id is its index in this table, so reordering the rows changes the ids that
// GetDeclarationID gives out.
constexpr SDeclaration kDeclarations[] = {
    {L"XYZDiffuseTex1", D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1},
    {L"XYZTex1", D3DFVF_XYZ | D3DFVF_TEX1},
    {L"XYZNormal", D3DFVF_XYZ | D3DFVF_NORMAL},
    {L"XYZNormalTex1", D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1},
    {L"XYZDiffuse", D3DFVF_XYZ | D3DFVF_DIFFUSE},
};

} // namespace

namespace internal
{

// Lays the elements out in the fixed FVF order: position, normal, diffuse, specular, texture
// coordinates. Position, diffuse and one texture set give offsets 0, 12 and 16 and a stride of 24.
// The order of these checks is therefore part of the vertex format.
SVertexLayout LayoutFromFvf(uint32_t fvf)
{
    SVertexLayout l;
    l.fvf = fvf;
    int offset = 0;
    if (fvf & D3DFVF_XYZ)
    {
        l.position = offset;
        offset += 12;
    }
    if (fvf & D3DFVF_NORMAL)
    {
        l.normal = offset;
        offset += 12;
    }
    if (fvf & D3DFVF_DIFFUSE)
    {
        l.diffuse = offset;
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR)
    {
        l.specular = offset;
        offset += 4;
    }
    // The number of texture sets is a small integer packed into the FVF, not one bit per set.
    const int sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    for (int i = 0; i < sets; ++i)
    {
        if (i == 0)
            l.tex0 = offset;
        else if (i == 1)
            l.tex1 = offset;
        // Each set is taken as two floats. Sets after the second get no offset of their own but
        // still widen the stride, so the next vertex is found correctly.
        offset += 8;
    }
    l.stride = offset;
    return l;
}

// Converts primitives to vertices: 4 triangles need 12 vertices as a list but 6 as a strip or fan.
// An unknown type or a count of zero or less gives 0, which the draw functions treat as failure.
int VertexCountFor(int primitiveType, int primitiveCount)
{
    if (primitiveCount <= 0)
        return 0;
    switch (primitiveType)
    {
    case D3DPT_POINTLIST:
        return primitiveCount;
    case D3DPT_LINELIST:
        return primitiveCount * 2;
    case D3DPT_LINESTRIP:
        return primitiveCount + 1;
    case D3DPT_TRIANGLELIST:
        return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return primitiveCount + 2;
    default:
        return 0;
    }
}

namespace
{
SVertexLayout LayoutForBuffer(const CVertexBuffer& buffer, uint32_t fvf)
{
    // An fvf of 0 means the caller has no layout of its own and the buffer's is used.
    SVertexLayout layout = LayoutFromFvf(fvf ? fvf : buffer.GetFVF());
    // A buffer made for another layout than the bound one is read with its own.
    if (buffer.GetStride() > 0 && buffer.GetStride() != layout.stride && buffer.GetFVF() != 0)
        layout = LayoutFromFvf(buffer.GetFVF());
    return layout;
}
} // namespace

int DrawVertexBuffer(CRenderSystem& render, CVertexBuffer& buffer, uint32_t fvf, int primitiveType,
                     int firstVertex, int primitiveCount)
{
    CGlDevice* device = render.GetDevice();
    if (!render.IsInit() || buffer.IsEmpty())
        return E_FAIL;
    const SVertexLayout layout = LayoutForBuffer(buffer, fvf);
    const int count = VertexCountFor(primitiveType, primitiveCount);
    // The whole range must lie inside the buffer. With a stride of 24, first vertex 2 and 3
    // vertices, the buffer needs at least 120 bytes.
    if (count <= 0 || layout.stride <= 0 || firstVertex < 0 ||
        static_cast<uint64_t>(firstVertex + count) * layout.stride > buffer.GetSize())
        return E_FAIL;
    const unsigned vbo = buffer.GetRecord()->Ensure();
    render.GetVertexBufferManager()->CountDraw(static_cast<uint32_t>(count * layout.stride));
    // The vertex buffer is addressed by firstVertex, while the memory pointer is already moved to
    // that vertex.
    return device->Draw(layout, vbo, 0, primitiveType, firstVertex, count, nullptr, 0,
                        buffer.GetRecord()->bytes.data() + static_cast<size_t>(firstVertex) * layout.stride);
}

int DrawVertexBufferIndexed(CRenderSystem& render, CVertexBuffer& buffer, uint32_t fvf, int primitiveType,
                            const uint32_t* indices, int indexCount)
{
    CGlDevice* device = render.GetDevice();
    if (!render.IsInit() || buffer.IsEmpty() || !indices || indexCount <= 0)
        return E_FAIL;
    const SVertexLayout layout = LayoutForBuffer(buffer, fvf);
    // Only complete vertices count; a remainder at the end of the buffer cannot be indexed.
    const uint32_t vertexCount = layout.stride > 0 ? buffer.GetSize() / layout.stride : 0;
    // Every index is checked before anything is drawn, so one index past the end rejects the whole
    // call. The cost grows with the index count on each draw.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return E_FAIL;
    const unsigned vbo = buffer.GetRecord()->Ensure();
    // The count here is the size of the indices, four bytes each, not of the vertices as in
    // DrawVertexBuffer.
    render.GetVertexBufferManager()->CountDraw(static_cast<uint32_t>(indexCount * sizeof(uint32_t)));
    return device->Draw(layout, vbo, 0, primitiveType, 0, 0, indices, indexCount,
                        buffer.GetRecord()->bytes.data());
}

// Setting the world, view or projection transform clears this flag, so call this after
// SetTransform, not before.
void UseSetup2D(CRenderSystem& render, bool on)
{
    render.GetDevice()->setup2D = on;
}
bool IsSetup2D(CRenderSystem& render)
{
    return render.GetDevice()->setup2D;
}
dvkmath::Mat4f GetView2D(const CRenderSystem& render)
{
    // The const_cast is only there to reach GetDevice; the matrix is returned by value, so the
    // device stays unchanged.
    return const_cast<CRenderSystem&>(render).GetDevice()->view2D;
}
dvkmath::Mat4f GetProjection2D(const CRenderSystem& render)
{
    return const_cast<CRenderSystem&>(render).GetDevice()->projection2D;
}
void SetAlphaFactor(CRenderSystem& render, float alpha)
{
    render.GetDevice()->alphaFactor = alpha;
}
float GetAlphaFactor(CRenderSystem& render)
{
    return render.GetDevice()->alphaFactor;
}

} // namespace internal

void CRenderSystem::SetZEnable(int enable)
{
    mDevice->states.render[D3DRS_ZENABLE] = enable ? 1u : 0u;
}

void CRenderSystem::SetCullModeEnable(int enable)
{
    // When on, counter-clockwise faces are culled, which is the Direct3D default; when off, both
    // sides are drawn.
    mDevice->states.render[D3DRS_CULLMODE] = enable ? D3DCULL_CCW : D3DCULL_NONE;
}

void CRenderSystem::SetRenderState(int state, uint32_t value)
{
    // An index outside the table is ignored here and reads back as 0 from GetRenderState, so 0 can
    // mean either an unset state or a bad index.
    if (state >= 0 && state < internal::kRenderStateCount)
        mDevice->states.render[state] = value;
}

uint32_t CRenderSystem::GetRenderState(int state) const
{
    return state >= 0 && state < internal::kRenderStateCount ? mDevice->states.render[state] : 0;
}

void CRenderSystem::SetTextureStageState(int stage, int type, uint32_t value)
{
    if (stage >= 0 && stage < internal::kStageCount && type >= 0 && type < internal::kStageStateCount)
        mDevice->states.stage[stage][type] = value;
}

uint32_t CRenderSystem::GetTextureStageState(int stage, int type) const
{
    if (stage >= 0 && stage < internal::kStageCount && type >= 0 && type < internal::kStageStateCount)
        return mDevice->states.stage[stage][type];
    return 0;
}

void CRenderSystem::SetSamplerState(int stage, int type, uint32_t value)
{
    if (stage >= 0 && stage < internal::kStageCount && type >= 0 && type < internal::kSamplerStateCount)
        mDevice->states.sampler[stage][type] = value;
}

uint32_t CRenderSystem::GetSamplerState(int stage, int type) const
{
    if (stage >= 0 && stage < internal::kStageCount && type >= 0 && type < internal::kSamplerStateCount)
        return mDevice->states.sampler[stage][type];
    return 0;
}

void CRenderSystem::SetTransform(int type, const dvkmath::Mat4f& matrix)
{
    internal::CGlDevice& d = *mDevice;
    switch (type)
    {
    case D3DTS_WORLD:
        d.world = matrix;
        // A new world, view or projection matrix ends the 2D set-up. Code that wants to stay in 2D
        // must read the flag beforehand and set it again, as RenderMesh does. Texture matrices
        // leave it alone.
        d.setup2D = false;
        break;
    case D3DTS_VIEW:
        d.view = matrix;
        d.setup2D = false;
        break;
    case D3DTS_PROJECTION:
        d.projection = matrix;
        d.setup2D = false;
        break;
    case D3DTS_TEXTURE0:
        d.texMatrix[0] = matrix;
        break;
    case D3DTS_TEXTURE1:
        d.texMatrix[1] = matrix;
        break;
    default:
        break;
    }
}

dvkmath::Mat4f CRenderSystem::GetTransform(int type) const
{
    const internal::CGlDevice& d = *mDevice;
    switch (type)
    {
    case D3DTS_WORLD:
        return d.world;
    case D3DTS_VIEW:
        return d.view;
    case D3DTS_PROJECTION:
        return d.projection;
    case D3DTS_TEXTURE0:
        return d.texMatrix[0];
    case D3DTS_TEXTURE1:
        return d.texMatrix[1];
    default:
        // An unknown type reads as identity, so a caller can multiply by the result without a
        // special case.
        return dvkmath::Mat4f::Identity();
    }
}

void CRenderSystem::SetTransformIdentity()
{
    SetTransform(D3DTS_WORLD, dvkmath::Mat4f::Identity());
}

void CRenderSystem::SetMaterial(const D3DMATERIAL9& material)
{
    mDevice->material = material;
}
const D3DMATERIAL9& CRenderSystem::GetMaterial() const
{
    return mDevice->material;
}

int CRenderSystem::SetLight(int index, const D3DLIGHT9& light)
{
    if (index < 0 || index >= internal::kMaxLightSlots)
        return E_FAIL;
    // Marks the slot as taken, so AllocateLight will not hand it out, but leaves the enabled flag
    // as it was. A light must be switched on through LightEnable.
    mDevice->lights[index].used = true;
    mDevice->lights[index].light = light;
    return 0;
}

int CRenderSystem::LightEnable(int index, bool enable)
{
    if (index < 0 || index >= internal::kMaxLightSlots)
        return E_FAIL;
    // Enabling or disabling also claims the slot, even if no light has been set in it yet.
    mDevice->lights[index].used = true;
    mDevice->lights[index].enabled = enable;
    return 0;
}

bool CRenderSystem::IsLightEnabled(int index) const
{
    return index >= 0 && index < internal::kMaxLightSlots && mDevice->lights[index].used &&
           mDevice->lights[index].enabled;
}

int CRenderSystem::AllocateLight()
{
    for (int i = 0; i < internal::kMaxLightSlots; ++i)
        if (!mDevice->lights[i].used)
        {
            // The slot is cleared before it is claimed, so nothing of an earlier light carries
            // over.
            mDevice->lights[i] = {};
            mDevice->lights[i].used = true;
            return i;
        }
    Report(ELogLevel::Warning, kSource, __LINE__, L"No free light slot.");
    return -1;
}

void CRenderSystem::FreeLight(int index)
{
    if (index >= 0 && index < internal::kMaxLightSlots)
        mDevice->lights[index] = {};
}

int CRenderSystem::GetRenderSetingID(const wchar_t* name)
{
    const int id = mSetings->GetID(name);
    // A failed lookup is logged and the negative id is still returned, so callers have to check
    // it.
    if (id < 0)
        Report(ELogLevel::Error, kSource, __LINE__, L"No find render seting %s.", name ? name : L"");
    return id;
}

int CRenderSystem::BindRenderSeting(int id, int apply, int reset)
{
    // The setting is looked up before anything changes, so an unknown id leaves the states and the
    // current setting as they were.
    const internal::SRenderState* block = mSetings->Get(id);
    if (!block)
        return E_FAIL;
    // Reset comes before apply: it returns all states to their defaults, and in the other order it
    // would wipe out the block just applied.
    if (reset)
        mDevice->states = internal::SDeviceStates();
    if (apply)
        mDevice->states.Apply(*block);
    // Recorded even when apply is 0, so a setting can become the current one without touching the
    // states.
    mCurrentSeting = id;
    return 0;
}

int CRenderSystem::GetDeclarationID(const wchar_t* name) const
{
    if (!name)
        return -1;
    // Names are compared without regard to ASCII case, and an unknown or null name gives -1, which
    // BindDeclaration rejects.
    for (int i = 0; i < static_cast<int>(std::size(kDeclarations)); ++i)
        if (plat::IEqualsAscii(name, kDeclarations[i].name))
            return i;
    return -1;
}

int CRenderSystem::BindDeclaration(int id)
{
    if (id < 0 || id >= static_cast<int>(std::size(kDeclarations)))
        return E_FAIL;
    // Writes the same field as SetFVF, so whichever of the two was called last decides the layout
    // of later draws.
    mDevice->fvf = kDeclarations[id].fvf;
    return 0;
}

void CRenderSystem::SetFVF(uint32_t fvf)
{
    mDevice->fvf = fvf;
}

int CRenderSystem::BindTexture(int stage, const CTexture& texture)
{
    if (stage < 0 || stage >= internal::kStageCount)
        return E_FAIL;
    // The stage is overwritten even by an empty texture; the failure returned then tells the
    // caller that nothing is bound, not that the old texture was kept.
    mDevice->textures[stage] = texture;
    return texture.IsEmpty() ? E_FAIL : 0;
}

void CRenderSystem::UnbindTexture(int stage)
{
    if (stage >= 0 && stage < internal::kStageCount)
        mDevice->textures[stage] = CTexture();
}

int CRenderSystem::CreateVertexBuffer(uint32_t bytes, int stride, uint32_t, uint32_t fvf, int,
                                      CVertexBuffer& buffer)
{
    // Without a usable stride it is worked out from the FVF: position, normal and one texture set
    // give 12 + 12 + 8 = 32.
    if (stride <= 0)
        stride = internal::LayoutFromFvf(fvf).stride;
    return buffer.Create(bytes, stride, fvf);
}

int CRenderSystem::SetVertexBuffer(int stream, CVertexBuffer& buffer, int offset)
{
    return SetVertexBuffer(stream, &buffer, offset);
}

int CRenderSystem::SetVertexBuffer(int stream, CVertexBuffer* buffer, int offset)
{
    // Only stream 0 exists; other streams are refused and leave the current buffer bound.
    if (stream != 0)
        return E_FAIL;
    // A null pointer unbinds the stream by storing an empty buffer, and drawing from that fails in
    // DrawVertexBuffer.
    mDevice->stream0 = buffer ? *buffer : CVertexBuffer();
    mDevice->streamOffset = offset;
    return 0;
}

int CRenderSystem::DrawPrimitive(int type, int firstVertex, int primitiveCount)
{
    const int stride = internal::LayoutFromFvf(mDevice->fvf).stride;
    // The stream offset is in bytes but the draw takes vertices: an offset of 48 with a stride of
    // 24 adds 2 to firstVertex. The stride is that of the bound FVF, so the layout has to be set
    // before drawing.
    const int offsetVertices = stride > 0 ? mDevice->streamOffset / stride : 0;
    return internal::DrawVertexBuffer(*this, mDevice->stream0, mDevice->fvf, type,
                                      firstVertex + offsetVertices, primitiveCount);
}

// Draws from the caller's memory, using the bound FVF for the element offsets. The array must hold
// all the vertices the primitive count implies, as its length is not passed and cannot be checked.
int CRenderSystem::DrawPrimitiveUP(int type, int primitiveCount, const void* vertices, int stride)
{
    if (!IsInit() || !vertices)
        return E_FAIL;
    internal::SVertexLayout layout = internal::LayoutFromFvf(mDevice->fvf);
    // A given stride replaces only the step between vertices, which allows vertices with extra
    // data after the FVF elements.
    if (stride > 0)
        layout.stride = stride;
    const int count = internal::VertexCountFor(type, primitiveCount);
    if (count <= 0 || layout.stride <= 0)
        return E_FAIL;
    const size_t bytes = static_cast<size_t>(count) * layout.stride;
    int first = 0;
    // Stream places the vertices in a buffer and reports in first where they start. The draw needs
    // that position for the buffer, while the memory pointer already stands at the first vertex.
    const unsigned vbo = mDevice->Stream(vertices, bytes, layout.stride, first);
    mBuffers->CountDraw(static_cast<uint32_t>(bytes));
    return mDevice->Draw(layout, vbo, 0, type, first, count, nullptr, 0,
                         static_cast<const uint8_t*>(vertices));
}

int CRenderSystem::AddInfoBuffer(int, uint32_t fvf, int, uint32_t bytes)
{
    // Hands the announced layout and size to the buffer manager's reserve figures, which
    // AddLogInfoForBuffers reports; no buffer is returned to the caller.
    mBuffers->AddReserve(fvf, bytes);
    return 0;
}

void CRenderSystem::AddLogInfoForBuffers()
{
    Report(ELogLevel::Info, kSource, __LINE__,
           L"Buffers: %d reserves of %llu bytes; %llu draws streamed %llu bytes; %d textures.",
           mBuffers->GetReserveCount(), static_cast<unsigned long long>(mBuffers->GetReservedBytes()),
           static_cast<unsigned long long>(mBuffers->GetDrawCount()),
           static_cast<unsigned long long>(mBuffers->GetStreamedBytes()), mTextures->GetCountTextures());
}

int CRenderSystem::Begin2DDraw(int)
{
    // A plain flag, not a counter: nested calls do not add up, and the first End2DDraw ends pixel
    // space for all of them.
    mDevice->pixelSpace = true;
    return 0;
}

int CRenderSystem::End2DDraw(int)
{
    mDevice->pixelSpace = false;
    return 0;
}

} // namespace dvkcore
