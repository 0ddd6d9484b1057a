// Text tables: look-ups by key and by section, merging, the default section and bad files.
#include "TempDir.h"
#include "dvkgame.h"
#include "dvksound.h"

#include <gtest/gtest.h>

namespace
{

// Writes XML text tables into a temporary game folder, loads them with a text manager and checks
// what look-ups by section and key, or by key alone, give back. The fixture writes the table below
// and clears the log reports before each of its tests, so a test finds only its own messages. The
// configured default section lives outside the manager and outlasts it, so TearDown sets it again
// to keep one test's choice out of the next. The final test leaves the fixture aside and loads the
// tables named by the bundled configuration.
const char* const kMenuTable = R"(<?xml version="1.0" encoding="utf-8"?>
<Texts>
  <Section Name="Def_Key_Text">
    <Text Key="window_app_name" Value="Cindermoth"/>
    <Text Key="shared" Value="from default"/>
    <!-- a comment between texts -->
    <Text Key="two_lines" Value="first\nsecond \\n kept"/>
  </Section>
  <section name="k_minigame_name">
    <text key="MiniGame01">  Пазл   с шестернями  </text>
    <TEXT KEY="shared" VALUE="from minigames"/>
    <Text Key="only_here" Value="minigame text"/>
    <Text Key="empty"/>
  </section>
</Texts>
)";

class TextManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mDir.Write("Data/Text/Menu.xml", kMenuTable);
        dvkcore::ClearLogReports();
    }
    void TearDown() override { SetDefaultInit(""); }

    // Builds the configuration element in memory and hands it to LoadDefaultInitText, so a test
    // can change the configured section without a configuration file.
    static void SetDefaultInit(const char* section)
    {
        TiXmlElement init("DefaultInit");
        init.SetAttribute("Section", section);
        dvkgame::LoadDefaultInitText(&init);
    }

    // Both the level and a part of the message must match in the same report. Searching for a part
    // leaves the rest of the wording free to change.
    static bool Logged(dvkcore::ELogLevel level, const wchar_t* part)
    {
        for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
        {
            if (report.level == level && report.message.find(part) != std::wstring::npos)
                return true;
        }
        return false;
    }

    dvktest::TempDir mDir;
    // Must stay below mDir: members are built in order, so the path exists by now, and destroyed
    // in reverse, so this scope ends before the folder's.
    dvktest::ScopedCwd mCwd{mDir.Path()};
    dvkgame::CTextManager mTexts;
};

} // namespace

TEST_F(TextManagerTest, TextsBySectionAndKey)
{
    ASSERT_EQ(mTexts.Load(L"data\\TEXT\\menu.xml"), 1);

    EXPECT_EQ(mTexts.GetText(L"Def_Key_Text", L"window_app_name"), L"Cindermoth");
    // This section is written with lower-case tags and attribute names, and the request differs in
    // case too. The text comes from the element's body: outer blanks are dropped and the three
    // blanks inside become one.
    EXPECT_EQ(mTexts.GetText(L"K_MINIGAME_NAME", L"minigame01"), L"Пазл с шестернями");
    EXPECT_EQ(mTexts.GetText(L"k_minigame_name", L"shared"), L"from minigames");
    // The table is a raw string, so the file holds a backslash and an n. That pair reads back as a
    // line break, while two backslashes and an n read back as one backslash and an n.
    EXPECT_EQ(mTexts.GetText(L"Def_Key_Text", L"two_lines"), L"first\nsecond \\n kept");
    EXPECT_EQ(mTexts.GetText(L"k_minigame_name", L"empty"), L"");

    // Missing keys, sections and null arguments give an empty text.
    EXPECT_EQ(mTexts.GetText(L"Def_Key_Text", L"no_such_key"), L"");
    EXPECT_EQ(mTexts.GetText(L"no_such_section", L"shared"), L"");
    EXPECT_EQ(mTexts.GetText(L"no_such_key"), L"");
    EXPECT_EQ(mTexts.GetText(nullptr), L"");
    EXPECT_EQ(mTexts.GetText(nullptr, L"shared"), L"");
}

TEST_F(TextManagerTest, KeyAloneLooksInTheDefaultSectionFirstThenInLoadOrder)
{
    ASSERT_EQ(mTexts.Load(L"Data\\Text\\Menu.xml"), 1);

    // No default section: the first section in load order that has the key.
    EXPECT_EQ(mTexts.GetText(L"shared"), L"from default");
    EXPECT_EQ(mTexts.GetText(L"only_here"), L"minigame text");

    SetDefaultInit("k_minigame_name");
    // The section is configured after the table was loaded, so the manager must pick it up without
    // another Load.
    EXPECT_EQ(mTexts.GetDefaultSection(), L"k_minigame_name");
    EXPECT_EQ(mTexts.GetText(L"shared"), L"from minigames");
    // The default section lacks this key, so the search goes on through the other sections.
    EXPECT_EQ(mTexts.GetText(L"window_app_name"), L"Cindermoth");

    // A manager's own default section wins over the configured one.
    mTexts.SetDefaultSection(L"def_key_text");
    EXPECT_EQ(mTexts.GetText(L"shared"), L"from default");
}

TEST_F(TextManagerTest, LaterFilesOverrideEarlierKeysAndReleaseForgetsAll)
{
    mDir.Write("Data/Text/Patch.xml", R"(<Texts><Section Name="def_key_text">
        <Text Key="WINDOW_APP_NAME" Value="Cindermoth II"/><Text Key="added" Value="new"/></Section></Texts>)");
    ASSERT_EQ(mTexts.Load(L"Data\\Text\\Menu.xml"), 1);
    // Kept as a reference across the second Load: an override has to change the stored string in
    // place, or this would not show the new title.
    const std::wstring& title = mTexts.GetText(L"Def_Key_Text", L"window_app_name");
    ASSERT_EQ(mTexts.Load(L"Data\\Text\\Patch.xml"), 1);

    EXPECT_EQ(title, L"Cindermoth II");
    EXPECT_EQ(mTexts.GetText(L"Def_Key_Text", L"added"), L"new");
    EXPECT_EQ(mTexts.GetText(L"Def_Key_Text", L"shared"), L"from default");

    mTexts.Release();
    EXPECT_EQ(mTexts.GetText(L"Def_Key_Text", L"window_app_name"), L"");
    EXPECT_EQ(mTexts.GetText(L"added"), L"");
}

TEST_F(TextManagerTest, BadTablesFailWithALogAndKeepWhatWasLoaded)
{
    mDir.Write("Data/Text/Broken.xml",
               "<Texts><Section Name='Def_Key_Text'><Text Key='x' Value='y'></Texts>");
    mDir.Write("Data/Text/NoRoot.xml", "<Strings><Section Name='Def_Key_Text'/></Strings>");
    ASSERT_EQ(mTexts.Load(L"Data\\Text\\Menu.xml"), 1);

    // Pairs a file with a part of the error it must log: an unclosed Text element, a wrong root
    // element and a file that is not there.
    struct Case
    {
        const wchar_t* file;
        const wchar_t* logged;
    };
    for (const Case& c :
         {Case{L"Data\\Text\\Broken.xml", L"malformed"}, Case{L"Data\\Text\\NoRoot.xml", L"Texts"},
          Case{L"Data\\Text\\Missing.xml", L"not found"}})
    {
        // Cleared for each file, so an error logged for the previous one cannot satisfy the check.
        dvkcore::ClearLogReports();
        EXPECT_EQ(mTexts.Load(c.file), 0) << c.file;
        EXPECT_TRUE(Logged(dvkcore::ELogLevel::Error, c.logged)) << c.file;
        EXPECT_EQ(mTexts.GetText(L"Def_Key_Text", L"window_app_name"), L"Cindermoth") << c.file;
    }
    EXPECT_EQ(mTexts.Load(nullptr), 0);
}

TEST_F(TextManagerTest, RecordsWithoutNameOrKeyAreSkippedWithAWarning)
{
    mDir.Write("Data/Text/Partial.xml", R"(<Texts>
        <Section><Text Key="lost" Value="no section name"/></Section>
        <Section Name="s"><Text Value="no key"/><Text Key="kept" Value="ok"/></Section></Texts>)");
    // Skipped records do not make the load fail: it still returns 1 and keeps the good text.
    ASSERT_EQ(mTexts.Load(L"Data\\Text\\Partial.xml"), 1);
    EXPECT_EQ(mTexts.GetText(L"s", L"kept"), L"ok");
    EXPECT_EQ(mTexts.GetText(L"lost"), L"");
    EXPECT_TRUE(Logged(dvkcore::ELogLevel::Warning, L"without Name"));
    EXPECT_TRUE(Logged(dvkcore::ELogLevel::Warning, L"without Key"));
}

// The bundled configuration names text tables that load and give the window its title.
TEST(TextManagerData, BundledTablesLoadFromTheConfiguration)
{
    // No temporary folder here: the path is relative, so the test must run from the folder that
    // holds the bundled Data.
    CXmlDocument config(L"Data\\config.xml");
    ASSERT_TRUE(config.LoadFile());
    const TiXmlElement* text = FirstChildElementUpper(FirstChildElementUpper(&config, "Config"), "Text");
    ASSERT_NE(text, nullptr);

    dvkgame::CTextManager texts;
    int files = 0;
    for (const TiXmlElement* file = IterateChildrenElementUpper(text, "File", nullptr); file;
         file = IterateChildrenElementUpper(text, "File", file), ++files)
        EXPECT_EQ(texts.Load(ValueUtf8(FindUpper(file, "Name")).c_str()), 1);
    // Without this check, a configuration that names no files would pass the loop unnoticed.
    EXPECT_GT(files, 0);

    texts.SetDefaultSection(ValueUtf8(FindUpper(FirstChildElementUpper(text, "DefaultInit"), "Section")));
    EXPECT_EQ(texts.GetText(L"window_app_name"), L"Cindermoth");
}
