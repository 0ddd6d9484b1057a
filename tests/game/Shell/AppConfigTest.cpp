// Reading Data\config.xml: names in any case, list rules, font records, failure reports.
#include "AppConfig.h"

#include "TempDir.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/InitInfoFont.h>

#include <gtest/gtest.h>

namespace
{

// Each test writes a configuration into its own temporary folder, loads it with LoadConfig and
// checks what that left in the globals gAppConfig and gCheatOn and in the log reports. These
// outlive a single load, so SetUp resets them before each test, and the tests that load in a loop
// reset what they check at the top of each round.
class AppConfigTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fresh SAppConfig also brings back the default save folder name, which the failure
        // tests expect to find untouched.
        gAppConfig = SAppConfig{};
        gCheatOn = 0;
        dvkcore::ClearLogReports();
    }

    // Overwrites the same file at each call and resets nothing, so results of an earlier load stay
    // visible unless the caller clears them.
    bool Load(const std::string& xml)
    {
        dir.Write("Data/config.xml", xml);
        // LoadConfig gets a relative path, so the working directory must be the temporary folder
        // during the call.
        dvktest::ScopedCwd cwd(dir.Path());
        return LoadConfig(L"Data\\config.xml");
    }

    // Finds a case-sensitive part of a message in the reports gathered since the last
    // ClearLogReports.
    static bool Logged(const std::wstring& text)
    {
        for (const auto& report : dvkcore::GetLogReports())
            if (report.message.find(text) != std::wstring::npos)
                return true;
        return false;
    }

    dvktest::TempDir dir;
};

TEST_F(AppConfigTest, ReadsEveryListInAnyLetterCase)
{
    // The entries without a Value or Name sit between valid ones, to show that they are skipped
    // and the order of the rest is kept.
    ASSERT_TRUE(Load(R"(<config>
        <SAVEDIR value="Demo"/>
        <path>
            <textures><Path Value="Data\Textures"/><Path/><PATH VALUE="Data\Logo"/></textures>
            <Models><Path Value="Data\Models"/></Models>
            <Sounds><Path Value="Data\Sounds"/></Sounds>
        </path>
        <RenderSetings><File Name="First.xml"/><File Name="Second.xml"/></RenderSetings>
        <Data><File Name="pack1"/><File/><File Name="pack2"/></Data>
        <Text><File Name="Data\Text\Text.xml"/></Text>
        <cheaton/>
    </config>)"));
    EXPECT_EQ(gAppConfig.mSaveDir, L"Demo");
    EXPECT_EQ(gAppConfig.mTexturePaths, (std::vector<std::wstring>{L"Data\\Textures", L"Data\\Logo"}));
    EXPECT_EQ(gAppConfig.mModelPaths, (std::vector<std::wstring>{L"Data\\Models"}));
    EXPECT_EQ(gAppConfig.mSoundPaths, (std::vector<std::wstring>{L"Data\\Sounds"}));
    // Only the first render settings file is kept, whereas the data files below are all collected.
    EXPECT_EQ(gAppConfig.mRenderSettingFiles, (std::vector<std::wstring>{L"First.xml"}));
    EXPECT_EQ(gAppConfig.mDataFiles, (std::vector<std::wstring>{L"pack1", L"pack2"}));
    EXPECT_EQ(gAppConfig.mTextFiles, (std::vector<std::wstring>{L"Data\\Text\\Text.xml"}));
    EXPECT_EQ(gCheatOn, 1);
}

TEST_F(AppConfigTest, CheatOffWithoutTheElement)
{
    ASSERT_TRUE(Load("<Config><SaveDir/></Config>"));
    EXPECT_EQ(gCheatOn, 0);
    EXPECT_TRUE(gAppConfig.mSaveDir.empty());
}

TEST_F(AppConfigTest, SubFontsShareOneWorkRecord)
{
    ASSERT_TRUE(Load(R"(<Config><Fonts>
        <Font FontName="Main">
            <SubFont FileFont="a.ttf" FileEffect="a.eff" FileMetrik="a.met"/>
            <SubFont FileFont="b.ttf" FileMetrik="b.met"/>
            <SubFont FileFont="c.ttf"/>
        </Font>
    </Fonts></Config>)"));
    ASSERT_EQ(gAppConfig.mFonts.size(), 1u);
    const SFontConfig& font = gAppConfig.mFonts[0];
    EXPECT_EQ(font.mFontName, L"Main");
    // The third entry has no FileMetrik and is dropped, although the entries before it had one.
    ASSERT_EQ(font.mSubFonts.size(), 2u);
    EXPECT_EQ(font.mSubFonts[1].mFileFont, L"b.ttf");
    // The second entry gives no FileEffect, so the value read for the first one carries over.
    EXPECT_EQ(font.mSubFonts[1].mFileEffect, L"a.eff");
}

TEST_F(AppConfigTest, NamedFontWithoutCompleteSubFontIsReadAsPlain)
{
    // The SubFont lacks FileMetrik and does not count, so the font is taken from its own three
    // attributes and loses its name. The second Font has only a FileFont and is left out.
    ASSERT_TRUE(Load(R"(<Config><Fonts>
        <Font FontName="Main" FileFont="p.ttf" FileEffect="p.eff" FileMetrik="p.met">
            <SubFont FileFont="a.ttf" FileEffect="a.eff"/>
        </Font>
        <Font FileFont="incomplete.ttf"/>
    </Fonts></Config>)"));
    ASSERT_EQ(gAppConfig.mFonts.size(), 1u);
    const SFontConfig& font = gAppConfig.mFonts[0];
    EXPECT_TRUE(font.mFontName.empty());
    EXPECT_TRUE(font.mSubFonts.empty());
    EXPECT_EQ(font.mFileFont, L"p.ttf");
    EXPECT_EQ(font.mFileEffect, L"p.eff");
    EXPECT_EQ(font.mFileMetrik, L"p.met");
}

TEST_F(AppConfigTest, FontDefaultInitReachesTheEngine)
{
    ASSERT_TRUE(Load(R"(<Config><Fonts><DefaultInit Name="DejaVu" Height="21"/></Fonts></Config>)"));
    EXPECT_EQ(dvkgame::GetDefInitFont().name, L"DejaVu");
    EXPECT_EQ(dvkgame::GetDefInitFont().height, 21);
}

// A configuration that cannot be read keeps the default save folder, so the save root never becomes the
// data folder itself.
TEST_F(AppConfigTest, MissingOrMalformedFileFailsWithItsReportAndKeepsTheDefaultSaveFolder)
{
    // A mismatched closing tag, an empty file, a lone UTF-8 byte order mark and bare white space.
    // The first holds a SaveDir value, which must not be taken from a broken file.
    for (const char* text : {"<Config><SaveDir Value='x'></Config>", "", "\xEF\xBB\xBF", "   \n"})
    {
        gAppConfig = SAppConfig{};
        dvkcore::ClearLogReports();
        EXPECT_FALSE(Load(text)) << text;
        EXPECT_TRUE(Logged(L"Load confid app file Data\\config.xml")) << text;
        EXPECT_EQ(gAppConfig.mSaveDir, L"Cindermoth") << text;
    }

    // Load would create its file, so the absent one is tried directly, with the working directory
    // set here.
    dvktest::ScopedCwd cwd(dir.Path());
    EXPECT_FALSE(LoadConfig(L"Data\\nothing.xml"));
    EXPECT_EQ(gAppConfig.mSaveDir, L"Cindermoth");
}

TEST_F(AppConfigTest, MissingRootFailsSilentlyAndKeepsTheDefaultSaveFolder)
{
    // This is well-formed XML, so no load report appears; the wrong root alone makes the call
    // return false.
    EXPECT_FALSE(Load("<Other><SaveDir Value='x'/></Other>"));
    EXPECT_FALSE(Logged(L"Load confid app file"));
    EXPECT_EQ(gAppConfig.mSaveDir, L"Cindermoth");
}

TEST_F(AppConfigTest, EmptyOrAbsentSaveDirLeavesTheNameEmpty)
{
    // Unlike a failed load, a successful one replaces the default name even when it has nothing to
    // put there.
    for (const char* xml :
         {"<Config/>", "<Config><SaveDir/></Config>", "<Config><SaveDir Value=''/></Config>"})
    {
        gAppConfig = SAppConfig{};
        dvkcore::ClearLogReports();
        ASSERT_TRUE(Load(xml)) << xml;
        EXPECT_TRUE(gAppConfig.mSaveDir.empty()) << xml;
        EXPECT_TRUE(dvkcore::GetLogReports().empty()) << xml;
    }
}

// A SaveDir that would lead out of the data folder, or deeper into it, is refused for the default name.
TEST_F(AppConfigTest, SaveDirMustBeOneFolderName)
{
    // Exactly one or two dots, and any slash or backslash, even a trailing one, give the default
    // name. Three dots or a name that merely begins with dots pass unchanged. The last row checks
    // that the UTF-8 bytes C3 A9 arrive as the one character U+00E9.
    const struct
    {
        const char* value;
        const wchar_t* saveDir;
    } cases[] = {{"..", L"Cindermoth"},
                 {".", L"Cindermoth"},
                 {"../../x", L"Cindermoth"},
                 {"..\\..\\x", L"Cindermoth"},
                 {"/tmp/elsewhere", L"Cindermoth"},
                 {"Studio\\Game", L"Cindermoth"},
                 {"Studio/Game", L"Cindermoth"},
                 {"Game/", L"Cindermoth"},
                 {"\\server", L"Cindermoth"},
                 {"...", L"..."},
                 {"..Game", L"..Game"},
                 {"My Game", L"My Game"},
                 {"Ren\xC3\xA9", L"Ren\u00e9"}};
    for (const auto& c : cases)
    {
        gAppConfig = SAppConfig{};
        dvkcore::ClearLogReports();
        ASSERT_TRUE(Load(std::string("<Config><SaveDir Value='") + c.value + "'/></Config>")) << c.value;
        EXPECT_EQ(gAppConfig.mSaveDir, c.saveDir) << c.value;
        // The default name doubles as the mark of a refused row, so an accepted row must not use
        // it as its value.
        const bool refused = std::wstring(c.saveDir) == L"Cindermoth";
        const auto reports = dvkcore::GetLogReports();
        // A refusal does not fail the load; it leaves exactly one warning, and an accepted name
        // leaves none. The assertion also protects the access to the first report below.
        ASSERT_EQ(reports.size(), refused ? 1u : 0u) << c.value;
        if (refused)
        {
            EXPECT_EQ(reports[0].level, dvkcore::ELogLevel::Warning);
            EXPECT_TRUE(Logged(L"is not one folder name")) << c.value;
            EXPECT_TRUE(Logged(L"Data\\config.xml")) << c.value;
        }
    }
}

} // namespace
