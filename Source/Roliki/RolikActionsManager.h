// A shot's content: the objects of its shot file (in a render list that fixes the drawing order, most of
// them also in a model map by name), its timed actions, subtitles and camera. Each frame it advances its
// clock, runs the actions in file order under the time scale of time actions, updates the objects and
// the camera and shows the subtitles in the overlay's label.
#pragma once

#include "Roliki/RolikActions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class CRolikCamera;
namespace dvkgame
{
class CGameCore;
class CBaseGeometryObject;
class CMouseCursor;
} // namespace dvkgame

enum ERolikRenderMode
{
    kRolikRenderPlain = 0,
    kRolikRenderOverlay = 1,
    kRolikRenderShadow = 2,
    kRolikRenderTruncate = 3
};

struct SRolikRenderEntry
{
    std::unique_ptr<dvkgame::CBaseGeometryObject> object;
    std::vector<RolikActions*> attached; // render hooks, tried in order
    int renderMode = kRolikRenderPlain;
    bool followsCamera = true;
    float value = 1.0f; // shadow strength of render mode Shadow
};

struct SRolikText
{
    std::wstring key; // in the text section "k_roliki"
    float start = 0.0f;
    float length = 0.0f;
    float fade = 0.5f;
};

class RolikActionsManager
{
  public:
    explicit RolikActionsManager(dvkgame::CGameCore* core);
    virtual ~RolikActionsManager();
    RolikActionsManager(const RolikActionsManager&) = delete;
    RolikActionsManager& operator=(const RolikActionsManager&) = delete;

    virtual int RenderAll();
    // Entries first up to, not including, last; negative last: to the end; negative first: from 0.
    virtual int RenderRange(int first, int last);
    // From the entry of the model `from` (the start when empty) up to the one of `to` (the end when empty).
    virtual int RenderBetween(const std::wstring& from, const std::wstring& to);
    virtual int Update(float dt, dvkgame::CMouseCursor* cursor);
    virtual int Reset();
    // Reads a shot file; 0, or E_FAIL when the file or its Cadr root is missing.
    virtual int LoadCadrXml(const std::wstring& file, unsigned long flags);
    virtual int LoadModels(unsigned long flags);
    virtual int UnLoadModels(unsigned long flags);
    // Deletes every action and object and empties the lists.
    virtual void Clear();

    // The object of a name in the model map, null when absent.
    dvkgame::CBaseGeometryObject* Find(const std::wstring& name) const;
    const std::vector<SRolikRenderEntry>& GetRenderList() const { return mRender; }
    std::vector<SRolikRenderEntry>& GetRenderList() { return mRender; }
    const std::vector<std::unique_ptr<RolikActions>>& GetActions() const { return mActions; }
    const std::vector<SRolikText>& GetTexts() const { return mTexts; }
    // The time scale of the last update (for tests and hand-scripted shots).
    float GetTimeScale() const { return mTimeScale; }

    dvkgame::CGameCore* mCore = nullptr;
    TRolikModelMap mModels;
    float mClock = 0.0f;
    float mTime = 1.0f;
    int mLastText = -1;
    uint32_t mInitColor = 0xFF000000u;
    uint32_t mEndColor = 0xFF000000u;
    std::unique_ptr<CRolikCamera> mCamera;
    float mFadeIn = 0.5f;
    float mFadeOut = 0.5f;

  private:
    void LoadObjects(TiXmlElement* container, unsigned long flags);
    void LoadObject(TiXmlElement* element, unsigned long flags);
    void LoadActions(TiXmlElement* container, unsigned long flags);
    void LoadTexts(TiXmlElement* container);
    // Appends the render entry of a new object and enters it under `key` (none when empty).
    SRolikRenderEntry& AddObject(std::unique_ptr<dvkgame::CBaseGeometryObject> object,
                                 const std::wstring& key);
    void RenderEntry(SRolikRenderEntry& entry);
    void UpdateTexts();

    std::vector<std::unique_ptr<RolikActions>> mActions;
    std::vector<SRolikText> mTexts;
    std::vector<SRolikRenderEntry> mRender;
    float mTimeScale = 1.0f;
};
