// Resolver speed: exact-case paths, paths in another case (cached listings) and misses, in a large folder,
// beside the bare reference of one stat of the same exact path.
#include "TempDir.h"

#include <plat/fs.h>

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <string>

namespace
{

constexpr int kFiles = 2000;

struct STree
{
    dvktest::TempDir dir;
    STree()
    {
        for (int i = 0; i < kFiles; ++i)
            dir.Write("Data/Textures/Tex_" + std::to_string(i) + ".png", "");
    }
};

const STree& Tree()
{
    static const STree tree;
    return tree;
}

void Run(benchmark::State& state, const std::wstring& prefix, const std::wstring& ext, bool found = true)
{
    dvktest::ScopedCwd cwd(Tree().dir.Path());
    int i = 0;
    for (auto _ : state)
    {
        if (plat::fs::Resolve(prefix + std::to_wstring(i) + ext).has_value() != found)
        {
            state.SkipWithError("the resolver did not answer as expected");
            return;
        }
        i = (i + 1) % kFiles;
    }
}

void BM_StatReference(benchmark::State& state)
{
    dvktest::ScopedCwd cwd(Tree().dir.Path());
    int i = 0;
    for (auto _ : state)
    {
        struct stat st
        {
        };
        const std::string path = "Data/Textures/Tex_" + std::to_string(i) + ".png";
        if (::stat(path.c_str(), &st) != 0)
        {
            state.SkipWithError("missing file");
            return;
        }
        i = (i + 1) % kFiles;
    }
}

void BM_ResolveExactCase(benchmark::State& state)
{
    Run(state, L"Data\\Textures\\Tex_", L".png");
}

void BM_ResolveOtherCase(benchmark::State& state)
{
    Run(state, L"DATA\\textures\\TEX_", L".PNG");
}

void BM_ResolveMissing(benchmark::State& state)
{
    Run(state, L"data\\textures\\tex_", L".tga", false);
}

} // namespace

BENCHMARK(BM_StatReference);
BENCHMARK(BM_ResolveExactCase);
BENCHMARK(BM_ResolveOtherCase);
BENCHMARK(BM_ResolveMissing);

// Its own entry point: the test support library also holds one (the GoogleTest main).
BENCHMARK_MAIN();
