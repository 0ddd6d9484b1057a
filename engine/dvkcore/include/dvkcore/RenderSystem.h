// The renderer: one OpenGL 3.3 core device drawing into an offscreen back buffer of the mode's size,
// shown letterboxed in the window; Direct3D 9 style states, named render settings, textures, vertex
// buffers, the 1024 x 768 virtual screen and the wide-screen view.
#pragma once

#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/Texture.h>
#include <dvkcore/TextureManager.h>
#include <dvkcore/VertexBuffer.h>
#include <dvkcore/VertexBufferManager.h>
#include <dvkcore/d3dtypes.h>
#include <dvkmath/dvkmath.h>
#include <plat/win32types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dvkcore
{

class CMesh;
class CMeshPoint;
class CFont;
class CFileSystem;
class CModelFileCache;

namespace internal
{
class CGlDevice;
struct SRenderState;
struct SFontResources;
} // namespace internal

// Device settings, in the order the game copies and compares them.
struct SDevInitParams
{
    int Version = 1; // always 1
    int FullScreen = 1;
    int Width = 1024;
    int Height = 768;
    int RefreshRate = 85;
    int Format = D3DFMT_X8R8G8B8;
    int Antialiasing = 0; // multisample count, 0 = off
    int Wide = 0;         // 1: the wide-screen view
    int Reserved = 0;     // always 0

    bool operator==(const SDevInitParams&) const = default;
};

// Mode search settings: the formats wanted, the format and bit depth, the minimum size and the
// full-screen flag; the three last flags are accepted and not used.
struct SFindModeParams
{
    std::vector<int> Formats{D3DFMT_X8R8G8B8};
    int Format = D3DFMT_X8R8G8B8;
    int BitsPerPixel = 32;
    int MinWidth = 800;
    int MinHeight = 600;
    int FullScreen = 1;
    int Flag1 = 1, Flag2 = 1, Flag3 = 1;
};

struct SDisplayModeEntry
{
    int Width = 0;
    int Height = 0;
    std::vector<int> RefreshRates;
};

// The mode list, walked by index.
struct SDisplayModeI
{
    std::vector<SDisplayModeEntry> Modes;

    size_t size() const { return Modes.size(); }
    bool empty() const { return Modes.empty(); }
    void clear() { Modes.clear(); }
    SDisplayModeEntry& operator[](size_t i) { return Modes[i]; }
    const SDisplayModeEntry& operator[](size_t i) const { return Modes[i]; }
};

// A light as the renderer keeps it.
struct D3DLIGHT9
{
    int Type = D3DLIGHT_DIRECTIONAL;
    D3DCOLORVALUE Diffuse{1, 1, 1, 1}, Specular, Ambient;
    dvkmath::Vec3f Position;
    dvkmath::Vec3f Direction{0, -1, 0};
    float Range = 1000.0f;
    float Falloff = 0.0f;
    float Attenuation0 = 1.0f, Attenuation1 = 0.0f, Attenuation2 = 0.0f;
    float Theta = 0.0f, Phi = 0.0f;
};

class CRenderSystem
{
  public:
    CRenderSystem();
    ~CRenderSystem();
    CRenderSystem(const CRenderSystem&) = delete;
    CRenderSystem& operator=(const CRenderSystem&) = delete;

    // --- device, modes, frame ---
    // Fills the mode list from the desktop (standard sizes that fit it, with its refresh rates);
    // DVK_FAKE_MODES="1024x768@60,75;800x600@60" replaces it. Negative when nothing fits.
    int FindMode(const SFindModeParams& params, SDisplayModeI& modes);
    // Takes the GL context of the window (hwnd null: a hidden window of the renderer's own, for tools
    // and tests) and makes the back buffer; `params` is set to what the device took.
    int Init(HWND hwnd, SDevInitParams& params);
    int ReInit(HWND hwnd, SDevInitParams& params);
    int ReleaseAndSave();
    int ReWide(SDevInitParams& params);
    bool IsWideMode() const;
    // Width factor of the 1024 virtual width: back-buffer aspect / (4 / 3) with the wide view on, else 1.
    float GetWideKoef() const;
    // Whether the wide view is available (the desktop is wider than 4:3).
    bool GetTempWideRegim() const;
    // Negative while the device cannot draw (a simulated device loss, no device).
    int TestCooperativeLevel();
    int Clear();
    int Begin();
    int End();
    // Frame pacing of End (off by default, as tools and tests want): vsync where the driver offers it,
    // else frames held to the device's refresh rate. Kept across ReInit.
    void SetFramePacing(bool on);
    // A frame the size of the window that tests no depth is drawn straight into it. On: frames are
    // read back after End has shown them (a test run's screenshots), so on a display, whose swap may
    // drop the shown pixels, they are drawn in the back buffer and copied. Off by default.
    void SetShownFramesRead(bool on);
    // True when the last frame shown was drawn straight into the window (a frame drawn only where it
    // changed is drawn in the back buffer, which keeps the picture).
    bool DrawsInWindow() const;
    // Draws use programs compiled for their states (on by default), else the one general program
    // that reads every state at run time; both draw the same pixels.
    void SetSpecialisedShaders(bool on);
    // How many state combinations have a program of their own so far.
    int GetSpecialisedShaderCount() const;
    // Quads are drawn only where their texture is not clear, when clear pixels change nothing (on by
    // default); both draw the same pixels. The count of quads so cut (or left out) since the start.
    void SetClearTexelCutting(bool on);
    uint64_t GetCutQuadCount() const;
    // Draws in a row of a recorded frame that add onto the picture from the same vertices, differing
    // only in their second texture stage, go as one draw of their sum (on by default); both draw the
    // same pixels within rounding. The count of draws so made since the start.
    void SetPassSumming(bool on);
    uint64_t GetSummedDrawCount() const;
    // A frame is drawn again only where it differs from the frame before (on by default): its draws are
    // recorded and drawn when End shows it, inside the boxes that hold a changed draw, over the picture
    // kept of the frame before; both draw the same pictures. The counts of frames drawn whole and in
    // part since the device was made.
    void SetFrameReuse(bool on);
    uint64_t GetWholeFrameCount() const;
    uint64_t GetReusedFrameCount() const;
    // Frames started from the picture of their leading draws that stayed the same over the frames
    // before (drawn once into it), and the count of draws that picture holds now (0: none).
    uint64_t GetComposedFrameCount() const;
    int GetComposedDrawCount() const;
    // Recorded draws left out since the device was made: wholly under a later opaque draw that
    // paints every pixel of the frame, or a box of it.
    uint64_t GetHiddenDrawCount() const;
    // Whole frames that copied the picture of the layers over an opaque box (a panel) into it.
    uint64_t GetBoxPictureFrameCount() const;
    // Seconds End spent holding frames to the refresh rate since the previous call.
    double TakeFramePacingHold();
    void UpdateSizeDesktop();
    void Release();
    bool IsInit() const;
    const SDevInitParams& GetDevParams() const { return mParams; }

    // The virtual 2D screen (1024 x 768) and the back buffer in pixels.
    void Set2DOrthoInfo(float width, float height);
    float GetWidth2D() const { return mWidth2D; }
    float GetHeight2D() const { return mHeight2D; }
    int GetBackBufferWidth() const { return mParams.Width; }
    int GetBackBufferHeight() const { return mParams.Height; }

    // Writes the last finished frame (or the frame being drawn, before the first End) as a PNG.
    int SaveScreenshot(const wchar_t* pngPath);
    // The same pixels as RGBA rows, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    // --- states ---
    void SetZEnable(int enable);
    void SetCullModeEnable(int enable);
    void SetRenderState(int state, uint32_t value);
    uint32_t GetRenderState(int state) const;
    void SetTextureStageState(int stage, int type, uint32_t value);
    uint32_t GetTextureStageState(int stage, int type) const;
    void SetSamplerState(int stage, int type, uint32_t value);
    uint32_t GetSamplerState(int stage, int type) const;
    // 2 view, 3 projection, 256 world, 16/17 texture matrices of stages 0 and 1.
    void SetTransform(int type, const dvkmath::Mat4f& matrix);
    dvkmath::Mat4f GetTransform(int type) const;
    void SetTransformIdentity();
    void SetMaterial(const D3DMATERIAL9& material);
    const D3DMATERIAL9& GetMaterial() const;
    int SetLight(int index, const D3DLIGHT9& light);
    int LightEnable(int index, bool enable);
    bool IsLightEnabled(int index) const;
    // A free light slot for a light object, or -1.
    int AllocateLight();
    void FreeLight(int index);

    // --- render settings, vertex layouts ---
    CRenderSetingsManager* GetRenderSetingsManager() { return mSetings.get(); }
    int GetRenderSetingID(const wchar_t* name);
    // Applies the setting's states (apply = 1); reset = 1 first puts every state back to its default.
    int BindRenderSeting(int id, int apply = 1, int reset = 0);
    int GetCurrentRenderSeting() const { return mCurrentSeting; }
    // "XYZDiffuseTex1" (24 bytes), "XYZTex1" (20), "XYZNormal" (24), "XYZNormalTex1" (32), "Tex1" (8).
    int GetDeclarationID(const wchar_t* name) const;
    int BindDeclaration(int id);
    void SetFVF(uint32_t fvf);

    // --- textures ---
    CTextureManager* GetTextureManager() { return mTextures.get(); }
    // Where texture and model names are looked up (the core's file system); may be null.
    void SetFileSystem(CFileSystem* fileSystem) { mFileSystem = fileSystem; }
    int LoadTexture(const wchar_t* name, CTexture& texture, bool create = true, bool keep = false);
    int LoadTextureReal(const wchar_t* name, CTexture& texture);
    // Whether LoadTexture would find a picture for the name, without loading or reporting anything: for
    // callers that probe a numbered series until its end.
    bool HasTexture(const wchar_t* name) const;
    int GetTextureRealSize(const CTexture& texture, float& width, float& height) const;
    int GetTextureRealSize(const CTexture& texture, int& width, int& height) const;
    int BindTexture(int stage, const CTexture& texture);
    void UnbindTexture(int stage);

    // --- vertex buffers, drawing ---
    CVertexBufferManager* GetVertexBufferManager() { return mBuffers.get(); }
    int CreateVertexBuffer(uint32_t bytes, int stride, uint32_t usage, uint32_t fvf, int pool,
                           CVertexBuffer& buffer);
    int SetVertexBuffer(int stream, CVertexBuffer& buffer, int offset);
    int SetVertexBuffer(int stream, CVertexBuffer* buffer, int offset);
    int DrawPrimitive(int type, int firstVertex, int primitiveCount);
    int DrawPrimitiveUP(int type, int primitiveCount, const void* vertices, int stride);
    int AddInfoBuffer(int kind, uint32_t fvf, int pool, uint32_t bytes);
    void AddLogInfoForBuffers();

    // Pixel space of the back buffer (origin top left, y down, z = 0) until End2DDraw.
    int Begin2DDraw(int flags);
    int End2DDraw(int flags);

    // --- models (implemented with the model files) ---
    int LoadMesh(const wchar_t* file, CMesh& mesh, const wchar_t* modelName, unsigned long flags,
                 int reserved = 0);
    int LoadMesh(const wchar_t* file, CMesh& mesh, int modelIndex, unsigned long flags, int reserved = 0);
    int LoadMesh(const wchar_t* file, CMeshPoint& points, const wchar_t* modelName, unsigned long flags,
                 int reserved = 0);
    int LoadMesh(const wchar_t* file, CMeshPoint& points, int modelIndex, unsigned long flags,
                 int reserved = 0);
    int GetCountModel(const wchar_t* file);
    int GetMatrixTransform(dvkmath::Mat4f& matrix, const wchar_t* file, const wchar_t* modelName);
    int GetAABBox(dvkmath::AABBox3f& box, const wchar_t* file, const wchar_t* modelName);
    int RenderMesh(CMesh& mesh, int useFileTransform = 0, int applyStates = 1);
    int RenderMeshEx(CMesh& mesh, int applySeting, int bindTextures, int applyMaterial, int bindStreams);
    // The world transform under the 2D set-up for the next draws.
    void SetTransform3DWorld2D(const dvkmath::Mat4f& matrix, int flags);
    // The world transform of the next text draws.
    void SetTransform2DWorld2D(const dvkmath::Mat4f& matrix, int flags);

    // --- fonts and text (RenderSystemFonts.cpp) ---
    // Registers a TrueType font file under a name (taken from the metrics file when absent) with the
    // size and bold flag of the metrics file and the outline and shadow of the effect file; negative
    // when the font file is missing.
    int AddResourceFont(const wchar_t* name, const wchar_t* fontFile, const wchar_t* metricsFile);
    int AddResourceFont(const wchar_t* fontFile, const wchar_t* metricsFile);
    int AddResourceFontEffect(const wchar_t* name, const wchar_t* fontFile, const wchar_t* effectFile,
                              const wchar_t* metricsFile);
    int AddResourceFontEffect(const wchar_t* fontFile, const wchar_t* effectFile, const wchar_t* metricsFile);
    // Opens the named font resource at `height` x the interface height factor pixels; true on success.
    bool CreateFontW(CFont& font, const wchar_t* name, int height, int bold, int dynamic, int resource,
                     int maxChars);
    // Draws text in a rectangle of back-buffer pixels with the DT_* `format` bits of Font.h; `effect`
    // 1 shadow or 2 outline of `effectSize` pixels in `effectColor`. Negative when nothing was drawn.
    int DrawTextW(CFont& font, const dvkmath::Rect2f& rect, const wchar_t* text, int effect = 0,
                  uint32_t color = 0xFFFFFFFF, int effectSize = 0, uint32_t effectColor = 0xFF000000,
                  uint32_t format = 0);
    internal::SFontResources& GetFontResources();

    // The renderer's GL side, for the engine's own drawing code (internal/RenderBackend.h).
    internal::CGlDevice* GetDevice() { return mDevice.get(); }
    // The parsed model files, owned for the model code.
    std::shared_ptr<CModelFileCache>& GetModelCache() { return mModelCache; }
    CFileSystem* GetFileSystem() const { return mFileSystem; }

  private:
    std::wstring ResolveTexturePath(const std::wstring& name) const;
    void UpdateWideKoef();

    std::unique_ptr<internal::CGlDevice> mDevice;
    std::unique_ptr<CRenderSetingsManager> mSetings;
    std::unique_ptr<CTextureManager> mTextures;
    std::unique_ptr<CVertexBufferManager> mBuffers;
    std::shared_ptr<CModelFileCache> mModelCache;
    std::shared_ptr<internal::SFontResources> mFonts;
    CFileSystem* mFileSystem = nullptr;
    SDevInitParams mParams;
    float mWidth2D = 1024.0f;
    float mHeight2D = 768.0f;
    float mWideKoef = 1.0f;
    bool mWideOn = false;
    int mCurrentSeting = -1;
    int mLostFrames = 0;
    bool mFramePacing = false;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
};

} // namespace dvkcore
