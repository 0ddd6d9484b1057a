// The procedural fire.
#include "Objects/Fire.h"

#include "Objects/EffectXml.h"

#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <plat/crt.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\Objects\\Fire";
constexpr int kPaletteSize = 100;
} // namespace

// Red climbs from index 10, green from 23 and blue from 66, so heat runs from red through orange
// to near white. Index 50 gives red 170, green 81 and blue 0, which packs as 0xFFAA5100.
std::vector<uint32_t> BuiltInFirePalette()
{
    std::vector<uint32_t> palette(kPaletteSize, 0u);
    for (int i = 10; i < kPaletteSize - 1; ++i)
    {
        const float a = std::min(254.0f, 90.0f + 1.58f * float(i + 1));
        const float b = i < 66 ? 0.0f : std::min(254.0f, 7.28f * float(i - 65));
        const float g = std::clamp(2.9f * float(i - 22), 0.0f, 254.0f);
        palette[size_t(i)] = 0xFF000000u | uint32_t(a) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
    // The loop stops one short, so the hottest entry, 99, repeats entry 98.
    palette[kPaletteSize - 1] = palette[kPaletteSize - 2];
    return palette;
}

CFire::CFire(dvkgame::CGameCore* core)
    : CBaseGeometryObject(core, nullptr), mRenderSystem(core ? core->GetRender() : nullptr)
{
}

CFire::~CFire()
{
    CFire::Release(0);
}

// Empties the grids and the palette, which makes Update return early, and the model names, which
// makes LoadTransformForMesh stop after the base call. mRenderSystem is kept, so the object can be
// loaded again.
int CFire::Release(int flags)
{
    mHeat.clear();
    mColours.clear();
    mPalette.clear();
    mTexture.Release(0);
    mModelFile.clear();
    mModelName.clear();
    return CBaseGeometryObject::Release(flags);
}

// Gathers a SFireDesc from the model's box and the XML, then hands it to CreateFire. Returns 0 on
// success and E_FAIL on failure, while CreateFire returns 1 and 0.
int CFire::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long)
{
    if (!EffectLoadReady(kSource, mRenderSystem, props))
        return E_FAIL;
    const std::wstring file = EffectModelFile(props, modelFile);
    std::wstring name;
    if (!EffectName(props, "NameModel", name))
    {
        EFFECT_ERROR(kSource, L"No_find attribute NameModel");
        return E_FAIL;
    }
    dvkcore::CMesh mesh;
    if (mRenderSystem->LoadMesh(file.c_str(), mesh, name.c_str(), 3, 0) < 0)
    {
        EFFECT_ERROR(kSource, L"Load mesh for fire");
        return E_FAIL;
    }
    mModelFile = file;
    mModelName = name;
    SFireDesc desc;
    // The quad is a diagonal slice of the box, with z upwards: corners 0 and 1 lie on the top
    // edge, 2 and 3 on the bottom. A box from (0,0,0) to (4,2,6) gives (0,0,6), (4,2,6), (0,0,0)
    // and (4,2,0). Everything needed is copied before the mesh is released.
    const dvkmath::Vec3f lo = mesh.GetBox().min, hi = mesh.GetBox().max;
    const dvkmath::Mat4f& t = mesh.GetTransform();
    desc.mPosition = {t.m[3][0], t.m[3][1], t.m[3][2]};
    desc.mCorners[0] = {lo.x, lo.y, hi.z};
    desc.mCorners[1] = {hi.x, hi.y, hi.z};
    desc.mCorners[2] = {lo.x, lo.y, lo.z};
    desc.mCorners[3] = {hi.x, hi.y, lo.z};
    mesh.Release();

    // The period must be positive: with 0, Update's loop would go on for ever, because an
    // accumulator of 0 still reaches the period.
    if (ReadAttributeUpper(props, "DeltaTime", desc.mDeltaTime) && desc.mDeltaTime <= 0.0f)
        desc.mDeltaTime = 0.1f;
    if (ReadAttributeUpper(props, "TSizeX", desc.mWidth) && desc.mWidth <= kMinSize)
        desc.mWidth = kMinSize;
    if (ReadAttributeUpper(props, "TSizeY", desc.mHeight) && desc.mHeight <= kMinSize)
        desc.mHeight = kMinSize;
    if (ReadAttributeUpper(props, "KoefRand", desc.mKoefRand) && desc.mKoefRand <= 0.0f)
        desc.mKoefRand = 0.1f;
    if (ReadAttributeUpper(props, "KoefUgasanie", desc.mKoefUgasanie) && desc.mKoefUgasanie < 1)
        desc.mKoefUgasanie = 1;
    if (ReadAttributeUpper(props, "Alpha", desc.mAlpha))
        desc.mAlpha = std::clamp(desc.mAlpha, 0.0f, 1.0f);
    ReadAttributeUpper(props, "NameRender", desc.mNameRender);
    ReadAttributeUpper(props, "TexturePalitra", desc.mTexturePalitra);
    if (!CreateFire(desc))
    {
        EFFECT_ERROR(kSource, L"Init fire from xml.");
        return E_FAIL;
    }
    return 0;
}

// Returns 1 on success and 0 on failure. The size tests come before any member changes, so a
// refused size leaves the present fire as it was.
int CFire::CreateFire(const SFireDesc& desc)
{
    if (!mRenderSystem)
    {
        EFFECT_ERROR(kSource, L"Null render system.");
        return 0;
    }
    if (desc.mWidth < kMinSize || desc.mHeight < kMinSize)
        return 0;
    if (desc.mWidth > kMaxSize || desc.mHeight > kMaxSize)
    {
        EFFECT_ERROR(kSource, L"Create texture fire");
        return 0;
    }
    mDesc = desc;
    mWidth = desc.mWidth;
    mHeight = desc.mHeight;
    mKoefRand = desc.mKoefRand;
    mTexture.Release(0);
    const size_t cells = size_t(mWidth) * size_t(mHeight);
    const std::vector<uint8_t> clear(cells * 4, 0);
    mTexture = dvkcore::CTexture::FromPixels(mWidth, mHeight, clear.data(), L"fire");
    if (mTexture.IsEmpty())
    {
        EFFECT_ERROR(kSource, L"Create texture fire");
        return 0;
    }
    // Vertices are in triangle strip order. v is 0 on the bottom edge, so row 0 of the heat grid
    // is the lowest row on screen and adding mWidth to an index moves up.
    mQuad[0] = {desc.mCorners[0].x, desc.mCorners[0].y, desc.mCorners[0].z, 0.0f, 0.99f};
    mQuad[1] = {desc.mCorners[1].x, desc.mCorners[1].y, desc.mCorners[1].z, 1.0f, 0.99f};
    mQuad[2] = {desc.mCorners[2].x, desc.mCorners[2].y, desc.mCorners[2].z, 0.0f, 0.0f};
    mQuad[3] = {desc.mCorners[3].x, desc.mCorners[3].y, desc.mCorners[3].z, 1.0f, 0.0f};

    mPalette.clear();
    if (!desc.mTexturePalitra.empty())
    {
        dvkcore::CTexture palette;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (mRenderSystem->LoadTexture(desc.mTexturePalitra.c_str(), palette, true, false) >= 0 &&
            palette.ReadPixels(rgba, w, h))
        {
            // Every texel becomes one palette entry, row after row, so the texture's size sets the
            // hottest index.
            mPalette.resize(size_t(w) * size_t(h));
            for (size_t i = 0; i < mPalette.size(); ++i)
            {
                const uint8_t* p = &rgba[i * 4];
                // RGBA bytes are packed as ARGB: 10, 20, 30, 255 becomes 0xFF0A141E. Upload undoes
                // this order.
                mPalette[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        }
    }
    // Covers both no texture name and a texture that could not be loaded or read. Step and Spread
    // index the palette without a test, so it must not stay empty.
    if (mPalette.empty())
        mPalette = BuiltInFirePalette();

    mHeat.assign(cells, 0);
    mColours.assign(cells, 0u);
    mStepPeriod = desc.mDeltaTime;
    mAccumulator = 0.0f;
    mCooling = desc.mKoefUgasanie;

    mRenderSeting = mRenderSystem->GetRenderSetingID(desc.mNameRender.c_str());
    if (mRenderSeting == -1)
    {
        EFFECT_ERROR(kSource, L"No find render seting %s", desc.mNameRender.c_str());
        return 0;
    }
    mDeclaration = mRenderSystem->GetDeclarationID(L"XYZTex1");
    if (mDeclaration == -1)
    {
        EFFECT_ERROR(kSource, L"No find declaration XYZTex1");
        return 0;
    }
    mMaterial = D3DMATERIAL9{};
    mMaterial.Diffuse = mMaterial.Ambient = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, desc.mAlpha};
    SetPosition3D(desc.mPosition);
    SetDirection3D({0.0f, 0.0f, 1.0f});
    SetUp3D({0.0f, 1.0f, 0.0f});
    SetScale(1.0f, 1.0f, 1.0f);
    UpdateTempMatrix();
    return 1;
}

// Values outside 1 to 49 are ignored and the old cooling stays. At least 1 is needed for heat to
// die down as it spreads.
void CFire::SetCooling(int n)
{
    if (n >= 1 && n <= 49)
        mCooling = n;
}

// The middle of the quad's bottom edge in x and z, with y taken from the model's origin. Position
// (100,50,0), corner x from -20 to 20 and bottom z -5 give (100,50,-5). CFirePart emits its
// particles from here.
dvkmath::Vec3f CFire::GetFirePosition()
{
    const dvkmath::Vec3f* c = mDesc.mCorners;
    return {mDesc.mPosition.x + c[0].x + (c[1].x - c[0].x) / 2.0f, mDesc.mPosition.y,
            mDesc.mPosition.z + c[2].z};
}

// Writes heat and colour together so that the two grids agree. Heat above the last palette index
// is drawn with the last colour; it must not be negative, which Step ensures.
void CFire::Spread(int k, int heat)
{
    mHeat[size_t(k)] = heat;
    mColours[size_t(k)] = mPalette[size_t(std::min(heat, int(mPalette.size()) - 1))];
}

void CFire::Step()
{
    const int hottest = int(mPalette.size()) - 1;
    // Seeds 16 cells in the middle of row 2, each with probability mKoefRand. The minimum size of
    // 16 keeps them inside the grid: at width 16, j runs from 0 to 15.
    for (int j = mWidth / 2 - 8; j <= mWidth / 2 + 7; ++j)
        if (float(crt::rand()) / 32767.0f < mKoefRand)
            Spread(2 * mWidth + j, hottest);
    const int cells = mWidth * mHeight;
    // The grid is changed in place in rising order, so heat pushed up or right can be picked again
    // in the same pass and climb several rows in one step.
    for (int k = 0; k < cells; ++k)
    {
        // The mask has four bits, so about one cell in sixteen is processed. The draw comes before
        // the heat test, so cold cells use up a random number too.
        if ((crt::rand() & 0x311) != 0 || mHeat[size_t(k)] < 1)
            continue;
        // With heat 99 and cooling 1, the cell and its vertical neighbours get 98 and the side
        // ones 95. These values replace what was there, even if it was hotter.
        const int heat = std::max(0, mHeat[size_t(k)] - mCooling);
        const int side = std::max(0, heat - 3);
        Spread(k, heat);
        if (k >= mWidth)
            Spread(k - mWidth, heat);
        // The two upward limits keep writes at or below the second row from the top, so this
        // spread leaves the top row alone.
        if (k < cells - 2 * mWidth)
            Spread(k + mWidth, heat);
        if (k < cells - 3 * mWidth)
            Spread(k + 2 * mWidth, heat);
        if (k % mWidth != 0)
            Spread(k - 1, side);
        // Stops a write from wrapping into the next row, and also spares the last column: at width
        // 16, column 13 still writes to 14, but 14 writes nothing to its right.
        if ((k + 1) % mWidth != 0 && (k + 2) % mWidth != 0)
            Spread(k + 1, side);
    }
}

void CFire::Upload()
{
    int pitch = 0;
    // If the lock fails, the colours stay in mColours and go out with the next successful upload;
    // mUploads is not raised.
    uint8_t* texels = mTexture.LockPixels(pitch);
    if (!texels)
        return;
    // Row by row by the lock's pitch: the texture's rows need not be packed like the colour buffer.
    for (int y = 0; y < mHeight; ++y)
    {
        uint8_t* row = texels + size_t(y) * size_t(pitch);
        const uint32_t* src = &mColours[size_t(y) * size_t(mWidth)];
        for (int x = 0; x < mWidth; ++x)
        {
            row[x * 4 + 0] = uint8_t(src[x] >> 16);
            row[x * 4 + 1] = uint8_t(src[x] >> 8);
            row[x * 4 + 2] = uint8_t(src[x]);
            row[x * 4 + 3] = uint8_t(src[x] >> 24);
        }
    }
    mTexture.UnlockPixels();
    ++mUploads;
}

// Runs whole steps of mStepPeriod and carries the remainder over: with a period of 0.1, a frame of
// 0.25 makes two steps and leaves about 0.05.
int CFire::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (mHeat.empty() || mColours.empty() || mPalette.empty())
        return 0;
    mAccumulator += seconds;
    if (mAccumulator < mStepPeriod)
        return 0;
    int steps = 0;
    do
    {
        mAccumulator -= mStepPeriod;
        Step();
        // After a long frame the backlog is dropped, which also ends the loop, so a slow frame
        // cannot cause ever more work in the next one.
        if (++steps == kMaxStepsPerFrame)
            mAccumulator = 0.0f;
    } while (mAccumulator >= mStepPeriod);
    // One upload serves all the steps of the frame, since only the last state is seen.
    Upload();
    return 0;
}

void CFire::Render()
{
    if (!mRenderSystem)
        return;
    mRenderSystem->SetTransform(D3DTS_WORLD, GetTempMatrix3D());
    mRenderSystem->SetMaterial(mMaterial);
    mRenderSystem->BindDeclaration(mDeclaration);
    mRenderSystem->BindRenderSeting(mRenderSeting, 1, 0);
    mRenderSystem->BindTexture(0, mTexture);
    mRenderSystem->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, mQuad, int(sizeof(SVertexTextureCoord)));
}

void CFire::LoadTransformForMesh()
{
    CBaseGeometryObject::LoadTransformForMesh();
    // Load kept only the model's names, so the mesh is read again here just for its transform. The
    // quad and the heat are left alone.
    if (mModelFile.empty() || mModelName.empty() || !mRenderSystem)
        return;
    dvkcore::CMesh mesh;
    if (mRenderSystem->LoadMesh(mModelFile.c_str(), mesh, mModelName.c_str(), 3, 0) < 0)
    {
        EFFECT_ERROR(kSource, L"Load mesh for fire");
        return;
    }
    SetLocationMatrix3D(mesh.GetTransform());
}

void CFire::SetAlpha(float alpha)
{
    // A value out of range is ignored rather than clamped, unlike the XML attribute in Load.
    if (alpha < 0.0f || alpha > 1.0f)
        return;
    mMaterial.Diffuse.a = mMaterial.Ambient.a = alpha;
}
