// Small readers shared by the particle and animation loaders: space-separated float lists.
#pragma once

#include <dvkcore/XmlAccess.h>

#include <locale>
#include <sstream>
#include <vector>

namespace dvkgame::internal
{

// The floats of an attribute such as "0 250 0"; empty when the attribute is absent.
inline std::vector<float> FloatList(const TiXmlElement* element, const char* name)
{
    std::vector<float> values;
    const TiXmlAttribute* attribute = FindUpper(element, name);
    if (!attribute || !attribute->Value())
        return values;
    std::istringstream in(attribute->Value());
    in.imbue(std::locale::classic());
    float v = 0.0f;
    while (in >> v)
        values.push_back(v);
    return values;
}

} // namespace dvkgame::internal
