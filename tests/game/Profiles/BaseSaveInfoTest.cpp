// The save set: finding records by either name, per-property access, dropping empty records, file form.
#include "Profiles/BaseSaveInfo.h"

#include "ProfileBytes.h"
#include "Profiles/BinaryStream.h"

#include <gtest/gtest.h>

using namespace profbytes;

namespace
{

// Pushes records straight into the list, past Find, so a name may occur twice. Each record's
// integer is its index: 0, 1, 2.
SBaseSaveInfo SetOf(std::initializer_list<const wchar_t*> names)
{
    SBaseSaveInfo set;
    for (const wchar_t* name : names)
    {
        SObjectState state;
        state.mName = name;
        state.SetInt(static_cast<int32_t>(set.mRecords.size()));
        set.mRecords.push_back(state);
    }
    return set;
}

} // namespace

TEST(BaseSaveInfo, FindTakesTheFirstRecordMatchingEitherName)
{
    SBaseSaveInfo set = SetOf({L"a", L"b"});
    size_t index = 99;
    // The arguments are model name, object name, resulting index, and whether to create a missing
    // record. The search goes record by record, so the model name has no priority over the object
    // name.
    ASSERT_TRUE(set.Find(L"b", L"a", index, false));
    EXPECT_EQ(index, 0u); // a comes first in the list although b is the model name
    ASSERT_TRUE(set.Find(nullptr, L"b", index, false));
    EXPECT_EQ(index, 1u);
    // With creation off, a miss leaves the list at two records.
    EXPECT_FALSE(set.Find(L"c", nullptr, index, false));
    EXPECT_EQ(set.mRecords.size(), 2u);
}

TEST(BaseSaveInfo, FindCreatesUnderTheFirstNonEmptyName)
{
    struct Case
    {
        const wchar_t* model;
        const wchar_t* object;
        bool created;
        const wchar_t* name;
    };
    // The model name wins when both are usable; null and empty count alike as missing. With no
    // usable name Find fails even though creation is on, so no nameless record appears.
    const Case cases[] = {
        {L"", L"b", true, L"b"},    {nullptr, L"b", true, L"b"},        {L"m", L"b", true, L"m"},
        {L"", L"", false, nullptr}, {nullptr, nullptr, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SBaseSaveInfo set;
        size_t index = 0;
        EXPECT_EQ(set.Find(c.model, c.object, index, true), c.created);
        ASSERT_EQ(set.mRecords.size(), c.created ? 1u : 0u);
        if (c.created)
        {
            EXPECT_EQ(set.mRecords[0].mName, c.name);
        }
    }
}

TEST(BaseSaveInfo, UnsavedPropertyReadsTrueButLeavesOutputUntouched)
{
    SBaseSaveInfo set;
    ASSERT_TRUE(set.SetVisible(L"door", nullptr, 0));
    int32_t kind = 42;
    EXPECT_TRUE(set.GetKind(L"door", nullptr, &kind)); // the record exists
    EXPECT_EQ(kind, 42);                               // but the kind was never saved
    int32_t visible = 42;
    // A record has a single name, so one saved through the model argument is also found through
    // the object argument.
    EXPECT_TRUE(set.GetVisible(nullptr, L"door", &visible));
    EXPECT_EQ(visible, 0);
    EXPECT_FALSE(set.GetVisible(L"window", nullptr, &visible));
    EXPECT_FALSE(set.SetVisible(L"", nullptr, 1));
    EXPECT_EQ(set.mRecords.size(), 1u);
}

TEST(BaseSaveInfo, ClearingTheLastPropertyErasesTheRecord)
{
    SBaseSaveInfo set;
    set.SetPosition(L"box", nullptr, {1, 2, 3});
    set.SetTopRender(L"box", nullptr, 1);
    // The top-render value is still saved, so the record must outlive this call; clearing that
    // last property is what erases it.
    set.ClearPosition(L"box", nullptr);
    EXPECT_TRUE(set.Exists(L"box", nullptr));
    set.ClearTopRender(L"box", nullptr);
    EXPECT_FALSE(set.Exists(L"box", nullptr));
    EXPECT_TRUE(set.mRecords.empty());
    set.ClearKind(L"box", nullptr); // nothing to clear, nothing created
    EXPECT_TRUE(set.mRecords.empty());
}

TEST(BaseSaveInfo, RemoveKeepsTheOrderOfTheOthers)
{
    SBaseSaveInfo set = SetOf({L"a", L"b", L"c"});
    EXPECT_TRUE(set.Remove(L"b", nullptr));
    EXPECT_FALSE(set.Remove(L"b", nullptr));
    ASSERT_EQ(set.mRecords.size(), 2u);
    EXPECT_EQ(set.mRecords[0].mName, L"a");
    EXPECT_EQ(set.mRecords[1].mName, L"c");
}

TEST(BaseSaveInfo, SetStateAppendsThenReplaces)
{
    SBaseSaveInfo set;
    SObjectState state;
    state.mName = L"lamp";
    state.SetInt(1);
    // The result tells whether a record of that name already existed: false after appending, true
    // after replacing.
    EXPECT_FALSE(set.SetState(state));
    state.SetInt(2);
    EXPECT_TRUE(set.SetState(state));
    ASSERT_EQ(set.mRecords.size(), 1u);

    // GetState takes the name from the record passed in and fills in the saved values there.
    SObjectState query;
    query.mName = L"lamp";
    ASSERT_TRUE(set.GetState(query));
    EXPECT_EQ(query.mInt, 2);
    query.mName = L"Lamp"; // names are case-sensitive
    EXPECT_FALSE(set.GetState(query));
}

TEST(BaseSaveInfo, EmptySetIsAZeroCount)
{
    SBaseSaveInfo set;
    std::string bytes;
    BinaryWriter out(bytes);
    ASSERT_TRUE(set.Write(out));
    EXPECT_EQ(bytes, I32(0));
    // Starts with a record, so an empty result proves that Read drops the old content instead of
    // adding to it.
    SBaseSaveInfo back = SetOf({L"old"});
    BinaryReader in(bytes);
    EXPECT_TRUE(back.Read(in));
    EXPECT_TRUE(back.mRecords.empty());
}

TEST(BaseSaveInfo, ReadKeepsWholeRecordsBeforeAShortOne)
{
    SBaseSaveInfo set = SetOf({L"a", L"a", L"b"});
    // The Clear methods erase a record whose last property goes, but Read applies no such rule: an
    // empty mask and the repeated name "a" both survive.
    set.mRecords[2].mMask = 0; // kept as it is in the file
    std::string bytes;
    BinaryWriter out(bytes);
    ASSERT_TRUE(set.Write(out));

    SBaseSaveInfo back;
    BinaryReader whole(bytes);
    ASSERT_TRUE(back.Read(whole));
    ASSERT_EQ(back.mRecords.size(), 3u);
    EXPECT_EQ(back.mRecords[1].mName, L"a");
    EXPECT_EQ(back.mRecords[2].mMask, 0u);

    // The full form is 4 + 3 * 128 = 388 bytes; cutting one record leaves 260. Read reports
    // failure yet keeps the two whole records, so a caller must check the result and not the list.
    BinaryReader cut(std::string_view(bytes).substr(0, bytes.size() - 128)); // count 3, two records
    EXPECT_FALSE(back.Read(cut));
    EXPECT_EQ(back.mRecords.size(), 2u);

    // The count promises 2147483647 records but the data holds three. Read stops where the data
    // ends, returns false and keeps those three.
    const std::string absurd = I32(0x7FFFFFFF) + bytes.substr(4);
    BinaryReader hostile(absurd);
    EXPECT_FALSE(back.Read(hostile));
    EXPECT_EQ(back.mRecords.size(), 3u);
}
