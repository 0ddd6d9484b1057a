// Where the tests find the source tree: an absolute path given by the build, never one derived from
// __FILE__ (a compiler cache may rewrite source paths to relative ones).
#include "RepoPaths.h"

namespace dvktest
{

std::filesystem::path RepoRoot()
{
    return std::filesystem::path(DVK_REPO_ROOT);
}

std::filesystem::path DemoData()
{
    return RepoRoot() / "Data";
}

} // namespace dvktest
