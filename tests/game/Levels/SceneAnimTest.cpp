// The _anim companion: effect objects made by type keyword, and what they do to the static models.
#include "SceneFixture.h"

using namespace scenetest;

namespace
{

// Loads a small scene together with a generated list of typed entries and checks which visual each
// object ends up with. Test doubles registered under a keyword stand for the effect classes, and
// their static members set what they list as used, whether loading fails and how many are alive.
// An object can end with a static model, an effect or no visual at all, so the tests look at the
// load flag and the visual separately. Doubles must be registered, and their statics set, before
// the scene is loaded.
class SceneAnim : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The first list gives the drawn models, the second the pick models. T_Pick is in the
        // second alone, so it has nothing an effect could take over.
        WriteModels({{"Fire", {0, 0, 10, 10}},
                     {"Tree", {0, 0, 10, 10}},
                     {"Leaf", {0, 0, 10, 10}},
                     {"Spline", {0, 0, 10, 10}},
                     {"Wheel", {0, 0, 10, 10}}},
                    {{"T_Pick", {0, 0, 10, 10}}});
        mScene = SceneXml(
            {{"Fire", ""}, {"Tree", ""}, {"Leaf", ""}, {"Spline", ""}, {"Wheel", ""}, {"", "T_Pick"}});
    }

    // Loads the scene with this _anim file.
    void Load(const std::string& entries)
    {
        // The ASSERT below leaves only this helper on failure; the calling test goes on with its
        // own checks.
        const std::wstring path = WriteScene(mScene, "<Objects>" + entries + "</Objects>");
        ASSERT_EQ(mBack.LoadScene(path), 1);
    }

    // Passing an empty string leaves the Properties element out altogether, which the loader
    // treats differently from an empty element.
    static std::string Entry(const std::string& type, const std::string& name,
                             const std::string& properties = "<Properties/>")
    {
        return "<Object Type=\"" + type + "\" NameObj=\"" + name + "\">" + properties + "</Object>";
    }

    // A null visual makes the cast return null, so an object without a visual is neither static
    // nor an effect.
    bool IsStatic(const std::wstring& name)
    {
        return dynamic_cast<dvkgame::CStaticObject3D*>(mBack.Object(name).mVisual) != nullptr;
    }
    bool IsEffect(const std::wstring& name)
    {
        return dynamic_cast<CEffectDouble*>(mBack.Object(name).mVisual) != nullptr;
    }

    // The scene's XML text, built once in SetUp and paired with a different entry list by each
    // Load.
    std::string mScene;
    CRecordingBack mBack;
};

TEST_F(SceneAnim, TypesMatchWithoutRegardToCaseAndTakeTheObject)
{
    // Registered in upper case, while the entries below use other spellings of the same keyword.
    RegisterDouble(L"FIRE");
    Load(Entry("fire", "Fire") + Entry("Fire", "Tree") + Entry("SMOKE", "Leaf"));
    EXPECT_TRUE(IsEffect(L"Fire"));
    EXPECT_TRUE(IsEffect(L"Tree"));
    // Cleared because the effect took the object, so no static model is loaded over it.
    EXPECT_EQ(mBack.Object(L"Fire").mLoadStatic, 0);
    auto* fire = static_cast<CEffectDouble*>(mBack.Object(L"Fire").mVisual);
    EXPECT_EQ(fire->mLoadedFile, L"Data\\Models\\Scene.DVKM");
    EXPECT_EQ(fire->mFlags, 0u);
    EXPECT_TRUE(fire->mHadProperties);
    // An unknown keyword changes nothing: the object gets its static model.
    EXPECT_TRUE(IsStatic(L"Leaf"));
    EXPECT_EQ(CAnimObjectFactory::FindType(L"molnii_elektr")->mKeyword, std::wstring(L"MOLNII_ELEKTR"));
    // The whole keyword has to match; sharing the start with FIRE is not enough.
    EXPECT_EQ(CAnimObjectFactory::FindType(L"FIRE2"), nullptr);
}

TEST_F(SceneAnim, UsedModelsLoseTheirStaticModels)
{
    for (const wchar_t* keyword : {L"DEREVO", L"MOVE_SPLINE", L"FIRE"})
        RegisterDouble(keyword);
    // One static list shared by all doubles, so FIRE reports it too. What differs is whether the
    // type makes use of it. Nothing matches no object and must do no harm.
    CEffectDouble::sUsed = {L"Leaf", L"Nothing"};
    Load(Entry("DEREVO", "Tree") + Entry("MOVE_SPLINE", "Spline") + Entry("FIRE", "Wheel"));
    // DEREVO keeps its own static-model flag (not listed); the effect stays its drawn model.
    EXPECT_EQ(mBack.Object(L"Tree").mLoadStatic, 1);
    EXPECT_TRUE(IsEffect(L"Tree"));
    // MOVE_SPLINE loses its static model flag without being listed, unlike DEREVO above.
    EXPECT_EQ(mBack.Object(L"Spline").mLoadStatic, 0);
    EXPECT_TRUE(IsEffect(L"Spline"));
    // Listed by an effect with a used-model list: no static model; FIRE has no such list.
    EXPECT_EQ(mBack.Object(L"Leaf").mLoadStatic, 0);
    EXPECT_EQ(mBack.Object(L"Leaf").mVisual, nullptr);
    EXPECT_TRUE(IsStatic(L"Fire"));
}

TEST_F(SceneAnim, ADerevoListingItselfLosesItsStaticModel)
{
    RegisterDouble(L"DEREVO");
    // The used-model list applies to the listing object as well, so the flag that a DEREVO
    // otherwise keeps is cleared here.
    CEffectDouble::sUsed = {L"Tree"};
    Load(Entry("DEREVO", "Tree"));
    EXPECT_EQ(mBack.Object(L"Tree").mLoadStatic, 0);
    EXPECT_TRUE(IsEffect(L"Tree"));
}

TEST_F(SceneAnim, AFailingLoaderLeavesNoVisualExceptForTheOwnModelKinds)
{
    for (const wchar_t* keyword : {L"FIRE", L"MOLNII_ELEKTR", L"LAMPA"})
        RegisterDouble(keyword);
    // Makes each double fail to load. OBLAKA is left unregistered on purpose, to show that a
    // missing class ends the same way.
    CEffectDouble::sFail = true;
    Load(Entry("FIRE", "Fire") + Entry("MOLNII_ELEKTR", "Tree") + Entry("LAMPA", "Leaf") +
         Entry("OBLAKA", "Spline"));
    EXPECT_EQ(mBack.Object(L"Fire").mVisual, nullptr);
    EXPECT_TRUE(LogContains(L"Load object fire name = Fire"));
    // This type falls back to the static model when its effect fails, where FIRE leaves the object
    // empty. Both log the failure.
    EXPECT_TRUE(IsStatic(L"Tree"));
    EXPECT_TRUE(LogContains(L"Load object molnii elektr name = Tree"));
    EXPECT_EQ(mBack.Object(L"Leaf").mVisual, nullptr);
    // The 2D flag is set for this type even though its effect failed to load.
    EXPECT_EQ(mBack.Object(L"Leaf").mRender2D, 1);
    // A keyword without a class registered fails the same way.
    EXPECT_EQ(mBack.Object(L"Spline").mVisual, nullptr);
    EXPECT_TRUE(LogContains(L"Load object oblako name = Spline"));
    // A failed effect has to be freed, not just left unattached.
    EXPECT_EQ(CEffectDouble::sAlive, 0);
}

TEST_F(SceneAnim, ParticleIsTheEnginesParticleSystem)
{
    // No double is registered, so the object that reports the missing emitter is the engine's own.
    Load(Entry("PARTICLE", "Fire"));
    // Created and loaded: it reports its missing emitter, then the scene reports the failed load.
    EXPECT_TRUE(LogContains(L"Particle properties name no emiter"));
    EXPECT_TRUE(LogContains(L"Load object particle name = Fire"));
    EXPECT_EQ(mBack.Object(L"Fire").mVisual, nullptr);
}

TEST_F(SceneAnim, ASecondEntryReplacesTheFirst)
{
    RegisterDouble(L"FIRE");
    RegisterDouble(L"LUCHIPIL");
    Load(Entry("FIRE", "Fire") + Entry("LUCHIPIL", "Fire"));
    EXPECT_TRUE(IsEffect(L"Fire"));
    // One left alive out of two created shows that the first effect was freed when the second took
    // its place.
    EXPECT_EQ(CEffectDouble::sAlive, 1);
    // An entry without Properties only removes the drawn model the object already had.
    mBack.Release(0);
    // The second entry removes the effect but puts nothing back: the load flag stays 0 from the
    // first entry, so no static model returns either.
    Load(Entry("FIRE", "Fire") + Entry("FIRE", "Fire", ""));
    EXPECT_EQ(CEffectDouble::sAlive, 0);
    EXPECT_EQ(mBack.Object(L"Fire").mLoadStatic, 0);
    EXPECT_EQ(mBack.Object(L"Fire").mVisual, nullptr);
}

TEST_F(SceneAnim, APickOnlyNameAndMissingAttributesAreIgnored)
{
    RegisterDouble(L"FIRE");
    // Three entries that cannot be applied: a name with just a pick model, one without a type and
    // one without an object name.
    Load(Entry("FIRE", "T_Pick") +
         "<Object NameObj=\"Fire\"><Properties/></Object><Object Type=\"FIRE\"><Properties/></Object>");
    EXPECT_TRUE(LogContains(L"No find object T_Pick."));
    EXPECT_EQ(CEffectDouble::sAlive, 0);
    EXPECT_TRUE(IsStatic(L"Fire"));
}

TEST_F(SceneAnim, RotateSetsTheTurnSpeedOfTheStaticModel)
{
    // The second entry has no Speed attribute, which gives a speed of 0.
    Load(Entry("ROTATE", "Wheel", "<Properties Speed=\"1.5\"/>") + Entry("rotate", "Leaf"));
    EXPECT_FLOAT_EQ(mBack.Object(L"Wheel").mRotateSpeed, 1.5f);
    EXPECT_TRUE(IsStatic(L"Wheel"));
    EXPECT_FLOAT_EQ(mBack.Object(L"Leaf").mRotateSpeed, 0.0f);

    // It turns by speed times dt, only while visible and updated.
    mBack.StartBack(0);
    const dvkmath::Vec3f before = mBack.Object(L"Wheel").mVisual->GetDirection3D();
    // With updating off, a whole second passes without any turn, so the later change comes from
    // the second update alone.
    mBack.Object(L"Wheel").mUpdate = 0;
    mBack.UpdateObjects(1.0f);
    EXPECT_EQ(mBack.Object(L"Wheel").mVisual->GetDirection3D(), before);
    mBack.Object(L"Wheel").mUpdate = 1;
    mBack.UpdateObjects(1.0f);
    const dvkmath::Vec3f after = mBack.Object(L"Wheel").mVisual->GetDirection3D();
    // Both directions are turned into heading angles, and their difference is the speed times the
    // time: 1.5 x 1 second = 1.5 radians.
    EXPECT_NEAR(std::atan2(-after.x, after.z) - std::atan2(-before.x, before.z), 1.5f, 1e-3f);
}

TEST_F(SceneAnim, ASceneWithoutAnimFileLoadsAsWithAnEmptyOne)
{
    // Written without an entry list. The missing companion is a normal case, so the load succeeds
    // and logs nothing.
    const std::wstring path = WriteScene(mScene);
    ASSERT_EQ(mBack.LoadScene(path), 1);
    EXPECT_TRUE(IsStatic(L"Fire"));
    EXPECT_TRUE(dvkcore::GetLogReports().empty());
}

} // namespace
