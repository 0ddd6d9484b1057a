// The shot file: the shot's settings, its objects by kind, its actions, camera and subtitles.
#include "Objects/AnimObjectFactory.h"
#include "Roliki/AnimAlpha.h"
#include "Roliki/RANabeg.h"
#include "Roliki/RCullSwitch.h"
#include "Roliki/ROGroupModel.h"
#include "Roliki/RolikActionFactory.h"
#include "Roliki/RolikActionsManager.h"
#include "Roliki/RolikCamera.h"
#include "Roliki/RolikObjectFactory.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/StaticObject3D.h>

#include <string_view>

namespace
{
// Builds a shot's content from its XML file. Objects are made before actions because actions find
// their models in mModels and hook into mRender entries. Each object element yields at most one
// render entry, and an unusable element is skipped without stopping the load, so a result of 0
// does not mean that everything was loaded. Nothing is cleared first, so a second load adds to the
// first.
const wchar_t* const kSource = L".\\Source\\Roliki\\RolikActionsManager";

std::wstring Attr(const TiXmlElement* e, const char* name)
{
    std::wstring value;
    ReadAttributeUpper(e, name, value);
    return value;
}

// The first child element of exactly that name.
TiXmlElement* ExactChild(TiXmlElement* parent, const char* name)
{
    return parent != nullptr ? parent->FirstChildElement(name) : nullptr;
}

// An effect of the scenes' factory, made by its keyword.
std::unique_ptr<dvkgame::CBaseGeometryObject> SceneEffect(std::wstring_view keyword, dvkgame::CGameCore* core)
{
    // A null result, for an unknown keyword, makes the caller drop the element.
    const SAnimObjectType* type = CAnimObjectFactory::FindType(keyword);
    return type != nullptr ? CAnimObjectFactory::Instance().Create(*type, core) : nullptr;
}

// Kinds whose map key is `Model` (else `NameModel`).
bool KeyedByModel(const std::wstring& type)
{
    return type == L"Static" || type == L"Z" || type == L"Culling" || type == L"Object";
}

// Kinds whose 2D placement a positive Smooth switches.
bool SmoothSwitches2D(const std::wstring& type)
{
    return type == L"Static" || type == L"Animation" || type == L"AnimTextureLoop" || type == L"AnimAlpha" ||
           type == L"Group";
}

struct SObjectSubType
{
    const wchar_t* subType;
    const wchar_t* sceneKeyword; // null: made here
    bool fileFromProperties;
};

// The scene keyword may differ from the shot file's word, as PARTICLES becomes PARTICLE. Rows
// marked true take their file name from the Properties element; the others are loaded with an
// empty one.
const SObjectSubType kSubTypes[] = {
    {L"RAIN", L"RAIN", false},
    {L"PARTICLES", L"PARTICLE", false},
    {L"MOVE_SPLINE", L"MOVE_SPLINE", false},
    {L"ROBLIKI", L"ROBLIKI", false},
    {L"OTRAGENIE", L"OTRAGENIE", true},
    {L"LUCHI", L"LUCHI", true},
    {L"LISTOPAD", L"LISTOPAD", true},
    {L"NABEG", nullptr, false},
};
} // namespace

int RolikActionsManager::LoadCadrXml(const std::wstring& file, unsigned long flags)
{
    CXmlDocument doc;
    if (!doc.LoadFile(file))
    {
        // Only an unreadable file is logged; a missing Cadr element fails silently.
        ROLIK_LOG(Warning, kSource, L"rolik xml %s load failed", file.c_str());
        return E_FAIL;
    }
    TiXmlElement* root = doc.RootElement();
    if (root == nullptr || !FirstChildElementUpper(&doc, "Cadr"))
        return E_FAIL;
    root = FirstChildElementUpper(&doc, "Cadr");
    ReadAttributeUpper(root, "Time", mTime);
    ReadAttributeUpper(root, "FadeIn", mFadeIn);
    ReadAttributeUpper(root, "FadeOut", mFadeOut);
    // An absent colour leaves the member as it was.
    if (const TiXmlAttribute* c = FindUpper(root, "InitColor"))
        mInitColor = ColorValue(c);
    if (const TiXmlAttribute* c = FindUpper(root, "EndColor"))
        mEndColor = ColorValue(c);
    // A missing container reads as empty.
    LoadObjects(ExactChild(root, "RenderObject"), flags);
    LoadActions(ExactChild(root, "Actions"), flags);
    if (TiXmlElement* camera = ExactChild(root, "Camera"))
        mCamera->Load(camera, flags);
    LoadTexts(ExactChild(root, "Texts"));
    return 0;
}

void RolikActionsManager::LoadObjects(TiXmlElement* container, unsigned long flags)
{
    // Document order becomes drawing order, which decides what covers what, since RenderAll starts
    // with depth testing off.
    for (TiXmlElement* e = IterateChildrenElementUpper(container, "Object", nullptr); e != nullptr;
         e = IterateChildrenElementUpper(container, "Object", e))
        LoadObject(e, flags);
}

void RolikActionsManager::LoadObject(TiXmlElement* e, unsigned long flags)
{
    const std::wstring type = Attr(e, "Type");
    const std::wstring nameModel = Attr(e, "NameModel");
    const std::wstring file = Attr(e, "File");
    // For a Static element with NameModel "a" and Model "b", the key becomes "b", while the mesh
    // is still loaded under "a".
    std::wstring key = nameModel;
    if (KeyedByModel(type))
        ReadAttributeUpper(e, "Model", key);
    TiXmlElement* props = FirstChildElementUpper(e, "Properties");
    // An empty key never counts as taken. AnimAlpha, Group, Z and Culling do not test this, so a
    // repeated key there redirects the map to the newer object while both stay in the render list.
    const bool taken = !key.empty() && mModels.count(key) != 0;
    // The value -1 stands for an absent attribute and fails the test for a positive Smooth at the
    // end.
    int smooth = -1;
    const bool hasSmooth = ReadAttributeUpper(e, "Smooth", smooth);
    const std::wstring render = Attr(e, "Render");
    // Stays null for an unknown type or sub-type, and the common settings at the end are then
    // skipped.
    SRolikRenderEntry* entry = nullptr;

    if (type == L"Static")
    {
        if (file.empty())
            return;
        if (taken)
        {
            ROLIK_LOG(Error, kSource, L"model %s is already in map", key.c_str());
            return;
        }
        auto model = std::make_unique<dvkgame::CStaticObject3D>(mCore);
        // Here 0 means failure, whereas LoadAnimAlpha and the actions report it with a negative
        // value. The model is not in the list yet, so returning frees it.
        if (model->LoadModel(file, nameModel, flags | 8, 0) == 0)
        {
            ROLIK_LOG(Warning, kSource, L"rolik fail load model %s", nameModel.c_str());
            return;
        }
        // Taken before the move, which empties the unique_ptr; the entry only offers the base
        // class, which is not enough for GetMesh here.
        auto* raw = model.get();
        entry = &AddObject(std::move(model), key);
        // The flag is inverted: Smooth 0 passes 1, and any other value passes 0.
        if (hasSmooth)
            raw->GetMesh().SetAllSmooth(smooth == 0 ? 1 : 0);
        if (render == L"Overlay")
            entry->renderMode = kRolikRenderOverlay;
        else if (render == L"Shadow")
            entry->renderMode = kRolikRenderShadow;
        else if (render == L"Truncate")
            entry->renderMode = kRolikRenderTruncate;
    }
    else if (type == L"Animation")
    {
        if (taken)
        {
            ROLIK_LOG(Error, kSource, L"loadAnimation: model %s is already in map", key.c_str());
            return;
        }
        const std::wstring path = L"Data\\Animation\\" + file;
        dvkgame::CModelAnimationManager* anims = mCore != nullptr ? mCore->GetAnimModelManager() : nullptr;
        // Without a core there is no animation manager, and the element is dropped just as when
        // loading returns 0.
        if (anims == nullptr || anims->LoadAnimations(path.c_str()) == 0)
        {
            ROLIK_LOG(Error, kSource, L"LoadAnimations %s failed!", path.c_str());
            return;
        }
        auto model = std::make_unique<dvkgame::CModelAnimation3D>(mCore);
        model->SetAnimationManager(anims);
        auto* raw = model.get();
        entry = &AddObject(std::move(model), key);
        // Names are numbered from 1 and reading stops at the first gap: with AnimName1, AnimName2
        // and AnimName4, two are loaded.
        for (int i = 1;; ++i)
        {
            std::wstring anim;
            if (!ReadAttributeUpper(e, ("AnimName" + std::to_string(i)).c_str(), anim))
                break;
            raw->LoadAnimation(anim, flags, 0);
        }
    }
    else if (type == L"AnimTextureLoop" || type == L"Tree")
    {
        if (taken)
        {
            ROLIK_LOG(Error, kSource, L"loadAnimTextureLoop: model %s is already in map", key.c_str());
            return;
        }
        if (nameModel.empty() || file.empty() || props == nullptr)
            return;
        // The tree comes from a creator hook that may be unset, the texture loop from the scenes'
        // factory. Either can give null, which drops the element.
        auto object = type == L"Tree"
                          ? (RolikObjectCreators().tree ? RolikObjectCreators().tree(mCore) : nullptr)
                          : SceneEffect(L"ANIM_TEXTURE_LOOP", mCore);
        if (!object)
            return;
        object->Load(props, file, flags);
        entry = &AddObject(std::move(object), key);
        // The match is exact and in capitals here, unlike the Static branch; another spelling
        // leaves the plain mode. RenderEntry honours the mode only for a CStaticObject3D.
        if (render == L"OVERLAY")
            entry->renderMode = kRolikRenderOverlay;
        else if (render == L"SHADOW")
            entry->renderMode = kRolikRenderShadow;
        // Alpha serves twice: 0.4 becomes the shadow strength here and the object's own alpha at
        // the end. A Static shadow keeps a strength of 1.
        ReadAttributeUpper(e, "Alpha", entry->value);
    }
    else if (type == L"ShineZ")
    {
        if (taken)
        {
            ROLIK_LOG(Error, kSource, L"loadShineZ: model %s is already in map", key.c_str());
            return;
        }
        if (nameModel.empty() || props == nullptr || !RolikObjectCreators().shineZ)
            return;
        auto object = RolikObjectCreators().shineZ(mCore);
        object->Load(props, std::wstring(), flags);
        entry = &AddObject(std::move(object), key);
    }
    else if (type == L"AnimAlpha")
    {
        auto object = std::make_unique<CAnimAlpha>(mCore);
        // The object reads the whole element itself, and a negative result discards it before it
        // enters the list.
        if (object->LoadAnimAlpha(e, flags) < 0)
            return;
        entry = &AddObject(std::move(object), nameModel);
    }
    else if (type == L"Z" || type == L"Culling")
    {
        int value = 0;
        ReadAttributeUpper(e, "Value", value);
        std::unique_ptr<dvkgame::CBaseGeometryObject> object;
        if (type == L"Culling")
        {
            auto cull = std::make_unique<CRCullSwitch>(mCore);
            // Only 1 switches on; 0, 2 or an absent Value all give false.
            cull->mState = value == 1;
            object = std::move(cull);
        }
        else if (RolikObjectCreators().zSwitch)
            object = RolikObjectCreators().zSwitch(mCore, value == 1);
        if (!object)
            return;
        // These switches sit in the render list like objects, so their position among the
        // neighbours matters. With an empty key they are still rendered but cannot be found by
        // name.
        entry = &AddObject(std::move(object), key);
    }
    else if (type == L"Group")
    {
        // The group is given the live map, which at this point holds objects of earlier elements
        // and not the group itself, so members have to precede it in the file.
        auto group = std::make_unique<CROGroupModel>(mCore, &mModels);
        group->LoadGroup(e, flags);
        entry = &AddObject(std::move(group), nameModel);
    }
    else if (type == L"Object")
    {
        std::wstring subType;
        if (props == nullptr || !ReadAttributeUpper(props, "SubType", subType) || key.empty())
            return;
        if (taken)
        {
            ROLIK_LOG(Error, kSource, L"loadObject: model %s is already in map", key.c_str());
            return;
        }
        // The comparison is exact, and an unlisted sub-type leaves the loop with no entry and no
        // message.
        for (const SObjectSubType& kind : kSubTypes)
        {
            if (subType != kind.subType)
                continue;
            std::unique_ptr<dvkgame::CBaseGeometryObject> object;
            if (kind.sceneKeyword != nullptr)
                object = SceneEffect(kind.sceneKeyword, mCore);
            else
                object = std::make_unique<CRANabeg>(mCore);
            if (!object)
                return;
            object->Load(props, kind.fileFromProperties ? Attr(props, "File") : std::wstring(), flags);
            entry = &AddObject(std::move(object), key);
            break;
        }
    }
    if (entry == nullptr)
        return;
    int offCamera = 0;
    ReadAttributeUpper(e, "OffCamera", offCamera);
    // Only the value 1 detaches the entry from the camera.
    entry->followsCamera = offCamera != 1;
    // Smooth 1 gives SetRender2D(0), while 0 or an absent attribute leaves the object's own
    // setting. Trees, ShineZ and Object kinds are not affected.
    if (SmoothSwitches2D(type) && smooth > 0)
        entry->object->SetRender2D(1 - smooth);
    float alpha = 1.0f;
    // Without the attribute the object keeps the alpha it got from loading.
    if (ReadAttributeUpper(e, "Alpha", alpha))
        entry->object->SetAlpha(alpha);
}

void RolikActionsManager::LoadActions(TiXmlElement* container, unsigned long flags)
{
    for (TiXmlElement* e = IterateChildrenElementUpper(container, "Action", nullptr); e != nullptr;
         e = IterateChildrenElementUpper(container, "Action", e))
    {
        std::unique_ptr<RolikActions> action = CreateRolikAction(Attr(e, "Type"), mCore, &mModels);
        // An unknown type gives null and a negative Load refuses the element; either way the
        // action is freed and the next one is read.
        if (!action || action->Load(e, flags) < 0)
            continue;
        // The hook stays valid after the move into mActions, since only the owning pointer moves.
        // The mode is handed over because RenderEntry ignores it once hooks exist. One object
        // belongs to one entry, so the search stops at the first match. An action without a
        // matching entry still gets its updates.
        if (dvkgame::CBaseGeometryObject* target = action->GetTarget())
            for (SRolikRenderEntry& entry : mRender)
                if (entry.object.get() == target)
                {
                    entry.attached.push_back(action.get());
                    action->SetRenderMode(entry.renderMode);
                    break;
                }
        mActions.push_back(std::move(action));
    }
}

void RolikActionsManager::LoadTexts(TiXmlElement* container)
{
    for (TiXmlElement* e = IterateChildrenElementUpper(container, "Text", nullptr); e != nullptr;
         e = IterateChildrenElementUpper(container, "Text", e))
    {
        SRolikText text;
        // All three attributes are required; Fade is optional and stays at 0.5.
        if (!ReadAttributeUpper(e, "key", text.key) || !ReadAttributeUpper(e, "Start", text.start) ||
            !ReadAttributeUpper(e, "Length", text.length))
            continue;
        const float end = text.start + text.length;
        for (const SRolikText& other : mTexts)
        {
            const float otherEnd = other.start + other.length;
            // An overlap is only reported, and the text is still added. The comparisons are
            // strict, so a text starting at 5 after one that covers 0 to 5 gives no warning.
            if ((other.start < text.start && text.start < otherEnd) || (other.start < end && end < otherEnd))
                ROLIK_LOG(Warning, kSource, L"rolik text with key %s is between", text.key.c_str());
        }
        ReadAttributeUpper(e, "Fade", text.fade);
        // The position in this list is the index that UpdateTexts compares with mLastText, so
        // texts should be listed in the order they are shown.
        mTexts.push_back(text);
    }
}
