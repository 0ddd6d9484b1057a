// The episode state: life cycle, file form, counter and task queries, and the action-name searches.
#include "Profiles/EpisodState.h"

#include "ProfileBytes.h"
#include "Profiles/BinaryStream.h"

#include <gtest/gtest.h>

using namespace profbytes;

namespace
{

// Uses EXPECT_TRUE because gtest's ASSERT macros work only in functions that return void.
std::string Bytes(const SEpisodState& state)
{
    std::string bytes;
    BinaryWriter out(bytes);
    EXPECT_TRUE(state.Write(out));
    return bytes;
}

// Ret 0 and one action differ from what an entry has after Read (Ret 1, no actions), so a test can
// tell the two kinds apart.
SActionEntry Entry(const wchar_t* name, int32_t ref)
{
    SActionEntry entry;
    entry.Name = name;
    entry.Ref = ref;
    entry.Ret = 0;
    entry.actions.emplace_back();
    return entry;
}

// The name is stored twice, as table key and inside the entry, and the file form carries both
// copies. Since emplace does not overwrite, a second call with the same name would leave the first
// entry in place.
void AddEntry(ActionTable& table, const wchar_t* name, int32_t ref = 1)
{
    table.emplace(name, Entry(name, ref));
}

} // namespace

TEST(EpisodState, ClearSetsEndToOneAndKeepsNameAndHint)
{
    SEpisodState state;
    state.mName = L"ep1";
    state.mBackName = L"Back_001";
    state.mHintReady = 1;
    state.mHintTime = 12.5f;
    // Starts from 4, so the expected 1 can come only from Clear. A new state writes 0 in this
    // field, which means that clearing a state does not make it equal to a fresh one.
    state.mEnd = 4;
    state.mBacks[L"Back_001"].mEnd = 2;
    state.SetSimpleState(L"find", L"key", 1);
    AddEntry(state.mActions.mActions, L"a_init");
    state.Clear();
    EXPECT_EQ(state.mName, L"ep1");
    EXPECT_EQ(state.mHintReady, 1);
    EXPECT_EQ(state.mHintTime, 12.5f);
    EXPECT_EQ(state.mEnd, 1);
    EXPECT_TRUE(state.mBackName.empty());
    EXPECT_TRUE(state.mBacks.empty());
    EXPECT_TRUE(state.mSimpleTasks.empty());
    EXPECT_TRUE(state.mActions.mActions.empty());
}

TEST(EpisodState, EmptyStateIs232Bytes)
{
    const SEpisodState state;
    // Two 50-unit texts take 200 bytes and eight 4-byte values take 32. The values are hint ready,
    // hint time, the end counter, then the counts of levels, simple groups, complex groups,
    // episode actions and action levels.
    const std::string expected = Text("", 50) + Text("", 50) + I32(0) + F32(0.0f) + I32(0) + I32(0) + I32(0) +
                                 I32(0) + I32(0) + I32(0);
    EXPECT_EQ(Bytes(state), expected);
    EXPECT_EQ(expected.size(), 232u);
}

TEST(EpisodState, FileFormIsByteExact)
{
    SEpisodState state;
    state.mName = L"ep";
    state.mEnd = 1;
    SBackState& back = state.mBacks[L"B1"];
    // End 2 and Beg 1 differ so that swapped fields would break the comparison; End comes first in
    // the file. The region maps follow in the same order, with one End entry and a zero count for
    // Beg.
    back.mEnd = 2;
    back.mBeg = 1;
    back.mRegionEnd[L"r"] = 3;
    state.mSimpleTasks[L"find"].push_back({L"key", 1, L"tip"});
    STaskState task;
    task.mName = L"vase";
    task.mState = 1;
    task.mOpen = 1;
    task.mPieces = {2, 5};
    state.mComplexTasks[L"find"].push_back(task);
    AddEntry(state.mActions.mActions, L"a_init", 3);
    // Level "B1" gets a region action but none of its own, so its form has a zero action count
    // before the region count. Action levels are kept apart from mBacks, and the name is therefore
    // written in both sections.
    AddEntry(state.mActions.mBacks[L"B1"].mRegions[L"r"], L"mc_x", 2);

    // Each map or list is preceded by its count. In the task, the pieces 2 and 5 follow their
    // count of 2, and an empty 50-unit text closes the record.
    const std::string expected =
        Text("ep", 50) + Text("", 50) + I32(0) + F32(0.0f) + I32(1) + I32(1) + Text("B1", 50) + I32(2) +
        I32(1) + I32(1) + Text("r", 50) + I32(3) + I32(0) + I32(1) + Text("find", 50) + I32(1) +
        Text("key", 50) + I32(1) + Text("tip", 50) + I32(1) + Text("find", 50) + I32(1) + Text("vase", 50) +
        I32(1) + I32(1) + I32(2) + I32(2) + I32(5) + Text("", 50) + I32(1) + Text("a_init", 50) +
        Text("a_init", 50) + I32(3) + I32(1) + Text("B1", 50) + I32(0) + I32(1) + Text("r", 50) + I32(1) +
        Text("mc_x", 50) + Text("mc_x", 50) + I32(2);
    const std::string bytes = Bytes(state);
    EXPECT_EQ(bytes, expected);

    SEpisodState back2;
    BinaryReader in(bytes);
    ASSERT_TRUE(back2.Read(in));
    // Comparing the bytes written again covers the fields not checked one by one below.
    EXPECT_EQ(Bytes(back2), bytes);
    const SActionEntry& entry = back2.mActions.mActions.at(L"a_init");
    EXPECT_EQ(entry.Ref, 3);
    EXPECT_EQ(entry.Ret, 1); // read entries carry only name and counter
    EXPECT_TRUE(entry.actions.empty());
    EXPECT_EQ(back2.mComplexTasks.at(L"find").at(0).mPieces, (std::vector<int32_t>{2, 5}));
}

TEST(EpisodState, ReadKeepsTheFirstOfARepeatedLevelAndFailsWhenCut)
{
    // A level is its name, End, Beg and two region counts: 100 + 16 = 116 bytes. The two levels
    // differ only in End, 7 against 9, which shows which one was kept.
    const std::string level1 = Text("B", 50) + I32(7) + I32(0) + I32(0) + I32(0);
    const std::string level2 = Text("B", 50) + I32(9) + I32(0) + I32(0) + I32(0);
    const std::string bytes = Text("ep", 50) + Text("", 50) + I32(0) + F32(0) + I32(0) + I32(2) + level1 +
                              level2 + I32(0) + I32(0) + I32(0) + I32(0);
    SEpisodState state;
    BinaryReader in(bytes);
    ASSERT_TRUE(state.Read(in));
    EXPECT_EQ(state.mBacks.at(L"B").mEnd, 7);

    // The form is 216 + 2 * 116 + 16 = 464 bytes, so lengths 0 to 463 are tried. Even losing one
    // byte of the final zero count must fail, because trailing counts are not optional.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        SEpisodState cut;
        BinaryReader part(std::string_view(bytes).substr(0, length));
        EXPECT_FALSE(cut.Read(part)) << length;
    }
}

TEST(EpisodState, CopyStateTakesProgressAndOnlyCommonRunCounters)
{
    // The target's counters all start at 5, so a value other than 5 after the copy must have come
    // from the saved state.
    SEpisodState full; // from the episode file
    AddEntry(full.mActions.mActions, L"a", 5);
    AddEntry(full.mActions.mActions, L"only_in_file", 5);
    AddEntry(full.mActions.mBacks[L"B"].mActions, L"b", 5);
    AddEntry(full.mActions.mBacks[L"B"].mRegions[L"r"], L"c", 5);

    SEpisodState saved; // from the profile
    saved.mName = L"ep";
    saved.mEnd = 0;
    saved.mHintTime = 3.0f;
    saved.mBacks[L"B"].mEnd = 0;
    AddEntry(saved.mActions.mActions, L"a", 0);
    AddEntry(saved.mActions.mActions, L"only_saved", 0);
    AddEntry(saved.mActions.mBacks[L"B"].mActions, L"b", 2);
    AddEntry(saved.mActions.mBacks[L"B"].mRegions[L"r"], L"c", 1);
    AddEntry(saved.mActions.mBacks[L"Other"].mActions, L"b", 0);

    full.CopyState(saved);
    EXPECT_EQ(full.mName, L"ep");
    EXPECT_EQ(full.mEnd, 0);
    EXPECT_EQ(full.mHintTime, 3.0f);
    // The target had no mBacks entry, so "B" is here because progress is copied whole. The action
    // tables behave differently: they take counters for names they already hold and gain no
    // entries or levels.
    EXPECT_EQ(full.mBacks.at(L"B").mEnd, 0);
    const auto& table = full.mActions.mActions;
    EXPECT_EQ(table.at(L"a").Ref, 0);
    EXPECT_EQ(table.at(L"a").actions.size(), 1u); // the rest of the entry stays
    EXPECT_EQ(table.at(L"only_in_file").Ref, 5);
    EXPECT_EQ(table.count(L"only_saved"), 0u);
    EXPECT_EQ(full.mActions.mBacks.at(L"B").mActions.at(L"b").Ref, 2);
    EXPECT_EQ(full.mActions.mBacks.at(L"B").mRegions.at(L"r").at(L"c").Ref, 1);
    EXPECT_EQ(full.mActions.mBacks.count(L"Other"), 0u);
}

TEST(EpisodState, LevelAndRegionCounters)
{
    SEpisodState state;
    // A level without an entry answers true to both queries, so true from IsBackDone does not
    // prove that the level exists.
    EXPECT_TRUE(state.IsBackDone(L"B"));
    EXPECT_TRUE(state.IsBackBeg(L"B"));
    SBackState& back = state.mBacks[L"B"];
    back.mEnd = 1;
    back.mBeg = 1;
    back.mRegionEnd[L"r"] = 2;
    EXPECT_FALSE(state.IsBackDone(L"B"));
    // Two steps take End from 1 through 0 to -1, and a negative counter still reads as done.
    state.DecBackEnd(L"B");
    state.DecBackEnd(L"B");
    EXPECT_EQ(back.mEnd, -1); // no lower limit
    EXPECT_TRUE(state.IsBackDone(L"B"));
    state.DecBackBeg(L"B");
    // Beg went from 1 to 0, which reads false, the opposite of what IsBackDone gives for a used-up
    // counter.
    EXPECT_FALSE(state.IsBackBeg(L"B"));

    // Setting clamps a negative value to 0, whereas the level decrement above goes below zero.
    state.SetRegionEnd(L"B", L"r", -3);
    EXPECT_EQ(back.mRegionEnd.at(L"r"), 0);
    EXPECT_TRUE(state.IsRegionDone(L"B", L"r"));
    // Setting changes existing regions but adds none; a region without a counter counts as done.
    state.SetRegionEnd(L"B", L"missing", 4);
    EXPECT_EQ(back.mRegionEnd.count(L"missing"), 0u);
    EXPECT_TRUE(state.IsRegionDone(L"B", L"missing"));
    state.DecRegionBeg(L"B", L"r"); // absent from the Beg map: nothing
    EXPECT_TRUE(back.mRegionBeg.empty());
    state.DecBackEnd(L"b"); // names are case-sensitive
    EXPECT_EQ(back.mEnd, -1);
}

TEST(EpisodState, SimpleTasks)
{
    SEpisodState state;
    // The result says whether the task already existed: the first call adds it and returns false,
    // the second updates it and returns true.
    EXPECT_FALSE(state.SetSimpleState(L"find", L"key", 1));
    EXPECT_TRUE(state.SetSimpleState(L"find", L"key", 3));
    EXPECT_EQ(state.GetSimpleState(L"find", L"key"), 3);
    // An unknown name and an unknown group both give state 0, and asking does not create the
    // group.
    EXPECT_EQ(state.GetSimpleState(L"find", L"nope"), 0);
    EXPECT_EQ(state.GetSimpleState(L"push", L"key"), 0);
    EXPECT_EQ(state.mSimpleTasks.count(L"push"), 0u);

    state.PutSimple(L"text", {L"t1", 1, L"tip1"});
    state.PutSimple(L"text", {L"t2", 1, L""});
    state.PutSimple(L"text", {L"t3", 3, L"tip3"});
    std::wstring out = L"untouched";
    // The search runs from the newest task back: t3 is skipped for state 3, t2 for its empty text,
    // and t1 supplies "tip1". The name search below does not need a text, so it stops at t2.
    ASSERT_TRUE(state.GetLastSimpleText(L"text", out));
    EXPECT_EQ(out, L"tip1"); // t2 has no text, t3 is done
    ASSERT_TRUE(state.GetLastSimpleName(L"text", out));
    EXPECT_EQ(out, L"t2");
    out = L"untouched";
    EXPECT_FALSE(state.GetLastSimpleText(L"find", out)); // key is done
    EXPECT_EQ(out, L"untouched");

    // PutSimple replaces a task of the same name where it stands. The count stays 3 and t1 stays
    // at index 0, which matters because the searches depend on list order.
    state.PutSimple(L"text", {L"t1", 3, L"new"});
    EXPECT_EQ(state.mSimpleTasks.at(L"text").size(), 3u);
    EXPECT_EQ(state.mSimpleTasks.at(L"text").at(0).mText, L"new");
    EXPECT_TRUE(state.RemoveSimple(L"text", L"t1"));
    EXPECT_FALSE(state.RemoveSimple(L"text", L"t1"));
    EXPECT_EQ(state.mSimpleTasks.at(L"text").at(0).mName, L"t2");
}

TEST(EpisodState, ComplexTaskPieces)
{
    SEpisodState state;
    // Unlike SetSimpleState, this adds no task when the name is unknown, but it does leave an
    // empty group behind.
    EXPECT_FALSE(state.SetComplexState(L"find", L"vase", 1));
    ASSERT_EQ(state.mComplexTasks.count(L"find"), 1u); // the group stays, empty
    EXPECT_TRUE(state.mComplexTasks.at(L"find").empty());
    EXPECT_FALSE(state.IsComplexPieceLeft(L"find", L"vase", 1));
    EXPECT_FALSE(state.IsComplexCollected(L"find", L"vase"));

    STaskState task;
    task.mName = L"vase";
    task.mPieces = {4, 7};
    state.PutComplex(L"find", task);
    // Piece 7 is in the list, yet the answer is false while 4 is there too. With {7} left, 7 gives
    // true and 4 gives false; with the list empty, even 99 gives true.
    EXPECT_FALSE(state.IsComplexPieceLeft(L"find", L"vase", 7));
    EXPECT_TRUE(state.RemoveComplexPiece(L"find", L"vase", 4));
    EXPECT_FALSE(state.RemoveComplexPiece(L"find", L"vase", 4));
    EXPECT_TRUE(state.IsComplexPieceLeft(L"find", L"vase", 7));
    EXPECT_FALSE(state.IsComplexPieceLeft(L"find", L"vase", 4));
    EXPECT_EQ(state.GetComplexPieceCount(L"find", L"vase"), 1);
    EXPECT_TRUE(state.RemoveComplexPiece(L"find", L"vase", 7));
    EXPECT_TRUE(state.IsComplexPieceLeft(L"find", L"vase", 99));
    // Collected means that the task exists and its piece list is empty; the missing task above
    // gave false.
    EXPECT_TRUE(state.IsComplexCollected(L"find", L"vase"));
    EXPECT_TRUE(state.SetComplexState(L"find", L"vase", 3));
    EXPECT_EQ(state.GetComplexState(L"find", L"vase"), 3);
}

TEST(EpisodActions, HasActionWithTokenExaminesTheFirstOccurrenceOnly)
{
    struct Case
    {
        const wchar_t* entry;
        const wchar_t* token;
        bool expected;
    };
    // The token must follow an underscore and end at another underscore or at the end of the name.
    // If its first occurrence fails this test, later ones are not tried.
    const Case cases[] = {
        {L"gpanel_mc_rope2_rope", L"rope", false}, // the first "rope" is followed by 2
        {L"gpanel_mc_knife_rope", L"knife", true},
        {L"gpanel_mc_knife_rope", L"rope", true},
        {L"GPANEL_MC_knife_rope", L"rope", true},  // the prefix ignores case
        {L"gpanel_mc_knife_rope", L"Rope", false}, // the token does not
        {L"gpanel_mcknife_rope", L"knife", false}, // no underscore before the token
        {L"gpanel_mc_knife_rope", nullptr, true},  // no token: any entry with the prefix
        {L"gpanel", nullptr, false},               // shorter than the prefix
        {L"other_knife_rope", L"knife", false},
    };
    for (const Case& c : cases)
    {
        // Copies the wide name into a narrow string one character at a time, which suits the ASCII
        // names used here.
        SCOPED_TRACE(testing::Message() << std::string(c.entry, c.entry + wcslen(c.entry)));
        SEpisodActions actions;
        AddEntry(actions.mActions, c.entry);
        EXPECT_EQ(actions.HasActionWithToken(L"gpanel_mc", c.token), c.expected);
    }
}

TEST(EpisodActions, HasActionWithTokenSearchesLevelsAndRegions)
{
    SEpisodActions actions;
    // The episode's own table stays empty, so the match has to come from a region two levels down.
    AddEntry(actions.mBacks[L"B"].mRegions[L"r"], L"gpanel_mc_a_b");
    EXPECT_TRUE(actions.HasActionWithToken(L"gpanel_mc", L"b"));
    EXPECT_FALSE(actions.HasActionWithToken(L"gpanel_mc", L"c"));
}

TEST(EpisodActions, FindPairedNameTakesTheEpisodeThenLevelThenRegions)
{
    SEpisodActions actions;
    // The region entry is added first, but the level's own entry wins: the order of the tables
    // decides, not the order of insertion.
    AddEntry(actions.mBacks[L"A"].mRegions[L"r"], L"gpanel_mc_knife_region");
    AddEntry(actions.mBacks[L"A"].mActions, L"gpanel_mc_level_knife");
    std::wstring partner = L"x";
    ASSERT_TRUE(actions.FindPairedName(L"gpanel_mc", L"knife", partner));
    EXPECT_EQ(partner, L"level");
    // An episode entry now takes precedence over both. The partner is the name on the other side
    // of the token, so one entry answers for "knife" and for "rope".
    AddEntry(actions.mActions, L"gpanel_mc_knife_rope");
    ASSERT_TRUE(actions.FindPairedName(L"gpanel_mc", L"knife", partner));
    EXPECT_EQ(partner, L"rope");
    ASSERT_TRUE(actions.FindPairedName(L"gpanel_mc", L"rope", partner));
    EXPECT_EQ(partner, L"knife");

    SEpisodActions three;
    // Three parts after the prefix do not form a pair. On failure the output is emptied, unlike
    // GetLastSimpleText, which leaves its output alone.
    AddEntry(three.mActions, L"gpanel_mc_knife_old_rope");
    partner = L"x";
    EXPECT_FALSE(three.FindPairedName(L"gpanel_mc", L"knife", partner));
    EXPECT_TRUE(partner.empty());
}

TEST(EpisodActions, FindLooksUpExactNamesInPlace)
{
    SEpisodActions actions;
    AddEntry(actions.mActions, L"a_init", 3);
    AddEntry(actions.mBacks[L"B"].mActions, L"mc_door");
    AddEntry(actions.mBacks[L"B"].mRegions[L"r"], L"mc_box");
    SActionEntry* entry = nullptr;
    ASSERT_TRUE(actions.FindEpisodAction(L"a_init", entry));
    // The pointer refers to the entry inside the table, so lowering Ref here changes the stored
    // counter from 3 to 1.
    entry->Ref = 1;
    EXPECT_EQ(actions.mActions.at(L"a_init").Ref, 1);
    // The whole name is matched with case, unlike the prefix in HasActionWithToken.
    EXPECT_FALSE(actions.FindEpisodAction(L"A_INIT", entry));
    EXPECT_TRUE(actions.FindBackAction(L"B", L"mc_door", entry));
    // An unknown level, like the unknown region "s" below, makes the lookup return false even
    // though the action name exists elsewhere.
    EXPECT_FALSE(actions.FindBackAction(L"C", L"mc_door", entry));
    EXPECT_TRUE(actions.FindRegionAction(L"B", L"r", L"mc_box", entry));
    EXPECT_FALSE(actions.FindRegionAction(L"B", L"s", L"mc_box", entry));
}
