// The obelisk stand of level 30: valuables put on and lifted off the obelisks (swaps, the one given back
// landing on a free obelisk), the sinks limited by the obelisks' depths, the stand's states with the rest
// report, and the stand kept in the saved state across visits.
#include "Levels/Level30.h"
#include "ScriptedSceneFixture.h"

#include <dvkgame/MouseCursor.h>

#include <memory>

namespace
{

using scripted::CRecorded;
using scripted::Names;

constexpr const wchar_t* kNames[] = {L"",     L"Korona",  L"Podsvechnik", L"Kubok",
                                     L"Vaza", L"Tarelka", L"Derjava"};

class CPressedLevel30 : public CLevel30
{
  public:
    bool mPressed = false;

  protected:
    bool IsLeftPressed() override { return mPressed; }
};

class ObeliskStand : public scripted::ScriptedFilesFixture
{
  protected:
    // Obelisk k and valuable k share the column of screen x 100 k .. 100 k + 60.
    static dvkfixture::SScreenRect Column(int k)
    {
        return {100.0f * float(k), 300, 100.0f * float(k) + 60, 500};
    }

    void SetUp() override
    {
        ScriptedFilesFixture::SetUp();
        dvkfixture::CModelFileBuilder picks;
        for (int k = 1; k <= 6; ++k)
        {
            picks.AddPickRect("TFP_" + plat::WideToUtf8(kNames[k]), Column(k));
            picks.AddPickRect("TFP_Posuda0" + std::to_string(k), Column(k));
        }
        Write(picks, "Back_030.DVKT");
        Make();
    }
    void Make()
    {
        mLevel = std::make_unique<CRecorded<CPressedLevel30>>(L"Back_030.xml");
        for (int k = 1; k <= 6; ++k)
        {
            mLevel->AddObject(L"A_Obelisk_0" + std::to_wstring(k), {0, 0, 0});
            mLevel->AddObject(L"S_" + std::wstring(kNames[k]) + L"Kursor");
            for (int on = 1; on <= 6; ++on)
                mLevel->AddObject(L"S_" + std::wstring(kNames[k]) + L"_0" + std::to_wstring(on));
        }
        mLevel->AddObject(L"A_Neft_korito");
        mLevel->InitBack(nullptr, nullptr);
        mLevel->Event(L"a_back_start");
        mLevel->mJournal.clear();
    }
    // The cursor over obelisk k's column (0: off the stand), one frame.
    void Over(int k, float dt = 0.0f)
    {
        mCursor.SetPosition({k == 0 ? 20.0f : float(100 * k + 30), 400, 0});
        mLevel->UpdateLevelEffects(dt, &mCursor);
    }
    void Settle()
    {
        for (int i = 0; i < 200; ++i)
            mLevel->UpdateLevelEffects(0.02f, &mCursor);
    }
    // The story puts a valuable on the obelisk under the cursor; the frame after it ends the click.
    void Put(int valuable, int k)
    {
        Over(k);
        mLevel->Event(L"a_push_object" + std::to_wstring(valuable));
        Over(k);
    }

    std::unique_ptr<CRecorded<CPressedLevel30>> mLevel;
    dvkgame::CMouseCursor mCursor{dvkgame::SGuiSystems{}};
};

TEST_F(ObeliskStand, AValuableDroppedOnAnOccupiedObeliskSwapsWithTheOneThere)
{
    // A valuable's pick mesh follows it as drawn; undrawn here, valuable k is picked in column k.
    Put(1, 3);
    Put(2, 2);
    EXPECT_EQ(mLevel->GetPlace(1), 3);
    // Lift valuable 2 with a click on it, then drop it on obelisk 3.
    mLevel->mPressed = true;
    Over(2);
    EXPECT_EQ(mLevel->GetPlace(2), -1);
    mLevel->mJournal.clear();
    Over(3);
    mLevel->Event(L"a_PushObelisk");
    EXPECT_EQ(mLevel->GetPlace(2), 3);
    EXPECT_EQ(mLevel->GetPlace(1), -1);
    EXPECT_EQ(mLevel->Count(L"a_OpenAllPush"), 1);
    EXPECT_EQ(mLevel->Count(L"a_CloseAllPush"), 1);
    EXPECT_EQ(mSound.mPlayed, (Names{L"NE_Put_1", L"RO_Up", L"RO_Down"}));

    // Given back to the panel, valuable 1 lands on the lowest free obelisk.
    mLevel->OnItemDragEnd(L"OBELISK");
    EXPECT_EQ(mLevel->GetPlace(1), 1);
}

TEST_F(ObeliskStand, APushWithoutAClickOrOnAHiddenSixthObeliskPlacesNothing)
{
    Put(1, 1);
    mLevel->mPressed = true;
    Over(1);
    ASSERT_EQ(mLevel->GetPlace(1), -1);
    mLevel->mPressed = false;
    Over(5);
    mLevel->Event(L"a_PushObelisk");
    EXPECT_EQ(mLevel->GetPlace(1), -1);
    // Obelisk 6 takes a drop only while it is shown; "a_push_object" does not ask.
    mLevel->SetObjectVisible(L"A_Obelisk_06", 0, L"", 0);
    mLevel->mPressed = true;
    Over(6);
    mLevel->Event(L"a_PushObelisk");
    EXPECT_EQ(mLevel->GetPlace(1), -1);
    Put(3, 6);
    EXPECT_EQ(mLevel->GetPlace(3), 6);
}

TEST_F(ObeliskStand, EachObeliskSinksToTheLesserOfItsValuablesWeightAndItsDepth)
{
    mLevel->AddObject(L"S_Dver_01"); // the door keeps the stand from reporting rest
    Put(2, 1);                       // weight 106 on depth 4
    Put(1, 2);                       // weight 4 on depth 106
    Put(6, 5);                       // weight 77 on depth 60
    Put(3, 6);                       // weight 23 on depth 77
    Over(0);
    Settle();
    const float want[] = {0, 4, 4, 0, 0, 60, 23};
    for (int k = 1; k <= 6; ++k)
        EXPECT_NEAR(mLevel->GetSink(k), want[k], 1e-3f) << k;
}

TEST_F(ObeliskStand, TheStandReportsRestOnceThenSettlesAndItsStateIsSaved)
{
    Put(1, 1);
    Over(0, 0.02f);
    EXPECT_EQ(mLevel->GetStandState(), 0); // the obelisks are still rising from their full depths
    Settle();
    EXPECT_EQ(mLevel->GetStandState(), 3);
    EXPECT_EQ(mLevel->Count(L"a_postoment"), 1);
    EXPECT_NEAR(mLevel->GetSink(2), 106 + 5, 1e-3f); // the whole stand dropped 5 more

    Make(); // the next visit restores the stand
    EXPECT_EQ(mLevel->GetStandState(), 3);
    EXPECT_EQ(mLevel->GetPlace(1), 1);
    EXPECT_NEAR(mLevel->GetSink(2), 111, 1e-3f);
    // Only the placing state lets a valuable be lifted.
    mLevel->mPressed = true;
    Over(1);
    EXPECT_EQ(mLevel->GetPlace(1), 1);
}

TEST_F(ObeliskStand, WhileThePitIsClosedNothingSettlesAndNoStoneSoundPlays)
{
    mLevel->AddObject(L"S_Yama_zakrita");
    Put(1, 1);
    Settle();
    EXPECT_EQ(mLevel->GetStandState(), 0);
    EXPECT_NEAR(mLevel->GetSink(2), 106, 1e-3f);
    mLevel->mPressed = true;
    Over(1);
    EXPECT_EQ(mLevel->GetPlace(1), -1);
    EXPECT_EQ(mSound.mPlayed, Names{L"NE_Put_1"});
}

TEST_F(ObeliskStand, TheGarumShowEndsWithTheFlashAndTheDoorEventOnce)
{
    mLevel->AddObject(L"S_Garum_01");
    mLevel->AddObject(L"S_DiskSveta");
    mLevel->Event(L"a_start_garum");
    float t = 0.0f;
    for (; t < 5.0f; t += 0.02f)
    {
        mLevel->UpdateLevelEffects(0.02f, nullptr);
        mLevel->DrawObject(mLevel->Object(L"S_Garum_01"));
    }
    EXPECT_FALSE(mLevel->IsFlashOn());
    for (; t < 5.3f; t += 0.02f)
    {
        mLevel->UpdateLevelEffects(0.02f, nullptr);
        mLevel->DrawObject(mLevel->Object(L"S_Garum_01"));
    }
    EXPECT_TRUE(mLevel->IsFlashOn()); // the creature has closed
    for (; t < 10.0f; t += 0.02f)
        mLevel->UpdateLevelEffects(0.02f, nullptr);
    EXPECT_FALSE(mLevel->IsFlashOn());
    EXPECT_EQ(mLevel->Count(L"a_close_dver"), 1);
}

TEST_F(ObeliskStand, AttachingTwiceAndReleasingFreesThePickMeshes)
{
    // Run under LeakSanitizer: the second set must replace the first.
    mLevel->InitBack(nullptr, nullptr);
    EXPECT_NE(mLevel->GetObeliskPick(3), nullptr);
    mLevel->Release(0);
    EXPECT_EQ(mLevel->GetObeliskPick(3), nullptr);
}

} // namespace
