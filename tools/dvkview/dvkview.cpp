// dvkview: draws a model file (every model in file order), a pick-mesh file (outlines), a point-set file
// (small crosses) or a GUI form file (the form, then the outlines of its pick meshes) headless, and
// writes the frame as a PNG. Run it from the folder that holds Data.
// Usage: dvkview FILE OUT.png [--size WxH] [--pick PICKFILE] [--setings FILE] [--textures FOLDER]...
// Textures are looked up beside the model file, then in each --textures folder (default Data\Textures),
// models in Data\Models as the demo configuration does.
#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/MeshDraw.h>
#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/SanitizerDefaults.h>
#include <plat/wstr.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct SOptions
{
    std::wstring file, out, pick, setings = L"Data/BaseSetings.xml";
    std::vector<std::wstring> textures;
    int width = 1024, height = 768;
};

bool ParseArgs(int argc, char** argv, SOptions& o)
{
    std::vector<std::string> plain;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if ((a == "--size" || a == "--pick" || a == "--setings" || a == "--textures") && i + 1 < argc)
        {
            const std::string v = argv[++i];
            if (a == "--size" && std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2)
                return false;
            if (a == "--pick")
                o.pick = plat::Utf8ToWide(v);
            if (a == "--setings")
                o.setings = plat::Utf8ToWide(v);
            if (a == "--textures")
                o.textures.push_back(plat::Utf8ToWide(v));
        }
        else
            plain.push_back(a);
    }
    if (plain.size() != 2 || o.width <= 0 || o.height <= 0)
        return false;
    if (o.textures.empty())
        o.textures.push_back(L"Data\\Textures");
    o.file = plat::Utf8ToWide(plain[0]);
    o.out = plat::Utf8ToWide(plain[1]);
    return true;
}

bool EndsWith(const std::wstring& text, const wchar_t* tail)
{
    const std::wstring t = plat::AsciiUpper(std::wstring_view(tail));
    const std::wstring u = plat::AsciiUpper(text);
    return u.size() >= t.size() && u.compare(u.size() - t.size(), t.size(), t) == 0;
}

// Every model of a file, in file order.
void DrawModels(dvkgame::CGameCore& core, const std::wstring& file)
{
    dvkcore::CRenderSystem& render = *core.GetRender();
    const int count = render.GetCountModel(file.c_str());
    for (int i = 0; i < count; ++i)
    {
        dvkcore::CMesh mesh;
        if (render.LoadMesh(file.c_str(), mesh, i, 8) < 0)
            continue;
        dvkgame::CStaticObject3D model(&core);
        if (model.LoadModel(file, mesh.GetNameModel(), 8, 0))
            model.Render();
    }
}

// Outlines of every triangle of every model of a file (placed by their file transforms), and crosses
// at the points of point lists.
void DrawOutlines(dvkcore::CRenderSystem& render, const std::wstring& file, uint32_t argb)
{
    const int count = render.GetCountModel(file.c_str());
    for (int i = 0; i < count; ++i)
    {
        dvkcore::CMesh mesh;
        if (render.LoadMesh(file.c_str(), mesh, i, 8) < 0)
            continue;
        std::vector<dvkmath::Vec3f> triangles = mesh.GetTriangles();
        if (triangles.empty())
        {
            dvkcore::CMeshPoint points;
            render.LoadMesh(file.c_str(), points, i, 9);
            for (const dvkmath::Vec3f& p : points.GetPoints())
                for (const dvkmath::Vec3f& d : {dvkmath::Vec3f{4, 0, 0}, dvkmath::Vec3f{0, 0, 4}})
                    triangles.insert(triangles.end(), {p - d, p + d, p - d}); // a degenerate triangle: a line
            for (dvkmath::Vec3f& p : triangles)
                p = points.GetPlacement().TransformPoint(p);
        }
        else
            for (dvkmath::Vec3f& p : triangles)
                p = mesh.GetTransform().TransformPoint(p);
        dvkcore::DrawTriangleOutlines(render, triangles, argb);
    }
}

} // namespace

int main(int argc, char** argv)
{
    SOptions o;
    if (!ParseArgs(argc, argv, o))
    {
        std::fprintf(stderr, "usage: dvkview FILE OUT.png [--size WxH] [--pick PICKFILE] [--setings FILE] "
                             "[--textures FOLDER]...\n");
        return 2;
    }
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    dvkcore::SetLogMirrorToStderr(true);
    dvkgame::CGameCore core;
    dvkcore::CRenderSystem& render = *core.GetRender();
    render.SetFileSystem(core.GetFileSystem());
    for (const std::wstring& folder : o.textures)
        core.GetFileSystem()->InsertPath(folder.c_str(), dvkcore::CFileSystem::kPathTextures);
    core.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
    dvkcore::SDevInitParams params;
    params.Width = o.width;
    params.Height = o.height;
    params.FullScreen = 0;
    if (render.Init(nullptr, params) < 0)
    {
        std::fprintf(stderr, "dvkview: no OpenGL 3.3 device\n");
        return 1;
    }
    render.Set2DOrthoInfo(1024, 768);
    render.GetRenderSetingsManager()->LoadSetingsFromXml(o.setings.c_str(), 1);
    render.Clear();
    render.Begin();
    render.SetZEnable(0);
    std::wstring pick = o.pick;
    for (const std::wstring* file : {&o.file, &pick})
        if (!file->empty() && !EndsWith(*file, L".xml") && render.GetCountModel(file->c_str()) == 0)
        {
            std::fprintf(stderr, "dvkview: no model in %s\n", plat::WideToUtf8(*file).c_str());
            render.Release();
            return 1;
        }
    if (EndsWith(o.file, L".xml"))
    {
        dvkgame::CGUIForm form(&core, nullptr);
        if (form.Load(o.file.c_str(), 3) < 0)
            return 1;
        form.Render();
        if (pick.empty())
            pick = form.GetFileTriangle();
    }
    else if (EndsWith(o.file, L".dvkt") || EndsWith(o.file, L".dvkp"))
        DrawOutlines(render, o.file, 0xFFFFFF00);
    else
        DrawModels(core, o.file);
    if (!pick.empty())
        DrawOutlines(render, pick, 0xFFFF00FF);
    render.End();
    const int result = render.SaveScreenshot(o.out.c_str());
    render.Release();
    return result < 0 ? 1 : 0;
}
