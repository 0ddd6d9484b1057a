// Shared set-up of the scene-base tests: scene files, their _anim companions and model files written into
// a temporary working folder, a game core to load the models with, a scene that records what the base
// calls of its hooks, and effect-object doubles registered in the factory.
#pragma once

#include "Back/BaseBack.h"
#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "Objects/AnimObjectFactory.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <TempDir.h>
#include <dvkfixture/ModelFileBuilder.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scenetest
{

inline int LogCount(const std::wstring& text)
{
    int count = 0;
    for (const auto& report : dvkcore::GetLogReports())
        if (report.message.find(text) != std::wstring::npos)
            ++count;
    return count;
}

inline bool LogContains(const std::wstring& text)
{
    return LogCount(text) > 0;
}

// A world point of the 1024 x 768 virtual screen point (x, y).
inline dvkmath::Vec3f ScreenToWorld(float x, float y)
{
    return {x - 512.0f, 0.0f, 384.0f - y};
}

// A scene that records the start steps, the logic events and the mouse calls, and draws highlighted and
// custom-drawn objects through recordable hooks.
class CRecordingBack : public CBaseBack
{
  public:
    struct SMouse
    {
        int index;
        int clicked;
    };

    void ResetRenderObjects() override
    {
        Step(L"ResetRenderObjects");
        CBaseBack::ResetRenderObjects();
    }
    void ResetAlphaFades() override
    {
        Step(L"ResetAlphaFades");
        CBaseBack::ResetAlphaFades();
    }
    void HideLogicObjects() override
    {
        Step(L"HideLogicObjects");
        CBaseBack::HideLogicObjects();
    }
    void RestoreSavedState() override
    {
        Step(L"RestoreSavedState");
        CBaseBack::RestoreSavedState();
    }
    void ShowLogicObjects() override
    {
        Step(L"ShowLogicObjects");
        CBaseBack::ShowLogicObjects();
    }
    void SetRender2DAll(int flag) override
    {
        Step(L"SetRender2DAll");
        CBaseBack::SetRender2DAll(flag);
    }

    int RunLogic(const std::wstring& event, ELogicPhase phase) override
    {
        mEvents.push_back(event);
        EXPECT_EQ(phase, ELogicPhase::Run);
        return mLogicResult;
    }

    int OnObjectMouse(int index, int clicked, dvkgame::CMouseCursor*) override
    {
        mMouse.push_back({index, clicked});
        return 0;
    }
    void DrawHighlighted(dvkgame::CBaseGeometryObject* visual) override { mHighlighted.push_back(visual); }
    void DrawObject(SBackObject& object) override
    {
        mCustomDrawn.push_back(object.mNameModel);
        CBaseBack::DrawObject(object);
    }

    void PickAt(const dvkmath::Vec3f& point, int clicked = 0, int noPick = 0)
    {
        UpdateAndPickAt(0.0f, nullptr, point, clicked, noPick);
    }

    std::vector<SBackObject>& Objects() { return mObjects; }
    SBackObject& Object(const std::wstring& name) { return mObjects.at(size_t(GetObjectIndex(name))); }
    void SetBusy(int busy) { mBusyCount = busy; }
    void SetFindFlag(int flag) { mFindFlag = flag; }
    void SetSceneMatrix(const dvkmath::Mat4f& matrix) { mSceneMatrix = matrix; }
    bool HasSoundManagers() const { return mSounds && mMusic && mAmbientSound; }

    std::vector<std::wstring> mSteps;
    std::vector<std::wstring> mEvents;
    std::vector<SMouse> mMouse;
    std::vector<dvkgame::CBaseGeometryObject*> mHighlighted;
    std::vector<std::wstring> mCustomDrawn;
    int mLogicResult = 1;

  private:
    void Step(const wchar_t* name) { mSteps.push_back(name); }
};

// An effect object that loads or fails on demand and can list used models.
class CEffectDouble : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CEffectDouble(dvkgame::CGameCore* core) : CBaseGeometryObject(core) { ++sAlive; }
    ~CEffectDouble() override { --sAlive; }

    int Load(TiXmlElement* element, const std::wstring& file, unsigned long flags) override
    {
        mLoadedFile = file;
        mFlags = flags;
        mHadProperties = element != nullptr;
        return sFail ? E_FAIL : 0;
    }
    using CBaseGeometryObject::Load;

    static inline int sAlive = 0;
    static inline bool sFail = false;
    static inline std::vector<std::wstring> sUsed;
    std::wstring mLoadedFile;
    unsigned long mFlags = 99;
    bool mHadProperties = false;
};

// Registers the double under a keyword for one test.
inline void RegisterDouble(const wchar_t* keyword)
{
    CAnimObjectFactory::Instance().Register(
        keyword, [](dvkgame::CGameCore* core) { return std::make_unique<CEffectDouble>(core); },
        [](dvkgame::CBaseGeometryObject&, std::vector<std::wstring>& out) { out = CEffectDouble::sUsed; });
}

// One render object of a scene file.
struct SObj
{
    std::string nameModel;
    std::string triangleModel;
};

inline std::string SceneXml(const std::vector<SObj>& objects, const std::string& info = {},
                            const std::string& fileRender = "Data\\Models\\Scene.DVKM",
                            const std::string& fileTriangle = "Data\\Models\\Scene.DVKT")
{
    std::string xml =
        "<Level FileRender=\"" + fileRender + "\" FileTriangle=\"" + fileTriangle + "\">\n<RenderObject>\n";
    for (const SObj& o : objects)
    {
        xml += "  <Object";
        if (!o.nameModel.empty())
            xml += " NameModel=\"" + o.nameModel + "\"";
        if (!o.triangleModel.empty())
            xml += " TriangleModel=\"" + o.triangleModel + "\"";
        xml += "/>\n";
    }
    xml += "</RenderObject>\n";
    if (!info.empty())
        xml += "<Info>\n" + info + "</Info>\n";
    return xml + "</Level>\n";
}

class SceneFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mCwd = std::make_unique<dvktest::ScopedCwd>(mDir.Path());
        gGameCore = &mCore;
        gCurrentUser = SUserInfo{};
        gCurrentUser.mName = L"tester";
        dvkcore::ClearLogReports();
        CEffectDouble::sFail = false;
        CEffectDouble::sUsed.clear();
    }

    void TearDown() override
    {
        CAnimObjectFactory::Instance().Reset();
        gGameCore = nullptr;
        gGamePanel = nullptr;
        gCurrentUser = SUserInfo{};
    }

    // Writes the model and pick files every fixture scene names: a quad and a pick rectangle per name,
    // each rectangle given on the virtual screen with a height.
    struct SQuad
    {
        std::string name;
        dvkfixture::SScreenRect rect;
        float height = 0.0f;
    };
    void WriteModels(const std::vector<SQuad>& quads, const std::vector<SQuad>& picks)
    {
        dvkfixture::CModelFileBuilder models;
        for (const SQuad& q : quads)
            models.AddQuad(q.name, q.rect, q.height);
        dvkfixture::CModelFileBuilder pickFile;
        for (const SQuad& q : picks)
            pickFile.AddPickRect(q.name, q.rect, q.height);
        ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/Scene.DVKM"));
        ASSERT_TRUE(pickFile.Write(mDir.Path() / "Data/Models/Scene.DVKT"));
    }

    // Writes a scene file (and, when given, its _anim companion) under Data/Level; the game path.
    std::wstring WriteScene(const std::string& xml, const std::string& anim = {},
                            const std::string& name = "Back_001")
    {
        mDir.Write("Data/Level/" + name + ".xml", xml);
        if (!anim.empty())
            mDir.Write("Data/Level/" + name + "_anim.xml", anim);
        return L"Data\\Level\\" + std::wstring(name.begin(), name.end()) + L".xml";
    }

    dvktest::TempDir mDir;
    std::unique_ptr<dvktest::ScopedCwd> mCwd;
    dvkgame::CGameCore mCore;
};

} // namespace scenetest
