// Case-insensitive XML look-ups, value readers and loading from wide paths.
#include "TempDir.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Uses EXPECT rather than ASSERT because the fatal gtest macros return nothing and this function
// must return a document. Elements belong to the document, so a caller keeps the result in a named
// variable for as long as it uses pointers into it.
TiXmlDocument Parse(const char* xml)
{
    TiXmlDocument doc;
    doc.Parse(xml, nullptr, TIXML_DEFAULT_ENCODING);
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    return doc;
}

// Keeps the order of the elements given, so one comparison with an expected list checks count,
// order and content together.
std::vector<std::wstring> Values(const std::vector<const TiXmlElement*>& elements, const char* attribute)
{
    std::vector<std::wstring> values;
    for (const TiXmlElement* element : elements)
        values.push_back(ValueUtf8(FindUpper(element, attribute)));
    return values;
}

// Searches the whole log for the path as a substring, so an older error about the same path would
// also satisfy it. Callers therefore clear the log before the load they want to check.
bool ErrorLoggedAbout(const std::wstring& path)
{
    for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
    {
        if (report.level == dvkcore::ELogLevel::Error && report.message.find(path) != std::wstring::npos)
            return true;
    }
    return false;
}

} // namespace

TEST(XmlAccess, ElementAndAttributeNamesMatchInAnyCase)
{
    for (const char* xml : {"<Config Value='1'/>", "<CONFIG VALUE='1'/>", "<config value='1'/>"})
    {
        TiXmlDocument doc = Parse(xml);
        const TiXmlElement* config = FirstChildElementUpper(&doc, "config");
        ASSERT_NE(config, nullptr) << xml;
        EXPECT_EQ(ValueUtf8(FindUpper(config, "Value")), L"1") << xml;
        // "Valu" is a prefix of "Value", so this fails if the comparison stops at the end of the
        // shorter name. "Conf" against "Config" below does the same for elements.
        EXPECT_EQ(FindUpper(config, "Valu"), nullptr) << xml;
    }
    TiXmlDocument doc = Parse("<Config><SaveDir/></Config>");
    EXPECT_EQ(FirstChildElementUpper(&doc, "Conf"), nullptr);
    EXPECT_NE(FirstChildElementUpper(FirstChildElementUpper(&doc, "CONFIG"), "savedir"), nullptr);
    // A null parent gives null, which is what lets look-ups be chained as in the check above: if
    // the inner one finds nothing, the outer one simply finds nothing too.
    EXPECT_EQ(FirstChildElementUpper(static_cast<const TiXmlNode*>(nullptr), "Config"), nullptr);
    EXPECT_EQ(FindUpper(nullptr, "Value"), nullptr);
}

TEST(XmlAccess, IterationReturnsMatchingChildrenInDocumentOrder)
{
    // The near misses are deliberate: another name, a longer name that starts with "Path", two
    // comments and loose text stand between the three elements that should match.
    TiXmlDocument doc = Parse("<List>"
                              "<Path Value='a'/><Other Value='x'/><!--path--><path Value='b'/>loose text"
                              "<Paths Value='y'/><PATH Value='c'/><!-- Path -->"
                              "</List>");
    const TiXmlElement* list = FirstChildElementUpper(&doc, "List");

    std::vector<const TiXmlElement*> paths;
    // The iteration protocol is to pass null for the first child, then the child last returned to
    // get the one after it; null ends the loop.
    for (const TiXmlElement* e = IterateChildrenElementUpper(list, "Path", nullptr); e;
         e = IterateChildrenElementUpper(list, "Path", e))
        paths.push_back(e);
    EXPECT_EQ(Values(paths, "Value"), (std::vector<std::wstring>{L"a", L"b", L"c"}));

    std::vector<const TiXmlElement*> all;
    for (const TiXmlElement* e = IterateChildrenElement(list, nullptr); e;
         e = IterateChildrenElement(list, e))
        all.push_back(e);
    EXPECT_EQ(Values(all, "Value"), (std::vector<std::wstring>{L"a", L"x", L"b", L"y", L"c"}));

    // Over all nodes the comment whose text is "path" matches too; it is no element.
    std::vector<const TiXmlNode*> nodes;
    for (const TiXmlNode* n = IterateChildrenUpper(list, "PATH", nullptr); n;
         n = IterateChildrenUpper(list, "PATH", n))
        nodes.push_back(n);
    // The four are element a, the comment "path", and elements b and c. The last comment holds "
    // Path " with blanks around it, so its text is not equal to the name, and "Paths" is too long.
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_NE(nodes[0]->ToElement(), nullptr);
    EXPECT_NE(nodes[1]->ToComment(), nullptr);
    EXPECT_NE(nodes[2]->ToElement(), nullptr);
    EXPECT_NE(nodes[3]->ToElement(), nullptr);

    EXPECT_EQ(IterateChildrenElementUpper(list, "Missing", nullptr), nullptr);
}

TEST(XmlAccess, NonAsciiValuesWidenToTheSameCharacters)
{
    // The emoji lies above U+FFFF, so it takes two units where wchar_t has 16 bits and one where
    // it has 32. Comparing with a compiled wide literal covers both cases. The final character
    // comes from the entity &#x416; in the source.
    const wchar_t* expected = L"Привет, 世界 \U0001F642 Ж";
    // The two documents state their encoding differently, one by its declaration and one by a
    // UTF-8 byte-order mark. Both must lead to the same wide text, including the numeric entity.
    for (const char* xml :
         {"<?xml version='1.0' encoding='utf-8'?><Text Value='Привет, 世界 🙂 &#x416;'/>",
          "\xEF\xBB\xBF<Text Value='Привет, 世界 🙂 &#x416;'/>"})
    {
        TiXmlDocument doc = Parse(xml);
        const TiXmlElement* text = FirstChildElementUpper(&doc, "text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(ValueUtf8(FindUpper(text, "value")), expected);
        // For an element the value is its tag name, in the document's spelling "Text" and not in
        // the "text" used to find it.
        EXPECT_EQ(ValueUtf8(text), L"Text");
    }
}

TEST(XmlAccess, NumberReaders)
{
    struct Case
    {
        const char* text;
        float asFloat;
        uint32_t asDword;
        uint32_t asColor;
    };
    // The readers differ on the same text. "42" is decimal as a number but hex 0x42 as a colour,
    // and "1.5" as a colour stops at the point. -2.25 truncates to -2 and wraps to 0xFFFFFFFE as a
    // dword. Six colour digits gain an opaque alpha, so 00FF00 becomes 0xFF00FF00, while the three
    // of "abc" do not. Too large a number saturates at 0xFFFFFFFF.
    const Case cases[] = {
        {"1.5", 1.5f, 1u, 0x1u},
        {" -2.25", -2.25f, 0xFFFFFFFEu, 0u},
        {"+3", 3.0f, 3u, 0u},
        {"42", 42.0f, 42u, 0x42u},
        {"0x1F", 0.0f, 0x1Fu, 0x1Fu},
        {"FF102030", 0.0f, 0u, 0xFF102030u},
        {"#80FFFFFF", 0.0f, 0u, 0x80FFFFFFu},
        {"00FF00", 0.0f, 0u, 0xFF00FF00u},
        {"abc", 0.0f, 0u, 0xABCu},
        {"zz", 0.0f, 0u, 0u},
        {"", 0.0f, 0u, 0u},
        {"99999999999", 99999999999.0f, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        // The attribute is built directly instead of parsed, so leading blanks and the empty text
        // reach the readers unchanged.
        TiXmlElement element("E");
        element.SetAttribute("V", c.text);
        const TiXmlAttribute* attribute = FindUpper(&element, "v");
        EXPECT_FLOAT_EQ(FloatValue(attribute), c.asFloat) << c.text;
        EXPECT_EQ(DwordValue(attribute), c.asDword) << c.text;
        EXPECT_EQ(ColorValue(attribute), c.asColor) << c.text;
    }
}

TEST(XmlAccess, OptionalAttributesKeepTheirDefaultWhenAbsent)
{
    TiXmlDocument doc = Parse("<E name='Ok' count='7' scale='0.5' flag='TRUE' off='0' bad='abc'/>");
    const TiXmlElement* e = doc.RootElement();
    std::wstring name = L"default";
    // None of the expected results of a successful read is -1, so a value that was written, even
    // as 0, can be told from one left alone.
    int count = -1, bad = -1, missing = -1;
    float scale = 9.0f;
    bool flag = false, off = true;
    EXPECT_TRUE(ReadAttributeUpper(e, "Name", name));
    EXPECT_TRUE(ReadAttributeUpper(e, "Count", count));
    EXPECT_TRUE(ReadAttributeUpper(e, "Scale", scale));
    EXPECT_TRUE(ReadAttributeUpper(e, "Flag", flag));
    EXPECT_TRUE(ReadAttributeUpper(e, "Off", off));
    // The return value reports presence, not validity: "abc" is present, so the call returns true
    // and writes 0, while the missing attribute returns false and leaves -1.
    EXPECT_TRUE(ReadAttributeUpper(e, "Bad", bad));
    EXPECT_FALSE(ReadAttributeUpper(e, "Missing", missing));
    EXPECT_EQ(name, L"Ok");
    EXPECT_EQ(count, 7);
    EXPECT_FLOAT_EQ(scale, 0.5f);
    EXPECT_TRUE(flag);
    EXPECT_FALSE(off);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(missing, -1);
}

TEST(XmlAccess, DocumentAtNonAsciiPathLoadsThroughTheResolver)
{
    dvktest::TempDir dir;
    dir.Write("Data/Тексты/Ünï.xml",
              "<?xml version='1.0' encoding='utf-8'?><Config><SaveDir Value='Сохр'/></Config>");
    dvktest::ScopedCwd cwd(dir.Path());

    // Folder case, extension case and separators all differ from the file written above. On a
    // case-sensitive file system the load can succeed only if the path is matched regardless of
    // case.
    const std::wstring path = L"DATA\\Тексты\\Ünï.XML";
    CXmlDocument doc(path);
    ASSERT_TRUE(doc.LoadFile());
    // The document keeps the path as the caller spelled it, not as it is found on disk.
    EXPECT_EQ(doc.GetWidePath(), path);
    EXPECT_EQ(ValueUtf8(static_cast<const TiXmlNode*>(&doc)), path);
    const TiXmlElement* saveDir = FirstChildElementUpper(FirstChildElementUpper(&doc, "config"), "SaveDir");
    EXPECT_EQ(ValueUtf8(FindUpper(saveDir, "Value")), L"Сохр");

    // Loading again replaces the content instead of appending to it.
    TiXmlDocument plain;
    ASSERT_TRUE(LoadXmlFile(plain, path));
    ASSERT_TRUE(LoadXmlFile(plain, path));
    int roots = 0;
    for (const TiXmlElement* e = IterateChildrenElement(&plain, nullptr); e;
         e = IterateChildrenElement(&plain, e))
        ++roots;
    EXPECT_EQ(roots, 1);
}

TEST(XmlAccess, MissingAndMalformedFilesGiveFalseAndAreLogged)
{
    dvktest::TempDir dir;
    dir.Write("Data/broken.xml", "<Config><SaveDir Value='x'></Config>");
    dir.Write("Data/empty.xml", "");
    // Writing a file below it makes "Folder.xml" a directory, which gives the loop a path that
    // exists but cannot be read as a document.
    dir.Write("Data/Folder.xml/inside.txt", "x");
    dvktest::ScopedCwd cwd(dir.Path());

    for (const wchar_t* path : {L"Data\\missing.xml", L"Data\\broken.xml", L"Data\\empty.xml",
                                L"Data\\Folder.xml", L"Nowhere\\at\\all.xml"})
    {
        // Needed on each pass because ErrorLoggedAbout looks through the entire log.
        dvkcore::ClearLogReports();
        CXmlDocument doc;
        EXPECT_FALSE(doc.LoadFile(path)) << path;
        // broken.xml fails only after its opening tags have been read, so this also checks that no
        // partial tree is left behind.
        EXPECT_EQ(doc.FirstChild(), nullptr) << path;
        EXPECT_TRUE(ErrorLoggedAbout(path)) << path;
    }
}
