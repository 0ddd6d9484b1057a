// Vertex-buffer bookkeeping for the log.
#include <dvkcore/DebugLog.h>
#include <dvkcore/VertexBufferManager.h>
#include <plat/fs.h>
#include <plat/wstr.h>

namespace dvkcore
{

void CVertexBufferManager::SetSaveDirectory(const wchar_t* folder)
{
    mSaveDirectory = folder ? folder : L"";
    // The log shows the folder with one kind of separator (the save root joins with '\\').
    const std::wstring shown = plat::Utf8ToWide(plat::fs::ToNative(mSaveDirectory).string());
    Report(ELogLevel::Info, L".\\engine\\dvkcore\\VertexBuffer", __LINE__,
           L"Vertex buffer manager save folder %s.", shown.c_str());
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
