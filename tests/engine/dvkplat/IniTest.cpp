// INI files: reading with defaults, names without regard to case, writes that keep every other line.
#include "TempDir.h"

#include <plat/ini.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

using dvktest::ScopedCwd;
using dvktest::TempDir;
using plat::Ini;

namespace
{

// Reads and writes INI files in a temporary working folder and compares the bytes on disk
// afterwards, since a write must change only the lines it concerns. Reads cover defaults, letter
// case, duplicates and number parsing. Writes cover changed keys, new keys and new sections, line
// ends, and several values in one rewrite. File names also go through case-insensitive matching,
// as Game.INI is opened as game.ini.
class IniTest : public ::testing::Test
{
  protected:
    TempDir mDir;
    ScopedCwd mCwd{mDir.Path()};
};

} // namespace

TEST_F(IniTest, MissingFileSectionOrKeyGivesTheDefault)
{
    Ini missing(L"Nothing\\game.ini");
    EXPECT_EQ(missing.ReadString(L"Game", L"Lang", L"en"), L"en");
    EXPECT_EQ(missing.ReadInt(L"Game", L"Volume", 42), 42);
    mDir.Write("game.ini", "[Game]\nLang=ru\n");
    Ini ini(L"game.ini");
    EXPECT_EQ(ini.ReadString(L"Other", L"Lang", L"en"), L"en");
    EXPECT_EQ(ini.ReadString(L"Game", L"Other", L"x"), L"x");
}

TEST_F(IniTest, SectionsAndKeysAreFoundWithoutRegardToCaseAndTheFirstOneWins)
{
    mDir.Write("Game.INI",
               "; settings\n[game]\n  LANG = ru \nlang=de\n[Game]\nVolume=3\n[Sound]\nVolume=7\n");
    Ini ini(L"game.ini");
    // Blanks around the key and the value are dropped, and the first LANG wins over the later
    // lang=de.
    EXPECT_EQ(ini.ReadString(L"GAME", L"lang", L""), L"ru");
    // Only the first section of a name is read.
    EXPECT_EQ(ini.ReadInt(L"Game", L"Volume", -1), -1);
    EXPECT_EQ(ini.ReadInt(L"sound", L"VOLUME", -1), 7);
}

TEST_F(IniTest, ValuesReadAsProfileStringsAndIntegers)
{
    mDir.Write("a.ini",
               "[S]\nq=\"quoted text\"\nn1=-12\nn2=+5x\nn3=abc\nn4=\nn5=99999999999\nw=\xD0\x9F\xD1\x80\n");
    Ini ini(L"a.ini");
    EXPECT_EQ(ini.ReadString(L"S", L"q", L""), L"quoted text");
    // The four bytes in the file are these two Cyrillic letters in UTF-8.
    EXPECT_EQ(ini.ReadString(L"S", L"w", L""), L"\u041f\u0440");
    const struct
    {
        const wchar_t* key;
        int expected;
    } ints[] = {{L"n1", -12}, {L"n2", 5}, {L"n3", 0}, {L"n4", 9}, {L"n5", 2147483647}, {L"none", 9}};
    // The default of 9 stands in for a missing key and for an empty value, but text without digits
    // gives 0. A sign is accepted, parsing stops at the first other character, and 99999999999
    // clamps to the int maximum.
    for (const auto& c : ints)
        EXPECT_EQ(ini.ReadInt(L"S", c.key, 9), c.expected) << plat::WideToUtf8(c.key);
}

TEST_F(IniTest, WritesKeepOtherLinesAndComments)
{
    mDir.Write("game.ini",
               "; top comment\r\n[Game]\r\nLang=ru\r\n; about volume\r\nVolume=3\r\n\r\n[Sound]\r\nOn=1\r\n");
    Ini ini(L"GAME.ini");
    ASSERT_TRUE(ini.WriteString(L"game", L"VOLUME", L"5"));
    ASSERT_TRUE(ini.WriteString(L"Game", L"New", L"x"));
    ASSERT_TRUE(ini.WriteString(L"Video", L"Wide", L"1"));
    // The changed key keeps its spelling from the file. The new key goes after the section's last
    // filled line, before the blank one, and the new section goes to the end. Added lines take the
    // file's CR LF ends.
    EXPECT_EQ(mDir.Read("game.ini"),
              "; top comment\r\n[Game]\r\nLang=ru\r\n; about volume\r\nVolume=5\r\nNew=x\r\n"
              "\r\n[Sound]\r\nOn=1\r\n[Video]\r\nWide=1\r\n");
    EXPECT_EQ(ini.ReadInt(L"GAME", L"volume", 0), 5);
}

TEST_F(IniTest, WritesCreateTheFileAndCannotInjectLines)
{
    Ini ini(L"new.ini");
    ASSERT_TRUE(ini.WriteString(L"Game", L"Name", L"a\r\n[Evil]\nx=1"));
    // Each CR and each LF in the value becomes one blank, hence two before [Evil] and one after
    // it.
    EXPECT_EQ(mDir.Read("new.ini"), "[Game]\nName=a  [Evil] x=1\n");
    EXPECT_EQ(ini.ReadString(L"Evil", L"x", L"none"), L"none");
    EXPECT_FALSE(ini.WriteString(L"Game", L"", L"v"));
    // A file without a final line end keeps its last line whole.
    mDir.Write("tail.ini", "[A]\nk=1");
    Ini tail(L"tail.ini");
    ASSERT_TRUE(tail.WriteString(L"A", L"j", L"2"));
    // The old last line gets the line end it lacked, and the new last line goes without one, as
    // before.
    EXPECT_EQ(mDir.Read("tail.ini"), "[A]\nk=1\nj=2");
}

TEST_F(IniTest, SeveralValuesGoInOneRewriteAndAnUnchangedFileIsNotRewritten)
{
    mDir.Write("game.ini", "[Video]\nWidth=800\n");
    Ini ini(L"game.ini");
    // Width appears twice in different case; the later value wins, so 1280 is written and 1024 is
    // not.
    ASSERT_TRUE(ini.WriteStrings({{L"Video", L"Width", L"1024"},
                                  {L"Video", L"Height", L"768"},
                                  {L"Game", L"PlayerName", L"Ann"},
                                  {L"video", L"WIDTH", L"1280"}}));
    EXPECT_EQ(mDir.Read("game.ini"), "[Video]\nWidth=1280\nHeight=768\n[Game]\nPlayerName=Ann\n");
    // The same values again: the file (its inode, as a rewrite renames a new file over it) stays.
    struct stat before
    {
    };
    ASSERT_EQ(::stat((mDir.Path() / "game.ini").c_str(), &before), 0);
    ASSERT_TRUE(ini.WriteStrings({{L"Video", L"Height", L"768"}, {L"Game", L"PlayerName", L"Ann"}}));
    struct stat after
    {
    };
    ASSERT_EQ(::stat((mDir.Path() / "game.ini").c_str(), &after), 0);
    // A rewrite would put a new file in place, with an inode of its own.
    EXPECT_EQ(before.st_ino, after.st_ino);
    // An empty key is refused; the other values are still written.
    EXPECT_FALSE(ini.WriteStrings({{L"Game", L"", L"x"}, {L"Game", L"Lang", L"de"}}));
    EXPECT_EQ(ini.ReadString(L"Game", L"Lang", L""), L"de");
}
