// Builds a model file (.DVKM models, .DVKT pick meshes, .DVKP point sets: glTF 2.0 text with the buffer
// embedded) from pictures placed by their rectangle on the 1024 x 768 virtual screen.
// World units: x right, z up the screen, y the height towards the viewer; a screen point (px, py)
// lies at (px - 512, y, 384 - py).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dvkfixture
{

struct SPoint3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A rectangle of the virtual screen in pixels (origin top left, y down).
struct SScreenRect
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

struct SScreenPoint
{
    float x = 0.0f, y = 0.0f;
};

enum class EPivot
{
    Centre,     // the model's origin is the rectangle's centre
    LeftEdge,   // the origin is the middle of the left edge (bars that grow to the right)
    BottomEdge, // the origin is the middle of the bottom edge (things hinged at their foot)
    TopEdge     // the origin is the middle of the top edge (reflections hanging from a waterline)
};

struct SQuadStyle
{
    // Texture file name, written into the file as given (relative to the model file's folder).
    std::string texture;
    // ARGB colour (multiplies the texture).
    uint32_t colour = 0xFFFFFFFF;
    // Render-setting name, empty for the engine's default.
    std::string renderSeting;
    EPivot pivot = EPivot::Centre;
    // The quad's texture runs over v from 0 to vSpan (a strip shown one part at a time, scrolled by a
    // texture transform).
    float vSpan = 1.0f;
};

class CModelFileBuilder
{
  public:
    // A picture covering a screen rectangle at a height.
    CModelFileBuilder& AddQuad(const std::string& name, const SScreenRect& rect, float height = 0.0f,
                               const SQuadStyle& style = {});
    // The same picture as a grid of columns x rows cells, for effects that bend its vertices.
    CModelFileBuilder& AddGrid(const std::string& name, const SScreenRect& rect, float height,
                               const SQuadStyle& style, int columns, int rows);
    // A surface of free vertices (world units about `origin`) with their texture coordinates (u, v pairs)
    // and triangles: curved pieces seen by a perspective camera (a pipe, a flange ring, a bolt).
    CModelFileBuilder& AddMesh(const std::string& name, const SPoint3& origin,
                               const std::vector<SPoint3>& positions, const std::vector<float>& uvs,
                               const std::vector<uint32_t>& indices, const SQuadStyle& style);
    // A pick rectangle (two triangles) at a height.
    CModelFileBuilder& AddPickRect(const std::string& name, const SScreenRect& rect, float height = 0.0f);
    // A pick polygon (simple, in order around its edge; triangulated by ear clipping) at a height.
    CModelFileBuilder& AddPickPolygon(const std::string& name, const std::vector<SScreenPoint>& corners,
                                      float height = 0.0f);
    // One pick mesh of several rectangles (two triangles each) at a height.
    CModelFileBuilder& AddPickRects(const std::string& name, const std::vector<SScreenRect>& rects,
                                    float height = 0.0f);
    // A point list in world units, in order.
    CModelFileBuilder& AddPoints(const std::string& name, const std::vector<SPoint3>& points);
    // Moves the last model's origin by a world offset (its vertices stay local).
    CModelFileBuilder& Translate(float dx, float dy, float dz);
    // Moves the last model's origin to a world point, its vertices staying where they are in the world
    // (a piece drawn at that origin shows at its place).
    CModelFileBuilder& Rebase(float x, float y, float z);

    // Gives the last model a whole stored transform (row-major, translation in the last row), in place of
    // its translation: poses that turn as well as move.
    CModelFileBuilder& SetMatrix(const std::array<float, 16>& matrix);

    int GetCountModels() const { return static_cast<int>(mModels.size()); }
    std::string ToGltf() const;
    // Writes the file (creating its folder); false on failure.
    bool Write(const std::filesystem::path& path) const;

  private:
    struct SModel
    {
        std::string name;
        float translation[3] = {0, 0, 0};
        std::vector<float> matrix; // 16 values when set
        int mode = 4;              // glTF TRIANGLES; 0 POINTS
        std::vector<SPoint3> positions;
        std::vector<float> uvs;
        std::vector<uint32_t> indices;
        bool hasMaterial = false;
        SQuadStyle style;
    };

    std::vector<SModel> mModels;
};

// Writes a PNG of one ARGB colour; false on failure.
bool WriteSolidPng(const std::filesystem::path& path, int width, int height, uint32_t argb);
// Writes a PNG from RGBA rows (top row first); false on failure.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba);

// Runs a fixture script (docs/formats.md "Model files"): each line builds one model or picture;
// `error` names the first bad line. Paths in the script are relative to `baseFolder`.
bool RunFixtureScript(const std::string& script, const std::filesystem::path& baseFolder, std::string& error);

} // namespace dvkfixture
