// The default font description and the reader of font-description attributes.
#include "dvkgame/InitInfoFont.h"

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
