// Case-insensitive look-ups over TinyXML: element and attribute names match without regard to ASCII
// letter case, values come back as wide strings decoded from UTF-8. Every XML reader uses these.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <utility>

// Loads a document from a wide game path (backslashes, any letter case, relative to the working folder)
// and remembers the path (UTF-8) as the document's value; the parser detects the encoding unless told
// otherwise. False for a missing file and for malformed XML alike; either is logged as an error naming
// the file (and, for malformed XML, TinyXML's description with the row and column).
bool LoadXmlFile(TiXmlDocument& doc, const std::wstring& path,
                 TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Elements nest at most this deep: TinyXML recurses once per level, and no data file comes near it.
constexpr size_t kMaxXmlDepth = 256;

// Parses the bytes of the file `path` (named in the messages) as LoadXmlFile does: a text nested deeper
// than kMaxXmlDepth is refused as malformed before TinyXML reads it.
bool ParseXmlBytes(TiXmlDocument& doc, std::string bytes, const std::wstring& path,
                   TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// A TinyXML document made from a wide path, loaded through the game's path resolver.
class CXmlDocument : public TiXmlDocument
{
  public:
    CXmlDocument() = default;
    explicit CXmlDocument(std::wstring path) : mWidePath(std::move(path)) {}

    // Loads the remembered path.
    bool LoadFile(TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    // Remembers `path`, then loads it.
    bool LoadFile(const std::wstring& path, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

    const std::wstring& GetWidePath() const { return mWidePath; }

  private:
    std::wstring mWidePath;
};

// The first child element whose name equals `name` ignoring ASCII case; null if none.
const TiXmlElement* FirstChildElementUpper(const TiXmlNode* node, const char* name);
TiXmlElement* FirstChildElementUpper(TiXmlNode* node, const char* name);

// With a null previous child: the first child element of that name; otherwise the next following sibling
// element of that name; null at the end.
const TiXmlElement* IterateChildrenElementUpper(const TiXmlNode* node, const char* name,
                                                const TiXmlNode* previous);
TiXmlElement* IterateChildrenElementUpper(TiXmlNode* node, const char* name, TiXmlNode* previous);

// As above over all child nodes whose value matches.
const TiXmlNode* IterateChildrenUpper(const TiXmlNode* node, const char* name, const TiXmlNode* previous);
TiXmlNode* IterateChildrenUpper(TiXmlNode* node, const char* name, TiXmlNode* previous);

// Every child element regardless of name, in document order.
const TiXmlElement* IterateChildrenElement(const TiXmlNode* node, const TiXmlNode* previous);
TiXmlElement* IterateChildrenElement(TiXmlNode* node, TiXmlNode* previous);

// The attribute whose name equals `name` ignoring ASCII case; null when absent.
const TiXmlAttribute* FindUpper(const TiXmlElement* element, const char* name);

// The path a node's document was loaded from (LoadXmlFile keeps it as the document's value), for messages.
std::wstring XmlFileOf(const TiXmlNode* node);

// Values decoded from UTF-8 (an element's value is its tag name).
std::wstring ValueUtf8(const TiXmlAttribute* attribute);
std::wstring ValueUtf8(const TiXmlNode* node);

// Decimal number in the C locale; text without a number gives 0.
float FloatValue(const TiXmlAttribute* attribute);
// Decimal, or hexadecimal with a 0x prefix; a negative decimal wraps as in C; text without a number gives 0.
uint32_t DwordValue(const TiXmlAttribute* attribute);
// AARRGGBB in hexadecimal (optional 0x or # prefix), the ARGB order of the drawing code; six digits
// (RRGGBB) are opaque. Text that is not a hexadecimal number gives 0.
uint32_t ColorValue(const TiXmlAttribute* attribute);

// Optional attributes: when found, converted into `out` and true; when absent, `out` keeps its default.
// Integers read as IntValue does; a bool is "true" (any case) or a nonzero integer.
bool ReadAttributeUpper(const TiXmlElement* element, const char* name, std::wstring& out);
bool ReadAttributeUpper(const TiXmlElement* element, const char* name, int& out);
bool ReadAttributeUpper(const TiXmlElement* element, const char* name, float& out);
bool ReadAttributeUpper(const TiXmlElement* element, const char* name, uint32_t& out);
bool ReadAttributeUpper(const TiXmlElement* element, const char* name, bool& out);
