// Game 13, the pipes: the board of 10 x 7 points 64 apart from (-262, -107) (screen (250, 491) is
// point (0, 0), rows go up the screen), the terminal pairs marked on the picture, the pipe models
// "N_truba_01_left" with its origin at end A and "N_truba_01" with its origin at end B (a pipe at angle 0
// runs one point to the right of end A), their half-pipe picks, and a solving script: a search moves one
// pipe at a time (a quarter or half turn about either end, onto free points only) until every pair of
// terminals holds a pipe.
#include "Boards.h"
#include "MiniGen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <vector>

namespace minigen
{
namespace
{

struct SCell
{
    int i, j;
    bool operator==(const SCell&) const = default;
    bool operator<(const SCell& o) const { return i != o.i ? i < o.i : j < o.j; }
};

constexpr int kPairs[14][4] = {{1, 1, 1, 2}, {2, 2, 3, 2}, {3, 3, 3, 4}, {2, 4, 2, 5}, {3, 5, 4, 5},
                               {4, 4, 5, 4}, {6, 4, 6, 3}, {5, 3, 4, 3}, {4, 2, 5, 2}, {5, 1, 6, 1},
                               {7, 1, 8, 1}, {8, 2, 8, 3}, {7, 3, 7, 4}, {8, 4, 8, 5}};
// End A and the angle in quarter turns (1: end B one row lower).
constexpr int kStart[14][3] = {{0, 3, 0}, {1, 6, 0}, {1, 4, 0}, {1, 2, 0}, {2, 3, 0}, {3, 6, 1}, {4, 1, 1},
                               {5, 6, 1}, {5, 3, 1}, {5, 0, 0}, {6, 4, 1}, {7, 4, 0}, {8, 3, 0}, {8, 0, 0}};

SClick Screen(SCell c)
{
    return {250.0f + 64.0f * float(c.i), 491.0f - 64.0f * float(c.j)};
}

struct SPipe
{
    SCell a, b;
};

bool OnBoard(SCell c)
{
    return c.i >= 0 && c.i < 10 && c.j >= 0 && c.j < 7;
}

// One move: the end kept, the end moved, where it goes.
struct SMove
{
    int pipe;
    bool aboutB; // turned about end B (end A moves)
    SCell to;
};

bool Occupied(const std::vector<SPipe>& pipes, int except, SCell c)
{
    for (size_t p = 0; p < pipes.size(); ++p)
        if (int(p) != except && (pipes[p].a == c || pipes[p].b == c))
            return true;
    return false;
}

// The shortest moves of one pipe, the others standing still, until it joins a pair.
std::vector<SMove> PathTo(const std::vector<SPipe>& pipes, int p, SCell t1, SCell t2)
{
    std::map<std::pair<SCell, SCell>, std::pair<std::pair<SCell, SCell>, SMove>> from;
    std::deque<std::pair<SCell, SCell>> open{{pipes[size_t(p)].a, pipes[size_t(p)].b}};
    from[open.front()] = {open.front(), {-1, false, {}}};
    const SCell steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty())
    {
        const auto [a, b] = open.front();
        open.pop_front();
        if ((a == t1 && b == t2) || (a == t2 && b == t1))
        {
            std::vector<SMove> moves;
            for (auto at = std::make_pair(a, b); from[at].second.pipe >= 0; at = from[at].first)
                moves.insert(moves.begin(), from[at].second);
            return moves;
        }
        for (bool aboutB : {false, true})
        {
            const SCell pivot = aboutB ? b : a, moving = aboutB ? a : b;
            for (SCell s : steps)
            {
                const SCell to{pivot.i + s.i, pivot.j + s.j};
                if (to == moving || !OnBoard(to) || Occupied(pipes, p, to))
                    continue;
                const auto next = aboutB ? std::make_pair(to, b) : std::make_pair(a, to);
                if (from.emplace(next, std::make_pair(std::make_pair(a, b), SMove{p, aboutB, to})).second)
                    open.push_back(next);
            }
        }
    }
    return {};
}

// Groups taken in a shuffled order, each by the pipe that reaches it in the fewest moves.
std::vector<SMove> Solve()
{
    std::mt19937 random(13);
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        std::vector<SPipe> pipes;
        for (const auto& s : kStart)
            pipes.push_back({{s[0], s[1]}, s[2] == 0 ? SCell{s[0] + 1, s[1]} : SCell{s[0], s[1] - 1}});
        std::vector<int> groups(14);
        for (int g = 0; g < 14; ++g)
            groups[size_t(g)] = g;
        if (attempt > 0)
            std::shuffle(groups.begin(), groups.end(), random);
        std::vector<bool> used(14, false);
        std::vector<SMove> all;
        bool ok = true;
        for (int g : groups)
        {
            const SCell t1{kPairs[g][0], kPairs[g][1]}, t2{kPairs[g][2], kPairs[g][3]};
            int best = -1;
            std::vector<SMove> bestMoves;
            for (int p = 0; p < 14; ++p)
            {
                if (used[size_t(p)])
                    continue;
                std::vector<SMove> moves = PathTo(pipes, p, t1, t2);
                const bool there = (pipes[size_t(p)].a == t1 && pipes[size_t(p)].b == t2) ||
                                   (pipes[size_t(p)].a == t2 && pipes[size_t(p)].b == t1);
                if ((there || !moves.empty()) && (best < 0 || moves.size() < bestMoves.size()))
                {
                    best = p;
                    bestMoves = moves;
                }
            }
            if (best < 0)
            {
                ok = false;
                break;
            }
            used[size_t(best)] = true;
            for (const SMove& m : bestMoves)
            {
                (m.aboutB ? pipes[size_t(best)].a : pipes[size_t(best)].b) = m.to;
                all.push_back(m);
            }
        }
        if (ok)
            return all;
    }
    return {};
}

// The cellar wall with the riveted iron plate: drilled points, the brass sockets of each pair and the
// groove between them.
std::string PaintBack13()
{
    using namespace boards;
    CCanvas canvas(1024, 768);
    canvas.FillAll([](float x, float y) { return Masonry(x, y, 0xFF6A5E52, 96, 48, 13); });
    Vignette(canvas, 0.6f);
    Raised(canvas, CShape::RoundedRect(212, 69, 864, 529, 8), MetalOf(0xFF565E66, 13), 7.0f, 12.0f);
    Sunken(canvas, CShape::RoundedRect(226, 83, 850, 515, 4), MetalOf(0xFF48505A, 14), 3.0f, 0.9f);
    for (float x : {222.0f, 854.0f})
        for (float y : {79.0f, 519.0f})
            Screw(canvas, x, y, 6.0f, 0xFF9AA0A8);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 7; ++j)
        {
            const SClick c = Screen({i, j});
            Sunken(canvas, CShape::Ellipse(c.x, c.y, 5, 5), Flat(0xFF202428), 2.0f, 1.0f);
        }
    for (const auto& pair : kPairs)
    {
        const SClick p = Screen({pair[0], pair[1]}), q = Screen({pair[2], pair[3]});
        Sunken(canvas, CShape::Line({p.x, p.y}, {q.x, q.y}, 12), MetalOf(0xFF3A3026, 15), 3.0f, 0.8f);
    }
    for (const auto& pair : kPairs)
        for (SClick c : {Screen({pair[0], pair[1]}), Screen({pair[2], pair[3]})})
        {
            const CShape socket = CShape::Ellipse(c.x, c.y, 13, 13);
            canvas.Shadow(socket, 2, 3, 3, 0.6f);
            canvas.Fill(socket, Sphere(c.x, c.y, 16, 0xFFC89838));
            canvas.Bevel(socket, 3.0f, 0.6f);
            Sunken(canvas, CShape::Ellipse(c.x, c.y, 5.5f, 5.5f), Flat(0xFF2A1E10), 2.0f, 1.0f);
        }
    Noise(canvas, 0.025f, 13);
    return Save("mg13_back", canvas);
}

// A copper pipe lying along x with a flange at each end (76 x 18 units, painted at twice that).
std::string PaintPipe13()
{
    using namespace boards;
    CCanvas canvas(152, 36);
    const auto round = [](uint32_t base, float top, float bottom)
    {
        return [=](float x, float y)
        {
            const float t = (y - top) / (bottom - top) * 2.0f - 1.0f;
            const float light = 1.1f - 0.55f * t * t - 0.18f * t;
            return dvkfixture::Shaded(Metal(x, y, base, 13), light);
        };
    };
    canvas.Fill(CShape::RoundedRect(8, 6, 144, 30, 4), round(0xFFC07848, 6, 30));
    for (float x : {12.0f, 140.0f})
    {
        const CShape flange = CShape::RoundedRect(x - 8, 2, x + 8, 34, 3);
        canvas.Shadow(flange, 1, 1, 2, 0.4f);
        canvas.Fill(flange, round(0xFFB08A50, 2, 34));
        Screw(canvas, x, 7, 2.2f, 0xFF808488);
        Screw(canvas, x, 29, 2.2f, 0xFF808488);
    }
    Highlight(canvas, 76, 12, 50, 2.5f, 0.35f);
    return Save("mg13_pipe", canvas);
}

// The lamp over the board: a brass-rimmed amber glass that blinks when a pipe lands on its pair.
std::string PaintLamp13()
{
    using namespace boards;
    CCanvas canvas(72, 72);
    canvas.Glow(CShape::Ellipse(36, 36, 22, 22), 12.0f, dvkfixture::FromArgb(0xC0FFD060), 4.0f);
    canvas.Fill(CShape::Ellipse(36, 36, 24, 24), MetalOf(0xFFB89040, 16));
    canvas.Bevel(CShape::Ellipse(36, 36, 24, 24), 4.0f, 0.6f);
    canvas.Fill(CShape::Ellipse(36, 36, 17, 17), Sphere(36, 36, 20, 0xFFFFD050));
    Highlight(canvas, 30, 29, 7, 5, 0.8f);
    return Save("mg13_lampa", canvas);
}

} // namespace

void WriteGame13()
{
    CModelFileBuilder models, picks;
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(PaintBack13()));
    models.AddQuad("select", {0, 0, 2, 2}, 0, Colour(0x00000000));
    models.AddQuad("strelka_right", {0, 0, 2, 2}, 0, Colour(0x00000000));
    models.AddQuad("Lampa", Around(900, 120, 36, 36), 0, Textured(PaintLamp13()));
    // One pipe lying from a point to the next one right, origin at either end.
    const SClick a = Screen({0, 0});
    const float wx = a.x - 512.0f, wz = 384.0f - a.y;
    const SScreenRect pipe{a.x - 6, a.y - 9, a.x + 70, a.y + 9};
    const std::string metal = PaintPipe13();
    models.AddQuad("N_truba_01_left", pipe, 0, Textured(metal)).Rebase(wx, 0, wz);
    models.AddQuad("N_truba_01", pipe, 0, Textured(metal)).Rebase(wx + 64.0f, 0, wz);
    picks.AddPickRect("T_N_truba_01_left", pipe).Rebase(wx, 0, wz);
    picks.AddPickRect("T_N_truba_01", pipe).Rebase(wx + 64.0f, 0, wz);
    WriteModels(models, "minigame_Ptrubu.DVKM");
    WriteModels(picks, "minigame_Ptrubu.DVKT");

    const std::vector<SMove> moves = Solve();
    if (moves.empty())
    {
        std::fprintf(stderr, "minigen: MiniGame13 has no solving moves\n");
        gOk = false;
    }
    // Each move: the pipe chosen (near its end that stays), then its ghost three quarters of the way to
    // the new point; every click ends on the release.
    std::vector<SPipe> pipes;
    for (const auto& s : kStart)
        pipes.push_back({{s[0], s[1]}, s[2] == 0 ? SCell{s[0] + 1, s[1]} : SCell{s[0], s[1] - 1}});
    std::string script = "# Written by tools/minigen: pipe turns that solve MiniGame13 from its start.\n";
    int frame = 10;
    auto click = [&](SClick at)
    {
        char line[96];
        std::snprintf(line, sizeof line, "%d down left %g %g\n%d up left %g %g\n", frame, double(at.x),
                      double(at.y), frame + 1, double(at.x), double(at.y));
        script += line;
        frame += 4;
    };
    for (const SMove& m : moves)
    {
        SPipe& p = pipes[size_t(m.pipe)];
        const SCell pivot = m.aboutB ? p.b : p.a, moving = m.aboutB ? p.a : p.b;
        const SClick s = Screen(pivot), e = Screen(moving), t = Screen(m.to);
        click({s.x + (e.x - s.x) * 0.25f, s.y + (e.y - s.y) * 0.25f});
        click({s.x + (t.x - s.x) * 0.75f, s.y + (t.y - s.y) * 0.75f});
        frame += 10; // the turn takes a third of a second
        (m.aboutB ? p.a : p.b) = m.to;
    }
    WriteSolveScript("MiniGame13", script);
}

} // namespace minigen
