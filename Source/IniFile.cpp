// game.ini through the engine's INI reader and writer (writes go through a temporary file and a rename).
#include "IniFile.h"

#include "AppGlobals.h"

#include <dvkcore/DebugLog.h>
#include <plat/crt.h>
#include <plat/fs.h>
#include <plat/ini.h>
#include <plat/wstr.h>

#include <cstdio>

// Reads go to the file through a temporary plat::Ini, while writes queue in mPending and reach it
// through Commit, at once or, after Defer, as one batch. Reads skip the queue, so a held value
// stays unseen until Commit. The path is fixed here, so gSaveRoot and gIniFileName must be set
// first.
CIniFile::CIniFile() : mPath(plat::WFormat(L"%s\\%s", gSaveRoot.c_str(), gIniFileName.c_str()))
{
    // Append mode creates a missing file and keeps the content of an existing one.
    if (FILE* file = plat::fs::fopen(mPath.c_str(), L"a+"))
        std::fclose(file);
}

CIniFile::~CIniFile()
{
    Commit();
}

void CIniFile::Commit()
{
    if (mPending.empty())
        return;
    std::string reason;
    if (!plat::Ini(mPath).WriteStrings(mPending, &reason))
        dvkcore::Report(dvkcore::ELogLevel::Error, L".\\Source\\IniFile", __LINE__,
                        L"Cannot save the settings file %s: %S.", mPath.c_str(), reason.c_str());
    // The queue is emptied after a failed save too, so the next Commit does not retry these
    // values.
    mPending.clear();
}

void CIniFile::Write(const wchar_t* section, const wchar_t* key, std::wstring value)
{
    mPending.push_back({section, key, std::move(value)});
    if (!mDeferred)
        Commit();
}

int CIniFile::ReadInt(const wchar_t* section, const wchar_t* key, int def) const
{
    return plat::Ini(mPath).ReadInt(section, key, def);
}

float CIniFile::ReadFloat(const wchar_t* section, const wchar_t* key, float def) const
{
    // With an empty default, a missing key and an empty value both end in def.
    std::wstring text = plat::Ini(mPath).ReadString(section, key, L"");
    if (text.size() > kMaxFloatText)
        text.resize(kMaxFloatText);
    if (text.empty())
        return def;
    return static_cast<float>(crt::wtof(text.c_str()));
}

void CIniFile::ReadString(const wchar_t* section, const wchar_t* key, const wchar_t* def,
                          std::wstring& out) const
{
    out = plat::Ini(mPath).ReadString(section, key, def ? def : L"");
    if (out.size() > kMaxString)
        out.resize(kMaxString);
}

void CIniFile::WriteInt(const wchar_t* section, const wchar_t* key, int value)
{
    Write(section, key, std::to_wstring(value));
}

void CIniFile::WriteFloat(const wchar_t* section, const wchar_t* key, float value)
{
    // Six decimals are kept: 0.1234567 is stored as 0.123457.
    Write(section, key, plat::WFormat(L"%f", static_cast<double>(value)));
}

void CIniFile::WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* text)
{
    Write(section, key, text ? text : L"");
}
