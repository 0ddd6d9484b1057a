// The cut-scene gallery: its rows and slots from the form and model files, unlocking by the profile's
// seen list, scrolling, the replay between the fades with a cut-scene double, Escape, and the forms
// whose list cannot be built.
#include "Interface/VideoMenu.h"

#include "DialogFixture.h"
#include "EngineGlobals.h"
#include "Logic/Logic.h"
#include "Profiles/UserInfo.h"
#include "RepoPaths.h"
#include "Roliki/Rolik.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/TextManager.h>

#include <dvkfixture/ModelFileBuilder.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The list area 100..400 (centre 250) holds two slots of 110 (2.7 truncated); every slot part is written
// at the list's centre.
const char* kVideoForm =
    R"(<Form Name="VideoMenu" FileModel="video%SET%.dvkm" FileTriangle="video%SET%.dvkt" KeyText="Video">
  <Label Name="TitleRolik_1" Rect="300 200 500 240"/>
  <Button Name="B_Play_1" Rect="600 230 700 270"/>
  <Label Name="TitleRolik_2" Rect="300 200 500 240"/>
  <Button Name="B_Play_2" Rect="600 230 700 270"/>
  <Slider Name="Slayder" Rect="100 420 900 440"/>
  <Button Name="BOk" Rect="450 600 550 640" Command="VideoBCOk"/>
  <Video>%ROWS%</Video>
</Form>)";

// Four rows A, B, C and a; the others lack a picture or a name.
const char* kFourRows = R"(
    <Rolik name="A" title="ta" model="pic_a" model_dis="pic_lock"/>
    <Rolik name="B" title="tb" model="pic_b" model_dis="pic_lock"/>
    <Rolik name="NoPicture" title="ta" model="missing" model_dis="pic_lock"/>
    <Rolik name="NoLocked" title="ta" model="pic_a"/>
    <Rolik title="ta" model="pic_a" model_dis="pic_lock"/>
    <Rolik name="C" model="pic_a" model_dis="pic_lock"/>
    <ROLIK NAME="a" TITLE="tc" MODEL="pic_b" MODEL_DIS="pic_lock"/>)";

// Row C has no title attribute, so no key here belongs to it. "Title a" differs from "Title A" by
// one letter's case, so a lookup that mixes up rows A and a shows in the title as well as in the
// name.
const char* kTexts = R"(<Texts><Section Name="Video">
  <Text Key="ta" Value="Title A"/><Text Key="tb" Value="Title B"/><Text Key="tc" Value="Title a"/>
</Section></Texts>)";

// Matches a part of the message, because some reports carry a path or a number that a test can't
// or needn't spell out in full. Reports pile up, so a test that looks for one should clear the log
// first or an earlier report may satisfy it.
bool LogContains(const std::wstring& text)
{
    for (const auto& report : dvkcore::GetLogReports())
        if (report.message.find(text) != std::wstring::npos)
            return true;
    return false;
}

// The order matters: the replay test compares this list as a whole with the recorded stops and
// again with the recorded restarts.
constexpr const wchar_t* kMenuLoops[] = {L"Music_Menu",  L"AS_Peshera",  L"AS_Ogon_L", L"AS_Ogon_R",
                                         L"AS_Portal_L", L"AS_Portal_R", L"AS_Myshi",  L"AS_Pobereje"};

// Stands in for the sound system behind gSoundSystem and notes names instead of playing. The lists
// grow for the whole test, so a test that counts loops over several replays has to clear them
// itself.
class CRecordingSound : public dvkgame::CGameSoundSystem
{
  public:
    int PlaySoundLoop(const std::wstring& name, float, int) override
    {
        looped.push_back(name);
        return 1;
    }
    void StopSound(const std::wstring& name, float fade) override
    {
        stopped.push_back(name);
        stopFade = fade;
    }
    std::vector<std::wstring> looped, stopped;
    // Holds the fade of the latest stop; the negative start value can't be mistaken for a real
    // fade time.
    float stopFade = -1.0f;
};

// A cut-scene that records the gallery's calls and finishes after a number of updates.
class CRolikDouble : public CRolik
{
  public:
    // Its own name is A whatever key Register files it under, which is why the failure messages
    // end in "rolik A".
    CRolikDouble() : CRolik(nullptr, L"A.xml") { SetName(L"A"); }

    // The gallery asks this to decide whether the XML must be read. LoadFromOwnXML is what sets
    // the flag, and UnLoad leaves it alone, so a second replay finds the file already read.
    bool IsLoaded() const override { return loaded; }
    int Load(unsigned long flags) override
    {
        calls.push_back("Load:" + std::to_string(flags));
        return 1;
    }
    using CRolik::Load;
    int LoadFromOwnXML(int flags) override
    {
        calls.push_back("LoadFromOwnXML:" + std::to_string(flags));
        // A negative result counts as a failed read, and the cut-scene then stays unloaded.
        loaded = loadResult >= 0;
        return loadResult;
    }
    int Start() override
    {
        calls.push_back("Start");
        return startResult;
    }
    int Update(float, dvkgame::CMouseCursor*) override
    {
        ++updates;
        return 0;
    }
    // With the default of 3 the end is reported after the third update. The count isn't reset by
    // Start or UnLoad, so a test that replays the same object must set updates back to 0, or it
    // would be finished at once.
    bool IsFinished() const override { return updates >= finishAfter; }
    int UnLoad(unsigned long flags) override
    {
        calls.push_back("UnLoad:" + std::to_string(flags));
        return 1;
    }
    void Render() override { ++renders; }

    std::vector<std::string> calls;
    bool loaded = false;
    int loadResult = 1;
    int startResult = 0;
    int updates = 0;
    int finishAfter = 3;
    int renders = 0;
};

// Describes one variant of the gallery's model and pick files. The defaults give a complete set;
// clearing a flag leaves that part out of the file.
struct SModelParts
{
    bool listbox = true, listboxSel = true, place = true, slot = true;
    // The list box starts at 100, so its height is this value minus 100: 300 by default, which
    // holds two slots of 110. A value of 200 leaves 100, too little for one slot.
    float placeBottom = 400.0f;
};

// Gives each test a fresh profile, an empty cut-scene registry and a temporary directory as the
// current one. A test then calls WriteModels, LoadForm and OpenAtRest in that order, since the
// form names the model files and the rows are unlocked on opening.
class VideoMenuTest : public menutest::DialogTest<CVideoMenu>
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        StartRender();
        const std::wstring setings = (dvktest::RepoRoot() / "Data" / "BaseSetings.xml").wstring();
        ASSERT_GE(render.GetRenderSetingsManager()->LoadSetingsFromXml(setings.c_str(), 1), 0);
        // From here on relative names resolve in the temporary directory, where the models, pick
        // files and textures are written. The settings are read before this through a path built
        // from the repository root.
        cwd = std::make_unique<dvktest::ScopedCwd>(tmp.Path());
        tmp.Write("Texts.xml", kTexts);
        ASSERT_EQ(texts.Load((tmp.Path() / "Texts.xml").wstring().c_str()), 1);
        systems.text = &texts;
        gSoundSystem = &sound;
        gCurrentUser = SUserInfo();
        gRoliki.clear();
        dvkcore::ClearLogReports();
        // This file is the same for every test, unlike the video files, so it is written here and
        // not in WriteModels.
        dvkfixture::CModelFileBuilder dim;
        dim.AddQuad("Alpha_ekran", {0, 0, 1024, 768});
        ASSERT_TRUE(dim.Write(tmp.Path() / "game_panel.dvkm"));
    }
    void TearDown() override
    {
        // The menu goes first, while the sound recorder and the cut-scenes it may still use are
        // alive. The globals hold plain pointers into this fixture, so they are cleared before its
        // members are destroyed and the next test starts without them.
        menu.reset();
        gVideoMenu = nullptr;
        gRoliki.clear();
        gSoundSystem = nullptr;
        gCurrentUser = SUserInfo();
        DialogTest::TearDown();
    }

    // The model and pick files of a set (a renderer reads each file once, so variants are other files).
    void WriteModels(const SModelParts& parts = {}, const std::string& set = "")
    {
        const auto style = [](const char* texture)
        {
            dvkfixture::SQuadStyle s;
            s.texture = texture;
            return s;
        };
        // One solid colour per picture lets a single pixel tell which one was drawn: red for A's,
        // green for B's, blue for the locked one.
        ASSERT_TRUE(dvkfixture::WriteSolidPng(tmp.Path() / "red.png", 4, 4, 0xFFFF0000));
        ASSERT_TRUE(dvkfixture::WriteSolidPng(tmp.Path() / "green.png", 4, 4, 0xFF00FF00));
        ASSERT_TRUE(dvkfixture::WriteSolidPng(tmp.Path() / "blue.png", 4, 4, 0xFF0000FF));
        dvkfixture::CModelFileBuilder models;
        models.AddQuad("pic_a", {120, 200, 280, 300}, 1.0f, style("red.png"))
            .AddQuad("pic_b", {120, 200, 280, 300}, 1.0f, style("green.png"))
            .AddQuad("pic_lock", {120, 200, 280, 300}, 1.0f, style("blue.png"));
        if (parts.listbox)
            models.AddQuad("Listbox", {100, 200, 900, 300});
        if (parts.listboxSel)
            models.AddQuad("Listbox_sel", {100, 200, 900, 300});
        ASSERT_TRUE(models.Write(tmp.Path() / ("video" + set + ".dvkm")));
        dvkfixture::CModelFileBuilder picks;
        if (parts.place)
            picks.AddPickRect("Listbox_place_T", {100, 100, 900, parts.placeBottom});
        // The slot box is 305 - 195 = 110 high, the divisor in the slot count.
        if (parts.slot)
            picks.AddPickRect("rolik_01_T", {100, 195, 900, 305});
        ASSERT_TRUE(picks.Write(tmp.Path() / ("video" + set + ".dvkt")));
    }
    int LoadForm(const std::string& rows = kFourRows, const std::string& set = "")
    {
        // The set name occurs twice in the form, for the model and for the pick file, hence the
        // loop below; the rows have one placeholder. Both are filled in before the form is written
        // to disk.
        std::string form = kVideoForm;
        form.replace(form.find("%ROWS%"), 6, rows);
        for (size_t at = form.find("%SET%"); at != std::string::npos; at = form.find("%SET%"))
            form.replace(at, 5, set);
        // The new menu is built before the assignment destroys the old one, so a test may load
        // several forms in turn. The global is pointed at the new menu before Load runs.
        menu = std::make_unique<CVideoMenu>(systems, nullptr);
        gVideoMenu = menu.get();
        const auto path = tmp.Write("VideoMenu.xml", form);
        // The result is handed back unchecked, because some tests expect a negative value for a
        // form that can't be built.
        return menu->Load(path.wstring().c_str(), 3);
    }
    // The seen list has to be in the profile before Open, which works out the locks from it.
    // Running the animation to its end puts the dialog at its resting place, on which the tests'
    // screen coordinates depend. It may be called again on an open menu to apply another list.
    void OpenAtRest(std::vector<std::wstring> seen = {L"A"})
    {
        gCurrentUser.mSeenRoliki = std::move(seen);
        menu->Open();
        RunAnimation();
    }
    dvkgame::CGUIBaseObject* Child(const std::wstring& name) { return menu->GetChild(name.c_str()); }
    std::wstring Title(int slot)
    {
        // Slots are numbered from 1 in the control names, but from 0 in GetSlots.
        return dynamic_cast<dvkgame::CGUILabel*>(Child(L"TitleRolik_" + std::to_wstring(slot)))->GetText();
    }
    // A click at the middle of a slot's play button (its place on the screen).
    void ClickPlay(int slot)
    {
        // The rectangle is read from the screen and not from the form, because the menu moves the
        // buttons to their slots. In x the middle is (600 + 700) / 2 = 650.
        const dvkmath::Rect2f r = Child(L"B_Play_" + std::to_wstring(slot))->GetRectScreen();
        Click(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
        // The click is taken up in this step, which starts the fade but adds nothing to its time.
        Step(0.125f);
    }
    CRolikDouble& Register(const std::wstring& name = L"A")
    {
        auto rolik = std::make_unique<CRolikDouble>();
        CRolikDouble& ref = *rolik;
        // The fixture owns the cut-scene while the registry gets a plain pointer. Holding it by
        // unique_ptr keeps that pointer valid when the vector grows. Registering a name again
        // redirects the registry, and the earlier object lives on until the fixture is gone.
        roliki.push_back(std::move(rolik));
        gRoliki[name] = &ref;
        return ref;
    }
    void Render()
    {
        // Clearing first makes sure the pixels read afterwards come from this drawing.
        ASSERT_EQ(render.Clear(), 0);
        menu->Render();
    }

    std::unique_ptr<dvktest::ScopedCwd> cwd;
    dvkgame::CTextManager texts;
    CRecordingSound sound;
    std::vector<std::unique_ptr<CRolikDouble>> roliki;
};

// Seven rows go in and four come out, in file order. C stays although it has no title, while a
// missing picture, locked picture or name drops the row. The upper-case row shows that tag and
// attribute names are matched without regard to case, though the name's own case is kept.
TEST_F(VideoMenuTest, RowsNeedBothPicturesAndANameAndTakeTheirTitleText)
{
    WriteModels();
    ASSERT_GE(LoadForm(), 0);
    std::vector<std::wstring> names, titles;
    for (const SVideoRow& row : menu->GetRows())
    {
        names.push_back(row.mName);
        titles.push_back(row.mTitle);
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B", L"C", L"a"}));
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Title A", L"Title B", L"", L"Title a"}));
    EXPECT_EQ(menu->GetSlotCount(), 2); // 300 / 110, truncated
    // Until the menu is opened the slot controls stay hidden, even though the rows are already
    // known.
    for (const wchar_t* name : {L"TitleRolik_1", L"B_Play_1", L"TitleRolik_2", L"B_Play_2"})
        EXPECT_EQ(Child(name)->GetVisible(), 0) << name;
}

TEST_F(VideoMenuTest, SlotsShareTheListFromTheTopDown)
{
    WriteModels();
    ASSERT_GE(LoadForm(), 0);
    OpenAtRest();
    const auto& slots = menu->GetSlots();
    ASSERT_EQ(slots.size(), 2u);
    // Two slots share the height of 300, 150 each, so their centres lie 75 above and below the
    // list's centre. This coordinate grows upwards: +75 from 250 is y = 175 in the form, and -75
    // is y = 325.
    EXPECT_FLOAT_EQ(slots[0].mLocalMatrix.m[3][2], 75.0f);
    EXPECT_FLOAT_EQ(slots[1].mLocalMatrix.m[3][2], -75.0f);
    // The play buttons follow their slots: 150 apart, the first 75 above where the form writes it
    // (and 8 higher with the dialog at rest).
    const dvkmath::Rect2f first = Child(L"B_Play_1")->GetRectScreen();
    const dvkmath::Rect2f second = Child(L"B_Play_2")->GetRectScreen();
    EXPECT_NEAR(first.top, 230.0f - 75.0f - 8.0f, 0.01f);
    EXPECT_NEAR(second.top - first.top, 150.0f, 0.01f);
}

// The slots come from the pick file's box heights: a list thousands of slots tall is capped with a warning
// naming the file, before any slot is made.
TEST_F(VideoMenuTest, AHugeSlotCountFromThePickFileIsCappedWithAWarning)
{
    dvkcore::ClearLogReports();
    // The box is 1000000 - 100 = 999900 high, and 999900 / 110 truncated is the 9090 in the
    // message. The set has its own name so that this pick file isn't confused with one already
    // read.
    WriteModels({true, true, true, true, 1e6f}, "tall");
    ASSERT_GE(LoadForm(kFourRows, "tall"), 0);
    EXPECT_EQ(menu->GetSlots().size(), 64u);
    // The message is checked in two pieces because the path of the temporary directory stands
    // between them.
    EXPECT_TRUE(LogContains(L"Bad slots of Listbox_place_T by rolik_01_T = 9090 in "));
    EXPECT_TRUE(LogContains(L"videotall.dvkt, used 64"));
}

TEST_F(VideoMenuTest, OpenUnlocksTheFirstRowOfEachSeenNameExactly)
{
    WriteModels();
    ASSERT_GE(LoadForm(), 0);
    // The second A changes nothing and doesn't go on to row a. The lower-case c doesn't match row
    // C, and a name without a row is passed over.
    OpenAtRest({L"A", L"A", L"c", L"Unknown"});
    std::vector<int> unlocked;
    for (const SVideoRow& row : menu->GetRows())
        unlocked.push_back(row.mUnlocked);
    EXPECT_EQ(unlocked, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(Title(1), L"Title A");
    // A locked row still shows its title; the lock shows in its disabled button.
    EXPECT_EQ(Title(2), L"Title B");
    EXPECT_EQ(Child(L"B_Play_1")->GetEnable(), 1);
    EXPECT_EQ(Child(L"B_Play_2")->GetEnable(), 0);

    // A fresh profile: everything locked again.
    OpenAtRest({});
    // Opening works the locks out afresh, so what an earlier profile unlocked doesn't carry over.
    EXPECT_EQ(menu->GetRows()[0].mUnlocked, 0);
    EXPECT_EQ(Child(L"B_Play_1")->GetEnable(), 0);
}

// The scroll range is the number of rows that don't fit: 4 rows in 2 slots give 2. A single row
// leaves one slot empty and gives a range of 0, not a negative one.
TEST_F(VideoMenuTest, TheSliderScrollsByWholeRows)
{
    struct SCase
    {
        const char* rows;
        int visible, range;
        float step;
    };
    const std::string one = R"(<Rolik name="A" title="ta" model="pic_a" model_dis="pic_lock"/>)";
    const SCase cases[] = {{kFourRows, 2, 2, 0.5f}, {one.c_str(), 1, 0, 0.0f}};
    WriteModels();
    for (const SCase& c : cases)
    {
        ASSERT_GE(LoadForm(c.rows), 0);
        OpenAtRest();
        EXPECT_EQ(menu->GetVisibleRows(), c.visible);
        EXPECT_EQ(menu->GetScrollRange(), c.range);
        auto* slider = dynamic_cast<dvkgame::CGUISlider*>(Child(L"Slayder"));
        ASSERT_NE(slider, nullptr);
        slider->SetPosition(0.6f); // snapped to the step: 0.5 with two steps, unchanged without a step
        Step();
        // Position 0.5 of a range of 2 is row 1. With a range of 0 the top row stays 0 wherever
        // the slider stands.
        EXPECT_EQ(menu->GetTopRow(), c.range == 0 ? 0 : 1);
    }
    // At its end the last row is in the last slot.
    ASSERT_GE(LoadForm(), 0);
    OpenAtRest({L"a"});
    dynamic_cast<dvkgame::CGUISlider*>(Child(L"Slayder"))->SetPosition(1.0f);
    Step();
    // Position 1 of a range of 2 makes row 2 the top one, so the slots show C, which is untitled
    // and locked, and a, the one row seen in this profile.
    EXPECT_EQ(menu->GetTopRow(), 2);
    EXPECT_EQ(Title(1), L"");
    EXPECT_EQ(Title(2), L"Title a");
    EXPECT_EQ(Child(L"B_Play_1")->GetEnable(), 0);
    EXPECT_EQ(Child(L"B_Play_2")->GetEnable(), 1);
}

TEST_F(VideoMenuTest, APlayClickFadesOutPlaysTheCutSceneAndFadesBack)
{
    WriteModels();
    ASSERT_GE(LoadForm(), 0);
    CRolikDouble& rolik = Register();
    OpenAtRest();
    ClickPlay(1);
    EXPECT_EQ(menu->GetPlayState(), CVideoMenu::kFadingOut);
    // The cut-scene is chosen at the click, well before its file is read, and stays published in
    // this global until the replay ends.
    EXPECT_EQ(gGalleryRolik, &rolik);
    EXPECT_EQ(sound.stopped, (std::vector<std::wstring>(std::begin(kMenuLoops), std::end(kMenuLoops))));
    EXPECT_FLOAT_EQ(sound.stopFade, 2.0f);

    // Half a second of fade: the cut-scene is read and started in the step the screen is black.
    for (int i = 0; i < 3; ++i)
        Step(0.125f);
    EXPECT_EQ(menu->GetPlayState(), CVideoMenu::kFadingOut);
    EXPECT_TRUE(rolik.calls.empty());
    // The fourth step completes the half second: 4 * 0.125 = 0.5. The click's own step isn't
    // counted.
    Step(0.125f);
    EXPECT_EQ(menu->GetPlayState(), CVideoMenu::kPlaying);
    // Read, loaded (the shots' particle pools are made by the load) and started.
    EXPECT_EQ(rolik.calls, (std::vector<std::string>{"LoadFromOwnXML:3", "Load:3", "Start"}));
    // While the cut-scene plays, the menu's Render draws it in place of the gallery.
    EXPECT_FALSE(menu->IsGalleryShown());
    Render();
    EXPECT_EQ(rolik.renders, 1);

    // Updated until it reports its end, then unloaded, the loops back and the fade back.
    Step(0.125f);
    Step(0.125f);
    EXPECT_EQ(menu->GetPlayState(), CVideoMenu::kPlaying);
    EXPECT_TRUE(sound.looped.empty());
    Step(0.125f);
    // The step that started the cut-scene didn't update it, so three further steps make exactly
    // the three updates after which it ends.
    EXPECT_EQ(rolik.updates, 3);
    EXPECT_EQ(rolik.calls.back(), "UnLoad:3");
    EXPECT_EQ(gGalleryRolik, nullptr);
    EXPECT_EQ(menu->GetPlayState(), CVideoMenu::kFadingBack);
    // The way back starts from full black in the same step as the unloading, then falls to 0 over
    // the same half second.
    EXPECT_FLOAT_EQ(menu->GetFade(), 1.0f);
    EXPECT_EQ(sound.looped, (std::vector<std::wstring>(std::begin(kMenuLoops), std::end(kMenuLoops))));
    for (int i = 0; i < 4; ++i)
        Step(0.125f);
    EXPECT_EQ(menu->GetPlayState(), CVideoMenu::kBrowsing);
    EXPECT_FLOAT_EQ(menu->GetFade(), 0.0f);

    // A second replay finds the file read: only the device resources are loaded again.
    rolik.calls.clear();
    // Without this the cut-scene would still count as finished from the first replay.
    rolik.updates = 0;
    ClickPlay(1);
    for (int i = 0; i < 4; ++i)
        Step(0.125f);
    EXPECT_EQ(rolik.calls, (std::vector<std::string>{"Load:3", "Start"}));
}

// Covers both points of failure: the file can't be read, or it is read but doesn't start. Either
// way the menu must undo what the click did, or it would be left silent and black.
TEST_F(VideoMenuTest, ACutSceneThatCannotPlayIsDroppedAndTheLoopsComeBack)
{
    struct SCase
    {
        int loadResult, startResult;
        const wchar_t* message;
    };
    for (const SCase& c : {SCase{-1, 0, L"Load rolik A"}, SCase{1, -1, L"Start rolik A"}})
    {
        WriteModels();
        ASSERT_GE(LoadForm(), 0);
        CRolikDouble& rolik = Register();
        rolik.loadResult = c.loadResult;
        rolik.startResult = c.startResult;
        // The recorder outlives the cases, so without clearing it the second one would count
        // sixteen loops.
        sound.looped.clear();
        dvkcore::ClearLogReports();
        OpenAtRest();
        ClickPlay(1);
        for (int i = 0; i < 4; ++i)
            Step(0.125f);
        EXPECT_TRUE(LogContains(c.message)) << c.message;
        // The unload comes last even when the read itself failed, so both failures leave by the
        // same way out.
        EXPECT_EQ(rolik.calls.back(), "UnLoad:3");
        EXPECT_EQ(gGalleryRolik, nullptr);
        // The failure is dealt with in the very step the screen turned black; there is no playing
        // state in between.
        EXPECT_EQ(menu->GetPlayState(), CVideoMenu::kFadingBack);
        EXPECT_EQ(sound.looped.size(), 8u) << c.message;
        EXPECT_TRUE(menu->IsGalleryShown());
    }
}

TEST_F(VideoMenuTest, LockedOrUnregisteredRowsDoNotPlay)
{
    WriteModels();
    ASSERT_GE(LoadForm(), 0);
    // A is registered but not seen, and B is seen but not registered, so each click fails for one
    // reason alone.
    Register(L"A");
    OpenAtRest({L"B"});
    ClickPlay(1); // A is locked: its button is disabled
    EXPECT_EQ(menu->GetPlayState(), CVideoMenu::kBrowsing);
    ClickPlay(2); // B is seen but not in the registry
    EXPECT_EQ(menu->GetPlayState(), CVideoMenu::kBrowsing);
    EXPECT_EQ(gGalleryRolik, nullptr);
    // A refused click must not touch the menu's loops, since no replay would follow to bring them
    // back.
    EXPECT_TRUE(sound.stopped.empty());
}

TEST_F(VideoMenuTest, EscapeClosesToTheMainMenuOnlyWhileBrowsing)
{
    WriteModels();
    ASSERT_GE(LoadForm(), 0);
    Register();
    OpenAtRest();
    // Differs from the MainMenu that closing leads to, so the check after the replay can tell that
    // Escape left it alone.
    gStateAfterClose = EGameState::Options;
    ClickPlay(1);
    // Escape in every frame of the fades and the cut-scene closes nothing.
    for (int i = 0; i < 40 && menu->GetPlayState() != CVideoMenu::kBrowsing; ++i)
    {
        TapEscape();
        Step(0.125f);
        EXPECT_EQ(menu->GetAnimState(), 0) << menu->GetPlayState();
    }
    ASSERT_EQ(menu->GetPlayState(), CVideoMenu::kBrowsing);
    EXPECT_EQ(gStateAfterClose, EGameState::Options);
    TapEscape();
    Step();
    // The state is -1 while the dialog is closing; the next game state is checked once that
    // animation has run out.
    EXPECT_EQ(menu->GetAnimState(), -1);
    RunAnimation();
    EXPECT_EQ(gNextGameState, EGameState::MainMenu);
}

TEST_F(VideoMenuTest, TheHoveredSlotAndTheRowPicturesAreDrawnAtTheirSlots)
{
    WriteModels();
    ASSERT_GE(LoadForm(), 0);
    OpenAtRest({L"A"});
    // Slot 1 is centred at 175 - 8, slot 2 at 325 - 8; the pictures span x 120..280.
    feed.Move(500, 317);
    Step();
    // The cursor's x of 500 lies beside the pictures but within the list's 100..900, so hovering
    // goes by the slot's box and not by its picture.
    EXPECT_EQ(menu->GetSlots()[0].mHover, 0);
    EXPECT_EQ(menu->GetSlots()[1].mHover, 1);
    Render();
    EXPECT_EQ(Pixel(200, 167), (std::array<int, 3>{255, 0, 0})); // A unlocked: its own picture
    EXPECT_EQ(Pixel(200, 317), (std::array<int, 3>{0, 0, 255})); // B locked: the locked picture
}

// Each case spoils one thing and leaves the rest complete, so the message names the cause. In the
// last one the parts are all there, but a height of 200 - 100 = 100 holds no slot of 110.
TEST_F(VideoMenuTest, AFormWhoseListCannotBeBuiltFailsWithItsMessage)
{
    struct SCase
    {
        SModelParts parts;
        const wchar_t* message;
    };
    const SCase cases[] = {
        {{false, true, true, true, 400.0f}, L"Load panel rolik"},
        {{true, false, true, true, 400.0f}, L"Load panel_sel rolik"},
        {{true, true, false, true, 400.0f}, L"Get box Listbox_place_T"},
        {{true, true, true, false, 400.0f}, L"Get box rolik_01_T"},
        {{true, true, true, true, 200.0f}, L"Invalid size list box"},
    };
    int set = 0;
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        // A number of its own for each case gives it its own files, as a file read before wouldn't
        // be read again.
        const std::string name = std::to_string(++set);
        WriteModels(c.parts, name);
        EXPECT_LT(LoadForm(kFourRows, name), 0) << c.message;
        EXPECT_TRUE(LogContains(c.message)) << c.message;
    }
}

} // namespace
