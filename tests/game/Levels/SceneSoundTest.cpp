// The scene's sound operations: silent before loading, and the release of a held mini-game.
#include "../../engine/dvkgame/SoundFixture.h"
#include "AppConfig.h"
#include "MiniGame/BaseMiniGame.h"
#include "SceneFixture.h"

#include <dvkgame/GameCore.h>
#include <plat/wstr.h>

using namespace scenetest;

namespace
{

// Stands in for a real mini-game: Cancel and UnLoad do no work and only write their call, with the
// flags for UnLoad, to a list the test owns. The test can then check which calls the scene made,
// in what order and with which flags.
class CMiniGameDouble : public CBaseMiniGame
{
  public:
    explicit CMiniGameDouble(std::vector<std::wstring>& log)
        : CBaseMiniGame(nullptr, L"MiniGame01"), mLog(log)
    {
    }
    int Cancel() override
    {
        mLog.push_back(L"Cancel");
        return 0;
    }
    int UnLoad(unsigned long flags) override
    {
        mLog.push_back(L"UnLoad " + std::to_wstring(flags));
        return 1;
    }
    // Held by reference, so the list has to be declared before the double and outlive it.
    std::vector<std::wstring>& mLog;
};

class CMiniGameBack : public CRecordingBack
{
  public:
    // Only stores the pointer, so the game stays the caller's object; the test below passes one
    // that lives on the stack.
    void Hold(CBaseMiniGame* game) { mMiniGame = game; }
    CBaseMiniGame* Held() const { return mMiniGame; }
};

using SceneSound = SceneFixture;

// Before the scene is loaded it has no sound managers: its sound operations neither play through the
// game's sound system nor make managers; once loaded the same call plays.
TEST_F(SceneSound, SoundOperationsDoNothingWithoutManagers)
{
    dvktest::ScopedEnv nullAudio("DVK_AUDIO", "null");
    dvktest::WriteSoundData(mDir);
    dvkgame::CGameSoundSystem& sound = *mCore.GetSound();
    ASSERT_EQ(sound.Init(4), 1);
    sound.AddPath((mDir.Path() / "Sounds").wstring());
    ASSERT_EQ(sound.LoadSounds((mDir.Path() / "Data" / "Sounds.xml").wstring(), nullptr), 1);

    // Not loaded yet, so everything up to the manager check runs on a scene without managers. The
    // updates are repeated after the play calls so that a request kept for a later update would
    // show up too.
    CMiniGameBack back;
    back.UpdateAmbientSound(0.1f);
    back.UpdateMusic(0.1f);
    back.UpdateSound();
    back.PlaySound(L"I_Click", 1.0f, 0.0f, 0);
    back.PlayAmbientSound(L"AS_Wind", 1.0f, 0.5f, 0, 0.0f, 0.0f);
    back.PlayMusic(L"Music_Menu", 1.0f, 0.5f, 0, 0.0f, 0.0f);
    back.UpdateAmbientSound(0.1f);
    back.UpdateMusic(0.1f);
    back.UpdateSound();
    // Asks the game's sound system itself, not the scene, so a sound that bypassed the scene's
    // managers would still be noticed.
    for (const wchar_t* name : {L"I_Click", L"AS_Wind", L"Music_Menu"})
        EXPECT_TRUE(sound.IsSoundStopped(name)) << plat::WideToUtf8(name);
    back.RestartAmbientSound();
    back.RestartMusic();
    back.StopAmbientSound(L"AS_Wind", 0.5f);
    back.StopMusic(L"Music_Menu", 0.5f);
    back.PauseSound();
    back.ResumeSound();
    back.PauseAmbientSound();
    back.ResumeAmbientSound();
    back.FadeOutAmbientSounds();
    back.FadeOutMusic();
    back.ReleaseSounds();
    EXPECT_FALSE(back.HasSoundManagers());

    WriteModels({{"Fon", {0, 0, 1024, 768}}}, {});
    ASSERT_EQ(back.LoadScene(WriteScene(SceneXml({{"Fon", ""}}))), 1);
    back.StartBack(0);
    back.PlaySound(L"I_Click", 1.0f, 0.0f, 0);
    back.UpdateSound();
    EXPECT_FALSE(sound.IsSoundStopped(L"I_Click"));
    // The scene goes first, while the sound system it plays through is still up.
    back.Release(0);
    sound.Release();
}

TEST_F(SceneSound, ReleasingTheSoundsCancelsAndUnloadsTheHeldMiniGame)
{
    WriteModels({{"Fon", {0, 0, 1024, 768}}}, {});
    CMiniGameBack back;
    ASSERT_EQ(back.LoadScene(WriteScene(SceneXml({{"Fon", ""}}))), 1);
    back.StartBack(0);
    back.PlaySound(L"I_Click", 1.0f, 0.0f, 0);
    std::vector<std::wstring> log;
    CMiniGameDouble game(log);
    back.Hold(&game);
    back.ReleaseSounds();
    // Cancel has to come before UnLoad, and the unload flags are exactly 3. The pointer is cleared
    // as well, so the scene keeps no reference to a game that is destroyed before it at the end of
    // the test.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"Cancel", L"UnLoad 3"}));
    EXPECT_EQ(back.Held(), nullptr);
}

TEST_F(SceneSound, DeveloperKeysRunOnlyWithTheDeveloperSwitch)
{
    class CDeveloperBack : public CRecordingBack
    {
      public:
        bool PollDeveloperKeys(std::wstring& command) override
        {
            // Reports a key command on every poll, which leaves gCheatOn as the only difference
            // between the two updates below.
            command = L"hide";
            return true;
        }
        int RunDeveloperCommand(const std::wstring& command) override
        {
            mCommands.push_back(command);
            return 1;
        }
        std::vector<std::wstring> mCommands;
    } back;
    // The switch is a global, so its value is kept and put back before the last check.
    const int cheat = gCheatOn;
    gCheatOn = 0;
    back.UpdateDeveloperMode();
    EXPECT_TRUE(back.mCommands.empty());
    gCheatOn = 1;
    back.UpdateDeveloperMode();
    gCheatOn = cheat;
    EXPECT_EQ(back.mCommands, std::vector<std::wstring>{L"hide"});
}

} // namespace
