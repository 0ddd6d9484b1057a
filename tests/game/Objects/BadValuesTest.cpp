// Absurd values in Properties elements: every kind still loads or fails as its loader says, and its
// frames end.
#include "EffectFixture.h"
#include "Objects/AnimObjectFactory.h"
#include "Objects/MolniiElektr.h"
#include "Objects/Oblaka.h"
#include "Objects/ROListopad.h"

#include <dvkcore/DebugLog.h>

namespace
{

using fxtest::EffectFixture;
using fxtest::LogContains;

// Feeds the effect loaders zero, negative, tiny and huge numbers, and checks that each load ends
// with the expected result and that later frames return. The fixture first puts one quad, one
// point list and three textures on disk, which the Properties strings then name. The first test
// runs a table of effect kinds through the factory, load, update and render, then checks two
// capped counts on objects it builds directly. The second test looks at the cloud caps alone, row
// by row, with the log emptied before each load.
class BadValues : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        mBuilder.AddQuad("Quad", {100, 100, 200, 200}, 1.0f);
        // Four points 10 apart along x, which the MOVE_SPLINE row names as its Spline.
        mBuilder.AddPoints("PQuad", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
        // Comes after both shapes are added, since the rows look for them in Fx.DVKM.
        WriteModelFile();
        // The ANIMTEXTURE3D row gives only the path up to "w" and the extension, so the numbered
        // part of these names has to stay in this form.
        Texture("w01.png");
        Texture("w02.png");
        Texture("spark.png");
    }
};

// A hang or a crash fails this test as much as a wrong result does. A step of 0.05 s holds about
// 5e28 periods of 1e-30 s, and in float 0.05 - 1e-30 is still 0.05, so a loop taking off one
// period at a time would never end.
TEST_F(BadValues, TinyPeriodsAndHugeCountsNeitherHangNorExhaustMemory)
{
    struct SCase
    {
        const wchar_t* keyword;
        std::string props;
        // True when Load must return a negative value; false accepts zero and above, so a row may
        // log an error and still count as loaded.
        bool fails;
    };
    // FIRE is the one row that must fail: 100000 x 100000 is 1e10 texels. The other rows must load
    // despite their values.
    const SCase cases[] = {
        {L"LAMPA", "<Properties NameModel=\"Quad\" TimeVis=\"1e-30\" TimeUnVis=\"1e-30\" MaxAlpha=\"1\"/>",
         false},
        {L"LAMPA", "<Properties NameModel=\"Quad\" TimeVis=\"-5\" TimeUnVis=\"-5\"/>", false},
        {L"ANIMTEXTURE3D",
         "<Properties NameModel=\"Quad\" BaseTexture=\"Data\\Textures\\w\" ExtTexture=\".png\" "
         "DeltaTime=\"1e-30\"/>",
         false},
        {L"FIRE_PART",
         "<Properties><FirePart><Fire Texture=\"Data\\Textures\\spark.png\" DTime=\"1e-30\"/><Overlay "
         "Texture=\"Data\\Textures\\spark.png\" DTime=\"0\"/></FirePart></Properties>",
         false},
        {L"ROBLIKI",
         "<Properties NameModel=\"Quad\" FileModelP=\"Data\\Models\\Fx.DVKM\" T=\"1e-30\" "
         "ProcentVisible=\"100\"/>",
         false},
        {L"FIRE", "<Properties NameModel=\"Quad\" TSizeX=\"100000\" TSizeY=\"100000\"/>", true},
        {L"OBLAKA",
         "<Properties NameModel=\"Quad\" MaxCountOblaka=\"2000000000\" BeginCountOblaka=\"2000000000\">"
         "<Oblako W=\"10\" H=\"10\" MaxCountPart=\"2000000000\"/></Properties>",
         false},
        {L"ANIM_MODEL_LOOP", "<Properties NameModel=\"Quad\" CountKadr=\"-7\" CountKadrSek=\"1e30\"/>",
         false},
        {L"ANIM_TEXTURE_LOOP",
         "<Properties NameModel=\"Quad\" CountKadr=\"2000000000\" CountKadrSek=\"-1\"/>", false},
        {L"MOVE_SPLINE",
         "<Properties><Model Model=\"Quad\" Spline=\"PQuad\" FileSpline=\"Data\\Models\\Fx.DVKM\" "
         "CountKadr=\"2000000000\" TimeAnim=\"1e-30\"/><Move TimeMove=\"1e-30\" TimeStop1=\"-5\" "
         "TimeStop2=\"-9\" UpKoef=\"-3\"/></Properties>",
         false},
        {L"RAIN", "<Properties Texture=\"Data\\Textures\\spark.png\" T=\"1e30\" dt=\"1e-30\"/>", false},
        {L"LUCHI", "<Properties NameModel=\"Quad\" Time1=\"0\" Time2=\"-1\" Time2Overlay=\"1e-30\"/>", false},
        {L"MOLNIA",
         "<Properties><BaseProperties Time1=\"0\" Time2=\"0\" TimeKoef=\"1e30\"/><Obj Model=\"Quad\"/>"
         "<Obj/><Obj/><Obj/><Obj/><Obj/><Obj/><Obj/><Obj/><Obj/><Obj/><Obj/></Properties>",
         false},
        {L"MODEL_ANIMATOIN_LIST",
         "<Properties><Model NameModel=\"Quad\" T1=\"0\" T2=\"-1\"/><Anim Name=\"None\" Click=\"2\"/>"
         "<Anim Name=\"Other\"/></Properties>",
         false},
        {L"MOVE_TEXTURE", "<Properties NameModel=\"Quad\" Vx=\"1e30\" Vy=\"-1e30\"/>", false},
        {L"OTRAGENIE",
         "<Properties NameModel=\"Quad\" Skorost=\"1e30\" KoefSdvigAmplituda=\"1e30\" StopProcent=\"1e30\"/>",
         false},
        {L"PLAVAET",
         "<Properties NameModel=\"Quad\"><PropertiesX Chastota=\"1e30\"/><PropertiesZ Chastota=\"1e-30\"/>"
         "</Properties>",
         false},
        {L"KACHANIE", "<Properties NameModel=\"Quad\" Chastota=\"1e30\" Amplituda=\"1e30\"/>", false},
        {L"STRUYA",
         "<Properties NameModel=\"Quad\" State=\"0\" TimeBegin=\"1e-30\" TimeScale=\"1e-30\" Time=\"0\" "
         "TimeEnd=\"1e-30\"><Struya Speed=\"1e30\"/></Properties>",
         false},
    };
    for (const SCase& c : cases)
    {
        const SAnimObjectType* type = CAnimObjectFactory::FindType(c.keyword);
        // Stops the test on an unknown keyword, because the next line dereferences the pointer.
        ASSERT_NE(type, nullptr);
        auto effect = CAnimObjectFactory::Instance().Create(*type, &mCore);
        EXPECT_EQ(effect->Load(Props(c.props), kModels, 0) < 0, c.fails) << c.props;
        // Runs for the failed FIRE row too, so an effect whose load failed must still survive this
        // stage, the updates and the render.
        effect->Load(4);
        for (int frame = 0; frame < 3; ++frame)
            effect->Update(0.05f, nullptr);
        effect->Render();
    }
    // The log is not cleared between rows, so these messages are searched for after the whole
    // loop.
    EXPECT_TRUE(LogContains(L"Create texture fire"));
    EXPECT_TRUE(LogContains(L"Create vertex buffer for particle oblaka."));

    CROListopad leaves(&mCore);
    ASSERT_EQ(
        leaves.Load(Props("<Properties Num=\"2000000000\" File=\"Data\\Models\\Fx.DVKM\" M1=\"Quad\"/>"),
                    kModels, 0),
        0);
    // An excessive Num is cut to the cap and the load still answers 0; it is not refused.
    EXPECT_EQ(leaves.Leaves().size(), size_t(CROListopad::kMaxLeaves));
    // The value appears as 2e+09 because the message prints 2000000000 as a floating-point number
    // in short form.
    EXPECT_TRUE(LogContains(L"Bad Num = 2e+09"));

    // The glow is drawn CountRender times a frame.
    CMolniiElektr glow(&mCore);
    ASSERT_EQ(
        glow.Load(Props("<Properties><Zasvet NameModel=\"Quad\" CountRender=\"2000000000\"/></Properties>"),
                  kModels, 0),
        0);
    EXPECT_EQ(glow.GetCountRender(), CMolniiElektr::kMaxCountRender);
    EXPECT_TRUE(LogContains(L"Bad CountRender = 2e+09"));
}

// Cloud and particle counts past their caps are clamped with a warning, so the clouds made at load stay
// within what memory holds.
TEST_F(BadValues, CloudCountsAreCappedWithAWarning)
{
    struct SCase
    {
        const char* clouds;
        const char* particles;
        size_t made;
        // Expected reports containing "Bad MaxCount", a text that fits both MaxCountOblaka and
        // MaxCountPart but not BeginCountOblaka.
        int warnings;
    };
    // One row per limit: too many clouds, too many particles, both in range, and a negative count
    // that gives no clouds. In the second row three clouds share one particle setting and still
    // only one warning is expected.
    const SCase cases[] = {
        {"20000", "2", size_t(COblaka::kMaxClouds), 1},
        {"3", "200000", 3, 1},
        {"3", "4", 3, 0},
        {"-5", "4", 0, 1},
    };
    for (const SCase& c : cases)
    {
        // Without this, warnings of earlier rows would be added to this row's count.
        dvkcore::ClearLogReports();
        COblaka clouds(&mCore);
        // The begin count repeats the maximum, so the number of clouds present right after the
        // load shows the clamped value: "20000" must give kMaxClouds, "3" gives 3.
        clouds.Load(Props(std::string("<Properties NameModel=\"Quad\" MaxCountOblaka=\"") + c.clouds +
                          "\" BeginCountOblaka=\"" + c.clouds +
                          "\"><Oblako W=\"10\" H=\"10\" MaxCountPart=\"" + c.particles + "\"/></Properties>"),
                    kModels, 0);
        EXPECT_EQ(clouds.Clouds().size(), c.made) << c.clouds << " " << c.particles;
        EXPECT_EQ(fxtest::LogCount(L"Bad MaxCount"), c.warnings) << c.clouds << " " << c.particles;
        for (const SCloud& cloud : clouds.Clouds())
            ASSERT_LE(cloud.mParticles.size(), size_t(COblaka::kMaxCloudParticles));
    }
}

} // namespace
