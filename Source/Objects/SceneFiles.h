// Steps shared by the scenes that read the scene files (the scene base and the main-menu scene): the
// companion paths, the effect objects of the _anim file, static models, pick meshes and the _path file.
#pragma once

#include "Common/BackStateRecords.h"
#include "Objects/AnimObjectFactory.h"

#include <plat/wstr.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class CXmlDocument;

namespace dvkgame
{
class CBaseGeometryObject;
class CStaticObject3D;
class CTriangleObject3D;
} // namespace dvkgame

// Where a scene reader reports a failed scene file: its source and the line each message shows.
struct SSceneFileLines
{
    int noFile = 0;
    int noLevel = 0;
    int noRender = 0;
    int noTriangle = 0;
};

// A scene file's model files and its render objects' names in file order (objects naming neither a
// model nor a pick mesh are left out).
struct SSceneFileContents
{
    std::wstring fileRender;
    std::wstring fileTriangle;
    std::vector<std::pair<std::wstring, std::wstring>> objects; // NameModel, TriangleModel
    bool hasObjectList = false; // a scene without a RenderObject list loads empty, without its companions
};

// Reads a scene file's <Level>: both model-file attributes (required, at most 519 characters) and the
// names of its RenderObject list. The <Level> element, which stays valid while `doc` lives, or null
// (reported) when the file, the element or an attribute is missing.
TiXmlElement* ReadSceneFile(const std::wstring& path, CXmlDocument& doc, const wchar_t* source,
                            const SSceneFileLines& lines, SSceneFileContents& out);

// Indexes a render object under its names; the first object of a name keeps it.
void IndexSceneObject(std::map<std::wstring, int, plat::Utf16LessFn>& models,
                      std::map<std::wstring, int, plat::Utf16LessFn>& triangles,
                      const std::wstring& nameModel, const std::wstring& triangleModel, int index);

// The companion next to a scene file: the suffix goes between the file name and the extension.
std::wstring SceneCompanionPath(const std::wstring& path, const wchar_t* suffix);

// The effect object of an _anim keyword loaded from its Properties, with the scene models it draws
// itself appended to `used` (for the keywords that list them); null, reported with the keyword's
// message, when its class is not built here or its load fails.
std::unique_ptr<dvkgame::CBaseGeometryObject>
LoadSceneEffect(const SAnimObjectType& type, TiXmlElement* properties, const std::wstring& renderFile,
                const std::wstring& objectName, const wchar_t* source, std::vector<std::wstring>& used);

// A static model of the render file, switched to 2D drawing; null, reported, when it does not load.
std::unique_ptr<dvkgame::CStaticObject3D> LoadSceneStaticModel(const std::wstring& renderFile,
                                                               const std::wstring& name,
                                                               const wchar_t* source, int line);
// A pick mesh of the pick-mesh file; null, reported, when it does not load.
std::unique_ptr<dvkgame::CTriangleObject3D>
LoadScenePickMesh(const std::wstring& pickFile, const std::wstring& name, const wchar_t* source, int line);

// The visual of a NameModel and its render-object index (null and any index when there is none).
using SceneVisualLookup = std::function<dvkgame::CBaseGeometryObject*(const std::wstring& name, int& index)>;
// Appends the path objects of a _path file to `out`; a missing or unreadable file adds none.
void LoadScenePathObjects(const std::wstring& pathFile, const wchar_t* source,
                          const SceneVisualLookup& visualOf, std::vector<SPathObject>& out);
