// Accessor of game.ini in the save root: display settings, volumes and the last player.
#pragma once

#include <string>

class CIniFile
{
public:
    // Builds the path gSaveRoot\gIniFileName and creates the file empty when it is missing.
    CIniFile();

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
    std::wstring mPath;
};
