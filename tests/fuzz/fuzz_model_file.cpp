// Fuzz target: a model file whose accessors, views and buffer come from arbitrary bytes never crashes or
// reads out of bounds; it loads or is refused.
#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Standard base64, three input bytes to four characters. A short last group is padded with '=':
// the single byte 0x4D gives n = 0x4D0000, so indices 19 and 16, and the result "TQ==". Empty
// input gives an empty string.
std::string Base64(const uint8_t* data, size_t size)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < size; i += 3)
    {
        // Bytes past the end count as zero, so the last group never reads beyond size.
        const uint32_t n = (uint32_t(data[i]) << 16) | (i + 1 < size ? uint32_t(data[i + 1]) << 8 : 0) |
                           (i + 2 < size ? uint32_t(data[i + 2]) : 0);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < size ? table[(n >> 6) & 63] : '=';
        out += i + 2 < size ? table[n & 63] : '=';
    }
    return out;
}

// Reads a small number from the input's head, or 0 when it has run out.
struct SHead
{
    const uint8_t* data;
    size_t size;
    // The result lies in 0 to range - 1, and range must not be zero. Each call uses up one byte,
    // so the order of the calls is the layout of the input.
    int Next(int range)
    {
        if (size == 0)
            return 0;
        const int v = *data % range;
        ++data;
        --size;
        return v;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The last value here and in kModes is not one glTF defines, so the loader also meets unknown
    // component types and modes.
    static const int kComponents[] = {5120, 5121, 5122, 5123, 5125, 5126, 7};
    static const char* kTypes[] = {"SCALAR", "VEC2", "VEC3", "VEC4", "MAT4"};
    static const int kModes[] = {0, 1, 3, 4, 5, 6, 9};
    SHead head{data, size};
    // Ten bytes are taken from here down to mode; reordering these reads changes what saved inputs
    // mean.
    const int count = head.Next(40), offset = head.Next(64), stride = head.Next(48);
    const int viewOffset = head.Next(64), viewLength = head.Next(250);
    const char* posType = kTypes[head.Next(5)];
    const int posComponent = kComponents[head.Next(7)];
    const int indexCount = head.Next(40), indexComponent = kComponents[head.Next(7)];
    const int mode = kModes[head.Next(7)];
    // Must follow the last Next call: what is left of the input becomes the buffer, and head.size
    // below is its true length.
    const std::string buffer = Base64(head.data, head.size);
    const std::string json =
        R"({"asset":{"version":"2.0"},"nodes":[{"name":"M","mesh":0}],"meshes":[{"primitives":[{"mode":)" +
        std::to_string(mode) +
        R"(,"attributes":{"POSITION":0,"TEXCOORD_0":1},"indices":2}]}],"accessors":[)" +
        R"({"bufferView":0,"byteOffset":)" + std::to_string(offset) + R"(,"componentType":)" +
        std::to_string(posComponent) + R"(,"count":)" + std::to_string(count) + R"(,"type":")" + posType +
        R"("},{"bufferView":0,"componentType":5126,"count":)" + std::to_string(count) +
        R"(,"type":"VEC2"},{"bufferView":0,"componentType":)" + std::to_string(indexComponent) +
        R"(,"count":)" + std::to_string(indexCount) + R"(,"type":"SCALAR"}],"bufferViews":[{"buffer":0,)" +
        R"("byteOffset":)" + std::to_string(viewOffset) + R"(,"byteLength":)" + std::to_string(viewLength) +
        (stride ? R"(,"byteStride":)" + std::to_string(stride + 4) : std::string()) +
        R"(}],"buffers":[{"byteLength":)" + std::to_string(head.size) +
        R"(,"uri":"data:application/octet-stream;base64,)" + buffer + R"("}]})";

    static const std::filesystem::path file = std::filesystem::temp_directory_path() / "fuzz_model_file.DVKM";
    {
        // The inner scope closes the stream, so the whole text is on disk before LoadMesh opens
        // it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << json;
    }
    dvkcore::ClearLogReports();
    dvkcore::CRenderSystem render; // a fresh cache for every input
    dvkcore::CMesh mesh;
    if (render.LoadMesh(file.wstring().c_str(), mesh, L"M", 8) >= 0)
    {
        // The volatile store keeps the compiler from dropping the result.
        volatile size_t triangles = mesh.GetTriangles().size();
        (void)triangles;
    }
    dvkcore::CMeshPoint points;
    // Runs even when the mesh was refused; either outcome is accepted, so the result is ignored.
    render.LoadMesh(file.wstring().c_str(), points, 0, 9);
    return 0;
}
