// The dialog manager: dialogs advanced by clicks or times, GetActive, listener events in order, texts.
#include "GuiFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/BaseObject.h>
#include <dvkgame/DialogManager.h>
#include <dvkgame/TextManager.h>

using namespace dvkgame;

namespace
{

// Records the events it is told, as "code:line".
class CListener : public CBaseObject
{
  public:
    // The data pointer is read as an int holding the line index. It is turned into text at once,
    // so nothing depends on the pointer after the call.
    void OnEvent(int event, void* data) override
    {
        events.push_back(std::to_string(event) + ":" + std::to_string(*static_cast<int*>(data)));
    }
    std::vector<std::string> events;
};

class DialogManagerTest : public guitest::GuiTest
{
  protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        tmp.Write("texts.xml", R"(<Texts><Section Name="k_dialogs">
            <Text Key="lisa_01" Value="Hello"/><Text Key="lisa_02" Value="Goodbye"/></Section></Texts>)");
        // The texts must be loaded and placed in systems before Make, because the manager is
        // constructed from that structure. This Load reports success by a non-zero result, whereas
        // the dialog manager's Load returns 0.
        ASSERT_NE(texts.Load((tmp.Path() / "texts.xml").wstring().c_str()), 0);
        systems.text = &texts;
        path = tmp.Write("GDialogs.xml", R"(<Dialogs KeyText="k_dialogs">
          <Bubble Name="Right" Rect="600 500 900 620" TextRect="610 510 890 610"/>
          <Dialog Name="Lisa02">
            <Line Bubble="Right" Key="lisa_01"/>
            <Line Bubble="Right" Key="lisa_02"/>
          </Dialog>
          <Dialog Name="Timed"> <Line Key="lisa_01" Time="1"/> </Dialog>
          <Dialog Name="tips2_gp"> <Line Bubble="Right" Key=""/> </Dialog>
        </Dialogs>)");
        Make();
    }

    // The manager over the fixture's systems as they are now.
    void Make()
    {
        // A new manager starts without dialogs or listeners, so both are supplied again here each
        // time.
        made = std::make_unique<CDialogManager>(systems);
        ASSERT_EQ(dialogs().Load(path.wstring().c_str(), 3), 0);
        dialogs().PushListEvent(&listener);
    }

    // A frame of `dt` seconds, with a click when asked.
    void Step(float dt, bool click)
    {
        // Press and release are both fed before the frame, so one step holds a complete click.
        // Frame comes before Update, which then sees that frame's input.
        if (click)
        {
            feed.Button(true, 10, 10);
            feed.Button(false, 10, 10);
        }
        Frame();
        dialogs().Update(dt, nullptr);
    }

    CTextManager texts;
    std::filesystem::path path;
    std::unique_ptr<CDialogManager> made;
    CDialogManager& dialogs() { return *made; }
    CListener listener;
};

TEST_F(DialogManagerTest, TwoLinesAdvanceOnTwoClicksAndTheListenersHearEveryStep)
{
    EXPECT_EQ(dialogs().GetActive(), 0);
    ASSERT_EQ(dialogs().StartDialog(L"Lisa02", nullptr), 0);
    EXPECT_NE(dialogs().GetActive(), 0);
    EXPECT_EQ(dialogs().GetLineText(), L"Hello");

    Step(0.02f, true); // the click that started it does not skip the first line
    EXPECT_EQ(dialogs().GetLine(), 0);
    // Lets 0.3 seconds pass before the next click. The click 0.02 seconds after the start had no
    // effect, so clicks in direct succession would not advance the dialog.
    Step(0.3f, false);
    Step(0.02f, true);
    EXPECT_EQ(dialogs().GetLine(), 1);
    EXPECT_EQ(dialogs().GetLineText(), L"Goodbye");
    EXPECT_NE(dialogs().GetActive(), 0);
    Step(0.3f, false);
    EXPECT_NE(dialogs().GetActive(), 0);
    Step(0.02f, true);
    EXPECT_EQ(dialogs().GetActive(), 0);
    // Each line yields a 1 and then a 2 with its index, and a single 3 with the last index closes
    // the dialog. The ignored first click leaves no trace in the list.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"1:0", "2:0", "1:1", "2:1", "3:1"}));
    EXPECT_FALSE(input.IsButton(0, dvkcore::CInputSystem::kPressed)); // the dialog took the click
}

TEST_F(DialogManagerTest, ATimedLineEndsByItself)
{
    ASSERT_EQ(dialogs().StartDialog(L"Timed", nullptr), 0);
    // 49 steps of 0.02 make 0.98 seconds, just short of the line's Time of 1. The fiftieth step
    // must end it without a click.
    for (int i = 0; i < 49; ++i)
        Step(0.02f, false);
    EXPECT_NE(dialogs().GetActive(), 0);
    Step(0.02f, false);
    EXPECT_EQ(dialogs().GetActive(), 0);
}

TEST_F(DialogManagerTest, StopEndsAtOnceWithoutEvents)
{
    ASSERT_EQ(dialogs().StartDialog(L"Lisa02", nullptr), 0);
    // Starting the dialog already sent an event. Clearing it means an empty list at the end proves
    // that neither Stop nor the later click sent one.
    listener.events.clear();
    dialogs().Stop();
    EXPECT_EQ(dialogs().GetActive(), 0);
    Step(0.5f, true);
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(DialogManagerTest, AGivenTextReplacesTheLinesText)
{
    ASSERT_EQ(dialogs().StartDialog(L"tips2_gp", L"Look at the clock"), 0);
    EXPECT_EQ(dialogs().GetLineText(), L"Look at the clock");
}

TEST_F(DialogManagerTest, UnknownDialogsAndFilesAreReportedAndStartNothing)
{
    dvkcore::ClearLogReports();
    EXPECT_LT(dialogs().StartDialog(L"NoSuchDialog", nullptr), 0);
    EXPECT_EQ(dialogs().GetActive(), 0);
    EXPECT_LT(dialogs().Load(L"Data\\Dialogi\\NoSuchDialogs.xml", 3), 0);
    // At least one report for the unknown dialog and one for the missing file.
    EXPECT_GE(dvkcore::GetLogReports().size(), 2u);
    // The listener is removed before the successful start, which would otherwise record events and
    // break the last check.
    dialogs().ClearListEvent();
    EXPECT_EQ(dialogs().StartDialog(L"Lisa02", nullptr), 0); // what was loaded stays
    Step(0.3f, true);
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(DialogManagerTest, TheBubbleIsDrawnWhileTheDialogShows)
{
    StartRender();
    // The manager built in SetUp was given the systems before rendering was started, so it is
    // rebuilt here.
    Make();
    ASSERT_EQ(render.AddResourceFont(L"menu", guitest::kTestFont, nullptr), 0);
    ASSERT_EQ(dialogs().StartDialog(L"Lisa02", nullptr), 0);
    dialogs().Render();
    // (605, 505) lies inside the bubble's Rect but outside its TextRect, which starts at (610,
    // 510), so the colour comes from the bubble and not from a letter.
    EXPECT_NE(Pixel(605, 505), (std::array<int, 3>{0, 0, 0}));
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b));
    // The left edge is inclusive and the bottom one exclusive: a Rect ending at 620 lights row 619
    // last.
    EXPECT_EQ(l, 600);
    EXPECT_EQ(b, 619);
}

TEST(DemoDialogsTest, TheDemoDialogFilesLoad)
{
    // Default-constructed systems: loading a file and starting a dialog must work without a
    // renderer, input or texts being supplied.
    CDialogManager dialogs(SGuiSystems{});
    ASSERT_EQ(dialogs.Load(L"Data\\Dialogi\\GDialogs.xml", 3), 0);
    EXPECT_EQ(dialogs.StartDialog(L"Demo", nullptr), 0);
    CDialogManager panel(SGuiSystems{});
    ASSERT_EQ(panel.Load(L"Data\\Dialogi\\GPDialogs.xml", 3), 0);
    EXPECT_EQ(panel.StartDialog(L"tips_gp", nullptr), 0);
    EXPECT_EQ(panel.StartDialog(L"tips2_gp", L"Use the key"), 0);
    EXPECT_EQ(panel.GetLineText(), L"Use the key");
}

} // namespace
