// The games drawn headless on the generated data: after Start and after the solving script each frame
// shows the pieces where the rules put them (a probe pixel per piece). DVK_MINIGAME_SHOTS=<folder>
// also writes the frames as PNGs, to look at the boards.
#include "Logic/Factories.h"
#include "PlayHarness.h"

#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace minitest;

namespace
{

struct SRgb
{
    int r, g, b;
};

// A pixel the drawn frame must show: at a screen point, a test on its colour, what it shows.
struct SProbe
{
    SScreen at;
    std::function<bool(SRgb)> looks;
    const char* what;
};

struct SDrawCase
{
    const char* name;
    std::vector<SProbe> atStart;
    std::vector<SProbe> solved;
};

// A highlight drawn at its strength: the frame before and after the cursor moves to (and, with
// `click`, clicks) a point.
struct SHighlightCase
{
    const char* name;
    std::vector<SProbe> before;
    SScreen at;
    bool click;
    std::vector<SProbe> after;
};

bool Dark(SRgb c)
{
    return c.r + c.g + c.b < 120;
}
bool Gold(SRgb c)
{
    return c.r > 150 && c.g > 100 && c.b < 110 && c.r > c.b + 80;
}
bool Silver(SRgb c)
{
    return c.r > 120 && std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25;
}
bool Bluish(SRgb c)
{
    return c.b > c.r + 20;
}
bool Warm(SRgb c)
{
    return c.r > c.b + 40 && c.r > 120;
}
// Lighter than the night sky behind an empty window.
bool Lit(SRgb c)
{
    return c.r > 90 || c.g > 90;
}
bool Stone(SRgb c)
{
    return c.r > 100 && std::abs(c.r - c.b) < 25;
}
bool Greenish(SRgb c)
{
    return c.g > c.r + 40 && c.g > c.b + 40;
}
bool Bright(SRgb c)
{
    return c.r + c.g + c.b > 500;
}
// Red ink printed on brown card.
bool RedInk(SRgb c)
{
    return c.r > c.g + 50 && c.r > c.b + 50;
}

std::vector<SDrawCase> Cases()
{
    return {
        // The wall: a loose brick in the pile and the hole dark at the start; solved, a brick in the
        // hole's top row.
        {"MiniGame38",
         {{{100, 585}, Warm, "brick 0 in the pile"}, {{359, 176}, Dark, "the empty hole"}},
         {{{359, 176}, Warm, "a brick in the hole"},
          {{100, 585}, [](SRgb c) { return !Warm(c); }, "no pile"}}},
        // The telescope: lens 1 at its start place, the bore dark where the beam is lost, the stars
        // blurred; solved, the beam runs through the bore and the brightest star shows sharp.
        {"MiniGame44",
         {{{156, 300}, Bluish, "lens 1 at -356"}, {{222, 292}, Dark, "no light past lens 1"}},
         {{{222, 292}, Bright, "the beam past lens 1"}, {{928, 304}, Bright, "a sharp star"}}},
        // The rack: the large bag 6 on its shelf at the bottom right; solved, the bags have ridden off.
        {"MiniGame24",
         {{{806, 650}, Bluish, "bag 6"}},
         {{{806, 650}, [](SRgb c) { return !Bluish(c); }, "bag 6 gone"}}},
        // The mine: a gold cart in cell (2, 1) at the start; solved, the track column's cells are empty.
        {"MiniGame41",
         {{{274, 334}, Gold, "cart 0's gold"},
          {{574, 234}, [](SRgb c) { return !Gold(c); }, "an empty track cell"}},
         {{{574, 334}, [](SRgb c) { return !Gold(c); }, "the train took its carts"}}},
        // The wall: the stones bare at the start; solved, a plate's glass over bolt place 27.
        {"MiniGame45",
         {{{389, 332}, [](SRgb c) { return !Bluish(c); }, "bare stone"},
          {{893, 661}, Bluish, "a plate in the tray"}},
         {{{389, 332}, Bluish, "the glass bolted at 27"}}},
        // The album: the chair's sheet in the tray at the start, the album's leather cover and a black
        // photo corner on its page; solved, every sheet is in the album.
        {"MiniGame06",
         {{{762, 140}, Bright, "the chair's sheet"},
          {{140, 384}, [](SRgb c) { return c.r > c.g + 30 && c.r > c.b + 40; }, "the leather cover"},
          {{420, 272}, Dark, "a photo corner"}},
         {{{762, 140}, [](SRgb c) { return c.r + c.g + c.b < 300; }, "the table under the tray"}}},
        // The spark: the square's top copper wire whole on the slate panel at the start; solved, the
        // pentagram's wires burnt.
        {"MiniGame12",
         {{{512, 234}, Warm, "a whole copper wire"},
          {{300, 400},
           [](SRgb c) { return std::abs(c.r - c.b) < 25 && c.r > 50 && c.r < 140; },
           "the slate"}},
         {{{512, 296}, Dark, "a burnt wire"}}},
        // The rope: the walls are stone (grey) and the last wheel waits in the tray; solved, the tray is
        // empty.
        {"MiniGame17",
         {{{338, 300}, Stone, "a wall"}, {{842, 84}, [](SRgb c) { return c.r > 100; }, "wheel 12"}},
         {{{338, 300}, Stone, "a wall"}, {{842, 84}, [](SRgb c) { return c.r < 90; }, "the empty tray"}}},
        // The stained glass: the windows dark blue at the start; solved, coloured glass in both.
        {"MiniGame18",
         {{{410, 450}, Bluish, "the left window's night"}},
         {{{410, 450}, Lit, "glass in the left window"}, {{640, 450}, Lit, "glass in the right window"}}},
        // The balance: the piles on the table; solved, the right pan carries the threes at the bottom of
        // its stack.
        {"MiniGame49",
         {{{560, 648}, Silver, "the pile of threes"},
          {{744, 436}, [](SRgb c) { return !Silver(c); }, "an empty pan"}},
         {{{744, 436}, Silver, "threes on the right pan"},
          {{560, 648}, [](SRgb c) { return !Silver(c); }, "no pile"}}},
        // The candles: hole 1 open and dark in its brass cup, a candle's wax on the shelf; solved, a
        // candle stands in hole 1, its pool of wax lit, and no glow is left at the empty shelf.
        {"MiniGame34",
         {{{429, 150}, Dark, "the open hole 1"},
          {{429, 133}, Gold, "hole 1's brass cup"},
          {{232, 630}, Bright, "candle 0's wax on the shelf"}},
         {{{429, 157}, Bright, "a candle's top in hole 1"},
          {{429, 133}, Gold, "hole 1's brass cup"},
          {{414, 145}, Bright, "hole 1's cup in its candle's glow"},
          {{232, 630}, [](SRgb c) { return !Warm(c); }, "no glow left where candle 0 stood"}}},
        // The silhouette: the sheet pinned to the drawing board, the fish's first edge not drawn yet;
        // solved, the green ink runs along it.
        {"MiniGame35",
         {{{48, 72}, RedInk, "a drawing pin"},
          {{222, 358}, [](SRgb c) { return !Greenish(c); }, "the fish's first edge in pencil"}},
         {{{222, 358}, Greenish, "the fish's first edge in green ink"}}},
        // The cardboard: the first gap open under its glue inside the red rings of the stamp; solved, the
        // last fragment glued in shows its gap's star.
        {"MiniGame39",
         {{{594, 296}, RedInk, "the stamp's ring round the gap"},
          {{520, 296}, [](SRgb c) { return !RedInk(c); }, "the open gap under its glue"}},
         {{{520, 296}, RedInk, "the glued fragment's star"}}},
        // The ropes: at the start hole 17 is the free one, dark in its brass grommet, and a bolt's steel
        // nut stands in hole 1; solved, the spare hole 0 is the free one.
        {"MiniGame42",
         {{{674, 431}, Dark, "the free hole 17 above the rope across it"},
          {{674, 423}, Gold, "hole 17's brass grommet"},
          {{130, 430}, Silver, "a bolt's steel nut in hole 1"}},
         {{{62, 440}, Dark, "the free spare hole"},
          {{62, 423}, Gold, "the spare hole's grommet"},
          {{130, 430}, Silver, "bolt 0's nut in hole 1"}}},
        // The ball: at its start under the tray on the maple backboard, a steel rail beside the cup's
        // box, the reward digit over the cup still clear; solved, the digit shows.
        {"MiniGame26",
         {{{273, 169}, Silver, "the ball at its start"},
          {{600, 200}, Warm, "the maple backboard"},
          {{563, 450}, Silver, "a steel rail"},
          {{777, 440}, [](SRgb c) { return !Gold(c); }, "no reward yet"}},
         {{{777, 440}, Gold, "the reward digit"}}},
        // The pipes: at the start only node 1 holds water (its ring swollen over the hub), node 2 is dry;
        // solved, the third board's node 1 is full.
        {"MiniGame30",
         {{{303, 175}, Bluish, "node 1 full"}, {{303, 285}, [](SRgb c) { return !Bluish(c); }, "node 2 dry"}},
         {{{413, 175}, Bluish, "board 3's node 1 full"}}},
        // The fans: the goal's green ring empty and no stream along its rail at the start; solved, a fan
        // covers the ring and the air runs to it.
        {"MiniGame40",
         {{{804, 254}, Greenish, "the goal's green ring"},
          {{690, 254}, [](SRgb c) { return !Bright(c); }, "no stream to the goal"}},
         {{{804, 254}, [](SRgb c) { return !Greenish(c); }, "a fan over the goal's ring"},
          {{690, 254}, Bright, "the stream to the goal"}}},
        // The fuse cord: a hemp piece in the first tray slot and the boulder grey; solved, the slot is
        // empty felt and the cord runs through the route's cells.
        {"MiniGame01",
         {{{640, 260}, Warm, "a cord piece in the tray"}, {{150, 440}, Stone, "the boulder"}},
         {{{640, 260}, [](SRgb c) { return !Warm(c); }, "the empty slot"},
          {{312, 264}, Warm, "the cord laid in (5, 8)"}}},
        // The pipes: a pipe on the point right of (0, 3), a brass terminal of the first pair bare;
        // solved, a pipe lies over it.
        {"MiniGame13",
         {{{282, 299}, Warm, "a copper pipe at (0, 3)"}, {{314, 418}, Gold, "a bare terminal"}},
         {{{314, 418}, Warm, "a copper pipe on the pair"}}},
        // The newspaper: scrap 5 in the scattered pile; solved, it lies on its cell of the page.
        {"MiniGame02",
         {{{866, 150}, Bright, "scrap 5 in the pile"}},
         {{{83, 260}, Bright, "scrap 5 on the page"},
          {{866, 150}, [](SRgb c) { return !Bright(c); }, "the pile gone"}}},
        // The bridge: the brook open under the strip at the start; solved, planks over it.
        {"MiniGame07", {{{512, 300}, Bluish, "the brook"}}, {{{512, 307}, Warm, "a plank over the brook"}}},
        // The lens: its brass rim and the grass seen untinted through its glass at the start, the straw
        // of the tinder in the fire ring.
        {"MiniGame04",
         {{{257, 496}, Gold, "the lens's rim"},
          {{556, 404}, Warm, "the tinder"},
          {{300, 515},
           [](SRgb c) { return c.g > c.r + 15 && c.g > c.b + 40; },
           "the grass through the clear glass"}},
         {{{556, 404}, Warm, "the tinder"}}},
        // The tags: a cloth tag on the baize; solved, its place is bare and the cloth box shows its tags.
        {"MiniGame05",
         {{{140, 250}, Warm, "a cloth tag"}},
         {{{140, 250}, [](SRgb c) { return !Warm(c); }, "the bare baize"},
          {{834, 520}, Warm, "a cloth tag in its box"}}},
        // The magnet: the brass lock plate at the top of the box, the green paper, the brass key lying on
        // the floor board (a little turned, as the game turns it while it settles) with the paper seen
        // through its bow; solved, the key has left the floor.
        {"MiniGame15",
         {{{376, 66}, Gold, "the lock plate"},
          {{600, 650}, [](SRgb c) { return c.g > c.r + 8 && c.g > c.b + 8; }, "the green paper"},
          {{470, 688}, Gold, "the brass key's shank"},
          {{436, 693}, [](SRgb c) { return c.g > c.r + 8 && c.g > c.b + 8; }, "the paper through the bow"}},
         {{{500, 686},
           [](SRgb c) { return c.g > c.r + 8 && c.g > c.b + 8; },
           "the key gone from the floor"}}},
        // The glass panes: the evening sky in the empty window over the stone sill, pane 1's amber
        // quarry on the oak bench; solved, amber and blue glass alternate along the window.
        {"MiniGame09",
         {{{39, 320}, Bluish, "the sky in the empty window"},
          {{110, 480}, Warm, "pane 1's amber glass on the bench"},
          {{300, 520}, [](SRgb c) { return Warm(c) && c.r < 180; }, "the oak bench"}},
         {{{39, 337}, Warm, "amber glass in cell 0"}, {{86, 337}, Bluish, "blue glass in cell 1"}}},
        // The wires: the steel plate's hole 0 empty, the green lamp dark in its chrome bezel on the
        // walnut bench; solved, a steel bolt head on its brass washer in hole 0.
        {"MiniGame21",
         {{{266, 630}, Dark, "the empty hole 0"},
          {{859, 230}, Silver, "the green lamp's chrome bezel"},
          {{150, 400}, [](SRgb c) { return c.r > c.b + 20 && c.r < 120; }, "the walnut bench"}},
         {{{262, 638}, Silver, "a steel bolt head in hole 0"}}},
        // The brook: the first stone in its wooden box beside the meadow; solved, the box is empty there.
        {"MiniGame11",
         {{{982, 60}, Stone, "stone 1 in its box"},
          {{150, 300}, [](SRgb c) { return c.g > c.r + 20 && c.g > c.b + 30; }, "the meadow"}},
         {{{982, 60}, [](SRgb c) { return !Stone(c); }, "stone 1 laid in the brook"}}},
        // The ring lock: the bronze lid over the lock at the start; solved, the lid is gone, ring 0 shows
        // its brass and the outer ball has dropped into its hole, drawn whole.
        {"MiniGame14",
         {{{512, 200}, Gold, "the lid"}},
         {{{774, 384}, Gold, "ring 0's brass"}, {{512, 109}, Silver, "the outer ball in its hole"}}},
        // The safe: the books stacked below its steel shelf, the upper compartment's dark lining empty;
        // solved, the lower compartment is empty and a book lies on the shelf.
        {"MiniGame10",
         {{{470, 394}, Silver, "the steel shelf"},
          {{470, 200}, Dark, "the empty upper compartment"},
          {{470, 560}, [](SRgb c) { return !Dark(c); }, "the books stacked below"}},
         {{{470, 560},
           [](SRgb c) {
               return c.r + c.g + c.b < 180 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 15;
           },
           "the grey lining of the empty lower compartment"},
          {{400, 372}, [](SRgb c) { return !Dark(c); }, "a book on the shelf"}}},
        // The hot tiles: copper pipe 0 in the oak tray, the fixed copper pipe on cell 36 and a slate
        // tile at the start; solved, pipe 0 lies on its cell and the tray's place is bare.
        {"MiniGame22",
         {{{988, 420}, Warm, "copper pipe 0 in the tray"},
          {{317, 300}, Warm, "the fixed copper pipe on cell 36"},
          {{137, 654},
           [](SRgb c) { return std::abs(c.r - c.b) < 20 && c.r > 60 && c.r < 160; },
           "a slate tile"}},
         {{{557, 594}, Warm, "pipe 0 on its cell"},
          {{988, 420}, [](SRgb c) { return !Warm(c); }, "the bare tray"}}},
        // The slides: slide 03's sunset sky on the light box's glass, the brass plate on the slide box;
        // solved, the sunset's first quarter stands in the box and the glass is bare where it lay.
        {"MiniGame19",
         {{{338, 216}, Warm, "slide 03's sunset sky"},
          {{805, 505}, Gold, "the slide box's brass plate"},
          {{600, 640}, Bright, "the light box's glass"}},
         {{{750, 425}, Warm, "the sunset's first quarter in the box"},
          {{338, 216}, Bright, "the bare glass"}}},
        // The rings: coloured balls while the start's turns run; solved, every ball is stone.
        {"MiniGame47",
         {{{128, 344}, Greenish, "a green ball on the left ring"}},
         {{{128, 344}, Stone, "a stone ball on the left ring"},
          {{884, 344}, Stone, "a stone ball on the right ring"}}},
    };
}

std::vector<SHighlightCase> HighlightCases()
{
    // Solid yellow or green would be a highlight at full strength.
    const auto ownColours = [](SRgb c) { return Warm(c) && c.g < 200; }; // copper, not yellow
    return {
        // The pipes: resting pipes glow 0, so they show their own copper; a selected pipe 0 (from
        // board point (0, 3) to (1, 3)) shows its ghost towards (0, 4) green at 0.3 strength.
        {"MiniGame13",
         {{{345, 107}, ownColours, "a resting pipe"},
          {{250, 255}, [](SRgb c) { return c.g < c.r + 20; }, "no ghost yet"}},
         {266, 299},
         true,
         {{{345, 107}, ownColours, "another resting pipe"},
          {{250, 255}, [](SRgb c) { return c.g > c.r + 40 && c.g > 90 && c.g < 170; }, "the ghost at 0.3"}}},
        // The pivots between the stones: dark far from the cursor; the hovered one green.
        {"MiniGame33",
         {{{260, 200}, [](SRgb c) { return !Greenish(c); }, "a pivot far from the cursor"},
          {{350, 560}, [](SRgb c) { return !Greenish(c); }, "another pivot"}},
         {260, 200},
         false,
         {{{260, 200}, Greenish, "the hovered pivot"},
          {{350, 560}, [](SRgb c) { return !Greenish(c); }, "a pivot far from the cursor"}}},
    };
}

template <typename TCase> class MiniGameFrame : public CPlay, public ::testing::WithParamInterface<TCase>
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        this->OpenRender(mRender);
        if (this->HasFatalFailure())
            return;
        mGame.reset(CreateMiniGame(plat::Utf8ToWide(this->GetParam().name)));
        ASSERT_GE(mGame->Init(8), 0);
        ASSERT_EQ(mGame->Start(), 0);
    }
    void TearDown() override
    {
        mGame.reset();
        mRender->Release();
        CPlay::TearDown();
    }
    // The frame a player sees: the game loop draws after every update, and a game may place a part
    // while drawing it for the next frame, so one frame is drawn before the one that is read.
    void Draw(const char* when)
    {
        RenderFrame();
        RenderFrame();
        ASSERT_TRUE(mRender->ReadPixels(mPixels, mW, mH));
        if (const char* folder = std::getenv("DVK_MINIGAME_SHOTS"))
        {
            const std::filesystem::path path =
                std::filesystem::path(folder) / (std::string(this->GetParam().name) + "_" + when + ".png");
            mRender->SaveScreenshot(path.wstring().c_str());
        }
    }
    void RenderFrame()
    {
        mRender->Begin();
        mRender->Clear();
        mRender->SetTransform(D3DTS_VIEW, mCamera.GetViewMatrix());
        mRender->SetTransform(D3DTS_PROJECTION, mCamera.GetProjectionMatrix());
        mGame->Render();
        mRender->End();
    }
    SRgb At(SScreen p) const
    {
        const int x = int(p.x * float(mW) / 1024.0f), y = int(p.y * float(mH) / 768.0f);
        const size_t i = (size_t(y) * size_t(mW) + size_t(x)) * 4;
        return {mPixels[i], mPixels[i + 1], mPixels[i + 2]};
    }
    void Expect(const std::vector<SProbe>& probes)
    {
        for (const SProbe& probe : probes)
        {
            const SRgb c = At(probe.at);
            EXPECT_TRUE(probe.looks(c)) << probe.what << ": (" << c.r << ", " << c.g << ", " << c.b << ")";
        }
    }

    dvkcore::CRenderSystem* mRender = nullptr;
    std::unique_ptr<CBaseMiniGame> mGame;
    std::vector<uint8_t> mPixels;
    int mW = 0, mH = 0;
};

using MiniGameDraw = MiniGameFrame<SDrawCase>;
using MiniGameHighlight = MiniGameFrame<SHighlightCase>;

TEST_P(MiniGameDraw, TheFrameShowsTheBoardAtStartAndSolved)
{
    Frames(*mGame, 25); // the window has faded in
    Draw("start");
    Expect(GetParam().atStart);
    PlayScript(*mGame, GetParam().name, 0);
    RunUntil(
        *mGame, [&] { return mGame->IsWon(); }, 150);
    ASSERT_TRUE(mGame->IsWon());
    Draw("solved");
    Expect(GetParam().solved);
}

INSTANTIATE_TEST_SUITE_P(Games, MiniGameDraw, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SDrawCase>& row)
                         { return std::string(row.param.name); });

TEST_P(MiniGameHighlight, HighlightsAreDrawnAtTheirStrength)
{
    Frames(*mGame, 25);
    Draw("before");
    Expect(GetParam().before);
    if (GetParam().click)
        ClickAt(*mGame, GetParam().at.x, GetParam().at.y);
    else
        MoveTo(GetParam().at.x, GetParam().at.y);
    Frames(*mGame, 10);
    Draw("after");
    Expect(GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Games, MiniGameHighlight, ::testing::ValuesIn(HighlightCases()),
                         [](const ::testing::TestParamInfo<SHighlightCase>& row)
                         { return std::string(row.param.name); });

} // namespace
