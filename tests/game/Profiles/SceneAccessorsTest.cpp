// Saved scene state through the profile: which accessors create level and region entries, and that
// level accessors never touch the regions.
#include "Profiles/UserInfo.h"

#include <gtest/gtest.h>

namespace
{

// Pins down which profile accessors insert entries as a side effect. Level saves sit in mBackSaves
// under the level name, each with its own records and a map of regions. Level reads and clears
// leave an absent level absent, while stores and removals create it. Region reads and clears need
// the level too, but once it exists they create the region, even when a read then fails. The later
// cases cover whole records, the references handed out by the save-set getters, and erasing.
TEST(SceneAccessors, ReadsExistsAndClearsNeedTheLevelEntry)
{
    SUserInfo user;
    int32_t flag = 77;
    float value = 7.0f;
    dvkmath::Vec3f position{1, 2, 3};
    SObjectState state;
    state.mName = L"door";
    EXPECT_FALSE(user.GetObjectVisible(L"hall", L"door", L"door", &flag));
    EXPECT_FALSE(user.GetObjectFloat(L"hall", L"door", nullptr, &value));
    EXPECT_FALSE(user.GetObjectPosition(L"hall", L"door", nullptr, &position));
    EXPECT_FALSE(user.GetObjectState(L"hall", state));
    EXPECT_FALSE(user.HasObjectSave(L"hall", L"door", nullptr));
    EXPECT_FALSE(user.GetRegionObjectKind(L"hall", L"box", L"lid", nullptr, &flag));
    EXPECT_FALSE(user.HasRegionObjectSave(L"hall", L"box", L"lid", nullptr));
    EXPECT_FALSE(user.GetRegionObjectState(L"hall", L"box", state));
    user.ClearObjectVisible(L"hall", L"door", nullptr);
    user.ClearRegionObjectInt(L"hall", L"box", L"lid", nullptr);
    EXPECT_FALSE(user.HasBackSave(L"hall"));
    EXPECT_FALSE(user.HasRegionSave(L"hall", L"box"));
    EXPECT_TRUE(user.mBackSaves.empty());
    EXPECT_EQ(flag, 77);
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(position, (dvkmath::Vec3f{1, 2, 3}));
}

TEST(SceneAccessors, StoresAndRemovesCreateTheLevelEntry)
{
    SUserInfo user;
    EXPECT_TRUE(user.SetObjectPickable(L"hall", L"door", nullptr, 1));
    EXPECT_TRUE(user.HasBackSave(L"hall"));
    int32_t flag = 0;
    // The object is found by the second name when the first is null; the value is pickable's flag
    // bit, 2.
    EXPECT_TRUE(user.GetObjectPickable(L"hall", nullptr, L"door", &flag));
    EXPECT_EQ(flag, 2);

    // False says that no record was removed, yet the call leaves an empty level behind.
    EXPECT_FALSE(user.RemoveObjectSave(L"cellar", L"rat", nullptr));
    EXPECT_TRUE(user.HasBackSave(L"cellar"));
    EXPECT_FALSE(user.RemoveRegionObjectSave(L"attic", L"chest", L"key", nullptr));
    EXPECT_TRUE(user.HasRegionSave(L"attic", L"chest"));

    // Level names differing only in case are different levels.
    EXPECT_FALSE(user.HasBackSave(L"Hall"));
    EXPECT_FALSE(user.GetObjectPickable(L"HALL", nullptr, L"door", &flag));
}

TEST(SceneAccessors, RegionAccessorsCreateAnEmptyRegionEntry)
{
    SUserInfo user;
    // Asking for the save set is enough to create the level, which the region calls below need.
    user.GetBackSaveInfo(L"hall");
    EXPECT_FALSE(user.HasRegionSave(L"hall", L"box"));
    int32_t flag = 5;
    // The level exists now, so this read inserts the region before it fails to find the object.
    EXPECT_FALSE(user.GetRegionObjectVisible(L"hall", L"box", L"lid", nullptr, &flag));
    EXPECT_EQ(flag, 5);
    EXPECT_TRUE(user.HasRegionSave(L"hall", L"box"));
    EXPECT_TRUE(user.mBackSaves.at(L"hall").mRegions.at(L"box").mRecords.empty());

    user.ClearRegionObjectVisible(L"hall", L"drawer", L"x", nullptr);
    EXPECT_TRUE(user.HasRegionSave(L"hall", L"drawer"));

    EXPECT_TRUE(user.SetRegionObjectInt(L"hall", L"box", L"lid", nullptr, 9));
    int32_t value = 0;
    EXPECT_TRUE(user.GetRegionObjectInt(L"hall", L"box", nullptr, L"lid", &value));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(user.HasRegionObjectSave(L"hall", L"box", L"lid", nullptr));
    EXPECT_FALSE(user.HasObjectSave(L"hall", L"lid", nullptr)); // not among the level's own objects
}

TEST(SceneAccessors, LevelAccessorsNeverTouchRegions)
{
    SUserInfo user;
    SObjectState state;
    state.mName = L"door";
    state.SetVisible(1);
    // False here means added, not failed: the result tells whether a record of that name was
    // already there. The single-property setters return true for a new record as well.
    EXPECT_FALSE(user.SetObjectState(L"hall", state)); // appended
    EXPECT_TRUE(user.SetObjectState(L"hall", state));  // replaced
    EXPECT_TRUE(user.SetObjectKind(L"hall", L"door", nullptr, 3));
    EXPECT_TRUE(user.SetObjectPosition(L"hall", L"door", nullptr, {4, 5, 6}));
    EXPECT_TRUE(user.SetObjectUpdate(L"hall", L"door", nullptr, 1));
    EXPECT_TRUE(user.SetObjectRender2D(L"hall", L"door", nullptr, 1));
    EXPECT_TRUE(user.SetObjectTopRender(L"hall", L"door", nullptr, 1));
    EXPECT_TRUE(user.SetObjectInt(L"hall", L"door", nullptr, -4));
    EXPECT_TRUE(user.SetObjectFloat(L"hall", L"door", nullptr, 0.25f));
    // The three reads share one output, so the final 16, top render's flag bit, shows that the
    // last one replaced the kind's 3.
    int32_t flag = 0;
    user.GetObjectVisible(L"hall", L"door", nullptr, &flag);
    user.GetObjectKind(L"hall", L"door", nullptr, &flag);
    user.GetObjectTopRender(L"hall", L"door", nullptr, &flag);
    EXPECT_EQ(flag, 16);
    user.ClearObjectKind(L"hall", L"door", nullptr);
    user.ClearObjectPosition(L"hall", L"door", nullptr);
    EXPECT_TRUE(user.RemoveObjectSave(L"hall", L"door", nullptr));
    EXPECT_FALSE(user.HasObjectSave(L"hall", L"door", nullptr));
    EXPECT_TRUE(user.mBackSaves.at(L"hall").mRegions.empty());
}

TEST(SceneAccessors, WholeRecordsAndSaveSetReferences)
{
    SUserInfo user;
    SBaseSaveInfo& own = user.GetBackSaveInfo(L"hall");
    // Both calls must yield one object, because the reference is kept and written through, as on
    // the next line.
    EXPECT_EQ(&own, &user.GetBackSaveInfo(L"hall"));
    own.SetInt(L"door", nullptr, 12);
    user.GetBackSaveInfo(L"another level"); // inserting elsewhere moves nothing
    // The name is an input here: it chooses the record to copy out.
    SObjectState state;
    state.mName = L"door";
    ASSERT_TRUE(user.GetObjectState(L"hall", state));
    int32_t value = 0;
    EXPECT_TRUE(state.GetInt(&value));
    EXPECT_EQ(value, 12);

    SBaseSaveInfo& region = user.GetRegionSaveInfo(L"hall", L"box");
    EXPECT_EQ(&region, &user.GetRegionSaveInfo(L"hall", L"box"));
    // The copy still holds the int 12; under a new name it is added to the region as a record of
    // its own.
    state.mName = L"lid";
    EXPECT_FALSE(user.SetRegionObjectState(L"hall", L"box", state));
    SObjectState read;
    read.mName = L"lid";
    EXPECT_TRUE(user.GetRegionObjectState(L"hall", L"box", read));
    // The reference taken before the store sees the new record, so it points into the profile and
    // not at a copy.
    EXPECT_EQ(region.mRecords.size(), 1u);
}

TEST(SceneAccessors, EraseLevelOrRegion)
{
    SUserInfo user;
    user.SetObjectVisible(L"hall", L"door", nullptr, 1);
    user.SetRegionObjectVisible(L"hall", L"box", L"lid", nullptr, 1);
    user.SetRegionObjectVisible(L"hall", L"drawer", L"knob", nullptr, 1);

    user.EraseRegionSave(L"hall", L"box");
    // Erasing an absent region, or a region of an absent level, does nothing and does not create
    // the level, unlike removing an object.
    user.EraseRegionSave(L"hall", L"missing");
    user.EraseRegionSave(L"nowhere", L"box");
    EXPECT_FALSE(user.HasRegionSave(L"hall", L"box"));
    EXPECT_TRUE(user.HasRegionObjectSave(L"hall", L"drawer", L"knob", nullptr));
    EXPECT_TRUE(user.HasObjectSave(L"hall", L"door", nullptr));
    EXPECT_FALSE(user.HasBackSave(L"nowhere"));

    // The level takes its own objects and the remaining drawer region with it.
    user.EraseBackSave(L"hall");
    user.EraseBackSave(L"nowhere");
    EXPECT_FALSE(user.HasBackSave(L"hall"));
    EXPECT_TRUE(user.mBackSaves.empty());
}

} // namespace
