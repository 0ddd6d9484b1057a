// An animated model: holds animations of the animation manager (their frames' meshes loaded) and
// plays one of them once, in a loop, stepping from frame to frame or blending between them. Frame i
// is drawn with pose_i x inverse(pose_0) x the object's temp matrix, so placing the object at
// GetTransformFirstMesh gives the authored poses and moving it moves the whole animation.
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkcore/Texture.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkmath/dvkmath.h>

#include <string>
#include <vector>

namespace dvkgame
{

class CModelAnimation3D : public CBaseGeometryObject
{
  public:
    // Called when a play starts and when a play once reaches its end.
    using Callback = void (*)(CModelAnimation3D* model, const std::wstring& animation);

    static constexpr int kIdle = 0;
    static constexpr int kPlaying = 1;
    static constexpr int kFinished = 2;

    // Takes the renderer and the animation manager from the core (tests without a core set them with
    // SetRenderSystem and SetAnimationManager).
    explicit CModelAnimation3D(CGameCore* core = nullptr, CBaseObject* parent = nullptr);
    ~CModelAnimation3D() override;

    // Loads the frames' meshes of a registered animation; an object may hold several. 1 on success,
    // 0 when the name is unknown or a frame's model cannot be loaded (logged). `mode` is accepted and
    // not used.
    int LoadAnimation(const std::wstring& name, unsigned long flags, int mode);
    bool HasAnimation(const std::wstring& name) const;

    // Play once (holding the last frame, IsState 2 at the end), in a loop, and the same blending
    // between frames; a blended play starts from the pose shown at the moment. `restart` false leaves
    // a play of the same animation running; `reverse` plays backwards; `start` is the start time in
    // seconds. An empty name is accepted and does nothing; an animation not loaded is ignored.
    void Play(const std::wstring& name, bool restart, bool reverse, float start, Callback onStart,
              Callback onEnd);
    void PlayLoop(const std::wstring& name, bool restart, bool reverse, float start, Callback onStart,
                  Callback onEnd);
    void PlayBlend(const std::wstring& name, bool restart, bool reverse, float start, Callback onStart,
                   Callback onEnd);
    void PlayBlendLoop(const std::wstring& name, bool restart, bool reverse, float start, Callback onStart,
                       Callback onEnd);
    // 0 idle (nothing played yet, or stopped), 1 playing, 2 a play once has ended.
    int IsState() const { return mState; }
    // Halts on the frame shown now.
    void Stop(int flags) override;

    // Pose of the animation's first frame (its model's file transform); identity when unknown.
    dvkmath::Mat4f GetTransformFirstMesh(const std::wstring& name) const;
    // Union of the frames' boxes under their placement; flag 1 also under the object's temp matrix.
    // 1 when the animation is loaded, E_FAIL otherwise.
    int GetAABBox(dvkmath::AABBox3f& box, const std::wstring& name, int flag) const;
    void SetAllSmooth(int smooth);
    using CBaseGeometryObject::SetAlpha;
    // The alpha of one animation (multiplied with the object's alpha).
    void SetAlpha(const std::wstring& name, float alpha);
    // The texture of one stage on every sub-mesh of every frame of the animation of that name, or
    // else of every frame whose model has that name.
    void SetTexture(const std::wstring& name, int stage, const dvkcore::CTexture& texture);

    // Back to the first frame's pose of the animation shown (the first loaded one before any play).
    void LoadTransformForMesh() override;
    int Update(float seconds, CMouseCursor* cursor) override;
    int Update(float seconds) { return Update(seconds, nullptr); }
    void Render() override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    int Release(int flags = 0) override;
    int ReInit() override;

    void SetAnimationManager(CModelAnimationManager* manager) { mManager = manager; }

    // What is shown now: the animation's name, its time in seconds, the frame index, and the
    // placement relative to the first frame (before the temp matrix).
    const std::wstring& GetPlayingName() const;
    float GetTime() const;
    int GetCurrentFrame() const;
    dvkmath::Mat4f GetCurrentPose() const;
    // The mesh of one frame of a loaded animation; null when there is none.
    const dvkcore::CMesh* GetFrameMesh(const std::wstring& name, int frame) const;

  private:
    struct SLoaded
    {
        SAnimationDesc desc;
        std::vector<dvkcore::CMesh> meshes; // one per frame
        std::vector<dvkmath::Mat4f> poses;  // pose_i x inverse(pose_0)
        float alpha = 1.0f;
    };
    // The frame pair and the share between them at the current time.
    struct SSample
    {
        int from = 0, to = 0;
        float share = 0.0f;
    };

    void StartPlay(const std::wstring& name, bool loop, bool blend, bool restart, bool reverse, float start,
                   Callback onStart, Callback onEnd);
    SLoaded* FindLoaded(const std::wstring& name);
    const SLoaded* FindLoaded(const std::wstring& name) const;
    const SLoaded* Current() const;
    float DisplayTime() const;
    SSample Sample() const;
    void DrawFrame(dvkcore::CMesh& mesh, const dvkmath::Mat4f& pose, float alpha);

    CModelAnimationManager* mManager = nullptr;
    std::vector<SLoaded> mLoaded;
    int mCurrent = -1;
    int mState = kIdle;
    float mTime = 0.0f; // seconds into the play, counted forwards
    bool mLoop = false;
    bool mBlend = false;
    bool mReverse = false;
    Callback mOnEnd = nullptr;
    // A blended play moves from the pose shown when it began over its first frame's time.
    dvkmath::Mat4f mBlendFrom = dvkmath::Mat4f::Identity();
    float mBlendIn = 0.0f;
    float mBlendElapsed = 0.0f;
};

} // namespace dvkgame
