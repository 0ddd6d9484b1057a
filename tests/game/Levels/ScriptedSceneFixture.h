// Shared set-up of the tests of the scripted level and region classes: the class under test with scene
// objects made in code (static models at given points), the events it raises and the tasks it closes
// recorded, and the sounds it plays through the game core's sound system.
#pragma once

#include "Back/BaseBack.h"
#include "EngineGlobals.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <TempDir.h>
#include <dvkfixture/ModelFileBuilder.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scripted
{

using Names = std::vector<std::wstring>;

class CSoundLog : public dvkgame::CGameSoundSystem
{
  public:
    int PlaySound(const std::wstring& name, float, int) override
    {
        mPlayed.push_back(name);
        if (mJournal)
            mJournal->push_back(L"sound " + name);
        return 1;
    }
    Names mPlayed;
    Names* mJournal = nullptr;
};

// The scene class T with objects made in code; every event it raises is recorded (and goes no further),
// in one journal with the sounds it plays.
template <class T> class CRecorded : public T
{
  public:
    explicit CRecorded(const wchar_t* name) { this->SetName(name); }

    // A visible object with a static model at the point; its render index.
    int AddObject(const std::wstring& name, const dvkmath::Vec3f& at = {}, bool withModel = true)
    {
        SBackObject object;
        object.mNameModel = name;
        if (withModel)
        {
            auto* model = new dvkgame::CStaticObject3D();
            model->SetPosition3D(at);
            object.mVisual = model; // the scene base frees it
        }
        this->mObjects.push_back(object);
        const int index = int(this->mObjects.size()) - 1;
        this->mModelIndex[name] = index;
        return index;
    }
    SBackObject& Object(const std::wstring& name)
    {
        return this->mObjects.at(size_t(this->GetObjectIndex(name)));
    }
    dvkgame::CBaseGeometryObject& Model(const std::wstring& name) { return *Object(name).mVisual; }
    void SetParent(CBaseBack* parent) { this->mParent = parent; }
    void SetEffectParticles(dvkgame::CParticleSystem* particles) { this->mEffectParticles = particles; }

    int RunLogicEvent(const std::wstring& event, ELogicPhase) override
    {
        mJournal.push_back(event);
        return 1;
    }
    int RunLogic(const std::wstring& event, ELogicPhase) override
    {
        mJournal.push_back(event);
        return 1;
    }
    void DeleteSimpleTask(const std::wstring& kind, const std::wstring& name) override
    {
        mJournal.push_back(L"task " + kind + L" " + name);
    }

    // Runs the class's hook in phase Run.
    int Event(const std::wstring& event) { return this->OnLogicEvent(event, ELogicPhase::Run); }
    int Count(const std::wstring& entry) const
    {
        int n = 0;
        for (const auto& e : mJournal)
            n += e == entry ? 1 : 0;
        return n;
    }

    Names mJournal;
};

class ScriptedSceneFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gCurrentUser = SUserInfo{};
        gCurrentUser.mName = L"tester";
        gSoundSystem = &mSound;
        dvkcore::ClearLogReports();
    }
    void TearDown() override
    {
        gSoundSystem = nullptr;
        gCurrentUser = SUserInfo{};
    }
    // The sounds go into the scene's journal, in order with its events.
    template <class T> void Journal(CRecorded<T>& scene) { mSound.mJournal = &scene.mJournal; }

    CSoundLog mSound;
};

// With a temporary working folder whose Data\Models the game core's file system searches, for the
// classes that load pick meshes and point sets of their own.
class ScriptedFilesFixture : public ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        mCwd = std::make_unique<dvktest::ScopedCwd>(mDir.Path());
        std::filesystem::create_directories(mDir.Path() / "Data/Models");
        if (mCore.GetFileSystem())
            mCore.GetFileSystem()->InsertPath((mDir.Path() / "Data/Models").wstring().c_str(),
                                              dvkcore::CFileSystem::kPathModels);
        gGameCore = &mCore;
    }
    void TearDown() override
    {
        gGameCore = nullptr;
        ScriptedSceneFixture::TearDown();
    }
    void Write(const dvkfixture::CModelFileBuilder& file, const char* name)
    {
        ASSERT_TRUE(file.Write(mDir.Path() / "Data/Models" / name));
    }

    dvktest::TempDir mDir;
    std::unique_ptr<dvktest::ScopedCwd> mCwd;
    dvkgame::CGameCore mCore;
};

} // namespace scripted
