// A profile that holds every kind of saved state, for round trips and damaged-file tests.
#pragma once

#include "Profiles/UserInfo.h"

namespace proffixture
{

// Builds one profile filled in nearly everywhere, with values chosen to differ, so a lost, swapped
// or shifted field shows in a comparison. It sets the plain settings first, then the episode
// state, then the saved objects of two levels and the lists. Tests rely on its names, order and
// numbers: they look up Back_004 by name and items by index, and they overwrite the volumes.
inline SUserInfo FullProfile()
{
    SUserInfo user;
    user.mName = L"Alice";
    user.mStepName = L"step_03";
    user.mEpisodName = L"episod_02";
    // The volumes differ from each other and from the 0.5 default, and lie within 0..1 so that
    // reading them back logs no warning.
    user.mSoundVolume = 0.25f;
    user.mEffectVolume = 0.75f;
    user.mMusicVolume = 1.0f;
    user.mTips = 0;
    user.mWindowsCursor = 1;
    user.mWidth = 1024;
    user.mHeight = 768;
    user.mWide = 1;
    user.mFullScreen = 1;

    SEpisodState& ep = user.mEpisodState;
    ep.mName = L"episod_02";
    ep.mBackName = L"Back_004";
    ep.mHintReady = 1;
    ep.mHintTime = 17.5f;
    ep.mEnd = 2;
    SBackState& back = ep.mBacks[L"Back_004"];
    back.mEnd = 3;
    back.mBeg = -1;
    back.mRegionEnd[L"Back_004_reg_01"] = 1;
    back.mRegionBeg[L"Back_004_reg_01"] = 0;
    ep.mBacks[L"Back_005"].mEnd = 1;
    ep.mSimpleTasks[L"find"].push_back({L"key", 1, L"tip_key"});
    ep.mSimpleTasks[L"find"].push_back({L"coin", 3, L""});
    ep.mSimpleTasks[L"push"]; // an empty group is kept
    STaskState vase;
    vase.mName = L"vase";
    vase.mState = 1;
    vase.mOpen = 1;
    vase.mPieces = {2, 5};
    vase.mText = L"tip_vase";
    ep.mComplexTasks[L"find"].push_back(vase);
    // One entry is reused, so Name and Ref are both set anew before each emplace, which stores a
    // copy under Name as its key.
    SActionEntry entry;
    entry.Name = L"a_init";
    entry.Ref = 2;
    ep.mActions.mActions.emplace(entry.Name, entry);
    entry.Name = L"mc_door";
    entry.Ref = 1;
    ep.mActions.mBacks[L"Back_004"].mActions.emplace(entry.Name, entry);
    entry.Name = L"mc_box";
    entry.Ref = 4;
    ep.mActions.mBacks[L"Back_004"].mRegions[L"Back_004_reg_01"].emplace(entry.Name, entry);

    SBackSaveInfo& save = user.mBackSaves[L"Back_004"];
    // A saved 0 is a state of its own, distinct from an object with no saved visibility.
    save.SetVisible(L"door", nullptr, 0);
    save.SetKind(L"door", nullptr, 3);
    save.SetPosition(L"box", L"box_obj", {1.5f, -2.0f, 30.0f});
    save.SetFloat(L"box", nullptr, 0.125f);
    save.SetRegionPickable(L"Back_004_reg_01", L"lever", nullptr, 1);
    save.SetRegionInt(L"Back_004_reg_01", L"lever", nullptr, -7);
    save.SetRegionRender2D(L"Back_004_reg_02", L"glass", nullptr, 1);
    user.mBackSaves[L"Back_001"].SetTopRender(L"sign", nullptr, 1);
    user.mBackSaves[L"Back_001"].SetUpdate(L"sign", nullptr, 1);

    user.SetItemCount(L"knife", 1);
    user.SetItemCount(L"coins", 3);
    user.AddSeenRolik(L"rolik_intro");
    user.AddSeenRolik(L"rolik_02");
    user.AddBookTab(L"tab_map");
    user.mCounters[L"visits"] = 4;
    user.mCounters[L"clicks"] = -1;
    return user;
}

} // namespace proffixture
