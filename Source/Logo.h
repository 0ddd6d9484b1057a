// The start-up slideshow: each logo picture fades in, stays and fades out, before the data loads.
#pragma once

#include <dvkcore/Texture.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dvkcore
{
class CRenderSystem;
class CInputSystem;
} // namespace dvkcore

// One vertex of the logo quad: position, ARGB colour, texture coordinates (24 bytes).
struct SVertexFont
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(SVertexFont) == 24);

class CLogo
{
  public:
    CLogo() = default;
    ~CLogo();
    CLogo(const CLogo&) = delete;
    CLogo& operator=(const CLogo&) = delete;

    // Loads Logo001 .. Logo0010 (.jpg, else .tga) from `folder`, stopping at the first number with
    // neither; false when the vertex layout or the render setting is missing. No picture is no failure.
    bool Load(const std::wstring& folder, dvkcore::CRenderSystem* render, dvkcore::CInputSystem* input);
    // Advances the fades by dt seconds; a left click skips to the next picture. False once every
    // picture has been shown.
    bool Update(float dt);
    // Update with the click given instead of read from the input system.
    bool Step(float dt, bool clicked);
    // Draws the current picture as a frame of its own; false when the slideshow is over.
    bool Render();

    struct SPicture
    {
        dvkcore::CTexture texture;
        float realWidth = 0.0f;
        float realHeight = 0.0f;
    };

    // Places `quad` for a picture of real size w x h in a texture of texW x texH, centred on the
    // virtual 1024 x 768 screen and scaled to a render area of areaW x areaH pixels.
    static void FitQuad(SVertexFont (&quad)[4], float w, float h, float texW, float texH, float areaW,
                        float areaH);

    int GetCount() const { return int(mPictures.size()); }
    int GetIndex() const { return mIndex; }
    int GetPhase() const { return mPhase; }
    float GetAlpha() const { return mAlpha; }
    const SVertexFont (&GetQuad() const)[4] { return mQuad; }
    const SPicture& GetPicture(int i) const { return mPictures[size_t(i)]; }

  private:
    void ReleasePictures();
    void TryLoad(const std::wstring& file);
    void FitToCurrent();
    void NextPicture();

    SVertexFont mQuad[4];
    int mRenderSetingID = -1;
    int mDeclarationID = -1;
    int mIndex = 0;
    int mPhase = 1; // 1 fading in, 0 holding, -1 fading out
    float mTime = 0.0f;
    float mAlpha = 0.0f;
    std::vector<SPicture> mPictures;
    dvkcore::CRenderSystem* mRenderSys = nullptr;
    dvkcore::CInputSystem* mInputSys = nullptr;
};
