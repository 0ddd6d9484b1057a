// The default font description and the reader of font-description attributes.
#include "dvkgame/InitInfoFont.h"

#include "dvkcore/Font.h"
#include "dvkcore/RenderSystem.h"
#include "dvkcore/XmlAccess.h"

namespace dvkgame
{

namespace
{
SInitInfoFont& DefaultFont()
{
    static SInitInfoFont font;
    return font;
}
} // namespace

void ReadInitInfoFont(const TiXmlElement* element, SInitInfoFont& info)
{
    if (!element)
        return;
    ReadAttributeUpper(element, "Name", info.name);
    ReadAttributeUpper(element, "RenderName", info.renderName);
    ReadAttributeUpper(element, "RenderNameShadow", info.renderNameShadow);
    ReadAttributeUpper(element, "RenderNameEffect", info.renderNameEffect);
    ReadAttributeUpper(element, "ScaleX", info.scaleX);
    ReadAttributeUpper(element, "ScaleY", info.scaleY);
    ReadAttributeUpper(element, "IntervalX", info.intervalX);
    ReadAttributeUpper(element, "IntervalY", info.intervalY);
    ReadAttributeUpper(element, "Width", info.width);
    ReadAttributeUpper(element, "Height", info.height);
    ReadAttributeUpper(element, "Bold", info.bold);
    ReadAttributeUpper(element, "MaxChar", info.maxChar);
    ReadAttributeUpper(element, "Dynamic", info.dynamic);
    ReadAttributeUpper(element, "Resource", info.resource);
    ReadAttributeUpper(element, "ScaleRaster", info.scaleRaster);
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

bool CreateFontFromInfo(dvkcore::CRenderSystem& render, dvkcore::CFont& font, const SInitInfoFont& info)
{
    if (info.name.empty())
        return false;
    if (!render.CreateFontW(font, info.name.c_str(), info.height, info.bold, info.dynamic, info.resource,
                            info.maxChar))
        return false;
    auto settingId = [&](const std::wstring& name)
    { return name.empty() ? -1 : render.GetRenderSetingID(name.c_str()); };
    font.SetRenderSetingID(settingId(info.renderName));
    font.SetShadowRenderSetingID(settingId(info.renderNameShadow));
    font.SetEffectRenderSetingID(settingId(info.renderNameEffect));
    font.SetScaleX(info.scaleX);
    font.SetScaleY(info.scaleY);
    font.SetIntervalX(static_cast<int>(info.intervalX));
    font.SetIntervalY(static_cast<int>(info.intervalY));
    font.SetScaleRaster(static_cast<int>(info.scaleRaster));
    return true;
}

} // namespace dvkgame
