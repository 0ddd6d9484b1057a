// The nesting depth of an XML text as TinyXML 2.6 would parse it, read without recursion. Each step below
// mirrors the TinyXML routine named in its comment; where TinyXML reports an error the scan stops, since
// the parser reads nothing after it.
#include <dvkcore/XmlNesting.h>

#include <optional>
#include <string>

namespace
{

constexpr size_t kError = std::string_view::npos;

enum class EMode
{
    Unknown,
    Utf8,
    Legacy
};

EMode ModeOf(TiXmlEncoding encoding)
{
    switch (encoding)
    {
    case TIXML_ENCODING_UTF8:
        return EMode::Utf8;
    case TIXML_ENCODING_LEGACY:
        return EMode::Legacy;
    default:
        return EMode::Unknown;
    }
}

bool IsWhite(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// TiXmlBase::IsAlpha and IsAlphaNum: every byte from 127 up counts as a letter.
bool IsAlpha(unsigned char c)
{
    return c >= 127 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAlphaNum(unsigned char c)
{
    return IsAlpha(c) || (c >= '0' && c <= '9');
}

bool IsHex(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// TiXmlBase::utf8ByteTable: the bytes GetChar takes at once in UTF-8.
size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// TiXmlBase::StringEqual: `tag` starts at `p` (ASCII letters folded when asked); the text ends at a zero.
bool StartsWithAt(std::string_view text, size_t p, std::string_view tag, bool ignoreCase)
{
    if (p >= text.size() || !text[p])
        return false;
    for (size_t i = 0; i < tag.size(); ++i)
    {
        const char c = p + i < text.size() ? text[p + i] : '\0';
        if (!c || (ignoreCase ? ToLowerAscii(c) != ToLowerAscii(tag[i]) : c != tag[i]))
            return false;
    }
    return true;
}

class CNestingScan
{
  public:
    CNestingScan(std::string_view text, TiXmlEncoding encoding, size_t limit, std::optional<EMode> declared)
        : mText(text), mMode(ModeOf(encoding)), mLimit(limit), mDeclared(declared)
    {
    }

    SXmlNesting Run()
    {
        ParseDocument();
        return mResult;
    }

    // A declaration whose encoding holds an entity: its value, and so the mode, is not known here.
    bool Ambiguous() const { return mAmbiguous; }

  private:
    unsigned char At(size_t p) const { return p < mText.size() ? static_cast<unsigned char>(mText[p]) : 0; }

    bool StartsWith(size_t p, std::string_view tag, bool ignoreCase = false) const
    {
        return StartsWithAt(mText, p, tag, ignoreCase);
    }

    // TiXmlBase::SkipWhiteSpace, with the byte-order marks it also skips in UTF-8.
    size_t SkipWhite(size_t p) const
    {
        while (At(p))
        {
            if (mMode == EMode::Utf8 && At(p) == 0xEF &&
                ((At(p + 1) == 0xBB && At(p + 2) == 0xBF) ||
                 (At(p + 1) == 0xBF && (At(p + 2) == 0xBE || At(p + 2) == 0xBF))))
            {
                p += 3;
                continue;
            }
            if (!IsWhite(At(p)))
                break;
            ++p;
        }
        return p;
    }

    // TiXmlBase::GetEntity on the '&' at `p`: numeric entities jump to their ';'.
    size_t SkipEntity(size_t p) const
    {
        if (At(p + 1) != '#' || !At(p + 2))
            return p + 1;
        const bool hex = At(p + 2) == 'x';
        if (hex && !At(p + 3))
            return kError;
        const size_t semicolon = mText.find_first_of(std::string_view(";\0", 2), p + (hex ? 3 : 2));
        if (semicolon == kError || !At(semicolon))
            return kError;
        for (size_t q = semicolon - 1; At(q) != (hex ? 'x' : '#'); --q)
            if (hex ? !IsHex(At(q)) : !(At(q) >= '0' && At(q) <= '9'))
                return kError;
        return semicolon + 1;
    }

    // TiXmlBase::GetChar: one character, which in UTF-8 may take the bytes after a lead byte whatever they
    // are (a '<' or a quote included).
    size_t SkipChar(size_t p) const
    {
        const size_t length = mMode == EMode::Utf8 ? Utf8Length(At(p)) : 1;
        if (length == 1 && At(p) == '&')
            return SkipEntity(p);
        return p + length;
    }

    // TiXmlBase::ReadText up to and past `end`; TinyXML fails when nothing follows it.
    size_t ReadText(size_t p, std::string_view end, bool trim, std::string* value = nullptr)
    {
        if (trim)
            p = SkipWhite(p);
        while (p != kError && At(p) && !StartsWith(p, end))
        {
            if (trim && IsWhite(At(p)))
            {
                ++p;
                continue;
            }
            const size_t next = SkipChar(p);
            if (value && next != kError)
            {
                if (At(p) == '&')
                    mEntityInValue = true;
                value->append(mText.substr(p, next - p));
            }
            p = next;
        }
        if (p == kError || !At(p))
            return kError;
        p += end.size();
        return At(p) ? p : kError;
    }

    // TiXmlBase::ReadName.
    size_t ReadName(size_t p) const
    {
        if (!IsAlpha(At(p)) && At(p) != '_')
            return kError;
        while (IsAlphaNum(At(p)) || At(p) == '_' || At(p) == '-' || At(p) == '.' || At(p) == ':')
            ++p;
        return p;
    }

    // TiXmlAttribute::Parse.
    size_t ReadAttribute(size_t p, std::string* value = nullptr)
    {
        p = ReadName(SkipWhite(p));
        if (p == kError || !At(p))
            return kError;
        p = SkipWhite(p);
        if (At(p) != '=')
            return kError;
        p = SkipWhite(p + 1);
        if (!At(p))
            return kError;
        if (At(p) == '\'' || At(p) == '"')
        {
            const char quote = static_cast<char>(At(p));
            return ReadText(p + 1, std::string_view(&quote, 1), false, value);
        }
        while (At(p) && !IsWhite(At(p)) && At(p) != '/' && At(p) != '>')
        {
            if (At(p) == '\'' || At(p) == '"')
                return kError;
            if (value)
                value->push_back(static_cast<char>(At(p)));
            ++p;
        }
        return p;
    }

    // TiXmlDeclaration::Parse; `encoding` receives the value of its encoding attribute.
    size_t ParseDeclaration(size_t p, std::string& encoding)
    {
        p += 5; // "<?xml"
        while (At(p))
        {
            if (At(p) == '>')
                return p + 1;
            p = SkipWhite(p);
            if (StartsWith(p, "version", true) || StartsWith(p, "standalone", true))
                p = ReadAttribute(p);
            else if (StartsWith(p, "encoding", true))
            {
                encoding.clear();
                mEntityInValue = false;
                p = ReadAttribute(p, &encoding);
                mEncodingHasEntity = mEntityInValue;
            }
            else
                while (At(p) && At(p) != '>' && !IsWhite(At(p)))
                    ++p;
            if (p == kError)
                return kError;
        }
        return kError;
    }

    // TiXmlComment::Parse: a comment without its end runs to the end of the text.
    size_t ParseComment(size_t p) const
    {
        for (p += 4; At(p) && !StartsWith(p, "-->"); ++p)
        {
        }
        return At(p) ? p + 3 : p;
    }

    // TiXmlText::Parse of a CDATA section.
    size_t ParseCData(size_t p)
    {
        for (p += 9; At(p) && !StartsWith(p, "]]>"); ++p)
        {
        }
        return ReadText(p, "]]>", false);
    }

    // TiXmlUnknown::Parse.
    size_t ParseUnknown(size_t p) const
    {
        for (++p; At(p) && At(p) != '>'; ++p)
        {
        }
        return At(p) == '>' ? p + 1 : p;
    }

    enum class ENode
    {
        Declaration,
        Comment,
        CData,
        Unknown,
        Element
    };

    // TiXmlNode::Identify on the '<' at `p`.
    ENode Identify(size_t p) const
    {
        if (StartsWith(p, "<?xml", true))
            return ENode::Declaration;
        if (StartsWith(p, "<!--"))
            return ENode::Comment;
        if (StartsWith(p, "<![CDATA["))
            return ENode::CData;
        if (StartsWith(p, "<!"))
            return ENode::Unknown;
        if (IsAlpha(At(p + 1)) || At(p + 1) == '_')
            return ENode::Element;
        return ENode::Unknown;
    }

    // Any node but an element.
    size_t ParseLeaf(ENode kind, size_t p, std::string& encoding)
    {
        switch (kind)
        {
        case ENode::Declaration:
            return ParseDeclaration(p, encoding);
        case ENode::Comment:
            return ParseComment(p);
        case ENode::CData:
            return ParseCData(p);
        default:
            return ParseUnknown(p);
        }
    }

    // The start tag of TiXmlElement::Parse at the '<' at `p`, reaching `level`; `empty` for "<name .../>".
    size_t ParseStartTag(size_t p, size_t level, bool& empty)
    {
        if (level > mResult.depth)
            mResult.depth = level;
        if (level > mLimit)
        {
            mResult.tooDeep = true;
            mResult.offset = p;
            return kError;
        }
        p = ReadName(SkipWhite(p + 1));
        if (p == kError || !At(p))
            return kError;
        while (At(p))
        {
            p = SkipWhite(p);
            if (!At(p))
                return kError;
            if (At(p) == '/')
            {
                empty = true;
                return At(p + 1) == '>' ? p + 2 : kError;
            }
            if (At(p) == '>')
            {
                empty = false;
                return p + 1;
            }
            p = ReadAttribute(p);
            if (p == kError || !At(p))
                return kError;
        }
        return kError;
    }

    // TiXmlElement::Parse and ReadValue of the element at `p`, its children on a counter, not the stack.
    size_t ParseElement(size_t p)
    {
        bool empty = false;
        p = ParseStartTag(p, 1, empty);
        size_t open = (p == kError || empty) ? 0 : 1;
        std::string ignored;
        while (open > 0)
        {
            p = SkipWhite(p);
            if (!At(p))
                return kError;
            if (At(p) != '<')
            {
                p = ReadText(p, "<", true);
                if (p == kError)
                    return kError;
                --p; // back on the '<'
                continue;
            }
            if (StartsWith(p, "</"))
            {
                // The end tag: "</" name, white space, '>'; a wrong name is an error anyway.
                while (At(p) && At(p) != '>')
                    ++p;
                if (!At(p))
                    return kError;
                ++p;
                --open;
                continue;
            }
            const ENode kind = Identify(p);
            if (kind == ENode::Element)
            {
                p = ParseStartTag(p, open + 1, empty);
                if (p != kError && !empty)
                    ++open;
            }
            else
                p = ParseLeaf(kind, p, ignored);
            if (p == kError)
                return kError;
        }
        return p;
    }

    // TiXmlDocument::Parse: top-level nodes, and the encoding taken from the first declaration.
    void ParseDocument()
    {
        if (!At(0))
            return;
        if (mMode == EMode::Unknown && StartsWith(0, "\xEF\xBB\xBF"))
            mMode = EMode::Utf8;
        size_t p = SkipWhite(0);
        while (p != kError && At(p) == '<')
        {
            const ENode kind = Identify(p);
            std::string encoding;
            mEncodingHasEntity = false;
            p = kind == ENode::Element ? ParseElement(p) : ParseLeaf(kind, p, encoding);
            if (mResult.tooDeep)
                return;
            if (mMode == EMode::Unknown && kind == ENode::Declaration)
                mMode = DeclaredMode(encoding);
            if (p != kError)
                p = SkipWhite(p);
        }
    }

    EMode DeclaredMode(const std::string& encoding)
    {
        if (mEncodingHasEntity)
        {
            mAmbiguous = true;
            if (mDeclared)
                return *mDeclared;
        }
        if (encoding.empty() || StartsWithAt(encoding, 0, "UTF-8", true) ||
            StartsWithAt(encoding, 0, "UTF8", true))
            return EMode::Utf8;
        return EMode::Legacy;
    }

    std::string_view mText;
    EMode mMode;
    size_t mLimit;
    std::optional<EMode> mDeclared;
    SXmlNesting mResult;
    bool mEntityInValue = false;
    bool mEncodingHasEntity = false;
    bool mAmbiguous = false;
};

} // namespace

SXmlNesting ScanXmlNesting(std::string_view text, TiXmlEncoding encoding, size_t limit)
{
    CNestingScan scan(text, encoding, limit, std::nullopt);
    SXmlNesting result = scan.Run();
    if (!scan.Ambiguous() || result.tooDeep)
        return result;
    // The declared encoding is spelled with an entity: take the deeper reading of the two.
    for (EMode declared : {EMode::Utf8, EMode::Legacy})
    {
        const SXmlNesting other = CNestingScan(text, encoding, limit, declared).Run();
        if (other.tooDeep || other.depth > result.depth)
            result = other;
        if (result.tooDeep)
            break;
    }
    return result;
}
