// The Windows C run-time's random generator, path splitter and number conversions.
#include <plat/crt.h>
#include <plat/wstr.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>

namespace crt
{
namespace
{
unsigned gSeed = 1; // the run-time's own state; one generator per process, as there

void CopyOut(wchar_t* out, const std::wstring& value)
{
    if (!out)
        return;
    const size_t n = std::min<size_t>(value.size(), kMaxPath - 1);
    std::wmemcpy(out, value.data(), n);
    out[n] = L'\0';
}
} // namespace

void srand(unsigned seed)
{
    gSeed = seed;
}

int rand()
{
    gSeed = gSeed * 214013u + 2531011u;
    return static_cast<int>((gSeed >> 16) & 0x7FFF);
}

SplitPathResult SplitPath(const std::wstring& path)
{
    SplitPathResult r;
    const size_t slash = path.find_last_of(L"\\/");
    const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    r.dir = path.substr(0, nameStart);
    const std::wstring name = path.substr(nameStart);
    const size_t dot = name.find_last_of(L'.');
    if (dot == std::wstring::npos)
        r.fname = name;
    else
    {
        r.fname = name.substr(0, dot);
        r.ext = name.substr(dot);
    }
    return r;
}

void SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext)
{
    const SplitPathResult r = SplitPath(std::wstring(path ? path : L""));
    CopyOut(drive, r.drive);
    CopyOut(dir, r.dir);
    CopyOut(fname, r.fname);
    CopyOut(ext, r.ext);
}

double wtof(const wchar_t* text)
{
    if (!text)
        return 0.0;
    const std::string narrow = plat::WideToUtf8(text);
    return std::strtod(narrow.c_str(), nullptr);
}

int wtoi(const wchar_t* text)
{
    if (!text)
        return 0;
    // As the Windows run-time: a value beyond the int range gives INT_MAX or INT_MIN.
    const std::string narrow = plat::WideToUtf8(text);
    const long long value = std::strtoll(narrow.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace crt
