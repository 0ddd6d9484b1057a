// Reading Data\config.xml into gAppConfig.
#include "AppConfig.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/InitInfoFont.h>
#include <dvkgame/TextManager.h>

// Turns one XML file into the global configuration record and the cheat flag. LoadConfig parses
// the file, finds the root, empties the save folder name and the string lists, then hands the root
// to one reader per section. The readers write straight into gAppConfig and take a missing section
// as nothing to read, so only an unparsable file or a missing root fails the load. Each font is
// tried as a named one first, then as a plain one.
SAppConfig gAppConfig;
int gCheatOn = 0;

namespace
{

const wchar_t kSource[] = L".\\Source\\GameApp";

// Appends the `attribute` of every `child` element of `list` (elements without it are skipped).
void ReadValueList(const TiXmlElement* list, const char* child, const char* attribute,
                   std::vector<std::wstring>& out)
{
    // A null list is accepted, so callers pass the result of a look-up straight in and a missing
    // section adds nothing.
    if (!list)
        return;
    for (const TiXmlElement* e = IterateChildrenElementUpper(list, child, nullptr); e;
         e = IterateChildrenElementUpper(list, child, e))
    {
        std::wstring value;
        if (ReadAttributeUpper(e, attribute, value))
            out.push_back(value);
    }
}

// The save folder is one folder inside the data folder: a name that would lead elsewhere is refused.
void ReadSaveDir(const TiXmlElement* config, const std::wstring& path)
{
    const TiXmlElement* saveDir = FirstChildElementUpper(config, "SaveDir");
    // LoadConfig has emptied mSaveDir before this, so a missing element, a missing Value or an
    // empty Value leaves it empty, which selects the data folder itself. Only a non-empty name
    // that fails the test, such as ".." or "a\b", goes on to the default.
    if (!saveDir || !ReadAttributeUpper(saveDir, "Value", gAppConfig.mSaveDir) ||
        gAppConfig.mSaveDir.empty() || IsOneFolderName(gAppConfig.mSaveDir))
        return;
    dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__,
                    L"The SaveDir \"%s\" of %s is not one folder name; the save folder \"%s\" is used.",
                    gAppConfig.mSaveDir.c_str(), path.c_str(), kDefaultSaveDir);
    gAppConfig.mSaveDir = kDefaultSaveDir;
}

void ReadPaths(const TiXmlElement* config)
{
    const TiXmlElement* path = FirstChildElementUpper(config, "Path");
    if (!path)
        return;
    ReadValueList(FirstChildElementUpper(path, "Textures"), "Path", "Value", gAppConfig.mTexturePaths);
    ReadValueList(FirstChildElementUpper(path, "Models"), "Path", "Value", gAppConfig.mModelPaths);
    ReadValueList(FirstChildElementUpper(path, "Sounds"), "Path", "Value", gAppConfig.mSoundPaths);
}

void ReadRenderSettings(const TiXmlElement* config)
{
    const TiXmlElement* settings = FirstChildElementUpper(config, "RenderSetings");
    const TiXmlElement* file = settings ? FirstChildElementUpper(settings, "File") : nullptr;
    std::wstring name;
    // Only the first File element is looked at, so one load adds at most one name.
    if (file && ReadAttributeUpper(file, "Name", name))
        gAppConfig.mRenderSettingFiles.push_back(name);
}

// A named font: sub-fonts share one work record that is cleared once, so a sub-font without FileEffect
// keeps the previous one's. True when the font was added.
bool ReadNamedFont(const TiXmlElement* fontElement, SFontConfig& font)
{
    if (!ReadAttributeUpper(fontElement, "FontName", font.mFontName))
        return false;
    SSubFontConfig work;
    for (const TiXmlElement* sub = IterateChildrenElementUpper(fontElement, "SubFont", nullptr); sub;
         sub = IterateChildrenElementUpper(fontElement, "SubFont", sub))
    {
        if (!ReadAttributeUpper(sub, "FileFont", work.mFileFont))
            continue;
        ReadAttributeUpper(sub, "FileEffect", work.mFileEffect);
        // A sub-font without FileMetrik is dropped, but its values stay in the work record: if it
        // had the effect "e" and the next sub-font names none, the next one is stored with "e".
        if (ReadAttributeUpper(sub, "FileMetrik", work.mFileMetrik))
            font.mSubFonts.push_back(work);
    }
    if (font.mFontName.empty())
        font.mSubFonts.clear();
    if (!font.mSubFonts.empty())
    {
        gAppConfig.mFonts.push_back(font);
        return true;
    }
    // An empty mFontName marks a plain font, and ReadFonts passes this same record on to
    // ReadPlainFont.
    font.mFontName.clear();
    return false;
}

// FileFont and FileMetrik are both required here; a missing FileEffect does not stop the font from
// being added.
void ReadPlainFont(const TiXmlElement* fontElement, SFontConfig& font)
{
    if (!ReadAttributeUpper(fontElement, "FileFont", font.mFileFont))
        return;
    ReadAttributeUpper(fontElement, "FileEffect", font.mFileEffect);
    if (ReadAttributeUpper(fontElement, "FileMetrik", font.mFileMetrik))
        gAppConfig.mFonts.push_back(font);
}

void ReadFonts(const TiXmlElement* config)
{
    const TiXmlElement* fonts = FirstChildElementUpper(config, "Fonts");
    if (!fonts)
        return;
    for (const TiXmlElement* e = IterateChildrenElementUpper(fonts, "Font", nullptr); e;
         e = IterateChildrenElementUpper(fonts, "Font", e))
    {
        SFontConfig font;
        if (!ReadNamedFont(e, font))
            ReadPlainFont(e, font);
    }
    if (const TiXmlElement* init = FirstChildElementUpper(fonts, "DefaultInit"))
        dvkgame::LoadDefaultInitFont(init);
}

void ReadTexts(const TiXmlElement* config)
{
    const TiXmlElement* text = FirstChildElementUpper(config, "Text");
    if (!text)
        return;
    ReadValueList(text, "File", "Name", gAppConfig.mTextFiles);
    if (const TiXmlElement* init = FirstChildElementUpper(text, "DefaultInit"))
        dvkgame::LoadDefaultInitText(init);
}

} // namespace

bool LoadConfig(const std::wstring& path)
{
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, path))
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"Load confid app file %s",
                        path.c_str());
        return false;
    }
    const TiXmlElement* config = FirstChildElementUpper(&doc, "Config");
    if (!config)
        return false;

    // Clearing waits until the file and its root are found, so a failed load keeps the earlier
    // values. It must come before the readers, which append to these lists and rely on an empty
    // mSaveDir.
    gAppConfig.mSaveDir.clear();
    gAppConfig.mTexturePaths.clear();
    gAppConfig.mModelPaths.clear();
    gAppConfig.mSoundPaths.clear();
    gAppConfig.mDataFiles.clear();
    gAppConfig.mTextFiles.clear();
    gAppConfig.mRenderSettingFiles.clear();

    ReadSaveDir(config, path);
    ReadPaths(config);
    ReadRenderSettings(config);
    ReadValueList(FirstChildElementUpper(config, "Data"), "File", "Name", gAppConfig.mDataFiles);
    ReadFonts(config);
    ReadTexts(config);
    // The element's presence alone counts: its content is not read, and without it gCheatOn keeps
    // its value.
    if (FirstChildElementUpper(config, "CheatOn"))
        gCheatOn = 1;
    return true;
}

// Accepts "save1"; refuses "", ".", "..", "a/b" and "a\b".
bool IsOneFolderName(std::wstring_view name)
{
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"\\/") == std::wstring_view::npos;
}
