// The sound log: an HTML log of its own (soundlog.html in the save root) for sound loads, missing
// files, decode errors and channel exhaustion. Reports made before it opens are kept and written then.
#pragma once

#include <dvkcore/DebugLog.h>

#include <string>
#include <vector>

namespace dvksound
{

// Opens <folder>/<file> (folder may be written with backslashes); 0 on success, negative on failure.
int InitDebugSystemSound(const wchar_t* folder, const wchar_t* file);
// Closes the file; later reports are kept in memory until the log opens again.
void ReleaseDebugSystemSound();

// Formats with the Windows wide printf meaning (%s takes a wide string) and writes at that level.
void SoundLog(dvkcore::ELogLevel level, const wchar_t* format, ...);

// The latest reports of this process (at most a few thousand), for tests.
std::vector<dvkcore::SLogReport> GetSoundLogReports();
void ClearSoundLogReports();

} // namespace dvksound
