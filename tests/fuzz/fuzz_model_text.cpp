// Fuzz target: a model file's text itself (glTF JSON, mutated with a dictionary of its keys from the demo's
// model files as seeds) loads or is refused without a crash or an out-of-bounds read.
#include "FuzzFiles.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    fuzzfiles::WriteOrRemove("Data/Models/Fuzz.DVKM", std::string(reinterpret_cast<const char*>(data), size));
    dvkcore::ClearLogReports();
    dvkcore::CRenderSystem render; // a fresh cache for every input
    dvkcore::CMesh mesh;
    if (render.LoadMesh(L"Data\\Models\\Fuzz.DVKM", mesh, 0, 8) >= 0)
    {
        volatile size_t triangles = mesh.GetTriangles().size();
        (void)triangles;
    }
    dvkcore::CMeshPoint points;
    render.LoadMesh(L"Data\\Models\\Fuzz.DVKM", points, 0, 9);
    return 0;
}
