// The scene save record: region forms create their region, level forms never touch regions, file form.
#include "Profiles/BackSaveInfo.h"

#include "ProfileBytes.h"
#include "Profiles/BinaryStream.h"

#include <gtest/gtest.h>

using namespace profbytes;

// A failed region read still has a side effect: the output stays 5, but "reg1" now exists without
// records, so the query changes what Write produces.
TEST(BackSaveInfo, RegionReadCreatesAnEmptyRegionEntry)
{
    SBackSaveInfo back;
    int32_t visible = 5;
    EXPECT_FALSE(back.GetRegionVisible(L"reg1", L"door", nullptr, &visible));
    EXPECT_EQ(visible, 5);
    ASSERT_EQ(back.mRegions.count(L"reg1"), 1u);
    EXPECT_TRUE(back.mRegions.at(L"reg1").mRecords.empty());

    std::string bytes;
    BinaryWriter out(bytes);
    ASSERT_TRUE(back.Write(out));
    // Own record count, region count, 30-unit name, then that region's record count: 4 + 4 + 60 +
    // 4 = 72 bytes.
    EXPECT_EQ(bytes, I32(0) + I32(1) + Text("reg1", 30) + I32(0));
}

TEST(BackSaveInfo, LevelFormsNeverTouchRegions)
{
    SBackSaveInfo back;
    // The same object name holds 7 in region "r" and 3 in the level's own set, so a form that
    // reached into the wrong set would show in the values below.
    back.SetRegionInt(L"r", L"key", nullptr, 7);
    EXPECT_TRUE(back.SetInt(L"key", nullptr, 3));
    int32_t value = 0;
    EXPECT_TRUE(back.GetInt(L"key", nullptr, &value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(back.GetRegionInt(L"r", L"key", nullptr, &value));
    EXPECT_EQ(value, 7);
    back.ClearInt(L"key", nullptr);
    EXPECT_FALSE(back.Exists(L"key", nullptr));
    EXPECT_TRUE(back.ExistsInRegion(L"r", L"key", nullptr));
    EXPECT_EQ(back.mRegions.size(), 1u);
    // Unlike a failed region read, a failed Remove on the level adds no region.
    EXPECT_FALSE(back.Remove(L"other", nullptr));
    EXPECT_EQ(back.mRegions.size(), 1u);
}

TEST(BackSaveInfo, NoRegionsWritesTheOwnSetAndAZeroCount)
{
    SBackSaveInfo back;
    back.SetVisible(L"a", nullptr, 1);
    std::string bytes;
    BinaryWriter out(bytes);
    ASSERT_TRUE(back.Write(out));
    // Own count 4, one record of 128, region count 4. The region count is written even when zero,
    // here at offset 132.
    ASSERT_EQ(bytes.size(), 4u + 128u + 4u);
    EXPECT_EQ(At(bytes, 0), 1);
    EXPECT_EQ(At(bytes, 132), 0);
}

TEST(BackSaveInfo, RegionsAreWrittenInCodeUnitOrder)
{
    SBackSaveInfo back;
    for (const wchar_t* region : {L"b", L"A", L"a"})
        back.SetRegionVisible(region, L"x", nullptr, 1);
    std::string bytes;
    BinaryWriter out(bytes);
    ASSERT_TRUE(back.Write(out));
    // With one record, a region takes 60 + 4 + 128 = 192 bytes. After the two leading counts the
    // names start at offsets 8, 200 and 392, in the order A (65), a (97), b (98).
    const size_t entry = 60 + 4 + 128;
    EXPECT_EQ(bytes.substr(8, 60), Text("A", 30));
    EXPECT_EQ(bytes.substr(8 + entry, 60), Text("a", 30));
    EXPECT_EQ(bytes.substr(8 + 2 * entry, 60), Text("b", 30));
}

TEST(BackSaveInfo, RegionNamedTwiceKeepsTheFirstSet)
{
    SObjectState first;
    first.mName = L"one";
    SObjectState second;
    second.mName = L"two";
    std::string firstRecord, secondRecord;
    BinaryWriter w1(firstRecord), w2(secondRecord);
    ASSERT_TRUE(first.Write(w1));
    ASSERT_TRUE(second.Write(w2));
    // Both entries are complete, so Read succeeds, but record "two" is neither merged into the
    // first set nor put in its place.
    const std::string bytes =
        I32(0) + I32(2) + Text("r", 30) + I32(1) + firstRecord + Text("r", 30) + I32(1) + secondRecord;
    SBackSaveInfo back;
    BinaryReader in(bytes);
    ASSERT_TRUE(back.Read(in));
    ASSERT_EQ(back.mRegions.size(), 1u);
    EXPECT_EQ(back.mRegions.at(L"r").mRecords.at(0).mName, L"one");
}

TEST(BackSaveInfo, LongRegionNameIsCutToFitItsTerminator)
{
    SBackSaveInfo back;
    const std::wstring longName(40, L'r');
    back.SetRegionVisible(longName.c_str(), L"x", nullptr, 1);
    std::string bytes;
    BinaryWriter out(bytes);
    ASSERT_TRUE(back.Write(out));
    SBackSaveInfo read;
    BinaryReader in(bytes);
    ASSERT_TRUE(read.Read(in));
    // The name field has 30 units and the last is kept for the terminator, so 40 letters come back
    // as 29.
    EXPECT_EQ(read.mRegions.count(std::wstring(29, L'r')), 1u);
}

// A full 30-unit region name has no terminator; it reads as the writer would cut it, so two names
// differing only in the last unit are one region, and a second write and read changes nothing.
TEST(BackSaveInfo, FullRegionNamesReadAsTheWriterCutsThem)
{
    // The 30th unit, "a" or "b", is the sole difference between the names; dropping it makes the
    // second a repeat of the first.
    const std::string name29(29, 'r');
    const std::string bytes = I32(0) + I32(2) + Text((name29 + "a").c_str(), 30) + I32(0) +
                              Text((name29 + "b").c_str(), 30) + I32(0);
    SBackSaveInfo back;
    BinaryReader in(bytes);
    ASSERT_TRUE(back.Read(in));
    ASSERT_EQ(back.mRegions.size(), 1u);
    EXPECT_EQ(back.mRegions.count(std::wstring(29, L'r')), 1u);

    std::string first;
    BinaryWriter w1(first);
    ASSERT_TRUE(back.Write(w1));
    SBackSaveInfo again;
    BinaryReader in2(first);
    ASSERT_TRUE(again.Read(in2));
    std::string second;
    BinaryWriter w2(second);
    ASSERT_TRUE(again.Write(w2));
    EXPECT_EQ(first, second);
}
