// The nesting scan ahead of TinyXML: deep files are refused before the parser recurses, and the scan's
// depth never falls below the depth TinyXML builds, whatever the text hides its tags in.
#include "TempDir.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkcore/XmlNesting.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

// The deepest element level of a parsed tree, walked without recursion.
size_t TreeDepth(const TiXmlNode* root)
{
    size_t deepest = 0;
    std::vector<std::pair<const TiXmlNode*, size_t>> pending{{root, 0}};
    while (!pending.empty())
    {
        auto [node, depth] = pending.back();
        pending.pop_back();
        const size_t level = depth + (node->ToElement() ? 1 : 0);
        deepest = std::max(deepest, level);
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            pending.emplace_back(child, level);
    }
    return deepest;
}

std::string Nested(size_t levels, const std::string& open = "<a>", const std::string& close = "</a>")
{
    std::string text;
    for (size_t i = 0; i < levels; ++i)
        text += open;
    for (size_t i = 0; i < levels; ++i)
        text += close;
    return text;
}

bool MalformedLoggedAbout(const std::wstring& path)
{
    for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
        if (report.level == dvkcore::ELogLevel::Error && report.message.find(path) != std::wstring::npos &&
            report.message.find(L"malformed") != std::wstring::npos &&
            report.message.find(L"nested deeper") != std::wstring::npos)
            return true;
    return false;
}

} // namespace

TEST(XmlNesting, DeepFileIsRefusedAsMalformedAndShallowOnesLoad)
{
    dvktest::TempDir dir;
    dir.Write("Data/deep.xml", "<?xml version='1.0'?>\n" + Nested(50000));
    dir.Write("Data/limit.xml", Nested(kMaxXmlDepth, "<a x='1'>"));
    dir.Write("Data/over.xml", Nested(kMaxXmlDepth + 1, "<a/><b>", "</b>"));
    dvktest::ScopedCwd cwd(dir.Path());

    dvkcore::ClearLogReports();
    TiXmlDocument doc;
    EXPECT_FALSE(LoadXmlFile(doc, L"Data\\deep.xml"));
    EXPECT_EQ(doc.FirstChild(), nullptr);
    EXPECT_TRUE(MalformedLoggedAbout(L"Data\\deep.xml"));
    const std::vector<dvkcore::SLogReport> reports = dvkcore::GetLogReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports.back().message.find(L"line 2, column 769"), std::wstring::npos)
        << reports.back().message;

    EXPECT_FALSE(LoadXmlFile(doc, L"Data\\over.xml"));
    EXPECT_TRUE(MalformedLoggedAbout(L"Data\\over.xml"));
    ASSERT_TRUE(LoadXmlFile(doc, L"Data\\limit.xml"));
    EXPECT_EQ(TreeDepth(&doc), kMaxXmlDepth);
}

// Tags that TinyXML does not read as tags do not count, and those it reads inside what looks like text do.
TEST(XmlNesting, ScanNeverFallsBelowTheTreeTinyXmlBuilds)
{
    const std::string deepTags = Nested(40);
    struct SCase
    {
        const char* what;
        std::string text;
        TiXmlEncoding encoding;
        size_t depth; // what the scan must find (TinyXML's depth is checked not to exceed it)
    };
    const std::vector<SCase> cases = {
        {"plain", "<r><a><b/></a><c>text</c></r>", TIXML_ENCODING_UNKNOWN, 3},
        {"tags in a comment", "<r><!--" + deepTags + "--></r>", TIXML_ENCODING_UNKNOWN, 1},
        {"tags in CDATA", "<r><![CDATA[" + deepTags + "]]></r>", TIXML_ENCODING_UNKNOWN, 1},
        {"tags in attribute values", "<r a='" + deepTags + "' b=\"" + deepTags + "\"/>",
         TIXML_ENCODING_UNKNOWN, 1},
        {"tags in a doctype", "<!DOCTYPE r <a<a<a><r/>", TIXML_ENCODING_UNKNOWN, 1},
        // After a UTF-8 lead byte TinyXML takes the next bytes whole: "</a" then is text, not an end tag.
        {"end tags hidden by lead bytes", "\xEF\xBB\xBF" + Nested(30, "<a>\xF0</a>", "</a>"),
         TIXML_ENCODING_UNKNOWN, 30},
        {"lead bytes in legacy text",
         "<?xml version='1.0' encoding='latin1'?>" + Nested(30, "<a>\xF0</a>", ""), TIXML_ENCODING_UNKNOWN,
         1},
        {"quote hidden by a lead byte", "<r a='\xE0'x'>" + Nested(20) + "'/>", TIXML_ENCODING_UTF8, 21},
        // A numeric entity runs to its ';' when only hex digits stand between it and the last 'x'.
        {"end tags inside an entity", Nested(25, "<a>&#x</a></a>x;", "</a>"), TIXML_ENCODING_UNKNOWN, 25},
        {"byte-order marks as white space", "<r \xEF\xBB\xBFk=\xEF\xBB\xBF'x'>" + deepTags + "</r>",
         TIXML_ENCODING_UTF8, 41},
        {"entity in the declared encoding",
         "<?xml encoding='&#85;TF-8'?>" + Nested(12, "<a>\xF0</a>", "</a>"), TIXML_ENCODING_UNKNOWN, 12},
    };
    for (const SCase& c : cases)
    {
        std::string padded = c.text + std::string(4, '\0');
        const SXmlNesting scan = ScanXmlNesting(padded, c.encoding, 1000);
        EXPECT_FALSE(scan.tooDeep) << c.what;
        EXPECT_EQ(scan.depth, c.depth) << c.what;
        TiXmlDocument doc;
        doc.Parse(padded.c_str(), nullptr, c.encoding);
        EXPECT_LE(TreeDepth(&doc), scan.depth) << c.what;
    }
}
