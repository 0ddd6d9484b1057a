// Text tables read from UTF-8 XML: Texts > Section (Name) > Text (Key, Value or element text).
#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/TextManager.h>
#include <plat/wstr.h>

namespace dvkgame
{

namespace
{

// Reads XML text tables into sections and answers lookups by key, with or without a section name.
// Load merges each file into what is already there, folding keys to upper case, and both GetText
// forms fold the requested key the same way. A lookup without a section tries the default section
// first and then the others in the order they were added. A missing text comes back as a shared
// empty string.
const wchar_t* const kSource = L".\\engine\\dvkgame\\TextManager";

// The section named by the configuration's Text > DefaultInit, shared by every text manager.
std::wstring& DefaultInitSection()
{
    static std::wstring section;
    return section;
}

const std::wstring& EmptyText()
{
    // Static because GetText returns references, which must outlive the call even when nothing was
    // found.
    static const std::wstring empty;
    return empty;
}

// "\n" becomes a line break and "\\" a backslash; any other backslash stays as written.
std::wstring Unescape(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The length test comes before the look at the next character, so a lone backslash at the
        // end is copied as it is.
        if (text[i] == L'\\' && i + 1 < text.size() && (text[i + 1] == L'n' || text[i + 1] == L'\\'))
        {
            out += text[i + 1] == L'n' ? L'\n' : L'\\';
            // Skips the second character of the pair so it can't start another escape: two
            // backslashes followed by n give one backslash and the letter n, not a line break.
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}

std::wstring TextOf(const TiXmlElement* element)
{
    // The attribute wins whenever it is present, even if it is empty; the element's own text is
    // read only without it.
    if (const TiXmlAttribute* value = FindUpper(element, "Value"))
        return Unescape(ValueUtf8(value));
    const char* text = element->GetText();
    return text ? Unescape(plat::Utf8ToWide(text)) : std::wstring();
}

void Warn(const wchar_t* format, const std::wstring& file, int row)
{
    dvkcore::InitError(format, file.c_str(), row);
    dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
    dvkcore::AddDebugWarning();
}

} // namespace

int CTextManager::Load(const wchar_t* file)
{
    const std::wstring path = file ? file : L"";
    CXmlDocument doc(path);
    if (!doc.LoadFile())
        return 0;
    const TiXmlElement* root = FirstChildElementUpper(&doc, "Texts");
    if (!root)
    {
        dvkcore::InitError(L"Text table %s has no Texts element.", path.c_str());
        dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
        dvkcore::AddDebugError();
        return 0;
    }

    for (const TiXmlElement* section = IterateChildrenElementUpper(root, "Section", nullptr); section;
         section = IterateChildrenElementUpper(root, "Section", section))
    {
        std::wstring name;
        if (!ReadAttributeUpper(section, "Name", name))
        {
            Warn(L"Text table %s: a Section without Name on line %d is skipped.", path, section->Row());
            continue;
        }
        // A section that already exists is reused, so several files, or repeated Section elements,
        // can add to one table. The reference is used only until the next section is looked up, so
        // growth of mSections doesn't matter.
        SSection& target = SectionForWrite(name);
        for (const TiXmlElement* text = IterateChildrenElementUpper(section, "Text", nullptr); text;
             text = IterateChildrenElementUpper(section, "Text", text))
        {
            std::wstring key;
            if (!ReadAttributeUpper(text, "Key", key))
            {
                Warn(L"Text table %s: a Text without Key on line %d is skipped.", path, text->Row());
                continue;
            }
            // A key seen again in the same section replaces the earlier text, so the last one
            // loaded wins.
            target.texts[plat::AsciiUpper(key)] = TextOf(text);
        }
    }
    return 1;
}

// The returned reference points into the tables: Release ends it, and loading the same key again
// changes the text behind it.
const std::wstring& CTextManager::GetText(const wchar_t* key) const
{
    if (!key)
        return EmptyText();
    const std::wstring folded = plat::AsciiUpper(std::wstring_view(key));
    const std::wstring& preferredName = GetDefaultSection();
    // With no default name, or a name that matches no section, the search goes straight to the
    // loop below. It also goes there when the default section lacks the key.
    if (const SSection* preferred = preferredName.empty() ? nullptr : FindSection(preferredName))
    {
        const auto found = preferred->texts.find(folded);
        if (found != preferred->texts.end())
            return found->second;
    }
    for (const SSection& section : mSections)
    {
        const auto found = section.texts.find(folded);
        if (found != section.texts.end())
            return found->second;
    }
    return EmptyText();
}

const std::wstring& CTextManager::GetText(const wchar_t* section, const wchar_t* key) const
{
    if (!section || !key)
        return EmptyText();
    const SSection* found = FindSection(section);
    if (!found)
        return EmptyText();
    const auto text = found->texts.find(plat::AsciiUpper(std::wstring_view(key)));
    return text != found->texts.end() ? text->second : EmptyText();
}

const std::wstring& CTextManager::GetDefaultSection() const
{
    // The manager's own choice comes before the shared one; both may be empty.
    return mDefaultSection.empty() ? DefaultInitSection() : mDefaultSection;
}

void CTextManager::Release()
{
    // Only the tables go; mDefaultSection keeps its value for the next Load.
    mSections.clear();
}

const CTextManager::SSection* CTextManager::FindSection(const std::wstring& name) const
{
    for (const SSection& section : mSections)
    {
        // Section names compare without regard to ASCII case but are stored as first written,
        // unlike keys, which are stored folded.
        if (plat::IEqualsAscii(section.name, name))
            return &section;
    }
    return nullptr;
}

CTextManager::SSection& CTextManager::SectionForWrite(const std::wstring& name)
{
    if (const SSection* existing = FindSection(name))
        return const_cast<SSection&>(*existing);
    mSections.push_back(SSection{name, {}});
    return mSections.back();
}

void LoadDefaultInitText(const TiXmlElement* element)
{
    // Reads straight into the shared string, so managers without a default of their own use the
    // new name from their next lookup.
    ReadAttributeUpper(element, "Section", DefaultInitSection());
}

} // namespace dvkgame
