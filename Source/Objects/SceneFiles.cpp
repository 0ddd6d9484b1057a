// Steps shared by the scenes that read the scene files.
#include "Objects/SceneFiles.h"

#include "EngineGlobals.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GroupPathObject.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <algorithm>
#include <map>

namespace
{

using GroupMap = std::map<std::wstring, dvkgame::CGroupPathObject, plat::Utf16LessFn>;

// Turns the scene XML files and their companions into records and loaded objects for the scene
// code. ReadSceneFile opens the main file and gathers the model names; the effect, static-model
// and pick-mesh loaders each build one object and hand its ownership to the caller;
// LoadScenePathObjects first collects the path groups, then builds each path object on a copy of
// its group. Most failures are reported under the caller's source name and end in null or a
// skipped entry, so one bad path entry does not stop the others.
void ReportError(const wchar_t* source, int line, const wchar_t* format, const std::wstring& first = {},
                 const std::wstring& second = {})
{
    dvkcore::Report(dvkcore::ELogLevel::Error, source, line, format, first.c_str(), second.c_str());
}

// Longest model-file name a scene may give.
constexpr size_t kMaxModelFileName = 519;

// A required model-file attribute: false (reported) when absent or too long.
bool ReadModelFileName(const TiXmlElement* level, const char* attribute, const wchar_t* source, int line,
                       std::wstring& out)
{
    const TiXmlAttribute* found = FindUpper(level, attribute);
    if (!found)
    {
        ReportError(source, line, L"No find attribute %s", plat::Utf8ToWide(attribute));
        return false;
    }
    // The name is stored before its length is checked, so after a false return `out` can hold the
    // overlong text. 519 characters pass, 520 fail.
    out = ValueUtf8(found);
    if (out.size() > kMaxModelFileName)
    {
        // The attribute name is a narrow string inside a wide format, hence %S; ReportError takes
        // wide strings only, which is why the message above converts it.
        dvkcore::Report(dvkcore::ELogLevel::Error, source, line, L"Attribute %S longer than %d characters.",
                        attribute, int(kMaxModelFileName));
        return false;
    }
    return true;
}

// An optional integer attribute; -1 (no change) when absent.
int OptionalInt(const TiXmlElement* element, const char* name)
{
    int value = -1;
    ReadAttributeUpper(element, name, value);
    return value;
}

void LoadPathGroups(TiXmlElement* level, const wchar_t* source, GroupMap& groups)
{
    TiXmlElement* pathes = FirstChildElementUpper(level, "Pathes");
    if (!pathes)
        return;
    for (TiXmlElement* element = IterateChildrenElementUpper(pathes, "GroupPath", nullptr); element;
         element = IterateChildrenElementUpper(pathes, "GroupPath", element))
    {
        std::wstring name;
        // A group without a name could not be looked up by a path object, so it is passed over
        // without a report.
        if (!ReadAttributeUpper(element, "Name", name) || name.empty())
            continue;
        dvkgame::CGroupPathObject group;
        if (!group.Load(element))
        {
            // A group that fails here never enters the map, so each path object naming it is later
            // reported and skipped too, unless another group of that name loads.
            ReportError(source, 758, L"LoadPathObjects: Load path %s", name);
            continue;
        }
        groups.emplace(name, group); // the first group of a name wins
    }
}

// One path object: its group's copy and the objects its children attach; false when it is skipped.
bool BuildPathObject(TiXmlElement* element, const GroupMap& groups, const wchar_t* source,
                     const SceneVisualLookup& visualOf, const std::vector<SPathObject>& kept,
                     SPathObject& record)
{
    // A path object may lack the Name attribute and is then kept unnamed, but an empty Name or one
    // already taken drops it. Only kept records count as taken: if a first "Boat" fails a later
    // check, a second "Boat" can still use the name.
    if (const TiXmlAttribute* name = FindUpper(element, "Name"))
    {
        record.mName = ValueUtf8(name);
        const bool taken =
            std::any_of(kept.begin(), kept.end(),
                        [&record](const SPathObject& path) { return path.mName == record.mName; });
        if (record.mName.empty() || taken)
            return false;
    }
    std::wstring groupName;
    if (!ReadAttributeUpper(element, "PathGroup", groupName) || groupName.empty())
        return false;
    const auto group = groups.find(groupName);
    if (group == groups.end())
    {
        ReportError(source, 804, L"LoadPathObjects: No find group path %s for pathobject %s", groupName,
                    record.mName);
        return false;
    }
    // The group stays in the map for other path objects, so this record works on its own copy,
    // cleared of objects before the children below attach theirs.
    record.mPath = group->second;
    record.mPath.ClearObjects();

    for (TiXmlElement* child = IterateChildrenElement(element, nullptr); child;
         child = IterateChildrenElement(element, child))
    {
        // The child's tag is not checked: whatever element carries a non-empty Obj counts as an
        // attachment.
        std::wstring objectName;
        if (!ReadAttributeUpper(child, "Obj", objectName) || objectName.empty())
            continue;
        int index = -1;
        dvkgame::CBaseGeometryObject* visual = visualOf(objectName, index);
        const bool listed =
            std::any_of(record.mEntries.begin(), record.mEntries.end(),
                        [index](const SPathObjectEntry& entry) { return entry.mIndex == index; });
        // Duplicates are found by render-object index, not by name, so an object is attached to a
        // path once and the first child naming it supplies the settings.
        if (!visual || listed)
            continue;
        // The record entry and the path's object are added in step, which keeps both in the order
        // of the children.
        record.mEntries.push_back({index, OptionalInt(child, "StartVisible"),
                                   OptionalInt(child, "EndVisible"), OptionalInt(child, "LoadTransf"),
                                   OptionalInt(child, "SaveEndPos"), OptionalInt(child, "StartSmooth"),
                                   OptionalInt(child, "EndSmooth")});
        record.mPath.AddObject(ValueUtf8(child), visual);
    }
    // A path with nothing attached is dropped, which also leaves its name free for a later path
    // object.
    return !record.mEntries.empty();
}

} // namespace

std::wstring SceneCompanionPath(const std::wstring& path, const wchar_t* suffix)
{
    // The pieces are joined without separators, so SplitPath has to leave the slashes and the dot
    // in them: Scenes\Hall.xml with the suffix _anim becomes Scenes\Hall_anim.xml.
    std::wstring drive, dir, name, ext;
    SplitPath(path, &drive, &dir, &name, &ext);
    return drive + dir + name + suffix + ext;
}

std::unique_ptr<dvkgame::CBaseGeometryObject>
LoadSceneEffect(const SAnimObjectType& type, TiXmlElement* properties, const std::wstring& renderFile,
                const std::wstring& objectName, const wchar_t* source, std::vector<std::wstring>& used)
{
    const CAnimObjectFactory& factory = CAnimObjectFactory::Instance();
    std::unique_ptr<dvkgame::CBaseGeometryObject> effect = factory.Create(type, gGameCore);
    // Only a negative result counts as a failed load. On that path the unique_ptr deletes the
    // effect that was created.
    if (!effect || effect->Load(properties, renderFile, 0) < 0)
    {
        ReportError(source, type.mLine, type.mLoadError, objectName);
        return nullptr;
    }
    // Asked only after a successful load, so a failed effect adds no names to `used`.
    if (type.mStatics == EAnimStatics::UsedOnly || type.mStatics == EAnimStatics::OwnAndUsed)
        factory.GetUsedModels(type, *effect, used);
    return effect;
}

std::unique_ptr<dvkgame::CStaticObject3D> LoadSceneStaticModel(const std::wstring& renderFile,
                                                               const std::wstring& name,
                                                               const wchar_t* source, int line)
{
    auto model = std::make_unique<dvkgame::CStaticObject3D>(gGameCore);
    if (!model->LoadModel(renderFile, name, 8, 0))
    {
        ReportError(source, line, L"Invalid name model.");
        return nullptr;
    }
    model->SetRender2D(1);
    return model;
}

std::unique_ptr<dvkgame::CTriangleObject3D>
LoadScenePickMesh(const std::wstring& pickFile, const std::wstring& name, const wchar_t* source, int line)
{
    auto pick = std::make_unique<dvkgame::CTriangleObject3D>(gGameCore);
    // This LoadModel signals failure with a negative value, while the static model's signals it
    // with zero, so the two tests cannot be swapped.
    if (pick->LoadModel(pickFile, name, 8, 0) < 0)
    {
        ReportError(source, line, L"Invalid triangle model name.");
        return nullptr;
    }
    return pick;
}

void LoadScenePathObjects(const std::wstring& pathFile, const wchar_t* source,
                          const SceneVisualLookup& visualOf, std::vector<SPathObject>& out)
{
    // None of the early returns here reports anything, and `out` keeps what it already held.
    if (!plat::fs::Exists(pathFile))
        return;
    CXmlDocument doc;
    if (!doc.LoadFile(pathFile))
        return;
    TiXmlElement* level = FirstChildElementUpper(&doc, "Level");
    if (!level)
        return;
    // All groups are read before the first path object, so a PathObject may stand ahead of Pathes
    // in the file. The map can go at the end because each record holds its own copy.
    GroupMap groups;
    LoadPathGroups(level, source, groups);
    for (TiXmlElement* element = IterateChildrenElementUpper(level, "PathObject", nullptr); element;
         element = IterateChildrenElementUpper(level, "PathObject", element))
    {
        SPathObject record;
        // `out` doubles as the list of kept records, so names are also compared with entries the
        // caller put there before the call.
        if (BuildPathObject(element, groups, source, visualOf, out, record))
            out.push_back(std::move(record));
    }
}

TiXmlElement* ReadSceneFile(const std::wstring& path, CXmlDocument& doc, const wchar_t* source,
                            const SSceneFileLines& lines, SSceneFileContents& out)
{
    if (!doc.LoadFile(path))
    {
        ReportError(source, lines.noFile, L"No find xml file %s.", path);
        return nullptr;
    }
    TiXmlElement* level = FirstChildElementUpper(&doc, "Level");
    if (!level)
    {
        ReportError(source, lines.noLevel, L"No find teg <Level> file xml %s", path);
        return nullptr;
    }
    // The second attribute is not read when the first fails, so at most one of the two is
    // reported. On a null return `out` may be partly filled.
    if (!ReadModelFileName(level, "FileRender", source, lines.noRender, out.fileRender) ||
        !ReadModelFileName(level, "FileTriangle", source, lines.noTriangle, out.fileTriangle))
        return nullptr;

    const TiXmlElement* list = FirstChildElementUpper(level, "RenderObject");
    if (!list)
        return level;
    // Set before the objects are read, so a list with no usable object still differs from a scene
    // with no list.
    out.hasObjectList = true;
    for (const TiXmlElement* element = IterateChildrenElementUpper(list, "Object", nullptr); element;
         element = IterateChildrenElementUpper(list, "Object", element))
    {
        std::wstring nameModel, triangleModel;
        ReadAttributeUpper(element, "NameModel", nameModel);
        ReadAttributeUpper(element, "TriangleModel", triangleModel);
        // Skipped objects take no place: of three Objects whose second names nothing, the third
        // lands at position 1. Positions in this vector are therefore not positions among the XML
        // elements.
        if (!nameModel.empty() || !triangleModel.empty())
            out.objects.emplace_back(std::move(nameModel), std::move(triangleModel));
    }
    return level;
}

void IndexSceneObject(std::map<std::wstring, int, plat::Utf16LessFn>& models,
                      std::map<std::wstring, int, plat::Utf16LessFn>& triangles,
                      const std::wstring& nameModel, const std::wstring& triangleModel, int index)
{
    // Empty names stay out, or unnamed objects would share one key. emplace leaves an existing key
    // alone: "Door" added with 3 and then with 7 still gives 3.
    if (!nameModel.empty())
        models.emplace(nameModel, index);
    if (!triangleModel.empty())
        triangles.emplace(triangleModel, index);
}
