// What the file fuzz targets share: a private working folder, the input split into the files of one
// load, writing them, and copies of the demo data's folders the loads need besides.
#pragma once

#include <dvkcore/DebugLog.h>
#include <plat/fs.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzfiles
{

// A fresh folder of this process under the temporary folder, made the working folder; the same one
// for every input of a run.
inline const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path folder = []
    {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("dvk-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        return dir;
    }();
    return folder;
}

// The parts of the input between the markers (each on a line of its own in the seeds); missing parts
// are empty.
inline std::vector<std::string> SplitInput(const uint8_t* data, size_t size,
                                           std::vector<std::string_view> markers)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (std::string_view marker : markers)
    {
        const size_t at = rest.find(marker);
        parts.emplace_back(rest.substr(0, at));
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + marker.size());
    }
    parts.emplace_back(rest);
    return parts;
}

// Writes `bytes` to `relative` below the work folder (its folders made); an empty part removes the file,
// so that a load also meets a missing companion.
inline void WriteOrRemove(const std::string& relative, const std::string& bytes)
{
    const std::filesystem::path file = WorkFolder() / relative;
    std::error_code error;
    if (bytes.empty())
    {
        std::filesystem::remove(file, error);
        plat::fs::InvalidateCache();
        return;
    }
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    plat::fs::InvalidateCache(); // a file made or removed behind the resolver's back
}

// With DVK_FUZZ_SHOW_LOG set, prints the log rows of an input at the end of its scope: to see what a seed
// reaches (run the target on the seed file alone).
struct SShowLog
{
    SShowLog() { dvkcore::ClearLogReports(); }
    ~SShowLog()
    {
        if (std::getenv("DVK_FUZZ_SHOW_LOG") == nullptr)
            return;
        for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
            std::fprintf(stderr, "log: %ls\n", report.message.c_str());
    }
};

// The input as a string.
inline std::string Bytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Copies a folder or file of the demo's Data (DVK_FUZZ_DATA names it) into the work folder's Data, once per
// folder and run; the loads read their models, animations and pictures from there.
inline void CopyDemo(const std::string& folder)
{
    static std::vector<std::string> copied;
    for (const std::string& done : copied)
        if (done == folder)
            return;
    copied.push_back(folder);
    const char* data = std::getenv("DVK_FUZZ_DATA");
    std::error_code error;
    std::filesystem::create_directories(WorkFolder() / "Data", error); // copy makes the last folder only
    if (data)
        std::filesystem::copy(std::filesystem::path(data) / folder, WorkFolder() / "Data" / folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              error);
}

} // namespace fuzzfiles
