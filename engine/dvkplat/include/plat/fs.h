// Game paths on a case-sensitive disk: backslashes become slashes and every component is matched
// without regard to letter case (an exact-case match preferred), with cached folder listings.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::fs
{

// Turns a game path into a native one: '\' to '/', "./" components dropped. No disk access.
std::filesystem::path ToNative(std::wstring_view path);

// The existing file or folder the game path names, relative paths from the working folder;
// nullopt when any component does not resolve.
std::optional<std::filesystem::path> Resolve(std::wstring_view path);

// Like Resolve, but trying each alternative extension (".png", ...) when the name itself is missing.
std::optional<std::filesystem::path> ResolveWithExtensions(std::wstring_view path,
                                                           const std::vector<std::wstring>& extensions);

// Where a write of the game path goes: the existing folders resolved without regard to case, the last
// component spelled as given unless a file of that name in another case already exists.
std::filesystem::path ResolveForWrite(std::wstring_view path);

// _wfopen through the resolver: read modes resolve, write and append modes use ResolveForWrite.
FILE* fopen(const wchar_t* path, const wchar_t* mode);

bool Exists(std::wstring_view path);
bool IsDirectory(std::wstring_view path);
// Creates one folder level (the parent must exist); true when it exists afterwards.
bool MakeDir(std::wstring_view path);
bool Delete(std::wstring_view path);
bool Rename(std::wstring_view from, std::wstring_view to);

// Names (not paths) of the files in a folder matching a Windows wildcard ('*', '?') without regard to
// case; folders skipped; sorted by name.
std::vector<std::wstring> FindFiles(std::wstring_view dir, std::wstring_view pattern);

// FindFiles that tells a folder it cannot list from an empty one: false, with the reason, when the folder is
// missing, not a folder or cannot be read. The matching entries that are folders go to `folders` when given.
bool ListFiles(std::wstring_view dir, std::wstring_view pattern, std::vector<std::wstring>& files,
               std::vector<std::wstring>* folders = nullptr, std::string* reason = nullptr);

// Whether a new file can be made in the folder now (a temporary file is made and removed again); when not,
// `reason` says why.
bool CanWriteIn(std::wstring_view folder, std::string* reason = nullptr);

// Deletes the files of a folder matching `pattern` (as FindFiles) last written before `before`; their names.
std::vector<std::wstring> DeleteFilesWrittenBefore(std::wstring_view dir, std::wstring_view pattern,
                                                   std::filesystem::file_time_type before);

bool ReadFile(std::wstring_view path, std::string& bytes);
// Writes through a temporary file in the same folder (<name>.tmp-XXXXXX), flushed, then renamed over the
// old file: a failed write leaves the previous file as it was, and a new file appears only by the rename.
// On failure `reason` (when given) says which step failed and why.
bool WriteFileAtomic(std::wstring_view path, std::string_view bytes, std::string* reason = nullptr);
// The same on a native path taken as it is, without the resolver.
bool WriteFileAtomicAt(const std::filesystem::path& target, std::string_view bytes,
                       std::string* reason = nullptr);

// Receives the resolver's warnings (once per folder and name: entries that differ only in case, none
// spelled as asked); the debug log installs itself here. Called outside the resolver's lock.
using WarningSink = void (*)(const std::wstring& message);
void SetWarningSink(WarningSink sink);

// Forgets the cached folder listings (changes made through this module invalidate them already).
void InvalidateCache();

// The per-user application-data folder: $XDG_DATA_HOME when set and absolute, else ~/.local/share,
// created with its parents when `create` is set.
std::wstring GetAppDataDir(bool create = true);

} // namespace plat::fs
