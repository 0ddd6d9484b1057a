// Mini-game 37 on the generated keypad: the entry coming in from the right, the checks of the green key,
// the flashes of a wrong code and what a key does during them, the win with the right code.
#include "MiniGame/MiniGame37.h"

#include "PlayHarness.h"

#include <dvkgame/GUIBaseObject.h>

using namespace minitest;

namespace
{

// Drives the keypad game through its on-screen keys and reads back the digits, lamp, flash and
// sounds. Each test starts from a freshly initialised and started game, since SetUp runs before
// each one. Key clicks one key, Type clicks a run of digits, and Shown gathers the display for
// comparison with a whole expected row. Only the table of entries calls the game's digit methods
// directly.
class MiniGame37Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
        // Key dereferences its pointer unchecked, so a missing key has to stop the test here,
        // before any body runs.
        for (int d = 0; d < 10; ++d)
            ASSERT_NE(mGame.GetDigitKey(d), nullptr);
        ASSERT_NE(mGame.GetRedKey(), nullptr);
        ASSERT_NE(mGame.GetGreenKey(), nullptr);
    }
    void Key(const dvkgame::CGUIBaseObject* key)
    {
        const dvkmath::Rect2f r = key->GetRectScreen();
        ClickAt(mGame, (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    }
    void Type(std::initializer_list<int> digits)
    {
        for (int d : digits)
            Key(mGame.GetDigitKey(d));
    }
    // Place 0 comes first, so the newest digit is the last element.
    std::vector<int> Shown()
    {
        std::vector<int> out;
        for (int i = 0; i < CMiniGame37::kPlaces; ++i)
            out.push_back(mGame.GetTyped(i));
        return out;
    }

    CMiniGame37 mGame{&mCore};
};

constexpr int E = CMiniGame37::kEmpty, D = CMiniGame37::kDash;

TEST_F(MiniGame37Test, DigitsComeInFromTheRightAndASixthIsDropped)
{
    struct SCase
    {
        std::vector<int> typed;
        std::vector<int> shown;
        int entry;
    };
    // The entry position is 4 minus the digits typed: three digits give 1, and a full display
    // gives -1, where a further digit changes nothing.
    const SCase cases[] = {
        {{}, {E, E, E, E, E}, 4},
        {{7}, {E, E, E, E, 7}, 3},
        {{7, 2, 9}, {E, E, 7, 2, 9}, 1},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, -1},
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}, -1},
    };
    for (const SCase& c : cases)
    {
        // All rows share one game, so each must start from an empty display.
        mGame.ClearCode();
        for (int d : c.typed)
            mGame.PushDigit(d);
        EXPECT_EQ(Shown(), c.shown) << c.typed.size() << " digits";
        EXPECT_EQ(mGame.GetEntryPosition(), c.entry);
    }
}

TEST_F(MiniGame37Test, GreenWithAWrongOrShortCodeFlashesDashesThenEmptiesTheDisplay)
{
    // The second code is typed with no clearing in between, so it also relies on the first flash
    // having reset the entry.
    for (const std::vector<int>& typed : {std::vector<int>{3, 8, 1, 6}, std::vector<int>{3, 8, 1, 6, 4}})
    {
        for (int d : typed)
            Key(mGame.GetDigitKey(d));
        Key(mGame.GetGreenKey());
        // Dashes cover all five places, even the one the four-digit code left empty.
        EXPECT_EQ(Shown(), std::vector<int>(5, D));
        EXPECT_EQ(mGame.GetFlash(), 1);
        EXPECT_EQ(mGame.GetBlink(), 1);
        EXPECT_TRUE(mGame.GetLamp().mRed);
        Frames(mGame, 40); // 19 / 12 s of flashing
        EXPECT_EQ(Shown(), std::vector<int>(5, E));
        EXPECT_EQ(mGame.GetFlash(), 0);
        EXPECT_FLOAT_EQ(mGame.GetLamp().mAlpha, 0.0f);
    }
    EXPECT_EQ(Sounds().Count(L"37_Error_1"), 2);
    EXPECT_FALSE(mGame.IsWon());
}

TEST_F(MiniGame37Test, ADigitOrTheRedKeyDuringTheFlashEndsItAtOnce)
{
    Type({1, 2});
    Key(mGame.GetGreenKey());
    // The digit that ends the flash is also entered, as the first of a new code.
    Type({4});
    EXPECT_EQ(Shown(), (std::vector<int>{E, E, E, E, 4}));
    EXPECT_EQ(mGame.GetFlash(), 0);
    EXPECT_EQ(mGame.GetBlink(), 0);
    EXPECT_FLOAT_EQ(mGame.GetLamp().mAlpha, 0.0f);
    EXPECT_FLOAT_EQ(mGame.GetDisplayAlpha(), 1.0f);

    // The lone 4 is a short code, so green starts a second flash for red to end.
    Key(mGame.GetGreenKey());
    Key(mGame.GetRedKey());
    EXPECT_EQ(Shown(), std::vector<int>(5, E));
    EXPECT_EQ(mGame.GetFlash(), 0);
    EXPECT_FLOAT_EQ(mGame.GetLamp().mAlpha, 0.0f);
    // Six clicks so far: 1, 2, green, 4, green, red.
    EXPECT_GE(Sounds().Count(L"37_Button_3_up"), 6);
}

TEST_F(MiniGame37Test, TheRightCodeWinsAndThenNoKeyCounts)
{
    PlayScript(mGame, "MiniGame37", 1);
    ASSERT_TRUE(mGame.IsWon());
    EXPECT_FALSE(mGame.GetLamp().mRed);
    EXPECT_EQ(Sounds().Count(L"37_Kod"), 1);
    const std::vector<int> code(CMiniGame37::kCode.begin(), CMiniGame37::kCode.end());
    Type({9});
    Key(mGame.GetRedKey());
    EXPECT_EQ(Shown(), code);
    Frames(mGame, 60); // the digits stay after their blinking
    EXPECT_EQ(Shown(), code);
    EXPECT_TRUE(mGame.IsFinished());
}

TEST_F(MiniGame37Test, NoKeyCountsUnderTheHintBox)
{
    Hint().mShown = true;
    Type({5});
    EXPECT_EQ(Shown(), std::vector<int>(5, E));
    Hint().mShown = false;
    // A single 5 shows that the earlier click was dropped, not kept for later.
    Type({5});
    EXPECT_EQ(Shown(), (std::vector<int>{E, E, E, E, 5}));
}

} // namespace
