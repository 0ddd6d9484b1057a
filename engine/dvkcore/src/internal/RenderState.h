// Direct3D 9 style state block of the renderer and of a named render setting.
#pragma once

#include <dvkcore/d3dtypes.h>

#include <array>
#include <cstdint>
#include <vector>

namespace dvkcore::internal
{

constexpr int kRenderStateCount = 256;
constexpr int kStageCount = 2;
constexpr int kStageStateCount = 33;
constexpr int kSamplerStateCount = 14;

// A named setting lists only the states it changes; binding it changes those and nothing else.
struct SRenderState
{
    struct SEntry
    {
        int stage; // -1 for render states
        int type;
        uint32_t value;
    };
    std::vector<SEntry> renderStates;  // stage -1
    std::vector<SEntry> stageStates;   // texture-stage states
    std::vector<SEntry> samplerStates; // sampler states

    void SetRender(int type, uint32_t value);
    void SetStage(int stage, int type, uint32_t value);
    void SetSampler(int stage, int type, uint32_t value);
};

// Every state of the device, starting from the Direct3D 9 defaults (samplers filter linearly).
struct SDeviceStates
{
    std::array<uint32_t, kRenderStateCount> render{};
    std::array<std::array<uint32_t, kStageStateCount>, kStageCount> stage{};
    std::array<std::array<uint32_t, kSamplerStateCount>, kStageCount> sampler{};

    SDeviceStates();
    void Apply(const SRenderState& block);
};

} // namespace dvkcore::internal
