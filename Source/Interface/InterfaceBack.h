// The main menu's background scene: a reduced scene that reads the scene files (level, _anim, _path), owns
// the models, pick meshes and effect objects it creates, and spins, picks, fades, moves and draws them.
#pragma once

#include "Common/BackStateRecords.h"

#include <dvkgame/BaseObject.h>
#include <dvkmath/dvkmath.h>
#include <plat/wstr.h>

#include <map>
#include <string>
#include <vector>

namespace dvkgame
{
class CBaseGeometryObject;
class CTriangleObject3D;
class CMouseCursor;
} // namespace dvkgame

// One render object of the menu scene.
struct SInterfaceObject
{
    dvkgame::CBaseGeometryObject* mModel = nullptr; // a static model, or the effect object replacing it
    dvkgame::CTriangleObject3D* mPick = nullptr;
    std::wstring mNameModel;
    std::wstring mTriangleModel;
    int mVisible = 1;          // drawn, rotated and updated
    int mPickable = 0;         // its pick mesh takes part in picking
    int mStaticModel = 1;      // a static model is created for mNameModel
    float mRotateSpeed = 0.0f; // turn about the vertical axis per second
    int mUseSceneMatrix = 1;   // ApplySceneMatrix reaches it
    int mRender2D = 0;         // SetRender2DAll reaches it
    int mZTest = 0;            // drawn with the depth test on
    int mCustomDraw = 0;       // drawn through DrawObject
    int mUpdate = 1;           // the visual's Update runs every frame
};

// One running alpha fade of an object.
struct SInterfaceFade
{
    int mIndex = -1;
    int mMode = 0; // 0 "alpha1+", 1 "alpha2+", 2 "alpha1-", 3 "alpha2-"
    float mAlpha = 0.0f;
    float mClock = 0.0f;
};

class CInterfaceBack : public dvkgame::CBaseObject
{
  public:
    using IndexMap = std::map<std::wstring, int, plat::Utf16LessFn>;

    CInterfaceBack();
    ~CInterfaceBack() override;
    CInterfaceBack(const CInterfaceBack&) = delete;
    CInterfaceBack& operator=(const CInterfaceBack&) = delete;

    // Device resources of every visual and pick mesh; 1.
    int Load(unsigned long flags) override;
    using dvkgame::CBaseObject::Load;
    // DrawObjects.
    void Render() override;
    // Objects and picking, path objects, alpha fades; 0.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    // Deletes every visual and pick mesh and empties the objects, name maps and path objects; 0.
    int Release(int flags = 0) override;
    int UnLoad(unsigned long flags) override;

    // Loading: the scene file and its companions; each step logs and skips what it cannot load.
    virtual int LoadBack(const std::wstring& path);
    virtual int LoadAnimObjects(const std::wstring& animPath, const std::wstring& renderFile);
    virtual int LoadStaticObjects(const std::wstring& renderFile);
    virtual int LoadTriangleObjects(const std::wstring& pickFile);
    virtual int LoadPathObjects(const std::wstring& path);
    virtual void ResetRenderObjects();

    // Mouse hooks: the hover and click hooks do nothing (0); a derived scene would react here.
    virtual int OnMouseMoveObject(int index, const std::wstring& groupType, const std::wstring& kind,
                                  const std::wstring& name);
    virtual int OnMouseClickObject(int index, const std::wstring& groupType, const std::wstring& kind,
                                   const std::wstring& name);
    virtual int OnMouseSceneObject(int index, int clicked);
    // The picked object (-1 for none) under the cursor.
    virtual int OnObjectMouse(int index, int clicked, dvkgame::CMouseCursor* cursor);

    // Per frame and drawing.
    virtual int UpdateObjectsAndPick(float dt, dvkgame::CMouseCursor* cursor);
    virtual void UpdateObjects(float dt);
    virtual void ApplySceneMatrix();
    virtual void DrawObjects();
    virtual void DrawObjectRecord(SInterfaceObject& object);
    virtual void DrawObject(SInterfaceObject& object);

    // Look-ups: -1 when the name is not there.
    virtual int GetObjectIndex(const std::wstring& name);
    virtual int GetTriangleIndex(const std::wstring& name);

    // Alpha fades: "alpha1+", "alpha2+", "alpha1-", "alpha2-"; any other mode only cancels the running one.
    virtual void StartAlphaFadeByName(const std::wstring& name, const std::wstring& mode);
    virtual void StartAlphaFade(int index, const std::wstring& mode);
    virtual void UpdateAlphaFades(float dt);

    // Release, then LoadBack; 1 on success, 0 (logged) on failure.
    virtual int LoadScene(const std::wstring& path);
    virtual int ReInit();
    // The start state: identity scene matrix, no running paths or fades, every object reset; 1.
    virtual int StartBack();

    // Path objects: 1 when the named one was started or stopped.
    virtual int StartPathObject(const std::wstring& name, const std::wstring& text);
    virtual int StopPathObject(const std::wstring& name);
    virtual void UpdatePathObjects(float dt);

    virtual void SetSceneMatrix(const dvkmath::Mat4f& matrix);

    // Per-object queries and settings by name (NameModel unless noted).
    virtual bool IsObjectUpdated(const std::wstring& name);
    virtual bool IsObjectVisible(const std::wstring& name);
    // By TriangleModel, then NameModel.
    virtual bool IsObjectPickable(const std::wstring& name);
    virtual void SetCustomDraw(const std::wstring& name, int flag);
    virtual void SetObjectZTest(const std::wstring& name, int flag);
    virtual void SetRender2DAll(int flag);
    virtual void SetModelRender2D(int index, int flag);
    virtual void SetModelRender2D(const std::wstring& name, int flag);
    virtual void SetUseSceneMatrix(const std::wstring& name, int flag);
    virtual void SetSceneAlpha(float alpha);
    // The object's visual (may be null); null when the name is not found.
    virtual dvkgame::CBaseGeometryObject* GetObjectModel(const std::wstring& name);
    // Shows or hides the object, puts it under the scene matrix (reloading its transform when asked) and
    // starts the fade `mode` when it is not empty.
    virtual void SetObjectVisible(const std::wstring& name, int flag, const std::wstring& mode, int reload);
    virtual void SetVisibleFlag(const std::wstring& name, int flag);
    virtual void SetUpdateFlag(const std::wstring& name, int flag);
    virtual void SetObjectAlpha(const std::wstring& name, float alpha);
    // By TriangleModel.
    virtual void SetObjectPickable(const std::wstring& name, int flag);
    // By NameModel, then TriangleModel, whatever the object's scene-matrix flag.
    virtual void ApplySceneMatrixToObject(const std::wstring& name);

    // Read access for the main menu and the tests.
    const std::vector<SInterfaceObject>& GetObjects() const { return mObjects; }
    const std::vector<SInterfaceFade>& GetFades() const { return mFades; }
    const std::vector<SPathObject>& GetPathObjects() const { return mPathObjects; }
    const std::vector<SRunningPath>& GetRunningPaths() const { return mRunningPaths; }
    const dvkmath::Mat4f& GetSceneMatrix() const { return mSceneMatrix; }

  protected:
    // The object of the name in the first map that holds it; null when neither does.
    SInterfaceObject* FindObject(const std::wstring& name, const IndexMap* first,
                                 const IndexMap* second = nullptr);
    // A path object's end settings: EndVisible and EndSmooth of each entry.
    void ApplyPathEnd(SPathObject& path);

    std::vector<SInterfaceObject> mObjects;
    IndexMap mModelIndex;
    IndexMap mTriangleIndex;
    dvkmath::Mat4f mSceneMatrix;
    std::vector<SPathObject> mPathObjects;
    std::vector<SRunningPath> mRunningPaths;
    std::vector<SInterfaceFade> mFades;
};
