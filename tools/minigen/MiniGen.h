// The helpers every mini-game writer of minigen shares, and the writers of the games kept in files of
// their own (one file per game: Game<NN>.cpp).
#pragma once

#include <dvkfixture/ModelFileBuilder.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace minigen
{

namespace fs = std::filesystem;
using dvkfixture::CModelFileBuilder;
using dvkfixture::SQuadStyle;
using dvkfixture::SScreenRect;

// The data folder written to, and whether every write so far succeeded.
extern fs::path gData;
extern bool gOk;

void Check(bool ok, const fs::path& path);
void WriteText(const fs::path& path, const std::string& text);
// Writes a model file under Data/Models.
void WriteModels(const CModelFileBuilder& builder, const std::string& file);
// A picture of the given size painted pixel by pixel (ARGB), written under Data/Models/MiniGame; the
// texture name a quad uses for it.
std::string Picture(const std::string& name, int width, int height,
                    const std::function<uint32_t(int x, int y)>& paint);
SQuadStyle Colour(uint32_t argb);
SQuadStyle Textured(const std::string& texture);
SScreenRect Around(float x, float y, float halfW, float halfH);

// A 1024 x 768 screen point.
struct SClick
{
    float x, y;
};
// Every game opens its rules hint at its start: a script first waits for the box to fade in (0.5 s, ten
// frames of 0.05 s) and clicks its OK, which lies at one point for all rules hints (their texts have one
// height, tools/guigen/RulesHints.cpp). Game 10's second hint opens the frame after and is closed as well.
constexpr int kHintCloseFrame = 14;
constexpr SClick kRulesHintOk{512, 453};
constexpr int kSecondHintFrames = 14;
constexpr SClick kSecondHintOk10{462, 130};
// Writes Data/MiniGame/Scripts/<game>_solve.txt: the script's head comments, the clicks that close the
// start's hint boxes, then the script's events with their frame numbers moved past them.
void WriteSolveScript(const std::string& game, const std::string& script);
// A solving script: one click every `gap` frames from frame `first` on.
void WriteScript(const std::string& game, const std::vector<SClick>& clicks, int first = 10, int gap = 4);

// Games 06, 08-14, 17 and 18.
void WriteGame08();
void WriteGame09();
void WriteGame10();
void WriteGame11();
void WriteGame13();
void WriteGame14();
// A script of moves and clicks at given frames (for games that need the cursor in place a frame before a
// click); `about` says what it does.
struct SScriptEvent
{
    int frame;
    bool click;
    float x, y;
};
// With `releaseClicks` each click is the press in its frame and the release in the next (games that act
// on the button going up).
void WriteEvents(const std::string& game, const std::vector<SScriptEvent>& events, const std::string& about,
                 bool releaseClicks = false);
// A script of any of the input actions ("move", "down", "up", "click"; the buttons' left) at given frames.
struct SScriptStep
{
    int frame;
    const char* action;
    float x, y;
};
void WriteSteps(const std::string& game, const std::vector<SScriptStep>& steps, const std::string& about);
// A left-button drag: down at `from`, one move per frame of at most `step` pixels to `to`, a frame
// resting there, then up; returns the frame after the release.
int AddDrag(std::vector<SScriptStep>& steps, int frame, SClick from, SClick to, float step = 20.0f);
// An uncompressed 32-bit TGA painted pixel by pixel (ARGB) at a path under the data folder.
void WriteTga(const fs::path& path, int width, int height,
              const std::function<uint32_t(int x, int y)>& paint);
// A round picture: `inner` with a 3-pixel rim of `outer`, clear outside (bolts, their shadows).
SQuadStyle Disc(const std::string& name, float radius, uint32_t inner, uint32_t outer);
// The screen point over a play-plane point (x right, z up, 0, 0 at the screen centre).
SClick ScreenOf(float x, float z);

// True where a seven-segment digit (0-9) has ink at the point (u, v) of its cell (0..1, v down);
// `stroke` is the segments' width as a part of the cell's width.
bool SegmentDigit(int digit, float u, float v, float stroke = 0.16f);

// The games written in files of their own (Game<NN>.cpp).
void WriteGame01();
void WriteGame02();
void WriteGame03();
void WriteGame04();
void WriteGame05();
void WriteGame07();
void WriteGame15();
void WriteGame06();
void WriteGame12();
void WriteGame17();
void WriteGame18();
void WriteGame19();
void WriteGame20();
void WriteGame21();
void WriteGame22();
void WriteGame25();
void WriteGame42();
void WriteGame43();
void WriteGame24();
void WriteGame41();
void WriteGame44();
void WriteGame45();
void WriteGame49();
void WriteGame38();
void WriteGame40();
void WriteGame47();
void WriteGame36();
void WriteGame37();
void WriteGame33();
void WriteGame39();
void WriteGame35();
void WriteGame34();
void WriteGame30();
void WriteGame26();

} // namespace minigen
