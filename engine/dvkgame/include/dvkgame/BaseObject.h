// Base of every engine and game object: name, visibility, alpha and the life-cycle operations
// (Load, per frame Update before Render, ReInit after a device reset, Release or UnLoad, delete).
#pragma once

#include <string>

class TiXmlElement;

namespace dvkcore
{
class CRenderSystem;
}

namespace dvkgame
{

class CGameCore;
class CMouseCursor;

class CBaseObject
{
  public:
    explicit CBaseObject(CGameCore* core = nullptr, CBaseObject* parent = nullptr);
    virtual ~CBaseObject();
    CBaseObject(const CBaseObject&) = default;
    CBaseObject& operator=(const CBaseObject&) = default;

    // Reads the object's own settings from an element; 0 on success.
    virtual int LoadProperty(TiXmlElement* element);
    // Device resources; 1 on success, 0 on failure.
    virtual int Load(unsigned long flags);
    // From an XML element (and a model file name); 0 on success, negative on failure.
    virtual int Load(TiXmlElement* element, const std::wstring& fileName, unsigned long flags);
    virtual int Load(TiXmlElement* element, unsigned long flags);
    virtual void Render();
    // `cursor` may be null.
    virtual int Update(float seconds, CMouseCursor* cursor);
    virtual int Release(int flags = 0);
    virtual void SetVisible(int visible);
    virtual int GetVisible() const;
    virtual const std::wstring& GetName() const;
    virtual void SetName(const std::wstring& name);
    virtual int UnLoad(unsigned long flags);
    // Puts the object back to its model's file transform.
    virtual void LoadTransformForMesh();
    virtual void SetAlpha(float alpha);
    virtual float GetAlpha() const;
    virtual void Stop(int flags);
    virtual void OnEvent(int event, void* data);

    CGameCore* GetCore() const { return mCore; }
    CBaseObject* GetParent() const { return mParent; }
    // The renderer the object loads and draws with: the one set here (tools and tests without a game
    // core), else the core's; null without either.
    void SetRenderSystem(dvkcore::CRenderSystem* render) { mRender = render; }
    dvkcore::CRenderSystem* GetRenderSystem() const;

  protected:
    // The renderer for loading `what`; logs an error naming it when there is none.
    dvkcore::CRenderSystem* RenderSystemToLoad(const std::wstring& what) const;

    CGameCore* mCore = nullptr;
    CBaseObject* mParent = nullptr;
    dvkcore::CRenderSystem* mRender = nullptr;
    std::wstring mName;
    int mVisible = 1;
    float mAlpha = 1.0f;
};

} // namespace dvkgame
