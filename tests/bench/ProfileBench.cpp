// Profile file speed: writing and reading a large saved game, and refusing a file whose counts lie.
#include "Profiles/UserInfo.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// A late-game profile: many levels with saved objects and regions, a long inventory and many counters.
SUserInfo LargeProfile()
{
    SUserInfo user;
    user.mName = L"Player";
    user.Reset();
    for (int level = 0; level < 60; ++level)
    {
        const std::wstring levelName = L"Back_" + std::to_wstring(level);
        SBackSaveInfo& save = user.mBackSaves[levelName];
        for (int object = 0; object < 40; ++object)
        {
            const std::wstring name = L"obj_" + std::to_wstring(object);
            save.SetVisible(name.c_str(), nullptr, object % 2);
            save.SetRegionKind((levelName + L"_reg_" + std::to_wstring(object % 3)).c_str(), name.c_str(),
                               nullptr, 3);
        }
        user.mEpisodState.mBacks[levelName].mEnd = 1;
    }
    for (int i = 0; i < 200; ++i)
    {
        user.SetItemCount((L"item_" + std::to_wstring(i)).c_str(), i);
        user.mCounters[L"counter_" + std::to_wstring(i)] = i;
    }
    return user;
}

const std::string& LargeProfileBytes()
{
    static const std::string bytes = []
    {
        std::string out;
        LargeProfile().Write(out);
        return out;
    }();
    return bytes;
}

void BM_WriteLargeProfile(benchmark::State& state)
{
    const SUserInfo user = LargeProfile();
    for (auto _ : state)
    {
        std::string bytes;
        benchmark::DoNotOptimize(user.Write(bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LargeProfileBytes().size()));
}
BENCHMARK(BM_WriteLargeProfile);

void BM_ReadLargeProfile(benchmark::State& state)
{
    const std::string& bytes = LargeProfileBytes();
    for (auto _ : state)
    {
        SUserInfo user;
        benchmark::DoNotOptimize(user.Read(bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadLargeProfile);

// A count of 2^31 - 1 items in a small file: refused after the data runs out, with no reservation.
void BM_RefuseAbsurdCount(benchmark::State& state)
{
    SUserInfo small;
    small.mName = L"Player";
    small.Reset();
    std::string bytes;
    small.Write(bytes);
    const size_t itemCount = bytes.size() - 16; // scene saves, items, cut-scenes, tabs, counters
    bytes.replace(itemCount, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    bytes += std::string(84 * 1000, 'x'); // a thousand items' worth of bytes, then the end
    for (auto _ : state)
    {
        SUserInfo user;
        benchmark::DoNotOptimize(user.Read(bytes));
    }
}
BENCHMARK(BM_RefuseAbsurdCount);

} // namespace
