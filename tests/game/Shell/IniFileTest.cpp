// game.ini: created on first use, defaults, number conversions, length limit, standard INI text.
#include "IniFile.h"

#include "AppGlobals.h"
#include "TempDir.h"
#include "plat/wstr.h"

#include <gtest/gtest.h>

namespace
{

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
    std::wstring name = L"stale";
    ini.ReadString(L"Game", L"PlayerName", L"", name);
    EXPECT_TRUE(name.empty());
}

TEST_F(IniFileTest, FloatValues)
{
    dir.Write("game.ini", "[Game]\nSoundVolume=\nMusikVolume=abc\nEffectVolume=0.25\n");
    CIniFile ini;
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
    EXPECT_NE(text.find("SoundVolume=0.750000"), std::string::npos);
    EXPECT_NE(text.find("PlayerName=Anna"), std::string::npos);
    // Height joins its own section rather than a second [Video].
    EXPECT_EQ(text.find("[Video]"), text.rfind("[Video]"));

    CIniFile ini;
    EXPECT_EQ(ini.ReadInt(L"VIDEO", L"width", 0), 800);
}

} // namespace
