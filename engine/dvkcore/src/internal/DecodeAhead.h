// Pictures decoded ahead of their first use, on worker threads: the texture manager queues each picture
// file as it reads its header (the game reads them behind its loading screen), and the render thread
// takes the decoded pixels when it first uploads the texture. GL is never called here.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dvkcore::internal
{

// A picture file decoded for upload: B, G, R, A rows top first (the order the textures are made from) and
// its survey; no pixels and the reason when the file cannot be decoded.
struct SDecodedPicture
{
    struct SFree
    {
        void operator()(uint8_t* pixels) const;
    };
    std::unique_ptr<uint8_t, SFree> bgra;
    int width = 0;
    int height = 0;
    std::string failure;
    bool opaque = false;
    std::vector<uint8_t> cover; // as STextureRecord::cover
    int coverColumns = 0;
};

// Decodes `path` on the calling thread.
SDecodedPicture DecodePicture(const std::string& path);

// Whether every texel is solid and which kCoverBlock blocks hold a texel with alpha above 0 (empty when
// all do); alpha is the fourth byte of each texel.
void SurveyPixels(const uint8_t* pixels, int w, int h, bool& opaque, std::vector<uint8_t>& cover,
                  int& coverColumns);

// One picture queued for decoding ahead; shared by the texture's record and the queue.
struct SDecodeJob
{
    enum class EState
    {
        Queued,
        Running,
        Done,
        Taken
    };
    std::atomic<EState> state = EState::Queued;
    std::string path;
    SDecodedPicture picture;
};

class CDecodeAhead
{
  public:
    // `threads` workers, started with the first picture queued.
    explicit CDecodeAhead(int threads);
    // Stops the workers after the pictures they are decoding; queued ones stay undecoded.
    ~CDecodeAhead();
    CDecodeAhead(const CDecodeAhead&) = delete;
    CDecodeAhead& operator=(const CDecodeAhead&) = delete;

    // Queues `path` (from one thread, the render thread); the job is dropped unread once nobody but the
    // queue holds it.
    std::shared_ptr<SDecodeJob> Queue(const std::string& path);
    // The decoded picture of `job`; false when no worker has finished it, which then never will: the
    // caller decodes it itself.
    static bool Take(SDecodeJob& job, SDecodedPicture& picture);
    // Drops the pictures no worker has started on (they are decoded at their first use).
    void DropQueued();
    // Waits until the queue is empty and no worker decodes (the workers run as any thread from then on);
    // the pictures decoded ahead so far.
    int WaitUntilIdle();

    // Workers for this machine: half its cores, at least one and at most four. They run on spare time
    // only (SCHED_IDLE).
    static int ThreadsForThisMachine();

  private:
    void Work();
    // Hands the pending jobs to the workers (started with the first); mLock held.
    void Flush();
    // Lets the workers run as any thread does (to finish before a wait or the end).
    void Hurry();

    std::mutex mLock;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::weak_ptr<SDecodeJob>> mQueue;
    std::vector<std::weak_ptr<SDecodeJob>> mPending; // the caller's thread only
    std::vector<std::thread> mWorkers;
    int mThreads = 1;
    int mBusy = 0;
    int mDecoded = 0;
    bool mStopping = false;
    std::atomic<bool> mDropRequested = false;
};

} // namespace dvkcore::internal
