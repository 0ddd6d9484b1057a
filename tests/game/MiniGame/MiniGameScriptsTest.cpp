// Every shipped mini-game with a solving script is solved by it on the generated data, and ends as won. The
// games run under the real hint box of Data/Interface/HintMenu.xml with the game's fonts: each opens its
// rules hint at the start, and the script must close it as a player would before the board takes input.
#include "AppConfig.h"
#include "GameApp.h"
#include "Logic/Factories.h"
#include "MiniGameFixture.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIMessageBox.h>
#include <plat/wstr.h>

#include <tinyxml.h>

#include <memory>
#include <set>

using namespace minitest;

namespace
{

// The fixture with a headless 1024 x 768 renderer, the configured fonts and the real hint box.
class RealHintBox : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        dvkcore::SDevInitParams params;
        params.Width = 1024;
        params.Height = 768;
        params.FullScreen = 0;
        ASSERT_EQ(mCore.GetRender()->Init(nullptr, params), 0);
        mCore.GetRender()->Set2DOrthoInfo(1024, 768);
        ASSERT_TRUE(LoadConfig(L"Data\\config.xml"));
        ASSERT_TRUE(AddConfiguredFonts(*mCore.GetRender()));
        mBox = std::make_unique<CHintMenu>(&mCore);
        ASSERT_EQ(mBox->Load(L"Data\\Interface\\HintMenu.xml"), 1);
        gMiniGameHintMenu = mBox.get();
    }
    void TearDown() override
    {
        gMiniGameHintMenu = nullptr;
        mBox.reset();
        mCore.GetRender()->Release();
        MiniGameFixture::TearDown();
    }

    std::unique_ptr<CHintMenu> mBox;
};

class SolvingScripts : public RealHintBox, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SolvingScripts, SolveTheGameFromItsStartAfterClosingTheRulesHint)
{
    const std::string name = GetParam();
    std::unique_ptr<CBaseMiniGame> game(CreateMiniGame(plat::Utf8ToWide(name)));
    ASSERT_NE(game, nullptr);
    ASSERT_GE(game->Init(8), 0); // game 40 answers 1
    game->Start();
    ASSERT_EQ(mBox->GetQueue().size(), 1u);
    EXPECT_EQ(mBox->GetQueue().front().mName, plat::Utf8ToWide(name) + L"_Hint_01");
    // Without its closing click the box stays up and the board takes nothing.
    Frames(*game, 40);
    EXPECT_TRUE(mBox->IsHintShown());
    game->Start();
    PlayScript(*game, name, 200); // then 10 s for the burn and the end sequence
    EXPECT_FALSE(mBox->IsHintShown());
    EXPECT_TRUE(game->IsWon());
    EXPECT_TRUE(game->IsFinished());
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, SolvingScripts,
    ::testing::Values("MiniGame01", "MiniGame02", "MiniGame04", "MiniGame05", "MiniGame07", "MiniGame15",
                      "MiniGame08", "MiniGame09", "MiniGame10", "MiniGame43", "MiniGame11", "MiniGame13",
                      "MiniGame14", "MiniGame19", "MiniGame20", "MiniGame21", "MiniGame22", "MiniGame25",
                      "MiniGame42", "MiniGame44", "MiniGame49", "MiniGame33", "MiniGame34", "MiniGame35",
                      "MiniGame36", "MiniGame37", "MiniGame39", "MiniGame12", "MiniGame18", "MiniGame24",
                      "MiniGame41", "MiniGame45", "MiniGame17", "MiniGame06", "MiniGame38", "MiniGame40",
                      "MiniGame30", "MiniGame26", "MiniGame47"));

// Where the games open their rules hint.
constexpr dvkmath::Vec3f kRulesHintAt{0.0f, 360.0f, 0.0f};

// The screen rectangle of the OK button of a hint opened as the games open theirs, after its fade-in.
dvkmath::Rect2f OkOf(CHintMenu& box, const std::wstring& hint, const dvkmath::Vec3f& at, int arrow)
{
    box.CloseHint(1, 0.0f);
    if (!box.SelectHint(hint) || !box.ShowHint(at, 1, arrow, 0, 0.0f, 2.0f, 1, 4))
        return {};
    for (int i = 0; i < 12; ++i)
        box.UpdateHint(0.05f, nullptr);
    const dvkgame::CGUIBaseObject* ok = box.GetBox()->GetChild(L"BOk");
    return ok ? ok->GetRectScreen() : dvkmath::Rect2f{};
}

// The names of the games the demo's MiniGames.xml lists.
std::vector<std::wstring> ListedGames()
{
    std::vector<std::wstring> names;
    TiXmlDocument list("Data/MiniGame/MiniGames.xml");
    if (!list.LoadFile())
        return names;
    for (const TiXmlElement* game = list.RootElement()->FirstChildElement("Game"); game;
         game = game->NextSiblingElement("Game"))
        names.push_back(plat::Utf8ToWide(game->Attribute("Name")));
    return names;
}

// Every listed game has its rules hint, with a title and a text, and its OK where every other rules hint
// has it (the scripts click there); game 10 also its second hint.
TEST_F(RealHintBox, EveryListedGameHasItsRulesHint)
{
    const std::vector<std::wstring> games = ListedGames();
    ASSERT_FALSE(games.empty());
    std::set<std::wstring> wanted;
    for (const std::wstring& game : games)
        wanted.insert(game + L"_Hint_01");
    wanted.insert(L"MiniGame10_Hint_02");
    const auto& hints = mBox->GetHints();
    const dvkmath::Rect2f first = OkOf(*mBox, games.front() + L"_Hint_01", kRulesHintAt, 0);
    EXPECT_GT(first.width, 0.0f);
    for (const std::wstring& name : wanted)
    {
        SCOPED_TRACE(plat::WideToUtf8(name));
        const auto hint = hints.find(name);
        ASSERT_NE(hint, hints.end());
        EXPECT_FALSE(hint->second.mTitle.empty());
        EXPECT_FALSE(hint->second.mText.empty());
        if (name.ends_with(L"_Hint_01"))
        {
            const dvkmath::Rect2f ok = OkOf(*mBox, name, kRulesHintAt, 0);
            EXPECT_EQ(ok.top, first.top);
            EXPECT_EQ(ok.left, first.left);
        }
    }
}

} // namespace
