// Shared helpers over the engine's C run-time compatibility layer.
#include "Utilities.h"

#include "plat/crt.h"

float RandomFloat()
{
    return static_cast<float>(crt::rand()) / static_cast<float>(crt::kRandMax);
}

void Mat4Zero(dvkmath::Mat4f& m)
{
    m = dvkmath::Mat4f{};
}

void Mat4Identity(dvkmath::Mat4f& m)
{
    m = dvkmath::Mat4f::Identity();
}

void SplitPath(const std::wstring& path, std::wstring* drive, std::wstring* dir, std::wstring* fname,
               std::wstring* ext)
{
    const crt::SplitPathResult parts = crt::SplitPath(path);
    if (drive)
        *drive = parts.drive;
    if (dir)
        *dir = parts.dir;
    if (fname)
        *fname = parts.fname;
    if (ext)
        *ext = parts.ext;
}

void SplitDirAndFile(const std::wstring& path, std::wstring& dir, std::wstring& file)
{
    const crt::SplitPathResult parts = crt::SplitPath(path);
    dir = parts.drive + parts.dir;
    file = parts.fname + parts.ext;
}
