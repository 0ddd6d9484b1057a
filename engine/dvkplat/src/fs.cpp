// Game-path resolver: backslash paths in any letter case matched against a case-sensitive disk.
#include <plat/fs.h>
#include <plat/wstr.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace plat::fs
{
namespace
{

namespace sfs = std::filesystem;

// Case folding of a name: ASCII plus the upper-case letters of Latin-1, Greek and Cyrillic.
wchar_t FoldChar(wchar_t c)
{
    // Upper and lower case lie 32 apart in ASCII: 'A' (65) becomes 'a' (97).
    if (c >= L'A' && c <= L'Z')
        return c + 32;
    if (c < 0x80)
        return c;
    // The excluded values have no lower case 32 above them: 0xD7 is the multiplication sign and
    // would turn into the division sign 0xF7, and 0x3A2 is unassigned but would land on the final
    // sigma 0x3C2.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 32;
    // This Cyrillic block has its small letters 80 higher: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

// Decodes before folding, because a letter outside ASCII takes several bytes in UTF-8. The result
// serves as a lookup key; the disk spelling has to be kept beside it.
std::string FoldName(std::string_view utf8)
{
    std::wstring wide = Utf8ToWide(utf8);
    for (wchar_t& c : wide)
        c = FoldChar(c);
    return WideToUtf8(wide);
}

// One folder's entries: the first name in byte order for each folded name.
struct SListing
{
    // The folder's change time for which the entries were read; a difference in either direction
    // makes the listing stale.
    struct timespec mtime
    {
    };
    // Zero doubles as the mark of a listing that was never read.
    double readAt = 0.0; // wall-clock seconds

    // Folded name to the spelling on disk, which is what a lookup hands back.
    std::unordered_map<std::string, std::string> byFolded;
    std::unordered_set<std::string> ambiguous; // folded names shared by several entries
};

// One mutex guards the three containers below. Functions that take it must not call one another
// while holding it, since it is not recursive.
struct SCache
{
    std::mutex mutex;
    std::unordered_map<std::string, SListing> listings;
    // Not emptied by InvalidateCache, so a warning does not come back after the listings are read
    // again.
    std::unordered_set<std::string> warned; // folder + folded name, warned about once
    // Paths that resolved only without regard to case: absolute native path as asked -> disk path.
    std::unordered_map<std::string, std::string> resolved;
};

// Constant initialization sets the pointer before dynamic initializers run, so a sink installed
// during start-up is not overwritten. Being atomic, it can be read without the cache mutex.
constinit std::atomic<WarningSink> gWarningSink{nullptr};

// Seconds beyond a folder's change time after which a listing surely holds every entry of that time.
constexpr double kTimestampSlack = 0.05;

// Built on first use, so static objects of other sources can resolve paths before this source's
// own statics would be ready.
SCache& Cache()
{
    static SCache cache;
    return cache;
}

// An empty path stands for the working folder, matching the empty prefix from which relative paths
// are built. `st` holds a result only when this returns true.
bool StatPath(const std::string& path, struct stat& st)
{
    return ::stat(path.empty() ? "." : path.c_str(), &st) == 0;
}

// Replaces the entries and the read time but leaves `mtime` to the caller. When the folder cannot
// be opened, the listing stays as it was.
bool ReadListing(const std::string& dir, SListing& listing)
{
    DIR* handle = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!handle)
        return false;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(handle))
    {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(handle);
    // readdir gives no useful order. Sorting makes the winner among case variants predictable:
    // "README" comes before "readme", as upper-case bytes are smaller.
    std::sort(names.begin(), names.end());
    listing.byFolded.clear();
    listing.ambiguous.clear();
    for (const std::string& name : names)
    {
        std::string folded = FoldName(name);
        // emplace keeps an existing entry, so the first name in byte order stays and a later one
        // merely marks the folded name as ambiguous.
        if (!listing.byFolded.emplace(folded, name).second)
            listing.ambiguous.insert(std::move(folded));
    }
    struct timespec now
    {
    };
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.readAt = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    return true;
}

// The absolute folder a listing is kept under, so a change of working folder never reuses it wrongly.
std::string CacheKey(const std::string& dir)
{
    // An absolute folder is its own key; a relative one gets the working folder in front, so
    // "data" asked from "/game" is kept under "/game/data".
    if (!dir.empty() && dir[0] == '/')
        return dir;
    char buffer[4096];
    const char* cwd = ::getcwd(buffer, sizeof buffer);
    std::string key = cwd ? cwd : "";
    if (!dir.empty())
        key += "/" + dir;
    return key;
}

// The entry of `dir` whose name equals `name` without regard to case; empty when there is none.
// `warning` is set the first time the choice was between entries that differ only in case.
std::string FindFoldedLocked(const std::string& dir, const std::string& name, std::wstring& warning)
{
    // Must be called with the cache mutex held. The folder's status is taken on each lookup, since
    // its change time decides whether the cached listing still counts.
    struct stat st
    {
    };
    if (!StatPath(dir, st) || !S_ISDIR(st.st_mode))
        return {};
    const std::string folded = FoldName(name);
    SCache& cache = Cache();
    const std::string key = CacheKey(dir);
    // Creates an empty record for a folder not seen before; its zero read time then makes it stale
    // below.
    SListing& listing = cache.listings[key];
    const bool stale = listing.readAt == 0.0 || listing.mtime.tv_sec != st.st_mtim.tv_sec ||
                       listing.mtime.tv_nsec != st.st_mtim.tv_nsec;
    if (stale)
    {
        if (!ReadListing(dir, listing))
            return {};
        // This time was taken before the folder was read. A change during the reading therefore
        // gives a different time at the next lookup and forces a new read.
        listing.mtime = st.st_mtim;
    }
    auto found = listing.byFolded.find(folded);
    // Folder times come from a coarse clock: a listing read within a few ticks of the folder's last
    // change may miss an entry made just after it under the same time stamp.
    const double changedAt =
        static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
    // With a folder changed at 100.00 s, a listing read at 100.02 s is below 100.05 and a miss
    // reads the folder once more, while one read at 100.10 s is trusted. A listing read in this
    // very call is not read twice.
    if (found == listing.byFolded.end() && !stale && listing.readAt < changedAt + kTimestampSlack)
    {
        if (ReadListing(dir, listing))
            found = listing.byFolded.find(folded);
    }
    if (found == listing.byFolded.end())
        return {};
    // The insert succeeds once per folder and folded name, which limits the warning to the first
    // such lookup.
    if (listing.ambiguous.count(folded) && cache.warned.insert(key + "/" + folded).second)
        warning = Utf8ToWide("Names in folder " + key + " differ only in case; " + name + " resolves to " +
                             found->second + ".");
    return found->second;
}

// Runs the lookup under the lock but calls the sink after the inner block has released it. A sink
// that opens its log through this module would otherwise lock the same mutex again.
std::string FindFolded(const std::string& dir, const std::string& name)
{
    std::wstring warning;
    std::string found;
    {
        std::lock_guard lock(Cache().mutex);
        found = FindFoldedLocked(dir, name, warning);
    }
    if (const WarningSink sink = gWarningSink.load(); sink && !warning.empty())
        sink(warning);
    return found;
}

// An empty folder adds no slash, as that would turn a relative path into one from the root; a
// folder already ending in a slash, such as "/", gets no second one.
std::string Join(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

// The components of a native path and whether it starts at the root.
struct SSplit
{
    bool absolute = false;
    std::vector<std::string> parts;
};

// Cleans the path through ToNative first, so "\Data\a.txt" gives an absolute path with the parts
// "Data" and "a.txt".
SSplit Split(std::wstring_view path)
{
    SSplit split;
    const std::string native = ToNative(path).string();
    split.absolute = !native.empty() && native[0] == '/';
    size_t start = 0;
    // The last part has no slash after it: `end` then becomes the size and `start` moves one past
    // it, which ends the loop.
    while (start <= native.size())
    {
        size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        if (end > start)
            split.parts.emplace_back(native.substr(start, end - start));
        start = end + 1;
    }
    return split;
}

// Resolves the components [0, count) of the split path; false when one of them does not exist.
bool ResolveParts(const SSplit& split, size_t count, std::string& out)
{
    // Starts from "/" for an absolute path and from an empty string for a relative one. On failure
    // `out` keeps the parts resolved so far, so callers must not use it as a result.
    out.assign(split.absolute ? 1 : 0, '/');
    for (size_t i = 0; i < count; ++i)
    {
        const std::string& part = split.parts[i];
        struct stat st
        {
        };
        const std::string exact = Join(out, part);
        // An exact spelling wins without a listing. ".." is accepted unchecked because listings
        // leave it out; Resolve checks the finished path instead.
        if (part == ".." || StatPath(exact, st))
        {
            out = exact;
            continue;
        }
        const std::string other = FindFolded(out, part);
        if (other.empty())
            return false;
        out = Join(out, other);
    }
    return true;
}

// Called after a change in the folder that holds `path`. Just that folder's listing goes, but the
// remembered paths are dropped together, since they are keyed by whole path and not by folder.
void InvalidateFolderOf(const sfs::path& path)
{
    SCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    const std::string parent = path.parent_path().string();
    cache.listings.erase(CacheKey(parent == "/" ? "/" : parent));
    cache.resolved.clear();
}

// A path resolved earlier without regard to case, while its file is still there.
std::optional<std::string> RememberedResolution(const std::string& key)
{
    SCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.resolved.find(key);
    if (it == cache.resolved.end())
        return std::nullopt;
    // The file may have been removed or renamed behind the cache, so the disk is asked before the
    // answer is reused; an outdated entry is dropped and the caller searches afresh.
    struct stat st
    {
    };
    if (StatPath(it->second, st))
        return it->second;
    cache.resolved.erase(it);
    return std::nullopt;
}

void RememberResolution(const std::string& key, const std::string& disk)
{
    SCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.resolved[key] = disk;
}

// The C library's form of a Windows mode: text mode ('t') is the default here and an encoding
// (",ccs=...") is dropped, since the callers read and write bytes.
std::string NarrowMode(const wchar_t* mode)
{
    // Stops at the first comma and skips 't': "rt, ccs=UTF-8" becomes "r", while "rb" stays "rb".
    std::string narrow;
    for (const wchar_t* m = mode; *m && *m != L','; ++m)
        if (*m != L't' && *m < 0x80)
            narrow += static_cast<char>(*m);
    return narrow;
}

// Windows wildcard match ('*' any run, '?' one character) on folded wide names.
bool WildcardMatch(std::wstring_view name, std::wstring_view pattern)
{
    // `starP` is the last '*' seen and `starN` the place in the name where its run currently ends.
    // For "save10.dat" against "*.dat" the run grows from nothing to six characters, after which
    // ".dat" matches the rest.
    size_t n = 0, p = 0, starP = std::wstring_view::npos, starN = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == L'?' || FoldChar(pattern[p]) == FoldChar(name[n])))
        {
            ++n;
            ++p;
        }
        else if (p < pattern.size() && pattern[p] == L'*')
        {
            starP = p++;
            starN = n;
        }
        else if (starP != std::wstring_view::npos)
        {
            // A mismatch lets the last '*' take one more character and restarts the pattern just
            // after it. Earlier stars need no second try, since the last one can absorb whatever
            // they would have.
            p = starP + 1;
            n = ++starN;
        }
        else
            return false;
    }
    // The name is used up; stars left in the pattern match an empty run.
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    // "*.*" matches names without a dot too, as on Windows.
    return p == pattern.size() || pattern.substr(p) == L".*";
}

std::string HomeDir()
{
    // An empty HOME counts as unset; the password database is asked next, and "/tmp" is the last
    // resort.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

} // namespace

sfs::path ToNative(std::wstring_view path)
{
    // A C string ends at its first zero; the rest of the text is not part of the name.
    const size_t nul = path.find(L'\0');
    if (nul != std::wstring_view::npos)
        path = path.substr(0, nul);
    std::string utf8 = WideToUtf8(path);
    // Replacing single bytes is sound here, because a backslash byte does not occur inside a
    // multi-byte UTF-8 character.
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    std::string out;
    out.reserve(utf8.size());
    if (!utf8.empty() && utf8[0] == '/')
        out.push_back('/');
    // Rebuilds the path without empty and "." parts: ".\Data\\Maps\" becomes "Data/Maps". A ".."
    // is kept, since its meaning can depend on symbolic links.
    size_t start = 0;
    while (start <= utf8.size())
    {
        size_t end = utf8.find('/', start);
        if (end == std::string::npos)
            end = utf8.size();
        const std::string_view part(utf8.data() + start, end - start);
        if (!part.empty() && part != ".")
        {
            if (!out.empty() && out.back() != '/')
                out += '/';
            out += part;
        }
        start = end + 1;
    }
    // A path made up of "." parts still names the working folder. Empty text stays empty, which
    // Resolve takes as no path.
    if (out.empty() && !utf8.empty())
        out.push_back('.');
    return out;
}

std::optional<sfs::path> Resolve(std::wstring_view path)
{
    // Conversions and string growth can throw; to the caller that looks the same as a path that
    // does not exist.
    try
    {
        const std::string native = ToNative(path).string();
        if (native.empty())
            return std::nullopt;
        // Most game paths are spelled as on disk: one stat answers them.
        struct stat st
        {
        };
        if (StatPath(native, st))
            return sfs::path(native);
        // The key includes the working folder, so a relative path remembered in one folder is not
        // reused in another.
        const std::string key = CacheKey(native);
        if (auto remembered = RememberedResolution(key))
            return sfs::path(*remembered);
        const SSplit split = Split(path);
        std::string out;
        // The final check covers what ResolveParts accepts untested, such as a trailing "..".
        if (!ResolveParts(split, split.parts.size(), out) || !StatPath(out, st))
            return std::nullopt;
        RememberResolution(key, out);
        return sfs::path(out);
    }
    catch (...)
    {
        return std::nullopt;
    }
}

std::optional<sfs::path> ResolveWithExtensions(std::wstring_view path,
                                               const std::vector<std::wstring>& extensions)
{
    // The name as given wins, in whatever letter case, before an alternative extension is tried.
    if (auto found = Resolve(path))
        return found;
    // Cuts at the first zero, as ToNative does; an extension appended after a zero would be lost
    // there.
    std::wstring stem(path.substr(0, std::min(path.find(L'\0'), path.size())));
    const size_t slash = stem.find_last_of(L"\\/");
    const size_t dot = stem.rfind(L'.');
    // A dot counts as an extension only behind the last separator: "ui\hero.bmp" becomes
    // "ui\hero", but "maps.v2\hero" stays whole.
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
        stem.resize(dot);
    for (const std::wstring& ext : extensions)
        if (auto found = Resolve(stem + ext))
            return found;
    return std::nullopt;
}

sfs::path ResolveForWrite(std::wstring_view path)
{
    try
    {
        const SSplit split = Split(path);
        // The root and empty text have no parts. Empty text thus gives an empty path, which the
        // writing functions treat as failure.
        if (split.parts.empty())
            return ToNative(path);
        std::string out(split.absolute ? 1 : 0, '/');
        // The last component is left out of the folder search because the file to be written need
        // not exist.
        size_t done = split.parts.size() - 1;
        // The longest leading run of existing folders is matched; the rest is spelled as given.
        while (done > 0 && !ResolveParts(split, done, out))
            --done;
        // A failed ResolveParts can leave a partial path in `out`, so it is reset to its start
        // when no leading folder matched.
        if (done == 0)
            out.assign(split.absolute ? 1 : 0, '/');
        for (size_t i = done; i < split.parts.size(); ++i)
        {
            const std::string& part = split.parts[i];
            struct stat st
            {
            };
            std::string name = part;
            // An existing file is reused under its disk spelling: writing "save.dat" where
            // "Save.dat" exists replaces that file instead of adding a second one that differs in
            // case.
            if (i + 1 == split.parts.size() && part != ".." && !StatPath(Join(out, part), st))
            {
                const std::string other = FindFolded(out, part);
                if (!other.empty())
                    name = other;
            }
            out = Join(out, name);
        }
        return out;
    }
    catch (...)
    {
        return {};
    }
}

FILE* fopen(const wchar_t* path, const wchar_t* mode)
{
    if (!path || !mode || !*mode)
        return nullptr;
    const std::string narrowMode = NarrowMode(mode);
    if (narrowMode.empty())
        return nullptr;
    // This includes "r+", which also needs an existing file.
    if (narrowMode[0] == 'r')
    {
        const auto resolved = Resolve(path);
        if (!resolved)
        {
            // Resolve does not report through errno, so it is set here for callers that print the
            // reason.
            errno = ENOENT;
            return nullptr;
        }
        return std::fopen(resolved->c_str(), narrowMode.c_str());
    }
    const sfs::path target = ResolveForWrite(path);
    if (target.empty())
        return nullptr;
    FILE* file = std::fopen(target.c_str(), narrowMode.c_str());
    // Opening may have created the file, so a listing read earlier could lack it.
    if (file)
        InvalidateFolderOf(target);
    return file;
}

bool Exists(std::wstring_view path)
{
    return Resolve(path).has_value();
}

bool IsDirectory(std::wstring_view path)
{
    // `st` is looked at only after a successful resolve and stat, thanks to the order of the tests
    // in the return.
    const auto resolved = Resolve(path);
    struct stat st
    {
    };
    return resolved && StatPath(resolved->string(), st) && S_ISDIR(st.st_mode);
}

bool MakeDir(std::wstring_view path)
{
    if (IsDirectory(path))
        return true;
    const sfs::path target = ResolveForWrite(path);
    if (target.empty())
        return false;
    ::mkdir(target.c_str(), 0755);
    InvalidateFolderOf(target);
    struct stat st
    {
    };
    // The result of mkdir is not used; what is on disk afterwards decides. A folder made by
    // another process in the meantime thus counts as success, and a file of that name does not.
    return StatPath(target.string(), st) && S_ISDIR(st.st_mode);
}

bool Delete(std::wstring_view path)
{
    const auto resolved = Resolve(path);
    if (!resolved)
        return false;
    // The C library's remove also deletes a folder, provided it is empty.
    const bool removed = std::remove(resolved->c_str()) == 0;
    InvalidateFolderOf(*resolved);
    return removed;
}

bool Rename(std::wstring_view from, std::wstring_view to)
{
    const auto source = Resolve(from);
    if (!source)
        return false;
    const sfs::path target = ResolveForWrite(to);
    if (target.empty())
        return false;
    const bool renamed = std::rename(source->c_str(), target.c_str()) == 0;
    // The source folder loses an entry and the target folder gains one, so both listings are
    // dropped.
    InvalidateFolderOf(*source);
    InvalidateFolderOf(target);
    return renamed;
}

std::vector<std::wstring> FindFiles(std::wstring_view dir, std::wstring_view pattern)
{
    std::vector<std::wstring> names;
    // The result is ignored, so a folder that cannot be listed looks like an empty one here.
    ListFiles(dir, pattern, names);
    return names;
}

bool ListFiles(std::wstring_view dir, std::wstring_view pattern, std::vector<std::wstring>& files,
               std::vector<std::wstring>* folders, std::string* reason)
{
    // The outputs are emptied first, so a failure cannot leave names from an earlier call in them.
    files.clear();
    if (folders)
        folders->clear();
    const auto fail = [&](const char* why)
    {
        if (reason)
            *reason = why;
        return false;
    };
    const std::wstring_view asked = dir.empty() ? std::wstring_view(L".") : dir;
    const auto folder = Resolve(asked);
    struct stat st
    {
    };
    if (!folder)
        return fail(StatPath(ToNative(asked).string(), st) ? "no such folder" : std::strerror(errno));
    DIR* handle = ::opendir(folder->c_str());
    if (!handle)
        return fail(std::strerror(errno));
    while (const dirent* entry = ::readdir(handle))
    {
        const std::string name = entry->d_name;
        // stat follows symbolic links, so a link to a folder counts as a folder. Dangling links
        // and entries deleted since readdir are skipped.
        if (name == "." || name == ".." || !StatPath(Join(folder->string(), name), st))
            continue;
        std::wstring wide = Utf8ToWide(name);
        if (!WildcardMatch(wide, pattern))
            continue;
        if (!S_ISDIR(st.st_mode))
            files.push_back(std::move(wide));
        else if (folders)
            folders->push_back(std::move(wide));
    }
    ::closedir(handle);
    // Sorted by character value, so "B.txt" comes before "a.txt".
    std::sort(files.begin(), files.end());
    if (folders)
        std::sort(folders->begin(), folders->end());
    return true;
}

bool CanWriteIn(std::wstring_view folder, std::string* reason)
{
    const auto fail = [&](const char* why)
    {
        if (reason)
            *reason = why;
        return false;
    };
    struct stat st
    {
    };
    const auto resolved = Resolve(folder);
    if (!resolved)
        return fail(StatPath(ToNative(folder).string(), st) ? "no such folder" : std::strerror(errno));
    if (!StatPath(resolved->string(), st))
        return fail(std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return fail("it is a file, not a folder");
    // Creating a real file tests permissions and read-only mounts together. mkstemp writes the
    // chosen name over the X characters, hence the modifiable string.
    std::string probe = Join(resolved->string(), ".write-test-XXXXXX");
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return fail(std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::vector<std::wstring> DeleteFilesWrittenBefore(std::wstring_view dir, std::wstring_view pattern,
                                                   std::filesystem::file_time_type before)
{
    std::vector<std::wstring> deleted;
    const auto folder = Resolve(dir.empty() ? std::wstring_view(L".") : dir);
    if (!folder)
        return deleted;
    for (std::wstring& name : FindFiles(dir, pattern))
    {
        const sfs::path file = *folder / WideToUtf8(name);
        std::error_code error;
        const auto written = sfs::last_write_time(file, error);
        // remove answers false when the file is already gone, so the list names what this call
        // itself deleted. A file whose time cannot be read is kept.
        if (!error && written < before && sfs::remove(file, error))
            deleted.push_back(std::move(name));
    }
    // The deleted files share one folder, so one name is enough to drop its listing.
    if (!deleted.empty())
        InvalidateFolderOf(*folder / WideToUtf8(deleted.front()));
    return deleted;
}

bool ReadFile(std::wstring_view path, std::string& bytes)
{
    bytes.clear();
    const auto resolved = Resolve(path);
    if (!resolved)
        return false;
    FILE* file = std::fopen(resolved->c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    // fread returns zero at the end and on an error alike; ferror tells them apart. After an error
    // `bytes` keeps what was read so far.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool WriteFileAtomic(std::wstring_view path, std::string_view bytes, std::string* reason)
{
    const sfs::path target = ResolveForWrite(path);
    if (target.empty())
    {
        if (reason)
            *reason = "no such folder";
        return false;
    }
    return WriteFileAtomicAt(target, bytes, reason);
}

bool WriteFileAtomicAt(const std::filesystem::path& target, std::string_view bytes, std::string* reason)
{
    // Doubles as the success flag: later steps run only while it is null, so the first failure is
    // the one reported.
    const char* failed = nullptr;
    int error = 0;
    const auto fail = [&](const char* step, int code)
    {
        failed = step;
        error = code;
    };
    // Placed beside the target, because rename replaces a file in one step only within the same
    // file system.
    std::string temp = target.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        fail("cannot create a temporary file", errno);
    else
    {
        struct stat old
        {
        };
        // The mask can be read only by setting it, so it is put back at once. It is needed because
        // mkstemp makes files private to the owner: a new file gets 0644 less the mask, for
        // example 0640 with a mask of 027, and an existing one passes on its own mode.
        const mode_t umaskValue = ::umask(0);
        ::umask(umaskValue);
        ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0644 & ~umaskValue));
        for (size_t written = 0; !failed && written < bytes.size();)
        {
            // write may take fewer bytes than asked, so the loop goes on from `written`; an
            // interruption by a signal just repeats the call.
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail("write failed", n < 0 ? errno : ENOSPC);
            else
                written += static_cast<size_t>(n);
        }
        // The data must reach the disk before the rename, or a crash could leave the new name on
        // incomplete contents.
        if (!failed && ::fsync(fd) != 0)
            fail("flush failed", errno);
        // Closes the descriptor after a failure too, but does not let a close error hide an
        // earlier one.
        if (::close(fd) != 0 && !failed)
            fail("write failed", errno);
        if (!failed && std::rename(temp.c_str(), target.c_str()) != 0)
            fail("rename failed", errno);
        if (failed)
            ::unlink(temp.c_str());
    }
    if (failed && reason)
        *reason = std::string(failed) + ": " + std::strerror(error);
    InvalidateFolderOf(target);
    return !failed;
}

void SetWarningSink(WarningSink sink)
{
    gWarningSink.store(sink);
}

void InvalidateCache()
{
    // Takes the same lock as the lookups, so a listing is not cleared while one of them is using
    // it.
    SCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.listings.clear();
    cache.resolved.clear();
}

std::wstring GetAppDataDir(bool create)
{
    std::string dir;
    // A relative value is ignored, since its meaning would change with the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        dir = xdg;
    else
        dir = HomeDir() + "/.local/share";
    if (create)
    {
        // With an error code the call does not throw on a file system error; the path is returned
        // even if the folder could not be made.
        std::error_code ec;
        sfs::create_directories(dir, ec);
    }
    return Utf8ToWide(dir);
}

} // namespace plat::fs
