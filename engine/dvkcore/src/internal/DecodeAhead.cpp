// Pictures decoded ahead of their first use on worker threads.
#include "internal/DecodeAhead.h"

#include "internal/TextureRecord.h"

#include <pthread.h>
#include <sched.h>
#include <stb_image.h>

#include <algorithm>
#include <utility>

namespace dvkcore::internal
{

void SDecodedPicture::SFree::operator()(uint8_t* pixels) const
{
    stbi_image_free(pixels);
}

SDecodedPicture DecodePicture(const std::string& path)
{
    SDecodedPicture picture;
    int channels = 0;
    picture.bgra.reset(stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4));
    if (!picture.bgra)
    {
        const char* reason = stbi_failure_reason(); // kept per thread
        picture.failure = reason ? reason : "unknown";
        picture.width = picture.height = 0;
        return picture;
    }
    uint8_t* pixels = picture.bgra.get();
    const size_t bytes = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    for (size_t i = 0; i < bytes; i += 4)
        std::swap(pixels[i], pixels[i + 2]); // the alpha the survey reads stays in place
    SurveyPixels(pixels, picture.width, picture.height, picture.opaque, picture.cover, picture.coverColumns);
    return picture;
}

void SurveyPixels(const uint8_t* pixels, int w, int h, bool& opaque, std::vector<uint8_t>& cover,
                  int& coverColumns)
{
    constexpr int kBlock = STextureRecord::kCoverBlock;
    const size_t texels = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
    opaque = true;
    for (size_t i = 0; i < texels && opaque; ++i)
        opaque = pixels[i * 4 + 3] == 0xFF;
    cover.clear();
    coverColumns = 0;
    if (opaque || w <= 0 || h <= 0)
        return;
    coverColumns = (w + kBlock - 1) / kBlock;
    cover.assign(static_cast<size_t>(coverColumns) * ((h + kBlock - 1) / kBlock), 0);
    for (int y = 0; y < h; ++y)
    {
        const uint8_t* row = pixels + static_cast<size_t>(y) * w * 4;
        uint8_t* blocks = cover.data() + static_cast<size_t>(y / kBlock) * coverColumns;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 0)
                blocks[x / kBlock] = 1;
    }
    // Covered everywhere: no quad of it can be cut, so draws need not look.
    if (std::find(cover.begin(), cover.end(), 0) == cover.end())
    {
        cover.clear();
        coverColumns = 0;
    }
}

CDecodeAhead::CDecodeAhead(int threads) : mThreads(std::max(threads, 1)) {}

CDecodeAhead::~CDecodeAhead()
{
    Hurry(); // a worker on spare time could hold the lock or its picture long on a busy machine
    {
        std::lock_guard<std::mutex> hold(mLock);
        mStopping = true;
        mQueue.clear();
    }
    mWake.notify_all();
    mIdle.notify_all();
    for (std::thread& worker : mWorkers)
        worker.join();
}

std::shared_ptr<SDecodeJob> CDecodeAhead::Queue(const std::string& path)
{
    auto job = std::make_shared<SDecodeJob>();
    job->path = path;
    mPending.push_back(job);
    // The caller never waits for a worker: when one holds the queue, the job waits for the next call.
    std::unique_lock<std::mutex> hold(mLock, std::try_to_lock);
    if (hold.owns_lock())
        Flush();
    return job;
}

void CDecodeAhead::Flush()
{
    for (std::weak_ptr<SDecodeJob>& job : mPending)
        mQueue.push_back(std::move(job));
    mPending.clear();
    if (mWorkers.empty())
        for (int i = 0; i < mThreads; ++i)
        {
            mWorkers.emplace_back([this] { Work(); });
            // Only spare time: the render thread and the rasteriser's threads go first, and on a busy
            // machine the pictures are left to their first use.
            sched_param idle{};
            pthread_setschedparam(mWorkers.back().native_handle(), SCHED_IDLE, &idle);
        }
    mWake.notify_all();
}

void CDecodeAhead::Hurry()
{
    for (std::thread& worker : mWorkers)
    {
        sched_param normal{};
        pthread_setschedparam(worker.native_handle(), SCHED_OTHER, &normal);
    }
}

bool CDecodeAhead::Take(SDecodeJob& job, SDecodedPicture& picture)
{
    using E = SDecodeJob::EState;
    // Not started, or still at it on spare time: the caller decodes the picture itself rather than wait
    // (a worker's late result is dropped).
    E state = E::Queued;
    if (job.state.compare_exchange_strong(state, E::Taken) ||
        (state == E::Running && job.state.compare_exchange_strong(state, E::Taken)) || state != E::Done)
        return false;
    picture = std::move(job.picture);
    job.state = E::Taken;
    return true;
}

void CDecodeAhead::DropQueued()
{
    mPending.clear();
    // A worker empties the queue when it next takes from it (the caller never waits for one).
    mDropRequested = true;
    mWake.notify_all();
}

int CDecodeAhead::WaitUntilIdle()
{
    Hurry();
    std::unique_lock<std::mutex> hold(mLock);
    Flush();
    mIdle.wait(hold, [this] { return (mQueue.empty() && mBusy == 0) || mStopping; });
    return mDecoded;
}

int CDecodeAhead::ThreadsForThisMachine()
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, 4);
}

void CDecodeAhead::Work()
{
    using E = SDecodeJob::EState;
    std::unique_lock<std::mutex> hold(mLock);
    for (;;)
    {
        mWake.wait(hold, [this] { return mStopping || mDropRequested || !mQueue.empty(); });
        if (mStopping)
            return;
        if (mDropRequested.exchange(false))
        {
            mQueue.clear();
            if (mBusy == 0)
                mIdle.notify_all();
            continue;
        }
        std::shared_ptr<SDecodeJob> job = mQueue.front().lock(); // null: its texture is gone
        mQueue.pop_front();
        E state = E::Queued;
        if (job && job->state.compare_exchange_strong(state, E::Running))
        {
            ++mBusy;
            hold.unlock();
            // Only this worker touches the picture until it is marked done.
            job->picture = DecodePicture(job->path);
            state = E::Running;
            const bool kept = job->state.compare_exchange_strong(state, E::Done);
            if (!kept)
                job->picture = SDecodedPicture(); // taken meanwhile: decoded by its first use
            job.reset();
            hold.lock();
            --mBusy;
            mDecoded += kept ? 1 : 0;
        }
        if (mQueue.empty() && mBusy == 0)
            mIdle.notify_all();
    }
}

} // namespace dvkcore::internal
