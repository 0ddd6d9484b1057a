// Font descriptions: the record the forms and the credits read, and the default description taken from
// the configuration's `Fonts` > `DefaultInit` element.
#pragma once

#include <string>

class TiXmlElement;

namespace dvkcore
{
class CFont;
class CRenderSystem;
} // namespace dvkcore

namespace dvkgame
{

struct SInitInfoFont
{
    std::wstring name;             // font resource name
    std::wstring renderName;       // render setting of the glyphs
    std::wstring renderNameShadow; // render setting of the shadow pass
    std::wstring renderNameEffect; // render setting of the effect pass
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float intervalX = 0.0f; // extra advance between characters
    float intervalY = 0.0f; // extra advance between lines
    int width = 0;
    int height = 16;
    int bold = 0;
    int maxChar = 256; // glyph atlas capacity hint
    int dynamic = 1;   // the atlas grows on demand
    int resource = 0;
    float scaleRaster = 1.0f;
};

// Fills `info` from the element's attributes (any letter case); attributes that are absent keep the
// values `info` already holds, so callers start from GetDefInitFont() to inherit the default font.
void ReadInitInfoFont(const TiXmlElement* element, SInitInfoFont& info);

// Reads the default description; a null element leaves the built-in default.
void LoadDefaultInitFont(const TiXmlElement* element);
const SInitInfoFont& GetDefInitFont();

// Makes a font from a description: CreateFontW with its name, height, bold, dynamic, resource and
// maximum characters, then its three render settings (by name), scales, intervals and raster scale.
// False (the font not created) for an empty name or when the font can not be made.
bool CreateFontFromInfo(dvkcore::CRenderSystem& render, dvkcore::CFont& font, const SInitInfoFont& info);

} // namespace dvkgame
