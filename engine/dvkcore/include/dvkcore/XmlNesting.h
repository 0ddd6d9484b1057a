// How deep TinyXML would nest the elements of a text, found without building the tree: TinyXML's parser,
// destructor and printer recurse once per level, so a hostile file nested tens of thousands of levels deep
// would overflow the stack. The scan follows TinyXML's own reading of the text (tags, quoted values,
// comments, CDATA, the encoding it detects and the multi-byte characters it steps over) so that its
// result is never below the depth TinyXML reaches.
#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <string_view>

struct SXmlNesting
{
    size_t depth = 0;  // the deepest level reached (stops growing once it exceeds the limit)
    size_t offset = 0; // where the element that first went past the limit starts
    bool tooDeep = false;
};

// Scans `text` as TinyXML::Parse would read it with `encoding`; the text ends at its first zero byte as
// far as the parser is concerned, but TinyXML may step over up to three bytes after one, so the scan
// reads `text` as a whole (the caller gives it the same padded bytes it gives the parser).
SXmlNesting ScanXmlNesting(std::string_view text, TiXmlEncoding encoding, size_t limit);
