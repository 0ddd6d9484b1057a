// Text tables: keyed texts in named sections, merged from one or more UTF-8 XML files.
#pragma once

#include <deque>
#include <map>
#include <string>

class TiXmlElement;

namespace dvkgame
{

class CTextManager
{
  public:
    // Merges a text table (later files override earlier keys); 1 on success, 0 on failure (logged; the
    // texts loaded before stay as they were).
    int Load(const wchar_t* file);
    // The text of the key in the default section, else in any section in load order; empty if none.
    // Section and key names match without regard to ASCII letter case. The reference stays valid until
    // Release (a later file that overrides the key changes the text it refers to).
    const std::wstring& GetText(const wchar_t* key) const;
    // The text of the key in that section; empty if none.
    const std::wstring& GetText(const wchar_t* section, const wchar_t* key) const;
    // The section GetText (key) looks in first; when not set here, the one LoadDefaultInitText named.
    void SetDefaultSection(const std::wstring& section) { mDefaultSection = section; }
    const std::wstring& GetDefaultSection() const;
    // Forgets every loaded text.
    void Release();

  private:
    struct SSection
    {
        std::wstring name;
        std::map<std::wstring, std::wstring> texts; // by key folded to upper case
    };
    const SSection* FindSection(const std::wstring& name) const;
    SSection& SectionForWrite(const std::wstring& name);

    std::deque<SSection> mSections; // in load order; a deque keeps references to the texts valid
    std::wstring mDefaultSection;
};

// Reads `Text` > `DefaultInit` of the configuration (`Section`: the section GetText (key) looks in first)
// for every text manager whose own default section is not set.
void LoadDefaultInitText(const TiXmlElement* element);

} // namespace dvkgame
