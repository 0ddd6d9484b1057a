// The texture flip-book model and the model and texture flip-books.
#include "EffectFixture.h"
#include "Objects/AnimTexture3D.h"
#include "Objects/ROAnimModelLoop.h"
#include "Objects/ROAnimTextureLoop.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{

using fxtest::EffectFixture;
using fxtest::LogCount;

// Checks three kinds of flip-book against a small model file written anew for each test. One shows
// a numbered series of pictures on a single model, one shows numbered models in turn, and one puts
// numbered textures on a single model. A test first makes the texture files it needs, then loads a
// book from an XML element and drives it with Update, so the only time that passes is what the
// test hands in. The two loop classes keep a phase, a fraction of a cycle, and the shown frame
// follows from it.
class FlipBook : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        mBuilder.AddQuad("Water", {100, 100, 200, 200}, 1.0f);
        // There are 45 models, more than the 40 a model book takes, so the cap seen later comes
        // from the book and not from a lack of models.
        for (int i = 1; i <= 45; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "Frame%02d", i);
            mBuilder.AddQuad(name, {300, 300, 340, 340}, 1.0f);
        }
        WriteModelFile();
    }

    // Loads a picture book on the Water model and expects the load to succeed. The extra
    // attributes go into the same XML element. The texture files must exist before the call,
    // because loading is what counts them.
    std::unique_ptr<CAnimTexture3D> Pictures(const std::string& attributes)
    {
        auto book = std::make_unique<CAnimTexture3D>(&mCore);
        EXPECT_EQ(book->Load(Props("<Properties NameModel=\"Water\" BaseTexture=\"Data\\Textures\\w\" "
                                   "ExtTexture=\".png\" " +
                                   attributes + "/>"),
                             kModels, 0),
                  0);
        return book;
    }
};

TEST_F(FlipBook, FramesStopAtTheFirstMissingFile)
{
    // With w05 left out, the count must be 4: w06 exists but lies behind the gap.
    for (const char* name : {"w01.png", "w02.png", "w03.png", "w04.png", "w06.png"})
        Texture(name);
    // Cleared after the textures are made, so the loop below sees only what loading the book
    // reports.
    dvkcore::ClearLogReports();
    EXPECT_EQ(Pictures("")->GetFrameCount(), 4);
    for (const auto& report : dvkcore::GetLogReports()) // the end of the series is not reported
        EXPECT_EQ(report.level, dvkcore::ELogLevel::Info) << plat::WideToUtf8(report.message);
}

TEST_F(FlipBook, FramesAdvanceByWholeFrameTimesAndWrap)
{
    for (const char* name : {"w01.png", "w02.png", "w03.png"})
        Texture(name);
    // Alpha is held to 0..1: 2 becomes 1 here, and -1 becomes 0 for the book further down.
    auto book = Pictures("DeltaTime=\"0.2\" Alpha=\"2\"");
    EXPECT_FLOAT_EQ(book->GetMesh().GetAlphaAll(), 1.0f);
    book->Update(0.5f, nullptr); // 2.5 frame times: two frames, half a frame time kept
    EXPECT_EQ(book->GetCurrentFrame(), 2);
    EXPECT_NEAR(book->GetAccumulator(), 0.1f, 1e-5f);
    // The 0.1 s kept from before and this 0.1 s make one whole frame time, and frame 2 is the last
    // of three, so the index wraps to 0.
    book->Update(0.1f, nullptr);
    EXPECT_EQ(book->GetCurrentFrame(), 0);
    // No frame time: the first frame stays.
    auto still = Pictures("Alpha=\"-1\"");
    still->Update(5.0f, nullptr);
    EXPECT_EQ(still->GetCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(still->GetMesh().GetAlphaAll(), 0.0f);
}

TEST_F(FlipBook, FrameIndexOfThePhaseForwardsAndBackwards)
{
    struct SCase
    {
        float phase;
        int direction, count, index;
    };
    // Forwards, 0.55 of 10 frames is 5.5, which lies in the sixth frame, index 5. Backwards, the
    // phase counts down from the last index: -0.1 of 10 frames is one step back from 9, so 8. A
    // result past either end is held at that end, and a book with no frames gives -1.
    const SCase cases[] = {{0.55f, 1, 10, 5},
                           {1.0f, 1, 10, 9},
                           {0.0f, 1, 10, 0},
                           {-0.1f, -1, 10, 8},
                           {-1.0f, -1, 10, 0},
                           {0.3f, -1, 10, 9},
                           {0.5f, 1, 0, -1},
                           // A phase no update should leave behind: never outside the frames.
                           {std::nanf(""), 1, 10, 0},
                           {INFINITY, 1, 10, 9},
                           {-INFINITY, -1, 10, 0},
                           {1e30f, 1, 10, 9},
                           {-1e30f, 1, 10, 0},
                           {3e9f, -1, 40, 39},
                           {2147483648.0f, 1, 1, 0}};
    for (const SCase& c : cases)
        EXPECT_EQ(FlipBookIndex(c.phase, c.direction, c.count), c.index) << c.phase << " " << c.direction;
}

// A frame rate that is not a finite number is refused with a warning: the phase stays a number.
TEST_F(FlipBook, ANonFiniteFrameRateIsRefused)
{
    for (const char* rate : {"nan", "inf", "-inf"})
    {
        // Cleared for each rate, because the count of 2 below stands for the two loads of this
        // pass alone.
        dvkcore::ClearLogReports();
        CROAnimModelLoop models(&mCore);
        models.Load(Props(std::string("<Properties NameModel=\"Frame\" CountKadr=\"4\" CountKadrSek=\"") +
                          rate + "\"/>"),
                    kModels, 0);
        CROAnimTextureLoop textures(&mCore);
        textures.Load(Props(std::string("<Properties NameModel=\"Water\" CountKadr=\"4\" CountKadrSek=\"") +
                            rate + "\"/>"),
                      kModels, 0);
        EXPECT_EQ(LogCount(L"Bad CountKadrSek = "), 2) << rate;
        for (int i = 0; i < 3; ++i)
        {
            // One step of a non-finite size would be enough to spoil the phase, and no later
            // finite step could bring it back.
            models.Update(0.5f, nullptr);
            textures.Update(0.5f, nullptr);
        }
        EXPECT_TRUE(std::isfinite(models.GetPhase())) << rate;
        EXPECT_TRUE(std::isfinite(textures.GetPhase())) << rate;
        EXPECT_GE(models.GetShownIndex(), 0);
        EXPECT_LT(models.GetShownIndex(), 4);
    }
}

TEST_F(FlipBook, ModelFlipBookLoadsAtMostFortyFramesAndCycles)
{
    CROAnimModelLoop loop(&mCore);
    ASSERT_EQ(loop.Load(Props("<Properties NameModel=\"Frame\" CountKadr=\"45\" CountKadrSek=\"20\"/>"),
                        kModels, 0),
              0);
    EXPECT_EQ(loop.GetCountKadr(), 40);
    EXPECT_EQ(loop.GetLoadedCount(), 40);
    // The old entry shows that GetUsedModels replaces the list: appending would give 41 names with
    // Old in front.
    std::vector<std::wstring> used{L"Old"};
    loop.GetUsedModels(used);
    ASSERT_EQ(used.size(), 40u);
    EXPECT_EQ(used.front(), L"Frame01");
    // 20 frames per second over 40 frames: half a cycle per second.
    loop.Update(1.0f, nullptr);
    EXPECT_NEAR(loop.GetPhase(), 0.5f, 1e-5f);
    EXPECT_EQ(loop.GetShownIndex(), 19);
    // 1.2 s adds 0.6 to the phase of 0.5, and 1.1 wraps to 0.1.
    loop.Update(1.2f, nullptr);
    EXPECT_NEAR(loop.GetPhase(), 0.1f, 1e-4f);
    // Stop 0 only rewinds a free-running cycle; Stop 1 stops it.
    loop.Stop(0);
    EXPECT_EQ(loop.GetPlayState(), 1);
    EXPECT_FLOAT_EQ(loop.GetPhase(), 0.0f);
    loop.Stop(1);
    EXPECT_EQ(loop.GetPlayState(), 2);
    loop.Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(loop.GetPhase(), 0.0f);
    // Play(1) runs the cycle backwards from 0: 0.2 s at half a cycle per second gives -0.1, four
    // of 40 frames back from index 39, so 35.
    loop.Play(1);
    loop.Update(0.2f, nullptr);
    EXPECT_NEAR(loop.GetPhase(), -0.1f, 1e-5f);
    EXPECT_EQ(loop.GetShownIndex(), 35);
}

TEST_F(FlipBook, ASingleFrameIsTheModelItselfAndInfinityZeroWaitsForPlay)
{
    CROAnimModelLoop one(&mCore);
    // The file holds Water but no numbered Water01, so a loaded count of 1 means the plain name
    // was used.
    one.Load(Props("<Properties NameModel=\"Water\" CountKadr=\"1\" Infinity=\"0\"/>"), kModels, 0);
    EXPECT_EQ(one.GetLoadedCount(), 1);
    EXPECT_EQ(one.GetPlayState(), 2);
    one.Stop(0);
    EXPECT_EQ(one.GetPlayState(), 2);
    one.Play(0);
    EXPECT_EQ(one.GetPlayState(), 1);
}

TEST_F(FlipBook, TextureFlipBookLoadsAtMostThirtyTwoAndMultipliesItsAlpha)
{
    // One file more than the book takes, so 32 is the book's own limit and not the end of the
    // series.
    for (int i = 1; i <= 33; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "t%02d_a.png", i);
        Texture(name);
    }
    CROAnimTextureLoop loop(&mCore);
    ASSERT_EQ(
        loop.Load(Props("<Properties NameModel=\"Water\" CountKadr=\"45\" CountKadrSek=\"16\" "
                        "TextreName=\"Data\\Textures\\t\" TextreName2=\"_a.png\" Color=\"0xFF804020\"/>"),
                  kModels, 0),
        0);
    EXPECT_EQ(loop.GetCountKadr(), 32);
    EXPECT_EQ(loop.GetLoadedTextures(), 32);
    // The red byte of the colour is 0x80, which is 128 of 255.
    const D3DMATERIAL9 material = loop.GetModel()->GetMesh().GetD3DMaterial(0);
    EXPECT_NEAR(material.Diffuse.r, 128.0f / 255.0f, 1e-5f);
    // Two halvings of alpha 255: 128, then 64.
    loop.SetAlpha(0.5f);
    loop.SetAlpha(0.5f);
    // Half of 255 is 127.5 and must round up; cutting it to 127 would end at 63.
    EXPECT_EQ(loop.GetColor() >> 24, 64u);
    // Half a cycle puts texture 16 on the model.
    loop.Update(1.0f, nullptr);
    EXPECT_TRUE(loop.GetModel()->GetMesh().GetTexture(0, 0) == loop.GetTexture(15));
}

} // namespace
