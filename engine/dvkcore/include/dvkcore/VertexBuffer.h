// A vertex buffer: a CPU array of vertices with a device copy refreshed on the next draw after a change.
// Copies of a handle share one buffer (a mesh copy draws the very vertices its original draws).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace dvkcore
{

namespace internal
{
struct SVertexBufferRecord;
}

class CVertexBuffer
{
  public:
    CVertexBuffer();
    ~CVertexBuffer();
    CVertexBuffer(const CVertexBuffer&);
    CVertexBuffer& operator=(const CVertexBuffer&);

    // A new buffer of `bytes` zeroed bytes; negative for a zero or absurd size.
    int Create(uint32_t bytes, int stride, uint32_t fvf);
    // An independent copy of the vertices.
    CVertexBuffer Clone() const;

    // Pointer to the vertices from `offset`; null when empty or out of range. Unlock marks them
    // changed so the next draw uploads them.
    void* Lock(uint32_t offset = 0, uint32_t bytes = 0, uint32_t flags = 0);
    int Unlock(int flags = 0);
    void Release(int flags = 0);

    bool IsEmpty() const { return mRecord == nullptr; }
    uint32_t GetSize() const;
    int GetStride() const;
    uint32_t GetFVF() const;
    int GetVertexCount() const;
    const uint8_t* GetData() const;
    internal::SVertexBufferRecord* GetRecord() const { return mRecord.get(); }

  private:
    std::shared_ptr<internal::SVertexBufferRecord> mRecord;
};

} // namespace dvkcore
