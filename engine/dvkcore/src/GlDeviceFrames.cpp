// Frames recorded and drawn where they changed: the draws of a frame are kept until it is shown, then
// compared with the draws of the frame before; only the boxes that hold a changed draw are drawn again
// (every draw of the frame inside them, in order), over the picture the back buffer kept. A pixel outside
// the boxes is covered by the same draws, in the same order, from the same inputs, as the frame before,
// so it keeps its colour. The leading draws that stay the same from frame to frame are drawn once into
// a picture of their own, which the frames after start from.
#include "internal/GlDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace dvkcore::internal
{

namespace
{
// Larger draws (big meshes) are drawn at once, and their frame whole.
constexpr size_t kMaxRecordedBytes = 4u * 1024u * 1024u;
// A changed draw is looked for this many draws ahead in the other frame (an added or removed draw).
constexpr int kLookAhead = 8;
// Pixels around a draw's corners for filtering and rounding.
constexpr int kBoundsMargin = 2;
// Vertex memory kept by a slot no longer used.
constexpr size_t kKeptSlotBytes = 64u * 1024u;
// Leading draws are drawn into a picture of their own when they cover more than this many frames'
// pixels (three halves): a copy of the picture costs about one opaque layer of the frame.
constexpr long long kComposedCoverNumerator = 3, kComposedCoverDenominator = 2;
// A draw over less than this share of the frame is not looked at as a box that hides the draws under it.
constexpr long long kCoverBoxShare = 64;
// On a target without depth the copy is the rasteriser's quick path (under 0.1 ns a pixel) and a layer
// it filters or blends costs 2 to 8 ns a pixel: such a layer's pixels count this many times.
constexpr long long kFilledCoverWeight = 4;
} // namespace

void CGlDevice::SetFrameReuse(bool on)
{
    FlushRecordedDraws();
    Forget();
    mFrameReuse = on;
}

void CGlDevice::Forget()
{
    mRecording = false;
    ClearPendingDraws(this);
    mPreviousValid = false;
    mPictureKept = false;
    mComposedCount = 0;
    mLeadingHistory.fill(0);
    ForgetBoxPicture();
}

int CGlDevice::SteadyLeading(int leading)
{
    mLeadingHistory[mLeadingAt] = leading;
    mLeadingAt = (mLeadingAt + 1) % kSteadyFrames;
    return *std::min_element(mLeadingHistory.begin(), mLeadingHistory.end());
}

void CGlDevice::FlushHook(void* device)
{
    auto* self = static_cast<CGlDevice*>(device);
    if (!self->mRecording)
        return;
    const uint64_t current = CurrentContextId();
    if (current == self->mContextId)
    {
        self->FlushRecordedDraws();
        return;
    }
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    self->MakeCurrent();
    self->FlushRecordedDraws();
    if (context)
        SDL_GL_MakeCurrent(window, context);
    SetCurrentContextId(current);
}

bool CGlDevice::StartRecording(uint32_t argb)
{
    if (!mFrameReuse || mSamples > 0 || !IsReady())
        return false;
    SFrameRecord& frame = mFrames[mCurrentFrame];
    frame.count = 0;
    frame.clear = argb;
    mRecording = true;
    SetPendingDraws(&FlushHook, this);
    return true;
}

bool CGlDevice::Record(const SVertexLayout& layout, int primitiveType, int vertexCount,
                       const uint32_t* indices, int indexCount, const uint8_t* memory)
{
    const bool indexed = indices && indexCount > 0;
    if (!memory)
        return false;
    int vertices = vertexCount;
    if (indexed)
        vertices = static_cast<int>(*std::max_element(indices, indices + indexCount)) + 1;
    const size_t bytes = static_cast<size_t>(std::max(vertices, 0)) * static_cast<size_t>(layout.stride);
    if (vertices <= 0 || bytes > kMaxRecordedBytes)
        return false;
    SFrameRecord& frame = mFrames[mCurrentFrame];
    if (frame.count == static_cast<int>(frame.draws.size()))
        frame.draws.emplace_back();
    SRecordedDraw& draw = frame.draws[frame.count];
    SDrawInputs& in = draw.in;
    std::memset(static_cast<void*>(&in), 0, sizeof in); // no stray bytes: inputs compare bytewise
    for (int s = 0; s < kStageCount; ++s)
    {
        draw.textures[s] = textures[s];
        if (STextureRecord* record = textures[s].GetRecord(); record && record->Ensure() != 0)
            in.texture[s] = record->stamp;
    }
    in.states = states;
    in.world = world;
    in.view = view;
    in.projection = projection;
    in.view2D = view2D;
    in.projection2D = projection2D;
    // A stage's matrix moves its coordinates only when its texture transform is on: a matrix left
    // from another draw does not make an unchanged draw differ.
    for (int s = 0; s < kStageCount; ++s)
        in.texMatrix[s] = (states.stage[s][D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF) != 0
                              ? texMatrix[s]
                              : dvkmath::Mat4f::Identity();
    in.material = material;
    for (int i = 0; i < kMaxLightSlots; ++i)
        if (lights[i].used && lights[i].enabled)
        {
            in.lights[i].on = 1;
            in.lights[i].light = lights[i].light;
        }
    in.alphaFactor = alphaFactor;
    in.setup2D = setup2D;
    in.pixelSpace = pixelSpace;
    in.meshDraw = meshDraw;
    in.layout = layout;
    in.primitiveType = primitiveType;
    in.vertexCount = indexed ? 0 : vertexCount;
    in.indexCount = indexed ? indexCount : 0;
    in.vertexBytes = static_cast<int32_t>(bytes);
    draw.vertices.assign(memory, memory + bytes);
    if (indexed)
        draw.indices.assign(indices, indices + indexCount);
    else
        draw.indices.clear();
    BoundsOf(draw);
    draw.copied = true;
    ++frame.count;
    return true;
}

void CGlDevice::BoundsOf(SRecordedDraw& draw) const
{
    const SDrawInputs& in = draw.in;
    draw.bounds = {0, 0, mWidth, mHeight};
    const int stride = in.layout.stride;
    // Points take their size from states this does not follow.
    if (in.primitiveType == D3DPT_POINTLIST || in.layout.position < 0 ||
        in.layout.position + static_cast<int>(3 * sizeof(float)) > stride)
        return;
    const dvkmath::Mat4f identity = dvkmath::Mat4f::Identity();
    const dvkmath::Mat4f& v = in.pixelSpace ? identity : in.setup2D ? in.view2D : in.view;
    const dvkmath::Mat4f& p = in.pixelSpace ? pixelProjection : in.setup2D ? in.projection2D : in.projection;
    const dvkmath::Mat4f toClip = in.world * v * p;
    const float* r = &toClip.m[0][0];
    float low[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float high[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    const size_t count = draw.vertices.size() / static_cast<size_t>(stride);
    for (size_t i = 0; i < count; ++i)
    {
        float position[3];
        std::memcpy(position, draw.vertices.data() + i * stride + in.layout.position, sizeof position);
        const float x = position[0] * r[0] + position[1] * r[4] + position[2] * r[8] + r[12];
        const float y = position[0] * r[1] + position[1] * r[5] + position[2] * r[9] + r[13];
        const float w = position[0] * r[3] + position[1] * r[7] + position[2] * r[11] + r[15];
        if (!(w > 1e-6f) || !std::isfinite(x) || !std::isfinite(y))
            return; // behind the eye, or not a number: the whole frame
        const float px = (x / w + 1.0f) * 0.5f * static_cast<float>(mWidth);
        const float py = (y / w + 1.0f) * 0.5f * static_cast<float>(mHeight);
        low[0] = std::min(low[0], px);
        low[1] = std::min(low[1], py);
        high[0] = std::max(high[0], px);
        high[1] = std::max(high[1], py);
    }
    if (count == 0)
        return;
    const auto cut = [](float value, int limit)
    { return static_cast<int>(std::clamp(value, -1.0f, static_cast<float>(limit) + 1.0f)); };
    draw.bounds = {std::max(cut(std::floor(low[0]), mWidth) - kBoundsMargin, 0),
                   std::max(cut(std::floor(low[1]), mHeight) - kBoundsMargin, 0),
                   std::min(cut(std::ceil(high[0]), mWidth) + kBoundsMargin, mWidth),
                   std::min(cut(std::ceil(high[1]), mHeight) + kBoundsMargin, mHeight)};
}

bool CGlDevice::SRecordedDraw::Same(const SRecordedDraw& other) const
{
    return bounds == other.bounds && std::memcmp(&in, &other.in, sizeof in) == 0 &&
           vertices == other.vertices && indices == other.indices;
}

void CGlDevice::CollectDamage(CDamageBoxes& damage, int& leading) const
{
    const SFrameRecord& now = mFrames[mCurrentFrame];
    const SFrameRecord& before = mFrames[1 - mCurrentFrame];
    leading = 0;
    if (now.clear != before.clear)
    {
        damage.AddAll();
        return;
    }
    // Draws are paired in order; a draw of either frame left without its equal marks where it lies.
    int i = 0, j = 0;
    const int n = before.count, m = now.count;
    bool lead = true;
    while (i < n && j < m)
    {
        if (before.draws[i].Same(now.draws[j]))
        {
            ++i;
            ++j;
            leading += lead ? 1 : 0;
            continue;
        }
        lead = false;
        bool found = false;
        for (int k = 1; k <= kLookAhead && !found; ++k)
        {
            if (j + k < m && before.draws[i].Same(now.draws[j + k]))
            {
                for (int a = j; a < j + k; ++a)
                    damage.Add(now.draws[a].bounds);
                j += k;
                found = true;
            }
            else if (i + k < n && before.draws[i + k].Same(now.draws[j]))
            {
                for (int a = i; a < i + k; ++a)
                    damage.Add(before.draws[a].bounds);
                i += k;
                found = true;
            }
        }
        if (!found)
        {
            damage.Add(before.draws[i++].bounds);
            damage.Add(now.draws[j++].bounds);
        }
    }
    for (; i < n; ++i)
        damage.Add(before.draws[i].bounds);
    for (; j < m; ++j)
        damage.Add(now.draws[j].bounds);
}

void CGlDevice::ApplyInputs(const SRecordedDraw& draw)
{
    const SDrawInputs& in = draw.in;
    states = in.states;
    world = in.world;
    view = in.view;
    projection = in.projection;
    view2D = in.view2D;
    projection2D = in.projection2D;
    texMatrix = in.texMatrix;
    material = in.material;
    for (int i = 0; i < kMaxLightSlots; ++i)
    {
        lights[i].used = lights[i].enabled = in.lights[i].on != 0;
        lights[i].light = in.lights[i].light;
    }
    alphaFactor = in.alphaFactor;
    setup2D = in.setup2D != 0;
    pixelSpace = in.pixelSpace != 0;
    meshDraw = in.meshDraw != 0;
    textures = draw.textures;
}

int CGlDevice::DrawRecorded(const SRecordedDraw& draw)
{
    ApplyInputs(draw);
    const SDrawInputs& in = draw.in;
    int first = 0;
    const unsigned vbo = Stream(draw.vertices.data(), draw.vertices.size(), in.layout.stride, first);
    const int result =
        in.indexCount > 0
            ? DrawNow(in.layout, vbo, static_cast<intptr_t>(first) * in.layout.stride, in.primitiveType, 0, 0,
                      draw.indices.data(), in.indexCount, draw.vertices.data())
            : DrawNow(in.layout, vbo, 0, in.primitiveType, first, in.vertexCount, nullptr, 0,
                      draw.vertices.data());
    draw.copied = mDrawnAsCopy;
    return result;
}

int CGlDevice::HiddenDraws(const SFrameRecord& frame)
{
    for (int i = frame.count - 1; i > 0; --i)
        if (PaintsWholeFrame(frame.draws[i]))
        {
            // Depth the draws under it leave would still be tested by the draws after it.
            for (int j = 0; j < i; ++j)
                if (NeedsDepth(frame.draws[j].in.states.render.data(), false))
                    return 0;
            return i;
        }
    return 0;
}

int CGlDevice::CoveredDraws(const SFrameRecord& frame, int first)
{
    mCovered.assign(static_cast<size_t>(std::max(frame.count, 0)), 0);
    mOpaqueBoxDraw = -1;
    long long largest = 0;
    const long long whole = static_cast<long long>(mWidth) * mHeight;
    int covered = 0;
    for (int i = frame.count - 1; i > first; --i)
    {
        const auto& bounds = frame.draws[i].bounds;
        CDamageBoxes::SBox box{};
        if (mCovered[static_cast<size_t>(i)] ||
            static_cast<long long>(bounds[2] - bounds[0]) * (bounds[3] - bounds[1]) * kCoverBoxShare <
                whole ||
            !PaintedBox(frame.draws[i], box))
            continue;
        const long long area = static_cast<long long>(box[2] - box[0]) * (box[3] - box[1]);
        if (area > largest && area < whole)
        {
            largest = area;
            mOpaqueBox = box;
            mOpaqueBoxDraw = i;
        }
        for (int j = first; j < i; ++j)
        {
            const SRecordedDraw& under = frame.draws[j];
            const auto& rs = under.in.states.render;
            const auto& b = under.bounds;
            // Depth it writes would be tested by later draws.
            if (mCovered[j] || (rs[D3DRS_ZENABLE] != 0 && rs[D3DRS_ZWRITEENABLE] != 0) || b[0] < box[0] ||
                b[1] < box[1] || b[2] > box[2] || b[3] > box[3])
                continue;
            mCovered[j] = 1;
            ++covered;
        }
    }
    return covered;
}

namespace
{
bool Meets(const CDamageBoxes::SBox& a, const CDamageBoxes::SBox& b)
{
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

long long AreaIn(const CDamageBoxes::SBox& a, const CDamageBoxes::SBox& b)
{
    const long long w = std::min(a[2], b[2]) - std::max(a[0], b[0]);
    const long long h = std::min(a[3], b[3]) - std::max(a[1], b[1]);
    return w > 0 && h > 0 ? w * h : 0;
}

// The parts of `bounds` outside `box`: at most four boxes.
int OutsideBox(const CDamageBoxes::SBox& bounds, const CDamageBoxes::SBox& box,
               std::array<CDamageBoxes::SBox, CDamageBoxes::kMaxBoxes>& parts)
{
    static_assert(CDamageBoxes::kMaxBoxes >= 4);
    const int top = std::max(bounds[1], box[1]), bottom = std::min(bounds[3], box[3]);
    const CDamageBoxes::SBox candidates[4] = {{bounds[0], bounds[1], bounds[2], std::min(bounds[3], box[1])},
                                              {bounds[0], std::max(bounds[1], box[3]), bounds[2], bounds[3]},
                                              {bounds[0], top, std::min(bounds[2], box[0]), bottom},
                                              {std::max(bounds[0], box[2]), top, bounds[2], bottom}};
    int count = 0;
    for (const auto& part : candidates)
        if (part[0] < part[2] && part[1] < part[3])
            parts[static_cast<size_t>(count++)] = part;
    return count;
}
} // namespace

bool CGlDevice::BoxDepthUntested(const std::vector<int>& meeting, size_t from,
                                 const SFrameRecord& frame) const
{
    // Inside the box the depth the run's draws write is not there when they come from the picture.
    for (size_t j = from; j < meeting.size(); ++j)
    {
        const auto& rs = frame.draws[static_cast<size_t>(meeting[j])].in.states.render;
        if (rs[D3DRS_ZENABLE] != 0 && rs[D3DRS_ZFUNC] != D3DCMP_ALWAYS)
            return false;
    }
    return true;
}

bool CGlDevice::PlanBoxRun(const SFrameRecord& frame, int first)
{
    mInBox.assign(static_cast<size_t>(std::max(frame.count, 0)), 0);
    mBoxLast = -1;
    mBoxFromPicture = false;
    const int at = mOpaqueBoxDraw;
    const CDamageBoxes::SBox box = mOpaqueBox;
    bool depthBefore = false; // depth written in the box before the draw that paints it
    for (int i = 0; at >= first && i < at && !depthBefore; ++i)
    {
        const SRecordedDraw& draw = frame.draws[static_cast<size_t>(i)];
        const auto& rs = draw.in.states.render;
        depthBefore = !mCovered[static_cast<size_t>(i)] && rs[D3DRS_ZENABLE] != 0 &&
                      rs[D3DRS_ZWRITEENABLE] != 0 && Meets(draw.bounds, box);
    }
    if (at < first || depthBefore || mSamples > 0 || !mCopyProgram)
    {
        ForgetBoxPicture();
        return false;
    }
    std::vector<int> meeting;
    for (int i = at; i < frame.count; ++i)
        if (!mCovered[static_cast<size_t>(i)] && Meets(frame.draws[static_cast<size_t>(i)].bounds, box))
            meeting.push_back(i);
    const auto samePrefix = [&](const SBoxRun& run)
    {
        size_t k = 0;
        if (run.box != box)
            return k;
        while (k < meeting.size() && k < run.draws.size() &&
               frame.draws[static_cast<size_t>(meeting[k])].Same(run.draws[k]))
            ++k;
        return k;
    };
    size_t held = 0;
    if (!mBoxPicture.draws.empty())
    {
        const size_t k = samePrefix(mBoxPicture);
        mBoxFromPicture = k == mBoxPicture.draws.size() && BoxDepthUntested(meeting, k, frame);
        if (mBoxFromPicture)
            held = k;
        else
            mBoxPicture.draws.clear();
    }
    if (!mBoxFromPicture)
    {
        // The draws that stayed the same since the frame before go into a new picture when drawing them
        // costs more than its copy.
        const size_t k = samePrefix(mBoxSeen);
        long long cover = 0;
        for (size_t j = 0; j < k; ++j)
            cover += AreaIn(frame.draws[static_cast<size_t>(meeting[j])].bounds, box);
        const long long area = AreaIn(box, box);
        if (k >= 2 && BoxDepthUntested(meeting, k, frame) &&
            cover * kComposedCoverDenominator > area * kComposedCoverNumerator)
            held = k;
    }
    mBoxSeen.box = box;
    mBoxSeen.draws.resize(meeting.size());
    for (size_t j = 0; j < meeting.size(); ++j)
    {
        mBoxSeen.draws[j] = frame.draws[static_cast<size_t>(meeting[j])];
        mBoxSeen.draws[j].textures = {}; // compared by their content stamps; the textures may go
    }
    if (held == 0)
        return false;
    for (size_t j = 0; j < held; ++j)
        mInBox[static_cast<size_t>(meeting[j])] = 1;
    mBoxLast = meeting[held - 1];
    if (!mBoxFromPicture)
    {
        mBoxPicture.box = box;
        mBoxPicture.draws.assign(mBoxSeen.draws.begin(), mBoxSeen.draws.begin() + static_cast<long>(held));
    }
    return true;
}

bool CGlDevice::LeadingDrawsPay(const SFrameRecord& frame, int count, const CDamageBoxes& drawn,
                                bool quickCopy) const
{
    // The leading draws are equal to the frame before's, which tells how each was drawn.
    const SFrameRecord& before = mFrames[1 - mCurrentFrame];
    long long cover = 0;
    for (int i = 0; i < count; ++i)
    {
        const bool filled = quickCopy && i < before.count && !before.draws[i].copied;
        cover += drawn.GetAreaIn(frame.draws[i].bounds) * (filled ? kFilledCoverWeight : 1);
    }
    return cover * kComposedCoverDenominator > drawn.GetArea() * kComposedCoverNumerator;
}

bool CGlDevice::ComposeLeadingDraws(const SFrameRecord& frame, int count)
{
    if (count <= mComposedCount)
        return mComposedCount > 0;
    if (!mCopyProgram || !MakeComposed())
        return false;
    // None of these draws needs depth: they go on the picture's colour-only target as they would on
    // the frame's own.
    mDepthTarget = false;
    mDepthPending = true;
    mWindowTarget = false;
    SetScissor(false, {});
    glBindFramebuffer(GL_FRAMEBUFFER, mComposedFramebuffer);
    glViewport(0, 0, mWidth, mHeight);
    if (mComposedCount == 0)
    {
        const D3DCOLORVALUE c = D3DXCOLOR(frame.clear);
        mLastDraw.reset(); // the colour mask changes here
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    for (int i = mComposedCount; i < count; ++i)
        DrawRecorded(frame.draws[i]);
    mComposedCount = count;
    return true;
}

bool CGlDevice::DrawPicture(unsigned texture)
{
    if (!mCopyProgram || !texture)
        return false;
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(mCopyProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(0, 0); // the picture's own nearest filter
    glBindVertexArray(mCopyVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The next draw sets its program, states, units and vertex array again.
    TouchBindings();
    mLastDraw.reset();
    return true;
}

bool CGlDevice::RecordedFrameInWindow(const SFrameRecord& frame, bool end, bool changedLittle)
{
    if ((changedLittle && !mSurfaceKeepsFrame) || !WindowFitsFrame())
        return false;
    // A frame that tests depth goes to the back buffer from its start: moving it there at its first
    // depth-tested draw costs a copy of the window. Draws under a layer that paints the whole frame or
    // in the picture of the leading layers need no depth either, so every draw can be asked. A frame
    // that goes on draw by draw after these may still test depth; after one that did, it most likely
    // does too.
    for (int i = 0; i < frame.count; ++i)
        if (NeedsDepth(frame.draws[i].in.states.render.data(), false))
            return false;
    return end || !mLastFrameTestedDepth;
}

void CGlDevice::DrawRecordedFrame(bool end)
{
    if (!mRecording)
        return;
    mRecording = false;
    ClearPendingDraws(this);
    SFrameRecord& frame = mFrames[mCurrentFrame];
    CDamageBoxes damage(mWidth, mHeight);
    const bool compared = end && mPreviousValid;
    int leading = 0;
    if (compared)
        CollectDamage(damage, leading);
    else
        damage.AddAll();
    // The picture of leading draws holds only draws that need no depth (later draws test the depth
    // they left, which the picture does not keep), and only while they stay the same.
    for (int i = 0; i < leading; ++i)
        if (NeedsDepth(frame.draws[i].in.states.render.data(), false))
        {
            leading = i;
            break;
        }
    if (mComposedCount > leading)
        mComposedCount = 0;
    const int steady = SteadyLeading(end ? leading : 0);
    const long long area = damage.GetArea(), whole = damage.GetFrameArea();
    // Changed in more than half of it, a frame is drawn whole. Frames that test no depth go into the
    // window when it can take them, which saves the copy of the present: always where the window keeps
    // its pixels over the swap (an offscreen surface), else only a whole frame that changed most (or
    // that nothing is known of), whose picture is then not kept; a frame that changes little after it
    // is drawn whole in the back buffer, which keeps it for the frames after.
    const bool changedLittle = compared && area * 2 <= whole;
    const bool reuse = changedLittle && mPictureKept && (!mKeptInWindow || WindowFitsFrame());

    // The game's current inputs, put back after the frame.
    const SDeviceStates liveStates = states;
    const dvkmath::Mat4f liveWorld = world, liveView = view, liveProjection = projection, liveView2D = view2D,
                         liveProjection2D = projection2D;
    const auto liveTexMatrix = texMatrix;
    const D3DMATERIAL9 liveMaterial = material;
    const auto liveLights = lights;
    const auto liveTextures = textures;
    const float liveAlpha = alphaFactor;
    const bool liveSetup2D = setup2D, livePixelSpace = pixelSpace, liveMeshDraw = meshDraw;

    // Draws under a later one that paints the whole frame change no pixel of it.
    const int hidden = HiddenDraws(frame);
    mHiddenDraws += static_cast<uint64_t>(hidden);
    int firstDraw = 0; // the draws before it are in the picture the frame starts from, or hidden
    if (reuse)
    {
        // Inside the changed boxes too, a picture of the leading draws (a background and the layers
        // under an effect) spares drawing them again in every box, every frame.
        if (steady > hidden &&
            (mComposedCount > 0 ||
             LeadingDrawsPay(frame, steady, damage, mKeptInWindow || mFlatFramebuffer != 0)))
            ComposeLeadingDraws(frame, steady);
        mLastDraw.reset();
        mDepthTarget = false;
        mDepthPending = true;
        mWindowTarget = mKeptInWindow;
        mShownFrameLost = false;
        BindBackBuffer();
        // Each box starts from the picture of the leading draws, or from the clear colour.
        const bool fromPicture = mComposedCount > hidden && mCopyProgram != 0;
        const D3DCOLORVALUE c = D3DXCOLOR(frame.clear);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.r, c.g, c.b, 1.0f);
        for (int b = 0; b < damage.GetCount(); ++b)
        {
            const auto& box = damage.GetBox(b);
            SetScissor(true, {box[0], box[1], box[2] - box[0], box[3] - box[1]});
            if (!fromPicture || !DrawPicture(mComposedColor))
                glClear(GL_COLOR_BUFFER_BIT);
        }
        firstDraw = hidden;
        if (fromPicture)
        {
            firstDraw = mComposedCount;
            ++mComposedFrames;
        }
        ++mReusedFrames;
        mLastDrawnShare = static_cast<double>(area) / static_cast<double>(whole);
    }
    else
    {
        const bool inWindow = RecordedFrameInWindow(frame, end, changedLittle);
        firstDraw = hidden;
        CDamageBoxes all(mWidth, mHeight);
        all.AddAll();
        if (leading > hidden &&
            (mComposedCount > 0 || LeadingDrawsPay(frame, leading, all, inWindow || mFlatFramebuffer != 0)) &&
            ComposeLeadingDraws(frame, leading))
        {
            StartFrame(inWindow);
            DrawPicture(mComposedColor);
            firstDraw = mComposedCount;
            ++mComposedFrames;
        }
        else
            ClearFrame(frame.clear, inWindow);
        ++mWholeFrames;
        mLastDrawnShare = 1.0;
    }

    // Draws wholly under a later opaque box change no pixel either.
    mHiddenDraws += static_cast<uint64_t>(CoveredDraws(frame, firstDraw));
    // A whole frame copies the picture of the unchanged layers over that box into it.
    if (reuse || !compared || !PlanBoxRun(frame, firstDraw))
    {
        mBoxLast = -1;
        mBoxFromPicture = false;
        if (reuse || !compared)
            mBoxSeen.draws.clear();
    }
    std::array<CDamageBoxes::SBox, CDamageBoxes::kMaxBoxes> clips{};
    for (int i = firstDraw, passes = 1; i < frame.count; i += passes)
    {
        passes = 1;
        if (mCovered[static_cast<size_t>(i)])
            continue;
        const SRecordedDraw& draw = frame.draws[i];
        if (mBoxFromPicture && i == mOpaqueBoxDraw)
        {
            const auto& box = mBoxPicture.box;
            SetScissor(true, {box[0], box[1], box[2] - box[0], box[3] - box[1]});
            DrawPicture(mBoxColor);
            ++mBoxPictureFrames;
        }
        if (mBoxFromPicture && mInBox[static_cast<size_t>(i)])
        {
            // Inside the box it is in the picture.
            mClipCount = OutsideBox(draw.bounds, mBoxPicture.box, clips);
            mClips = clips.data();
            if (mClipCount > 0)
                DrawRecorded(draw);
            mClips = nullptr;
            mClipCount = 0;
            continue;
        }
        // Passes summed into one draw have the same vertices, so the same bounds. The picture of the
        // box's layers takes the box right after the last of them.
        passes = SummedPasses(frame, i);
        if (!mBoxFromPicture && i <= mBoxLast)
            passes = std::min(passes, mBoxLast - i + 1);
        if (reuse)
        {
            int count = 0;
            for (int b = 0; b < damage.GetCount(); ++b)
            {
                const auto& box = damage.GetBox(b);
                const CDamageBoxes::SBox clip = {
                    std::max(box[0], draw.bounds[0]), std::max(box[1], draw.bounds[1]),
                    std::min(box[2], draw.bounds[2]), std::min(box[3], draw.bounds[3])};
                if (clip[0] < clip[2] && clip[1] < clip[3])
                    clips[count++] = clip;
            }
            if (count == 0)
                continue; // nothing of it changes
            mClips = clips.data();
            mClipCount = count;
        }
        if (passes > 1)
            DrawSummed(&draw, passes);
        else
            DrawRecorded(draw);
        if (!mBoxFromPicture && mBoxLast >= i && mBoxLast < i + passes)
            CaptureBoxPicture();
    }
    mClips = nullptr;
    mClipCount = 0;

    states = liveStates;
    world = liveWorld;
    view = liveView;
    projection = liveProjection;
    view2D = liveView2D;
    projection2D = liveProjection2D;
    texMatrix = liveTexMatrix;
    material = liveMaterial;
    lights = liveLights;
    textures = liveTextures;
    alphaFactor = liveAlpha;
    setup2D = liveSetup2D;
    pixelSpace = livePixelSpace;
    meshDraw = liveMeshDraw;

    // The frame is drawn: its draws are compared by the textures' content stamps, and the textures may
    // go; slots past this frame's draws let their memory go too.
    for (size_t i = 0; i < frame.draws.size(); ++i)
    {
        SRecordedDraw& slot = frame.draws[i];
        slot.textures = {};
        if (i < static_cast<size_t>(frame.count))
            continue;
        SRecordedDraw& unused = slot;
        if (unused.vertices.capacity() > kKeptSlotBytes)
            unused.vertices = {};
        if (unused.indices.capacity() * sizeof(uint32_t) > kKeptSlotBytes)
            unused.indices = {};
    }
    mKeptInWindow = mWindowTarget;
    mPictureKept = (!mWindowTarget || mSurfaceKeepsFrame) && mSamples == 0;
    // A frame drawn on draw by draw after this is not all in the record: the next is not compared with it.
    mPreviousValid = end;
    if (end)
        mCurrentFrame = 1 - mCurrentFrame;
}

} // namespace dvkcore::internal
