// Text tables: keyed texts in named sections, merged from one or more UTF-8 XML files.
#pragma once

#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace dvkgame
{

class CTextManager
{
public:
    // Merges a text table (later files override earlier keys); 0 on failure (logged).
    int Load(const wchar_t* file);
    // The text of the key in the default section, else in any section in load order; empty if none.
    const std::wstring& GetText(const wchar_t* key) const;
    // The text of the key in that section; empty if none.
    const std::wstring& GetText(const wchar_t* section, const wchar_t* key) const;
    void SetDefaultSection(const std::wstring& section) { mDefaultSection = section; }
    const std::wstring& GetDefaultSection() const;
    void Release();

private:
    struct SSection
    {
        std::wstring name;
        std::map<std::wstring, std::wstring> texts;
    };
    const SSection* FindSection(const std::wstring& name) const;

    std::vector<SSection> mSections; // in load order
    std::wstring mDefaultSection;
};

// Reads `Text` > `DefaultInit` of the configuration (`Section`: the section GetText (key) looks in first)
// for every text manager whose own default section is not set.
void LoadDefaultInitText(const TiXmlElement* element);

} // namespace dvkgame
