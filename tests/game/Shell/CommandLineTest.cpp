// The game's command line: each option in both forms, from the environment too, bad and missing values
// named, relative paths from the folder of the command, and what reaches the engine's test aids.
#include "CommandLine.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/TestAids.h>
#include <dvkcore/Timer.h>
#include <plat/wstr.h>

#include <TempDir.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using dvkcore::TestAids;
using E = CCommandLine::EResult;

// A path as the command line keeps it: taken from the working folder of the moment.
std::wstring FromCwd(const std::string& path)
{
    // The working folder is read at the time of the call, so call this while the folder is the
    // same as it was at the parse. lexically_normal works on the text alone, so the file need not
    // exist: in /tmp/w, "s.png" gives /tmp/w/s.png.
    return plat::Utf8ToWide((std::filesystem::current_path() / path).lexically_normal().string());
}

// The pictures the aids take in a run of `frames` frames and its end, in order.
std::vector<std::wstring> ShotsOfARun(TestAids& aids, int frames)
{
    std::vector<std::wstring> written;
    aids.SetScreenshotWriter(
        [&](const std::wstring& path)
        {
            // The path is recorded and no picture is written, so the returned list shows both
            // which pictures were due and in what order.
            written.push_back(path);
            return 0;
        });
    aids.Start(nullptr);
    for (int frame = 1; frame <= frames; ++frame)
        aids.OnFrameEnd();
    // Ends the run after the last frame, so that a picture waiting for the end of the run is in
    // the list too.
    aids.OnLoopEnd();
    return written;
}

// Every test gets a fresh parser, aids and folder. The log reports and the timer's fixed step
// belong to the whole process, so SetUp and TearDown have to put those two back by hand.
class CommandLineTest : public ::testing::Test
{
  protected:
    void SetUp() override { dvkcore::ClearLogReports(); }
    // A parsed --fixed-dt sets the step in CTimer itself, where it would outlive the test and
    // change the timing of the next one.
    void TearDown() override { dvkcore::CTimer::SetFixedStep(0.f); }

    E Parse(const std::vector<std::string>& args) { return mLine.Parse(args, mAids); }

    dvktest::TempDir mDir;
    CCommandLine mLine;
    TestAids mAids;
};

TEST_F(CommandLineTest, ReadsEveryOptionInBothForms)
{
    // Checked before the parse as well, so that the same questions answered with true below can
    // only be the work of the options.
    EXPECT_FALSE(mAids.IsActive());
    EXPECT_FALSE(mAids.IsPaced());
    const auto script = mDir.Write("in.txt", "1 key A press\n2 key B press\n");
    // "--frames 300" comes as two arguments and "--fixed-dt=0.02" as one, while --paced stands
    // between them without a value and must not take the next argument for one.
    EXPECT_EQ(Parse({"--frames", "300", "--paced", "--fixed-dt=0.02", "--input", script.string()}), E::Run);
    EXPECT_TRUE(mAids.IsPaced());
    EXPECT_EQ(mAids.GetMaxFrames(), 300);
    EXPECT_FLOAT_EQ(mAids.GetFixedStep(), 0.02f);
    // The step has to arrive in two places, the aids and the engine's timer; the frame limit is
    // asked of the aids alone.
    EXPECT_FLOAT_EQ(dvkcore::CTimer::GetFixedStep(), 0.02f);
    EXPECT_EQ(mAids.GetPendingEventCount(), 2u);
    EXPECT_TRUE(mAids.IsActive());
}

TEST_F(CommandLineTest, BadValuesAreLoggedAndLeaveTheRest)
{
    // One bad option per row. The last row has the option with no value at all, which also sets
    // the expectation for IsActive below.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "many"},       {"--frames", "0"},
        {"--fixed-dt", "-1"},       {"--fixed-dt", "0.02x"},
        {"--screenshot-at", "x"},   {"--screenshot-logo", "0"},
        {"--input", "missing.txt"}, {"--frames"},
    };
    for (const auto& args : cases)
    {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        dvkcore::ClearLogReports();
        // New aids and a new parser for each row, since anything accepted in an earlier row would
        // stay in them and spoil the checks for untouched values.
        TestAids aids;
        CCommandLine line;
        std::vector<std::string> withGood = args;
        // A valid option goes in front of each bad pair, to show that an error does not throw away
        // what was already read. The lone "--frames" row stays alone and shows the aids left
        // inactive: it has size 1, so IsActive must be false.
        if (args.size() > 1)
            withGood.insert(withGood.begin(), {"--screenshot", "shot.png"});
        EXPECT_EQ(line.Parse(withGood, aids), E::Error);
        EXPECT_GE(dvkcore::GetLogReports().size(), 1u);
        EXPECT_EQ(aids.GetMaxFrames(), 0);
        EXPECT_FLOAT_EQ(dvkcore::CTimer::GetFixedStep(), 0.f);
        // The good screenshot still applies.
        EXPECT_EQ(aids.IsActive(), args.size() > 1);
    }
}

TEST_F(CommandLineTest, EnvironmentGivesDefaultsThatArgumentsOverride)
{
    // The variable stays set for the whole test, so the second parse sees 40 as well and its 5 has
    // to win over it.
    dvktest::ScopedEnv frames("DVK_MAX_FRAMES", "40");
    EXPECT_EQ(Parse({}), E::Run);
    EXPECT_EQ(mAids.GetMaxFrames(), 40);
    // Separate aids, because mAids already holds the 40 from the first parse.
    TestAids overridden;
    CCommandLine line;
    EXPECT_EQ(line.Parse({"--frames", "5"}, overridden), E::Run);
    EXPECT_EQ(overridden.GetMaxFrames(), 5);
}

// The logo switch takes no value, comes from the environment too, and alone makes no test run (the
// frames stay paced).
TEST_F(CommandLineTest, NoLogoIsAFlagThatLeavesTheRunPaced)
{
    // The option after --no-logo must still be read: if the flag took "--fixed-dt" as its value,
    // the step would not become 0.05.
    EXPECT_EQ(Parse({"--no-logo", "--fixed-dt", "0.05"}), E::Run);
    EXPECT_TRUE(mAids.SkipsLogo());
    EXPECT_FLOAT_EQ(mAids.GetFixedStep(), 0.05f);
    TestAids alone;
    CCommandLine line;
    EXPECT_EQ(line.Parse({"--no-logo"}, alone), E::Run);
    EXPECT_TRUE(alone.SkipsLogo());
    EXPECT_FALSE(alone.IsActive());
    TestAids withValue;
    // The same parser is used again after this error and must then answer Run, so the errors of
    // one parse may not carry over into the next.
    EXPECT_EQ(line.Parse({"--no-logo=1"}, withValue), E::Error);
    EXPECT_FALSE(withValue.SkipsLogo());
    {
        // The inner block ends the life of the variable before the last parse, which expects the
        // logo not to be skipped.
        dvktest::ScopedEnv env("DVK_NO_LOGO", "1");
        TestAids fromEnvironment;
        EXPECT_EQ(line.Parse({}, fromEnvironment), E::Run);
        EXPECT_TRUE(fromEnvironment.SkipsLogo());
    }
    TestAids plain;
    EXPECT_EQ(line.Parse({"--frames", "3"}, plain), E::Run);
    EXPECT_FALSE(plain.SkipsLogo());
}

TEST_F(CommandLineTest, AnswersHelpRunOrErrorsNamingTheOption)
{
    // The error text is searched for inside the first message and not compared whole, so a row
    // names just the part that matters. Rows that expect Help or Run leave it empty.
    struct SCase
    {
        std::vector<std::string> args;
        E result;
        std::string error; // a part of the first error line
    };
    // Help wins over an earlier mistake: "--frames abc -h" answers Help and leaves the error list
    // empty. A frame number may get its file from its own second value or from a --screenshot
    // elsewhere; with two numbers and one file, as in "1 a.png" and then 5, the error names the 5.
    const std::vector<SCase> cases = {
        {{"--help"}, E::Help, ""},
        {{"--frames", "abc", "-h"}, E::Help, ""},
        {{}, E::Run, ""},
        {{"--frames", "10", "--fixed-dt=0.05", "--screenshot-at", "2", "a.png"}, E::Run, ""},
        {{"--bogus"}, E::Error, "unknown option --bogus"},
        {{"-x"}, E::Error, "unknown option -x"},
        {{"stray"}, E::Error, "unexpected argument \"stray\""},
        {{"--frames", "abc"}, E::Error, "--frames: \"abc\""},
        {{"--frames"}, E::Error, "--frames needs a value"},
        {{"--fixed-dt=0"}, E::Error, "--fixed-dt: \"0\""},
        {{"--screenshot-at", "x", "a.png"}, E::Error, "--screenshot-at: \"x\""},
        {{"--input", "missing.txt"}, E::Error, "--input: missing.txt not found"},
        // Each option without its value, or with another option where the value belongs.
        {{"--fixed-dt"}, E::Error, "--fixed-dt needs a value"},
        {{"--input"}, E::Error, "--input needs a value"},
        {{"--screenshot"}, E::Error, "--screenshot needs a value"},
        {{"--screenshot-at"}, E::Error, "--screenshot-at needs a value"},
        {{"--screenshot-logo"}, E::Error, "--screenshot-logo needs a value"},
        {{"--screenshot", "--frames", "5"}, E::Error, "--screenshot needs a value"},
        {{"--frames", "--fixed-dt", "0.05"}, E::Error, "--frames needs a value"},
        {{"--frames", "--paced"}, E::Error, "--frames needs a value"},
        {{"--paced=1"}, E::Error, "unknown option --paced=1"},
        {{"--screenshot="}, E::Error, "--screenshot names no file"},
        {{"--input="}, E::Error, "--input: no file named"},
        // A frame number with nowhere to write its picture.
        {{"--screenshot-at", "5"}, E::Error, "--screenshot-at 5 names no file"},
        {{"--screenshot-at=5"}, E::Error, "--screenshot-at 5 names no file"},
        {{"--screenshot-logo", "2", "--frames", "3"}, E::Error, "--screenshot-logo 2 names no file"},
        {{"--screenshot-at", "1", "a.png", "--screenshot-at", "5"},
         E::Error,
         "--screenshot-at 5 names no file"},
        {{"--screenshot-at", "5", "--screenshot", "a.png"}, E::Run, ""},
        {{"--screenshot-logo", "2", "a.png", "--frames", "3"}, E::Run, ""},
        // Malformed values of each option.
        {{"--frames", "0"}, E::Error, "--frames: \"0\""},
        {{"--frames", "5x"}, E::Error, "--frames: \"5x\""},
        {{"--fixed-dt", "11"}, E::Error, "--fixed-dt: \"11\""},
        {{"--fixed-dt", "x"}, E::Error, "--fixed-dt: \"x\""},
        {{"--screenshot-logo", "0", "a.png"}, E::Error, "--screenshot-logo: \"0\""},
        {{"--screenshot-at", "-3", "a.png"}, E::Error, "--screenshot-at: \"-3\""},
    };
    for (const SCase& c : cases)
    {
        // Rows without an error text are told apart by their number of arguments, since an empty
        // argument list has no first word to show.
        SCOPED_TRACE(c.error.empty() ? std::to_string(c.args.size()) : c.error);
        TestAids aids;
        CCommandLine line;
        EXPECT_EQ(line.Parse(c.args, aids), c.result);
        if (c.result == E::Error)
        {
            // An ASSERT, because front() on an empty list in the next line would be undefined.
            ASSERT_FALSE(line.GetErrors().empty());
            EXPECT_NE(line.GetErrors().front().find(c.error), std::string::npos) << line.GetErrors().front();
        }
        else
            EXPECT_TRUE(line.GetErrors().empty());
        // Rows such as "--fixed-dt=0.05" set the process-wide step, and TearDown runs just once,
        // after all the rows.
        dvkcore::CTimer::SetFixedStep(0.f);
    }
    EXPECT_NE(std::string(CCommandLine::Usage()).find("--screenshot-at N FILE"), std::string::npos);
}

TEST_F(CommandLineTest, RelativePathsStartFromTheFolderOfTheCommand)
{
    // canonical resolves links in the temp folder's path, so that the expected paths match the
    // working folder as the system reports it after the change.
    const std::filesystem::path start = std::filesystem::canonical(mDir.Path());
    {
        // This folder is the current one during the parse only; the block ends before the pictures
        // are taken.
        dvktest::ScopedCwd cwd(start);
        mDir.Write("in.txt", "1 key A press\n");
        ASSERT_EQ(Parse({"--input", "in.txt", "--screenshot-at", "1", "one.png", "--screenshot-at", "2",
                         "shots/two.png", "--screenshot", "last.png", "--frames", "3"}),
                  E::Run);
    }
    // The game changes its working folder before the pictures are taken.
    dvktest::ScopedCwd elsewhere(start / "..");
    // The script was given as plain "in.txt", so one pending event proves that it was found from
    // the folder of the parse.
    EXPECT_EQ(mAids.GetPendingEventCount(), 1u);
    // Built from the remembered start folder. FromCwd would give the wrong answer here, as the
    // working folder has changed since the parse.
    const auto at = [&](const char* name) { return plat::Utf8ToWide((start / name).string()); };
    EXPECT_EQ(ShotsOfARun(mAids, 3),
              (std::vector<std::wstring>{at("one.png"), at("shots/two.png"), at("last.png")}));
}

// --screenshot pairs with the --screenshot-at or --screenshot-logo frame given before or after it.
TEST_F(CommandLineTest, AScreenshotTakesTheFrameGivenBeside)
{
    struct SCase
    {
        std::vector<std::string> args;
        int shotsInTheLoop; // of a four-frame run with its end
        int shotsOfTheLogos;
    };
    // The frame numbers all lie within the four frames run below, so a missing picture means a
    // wrong pairing and not a run that was too short. In the last row the logo frame takes the
    // picture over, and the loop gets none.
    const std::vector<SCase> cases = {
        {{"--screenshot", "s.png", "--screenshot-at", "2"}, 1, 0},
        {{"--screenshot-at", "3", "--screenshot", "s.png"}, 1, 0},
        {{"--screenshot", "s.png"}, 1, 0},
        {{"--screenshot", "s.png", "--screenshot-logo", "3"}, 0, 1},
    };
    for (const SCase& c : cases)
    {
        // The remainder keeps the index valid for the short row: with two arguments 3 % 2 is 1,
        // with four it is 3.
        SCOPED_TRACE(c.args[1] + " " + c.args[3 % c.args.size()]);
        TestAids aids;
        CCommandLine line;
        ASSERT_EQ(line.Parse(c.args, aids), E::Run);
        int logoShots = 0;
        aids.SetScreenshotWriter(
            [&](const std::wstring& path)
            {
                EXPECT_EQ(path, FromCwd("s.png"));
                ++logoShots;
                return 0;
            });
        // The logo frames run first, with the writer that counts them. ShotsOfARun then sets its
        // own writer, so pictures of the loop do not add to logoShots.
        for (int frame = 1; frame <= 4; ++frame)
            aids.OnLogoFrame();
        EXPECT_EQ(logoShots, c.shotsOfTheLogos);
        EXPECT_EQ(static_cast<int>(ShotsOfARun(aids, 4).size()), c.shotsInTheLoop);
    }
}

TEST_F(CommandLineTest, ScreenshotsEnvironmentList)
{
    // The entries are frame:file pairs parted by commas. "bad" has no frame number, so the parse
    // answers Error, yet the entries on both sides of it must still give their pictures at frames
    // 2 and 3.
    dvktest::ScopedEnv shots("DVK_SCREENSHOT", "2:a.png,bad,3:b.png");
    EXPECT_EQ(Parse({}), E::Error);
    EXPECT_EQ(ShotsOfARun(mAids, 3), (std::vector<std::wstring>{FromCwd("a.png"), FromCwd("b.png")}));
}

} // namespace
