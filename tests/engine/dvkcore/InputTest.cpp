// Input states per frame from scripted SDL events: modes 1, 2 and 4 by virtual key, DirectInput code and
// mouse button; both edges of a press inside one frame; clearing states; the cursor in back-buffer pixels.
#include "ScriptedWindow.h"

#include <tuple>

namespace
{

using windowtest::ScriptedWindow;

// Virtual keys and DirectInput codes number the same keys differently, so a key is kept here as a
// pair: Escape is 27 in one and 1 in the other. Both numbers have to name the same physical key,
// because ExpectKey demands equal answers for the two.
constexpr int kVkEscape = 27;
constexpr int kDikEscape = 1;
constexpr int kVkF1 = 112;
constexpr int kDikF1 = 0x3B;
constexpr int kVkPageUp = 0x21;
constexpr int kDikPageUp = 0xC9;

// The answers expected in one frame, in the order of modes 1, 2 and 4. The flags are independent:
// a key pressed and let go inside a frame is {true, false, true}.
struct SExpect
{
    bool pressed, held, released;
};

// Adds the checks shared by the tests below. A test hands its whole script to StartScript first;
// then each BeginFrame brings in the events of the next script frame, and the states are asked
// before EndFrame.
class InputTest : public ScriptedWindow
{
  protected:
    // The three modes of a key, asked by virtual key and by DirectInput code: both must agree.
    void ExpectKey(int vk, int dik, SExpect e, int frame)
    {
        // A failed check is reported at its line in this helper, which is the same for every call,
        // so the trace adds the frame and the key that were asked.
        SCOPED_TRACE(testing::Message() << "frame " << frame << " vk " << vk);
        EXPECT_EQ(mInput.IsVKey(vk, 1), e.pressed);
        EXPECT_EQ(mInput.IsVKey(vk, 2), e.held);
        EXPECT_EQ(mInput.IsVKey(vk, 4), e.released);
        EXPECT_EQ(mInput.IsKey(dik, 1), e.pressed);
        EXPECT_EQ(mInput.IsKey(dik, 2), e.held);
        EXPECT_EQ(mInput.IsKey(dik, 4), e.released);
    }
    // Buttons go by index: the script's "left" is button 0 and its "right" is button 1.
    void ExpectButton(int button, SExpect e, int frame)
    {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " button " << button);
        EXPECT_EQ(mInput.IsButton(button, 1), e.pressed);
        EXPECT_EQ(mInput.IsButton(button, 2), e.held);
        EXPECT_EQ(mInput.IsButton(button, 4), e.released);
    }
};

// Follows two keys and a button with overlapping presses through five frames, so that an edge
// lasting too long, or one key's state leaking into another's, shows up.
TEST_F(InputTest, ScriptedSequenceGivesModesOnTheirFrames)
{
    // The lines need not stand in frame order: the F1 release of frame 3 comes before the Page Up
    // press of frame 2.
    StartScript("1 key F1 down\n"
                "3 key F1 up\n"
                "2 key PageUp down\n"
                "2 down left 100 100\n"
                "4 up left\n"
                "4 key PageUp up\n");
    // A key counts as held from the very frame of its press, and no longer in the frame of its
    // release; hence press has two flags set and lift has one.
    const SExpect none{false, false, false}, press{true, true, false}, hold{false, true, false},
        lift{false, false, true};
    // One row per frame. F1 goes down in frame 1 and up in frame 3, which gives press, hold, lift,
    // none, none; Page Up and the left button do the same one frame later. The last row proves
    // that a release edge is gone after one frame.
    const std::vector<std::tuple<SExpect, SExpect, SExpect>> frames = {
        // F1, Page Up, left button
        {press, none, none}, {hold, press, press}, {lift, hold, hold}, {none, lift, lift}, {none, none, none},
    };
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // Script frames count from 1, the rows from 0.
        const int frame = static_cast<int>(i) + 1;
        ASSERT_EQ(BeginFrame(), dvkcore::CWindowSystem::kActive);
        ExpectKey(kVkF1, kDikF1, std::get<0>(frames[i]), frame);
        ExpectKey(kVkPageUp, kDikPageUp, std::get<1>(frames[i]), frame);
        ExpectButton(0, std::get<2>(frames[i]), frame);
        // The script never touches the right button, so it has to stay silent while the left one
        // changes.
        ExpectButton(1, none, frame);
        EndFrame();
    }
}

// Held is the state at the end of the frame's events, so it is false here although the key did go
// down. Code that watches only mode 2 would miss such a quick press; the two edges still report
// it.
TEST_F(InputTest, PressAndReleaseInsideOneFrameGiveBothEdges)
{
    StartScript("1 key Escape press\n"
                "1 click right 10 10\n");
    ASSERT_EQ(BeginFrame(), 0);
    ExpectKey(kVkEscape, kDikEscape, {true, false, true}, 1);
    ExpectButton(1, {true, false, true}, 1);
    EndFrame();
    // With no events in frame 2 both edges have to be gone.
    ASSERT_EQ(BeginFrame(), 0);
    ExpectKey(kVkEscape, kDikEscape, {false, false, false}, 2);
    ExpectButton(1, {false, false, false}, 2);
}

// The mode is a bit mask. Return goes down and up in frame 1, so 1 | 4 answers true, while 2 alone
// is false because the key is up again.
TEST_F(InputTest, ModesCanBeOred)
{
    StartScript("1 key Return press\n");
    ASSERT_EQ(BeginFrame(), 0);
    EXPECT_TRUE(mInput.IsVKey(13, 1 | 4));
    EXPECT_FALSE(mInput.IsVKey(13, 2));
}

TEST_F(InputTest, ClearingEscapeByDirectInputCodeHidesTheVirtualKeyForTheRestOfTheFrame)
{
    StartScript("1 key Esc down\n");
    ASSERT_EQ(BeginFrame(), 0);
    ASSERT_TRUE(mInput.IsVKey(kVkEscape, 1));
    // The clear goes by DirectInput code and the check before it by virtual key: both lead to one
    // state, so clearing through either hides the edge from the other.
    mInput.ClearStateKey(kDikEscape, 1);
    EXPECT_FALSE(mInput.IsVKey(kVkEscape, 1));
    EXPECT_FALSE(mInput.IsKey(kDikEscape, 1));
    EXPECT_TRUE(mInput.IsVKey(kVkEscape, 2)); // only the asked mode goes
    EndFrame();
    ASSERT_EQ(BeginFrame(), 0);
    EXPECT_TRUE(mInput.IsVKey(kVkEscape, 2)); // still held next frame
}

// A click sets both edges in one frame. Clearing mode 1 must take the press away and leave the
// release for whoever asks for mode 4.
TEST_F(InputTest, ClearStateButtonDropsOnlyThatEdge)
{
    StartScript("1 click left\n");
    ASSERT_EQ(BeginFrame(), 0);
    mInput.ClearStateButton(0, 1);
    EXPECT_FALSE(mInput.IsButton(0, 1));
    EXPECT_TRUE(mInput.IsButton(0, 4));
}

TEST_F(InputTest, ClearAllStateForgetsHeldKeysUntilPressedAgain)
{
    // The key stays down over the clear in frame 1, is let go in frame 3 and pressed anew in frame
    // 4; that last press is the first thing to be reported again.
    StartScript("1 key A down\n"
                "3 key A up\n"
                "4 key A down\n");
    ASSERT_EQ(BeginFrame(), 0);
    ASSERT_TRUE(mInput.IsVKey('A', 2));
    mInput.ClearAllState();
    EXPECT_FALSE(mInput.IsVKey('A', 1 | 2 | 4));
    EndFrame();
    ASSERT_EQ(BeginFrame(), 0); // frame 2: still physically down, not reported
    EXPECT_FALSE(mInput.IsVKey('A', 2));
    EndFrame();
    ASSERT_EQ(BeginFrame(), 0); // frame 3: its release is no edge
    EXPECT_FALSE(mInput.IsVKey('A', 4));
    EndFrame();
    ASSERT_EQ(BeginFrame(), 0); // frame 4: pressed again
    EXPECT_TRUE(mInput.IsVKey('A', 1));
}

TEST_F(InputTest, UnacquiredInputAnswersNothingButFollowsTheCursor)
{
    StartScript("1 key A down\n"
                "1 move 100 200\n");
    // Has to come before BeginFrame, so that the key press and the mouse move of frame 1 both
    // arrive while the input is unacquired.
    mInput.UnAcquire();
    ASSERT_EQ(BeginFrame(), 0);
    EXPECT_FALSE(mInput.IsVKey('A', 1 | 2));
    ASSERT_GE(mInput.Acquire(), 0);
    EXPECT_FALSE(mInput.IsVKey('A', 1 | 2)); // the press happened while unacquired
    // The move came in the same unacquired frame as the lost key press, yet the position is up to
    // date.
    int x = 0, y = 0;
    mInput.GetMousePosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
}

// Return and Shift each stand for two physical keys as plain virtual keys, while the DirectInput
// codes and the left and right Shift codes tell the two apart.
TEST_F(InputTest, VirtualKeysThatNameTwoPhysicalKeys)
{
    StartScript("1 key Keypad_Enter press\n"
                "2 key Right_Shift down\n");
    ASSERT_EQ(BeginFrame(), 0);
    EXPECT_TRUE(mInput.IsVKey(13, 1));   // VK_RETURN: either Enter
    EXPECT_FALSE(mInput.IsKey(0x1C, 1)); // DIK_RETURN is the main Enter only
    EXPECT_TRUE(mInput.IsKey(0x9C, 1));  // DIK_NUMPADENTER
    EndFrame();
    ASSERT_EQ(BeginFrame(), 0);
    EXPECT_TRUE(mInput.IsVKey(0x10, 1));  // VK_SHIFT
    EXPECT_TRUE(mInput.IsVKey(0xA1, 1));  // VK_RSHIFT
    EXPECT_FALSE(mInput.IsVKey(0xA0, 1)); // VK_LSHIFT
}

// Each row gets a frame of its own. "press" sets both edges, so one frame is enough to ask for the
// press by virtual key and the release by DirectInput code.
TEST_F(InputTest, CodesTheGameAsksForReachTheirKeys)
{
    struct SCase
    {
        const char* name; // script key name
        int vk;           // 0: not asked by virtual key
        int dik;          // 0: not asked by DirectInput code
    };
    const SCase cases[] = {
        {"Escape", 27, 0x01},    {"Return", 13, 0x1C},   {"F1", 112, 0x3B},       {"Keypad_+", 107, 0x4E},
        {"Keypad_-", 109, 0x4A}, {"Keypad_0", 96, 0x52}, {"L", 76, 0x26},         {"E", 69, 0x12},
        {"R", 82, 0x13},         {"PageUp", 0x21, 201},  {"PageDown", 0x22, 209}, {"Home", 0x24, 199},
        {"Space", 0x20, 0x39},   {"Left", 0x25, 0xCB},   {"7", '7', 0x08},        {"F12", 0x7B, 0x58},
    };
    std::string script;
    int frame = 1;
    // Numbers the rows from 1 in table order, for example "1 key Escape press" and "2 key Return
    // press"; the loop below has to walk the same table in the same order.
    for (const SCase& c : cases)
        script += std::to_string(frame++) + " key " + c.name + " press\n";
    StartScript(script);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(BeginFrame(), 0);
        EXPECT_TRUE(mInput.IsVKey(c.vk, 1));
        EXPECT_TRUE(mInput.IsKey(c.dik, 4));
        // Z is not in the table, so a true answer here would mean that a key's event reached a
        // foreign state.
        EXPECT_FALSE(mInput.IsVKey('Z', 1 | 2 | 4)); // nothing else
        EndFrame();
    }
}

// Everything after the word "text" is typed, the space included, and the umlaut arrives as a
// single wide character. The text belongs to one frame: the next one starts with an empty string.
TEST_F(InputTest, TypedTextArrivesWithTheFrame)
{
    StartScript("1 text Anna Ünal\n");
    ASSERT_EQ(BeginFrame(), 0);
    EXPECT_EQ(mInput.GetFrameText(), L"Anna \u00DCnal");
    EndFrame();
    ASSERT_EQ(BeginFrame(), 0);
    EXPECT_EQ(mInput.GetFrameText(), L"");
}

// Down counts as negative, up as positive, and a missing number means one step. Frame 2 has two
// lines, 1 + 2 = 3; frame 3 has none and answers 0, so steps do not carry over.
TEST_F(InputTest, WheelStepsAddUpAndArriveWithTheFrame)
{
    StartScript("1 wheel down 3\n2 wheel up\n2 wheel up 2\n");
    const int expected[] = {-3, 3, 0};
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_EQ(BeginFrame(), 0);
        EXPECT_EQ(mInput.GetWheel(), expected[frame]) << "frame " << frame + 1;
        EndFrame();
    }
}

TEST_F(InputTest, CursorIsInBackBufferPixels)
{
    StartScript("1 move 512 384\n"
                "2 move 0 0\n"
                "3 down left 1023 767\n");
    // The third position comes from a button press, not a move: a click brings its own cursor
    // position along.
    const std::vector<std::pair<int, int>> expected = {{512, 384}, {0, 0}, {1023, 767}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        ASSERT_EQ(BeginFrame(), 0);
        // Starts at -1 so that frame 2, which expects 0, 0, can not pass on variables that were
        // never written.
        int x = -1, y = -1;
        mInput.GetMousePosition(x, y);
        EXPECT_EQ(x, expected[i].first) << "frame " << i + 1;
        EXPECT_EQ(y, expected[i].second) << "frame " << i + 1;
        EndFrame();
    }
    EXPECT_TRUE(mInput.IsMouseInWindow()); // headless: always inside
}

// The same fixture with a back buffer smaller than the 1024 x 768 screen the scripts are written
// for.
class SmallInputTest : public InputTest
{
  protected:
    int Width() const override { return 800; }
    int Height() const override { return 600; }
};

TEST_F(SmallInputTest, VirtualScriptCoordinatesScaleToTheBackBuffer)
{
    StartScript("1 move 512 384\n"
                "2 move 1024 768\n");
    ASSERT_EQ(BeginFrame(), 0);
    int x = 0, y = 0;
    mInput.GetMousePosition(x, y);
    // 512 * 800 / 1024 = 400 and 384 * 600 / 768 = 300.
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EndFrame();
    ASSERT_EQ(BeginFrame(), 0);
    mInput.GetMousePosition(x, y);
    // The far corner is scaled but not clamped: 800 is one past the last pixel column, 799, so
    // code that uses the position as an index has to check it.
    EXPECT_EQ(x, 800);
    EXPECT_EQ(y, 600);
}

// Input injected in the engine's own terms reaches the same states as the window's events: keys by name,
// buttons, text; an unknown key name is refused; while unacquired only the cursor is followed.
TEST(InjectedInput, ReachesTheStatesTheWindowsEventsReach)
{
    // Works without a window: Init takes null, and the Inject calls stand in for events. What they
    // bring is seen after the next Update.
    dvkcore::CInputSystem input;
    ASSERT_GE(input.Init(nullptr), 0);
    input.InjectButton(0, true, 0, 0); // not acquired yet: ignored
    ASSERT_GE(input.Acquire(), 0);
    EXPECT_TRUE(input.InjectKey("F1", true));
    EXPECT_TRUE(input.InjectKey("escape", true)); // names in any letter case
    EXPECT_FALSE(input.InjectKey("No such key", true));
    input.InjectButton(1, true, 0, 0);
    input.InjectButton(7, true, 0, 0); // no such button: ignored
    input.InjectText(L"\u0410b");
    input.Update();
    EXPECT_TRUE(input.IsKey(kDikF1, 1));
    EXPECT_TRUE(input.IsVKey(kVkF1, 1));
    EXPECT_TRUE(input.IsKey(kDikEscape, 1));
    EXPECT_TRUE(input.IsButton(1, 1));
    // Button 0 was injected before Acquire, so it must not have been kept and delivered later.
    EXPECT_FALSE(input.IsButton(0, 2));
    EXPECT_EQ(input.GetFrameText(), L"\u0410b");

    // F1 now gives its release edge, while Escape, which nobody let go, goes on being held.
    input.InjectKey("F1", false);
    input.Update();
    EXPECT_TRUE(input.IsKey(kDikF1, 4));
    EXPECT_TRUE(input.IsKey(kDikEscape, 2));

    input.InjectWheel(-2);
    input.Update();
    EXPECT_EQ(input.GetWheel(), -2);
    // The step is still waiting for an Update when everything is cleared, so it has to be lost:
    // the next Update reports 0, not 1.
    input.InjectWheel(1);
    input.ClearAllState();
    input.Update();
    EXPECT_EQ(input.GetWheel(), 0);

    // F1 was released above, so a press that got through would show as a fresh edge after the
    // Acquire.
    input.UnAcquire();
    input.InjectKey("F1", true); // dropped while unacquired
    input.InjectWheel(1);
    ASSERT_GE(input.Acquire(), 0);
    input.Update();
    EXPECT_FALSE(input.IsKey(kDikF1, 1));
    EXPECT_EQ(input.GetWheel(), 0);
    input.Release();
}

} // namespace
