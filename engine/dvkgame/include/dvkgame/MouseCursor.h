// The mouse cursor: named cursor images with hot spots and frame strips from Data\Cursors\Cursors.xml,
// drawn over everything at the input system's position, or the system pointer instead; tooltips.
#pragma once

#include <dvkcore/Font.h>
#include <dvkcore/Texture.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkmath/dvkmath.h>

#include <string>
#include <vector>

namespace dvkgame
{

class CMouseCursor
{
  public:
    explicit CMouseCursor(CGameCore* core);
    explicit CMouseCursor(const SGuiSystems& systems);
    ~CMouseCursor();
    CMouseCursor(const CMouseCursor&) = delete;
    CMouseCursor& operator=(const CMouseCursor&) = delete;

    // Reads the cursor set; 0, or E_FAIL when the file is missing or malformed (the set is kept then).
    int Load(const wchar_t* file);
    // Picks a cursor by name or number; `restart` 1 restarts its animation. Negative for an unknown
    // cursor (the current one stays).
    int SetCursor(const wchar_t* name, int restart = 0);
    int SetCursor(int id, int restart = 0);
    const std::wstring& GetCursorName() const;
    // 1: the system pointer is shown and Render draws only the hints; 0: our own image.
    void SetWindowsCursor(int system);
    bool IsDrawingOwnImage() const { return !mSystemPointer && mVisible; }
    void SetVisible(int visible);
    int GetVisible() const { return mVisible ? 1 : 0; }
    // Takes the position from the input system.
    void UpdatePosition();
    // Animation and hint timing.
    void Update(float dt);
    // The image at the position with its hot spot, in pixels, then the hint.
    void Render();
    // Only the hint.
    void RenderHint();
    void Release();

    // Back-buffer pixels (x, y, 0).
    dvkmath::Vec3f GetPosition() const { return mPosition; }
    void SetPosition(const dvkmath::Vec3f& position);
    // The world point under the cursor in the 2D set-up (x right, z up, y = 0).
    dvkmath::Vec3f GetPosition3D() const;
    int IsWindow() const;
    // A tooltip in a named style near a world point for `frames` frames (1 = this frame), anchored as
    // the message box's vertical anchor (0 below the point, 4 centred, 8 above it).
    void SetHint(const dvkmath::Vec3f& worldPosition, const wchar_t* style, const wchar_t* text, int frames,
                 int anchor);
    bool HasHint() const { return mHintFrames > 0; }

  private:
    struct SCursor
    {
        std::wstring name;
        int id = 0;
        dvkcore::CTexture texture;
        float hotX = 0, hotY = 0;
        int frames = 1;
        float frameTime = 0;
        std::wstring file; // the picture file, for the system pointer's image
    };
    struct SHintStyle
    {
        std::wstring name;
        std::wstring font;
        int fontHeight = 14;
        dvkcore::CTexture back;
        float padX = 6, padY = 4;
        uint32_t color = 0xFFFFFFFF;
        uint32_t backColor = 0xC0202020;
        dvkcore::CFont created;
    };
    int Select(int index, int restart);
    // Gives the system pointer the current cursor's first frame (when the video driver allows it).
    void ApplySystemImage();
    void FreeSystemImage();
    SHintStyle* FindStyle(const std::wstring& name);

    SGuiSystems mSystems;
    std::vector<SCursor> mCursors;
    std::vector<SHintStyle> mStyles;
    int mCurrent = -1;
    int mFrame = 0;
    float mFrameClock = 0;
    bool mVisible = true;
    bool mSystemPointer = false;
    void* mSystemImage = nullptr; // SDL_Cursor made from the current cursor's picture
    dvkmath::Vec3f mPosition;
    // The hint of the last SetHint.
    std::wstring mHintText;
    std::wstring mHintStyle;
    dvkmath::Vec3f mHintPosition;
    int mHintAnchor = 8;
    int mHintFrames = 0;
};

} // namespace dvkgame
