// Named render settings read from our XML files: a name maps to a block of Direct3D 9 states.
#pragma once

#include <memory>
#include <string>

namespace dvkcore
{

namespace internal
{
struct SRenderState;
}

// See docs/formats.md, "Render settings".
class CRenderSetingsManager
{
  public:
    CRenderSetingsManager();
    ~CRenderSetingsManager();
    CRenderSetingsManager(const CRenderSetingsManager&) = delete;
    CRenderSetingsManager& operator=(const CRenderSetingsManager&) = delete;

    // merge = 1 adds to (and redefines in) the loaded settings, 0 replaces them; negative when the
    // file is missing or malformed (nothing is changed then).
    int LoadSetingsFromXml(const wchar_t* file, int merge);
    // The setting's id (names compared ignoring ASCII case), or -1.
    int GetID(const wchar_t* name) const;
    int GetCount() const;
    const std::wstring& GetName(int id) const;
    // The states of a setting; null for an unknown id.
    const internal::SRenderState* Get(int id) const;

  private:
    struct SData;
    std::unique_ptr<SData> mData;
};

} // namespace dvkcore
