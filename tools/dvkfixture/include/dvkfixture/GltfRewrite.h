// Rewrites a model file (glTF 2.0 text with embedded buffers) the way other glTF writers lay the same
// content out: buffers in .bin files, interleaved vertex attributes, other index types, accessors and
// views in another order, a buffer per mesh, matrices for node transforms. For tests that such files
// load and draw as the file they were rewritten from.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dvkfixture
{

struct SGltfLayout
{
    // Buffers in files beside the model ("glTF Separate"), named binName.bin, binName_1.bin, ...
    bool externalBuffers = false;
    std::string binName = "model";
    // The vertex attributes of each primitive in one buffer view with a stride.
    bool interleave = false;
    // Index component type: 0 keeps it; 5121 (unsigned byte), 5123 (unsigned short) or 5125 (unsigned
    // int) where the indices fit, the type they had otherwise.
    int indexType = 0;
    // Accessors, and with them the buffer views, in reverse order.
    bool reverseAccessors = false;
    // The views of each mesh in a buffer of their own.
    bool bufferPerMesh = false;
    // Node translation, rotation and scale written as one matrix.
    bool matrixNodes = false;
};

struct SGltfRewrite
{
    std::string text;                                                // the model file
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files; // buffer files to write beside it
};

// False (with the reason) when the text is no glTF the rewriter reads: every buffer a data: URI, every
// accessor dense.
bool RewriteGltf(const std::string& text, const SGltfLayout& layout, SGltfRewrite& out, std::string& error);

} // namespace dvkfixture
