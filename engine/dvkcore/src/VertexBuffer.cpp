// Vertex buffers: memory vertices uploaded to a GL buffer on the next draw after a change.
#include "internal/VertexBufferRecord.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/VertexBuffer.h>
#include <plat/win32types.h>

#include <epoxy/gl.h>

namespace dvkcore
{

namespace internal
{

// Keeps vertex data as bytes in memory and mirrors it in a GL buffer only when a draw asks for it.
// Create makes a zeroed record, Lock hands out a pointer into it and marks it dirty, and Ensure
// makes, binds and fills the GL buffer. Copies of a CVertexBuffer share one record, so a write
// through one shows in the others, while Clone makes a separate record.
SVertexBufferRecord::~SVertexBufferRecord()
{
    DeleteBuffer(gpu);
}

// Returns the name of the buffer it leaves bound, or 0 without a current context or any bytes.
unsigned SVertexBufferRecord::Ensure()
{
    if (CurrentContextId() == 0 || bytes.empty())
        return 0;
    if (!IsLive(gpu))
    {
        DeleteBuffer(gpu);
        GLuint id = 0;
        glGenBuffers(1, &id);
        Stamp(gpu, id);
        // A new GL buffer has no storage, so the bytes must go up even if they have not changed
        // since the last upload.
        dirty = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, gpu.name);
    if (dirty)
    {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_DYNAMIC_DRAW);
        dirty = false;
    }
    return gpu.name;
}

} // namespace internal

namespace
{
constexpr uint32_t kMaxBufferBytes = 256u * 1024u * 1024u;
}

CVertexBuffer::CVertexBuffer() = default;
CVertexBuffer::~CVertexBuffer() = default;
CVertexBuffer::CVertexBuffer(const CVertexBuffer&) = default;
CVertexBuffer& CVertexBuffer::operator=(const CVertexBuffer&) = default;

int CVertexBuffer::Create(uint32_t bytes, int stride, uint32_t fvf)
{
    // Dropping the record first means a refused Create leaves this object empty; copies made
    // earlier keep the old record.
    mRecord.reset();
    if (bytes == 0 || bytes > kMaxBufferBytes || stride < 0)
    {
        Report(ELogLevel::Error, L".\\engine\\dvkcore\\VertexBuffer", __LINE__,
               L"Create vertex buffer of %u bytes refused.", bytes);
        return E_FAIL;
    }
    auto record = std::make_shared<internal::SVertexBufferRecord>();
    record->bytes.assign(bytes, 0);
    record->stride = stride;
    record->fvf = fvf;
    mRecord = std::move(record);
    return 0;
}

// The GL buffer is not carried over, so the clone gets its own on its first Ensure.
CVertexBuffer CVertexBuffer::Clone() const
{
    CVertexBuffer copy;
    if (mRecord)
    {
        auto record = std::make_shared<internal::SVertexBufferRecord>();
        record->bytes = mRecord->bytes;
        record->stride = mRecord->stride;
        record->fvf = mRecord->fvf;
        copy.mRecord = std::move(record);
    }
    return copy;
}

void* CVertexBuffer::Lock(uint32_t offset, uint32_t bytes, uint32_t)
{
    // Testing the offset first keeps the subtraction from wrapping. With 100 bytes, offset 90
    // allows a lock of 10 bytes but not 11.
    if (!mRecord || offset >= mRecord->bytes.size() || bytes > mRecord->bytes.size() - offset)
        return nullptr;
    mRecord->dirty = true;
    return mRecord->bytes.data() + offset;
}

int CVertexBuffer::Unlock(int)
{
    if (!mRecord)
        return E_FAIL;
    // An Ensure between Lock and Unlock clears the flag after uploading half-written data, so it
    // is set again here.
    mRecord->dirty = true;
    return 0;
}

void CVertexBuffer::Release(int)
{
    mRecord.reset();
}
uint32_t CVertexBuffer::GetSize() const
{
    return mRecord ? static_cast<uint32_t>(mRecord->bytes.size()) : 0;
}
int CVertexBuffer::GetStride() const
{
    return mRecord ? mRecord->stride : 0;
}
uint32_t CVertexBuffer::GetFVF() const
{
    return mRecord ? mRecord->fvf : 0;
}
int CVertexBuffer::GetVertexCount() const
{
    // A partial last vertex is not counted: 100 bytes at stride 24 give 4. Stride 0 gives 0
    // instead of a division by zero.
    return mRecord && mRecord->stride > 0 ? static_cast<int>(mRecord->bytes.size() / mRecord->stride) : 0;
}
const uint8_t* CVertexBuffer::GetData() const
{
    return mRecord ? mRecord->bytes.data() : nullptr;
}

} // namespace dvkcore
