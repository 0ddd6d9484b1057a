// Textures: shared records, header reads at load, decoding with stb_image (ahead on a worker, or on
// first use) and the upload on first use.
#include "internal/DecodeAhead.h"
#include "internal/TextureRecord.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Texture.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace dvkcore
{

namespace internal
{

namespace
{
// Keeps each picture in a record that texture handles share, and makes its GL texture only when
// one is asked for. Ensure is the centre: it returns the live texture or builds one, from pixels
// held in memory or from the decoded file, and notes opacity and a map of covered blocks.
// CoveredRuns uses that map to narrow a rectangle to the parts with something in them, and mipmaps
// are added on request. Pixels held in memory are edited between LockPixels and UnlockPixels, and
// the unlock refreshes a live texture.
void SwapRedAndBlue(uint8_t* pixels, size_t texels)
{
    for (size_t i = 0; i < texels * 4; i += 4)
        std::swap(pixels[i], pixels[i + 2]);
}

// Uploads B, G, R, A rows into the bound texture, the layout the software rasteriser draws 2D layers
// quickest from (its 8-bit path takes no other). `whole`: the texture is made at this size, else its
// pixels are replaced.
void UploadBgra(const uint8_t* bgra, int w, int h, bool whole)
{
    // Rows follow one another without padding. An alignment of 8 left by other code would take a
    // 3-texel row of 12 bytes for 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The unsized format lets the driver keep the texels in the order they come.
    if (whole)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
}

// The same from R, G, B, A rows the caller keeps: swapped in a copy.
void UploadRgbaCopy(const uint8_t* rgba, int w, int h, bool whole)
{
    std::vector<uint8_t> bgra(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SwapRedAndBlue(bgra.data(), bgra.size() / 4);
    UploadBgra(bgra.data(), w, h, whole);
}
} // namespace

STextureRecord::~STextureRecord()
{
    DeleteTexture(gpu);
}

unsigned STextureRecord::Ensure()
{
    if (IsLive(gpu))
        return gpu.name;
    // Nothing is decoded or marked as failed without a context, so a later call can still succeed.
    if (CurrentContextId() == 0)
        return 0;
    DeleteTexture(gpu);

    SDecodedPicture picture;
    if (rgba.empty())
    {
        // A failure is final for the record: a bad file is decoded and reported once, not at every
        // use.
        if (decodeFailed || path.empty())
            return 0;
        // Decoded ahead by a worker, else here and now.
        if (!ahead || !CDecodeAhead::Take(*ahead, picture))
            picture = DecodePicture(path);
        // The worker's result serves once. The decoded pixels are not kept after the upload, so a
        // texture lost later is decoded again from its path.
        ahead.reset();
        if (!picture.bgra)
        {
            decodeFailed = true;
            Report(ELogLevel::Error, L".\\engine\\dvkcore\\Texture", __LINE__,
                   L"Texture %s can not be decoded: %S.", name.c_str(), picture.failure.c_str());
            return 0;
        }
        // The decoded size replaces the one read from the header, so the upload and the cover map
        // agree with the pixels.
        width = picture.width;
        height = picture.height;
    }

    GLuint id = 0;
    glGenTextures(1, &id);
    TouchBindings();
    glBindTexture(GL_TEXTURE_2D, id);
    if (picture.bgra)
    {
        UploadBgra(picture.bgra.get(), width, height, true);
        opaque = picture.opaque;
        cover = std::move(picture.cover);
        coverColumns = picture.coverColumns;
    }
    else
    {
        UploadRgbaCopy(rgba.data(), width, height, true);
        Survey(rgba.data(), width, height);
    }
    // Only level 0 exists yet. GL's default filter expects a full mipmap chain and would treat the
    // texture as incomplete without this limit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    mipmaps = false;
    stamp = NewContentStamp();
    Stamp(gpu, id);
    return id;
}

void STextureRecord::Survey(const uint8_t* pixels, int w, int h)
{
    SurveyPixels(pixels, w, h, opaque, cover, coverColumns);
}

int STextureRecord::CoveredRuns(int x0, int y0, int x1, int y1, std::array<STexelBox, kMaxRuns>& runs) const
{
    // Both corners are inclusive, hence the - 1 on the far side; a box wholly outside the picture
    // yields no runs.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width - 1);
    y1 = std::min(y1, height - 1);
    if (x0 > x1 || y0 > y1)
        return 0;
    // Without a cover map the whole clamped box is one run.
    if (cover.empty())
    {
        runs[0] = {x0, y0, x1, y1};
        return 1;
    }
    int count = 0;
    bool open = false;
    for (int bx = x0 / kCoverBlock; bx <= x1 / kCoverBlock; ++bx)
    {
        int top = -1, bottom = -1;
        for (int by = y0 / kCoverBlock; by <= y1 / kCoverBlock; ++by)
            if (cover[static_cast<size_t>(by) * coverColumns + bx])
            {
                // Only the first and last covered blocks count; empty blocks between them stay
                // inside the box.
                top = top < 0 ? by : top;
                bottom = by;
            }
        if (top < 0)
        {
            open = false;
            continue;
        }
        // Blocks are cut to the asked box. If blocks were 8 wide, x 5 to 20 would give columns 5
        // to 7, 8 to 15 and 16 to 20.
        const STexelBox column{std::max(x0, bx * kCoverBlock), std::max(y0, top * kCoverBlock),
                               std::min(x1, bx * kCoverBlock + kCoverBlock - 1),
                               std::min(y1, bottom * kCoverBlock + kCoverBlock - 1)};
        if (!open && count < kMaxRuns)
            runs[count++] = column; // a new run of covered columns
        else
        {
            // A run exists here: either one is open, or count has reached kMaxRuns. Growing the
            // last one may include empty texels but loses no covered ones.
            STexelBox& run = runs[count - 1]; // the last run grows (past kMaxRuns, over the gap)
            run = {run.x0, std::min(run.y0, column.y0), column.x1, std::max(run.y1, column.y1)};
        }
        open = true;
    }
    return count;
}

void STextureRecord::EnsureMipmaps()
{
    // Does not make the texture, so Ensure has to come first. Ensure clears the flag for a new
    // texture, whose mipmaps are then built again.
    if (mipmaps || !IsLive(gpu))
        return;
    TouchBindings();
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    // Lifts the limit of 0 set by Ensure, as glGenerateMipmap fills levels only up to the maximum.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
    glGenerateMipmap(GL_TEXTURE_2D);
    mipmaps = true;
}

} // namespace internal

CTexture::CTexture() = default;
CTexture::~CTexture() = default;
CTexture::CTexture(const CTexture&) = default;
CTexture& CTexture::operator=(const CTexture&) = default;
CTexture::CTexture(CTexture&&) noexcept = default;
CTexture& CTexture::operator=(CTexture&&) noexcept = default;
CTexture::CTexture(std::shared_ptr<internal::STextureRecord> record) : mRecord(std::move(record)) {}

CTexture CTexture::FromPixels(int width, int height, const uint8_t* rgba, const std::wstring& name)
{
    auto record = std::make_shared<internal::STextureRecord>();
    record->name = name;
    record->width = width > 0 ? width : 0;
    record->height = height > 0 ? height : 0;
    if (rgba && record->width > 0 && record->height > 0)
        record->rgba.assign(rgba, rgba + static_cast<size_t>(record->width) * record->height * 4);
    else
        record->rgba.assign(4, 255); // a 1x1 white picture rather than nothing
    // Keeps size and buffer in step: a 10 x 0 request holds 4 bytes and so must become 1 x 1.
    if (record->width == 0 || record->height == 0 || !rgba)
        record->width = record->height = 1;
    return CTexture(std::move(record));
}

int CTexture::Load()
{
    if (!mRecord)
        return E_FAIL;
    return mRecord->Ensure() != 0 ? 0 : E_FAIL;
}

uint8_t* CTexture::LockPixels(int& pitch)
{
    pitch = 0;
    // Only pictures made from pixels can be locked; those from a file keep no copy here. The
    // pointer belongs to the record, and pitch is in bytes: 400 for a width of 100.
    if (!mRecord || mRecord->rgba.empty() || !mRecord->path.empty())
        return nullptr;
    pitch = mRecord->width * 4;
    return mRecord->rgba.data();
}

void CTexture::UnlockPixels()
{
    // With no live texture there is nothing to refresh: the next Ensure uploads the edited pixels.
    if (!mRecord || mRecord->rgba.empty() || !internal::IsLive(mRecord->gpu))
        return;
    // Draws recorded with the old texels are drawn with them.
    internal::FlushPendingDraws();
    internal::TouchBindings();
    glBindTexture(GL_TEXTURE_2D, mRecord->gpu.name);
    internal::UploadRgbaCopy(mRecord->rgba.data(), mRecord->width, mRecord->height, false);
    // An edit can change which texels are covered or opaque, so both are worked out again.
    mRecord->Survey(mRecord->rgba.data(), mRecord->width, mRecord->height);
    mRecord->stamp = internal::NewContentStamp();
    // The upload replaced level 0 alone; the smaller levels would still show the old picture.
    if (mRecord->mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
}

bool CTexture::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const
{
    width = height = 0;
    rgba.clear();
    if (!mRecord)
        return false;
    // Neither path asks the GPU, so no GL context is needed: pixels in memory are copied, and a
    // file is decoded afresh.
    if (!mRecord->rgba.empty())
    {
        rgba = mRecord->rgba;
        width = mRecord->width;
        height = mRecord->height;
        return true;
    }
    if (mRecord->path.empty())
        return false;
    int channels = 0;
    // The final 4 forces four bytes a texel; channels receives the file's own count and is not
    // used.
    stbi_uc* decoded = stbi_load(mRecord->path.c_str(), &width, &height, &channels, 4);
    if (!decoded)
        return false;
    rgba.assign(decoded, decoded + size_t(width) * size_t(height) * 4);
    stbi_image_free(decoded);
    return true;
}

void CTexture::Release(int)
{
    // Drops this handle's share only; the record and its GL texture go with the last holder.
    mRecord.reset();
}
int CTexture::GetWidth() const
{
    return mRecord ? mRecord->width : 0;
}
int CTexture::GetHeight() const
{
    return mRecord ? mRecord->height : 0;
}
std::wstring CTexture::GetName() const
{
    return mRecord ? mRecord->name : std::wstring();
}

} // namespace dvkcore
