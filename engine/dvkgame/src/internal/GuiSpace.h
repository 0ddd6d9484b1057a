// The map between the 1024 x 768 virtual screen and back-buffer pixels used by the GUI and the cursor,
// and small readers shared by the GUI loaders.
#pragma once

#include <dvkcore/ScreenQuads.h>
#include <dvkmath/dvkmath.h>

#include <cstdint>
#include <string>

class TiXmlElement;

namespace dvkcore
{
class CRenderSystem;
class CTexture;
} // namespace dvkcore

namespace dvkgame::internal
{

using SScreenMap = dvkcore::SScreenMap;
// Identity without a renderer.
inline SScreenMap ScreenMapOf(const dvkcore::CRenderSystem* render)
{
    return dvkcore::GetScreenMap(render);
}

// "l t r b" into a rectangle; false (rectangle unchanged) when the attribute is absent. Coordinates past
// +-100000 are clamped with a warning (as are those of ReadPoint).
bool ReadRect(const TiXmlElement* element, const char* name, dvkmath::Rect2f& rect);
// A colour attribute (AARRGGBB in hex, as ColorValue reads it); false when absent.
bool ReadColor(const TiXmlElement* element, const char* name, uint32_t& color);
// "x y" into two floats.
bool ReadPoint(const TiXmlElement* element, const char* name, float& x, float& y);

// A picture named by a data file: in `folder` first (the data file's folder, may be empty), else
// through the renderer's texture search paths. False without a renderer or name, or when missing.
bool LoadPicture(dvkcore::CRenderSystem* render, const std::wstring& folder, const std::wstring& name,
                 dvkcore::CTexture& texture);
// The folder part of a path, with its trailing separator (empty when there is none).
std::wstring FolderOf(const std::wstring& path);

} // namespace dvkgame::internal
