// The one GLSL program that emulates the Direct3D 9 fixed-function states the game uses.
#pragma once

namespace dvkcore::internal
{

constexpr int kMaxLights = 4;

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
    int clipFix, lighting, hasDiffuse, hasNormal, colorVertex, diffuseSource, ambientSource, emissiveSource;
    int globalAmbient, matDiffuse, matAmbient, matEmissive, alphaFactor;
    int lightCount, lightPos, lightDir, lightDiffuse, lightAmbient, lightAtt;
    int colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, hasTex, tfactor;
    int sampler0, sampler1, alphaTest, alphaFunc, alphaRef;
};

// Compiles and links the program; 0 on failure (the log says why).
unsigned BuildFixedFunctionProgram(SShaderUniforms& uniforms);

} // namespace dvkcore::internal
