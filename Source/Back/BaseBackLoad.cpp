// The scene base's loading: the scene file with its render objects and logic groups, the animated
// objects of its _anim companion, the static models and the pick meshes.
#include "Back/BaseBack.h"
#include "Back/BaseBackLog.h"
#include "EngineGlobals.h"
#include "Objects/AnimObjectFactory.h"
#include "Objects/SceneFiles.h"
#include "Profiles/ObjectState.h"
#include "Profiles/SaveForm.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/fs.h>

#include <algorithm>

namespace
{

// The caller chooses the line number that goes into the log. Both text arguments are passed on
// each call, so a format with a single %s leaves the second one unused.
void ReportError(int line, const wchar_t* format, const std::wstring& argument = {},
                 const std::wstring& second = {})
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kBaseBackSource, line, format, argument.c_str(),
                    second.c_str());
}

} // namespace

// Returns 1 on success and 0 when the scene file or one of the loading steps fails. A failed step
// does not remove the objects already added to mObjects.
int CBaseBack::LoadBack(const std::wstring& path)
{
    // The indexes map names to positions in mObjects and are rebuilt for this file. mObjects
    // itself is not cleared here, so new positions continue from its current size.
    mModelIndex.clear();
    mTriangleIndex.clear();

    CXmlDocument doc;
    SSceneFileContents contents;
    TiXmlElement* level = ReadSceneFile(path, doc, kBaseBackSource, {91, 95, 105, 114}, contents);
    if (!level)
        return 0;
    // A scene without an object list counts as loaded, and the logic, animation, model and path
    // steps are all skipped.
    if (!contents.hasObjectList)
        return 1;
    const std::wstring& fileRender = contents.fileRender;
    for (auto& [nameModel, triangleModel] : contents.objects)
    {
        // Must come before the two moves below, which empty the names, and before push_back, since
        // the current size is the position the object is about to take: with three objects
        // present, the new one is indexed as 3.
        IndexSceneObject(mModelIndex, mTriangleIndex, nameModel, triangleModel, int(mObjects.size()));
        SBackObject object;
        object.mNameModel = std::move(nameModel);
        object.mTriangleModel = std::move(triangleModel);
        // A saved game keeps the object's state under this name, cut to the field's width.
        const std::wstring& saved = object.mNameModel.empty() ? object.mTriangleModel : object.mNameModel;
        // This only warns. The object is still added and keeps its full name in memory.
        if (IsCutWhenSaved(saved, SObjectState::kNameUnits - 1))
            dvkcore::Report(dvkcore::ELogLevel::Warning, kBaseBackSource, __LINE__,
                            L"Object name longer than %d characters, cut in a saved game: %s (%s)",
                            int(SObjectState::kNameUnits - 1), saved.c_str(), path.c_str());
        mObjects.push_back(std::move(object));
    }

    if (!LoadLogicInfo(level))
    {
        ReportError(166, L"Load logic info from xml = %s.", path);
        return 0;
    }
    const std::wstring animPath = SceneCompanionPath(path, L"_anim");
    if (!LoadAnimObjects(animPath, fileRender))
    {
        ReportError(182, L"Load animations objects from xml = %s.", animPath);
        return 0;
    }
    // Has to follow the animated objects: that step sets mVisual and clears mLoadStatic, and this
    // one reads both to decide which objects still need a plain model.
    if (!LoadStaticObjects(fileRender))
    {
        ReportError(187, L"Load static objects from xml = %s.", path);
        return 0;
    }
    if (!LoadTriangleObjects(contents.fileTriangle))
    {
        ReportError(192, L"Load triangle objects from xml = %s.", path);
        return 0;
    }
    const std::wstring pathPath = SceneCompanionPath(path, L"_path");
    if (!LoadPathObjects(pathPath))
    {
        ReportError(203, L"Load path objects from xml = %s.", pathPath);
        return 0;
    }
    return 1;
}

// Each child element of Info is a group, and its tag is the kind used as the map key, such as
// "find" or "push". A missing level or Info element means a scene without logic, not a failure.
int CBaseBack::LoadLogicInfo(TiXmlElement* level)
{
    if (!level)
        return 1;
    const TiXmlElement* info = FirstChildElementUpper(level, "Info");
    if (!info)
        return 1;
    for (const TiXmlElement* group = IterateChildrenElement(info, nullptr); group;
         group = IterateChildrenElement(info, group))
    {
        const std::wstring kind = ValueUtf8(group);
        if (kind.empty())
            continue;
        for (const TiXmlElement* element = IterateChildrenElementUpper(group, "Object", nullptr); element;
             element = IterateChildrenElementUpper(group, "Object", element))
        {
            std::wstring name;
            if (!ReadAttributeUpper(element, "Name", name))
                continue;
            if (name.empty())
            {
                ReportError(241, L"Empty name object. teg = %s", kind);
                continue;
            }
            int index = 0;
            // The presence of "ind" decides the record's form: with it the object is a simple
            // record with one index, without it the object is read as a complex one made of Kusok
            // pieces.
            if (ReadAttributeUpper(element, "ind", index))
            {
                // A selection index of -1 means there is none, and DropOutOfRangeLogicRecords
                // accepts that value.
                SLogicObject simple{name, index, -1};
                ReadAttributeUpper(element, "ind_sel", simple.mSelIndex);
                mSimpleGroups[kind].push_back(simple);
                continue;
            }
            SLogicComplex complex{name, {}, {}};
            for (const TiXmlElement* kusok = IterateChildrenElementUpper(element, "Kusok", nullptr); kusok;
                 kusok = IterateChildrenElementUpper(element, "Kusok", kusok))
            {
                SLogicPiece piece;
                // A piece needs both "ind" and "num". If either is missing, that piece alone is
                // reported and skipped, and the object's other pieces are still read.
                if (!ReadAttributeUpper(kusok, "ind", piece.mIndex))
                {
                    ReportError(284, L"No find attr <ind> prefix = %s object = %s", kind, name);
                    continue;
                }
                ReadAttributeUpper(kusok, "ind_sel", piece.mSelIndex);
                if (!ReadAttributeUpper(kusok, "num", piece.mNum))
                {
                    ReportError(299, L"No find attr <num> prefix = %s object = %s", kind, name);
                    continue;
                }
                complex.mPieces.push_back(piece);
            }
            // An object left with no usable piece is not stored, so stored complex records start
            // with at least one.
            if (!complex.mPieces.empty())
                mComplexGroups[kind].push_back(std::move(complex));
        }
    }
    // Runs once every group has been read. LoadBack has filled mObjects by then, so the indices
    // can be checked against the loaded objects.
    DropOutOfRangeLogicRecords();
    return 1;
}

// Keeps the rule that a remaining record has a valid index and a selection index that is either -1
// or valid, and that no group or complex record is empty. A simple record with a good index but a
// bad selection index is dropped whole.
void CBaseBack::DropOutOfRangeLogicRecords()
{
    const auto valid = [this](int index, int selIndex)
    { return IsValidIndex(index) && (selIndex == -1 || IsValidIndex(selIndex)); };
    const auto report = [](const std::wstring& kind, const std::wstring& name, int index, int selIndex)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kBaseBackSource, 0,
                        L"Render object index out of range. teg = %s object = %s ind = %d ind_sel = %d",
                        kind.c_str(), name.c_str(), index, selIndex);
    };
    for (auto group = mSimpleGroups.begin(); group != mSimpleGroups.end();)
    {
        std::erase_if(group->second,
                      [&](const SLogicObject& object)
                      {
                          if (valid(object.mIndex, object.mSelIndex))
                              return false;
                          report(group->first, object.mName, object.mIndex, object.mSelIndex);
                          return true;
                      });
        // Erasing invalidates the iterator, so the next position comes from erase itself or from
        // std::next, and the loop header has no increment.
        group = group->second.empty() ? mSimpleGroups.erase(group) : std::next(group);
    }
    for (auto group = mComplexGroups.begin(); group != mComplexGroups.end();)
    {
        std::erase_if(group->second,
                      [&](SLogicComplex& complex)
                      {
                          // Complex records are trimmed piece by piece: with three pieces and one
                          // bad index, the other two stay. The record goes only when no piece is
                          // left.
                          std::erase_if(complex.mPieces,
                                        [&](const SLogicPiece& piece)
                                        {
                                            if (valid(piece.mIndex, piece.mSelIndex))
                                                return false;
                                            report(group->first, complex.mName, piece.mIndex,
                                                   piece.mSelIndex);
                                            return true;
                                        });
                          return complex.mPieces.empty();
                      });
        group = group->second.empty() ? mComplexGroups.erase(group) : std::next(group);
    }
}

// Returns 1 on each path: an unreadable file or a missing list means no animations, and an
// unsuitable entry is skipped without stopping the rest.
int CBaseBack::LoadAnimObjects(const std::wstring& animFile, const std::wstring& modelFile)
{
    // The companion is optional: a missing file is a scene without animated objects.
    if (!plat::fs::Exists(animFile))
        return 1;
    CXmlDocument doc(animFile);
    if (!doc.LoadFile())
        return 1;
    TiXmlElement* list = FirstChildElementUpper(&doc, "Objects");
    if (!list)
        return 1;
    for (TiXmlElement* element = IterateChildrenElementUpper(list, "Object", nullptr); element;
         element = IterateChildrenElementUpper(list, "Object", element))
    {
        std::wstring typeName, nameObj;
        if (!ReadAttributeUpper(element, "Type", typeName) ||
            !ReadAttributeUpper(element, "NameObj", nameObj))
            continue;
        // An animation can only attach to an object that the scene file has already supplied under
        // the same model name.
        const auto found = mModelIndex.find(nameObj);
        if (found == mModelIndex.end())
        {
            ReportError(364, L"No find object %s.", nameObj);
            continue;
        }
        SBackObject& object = mObjects[size_t(found->second)];
        // The object owns its visual through a raw pointer. It is freed and nulled before the
        // early exits below, so none of them leaves a dangling pointer. If two entries name the
        // same object, the later one replaces the earlier visual.
        delete object.mVisual;
        object.mVisual = nullptr;

        TiXmlElement* properties = FirstChildElementUpper(element, "Properties");
        if (!properties)
            continue;
        const SAnimObjectType* type = CAnimObjectFactory::FindType(typeName);
        if (!type)
            continue;
        // This kind builds no effect: only the rotation speed is read, and mLoadStatic is
        // untouched, so the object can still get its static model later.
        if (type->mStatics == EAnimStatics::None)
        {
            ReadAttributeUpper(properties, "Speed", object.mRotateSpeed);
            continue;
        }
        // UsedOnly leaves the object's own flag alone. If its effect then fails to load, mVisual
        // stays null and LoadStaticObjects can still give the object its plain model.
        if (type->mStatics != EAnimStatics::UsedOnly)
            object.mLoadStatic = 0;
        if (type->mRender2D)
            object.mRender2D = 1;
        std::vector<std::wstring> used;
        std::unique_ptr<dvkgame::CBaseGeometryObject> effect =
            LoadSceneEffect(*type, properties, modelFile, nameObj, kBaseBackSource, used);
        if (!effect)
            continue;
        // Objects whose models the effect reports as used must not load them again as statics.
        // This is reached only after the effect was built, so a failed effect leaves their flags
        // as they were.
        for (const std::wstring& model : used)
            if (const auto it = mModelIndex.find(model); it != mModelIndex.end())
                mObjects[size_t(it->second)].mLoadStatic = 0;
        object.mVisual = effect.release();
    }
    return 1;
}

// A model that fails to load affects only its own object: the loop goes on and the result is still
// 1.
int CBaseBack::LoadStaticObjects(const std::wstring& modelFile)
{
    for (SBackObject& object : mObjects)
    {
        // An effect object that keeps its own static-model flag stays the drawn model.
        if (object.mNameModel.empty() || !object.mLoadStatic || object.mVisual)
            continue;
        std::unique_ptr<dvkgame::CStaticObject3D> model =
            LoadSceneStaticModel(modelFile, object.mNameModel, kBaseBackSource, 891);
        if (!model)
            continue;
        object.mRender2D = 1;
        object.mVisual = model.release();
    }
    return 1;
}

// Replaces the pick mesh of each object that names a triangle model. If loading yields nothing,
// mPick stays null and the step still succeeds.
int CBaseBack::LoadTriangleObjects(const std::wstring& pickFile)
{
    for (SBackObject& object : mObjects)
    {
        if (object.mTriangleModel.empty())
            continue;
        delete object.mPick;
        // Nulled before the loader runs, so the member does not point at the freed mesh in the
        // meantime.
        object.mPick = nullptr;
        object.mPick = LoadScenePickMesh(pickFile, object.mTriangleModel, kBaseBackSource, 917).release();
    }
    return 1;
}
