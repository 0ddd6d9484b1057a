// Frame-time log written on request (DVK_FRAME_LOG=1): one line per frame with the time since the
// previous frame, the frame's own work and the CPU time the process (all its threads) has used so far,
// and a summary per tag in the debug log when it closes.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace dvkcore
{

class CFrameTimeLog
{
  public:
    CFrameTimeLog() = default;
    ~CFrameTimeLog();
    CFrameTimeLog(const CFrameTimeLog&) = delete;
    CFrameTimeLog& operator=(const CFrameTimeLog&) = delete;

    // Opens the log at `path` (a game path) when DVK_FRAME_LOG=1; false when not requested or not writable.
    bool OpenIfRequested(const std::wstring& path);
    bool IsOpen() const { return mFile != nullptr; }
    // One finished frame: `tag` groups frames (the screen it showed), `workSeconds` is its update and
    // drawing without the pacing hold. The interval is measured from the previous call.
    void Frame(int tag, double workSeconds);
    // Writes the summary and closes the file.
    void Close();

  private:
    std::FILE* mFile = nullptr;
    double mLast = -1.0;
    std::map<int, std::vector<float>> mIntervals; // milliseconds, by tag
};

} // namespace dvkcore
