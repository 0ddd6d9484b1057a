// The main-menu scene's life cycle and loading: the scene file, its _anim effect objects, the static
// models, the pick meshes and the path objects of its _path companion.
#include "Interface/InterfaceBack.h"

#include "EngineGlobals.h"
#include "Objects/SceneFiles.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GroupPathObject.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/fs.h>

#include <algorithm>
#include <memory>

namespace
{

// Builds the menu scene in stages over one shared list, mObjects. LoadScene empties the old scene,
// then LoadBack turns the scene file into records that hold names only and fills them with
// effects, static models, pick meshes and finally path objects. The effect stage has to come
// before the static one, because it decides through mStaticModel and mModel which records still
// need a static model. The name maps store positions in mObjects, so records must not be reordered
// or removed singly. The records own mModel and mPick as raw pointers, and Release deletes them.
constexpr const wchar_t* kSource = L".\\Source\\Interface\\InterfaceBack";

void LogError(int line, const wchar_t* format, const std::wstring& first = {},
              const std::wstring& second = {})
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kSource, line, format, first.c_str(), second.c_str());
}

// The named index, or -1.
int Lookup(const CInterfaceBack::IndexMap& map, const std::wstring& name)
{
    const auto found = map.find(name);
    return found == map.end() ? -1 : found->second;
}

// Calls `fn` on every visual and every pick mesh that exists.
template <class Fn> void ForEachPart(std::vector<SInterfaceObject>& objects, Fn fn)
{
    for (SInterfaceObject& object : objects)
    {
        if (object.mModel)
            fn(*object.mModel);
        if (object.mPick)
            fn(*object.mPick);
    }
}

} // namespace

CInterfaceBack::CInterfaceBack() : dvkgame::CBaseObject(gGameCore)
{
    // StartBack or SetSceneMatrix must give the matrix a usable value before it is applied to
    // objects.
    Mat4Zero(mSceneMatrix);
}

CInterfaceBack::~CInterfaceBack()
{
    // Virtual dispatch no longer reaches a derived class here, and the qualified name makes that
    // plain.
    CInterfaceBack::Release(0);
}

int CInterfaceBack::Load(unsigned long flags)
{
    // The results of the parts are dropped, so 1 does not mean that each part has its resources.
    ForEachPart(mObjects, [flags](dvkgame::CBaseObject& part) { part.Load(flags); });
    return 1;
}

int CInterfaceBack::UnLoad(unsigned long flags)
{
    ForEachPart(mObjects, [flags](dvkgame::CBaseObject& part) { part.UnLoad(flags); });
    return 1;
}

int CInterfaceBack::Release(int /*flags*/)
{
    for (SInterfaceObject& object : mObjects)
    {
        delete object.mModel;
        delete object.mPick;
    }
    // The maps are emptied with the objects because they hold positions in mObjects, and the
    // running paths with the path objects because they hold positions in mPathObjects.
    mObjects.clear();
    mModelIndex.clear();
    mTriangleIndex.clear();
    mPathObjects.clear();
    mRunningPaths.clear();
    return 0;
}

int CInterfaceBack::ReInit()
{
    return 0;
}

int CInterfaceBack::LoadScene(const std::wstring& path)
{
    // The old scene is gone even when the new one fails to load. Whatever a failed load has
    // created stays in mObjects until the next Release.
    Release(0);
    if (!LoadBack(path))
    {
        LogError(__LINE__, L"Load object for back");
        return 0;
    }
    return 1;
}

int CInterfaceBack::LoadBack(const std::wstring& path)
{
    mModelIndex.clear();
    mTriangleIndex.clear();

    CXmlDocument doc;
    SSceneFileContents contents;
    if (!ReadSceneFile(path, doc, kSource, {__LINE__, __LINE__, __LINE__, __LINE__}, contents))
        return 0;
    // A scene file without an object list counts as a valid empty scene, and its companions are
    // not read.
    if (!contents.hasObjectList)
        return 1;
    const std::wstring& renderFile = contents.fileRender;
    for (auto& [nameModel, triangleModel] : contents.objects)
    {
        // This must come before the moves, which may empty both names, and before push_back, so
        // that the current size is the position the record will get: with three records present
        // the new one is indexed as 3.
        IndexSceneObject(mModelIndex, mTriangleIndex, nameModel, triangleModel, int(mObjects.size()));
        SInterfaceObject object;
        object.mNameModel = std::move(nameModel);
        object.mTriangleModel = std::move(triangleModel);
        mObjects.push_back(std::move(object));
    }

    const std::wstring animPath = SceneCompanionPath(path, L"_anim");
    if (!LoadAnimObjects(animPath, renderFile))
    {
        LogError(__LINE__, L"Load animations objects from xml = %s.", animPath);
        return 0;
    }
    if (!LoadStaticObjects(renderFile))
    {
        LogError(__LINE__, L"Load static objects from xml = %s.", path);
        return 0;
    }
    if (!LoadTriangleObjects(contents.fileTriangle))
    {
        LogError(__LINE__, L"Load triangle objects from xml = %s.", path);
        return 0;
    }
    const std::wstring pathPath = SceneCompanionPath(path, L"_path");
    if (!LoadPathObjects(pathPath))
    {
        LogError(__LINE__, L"Load path objects from xml = %s.", pathPath);
        return 0;
    }
    return 1;
}

int CInterfaceBack::LoadAnimObjects(const std::wstring& animPath, const std::wstring& renderFile)
{
    // The companion is optional. Without it, or when it cannot be read, the records keep their
    // defaults and the static stage gives them plain models.
    if (!plat::fs::Exists(animPath))
        return 1;
    CXmlDocument doc;
    if (!doc.LoadFile(animPath))
        return 1;
    TiXmlElement* root = FirstChildElementUpper(&doc, "Objects");
    if (!root)
        return 1;
    for (TiXmlElement* element = IterateChildrenElementUpper(root, "Object", nullptr); element;
         element = IterateChildrenElementUpper(root, "Object", element))
    {
        std::wstring keyword, target;
        if (!ReadAttributeUpper(element, "Type", keyword) || !ReadAttributeUpper(element, "NameObj", target))
            continue;
        const int index = Lookup(mModelIndex, target);
        if (index < 0)
        {
            LogError(__LINE__, L"No find object %s.", target);
            continue;
        }
        SInterfaceObject& object = mObjects[size_t(index)];
        // A second entry for the same object replaces the first one's effect instead of leaking
        // it. The pointer is cleared at once because several paths below leave the loop step
        // without setting a new one.
        delete object.mModel;
        object.mModel = nullptr;

        TiXmlElement* properties = FirstChildElementUpper(element, "Properties");
        const SAnimObjectType* type = CAnimObjectFactory::FindType(keyword);
        // The menu scene has no falling leaves: LISTOPAD is ignored like an unknown keyword.
        if (!properties || !type || plat::IEqualsAscii(type->mKeyword, L"LISTOPAD"))
            continue;
        // Such a type only makes the object spin. mModel stays null here, so LoadStaticObjects can
        // still create the model that the frame update turns.
        if (type->mStatics == EAnimStatics::None)
        {
            ReadAttributeUpper(properties, "Speed", object.mRotateSpeed);
            continue;
        }
        // This is set before the effect is created, so if creation fails the object has neither an
        // effect nor a static model and is not drawn.
        if (type->mStatics == EAnimStatics::Own || type->mStatics == EAnimStatics::OwnAndUsed)
            object.mStaticModel = 0;
        if (type->mRender2D)
            object.mRender2D = 1;
        // An effect class that is not built here counts as an effect that failed to load.
        std::vector<std::wstring> used;
        std::unique_ptr<dvkgame::CBaseGeometryObject> effect =
            LoadSceneEffect(*type, properties, renderFile, target, kSource, used);
        if (!effect)
            continue;
        // Objects whose models the effect uses get no static model of their own. Names that are
        // not in the scene are passed over.
        for (const std::wstring& model : used)
            if (const int usedIndex = Lookup(mModelIndex, model); usedIndex >= 0)
                mObjects[size_t(usedIndex)].mStaticModel = 0;
        object.mModel = effect.release();
    }
    return 1;
}

int CInterfaceBack::LoadStaticObjects(const std::wstring& renderFile)
{
    for (SInterfaceObject& object : mObjects)
    {
        // An effect whose used-model list does not name its own object keeps being its visual.
        if (object.mNameModel.empty() || !object.mStaticModel || object.mModel)
            continue;
        std::unique_ptr<dvkgame::CStaticObject3D> model =
            LoadSceneStaticModel(renderFile, object.mNameModel, kSource, __LINE__);
        // A model that fails to load leaves mModel null, which the code that draws, updates and
        // fades the object checks for.
        if (!model)
            continue;
        object.mRender2D = 1;
        object.mModel = model.release();
    }
    return 1;
}

int CInterfaceBack::LoadTriangleObjects(const std::wstring& pickFile)
{
    for (SInterfaceObject& object : mObjects)
    {
        if (object.mTriangleModel.empty())
            continue;
        // Freeing the old mesh lets this stage run again on the same records, and clearing the
        // pointer first keeps it from dangling if the loader throws.
        delete object.mPick;
        object.mPick = nullptr;
        object.mPick = LoadScenePickMesh(pickFile, object.mTriangleModel, kSource, __LINE__).release();
    }
    return 1;
}

int CInterfaceBack::LoadPathObjects(const std::wstring& path)
{
    // The loader resolves names through this callback. An index of -1 means an unknown name, while
    // a valid index with a null model means an object without a visual. This stage runs last
    // because the callback hands out the models made by the earlier ones.
    LoadScenePathObjects(
        path, kSource,
        [this](const std::wstring& name, int& index) -> dvkgame::CBaseGeometryObject*
        {
            index = GetObjectIndex(name);
            return index < 0 ? nullptr : mObjects[size_t(index)].mModel;
        },
        mPathObjects);
    return 1;
}

int CInterfaceBack::GetObjectIndex(const std::wstring& name)
{
    return Lookup(mModelIndex, name);
}

int CInterfaceBack::GetTriangleIndex(const std::wstring& name)
{
    return Lookup(mTriangleIndex, name);
}
