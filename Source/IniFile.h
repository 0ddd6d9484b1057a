// Accessor of game.ini in the save root: display settings, volumes and the last player.
#pragma once

#include <plat/ini.h>

#include <string>
#include <vector>

class CIniFile
{
  public:
    // Builds the path gSaveRoot\gIniFileName and creates the file empty when it is missing.
    CIniFile();
    // Writes the values held by Defer.
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // From here the writes are held and go to the file together, in one rewrite, on Commit (or when the
    // object goes). A file that already holds every value is not rewritten.
    void Defer() { mDeferred = true; }
    void Commit();

    int ReadInt(const wchar_t* section, const wchar_t* key, int def) const;
    // An empty value gives `def`; other text is converted as a number (text that is none gives 0).
    float ReadFloat(const wchar_t* section, const wchar_t* key, float def) const;
    // At most kMaxString characters of the value (or of `def`).
    void ReadString(const wchar_t* section, const wchar_t* key, const wchar_t* def, std::wstring& out) const;

    void WriteInt(const wchar_t* section, const wchar_t* key, int value);
    // Written with "%f" (0.750000).
    void WriteFloat(const wchar_t* section, const wchar_t* key, float value);
    void WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* text);

    const std::wstring& GetPath() const { return mPath; }

    static constexpr size_t kMaxString = 200;
    static constexpr size_t kMaxFloatText = 260;

  private:
    void Write(const wchar_t* section, const wchar_t* key, std::wstring value);

    std::wstring mPath;
    bool mDeferred = false;
    std::vector<plat::SIniValue> mPending;
};
