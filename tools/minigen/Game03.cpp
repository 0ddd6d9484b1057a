// Mini-game 03, the axe (minigame_brevna.DVKM/.DVKP): a woodyard under the sky, the chopping block, the
// swinging axe, the falling leaves, each log's two halves and the chalk mark where it is to be split.
//
// Layout: the logs' halves and marks at the targets' x on the block; the point set's points 0 and 1 are
// the swing's ends A (300, 150) and B (-300, 150), so the in-time part of the swing (|1 - s| from 0.32
// to 0.7) sweeps x from -108 to 120, over every log's target. The axe hangs with its blade at its origin.
#include "Boards.h"
#include "MiniGen.h"

#include <dvkfixture/Materials.h>

#include <cmath>
#include <string>

namespace minigen
{
namespace
{

using namespace boards;

std::string PaintYard()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(
        [](float x, float y)
        {
            if (y < 300)
            {
                const float cloud =
                    dvkfixture::SmoothStep(0.55f, 0.78f, dvkfixture::Fbm(x, y * 2.2f, 200, 4, 31));
                const SColour sky = dvkfixture::Mix(dvkfixture::FromArgb(0xFF5A88C0),
                                                    dvkfixture::FromArgb(0xFFC0D8E8), y / 300.0f);
                return dvkfixture::Mix(sky, dvkfixture::FromArgb(0xFFF6F6F2), cloud * 0.8f);
            }
            // A fence of weathered boards along the yard, then the trodden ground.
            if (y < 380)
            {
                const float board = std::fmod(x, 46.0f);
                const SColour wood =
                    dvkfixture::WoodGrain(x, y, dvkfixture::FromArgb(0xFF8A7660), 6.0f, true, 32);
                return dvkfixture::Shaded(wood, board < 3.0f ? 0.4f : 0.95f - 0.2f * (y - 300.0f) / 80.0f);
            }
            const float patch = dvkfixture::Fbm(x, y, 70, 4, 33);
            const float grass = dvkfixture::SmoothStep(0.55f, 0.7f, dvkfixture::Fbm(x, y, 40, 3, 34));
            const SColour ground = dvkfixture::Shaded(dvkfixture::FromArgb(0xFF7A6446), 0.75f + 0.4f * patch);
            return dvkfixture::Mix(ground, dvkfixture::FromArgb(0xFF5A7A34), grass * 0.7f);
        });
    canvas.Fill(CShape::RoundedRect(0, 376, 1024, 384, 0), SColour{0.0f, 0.0f, 0.0f, 0.35f});
    // The chopping block: a stump with its bark and the rings of its top.
    const CShape side = CShape::RoundedRect(392, 440, 638, 560, 14);
    canvas.Shadow(side, 10, 10, 12, 0.55f);
    canvas.Fill(side, WoodOf(0xFF5A3C22, true, 35));
    canvas.Bevel(side, 10.0f, 0.45f);
    const CShape top = CShape::Ellipse(515, 440, 123, 30);
    canvas.Fill(
        top,
        [](float x, float y)
        {
            const float r = std::hypot((x - 515.0f) / 123.0f, (y - 440.0f) / 30.0f);
            const float rings = 0.5f + 0.5f * std::sin(r * 40.0f + dvkfixture::Fbm(x, y, 30, 2, 36) * 3.0f);
            return dvkfixture::Shaded(dvkfixture::FromArgb(0xFFC09A68), 0.85f + 0.2f * rings - 0.2f * r);
        });
    canvas.Outline(top, 3.0f, dvkfixture::FromArgb(0xFF4A3018));
    Noise(canvas, 0.02f, 37);
    return Save("mg03_back", canvas);
}

std::string PaintAxe()
{
    CCanvas canvas(120, 240);
    const CShape handle = CShape::RoundedRect(52, 8, 68, 236, 7);
    canvas.Shadow(handle, 3, 4, 3, 0.4f);
    canvas.Fill(handle, WoodOf(0xFFB08050, true, 38));
    canvas.Bevel(handle, 5.0f, 0.5f);
    const CShape head = CShape::Polygon(
        {{46, 180}, {74, 180}, {78, 190}, {112, 172}, {116, 236}, {78, 222}, {74, 232}, {46, 232}});
    canvas.Shadow(head, 3, 4, 3, 0.5f);
    canvas.Fill(head, MetalOf(0xFF8A9098, 39));
    canvas.Bevel(head, 5.0f, 0.6f);
    canvas.Fill(CShape::Polygon({{108, 174}, {116, 172}, {120, 236}, {112, 236}}), MetalOf(0xFFE0E4E8, 40));
    return Save("mg03_topor", canvas);
}

std::string PaintLeaf()
{
    CCanvas canvas(64, 40);
    const CShape leaf = CShape::Ellipse(32, 20, 28, 14)
                            .Intersect(CShape::Ellipse(32, 4, 34, 30))
                            .Union(CShape::Ellipse(32, 20, 26, 11));
    canvas.Fill(leaf, [](float x, float y) { return Felt(x, y, 0xFF4A8A30, 41); });
    canvas.Bevel(leaf, 4.0f, 0.4f);
    canvas.Fill(CShape::Line({6, 20}, {58, 20}, 1.5f), dvkfixture::FromArgb(0xFF2A5A1A));
    return Save("mg03_listik", canvas);
}

// A log's half, its bark outside and the pale split face inside, 22 x 56 units (painted at twice that).
std::string PaintHalf(bool left)
{
    CCanvas canvas(44, 112);
    const CShape body = CShape::RoundedRect(1, 2, 43, 110, 6);
    canvas.Fill(body, WoodOf(0xFF6A4A2A, true, left ? 42u : 43u));
    const CShape face = left ? CShape::RoundedRect(30, 4, 43, 108, 2) : CShape::RoundedRect(1, 4, 14, 108, 2);
    canvas.Fill(face, WoodOf(0xFFD0B080, true, 44));
    canvas.Bevel(body, 5.0f, 0.5f);
    return Save(left ? "mg03_levo" : "mg03_pravo", canvas);
}

} // namespace

void WriteGame03()
{
    const float targets[5] = {77, -2, -15, -63, 41};
    CModelFileBuilder models, points;
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(PaintYard()));
    models.AddQuad("Topor", {782, 174, 842, 294}, 0, Textured(PaintAxe())).Rebase(300, 0, 150);
    const std::string leaf = PaintLeaf();
    for (int j = 0; j < 5; ++j)
        models.AddQuad("Listik_0" + std::to_string(j + 1),
                       Around(60.0f + 40.0f * float(j), 60.0f + 12.0f * float(j % 2), 16, 10), 0,
                       Textured(leaf));
    CCanvas mark(12, 56);
    mark.Fill(CShape::RoundedRect(3, 2, 9, 54, 3), SColour{0.9f, 0.2f, 0.15f, 0.85f});
    const std::string markTexture = Save("mg03_ten", mark);
    const std::string left = PaintHalf(true), right = PaintHalf(false);
    for (int k = 0; k < 5; ++k)
    {
        const float x = 512.0f + targets[k], y = 394.0f;
        models.AddQuad("Ten_" + std::to_string(k + 1), Around(x, y - 20.0f, 3, 14), 0, Textured(markTexture));
        models.AddQuad("Levo_" + std::to_string(k + 1), {x - 22.0f, y - 36.0f, x, y + 20.0f}, 0,
                       Textured(left));
        models.AddQuad("Pravo_" + std::to_string(k + 1), {x, y - 36.0f, x + 22.0f, y + 20.0f}, 0,
                       Textured(right));
    }
    WriteModels(models, "minigame_brevna.DVKM");
    // The swing's ends A and B: the in-time part of the swing (|1 - s| from 0.32 to 0.7) sweeps x from
    // -108 to 120, over every log's target.
    points.AddPoints("swing", {{300, 0, 150}, {-300, 0, 150}});
    WriteModels(points, "minigame_brevna.DVKP");
}

} // namespace minigen
