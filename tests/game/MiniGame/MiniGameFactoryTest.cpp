// The factory makes each built mini-game's own class, and the loaded list holds the shipped games.
#include "Logic/Factories.h"
#include "MiniGame/MiniGame01.h"
#include "MiniGame/MiniGame02.h"
#include "MiniGame/MiniGame03.h"
#include "MiniGame/MiniGame04.h"
#include "MiniGame/MiniGame05.h"
#include "MiniGame/MiniGame07.h"
#include "MiniGame/MiniGame08.h"
#include "MiniGame/MiniGame09.h"
#include "MiniGame/MiniGame10.h"
#include "MiniGame/MiniGame11.h"
#include "MiniGame/MiniGame13.h"
#include "MiniGame/MiniGame14.h"
#include "MiniGame/MiniGame15.h"
#include "MiniGame/MiniGame19.h"
#include "MiniGame/MiniGame20.h"
#include "MiniGame/MiniGame21.h"
#include "MiniGame/MiniGame22.h"
#include "MiniGame/MiniGame24.h"
#include "MiniGame/MiniGame25.h"
#include "MiniGame/MiniGame26.h"
#include "MiniGame/MiniGame30.h"
#include "MiniGame/MiniGame33.h"
#include "MiniGame/MiniGame34.h"
#include "MiniGame/MiniGame35.h"
#include "MiniGame/MiniGame36.h"
#include "MiniGame/MiniGame37.h"
#include "MiniGame/MiniGame38.h"
#include "MiniGame/MiniGame39.h"
#include "MiniGame/MiniGame40.h"
#include "MiniGame/MiniGame41.h"
#include "MiniGame/MiniGame42.h"
#include "MiniGame/MiniGame43.h"
#include "MiniGame/MiniGame44.h"
#include "MiniGame/MiniGame45.h"
#include "MiniGame/MiniGame47.h"
#include "MiniGame/MiniGame49.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace
{

// True only when the factory returns an object for the name, the object is a Game, and it reports
// the same name back. Game appears in no parameter, so each caller must spell it out. A false
// result does not tell which of the three conditions failed.
template <class Game> bool Makes(const wchar_t* name)
{
    // The unique_ptr owns the new game, so it is destroyed on return whatever the checks find.
    std::unique_ptr<CBaseMiniGame> game(CreateMiniGame(name));
    // The null test must come first, since GetName() is called through the pointer. The cast also
    // accepts a class derived from Game, so this is not an exact type match.
    return game && dynamic_cast<Game*>(game.get()) != nullptr && game->GetName() == name;
}

TEST(MiniGameFactory, ARegisteredNameYieldsItsClass)
{
    // Each name is paired by hand with its class, so two swapped entries in the factory fail here,
    // though the table test below would still pass. EXPECT rather than ASSERT lets the remaining
    // pairs run after a failure.
    EXPECT_TRUE(Makes<CMiniGame01>(L"MiniGame01"));
    EXPECT_TRUE(Makes<CMiniGame02>(L"MiniGame02"));
    EXPECT_TRUE(Makes<CMiniGame03>(L"MiniGame03"));
    EXPECT_TRUE(Makes<CMiniGame04>(L"MiniGame04"));
    EXPECT_TRUE(Makes<CMiniGame05>(L"MiniGame05"));
    EXPECT_TRUE(Makes<CMiniGame07>(L"MiniGame07"));
    EXPECT_TRUE(Makes<CMiniGame15>(L"MiniGame15"));
    EXPECT_TRUE(Makes<CMiniGame08>(L"MiniGame08"));
    EXPECT_TRUE(Makes<CMiniGame09>(L"MiniGame09"));
    EXPECT_TRUE(Makes<CMiniGame10>(L"MiniGame10"));
    EXPECT_TRUE(Makes<CMiniGame43>(L"MiniGame43"));
    EXPECT_TRUE(Makes<CMiniGame11>(L"MiniGame11"));
    EXPECT_TRUE(Makes<CMiniGame13>(L"MiniGame13"));
    EXPECT_TRUE(Makes<CMiniGame14>(L"MiniGame14"));
    EXPECT_TRUE(Makes<CMiniGame19>(L"MiniGame19"));
    EXPECT_TRUE(Makes<CMiniGame20>(L"MiniGame20"));
    EXPECT_TRUE(Makes<CMiniGame21>(L"MiniGame21"));
    EXPECT_TRUE(Makes<CMiniGame42>(L"MiniGame42"));
    EXPECT_TRUE(Makes<CMiniGame22>(L"MiniGame22"));
    EXPECT_TRUE(Makes<CMiniGame24>(L"MiniGame24"));
    EXPECT_TRUE(Makes<CMiniGame41>(L"MiniGame41"));
    EXPECT_TRUE(Makes<CMiniGame44>(L"MiniGame44"));
    EXPECT_TRUE(Makes<CMiniGame45>(L"MiniGame45"));
    EXPECT_TRUE(Makes<CMiniGame49>(L"MiniGame49"));
    EXPECT_TRUE(Makes<CMiniGame25>(L"MiniGame25"));
    EXPECT_TRUE(Makes<CMiniGame33>(L"MiniGame33"));
    EXPECT_TRUE(Makes<CMiniGame34>(L"MiniGame34"));
    EXPECT_TRUE(Makes<CMiniGame35>(L"MiniGame35"));
    EXPECT_TRUE(Makes<CMiniGame36>(L"MiniGame36"));
    EXPECT_TRUE(Makes<CMiniGame37>(L"MiniGame37"));
    EXPECT_TRUE(Makes<CMiniGame39>(L"MiniGame39"));
    EXPECT_TRUE(Makes<CMiniGame38>(L"MiniGame38"));
    EXPECT_TRUE(Makes<CMiniGame40>(L"MiniGame40"));
    EXPECT_TRUE(Makes<CMiniGame47>(L"MiniGame47"));
    EXPECT_TRUE(Makes<CMiniGame30>(L"MiniGame30"));
    EXPECT_TRUE(Makes<CMiniGame26>(L"MiniGame26"));
}

// Every game of the table is built: no name of it falls back to the bare base any more (a name outside
// the table gives no game at all).
TEST(MiniGameFactory, NoNameOfTheTableGivesTheBareBase)
{
    int games = 0;
    // Tries 51 numbers, 0 to 50. With 40 games found, 11 of them are gaps; a game numbered above
    // 50 would go uncounted.
    for (int n = 0; n <= 50; ++n)
    {
        // Two digits with a leading zero, so 7 gives MiniGame07.
        const std::wstring name = plat::WFormat(L"MiniGame%02d", n);
        std::unique_ptr<CBaseMiniGame> game(CreateMiniGame(name));
        // A gap in the numbering is no failure here; the total after the loop catches a game that
        // went missing.
        if (!game)
            continue;
        ++games;
        const CBaseMiniGame& made = *game; // typeid of a reference: no side effect in the operand
        // typeid compares the exact dynamic type, so any derived class passes and only a plain
        // CBaseMiniGame fails.
        EXPECT_NE(typeid(made), typeid(CBaseMiniGame)) << plat::WideToUtf8(name);
        EXPECT_EQ(game->GetName(), name);
    }
    // The 36 classes checked above plus MiniGame06, 12, 17 and 18. Adding or removing a game in
    // this range means changing this number.
    EXPECT_EQ(games, 40);
    EXPECT_EQ(CreateMiniGame(L"MiniGame99"), nullptr);
}

} // namespace
