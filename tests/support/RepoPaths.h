// Where the tests find the source tree and its shipped demo data, whatever folder they run from.
#pragma once

#include <filesystem>

namespace dvktest
{

// The repository root, as CMake saw it (absolute).
std::filesystem::path RepoRoot();

// The demo game's Data folder in the repository.
std::filesystem::path DemoData();

} // namespace dvktest
