// GL context, offscreen back buffer, presentation and the state-applying draw of the renderer.
#include "internal/GlDevice.h"

#include "internal/DrawableSize.h"
#include "internal/TextureRecord.h"
#include "internal/VertexBufferRecord.h"
#include "internal/WindowContext.h"
#include "internal/WindowRecord.h"

#include <dvkcore/DebugLog.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace dvkcore::internal
{

namespace
{

const wchar_t* kSource = L".\\engine\\dvkcore\\GlDevice";

// Translates a Direct3D blend factor; an unlisted number counts as one.
GLenum BlendFactor(uint32_t d3d)
{
    switch (d3d)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case 11:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// Unlisted values mean addition. The opacity and cutting checks further down compare this
// function's result, not the raw state, so an unset value counts as addition there too.
GLenum BlendEquation(uint32_t d3d)
{
    switch (d3d)
    {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Unlisted values pass always, the same choice as AlphaTestPasses makes for the alpha test.
GLenum CompareFunc(uint32_t d3d)
{
    switch (d3d)
    {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// The bare 4 is the border mode; the functions that look for clear texels test for the same
// number. Unlisted modes repeat.
GLint AddressMode(uint32_t d3d)
{
    switch (d3d)
    {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case 4:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

GLenum PrimitiveMode(int type)
{
    switch (type)
    {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

void SetColor(int location, const D3DCOLORVALUE& c)
{
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

D3DCOLORVALUE FromArgb(uint32_t argb)
{
    const D3DXCOLOR c(argb);
    return c;
}

// False for SDL's offscreen and dummy drivers: no vertical blank to wait for, and a window surface
// that keeps its pixels over a swap.
bool HasDisplay()
{
    // No driver at all also counts as no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Whether the current context's window framebuffer holds eight bits for each colour channel.
bool WindowHasFullColour()
{
    // Decides whether frames may be drawn straight into the window: with fewer bits they would
    // lose colour that the back buffer keeps. A failed query counts as too few.
    int red = 0, green = 0, blue = 0;
    return SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red) == 0 &&
           SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green) == 0 &&
           SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue) == 0 && red >= 8 && green >= 8 && blue >= 8;
}

} // namespace

CGlDevice::~CGlDevice()
{
    Destroy();
    ClearPendingDraws(this);
}

// Acquires the window's context, checks its version and builds the GPU objects. On failure after
// the context was acquired, Destroy gives it back, so the device is either complete or empty.
bool CGlDevice::Create(HWND hwnd, int width, int height, int samples)
{
    Destroy();
    mRequestedSamples = samples;
    SWindowContext wc;
    if (!AcquireWindowContext(hwnd, wc))
        return false;
    mWindow = wc.window;
    mContext = wc.context;
    mOwnWindow = wc.own;
    mHwnd = wc.hwnd;
    // A fresh id for this context. Comparing it with CurrentContextId tells later whether this
    // device's context is still the current one.
    mContextId = NewContextId();
    MakeCurrent();
    // epoxy gives the version as ten times the major number plus the minor, so 33 is 3.3, the
    // first version with sampler objects in its core.
    if (epoxy_gl_version() < 33)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"OpenGL 3.3 is not available (version %d).",
               epoxy_gl_version());
        Destroy();
        return false;
    }
    mWidth = std::max(1, width);
    mHeight = std::max(1, height);
    // A window the device made for itself is not presented, so only a window given by the caller
    // can take frames directly.
    mWindowSuits = !mOwnWindow && WindowHasFullColour();
    mSurfaceKeepsFrame = !HasDisplay();
    if (!BuildGpuObjects())
    {
        Destroy();
        return false;
    }
    return true;
}

// Finds out whether the context still lives. If it went with its window, its objects are gone too,
// so the names are set to 0 without any GL delete call. The later delete code skips a 0, and
// Restore or Destroy can run as usual.
bool CGlDevice::CheckContext()
{
    if (!mContext)
        return false;
    if (IsWindowContextAlive({mWindow, mContext, mOwnWindow, mHwnd}))
        return true;
    Report(ELogLevel::Warning, kSource, __LINE__, L"The window's GL context went before the renderer.");
    Forget();
    // Cleared only if this context was the current one; another device's context stays registered.
    if (mContextId != 0 && CurrentContextId() == mContextId)
        SetCurrentContextId(0);
    mWindow = nullptr;
    mContext = nullptr;
    mContextId = 0;
    mProgram = mVao = mStreamVbo = mIndexBuffer = 0;
    mCopyProgram = mCopyVao = mCopyVbo = 0;
    mSpecialised.clear();
    std::fill(std::begin(mSamplers), std::end(mSamplers), 0u);
    mFramebuffer = mColorBuffer = mDepthBuffer = mResolveFramebuffer = mResolveColor = 0;
    mFlatFramebuffer = 0;
    mComposedFramebuffer = mComposedColor = 0;
    mBoxColor = 0;
    mWindowTarget = false;
    ForgetBindings();
    return false;
}

// With a dead context this does nothing, so a caller that goes on to GL calls has to ask
// CheckContext first.
void CGlDevice::MakeCurrent()
{
    if (!CheckContext())
        return;
    SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext));
    SetCurrentContextId(mContextId);
}

// Makes everything that lives in the context, apart from the frame buffers, and ends by making
// those through ResizeBackBuffer. Create and Restore both use it. Only the fixed-function program
// is required; without the copy program, presenting falls back to a blit.
bool CGlDevice::BuildGpuObjects()
{
    // Direct3D's clip depth runs from 0 to 1, GL's by default from -1 to 1. Where glClipControl
    // exists (4.5 or the extension) GL is switched over; otherwise the clipFix uniform tells the
    // shader to convert.
    mClipFix = !(epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"));
    if (!mClipFix)
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    ForgetBindings();
    mProgram = BuildFixedFunctionProgram(mUniforms);
    if (!mProgram)
        return false;
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mStreamVbo);
    glGenBuffers(1, &mIndexBuffer);
    // Zero capacity makes the first Stream call allocate storage, whatever the cursor holds from
    // an earlier context.
    mStreamCapacity = 0;
    glGenSamplers(kUnitCount, mSamplers);
    mCopyProgram = BuildCopyProgram();
    if (mCopyProgram)
    {
        // Four corners in clip space, in the order of a triangle strip that covers the whole
        // target.
        const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
        glGenVertexArrays(1, &mCopyVao);
        glGenBuffers(1, &mCopyVbo);
        glBindVertexArray(mCopyVao);
        glBindBuffer(GL_ARRAY_BUFFER, mCopyVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
    }
    // Clockwise triangles are the front, which is what the cull modes in ApplyFixedStates are
    // mapped against.
    glFrontFace(GL_CW);
    // Direct3D's convention (a triangle's first vertex gives its flat values); in it the software
    // rasteriser also finds the rectangles of triangle strips and fills them on its quick path.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    return ResizeBackBuffer(mWidth, mHeight);
}

// A missing mProgram means the GPU objects were dropped, so all are built again; otherwise only
// the frame buffers are remade at the new size. A dead context cannot be restored here and gives
// false.
bool CGlDevice::Restore(int width, int height, int samples)
{
    mRequestedSamples = samples;
    if (!CheckContext())
        return false;
    MakeCurrent();
    if (!mProgram)
    {
        mWidth = std::max(1, width);
        mHeight = std::max(1, height);
        return BuildGpuObjects();
    }
    return ResizeBackBuffer(width, height);
}

namespace
{
// Attaches the colour buffer: a multisampled renderbuffer, or a texture laid out B, G, R, A (the
// window's own layout, and the one the software rasteriser draws 2D layers quickest into).
void AttachColor(unsigned color, int samples)
{
    if (samples > 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
}

// Gives a renderbuffer name with samples and a texture name without. The two are attached and
// deleted by different calls, so AttachColor and DeleteFramebuffer must be told the same kind.
unsigned MakeColorBuffer(int w, int h, int samples)
{
    unsigned color = 0;
    if (samples > 0)
    {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        return color;
    }
    glGenTextures(1, &color);
    // Binding a texture here changes a unit behind the draws' back; this makes BindTextures bind
    // its units again.
    TouchBindings();
    glBindTexture(GL_TEXTURE_2D, color);
    // Unsized, so that the driver keeps the layout B, G, R, A it is given.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // There is only level 0, and without this limit a sampler that uses mipmaps would find the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return color;
}

// One framebuffer with a colour buffer and a depth-stencil renderbuffer (multisampled when samples > 0).
bool MakeFramebuffer(unsigned& fbo, unsigned& color, unsigned& depth, int w, int h, int samples,
                     bool withDepth)
{
    // Leaves the new framebuffer bound. The names are handed out even when the result is
    // incomplete, so that the caller can delete them.
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    color = MakeColorBuffer(w, h, samples);
    AttachColor(color, samples);
    if (withDepth)
    {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // With samples 0 this makes ordinary single-sampled storage.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Sets the names to 0, so a second call has nothing to delete. colorIsTexture must match the way
// MakeColorBuffer made the buffer.
void DeleteFramebuffer(unsigned& fbo, unsigned& color, unsigned& depth, bool colorIsTexture)
{
    if (fbo)
        glDeleteFramebuffers(1, &fbo);
    if (color && colorIsTexture)
    {
        TouchBindings();
        glDeleteTextures(1, &color);
    }
    else if (color)
        glDeleteRenderbuffers(1, &color);
    if (depth)
        glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
}
} // namespace

// Remakes the back buffer and what depends on its size, then clears it to black. Draws still in
// the record are issued first, since they belong to the old buffer. False means that the context
// is dead or a buffer could not be made.
bool CGlDevice::ResizeBackBuffer(int width, int height)
{
    if (!CheckContext())
        return false;
    MakeCurrent();
    FlushRecordedDraws();
    Forget();
    mWidth = std::max(1, width);
    mHeight = std::max(1, height);
    // Must come before mSamples changes: the old sample count tells whether the colour buffer to
    // delete is a texture or a renderbuffer.
    DeleteBackBuffer();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limited to what the driver offers. A single sample is the same as none, and 0 selects the
    // texture path with its quick copies.
    mSamples = std::clamp(mRequestedSamples, 0, static_cast<int>(maxSamples));
    if (mSamples == 1)
        mSamples = 0;
    bool ok = MakeFramebuffer(mFramebuffer, mColorBuffer, mDepthBuffer, mWidth, mHeight, mSamples, true);
    if (ok)
    {
        // The same colour buffer without depth and stencil: frames that never test depth draw there,
        // which lets the rasteriser skip the depth work and take its quicker paths for opaque layers.
        glGenFramebuffers(1, &mFlatFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFlatFramebuffer);
        AttachColor(mColorBuffer, mSamples);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // A multisampled buffer is not read directly; it is first resolved into this second, plain
    // one.
    unsigned noDepth = 0;
    if (ok && mSamples > 0)
        ok = MakeFramebuffer(mResolveFramebuffer, mResolveColor, noDepth, mWidth, mHeight, 0, false);
    if (!ok)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Back buffer %d x %d (%d samples) can not be made.",
               mWidth, mHeight, mSamples);
        return false;
    }
    // Takes pixels with y down to clip space, for row vectors. At width 800, x 0 gives -1, x 400
    // gives 0 and x 800 gives 1; y 0 lands on 1, the top edge.
    pixelProjection = dvkmath::Mat4f::Identity();
    pixelProjection.m[0][0] = 2.0f / mWidth;
    pixelProjection.m[1][1] = -2.0f / mHeight;
    pixelProjection.m[3][0] = -1.0f;
    pixelProjection.m[3][1] = 1.0f;
    BindBackBuffer();
    ClearFrame(0xFF000000u, false);
    return true;
}

// Relies on mSamples still being the count the buffers were made with.
void CGlDevice::DeleteBackBuffer()
{
    DeleteFramebuffer(mFramebuffer, mColorBuffer, mDepthBuffer, mSamples == 0);
    if (mFlatFramebuffer)
        glDeleteFramebuffers(1, &mFlatFramebuffer);
    mFlatFramebuffer = 0;
    mDepthTarget = false;
    unsigned noDepth = 0;
    DeleteFramebuffer(mResolveFramebuffer, mResolveColor, noDepth, true);
    DeleteComposed();
}

// Made when first asked for and kept until DeleteComposed. A failure is reported once; the
// half-made objects are removed, so a later call tries again.
bool CGlDevice::MakeComposed()
{
    if (mComposedFramebuffer)
        return true;
    unsigned noDepth = 0;
    if (MakeFramebuffer(mComposedFramebuffer, mComposedColor, noDepth, mWidth, mHeight, 0, false))
        return true;
    if (!mWarnedComposed)
        Report(ELogLevel::Warning, kSource, __LINE__,
               L"The picture of a frame's layers (%d x %d) can not be made.", mWidth, mHeight);
    mWarnedComposed = true;
    DeleteComposed();
    return false;
}

// The box texture has the back buffer's size as well, so it goes along and its remembered draws
// are forgotten with it.
void CGlDevice::DeleteComposed()
{
    unsigned noDepth = 0;
    DeleteFramebuffer(mComposedFramebuffer, mComposedColor, noDepth, true);
    mComposedCount = 0;
    if (mBoxColor)
        glDeleteTextures(1, &mBoxColor);
    mBoxColor = 0;
    ForgetBoxPicture();
}

void CGlDevice::ForgetBoxPicture()
{
    mBoxPicture.draws.clear();
    mBoxSeen.draws.clear();
}

// Copies from the framebuffer that is bound for reading, so the frame's target has to be bound.
// The texture is as large as the back buffer and the box (x0, y0, x1, y1) keeps its coordinates in
// it: 10, 20, 110, 70 copies 100 by 50 pixels to the same place.
void CGlDevice::CaptureBoxPicture()
{
    if (!mBoxColor)
        mBoxColor = MakeColorBuffer(mWidth, mHeight, 0);
    if (!mBoxColor)
    {
        ForgetBoxPicture();
        return;
    }
    // The box's pixels as the frame's target has them now.
    const auto& box = mBoxPicture.box;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mBoxColor);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, box[0], box[1], box[0], box[1], box[2] - box[0], box[3] - box[1]);
    // The next draw binds its own textures again.
    TouchBindings();
    mLastDraw.reset();
}

// Returns a framebuffer whose colour can be read: the back buffer itself, or the resolved copy if
// it has samples. It may change the framebuffer bindings and takes the scissor off, so callers set
// their own targets after it.
unsigned CGlDevice::ResolvedFramebuffer()
{
    SetScissor(false, {}); // the copies below take the whole picture
    if (mSamples == 0)
        return mFramebuffer;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFramebuffer);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return mResolveFramebuffer;
}

// Deletes what BuildGpuObjects made and sets the names to 0 but keeps the context. The zero
// mProgram is what tells Restore to build everything again.
void CGlDevice::DropGpuObjects()
{
    if (!mContext)
        return;
    MakeCurrent();
    Forget();
    ForgetBindings();
    if (mProgram)
        glDeleteProgram(mProgram);
    for (const auto& [key, program] : mSpecialised)
        if (program.id)
            glDeleteProgram(program.id);
    mSpecialised.clear();
    if (mVao)
        glDeleteVertexArrays(1, &mVao);
    if (mStreamVbo)
        glDeleteBuffers(1, &mStreamVbo);
    if (mIndexBuffer)
        glDeleteBuffers(1, &mIndexBuffer);
    // The samplers are made in one call, so the first name answers for the whole array.
    if (mSamplers[0])
        glDeleteSamplers(kUnitCount, mSamplers);
    if (mCopyProgram)
        glDeleteProgram(mCopyProgram);
    if (mCopyVao)
        glDeleteVertexArrays(1, &mCopyVao);
    if (mCopyVbo)
        glDeleteBuffers(1, &mCopyVbo);
    mCopyProgram = mCopyVao = mCopyVbo = 0;
    DeleteBackBuffer();
    mProgram = mVao = mStreamVbo = mIndexBuffer = 0;
    std::fill(std::begin(mSamplers), std::end(mSamplers), 0u);
    BumpGeneration();
}

// Works on a half-created device too, as Create relies on it after a failure. The GPU objects go
// first, then the handles the device holds, and the context last, because deleting needs it
// current.
void CGlDevice::Destroy()
{
    Forget();
    if (CheckContext())
        DropGpuObjects();
    // The bound texture and buffer handles go while their context is still current.
    for (auto& frame : mFrames)
    {
        frame.draws.clear();
        frame.count = 0;
    }
    textures = {};
    stream0.Release();
    // Only this device's own id is withdrawn, so another device that is current stays so.
    if (mContextId != 0 && CurrentContextId() == mContextId)
        SetCurrentContextId(0);
    if (mWindow || mContext)
    {
        SWindowContext wc{mWindow, mContext, mOwnWindow, mHwnd};
        ReleaseWindowContext(wc);
    }
    mWindow = nullptr;
    mContext = nullptr;
    mContextId = 0;
    mHwnd = nullptr;
}

// Box is x, y, width, height from the lower left corner, as GL takes it. GL is called only when
// something changes; switching off forgets the state but not the box, so the next use sets both
// again.
void CGlDevice::SetScissor(bool on, const std::array<int, 4>& box)
{
    if (on && (!mScissor || box != mScissorBox))
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
        mScissorBox = box;
    }
    else if (!on && mScissor)
        glDisable(GL_SCISSOR_TEST);
    mScissor = on;
}

void CGlDevice::BindBackBuffer()
{
    // In this order: the window (framebuffer 0), the target with depth once the frame needs it or
    // if there is no colour-only one, and otherwise the colour-only target.
    const unsigned target = mWindowTarget                       ? 0u
                            : mDepthTarget || !mFlatFramebuffer ? mFramebuffer
                                                                : mFlatFramebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, mWidth, mHeight);
}

// True if the frame can be drawn in the window without a copy: a suitable window given by the
// caller, no multisampling and the same size in pixels. If shown frames get read back, the window
// must also keep its pixels over a swap.
bool CGlDevice::WindowFitsFrame()
{
    if (!mWindowSuits || !mWindow || mOwnWindow || mSamples > 0 || (mShownFramesRead && !mSurfaceKeepsFrame))
        return false;
    int dw = 0, dh = 0;
    GetDrawableSize(mWindow, dw, dh);
    return dw == mWidth && dh == mHeight;
}

// Used when a frame that began in the window turns out to need depth. The colour drawn so far
// moves over, and the frame goes on in the back buffer.
void CGlDevice::MoveFrameIntoBackBuffer()
{
    SetScissor(false, {});
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFlatFramebuffer ? mFlatFramebuffer : mFramebuffer);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    mLastDraw.reset(); // the colour mask changed
    mWindowTarget = false;
}

// Begins a frame. If StartRecording takes it, the following draws are gathered and issued later,
// at Present or at a flush; otherwise the target is cleared and draws go out at once.
void CGlDevice::Clear(uint32_t argb)
{
    // A second clear in a frame draws what came before it (rare; that frame is not compared).
    FlushRecordedDraws();
    if (StartRecording(argb))
        return;
    mPreviousValid = false;
    // Its draws are not known yet: a frame after one that tested depth starts in the back buffer, as it
    // will most likely test depth too.
    ClearFrame(argb, WindowCanTakeFrame());
}

// Chooses the target and resets the frame's flags but clears no pixels; ClearFrame does that for
// colour and UseDepthTarget for depth.
void CGlDevice::StartFrame(bool inWindow)
{
    mLastDraw.reset();
    // The frame starts on the colour-only target; depth and stencil are cleared when a draw first
    // tests depth (nothing reads them before that).
    mDepthTarget = false;
    mDepthPending = true;
    mWindowTarget = inWindow;
    mShownFrameLost = false;
    SetScissor(false, {});
    BindBackBuffer();
}

void CGlDevice::ClearFrame(uint32_t argb, bool inWindow)
{
    StartFrame(inWindow);
    const D3DCOLORVALUE c = FromArgb(argb);
    // The last draw may have closed the alpha channel, and a clear obeys the mask. Alpha is set to
    // 1 whatever argb holds, since draws rely on it being 1 everywhere.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Tells whether a draw needs the target with depth. A test without writes stays off it for
// LESSEQUAL and ALWAYS, which pass against the clear value 1.0. LESS goes there, because a pixel
// at depth 1.0 would fail.
bool CGlDevice::NeedsDepth(const uint32_t* rs, bool onDepthTarget)
{
    if (rs[D3DRS_ZENABLE] == 0)
        return false;
    if (onDepthTarget || rs[D3DRS_ZWRITEENABLE] != 0)
        return true;
    // Until a draw writes depth (which moves the frame to the depth target) the depth buffer holds its
    // clear value: a test that passes there and writes nothing changes no pixel, and the frame stays on
    // the colour-only target, where the rasteriser's quick paths hold (rain and clouds test depth so).
    const uint32_t func = rs[D3DRS_ZFUNC];
    return func != D3DCMP_LESSEQUAL && func != D3DCMP_ALWAYS;
}

// Called before a draw is issued; the first that needs depth moves the frame over, and StartFrame
// takes it back. Colour need not be copied from the colour-only target, as both framebuffers share
// one colour buffer; only a frame in the window has to move.
void CGlDevice::UseDepthTarget(bool depth)
{
    // Once on the depth target a frame stays there: every switch of target costs the rasteriser a flush.
    if (!depth || mDepthTarget)
        return;
    if (mWindowTarget)
        MoveFrameIntoBackBuffer();
    mDepthTarget = true;
    BindBackBuffer();
    if (!mDepthPending)
        return;
    // Depth and stencil are cleared here, once a frame, so a frame without depth tests does not
    // pay for it.
    mDepthPending = false;
    mLastDraw.reset();     // the depth mask changes here
    SetScissor(false, {}); // the whole of depth and stencil, whatever box the last draw was cut to
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Issues a recorded frame, brings the picture to the window and waits if frames are paced by
// sleeping. A device with its own window has nobody to show the picture to and stops after the
// recorded draws.
void CGlDevice::Present()
{
    if (mRecording)
        DrawRecordedFrame(true);
    if (!mWindow || mOwnWindow)
        return;
    mLastDraw.reset();
    mLastFrameTestedDepth = mDepthTarget;
    if (mWindowTarget)
    {
        // The frame is in the window already. The swap of an offscreen surface does not flush, and a
        // display's swap may drop the shown pixels.
        glFlush();
        SDL_GL_SwapWindow(mWindow);
        // Tells ReadBack that the pixels may be gone; the flag holds until the next frame starts
        // or is presented from the back buffer.
        mShownFrameLost = !mSurfaceKeepsFrame;
        HoldFrame();
        return;
    }
    mShownFrameLost = false;
    int dw = 0, dh = 0;
    GetDrawableSize(mWindow, dw, dh);
    if (dw > 0 && dh > 0)
    {
        // The back buffer fills the window with its aspect kept; the same box maps the cursor back.
        const SLetterbox box = FitLetterbox(mWidth, mHeight, dw, dh);
        // The box counts from the top, GL from the bottom: in a window 1081 high, a box at 60 with
        // height 960 starts at 1081 - 60 - 960 = 61.
        const int x = box.x, y = dh - box.y - box.height, w = box.width, h = box.height;
        const unsigned source = ResolvedFramebuffer();
        // The window is bound only now, since ResolvedFramebuffer may have bound its own targets.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glViewport(0, 0, dw, dh);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Black borders only where the picture leaves some; a picture at its own size is copied.
        if (x > 0 || y > 0 || w < dw || h < dh)
        {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        const bool sameSize = w == mWidth && h == mHeight;
        // The copy program is used only if back buffer, picture and window have the same size and
        // there are no samples. Otherwise a blit does it, with a linear filter if the picture is
        // scaled.
        if (!(sameSize && w == dw && h == dh && mSamples == 0 && CopyBackBufferToWindow()))
            glBlitFramebuffer(0, 0, mWidth, mHeight, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                              sameSize ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(mWindow);
        HoldFrame();
    }
    // Code that draws after Present expects the frame's own target and viewport, not the window's.
    BindBackBuffer();
}

bool CGlDevice::CopyBackBufferToWindow()
{
    if (!mCopyProgram || !mColorBuffer)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SetScissor(false, {});
    return DrawPicture(mColorBuffer);
}

// Tries adaptive sync (-1) first and plain sync (1) second. If neither can be had, or no display
// stands behind the window, HoldFrame keeps the rate by sleeping.
void CGlDevice::SetPacing(bool on, int refreshRate)
{
    mPacing = on && mWindow && !mOwnWindow;
    mSleepPacing = false;
    if (!mWindow || mOwnWindow)
        return;
    MakeCurrent();
    if (!mPacing)
    {
        // Pacing off means a swap does not wait either.
        SDL_GL_SetSwapInterval(0);
        return;
    }
    const bool synced = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    // An offscreen or dummy display has no vertical blank to wait for, whatever the driver answers.
    mSleepPacing = !synced || !HasDisplay();
    const int rate = refreshRate > 0 ? refreshRate : 60;
    // The period of one frame: a rate of 60, also taken when none is given, makes about 16.7 ms.
    mFramePeriod =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) / rate;
    mNextFrame = std::chrono::steady_clock::now() + mFramePeriod;
    Report(ELogLevel::Info, kSource, __LINE__,
           mSleepPacing ? L"Frames held to %d Hz." : L"Frames synced to the display.", rate);
}

// With a period of 16 ms and the next frame due at 100, a frame done at 90 sleeps until 100 and
// the next is due at 116. One done at 105 does not sleep, and the next is due at 121.
void CGlDevice::HoldFrame()
{
    if (!mPacing || !mSleepPacing)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < mNextFrame)
    {
        std::this_thread::sleep_until(mNextFrame);
        mHeldSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
        mNextFrame += mFramePeriod;
    }
    else
        mNextFrame = now + mFramePeriod; // a late frame starts a new beat instead of rushing to catch up
}

// Gives the frame as RGBA bytes, top row first. False, with the outputs untouched, if the device
// is not ready or the frame went with the window's swap. Recorded draws are issued first, or the
// picture would lack them.
bool CGlDevice::ReadBack(std::vector<uint8_t>& rgba, int& width, int& height)
{
    if (!IsReady())
        return false;
    MakeCurrent();
    FlushRecordedDraws();
    if (mWindowTarget && mShownFrameLost)
    {
        if (!mWarnedLostFrame)
            Report(ELogLevel::Warning, kSource, __LINE__,
                   L"The shown frame was drawn in the window and can not be read back.");
        mWarnedLostFrame = true;
        return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mWindowTarget ? 0u : ResolvedFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t row = static_cast<size_t>(mWidth) * 4;
    // Read into the caller's buffer and flip it in place: a reused buffer costs no allocation.
    rgba.resize(row * mHeight);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    mReadRow.resize(row);
    // GL delivers the bottom row first. Rows are swapped in pairs through one spare row; with an
    // odd height the middle one stays where it is.
    for (int top = 0, bottom = mHeight - 1; top < bottom; ++top, --bottom)
    {
        uint8_t* a = rgba.data() + row * top;
        uint8_t* b = rgba.data() + row * bottom;
        std::memcpy(mReadRow.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, mReadRow.data(), row);
    }
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255; // the back buffer has no alpha (X8R8G8B8)
    width = mWidth;
    height = mHeight;
    BindBackBuffer();
    return true;
}

// Uploads vertices into the shared ring and returns its buffer, with firstVertex counted in
// strides from the start of that buffer.
unsigned CGlDevice::Stream(const void* data, size_t bytes, int stride, int& firstVertex)
{
    // A ring in one buffer: each upload goes after the previous one without waiting for the draws
    // that read it; when full, the buffer gets fresh storage and the ring starts again.
    const size_t step = static_cast<size_t>(std::max(stride, 1));
    glBindBuffer(GL_ARRAY_BUFFER, mStreamVbo);
    // Rounded up to a multiple of the stride, so the start is a whole vertex: a cursor of 100 at
    // stride 24 gives 120, and firstVertex is 5.
    size_t start = (mStreamCursor + step - 1) / step * step;
    if (bytes > mStreamCapacity || start + bytes > mStreamCapacity)
    {
        // At least 1 MiB, and it only grows. New storage under the same name lets the driver keep
        // the old one for draws still under way, and attribute pointers set for this buffer stay
        // valid.
        mStreamCapacity = std::max({bytes, mStreamCapacity, static_cast<size_t>(1024 * 1024)});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mStreamCapacity), nullptr, GL_STREAM_DRAW);
        start = 0;
    }
    // Unsynchronised mapping works because the range lies behind everything written since the
    // storage was made, so no earlier draw reads it. If mapping fails, the data goes in by an
    // ordinary copy.
    void* target =
        glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(start), static_cast<GLsizeiptr>(bytes),
                         GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (target)
    {
        std::memcpy(target, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    else
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(start), static_cast<GLsizeiptr>(bytes), data);
    firstVertex = static_cast<int>(start / step);
    mStreamCursor = start + bytes;
    return mStreamVbo;
}

// For a context whose state is new or unknown: nothing cached here may be taken as still set. No
// attribute base is -1, so SetupAttributes sets its pointers again.
void CGlDevice::ForgetBindings()
{
    mLastDraw.reset();
    mScissor = false; // a new context starts without it; an old one has it cleared by the next frame

    mUnitTexture[0] = mUnitTexture[1] = 0;
    mUnitEpoch = 0;
    mAttribBuffer = 0;
    mAttribBase = -1;
}

// Gathers what ApplyFixedStates and ApplyUniforms depend on into one key, compares it with the
// last draw's and keeps the new one. On a match DrawNow skips both. A new input of either has to
// join the key, or a draw would run with the values of the one before.
bool CGlDevice::SameAsLastDraw(const SVertexLayout& layout)
{
    auto key = std::make_unique<SDrawKey>();
    // The keys are compared byte by byte, so the padding between fields must be zero as well.
    std::memset(static_cast<void*>(key.get()), 0, sizeof(SDrawKey));
    key->states = states;
    key->world = world;
    key->view = pixelSpace ? dvkmath::Mat4f::Identity() : setup2D ? view2D : view;
    key->projection = pixelSpace ? pixelProjection : setup2D ? projection2D : projection;
    key->tex0 = texMatrix[0];
    key->tex1 = texMatrix[1];
    key->material = material;
    key->alphaFactor = alphaFactor;
    key->hasDiffuse = layout.diffuse >= 0;
    key->hasNormal = layout.normal >= 0;
    key->hasTex0 = mBoundTexture[0];
    key->hasTex1 = mBoundTexture[1];
    key->texelExact = mTexelExact;
    key->opaque = mOpaque;
    key->whiteDiffuse = mWhiteDiffuse;
    key->materialTint = mMaterialTint;
    // Unused and disabled lights stay zero in the key, so a change to one does not force the
    // uniforms to be set again.
    for (int i = 0; i < kMaxLightSlots; ++i)
        if (lights[i].used && lights[i].enabled)
        {
            key->lights[i].on = 1;
            key->lights[i].light = lights[i].light;
        }
    const bool same = mLastDraw && std::memcmp(static_cast<const void*>(mLastDraw.get()),
                                               static_cast<const void*>(key.get()), sizeof(SDrawKey)) == 0;
    mLastDraw = std::move(key);
    return same;
}

// Sets depth, culling, blending, the colour mask and the samplers from the Direct3D states. It
// reads mDepthTarget, mOpaque and mTexelExact, which DrawNow must have settled for this draw.
void CGlDevice::ApplyFixedStates()
{
    const auto& rs = states.render;
    if (rs[D3DRS_ZENABLE] != 0 && mDepthTarget) // the colour-only target has no depth to test
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(rs[D3DRS_ZFUNC]));
        glDepthMask(rs[D3DRS_ZWRITEENABLE] != 0 ? GL_TRUE : GL_FALSE);
    }
    else
        glDisable(GL_DEPTH_TEST); // no test and no writes, as in Direct3D 9

    // Clockwise is the front here, so culling clockwise triangles culls GL's front. Other values,
    // counter-clockwise among them, cull the back.
    switch (rs[D3DRS_CULLMODE])
    {
    case D3DCULL_NONE:
        glDisable(GL_CULL_FACE);
        break;
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    default:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    }

    if (rs[D3DRS_ALPHABLENDENABLE] != 0)
    {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
        glBlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
    }
    else
        glDisable(GL_BLEND);
    // The back buffer keeps alpha 1 everywhere (no alpha channel in the device format); an opaque draw
    // writes just that, and a full mask keeps the rasteriser on its quick path.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, mOpaque ? GL_TRUE : GL_FALSE);

    for (int s = 0; s < kStageCount; ++s)
        // Texel for pixel, every filter reads just the texel under the pixel: no filter is cheaper.
        SetSamplerStates(mSamplers[s], states.sampler[s], s == 0 && mTexelExact);
}

// GL puts the minifying and the mipmap filter into one value: linear with a point mipmap filter
// becomes GL_LINEAR_MIPMAP_NEAREST. Filters other than point count as linear. With point set, the
// mipmap state is ignored too.
void CGlDevice::SetSamplerStates(unsigned sampler, const std::array<uint32_t, kSamplerStateCount>& ss,
                                 bool point)
{
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(ss[D3DSAMP_ADDRESSU]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(ss[D3DSAMP_ADDRESSV]));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        point || ss[D3DSAMP_MAGFILTER] == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
    if (point)
    {
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        return;
    }
    const bool pointMin = ss[D3DSAMP_MINFILTER] == D3DTEXF_POINT;
    GLint minFilter = pointMin ? GL_NEAREST : GL_LINEAR;
    if (ss[D3DSAMP_MIPFILTER] == D3DTEXF_POINT)
        minFilter = pointMin ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
    else if (ss[D3DSAMP_MIPFILTER] >= D3DTEXF_LINEAR)
        minFilter = pointMin ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
}

// Prefers a program built for just these states and falls back to the general one, which reads the
// states from uniforms. mActiveUniforms always belongs to the program chosen, so ApplyUniforms has
// to run after this.
void CGlDevice::UseProgramForStates()
{
    mActiveProgram = mProgram;
    mActiveUniforms = &mUniforms;
    mActiveSummed = false;
    auto key = mSpecialise ? SpecialisedKey(states, mBoundTexture[0], mBoundTexture[1], mWhiteDiffuse)
                           : std::nullopt;
    // For summed passes the key also holds stage 1 of each added pass. A pass whose own key cannot
    // be made leaves its slot as it was.
    if (key && mAddedCount > 0)
    {
        key->passes = 1 + mAddedCount;
        key->textureOnly = 0;
        for (int p = 0; p < mAddedCount; ++p)
            if (const auto pass =
                    SpecialisedKey(mAddedPasses[p]->in.states, mBoundTexture[0], mAddedBound[p]))
                key->passStage[p] = pass->stage[1];
    }
    if (key)
    {
        // Programs are built once per key. A failed build stays in the map with id 0, so it is not
        // tried again at each draw, and the general program serves instead.
        auto [it, added] = mSpecialised.try_emplace(*key);
        if (added)
            it->second.id = BuildSpecialisedProgram(*key, it->second.uniforms);
        if (it->second.id)
        {
            mActiveProgram = it->second.id;
            mActiveUniforms = &it->second.uniforms;
            mActiveSummed = key->passes > 1;
        }
    }
    glUseProgram(mActiveProgram);
}

// Hands over matrices, stage states, material and lights to the active program, which must be in
// use. The matrices go without transposing: their rows arrive as GL's columns, which turns the
// row-vector form into the column-vector one.
void CGlDevice::ApplyUniforms(const SVertexLayout& layout)
{
    const auto& u = *mActiveUniforms;
    const auto& rs = states.render;
    const dvkmath::Mat4f& v = pixelSpace ? dvkmath::Mat4f::Identity() : setup2D ? view2D : view;
    const dvkmath::Mat4f& p = pixelSpace ? pixelProjection : setup2D ? projection2D : projection;
    const dvkmath::Mat4f identity = dvkmath::Mat4f::Identity();
    glUniformMatrix4fv(u.world, 1, GL_FALSE, &world.m[0][0]);
    glUniformMatrix4fv(u.view, 1, GL_FALSE, pixelSpace ? &identity.m[0][0] : &v.m[0][0]);
    glUniformMatrix4fv(u.proj, 1, GL_FALSE, &p.m[0][0]);
    glUniformMatrix4fv(u.texMatrix, kStageCount, GL_FALSE, &texMatrix[0].m[0][0]);
    GLint texFlags[kStageCount], texIndex[kStageCount], colorOp[kStageCount], colorArg1[kStageCount],
        colorArg2[kStageCount], alphaOp[kStageCount], alphaArg1[kStageCount], alphaArg2[kStageCount],
        hasTex[kStageCount];
    for (int s = 0; s < kStageCount; ++s)
    {
        const auto& st = states.stage[s];
        // Only the low byte, which holds the number of coordinates; the flag bits above it are
        // dropped.
        texFlags[s] = static_cast<GLint>(st[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF);
        texIndex[s] = static_cast<GLint>(st[D3DTSS_TEXCOORDINDEX]);
        colorOp[s] = static_cast<GLint>(st[D3DTSS_COLOROP]);
        colorArg1[s] = static_cast<GLint>(st[D3DTSS_COLORARG1]);
        colorArg2[s] = static_cast<GLint>(st[D3DTSS_COLORARG2]);
        alphaOp[s] = static_cast<GLint>(st[D3DTSS_ALPHAOP]);
        alphaArg1[s] = static_cast<GLint>(st[D3DTSS_ALPHAARG1]);
        alphaArg2[s] = static_cast<GLint>(st[D3DTSS_ALPHAARG2]);
        hasTex[s] = mBoundTexture[s] ? 1 : 0;
    }
    glUniform1iv(u.texFlags, kStageCount, texFlags);
    glUniform1iv(u.texIndex, kStageCount, texIndex);
    glUniform1iv(u.colorOp, kStageCount, colorOp);
    glUniform1iv(u.colorArg1, kStageCount, colorArg1);
    glUniform1iv(u.colorArg2, kStageCount, colorArg2);
    glUniform1iv(u.alphaOp, kStageCount, alphaOp);
    glUniform1iv(u.alphaArg1, kStageCount, alphaArg1);
    glUniform1iv(u.alphaArg2, kStageCount, alphaArg2);
    glUniform1iv(u.hasTex, kStageCount, hasTex);
    glUniform1i(u.clipFix, mClipFix ? 1 : 0);
    glUniform1i(u.lighting, rs[D3DRS_LIGHTING] != 0 ? 1 : 0);
    glUniform1i(u.hasDiffuse, layout.diffuse >= 0 ? 1 : 0);
    glUniform1i(u.hasNormal, layout.normal >= 0 ? 1 : 0);
    glUniform1i(u.colorVertex, rs[D3DRS_COLORVERTEX] != 0 ? 1 : 0);
    glUniform1i(u.materialTint, mMaterialTint ? 1 : 0);
    glUniform1i(u.diffuseSource, static_cast<GLint>(rs[D3DRS_DIFFUSEMATERIALSOURCE]));
    glUniform1i(u.ambientSource, static_cast<GLint>(rs[D3DRS_AMBIENTMATERIALSOURCE]));
    glUniform1i(u.emissiveSource, static_cast<GLint>(rs[D3DRS_EMISSIVEMATERIALSOURCE]));
    SetColor(u.globalAmbient, FromArgb(rs[D3DRS_AMBIENT]));
    SetColor(u.matDiffuse, material.Diffuse);
    SetColor(u.matAmbient, material.Ambient);
    SetColor(u.matEmissive, material.Emissive);
    glUniform1f(u.alphaFactor, alphaFactor);
    SetColor(u.tfactor, FromArgb(rs[D3DRS_TEXTUREFACTOR]));
    glUniform1i(u.alphaTest, rs[D3DRS_ALPHATESTENABLE] != 0 ? 1 : 0);
    glUniform1i(u.alphaFunc, static_cast<GLint>(rs[D3DRS_ALPHAFUNC]));
    glUniform1f(u.alphaRef, static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF));

    // The first enabled lights, at most kMaxLights.
    GLfloat pos[kMaxLights][4] = {}, dir[kMaxLights][4] = {}, dif[kMaxLights][4] = {},
            amb[kMaxLights][4] = {}, att[kMaxLights][4] = {};
    int count = 0;
    if (rs[D3DRS_LIGHTING] != 0)
        for (const auto& slot : lights)
        {
            if (!slot.used || !slot.enabled)
                continue;
            // Lights beyond the shader's limit are left out in slot order, with one warning for
            // the life of the device.
            if (count == kMaxLights)
            {
                if (!mWarnedLights)
                    Report(ELogLevel::Warning, kSource, __LINE__,
                           L"More than %d lights enabled; the rest are ignored.", kMaxLights);
                mWarnedLights = true;
                break;
            }
            const D3DLIGHT9& l = slot.light;
            // The type travels in the fourth component of the position, as the range does in that
            // of the attenuation.
            const float type = l.Type == D3DLIGHT_DIRECTIONAL ? 3.0f : static_cast<float>(l.Type);
            const GLfloat p4[4] = {l.Position.x, l.Position.y, l.Position.z, type};
            const GLfloat d4[4] = {l.Direction.x, l.Direction.y, l.Direction.z, 0.0f};
            const GLfloat f4[4] = {l.Diffuse.r, l.Diffuse.g, l.Diffuse.b, l.Diffuse.a};
            const GLfloat a4[4] = {l.Ambient.r, l.Ambient.g, l.Ambient.b, l.Ambient.a};
            const GLfloat t4[4] = {l.Attenuation0, l.Attenuation1, l.Attenuation2, l.Range};
            std::memcpy(pos[count], p4, sizeof p4);
            std::memcpy(dir[count], d4, sizeof d4);
            std::memcpy(dif[count], f4, sizeof f4);
            std::memcpy(amb[count], a4, sizeof a4);
            std::memcpy(att[count], t4, sizeof t4);
            ++count;
        }
    glUniform1i(u.lightCount, count);
    glUniform4fv(u.lightPos, kMaxLights, &pos[0][0]);
    glUniform4fv(u.lightDir, kMaxLights, &dir[0][0]);
    glUniform4fv(u.lightDiffuse, kMaxLights, &dif[0][0]);
    glUniform4fv(u.lightAmbient, kMaxLights, &amb[0][0]);
    glUniform4fv(u.lightAtt, kMaxLights, &att[0][0]);
}

// Binds the two stage textures and notes for each whether there is one and whether it is opaque,
// plus the size of the first. IsTexelExact, IsOpaqueDraw and the cutting of clear texels read
// these notes, so this runs before them.
void CGlDevice::BindTextures()
{
    if (mUnitEpoch != BindingEpoch())
    {
        // Something outside the draws changed the units or the names: bind everything again.
        mUnitTexture[0] = mUnitTexture[1] = ~0u;
        mAttribBuffer = 0;
        mAttribBase = -1;
        for (int s = 0; s < kStageCount; ++s)
            glBindSampler(s, mSamplers[s]);
    }
    for (int s = 0; s < kStageCount; ++s)
    {
        unsigned id = 0;
        if (auto* record = textures[s].GetRecord())
        {
            glActiveTexture(GL_TEXTURE0 + s);
            id = record->Ensure();
            if (id != 0 && states.sampler[s][D3DSAMP_MIPFILTER] != D3DTEXF_NONE)
                record->EnsureMipmaps();
            if (s == 0)
            {
                mTextureWidth = record->width;
                mTextureHeight = record->height;
            }
        }
        mBoundTexture[s] = id != 0;
        mTextureOpaque[s] = id != 0 && textures[s].GetRecord()->opaque;
        if (mUnitTexture[s] != id)
        {
            glActiveTexture(GL_TEXTURE0 + s);
            glBindTexture(GL_TEXTURE_2D, id);
            mUnitTexture[s] = id;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    mUnitEpoch = BindingEpoch();
}

// The pointers are kept in mVao, so nothing needs setting while buffer, vertex format, stride and
// base stay the same. The VAO must be bound.
void CGlDevice::SetupAttributes(const SVertexLayout& layout, unsigned vbo, intptr_t base)
{
    if (vbo == mAttribBuffer && layout.fvf == mAttribFvf && layout.stride == mAttribStride &&
        base == mAttribBase)
        return;
    mAttribBuffer = vbo;
    mAttribFvf = layout.fvf;
    mAttribStride = layout.stride;
    mAttribBase = base;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    auto pointer = [&](GLuint index, int offset, GLint size, GLenum type, GLboolean normalized)
    {
        // A negative offset marks a component the vertex format does not have.
        if (offset < 0)
        {
            glDisableVertexAttribArray(index);
            return;
        }
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalized, layout.stride,
                              reinterpret_cast<const void*>(base + offset));
    };
    pointer(kAttrPosition, layout.position, 3, GL_FLOAT, GL_FALSE);
    pointer(kAttrNormal, layout.normal, 3, GL_FLOAT, GL_FALSE);
    // ARGB colours are B, G, R, A bytes in memory.
    pointer(kAttrDiffuse, layout.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    pointer(kAttrTex0, layout.tex0, 2, GL_FLOAT, GL_FALSE);
    pointer(kAttrTex1, layout.tex1, 2, GL_FLOAT, GL_FALSE);
    // With the array off, the shader reads this constant: white for the colour, zero for the
    // second coordinates.
    if (layout.diffuse < 0)
        glVertexAttrib4f(kAttrDiffuse, 1, 1, 1, 1);
    if (layout.tex1 < 0)
        glVertexAttrib2f(kAttrTex1, 0, 0);
}

// Works out on the CPU where the vertices of a small draw land, in pixels from the lower left
// corner, together with their first texture coordinates. False if that cannot be told simply: no
// vertex memory, too many vertices, lines or points, altered coordinates or perspective.
bool CGlDevice::FlatCorners(const SVertexLayout& layout, const uint8_t* memory, int primitiveType,
                            int vertexCount, const uint32_t* indices, int indexCount,
                            SFlatCorners& corners) const
{
    const int count = indices ? indexCount : vertexCount;
    if (!memory || layout.tex0 < 0 || count < 3 || count > SFlatCorners::kMaxVertices)
        return false;
    // Never read past a vertex whose stride cuts the position or coordinates short.
    const int positionEnd = layout.position + static_cast<int>(3 * sizeof(float));
    const int tex0End = layout.tex0 + static_cast<int>(2 * sizeof(float));
    if (positionEnd > layout.stride || tex0End > layout.stride)
        return false;
    if (primitiveType != D3DPT_TRIANGLELIST && primitiveType != D3DPT_TRIANGLESTRIP &&
        primitiveType != D3DPT_TRIANGLEFAN)
        return false;
    // Only coordinate set 0 without a transform is accepted, since the coordinates are taken
    // straight from the vertex.
    const auto& stage = states.stage[0];
    if (stage[D3DTSS_TEXCOORDINDEX] != 0 || (stage[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF) != 0)
        return false;
    const dvkmath::Mat4f& v = pixelSpace ? dvkmath::Mat4f::Identity() : setup2D ? view2D : view;
    const dvkmath::Mat4f& p = pixelSpace ? pixelProjection : setup2D ? projection2D : projection;
    // Row vectors go through world, view and projection in this order. The translation is in
    // elements 12 to 15; z is not worked out because no caller asks for it.
    const dvkmath::Mat4f toClip = world * v * p;
    const float* r = &toClip.m[0][0];
    float firstW = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const int index = indices ? static_cast<int>(indices[i]) : i;
        const uint8_t* vertex = memory + static_cast<size_t>(index) * static_cast<size_t>(layout.stride);
        float position[3];
        std::memcpy(position, vertex + layout.position, sizeof position);
        std::memcpy(corners.uv[i].data(), vertex + layout.tex0, 2 * sizeof(float));
        const float x = position[0] * r[0] + position[1] * r[4] + position[2] * r[8] + r[12];
        const float y = position[0] * r[1] + position[1] * r[5] + position[2] * r[9] + r[13];
        const float w = position[0] * r[3] + position[1] * r[7] + position[2] * r[11] + r[15];
        if (i == 0)
            firstW = w;
        // An equal w at all vertices means that position and coordinates change evenly across the
        // quad.
        if (w <= 0.0f || std::fabs(w - firstW) > 1e-6f * std::fabs(firstW))
            return false; // in perspective, or behind the eye
        // From -1..1 to pixels: at width 800, x/w 0 gives 400 and x/w 0.5 gives 600.
        corners.pixel[i] = {(x / w + 1.0f) * 0.5f * static_cast<float>(mWidth),
                            (y / w + 1.0f) * 0.5f * static_cast<float>(mHeight)};
    }
    corners.count = count;
    return true;
}

// True if each pixel centre falls on a texel centre, so filtering could not change the result. A
// texture 256 wide drawn from pixel 100 to 356 differs by -100 at both ends, a whole number, and
// is exact. Drawn from 100.5 it differs by -100.5 and is not.
bool CGlDevice::IsTexelExact(const SVertexLayout& layout, const uint8_t* memory, int primitiveType,
                             int vertexCount, const uint32_t* indices, int indexCount) const
{
    // Quads only: the full-screen layers and the panels of 2D screens, checked in a few multiplications.
    // A multisampled back buffer keeps the filter (its pixels are not checked here).
    SFlatCorners corners;
    if (!mBoundTexture[0] || mTextureWidth <= 0 || mTextureHeight <= 0 || mSamples > 0 ||
        !FlatCorners(layout, memory, primitiveType, vertexCount, indices, indexCount, corners))
        return false;
    // Every vertex must sit on one map from pixels to texels of scale +-1 per axis, no turn, whose
    // offset is whole: then each pixel centre samples a texel centre exactly.
    constexpr float kTolerance = 1.0f / 512.0f; // well inside the filters' sub-texel steps
    std::array<std::array<bool, 2>, 2> fits{{{true, true}, {true, true}}}; // [axis][sign +, -]
    std::array<std::array<float, 2>, 2> offset{};
    for (int i = 0; i < corners.count; ++i)
    {
        const auto& pixel = corners.pixel[i];
        const float texel[2] = {corners.uv[i][0] * static_cast<float>(mTextureWidth),
                                corners.uv[i][1] * static_cast<float>(mTextureHeight)};
        for (int axis = 0; axis < 2; ++axis)
            for (int sign = 0; sign < 2; ++sign)
            {
                // For the plain direction this is texel minus pixel, for the mirrored one their
                // sum; it has to be the same at all vertices. Mirrored, texels 256 to 0 over
                // pixels 100 to 356 give 356 at both ends.
                const float d = texel[axis] - (sign == 0 ? pixel[axis] : -pixel[axis]);
                if (i == 0)
                    offset[axis][sign] = d;
                else if (std::fabs(d - offset[axis][sign]) > kTolerance)
                    fits[axis][sign] = false;
            }
    }
    for (int axis = 0; axis < 2; ++axis)
    {
        bool any = false;
        for (int sign = 0; sign < 2; ++sign)
        {
            const float o = offset[axis][sign];
            any = any || (fits[axis][sign] && std::fabs(o - std::round(o)) <= kTolerance);
        }
        if (!any)
            return false;
    }
    return true;
}

namespace
{
// The alpha test on 8-bit values, used to foretell what it does to a known alpha. An unlisted
// function passes.
bool AlphaTestPasses(uint32_t func, uint32_t ref, uint32_t alpha)
{
    switch (func)
    {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return alpha < ref;
    case D3DCMP_EQUAL:
        return alpha == ref;
    case D3DCMP_LESSEQUAL:
        return alpha <= ref;
    case D3DCMP_GREATER:
        return alpha > ref;
    case D3DCMP_NOTEQUAL:
        return alpha != ref;
    case D3DCMP_GREATEREQUAL:
        return alpha >= ref;
    default:
        return true;
    }
}
} // namespace

// Tells whether each vertex colour has the bits of the mask all set: 0xFF000000 asks for full
// alpha, 0xFFFFFFFF for white. False may also mean not looked at, as for lists over 64 vertices;
// the caller then just keeps the slower way.
bool CGlDevice::VertexColoursAre(const SVertexLayout& layout, const uint8_t* memory, int vertexCount,
                                 const uint32_t* indices, int indexCount, uint32_t mask)
{
    if (layout.diffuse < 0)
        return true;                 // none given: white
    constexpr int kMaxVertices = 64; // quads and small strips; longer lists are not worth the scan
    const int count = indices ? indexCount : vertexCount;
    if (!memory || count <= 0 || count > kMaxVertices ||
        layout.diffuse + static_cast<int>(sizeof(uint32_t)) > layout.stride)
        return false;
    for (int i = 0; i < count; ++i)
    {
        const size_t index = indices ? indices[i] : static_cast<size_t>(i);
        uint32_t argb = 0;
        std::memcpy(&argb, memory + index * static_cast<size_t>(layout.stride) + layout.diffuse, sizeof argb);
        if ((argb & mask) != mask)
            return false;
    }
    return true;
}

// Whether multiplying by the material's diffuse colour leaves the masked channels at full value.
// If the mask holds alpha bits only, the colour channels do not matter.
bool CGlDevice::TintKeeps(uint32_t mask) const
{
    if (!mMaterialTint)
        return true;
    const D3DCOLORVALUE& d = material.Diffuse;
    const bool alpha = d.a >= 1.0f;
    const bool colour = d.r >= 1.0f && d.g >= 1.0f && d.b >= 1.0f;
    return (mask & 0xFF000000u) == mask ? alpha : alpha && colour;
}

// Proves that every pixel has alpha 1 by following stage 0's alpha operation. False means only not
// proved: with lighting, fog, an alpha factor below 1 or an operation not listed here the draw
// keeps its blending.
bool CGlDevice::IsOpaqueDraw(const SVertexLayout& layout, const uint8_t* memory, int vertexCount,
                             const uint32_t* indices, int indexCount) const
{
    const auto& rs = states.render;
    if (rs[D3DRS_LIGHTING] != 0 || rs[D3DRS_FOGENABLE] != 0 || alphaFactor < 1.0f)
        return false;
    const bool vertexSolid = TintKeeps(0xFF000000u) &&
                             VertexColoursAre(layout, memory, vertexCount, indices, indexCount, 0xFF000000u);
    // Whether one argument of the alpha operation is 1 over the whole draw.
    const auto solidArg = [&](uint32_t arg)
    {
        if ((arg & 0x10) != 0) // the complement of a solid alpha is clear
            return false;
        switch (arg & 0xF)
        {
        case D3DTA_DIFFUSE:
        case D3DTA_CURRENT: // stage 0's current colour is the diffuse one
            return vertexSolid;
        case D3DTA_TEXTURE:
            // A border colour is clear; without a texture the stage reads white.
            return !mBoundTexture[0] || (mTextureOpaque[0] && states.sampler[0][D3DSAMP_ADDRESSU] != 4 &&
                                         states.sampler[0][D3DSAMP_ADDRESSV] != 4);
        default:
            return (rs[D3DRS_TEXTUREFACTOR] >> 24) == 0xFF;
        }
    };
    const auto& st0 = states.stage[0];
    bool solid = false;
    // A disabled stage passes the vertex colour on. A selection needs just the chosen argument
    // solid, a product both, as 1 times 1 is 1.
    if (st0[D3DTSS_COLOROP] == D3DTOP_DISABLE || st0[D3DTSS_ALPHAOP] == D3DTOP_DISABLE)
        solid = vertexSolid;
    else if (st0[D3DTSS_ALPHAOP] == D3DTOP_SELECTARG1)
        solid = solidArg(st0[D3DTSS_ALPHAARG1]);
    else if (st0[D3DTSS_ALPHAOP] == D3DTOP_SELECTARG2)
        solid = solidArg(st0[D3DTSS_ALPHAARG2]);
    else if (st0[D3DTSS_ALPHAOP] == D3DTOP_MODULATE)
        solid = solidArg(st0[D3DTSS_ALPHAARG1]) && solidArg(st0[D3DTSS_ALPHAARG2]);
    // A second stage that works on alpha is not followed.
    const auto& st1 = states.stage[1];
    if (st0[D3DTSS_COLOROP] != D3DTOP_DISABLE && st1[D3DTSS_COLOROP] != D3DTOP_DISABLE &&
        st1[D3DTSS_ALPHAOP] != D3DTOP_DISABLE)
        return false;
    return solid;
}

// Both tests are needed: the recorded bounds must span the frame, and the draw must be proved to
// overwrite every pixel of it.
bool CGlDevice::PaintsWholeFrame(const SRecordedDraw& draw)
{
    const CDamageBoxes::SBox whole{0, 0, mWidth, mHeight};
    CDamageBoxes::SBox box{};
    return draw.bounds == whole && PaintedBox(draw, box) && box == whole;
}

// Finds the pixels a recorded draw surely overwrites, whatever was under them: an opaque,
// untested, unculled rectangle parallel to the axes. It loads the draw's inputs and notes into the
// device to do so, so they are no longer those of the previous draw afterwards.
bool CGlDevice::PaintedBox(const SRecordedDraw& draw, CDamageBoxes::SBox& box)
{
    const SDrawInputs& in = draw.in;
    const auto& rs = in.states.render;
    const int count = in.indexCount > 0 ? in.indexCount : in.vertexCount;
    // Four vertices must be a strip or a fan, six a triangle list; the comparison of the two
    // conditions turns away the other pairings. Depth tests and culling could leave pixels out, so
    // both must be off.
    if ((count != 4 && count != 6) || (count == 4) == (in.primitiveType == D3DPT_TRIANGLELIST) ||
        rs[D3DRS_ZENABLE] != 0 || rs[D3DRS_CULLMODE] != D3DCULL_NONE)
        return false;
    ApplyInputs(draw);
    const uint32_t* indices = in.indexCount > 0 ? draw.indices.data() : nullptr;
    SFlatCorners corners;
    if (!FlatCorners(in.layout, draw.vertices.data(), in.primitiveType, in.vertexCount, indices,
                     in.indexCount, corners))
        return false;
    // Opaque as the draw itself decides it: source-over blending (or none) of pixels of alpha 1.
    mMaterialTint = meshDraw || in.layout.diffuse < 0;
    for (int s = 0; s < kStageCount; ++s)
    {
        const STextureRecord* record = textures[s].GetRecord();
        mBoundTexture[s] = in.texture[s] != 0;
        mTextureOpaque[s] = mBoundTexture[s] && record && record->opaque;
    }
    const bool sourceOver =
        rs[D3DRS_ALPHABLENDENABLE] == 0 ||
        (rs[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA && rs[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA &&
         BlendEquation(rs[D3DRS_BLENDOP]) == GL_FUNC_ADD);
    if (!sourceOver ||
        (rs[D3DRS_ALPHATESTENABLE] != 0 &&
         !AlphaTestPasses(rs[D3DRS_ALPHAFUNC], rs[D3DRS_ALPHAREF] & 0xFF, 255)) ||
        !IsOpaqueDraw(in.layout, draw.vertices.data(), in.vertexCount, indices, in.indexCount))
        return false;
    // A rectangle, each corner one of its four (0 to 3: right, top), in two triangles that share its
    // diagonal; it paints the pixels whose centres lie inside it.
    float low[2] = {corners.pixel[0][0], corners.pixel[0][1]}, high[2] = {low[0], low[1]};
    for (int i = 1; i < count; ++i)
        for (int axis = 0; axis < 2; ++axis)
        {
            low[axis] = std::min(low[axis], corners.pixel[i][axis]);
            high[axis] = std::max(high[axis], corners.pixel[i][axis]);
        }
    const int size[2] = {mWidth, mHeight};
    for (int axis = 0; axis < 2; ++axis)
    {
        // First pixel and end of the centres strictly inside. Edges at 10.2 and 20.5 give 10
        // (centre 10.5) and end 20, so the last is pixel 19. A centre right on an edge is left
        // out, as the neighbouring shape may own it.
        const float first = std::floor(low[axis] - 0.5f) + 1.0f, end = std::ceil(high[axis] - 0.5f);
        box[axis] = static_cast<int>(std::clamp(first, 0.0f, static_cast<float>(size[axis])));
        box[axis + 2] = static_cast<int>(std::clamp(end, 0.0f, static_cast<float>(size[axis])));
    }
    if (box[0] >= box[2] || box[1] >= box[3])
        return false;
    constexpr float kTolerance = 1.0f / 256.0f;
    std::array<int, SFlatCorners::kMaxVertices> corner{};
    for (int i = 0; i < count; ++i)
    {
        // Bit 0 stands for the right edge, bit 1 for the top, so the upper right corner is 3. A
        // vertex off both edges of an axis means it is no upright rectangle.
        int id = 0;
        for (int axis = 0; axis < 2; ++axis)
        {
            const float p = corners.pixel[i][axis];
            if (std::fabs(p - high[axis]) <= kTolerance)
                id |= 1 << axis;
            else if (std::fabs(p - low[axis]) > kTolerance)
                return false;
        }
        corner[i] = id;
    }
    static constexpr int kStrip[2][3] = {{0, 1, 2}, {1, 2, 3}}, kFan[2][3] = {{0, 1, 2}, {0, 2, 3}},
                         kList[2][3] = {{0, 1, 2}, {3, 4, 5}};
    const auto& triangles = in.primitiveType == D3DPT_TRIANGLESTRIP ? kStrip
                            : in.primitiveType == D3DPT_TRIANGLEFAN ? kFan
                                                                    : kList;
    // Each triangle has to use three different corners, and the corners left out must be opposite
    // ones, 0 and 3 or 1 and 2, whose numbers sum to 3. A strip over corners 0, 1, 2, 3 leaves out
    // 3 and then 0.
    int missing[2] = {};
    for (int t = 0; t < 2; ++t)
    {
        int seen = 0;
        for (int v : triangles[t])
            seen |= 1 << corner[v];
        if (__builtin_popcount(seen) != 3)
            return false;
        missing[t] = __builtin_ctz(~seen & 0xF);
    }
    return missing[0] + missing[1] == 3; // opposite corners: the triangles share the diagonal between
}

// Whether the alpha test can be switched off without a visible difference. GREATER with reference
// 0 qualifies: 0 fails, 1 and 255 pass. With reference 8, alpha 1 fails and the test stays. It
// also stays if depth is written, since a cut pixel leaves the depth alone.
bool CGlDevice::AlphaTestChangesNothing(const uint32_t* rs)
{
    if (rs[D3DRS_ALPHATESTENABLE] == 0 || (rs[D3DRS_ZENABLE] != 0 && rs[D3DRS_ZWRITEENABLE] != 0))
        return false;
    // The test must cut alpha 0 alone: what it cuts then rounds to alpha 0, below half a step. (For
    // every comparison, passing 1 and 255 but not 0 means passing all of 1..255.)
    const uint32_t func = rs[D3DRS_ALPHAFUNC], ref = rs[D3DRS_ALPHAREF] & 0xFF;
    if (AlphaTestPasses(func, ref, 0) || !AlphaTestPasses(func, ref, 1) || !AlphaTestPasses(func, ref, 255))
        return false;
    // Weighted by its alpha, such a pixel moves the colour under it by less than half a step, which
    // the 8-bit back buffer rounds away.
    return rs[D3DRS_ALPHABLENDENABLE] != 0 && rs[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA &&
           (rs[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA || rs[D3DRS_DESTBLEND] == D3DBLEND_ONE) &&
           BlendEquation(rs[D3DRS_BLENDOP]) == GL_FUNC_ADD;
}

// Whether the clear texels of stage 0 may be skipped altogether: the texel's alpha must reach the
// pixel, and a pixel of alpha 0 must leave no trace.
bool CGlDevice::ClearPixelsChangeNothing() const
{
    const auto& rs = states.render;
    const auto& st0 = states.stage[0];
    const auto& st1 = states.stage[1];
    // A texel of alpha 0 gives a pixel of alpha 0.
    const uint32_t op = st0[D3DTSS_ALPHAOP];
    const bool texelAlpha = st0[D3DTSS_COLOROP] != D3DTOP_DISABLE &&
                            ((op == D3DTOP_MODULATE && (st0[D3DTSS_ALPHAARG1] == D3DTA_TEXTURE ||
                                                        st0[D3DTSS_ALPHAARG2] == D3DTA_TEXTURE)) ||
                             (op == D3DTOP_SELECTARG1 && st0[D3DTSS_ALPHAARG1] == D3DTA_TEXTURE) ||
                             (op == D3DTOP_SELECTARG2 && st0[D3DTSS_ALPHAARG2] == D3DTA_TEXTURE)) &&
                            (st1[D3DTSS_COLOROP] == D3DTOP_DISABLE || st1[D3DTSS_ALPHAOP] == D3DTOP_DISABLE);
    if (!texelAlpha)
        return false;
    // A pixel cut by the alpha test writes neither colour nor depth.
    if (rs[D3DRS_ALPHATESTENABLE] != 0 && !AlphaTestPasses(rs[D3DRS_ALPHAFUNC], rs[D3DRS_ALPHAREF] & 0xFF, 0))
        return true;
    const bool blendsAway =
        rs[D3DRS_ALPHABLENDENABLE] != 0 && rs[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA &&
        (rs[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA || rs[D3DRS_DESTBLEND] == D3DBLEND_ONE) &&
        BlendEquation(rs[D3DRS_BLENDOP]) == GL_FUNC_ADD;
    // Blended away is enough only if no depth is written, because a clear pixel would still write
    // its depth.
    return blendsAway && (rs[D3DRS_ZENABLE] == 0 || rs[D3DRS_ZWRITEENABLE] == 0);
}

// Finds the parts of a quad that can show, so that its clear texels are not rasterised. Returns -1
// to draw it whole, 0 if nothing of it can show, or the number of boxes filled, each x, y, width,
// height in window pixels.
int CGlDevice::ClearTexelCutBoxes(const SVertexLayout& layout, const uint8_t* memory, int primitiveType,
                                  int vertexCount, const uint32_t* indices, int indexCount,
                                  SBoxes& boxes) const
{
    const STextureRecord* record = textures[0].GetRecord();
    if (!mBoundTexture[0] || !record || record->cover.empty())
        return -1;
    const auto& sampler = states.sampler[0];
    // A smaller mipmap level mixes neighbouring texels, so a texel that is clear in the full
    // picture says nothing about it. A border brings in a colour from outside the texture.
    if (sampler[D3DSAMP_MIPFILTER] != D3DTEXF_NONE || sampler[D3DSAMP_ADDRESSU] == 4 ||
        sampler[D3DSAMP_ADDRESSV] == 4 || !ClearPixelsChangeNothing())
        return -1;

    // Pixels (GL window coordinates) and texels of the corners; the quad must map one to the other
    // axis by axis (no turn, no perspective).
    SFlatCorners corners;
    if (!FlatCorners(layout, memory, primitiveType, vertexCount, indices, indexCount, corners))
        return -1;
    const int count = corners.count;
    const auto& pixel = corners.pixel;
    std::array<std::array<float, 2>, SFlatCorners::kMaxVertices> texel{};
    for (int i = 0; i < count; ++i)
        texel[i] = {corners.uv[i][0] * static_cast<float>(record->width),
                    corners.uv[i][1] * static_cast<float>(record->height)};
    const int size[2] = {mWidth, mHeight};
    const int textureSize[2] = {record->width, record->height};
    const uint32_t address[2] = {sampler[D3DSAMP_ADDRESSU], sampler[D3DSAMP_ADDRESSV]};
    float scale[2], offset[2], quadLow[2], quadHigh[2];
    int texelLow[2], texelHigh[2];
    bool wraps[2] = {};
    for (int axis = 0; axis < 2; ++axis)
    {
        // The vertex farthest from the first gives the most exact slope. Pixels 100 to 300 over
        // texels 0 to 100 make scale 0.5 and offset -50, so pixel 200 reads texel 50.
        int far = 0;
        for (int i = 1; i < count; ++i)
            if (std::fabs(pixel[i][axis] - pixel[0][axis]) > std::fabs(pixel[far][axis] - pixel[0][axis]))
                far = i;
        const float span = pixel[far][axis] - pixel[0][axis];
        if (std::fabs(span) < 1.0f)
            return -1;
        scale[axis] = (texel[far][axis] - texel[0][axis]) / span;
        offset[axis] = texel[0][axis] - scale[axis] * pixel[0][axis];
        quadLow[axis] = static_cast<float>(size[axis]);
        quadHigh[axis] = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            // A turned or skewed quad fails here, as one of its vertices does not lie on the line
            // found for the axis.
            if (std::fabs(scale[axis] * pixel[i][axis] + offset[axis] - texel[i][axis]) > 0.01f)
                return -1;
            quadLow[axis] = std::min(quadLow[axis], pixel[i][axis]);
            quadHigh[axis] = std::max(quadHigh[axis], pixel[i][axis]);
        }
        if (scale[axis] == 0.0f)
            return -1;
        quadLow[axis] = std::max(quadLow[axis], 0.0f);
        quadHigh[axis] = std::min(quadHigh[axis], static_cast<float>(size[axis]));
        if (quadLow[axis] >= quadHigh[axis])
            return -1; // off the screen: nothing is drawn anyway
        // The texels the visible part of the quad samples, one more on each side for the filter; a
        // wrapping address that runs past an edge brings texels of the far edge in: that axis is not cut.
        const float a = scale[axis] * quadLow[axis] + offset[axis];
        const float b = scale[axis] * quadHigh[axis] + offset[axis];
        // (A quad drawn texel for pixel reads just the texel under each pixel.)
        const int margin = mTexelExact ? 0 : 1;
        texelLow[axis] = static_cast<int>(std::floor(std::min(a, b))) - margin;
        texelHigh[axis] = static_cast<int>(std::ceil(std::max(a, b))) - 1 + margin;
        const bool clamps = address[axis] == D3DTADDRESS_CLAMP;
        // Clamping only repeats the edge texel, so it never counts as wrapping.
        wraps[axis] = !clamps && (texelLow[axis] < 0 || texelHigh[axis] >= textureSize[axis]);
        if (wraps[axis])
        {
            texelLow[axis] = 0;
            texelHigh[axis] = textureSize[axis] - 1;
        }
    }
    std::array<STextureRecord::STexelBox, STextureRecord::kMaxRuns> runs{};
    const int runCount = record->CoveredRuns(texelLow[0], texelLow[1], texelHigh[0], texelHigh[1], runs);
    // Back to pixels: the covered texels and their filter neighbours, a pixel more for rounding; the
    // boxes of neighbouring runs are made to meet rather than overlap, so no pixel is drawn twice.
    float area = 0.0f;
    int boxCount = 0;
    for (int i = 0; i < runCount; ++i)
    {
        const int texLow[2] = {runs[i].x0, runs[i].y0}, texHigh[2] = {runs[i].x1, runs[i].y1};
        int low[2], high[2];
        for (int axis = 0; axis < 2; ++axis)
        {
            const int margin = mTexelExact ? 0 : 1;
            // With scale 0.5 and offset -50, texels 20 to 39 and a margin of 1 give 138 and 182,
            // widened to pixels 137 to 183. The minimum and maximum also cover a mirrored quad,
            // whose scale is negative.
            const float a = (static_cast<float>(texLow[axis] - margin) - offset[axis]) / scale[axis];
            const float b = (static_cast<float>(texHigh[axis] + 1 + margin) - offset[axis]) / scale[axis];
            low[axis] = static_cast<int>(std::floor(quadLow[axis]));
            high[axis] = static_cast<int>(std::ceil(quadHigh[axis]));
            if (wraps[axis])
                continue;
            low[axis] = std::max(static_cast<int>(std::floor(std::min(a, b))) - 1, low[axis]);
            high[axis] = std::min(static_cast<int>(std::ceil(std::max(a, b))) + 1, high[axis]);
        }
        // This run lies outside the visible part of the quad.
        if (low[0] >= high[0] || low[1] >= high[1])
            continue;
        auto& box = boxes[boxCount];
        box = {low[0], low[1], high[0] - low[0], high[1] - low[1]};
        if (boxCount > 0)
        {
            // Runs go left to right in texels, which is either way in pixels.
            auto& previous = boxes[boxCount - 1];
            if (scale[0] > 0.0f && previous[0] + previous[2] > box[0])
            {
                // Merge the two: they overlap.
                const int right = box[0] + box[2];
                const int top = std::min(previous[1], box[1]);
                const int bottom = std::max(previous[1] + previous[3], box[1] + box[3]);
                previous = {previous[0], top, right - previous[0], bottom - top};
                continue;
            }
            // In a mirrored quad the later run lies to the left, so the overlap is looked for on
            // the other side. Both ways, an overlap left standing would blend its pixels twice.
            if (scale[0] < 0.0f && box[0] + box[2] > previous[0])
            {
                const int right = previous[0] + previous[2];
                const int top = std::min(previous[1], box[1]);
                const int bottom = std::max(previous[1] + previous[3], box[1] + box[3]);
                previous = {box[0], top, right - box[0], bottom - top};
                continue;
            }
        }
        ++boxCount;
    }
    for (int i = 0; i < boxCount; ++i)
        area += static_cast<float>(boxes[i][2]) * static_cast<float>(boxes[i][3]);
    const float quadArea = (quadHigh[0] - quadLow[0]) * (quadHigh[1] - quadLow[1]);
    // If the boxes cover three quarters of the quad or more, cutting saves too little to be worth
    // several draws, and it is drawn whole.
    return boxCount > 0 && area >= 0.75f * quadArea ? -1 : boxCount;
}

// Whether stage 1 is off or multiplies both colour and alpha by its texture. A result of 0 from
// stage 0 then stays 0, and the stages can be worked out together in one program.
bool CGlDevice::StageOneKeepsClear(const std::array<uint32_t, kStageStateCount>& stage)
{
    if (stage[D3DTSS_COLOROP] == D3DTOP_DISABLE)
        return true;
    auto timesCurrent = [](uint32_t op, uint32_t a1, uint32_t a2)
    {
        return op == D3DTOP_MODULATE &&
               ((a1 == D3DTA_CURRENT && a2 == D3DTA_TEXTURE) || (a1 == D3DTA_TEXTURE && a2 == D3DTA_CURRENT));
    };
    return timesCurrent(stage[D3DTSS_COLOROP], stage[D3DTSS_COLORARG1], stage[D3DTSS_COLORARG2]) &&
           timesCurrent(stage[D3DTSS_ALPHAOP], stage[D3DTSS_ALPHAARG1], stage[D3DTSS_ALPHAARG2]);
}

// Whether a draw does nothing but add its colour times its alpha to the picture, with no depth
// written. Such draws give the same sum in any order, which is what lets several be joined into
// one.
bool CGlDevice::AddsOntoPicture(const SDeviceStates& states)
{
    const auto& rs = states.render;
    return rs[D3DRS_ALPHABLENDENABLE] != 0 && rs[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA &&
           rs[D3DRS_DESTBLEND] == D3DBLEND_ONE && BlendEquation(rs[D3DRS_BLENDOP]) == GL_FUNC_ADD &&
           (rs[D3DRS_ZENABLE] == 0 || rs[D3DRS_ZWRITEENABLE] == 0) &&
           (rs[D3DRS_ALPHATESTENABLE] == 0 || AlphaTestChangesNothing(rs.data())) &&
           rs[D3DRS_FOGENABLE] == 0 && rs[D3DRS_SPECULARENABLE] == 0 &&
           states.stage[0][D3DTSS_COLOROP] != D3DTOP_DISABLE && StageOneKeepsClear(states.stage[1]);
}

// Puts the first draw's stage 1 into a copy of the pass and compares the bytes, so a field later
// added to SDrawInputs counts as a difference unless it is copied here too. The vertices and
// indices are compared last, being the longest.
bool CGlDevice::DiffersInStageOneOnly(const SRecordedDraw& first, const SRecordedDraw& pass)
{
    SDrawInputs in = pass.in;
    in.texture[1] = first.in.texture[1];
    in.states.stage[1] = first.in.states.stage[1];
    in.states.sampler[1] = first.in.states.sampler[1];
    in.texMatrix[1] = first.in.texMatrix[1];
    return std::memcmp(&in, &first.in, sizeof in) == 0 && pass.vertices == first.vertices &&
           pass.indices == first.indices;
}

// Counts how many draws in a row, from the given one, can go out as one; 1 means it is drawn
// alone. The run ends at the first draw that differs in more than stage 1, at kMaxSummedPasses or
// at the end of the frame.
int CGlDevice::SummedPasses(const SFrameRecord& frame, int first) const
{
    const SRecordedDraw& base = frame.draws[first];
    if (!mSumPasses || !mSpecialise || !AddsOntoPicture(base.in.states))
        return 1;
    int count = 1;
    while (count < kMaxSummedPasses && first + count < frame.count &&
           StageOneKeepsClear(frame.draws[first + count].in.states.stage[1]) &&
           DiffersInStageOneOnly(base, frame.draws[first + count]))
        ++count;
    return count;
}

// Tries the passes as one draw: the first gives the shared inputs, the others are reached through
// mAddedPasses while mAddedCount is above 0. If no program can sum them, DrawNow fails before
// issuing anything, and they are drawn one after another.
void CGlDevice::DrawSummed(const SRecordedDraw* passes, int count)
{
    for (int p = 1; p < count; ++p)
        mAddedPasses[p - 1] = &passes[p];
    mAddedCount = count - 1;
    mLastDraw.reset(); // the states set for the passes are not those of the first pass alone
    const bool summed = DrawRecorded(passes[0]) == 0;
    mAddedCount = 0;
    mLastDraw.reset();
    if (summed)
    {
        ++mSummedDraws;
        return;
    }
    for (int p = 0; p < count; ++p)
        DrawRecorded(passes[p]);
}

// The added textures take the units after the two stages: pass p uses unit kStageCount + p. These
// units are not in mUnitTexture, so they are bound each time. mAddedBound must be set before
// UseProgramForStates reads it.
void CGlDevice::BindAddedPassTextures()
{
    for (int p = 0; p < mAddedCount; ++p)
    {
        const SRecordedDraw& pass = *mAddedPasses[p];
        const int unit = kStageCount + p;
        unsigned id = 0;
        glActiveTexture(GL_TEXTURE0 + unit);
        if (auto* record = pass.textures[1].GetRecord())
        {
            id = record->Ensure();
            if (id != 0 && pass.in.states.sampler[1][D3DSAMP_MIPFILTER] != D3DTEXF_NONE)
                record->EnsureMipmaps();
        }
        glBindTexture(GL_TEXTURE_2D, id);
        glBindSampler(unit, mSamplers[unit]);
        mAddedBound[p] = id != 0;
    }
    glActiveTexture(GL_TEXTURE0);
}

// Runs after ApplyUniforms and replaces its texture matrices, flags and indices with longer
// arrays: the two stages first, then stage 1 of each added pass. The added samplers get their
// states here, as ApplyFixedStates only sets those of the stages.
void CGlDevice::ApplyAddedPasses()
{
    std::array<dvkmath::Mat4f, kUnitCount> matrices{};
    std::array<GLint, kUnitCount> flags{}, index{};
    for (int s = 0; s < kStageCount + mAddedCount; ++s)
    {
        const SRecordedDraw* pass = s < kStageCount ? nullptr : mAddedPasses[s - kStageCount];
        const auto& st = pass ? pass->in.states.stage[1] : states.stage[s];
        matrices[s] = pass ? pass->in.texMatrix[1] : texMatrix[s];
        flags[s] = static_cast<GLint>(st[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF);
        index[s] = static_cast<GLint>(st[D3DTSS_TEXCOORDINDEX]);
        if (pass)
            SetSamplerStates(mSamplers[s], pass->in.states.sampler[1], false);
    }
    const int sets = kStageCount + mAddedCount;
    glUniformMatrix4fv(mActiveUniforms->texMatrix, sets, GL_FALSE, &matrices[0].m[0][0]);
    glUniform1iv(mActiveUniforms->texFlags, sets, flags.data());
    glUniform1iv(mActiveUniforms->texIndex, sets, index.data());
}

// Entry for the game's draws. While a frame is being recorded, the draw is kept if Record takes
// it. Otherwise the draws recorded so far are issued first, so that the order on the screen stays
// the same, and this one follows at once.
int CGlDevice::Draw(const SVertexLayout& layout, unsigned vbo, intptr_t base, int primitiveType,
                    int firstVertex, int vertexCount, const uint32_t* indices, int indexCount,
                    const uint8_t* memory)
{
    if (!IsReady() || layout.position < 0 || layout.stride <= 0 || vbo == 0)
        return E_FAIL;
    if (mRecording && Record(layout, primitiveType, vertexCount, indices, indexCount, memory))
        return 0;
    FlushRecordedDraws();
    mPreviousValid = false; // the frame under way is not all in the record
    return DrawNow(layout, vbo, base, primitiveType, firstVertex, vertexCount, indices, indexCount, memory);
}

// Indexed draws read the bound index buffer from its start and do not use firstVertex; where their
// vertices begin is set by the attribute base.
void CGlDevice::IssueDraw(unsigned mode, int firstVertex, int vertexCount, bool indexed, int indexCount)
{
    if (indexed)
        glDrawElements(mode, indexCount, GL_UNSIGNED_INT, nullptr);
    else if (vertexCount > 0)
        glDrawArrays(mode, firstVertex, vertexCount);
}

// Issues one draw, in an order that matters: target, textures, the checks that read their notes,
// program and states, attributes, then the draw calls. Returns 0 also if nothing of the draw can
// show, and E_FAIL if added passes found no program to sum them.
int CGlDevice::DrawNow(const SVertexLayout& layout, unsigned vbo, intptr_t base, int primitiveType,
                       int firstVertex, int vertexCount, const uint32_t* indices, int indexCount,
                       const uint8_t* memory)
{
    UseDepthTarget(NeedsDepth(states.render.data()));
    mMaterialTint = meshDraw || layout.diffuse < 0;
    glBindVertexArray(mVao);
    BindTextures();
    if (mAddedCount > 0)
        BindAddedPassTextures();
    mTexelExact = IsTexelExact(layout, memory, primitiveType, vertexCount, indices, indexCount);
    SBoxes boxes{};
    const int parts = mCutClearTexels ? ClearTexelCutBoxes(layout, memory, primitiveType, vertexCount,
                                                           indices, indexCount, boxes)
                                      : -1;
    if (parts >= 0)
        ++mCutQuads;
    mDrawnAsCopy = parts == 0;
    if (parts == 0)
        return 0;
    // A draw whose every pixel has alpha 1 passes an alpha test that 255 passes, and "source over"
    // blending gives its own colour: it draws with neither, which is the same picture for less work.
    auto& rs = states.render;
    // The states are changed only for this draw. The old values are kept and put back on both ways
    // out, since the game's own settings live in the same array.
    const uint32_t blend = rs[D3DRS_ALPHABLENDENABLE], alphaTest = rs[D3DRS_ALPHATESTENABLE];
    const bool sourceOver = blend == 0 || (rs[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA &&
                                           rs[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA &&
                                           BlendEquation(rs[D3DRS_BLENDOP]) == GL_FUNC_ADD);
    mOpaque = sourceOver &&
              (alphaTest == 0 || AlphaTestPasses(rs[D3DRS_ALPHAFUNC], rs[D3DRS_ALPHAREF] & 0xFF, 255)) &&
              IsOpaqueDraw(layout, memory, vertexCount, indices, indexCount);
    mDrawnAsCopy = mOpaque && mTexelExact;
    if (mOpaque)
        rs[D3DRS_ALPHABLENDENABLE] = rs[D3DRS_ALPHATESTENABLE] = 0;
    else if (AlphaTestChangesNothing(rs.data()))
        rs[D3DRS_ALPHATESTENABLE] = 0;
    // A texture times white is the texture: a program without the product is quicker to rasterise.
    mWhiteDiffuse = rs[D3DRS_LIGHTING] == 0 && alphaFactor >= 1.0f && TintKeeps(0xFFFFFFFFu) &&
                    VertexColoursAre(layout, memory, vertexCount, indices, indexCount, 0xFFFFFFFFu);
    // Compared after the changes above, so two draws that differ only in blending neither of them
    // needs still count as the same.
    if (!SameAsLastDraw(layout))
    {
        UseProgramForStates();
        if (mAddedCount > 0 && !mActiveSummed)
        {
            rs[D3DRS_ALPHABLENDENABLE] = blend;
            rs[D3DRS_ALPHATESTENABLE] = alphaTest;
            mLastDraw.reset();
            return E_FAIL; // no program sums the passes: they go one by one
        }
        ApplyFixedStates();
        ApplyUniforms(layout);
        if (mAddedCount > 0)
            ApplyAddedPasses();
    }
    rs[D3DRS_ALPHABLENDENABLE] = blend;
    rs[D3DRS_ALPHATESTENABLE] = alphaTest;
    SetupAttributes(layout, vbo, base);
    const GLenum mode = PrimitiveMode(primitiveType);
    if (indices && indexCount > 0)
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices,
                     GL_STREAM_DRAW);
    }
    // The quad once, or once per box of it that can show (a scissor each), each inside every damage box.
    const bool indexed = indices && indexCount > 0;
    // No cutting (-1) still makes one round, without a scissor for the part. The index data was
    // uploaded once and serves all the rounds.
    for (int part = 0; part < std::max(parts, 1); ++part)
    {
        if (mClipCount == 0)
        {
            SetScissor(parts > 0, boxes[part]);
            IssueDraw(mode, firstVertex, vertexCount, indexed, indexCount);
            continue;
        }
        for (int c = 0; c < mClipCount; ++c)
        {
            const auto& clip = mClips[c];
            // The part is cut to the damage box: a clip from 0 to 100 and a part at x 80 with
            // width 50 leave 80 to 100. An empty remainder is skipped, and the rest goes back to
            // x, y, width, height for the scissor.
            std::array<int, 4> box = {clip[0], clip[1], clip[2], clip[3]}; // x0, y0, x1, y1
            if (parts > 0)
                box = {std::max(box[0], boxes[part][0]), std::max(box[1], boxes[part][1]),
                       std::min(box[2], boxes[part][0] + boxes[part][2]),
                       std::min(box[3], boxes[part][1] + boxes[part][3])};
            if (box[0] >= box[2] || box[1] >= box[3])
                continue;
            SetScissor(true, {box[0], box[1], box[2] - box[0], box[3] - box[1]});
            IssueDraw(mode, firstVertex, vertexCount, indexed, indexCount);
        }
    }
    return 0;
}

} // namespace dvkcore::internal
