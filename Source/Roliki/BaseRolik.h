// The base of every cut-scene shot: owns the shot's action manager, binds the overlay, ends when the
// overlay's fade-out has completed, and passes fade colours and texts to the overlay.
#pragma once

#include "MemControlDe.h"

#include <dvkgame/BaseObject.h>
#include <dvkmath/dvkmath.h>

#include <cstdint>
#include <memory>
#include <string>

class RolikActionsManager;
class CRolikInterface;

class CBaseRolik : public dvkgame::CBaseObject
{
  public:
    explicit CBaseRolik(dvkgame::CGameCore* core);
    ~CBaseRolik() override;

    int Load(unsigned long flags) override;
    using dvkgame::CBaseObject::Load;
    void Render() override {}
    int Update(float, dvkgame::CMouseCursor*) override { return 0; }
    int Release(int flags = 0) override;
    int UnLoad(unsigned long flags) override;

    virtual int RenderInterface();
    // Binds the overlay; E_FAIL (logged) when there is none.
    virtual int Init();
    // The frame work every shot shares: manager, overlay, the fade-out once Time is up, the skip flag.
    virtual int UpdateShot(float dt, dvkgame::CMouseCursor* cursor);
    virtual void SetTransform(float ox, float oy, float oz, float sx, float sy, float sz, float angle);
    virtual int LoadShot(unsigned long flags, const std::wstring& file);
    virtual int Start() { return 0; }
    virtual int Reset();
    virtual int ReInit();
    virtual int IsFinished() const;
    virtual void ShowText(const std::wstring& section, const std::wstring& key);
    virtual void SetFadeColor(uint32_t argb);
    virtual void SetFadeColorRGBA(float r, float g, float b, float a);

    bool IsSkipped() const { return mSkipped; }
    RolikActionsManager* GetManager() const { return mManager.get(); }
    CRolikInterface* GetInterface() const { return mInterface; }
    const dvkmath::Mat4f& GetShotMatrix() const { return mMatrix; }

  protected:
    // The shared start of the shots: the fade colour (when asked), identity transform, Reset.
    void StartShot(bool setInitColor);
    // Z test off, the whole render list, then the overlay.
    void RenderShot();

    unsigned long mFlags = 3;
    CMemControl mRegistry;
    std::unique_ptr<RolikActionsManager> mManager;
    dvkmath::Mat4f mMatrix;
    CRolikInterface* mInterface = nullptr;
    bool mSkipped = false;
};
