// The default font description and the reader of font-description attributes.
#include <dvkcore/DataNumber.h>
#include <dvkcore/Font.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/InitInfoFont.h>

#include <limits>

namespace dvkgame
{

namespace
{
const wchar_t* const kSource = L".\\engine\\dvkgame\\InitInfoFont";
// Spacing and scales far past any text layout; the intervals become int pixels.
constexpr float kMaxInterval = 1000.0f;
constexpr float kMaxScale = 64.0f;

// The function-local static is built on first use, so static initialisers elsewhere can call in
// without depending on initialisation order. LoadDefaultInitFont writes to this one object, and
// GetDefInitFont hands out a reference to it, so a reference taken earlier also sees a later load.
SInitInfoFont& DefaultFont()
{
    static SInitInfoFont font;
    return font;
}
} // namespace

// A null element leaves info as the caller filled it.
void ReadInitInfoFont(const TiXmlElement* element, SInitInfoFont& info)
{
    if (!element)
        return;
    ReadAttributeUpper(element, "Name", info.name);
    ReadAttributeUpper(element, "RenderName", info.renderName);
    ReadAttributeUpper(element, "RenderNameShadow", info.renderNameShadow);
    ReadAttributeUpper(element, "RenderNameEffect", info.renderNameEffect);
    dvkcore::ReadLimited(element, "ScaleX", info.scaleX, -kMaxScale, kMaxScale, 1.0f, kSource, __LINE__);
    dvkcore::ReadLimited(element, "ScaleY", info.scaleY, -kMaxScale, kMaxScale, 1.0f, kSource, __LINE__);
    // The limits on both intervals matter to CreateFontFromInfo, which casts them to int; that
    // cast is undefined for a float outside the range of int.
    dvkcore::ReadLimited(element, "IntervalX", info.intervalX, -kMaxInterval, kMaxInterval, 0.0f, kSource,
                         __LINE__);
    dvkcore::ReadLimited(element, "IntervalY", info.intervalY, -kMaxInterval, kMaxInterval, 0.0f, kSource,
                         __LINE__);
    ReadAttributeUpper(element, "Width", info.width);
    // The lower limit is the smallest int, so negative heights are accepted and only the upper end
    // is restricted.
    dvkcore::ReadLimited(element, "Height", info.height, std::numeric_limits<int>::min(),
                         dvkcore::kMaxFontHeight, kSource, __LINE__);
    ReadAttributeUpper(element, "Bold", info.bold);
    ReadAttributeUpper(element, "MaxChar", info.maxChar);
    ReadAttributeUpper(element, "Dynamic", info.dynamic);
    ReadAttributeUpper(element, "Resource", info.resource);
    dvkcore::ReadLimited(element, "ScaleRaster", info.scaleRaster, 1.0f, dvkcore::kMaxFontScaleRaster, 1.0f,
                         kSource, __LINE__);
}

void LoadDefaultInitFont(const TiXmlElement* element)
{
    ReadInitInfoFont(element, DefaultFont());
}

const SInitInfoFont& GetDefInitFont()
{
    return DefaultFont();
}

} // namespace dvkgame

namespace dvkgame
{

// Returns false for an empty name before the render system is asked for anything. The setters run
// only once CreateFontW has succeeded, so after a failure none of them has been applied to font.
bool CreateFontFromInfo(dvkcore::CRenderSystem& render, dvkcore::CFont& font, const SInitInfoFont& info)
{
    if (info.name.empty())
        return false;
    if (!render.CreateFontW(font, info.name.c_str(), info.height, info.bold, info.dynamic, info.resource,
                            info.maxChar))
        return false;
    // An empty setting name gives -1 without a lookup.
    auto settingId = [&](const std::wstring& name)
    { return name.empty() ? -1 : render.GetRenderSetingID(name.c_str()); };
    font.SetRenderSetingID(settingId(info.renderName));
    font.SetShadowRenderSetingID(settingId(info.renderNameShadow));
    font.SetEffectRenderSetingID(settingId(info.renderNameEffect));
    font.SetScaleX(info.scaleX);
    font.SetScaleY(info.scaleY);
    // The casts drop the fraction towards zero, so 2.7 becomes 2 and -2.7 becomes -2, while the
    // scales above stay floats.
    font.SetIntervalX(static_cast<int>(info.intervalX));
    font.SetIntervalY(static_cast<int>(info.intervalY));
    font.SetScaleRaster(static_cast<int>(info.scaleRaster));
    return true;
}

} // namespace dvkgame
