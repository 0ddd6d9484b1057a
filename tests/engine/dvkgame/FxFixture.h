// Small model files for the particle and animation tests: named nodes sharing one triangle.
#pragma once

#include <TempDir.h>

#include <cstring>
#include <string>
#include <vector>

namespace fxtest
{

struct SNode
{
    std::string name;
    float x, y, z;
    float scale = 1.0f;
};

// A glTF model file: every node shares one triangle and is placed by its translation and scale.
inline void WriteModelFile(const dvktest::TempDir& dir, const std::string& file,
                           const std::vector<SNode>& nodes)
{
    const float tri[9] = {-10, 0, -10, 10, 0, -10, 0, 0, 10};
    std::string bin(sizeof(tri), '\0');
    std::memcpy(bin.data(), tri, sizeof(tri));
    dir.Write(file + ".bin", bin);
    std::string list, json = R"({"asset":{"version":"2.0"},"scene":0,"nodes":[)";
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const SNode& n = nodes[i];
        json += (i ? "," : "") + std::string(R"({"name":")") + n.name + R"(","mesh":0,"translation":[)" +
                std::to_string(n.x) + "," + std::to_string(n.y) + "," + std::to_string(n.z) +
                R"(],"scale":[)" + std::to_string(n.scale) + "," + std::to_string(n.scale) + "," +
                std::to_string(n.scale) + "]}";
        list += (i ? "," : "") + std::to_string(i);
    }
    json +=
        R"(],"scenes":[{"nodes":[)" + list +
        R"(]}],"meshes":[{"primitives":[{"attributes":{"POSITION":0},"mode":4}]}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[-10,0,-10],"max":[10,0,10]}],)"
        R"("bufferViews":[{"buffer":0,"byteLength":36}],"buffers":[{"byteLength":36,"uri":")" +
        file + R"(.bin"}]})";
    dir.Write(file, json);
}

} // namespace fxtest
