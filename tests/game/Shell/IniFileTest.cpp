// game.ini: created on first use, defaults, number conversions, length limit, standard INI text.
#include "IniFile.h"

#include "AppGlobals.h"
#include "TempDir.h"

#include <dvkcore/DebugLog.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace
{

// Checks CIniFile against a real file on disk in both directions: some tests write the text of
// game.ini and read it through the class, others write through the class and look at the bytes
// that result. The fixture points the global folder and file name at a temporary directory. That
// has to happen before a CIniFile is constructed, because its constructor takes no path. Tests of
// written text let the writing object go out of scope or call Commit before they expect its values
// in the file.
class IniFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gSaveRoot = plat::Utf8ToWide(dir.Path().string());
        gIniFileName = L"game.ini";
    }

    dvktest::TempDir dir;
};

TEST_F(IniFileTest, MissingFileIsCreatedEmptyAndDefaultsHold)
{
    CIniFile ini;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "game.ini"));
    EXPECT_EQ(dir.Read("game.ini"), "");
    EXPECT_EQ(ini.ReadInt(L"Video", L"FullScreen", 1), 1);
    EXPECT_FLOAT_EQ(ini.ReadFloat(L"Game", L"SoundVolume", 0.75f), 0.75f);
    // Starts non-empty so that the check below proves ReadString assigns the empty default instead
    // of leaving the variable alone.
    std::wstring name = L"stale";
    ini.ReadString(L"Game", L"PlayerName", L"", name);
    EXPECT_TRUE(name.empty());
}

TEST_F(IniFileTest, FloatValues)
{
    dir.Write("game.ini", "[Game]\nSoundVolume=\nMusikVolume=abc\nEffectVolume=0.25\n");
    CIniFile ini;
    // A key with nothing after the '=' counts as missing and gives the default, while text that is
    // no number gives 0 and not the default.
    EXPECT_FLOAT_EQ(ini.ReadFloat(L"Game", L"SoundVolume", 0.75f), 0.75f);
    EXPECT_FLOAT_EQ(ini.ReadFloat(L"Game", L"MusikVolume", 0.75f), 0.0f);
    EXPECT_FLOAT_EQ(ini.ReadFloat(L"Game", L"EffectVolume", 0.75f), 0.25f);
}

TEST_F(IniFileTest, PlayerNameIsCutTo200Characters)
{
    dir.Write("game.ini", "[Game]\nPlayerName=" + std::string(250, 'n') + "\n");
    std::wstring name;
    CIniFile().ReadString(L"Game", L"PlayerName", L"", name);
    EXPECT_EQ(name, std::wstring(200, L'n'));
}

TEST_F(IniFileTest, WritesStandardIniText)
{
    {
        // The inner scope destroys the writer before the file is read back.
        CIniFile ini;
        ini.WriteInt(L"Video", L"Width", 800);
        ini.WriteFloat(L"Game", L"SoundVolume", 0.75f);
        ini.WriteString(L"Game", L"PlayerName", L"Anna");
        ini.WriteInt(L"Video", L"Height", 600);
    }
    const std::string text = dir.Read("game.ini");
    EXPECT_NE(text.find("[Video]"), std::string::npos);
    EXPECT_NE(text.find("Width=800"), std::string::npos);
    EXPECT_NE(text.find("Height=600"), std::string::npos);
    // Floats are written with six decimals, so 0.75 becomes 0.750000.
    EXPECT_NE(text.find("SoundVolume=0.750000"), std::string::npos);
    EXPECT_NE(text.find("PlayerName=Anna"), std::string::npos);
    // Height joins its own section rather than a second [Video].
    EXPECT_EQ(text.find("[Video]"), text.rfind("[Video]"));

    CIniFile ini;
    // A second object has to take the value from the disk, and the changed case shows that section
    // and key names match regardless of case.
    EXPECT_EQ(ini.ReadInt(L"VIDEO", L"width", 0), 800);
}

// The file as a plain INI reader sees it: every line blank, a "[section]" header or "key=value";
// each section once and each key once in it, rewritten keys keeping their place.
std::map<std::string, std::map<std::string, std::string>> ParsePlainIni(const std::string& text)
{
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line))
    {
        if (line.empty())
            continue;
        if (line.front() == '[')
        {
            EXPECT_EQ(line.back(), ']') << line;
            // Drops both brackets: "[Video]" has 7 characters, so 5 are taken from index 1.
            section = line.substr(1, line.size() - 2);
            EXPECT_FALSE(sections.count(section)) << "second [" << section << "]";
            // Creates the entry even if no key follows, so an empty section is counted and a
            // repeated header is noticed.
            sections[section];
            continue;
        }
        // Splits at the first '=', so any later one stays in the value.
        const size_t eq = line.find('=');
        // EXPECT and not ASSERT, since ASSERT needs a function returning void. Parsing goes on
        // after a failure: without '=', npos + 1 wraps to 0 and the whole line becomes both key
        // and value.
        EXPECT_NE(eq, std::string::npos) << line;
        EXPECT_FALSE(section.empty()) << "key before any section: " << line;
        const std::string key = line.substr(0, eq);
        EXPECT_FALSE(sections[section].count(key)) << "second " << key;
        sections[section][key] = line.substr(eq + 1);
    }
    return sections;
}

TEST_F(IniFileTest, DeferredWritesReachTheFileTogetherWhenCommitted)
{
    {
        CIniFile ini;
        ini.Defer();
        ini.WriteInt(L"Video", L"Width", 1280);
        ini.WriteFloat(L"Game", L"SoundVolume", 0.5f);
        ini.WriteString(L"Game", L"PlayerName", L"Ann");
        EXPECT_EQ(dir.Read("game.ini"), ""); // nothing written yet
        ini.Commit();
        // Sections stand in the order of their first write, and so do the keys inside them.
        EXPECT_EQ(dir.Read("game.ini"),
                  "[Video]\nWidth=1280\n[Game]\nSoundVolume=0.500000\nPlayerName=Ann\n");
        ini.WriteInt(L"Video", L"Height", 1024); // held until the object goes
    }
    EXPECT_EQ(CIniFile().ReadInt(L"Video", L"Height", 0), 1024);
}

TEST_F(IniFileTest, TheWrittenFileIsAPlainIniFile)
{
    {
        CIniFile ini;
        ini.WriteInt(L"Video", L"Antialising", 0);
        ini.WriteInt(L"Video", L"FullScreen", 1);
        ini.WriteInt(L"Video", L"Width", 1024);
        ini.WriteFloat(L"Game", L"SoundVolume", 0.5f);
        // Letters outside ASCII show the encoding: U+0410 must arrive as the two UTF-8 bytes D0
        // 90.
        ini.WriteString(L"Game", L"PlayerName", L"\u0410\u043d\u043d\u0430");
        ini.WriteInt(L"Video", L"Width", 800); // a rewrite keeps one key
        ini.WriteInt(L"Video", L"Height", 600);
    }
    const std::string text = dir.Read("game.ini");
    // A zero byte would mean the text went out as UTF-16.
    EXPECT_EQ(text.find('\0'), std::string::npos);
    // With start position 0, rfind can match only at the very beginning, which makes this a "does
    // not start with" test.
    EXPECT_NE(text.rfind("\xEF\xBB\xBF", 0), 0u); // no byte-order mark
    const auto sections = ParsePlainIni(text);
    // Must stop the test on failure, because at() below throws for a section that is absent.
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections.at("Video"),
              (std::map<std::string, std::string>{
                  {"Antialising", "0"}, {"FullScreen", "1"}, {"Width", "800"}, {"Height", "600"}}));
    EXPECT_EQ(sections.at("Game"),
              (std::map<std::string, std::string>{{"SoundVolume", "0.500000"},
                                                  {"PlayerName", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"}}));
}

// A settings write that cannot reach the disk leaves an error naming the file and the reason, held writes
// included (they go out on Commit or at the end).
TEST_F(IniFileTest, FailedWritesAreLoggedWithTheFileAndTheReason)
{
    // A folder of that name makes the save fail without any need to change access rights.
    std::filesystem::create_directory(dir.Path() / "game.ini"); // a folder where the file should go
    dvkcore::ClearLogReports();
    {
        CIniFile ini;
        // Fails at once, as nothing is deferred yet; Height fails later, when the object is
        // destroyed. That makes the two errors expected below.
        ini.WriteInt(L"Video", L"Width", 800);
        ini.Defer();
        ini.WriteInt(L"Video", L"Height", 600);
    }
    std::vector<std::wstring> errors;
    // Only errors are collected, so reports of other levels do not disturb the count.
    for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
        if (report.level == dvkcore::ELogLevel::Error)
            errors.push_back(report.message);
    ASSERT_EQ(errors.size(), 2u);
    for (const std::wstring& error : errors)
    {
        EXPECT_NE(error.find(L"Cannot save the settings file"), std::wstring::npos) << error;
        EXPECT_NE(error.find(L"game.ini"), std::wstring::npos) << error;
        EXPECT_NE(error.find(L"directory"), std::wstring::npos) << error;
    }
}

} // namespace
