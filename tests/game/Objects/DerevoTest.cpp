// The swaying tree: hierarchy, draw order, the branch step and the wind gusts.
#include "Objects/Derevo.h"

#include "EffectFixture.h"

#include <cmath>

namespace
{

using fxtest::EffectFixture;
using fxtest::LogContains;

// Loads swaying trees from XML text, steps them with Update and compares draw order, branch spin
// and gust strength with values worked out by hand. SetUp has to write the model file before a
// test calls Load, because the XML names its quads. The tests then read the tree's own state
// through its getters, so no frame is drawn. Time moves on solely through the step passed to
// Update, which keeps the expected numbers exact.
class Derevo : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // Heights 3, 1, 1 (the draw matrix's y); the trunk is 40 units deep (length 20).
        mBuilder.AddQuad("High", {100, 100, 140, 140}, 3.0f);
        mBuilder.AddQuad("LowA", {200, 100, 240, 140}, 1.0f);
        mBuilder.AddQuad("LowB", {300, 100, 340, 140}, 1.0f);
        mBuilder.AddQuad("Trunk", {500, 400, 520, 440}, 2.0f);
        mBuilder.AddQuad("Twig", {500, 360, 520, 400}, 2.0f);
        mBuilder.AddQuad("Leaf", {500, 340, 520, 360}, 2.0f);
        WriteModelFile();
    }

    // `attributes` goes inside the Properties tag and `inner` between its tags. EXPECT_EQ is used
    // because an ASSERT cannot return from a function with a result, so a failed load is reported
    // and the tree is still handed back.
    std::unique_ptr<CDerevo> Load(const std::string& inner, const std::string& attributes = "")
    {
        auto tree = std::make_unique<CDerevo>(&mCore);
        EXPECT_EQ(tree->Load(Props("<Properties " + attributes + ">" + inner + "</Properties>"), kModels, 0),
                  0);
        return tree;
    }
};

TEST_F(Derevo, DrawOrderFollowsHeightWithTiesInLoadOrderAndSkipsMissingModels)
{
    // No quad is called Gone or Missing. Losing a root drops its whole subtree, so the Leaf under
    // Gone goes too, while losing the child Missing leaves its sibling Leaf in place.
    auto tree =
        Load("<Korni><Koren NameModel=\"High\"/><Koren NameModel=\"LowA\"/>"
             "<Koren NameModel=\"Gone\"><Child NameModel=\"Leaf\"/></Koren>"
             "<Koren NameModel=\"LowB\"><Child NameModel=\"Missing\"/><Child NameModel=\"Leaf\"/></Koren>"
             "</Korni>");
    std::vector<std::wstring> order;
    for (const SDerevoBranch* b : tree->GetDrawList())
        order.push_back(b->mName);
    // Heights run 1, 1, 2, 3: High is loaded first but comes last, and the tied LowA and LowB keep
    // their load order.
    EXPECT_EQ(order, (std::vector<std::wstring>{L"LowA", L"LowB", L"Leaf", L"High"}));
    EXPECT_TRUE(LogContains(L"LoadDerevo. Load koren transform file = Data\\Models\\Fx.DVKM model = Gone"));
    EXPECT_TRUE(LogContains(L"LoadDerevo. Load model file = Data\\Models\\Fx.DVKM model = Missing"));
    // The names are appended in load order, not draw order, and what the caller already had in the
    // vector stays in front.
    std::vector<std::wstring> used{L"Earlier"};
    tree->GetUsedModels(used);
    EXPECT_EQ(used, (std::vector<std::wstring>{L"Earlier", L"High", L"LowA", L"LowB", L"Leaf"}));
    // A child is found by name too; an unknown name gives the identity.
    EXPECT_NE(tree->FindRootBranch(L"Leaf"), nullptr);
    EXPECT_EQ(tree->GetBranchMatrix(L"None"), dvkmath::Mat4f::Identity());
    // SetAlpha has no effect on a tree: 0.5 goes in and 1 is still read back.
    tree->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(tree->GetAlpha(), 1.0f);
    // Swaying never resorts the list.
    tree->SetBranchForce(L"High", {1, 0, 0}, 50.0f, 1.0f);
    for (int i = 0; i < 10; ++i)
        tree->Update(0.1f, nullptr);
    EXPECT_EQ(tree->GetDrawList().back()->mName, L"High");
}

TEST_F(Derevo, OneStepTurnsByTheExplicitStepAndDampsChildrenByTheirAncestors)
{
    // Pull 2 along x; trunk ku 0.5: a = -2 - (-2 x 0.5) = -1; dt 0.1: s = -0.01, spin -0.1.
    // The twig feels no pull (NapravlDir 0) but the trunk's new spin: a = -ks Lz W = -1 x 20 x -0.1 = 2.
    auto tree =
        Load("<SilaPrit Value=\"2\"><Dir x=\"1\"/></SilaPrit><Korni><Koren NameModel=\"Trunk\" "
             "KoefUprugosti=\"0.5\"><Child NameModel=\"Twig\" NapravlDir=\"0\" NapravlRight=\"0\"/></Koren>"
             "</Korni>",
             "KoefSopr=\"1\"");
    const SDerevoBranch& trunk = tree->GetRoots().front().mBranch;
    const SDerevoBranch& twig = trunk.mChildren.front();
    // The hand-worked numbers below rest on this length, so the test stops here if it is wrong.
    ASSERT_FLOAT_EQ(trunk.mLength, 20.0f);
    tree->Update(0.1f, nullptr);
    // Spin is a x dt = -1 x 0.1, and the turn is that new spin x dt = -0.01, without the factor of
    // one half.
    EXPECT_NEAR(trunk.mSpin, -0.1f, 1e-5f);
    // Q = rotation about y by +0.01: B' = (0, 0, 1) Q = (-sin 0.01, 0, cos 0.01).
    EXPECT_NEAR(trunk.mBCur.x, -std::sin(0.01f), 1e-6f);
    EXPECT_NEAR(trunk.mRotation.m[0][2], std::sin(0.01f), 1e-6f);
    // The trunk has to step before its child. Its new spin gives the twig 2 x 0.1 = 0.2 and a turn
    // of 0.2 x 0.1 = 0.02; with the trunk's old spin of 0 the twig would stay still.
    EXPECT_NEAR(twig.mSpin, 0.2f, 1e-5f);
    EXPECT_NEAR(twig.mRotation.m[0][2], -std::sin(0.02f), 1e-6f);
}

TEST_F(Derevo, DefaultSpringCoefficientsCancelWindAndPull)
{
    auto tree =
        Load("<SilaPrit Value=\"5\"><Dir x=\"1\"/></SilaPrit><Korni><Koren NameModel=\"Trunk\"/></Korni>");
    // Several steps, so that even a small leftover acceleration would add up. With a coefficient
    // of 1 the sum is -5 - (-5 x 1) = 0.
    for (int i = 0; i < 5; ++i)
        tree->Update(0.1f, nullptr);
    EXPECT_FLOAT_EQ(tree->GetRoots().front().mBranch.mSpin, 0.0f);
}

TEST_F(Derevo, AGustPeaksInItsMiddle)
{
    auto tree =
        Load("<Veter MinDTime=\"10\" MaxDTime=\"10\" MinTimeSila=\"2\" MaxTimeSila=\"2\" MinSila=\"4\" "
             "MaxSila=\"1\"><Dir x=\"1\"/></Veter><Korni><Koren NameModel=\"Trunk\"/></Korni>");
    // MaxSila below MinSila becomes MinSila: every gust has strength 4.
    EXPECT_FLOAT_EQ(tree->Wind().mMaxSila, 4.0f);
    EXPECT_FALSE(tree->Wind().mRandSila);
    // Five steps of 0.5 s through a 2 s gust: sin(pi x) for x = 1, 0.75, 0.5, 0.25, 0, times 4,
    // gives 0, 2.83, 4, 2.83, 0.
    const float expected[] = {0.0f, 4.0f * std::sin(0.75f * 3.14159265f), 4.0f,
                              4.0f * std::sin(0.25f * 3.14159265f), 0.0f};
    for (float f : expected)
    {
        tree->Update(0.5f, nullptr);
        EXPECT_NEAR(tree->GetLastWindForce(), f, 1e-4f);
    }
}

TEST_F(Derevo, WithoutWindNoGustIsEverDrawn)
{
    auto tree = Load("<Korni><Koren NameModel=\"Trunk\"/></Korni>");
    // No Veter element is given, so the force has to stay 0 over the full 2 s.
    for (int i = 0; i < 4; ++i)
    {
        tree->Update(0.5f, nullptr);
        EXPECT_FLOAT_EQ(tree->GetLastWindForce(), 0.0f);
    }
    EXPECT_FLOAT_EQ(tree->Wind().mStrength, 0.0f);
}

} // namespace
