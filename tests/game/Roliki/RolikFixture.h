// Shared set-up of the cut-scene tests: a temporary game folder as the working folder, the overlay
// without form or models, a recording sound system, probe objects that record what is done to them, and
// helpers that write shot files and load actions from XML text.
#pragma once

#include "EngineGlobals.h"
#include "Roliki/RolikActionFactory.h"
#include "Roliki/RolikActionsManager.h"
#include "Roliki/RolikInterface.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GameSoundSystem.h>
#include <plat/fs.h>

#include <TempDir.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace roliktest
{

// Records the sound calls a cut-scene makes.
class CSoundLog : public dvkgame::CGameSoundSystem
{
  public:
    int PlaySound(const std::wstring& name, float fade, int) override
    {
        mCalls.push_back(L"play " + name + L" " + std::to_wstring(fade));
        return 1;
    }
    int PlaySoundLoop(const std::wstring& name, float fade, int) override
    {
        mCalls.push_back(L"loop " + name + L" " + std::to_wstring(fade));
        return 1;
    }
    void StopSound(const std::wstring& name, float fade) override
    {
        mCalls.push_back(L"stop " + name + L" " + std::to_wstring(fade));
    }
    void SetSoundVolume(const std::wstring& name, float volume) override
    {
        mCalls.push_back(L"volume " + name + L" " + std::to_wstring(volume));
    }
    std::vector<std::wstring> mCalls;
};

// An object that records its draws (with the alpha and position it had then) and its updates.
class CProbe : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CProbe(std::vector<std::string>* order = nullptr, std::string tag = "")
        : mOrder(order), mTag(tag)
    {
    }
    void Render() override
    {
        mDraws.push_back({mAlpha, GetPosition3D(), GetScale().x});
        if (mOrder != nullptr)
            mOrder->push_back(mTag);
    }
    int Update(float dt, dvkgame::CMouseCursor*) override
    {
        mUpdates.push_back(dt);
        return 0;
    }
    struct SDraw
    {
        float alpha;
        dvkmath::Vec3f position;
        float scale;
    };
    std::vector<SDraw> mDraws;
    std::vector<float> mUpdates;
    std::vector<std::string>* mOrder;
    std::string mTag;
};

inline int LogCount(const std::wstring& text)
{
    int count = 0;
    for (const auto& report : dvkcore::GetLogReports())
        count += report.message.find(text) != std::wstring::npos;
    return count;
}

class RolikFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dvkcore::ClearLogReports();
        gSoundSystem = &mSound;
        delete gRolikInterface;
        gRolikInterface = new CRolikInterface(nullptr);
    }
    void TearDown() override
    {
        delete gRolikInterface;
        gRolikInterface = nullptr;
        gSoundSystem = nullptr;
    }

    void Write(const std::string& relative, const std::string& text)
    {
        mDir.Write(relative, text);
        plat::fs::InvalidateCache();
    }

    // A probe entered in a model map under a name; the fixture owns it.
    CProbe* Probe(TRolikModelMap& map, const std::wstring& name)
    {
        mProbes.push_back(std::make_unique<CProbe>(&mOrder, std::string(name.begin(), name.end())));
        map[name] = mProbes.back().get();
        return mProbes.back().get();
    }

    // An action of a type loaded from one element's text against a model map; null when its load fails.
    std::unique_ptr<RolikActions> Action(const std::wstring& type, const std::string& element,
                                         TRolikModelMap& map)
    {
        TiXmlDocument doc;
        doc.Parse(element.c_str());
        std::unique_ptr<RolikActions> action = CreateRolikAction(type, nullptr, &map);
        if (!action || action->Load(doc.RootElement(), 3) < 0)
            return nullptr;
        return action;
    }

    CRolikInterface& Overlay() { return *gRolikInterface; }

    dvktest::TempDir mDir;
    dvktest::ScopedCwd mCwd{mDir.Path()};
    CSoundLog mSound;
    std::vector<std::unique_ptr<CProbe>> mProbes;
    std::vector<std::string> mOrder;
};

} // namespace roliktest
