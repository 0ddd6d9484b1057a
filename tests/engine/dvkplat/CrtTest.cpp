// The Windows C run-time generator and path splitter.
#include <plat/crt.h>

#include <gtest/gtest.h>

// Pins the crt functions to the results of the Windows C run-time: its random sequence for a given
// seed, its way of splitting paths and its number parsing. The generator keeps its seed between
// calls, so each test that draws numbers seeds it first.
TEST(Crt, RandAfterSeedOneGivesTheWindowsSequence)
{
    crt::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(crt::rand(), value);
}

TEST(Crt, RandStaysWithinRandMax)
{
    crt::srand(12345);
    for (int i = 0; i < 100000; ++i)
    {
        const int r = crt::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, crt::kRandMax);
    }
}

TEST(Crt, SplitPathKeepsTrailingSeparatorAndDot)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* dir;
        const wchar_t* name;
        const wchar_t* ext;
    };
    // In the last row the dot belongs to the folder: only a dot after the last separator starts an
    // extension.
    const Case cases[] = {
        {L"Data\\Level\\Back_001.xml", L"Data\\Level\\", L"Back_001", L".xml"},
        {L"Data/Textures/Logo/Logo001.jpg", L"Data/Textures/Logo/", L"Logo001", L".jpg"},
        {L"noext", L"", L"noext", L""},
        {L"a.b\\c", L"a.b\\", L"c", L""},
    };
    for (const auto& c : cases)
    {
        wchar_t drive[crt::kMaxPath], dir[crt::kMaxPath], name[crt::kMaxPath], ext[crt::kMaxPath];
        crt::SplitPath(c.path, drive, dir, name, ext);
        EXPECT_STREQ(drive, L"");
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

TEST(Crt, NumberConversionsInTheCLocale)
{
    EXPECT_DOUBLE_EQ(crt::wtof(L"0.75"), 0.75);
    EXPECT_DOUBLE_EQ(crt::wtof(L"abc"), 0.0);
    EXPECT_EQ(crt::wtoi(L"-12x"), -12);
    EXPECT_EQ(crt::wtoi(L""), 0);
    // Values outside the int range clamp to the nearest limit instead of wrapping: 3000000000
    // gives 2147483647.
    EXPECT_EQ(crt::wtoi(L"3000000000"), 2147483647);
    EXPECT_EQ(crt::wtoi(L"-99999999999999999999"), -2147483647 - 1);
}
