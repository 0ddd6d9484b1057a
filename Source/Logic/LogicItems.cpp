// The item registry: predmets.xml read into the find, push, free and replace maps, with the items'
// models loaded and their texts resolved.
#include "EngineGlobals.h"
#include "LoadProgress.h"
#include "Logic/Logic.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/TextManager.h>

#include <optional>
#include <vector>

namespace
{
constexpr const wchar_t* kLogSource = L".\\Source\\Logic\\Logic";
// A find item's count becomes that many pieces of its task, one by one: a thousand is far past any scene.
constexpr int kMaxFindCount = 1000;
constexpr size_t kProgressEvery = 50;
constexpr float kProgressStep = 0.9493671f;

void LogError(int line, const wchar_t* message, const std::wstring& a = {}, const std::wstring& b = {})
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, line, message, a.c_str(), b.c_str());
}

// The text of `key` in `section`; empty without a text manager.
std::wstring ResolveText(const std::wstring& section, const std::wstring& key)
{
    if (gGameCore == nullptr || gGameCore->GetTextManager() == nullptr)
        return {};
    return gGameCore->GetTextManager()->GetText(section.c_str(), key.c_str());
}

// A push item's count; a negative one is a data error, logged, and the item keeps its default.
void ReadCount(const TiXmlElement* e, int32_t& count)
{
    int value = count;
    if (!ReadAttributeUpper(e, "Count", value))
        return;
    if (value < 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__,
                        L"%s: Count=\"%d\" of %s at line %d is negative; %d is used.", XmlFileOf(e).c_str(),
                        value, ValueUtf8(FindUpper(e, "Name")).c_str(), e->Row(), count);
        return;
    }
    count = value;
}

int CountModels(const std::wstring& file)
{
    return gRenderSystem != nullptr ? gRenderSystem->GetCountModel(file.c_str()) : 0;
}

bool LoadNamedModel(const std::wstring& file, dvkcore::CMesh& mesh, const std::wstring& model,
                    unsigned long flags)
{
    return gRenderSystem != nullptr &&
           gRenderSystem->LoadMesh(file.c_str(), mesh, model.c_str(), flags, 0) >= 0;
}

bool LoadFirstModel(const std::wstring& file, dvkcore::CMesh& mesh)
{
    return gRenderSystem != nullptr && gRenderSystem->LoadMesh(file.c_str(), mesh, 0, 3, 0) >= 0;
}

// The attribute's text resolved in `section` when present, else empty.
std::wstring ReadText(const TiXmlElement* e, const char* attribute, const std::wstring& section)
{
    std::wstring key;
    return ReadAttributeUpper(e, attribute, key) ? ResolveText(section, key) : std::wstring();
}

// A find item: its panel text and model "F_<name>"; a file of one model gives its count, a file of several
// gives the pieces "K_<name>_0i" of a complex item. Nothing when its model does not load.
std::optional<SFindPredmetInfo> ReadFindPredmet(const TiXmlElement* e, const std::wstring& name,
                                                const std::wstring& model, const std::wstring& textSection)
{
    SFindPredmetInfo info;
    info.TextPanel = ReadText(e, "TextPanel", textSection);
    const int models = CountModels(model);
    if (models <= 0)
        return info;
    if (!LoadNamedModel(model, info.model, L"F_" + name, 3))
    {
        LogError(__LINE__, L"No load model for find predmet %s", name);
        return std::nullopt;
    }
    if (models == 1)
    {
        int count = 0;
        ReadAttributeUpper(e, "count", count);
        if (count > 0)
            info.count = dvkcore::LimitCount(count, 1, kMaxFindCount, 1,
                                             dvkcore::AttributeSite(kLogSource, __LINE__, e, "count"));
        else
            LogError(__LINE__, L"Invalid count object for predmet %s", name);
    }
    for (int i = 1; i < models; ++i)
    {
        const std::wstring piece = L"K_" + name + L"_0" + std::to_wstring(i);
        dvkcore::CMesh mesh;
        if (LoadNamedModel(model, mesh, piece, 11))
            info.pieces.push_back(std::move(mesh));
        else
            LogError(__LINE__, L"No load model for find predmet %s kusok = %s", name, piece);
    }
    return info;
}

// A free item: its model only. Nothing when the model does not load.
std::optional<SPredmetInfo> ReadFreePredmet(const std::wstring& name, const std::wstring& model)
{
    SPredmetInfo info;
    if (!LoadFirstModel(model, info.model))
    {
        LogError(__LINE__, L"No load model for push predmet %s", name);
        return std::nullopt;
    }
    return info;
}

// A push item: a free item with its panel and level-hint texts, its tips key and its count.
std::optional<SPredmetInfo> ReadPushPredmet(const TiXmlElement* e, const std::wstring& name,
                                            const std::wstring& model, const std::wstring& textSection,
                                            const std::wstring& hintSection)
{
    std::optional<SPredmetInfo> info = ReadFreePredmet(name, model);
    if (!info)
        return std::nullopt;
    info->TextPanel = ReadText(e, "TextPanel", textSection);
    info->TextLevelHint = ReadText(e, "TextLevelHint", hintSection);
    ReadAttributeUpper(e, "KeyTextTips", info->KeyTextTips);
    ReadCount(e, info->Count);
    return info;
}

// A replace item: the names of its push children, in file order, empty names dropped.
std::vector<std::wstring> ReadReplacePredmet(const TiXmlElement* e)
{
    std::vector<std::wstring> names;
    for (const TiXmlElement* p = IterateChildrenElementUpper(e, "push", nullptr); p != nullptr;
         p = IterateChildrenElementUpper(e, "push", p))
    {
        std::wstring pushName;
        if (ReadAttributeUpper(p, "Name", pushName) && !pushName.empty())
            names.push_back(pushName);
    }
    return names;
}

void ReportItemProgress(size_t counted)
{
    if (counted % kProgressEvery == 0 && gLoadProgress != nullptr)
    {
        gLoadProgress->AddProgress(kProgressStep);
        gLoadProgress->Render(0, gMouseCursor);
    }
}
} // namespace

int CLogic::LoadPredmets(const std::wstring& file)
{
    mFindPredmets.clear();
    mPushPredmets.clear();
    mFreePredmets.clear();
    mReplacePredmets.clear();

    CXmlDocument doc;
    if (!doc.LoadFile(file))
    {
        LogError(__LINE__, L"Load file xml %s info predmet.", file);
        return 0;
    }
    const TiXmlElement* panel = FirstChildElementUpper(&doc, "Panel");
    const TiXmlElement* predmets = panel != nullptr ? FirstChildElementUpper(panel, "Predmets") : nullptr;
    if (predmets == nullptr)
        return 1;
    std::wstring textSection;
    std::wstring hintSection;
    ReadAttributeUpper(predmets, "Def_Key_Text", textSection);
    ReadAttributeUpper(predmets, "Def_Key_Text_Hint", hintSection);

    size_t counted = 0;
    for (const TiXmlElement* e = IterateChildrenElement(predmets, nullptr); e != nullptr;
         e = IterateChildrenElement(predmets, e))
    {
        const std::wstring tag = ValueUtf8(e);
        std::wstring name;
        std::wstring model;
        if (!ReadAttributeUpper(e, "Name", name))
            continue;
        const bool isReplace = plat::IEqualsAscii(tag, L"replace");
        if (!isReplace && !ReadAttributeUpper(e, "Model", model))
            continue;

        bool read = true;
        if (plat::IEqualsAscii(tag, L"find"))
        {
            std::optional<SFindPredmetInfo> info = ReadFindPredmet(e, name, model, textSection);
            if ((read = info.has_value()))
                mFindPredmets.emplace(name, std::move(*info));
        }
        else if (plat::IEqualsAscii(tag, L"push") || plat::IEqualsAscii(tag, L"free"))
        {
            const bool push = plat::IEqualsAscii(tag, L"push");
            std::optional<SPredmetInfo> info = push
                                                   ? ReadPushPredmet(e, name, model, textSection, hintSection)
                                                   : ReadFreePredmet(name, model);
            if ((read = info.has_value()))
                (push ? mPushPredmets : mFreePredmets).emplace(name, std::move(*info));
        }
        else if (isReplace)
        {
            std::vector<std::wstring> names = ReadReplacePredmet(e);
            if (!names.empty())
                mReplacePredmets.emplace(name, std::move(names));
        }
        if (read)
            ReportItemProgress(++counted);
    }
    return 1;
}

const std::wstring& CLogic::GetPredmetLevelHint(const std::wstring& item) const
{
    static const std::wstring kEmpty;
    auto found = mPushPredmets.find(item);
    return found != mPushPredmets.end() ? found->second.TextLevelHint : kEmpty;
}
