// The start-up slideshow: each logo picture fades in, stays and fades out, before the data loads.
#include "Logo.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <plat/wstr.h>

#include <algorithm>

namespace
{

// Loads a numbered series of pictures and plays them in turn as one textured quad whose vertex
// alpha rises, holds and falls. Load fills the list and resets the state; Update then moves clock,
// phase and index through Step, which writes the alpha into the quad, and Render draws that quad.
// FitQuad leaves the vertices opaque, so Step has to run before Render for the fade to show. An
// index equal to the picture count means the show is over.
constexpr float kScreenW = 1024.0f;
constexpr float kScreenH = 768.0f;
constexpr int kMaxPictures = 10;

void ReportError(const wchar_t* message, int line)
{
    dvkcore::InitError(message);
    dvkcore::ErrorAddFileAndLine(L".\\Source\\Logo", line);
    dvkcore::AddDebugError();
}

} // namespace

CLogo::~CLogo()
{
    ReleasePictures();
}

void CLogo::ReleasePictures()
{
    for (SPicture& picture : mPictures)
        picture.texture.Release(1);
    mPictures.clear();
}

void CLogo::TryLoad(const std::wstring& file)
{
    SPicture picture;
    if (mRenderSys->LoadTextureReal(file.c_str(), picture.texture) >= 0)
    {
        // A failed size query leaves both sizes at 0, as does the LoadTexture fallback;
        // FitToCurrent then uses the texture's own size.
        float w = 0.0f, h = 0.0f;
        if (mRenderSys->GetTextureRealSize(picture.texture, w, h) >= 0)
        {
            picture.realWidth = w;
            picture.realHeight = h;
        }
    }
    else if (mRenderSys->LoadTexture(file.c_str(), picture.texture, true, false) < 0)
        return;
    // The texture look-up also tries the other picture extensions: the .tga attempt can find the
    // very file the .jpg attempt found, which is one picture, not two.
    if (!mPictures.empty() && mPictures.back().texture == picture.texture)
        return;
    mPictures.push_back(std::move(picture));
}

bool CLogo::Load(const std::wstring& folder, dvkcore::CRenderSystem* render, dvkcore::CInputSystem* input)
{
    ReleasePictures();
    mRenderSys = render;
    mInputSys = input;
    if (!mRenderSys)
        return false;

    for (int n = 1; n <= kMaxPictures; ++n)
    {
        // The series ends at the first number without a picture; that one is not a missing file.
        const std::wstring jpg = plat::WFormat(L"%s\\Logo00%d.jpg", folder.c_str(), n);
        const std::wstring tga = plat::WFormat(L"%s\\Logo00%d.tga", folder.c_str(), n);
        if (!mRenderSys->HasTexture(jpg.c_str()) && !mRenderSys->HasTexture(tga.c_str()))
            break;
        const size_t before = mPictures.size();
        TryLoad(jpg);
        TryLoad(tga);
        if (mPictures.size() == before)
            break;
    }

    mDeclarationID = mRenderSys->GetDeclarationID(L"XYZDiffuseTex1");
    if (mDeclarationID == -1)
    {
        ReportError(L"No find declaration XYZDiffuseTex1", __LINE__);
        return false;
    }
    mRenderSetingID = mRenderSys->GetRenderSetingID(L"MT_TEXTURE_ALPHA_LOGO");
    if (mRenderSetingID == -1)
    {
        ReportError(L"No find render setings MT_TEXTURE_ALPHA_LOGO", __LINE__);
        return false;
    }

    mIndex = 0;
    mPhase = 1;
    mTime = 0.0f;
    mAlpha = 0.0f;
    FitToCurrent();
    return true;
}

// An 800 x 600 picture fits the virtual screen, so on a 1024 x 768 area it spans 112 to 912 across
// and 84 to 684 down. An area 2048 wide doubles the x values to 224 and 1824.
void CLogo::FitQuad(SVertexFont (&quad)[4], float w, float h, float texW, float texH, float areaW,
                    float areaH)
{
    const float ox = std::max(w - kScreenW, 0.0f);
    const float oy = std::max(h - kScreenH, 0.0f);
    float shownW = w, shownH = h;
    // A 1280 x 960 picture exceeds the screen by 256 and 192; the smaller excess comes off the
    // width, so it is drawn 1088 x 768 and spans -32 to 1056 across. Equal excesses, none
    // included, keep the picture's own size.
    if (oy < ox)
    {
        shownW = w - oy;
        shownH = kScreenH;
    }
    else if (oy > ox)
    {
        shownW = kScreenW;
        shownH = h - ox;
    }

    const float left = (kScreenW - shownW) / 2.0f * areaW / kScreenW;
    const float right = (kScreenW + shownW) / 2.0f * areaW / kScreenW;
    const float top = (kScreenH - shownH) / 2.0f * areaH / kScreenH;
    const float bottom = (kScreenH + shownH) / 2.0f * areaH / kScreenH;
    // A picture may fill only part of its texture: 800 of 1024 texels gives a maxU of 0.78125,
    // which keeps the rest out of view.
    const float maxU = texW > 0.0f ? w / texW : 0.0f;
    const float maxV = texH > 0.0f ? h / texH : 0.0f;

    // Triangle-strip order: top left, top right, bottom left, bottom right.
    const float xs[4] = {left, right, left, right};
    const float ys[4] = {top, top, bottom, bottom};
    const float us[4] = {0.0f, maxU, 0.0f, maxU};
    const float vs[4] = {0.0f, 0.0f, maxV, maxV};
    for (int i = 0; i < 4; ++i)
    {
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].z = 0.0f;
        quad[i].color = 0xFFFFFFFFu;
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
}

void CLogo::FitToCurrent()
{
    if (mIndex >= GetCount() || !mRenderSys)
        return;
    SPicture& picture = mPictures[size_t(mIndex)];
    const float texW = float(picture.texture.GetWidth());
    const float texH = float(picture.texture.GetHeight());
    // Keeping the real size within the texture stops maxU and maxV in FitQuad from passing 1.
    if (picture.realWidth == 0.0f || picture.realWidth > texW)
        picture.realWidth = texW;
    if (picture.realHeight == 0.0f || picture.realHeight > texH)
        picture.realHeight = texH;
    FitQuad(mQuad, picture.realWidth, picture.realHeight, texW, texH, float(mRenderSys->GetBackBufferWidth()),
            float(mRenderSys->GetBackBufferHeight()));
}

void CLogo::NextPicture()
{
    ++mIndex;
    FitToCurrent();
}

bool CLogo::Update(float dt)
{
    return Step(dt, mInputSys && mInputSys->IsButton(0, 1));
}

bool CLogo::Step(float dt, bool clicked)
{
    if (mIndex >= GetCount())
        return false;

    if (clicked)
    {
        // A click on the last picture ends the show at once; otherwise the new picture starts
        // clear and still receives this update's dt below.
        NextPicture();
        if (mIndex >= GetCount())
            return false;
        mTime = 0.0f;
        mPhase = 1;
        mAlpha = 0.0f;
    }

    // Every phase lasts two seconds. The time is added once per update; a phase that ends hands its
    // leftover time to the next phase, which is tested in the same update.
    mTime += dt / 2.0f;
    // With dt 5 at the start of a picture the time is 2.5: the fade-in leaves 1.5, the hold leaves
    // 0.5, and the fade-out gives an alpha of 1 - 0.25 = 0.75, all in one call.
    if (mPhase == 1)
    {
        if (mTime >= 1.0f)
        {
            mPhase = 0;
            mAlpha = 1.0f;
            mTime -= 1.0f;
        }
        else
            mAlpha = mTime * mTime;
    }
    if (mPhase == 0 && mTime >= 1.0f)
    {
        mPhase = -1;
        mTime -= 1.0f;
        mAlpha = 1.0f;
    }
    if (mPhase == -1)
    {
        if (mTime >= 1.0f)
        {
            mAlpha = 0.0f;
            mPhase = 1;
            mTime -= 1.0f;
            // The next picture keeps the leftover time, but its fade-in is first worked out in the
            // next update, so it shows alpha 0 now.
            NextPicture();
        }
        else
            mAlpha = 1.0f - mTime * mTime;
    }

    if (mIndex >= GetCount())
        return false;
    // Alpha 1 becomes 254 and 0.75 becomes 190. This has to follow NextPicture, because FitQuad
    // sets the colours back to opaque white.
    const uint32_t alphaByte = uint32_t(mAlpha * 254.0f);
    for (SVertexFont& v : mQuad)
        v.color = (alphaByte << 24) | 0x00FFFFFFu;
    return true;
}

bool CLogo::Render()
{
    if (mIndex >= GetCount())
        return false;
    // Being unable to draw does not end the show, so the result stays true and only this frame is
    // skipped.
    if (!mRenderSys || mRenderSys->TestCooperativeLevel() < 0)
        return true;
    mRenderSys->Clear();
    if (mRenderSys->Begin() < 0)
        return true;
    mRenderSys->SetTransformIdentity();
    mRenderSys->Begin2DDraw(0);
    mRenderSys->SetMaterial(D3DMATERIAL9{});
    mRenderSys->BindDeclaration(mDeclarationID);
    mRenderSys->BindRenderSeting(mRenderSetingID, 1, 0);
    mRenderSys->BindTexture(0, mPictures[size_t(mIndex)].texture);
    mRenderSys->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, mQuad, int(sizeof(SVertexFont)));
    mRenderSys->End2DDraw(0);
    mRenderSys->End();
    return true;
}
