// Test model files written as glTF text: one-triangle models under the given node names.
#pragma once

#include <string>
#include <vector>

namespace logictest
{

// A model file (glTF text) whose nodes are one-triangle models of the given names.
inline std::string ModelFile(const std::vector<std::string>& names)
{
    std::string nodes;
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
    {
        nodes += (i ? "," : "") + std::string("{\"name\":\"") + names[i] + "\",\"mesh\":0}";
        list += (i ? "," : "") + std::to_string(i);
    }
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + list +
           "]}],\"nodes\":[" + nodes +
           "],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],"
           "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
           "\"min\":[0,0,0],\"max\":[1,1,0]}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],"
           "\"buffers\":[{\"byteLength\":36,\"uri\":\"data:application/octet-stream;base64,"
           "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA\"}]}";
}

} // namespace logictest
