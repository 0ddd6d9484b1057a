// Virtual screen to pixels, and the rectangle and point readers of the GUI files.
#include "internal/GuiSpace.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/Texture.h>
#include <dvkcore/XmlAccess.h>
#include <plat/fs.h>

#include <sstream>

namespace dvkgame::internal
{

namespace
{
// GUI coordinates are virtual-screen pixels (1024 x 768); far beyond it a size turned into a row or
// glyph count would no longer fit an int.
constexpr float kMaxCoordinate = 100000.0f;

// Each number is limited by itself; the element and attribute name only describe where it came
// from.
float LimitCoordinate(float value, const TiXmlElement* element, const char* name)
{
    return dvkcore::LimitNumber(
        value, -kMaxCoordinate, kMaxCoordinate, 0.0f,
        dvkcore::AttributeSite(L".\\engine\\dvkgame\\GuiSpace", __LINE__, element, name));
}
} // namespace

bool ReadRect(const TiXmlElement* element, const char* name, dvkmath::Rect2f& rect)
{
    std::wstring text;
    if (!::ReadAttributeUpper(element, name, text))
        return false;
    std::wistringstream in(text);
    float l = 0, t = 0, r = 0, b = 0;
    // All four numbers must parse before rect is touched, so "10 20 30" returns false and the
    // caller's default survives. Text after the fourth number is ignored.
    if (!(in >> l >> t >> r >> b))
        return false;
    rect = dvkmath::Rect2f(LimitCoordinate(l, element, name), LimitCoordinate(t, element, name),
                           LimitCoordinate(r, element, name), LimitCoordinate(b, element, name));
    return true;
}

bool ReadColor(const TiXmlElement* element, const char* name, uint32_t& color)
{
    const TiXmlAttribute* attribute = FindUpper(element, name);
    // Without the attribute, color keeps what the caller put there.
    if (!attribute)
        return false;
    color = ColorValue(attribute);
    return true;
}

bool ReadPoint(const TiXmlElement* element, const char* name, float& x, float& y)
{
    std::wstring text;
    if (!::ReadAttributeUpper(element, name, text))
        return false;
    std::wistringstream in(text);
    float a = 0, b = 0;
    // Parsed into locals first, so "12" alone changes neither x nor y, while "12 40" sets both.
    if (!(in >> a >> b))
        return false;
    x = LimitCoordinate(a, element, name);
    y = LimitCoordinate(b, element, name);
    return true;
}

bool LoadPicture(dvkcore::CRenderSystem* render, const std::wstring& folder, const std::wstring& name,
                 dvkcore::CTexture& texture)
{
    if (!render || name.empty())
        return false;
    // Folder and name are joined without a separator, so folder must end in one, as FolderOf
    // returns it. A picture found there is preferred, and if loading it fails the bare name isn't
    // tried.
    if (!folder.empty() && plat::fs::Exists(folder + name))
        return render->LoadTexture((folder + name).c_str(), texture, true, false) >= 0;
    // The bare name goes to the render system when there is no folder or no such file in it.
    return render->LoadTexture(name.c_str(), texture, true, false) >= 0;
}

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    // The slash is kept: "gui/main.xml" gives "gui/". A path without one gives an empty string,
    // which LoadPicture takes as no folder.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

} // namespace dvkgame::internal
