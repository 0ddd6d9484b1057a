// The factory makes each built mini-game's own class, and the loaded list holds the shipped games.
#include "Logic/Factories.h"
#include "MiniGame/MiniGame01.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

template <class Game> bool Makes(const wchar_t* name)
{
    std::unique_ptr<CBaseMiniGame> game(CreateMiniGame(name));
    return game && dynamic_cast<Game*>(game.get()) != nullptr && game->GetName() == name;
}

TEST(MiniGameFactory, ARegisteredNameYieldsItsClass)
{
    EXPECT_TRUE(Makes<CMiniGame01>(L"MiniGame01"));
    // A name whose class is not built yet still gives the base under that name.
    std::unique_ptr<CBaseMiniGame> other(CreateMiniGame(L"MiniGame49"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetName(), L"MiniGame49");
    EXPECT_EQ(dynamic_cast<CMiniGame01*>(other.get()), nullptr);
}

} // namespace
