// Model files laid out anew: every accessor's elements are read out of the embedded buffers, grouped into
// buffer views (one per accessor, or the attributes of a primitive interleaved), the views packed into
// buffers, and the accessors, meshes and nodes written back to point at them.
#include "Base64.h"

#include <dvkfixture/GltfRewrite.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>

namespace dvkfixture
{
namespace
{

using json = nlohmann::json;

// glTF stores component types and view targets as OpenGL enum numbers, so these values are
// compared with the JSON and written into it without any mapping.
constexpr int kUnsignedByte = 5121, kUnsignedShort = 5123, kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;

// Bytes per component. An unknown type gives 0, which ReadAccessor turns into an error through the
// element size.
size_t ComponentSize(int type)
{
    switch (type)
    {
    case 5120:
    case kUnsignedByte:
        return 1;
    case 5122:
    case kUnsignedShort:
        return 2;
    case kUnsignedInt:
    case 5126:
        return 4;
    default:
        return 0;
    }
}

// Components per element. An unknown name gives 0, so the product with ComponentSize is also 0 and
// the accessor is refused.
size_t ComponentCount(const std::string& type)
{
    static const std::pair<const char*, size_t> kCounts[] = {
        {"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT2", 4}, {"MAT3", 9}, {"MAT4", 16}};
    for (const auto& [name, count] : kCounts)
        if (type == name)
            return count;
    return 0;
}

// Rounds up to a multiple of 4: 5 becomes 8 & ~3 = 8, while 8 becomes 11 & ~3 = 8 and stays as it
// is.
size_t Align4(size_t n)
{
    return (n + 3) & ~size_t(3);
}

// An accessor's elements, packed.
struct SElements
{
    // Holds size * count bytes with no stride gaps, so element i starts at i * size.
    std::vector<uint8_t> bytes;
    size_t size = 0; // of one element
    size_t count = 0;
};

// Decodes the buffers in document order, so a position in the list equals the glTF buffer index;
// the list must come in empty for that to hold. Stops at the first buffer that fails, with the
// reason in error.
bool ReadBuffers(const json& doc, std::vector<std::vector<uint8_t>>& buffers, std::string& error)
{
    for (const json& buffer : doc.value("buffers", json::array()))
    {
        const std::string uri = buffer.value("uri", "");
        // The marker ";base64," is 8 characters long, hence comma + 8 below. In
        // "data:application/octet-stream;base64,AAAA" it is found at 29 and the payload starts at
        // 37.
        const size_t comma = uri.find(";base64,");
        std::vector<uint8_t> bytes;
        if (uri.rfind("data:", 0) != 0 || comma == std::string::npos ||
            !internal::FromBase64(std::string_view(uri).substr(comma + 8), bytes))
            return error = "buffer " + std::to_string(buffers.size()) + " is not embedded base64", false;
        // Surplus bytes are accepted and kept; only a shortfall is an error.
        if (bytes.size() < buffer.value("byteLength", size_t(0)))
            return error = "buffer " + std::to_string(buffers.size()) + " is shorter than its byteLength",
                   false;
        buffers.push_back(std::move(bytes));
    }
    return true;
}

// Copies the elements of one accessor out of its strided view into a packed array. Needs the
// decoded buffers from ReadBuffers and an index below the accessor count.
bool ReadAccessor(const json& doc, const std::vector<std::vector<uint8_t>>& buffers, size_t index,
                  SElements& out, std::string& error)
{
    const json& accessor = doc["accessors"][index];
    const std::string name = "accessor " + std::to_string(index);
    // Only a plain strided copy is done here: sparse accessors would need their replacement values
    // applied, and one without a view has no bytes to copy.
    if (accessor.contains("sparse") || !accessor.contains("bufferView"))
        return error = name + " is sparse or has no view", false;
    out.size = ComponentSize(accessor.value("componentType", 0)) * ComponentCount(accessor.value("type", ""));
    out.count = accessor.value("count", size_t(0));
    // An index outside the array makes at() throw, unlike the checks around it, which report
    // through error.
    const json& view = doc["bufferViews"].at(accessor["bufferView"].get<size_t>());
    const std::vector<uint8_t>& buffer = buffers.at(view.value("buffer", size_t(0)));
    // Without a byteStride the elements lie back to back, so the step is the element size itself.
    const size_t stride = view.value("byteStride", out.size);
    const size_t start = view.value("byteOffset", size_t(0)) + accessor.value("byteOffset", size_t(0));
    // The last element needs only its own size, not a full stride. With size 12, stride 32, count
    // 3 and start 12 the end is 12 + 64 + 12 = 88. The count test comes first because count - 1
    // would wrap around for an empty accessor.
    if (out.size == 0 || (out.count > 0 && start + stride * (out.count - 1) + out.size > buffer.size()))
        return error = name + " reads past its buffer", false;
    out.bytes.resize(out.size * out.count);
    for (size_t i = 0; i < out.count; ++i)
        std::memcpy(out.bytes.data() + i * out.size, buffer.data() + start + i * stride, out.size);
    return true;
}

// Index values re-encoded in the narrowest of the asked type and the types they fit.
void ConvertIndices(SElements& elements, json& accessor, int wanted)
{
    // Kept aside because elements.size is overwritten before the function ends.
    const size_t from = elements.size;
    std::vector<uint32_t> values(elements.count);
    for (size_t i = 0; i < values.size(); ++i)
    {
        // Starts from zero because a 1 or 2 byte index fills only the low bytes of v.
        uint32_t v = 0;
        std::memcpy(&v, elements.bytes.data() + i * from, from); // little-endian
        values[i] = v;
    }
    const uint32_t top = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    // Computed in 64 bits, since the limit for a 4-byte type is 2^32. For unsigned short it is
    // 65536: a top index of 65535 converts, while 65536 leaves the accessor in its old type.
    const uint64_t limit = uint64_t(1) << (8 * ComponentSize(wanted));
    if (top >= limit)
        return;
    // Size, bytes and the JSON componentType change together; the early return above leaves all
    // three alone, so they agree either way.
    elements.size = ComponentSize(wanted);
    elements.bytes.assign(elements.size * values.size(), 0);
    for (size_t i = 0; i < values.size(); ++i)
        std::memcpy(elements.bytes.data() + i * elements.size, &values[i], elements.size);
    accessor["componentType"] = wanted;
}

// Accessors that share one buffer view, and where their views go.
struct SGroup
{
    // Old accessor indices, as in the input document.
    std::vector<size_t> accessors;
    // When false, packing writes only the first accessor, so such a group must hold exactly one.
    bool interleaved = false;
    bool indices = false;
    // The mesh number, or the mesh count for accessors that no primitive names. Used only when
    // each mesh gets its own buffer.
    size_t buffer = 0;
};

// Builds translation * rotation * scale, with identity values for missing parts. The quaternion is
// x, y, z, w and must have unit length. A quarter turn about z (z = w = 0.7071) with sx = 2 gives
// the first column (0, 2, 0).
std::array<double, 16> NodeMatrix(const json& node)
{
    const json t = node.value("translation", json::array({0.0, 0.0, 0.0}));
    const json r = node.value("rotation", json::array({0.0, 0.0, 0.0, 1.0}));
    const json s = node.value("scale", json::array({1.0, 1.0, 1.0}));
    const double x = r[0], y = r[1], z = r[2], w = r[3];
    const double sx = s[0], sy = s[1], sz = s[2];
    // Column-major: the columns are the scaled rotated axes, then the translation.
    return {(1 - 2 * (y * y + z * z)) * sx,
            2 * (x * y + z * w) * sx,
            2 * (x * z - y * w) * sx,
            0,
            2 * (x * y - z * w) * sy,
            (1 - 2 * (x * x + z * z)) * sy,
            2 * (y * z + x * w) * sy,
            0,
            2 * (x * z + y * w) * sz,
            2 * (y * z - x * w) * sz,
            (1 - 2 * (x * x + y * y)) * sz,
            0,
            t[0].get<double>(),
            t[1].get<double>(),
            t[2].get<double>(),
            1};
}

} // namespace

// All element data is copied out before the document is changed, and doc keeps the old accessor
// numbers until the views are packed. Each false return comes before out is touched, so a reported
// failure leaves it as it was.
bool RewriteGltf(const std::string& text, const SGltfLayout& layout, SGltfRewrite& out, std::string& error)
{
    // With exceptions off, a syntax error yields a discarded value, which is no object either, so
    // one test covers both cases.
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object())
        return error = "no JSON object", false;
    // Only accessor data is carried into the new views, so an image's view would be lost when
    // bufferViews is replaced.
    for (const json& image : doc.value("images", json::array()))
        if (image.contains("bufferView"))
            return error = "an image is stored in a buffer", false;
    std::vector<std::vector<uint8_t>> buffers;
    if (!ReadBuffers(doc, buffers, error))
        return false;
    const size_t accessorCount = doc.value("accessors", json::array()).size();
    // Indexed by the old accessor number throughout, whatever the new order.
    std::vector<SElements> elements(accessorCount);
    for (size_t i = 0; i < accessorCount; ++i)
        if (!ReadAccessor(doc, buffers, i, elements[i], error))
            return false;

    // Group the accessors by primitive: its vertex attributes (interleaved, when asked and their counts
    // agree) and its indices; those no primitive names stand alone.
    std::vector<SGroup> groups;
    // An accessor shared by several primitives is packed once, in the group of the first primitive
    // that names it.
    std::vector<bool> placed(accessorCount, false);
    const size_t meshCount = doc.value("meshes", json::array()).size();
    for (size_t m = 0; m < meshCount; ++m)
        for (const json& primitive : doc["meshes"][m].value("primitives", json::array()))
        {
            SGroup attributes{{}, layout.interleave, false, m};
            // Held in a named variable because items() only refers to its object, which has to
            // outlive the loop. The keys come out sorted, which fixes the attribute order inside
            // an interleaved view.
            const json names = primitive.value("attributes", json::object());
            // The at() call also checks the range for the unchecked accesses that follow.
            for (const auto& [semantic, index] : names.items())
                if (!placed.at(index.get<size_t>()))
                {
                    attributes.accessors.push_back(index.get<size_t>());
                    placed[index.get<size_t>()] = true;
                }
            // For an empty list the lambda is not called, so accessors[0] is not read; the result
            // is then true, hence the separate empty test below.
            const bool sameCount = std::all_of(
                attributes.accessors.begin(), attributes.accessors.end(),
                [&](size_t a) { return elements[a].count == elements[attributes.accessors[0]].count; });
            if (attributes.interleaved && sameCount && !attributes.accessors.empty())
                groups.push_back(attributes);
            else
                for (size_t a : attributes.accessors)
                    groups.push_back({{a}, false, false, m});
            // Indices already placed by an earlier primitive are skipped, so they are neither
            // packed nor converted twice.
            if (primitive.contains("indices") && !placed.at(primitive["indices"].get<size_t>()))
            {
                const size_t a = primitive["indices"];
                placed[a] = true;
                groups.push_back({{a}, false, true, m});
                if (layout.indexType != 0)
                    ConvertIndices(elements[a], doc["accessors"][a], layout.indexType);
            }
        }
    // Accessors named only by morph targets, for example, end up here, because the loop above
    // looks at attributes and indices alone.
    for (size_t a = 0; a < accessorCount; ++a)
        if (!placed[a])
            groups.push_back({{a}, false, false, meshCount});

    // The new accessor order, and the views in the order of their first accessor.
    std::vector<size_t> order(accessorCount); // new index -> old
    std::iota(order.begin(), order.end(), size_t(0));
    if (layout.reverseAccessors)
        std::reverse(order.begin(), order.end());
    // The inverse of order: old index -> new.
    std::vector<size_t> newIndex(accessorCount);
    for (size_t i = 0; i < order.size(); ++i)
        newIndex[order[i]] = i;
    // The lowest new index in a group; groups are never pushed empty, so the starting maximum does
    // not survive.
    auto first = [&](const SGroup& g)
    {
        size_t lowest = std::numeric_limits<size_t>::max();
        for (size_t a : g.accessors)
            lowest = std::min(lowest, newIndex[a]);
        return lowest;
    };
    // With three accessors reversed, groups {0, 1} and {2} have the lowest new indices 1 and 0, so
    // {2} is packed first.
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const SGroup& a, const SGroup& b) { return first(a) < first(b); });

    // Pack the views into their buffers.
    std::vector<std::vector<uint8_t>> packed(layout.bufferPerMesh ? meshCount + 1 : 1);
    json views = json::array();
    // Copied after the index conversion so that changed component types are included. Still in the
    // old order, which the loop below relies on.
    json accessors = doc["accessors"];
    for (const SGroup& group : groups)
    {
        std::vector<uint8_t>& buffer = packed[layout.bufferPerMesh ? group.buffer : 0];
        // Padding goes in before the view's byteOffset is read, so each view starts on a 4-byte
        // boundary, enough for the largest component.
        buffer.resize(Align4(buffer.size()), 0);
        json view = {{"buffer", layout.bufferPerMesh ? group.buffer : 0}, {"byteOffset", buffer.size()}};
        if (group.interleaved)
        {
            size_t stride = 0;
            std::vector<size_t> offsets;
            // Each attribute gets a slot rounded up to 4 bytes: sizes 12, 12 and 8 give offsets 0,
            // 12 and 24 and a stride of 32, and a 3-byte colour would take 4.
            for (size_t a : group.accessors)
                offsets.push_back(stride), stride += Align4(elements[a].size);
            const size_t count = elements[group.accessors[0]].count;
            const size_t start = buffer.size();
            // Zero fill gives the padding between slots a fixed value, so equal input gives equal
            // bytes.
            buffer.resize(start + stride * count, 0);
            for (size_t k = 0; k < group.accessors.size(); ++k)
            {
                const SElements& e = elements[group.accessors[k]];
                for (size_t i = 0; i < count; ++i)
                    std::memcpy(buffer.data() + start + i * stride + offsets[k], e.bytes.data() + i * e.size,
                                e.size);
                accessors[group.accessors[k]]["byteOffset"] = offsets[k];
            }
            view["byteStride"] = stride;
        }
        else
        {
            const SElements& e = elements[group.accessors[0]];
            buffer.insert(buffer.end(), e.bytes.begin(), e.bytes.end());
            // The old offset counted from the old view; the accessor now starts its view, and a
            // missing byteOffset means 0.
            accessors[group.accessors[0]].erase("byteOffset");
        }
        // Measured after writing; padding for the next view is added only in the next round and is
        // not counted.
        view["byteLength"] = buffer.size() - view["byteOffset"].get<size_t>();
        view["target"] = group.indices ? kElementArrayBuffer : kArrayBuffer;
        // The view is not in the list yet, so the current size is the index it is about to get.
        for (size_t a : group.accessors)
            accessors[a]["bufferView"] = views.size();
        views.push_back(view);
    }

    json reordered = json::array();
    for (size_t old : order)
        reordered.push_back(accessors[old]);
    doc["accessors"] = reordered;
    doc["bufferViews"] = views;
    // Mapped only now, because the grouping above had to read the old numbers.
    if (doc.contains("meshes"))
        for (json& mesh : doc["meshes"])
            for (json& primitive : mesh["primitives"])
            {
                for (auto& [semantic, index] : primitive["attributes"].items())
                    index = newIndex.at(index.get<size_t>());
                if (primitive.contains("indices"))
                    primitive["indices"] = newIndex.at(primitive["indices"].get<size_t>());
                if (primitive.contains("targets"))
                    for (json& target : primitive["targets"])
                        for (auto& [semantic, index] : target.items())
                            index = newIndex.at(index.get<size_t>());
            }

    json bufferList = json::array();
    out.files.clear();
    for (size_t b = 0; b < packed.size(); ++b)
    {
        if (packed[b].empty() && b > 0)
            packed[b].resize(4, 0); // an unused buffer of a mesh-per-buffer layout: glTF wants a length
        json buffer = {{"byteLength", packed[b].size()}};
        if (layout.externalBuffers)
        {
            // For binName "model" the first buffer is "model.bin" and the second "model_1.bin".
            // Nothing is written to disk here; names and bytes go to the caller in out.files.
            const std::string name = layout.binName + (b > 0 ? "_" + std::to_string(b) : "") + ".bin";
            buffer["uri"] = name;
            out.files.emplace_back(name, packed[b]);
        }
        else
            buffer["uri"] = "data:application/octet-stream;base64," + internal::Base64(packed[b]);
        bufferList.push_back(buffer);
    }
    doc["buffers"] = bufferList;

    // glTF does not allow a matrix beside translation, rotation or scale, so all three are erased,
    // after NodeMatrix has read them. Nodes with none of them stay unchanged.
    if (layout.matrixNodes && doc.contains("nodes"))
        for (json& node : doc["nodes"])
            if (node.contains("translation") || node.contains("rotation") || node.contains("scale"))
            {
                const std::array<double, 16> m = NodeMatrix(node);
                node.erase("translation");
                node.erase("rotation");
                node.erase("scale");
                node["matrix"] = m;
            }
    out.text = doc.dump();
    return true;
}

} // namespace dvkfixture
