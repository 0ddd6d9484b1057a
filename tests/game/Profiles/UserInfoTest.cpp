// The profile record and its file: defaults, reset, list operations and the exact byte layout.
#include "Profiles/UserInfo.h"

#include "ProfileBytes.h"
#include "ProfileFixture.h"
#include "Profiles/BinaryStream.h"

#include <dvkcore/DebugLog.h>

#include <gtest/gtest.h>

#include <limits>

using namespace profbytes;

namespace
{

// Exercises the profile record in memory and then its file form: a fixed part of 300 bytes, the
// episode state and five counted lists. The file tests turn a profile into bytes, change or cut
// them at known offsets, and read them into a second profile. An unnamed profile writes no bytes,
// so the profiles used for this have a name. Two kinds of state outlive a test: the log reports,
// which are cleared before they are counted, and the current user, which is put back at the end.
std::string Bytes(const SUserInfo& user)
{
    std::string bytes;
    EXPECT_TRUE(user.Write(bytes));
    return bytes;
}

// Reset keeps the name and clears the episode state, whose mEnd is then 1 and not the 0 of a
// freshly constructed record.
SUserInfo NewProfile(const wchar_t* name)
{
    SUserInfo user;
    user.mName = name;
    user.Reset();
    return user;
}

// Byte offsets of the variable part of a profile whose episode state is empty (232 bytes).
constexpr size_t kEpisodEnd = 300 + 232;

} // namespace

TEST(UserInfo, DefaultsAndReset)
{
    const SUserInfo fresh;
    EXPECT_TRUE(fresh.mName.empty());
    EXPECT_EQ(fresh.mSoundVolume, 0.5f);
    EXPECT_EQ(fresh.mEffectVolume, 0.5f);
    EXPECT_EQ(fresh.mMusicVolume, 0.5f);
    EXPECT_EQ(fresh.mTips, 1);
    EXPECT_EQ(fresh.mWindowsCursor, 0);
    EXPECT_EQ(fresh.mWidth + fresh.mHeight + fresh.mWide + fresh.mFullScreen, 0);
    EXPECT_EQ(fresh.mEpisodState.mEnd, 0);

    // Starts from a filled profile so that the reset has something to remove. The name and the
    // four screen settings survive; progress, lists and volumes return to their defaults.
    SUserInfo user = proffixture::FullProfile();
    user.Reset();
    EXPECT_EQ(user.mName, L"Alice");
    EXPECT_EQ(user.mWidth, 1024);
    EXPECT_EQ(user.mHeight, 768);
    EXPECT_EQ(user.mWide, 1);
    EXPECT_EQ(user.mFullScreen, 1);
    EXPECT_TRUE(user.mStepName.empty());
    EXPECT_TRUE(user.mEpisodName.empty());
    EXPECT_TRUE(user.mBackSaves.empty());
    EXPECT_TRUE(user.mItems.empty());
    EXPECT_TRUE(user.mSeenRoliki.empty());
    EXPECT_TRUE(user.mBookTabs.empty());
    EXPECT_TRUE(user.mCounters.empty());
    EXPECT_EQ(user.mTips, 1);
    EXPECT_EQ(user.mWindowsCursor, 0);
    EXPECT_EQ(user.mSoundVolume, 0.5f);
    EXPECT_EQ(user.mEpisodState.mEnd, 1); // as Clear leaves it
    // The episode state keeps its own name, though the profile's mEpisodName is emptied.
    EXPECT_EQ(user.mEpisodState.mName, L"episod_02");
    EXPECT_TRUE(user.mEpisodState.mBacks.empty());
}

TEST(UserInfo, CopiesAreDeep)
{
    const SUserInfo original = proffixture::FullProfile();
    SUserInfo copy = original;
    // The copy is changed at three depths: a saved object, an action in the episode state and a
    // top-level list. The original must keep 0, 2 and two items.
    copy.mBackSaves[L"Back_004"].SetVisible(L"door", nullptr, 1);
    copy.mEpisodState.mActions.mActions.at(L"a_init").Ref = 9;
    copy.mItems.clear();
    int32_t visible = -1;
    EXPECT_TRUE(
        const_cast<SUserInfo&>(original).mBackSaves[L"Back_004"].GetVisible(L"door", nullptr, &visible));
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(original.mEpisodState.mActions.mActions.at(L"a_init").Ref, 2);
    EXPECT_EQ(original.mItems.size(), 2u);
}

TEST(UserInfo, Inventory)
{
    SUserInfo user;
    // An absent item is added, a present one gets its count overwritten: 2 and then 5 leaves one
    // entry with 5, not 7.
    EXPECT_EQ(user.SetItemCount(L"knife", 2), 1);
    EXPECT_EQ(user.SetItemCount(L"knife", 5), 1);
    ASSERT_EQ(user.mItems.size(), 1u);
    EXPECT_EQ(user.mItems[0].mCount, 5);
    // A count of 0 keeps the entry, and HasItem goes by the entry, so the item still counts as
    // owned.
    EXPECT_EQ(user.SetItemCount(L"knife", 0), 1);
    EXPECT_EQ(user.HasItem(L"knife"), 1);
    EXPECT_EQ(user.HasItem(L"Knife"), 0);
    // UpdateItemCount changes items that are there but adds none; 0 says the name was not found.
    EXPECT_EQ(user.UpdateItemCount(L"rope", 3), 0);
    EXPECT_EQ(user.mItems.size(), 1u);

    // Two of the three A entries are neighbours, so a loop that skips the element after an erased
    // one would leave one behind. The result is 1 although three entries go.
    user.mItems = {{L"A", 1}, {L"B", 1}, {L"A", 2}, {L"A", 3}, {L"C", 1}};
    EXPECT_EQ(user.RemoveItem(L"A"), 1);
    ASSERT_EQ(user.mItems.size(), 2u);
    EXPECT_EQ(user.mItems[0].mName, L"B");
    EXPECT_EQ(user.mItems[1].mName, L"C");
    EXPECT_EQ(user.RemoveItem(L"A"), 0);
}

TEST(UserInfo, SeenCutScenesAndTabs)
{
    SUserInfo user;
    user.AddSeenRolik(L"r1");
    user.AddSeenRolik(L"r1");
    user.AddSeenRolik(L"R1");
    EXPECT_EQ(user.mSeenRoliki, (std::vector<std::wstring>{L"r1", L"R1"}));
    // The repeat is put in directly, since the add method drops it. Removal takes the first match
    // and leaves the second.
    user.mSeenRoliki = {L"a", L"b", L"a"};
    user.RemoveSeenRolik(L"a");
    EXPECT_EQ(user.mSeenRoliki, (std::vector<std::wstring>{L"b", L"a"}));
    user.AddBookTab(L"t");
    user.AddBookTab(L"t");
    user.RemoveBookTab(L"x");
    EXPECT_EQ(user.mBookTabs, (std::vector<std::wstring>{L"t"}));
    user.RemoveBookTab(L"t");
    EXPECT_TRUE(user.mBookTabs.empty());
}

TEST(UserInfo, FixedPartLayout)
{
    SUserInfo user = NewProfile(L"Bob");
    user.mStepName = L"s1";
    user.mEpisodName = L"e1";
    user.mTips = 0;
    user.mWindowsCursor = 1;
    user.mSoundVolume = 0.25f;
    user.mEffectVolume = 0.5f;
    user.mMusicVolume = 0.75f;
    user.mWidth = 1280;
    user.mHeight = 720;
    user.mWide = 1;
    user.mFullScreen = 0;
    const std::string bytes = Bytes(user);
    // The version and the three texts take 4 + 60 + 100 + 100 = 264 bytes. Tips and cursor follow
    // at 264 and 268, the volumes at 272, 276 and 280, and the four screen values from 284 up to
    // 300.
    const std::string expected = I32(5) + Text("Bob", 30) + Text("s1", 50) + Text("e1", 50) + I32(0) +
                                 I32(1) + F32(0.25f) + F32(0.5f) + F32(0.75f) + I32(1280) + I32(720) +
                                 I32(1) + I32(0);
    ASSERT_EQ(expected.size(), 300u);
    // Checks the byte order without the helper: version 5 comes lowest byte first. The length 4 is
    // given because the literal contains zeros.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x05\0\0\0", 4));
    EXPECT_EQ(bytes.substr(0, 300), expected);
}

TEST(UserInfo, NewProfileEndsWithFiveZeroCountsAfterTheEpisodeState)
{
    const SUserInfo user = NewProfile(L"Bob");
    const std::string bytes = Bytes(user);
    // Twenty bytes are five counts of four bytes each, the level saves first and the counters
    // last.
    ASSERT_EQ(bytes.size(), kEpisodEnd + 20);
    SEpisodState cleared;
    cleared.Clear();
    std::string episod;
    BinaryWriter out(episod);
    ASSERT_TRUE(cleared.Write(out));
    EXPECT_EQ(bytes.substr(300, 232), episod);
    EXPECT_EQ(bytes.substr(kEpisodEnd), std::string(20, '\0'));
}

TEST(UserInfo, UnnamedProfileWritesNothing)
{
    SUserInfo user = proffixture::FullProfile();
    user.mName.clear();
    std::string bytes;
    // An empty name is not reported as an error, so a caller has to look at the bytes to learn
    // that nothing was written.
    EXPECT_TRUE(user.Write(bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(UserInfo, TextFieldsCutAtTheirWidth)
{
    struct Case
    {
        size_t length;
        size_t expected;
    };
    // The profile, step and item names are 30, 50 and 40 units wide, so adding 20 and 10 puts all
    // three at the same distance from their limit. Length 31 gives a step name of 51 and an item
    // name of 41, each one unit too long.
    for (const Case c : {Case{29, 29}, Case{30, 30}, Case{31, 30}, Case{60, 30}})
    {
        SCOPED_TRACE(c.length);
        SUserInfo user = NewProfile(std::wstring(c.length, L'n').c_str());
        user.mStepName = std::wstring(c.length + 20, L's');
        user.SetItemCount(std::wstring(c.length + 10, L'i').c_str(), 1);
        const std::string bytes = Bytes(user);
        // The rest of the 60-byte name field must be zero. With 29 units that is the two bytes
        // from offset 62; with 30 nothing is left, so a full field has no terminator, in contrast
        // to the name of an object record.
        EXPECT_EQ(bytes.substr(4 + 2 * c.expected, 60 - 2 * c.expected),
                  std::string(60 - 2 * c.expected, '\0'));
        SUserInfo back;
        ASSERT_TRUE(back.Read(bytes));
        EXPECT_EQ(back.mName, std::wstring(c.expected, L'n'));
        EXPECT_EQ(back.mStepName, std::wstring(c.expected + 20, L's'));
        EXPECT_EQ(back.mItems.at(0).mName, std::wstring(c.expected + 10, L'i'));
    }
}

TEST(UserInfo, FullRoundTripIsByteExact)
{
    const SUserInfo user = proffixture::FullProfile();
    const std::string bytes = Bytes(user);
    SUserInfo back;
    ASSERT_TRUE(back.Read(bytes));
    // Equal bytes prove that nothing was lost, but a mistake made alike in Write and Read could
    // hide here. The member checks below show that the values also landed in the right places.
    EXPECT_EQ(Bytes(back), bytes);

    EXPECT_EQ(back.mName, L"Alice");
    EXPECT_EQ(back.mMusicVolume, 1.0f);
    EXPECT_EQ(back.mEpisodState.mBackName, L"Back_004");
    EXPECT_EQ(back.mEpisodState.mHintTime, 17.5f);
    EXPECT_EQ(back.mEpisodState.mBacks.at(L"Back_004").mBeg, -1);
    EXPECT_EQ(back.mEpisodState.mSimpleTasks.count(L"push"), 1u);
    EXPECT_EQ(back.mEpisodState.mComplexTasks.at(L"find").at(0).mPieces, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(
        back.mEpisodState.mActions.mBacks.at(L"Back_004").mRegions.at(L"Back_004_reg_01").at(L"mc_box").Ref,
        4);
    SBackSaveInfo& save = back.mBackSaves.at(L"Back_004");
    int32_t value = 0;
    EXPECT_TRUE(save.GetKind(L"door", nullptr, &value));
    EXPECT_EQ(value, 3);
    dvkmath::Vec3f position;
    // The object was saved with box as its first name; asked for through the second argument
    // alone, it is still found.
    EXPECT_TRUE(save.GetPosition(nullptr, L"box", &position));
    EXPECT_EQ(position, dvkmath::Vec3f(1.5f, -2.0f, 30.0f));
    EXPECT_TRUE(save.GetRegionPickable(L"Back_004_reg_01", L"lever", nullptr, &value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(save.mRegions.size(), 2u);
    EXPECT_TRUE(back.mBackSaves.at(L"Back_001").mRegions.empty());
    EXPECT_EQ(back.mItems.at(1).mName, L"coins");
    EXPECT_EQ(back.mItems.at(1).mCount, 3);
    EXPECT_EQ(back.mSeenRoliki, user.mSeenRoliki);
    EXPECT_EQ(back.mBookTabs, user.mBookTabs);
    EXPECT_EQ(back.mCounters, user.mCounters);
}

TEST(UserInfo, FileFormsWriteAndReadThroughStdio)
{
    const SUserInfo user = proffixture::FullProfile();
    // tmpfile gives a stream whose file vanishes when closed, so there is no path to clean up.
    // Without the rewind the read would start behind the written data.
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(user.Write(file));
    std::rewind(file);
    SUserInfo back;
    EXPECT_TRUE(back.Read(file));
    std::fclose(file);
    EXPECT_EQ(Bytes(back), Bytes(user));
}

TEST(UserInfo, DamagedFilesFail)
{
    const std::string full = Bytes(proffixture::FullProfile());
    // Tries each proper prefix, from no bytes to one byte short, so no list may end quietly where
    // the data does.
    for (size_t length = 0; length < full.size(); ++length)
    {
        SUserInfo user;
        EXPECT_FALSE(user.Read(std::string_view(full).substr(0, length))) << "cut at " << length;
    }

    std::string wrongVersion = full;
    // Version 5 alone is read: its neighbours, zero and a negative number are refused.
    for (int32_t version : {4, 6, 0, -5})
    {
        wrongVersion.replace(0, 4, I32(version));
        SUserInfo user;
        EXPECT_FALSE(user.Read(wrongVersion)) << version;
    }

    SUserInfo extra;
    // Bytes behind the last list are ignored, and writing the profile again drops them.
    EXPECT_TRUE(extra.Read(full + std::string(37, '\x7F')));
    EXPECT_EQ(Bytes(extra), full);
}

// A damaged or edited file's volumes are put into 0..1 when read, with a warning, and written back so.
TEST(UserInfo, VolumesOutOfRangeAreClampedOnReadWithAWarning)
{
    const std::string full = Bytes(proffixture::FullProfile());
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with both ends of the range, so a plain clamp could let it through; it
    // becomes the default 0.5, whatever its sign bit. The other values go to the nearer end.
    const struct
    {
        float stored, read;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0.5f},
                 {-std::numeric_limits<float>::quiet_NaN(), 0.5f},
                 {inf, 1.0f},
                 {-inf, 0.0f},
                 {3e38f, 1.0f},
                 {-0.25f, 0.0f},
                 {1.5f, 1.0f}};
    const size_t offsets[] = {272, 276, 280}; // sound, effect, music
    for (size_t field = 0; field < 3; ++field)
        for (const auto& c : cases)
        {
            std::string bytes = full;
            bytes.replace(offsets[field], 4, F32(c.stored));
            // Emptied in each round, so the count below sees the reports of this read alone.
            dvkcore::ClearLogReports();
            SUserInfo user;
            ASSERT_TRUE(user.Read(bytes));
            const float volumes[] = {user.mSoundVolume, user.mEffectVolume, user.mMusicVolume};
            const float fixture[] = {0.25f, 0.75f, 1.0f};
            // The damaged field has its corrected value and the other two keep the fixture's, so
            // one bad volume does not reset its neighbours.
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(volumes[i], i == field ? c.read : fixture[i]) << field << " " << c.stored;
            const auto reports = dvkcore::GetLogReports();
            ASSERT_EQ(reports.size(), 1u) << field << " " << c.stored;
            EXPECT_EQ(reports[0].level, dvkcore::ELogLevel::Warning);
            EXPECT_NE(reports[0].message.find(L"Alice"), std::wstring::npos) << reports[0].message;
            EXPECT_EQ(Bytes(user).substr(offsets[field], 4), F32(c.read));
        }

    dvkcore::ClearLogReports();
    SUserInfo edges;
    std::string bytes = full;
    bytes.replace(272, 4, F32(0.0f));
    bytes.replace(276, 4, F32(1.0f));
    ASSERT_TRUE(edges.Read(bytes));
    EXPECT_EQ(edges.mSoundVolume, 0.0f);
    EXPECT_EQ(edges.mEffectVolume, 1.0f);
    EXPECT_TRUE(dvkcore::GetLogReports().empty()); // the ends of the range are volumes like any other
}

TEST(UserInfo, AbsurdCountsFail)
{
    // A new profile: the five counts of the lists follow the episode state, whose own counts sit at
    // offsets 512 (levels), 516 (simple groups), 520 (complex groups), 524 (actions), 528 (action levels).
    const std::string base = Bytes(NewProfile(L"Bob"));
    // Each offset is one count of the empty profile. At most 36 bytes follow a changed count, so
    // even 1 promises an entry that the file cannot supply.
    const size_t offsets[] = {512,
                              516,
                              520,
                              524,
                              528,
                              kEpisodEnd,
                              kEpisodEnd + 4,
                              kEpisodEnd + 8,
                              kEpisodEnd + 12,
                              kEpisodEnd + 16};
    for (size_t offset : offsets)
        for (int32_t count : {0x7FFFFFFF, 0x10000000, 1})
        {
            std::string bytes = base;
            bytes.replace(offset, 4, I32(count));
            SUserInfo user; // nothing is reserved for the count: no huge allocation under ASan
            EXPECT_FALSE(user.Read(bytes)) << offset << " " << count;
        }
}

TEST(UserInfo, RepeatedKeysKeepTheFirst)
{
    const SUserInfo user = NewProfile(L"Bob");
    const std::string head = Bytes(user).substr(0, kEpisodEnd);
    const std::string emptySave = I32(0) + I32(0);
    // One save with one region, made by the real writer. It is used under both L1 and L2, so that
    // a region name shared by two levels is not taken for a repeat.
    const std::string oneRegion = []
    {
        SBackSaveInfo save;
        save.SetRegionVisible(L"shared", L"x", nullptr, 1);
        std::string bytes;
        BinaryWriter out(bytes);
        save.Write(out);
        return bytes;
    }();
    // L1 comes twice, first with a region and then empty; if the later one won, its region count
    // would be 0. The second L1 must still be read in full, or L2 behind it would be misread.
    // Counter c comes as 1 and then as 2.
    const std::string bytes = head + I32(3) + Text("L1", 30) + oneRegion + Text("L1", 30) + emptySave +
                              Text("L2", 30) + oneRegion + I32(0) + I32(0) + I32(0) + I32(2) + Text("c", 30) +
                              I32(1) + Text("c", 30) + I32(2);
    SUserInfo back;
    ASSERT_TRUE(back.Read(bytes));
    ASSERT_EQ(back.mBackSaves.size(), 2u);
    EXPECT_EQ(back.mBackSaves.at(L"L1").mRegions.size(), 1u);
    EXPECT_EQ(back.mBackSaves.at(L"L2").mRegions.size(), 1u);
    EXPECT_EQ(back.mCounters.at(L"c"), 1);
}

TEST(UserInfo, NameComesFromTheFileAndReadResets)
{
    SUserInfo user = proffixture::FullProfile();
    SUserInfo other = NewProfile(L"Carol");
    // Reading into a used profile leaves nothing of it. Even the width, which Reset keeps, goes
    // from 1024 to the 0 in the file.
    ASSERT_TRUE(user.Read(Bytes(other)));
    EXPECT_EQ(user.mName, L"Carol");
    EXPECT_TRUE(user.mBackSaves.empty());
    EXPECT_TRUE(user.mItems.empty());
    EXPECT_EQ(user.mWidth, 0);
}

// The episode state the logic works on is the current profile's: a profile made current brings its own,
// and what the episode writes there is saved with the profile.
TEST(UserInfo, EpisodStateIsTheCurrentUsersMember)
{
    SUserInfo other;
    other.mName = L"Other";
    other.mEpisodState.mBackName = L"Back_002.xml";
    // gEpisodState must show the assigned profile's state at once, and the write through it on the
    // line after must land in gCurrentUser. A separate copy would fail both checks.
    gCurrentUser = other;
    EXPECT_EQ(gEpisodState.mBackName, L"Back_002.xml");
    gEpisodState.mName = L"E07";
    std::string bytes;
    ASSERT_TRUE(gCurrentUser.Write(bytes));
    SUserInfo read;
    ASSERT_TRUE(read.Read(std::string_view(bytes)));
    EXPECT_EQ(read.mEpisodState.mName, L"E07");
    EXPECT_EQ(read.mEpisodState.mBackName, L"Back_002.xml");
    // Puts the global back to an empty profile for the tests that follow.
    gCurrentUser = SUserInfo{};
    EXPECT_TRUE(gEpisodState.mName.empty());
}
