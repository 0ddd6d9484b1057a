// INI files with the profile-string semantics: [Section] and key=value lines, names compared without
// regard to ASCII case, the first occurrence read, writes in place keeping every other line.
#pragma once

#include <string>
#include <vector>

namespace plat
{

struct SIniValue
{
    std::wstring section;
    std::wstring key;
    std::wstring value;
};

class Ini
{
  public:
    explicit Ini(std::wstring path);

    const std::wstring& GetPath() const { return mPath; }

    // The value, or `def` when the file, the section or the key is missing.
    std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& def) const;
    // Leading decimal digits with an optional sign ("abc" gives 0); `def` when missing.
    int ReadInt(const std::wstring& section, const std::wstring& key, int def) const;
    // Replaces the value in place or appends the key to its section (or a new section at the end);
    // the whole file is rewritten through a temporary file and a rename.
    bool WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    // Several values in one rewrite, in order; no rewrite when the file holds them all already.
    // False when a key is empty (the others are still written) or the write failed; `reason`, when
    // given, then says why.
    bool WriteStrings(const std::vector<SIniValue>& values, std::string* reason = nullptr);

  private:
    std::wstring mPath;
};

} // namespace plat
