// The XML loaders of every effect kind: which missing attribute, model or file fails the load with its
// message, which only logs and leaves an empty object, and that a reload keeps nothing of the first load.
#include "EffectFixture.h"
#include "Objects/AnimObjectFactory.h"
#include "Objects/AnimTexture3D.h"
#include "Objects/Blesk.h"
#include "Objects/Derevo.h"
#include "Objects/Lampa.h"
#include "Objects/LuchiPil.h"

#include <plat/win32types.h>

namespace
{

using fxtest::EffectFixture;
using fxtest::LogCount;

// Holds the effect loaders to their contract: the result Load returns, the message it logs, and
// what is left after a second Load. The first test makes each effect through the factory from its
// keyword and runs a table of broken XML elements through it, comparing the result and the log
// with the row. The second loads the same object twice and checks that the values of the first
// load are gone. Both use one small model file, and the log is shared, so it has to be cleared
// before each case.
class LoaderContract : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // Quad and PQuad are the only names in the file, so a row that asks for Nothing takes the
        // path of a model that cannot be found.
        mBuilder.AddQuad("Quad", {100, 100, 200, 200}, 1.0f);
        mBuilder.AddPoints("PQuad", {{0, 0, 0}, {10, 0, 0}});
        WriteModelFile();
    }

    // Makes an effect the way its keyword selects it: the type is looked up first and then handed
    // to the factory. An unknown keyword is recorded as a failure and gives null, so the caller
    // has to check before using the result. The caller owns the effect.
    std::unique_ptr<dvkgame::CBaseGeometryObject> Create(const wchar_t* keyword)
    {
        const SAnimObjectType* type = CAnimObjectFactory::FindType(keyword);
        EXPECT_NE(type, nullptr) << keyword;
        return type ? CAnimObjectFactory::Instance().Create(*type, &mCore) : nullptr;
    }
};

TEST_F(LoaderContract, EachKindFailsOrLogsAsItsLoaderSays)
{
    struct SCase
    {
        const wchar_t* keyword;
        std::string props; // empty: no element at all
        // True when Load must return a negative result. False covers the rows where something is
        // missing but the object still loads, perhaps empty.
        bool fails;
        const wchar_t* message; // exact, or null for no message of the object's own (the engine may log)
    };
    // The same gap is treated differently by kind: a model that is not found fails FIRE, but LAMPA
    // and BLESK only log it. Messages are compared whole, so the double spaces and the spelling
    // are part of what is expected. The order of a loader's checks shows too: BLESK with only a
    // model gets as far as asking for NamePoint, and with a point set as far as asking for Point.
    const SCase cases[] = {
        {L"FIRE", "", true, L"Null xml element."},
        {L"FIRE", "<Properties/>", true, L"No_find attribute NameModel"},
        {L"FIRE", "<Properties NameModel=\"Nothing\"/>", true, L"Load mesh for fire"},
        {L"FIRE", "<Properties NameModel=\"Quad\" NameRender=\"MT_NOTHING\"/>", true,
         L"No find render seting MT_NOTHING"},
        {L"DEREVO", "", true, L"Null xml element."},
        {L"DEREVO", "<Properties><Korni><Koren/></Korni></Properties>", false,
         L"No find attribute  NameModel"},
        {L"DEREVO", "<Properties><Korni><Koren NameModel=\"Nothing\"/></Korni></Properties>", false,
         L"LoadDerevo. Load koren transform file = Data\\Models\\Fx.DVKM model = Nothing"},
        {L"ANIMTEXTURE3D", "<Properties/>", true, L"No find attribute NameModel"},
        {L"ANIMTEXTURE3D", "<Properties NameModel=\"Nothing\"/>", false,
         L"Load animation texture mesh model."},
        {L"ANIMTEXTURE3D", "<Properties NameModel=\"Quad\"/>", true, L"No find attribute BaseTexture"},
        {L"LAMPA", "<Properties/>", true, L"No find attribute  NameModel"},
        {L"LAMPA", "<Properties NameModel=\"Nothing\"/>", false, L"Load lampa model."},
        {L"BLESK", "<Properties/>", true, L"No find attribute  NameModel"},
        {L"BLESK", "<Properties NameModel=\"Nothing\"/>", false, L"Load blesk model."},
        {L"BLESK", "<Properties NameModel=\"Quad\"/>", true, L"No find attribute  NamePoint"},
        {L"BLESK", "<Properties NameModel=\"Quad\" NamePoint=\"Data\\Models\\None.DVKP\"/>", false,
         L"Load blesk point model."},
        {L"BLESK",
         "<Properties NameModel=\"Quad\" NamePoint=\"Data\\Models\\Fx.DVKM\" NameModelPoint=\"PQuad\"/>",
         true, L"No find teg Point"},
        {L"BLESK",
         "<Properties NameModel=\"Quad\" NamePoint=\"Data\\Models\\Fx.DVKM\" "
         "NameModelPoint=\"PQuad\"><Point/><Begin/>"
         "<End/></Properties>",
         true, L"No find teg Center"},
        {L"LUCHIPIL", "<Properties/>", true, L"No find attribute  NameModel"},
        {L"LUCHIPIL", "<Properties NameModel=\"Nothing\"/>", false, L"Load luchi model."},
        {L"MOLNII_ELEKTR", "", true, L"Null xml element."},
        {L"MOLNII_ELEKTR", "<Properties><Molniya NameModel=\"Nothing\"/></Properties>", false, nullptr},
        {L"OBLAKA", "<Properties/>", true, L"No find attribute NameModel"},
        {L"OBLAKA", "<Properties NameModel=\"Nothing\"/>", false, L"Load oblaka emiter model."},
        {L"ANIMATION3D", "<Properties/>", true, nullptr},
        {L"ANIMATION3D", "<Properties NameModel=\"Quad\"/>", true, nullptr},
        {L"ANIM_MODEL_LOOP", "<Properties NameModel=\"Nothing\" CountKadr=\"3\"/>", false, nullptr},
        {L"ANIM_TEXTURE_LOOP", "<Properties NameModel=\"Nothing\" CountKadr=\"3\"/>", false, nullptr},
        {L"ROBLIKI", "<Properties/>", false, nullptr},
        {L"FIRE_PART", "<Properties><Fire/></Properties>", false, L"No_find attribute NameModel"},
        {L"LISTOPAD", "<Properties File=\"Data\\Models\\Fx.DVKM\" M1=\"Quad\" M2=\"Nothing\"/>", true,
         L"ROListopad failed load model Nothing"},
    };
    for (const SCase& c : cases)
    {
        // Without this, a message from an earlier row could satisfy this one, since several rows
        // expect the same text.
        dvkcore::ClearLogReports();
        auto effect = Create(c.keyword);
        // Stops the test here, because the next steps call through the pointer.
        ASSERT_NE(effect, nullptr) << c.keyword;
        // A row without an element passes a null pointer to Load, which is a different case from
        // an empty Properties element.
        TiXmlElement* props = c.props.empty() ? nullptr : Props(c.props);
        const int result = effect->Load(props, kModels, 0);
        EXPECT_EQ(result < 0, c.fails) << c.props;
        // A failure must be E_FAIL itself; the sign check above would let through any other
        // negative code.
        if (c.fails)
        {
            EXPECT_EQ(result, E_FAIL) << c.props;
        }
        // Two separate findings over the whole log: whether one report has exactly the expected
        // text, and whether one comes from the effects' own sources, judged by the path in its
        // source. Other reports may stand beside them without harm.
        bool exact = false, own = false;
        for (const auto& report : dvkcore::GetLogReports())
        {
            exact = exact || (c.message && report.message == c.message);
            own = own || report.source.find(L"Source\\Objects") != std::wstring::npos;
        }
        EXPECT_EQ(exact, c.message != nullptr) << c.props;
        // A row with no message still allows reports from the engine, such as one about a model it
        // could not find, but none from the effect's own code.
        if (!c.message)
        {
            EXPECT_FALSE(own) << c.props;
        }
    }
}

TEST_F(LoaderContract, ASecondLoadOfTheReleasingKindsKeepsNothingOfTheFirst)
{
    // The only picture of the series, so the first load has exactly one frame to lose.
    Texture("w01.png");
    auto texture = std::make_unique<CAnimTexture3D>(&mCore);
    ASSERT_EQ(texture->Load(Props("<Properties NameModel=\"Quad\" BaseTexture=\"Data\\Textures\\w\" "
                                  "ExtTexture=\".png\" DeltaTime=\"0.5\"/>"),
                            kModels, 0),
              0);
    EXPECT_EQ(texture->GetFrameCount(), 1);
    // This load finds no model and only logs that, so it ends early. The frame count and the frame
    // time must be back at 0 all the same, which means they are reset before the model is looked
    // for.
    texture->Load(Props("<Properties NameModel=\"Nothing\"/>"), kModels, 0);
    EXPECT_EQ(texture->GetFrameCount(), 0);
    EXPECT_FLOAT_EQ(texture->GetFrameTime(), 0.0f);

    CDerevo tree(&mCore);
    ASSERT_EQ(
        tree.Load(Props("<Properties KoefSopr=\"2\"><Korni><Koren NameModel=\"Quad\"/></Korni></Properties>"),
                  kModels, 0),
        0);
    EXPECT_EQ(tree.GetDrawList().size(), 1u);
    // The second element has neither roots nor KoefSopr, so the draw list must be empty and the 2
    // of the first load must fall back to 0.
    tree.Load(Props("<Properties/>"), kModels, 0);
    EXPECT_TRUE(tree.GetDrawList().empty());
    EXPECT_FLOAT_EQ(tree.GetKoefSopr(), 0.0f);

    CLuchiPil rays(&mCore);
    rays.Load(Props("<Properties NameModel=\"Quad\"><Pil/><Pil/></Properties>"), kModels, 0);
    EXPECT_EQ(rays.GetLayers().size(), 2u);
    // Two layers and then one must give one; if the lists were joined there would be three.
    rays.Load(Props("<Properties NameModel=\"Quad\"><Pil/></Properties>"), kModels, 0);
    EXPECT_EQ(rays.GetLayers().size(), 1u);

    CLampa lamp(&mCore);
    // TVisible starts the lamp lit, so its alpha is MaxAlpha before any update has run.
    lamp.Load(Props("<Properties NameModel=\"Quad\" TimeVis=\"1\" TVisible=\"1\" MaxAlpha=\"0.8\"/>"),
              kModels, 0);
    EXPECT_FLOAT_EQ(lamp.GetCurrentAlpha(), 0.8f);
    // With none of the lamp attributes given, the lamp must start off with alpha 0. Keeping either
    // TVisible or MaxAlpha from the first load could show up here as a lit lamp or a wrong level.
    lamp.Load(Props("<Properties NameModel=\"Quad\"/>"), kModels, 0);
    EXPECT_FLOAT_EQ(lamp.GetCurrentAlpha(), 0.0f);
    EXPECT_EQ(lamp.GetState(), ELampaState::Off);
}

} // namespace
