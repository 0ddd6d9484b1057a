// Particle update speed: a full glint pool (1000 live particles over 20 continuous emitters) and a
// large fragment-free burst system at its default capacity, stepped at a fixed frame time.
#include <dvkgame/BaseParamInitEmiter.h>
#include <dvkgame/ParticleStateManager.h>
#include <dvkgame/ParticleSystem.h>
#include <plat/crt.h>

#include <benchmark/benchmark.h>

namespace
{

void Fill(dvkgame::CParticleSystem& system, int emiters, int rate)
{
    for (int i = 0; i < emiters; ++i)
    {
        dvkgame::CBaseParamInitEmiter r;
        r.mEmiterName = L"bench";
        r.mLoop = 1;
        r.mEmitCount = rate;
        r.mMaxParticles = 100000;
        r.mPosition = {float(i * 10), 0.0f, 0.0f};
        r.mRectMinX = r.mRectMinZ = -20.0f;
        r.mRectMaxX = r.mRectMaxZ = 20.0f;
        system.AddEmiter(r, 0.0f);
    }
    for (int i = 0; i < 100; ++i) // reach the steady state
        system.Update(0.02f);
}

void Run(benchmark::State& state, int capacity, int emiters, int rate)
{
    crt::srand(1);
    dvkgame::CParticleStateManager descriptions; // no descriptions: engine defaults (life 1 s)
    dvkgame::CParticleSystem system;
    system.SetParticleStateManager(&descriptions);
    system.Init(capacity);
    Fill(system, emiters, rate);
    for (auto _ : state)
    {
        system.Update(0.02f);
        benchmark::DoNotOptimize(system.GetParticleCount());
    }
    state.counters["particles"] = double(system.GetParticleCount());
}

void BM_GlintPool(benchmark::State& state)
{
    Run(state, 1000, 20, 100);
}
BENCHMARK(BM_GlintPool);

void BM_DefaultCapacity(benchmark::State& state)
{
    Run(state, 0, 40, 200);
}
BENCHMARK(BM_DefaultCapacity);

} // namespace
