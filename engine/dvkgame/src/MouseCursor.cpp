// Cursor set, selection, animation, drawing and tooltips.
#include "internal/GuiSpace.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/Font.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/ScreenQuads.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/MouseCursor.h>
#include <plat/fs.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>
#include <stb_image.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dvkgame
{

namespace
{
// Reads pointer images and tooltip styles from an XML file and shows the chosen pointer either as
// a textured quad or as an SDL cursor. Load fills both lists and selects the first cursor; the
// SetCursor overloads also go through Select, which sets the current index that Update, Render and
// ApplySystemImage work from. Update advances the animation frame, and Render draws the image and
// then the tooltip stored by SetHint. UpdatePosition copies the mouse position from the input
// system, and both drawing and GetPosition3D start from that pixel position.
const wchar_t* kSource = L".\\engine\\dvkgame\\MouseCursor";

} // namespace

CMouseCursor::CMouseCursor(CGameCore* core) : mSystems(GuiSystemsOf(core)) {}

CMouseCursor::CMouseCursor(const SGuiSystems& systems) : mSystems(systems) {}

CMouseCursor::~CMouseCursor()
{
    // The SDL cursor is held as a bare pointer, so it has to be freed by hand.
    Release();
}

// Parses into local lists and puts them in place only at the end, so an unreadable file returns
// E_FAIL and leaves the present cursors and styles in use. A cursor whose picture fails to load is
// still added and can be selected.
int CMouseCursor::Load(const wchar_t* file)
{
    const std::wstring path = file ? file : L"";
    TiXmlDocument doc;
    if (!::LoadXmlFile(doc, path) || !doc.RootElement())
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"Cursors file %s can not be read.",
                        path.c_str());
        return E_FAIL;
    }
    std::vector<SCursor> cursors;
    std::vector<SHintStyle> styles;
    const TiXmlElement* root = doc.RootElement();
    for (const TiXmlElement* e = ::IterateChildrenElement(root, nullptr); e;
         e = ::IterateChildrenElement(root, e))
    {
        const std::string kind = plat::AsciiUpper(std::string_view(e->Value() ? e->Value() : ""));
        if (kind == "CURSOR")
        {
            SCursor cursor;
            std::wstring texture;
            ::ReadAttributeUpper(e, "Name", cursor.name);
            ::ReadAttributeUpper(e, "Id", cursor.id);
            ::ReadAttributeUpper(e, "Texture", texture);
            internal::ReadPoint(e, "Hot", cursor.hotX, cursor.hotY);
            ::ReadAttributeUpper(e, "Frames", cursor.frames);
            ::ReadAttributeUpper(e, "FrameTime", cursor.frameTime);
            // The frame count later divides the picture width, so 0 or -3 in the file becomes 1.
            cursor.frames = std::max(1, cursor.frames);
            // ApplySystemImage loads the picture again from this path, as it needs raw pixels and
            // not a render texture.
            cursor.file = internal::FolderOf(path) + texture;
            if (!internal::LoadPicture(mSystems.render, internal::FolderOf(path), texture, cursor.texture) &&
                mSystems.render)
                dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__,
                                L"Cursor %s has no picture %s.", cursor.name.c_str(), texture.c_str());
            cursors.push_back(std::move(cursor));
        }
        else if (kind == "HINT")
        {
            SHintStyle style;
            std::wstring back;
            ::ReadAttributeUpper(e, "Name", style.name);
            ::ReadAttributeUpper(e, "Font", style.font);
            dvkcore::ReadLimited(e, "FontHeight", style.fontHeight, std::numeric_limits<int>::min(),
                                 dvkcore::kMaxFontHeight, kSource, __LINE__);
            ::ReadAttributeUpper(e, "Back", back);
            internal::ReadPoint(e, "Padding", style.padX, style.padY);
            internal::ReadColor(e, "Color", style.color);
            internal::ReadColor(e, "BackColor", style.backColor);
            internal::LoadPicture(mSystems.render, internal::FolderOf(path), back, style.back);
            styles.push_back(std::move(style));
        }
    }
    // Must come before the new lists are moved in, because it clears both. It also sets the
    // current index to -1, so the Select below sees a change and rebuilds the SDL cursor when that
    // mode is on.
    Release();
    mCursors = std::move(cursors);
    mStyles = std::move(styles);
    if (!mCursors.empty())
        Select(0, 1);
    return 0;
}

int CMouseCursor::Select(int index, int restart)
{
    if (index < 0 || index >= static_cast<int>(mCursors.size()))
        return E_FAIL;
    if (index != mCurrent || restart)
    {
        mFrame = 0;
        mFrameClock = 0;
    }
    // Taken before mCurrent is overwritten, so that choosing the same cursor again does not read
    // its picture from disk once more.
    const bool changed = index != mCurrent;
    mCurrent = index;
    if (changed && mSystemPointer)
        ApplySystemImage();
    return 0;
}

// Builds an SDL cursor from the first frame of the current picture. The previous one is freed
// first, so an early return leaves no custom image set.
void CMouseCursor::ApplySystemImage()
{
    FreeSystemImage();
    if (mCurrent < 0 || !SDL_WasInit(SDL_INIT_VIDEO))
        return;
    const SCursor& cursor = mCursors[mCurrent];
    const auto resolved = plat::fs::Resolve(cursor.file);
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = resolved ? stbi_load(resolved->string().c_str(), &w, &h, &channels, 4) : nullptr;
    if (!pixels)
        return;
    // Frames lie side by side: a picture 128 pixels wide with 4 frames gives frames of 32.
    const int frameWidth = std::max(1, w / cursor.frames);
    // The surface borrows the pixels, so they are freed after it. Its width is one frame but its
    // pitch is the whole picture row, which is how the leftmost frame is cut out.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, frameWidth, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface)
    {
        mSystemImage =
            SDL_CreateColorCursor(surface, static_cast<int>(cursor.hotX), static_cast<int>(cursor.hotY));
        if (mSystemImage)
            SDL_SetCursor(static_cast<SDL_Cursor*>(mSystemImage));
        SDL_FreeSurface(surface);
    }
    stbi_image_free(pixels);
}

void CMouseCursor::FreeSystemImage()
{
    if (!mSystemImage)
        return;
    // SDL goes back to its default cursor first, so that the cursor in use is not the one being
    // freed.
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(static_cast<SDL_Cursor*>(mSystemImage));
    mSystemImage = nullptr;
}

// Ignores ASCII case and takes the first match. A null name is looked up as an empty one, and
// without a match the current cursor stays.
int CMouseCursor::SetCursor(const wchar_t* name, int restart)
{
    const std::wstring wanted = name ? name : L"";
    for (size_t i = 0; i < mCursors.size(); ++i)
        if (plat::IEqualsAscii(mCursors[i].name, wanted))
            return Select(static_cast<int>(i), restart);
    return E_FAIL;
}

int CMouseCursor::SetCursor(int id, int restart)
{
    for (size_t i = 0; i < mCursors.size(); ++i)
        if (mCursors[i].id == id)
            return Select(static_cast<int>(i), restart);
    return E_FAIL;
}

// The static string gives the reference something to point to when no cursor is chosen. A
// reference to a real name must not be kept across Release or a successful Load.
const std::wstring& CMouseCursor::GetCursorName() const
{
    static const std::wstring none;
    return mCurrent >= 0 ? mCursors[mCurrent].name : none;
}

void CMouseCursor::SetWindowsCursor(int system)
{
    mSystemPointer = system != 0;
    if (mSystemPointer)
        ApplySystemImage();
    else
        FreeSystemImage();
    // In drawn mode the SDL pointer stays hidden even when the cursor is visible, or two pointers
    // would show.
    SDL_ShowCursor(mSystemPointer && mVisible ? SDL_ENABLE : SDL_DISABLE);
}

void CMouseCursor::SetVisible(int visible)
{
    mVisible = visible != 0;
    SDL_ShowCursor(mSystemPointer && mVisible ? SDL_ENABLE : SDL_DISABLE);
}

void CMouseCursor::UpdatePosition()
{
    if (!mSystems.input)
        return;
    int x = 0, y = 0;
    mSystems.input->GetMousePosition(x, y);
    mPosition = dvkmath::Vec3f(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

void CMouseCursor::Update(float dt)
{
    if (mCurrent >= 0)
    {
        const SCursor& cursor = mCursors[mCurrent];
        if (cursor.frames > 1 && cursor.frameTime > 0)
        {
            mFrameClock += dt;
            if (mFrameClock >= cursor.frameTime)
            {
                // Every whole frame time passed, counted at once: a tiny frame time from the file (which a
                // subtraction no longer changes the clock by) cannot keep the frame busy.
                const double steps = std::floor(double(mFrameClock) / double(cursor.frameTime));
                // With 4 frames, a frame time of 100 and a clock of 250, two steps are due: frame
                // 3 goes to 5 and wraps to 1, and 50 stays on the clock.
                mFrame = dvkcore::FloorIndex(double(mFrame) + steps, cursor.frames);
                mFrameClock = float(std::fmod(double(mFrameClock), double(cursor.frameTime)));
            }
        }
    }
}

void CMouseCursor::Render()
{
    if (IsDrawingOwnImage() && mCurrent >= 0 && mSystems.render)
    {
        const SCursor& cursor = mCursors[mCurrent];
        if (!cursor.texture.IsEmpty())
        {
            const auto map = internal::ScreenMapOf(mSystems.render);
            const float w = static_cast<float>(cursor.texture.GetWidth()) / cursor.frames;
            const float h = static_cast<float>(cursor.texture.GetHeight());
            // The hot point scales with the picture: at a scale of 2, a hot x of 8 puts the left
            // edge 16 pixels left of the mouse.
            const float left = mPosition.x - cursor.hotX * map.scaleX;
            const float top = mPosition.y - cursor.hotY * map.scaleY;
            const float u0 = static_cast<float>(mFrame) / cursor.frames, u1 = (mFrame + 1.0f) / cursor.frames;
            std::vector<dvkcore::SScreenVertex> vertices;
            dvkcore::AddScreenQuad(vertices,
                                   dvkmath::Rect2f(left, top, left + w * map.scaleX, top + h * map.scaleY),
                                   0xFFFFFFFF, u0, 0, u1, 1);
            dvkcore::DrawScreenQuads(*mSystems.render, vertices, &cursor.texture);
        }
    }
    // Outside the block above, so the tooltip also appears while the SDL pointer is in use.
    RenderHint();
}

// An unknown name gets the first style of the file; null means there are no styles at all.
CMouseCursor::SHintStyle* CMouseCursor::FindStyle(const std::wstring& name)
{
    for (auto& style : mStyles)
        if (plat::IEqualsAscii(style.name, name))
            return &style;
    return mStyles.empty() ? nullptr : &mStyles.front();
}

void CMouseCursor::RenderHint()
{
    if (mHintFrames <= 0)
        return;
    // Counted down before the checks below, so a hint that can not be drawn still runs out.
    --mHintFrames;
    SHintStyle* style = FindStyle(mHintStyle);
    if (!style || !mSystems.render || mHintText.empty())
        return;
    // The font is made on first use and kept in the style; a failed attempt is repeated on the
    // next call.
    if (!style->created.IsCreated() &&
        !mSystems.render->CreateFontW(style->created, style->font.c_str(), style->fontHeight, 0, 1, 0, 256))
        return;
    const auto map = internal::ScreenMapOf(mSystems.render);
    // The world point (x right, z up) on the virtual screen, then in pixels.
    const float px = map.ToPixelX(mHintPosition.x + 512.0f), py = map.ToPixelY(384.0f - mHintPosition.z);
    float tw = 0, th = 0;
    style->created.MeasureText(mHintText, 0, tw, th);
    // Padding counts on both sides and is scaled, the measured text is not: a text width of 100
    // with padding 6 at scale 2 gives 124.
    const float w = tw + 2 * style->padX * map.scaleX, h = th + 2 * style->padY * map.scaleY;
    float top = py;
    // For a point at y 300 and a box height of 40, anchor 8 puts the top at 260, anchor 4 at 280
    // and other values at 300.
    if (mHintAnchor == 8)
        top = py - h;
    else if (mHintAnchor == 4)
        top = py - h * 0.5f;
    const dvkmath::Rect2f box(std::round(px - w * 0.5f), std::round(top), std::round(px + w * 0.5f),
                              std::round(top + h));
    std::vector<dvkcore::SScreenVertex> vertices;
    dvkcore::AddScreenQuad(vertices, box, style->back.IsEmpty() ? style->backColor : 0xFFFFFFFF);
    dvkcore::DrawScreenQuads(*mSystems.render, vertices, &style->back);
    mSystems.render->DrawTextW(style->created, box, mHintText.c_str(), 0, style->color, 0, 0,
                               dvkcore::DT_CENTER | dvkcore::DT_VCENTER | dvkcore::DT_NOCLIP);
}

void CMouseCursor::Release()
{
    FreeSystemImage();
    for (auto& cursor : mCursors)
        cursor.texture.Release();
    for (auto& style : mStyles)
    {
        style.back.Release();
        style.created.Release();
    }
    mCursors.clear();
    mStyles.clear();
    // Has to follow the clearing of the list, since other methods index mCursors whenever this is
    // not negative.
    mCurrent = -1;
    mHintFrames = 0;
}

void CMouseCursor::SetPosition(const dvkmath::Vec3f& position)
{
    mPosition = dvkmath::Vec3f(position.x, position.y, 0.0f);
    if (mSystems.input)
        mSystems.input->SetMousePosition(static_cast<int>(std::lround(position.x)),
                                         static_cast<int>(std::lround(position.y)));
}

// Reverses the mapping used in RenderHint. The virtual point 512, 384 is the world origin and z
// grows upwards, so 612, 284 gives x 100 and z 100.
dvkmath::Vec3f CMouseCursor::GetPosition3D() const
{
    const auto map = internal::ScreenMapOf(mSystems.render);
    return dvkmath::Vec3f(map.ToVirtualX(mPosition.x) - 512.0f, 0.0f, 384.0f - map.ToVirtualY(mPosition.y));
}

int CMouseCursor::IsWindow() const
{
    return !mSystems.input || mSystems.input->IsMouseInWindow() ? 1 : 0;
}

// Each Render call uses up one of the frames, and the count is at least 1, so a hint meant to stay
// needs a larger count or repeated calls.
void CMouseCursor::SetHint(const dvkmath::Vec3f& worldPosition, const wchar_t* style, const wchar_t* text,
                           int frames, int anchor)
{
    mHintPosition = worldPosition;
    mHintStyle = style ? style : L"";
    mHintText = text ? text : L"";
    mHintFrames = std::max(1, frames);
    mHintAnchor = anchor;
}

} // namespace dvkgame
