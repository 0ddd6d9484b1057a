// Every shipped mini-game with a solving script is solved by it on the generated data, and ends as won.
#include "Logic/Factories.h"
#include "MiniGameFixture.h"

#include <plat/wstr.h>

#include <memory>

using namespace minitest;

namespace
{

class SolvingScripts : public MiniGameFixture, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SolvingScripts, SolveTheGameFromItsStart)
{
    const std::string name = GetParam();
    std::unique_ptr<CBaseMiniGame> game(CreateMiniGame(plat::Utf8ToWide(name)));
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Init(8), 0);
    game->Start();
    PlayScript(*game, name, 200); // then 10 s for the burn and the end sequence
    EXPECT_TRUE(game->IsWon());
    EXPECT_TRUE(game->IsFinished());
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolvingScripts,
                         ::testing::Values("MiniGame01", "MiniGame02", "MiniGame04", "MiniGame05",
                                           "MiniGame07", "MiniGame15", "MiniGame08", "MiniGame09", "MiniGame10",
                                           "MiniGame43", "MiniGame11",
                                           "MiniGame13", "MiniGame14", "MiniGame21", "MiniGame22", "MiniGame42"));

} // namespace
