// Direct3D 9 numbers and value types that the game passes to the renderer unchanged.
#pragma once

#include <cstdint>

// Colour and material records (four floats r, g, b, a; a material is diffuse, ambient, specular,
// emissive, then the specular power).
struct D3DCOLORVALUE
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct D3DXCOLOR : D3DCOLORVALUE
{
    constexpr D3DXCOLOR() = default;
    constexpr D3DXCOLOR(float ar, float ag, float ab, float aa) : D3DCOLORVALUE{ar, ag, ab, aa} {}
    // From an ARGB colour.
    constexpr explicit D3DXCOLOR(uint32_t argb)
        : D3DCOLORVALUE{((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                        ((argb >> 24) & 0xFF) / 255.0f}
    {
    }
};

struct D3DMATERIAL9
{
    D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
    float Power = 0.0f;
};

using D3DCOLOR = uint32_t;
constexpr D3DCOLOR D3DCOLOR_ARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// SetTransform
constexpr int D3DTS_VIEW = 2;
constexpr int D3DTS_PROJECTION = 3;
constexpr int D3DTS_TEXTURE0 = 16;
constexpr int D3DTS_TEXTURE1 = 17;
constexpr int D3DTS_WORLD = 256;

// SetRenderState
constexpr int D3DRS_ZENABLE = 7;
constexpr int D3DRS_FILLMODE = 8;
constexpr int D3DRS_SHADEMODE = 9;
constexpr int D3DRS_ZWRITEENABLE = 14;
constexpr int D3DRS_ALPHATESTENABLE = 15;
constexpr int D3DRS_SRCBLEND = 19;
constexpr int D3DRS_DESTBLEND = 20;
constexpr int D3DRS_CULLMODE = 22;
constexpr int D3DRS_ZFUNC = 23;
constexpr int D3DRS_ALPHAREF = 24;
constexpr int D3DRS_ALPHAFUNC = 25;
constexpr int D3DRS_ALPHABLENDENABLE = 27;
constexpr int D3DRS_FOGENABLE = 28;
constexpr int D3DRS_SPECULARENABLE = 29;
constexpr int D3DRS_TEXTUREFACTOR = 60;
constexpr int D3DRS_LIGHTING = 137;
constexpr int D3DRS_AMBIENT = 139;
constexpr int D3DRS_COLORVERTEX = 141;
constexpr int D3DRS_NORMALIZENORMALS = 143;
constexpr int D3DRS_DIFFUSEMATERIALSOURCE = 145;
constexpr int D3DRS_AMBIENTMATERIALSOURCE = 147;
constexpr int D3DRS_EMISSIVEMATERIALSOURCE = 148;
constexpr int D3DRS_BLENDOP = 171;

// D3DBLEND
constexpr int D3DBLEND_ZERO = 1;
constexpr int D3DBLEND_ONE = 2;
constexpr int D3DBLEND_SRCCOLOR = 3;
constexpr int D3DBLEND_INVSRCCOLOR = 4;
constexpr int D3DBLEND_SRCALPHA = 5;
constexpr int D3DBLEND_INVSRCALPHA = 6;
constexpr int D3DBLEND_DESTALPHA = 7;
constexpr int D3DBLEND_INVDESTALPHA = 8;
constexpr int D3DBLEND_DESTCOLOR = 9;
constexpr int D3DBLEND_INVDESTCOLOR = 10;

// D3DBLENDOP
constexpr int D3DBLENDOP_ADD = 1;
constexpr int D3DBLENDOP_SUBTRACT = 2;
constexpr int D3DBLENDOP_REVSUBTRACT = 3;
constexpr int D3DBLENDOP_MIN = 4;
constexpr int D3DBLENDOP_MAX = 5;

// D3DCULL
constexpr int D3DCULL_NONE = 1;
constexpr int D3DCULL_CW = 2;
constexpr int D3DCULL_CCW = 3;

// D3DCMPFUNC
constexpr int D3DCMP_NEVER = 1;
constexpr int D3DCMP_LESS = 2;
constexpr int D3DCMP_EQUAL = 3;
constexpr int D3DCMP_LESSEQUAL = 4;
constexpr int D3DCMP_GREATER = 5;
constexpr int D3DCMP_NOTEQUAL = 6;
constexpr int D3DCMP_GREATEREQUAL = 7;
constexpr int D3DCMP_ALWAYS = 8;

// D3DMATERIALCOLORSOURCE
constexpr int D3DMCS_MATERIAL = 0;
constexpr int D3DMCS_COLOR1 = 1;
constexpr int D3DMCS_COLOR2 = 2;

// SetTextureStageState
constexpr int D3DTSS_COLOROP = 1;
constexpr int D3DTSS_COLORARG1 = 2;
constexpr int D3DTSS_COLORARG2 = 3;
constexpr int D3DTSS_ALPHAOP = 4;
constexpr int D3DTSS_ALPHAARG1 = 5;
constexpr int D3DTSS_ALPHAARG2 = 6;
constexpr int D3DTSS_TEXCOORDINDEX = 11;
constexpr int D3DTSS_TEXTURETRANSFORMFLAGS = 24;

constexpr uint32_t D3DTSS_TCI_PASSTHRU = 0x00000;
constexpr uint32_t D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000;

constexpr int D3DTTFF_DISABLE = 0;
constexpr int D3DTTFF_COUNT1 = 1;
constexpr int D3DTTFF_COUNT2 = 2;
constexpr int D3DTTFF_COUNT3 = 3;

// D3DTEXTUREOP
constexpr int D3DTOP_DISABLE = 1;
constexpr int D3DTOP_SELECTARG1 = 2;
constexpr int D3DTOP_SELECTARG2 = 3;
constexpr int D3DTOP_MODULATE = 4;
constexpr int D3DTOP_MODULATE2X = 5;
constexpr int D3DTOP_MODULATE4X = 6;
constexpr int D3DTOP_ADD = 7;
constexpr int D3DTOP_ADDSIGNED = 8;
constexpr int D3DTOP_SUBTRACT = 10;
constexpr int D3DTOP_BLENDDIFFUSEALPHA = 12;
constexpr int D3DTOP_BLENDTEXTUREALPHA = 13;

// Texture-stage arguments
constexpr int D3DTA_DIFFUSE = 0;
constexpr int D3DTA_CURRENT = 1;
constexpr int D3DTA_TEXTURE = 2;
constexpr int D3DTA_TFACTOR = 3;

// SetSamplerState
constexpr int D3DSAMP_ADDRESSU = 1;
constexpr int D3DSAMP_ADDRESSV = 2;
constexpr int D3DSAMP_MAGFILTER = 5;
constexpr int D3DSAMP_MINFILTER = 6;
constexpr int D3DSAMP_MIPFILTER = 7;

constexpr int D3DTADDRESS_WRAP = 1;
constexpr int D3DTADDRESS_MIRROR = 2;
constexpr int D3DTADDRESS_CLAMP = 3;

constexpr int D3DTEXF_NONE = 0;
constexpr int D3DTEXF_POINT = 1;
constexpr int D3DTEXF_LINEAR = 2;

// DrawPrimitive
constexpr int D3DPT_POINTLIST = 1;
constexpr int D3DPT_LINELIST = 2;
constexpr int D3DPT_LINESTRIP = 3;
constexpr int D3DPT_TRIANGLELIST = 4;
constexpr int D3DPT_TRIANGLESTRIP = 5;
constexpr int D3DPT_TRIANGLEFAN = 6;

// Vertex formats: position first, then normal, diffuse, specular, texture coordinate sets.
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_SPECULAR = 0x080;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DFVF_TEX2 = 0x200;
constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;

// Pixel format and memory pool
constexpr int D3DFMT_X8R8G8B8 = 22;
constexpr int D3DFMT_A8R8G8B8 = 21;
constexpr int D3DPOOL_DEFAULT = 0;
constexpr int D3DPOOL_MANAGED = 1;

// Light types
constexpr int D3DLIGHT_POINT = 1;
constexpr int D3DLIGHT_SPOT = 2;
constexpr int D3DLIGHT_DIRECTIONAL = 3;
