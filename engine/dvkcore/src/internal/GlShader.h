// The GLSL programs that emulate the Direct3D 9 fixed-function states the game uses: one general
// program, and programs specialised to the states of a draw.
#pragma once

#include "internal/RenderState.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>

namespace dvkcore::internal
{

constexpr int kMaxLights = 4;
// Draws that add onto the picture from the same vertices and stage 0, differing only in stage 1, go as
// one draw of at most this many passes summed; the passes after the first take units 2, 3, ...
constexpr int kMaxSummedPasses = 3;
constexpr int kUnitCount = kStageCount + kMaxSummedPasses - 1;

// Attribute locations of the program.
enum EAttribute : unsigned
{
    kAttrPosition = 0,
    kAttrDiffuse = 1,
    kAttrTex0 = 2,
    kAttrNormal = 3,
    kAttrTex1 = 4,
};

struct SShaderUniforms
{
    int world, view, proj, texMatrix, texFlags, texIndex;
    int clipFix, lighting, hasDiffuse, hasNormal, colorVertex, materialTint, diffuseSource, ambientSource,
        emissiveSource;
    int globalAmbient, matDiffuse, matAmbient, matEmissive, alphaFactor;
    int lightCount, lightPos, lightDir, lightDiffuse, lightAmbient, lightAtt;
    int colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, hasTex, tfactor;
    int sampler0, sampler1, alphaTest, alphaFunc, alphaRef, samplerPass;
};

// Compiles and links the general program; 0 on failure (the log says why).
unsigned BuildFixedFunctionProgram(SShaderUniforms& uniforms);
// Draws unit 0's texture over the whole target, texel for pixel, from a vertex array of the four clip
// corners (-1, -1), (1, -1), (-1, 1), (1, 1) at attribute 0 as a triangle strip; 0 when it cannot be built.
unsigned BuildCopyProgram();

// The states a specialised program is compiled for. Stages after a disabled one stay zero, so
// states that cannot change the picture never make another program.
struct SProgramKey
{
    // Per stage: colour op, colour args 1 and 2, alpha op, alpha args 1 and 2, texture bound.
    std::array<std::array<int32_t, 7>, kStageCount> stage{};
    int32_t alphaTest = 0;
    int32_t alphaFunc = 0;
    int32_t lighting = 0;
    // Stage 0 multiplies its texture by a diffuse colour that is white: the texture alone.
    int32_t textureOnly = 0;
    // Summed passes (0 or 1: the draw alone): each is stage 0 followed by its own stage 1, added as
    // source alpha times colour; the first pass's stage 1 is `stage[1]`, the later ones' here.
    int32_t passes = 0;
    std::array<std::array<int32_t, 7>, kMaxSummedPasses - 1> passStage{};

    auto operator<=>(const SProgramKey&) const = default;
};

// The key of the program specialised to these states; none when they need the general program.
// `whiteDiffuse`: the draw's diffuse colour is white at every vertex (lighting and fading off).
std::optional<SProgramKey> SpecialisedKey(const SDeviceStates& states, bool hasTex0, bool hasTex1,
                                          bool whiteDiffuse = false);
// Compiles and links the program specialised to `key`; 0 on failure (the log says why).
unsigned BuildSpecialisedProgram(const SProgramKey& key, SShaderUniforms& uniforms);

} // namespace dvkcore::internal
