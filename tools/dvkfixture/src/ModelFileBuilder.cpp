// Model files as glTF text: one node per model, one buffer embedded as base64 data.
#include "Base64.h"

#include <dvkfixture/ModelFileBuilder.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace dvkfixture
{
namespace
{

using json = nlohmann::json;

// Maps screen pixels to the ground plane: pixel (512, 384) becomes the origin, and z grows upwards
// on the screen, so py = 0 gives z = 384.
SPoint3 ToWorld(float px, float py, float height)
{
    return {px - 512.0f, height, 384.0f - py};
}

using internal::Base64;

// Appends raw values to the buffer (4-byte aligned) and describes them with a view and an accessor.
class CBufferWriter
{
  public:
    // Keeps a reference, so doc must outlive the writer; Add and Finish change it directly.
    explicit CBufferWriter(json& doc) : mDoc(doc) {}

    // Copies the data and returns the new accessor's index for use in a primitive. The caller must
    // keep bytes, count and type in agreement, as they are not compared here.
    int Add(const void* data, size_t bytes, size_t count, const char* type, int componentType, int target,
            const json& extra = json::object())
    {
        // Must run before the offset is taken, so that the view starts on a 4-byte boundary.
        while (mBytes.size() % 4)
            mBytes.push_back(0);
        const size_t offset = mBytes.size();
        mBytes.resize(offset + bytes);
        // Skipped for empty data, where the pointer may be null.
        if (bytes)
            std::memcpy(mBytes.data() + offset, data, bytes);
        json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}, {"target", target}};
        mDoc["bufferViews"].push_back(view);
        json accessor = {{"bufferView", mDoc["bufferViews"].size() - 1},
                         {"componentType", componentType},
                         {"count", count},
                         {"type", type}};
        // Adds optional keys such as min and max; a key already present would be replaced.
        accessor.update(extra);
        mDoc["accessors"].push_back(accessor);
        return static_cast<int>(mDoc["accessors"].size() - 1);
    }

    // Encodes all bytes gathered so far, so it belongs after the last Add. With no data the
    // document gets no buffers entry at all.
    void Finish()
    {
        if (mBytes.empty())
            return;
        mDoc["buffers"] = json::array({{{"byteLength", mBytes.size()},
                                        {"uri", "data:application/octet-stream;base64," + Base64(mBytes)}}});
    }

  private:
    json& mDoc;
    std::vector<uint8_t> mBytes;
};

// Twice the signed area of triangle o, a, b; the sign tells which way the path turns at a.
float Cross2(const SScreenPoint& o, const SScreenPoint& a, const SScreenPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The point is inside when the three cross products do not have mixed signs. This works for either
// winding, and a point on an edge counts as inside.
bool InsideTriangle(const SScreenPoint& p, const SScreenPoint& a, const SScreenPoint& b,
                    const SScreenPoint& c)
{
    const float d1 = Cross2(a, b, p), d2 = Cross2(b, c, p), d3 = Cross2(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping of a simple polygon; indices into `corners`.
std::vector<uint32_t> Triangulate(const std::vector<SScreenPoint>& corners)
{
    std::vector<uint32_t> out;
    // The corners not yet cut off, in outline order.
    std::vector<uint32_t> left(corners.size());
    for (uint32_t i = 0; i < left.size(); ++i)
        left[i] = i;
    // Sums the signed areas against the origin. The sign gives the winding, and sense lets the
    // convexity test below work for both directions.
    float area = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i)
        area += Cross2({0, 0}, corners[i], corners[(i + 1) % corners.size()]);
    const float sense = area >= 0.0f ? 1.0f : -1.0f;
    // A pass that finds no ear changes nothing, so without this limit a degenerate outline would
    // loop forever. When it runs out, the triangles found so far are returned.
    size_t guard = 0;
    while (left.size() > 3 && guard++ < corners.size() * corners.size())
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            const uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i],
                           c = left[(i + 1) % left.size()];
            // A corner that is reflex or lies on a straight line cannot be an ear.
            if (Cross2(corners[a], corners[b], corners[c]) * sense <= 0.0f)
                continue;
            bool empty = true;
            // Another corner inside the triangle or on its edge means that cutting here would
            // cross the outline.
            for (uint32_t other : left)
                if (other != a && other != b && other != c &&
                    InsideTriangle(corners[other], corners[a], corners[b], corners[c]))
                    empty = false;
            if (!empty)
                continue;
            // Keeps the outline's winding. For the square (0,0), (1,0), (1,1), (0,1) corner 0 is
            // cut first as 3, 0, 1, which leaves 1, 2, 3.
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            // The ring has changed, so the search starts again from its first corner.
            break;
        }
    }
    // With this last triangle, n corners give n - 2 triangles; fewer than three corners give none.
    if (left.size() == 3)
        out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

} // namespace

// The pivot decides which point of the rectangle becomes the node's origin, and the vertices are
// laid out relative to it, so turning the node swings the quad about that edge or its centre.
CModelFileBuilder& CModelFileBuilder::AddQuad(const std::string& name, const SScreenRect& r, float height,
                                              const SQuadStyle& style)
{
    SModel m;
    m.name = name;
    const float w = r.right - r.left, h = r.bottom - r.top;
    const bool bottom = style.pivot == EPivot::BottomEdge, top = style.pivot == EPivot::TopEdge;
    const SPoint3 origin = style.pivot == EPivot::LeftEdge
                               ? ToWorld(r.left, (r.top + r.bottom) * 0.5f, height)
                           : bottom ? ToWorld((r.left + r.right) * 0.5f, r.bottom, height)
                           : top    ? ToWorld((r.left + r.right) * 0.5f, r.top, height)
                                    : ToWorld((r.left + r.right) * 0.5f, (r.top + r.bottom) * 0.5f, height);
    m.translation[0] = origin.x;
    m.translation[1] = origin.y;
    m.translation[2] = origin.z;
    const float x0 = style.pivot == EPivot::LeftEdge ? 0.0f : -w * 0.5f, x1 = x0 + w;
    // The rectangle spans z from 0 to h above a bottom pivot and from -h to 0 below a top one. A
    // rectangle from x 100 to 300 and y 200 to 300 with BottomEdge has its origin at x = -312, z =
    // 84 and local z from 0 to 100.
    const float z0 = bottom ? 0.0f : top ? -h : -h * 0.5f, z1 = z0 + h;
    // Top left, top right, bottom left, bottom right; clockwise on the screen.
    m.positions = {{x0, 0, z1}, {x1, 0, z1}, {x0, 0, z0}, {x1, 0, z0}};
    // One u, v pair per vertex in the order of the positions; v is 0 along the top edge and vSpan
    // along the bottom.
    m.uvs = {0, 0, 1, 0, 0, style.vSpan, 1, style.vSpan};
    m.indices = {0, 1, 2, 1, 3, 2};
    m.hasMaterial = true;
    m.style = style;
    mModels.push_back(std::move(m));
    return *this;
}

// Lets AddQuad set up name, pivot, translation and material, then replaces only the geometry with
// a finer grid over the same rectangle.
CModelFileBuilder& CModelFileBuilder::AddGrid(const std::string& name, const SScreenRect& r, float height,
                                              const SQuadStyle& style, int columns, int rows)
{
    AddQuad(name, r, height, style);
    SModel& m = mModels.back();
    // Values below 1 count as 1, which also keeps the divisions below from dividing by zero.
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    const float w = r.right - r.left, h = r.bottom - r.top;
    // The top left corner of the quad.
    const float x0 = m.positions[0].x, top = m.positions[0].z;
    m.positions.clear();
    m.uvs.clear();
    m.indices.clear();
    // Both loops include the end, giving (columns + 1) * (rows + 1) vertices, stored row by row
    // from the top left.
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
        {
            const float u = float(i) / float(columns), v = float(j) / float(rows);
            m.positions.push_back({x0 + w * u, 0.0f, top - h * v});
            m.uvs.push_back(u);
            m.uvs.push_back(v);
        }
    // Vertex number of a grid point, matching the order above: with 2 columns, at(1, 1) is 1 * 3 +
    // 1 = 4.
    const auto at = [columns](int i, int j) { return uint32_t(j * (columns + 1) + i); };
    // Two triangles per cell with the winding of AddQuad; with 2 columns the first cell is 0, 1, 3
    // and 1, 4, 3.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j),
                                               at(i + 1, j + 1), at(i, j + 1)});
    return *this;
}

// Applies to the model added last and does nothing when there is none. ToGltf then writes the
// matrix in place of the translation.
CModelFileBuilder& CModelFileBuilder::SetMatrix(const std::array<float, 16>& matrix)
{
    if (!mModels.empty())
        mModels.back().matrix.assign(matrix.begin(), matrix.end());
    return *this;
}

// Takes the geometry as given: positions are relative to origin, uvs hold two floats per vertex,
// and the indices are not checked against the positions.
CModelFileBuilder& CModelFileBuilder::AddMesh(const std::string& name, const SPoint3& origin,
                                              const std::vector<SPoint3>& positions,
                                              const std::vector<float>& uvs,
                                              const std::vector<uint32_t>& indices, const SQuadStyle& style)
{
    SModel m;
    m.name = name;
    m.translation[0] = origin.x;
    m.translation[1] = origin.y;
    m.translation[2] = origin.z;
    m.positions = positions;
    m.uvs = uvs;
    m.indices = indices;
    m.hasMaterial = true;
    m.style = style;
    mModels.push_back(std::move(m));
    return *this;
}

CModelFileBuilder& CModelFileBuilder::AddPickRect(const std::string& name, const SScreenRect& r, float height)
{
    // Clockwise on the screen from the top left; the polygon code splits it into two triangles.
    return AddPickPolygon(name, {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}},
                          height);
}

CModelFileBuilder& CModelFileBuilder::AddPickPolygon(const std::string& name,
                                                     const std::vector<SScreenPoint>& corners, float height)
{
    SModel m;
    m.name = name;
    // The origin is the centre of the polygon's bounding rectangle at its height; corners are local.
    SScreenPoint lo = corners.empty() ? SScreenPoint{} : corners.front(), hi = lo;
    for (const SScreenPoint& p : corners)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const SPoint3 origin = ToWorld((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, height);
    m.translation[0] = origin.x;
    m.translation[1] = origin.y;
    m.translation[2] = origin.z;
    for (const SScreenPoint& p : corners)
    {
        const SPoint3 w = ToWorld(p.x, p.y, height);
        // Local y is 0 because the height is already in the translation.
        m.positions.push_back({w.x - origin.x, 0.0f, w.z - origin.z});
    }
    // With fewer than three corners there is no area, so the model keeps its points but gets no
    // indices.
    if (corners.size() >= 3)
        m.indices = Triangulate(corners);
    mModels.push_back(std::move(m));
    return *this;
}

CModelFileBuilder& CModelFileBuilder::AddPickRects(const std::string& name,
                                                   const std::vector<SScreenRect>& rects, float height)
{
    SModel m;
    m.name = name;
    // The origin is the centre of the rectangles' bounding rectangle; two triangles per rectangle.
    SScreenRect all = rects.empty() ? SScreenRect{} : rects.front();
    for (const SScreenRect& r : rects)
        all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
               std::max(all.bottom, r.bottom)};
    const SPoint3 origin = ToWorld((all.left + all.right) * 0.5f, (all.top + all.bottom) * 0.5f, height);
    m.translation[0] = origin.x;
    m.translation[1] = origin.y;
    m.translation[2] = origin.z;
    for (const SScreenRect& r : rects)
    {
        // Each rectangle adds four vertices of its own, so its indices start at the current count:
        // the second one uses 4, 5, 6 and 4, 6, 7.
        const uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (const SScreenPoint& p : {SScreenPoint{r.left, r.top}, SScreenPoint{r.right, r.top},
                                      SScreenPoint{r.right, r.bottom}, SScreenPoint{r.left, r.bottom}})
        {
            const SPoint3 w = ToWorld(p.x, p.y, height);
            m.positions.push_back({w.x - origin.x, 0.0f, w.z - origin.z});
        }
        m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    mModels.push_back(std::move(m));
    return *this;
}

CModelFileBuilder& CModelFileBuilder::AddPoints(const std::string& name, const std::vector<SPoint3>& points)
{
    SModel m;
    m.name = name;
    // Mode 0 is points in glTF; each position is drawn by itself, so no indices are set.
    m.mode = 0;
    m.positions = points;
    mModels.push_back(std::move(m));
    return *this;
}

// Moves the last model's origin without moving its geometry, provided no matrix replaces the
// translation. With translation x = 10 and a point at 2, rebasing to x = 4 shifts the point by 6
// to 8, and 4 + 8 is still 12.
CModelFileBuilder& CModelFileBuilder::Rebase(float x, float y, float z)
{
    if (!mModels.empty())
    {
        SModel& m = mModels.back();
        // Taken before the translation is overwritten below, since it needs the old value.
        const float shift[3] = {m.translation[0] - x, m.translation[1] - y, m.translation[2] - z};
        for (SPoint3& p : m.positions)
            p = {p.x + shift[0], p.y + shift[1], p.z + shift[2]};
        m.translation[0] = x;
        m.translation[1] = y;
        m.translation[2] = z;
    }
    return *this;
}

// Moves the last model as a whole by changing its node's translation; the vertices stay as they
// are. A matrix, if set, is written instead, so the move would not show in the file.
CModelFileBuilder& CModelFileBuilder::Translate(float dx, float dy, float dz)
{
    if (!mModels.empty())
    {
        float* t = mModels.back().translation;
        t[0] += dx;
        t[1] += dy;
        t[2] += dz;
    }
    return *this;
}

// Builds a new document on each call and leaves the builder unchanged, so more models can be added
// afterwards. Mesh and node numbers both equal the model's position in the list.
std::string CModelFileBuilder::ToGltf() const
{
    json doc = {{"asset", {{"version", "2.0"}, {"generator", "dvkfixture"}}},
                {"scene", 0},
                {"scenes", json::array({{{"nodes", json::array()}}})},
                {"nodes", json::array()},
                {"meshes", json::array()},
                {"accessors", json::array()},
                {"bufferViews", json::array()}};
    CBufferWriter buffer(doc);
    for (const SModel& m : mModels)
    {
        json prim = {{"mode", m.mode}, {"attributes", json::object()}};
        if (!m.positions.empty())
        {
            // glTF requires min and max on the position accessor, so the bounds are gathered here.
            SPoint3 lo = m.positions.front(), hi = lo;
            for (const SPoint3& p : m.positions)
            {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            // The points are copied as raw memory, which relies on SPoint3 being three packed
            // floats.
            prim["attributes"]["POSITION"] =
                buffer.Add(m.positions.data(), m.positions.size() * sizeof(SPoint3), m.positions.size(),
                           "VEC3", 5126, 34962, {{"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}});
        }
        if (!m.uvs.empty())
            prim["attributes"]["TEXCOORD_0"] =
                buffer.Add(m.uvs.data(), m.uvs.size() * sizeof(float), m.uvs.size() / 2, "VEC2", 5126, 34962);
        if (!m.indices.empty())
            prim["indices"] = buffer.Add(m.indices.data(), m.indices.size() * sizeof(uint32_t),
                                         m.indices.size(), "SCALAR", 5125, 34963);
        if (m.hasMaterial)
        {
            // Alpha sits in the top byte, then red, green and blue, while glTF wants red first:
            // 0x80FF0000 gives 1, 0, 0 and an alpha of about 0.5.
            const uint32_t c = m.style.colour;
            json material = {{"name", m.name},
                             {"pbrMetallicRoughness",
                              {{"baseColorFactor",
                                {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                 ((c >> 24) & 0xFF) / 255.0}},
                               {"metallicFactor", 0.0}}}};
            if (!m.style.texture.empty())
            {
                // The first push_back creates the array, so a file without textures has no images
                // or textures entry. Two models with the same texture each get an entry of their
                // own.
                doc["images"].push_back({{"uri", m.style.texture}});
                doc["textures"].push_back({{"source", doc["images"].size() - 1}});
                material["pbrMetallicRoughness"]["baseColorTexture"] = {
                    {"index", doc["textures"].size() - 1}};
            }
            if (!m.style.renderSeting.empty())
                material["extras"] = {{"renderSeting", m.style.renderSeting}};
            doc["materials"].push_back(material);
            prim["material"] = doc["materials"].size() - 1;
        }
        doc["meshes"].push_back({{"name", m.name}, {"primitives", json::array({prim})}});
        json node = {{"name", m.name}, {"mesh", doc["meshes"].size() - 1}};
        // glTF does not allow a matrix and a translation on one node, so the matrix wins. A zero
        // translation is left out, as it is the default.
        if (!m.matrix.empty())
            node["matrix"] = m.matrix;
        else if (m.translation[0] != 0 || m.translation[1] != 0 || m.translation[2] != 0)
            node["translation"] = {m.translation[0], m.translation[1], m.translation[2]};
        doc["nodes"].push_back(node);
        // Each node hangs directly from the scene; no model is the child of another.
        doc["scenes"][0]["nodes"].push_back(doc["nodes"].size() - 1);
    }
    // Has to come after the last Add and before the dump, otherwise the views would point into a
    // buffer that is not in the text.
    buffer.Finish();
    return doc.dump();
}

bool CModelFileBuilder::Write(const std::filesystem::path& path) const
{
    // An error from creating the directories is not reported by itself; if the folder is missing,
    // opening the file fails and the result is false.
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    // Binary mode keeps the platform from translating line ends, so the file holds exactly the
    // bytes of ToGltf.
    std::ofstream out(path, std::ios::binary);
    out << ToGltf();
    return static_cast<bool>(out);
}

} // namespace dvkfixture
