// Fuzz target: the XML look-up layer on raw bytes. A text loads or is refused without a crash, every
// look-up and value reader works on what loads, and the nesting scan never reports less depth than the
// tree TinyXML builds from the same bytes.
#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkcore/XmlNesting.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Reads every attribute the way loaders do; returns the deepest element level, walked without recursion.
size_t Walk(const TiXmlNode* root)
{
    size_t deepest = 0;
    std::vector<std::pair<const TiXmlNode*, size_t>> pending{{root, 0}};
    while (!pending.empty())
    {
        auto [node, depth] = pending.back();
        pending.pop_back();
        const TiXmlElement* element = node->ToElement();
        const size_t level = depth + (element ? 1 : 0);
        deepest = std::max(deepest, level);
        volatile size_t sink = ValueUtf8(node).size();
        if (element)
        {
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
            {
                const TiXmlAttribute* found = FindUpper(element, a->Name());
                sink = sink + ValueUtf8(found).size() + static_cast<size_t>(FloatValue(found) != 0.0f) +
                       DwordValue(found) + ColorValue(found);
            }
            for (const TiXmlElement* child = IterateChildrenElementUpper(node, element->Value(), nullptr);
                 child; child = IterateChildrenElementUpper(node, element->Value(), child))
                sink = sink + 1;
        }
        (void)sink;
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            pending.emplace_back(child, level);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    dvkcore::ClearLogReports();
    for (TiXmlEncoding encoding : {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY})
    {
        TiXmlDocument doc;
        if (ParseXmlBytes(doc, bytes, L"Data\\fuzz.xml", encoding))
            Walk(&doc);

        // The bound: on texts small enough to parse safely anyway, TinyXML's tree is never deeper.
        std::string padded = bytes + std::string(4, '\0');
        const SXmlNesting scan = ScanXmlNesting(padded, encoding, 2000);
        if (!scan.tooDeep)
        {
            TiXmlDocument raw;
            raw.Parse(padded.c_str(), nullptr, encoding);
            if (Walk(&raw) > scan.depth)
                __builtin_trap();
        }
    }
    return 0;
}
