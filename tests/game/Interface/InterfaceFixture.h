// Shared set-up of the main-menu scene tests: the scene-file fixture of the scene base, a scene that
// records its mouse hooks and custom drawing, and an effect double that records what the scene calls.
#pragma once

#include "../Levels/SceneFixture.h"
#include "Interface/InterfaceBack.h"

#include <dvkgame/BaseGeometryObject.h>

namespace menuscenetest
{

using scenetest::LogContains;
using scenetest::LogCount;

// An effect object that records its frame calls and loads or fails on demand.
class CRecordingEffect : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CRecordingEffect(dvkgame::CGameCore* core) : CBaseGeometryObject(core) {}

    int Load(TiXmlElement*, const std::wstring&, unsigned long) override { return sFail ? -1 : 0; }
    using CBaseGeometryObject::Load;
    int Load(unsigned long flags) override
    {
        mLoadFlags = int(flags);
        return 1;
    }
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override
    {
        mUpdated += seconds;
        mLastCursor = cursor;
        return 0;
    }
    void Render() override { sDrawn.push_back(this); }
    void RotateAxisY(float angle) override { mRotated += angle; }
    void Stop(int flags) override { mStopped = flags + 1; }

    static inline bool sFail = false;
    static inline std::vector<std::wstring> sUsed;
    static inline std::vector<const CRecordingEffect*> sDrawn;
    float mUpdated = 0.0f;
    float mRotated = 0.0f;
    int mStopped = 0;
    int mLoadFlags = -1;
    dvkgame::CMouseCursor* mLastCursor = nullptr;
};

inline void RegisterEffect(const wchar_t* keyword)
{
    CAnimObjectFactory::Instance().Register(
        keyword, [](dvkgame::CGameCore* core) { return std::make_unique<CRecordingEffect>(core); },
        [](dvkgame::CBaseGeometryObject&, std::vector<std::wstring>& out) { out = CRecordingEffect::sUsed; });
}

// The scene with its hooks recorded and its fields open to the tests.
class CTestInterfaceBack : public CInterfaceBack
{
  public:
    struct SHook
    {
        int index;
        bool click;
    };
    int OnMouseMoveObject(int index, const std::wstring& a, const std::wstring& b,
                          const std::wstring& c) override
    {
        mHooks.push_back({index, false});
        return CInterfaceBack::OnMouseMoveObject(index, a, b, c);
    }
    int OnMouseClickObject(int index, const std::wstring& a, const std::wstring& b,
                           const std::wstring& c) override
    {
        mHooks.push_back({index, true});
        return CInterfaceBack::OnMouseClickObject(index, a, b, c);
    }
    void DrawObject(SInterfaceObject& object) override
    {
        mCustomDrawn.push_back(object.mNameModel);
        CInterfaceBack::DrawObject(object);
    }

    SInterfaceObject& Object(const std::wstring& name) { return mObjects.at(size_t(GetObjectIndex(name))); }
    std::vector<SInterfaceObject>& Objects() { return mObjects; }
    CRecordingEffect* Effect(const std::wstring& name)
    {
        return dynamic_cast<CRecordingEffect*>(Object(name).mModel);
    }

    std::vector<SHook> mHooks;
    std::vector<std::wstring> mCustomDrawn;
};

class MenuSceneFixture : public scenetest::SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        CRecordingEffect::sFail = false;
        CRecordingEffect::sUsed.clear();
        CRecordingEffect::sDrawn.clear();
    }

    // Writes the _path companion of the fixture scene.
    void WritePath(const std::string& xml, const std::string& name = "Back_001")
    {
        mDir.Write("Data/Level/" + name + "_path.xml", xml);
    }

    CTestInterfaceBack mBack;
};

} // namespace menuscenetest
