// Reads glTF 2.0 text into model records: named nodes are models, node transforms their file
// transforms, mesh primitives their sub-meshes with material colour, texture and render setting.
#include "internal/ModelCache.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <plat/wstr.h>

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace dvkcore::internal
{
namespace
{

using dvkmath::Mat4f;
using dvkmath::Vec3f;

// Model coordinates are virtual-screen sized; far past them a position turned into a cell or an index
// (mini-game boards, pick grids) would no longer fit an int.
constexpr double kMaxModelNumber = 1e6;

// Every number of a model file goes through this: NaN becomes 0 and what lies outside +-1e6 the nearer
// bound, counted in the file for its warning.
class CModelNumbers
{
  public:
    // Keeps a reference to the file, so the file must outlive this object. ParseGltf makes one of
    // these for a whole parse, which lets the count run on across all nodes.
    explicit CModelNumbers(SModelFile& file) : mFile(file) {}

    // The model whose numbers are read now, for the warning.
    void SetOwner(const std::string& owner) { mOwner = owner; }

    // `what` names the property being read. It is used only for the warning text and has no effect
    // on the value returned.
    float Take(double v, const char* what)
    {
        // NaN fails both comparisons and so falls through to the replacement below, as infinities
        // do.
        if (v >= -kMaxModelNumber && v <= kMaxModelNumber)
            return static_cast<float>(v);
        // NaN has to be tested first, because it would also fail `v < 0.0` and come out as the
        // upper bound. An infinity becomes the bound of its own sign, so minus infinity gives
        // -1e6.
        const double used = std::isnan(v) ? 0.0 : (v < 0.0 ? -kMaxModelNumber : kMaxModelNumber);
        // Only the first bad number is described, while later ones just raise the count. A bad
        // position in a node called tree is recorded as "POSITION of tree", and in an unnamed node
        // as plain "POSITION".
        if (mFile.badNumbers++ == 0)
        {
            mFile.badWhere = plat::Utf8ToWide(std::string(what) + (mOwner.empty() ? "" : " of " + mOwner));
            mFile.badValue = v;
            mFile.badUsed = used;
        }
        return static_cast<float>(used);
    }

  private:
    SModelFile& mFile;
    std::string mOwner;
};

// Images are only named (the texture manager reads them); nothing is decoded here.
bool KeepImageName(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                   int, void*)
{
    // Returning true tells tinygltf that the image was loaded. False would make the whole parse
    // fail over a picture that is not needed here.
    return true;
}

// glTF stores column-major matrices for column vectors; the transpose of that is our row-vector
// matrix, which has the same sixteen numbers in the same order.
Mat4f NodeTransform(const tinygltf::Node& node, CModelNumbers& numbers)
{
    Mat4f m = Mat4f::Identity();
    // A full matrix wins over separate scale, rotation and translation, which are then not looked
    // at.
    if (node.matrix.size() == 16)
    {
        // Numbers 0 to 3 fill row 0, and numbers 12 to 14, the translation, land in row 3, the
        // same place the translation branch below writes to.
        for (int k = 0; k < 16; ++k)
            m.m[k / 4][k % 4] = numbers.Take(node.matrix[k], "matrix");
        return m;
    }
    // Each of the three parts starts as identity, so a property the node leaves out changes
    // nothing.
    Mat4f s = Mat4f::Identity();
    if (node.scale.size() == 3)
        for (int i = 0; i < 3; ++i)
            s.m[i][i] = numbers.Take(node.scale[i], "scale");
    Mat4f r = Mat4f::Identity();
    if (node.rotation.size() == 4)
    {
        // The order in the file is x, y, z, w, with the scalar last. The formula below takes the
        // quaternion to be of unit length and does not normalise it.
        const float x = numbers.Take(node.rotation[0], "rotation"),
                    y = numbers.Take(node.rotation[1], "rotation"),
                    z = numbers.Take(node.rotation[2], "rotation"),
                    w = numbers.Take(node.rotation[3], "rotation");
        // This is the usual quaternion matrix for column vectors. With z = w = 0.7071, a quarter
        // turn about z, c[0][1] is -1 and c[1][0] is 1.
        const float c[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                               {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                               {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
        // Swapping i and j transposes it for row vectors. In the quarter turn above r.m[0][1]
        // becomes 1, so the row (1, 0, 0) turns to (0, 1, 0); without the swap it would turn the
        // other way.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = c[j][i];
    }
    Mat4f t = Mat4f::Identity();
    if (node.translation.size() == 3)
        for (int i = 0; i < 3; ++i)
            t.m[3][i] = numbers.Take(node.translation[i], "translation");
    // With row vectors the leftmost factor acts first: scale, then rotate, then translate. In
    // another order the translation would itself be scaled or rotated.
    return s * r * t;
}

// One float component of element `i` of an accessor, or nothing when the accessor is not usable.
class CAccessorReader
{
  public:
    // Checks the whole chain from accessor to buffer view to buffer once, so that Float and Index
    // can read without tests of their own. `error` is written only on failure, and callers tell
    // success by its still being empty, so it must be empty on entry. The reader points into the
    // model's buffers and must not outlive them.
    CAccessorReader(const tinygltf::Model& model, int index, std::string& error)
    {
        if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        {
            error = "accessor " + std::to_string(index) + " missing";
            return;
        }
        mAccessor = &model.accessors[index];
        if (mAccessor->sparse.isSparse)
        {
            error = "accessor " + std::to_string(index) + " is sparse, which is not supported";
            return;
        }
        if (mAccessor->bufferView < 0 || mAccessor->bufferView >= static_cast<int>(model.bufferViews.size()))
        {
            error = "accessor " + std::to_string(index) + " has no buffer view";
            return;
        }
        const tinygltf::BufferView& view = model.bufferViews[mAccessor->bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        {
            error = "buffer view of accessor " + std::to_string(index) + " has no buffer";
            return;
        }
        const std::vector<unsigned char>& data = model.buffers[view.buffer].data;
        // tinygltf answers with a negative number for a type it does not know. These sizes are
        // needed for the stride and the bounds, so they are tested before either is worked out.
        mComponents = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(mAccessor->type));
        mComponentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(mAccessor->componentType));
        if (mComponents <= 0 || mComponentSize <= 0)
        {
            error = "accessor " + std::to_string(index) + " has an unknown type";
            return;
        }
        // A stride of 0 means tightly packed elements: three floats then give 12 bytes. An
        // interleaved view states its own larger stride.
        const size_t stride =
            view.byteStride ? view.byteStride : size_t(mComponents) * size_t(mComponentSize);
        const size_t begin = view.byteOffset + mAccessor->byteOffset;
        const size_t count = mAccessor->count;
        // The last element needs just its own bytes, not a full stride. Ten three-float elements
        // at stride 20 need 9 * 20 + 12 = 192 bytes, and asking for 200 would refuse a buffer that
        // ends right after the last one. Count 0 is handled apart because count - 1 would wrap.
        const size_t need = count == 0 ? 0 : (count - 1) * stride + size_t(mComponents) * mComponentSize;
        // `begin` is compared first so that the subtraction after it cannot wrap below zero.
        if (begin > data.size() || need > data.size() - begin ||
            view.byteOffset + view.byteLength > data.size())
        {
            error = "accessor " + std::to_string(index) + " reads past its buffer";
            return;
        }
        // Set last, after all the checks, so a reader that failed keeps a null base and a count of
        // 0.
        mBase = data.data() + begin;
        mStride = stride;
        mCount = count;
    }

    bool Ok() const { return mBase != nullptr || (mAccessor && mAccessor->count == 0 && mComponents > 0); }
    size_t Count() const { return mCount; }
    int Components() const { return mComponents; }

    // Neither `i` nor `c` is checked: the caller keeps them below Count() and Components().
    // Normalised integers are scaled to 0..1 or -1..1, others are converted as they are.
    float Float(size_t i, int c) const
    {
        const unsigned char* p = mBase + i * mStride + size_t(c) * mComponentSize;
        switch (mAccessor->componentType)
        {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
        {
            // Copied byte by byte because offset and stride come from the file and need not be
            // aligned for a float. The wider integers below are read in the same way.
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return mAccessor->normalized ? *p / 255.0f : float(*p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return mAccessor->normalized ? v / 65535.0f : float(v);
        }
        // The signed forms of quantised attributes (KHR_mesh_quantization).
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        {
            int8_t v;
            std::memcpy(&v, p, 1);
            // The signed range has one more negative value than positive ones: -128 / 127 is about
            // -1.008, so it is held at -1. The 16-bit form below does the same for -32768.
            return mAccessor->normalized ? std::max(v / 127.0f, -1.0f) : float(v);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        {
            int16_t v;
            std::memcpy(&v, p, 2);
            return mAccessor->normalized ? std::max(v / 32767.0f, -1.0f) : float(v);
        }
        default:
            return float(Index(i));
        }
    }

    // Reads the first component as an unsigned integer, widening 8 and 16 bits to 32. Like Float,
    // it trusts `i` to be below Count(). Whether the value fits the vertex list is checked in
    // ReadPrimitive.
    uint32_t Index(size_t i) const
    {
        const unsigned char* p = mBase + i * mStride;
        switch (mAccessor->componentType)
        {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default:
            return 0;
        }
    }

  private:
    const tinygltf::Accessor* mAccessor = nullptr;
    const unsigned char* mBase = nullptr;
    size_t mStride = 0;
    size_t mCount = 0;
    int mComponents = 0;
    int mComponentSize = 0;
};

// Maps a glTF mode to the Direct3D primitive type, or to -1 where there is none. Line loops end up
// there, as Direct3D 9 has no such type, and ReadPrimitive then refuses the primitive.
int PrimitiveType(int mode)
{
    switch (mode)
    {
    case TINYGLTF_MODE_POINTS:
        return D3DPT_POINTLIST;
    case TINYGLTF_MODE_LINE:
        return D3DPT_LINELIST;
    case TINYGLTF_MODE_LINE_STRIP:
        return D3DPT_LINESTRIP;
    case TINYGLTF_MODE_TRIANGLE_STRIP:
        return D3DPT_TRIANGLESTRIP;
    case TINYGLTF_MODE_TRIANGLE_FAN:
        return D3DPT_TRIANGLEFAN;
    case TINYGLTF_MODE_TRIANGLES:
    // A tinygltf primitive holds -1 when no mode was set, and glTF's default is triangles.
    case -1:
        return D3DPT_TRIANGLELIST;
    default:
        return -1;
    }
}

// Packs four channels into one number with alpha in the top byte. Each is held to 0..1 here, which
// is why COLOR_0 does not go through CModelNumbers and out-of-range colours raise no warning.
uint32_t PackArgb(float r, float g, float b, float a)
{
    // Compared before the conversion, so that NaN gives 0.
    auto c = [](float v) { return v > 0.0f ? static_cast<uint32_t>(std::min(v, 1.0f) * 255.0f + 0.5f) : 0u; };
    // Adding 0.5 rounds to the nearest step, so 0.5 gives 128. Red 1, green 0.5, blue 0 and alpha
    // 1 pack to 0xFFFF8000.
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// Follows texture to image to uri. A missing link on the way gives an empty name and not an error,
// so a model without a texture still loads.
std::wstring ImageName(const tinygltf::Model& model, int textureIndex)
{
    if (textureIndex < 0 || textureIndex >= static_cast<int>(model.textures.size()))
        return {};
    const int source = model.textures[textureIndex].source;
    if (source < 0 || source >= static_cast<int>(model.images.size()))
        return {};
    return plat::Utf8ToWide(model.images[source].uri);
}

// A missing key and a value that is not a string both read as empty, so bad extras never stop a
// file from loading.
std::wstring ExtraString(const tinygltf::Value& extras, const char* key)
{
    if (!extras.IsObject() || !extras.Has(key))
        return {};
    const tinygltf::Value& v = extras.Get(key);
    return v.IsString() ? plat::Utf8ToWide(v.Get<std::string>()) : std::wstring{};
}

// Falls back as a whole when the key is missing, is no array or has fewer than three entries.
// Colours are not limited to 0..1 here, only to the range CModelNumbers allows.
D3DCOLORVALUE ExtraColour(const tinygltf::Value& extras, const char* key, D3DCOLORVALUE fallback,
                          CModelNumbers& numbers)
{
    if (!extras.IsObject() || !extras.Has(key))
        return fallback;
    const tinygltf::Value& v = extras.Get(key);
    if (!v.IsArray() || v.ArrayLen() < 3)
        return fallback;
    // Alpha starts at 1, so [0.2, 0.4, 0.6] is opaque. An entry that is present but not a number
    // becomes 0, alpha included, and entries past the fourth are ignored.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < std::min<size_t>(4, v.ArrayLen()); ++i)
        c[i] = v.Get(static_cast<int>(i)).IsNumber()
                   ? numbers.Take(v.Get(static_cast<int>(i)).GetNumberAsDouble(), key)
                   : 0.0f;
    return {c[0], c[1], c[2], c[3]};
}

// Never fails: whatever the file leaves out gets a default. The extras carry what the glTF
// material has no field for here, namely the ambient and emissive colours, the second texture and
// the render setting.
void ReadMaterial(const tinygltf::Model& model, int index, SModelPrimitive& out, CModelNumbers& numbers)
{
    // White is set before the index test, so a primitive without a material (index -1) is drawn in
    // its plain vertex colours.
    D3DCOLORVALUE white{1, 1, 1, 1};
    out.material.Diffuse = white;
    out.material.Ambient = white;
    if (index < 0 || index >= static_cast<int>(model.materials.size()))
        return;
    const tinygltf::Material& m = model.materials[index];
    const std::vector<double>& f = m.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4)
        out.material.Diffuse = {numbers.Take(f[0], "baseColorFactor"), numbers.Take(f[1], "baseColorFactor"),
                                numbers.Take(f[2], "baseColorFactor"), numbers.Take(f[3], "baseColorFactor")};
    // Must come after the base colour has been stored: without an "ambient" extra the ambient
    // colour follows the diffuse one, so a red base colour is red in both.
    out.material.Ambient = ExtraColour(m.extras, "ambient", out.material.Diffuse, numbers);
    out.material.Emissive = ExtraColour(m.extras, "emissive", D3DCOLORVALUE{0, 0, 0, 0}, numbers);
    out.textures[0] = ImageName(model, m.pbrMetallicRoughness.baseColorTexture.index);
    out.textures[1] = ExtraString(m.extras, "texture2");
    out.renderSeting = ExtraString(m.extras, "renderSeting");
}

// Widens the box to take in `p`. `first` belongs to the caller, starts as true and is cleared by
// the first point.
void Grow(dvkmath::AABBox3f& box, const Vec3f& p, bool& first)
{
    // The first point replaces the box outright. Merging it with the starting value could draw in
    // a point that is not part of the mesh: from a zero box, a mesh at x = 100..120 would reach
    // back to 0.
    if (first)
    {
        box.min = box.max = p;
        first = false;
        return;
    }
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
}

// Fills `out` from one primitive, or returns false with the reason in `error`. POSITION comes
// first because its count sets the number of vertices that the other attributes and the indices
// are checked against. After a failure `out` may be half filled, and the caller drops it.
bool ReadPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, SModelPrimitive& out,
                   CModelNumbers& numbers, std::string& error)
{
    out.primitiveType = PrimitiveType(prim.mode);
    if (out.primitiveType < 0)
    {
        error = "unknown primitive mode " + std::to_string(prim.mode);
        return false;
    }
    const auto position = prim.attributes.find("POSITION");
    if (position == prim.attributes.end())
    {
        error = "primitive without POSITION";
        return false;
    }
    CAccessorReader pos(model, position->second, error);
    if (!error.empty())
        return false;
    if (pos.Components() != 3)
    {
        error = "POSITION is not a three-component vector";
        return false;
    }
    out.vertices.resize(pos.Count());
    bool first = true;
    for (size_t i = 0; i < pos.Count(); ++i)
    {
        SMeshVertex& v = out.vertices[i];
        v.x = numbers.Take(pos.Float(i, 0), "POSITION");
        v.y = numbers.Take(pos.Float(i, 1), "POSITION");
        v.z = numbers.Take(pos.Float(i, 2), "POSITION");
        Grow(out.box, {v.x, v.y, v.z}, first);
    }
    // Shared path for attributes a primitive may lack. Absence is success and leaves the vertex
    // defaults, while an attribute that is present but unusable fails the primitive.
    auto optional = [&](const char* name, int components, auto apply) -> bool
    {
        const auto it = prim.attributes.find(name);
        if (it == prim.attributes.end())
            return true;
        CAccessorReader reader(model, it->second, error);
        if (!error.empty())
            return false;
        // The count must match exactly, as the callbacks use `i` to index the vertices. The
        // component number is a minimum, so COLOR_0, which asks for 3, also takes colours with
        // alpha.
        if (reader.Count() != pos.Count() || reader.Components() < components)
        {
            error = std::string(name) + " does not match POSITION";
            return false;
        }
        for (size_t i = 0; i < reader.Count(); ++i)
            apply(i, reader);
        return true;
    };
    if (!optional("TEXCOORD_0", 2,
                  [&](size_t i, const CAccessorReader& r)
                  {
                      out.vertices[i].u = numbers.Take(r.Float(i, 0), "TEXCOORD_0");
                      out.vertices[i].v = numbers.Take(r.Float(i, 1), "TEXCOORD_0");
                  }))
        return false;
    if (!optional("COLOR_0", 3,
                  [&](size_t i, const CAccessorReader& r)
                  {
                      // Three-component colours have no alpha to read, and component 3 would lie
                      // in the next element, so they count as opaque.
                      out.vertices[i].diffuse = PackArgb(r.Float(i, 0), r.Float(i, 1), r.Float(i, 2),
                                                         r.Components() == 4 ? r.Float(i, 3) : 1.0f);
                  }))
        return false;
    if (!optional("NORMAL", 3,
                  [&](size_t i, const CAccessorReader& r)
                  {
                      // Sized at the first normal, so the list stays empty for a primitive without
                      // normals. Otherwise it holds three floats per vertex: vertex 2 uses entries
                      // 6 to 8.
                      if (out.normals.empty())
                          out.normals.resize(pos.Count() * 3);
                      for (int c = 0; c < 3; ++c)
                          out.normals[i * 3 + c] = numbers.Take(r.Float(i, c), "NORMAL");
                  }))
        return false;
    // Without an index accessor the index list stays empty and the vertices stand in file order.
    if (prim.indices >= 0)
    {
        CAccessorReader idx(model, prim.indices, error);
        if (!error.empty())
            return false;
        out.indices.resize(idx.Count());
        for (size_t i = 0; i < idx.Count(); ++i)
        {
            out.indices[i] = idx.Index(i);
            // Refused here so that later users of the list cannot reach past the vertices: with 4
            // vertices, 3 is the last index allowed. A single bad index fails the whole file.
            if (out.indices[i] >= out.vertices.size())
            {
                error = "index past the vertices";
                return false;
            }
        }
    }
    // The material stays on the sub-mesh: drawing tints the vertex colours with it, so a material set
    // later (a fade, a highlight colour) takes the file's place instead of coming on top of it.
    ReadMaterial(model, prim.material, out, numbers);
    return true;
}

// Adds a node and then its children, depth first, so entries stand in the order of the walk.
// `parent` is the finished transform of everything above the node. A false return passes up
// through all levels and ends the parse.
bool AddNode(const tinygltf::Model& model, int index, const Mat4f& parent, SModelFile& file,
             CModelNumbers& numbers, std::vector<bool>& visited, std::string& error)
{
    // The range is tested before `visited` is indexed. A node reached twice is an error, which
    // stops endless recursion when a node is its own descendant, and also refuses a node shared by
    // two parents.
    if (index < 0 || index >= static_cast<int>(model.nodes.size()) || visited[index])
    {
        error = "bad node reference " + std::to_string(index);
        return false;
    }
    visited[index] = true;
    const tinygltf::Node& node = model.nodes[index];
    // Set before the first number of the node is read. A node's own numbers are all read before
    // its children are entered, so the name is right for each warning.
    numbers.SetOwner(node.name);
    // Row vectors again: the node's own transform acts first and the parent's after it. The entry
    // thus stores the full transform, not the one relative to its parent.
    const Mat4f transform = NodeTransform(node, numbers) * parent;
    // A node without a name or a mesh makes no entry, but its transform still reaches its children
    // below.
    if (node.mesh >= 0 && !node.name.empty())
    {
        if (node.mesh >= static_cast<int>(model.meshes.size()))
        {
            error = "node " + node.name + " names a missing mesh";
            return false;
        }
        SModelEntry entry;
        entry.name = plat::Utf8ToWide(node.name);
        entry.transform = transform;
        bool first = true;
        for (const tinygltf::Primitive& prim : model.meshes[node.mesh].primitives)
        {
            SModelPrimitive out;
            if (!ReadPrimitive(model, prim, out, numbers, error))
            {
                error = "model " + node.name + ": " + error;
                return false;
            }
            // A sub-mesh's box is merged by adding its two opposite corners. One without vertices
            // never had its box set, so it is left out here, though it is still stored. The box
            // stays in mesh coordinates, as the node transform is not applied to it.
            if (!out.vertices.empty())
            {
                Grow(entry.box, out.box.min, first);
                Grow(entry.box, out.box.max, first);
            }
            entry.primitives.push_back(std::move(out));
        }
        file.entries.push_back(std::move(entry));
    }
    for (int child : node.children)
        if (!AddNode(model, child, transform, file, numbers, visited, error))
            return false;
    return true;
}

} // namespace

namespace
{
// Lowers A to Z by the fixed distance of 32 ('A' 65 to 'a' 97) and leaves other letters alone, so
// the result does not depend on the locale.
std::wstring FoldAscii(const std::wstring& name)
{
    std::wstring folded = name;
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c + 32);
    return folded;
}
} // namespace

// Builds both lookup tables from `entries`. They hold positions, so this has to run again after
// entries are added, removed or reordered.
void SModelFile::IndexNames()
{
    mByName.clear();
    mByFoldedName.clear();
    mByName.reserve(entries.size());
    mByFoldedName.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // emplace keeps what is already there, so of several entries with the same name the first
        // one wins.
        mByName.emplace(entries[i].name, static_cast<int>(i));
        mByFoldedName.emplace(FoldAscii(entries[i].name), static_cast<int>(i));
    }
}

// Gives the position in `entries`, or -1 for an unknown name. The exact spelling is tried first:
// with entries "Door" and "door", looking for "door" gives 1, while "DOOR" matches neither exactly
// and gives 0 through the folded table.
int SModelFile::Find(const std::wstring& name) const
{
    if (auto it = mByName.find(name); it != mByName.end())
        return it->second;
    if (auto it = mByFoldedName.find(FoldAscii(name)); it != mByFoldedName.end())
        return it->second;
    return -1;
}

namespace
{
// The extensions a model file may require: quantised attributes are read in their integer forms (their
// dequantising scale and offset are node transforms, read as any other).
constexpr const char* kSupportedExtensions[] = {"KHR_mesh_quantization"};

// The first extension the file requires that the reader does not know; empty when there is none (or the
// text is no JSON: the full parse reports that). Checked before that parse, whose complaints about what
// such an extension changes (a buffer without a uri, say) would not name it.
std::string UnsupportedRequiredExtension(const std::string& text)
{
    // A cheap text search that spares most files a second full JSON parse. A match elsewhere in
    // the text does no harm, since the key is looked up properly below.
    if (text.find("\"extensionsRequired\"") == std::string::npos)
        return {};
    // The last argument turns exceptions off. Broken text then gives a discarded value, which is
    // no object and leaves at the next test.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object())
        return {};
    const auto required = doc.find("extensionsRequired");
    if (required == doc.end() || !required->is_array())
        return {};
    for (const nlohmann::json& entry : *required)
    {
        // An entry that is not a string is turned into its JSON text, so 5 is reported as "5" and
        // not passed over.
        const std::string name = entry.is_string() ? entry.get<std::string>() : entry.dump();
        if (std::find_if(std::begin(kSupportedExtensions), std::end(kSupportedExtensions),
                         [&](const char* known) { return name == known; }) == std::end(kSupportedExtensions))
            return name;
    }
    return {};
}
} // namespace

// Returns null with the reason in `error`, or a complete file; a single bad node or primitive
// drops all that was read. Numbers out of range are no failure: they are replaced and counted in
// the file.
std::shared_ptr<const SModelFile> ParseGltf(const std::string& text, const std::wstring& folder,
                                            std::string& error)
{
    if (const std::string extension = UnsupportedRequiredExtension(text); !extension.empty())
    {
        error = "it requires the glTF extension " + extension + ", which is not supported";
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(KeepImageName, nullptr);
    tinygltf::Model model;
    std::string warning;
    // The loader takes the length as an unsigned int, and the cast below would silently cut a
    // longer text short.
    if (text.size() > static_cast<size_t>(std::numeric_limits<unsigned int>::max()))
    {
        error = "file too large";
        return nullptr;
    }
    // The loader resolves buffer files named by a relative uri against this folder.
    const std::string base = plat::WideToUtf8(folder);
    if (!loader.LoadASCIIFromString(&model, &error, &warning, text.data(),
                                    static_cast<unsigned int>(text.size()), base))
    {
        if (error.empty())
            error = "not a glTF file";
        return nullptr;
    }
    // The accessor readers take any text in `error` as a failure, so whatever the loader left
    // there must go before the nodes are read.
    error.clear();
    auto file = std::make_shared<SModelFile>();
    file->folder = folder;
    // One flag per node, shared by the walks from all roots, so a node listed under two roots is
    // caught too.
    std::vector<bool> visited(model.nodes.size(), false);
    // Roots: the scene's nodes, else every node that is nobody's child.
    std::vector<int> roots;
    // A file that names no default scene uses scene 0. If the chosen number has no scene, the
    // roots are worked out from the child lists.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size()))
        roots = model.scenes[scene].nodes;
    else
    {
        // With node 0 holding children 1 and 2, and node 3 on its own, the roots are 0 and 3.
        // Child numbers out of range are passed over here, and AddNode reports them when it
        // reaches their parent.
        std::vector<bool> isChild(model.nodes.size(), false);
        for (const tinygltf::Node& n : model.nodes)
            for (int c : n.children)
                if (c >= 0 && c < static_cast<int>(isChild.size()))
                    isChild[c] = true;
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (!isChild[i])
                roots.push_back(static_cast<int>(i));
    }
    CModelNumbers numbers(*file);
    for (int root : roots)
        if (!AddNode(model, root, Mat4f::Identity(), *file, numbers, visited, error))
            return nullptr;
    // Done once the entries are complete, since the tables hold positions in that list and the
    // file is handed out as const.
    file->IndexNames();
    return file;
}

} // namespace dvkcore::internal
