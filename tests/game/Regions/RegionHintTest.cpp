// The region's hint search: find objects first (zoom), then push hot spots of owned items (tip only),
// then mouse objects with a tip (zoom and tip) or accepted by the hint test (zoom), and the hint-target
// answers for "push" and "mouse".
#include "../Logic/ModelFileText.h"
#include "RegionFixture.h"

#include <dvkcore/RenderSystem.h>
#include <plat/crt.h>

#include <TempDir.h>

namespace
{

using namespace regiontest;

constexpr const wchar_t* kSection = L"k_gp_tips_predmets";

class RegionHintTest : public RegionFixture
{
  protected:
    void SetUp() override
    {
        RegionFixture::SetUp();
        ASSERT_EQ(mRegion.InitBack(nullptr, &mLevel), 1);
    }

    // The logic with push items of predmets.xml: "key" with a tip key, "rope" without one.
    void LoadPushItems()
    {
        dvktest::ScopedCwd cwd(mDir.Path());
        mDir.Write("key.gltf", logictest::ModelFile({"key"}));
        mDir.Write("Data/Logic/predmets.xml", "<Panel><Predmets>"
                                              "<push Name='key' Model='key.gltf' KeyTextTips='t_key'/>"
                                              "<push Name='rope' Model='key.gltf'/>"
                                              "</Predmets></Panel>");
        gRenderSystem = &mRender;
        mLogic.LoadPredmets(L"Data\\Logic\\predmets.xml");
        gRenderSystem = nullptr;
        gLogic = &mLogic;
        ASSERT_EQ(mLogic.GetPushPredmets().count(L"key"), 1u);
        ASSERT_EQ(mLogic.GetPushPredmets().count(L"rope"), 1u);
    }
    // A simple object of the region with an open task of its kind.
    int AddOpen(const std::wstring& kind, const std::wstring& name, const std::wstring& tip = L"",
                bool target = true)
    {
        const int index = mRegion.AddObject(L"T_" + name);
        mRegion.AddSimple(kind, name, index);
        gEpisodState.PutSimple(kind.c_str(), {name, 1, tip});
        if (target)
            mRegion.mTargets.insert(index);
        return index;
    }
    void Own(const std::wstring& item) { gCurrentUser.mItems.push_back({item, 1}); }
    Calls Shown() const
    {
        Calls shown;
        for (const auto& c : mRegion.mCalls)
            if (c.rfind(L"zoom", 0) == 0 || c.rfind(L"tip", 0) == 0)
                shown.push_back(c);
        return shown;
    }

    dvktest::TempDir mDir;
    dvkcore::CRenderSystem mRender;
    CLogic mLogic;
};

TEST_F(RegionHintTest, FindObjectsComeFirstAndOnlyThoseTheHintTestAccepts)
{
    const int free = AddOpen(L"free", L"coin");
    AddOpen(L"find", L"cup", L"", false);
    AddOpen(L"mouse", L"bell", L"t_bell");
    // A vase in pieces: piece 2 is still to find, piece 1 is taken.
    const int piece1 = mRegion.AddObject(L"K_vase_01");
    const int piece2 = mRegion.AddObject(L"K_vase_02");
    mRegion.AddPiece(L"find", L"vase", 1, piece1);
    mRegion.AddPiece(L"find", L"vase", 2, piece2);
    mRegion.mTargets.insert({piece1, piece2});
    STaskState vase;
    vase.mName = L"vase";
    vase.mState = 1;
    vase.mPieces = {2};
    gEpisodState.PutComplex(L"find", vase);

    std::set<std::wstring> zoomed;
    crt::srand(1);
    for (int press = 0; press < 20; ++press)
    {
        mRegion.mCalls.clear();
        EXPECT_TRUE(mRegion.SearchHint());
        const Calls shown = Shown();
        ASSERT_EQ(shown.size(), 1u);
        zoomed.insert(shown[0]);
    }
    EXPECT_EQ(zoomed,
              (std::set<std::wstring>{L"zoom " + std::to_wstring(piece2), L"zoom " + std::to_wstring(free)}));
    EXPECT_TRUE(mRegion.Called(L"target? " + std::to_wstring(piece2) + L" complex find vase"));
    EXPECT_FALSE(mRegion.Called(L"target? " + std::to_wstring(piece1) + L" complex find vase"));
}

TEST_F(RegionHintTest, WithoutAnyOpenTaskTheSearchEndsAfterTheFindStage)
{
    LoadPushItems();
    Own(L"key");
    const int key = mRegion.AddObject(L"T_key");
    mRegion.AddSimple(L"push", L"key", key);
    gEpisodState.PutSimple(L"push", {L"key", 3, L"t_door"}); // done
    mRegion.mTargets.insert(key);
    EXPECT_FALSE(mRegion.SearchHint());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(mRegion.CountPrefix(L"target?"), 0);
}

TEST_F(RegionHintTest, APushHotSpotOfAnOwnedItemGetsItsTipWithoutAZoom)
{
    LoadPushItems();
    AddOpen(L"push", L"key", L"t_door");
    AddOpen(L"mouse", L"bell", L"t_bell");
    // Without the item the hot spot is never hinted: the mouse object is.
    EXPECT_TRUE(mRegion.SearchHint());
    EXPECT_EQ(Shown(), (Calls{L"zoom 1", std::wstring(L"tip t_bell ") + kSection}));

    Own(L"key");
    mRegion.mCalls.clear();
    EXPECT_TRUE(mRegion.SearchHint());
    EXPECT_EQ(Shown(), Calls{std::wstring(L"tip t_door ") + kSection});

    // Without a tip key of its own the task shows the item's tip.
    gEpisodState.SetSimpleText(L"push", L"key", L"");
    mRegion.mCalls.clear();
    EXPECT_TRUE(mRegion.SearchHint());
    EXPECT_EQ(Shown(), Calls{std::wstring(L"tip t_key ") + kSection});
    EXPECT_TRUE(mRegion.HasHintTarget(L"push"));
    EXPECT_FALSE(mRegion.HasHintTarget(L"Push"));
}

TEST_F(RegionHintTest, ItemsWithoutATipOrUnknownToTheLogicAreNeverHinted)
{
    LoadPushItems();
    AddOpen(L"push", L"rope", L"t_tie");     // no KeyTextTips in predmets.xml
    AddOpen(L"push", L"ladder", L"t_climb"); // not a push item at all
    Own(L"rope");
    Own(L"ladder");
    EXPECT_FALSE(mRegion.HasHintTarget(L"push"));
    EXPECT_FALSE(mRegion.SearchHint());
    EXPECT_TRUE(Shown().empty());

    // A complex hot spot counts once, through its first piece the hint test accepts.
    const int p1 = mRegion.AddObject(L"K_key_01");
    const int p2 = mRegion.AddObject(L"K_key_02");
    mRegion.AddPiece(L"push", L"key", 1, p1);
    mRegion.AddPiece(L"push", L"key", 2, p2);
    mRegion.mTargets.insert(p2);
    STaskState key;
    key.mName = L"key";
    key.mState = 1;
    key.mPieces = {1, 2};
    key.mText = L"t_lock";
    gEpisodState.PutComplex(L"push", key);
    EXPECT_FALSE(mRegion.HasHintTarget(L"push")) << "not owned";
    Own(L"key");
    EXPECT_TRUE(mRegion.SearchHint());
    EXPECT_EQ(Shown(), Calls{std::wstring(L"tip t_lock ") + kSection});
}

TEST_F(RegionHintTest, MouseObjectsWithATipAreHintedEvenWhenTheirClickWouldBeRefused)
{
    AddOpen(L"mouse", L"bell", L"t_bell", false);
    const int lever = AddOpen(L"mouse", L"lever", L"", true);
    EXPECT_TRUE(mRegion.HasHintTarget(L"mouse"));
    EXPECT_TRUE(mRegion.SearchHint());
    EXPECT_EQ(Shown(), (Calls{L"zoom 0", std::wstring(L"tip t_bell ") + kSection}));

    // Without a tip, only an object the hint test accepts.
    gEpisodState.SetSimpleText(L"mouse", L"bell", L"");
    mRegion.mCalls.clear();
    EXPECT_TRUE(mRegion.SearchHint());
    EXPECT_EQ(Shown(), Calls{L"zoom " + std::to_wstring(lever)});
    mRegion.mTargets.clear();
    mRegion.mCalls.clear();
    EXPECT_FALSE(mRegion.HasHintTarget(L"mouse"));
    EXPECT_FALSE(mRegion.SearchHint());
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(mRegion.HasHintTarget(L"find"));
}

TEST_F(RegionHintTest, ASingleCandidateIsAlwaysChosen)
{
    const int cup = AddOpen(L"find", L"cup");
    for (unsigned seed : {0u, 1u, 7u, 12345u, 99999u})
    {
        crt::srand(seed);
        mRegion.mCalls.clear();
        EXPECT_TRUE(mRegion.SearchHint());
        EXPECT_EQ(Shown(), Calls{L"zoom " + std::to_wstring(cup)});
    }
}

} // namespace
