// Fixed-function emulation in GLSL 330: transforms, per-vertex lighting, two texture stages, alpha test.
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
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec2 aTex0;
layout(location = 3) in vec3 aNormal;
layout(location = 4) in vec2 aTex1;

uniform mat4 uWorld, uView, uProj;
uniform mat4 uTexMatrix[2];
uniform int uTexFlags[2];
uniform int uTexIndex[2];
uniform int uClipFix;
uniform int uLighting, uHasDiffuse, uHasNormal, uColorVertex;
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
out vec2 vTex[2];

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
    vTex[0] = StageCoords(0, viewPos);
    vTex[1] = StageCoords(1, viewPos);
}
)";

const char* kFragmentSource = R"(#version 330 core
in vec4 vDiffuse;
in vec2 vTex[2];
out vec4 oColor;

uniform int uColorOp[2], uColorArg1[2], uColorArg2[2];
uniform int uAlphaOp[2], uAlphaArg1[2], uAlphaArg2[2];
uniform int uHasTex[2];
uniform vec4 uTFactor;
uniform sampler2D uSampler0, uSampler1;
uniform int uAlphaTest, uAlphaFunc;
uniform float uAlphaRef;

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

void main()
{
    vec4 current = vDiffuse;
    for (int s = 0; s < 2; ++s)
    {
        if (uColorOp[s] == 1)
            break;
        vec4 tex = uHasTex[s] != 0 ? (s == 0 ? texture(uSampler0, vTex[0]) : texture(uSampler1, vTex[1])) : vec4(1.0);
        vec3 rgb = Combine(uColorOp[s], Arg(uColorArg1[s], tex, current), Arg(uColorArg2[s], tex, current), tex).rgb;
        float alpha = current.a;
        if (uAlphaOp[s] != 1)
            alpha = Combine(uAlphaOp[s], Arg(uAlphaArg1[s], tex, current), Arg(uAlphaArg2[s], tex, current), tex).a;
        current = clamp(vec4(rgb, alpha), 0.0, 1.0);
    }
    if (uAlphaTest != 0 && !Passes(current.a))
        discard;
    oColor = current;
}
)";

void ReportGlslError(const wchar_t* step, const char* log)
{
    Report(ELogLevel::Error, L".\\engine\\dvkcore\\GlShader", __LINE__, L"Shader %s: %s", step,
           plat::Utf8ToWide(log).c_str());
}

unsigned Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ReportGlslError(L"compile", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned BuildFixedFunctionProgram(SShaderUniforms& u)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentSource);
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
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    u = {at("uWorld"),         at("uView"),           at("uProj"),          at("uTexMatrix"),
         at("uTexFlags"),      at("uTexIndex"),       at("uClipFix"),       at("uLighting"),
         at("uHasDiffuse"),    at("uHasNormal"),      at("uColorVertex"),   at("uDiffuseSource"),
         at("uAmbientSource"), at("uEmissiveSource"), at("uGlobalAmbient"), at("uMatDiffuse"),
         at("uMatAmbient"),    at("uMatEmissive"),    at("uAlphaFactor"),   at("uLightCount"),
         at("uLightPos"),      at("uLightDir"),       at("uLightDiffuse"),  at("uLightAmbient"),
         at("uLightAtt"),      at("uColorOp"),        at("uColorArg1"),     at("uColorArg2"),
         at("uAlphaOp"),       at("uAlphaArg1"),      at("uAlphaArg2"),     at("uHasTex"),
         at("uTFactor"),       at("uSampler0"),       at("uSampler1"),      at("uAlphaTest"),
         at("uAlphaFunc"),     at("uAlphaRef")};
    glUseProgram(program);
    glUniform1i(u.sampler0, 0);
    glUniform1i(u.sampler1, 1);
    return program;
}

} // namespace dvkcore::internal
