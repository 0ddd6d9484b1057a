// The program's configuration record, filled once from Data\config.xml at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SSubFontConfig
{
    std::wstring mFileFont;
    std::wstring mFileEffect;
    std::wstring mFileMetrik;
};

// A plain font (mFontName empty, the three files used directly) or a named font made of sub-fonts.
struct SFontConfig
{
    std::wstring mFileFont;
    std::wstring mFileEffect;
    std::wstring mFileMetrik;
    std::wstring mFontName;
    std::vector<SSubFontConfig> mSubFonts;
};

// The save folder's name while no configuration has been read, and in place of a SaveDir that is not one
// folder name.
inline constexpr wchar_t kDefaultSaveDir[] = L"Cindermoth";

struct SAppConfig
{
    std::wstring mSaveDir = kDefaultSaveDir; // empty: the save root is the data folder itself
    std::vector<std::wstring> mTexturePaths;
    std::vector<std::wstring> mModelPaths;
    std::vector<std::wstring> mSoundPaths;
    std::vector<std::wstring> mDataFiles;
    std::vector<std::wstring> mTextFiles;
    std::vector<std::wstring> mRenderSettingFiles; // at most one entry
    std::vector<SFontConfig> mFonts;
};

extern SAppConfig gAppConfig;
extern int gCheatOn;

// Reads the configuration file into gAppConfig and gCheatOn; false when the file cannot be parsed
// (reported) or has no `Config` root (not reported), which leaves the record as it was. A SaveDir that is
// not one folder name is refused with a warning for kDefaultSaveDir.
bool LoadConfig(const std::wstring& path);

// One folder name, which keeps the save root inside the data folder: not "." or "..", no separator.
bool IsOneFolderName(std::wstring_view name);
