// Bookkeeping of the vertex buffers: the game's reserves and the streamed draws.
#pragma once

#include <cstdint>
#include <string>

namespace dvkcore
{

// Bookkeeping of the shared streaming buffers reserved by the game (AddInfoBuffer) and of their use.
class CVertexBufferManager
{
  public:
    // Accepted and logged: buffers keep their vertices in memory instead of a save folder.
    void SetSaveDirectory(const wchar_t* folder);
    const std::wstring& GetSaveDirectory() const { return mSaveDirectory; }

    void AddReserve(uint32_t fvf, uint32_t bytes);
    void CountDraw(uint32_t bytes);
    uint64_t GetReservedBytes() const { return mReservedBytes; }
    uint64_t GetStreamedBytes() const { return mStreamedBytes; }
    uint64_t GetDrawCount() const { return mDraws; }
    int GetReserveCount() const { return mReserves; }

  private:
    std::wstring mSaveDirectory;
    uint64_t mReservedBytes = 0;
    uint64_t mStreamedBytes = 0;
    uint64_t mDraws = 0;
    int mReserves = 0;
};

} // namespace dvkcore
