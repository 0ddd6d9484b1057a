// Named render settings: our XML of Direct3D 9 states, merged file after file.
#include "internal/RenderState.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/XmlAccess.h>
#include <dvkcore/d3dtypes.h>
#include <plat/fs.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cstdlib>
#include <cstring>

namespace dvkcore
{

namespace
{

// Reads named render settings from XML and keeps them as blocks of Direct3D states that are found
// by name or by id. A load walks the setting elements, starts each from its base if it names one,
// and lets ReadAttributes put the element's attributes and those of its Stage children on top.
// ReadAttributes looks each attribute up in kAttributes, and ParseValue turns its text into a
// number. The id of a setting is its position in the list, which merging keeps. Bad entries are
// reported and skipped, while a file that cannot be read leaves the current settings as they were.
const wchar_t* kSource = L".\\engine\\dvkcore\\RenderSettings";

// One word allowed in the XML and its Direct3D value. The words must be in upper case, because
// ParseValue raises the text to upper case before comparing.
struct SName
{
    const char* name;
    uint32_t value;
};

const SName kBool[] = {{"TRUE", 1}, {"FALSE", 0}, {"ON", 1}, {"OFF", 0}};
const SName kBlend[] = {{"ZERO", 1},      {"ONE", 2},           {"SRCCOLOR", 3},    {"INVSRCCOLOR", 4},
                        {"SRCALPHA", 5},  {"INVSRCALPHA", 6},   {"DESTALPHA", 7},   {"INVDESTALPHA", 8},
                        {"DESTCOLOR", 9}, {"INVDESTCOLOR", 10}, {"SRCALPHASAT", 11}};
const SName kBlendOp[] = {{"ADD", 1}, {"SUBTRACT", 2}, {"REVSUBTRACT", 3}, {"MIN", 4}, {"MAX", 5}};
const SName kCull[] = {{"NONE", 1}, {"CW", 2}, {"CCW", 3}};
const SName kCmp[] = {{"NEVER", 1},   {"LESS", 2},     {"EQUAL", 3},        {"LESSEQUAL", 4},
                      {"GREATER", 5}, {"NOTEQUAL", 6}, {"GREATEREQUAL", 7}, {"ALWAYS", 8}};
const SName kMcs[] = {{"MATERIAL", 0}, {"COLOR1", 1}, {"COLOR2", 2}};
const SName kShade[] = {{"FLAT", 1}, {"GOURAUD", 2}, {"PHONG", 3}};
const SName kFill[] = {{"POINT", 1}, {"WIREFRAME", 2}, {"SOLID", 3}};
const SName kTop[] = {
    {"DISABLE", 1},           {"SELECTARG1", 2}, {"SELECTARG2", 3}, {"MODULATE", 4},
    {"MODULATE2X", 5},        {"MODULATE4X", 6}, {"ADD", 7},        {"ADDSIGNED", 8},
    {"ADDSIGNED2X", 9},       {"SUBTRACT", 10},  {"ADDSMOOTH", 11}, {"BLENDDIFFUSEALPHA", 12},
    {"BLENDTEXTUREALPHA", 13}};
// The first four pick a source; COMPLEMENT and ALPHAREPLICATE are modifier bits to be joined to
// one, so TEXTURE|COMPLEMENT gives 0x12.
const SName kArg[] = {{"DIFFUSE", 0}, {"CURRENT", 1},       {"TEXTURE", 2},
                      {"TFACTOR", 3}, {"COMPLEMENT", 0x10}, {"ALPHAREPLICATE", 0x20}};
// The generation mode sits in the high bits and leaves the low ones for a coordinate set:
// CAMERASPACEPOSITION|1 gives 0x20001.
const SName kTci[] = {{"PASSTHRU", 0}, {"CAMERASPACEPOSITION", 0x20000}};
const SName kTtff[] = {{"DISABLE", 0}, {"COUNT1", 1}, {"COUNT2", 2}, {"COUNT3", 3}, {"COUNT4", 4}};
const SName kAddress[] = {{"WRAP", 1}, {"MIRROR", 2}, {"CLAMP", 3}, {"BORDER", 4}};
const SName kFilter[] = {{"NONE", 0}, {"POINT", 1}, {"LINEAR", 2}, {"ANISOTROPIC", 3}};

// Decides which setter of the state block receives the value, and whether the attribute belongs on
// the setting itself (Render) or on a Stage element (the others).
enum class EKind
{
    Render,
    Stage,
    Sampler,
    BothFilters
};

// Describes one XML attribute: the state it sets and how its text is read.
struct SAttribute
{
    const char* name;
    EKind kind;
    int type;
    const SName* names; // null: a number, or a colour when `color`
    size_t count;
    bool color = false;
    bool flags = false; // values joined with '|'
};

// Fills the names and count fields together, so that the count cannot differ from the table.
#define DVK_NAMES(table) table, std::size(table)
// Several spellings may lead to one state, as ZWrite and ZWriteEnable do. Where both stand on one
// element, the later attribute wins. A row with a null table and no colour flag, such as AlphaRef,
// accepts numbers only.
const SAttribute kAttributes[] = {
    {"ZEnable", EKind::Render, D3DRS_ZENABLE, DVK_NAMES(kBool)},
    {"ZWrite", EKind::Render, D3DRS_ZWRITEENABLE, DVK_NAMES(kBool)},
    {"ZWriteEnable", EKind::Render, D3DRS_ZWRITEENABLE, DVK_NAMES(kBool)},
    {"ZFunc", EKind::Render, D3DRS_ZFUNC, DVK_NAMES(kCmp)},
    {"Cull", EKind::Render, D3DRS_CULLMODE, DVK_NAMES(kCull)},
    {"CullMode", EKind::Render, D3DRS_CULLMODE, DVK_NAMES(kCull)},
    {"Lighting", EKind::Render, D3DRS_LIGHTING, DVK_NAMES(kBool)},
    {"AlphaBlend", EKind::Render, D3DRS_ALPHABLENDENABLE, DVK_NAMES(kBool)},
    {"AlphaBlendEnable", EKind::Render, D3DRS_ALPHABLENDENABLE, DVK_NAMES(kBool)},
    {"SrcBlend", EKind::Render, D3DRS_SRCBLEND, DVK_NAMES(kBlend)},
    {"DestBlend", EKind::Render, D3DRS_DESTBLEND, DVK_NAMES(kBlend)},
    {"BlendOp", EKind::Render, D3DRS_BLENDOP, DVK_NAMES(kBlendOp)},
    {"AlphaTest", EKind::Render, D3DRS_ALPHATESTENABLE, DVK_NAMES(kBool)},
    {"AlphaTestEnable", EKind::Render, D3DRS_ALPHATESTENABLE, DVK_NAMES(kBool)},
    {"AlphaRef", EKind::Render, D3DRS_ALPHAREF, nullptr, 0},
    {"AlphaFunc", EKind::Render, D3DRS_ALPHAFUNC, DVK_NAMES(kCmp)},
    {"Ambient", EKind::Render, D3DRS_AMBIENT, nullptr, 0, true},
    {"TextureFactor", EKind::Render, D3DRS_TEXTUREFACTOR, nullptr, 0, true},
    {"Specular", EKind::Render, D3DRS_SPECULARENABLE, DVK_NAMES(kBool)},
    {"SpecularEnable", EKind::Render, D3DRS_SPECULARENABLE, DVK_NAMES(kBool)},
    {"ColorVertex", EKind::Render, D3DRS_COLORVERTEX, DVK_NAMES(kBool)},
    {"DiffuseSource", EKind::Render, D3DRS_DIFFUSEMATERIALSOURCE, DVK_NAMES(kMcs)},
    {"DiffuseMaterialSource", EKind::Render, D3DRS_DIFFUSEMATERIALSOURCE, DVK_NAMES(kMcs)},
    {"AmbientSource", EKind::Render, D3DRS_AMBIENTMATERIALSOURCE, DVK_NAMES(kMcs)},
    {"AmbientMaterialSource", EKind::Render, D3DRS_AMBIENTMATERIALSOURCE, DVK_NAMES(kMcs)},
    {"EmissiveSource", EKind::Render, D3DRS_EMISSIVEMATERIALSOURCE, DVK_NAMES(kMcs)},
    {"Fog", EKind::Render, D3DRS_FOGENABLE, DVK_NAMES(kBool)},
    {"FogEnable", EKind::Render, D3DRS_FOGENABLE, DVK_NAMES(kBool)},
    {"ShadeMode", EKind::Render, D3DRS_SHADEMODE, DVK_NAMES(kShade)},
    {"FillMode", EKind::Render, D3DRS_FILLMODE, DVK_NAMES(kFill)},
    {"NormalizeNormals", EKind::Render, D3DRS_NORMALIZENORMALS, DVK_NAMES(kBool)},
    {"ColorOp", EKind::Stage, D3DTSS_COLOROP, DVK_NAMES(kTop)},
    {"ColorArg1", EKind::Stage, D3DTSS_COLORARG1, DVK_NAMES(kArg), false, true},
    {"ColorArg2", EKind::Stage, D3DTSS_COLORARG2, DVK_NAMES(kArg), false, true},
    {"AlphaOp", EKind::Stage, D3DTSS_ALPHAOP, DVK_NAMES(kTop)},
    {"AlphaArg1", EKind::Stage, D3DTSS_ALPHAARG1, DVK_NAMES(kArg), false, true},
    {"AlphaArg2", EKind::Stage, D3DTSS_ALPHAARG2, DVK_NAMES(kArg), false, true},
    {"TexCoordIndex", EKind::Stage, D3DTSS_TEXCOORDINDEX, DVK_NAMES(kTci), false, true},
    {"TextureTransform", EKind::Stage, D3DTSS_TEXTURETRANSFORMFLAGS, DVK_NAMES(kTtff)},
    {"TextureTransformFlags", EKind::Stage, D3DTSS_TEXTURETRANSFORMFLAGS, DVK_NAMES(kTtff)},
    {"AddressU", EKind::Sampler, D3DSAMP_ADDRESSU, DVK_NAMES(kAddress)},
    {"AddressV", EKind::Sampler, D3DSAMP_ADDRESSV, DVK_NAMES(kAddress)},
    {"MagFilter", EKind::Sampler, D3DSAMP_MAGFILTER, DVK_NAMES(kFilter)},
    {"MinFilter", EKind::Sampler, D3DSAMP_MINFILTER, DVK_NAMES(kFilter)},
    {"MipFilter", EKind::Sampler, D3DSAMP_MIPFILTER, DVK_NAMES(kFilter)},
    {"Filter", EKind::BothFilters, 0, DVK_NAMES(kFilter)},
};
#undef DVK_NAMES

// A name of the table, a number (decimal or 0x hexadecimal), or with `flags` several joined with '|'.
bool ParseValue(const SAttribute& a, const std::string& text, uint32_t& out)
{
    // Colours are hexadecimal with or without a # or 0x in front. All eight digits count, alpha
    // first: #80FF0000 is half-transparent red, while FF0000 has alpha 0.
    if (a.color)
    {
        std::string t = text;
        if (!t.empty() && t[0] == '#')
            t.erase(0, 1);
        else if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
            t.erase(0, 2);
        char* end = nullptr;
        out = static_cast<uint32_t>(std::strtoul(t.c_str(), &end, 16));
        // Both an empty text and one with characters left over are refused, so #12G fails.
        return !t.empty() && end && *end == 0;
    }
    out = 0;
    size_t start = 0;
    bool any = false;
    // The <= lets the loop run once more at the very end of the text. An empty text, or the
    // nothing after a trailing bar, thus becomes an empty part and is refused.
    while (start <= text.size())
    {
        // When no further bar is found, find returns npos, and the min turns that into the end of
        // the text.
        const size_t bar = a.flags ? std::min(text.find('|', start), text.size()) : text.size();
        std::string part = text.substr(start, bar - start);
        while (!part.empty() && part.front() == ' ')
            part.erase(0, 1);
        while (!part.empty() && part.back() == ' ')
            part.pop_back();
        if (part.empty())
            return false;
        uint32_t v = 0;
        bool found = false;
        if ((part[0] >= '0' && part[0] <= '9') || part[0] == '-')
        {
            char* end = nullptr;
            // Base 0 lets the prefix choose: 0x10 is 16, 10 is ten, and a leading zero means
            // octal, so 010 is 8. A negative number wraps, and -1 sets all 32 bits.
            v = static_cast<uint32_t>(std::strtol(part.c_str(), &end, 0));
            found = end && *end == 0;
        }
        else
        {
            std::string upper = plat::AsciiUpper(part);
            // Full Direct3D names work too: D3DTA_TEXTURE is cut to TEXTURE. One prefix at most is
            // removed, and it is not checked against the kind of attribute.
            for (const char* prefix :
                 {"D3DBLENDOP_", "D3DBLEND_", "D3DCULL_", "D3DCMP_", "D3DMCS_", "D3DTOP_", "D3DTA_",
                  "D3DTSS_TCI_", "D3DTTFF_", "D3DTADDRESS_", "D3DTEXF_"})
                if (upper.rfind(prefix, 0) == 0)
                {
                    upper.erase(0, std::strlen(prefix));
                    break;
                }
            for (size_t i = 0; i < a.count && !found; ++i)
                if (upper == a.names[i].name)
                {
                    v = a.names[i].value;
                    found = true;
                }
        }
        if (!found)
            return false;
        // Parts are combined as bits, and a single unknown part makes the whole value fail.
        out |= v;
        any = true;
        if (!a.flags || bar >= text.size())
            break;
        start = bar + 1;
    }
    return any;
}

// Applies the attributes of one element to the block. A stage of -1 stands for the setting element
// itself, and 0 or more for a Stage child. Attributes that match no row, such as Name, Base and
// Index, are passed over without a warning.
void ReadAttributes(const TiXmlElement* element, int stage, internal::SRenderState& block,
                    const std::wstring& name)
{
    for (const TiXmlAttribute* attr = element->FirstAttribute(); attr; attr = attr->Next())
    {
        for (const SAttribute& a : kAttributes)
        {
            if (!plat::IEqualsAscii(std::string_view(attr->Name()), std::string_view(a.name)))
                continue;
            const bool stageAttribute = a.kind != EKind::Render;
            // An attribute in the wrong place, such as ColorOp outside a Stage element or ZEnable
            // inside one, is ignored without a message.
            if (stageAttribute != (stage >= 0))
                break;
            uint32_t value = 0;
            if (!ParseValue(a, attr->ValueStr(), value))
            {
                Report(ELogLevel::Warning, kSource, __LINE__,
                       L"Render seting %s: value %S of %S is not known.", name.c_str(), attr->Value(),
                       attr->Name());
                // The block keeps what it had for this state, for instance the value taken from
                // the base.
                break;
            }
            switch (a.kind)
            {
            case EKind::Render:
                block.SetRender(a.type, value);
                break;
            case EKind::Stage:
                block.SetStage(stage, a.type, value);
                break;
            case EKind::Sampler:
                block.SetSampler(stage, a.type, value);
                break;
            case EKind::BothFilters:
                // Filter is shorthand for both filters; MipFilter has to be given separately.
                block.SetSampler(stage, D3DSAMP_MAGFILTER, value);
                block.SetSampler(stage, D3DSAMP_MINFILTER, value);
                break;
            }
            break;
        }
    }
}

} // namespace

// The list behind the manager. LoadSetingsFromXml also uses a second one as a workspace.
struct CRenderSetingsManager::SData
{
    struct SSeting
    {
        std::wstring name;
        internal::SRenderState state;
    };
    std::vector<SSeting> setings;

    // Compares without regard to ASCII case and returns the position, which serves as the id, or
    // -1.
    int Find(const std::wstring& name) const
    {
        for (size_t i = 0; i < setings.size(); ++i)
            if (plat::IEqualsAscii(setings[i].name, name))
                return static_cast<int>(i);
        return -1;
    }
};

// Data is created here and never left null, so the other methods use it without a check.
CRenderSetingsManager::CRenderSetingsManager() : mData(std::make_unique<SData>()) {}
// Has to stand in this file, after SData, because the unique_ptr needs the complete type to delete
// it.
CRenderSetingsManager::~CRenderSetingsManager() = default;

// Loads a file, either on top of the current settings or in place of them. Returns 0 on success,
// even if single entries were skipped with a warning, and E_FAIL if the file cannot be loaded or
// has no root.
int CRenderSetingsManager::LoadSetingsFromXml(const wchar_t* file, int merge)
{
    const std::wstring given = file ? file : L"";
    // A setting file not found as named is also looked for in the data folder.
    const std::wstring inData = L"Data\\" + given;
    // The data folder is used only if the given name does not exist and the other does. If neither
    // exists, the given name goes on to fail in LoadXmlFile.
    const std::wstring& path = !plat::fs::Exists(given) && plat::fs::Exists(inData) ? inData : given;
    TiXmlDocument doc;
    if (given.empty() || !LoadXmlFile(doc, path))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"No load render setings file %s.", given.c_str());
        return E_FAIL;
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Render setings file %s has no root.", path.c_str());
        return E_FAIL;
    }
    // Everything is gathered in a separate list, so the manager changes only once the whole file
    // has been read.
    SData loaded;
    if (merge)
        loaded.setings = mData->setings;
    for (const TiXmlElement* e = IterateChildrenElement(root, nullptr); e;
         e = IterateChildrenElement(root, e))
    {
        if (!plat::IEqualsAscii(std::string_view(e->Value()), "Seting") &&
            !plat::IEqualsAscii(std::string_view(e->Value()), "Setting"))
            continue;
        std::wstring name;
        if (!ReadAttributeUpper(e, "Name", name) || name.empty())
        {
            Report(ELogLevel::Warning, kSource, __LINE__, L"Render setings file %s: a seting without a name.",
                   path.c_str());
            continue;
        }
        SData::SSeting seting{name, {}};
        std::wstring base;
        if (ReadAttributeUpper(e, "Base", base) && !base.empty())
        {
            // A base must come earlier in this file or, when merging, from an earlier load. Its
            // states are copied, so later changes to the base do not reach this setting. When
            // merging, a setting may name its own older version as base and so extend it.
            const int b = loaded.Find(base);
            if (b >= 0)
                seting.state = loaded.setings[b].state;
            else
                Report(ELogLevel::Warning, kSource, __LINE__, L"Render seting %s: no base %s.", name.c_str(),
                       base.c_str());
        }
        // Runs after the base has been copied, so that the setting's own values override the
        // inherited ones.
        ReadAttributes(e, -1, seting.state, name);
        for (const TiXmlElement* s = IterateChildrenElementUpper(e, "Stage", nullptr); s;
             s = IterateChildrenElementUpper(e, "Stage", s))
        {
            int stage = 0;
            ReadAttributeUpper(s, "Index", stage);
            // The check also keeps a negative index from reaching ReadAttributes, which would take
            // the Stage element for the setting itself.
            if (stage < 0 || stage >= internal::kStageCount)
            {
                Report(ELogLevel::Warning, kSource, __LINE__, L"Render seting %s: stage %d ignored.",
                       name.c_str(), stage);
                continue;
            }
            ReadAttributes(s, stage, seting.state, name);
        }
        const int existing = loaded.Find(name);
        // A setting defined again is replaced as a whole but keeps its id: with A as 0 and B as 1,
        // a new A stays 0 and a new C becomes 2. States of the older A survive only if it was
        // named as the base.
        if (existing >= 0)
            loaded.setings[existing] = std::move(seting);
        else
            loaded.setings.push_back(std::move(seting));
    }
    // Replaces the list, so pointers from Get and references from GetName must not be kept across
    // a load. Without merging, ids may change as well.
    mData->setings = std::move(loaded.setings);
    return 0;
}

int CRenderSetingsManager::GetID(const wchar_t* name) const
{
    return name ? mData->Find(name) : -1;
}
int CRenderSetingsManager::GetCount() const
{
    return static_cast<int>(mData->setings.size());
}

const std::wstring& CRenderSetingsManager::GetName(int id) const
{
    // Static, so that the reference returned for a bad id stays valid after the call.
    static const std::wstring empty;
    return id >= 0 && id < GetCount() ? mData->setings[id].name : empty;
}

// Gives null for an id out of range, including the -1 that GetID returns for an unknown name.
const internal::SRenderState* CRenderSetingsManager::Get(int id) const
{
    return id >= 0 && id < GetCount() ? &mData->setings[id].state : nullptr;
}

} // namespace dvkcore
