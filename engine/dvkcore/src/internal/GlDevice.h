// The renderer's GL side: the context, the offscreen back buffer, the fixed-function program, the
// current Direct3D-style states and the draw call that applies them.
#pragma once

#include "internal/DamageBoxes.h"
#include "internal/GlObjects.h"
#include "internal/GlShader.h"
#include "internal/RenderBackend.h"
#include "internal/RenderState.h"
#include "internal/TextureRecord.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/Texture.h>
#include <dvkcore/VertexBuffer.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct SDL_Window;

namespace dvkcore::internal
{

constexpr int kMaxLightSlots = 16;

struct SLightSlot
{
    bool used = false;
    bool enabled = false;
    D3DLIGHT9 light;
};

struct SLightSlotKey
{
    int32_t on = 0;
    D3DLIGHT9 light;
};

class CGlDevice
{
  public:
    CGlDevice() = default;
    ~CGlDevice();
    CGlDevice(const CGlDevice&) = delete;
    CGlDevice& operator=(const CGlDevice&) = delete;

    // Takes the window's context (null: a hidden window of our own) and builds the back buffer,
    // multisampled with `samples` (clamped to what GL offers; 0 and 1 are none).
    bool Create(HWND hwnd, int width, int height, int samples = 0);
    bool ResizeBackBuffer(int width, int height);
    // A simulated device loss: every GPU object goes, the next frame builds them again.
    void DropGpuObjects();
    bool IsReady() { return CheckContext() && mProgram != 0 && mFramebuffer != 0; }
    bool HasContext() const { return mContext != nullptr; }
    // Back buffer at a new size; after a device loss every GPU object is built again first.
    bool Restore(int width, int height, int samples = 0);
    int GetSamples() const { return mSamples; }
    void Destroy();

    void MakeCurrent();
    void BindBackBuffer();
    void Clear(uint32_t argb);
    // Shows the back buffer in the window, scaled with its aspect kept (black borders), and swaps;
    // with pacing on, the swap waits for the display or the frame is held to `refreshRate`.
    void Present();
    // Paced presents ask for vsync (adaptive first); where the driver cannot sync (or there is no
    // display), frames are held to the refresh rate with a sleep. Off: frames go as fast as they can.
    void SetPacing(bool on, int refreshRate);
    // On: frames are read back after they are shown, so on a display (whose swap may drop the shown
    // pixels) they are drawn in the back buffer and copied to the window, never straight into it.
    void SetShownFramesRead(bool on) { mShownFramesRead = on; }
    // True when the frame under way is drawn straight into the window.
    bool DrawsInWindow() const { return mWindowTarget; }
    // Off: every draw uses the general program (tests and benchmarks compare the two).
    // The specialised programs built so far (failed builds included).
    int GetSpecialisedProgramCount() const { return static_cast<int>(mSpecialised.size()); }
    void SetSpecialisedPrograms(bool on)
    {
        FlushRecordedDraws();
        mSpecialise = on;
        mLastDraw.reset();
    }
    void SetClearTexelCutting(bool on)
    {
        FlushRecordedDraws();
        mCutClearTexels = on;
    }
    // On (the default): recorded draws in a row that add onto the picture from the same vertices and
    // stage 0, differing only in stage 1, go as one draw that sums them. The draws so made.
    void SetPassSumming(bool on)
    {
        FlushRecordedDraws();
        mSumPasses = on;
    }
    uint64_t GetSummedDrawCount() const { return mSummedDraws; }
    // On (the default): the draws of a frame are recorded and drawn when it is shown, only inside the
    // boxes where they differ from the frame before; the rest of the picture is kept. Off: every frame
    // is drawn whole, draw by draw.
    void SetFrameReuse(bool on);
    // Frames drawn since the device was made: whole, and only in their changed boxes.
    uint64_t GetWholeFrameCount() const { return mWholeFrames; }
    uint64_t GetReusedFrameCount() const { return mReusedFrames; }
    // Frames started from the picture of their leading unchanged draws, and the draws it holds now.
    uint64_t GetComposedFrameCount() const { return mComposedFrames; }
    int GetComposedDrawCount() const { return mComposedCount; }
    // Recorded draws left out since the device was made: wholly under a later draw that paints every
    // pixel of the frame.
    uint64_t GetHiddenDrawCount() const { return mHiddenDraws; }
    uint64_t GetBoxPictureFrameCount() const { return mBoxPictureFrames; }
    // The share of the last frame's pixels that were drawn (1 for a whole frame).
    double GetLastDrawnShare() const { return mLastDrawnShare; }
    uint64_t GetCutQuadCount() const { return mCutQuads; }
    // Seconds the last presents were held by the pacing since the previous call.
    double TakeHeldSeconds()
    {
        const double held = mHeldSeconds;
        mHeldSeconds = 0.0;
        return held;
    }
    // The back buffer top row first, into `rgba` (its storage reused when large enough).
    bool ReadBack(std::vector<uint8_t>& rgba, int& width, int& height);
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    // Draws with every current state. `vbo` holds the vertices (layout `layout`) from byte `base`;
    // `memory`, when given, holds the same vertices in memory (from vertex 0 for an index list, else
    // from the draw's first vertex): a quad that maps its texture texel for pixel is found from them,
    // and samples without filtering, which gives the same pixels for less work.
    int Draw(const SVertexLayout& layout, unsigned vbo, intptr_t base, int primitiveType, int firstVertex,
             int vertexCount, const uint32_t* indices, int indexCount, const uint8_t* memory = nullptr);
    // Uploads user memory vertices into the stream buffer, starting at a whole vertex of `stride`
    // bytes; the buffer name, and in `firstVertex` the index of the first uploaded vertex.
    unsigned Stream(const void* data, size_t bytes, int stride, int& firstVertex);

    // Current states (public: the render system sets them, Draw reads them).
    SDeviceStates states;
    dvkmath::Mat4f world = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f view = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f projection = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f view2D = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f projection2D = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f pixelProjection = dvkmath::Mat4f::Identity();
    std::array<dvkmath::Mat4f, kStageCount> texMatrix{dvkmath::Mat4f::Identity(), dvkmath::Mat4f::Identity()};
    bool setup2D = false;
    bool pixelSpace = false;
    D3DMATERIAL9 material;
    std::array<SLightSlot, kMaxLightSlots> lights;
    std::array<CTexture, kStageCount> textures;
    uint32_t fvf = 0x142;
    CVertexBuffer stream0;
    int streamOffset = 0;
    float alphaFactor = 1.0f;
    // True while a mesh is drawn: its material tints its vertex colours (a draw without vertex
    // colours takes the material's colour anyway).
    bool meshDraw = false;

  private:
    // ---- frames recorded and drawn where they changed (GlDeviceFrames.cpp) ----
    // Every input of one draw, compared bytewise with the draws of the frame before.
    struct SDrawInputs
    {
        uint64_t texture[kStageCount]; // content stamps of the bound textures, 0 for none
        SDeviceStates states;
        dvkmath::Mat4f world, view, projection, view2D, projection2D;
        std::array<dvkmath::Mat4f, kStageCount> texMatrix;
        D3DMATERIAL9 material;
        std::array<SLightSlotKey, kMaxLightSlots> lights;
        float alphaFactor;
        int32_t setup2D, pixelSpace, meshDraw;
        SVertexLayout layout;
        int32_t primitiveType, vertexCount, indexCount, vertexBytes;
    };
    struct SRecordedDraw
    {
        SDrawInputs in;
        std::array<CTexture, kStageCount> textures;
        std::vector<uint8_t> vertices; // from the draw's first vertex, or from vertex 0 for an index list
        std::vector<uint32_t> indices;
        CDamageBoxes::SBox bounds{}; // what it can cover, in GL window pixels
        // How it was drawn last (not an input): as a texel-for-pixel opaque copy, or not drawn yet.
        mutable bool copied = true;
        bool Same(const SRecordedDraw& other) const;
    };
    struct SFrameRecord
    {
        std::vector<SRecordedDraw> draws; // slots are reused from frame to frame
        int count = 0;
        uint32_t clear = 0;
    };
    SFrameRecord mFrames[2]; // the frame under way and the one shown before it
    int mCurrentFrame = 0;
    bool mFrameReuse = true;
    bool mRecording = false;     // the frame under way is recorded
    bool mPreviousValid = false; // the frame before was recorded whole, and can be compared with
    bool mPictureKept = false;   // the picture of the frame before is kept
    bool mKeptInWindow = false;  // in the window (else in the back buffer)
    uint64_t mWholeFrames = 0;
    uint64_t mReusedFrames = 0;
    double mLastDrawnShare = 1.0;
    // Damage boxes of the draw under way, in GL window pixels (none: no clip).
    const CDamageBoxes::SBox* mClips = nullptr;
    int mClipCount = 0;
    // The leading draws that stayed the same from frame to frame (none of them needing depth), drawn
    // once into a picture of the frame's size: a frame drawn whole or in boxes starts from a copy of it
    // and draws only the draws after them. 0 draws: no picture.
    unsigned mComposedFramebuffer = 0, mComposedColor = 0;
    int mComposedCount = 0;
    uint64_t mComposedFrames = 0;
    bool mWarnedComposed = false;
    // The leading unchanged draws of the last frames: a frame drawn in its changed boxes puts into the
    // picture only the draws that stayed the same that long, so that a draw under the effects that
    // changes now and then does not make the whole picture again each time.
    static constexpr int kSteadyFrames = 16;
    std::array<int, kSteadyFrames> mLeadingHistory{};
    int mLeadingAt = 0;
    // Takes in the leading draws of the frame under way; the fewest of the last kSteadyFrames frames.
    int SteadyLeading(int leading);
    // Whether drawing the first `count` draws inside the pixels to be drawn (`drawn`) costs more than a
    // copy of the picture there; `quickCopy` when the frame starts on a target without depth (the window
    // or the colour-only back buffer), where the copy takes the rasteriser's quick path and costs far
    // less than a layer it filters or blends.
    bool LeadingDrawsPay(const SFrameRecord& frame, int count, const CDamageBoxes& drawn,
                         bool quickCopy) const;
    // Brings the picture to the first `count` draws of the frame (drawing those it lacks); false when
    // it cannot be made.
    bool ComposeLeadingDraws(const SFrameRecord& frame, int count);
    // Makes the picture's framebuffer (B, G, R, A, no depth) when there is none; false when it fails.
    bool MakeComposed();
    void DeleteComposed();
    // The picture drawn texel for pixel into the bound framebuffer (under the scissor set); false when
    // the copy program is not there.
    bool DrawPicture(unsigned texture);
    // Makes the recorded draw with its inputs; what DrawNow returns.
    int DrawRecorded(const SRecordedDraw& draw);
    // ---- passes summed into one draw ----
    bool mSumPasses = true;
    uint64_t mSummedDraws = 0;
    // The passes after the first of the summed draw under way (none: a draw alone), and whether each
    // has its stage-1 texture.
    std::array<const SRecordedDraw*, kMaxSummedPasses - 1> mAddedPasses{};
    std::array<bool, kMaxSummedPasses - 1> mAddedBound{};
    int mAddedCount = 0;
    bool mActiveSummed = false; // the program made current sums the passes
    // The count of draws from `first` on that go as one summed draw (1: the draw alone).
    int SummedPasses(const SFrameRecord& frame, int first) const;
    // Whether a draw with these states adds source alpha times colour onto the picture, writing no
    // depth, with a stage 1 whose clear texels stay clear (so that each pass adds nothing where stage 0
    // is clear).
    static bool AddsOntoPicture(const SDeviceStates& states);
    static bool StageOneKeepsClear(const std::array<uint32_t, kStageStateCount>& stage);
    // Whether `pass` is `first` but for its stage 1 (states, sampler, matrix, texture).
    static bool DiffersInStageOneOnly(const SRecordedDraw& first, const SRecordedDraw& pass);
    // Draws `count` passes as one (each alone when the summing program cannot be built).
    void DrawSummed(const SRecordedDraw* passes, int count);
    void BindAddedPassTextures();
    void ApplyAddedPasses();
    // The count of leading draws of the frame wholly under a later draw that paints every pixel of it
    // with its own colour (and that leave no depth for the draws after them). Sets the draws' inputs.
    int HiddenDraws(const SFrameRecord& frame);
    // Whether the draw paints every pixel of the frame with its own colour: an opaque axis-aligned
    // rectangle as two triangles over the whole frame, neither blended, alpha-tested, culled nor depth
    // tested. Sets the draw's inputs as the current ones.
    bool PaintsWholeFrame(const SRecordedDraw& draw);
    // Whether the draw paints every pixel of an axis-aligned box with its own colour, as above; the box
    // (GL window pixels, within the frame) in `box`. Sets the draw's inputs as the current ones.
    bool PaintedBox(const SRecordedDraw& draw, CDamageBoxes::SBox& box);
    // Marks in mCovered the draws from `first` on that lie wholly in the box a later draw paints with
    // its own colour (and that write no depth): they change no pixel. Their count; the largest such box
    // short of the whole frame and its draw in mOpaqueBox and mOpaqueBoxDraw (-1: none). Sets the
    // draws' inputs.
    int CoveredDraws(const SFrameRecord& frame, int first);
    std::vector<uint8_t> mCovered;
    CDamageBoxes::SBox mOpaqueBox{};
    int mOpaqueBoxDraw = -1;
    // The picture of the layers over an opaque box (a panel over a changing scene): the pixels of the
    // box right after its draws, which stayed the same from frame to frame, kept in a texture of the
    // frame's size. A whole frame whose draws over the box start with the same draws copies the
    // picture into the box in their place and draws them only outside it.
    struct SBoxRun
    {
        CDamageBoxes::SBox box{};
        std::vector<SRecordedDraw> draws; // the draws that meet the box, from the one that paints it
    };
    SBoxRun mBoxPicture;          // the draws the picture holds (none: no picture)
    SBoxRun mBoxSeen;             // the box's draws in the frame before
    unsigned mBoxColor = 0;       // the picture
    std::vector<uint8_t> mInBox;  // per draw of the frame: 1 in the run of the box's draws
    int mBoxLast = -1;            // the last draw of the run
    bool mBoxFromPicture = false; // the run comes from the picture (else it is drawn, and copied)
    uint64_t mBoxPictureFrames = 0;
    // Plans the frame's run over its opaque box (mInBox, mBoxLast, mBoxFromPicture); false: none.
    bool PlanBoxRun(const SFrameRecord& frame, int first);
    // Whether the draws after the run that meet the box leave the depth there untested.
    bool BoxDepthUntested(const std::vector<int>& meeting, size_t from, const SFrameRecord& frame) const;
    void CaptureBoxPicture();
    void ForgetBoxPicture();
    uint64_t mHiddenDraws = 0;
    // Starts recording the frame that `Clear(argb)` begins, when frames are reused.
    bool StartRecording(uint32_t argb);
    // Records the draw; false when it cannot be (its vertices are not in memory, or too many).
    bool Record(const SVertexLayout& layout, int primitiveType, int vertexCount, const uint32_t* indices,
                int indexCount, const uint8_t* memory);
    void BoundsOf(SRecordedDraw& draw) const;
    // Draws the recorded frame: inside the boxes where it differs from the frame before, over the kept
    // picture, or whole. `end`: the frame is complete (shown), else it goes on drawn draw by draw.
    void DrawRecordedFrame(bool end);
    void FlushRecordedDraws() { DrawRecordedFrame(false); }
    static void FlushHook(void* device);
    void Forget();
    // The boxes where the frame under way differs from the frame before, and in `leading` the count of
    // its first draws equal to the frame before's.
    void CollectDamage(CDamageBoxes& damage, int& leading) const;
    // Starts a frame on its target (the window when `inWindow`, else the back buffer); ClearFrame
    // clears it too.
    void StartFrame(bool inWindow);
    void ClearFrame(uint32_t argb, bool inWindow);
    // Whether a recorded frame goes into the window: one drawn whole that tests no depth (its draws are
    // known) and, where the window drops its pixels at the swap, changed in most of it, as the frames
    // after it will then have no kept picture.
    bool RecordedFrameInWindow(const SFrameRecord& frame, bool end, bool changedLittle);
    void ApplyInputs(const SRecordedDraw& draw);
    int DrawNow(const SVertexLayout& layout, unsigned vbo, intptr_t base, int primitiveType, int firstVertex,
                int vertexCount, const uint32_t* indices, int indexCount, const uint8_t* memory);
    void IssueDraw(unsigned mode, int firstVertex, int vertexCount, bool indexed, int indexCount);

    bool BuildGpuObjects();
    void DeleteBackBuffer();
    // The back buffer into the window at the same size on the rasteriser's quick path (a plain textured
    // quad; a framebuffer blit takes its slow path); false when the copy program is not there.
    bool CopyBackBufferToWindow();
    unsigned mCopyProgram = 0, mCopyVao = 0, mCopyVbo = 0;
    // The single-sample picture of the back buffer (resolving the samples first).
    unsigned ResolvedFramebuffer();
    void ApplyFixedStates();
    static void SetSamplerStates(unsigned sampler, const std::array<uint32_t, kSamplerStateCount>& ss,
                                 bool point);
    void ApplyUniforms(const SVertexLayout& layout);
    void BindTextures();
    void SetupAttributes(const SVertexLayout& layout, unsigned vbo, intptr_t base);

    // Forgets every GL name when the game window took its context away.
    bool CheckContext();

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mOwnWindow = false;
    HWND mHwnd = nullptr;
    uint64_t mContextId = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mClipFix = false;

    unsigned mProgram = 0; // the general program
    SShaderUniforms mUniforms{};
    struct SProgram
    {
        unsigned id = 0; // 0: building failed, the general program serves
        SShaderUniforms uniforms{};
    };
    std::map<SProgramKey, SProgram> mSpecialised;
    unsigned mActiveProgram = 0;
    const SShaderUniforms* mActiveUniforms = &mUniforms;
    bool mSpecialise = true;
    // Picks the program for the current states (building it on first use) and makes it current.
    void UseProgramForStates();
    unsigned mVao = 0;
    unsigned mStreamVbo = 0;
    size_t mStreamCapacity = 0;
    size_t mStreamCursor = 0;
    unsigned mIndexBuffer = 0;
    unsigned mSamplers[kUnitCount] = {};
    unsigned mFramebuffer = 0;
    unsigned mFlatFramebuffer = 0; // mColorBuffer alone
    bool mDepthTarget = false;     // draws go to mFramebuffer (else mFlatFramebuffer)
    // A frame the size of the window that tests no depth is drawn straight into it, which saves the
    // copy of the present; the first depth-tested draw moves it into the back buffer.
    bool mWindowTarget = false;
    bool mWindowSuits = false;       // the window's framebuffer has eight bits a channel
    bool mSurfaceKeepsFrame = false; // an offscreen surface: its pixels stay after the swap
    bool mShownFramesRead = false;
    bool mLastFrameTestedDepth = false;
    bool mShownFrameLost = false; // the last shown frame was drawn in a window that may have dropped it
    bool mWarnedLostFrame = false;
    // Whether a frame can be drawn in the window (its size, no samples, nothing against it).
    bool WindowFitsFrame();
    // WindowFitsFrame for a frame whose draws are not known yet: not after one that tested depth.
    bool WindowCanTakeFrame() { return !mLastFrameTestedDepth && WindowFitsFrame(); }
    // Moves the frame drawn so far from the window into the back buffer.
    void MoveFrameIntoBackBuffer();
    bool mDepthPending = false; // the frame's depth and stencil are still to be cleared
    // Moves the frame onto the target with depth when `depth` (clearing it the first time).
    // Whether a draw with these render states needs the depth target (`onDepthTarget`: the frame is
    // on it already).
    bool NeedsDepth(const uint32_t* rs) const { return NeedsDepth(rs, mDepthTarget); }
    static bool NeedsDepth(const uint32_t* rs, bool onDepthTarget);
    void UseDepthTarget(bool depth);
    unsigned mColorBuffer = 0;
    unsigned mDepthBuffer = 0;
    unsigned mResolveFramebuffer = 0;
    unsigned mResolveColor = 0;
    int mRequestedSamples = 0;
    int mSamples = 0;
    bool mWarnedLights = false;
    bool mPacing = false;
    bool mSleepPacing = false;
    double mHeldSeconds = 0.0;
    std::chrono::steady_clock::duration mFramePeriod{};
    std::chrono::steady_clock::time_point mNextFrame{};
    void HoldFrame();
    std::vector<uint8_t> mReadRow; // one row of the read-back flip
    // Everything the last draw gave GL (all 4-byte fields, so it compares bytewise): an unchanged
    // draw sets no state again.
    struct SDrawKey
    {
        SDeviceStates states;
        dvkmath::Mat4f world, view, projection, tex0, tex1;
        D3DMATERIAL9 material;
        float alphaFactor;
        int32_t hasDiffuse, hasNormal, hasTex0, hasTex1, texelExact, opaque, whiteDiffuse, materialTint;
        std::array<SLightSlotKey, kMaxLightSlots> lights;
    };
    std::unique_ptr<SDrawKey> mLastDraw;
    bool SameAsLastDraw(const SVertexLayout& layout);
    bool mBoundTexture[kStageCount] = {};
    bool mTextureOpaque[kStageCount] = {}; // every texel of the bound texture has alpha 255
    // True when every pixel the draw gives has alpha 1 (solid texture, vertex colours and factors).
    bool mOpaque = false;
    bool IsOpaqueDraw(const SVertexLayout& layout, const uint8_t* memory, int vertexCount,
                      const uint32_t* indices, int indexCount) const;
    // True when the draw's diffuse colour is white at every vertex (lighting off, not faded).
    bool mWhiteDiffuse = false;
    // The material's diffuse colour tints this draw's vertex colours (a mesh, or no vertex colours).
    bool mMaterialTint = false;
    // Whether the material tint keeps every vertex colour's bits of `mask` (alpha, or all of them).
    bool TintKeeps(uint32_t mask) const;
    // Whether every vertex colour has all the bits of `mask` (none given: white); false for lists too
    // long to scan or vertices not in memory.
    static bool VertexColoursAre(const SVertexLayout& layout, const uint8_t* memory, int vertexCount,
                                 const uint32_t* indices, int indexCount, uint32_t mask);
    // The parts of a textured quad that can change the picture, where a clear pixel changes nothing
    // (cut by the alpha test, or blended in without writing depth): -1 all of it, else the count of
    // disjoint boxes (x, y, width, height in GL window pixels) that hold its covered texels, 0 none.
    using SBoxes = std::array<std::array<int, 4>, STextureRecord::kMaxRuns>;
    // The corners of a small flat draw in GL window pixels and stage-0 coordinates.
    struct SFlatCorners
    {
        static constexpr int kMaxVertices = 6;
        int count = 0;
        std::array<std::array<float, 2>, kMaxVertices> pixel{}, uv{};
    };
    // Reads and maps the corners of a draw of triangles with at most six vertices and untransformed
    // stage-0 coordinates; false for any other draw, a stride too short to read, or corners in
    // perspective or behind the eye.
    bool FlatCorners(const SVertexLayout& layout, const uint8_t* memory, int primitiveType, int vertexCount,
                     const uint32_t* indices, int indexCount, SFlatCorners& corners) const;
    // The clear-texel cut of a flat textured quad whose fully clear texels change no pixel (blended or
    // alpha-tested away): the window-pixel boxes (x, y, width, height) that hold the texture's covered
    // texel runs the quad samples, with a filter and rounding margin, neighbouring runs merged. The draw
    // is then made once per box under a scissor. The box count, 0 when no covered texel is on screen, or
    // -1 for a draw not cut (not such a quad, no cover map, or boxes that would hold most of it anyway).
    int ClearTexelCutBoxes(const SVertexLayout& layout, const uint8_t* memory, int primitiveType,
                           int vertexCount, const uint32_t* indices, int indexCount, SBoxes& boxes) const;
    bool ClearPixelsChangeNothing() const;
    // True when the alpha test cuts only pixels that would blend in without changing the picture: the
    // draw goes without it (a shader that discards keeps the rasteriser off its quick path).
    static bool AlphaTestChangesNothing(const uint32_t* rs);
    bool mCutClearTexels = true;
    uint64_t mCutQuads = 0;
    bool mScissor = false;
    std::array<int, 4> mScissorBox{};
    void SetScissor(bool on, const std::array<int, 4>& box);
    int mTextureWidth = 0, mTextureHeight = 0; // of stage 0
    // True when the draw's stage-0 texture lands texel for pixel (texel centres on pixel centres).
    bool mTexelExact = false;
    // The last draw made was a texel-for-pixel opaque copy (or drew nothing).
    bool mDrawnAsCopy = false;
    bool IsTexelExact(const SVertexLayout& layout, const uint8_t* memory, int primitiveType, int vertexCount,
                      const uint32_t* indices, int indexCount) const;
    // What the units and the vertex array hold now, so that a draw rebinds only what changed.
    unsigned mUnitTexture[kStageCount] = {};
    uint64_t mUnitEpoch = 0;
    unsigned mAttribBuffer = 0;
    uint32_t mAttribFvf = 0;
    int mAttribStride = 0;
    intptr_t mAttribBase = -1;
    void ForgetBindings();
};

} // namespace dvkcore::internal
