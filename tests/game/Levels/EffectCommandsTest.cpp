// Commands on the effect objects of a scene: Run Particle shows the object and switches its emitters on,
// Stop passes its mode to the object (Stop Animation showing it first), and names of no effect do nothing.
#include "SceneFixture.h"

#include <dvkgame/BaseParamInitEmiter.h>
#include <dvkgame/ParticleSystem.h>

using namespace scenetest;

namespace
{

// An effect object that records the modes it was stopped with.
class CStopRecorder : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CStopRecorder(dvkgame::CGameCore* core) : CBaseGeometryObject(core) {}
    // Reads nothing from the scene's animation file, so an empty Properties element is enough for
    // these objects.
    int Load(TiXmlElement*, const std::wstring&, unsigned long) override { return 0; }
    using CBaseGeometryObject::Load;
    void Stop(int mode) override { mStops.push_back(mode); }
    std::vector<int> mStops;
};

// A particle system that loads one emitter, switched off, whatever its properties say.
class COneEmitterParticles : public dvkgame::CParticleSystem
{
  public:
    explicit COneEmitterParticles(dvkgame::CGameCore* core) : CParticleSystem(core) {}
    // Ignores its arguments, so the emitter exists with index 0 even though the test's Properties
    // element is empty.
    int Load(TiXmlElement*, const std::wstring&, unsigned long) override
    {
        dvkgame::CBaseParamInitEmiter record;
        record.mLoop = 1;
        // The emitter is switched off explicitly, so that finding it on later can only come from
        // the command under test.
        SetEmiterState(AddEmiter(record, 0.0f), kStateOff, 0);
        return 0;
    }
    using CParticleSystem::Load;
};

// Opens the scene's object list to the tests by name. The lookup goes through at(), so an index
// outside the list throws instead of reading past its end.
class CEffectBack : public CBaseBack
{
  public:
    SBackObject& Object(const std::wstring& name) { return mObjects.at(size_t(GetObjectIndex(name))); }
};

class EffectCommands : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The doubles must be registered before LoadScene, which creates the effect objects
        // through this factory by their Type keyword. Registered later, the scene would not hold
        // the recorders that the tests cast to.
        for (const wchar_t* keyword : {L"ANIMATION3D", L"MOVE_TEXTURE"})
            CAnimObjectFactory::Instance().Register(keyword, [](dvkgame::CGameCore* core)
                                                    { return std::make_unique<CStopRecorder>(core); });
        CAnimObjectFactory::Instance().Register(L"PARTICLE", [](dvkgame::CGameCore* core)
                                                { return std::make_unique<COneEmitterParticles>(core); });
        WriteModels({{"Wheel", {0, 0, 10, 10}},
                     {"Belt", {0, 0, 10, 10}},
                     {"Smoke", {0, 0, 10, 10}},
                     {"Vase", {0, 0, 10, 10}}},
                    {});
        // Vase is left out on purpose: it is an object of the scene with no effect attached, and
        // the last test checks that it is left alone too.
        const std::string anim = "<Objects>"
                                 "<Object Type=\"ANIMATION3D\" NameObj=\"Wheel\"><Properties/></Object>"
                                 "<Object Type=\"MOVE_TEXTURE\" NameObj=\"Belt\"><Properties/></Object>"
                                 "<Object Type=\"PARTICLE\" NameObj=\"Smoke\"><Properties/></Object>"
                                 "</Objects>";
        ASSERT_EQ(mBack.LoadScene(
                      WriteScene(SceneXml({{"Wheel", ""}, {"Belt", ""}, {"Smoke", ""}, {"Vase", ""}}), anim)),
                  1);
        // Everything starts hidden, so a mVisible of 1 after a command proves that the command
        // showed the object.
        for (const wchar_t* name : {L"Wheel", L"Belt", L"Smoke", L"Vase"})
            mBack.Object(name).mVisible = 0;
    }

    // Sends one command through the interpreter in the Run phase, with the mode in par_i1. The
    // result must be 1 even for a name the scene does not have.
    void Run(EActionName verb, EActionType type, const wchar_t* name, int mode)
    {
        SAction action;
        action.verb = verb;
        action.type = type;
        action.par1 = name;
        action.par_i1 = mode;
        EXPECT_EQ(mBack.ExecuteCommand(action, ELogicPhase::Run), 1);
    }
    // The cast is unchecked and holds only for Wheel and Belt, whose types are registered with the
    // recorder. Smoke holds a particle system, so its test uses a dynamic_cast instead.
    CStopRecorder& Recorder(const wchar_t* name)
    {
        return *static_cast<CStopRecorder*>(mBack.Object(name).mVisual);
    }

    CEffectBack mBack;
};

TEST_F(EffectCommands, RunParticleShowsTheObjectAndSwitchesItsEmittersOn)
{
    auto* smoke = dynamic_cast<dvkgame::CParticleSystem*>(mBack.Object(L"Smoke").mVisual);
    ASSERT_NE(smoke, nullptr);
    // Guards the test's starting point: were the emitter already on, the check after the command
    // would prove nothing.
    ASSERT_EQ(smoke->GetEmiterState(0), dvkgame::CParticleSystem::kStateOff);
    Run(EActionName::Run, EActionType::Particle, L"Smoke", 1);
    EXPECT_EQ(mBack.Object(L"Smoke").mVisible, 1);
    EXPECT_EQ(smoke->GetEmiterState(0), dvkgame::CParticleSystem::kStateOn);
}

TEST_F(EffectCommands, StopPassesItsModeAndStopAnimationShowsTheObject)
{
    // The mode reaches the object unchanged, and stopping a moving texture leaves its visibility
    // as it was: Belt gets 2 and stays hidden.
    Run(EActionName::Stop, EActionType::MoveTexture, L"Belt", 2);
    EXPECT_EQ(Recorder(L"Belt").mStops, std::vector<int>{2});
    EXPECT_EQ(mBack.Object(L"Belt").mVisible, 0);

    // Mode 0 is passed on like any other value and does not mean that the stop is left out. Unlike
    // Belt, the hidden Wheel is made visible by its stop.
    Run(EActionName::Stop, EActionType::Animation, L"Wheel", 0);
    EXPECT_EQ(Recorder(L"Wheel").mStops, std::vector<int>{0});
    EXPECT_EQ(mBack.Object(L"Wheel").mVisible, 1);
}

TEST_F(EffectCommands, RunAnimationShowsTheObject)
{
    Run(EActionName::Run, EActionType::Animation, L"Wheel", 1);
    EXPECT_EQ(mBack.Object(L"Wheel").mVisible, 1);
    // Running an animation must not go through Stop, although both commands show the object.
    EXPECT_TRUE(Recorder(L"Wheel").mStops.empty());
}

TEST_F(EffectCommands, NamesWithoutAModelDoNothing)
{
    Run(EActionName::Run, EActionType::Particle, L"Nothing", 1);
    Run(EActionName::Stop, EActionType::Animation, L"Nothing", 1);
    Run(EActionName::Run, EActionType::Animation, L"Nothing", 1);
    // Looking at every object, and not only at the results, shows that an unknown name does not
    // fall back to some other object and make it visible.
    for (const wchar_t* name : {L"Wheel", L"Belt", L"Smoke", L"Vase"})
        EXPECT_EQ(mBack.Object(name).mVisible, 0) << plat::WideToUtf8(name);
}

} // namespace
