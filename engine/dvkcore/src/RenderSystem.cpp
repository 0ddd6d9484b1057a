// The renderer's device life: display modes, start and re-start, the frame, the wide view, screenshots.
#include "internal/GlDevice.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/ViewMatrices.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace dvkcore
{

namespace
{

const wchar_t* kSource = L".\\engine\\dvkcore\\RenderSystem";

struct SSize
{
    int w, h;
};
// Sorted by width, then height; FindMode offers the sizes in this order.
constexpr SSize kStandardSizes[] = {{800, 600},   {1024, 768},  {1152, 864},  {1280, 720},
                                    {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024},
                                    {1360, 768},  {1366, 768},  {1440, 900},  {1600, 900},
                                    {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}};

// "1024x768@60,75;800x600@60"
std::vector<SDisplayModeEntry> ParseFakeModes(const char* text)
{
    std::vector<SDisplayModeEntry> modes;
    std::string all(text);
    size_t start = 0;
    while (start <= all.size())
    {
        // The last item has no semicolon after it, so the missing position is cut to the text
        // length. For the sample above, the first item ends at 14 and the second starts at 15;
        // that one ends at 25, and start becomes 26, past the length, which ends the loop.
        const size_t end = std::min(all.find(';', start), all.size());
        const std::string item = all.substr(start, end - start);
        SDisplayModeEntry e;
        const char* p = item.c_str();
        char* next = nullptr;
        e.Width = static_cast<int>(std::strtol(p, &next, 10));
        // An item without an x after its first number is dropped, and the parse goes on with the
        // next one.
        if (next && (*next == 'x' || *next == 'X'))
        {
            e.Height = static_cast<int>(std::strtol(next + 1, &next, 10));
            if (next && *next == '@')
            {
                p = next + 1;
                while (*p)
                {
                    const int rate = static_cast<int>(std::strtol(p, &next, 10));
                    // No digits were consumed, so p would not move and the loop would never end.
                    // "60,,75" therefore gives only the rate 60.
                    if (next == p)
                        break;
                    e.RefreshRates.push_back(rate);
                    p = *next == ',' ? next + 1 : next;
                }
            }
            // The rates are optional: "800x600" alone is kept with an empty rate list.
            if (e.Width > 0 && e.Height > 0)
                modes.push_back(e);
        }
        start = end + 1;
    }
    return modes;
}

// The desktop's size and refresh rate; DVK_FAKE_DESKTOP=WxH stands in for it (tests, headless runs).
bool DesktopSize(int& w, int& h, int& rate)
{
    if (const char* fake = std::getenv("DVK_FAKE_DESKTOP"); fake && *fake)
    {
        rate = 60;
        // Both numbers must be read and be positive. A text such as "1920" has already written w
        // when this returns false, so callers must not use the sizes after a failure.
        return std::sscanf(fake, "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return false;
    w = mode.w;
    h = mode.h;
    rate = mode.refresh_rate;
    return true;
}

// Refresh rates SDL reports for one size, ascending; the desktop rate (60 when unknown) otherwise.
std::vector<int> RatesFor(int w, int h, int desktopRate)
{
    // The set sorts the rates and drops repeats, since SDL can list one size and rate several
    // times with different pixel formats.
    std::set<int> rates;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == w && mode.h == h && mode.refresh_rate > 0)
            rates.insert(mode.refresh_rate);
    }
    if (rates.empty())
        rates.insert(desktopRate > 0 ? desktopRate : 60);
    return {rates.begin(), rates.end()};
}

// SDL video for queries made before the window exists.
struct SVideoScope
{
    // SDL counts subsystem starts, so the quit in the destructor takes back only this one and
    // leaves video running if a window already uses it. A failed start is not matched by a quit.
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ~SVideoScope()
    {
        if (ok)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Only the exact value "1" switches the simulation on. The variable is read at each call, so it
// can change while the program runs.
bool SimulateDeviceLoss()
{
    const char* v = std::getenv("DVK_SIMULATE_DEVICE_LOSS");
    return v && std::strcmp(v, "1") == 0;
}

} // namespace

CRenderSystem::CRenderSystem()
    : mDevice(std::make_unique<internal::CGlDevice>()), mSetings(std::make_unique<CRenderSetingsManager>()),
      mTextures(std::make_unique<CTextureManager>()), mBuffers(std::make_unique<CVertexBufferManager>())
{
    // The texture manager finds its files through this object's own search. The lambda holds the
    // this pointer, so the object must stay at its address while the manager can call it.
    mTextures->SetResolver([this](const std::wstring& name) { return ResolveTexturePath(name); });
    UpdateWideKoef();
}

CRenderSystem::~CRenderSystem()
{
    Release();
}

// Fills the list from DVK_FAKE_MODES or from the standard sizes that fit the desktop, then applies
// the minimum size to either source. An empty result is an error, so after success there is at
// least one mode.
int CRenderSystem::FindMode(const SFindModeParams& params, SDisplayModeI& modes)
{
    modes.clear();
    if (const char* fake = std::getenv("DVK_FAKE_MODES"); fake && *fake)
        modes.Modes = ParseFakeModes(fake);
    else
    {
        // Must live through the whole loop below, because RatesFor asks SDL for its modes as well.
        SVideoScope video;
        int dw = 0, dh = 0, rate = 0;
        const bool known = video.ok && DesktopSize(dw, dh, rate);
        for (const SSize& s : kStandardSizes)
        {
            // Without a usable desktop (headless drivers) every standard size is offered.
            if (known && (s.w > dw || s.h > dh))
                continue;
            modes.Modes.push_back({s.w, s.h, known ? RatesFor(s.w, s.h, rate) : std::vector<int>{60}});
        }
    }
    std::erase_if(modes.Modes, [&](const SDisplayModeEntry& e)
                  { return e.Width < params.MinWidth || e.Height < params.MinHeight; });
    if (modes.empty())
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"No display mode of at least %d x %d.", params.MinWidth,
               params.MinHeight);
        return E_FAIL;
    }
    return 0;
}

// Starts from nothing: the old device is released first, so after a failure there is no usable
// device left. The params are also output, since the format and the sample count are written back
// for the caller.
int CRenderSystem::Init(HWND hwnd, SDevInitParams& params)
{
    Release();
    params.Format = D3DFMT_X8R8G8B8;
    if (params.Width <= 0 || params.Height <= 0 ||
        !mDevice->Create(hwnd, params.Width, params.Height, params.Antialiasing))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Render device %d x %d can not be created.",
               params.Width, params.Height);
        return E_FAIL;
    }
    params.Antialiasing = mDevice->GetSamples(); // what the device took
    // Stored only after the device was created, so a refused size never becomes the current one.
    mParams = params;
    mLostFrames = 0;
    mDevice->states = internal::SDeviceStates();
    // SetFramePacing only remembers its flag while there is no device, so the flag is handed over
    // here. ReInit does the same after a restore.
    mDevice->SetPacing(mFramePacing, mParams.RefreshRate);
    UpdateSizeDesktop();
    UpdateWideKoef();
    Report(ELogLevel::Info, kSource, __LINE__, L"Render device %d x %d, full screen %d, wide %d.",
           params.Width, params.Height, params.FullScreen, params.Wide);
    return 0;
}

// Changes size or sampling on the existing context and falls back to Init when there is none.
// Unlike Init it does not reset the device states, the lost frame count or the desktop size. When
// the restore fails, mParams keeps the previous values.
int CRenderSystem::ReInit(HWND hwnd, SDevInitParams& params)
{
    if (!mDevice->HasContext())
        return Init(hwnd, params);
    params.Format = D3DFMT_X8R8G8B8;
    if (params.Width <= 0 || params.Height <= 0 ||
        !mDevice->Restore(params.Width, params.Height, params.Antialiasing))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Render device can not take %d x %d.", params.Width,
               params.Height);
        return E_FAIL;
    }
    params.Antialiasing = mDevice->GetSamples();
    mParams = params;
    mDevice->SetPacing(mFramePacing, mParams.RefreshRate);
    UpdateWideKoef();
    return 0;
}

// Does nothing to a device in normal running. With the simulation on it drops the GPU objects and
// makes the next two TestCooperativeLevel calls fail, so the caller's recovery path gets
// exercised; the third call reports the real state.
int CRenderSystem::ReleaseAndSave()
{
    if (!IsInit())
        return 0;
    if (SimulateDeviceLoss())
    {
        mDevice->DropGpuObjects();
        mLostFrames = 2;
    }
    return 0;
}

int CRenderSystem::ReWide(SDevInitParams& params)
{
    // Only the wide flag is taken over; a size in params is ignored here and needs ReInit.
    mParams.Wide = params.Wide;
    UpdateWideKoef();
    return 0;
}

bool CRenderSystem::IsWideMode() const
{
    return mWideOn;
}
float CRenderSystem::GetWideKoef() const
{
    return mWideKoef;
}

// Judges the desktop and not the render size. The 1% margin lifts the limit from 1.333 to about
// 1.347, so 1280x960 and 1280x1024 are not wide, while 1366x768 at 1.78 is.
bool CRenderSystem::GetTempWideRegim() const
{
    return mDesktopWidth > 0 && mDesktopHeight > 0 &&
           static_cast<float>(mDesktopWidth) / mDesktopHeight > 4.0f / 3.0f * 1.01f;
}

// Must run after each change of the render size, the wide flag or the 2D size, since it derives
// the factor and both 2D matrices from them. At 1920x1080 with wide on, the aspect 1.778 gives a
// factor of 1.333, so a 2D width of 1024 becomes about 1365 while the height stays. With wide off
// the factor is 1 and the 2D picture is stretched.
void CRenderSystem::UpdateWideKoef()
{
    // The height is still 0 when the constructor calls this before any Init, so 4:3 stands in and
    // no division by zero takes place.
    const float aspect =
        mParams.Height > 0 ? static_cast<float>(mParams.Width) / mParams.Height : 4.0f / 3.0f;
    mWideOn = mParams.Wide != 0 && aspect > 4.0f / 3.0f * 1.01f;
    mWideKoef = mWideOn ? aspect / (4.0f / 3.0f) : 1.0f;
    // The 2D scene lies in the xz plane and is seen from y = 1000 straight down, with z pointing
    // up on the screen. The depth range of 0.1 to 1110 covers y from 999.9 down to -110.
    mDevice->view2D = MatrixLookAtLH({0, 1000, 0}, {0, 0, 0}, {0, 0, 1});
    mDevice->projection2D = MatrixOrthoLH(mWidth2D * mWideKoef, mHeight2D, 0.1f, 1110.0f);
}

void CRenderSystem::Set2DOrthoInfo(float width, float height)
{
    // Width and height fall back separately, so (0, 600) gives 1024 x 600.
    mWidth2D = width > 0 ? width : 1024.0f;
    mHeight2D = height > 0 ? height : 768.0f;
    UpdateWideKoef();
}

int CRenderSystem::TestCooperativeLevel()
{
    if (mLostFrames > 0)
    {
        // Each call uses up one simulated lost frame, so the count follows the polling and not the
        // time.
        --mLostFrames;
        return E_FAIL;
    }
    return IsInit() ? 0 : E_FAIL;
}

int CRenderSystem::Clear()
{
    if (!IsInit())
        return E_FAIL;
    // GL calls go to the context current on the calling thread, so it is selected before the
    // device is used.
    mDevice->MakeCurrent();
    mDevice->Clear(0xFF000000u);
    return 0;
}

int CRenderSystem::Begin()
{
    if (!IsInit())
        return E_FAIL;
    mDevice->MakeCurrent();
    mDevice->BindBackBuffer();
    return 0;
}

int CRenderSystem::End()
{
    if (!IsInit())
        return E_FAIL;
    // Reset before presenting so that a pixel space mode left on by this frame's drawing does not
    // carry over into the next.
    mDevice->pixelSpace = false;
    mDevice->Present();
    return 0;
}

// Can be called before Init: the flag is kept and reaches the device once one is created.
void CRenderSystem::SetFramePacing(bool on)
{
    mFramePacing = on;
    if (IsInit())
        mDevice->SetPacing(on, mParams.RefreshRate);
}

void CRenderSystem::SetShownFramesRead(bool on)
{
    mDevice->SetShownFramesRead(on);
}

bool CRenderSystem::DrawsInWindow() const
{
    return mDevice->DrawsInWindow();
}

void CRenderSystem::SetSpecialisedShaders(bool on)
{
    mDevice->SetSpecialisedPrograms(on);
}

int CRenderSystem::GetSpecialisedShaderCount() const
{
    return mDevice->GetSpecialisedProgramCount();
}

void CRenderSystem::SetClearTexelCutting(bool on)
{
    mDevice->SetClearTexelCutting(on);
}

uint64_t CRenderSystem::GetCutQuadCount() const
{
    return mDevice->GetCutQuadCount();
}

void CRenderSystem::SetPassSumming(bool on)
{
    mDevice->SetPassSumming(on);
}

uint64_t CRenderSystem::GetSummedDrawCount() const
{
    return mDevice->GetSummedDrawCount();
}

void CRenderSystem::SetFrameReuse(bool on)
{
    mDevice->SetFrameReuse(on);
}

uint64_t CRenderSystem::GetWholeFrameCount() const
{
    return mDevice->GetWholeFrameCount();
}

uint64_t CRenderSystem::GetReusedFrameCount() const
{
    return mDevice->GetReusedFrameCount();
}

uint64_t CRenderSystem::GetComposedFrameCount() const
{
    return mDevice->GetComposedFrameCount();
}

int CRenderSystem::GetComposedDrawCount() const
{
    return mDevice->GetComposedDrawCount();
}

uint64_t CRenderSystem::GetHiddenDrawCount() const
{
    return mDevice->GetHiddenDrawCount();
}

uint64_t CRenderSystem::GetBoxPictureFrameCount() const
{
    return mDevice->GetBoxPictureFrameCount();
}

double CRenderSystem::TakeFramePacingHold()
{
    return mDevice->TakeHeldSeconds();
}

void CRenderSystem::UpdateSizeDesktop()
{
    SVideoScope video;
    int rate = 0;
    // A failure may leave one of the sizes written, so both are cleared; GetTempWideRegim then
    // answers false.
    if (!video.ok || !DesktopSize(mDesktopWidth, mDesktopHeight, rate))
        mDesktopWidth = mDesktopHeight = 0;
}

// Destroys what the device holds but keeps the device object, so Init can create it again.
// Repeated calls happen in normal use: Init calls this first and the destructor calls it last.
void CRenderSystem::Release()
{
    if (mDevice)
        mDevice->Destroy();
    mCurrentSeting = -1;
}

bool CRenderSystem::IsInit() const
{
    return mDevice && mDevice->IsReady();
}

bool CRenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height)
{
    return IsInit() && mDevice->ReadBack(rgba, width, height);
}

int CRenderSystem::SaveScreenshot(const wchar_t* pngPath)
{
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // The path is tested first, so a null path costs no read back. ReadPixels fails when there is
    // no device, which ends up in the same error.
    if (!pngPath || !ReadPixels(rgba, w, h))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Screenshot: no frame to read.");
        return E_FAIL;
    }
    const std::string path = plat::fs::ResolveForWrite(pngPath).string();
    // The rows are tightly packed RGBA, four bytes a pixel, hence the stride of w * 4.
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Screenshot %s can not be written.", pngPath);
        return E_FAIL;
    }
    return 0;
}

// Tries the name exactly as given, then its stem with each known extension. An empty result means
// not found; LoadTexture reaches this through the resolver and HasTexture calls it directly.
std::wstring CRenderSystem::ResolveTexturePath(const std::wstring& name) const
{
    auto find = [this](const std::wstring& path) -> std::wstring
    {
        std::optional<std::filesystem::path> found =
            mFileSystem ? mFileSystem->Find(path, CFileSystem::kPathTextures) : plat::fs::Resolve(path);
        // A directory with a matching name does not count as a picture.
        if (found && !std::filesystem::is_directory(*found))
            return plat::Utf8ToWide(found->string());
        return {};
    };
    if (name.empty())
        return {};
    if (std::wstring hit = find(name); !hit.empty())
        return hit;
    // Our pictures may be stored under another extension than the data names.
    const size_t dot = name.find_last_of(L'.');
    // A dot counts as the start of an extension only after the last slash. "ui\a.dds" gives the
    // stem "ui\a", while "maps.v2\wall" has no extension and is kept whole.
    const size_t slash = name.find_last_of(L"\\/");
    const std::wstring stem = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)
                                  ? name.substr(0, dot)
                                  : name;
    // The order decides when several files share a stem: a .png wins over a .jpg.
    for (const wchar_t* ext : {L".png", L".jpg", L".tga", L".bmp"})
        if (std::wstring hit = find(stem + ext); !hit.empty())
            return hit;
    return {};
}

int CRenderSystem::LoadTexture(const wchar_t* name, CTexture& texture, bool create, bool keep)
{
    // Loading may create GL objects, so the context is selected when there is one. Without a
    // device the call still goes on to the manager.
    if (IsInit())
        mDevice->MakeCurrent();
    return mTextures->LoadTexture(name, texture, create, keep);
}

// Looks only for a file on disk and loads nothing.
bool CRenderSystem::HasTexture(const wchar_t* name) const
{
    return name != nullptr && !ResolveTexturePath(name).empty();
}

int CRenderSystem::LoadTextureReal(const wchar_t* name, CTexture& texture)
{
    return LoadTexture(name, texture, true, false);
}

int CRenderSystem::GetTextureRealSize(const CTexture& texture, float& width, float& height) const
{
    // An empty texture leaves width and height untouched, so the caller has to check the result.
    if (texture.IsEmpty())
        return E_FAIL;
    width = static_cast<float>(texture.GetWidth());
    height = static_cast<float>(texture.GetHeight());
    return 0;
}

int CRenderSystem::GetTextureRealSize(const CTexture& texture, int& width, int& height) const
{
    if (texture.IsEmpty())
        return E_FAIL;
    width = texture.GetWidth();
    height = texture.GetHeight();
    return 0;
}

} // namespace dvkcore
