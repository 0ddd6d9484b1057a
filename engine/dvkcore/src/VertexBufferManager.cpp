// Vertex-buffer bookkeeping for the log.
#include <dvkcore/DebugLog.h>
#include <dvkcore/VertexBufferManager.h>

namespace dvkcore
{

void CVertexBufferManager::SetSaveDirectory(const wchar_t* folder)
{
    mSaveDirectory = folder ? folder : L"";
    Report(ELogLevel::Info, L".\\engine\\dvkcore\\VertexBuffer", __LINE__,
           L"Vertex buffer manager save folder %s.", mSaveDirectory.c_str());
}

void CVertexBufferManager::AddReserve(uint32_t, uint32_t bytes)
{
    mReservedBytes += bytes;
    ++mReserves;
}

void CVertexBufferManager::CountDraw(uint32_t bytes)
{
    mStreamedBytes += bytes;
    ++mDraws;
}

} // namespace dvkcore
