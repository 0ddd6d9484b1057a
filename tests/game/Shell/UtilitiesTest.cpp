// Shared helpers: the random range and the path splitters.
#include "Utilities.h"

#include <plat/crt.h>

#include <gtest/gtest.h>

namespace
{

// lo and hi start at the opposite ends, so the exact comparisons pass only if both 0 and 1 are
// really drawn and nothing falls outside. The fixed seed repeats the same draws.
TEST(RandomFloatTest, StaysWithinZeroAndOneInclusive)
{
    crt::srand(1);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200000; ++i)
    {
        const float v = RandomFloat();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 1.0f);
}

// The folder keeps its last separator and the extension its dot, so joining the three parts gives
// the path back.
TEST(SplitPathTest, SceneFileInTheLevelFolder)
{
    std::wstring dir, fname, ext;
    SplitPath(L"Data\\Level\\Back_001.xml", nullptr, &dir, &fname, &ext);
    EXPECT_EQ(dir, L"Data\\Level\\");
    EXPECT_EQ(fname, L"Back_001");
    EXPECT_EQ(ext, L".xml");
}

TEST(SplitDirAndFileTest, FolderKeepsItsSeparator)
{
    std::wstring dir, file;
    SplitDirAndFile(L"/opt/game/adventure", dir, file);
    EXPECT_EQ(dir, L"/opt/game/");
    EXPECT_EQ(file, L"adventure");
    // Reuses dir, so the old folder must be overwritten with an empty one.
    SplitDirAndFile(L"adventure.bin", dir, file);
    EXPECT_EQ(dir, L"");
    EXPECT_EQ(file, L"adventure.bin");
}

// The fill runs from 1 to 16, so every zero afterwards was written by Mat4Zero.
TEST(MatrixTest, ZeroAndIdentity)
{
    dvkmath::Mat4f m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m.m[i][j] = float(1 + 4 * i + j);
    Mat4Zero(m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m.m[i][j], 0.0f) << i << ", " << j;
    m.m[2][1] = 5.0f;
    Mat4Identity(m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m.m[i][j], i == j ? 1.0f : 0.0f);
}

} // namespace
