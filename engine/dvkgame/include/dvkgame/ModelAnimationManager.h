// The animation sets of Data\Animation\*.xml: named keyframe animations whose frames are models of
// model files, each model's file transform being the frame's pose. Animated models take their
// animations from here by name.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace dvkcore
{
class CRenderSystem;
}

namespace dvkgame
{

class CGameCore;

// One frame: a model of a model file, shown from `time` for `duration` seconds.
struct SAnimationFrame
{
    std::wstring fileModel;
    std::wstring nameModel;
    float time = 0.0f;
    float duration = 0.01f;
    bool stop = false; // `d`: a blended play comes to rest at this key
};

struct SAnimationDesc
{
    std::wstring name;
    std::wstring fileModel;
    std::wstring sourceFile; // the animation file it was read from
    bool loop = false;       // how a play request that leaves it open plays
    bool blend = false;
    std::vector<SAnimationFrame> frames;
    float length = 0.0f;      // time of the last Cadr: a play once ends here
    float loopLength = 0.01f; // a loop's period: the length plus the MinTime in force after the last Cadr
};

class CModelAnimationManager
{
  public:
    // Takes the renderer from the core (tests without a core use SetRenderSystem).
    explicit CModelAnimationManager(CGameCore* core = nullptr);
    virtual ~CModelAnimationManager();
    CModelAnimationManager(const CModelAnimationManager&) = delete;
    CModelAnimationManager& operator=(const CModelAnimationManager&) = delete;

    // Reads an animation set (a game path) and registers its animations by name; a name given again
    // replaces the older animation with a warning. 0 when the file is refused (unreadable, malformed,
    // a key not later than the one before it, a frame model missing from its file); nothing of a
    // refused file is registered. Nonzero on success.
    virtual int LoadAnimations(const wchar_t* path);
    virtual void Release();

    // The animation of that name (exact); null when none is registered.
    const SAnimationDesc* Find(const std::wstring& name) const;
    int GetCount() const { return int(mAnimations.size()); }

    void SetRenderSystem(dvkcore::CRenderSystem* render) { mRender = render; }
    dvkcore::CRenderSystem* GetRenderSystem() const;

  private:
    CGameCore* mCore = nullptr;
    dvkcore::CRenderSystem* mRender = nullptr;
    std::map<std::wstring, SAnimationDesc> mAnimations;
};

} // namespace dvkgame
