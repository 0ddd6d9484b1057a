// Fixed-function emulation in GLSL 330: transforms, per-vertex lighting, two texture stages, alpha test.
// One source serves the general program (every state a uniform) and the specialised ones (the states
// of one draw compiled in as constants, so the stages fold to the few operations they use).
#include "internal/GlShader.h"

#include <dvkcore/DebugLog.h>
#include <plat/wstr.h>

#include <epoxy/gl.h>

#include <string>

namespace dvkcore::internal
{

namespace
{

// Matrices arrive as Direct3D row-major arrays; read as GLSL column-major they are transposed, so
// M * v here is the row vector v times the Direct3D matrix.
const char* kVersion = "#version 330 core\n";

// Lighting is worked out in world space and the result goes to the fragment shader as vDiffuse.
// uClipFix maps Direct3D's depth range 0..w to GL's -w..w: z = 0 gives -w and z = w gives w.
// StageCoords extends a coordinate pair to (u, v, 1, 0), so a 2D texture matrix moves it by its
// third Direct3D row. With DVK_PASSES at 3 there are four coordinate sets: 0 and 1 feed vTex0 and
// vTex1, 2 and 3 feed vTexPass. The uniform arrays must be filled to that length.
const char* kVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec2 aTex0;
layout(location = 3) in vec3 aNormal;
layout(location = 4) in vec2 aTex1;

#ifndef DVK_PASSES
#define DVK_PASSES 0
#endif
#if DVK_PASSES > 1
#define DVK_COORD_SETS (DVK_PASSES + 1)
out vec2 vTexPass[DVK_PASSES - 1];
#else
#define DVK_COORD_SETS 2
#endif
uniform mat4 uWorld, uView, uProj;
uniform mat4 uTexMatrix[DVK_COORD_SETS];
uniform int uTexFlags[DVK_COORD_SETS];
uniform int uTexIndex[DVK_COORD_SETS];
uniform int uClipFix;
#ifdef DVK_SPECIALISED
const int uLighting = DVK_LIGHTING;
#else
uniform int uLighting;
#endif
uniform int uHasDiffuse, uHasNormal, uColorVertex, uMaterialTint;
uniform int uDiffuseSource, uAmbientSource, uEmissiveSource;
uniform vec4 uGlobalAmbient, uMatDiffuse, uMatAmbient, uMatEmissive;
uniform float uAlphaFactor;
uniform int uLightCount;
uniform vec4 uLightPos[4];     // xyz position, w type (1 point, 2 spot, 3 directional)
uniform vec4 uLightDir[4];
uniform vec4 uLightDiffuse[4];
uniform vec4 uLightAmbient[4];
uniform vec4 uLightAtt[4];     // attenuation 0, 1, 2, range

out vec4 vDiffuse;
out vec2 vTex0, vTex1;

vec4 MaterialColor(int source, vec4 material, vec4 vertexColor)
{
    if (uColorVertex != 0 && uHasDiffuse != 0 && source == 1)
        return vertexColor;
    return material;
}

vec2 StageCoords(int stage, vec4 viewPos)
{
    int index = uTexIndex[stage];
    vec4 c;
    if ((index & 0x30000) == 0x20000)
        c = vec4(viewPos.xyz, 1.0);
    else
        c = vec4((index & 0xFFFF) == 1 ? aTex1 : aTex0, 1.0, 0.0);
    if (uTexFlags[stage] != 0)
        c = uTexMatrix[stage] * c;
    return c.xy;
}

void main()
{
    vec4 worldPos = uWorld * vec4(aPosition, 1.0);
    vec4 viewPos = uView * worldPos;
    vec4 clip = uProj * viewPos;
    if (uClipFix != 0)
        clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;

    vec4 vertexColor = uHasDiffuse != 0 ? aDiffuse : vec4(1.0);
    // Meshes carry their colour in their material, and a draw without vertex colours takes the
    // material's: the material's diffuse colour tints the vertex colour, lit or not.
    if (uMaterialTint != 0)
        vertexColor = clamp(vertexColor * uMatDiffuse, 0.0, 1.0);
    vec4 color;
    if (uLighting != 0)
    {
        vec4 diffuseMat = MaterialColor(uDiffuseSource, uMatDiffuse, vertexColor);
        vec4 ambientMat = MaterialColor(uAmbientSource, uMatAmbient, vertexColor);
        vec4 emissiveMat = MaterialColor(uEmissiveSource, uMatEmissive, vertexColor);
        vec3 n = uHasNormal != 0 ? normalize(mat3(uWorld) * aNormal) : vec3(0.0);
        vec3 ambient = uGlobalAmbient.rgb;
        vec3 diffuse = vec3(0.0);
        for (int i = 0; i < uLightCount; ++i)
        {
            vec3 toLight;
            float att = 1.0;
            if (uLightPos[i].w == 3.0)
                toLight = -normalize(uLightDir[i].xyz);
            else
            {
                vec3 d = uLightPos[i].xyz - worldPos.xyz;
                float dist = length(d);
                if (dist > uLightAtt[i].w)
                    continue;
                toLight = dist > 0.0 ? d / dist : vec3(0.0, 1.0, 0.0);
                float k = uLightAtt[i].x + uLightAtt[i].y * dist + uLightAtt[i].z * dist * dist;
                att = k > 0.0 ? 1.0 / k : 1.0;
            }
            ambient += uLightAmbient[i].rgb * att;
            if (uHasNormal != 0)
                diffuse += uLightDiffuse[i].rgb * max(dot(n, toLight), 0.0) * att;
        }
        color.rgb = emissiveMat.rgb + ambientMat.rgb * ambient + diffuseMat.rgb * diffuse;
        color.a = diffuseMat.a;
        color = clamp(color, 0.0, 1.0);
    }
    else
        color = vertexColor;
    color.a *= clamp(uAlphaFactor, 0.0, 1.0);
    vDiffuse = color;
    vTex0 = StageCoords(0, viewPos);
    vTex1 = StageCoords(1, viewPos);
#if DVK_PASSES > 1
    // The later summed passes' stage-1 coordinates, each from its own index, flags and matrix.
    for (int p = 0; p < DVK_PASSES - 1; ++p)
        vTexPass[p] = StageCoords(2 + p, viewPos);
#endif
}
)";

// Operations and arguments carry Direct3D's numbers. In Arg the low four bits choose the source,
// 0x10 inverts it and 0x20 then spreads its alpha, so 0x12 is one minus the texture. An operation
// Combine does not list multiplies. Passes compares on a 0..255 scale, so uAlphaRef must use it
// too: alpha 0.5 becomes 128. The preprocessor picks one of three bodies, summed passes first,
// then plain, then the stage chain; only the chain runs the alpha test. Three summed passes of
// colour 0.5 and alpha 0.5 give 0.75.
const char* kFragmentSource = R"(
#ifndef DVK_PLAIN
#define DVK_PLAIN 0
#endif
#ifndef DVK_TEXTURE_ONLY
#define DVK_TEXTURE_ONLY 0
#endif
#ifndef DVK_PASSES
#define DVK_PASSES 0
#endif
in vec4 vDiffuse;
in vec2 vTex0, vTex1;
out vec4 oColor;
#if DVK_PASSES > 1
in vec2 vTexPass[DVK_PASSES - 1];
uniform sampler2D uSamplerPass[DVK_PASSES - 1];
#endif

uniform vec4 uTFactor;
uniform sampler2D uSampler0, uSampler1;
uniform float uAlphaRef;
#ifdef DVK_SPECIALISED
const int uAlphaTest = DVK_ALPHA_TEST, uAlphaFunc = DVK_ALPHA_FUNC;
#else
uniform int uColorOp[2], uColorArg1[2], uColorArg2[2];
uniform int uAlphaOp[2], uAlphaArg1[2], uAlphaArg2[2];
uniform int uHasTex[2];
uniform int uAlphaTest, uAlphaFunc;
#endif

vec4 Arg(int a, vec4 tex, vec4 current)
{
    vec4 v;
    int which = a & 0xF;
    if (which == 0) v = vDiffuse;
    else if (which == 1) v = current;
    else if (which == 2) v = tex;
    else v = uTFactor;
    if ((a & 0x10) != 0) v = vec4(1.0) - v;
    if ((a & 0x20) != 0) v = vec4(v.a);
    return v;
}

vec4 Combine(int op, vec4 a1, vec4 a2, vec4 tex)
{
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return a1 * a2 * 2.0;
    if (op == 6) return a1 * a2 * 4.0;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - vec4(0.5);
    if (op == 10) return a1 - a2;
    if (op == 12) return mix(a2, a1, vDiffuse.a);
    if (op == 13) return mix(a2, a1, tex.a);
    return a1 * a2;
}

bool Passes(float alpha)
{
    float a = floor(alpha * 255.0 + 0.5);
    if (uAlphaFunc == 1) return false;
    if (uAlphaFunc == 2) return a < uAlphaRef;
    if (uAlphaFunc == 3) return a == uAlphaRef;
    if (uAlphaFunc == 4) return a <= uAlphaRef;
    if (uAlphaFunc == 5) return a > uAlphaRef;
    if (uAlphaFunc == 6) return a != uAlphaRef;
    if (uAlphaFunc == 7) return a >= uAlphaRef;
    return true;
}

// One texture stage: its colour and alpha operations on its texture and the colour so far.
vec4 Stage(int colorOp, int colorArg1, int colorArg2, int alphaOp, int alphaArg1, int alphaArg2, vec4 tex,
           vec4 current)
{
    vec3 rgb = Combine(colorOp, Arg(colorArg1, tex, current), Arg(colorArg2, tex, current), tex).rgb;
    float alpha = current.a;
    if (alphaOp != 1)
        alpha = Combine(alphaOp, Arg(alphaArg1, tex, current), Arg(alphaArg2, tex, current), tex).a;
    return clamp(vec4(rgb, alpha), 0.0, 1.0);
}

// What a pass blended by source alpha onto the picture adds to it.
vec3 Added(vec4 c)
{
    return c.rgb * c.a;
}

// One summed pass: stage 0's colour through the pass's own stage 1 (or none), as it adds.
#define DVK_SUMMED_PASS(OP, ARG1, ARG2, AOP, AARG1, AARG2, HAS_TEX, SAMPLER, COORDS) sum += Added((OP) != 1 ? Stage(OP, ARG1, ARG2, AOP, AARG1, AARG2, (HAS_TEX) != 0 ? texture(SAMPLER, COORDS) : vec4(1.0), base) : base)

void main()
{
#if DVK_PASSES > 1
    // Passes that each add source alpha times colour give their sum in one: the picture under them
    // gets the same sum, saturating where the passes one after the other would.
    vec4 base = Stage(DVK_COLOR_OP_0, DVK_COLOR_ARG1_0, DVK_COLOR_ARG2_0, DVK_ALPHA_OP_0, DVK_ALPHA_ARG1_0,
                      DVK_ALPHA_ARG2_0, DVK_HAS_TEX_0 != 0 ? texture(uSampler0, vTex0) : vec4(1.0), vDiffuse);
    vec3 sum = vec3(0.0);
    DVK_SUMMED_PASS(DVK_COLOR_OP_1, DVK_COLOR_ARG1_1, DVK_COLOR_ARG2_1, DVK_ALPHA_OP_1, DVK_ALPHA_ARG1_1,
                    DVK_ALPHA_ARG2_1, DVK_HAS_TEX_1, uSampler1, vTex1);
    DVK_SUMMED_PASS(DVK_PASS2_COLOR_OP, DVK_PASS2_COLOR_ARG1, DVK_PASS2_COLOR_ARG2, DVK_PASS2_ALPHA_OP,
                    DVK_PASS2_ALPHA_ARG1, DVK_PASS2_ALPHA_ARG2, DVK_PASS2_HAS_TEX, uSamplerPass[0], vTexPass[0]);
#if DVK_PASSES > 2
    DVK_SUMMED_PASS(DVK_PASS3_COLOR_OP, DVK_PASS3_COLOR_ARG1, DVK_PASS3_COLOR_ARG2, DVK_PASS3_ALPHA_OP,
                    DVK_PASS3_ALPHA_ARG1, DVK_PASS3_ALPHA_ARG2, DVK_PASS3_HAS_TEX, uSamplerPass[1], vTexPass[1]);
#endif
    oColor = vec4(sum, 1.0); // blended by source alpha 1: the sum itself
#elif DVK_PLAIN != 0
    // Texture times colour in both colour and alpha, nothing after: the product of two values in
    // 0..1 needs no clamp, and a shader of just this is what the rasteriser draws quickest.
#if DVK_TEXTURE_ONLY != 0
    oColor = texture(uSampler0, vTex0); // times white
#else
    oColor = texture(uSampler0, vTex0) * vDiffuse;
#endif
#else
    vec4 current = vDiffuse;
#ifdef DVK_SPECIALISED
#if DVK_COLOR_OP_0 != 1
    current = Stage(DVK_COLOR_OP_0, DVK_COLOR_ARG1_0, DVK_COLOR_ARG2_0, DVK_ALPHA_OP_0, DVK_ALPHA_ARG1_0,
                    DVK_ALPHA_ARG2_0, DVK_HAS_TEX_0 != 0 ? texture(uSampler0, vTex0) : vec4(1.0), current);
#if DVK_COLOR_OP_1 != 1
    current = Stage(DVK_COLOR_OP_1, DVK_COLOR_ARG1_1, DVK_COLOR_ARG2_1, DVK_ALPHA_OP_1, DVK_ALPHA_ARG1_1,
                    DVK_ALPHA_ARG2_1, DVK_HAS_TEX_1 != 0 ? texture(uSampler1, vTex1) : vec4(1.0), current);
#endif
#endif
#else
    for (int s = 0; s < 2; ++s)
    {
        if (uColorOp[s] == 1)
            break;
        vec4 tex = uHasTex[s] != 0 ? (s == 0 ? texture(uSampler0, vTex0) : texture(uSampler1, vTex1)) : vec4(1.0);
        current = Stage(uColorOp[s], uColorArg1[s], uColorArg2[s], uAlphaOp[s], uAlphaArg1[s], uAlphaArg2[s], tex,
                        current);
    }
#endif
    if (uAlphaTest != 0 && !Passes(current.a))
        discard;
    oColor = current;
#endif
}
)";

// The driver's log is narrow text while the report takes wide strings, so it is converted first.
// The temporary lives until Report returns, which keeps the pointer valid during the call.
void ReportGlslError(const wchar_t* step, const char* log)
{
    Report(ELogLevel::Error, L".\\engine\\dvkcore\\GlShader", __LINE__, L"Shader %s: %s", step,
           plat::Utf8ToWide(log).c_str());
}

// Returns a shader the caller must delete, or 0 once the driver's log has been reported and the
// failed object deleted.
unsigned Compile(GLenum kind, const std::string& defines, const char* source)
{
    GLuint shader = glCreateShader(kind);
    // GLSL wants #version ahead of everything but comments and blanks, so it leads. The defines
    // come next, because the source tests them with #ifdef and #if from its first lines on. The
    // null length array below makes GL read each part up to its terminating zero.
    const char* parts[] = {kVersion, defines.c_str(), source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        // A longer log is cut to 2047 characters; GL writes the terminating zero within the given
        // size.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ReportGlslError(L"compile", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds both stages from the same defines, which keeps the vTexPass array the same size on both
// sides of the link. On success the caller owns the program, u is filled and the program is left
// in use; on failure the result is 0 and u is untouched.
unsigned BuildProgram(const std::string& defines, SShaderUniforms& u)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, kVertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, kFragmentSource);
    // Checked only after both were compiled, so errors in both shaders reach the log in one run.
    // Whichever one did compile has to be deleted here, as no program holds it yet.
    if (!vs || !fs)
    {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it when the program goes. After this the
    // program is the one object left to manage, also on the link failure path below.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        ReportGlslError(L"link", log);
        glDeleteProgram(program);
        return 0;
    }
    // A uniform the program does not have (a state compiled in) is -1, which GL ignores when set.
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    // The locations fill the struct by position, not by name. A new uniform has to be added at the
    // same place here and in SShaderUniforms, or every later location shifts to the wrong member.
    u = {at("uWorld"),         at("uView"),          at("uProj"),           at("uTexMatrix"),
         at("uTexFlags"),      at("uTexIndex"),      at("uClipFix"),        at("uLighting"),
         at("uHasDiffuse"),    at("uHasNormal"),     at("uColorVertex"),    at("uMaterialTint"),
         at("uDiffuseSource"), at("uAmbientSource"), at("uEmissiveSource"), at("uGlobalAmbient"),
         at("uMatDiffuse"),    at("uMatAmbient"),    at("uMatEmissive"),    at("uAlphaFactor"),
         at("uLightCount"),    at("uLightPos"),      at("uLightDir"),       at("uLightDiffuse"),
         at("uLightAmbient"),  at("uLightAtt"),      at("uColorOp"),        at("uColorArg1"),
         at("uColorArg2"),     at("uAlphaOp"),       at("uAlphaArg1"),      at("uAlphaArg2"),
         at("uHasTex"),        at("uTFactor"),       at("uSampler0"),       at("uSampler1"),
         at("uAlphaTest"),     at("uAlphaFunc"),     at("uAlphaRef"),       at("uSamplerPass")};
    // glUniform calls act on the program in use, so it is bound before the sampler units are set.
    // The program keeps these values, so a draw need not set them again. It also replaces whatever
    // program was in use before.
    glUseProgram(program);
    glUniform1i(u.sampler0, 0);
    glUniform1i(u.sampler1, 1);
    // The later passes' textures sit on the units straight after the ordinary stages: with a
    // kStageCount of 2, uSamplerPass[0] reads unit 2 and uSamplerPass[1] unit 3. Code that binds
    // those textures must use the same sum.
    GLint passUnits[kMaxSummedPasses - 1];
    for (int p = 0; p < kMaxSummedPasses - 1; ++p)
        passUnits[p] = kStageCount + p;
    // The full count is passed even if the program declares a shorter array, since GL ignores
    // values past an array's end. Without summed passes the location is -1 and the call does
    // nothing.
    glUniform1iv(u.samplerPass, kMaxSummedPasses - 1, passUnits);
    return program;
}

} // namespace

// Empty defines leave DVK_SPECIALISED unset, so operations, arguments, lighting and alpha test all
// stay uniforms. DVK_PLAIN and DVK_PASSES fall back to 0, which selects the loop over the two
// stages. The caller has to set those uniforms before drawing.
unsigned BuildFixedFunctionProgram(SShaderUniforms& uniforms)
{
    return BuildProgram({}, uniforms);
}

namespace
{
// Unit 0's texture over the whole target, texel for pixel: a program that only samples, which the
// software rasteriser runs on its quick path.
const char* kCopyVertexSource = R"(layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main()
{
    vUv = aPosition * 0.5 + 0.5;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";
// The vertex shader turns positions -1..1 into vUv 0..1. With picture and target of equal size,
// each pixel centre then lands on a texel centre.
const char* kCopyFragmentSource = R"(uniform sampler2D uPicture;
in vec2 vUv;
out vec4 oColor;
void main()
{
    oColor = texture(uPicture, vUv);
}
)";
} // namespace

// Expects unit 0 to hold the picture at draw time and attribute 0 to hold two-component positions
// covering -1..1. Returns 0 if either shader or the link fails; otherwise the caller owns the
// program, which is left in use.
unsigned BuildCopyProgram()
{
    GLuint vs = Compile(GL_VERTEX_SHADER, {}, kCopyVertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, {}, kCopyFragmentSource);
    // With either shader missing the program is 0, and the steps below test for that. Success and
    // failure so share one path that deletes the shaders.
    GLuint program = vs && fs ? glCreateProgram() : 0;
    if (program)
    {
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
    }
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    // Stays 0 when there is no program to ask, so the single test below catches a failed compile
    // as well as a failed link.
    GLint ok = 0;
    if (program)
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        if (program)
            glDeleteProgram(program);
        return 0;
    }
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uPicture"), 0);
    return program;
}

namespace
{
// Stage 0 modulating its texture by the diffuse colour in colour and alpha, stage 1 off, no test.
bool IsPlain(const SProgramKey& key)
{
    // A stage's entries are colour operation, its two arguments, alpha operation, its two
    // arguments, and whether a texture is bound. SpecialisedKey writes them in this order.
    const auto& s0 = key.stage[0];
    // A product does not depend on the order of its factors, so texture times diffuse and diffuse
    // times texture both count. The arguments must match exactly: a texture argument with the
    // invert bit, 0x12 instead of 2, is not plain.
    const bool modulates = s0[0] == D3DTOP_MODULATE && s0[3] == D3DTOP_MODULATE && s0[6] != 0 &&
                           ((s0[1] == D3DTA_TEXTURE && s0[2] == D3DTA_DIFFUSE) ||
                            (s0[1] == D3DTA_DIFFUSE && s0[2] == D3DTA_TEXTURE)) &&
                           ((s0[4] == D3DTA_TEXTURE && s0[5] == D3DTA_DIFFUSE) ||
                            (s0[4] == D3DTA_DIFFUSE && s0[5] == D3DTA_TEXTURE));
    // The plain shader body has no discard and no second stage, so both must be off. Summed passes
    // are ruled out because the shader chooses their body before it looks at DVK_PLAIN.
    return modulates && key.stage[1][0] == D3DTOP_DISABLE && key.alphaTest == 0 && key.passes <= 1;
}
} // namespace

// Collects the states that become constants; an empty result means the draw needs the general
// program. Matrices, lights, the texture factor and the alpha reference stay uniforms, so they can
// change without another program. The summed passes are not set here and keep the key's defaults.
std::optional<SProgramKey> SpecialisedKey(const SDeviceStates& states, bool hasTex0, bool hasTex1,
                                          bool whiteDiffuse)
{
    const auto& rs = states.render;
    // States only the general program may come to emulate.
    if (rs[D3DRS_FOGENABLE] != 0 || rs[D3DRS_SPECULARENABLE] != 0)
        return std::nullopt;
    // Entries not written below keep their defaults, so draws that differ only in states without
    // effect end up with equal keys.
    SProgramKey key;
    const bool hasTex[kStageCount] = {hasTex0, hasTex1};
    for (int s = 0; s < kStageCount; ++s)
    {
        const auto& st = states.stage[s];
        auto& k = key.stage[s];
        k[0] = static_cast<int32_t>(st[D3DTSS_COLOROP]);
        // The operation is stored before the test, so the key records that the stage is off while
        // its arguments stay at their defaults. If stage 0 is off, the stage chain in the shader
        // never looks at stage 1, whose entries are then irrelevant to it.
        if (k[0] == D3DTOP_DISABLE)
            break; // this stage and the ones after it do nothing
        k[1] = static_cast<int32_t>(st[D3DTSS_COLORARG1]);
        k[2] = static_cast<int32_t>(st[D3DTSS_COLORARG2]);
        k[3] = static_cast<int32_t>(st[D3DTSS_ALPHAOP]);
        k[4] = static_cast<int32_t>(st[D3DTSS_ALPHAARG1]);
        k[5] = static_cast<int32_t>(st[D3DTSS_ALPHAARG2]);
        k[6] = hasTex[s] ? 1 : 0;
    }
    key.alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0 ? 1 : 0;
    // The comparison means nothing while the test is off. Writing 0 keeps two such draws with
    // different functions from getting two programs.
    key.alphaFunc = key.alphaTest ? static_cast<int32_t>(rs[D3DRS_ALPHAFUNC]) : 0;
    key.lighting = rs[D3DRS_LIGHTING] != 0 ? 1 : 0;
    // Has to come last, as IsPlain reads the stages and the alpha test filled in above. This
    // shader body leaves out vDiffuse altogether, so whiteDiffuse must be true of the colour after
    // the material tint and uAlphaFactor, not just of the vertex data. Lighting would compute a
    // colour of its own, hence the test for it.
    key.textureOnly = whiteDiffuse && key.lighting == 0 && IsPlain(key) ? 1 : 0;
    return key;
}

// Writes the key out as preprocessor lines and compiles the shared source with them. A stage 0
// that modulates, for instance, gives "#define DVK_COLOR_OP_0 4". Ownership and failure are as in
// BuildProgram.
unsigned BuildSpecialisedProgram(const SProgramKey& key, SShaderUniforms& uniforms)
{
    // Indexed by position in a stage's entries, so names and entries must keep the same order and
    // number. The shader spells out these names too, with DVK_ in front.
    static const char* const kStageNames[] = {"COLOR_OP",   "COLOR_ARG1", "COLOR_ARG2", "ALPHA_OP",
                                              "ALPHA_ARG1", "ALPHA_ARG2", "HAS_TEX"};
    std::string defines = "#define DVK_SPECIALISED 1\n";
    // A directive ends at its line break, so each define needs its own newline, the last one
    // included, or the shader source would run on in the same line.
    auto define = [&defines](const std::string& name, int32_t value)
    { defines += "#define DVK_" + name + " " + std::to_string(value) + "\n"; };
    // The stage number goes at the end here, as in HAS_TEX_1, while the later passes carry theirs
    // in front, as in PASS2_HAS_TEX.
    for (int s = 0; s < kStageCount; ++s)
        for (size_t i = 0; i < key.stage[s].size(); ++i)
            define(std::string(kStageNames[i]) + "_" + std::to_string(s), key.stage[s][i]);
    define("ALPHA_TEST", key.alphaTest);
    define("ALPHA_FUNC", key.alphaFunc);
    define("LIGHTING", key.lighting);
    // Worked out again from the key rather than stored in it. TEXTURE_ONLY below is read only
    // inside the plain body and has no effect when this is 0.
    define("PLAIN", IsPlain(key) ? 1 : 0);
    define("TEXTURE_ONLY", key.textureOnly);
    // For a single pass the macro stays undefined and both shaders set it to 0 themselves.
    if (key.passes > 1)
    {
        define("PASSES", key.passes);
        // Pass 1 is made of the ordinary stages 0 and 1, so the extra ones count from 2 and
        // passStage[0] belongs to pass 2. Every pass up to the maximum is defined even when
        // key.passes is 2; the shader reads the PASS3 names only when DVK_PASSES is above 2. Each
        // pass starts from stage 0's colour, not from the result of the pass before.
        for (int p = 2; p <= kMaxSummedPasses; ++p)
            for (size_t i = 0; i < key.passStage[p - 2].size(); ++i)
                define("PASS" + std::to_string(p) + "_" + kStageNames[i], key.passStage[p - 2][i]);
    }
    return BuildProgram(defines, uniforms);
}

} // namespace dvkcore::internal
