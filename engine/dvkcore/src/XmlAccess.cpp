// Case-insensitive look-ups and value readers over TinyXML, and loading documents from wide game paths.
#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkcore/XmlNesting.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace
{

// Loads XML into TinyXML documents and reads elements and attributes by names that match without
// regard to ASCII case. Loading runs from LoadFile through LoadXmlFile to ParseXmlBytes; a failure
// is reported to the debug log, returns false and leaves the document without content. Look-ups
// walk siblings from NextChild or attributes in FindUpper, and accept null nodes. The
// ReadAttributeUpper overloads pass a converter to ReadFound, which leaves the output untouched
// when the attribute is missing, so callers can set a default first.
const wchar_t* const kSource = L".\\engine\\dvkcore\\XmlAccess";

// A null name matches nothing, not even another null.
bool NameEquals(const char* a, const char* b)
{
    return a && b && plat::IEqualsAscii(std::string_view(a), std::string_view(b));
}

// A missing attribute reads as empty text, which the number converters turn into 0.
std::string_view AttributeText(const TiXmlAttribute* attribute)
{
    return attribute ? std::string_view(attribute->Value()) : std::string_view();
}

std::string_view SkipSpaces(std::string_view text)
{
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    return text;
}

// Removes the prefix only when it matches, ignoring case, so "0X1F" loses its "0X" as well.
bool StripPrefix(std::string_view& text, std::string_view prefix)
{
    if (text.size() < prefix.size() || !plat::IEqualsAscii(text.substr(0, prefix.size()), prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Leading digits in `base`; 0 when there are none; saturates at the top of 64 bits.
uint64_t ParseUnsigned(std::string_view text, int base, size_t* digits = nullptr)
{
    // Parsing stops at the first character that is not a digit: "12ab" in base 10 gives 12 with a
    // digit count of 2.
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (digits)
        *digits = static_cast<size_t>(end - text.data());
    // from_chars leaves value unchanged on overflow, so the saturated result must be returned
    // explicitly.
    if (error == std::errc::result_out_of_range)
        return UINT64_MAX;
    return error == std::errc() ? value : 0;
}

// The next sibling after `previous`, or the first child when `previous` is null.
const TiXmlNode* NextChild(const TiXmlNode* node, const TiXmlNode* previous)
{
    if (!node)
        return nullptr;
    return previous ? previous->NextSibling() : node->FirstChild();
}

// Converts the attribute into `out` when the element has it.
template <typename T, typename Convert>
bool ReadFound(const TiXmlElement* element, const char* name, T& out, Convert convert)
{
    const TiXmlAttribute* attribute = FindUpper(element, name);
    if (attribute)
        out = convert(attribute);
    return attribute != nullptr;
}

void ReportLoadError(const wchar_t* format, const std::wstring& path)
{
    dvkcore::InitError(format, path.c_str());
    dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
    dvkcore::AddDebugError();
}

// Row and column (from 1) of a byte offset, as TinyXML counts them.
std::pair<int, int> RowAndColumn(std::string_view text, size_t offset)
{
    // For "ab\ncd" and offset 4 the newline moves to row 2, column 1, and 'c' moves on to column
    // 2, so 'd' is at (2, 2). Columns count bytes, not characters.
    int row = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++row;
            column = 1;
        }
        else
            ++column;
    }
    return {row, column};
}

} // namespace

// Takes the bytes by value because it appends to them. Callers must test the result: a document
// refused for its depth has no TinyXML error set.
bool ParseXmlBytes(TiXmlDocument& doc, std::string bytes, const std::wstring& path, TiXmlEncoding encoding)
{
    doc.Clear();
    doc.ClearError();
    // The document's value carries the path, and XmlFileOf reads it back from any node in the
    // tree.
    doc.SetValue(plat::WideToUtf8(path));
    // TinyXML may step up to three bytes past a zero after a truncated UTF-8 sequence: they stay in the text.
    bytes.append(4, '\0');
    // TinyXML parses nested elements recursively, so the depth is checked before Parse; a very
    // deep file could exhaust the stack.
    const SXmlNesting nesting = ScanXmlNesting(bytes, encoding, kMaxXmlDepth);
    if (nesting.tooDeep)
    {
        const auto [row, column] = RowAndColumn(bytes, nesting.offset);
        dvkcore::InitError(
            L"XML file %s is malformed: elements nested deeper than %d levels (line %d, column %d).",
            path.c_str(), static_cast<int>(kMaxXmlDepth), row, column);
        dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
        dvkcore::AddDebugError();
        return false;
    }
    doc.Parse(bytes.c_str(), nullptr, encoding);
    if (doc.Error())
    {
        dvkcore::InitError(L"XML file %s is malformed: %S (line %d, column %d).", path.c_str(),
                           doc.ErrorDesc(), doc.ErrorRow(), doc.ErrorCol());
        dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
        dvkcore::AddDebugError();
        // Removes the partly built tree. The TinyXML error stays readable until ClearError runs at
        // the next load.
        doc.Clear();
        return false;
    }
    return true;
}

bool LoadXmlFile(TiXmlDocument& doc, const std::wstring& path, TiXmlEncoding encoding)
{
    doc.Clear();
    doc.ClearError();
    // Set before the file is opened, so a document that failed to load still knows its path.
    doc.SetValue(plat::WideToUtf8(path));

    std::string bytes;
    // Checked apart from reading so that the log can tell a missing file from an unreadable one. A
    // directory counts as not found.
    if (!plat::fs::Exists(path) || plat::fs::IsDirectory(path))
    {
        ReportLoadError(L"XML file %s not found.", path);
        return false;
    }
    if (!plat::fs::ReadFile(path, bytes))
    {
        ReportLoadError(L"XML file %s cannot be read.", path);
        return false;
    }
    return ParseXmlBytes(doc, std::move(bytes), path, encoding);
}

// Loads again from the path kept in mWidePath, which the overload below sets.
bool CXmlDocument::LoadFile(TiXmlEncoding encoding)
{
    return LoadXmlFile(*this, mWidePath, encoding);
}

bool CXmlDocument::LoadFile(const std::wstring& path, TiXmlEncoding encoding)
{
    mWidePath = path;
    return LoadXmlFile(*this, mWidePath, encoding);
}

const TiXmlElement* FirstChildElementUpper(const TiXmlNode* node, const char* name)
{
    return IterateChildrenElementUpper(node, name, nullptr);
}

TiXmlElement* FirstChildElementUpper(TiXmlNode* node, const char* name)
{
    return IterateChildrenElementUpper(node, name, nullptr);
}

// Pass null to start and the last result to go on; previous must be a child of node. Text and
// comment nodes are skipped.
const TiXmlElement* IterateChildrenElementUpper(const TiXmlNode* node, const char* name,
                                                const TiXmlNode* previous)
{
    for (const TiXmlNode* child = NextChild(node, previous); child; child = child->NextSibling())
    {
        const TiXmlElement* element = child->ToElement();
        if (element && NameEquals(element->Value(), name))
            return element;
    }
    return nullptr;
}

TiXmlElement* IterateChildrenElementUpper(TiXmlNode* node, const char* name, TiXmlNode* previous)
{
    // The node came in non-const, so casting the constness away from its child is valid.
    return const_cast<TiXmlElement*>(
        IterateChildrenElementUpper(static_cast<const TiXmlNode*>(node), name, previous));
}

// Compares the value of every kind of node, so a text node matches when its text equals name.
const TiXmlNode* IterateChildrenUpper(const TiXmlNode* node, const char* name, const TiXmlNode* previous)
{
    for (const TiXmlNode* child = NextChild(node, previous); child; child = child->NextSibling())
    {
        if (NameEquals(child->Value(), name))
            return child;
    }
    return nullptr;
}

TiXmlNode* IterateChildrenUpper(TiXmlNode* node, const char* name, TiXmlNode* previous)
{
    return const_cast<TiXmlNode*>(IterateChildrenUpper(static_cast<const TiXmlNode*>(node), name, previous));
}

const TiXmlElement* IterateChildrenElement(const TiXmlNode* node, const TiXmlNode* previous)
{
    for (const TiXmlNode* child = NextChild(node, previous); child; child = child->NextSibling())
    {
        if (const TiXmlElement* element = child->ToElement())
            return element;
    }
    return nullptr;
}

TiXmlElement* IterateChildrenElement(TiXmlNode* node, TiXmlNode* previous)
{
    return const_cast<TiXmlElement*>(IterateChildrenElement(static_cast<const TiXmlNode*>(node), previous));
}

// When two attributes differ only in case, the first one in document order wins.
const TiXmlAttribute* FindUpper(const TiXmlElement* element, const char* name)
{
    if (!element)
        return nullptr;
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
         attribute = attribute->Next())
    {
        if (NameEquals(attribute->Name(), name))
            return attribute;
    }
    return nullptr;
}

// A node outside any document gives an empty string.
std::wstring XmlFileOf(const TiXmlNode* node)
{
    return node ? ValueUtf8(static_cast<const TiXmlNode*>(node->GetDocument())) : std::wstring();
}

std::wstring ValueUtf8(const TiXmlAttribute* attribute)
{
    return attribute ? plat::Utf8ToWide(attribute->Value()) : std::wstring();
}

std::wstring ValueUtf8(const TiXmlNode* node)
{
    return node ? plat::Utf8ToWide(node->Value()) : std::wstring();
}

float FloatValue(const TiXmlAttribute* attribute)
{
    std::string_view text = SkipSpaces(AttributeText(attribute));
    // from_chars accepts neither a leading '+' nor spaces, so both are removed first. It ignores
    // the locale, so the decimal separator is a point on any system.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Text after the number is ignored, so "1.5abc" gives 1.5; text without a number, or a value
    // out of range, gives 0.
    return error == std::errc() ? value : 0.0f;
}

uint32_t DwordValue(const TiXmlAttribute* attribute)
{
    std::string_view text = SkipSpaces(AttributeText(attribute));
    // Larger values are clamped instead of losing their high bits: "0x1FFFFFFFF" gives 0xFFFFFFFF.
    if (StripPrefix(text, "0x"))
        return static_cast<uint32_t>(std::min<uint64_t>(ParseUnsigned(text, 16), UINT32_MAX));
    const bool negative = StripPrefix(text, "-");
    if (!negative)
        StripPrefix(text, "+");
    const uint64_t magnitude = std::min<uint64_t>(ParseUnsigned(text, 10), UINT32_MAX);
    // Negative numbers wrap as in two's complement: "-1" gives 0xFFFFFFFF and "-5" gives
    // 0xFFFFFFFB.
    return negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude))
                    : static_cast<uint32_t>(magnitude);
}

uint32_t ColorValue(const TiXmlAttribute* attribute)
{
    std::string_view text = SkipSpaces(AttributeText(attribute));
    if (!StripPrefix(text, "0x"))
        StripPrefix(text, "#");
    size_t digits = 0;
    const uint64_t value = ParseUnsigned(text, 16, &digits);
    // Exactly six digits get a full top byte: "#FF8000" becomes 0xFFFF8000. Other lengths are kept
    // as written, so "#80FF8000" keeps its 80 and "#FFF" is 0x00000FFF.
    if (digits == 6)
        return 0xFF000000u | static_cast<uint32_t>(value);
    return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
}

bool ReadAttributeUpper(const TiXmlElement* element, const char* name, std::wstring& out)
{
    return ReadFound(element, name, out, [](const TiXmlAttribute* a) { return ValueUtf8(a); });
}

// IntValue reads decimal digits only, so "0x10" gives 0 here but 16 in the uint32_t overload.
bool ReadAttributeUpper(const TiXmlElement* element, const char* name, int& out)
{
    return ReadFound(element, name, out, [](const TiXmlAttribute* a) { return a->IntValue(); });
}

bool ReadAttributeUpper(const TiXmlElement* element, const char* name, float& out)
{
    return ReadFound(element, name, out, FloatValue);
}

bool ReadAttributeUpper(const TiXmlElement* element, const char* name, uint32_t& out)
{
    return ReadFound(element, name, out, DwordValue);
}

bool ReadAttributeUpper(const TiXmlElement* element, const char* name, bool& out)
{
    return ReadFound(element, name, out,
                     [](const TiXmlAttribute* a) {
                         // "True" and any non-zero number give true, while words such as "yes"
                         // hold no number and give false.
                         return plat::IEqualsAscii(SkipSpaces(AttributeText(a)), std::string_view("true")) ||
                                a->IntValue() != 0;
                     });
}
