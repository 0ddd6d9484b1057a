// The game core: the engine's systems, made together and deleted together.
#include <dvkcore/FileSystem.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/WindowSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/ParticleStateManager.h>
#include <dvkgame/ScriptFunctions.h>
#include <dvkgame/TextManager.h>

namespace dvkgame
{

CGameCore::CGameCore()
    : mWindow(std::make_unique<dvkcore::CWindowSystem>()), mInput(std::make_unique<dvkcore::CInputSystem>()),
      mFileSystem(std::make_unique<dvkcore::CFileSystem>()),
      mRender(std::make_unique<dvkcore::CRenderSystem>()), mTextManager(std::make_unique<CTextManager>()),
      mSound(std::make_unique<CGameSoundSystem>()),
      mParticleStates(std::make_unique<CParticleStateManager>()),
      mAnimModels(std::make_unique<CModelAnimationManager>(this)),
      mScript(std::make_unique<CScriptFunctions>())
{
    // Texture and model names resolve through the core's search folders and packs.
    mRender->SetFileSystem(mFileSystem.get());
}

CGameCore::~CGameCore()
{
    // Reverse order: the renderer goes before the window whose GL context it draws with.
    mScript.reset();
    mAnimModels.reset();
    mParticleStates.reset();
    mSound.reset();
    mTextManager.reset();
    mRender.reset();
    mFileSystem.reset();
    mInput.reset();
    mWindow.reset();
}

} // namespace dvkgame
