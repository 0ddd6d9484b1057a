// Wide strings: codecs, fixed UTF-16 fields, ASCII folding and the Windows-style formatter.
#include <plat/wstr.h>

#include <gtest/gtest.h>

using namespace plat;

TEST(Wstr, Utf8RoundTripKeepsCyrillicAndNonBmp)
{
    const std::wstring text = L"Привет \U0001F600 ok";
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    // With a 32-bit wchar_t the emoji is one element of the string but a surrogate pair in UTF-16,
    // so 11 characters measure 12 units.
    EXPECT_EQ(Utf16Length(text), text.size() + 1);
}

TEST(Wstr, InvalidUtf8BecomesReplacementCharacter)
{
    // The literal is split because a hex escape swallows the hex digits that follow it, and "b" is
    // one.
    EXPECT_EQ(Utf8ToWide("a\xFF"
                         "b"),
              L"a\uFFFDb");
    // These are the first two bytes of a three-byte sequence; the cut sequence gives one
    // replacement character, not one per byte.
    EXPECT_EQ(Utf8ToWide("\xE2\x82"), L"\uFFFD");
}

TEST(Wstr, Utf16FieldOfExactlyNUnitsHasNoTerminatorAndReadsBackWhole)
{
    std::string bytes;
    AppendUtf16Field(bytes, L"abc", 3);
    // The explicit length keeps the embedded zero bytes, at which a plain literal would end.
    ASSERT_EQ(bytes, std::string("a\0b\0c\0", 6));
    EXPECT_EQ(DecodeUtf16Field(bytes.data(), 3), L"abc");
}

TEST(Wstr, Utf16FieldCutsLongerTextAndPadsShorterText)
{
    std::string longer;
    AppendUtf16Field(longer, L"abcd", 3);
    EXPECT_EQ(DecodeUtf16Field(longer.data(), 3), L"abc");

    std::string shorter;
    AppendUtf16Field(shorter, L"a", 3);
    EXPECT_EQ(shorter, std::string("a\0\0\0\0\0", 6));
    EXPECT_EQ(DecodeUtf16Field(shorter.data(), 3), L"a");
}

TEST(Wstr, Utf16FieldNeverSplitsASurrogatePair)
{
    std::string bytes;
    // "a" and "b" leave one unit free and the emoji needs two, so it is dropped whole.
    AppendUtf16Field(bytes, L"ab\U0001F600", 3);
    EXPECT_EQ(DecodeUtf16Field(bytes.data(), 3), L"ab");
    std::string fits;
    AppendUtf16Field(fits, L"a\U0001F600", 3);
    EXPECT_EQ(DecodeUtf16Field(fits.data(), 3), L"a\U0001F600");
}

TEST(Wstr, Utf16OrderDiffersFromCodePointOrderOnlyAboveTheBmp)
{
    // U+10000 is stored as D800 DC00, and D800 sorts before E000; by code point 0x10000 comes
    // after 0xE000.
    EXPECT_TRUE(Utf16Less(L"\U00010000", L"\uE000"));
    EXPECT_FALSE(std::wstring(L"\U00010000") < std::wstring(L"\uE000"));
    EXPECT_TRUE(Utf16Less(L"a", L"b"));
}

TEST(Wstr, AsciiFoldingTouchesOnlyLatinLetters)
{
    EXPECT_TRUE(IEqualsAscii(std::wstring_view(L"RenderSetings"), std::wstring_view(L"RENDERSETINGS")));
    EXPECT_FALSE(IEqualsAscii(std::wstring_view(L"Ёж"), std::wstring_view(L"ёж")));
    EXPECT_EQ(ICompareAscii(L"abc", L"ABD"), -1);
    EXPECT_TRUE(IStartsWithAscii(L"MC_Door", L"mc_"));
}

TEST(Wstr, FormatterTakesWideStringsForPercentS)
{
    const std::wstring name = L"Огонь";
    EXPECT_EQ(WFormat(L"Load object fire name = %s", name.c_str()), L"Load object fire name = Огонь");
    EXPECT_EQ(WFormat(L"%S and %hs", "narrow", "too"), L"narrow and too");
    EXPECT_EQ(WFormat(L"[%5s|%-3s]", L"ab", L"c"), L"[   ab|c  ]");
}

TEST(Wstr, FormatterNumbers)
{
    EXPECT_EQ(WFormat(L"%d %i %.2d %u %x", -5, 7, 3, 4000000000u, 255), L"-5 7 03 4000000000 ff");
    // The double nearest to 1.005 lies just below it, hence 1.00 and not 1.01.
    EXPECT_EQ(WFormat(L"%f %.2f %%", 0.75, 1.005), L"0.750000 1.00 %");
    EXPECT_EQ(WFormat(L"%c%c", L'Ж', L'!'), L"Ж!");
    EXPECT_EQ(WFormat(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
}
