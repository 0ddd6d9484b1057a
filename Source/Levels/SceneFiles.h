// Steps shared by the scenes that read the scene files (the scene base and the main-menu scene): the
// companion paths, the effect objects of the _anim file, static models, pick meshes and the _path file.
#pragma once

#include "Levels/AnimObjectFactory.h"
#include "Levels/BackStateRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace dvkgame
{
class CBaseGeometryObject;
class CStaticObject3D;
class CTriangleObject3D;
} // namespace dvkgame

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
