// A particle system: emitters made from the descriptions of the particle-state manager and the
// game's emitter records, sprite particles drawn as camera-facing quads in the x-z plane, and
// fragment bursts that throw copies of scene meshes. Randomness comes from crt::rand, time from the
// frame's dt, so a run with a fixed seed and a fixed step repeats exactly.
#pragma once

#include <dvkcore/Texture.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/BaseParamInitEmiter.h>
#include <dvkgame/ParticleStateManager.h>
#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{

class CParticleSystem : public CBaseGeometryObject
{
  public:
    // Emitter states of SetEmiterState.
    static constexpr int kStateOff = 0;
    static constexpr int kStateOn = 1;
    static constexpr int kStateEnd = 3;
    static constexpr int kDefaultCapacity = 4096;

    // Takes the renderer and the emitter descriptions from the core (tests without a core set them
    // with SetRenderSystem and SetParticleStateManager).
    explicit CParticleSystem(CGameCore* core = nullptr, CBaseObject* parent = nullptr);
    ~CParticleSystem() override;
    CParticleSystem(const CParticleSystem&) = delete;
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    // The most live particles of the whole system (0: the default capacity).
    void Init(int maxParticles);

    // A new emitter from the record (copied; nothing points back into it). `time` > 0: the emitter
    // switches itself off after that many seconds and is removed when its last particle has died.
    // Returns the emitter's index, valid until DeleteEmiter or Clear; -1 on failure.
    int AddEmiter(const CBaseParamInitEmiter& record, float time);
    // 0 off (no more spawning, live particles go on), 1 on, 3 end (off, then removed when empty;
    // flag 1 also removes its particles at once). Negative for an unknown index.
    int SetEmiterState(int index, int state, int flag);
    int GetEmiterState(int index) const;
    // Moves the emitter; its particles move with it unless they live in world space (mPieceFlag 1).
    int SetEmiterPos(int index, const dvkmath::Vec3f& position, int flag);
    // The main direction of the emitter's particles.
    int SetEmiterDirection(int index, const dvkmath::Vec3f& direction);
    // Puts every live particle of the emitter at the emitter's height.
    int SetQualYParticleEmiter(int index);
    int DeleteEmiter(int index);
    bool IsEmiter(int index) const;
    // Draws one emitter's particles now.
    int RenderEmiter(int index, int flag);

    // Every emitter and particle removed; indices start again from 0.
    void Clear();
    // As a scene effect object: 1 switches every emitter on; Stop (2) off, Stop (0) resets: every
    // particle removed, the emitters that Load made with Play 1 on again from their start, every other
    // one off (the scene's start calls it, so an always-on effect keeps playing).
    void Play(int mode);
    void Stop(int mode) override;

    // Advances every emitter by the frame's dt. Particles are drawn under the temp matrix (location x
    // world), at the object's alpha, with the camera's set-up (SetRender2D (1): the 2D set-up).
    int Update(float seconds, CMouseCursor* cursor) override;
    int Update(float seconds) { return Update(seconds, nullptr); }
    void Render() override;
    int Release(int flags = 0) override;

    // Reads a Properties element (docs/formats-fx.md): one emitter per Emiter name, placed at the
    // translation of NameModel's file transform in `fileName`. 0 on success, E_FAIL on failure.
    int Load(TiXmlElement* properties, const std::wstring& fileName, unsigned long flags) override;
    using CBaseGeometryObject::Load;

    CParticleStateManager* GetParticleStateManager() const { return mStates; }
    void SetParticleStateManager(CParticleStateManager* states) { mStates = states; }

    // Counts, for tests and the developer console.
    int GetEmiterCount() const;
    int GetParticleCount() const;
    int GetParticleCount(int index) const;
    // Positions of an emitter's live particles (sprites and fragments), in the system's space.
    std::vector<dvkmath::Vec3f> GetParticlePositions(int index) const;

  private:
    struct SEmiter;
    struct SParticle;
    struct SFragment;

    SEmiter* Find(int index);
    const SEmiter* Find(int index) const;
    SEmiterDesc DescFor(const CBaseParamInitEmiter& record);
    void SpawnParticles(SEmiter& emiter, int count);
    void SpawnFragments(SEmiter& emiter);
    void Step(SEmiter& emiter, float dt);
    void Draw(SEmiter& emiter);
    void DrawFragments(SEmiter& emiter);
    int FreeCapacity() const;

    CParticleStateManager* mStates = nullptr;
    std::vector<std::unique_ptr<SEmiter>> mEmiters;
    std::vector<std::wstring> mWarnedNames;
    int mCapacity = kDefaultCapacity;
    int mLive = 0;
};

} // namespace dvkgame
