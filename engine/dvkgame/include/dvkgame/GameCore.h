// The game core: makes the engine's systems and hands them out; they live until the core is deleted.
#pragma once

#include <memory>

namespace dvkcore
{
class CWindowSystem;
class CInputSystem;
class CRenderSystem;
class CFileSystem;
} // namespace dvkcore

namespace dvkgame
{

class CGameSoundSystem;
class CTextManager;
class CParticleStateManager;
class CModelAnimationManager;
class CScriptFunctions;

class CGameCore
{
  public:
    // Constructs every system without starting it (each has its own Init).
    CGameCore();
    // Deletes the systems in the reverse order of their making.
    ~CGameCore();
    CGameCore(const CGameCore&) = delete;
    CGameCore& operator=(const CGameCore&) = delete;

    dvkcore::CWindowSystem* GetWindow() const { return mWindow.get(); }
    dvkcore::CInputSystem* GetInput() const { return mInput.get(); }
    dvkcore::CRenderSystem* GetRender() const { return mRender.get(); }
    dvkcore::CFileSystem* GetFileSystem() const { return mFileSystem.get(); }
    CTextManager* GetTextManager() const { return mTextManager.get(); }
    CGameSoundSystem* GetSound() const { return mSound.get(); }
    CParticleStateManager* GetParticleStateManager() const { return mParticleStates.get(); }
    CModelAnimationManager* GetAnimModelManager() const { return mAnimModels.get(); }
    // Created when available; null until then (callers skip what needs them).
    CScriptFunctions* GetScript() const { return mScript.get(); }

  private:
    std::unique_ptr<dvkcore::CWindowSystem> mWindow;
    std::unique_ptr<dvkcore::CInputSystem> mInput;
    std::unique_ptr<dvkcore::CFileSystem> mFileSystem;
    std::unique_ptr<dvkcore::CRenderSystem> mRender;
    std::unique_ptr<CTextManager> mTextManager;
    std::unique_ptr<CGameSoundSystem> mSound;
    std::unique_ptr<CParticleStateManager> mParticleStates;
    std::unique_ptr<CModelAnimationManager> mAnimModels;
    std::unique_ptr<CScriptFunctions> mScript;
};

} // namespace dvkgame
