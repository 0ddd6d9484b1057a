// Helpers the effect objects' XML loaders share: the error report of the engine's debug log and the
// optional attributes of a Properties element.
#pragma once

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/StaticObject3D.h>

#include <cmath>
#include <memory>
#include <string>

// Logs an error of an effect's source file.
#define EFFECT_ERROR(source, ...) dvkcore::Report(dvkcore::ELogLevel::Error, source, __LINE__, __VA_ARGS__)

// The opening checks of an effect's Load: a render system to load into and an element to read; logs the
// missing one at the caller's line (__builtin_LINE: the clang of the fuzz and clang builds has no
// std::source_location with this standard library).
inline bool EffectLoadReady(const wchar_t* source, const void* renderSystem, const TiXmlElement* props,
                            int line = __builtin_LINE())
{
    if (!renderSystem)
        dvkcore::Report(dvkcore::ELogLevel::Error, source, line, L"Null render system");
    else if (!props)
        dvkcore::Report(dvkcore::ELogLevel::Error, source, line, L"Null xml element.");
    return renderSystem && props;
}

// The model file of an element: `attribute` when present, else the file the creator passed.
inline std::wstring EffectModelFile(const TiXmlElement* props, const std::wstring& passed,
                                    const char* attribute = "NameFile")
{
    std::wstring file = passed;
    ReadAttributeUpper(props, attribute, file);
    return file;
}

// A non-empty attribute value; false when absent or empty.
inline bool EffectName(const TiXmlElement* props, const char* attribute, std::wstring& out)
{
    out.clear();
    return ReadAttributeUpper(props, attribute, out) && !out.empty();
}

// A frame number written with at least two digits ("01" .. "99").
inline std::wstring TwoDigits(int i)
{
    std::wstring n = std::to_wstring(i);
    return n.size() < 2 ? L"0" + n : n;
}

// Reads a float attribute that must lie above `floor`: a value at or below it is refused with a warning
// (the attribute's name and the value kept) and `value` keeps what it held. True when a value was taken.
inline bool EffectAbove(const TiXmlElement* props, const char* attribute, float& value, float floor,
                        const wchar_t* source, int line)
{
    float read = value;
    if (!ReadAttributeUpper(props, attribute, read))
        return false;
    if (read > floor)
    {
        value = read;
        return true;
    }
    dvkcore::WarnBadNumber(dvkcore::AttributeSite(source, line, props, attribute), read, value);
    return false;
}

// Reads a float attribute that must be a finite number: NaN and infinities are refused with a warning and
// `value` keeps what it held. True when a value was taken.
inline bool EffectFinite(const TiXmlElement* props, const char* attribute, float& value,
                         const wchar_t* source, int line)
{
    float read = value;
    if (!ReadAttributeUpper(props, attribute, read))
        return false;
    if (std::isfinite(read))
    {
        value = read;
        return true;
    }
    dvkcore::WarnBadNumber(dvkcore::AttributeSite(source, line, props, attribute), read, value);
    return false;
}

// The static model an element names by NameModel, from its FileModel or else the file the creator
// passed; null when none is named or it does not load.
inline std::unique_ptr<dvkgame::CStaticObject3D> LoadEffectModel(dvkgame::CGameCore* core,
                                                                 const TiXmlElement* props,
                                                                 const std::wstring& modelFile,
                                                                 unsigned long flags)
{
    std::wstring name;
    if (!props || !EffectName(props, "NameModel", name))
        return nullptr;
    auto model = std::make_unique<dvkgame::CStaticObject3D>(core);
    if (!model->LoadModel(EffectModelFile(props, modelFile, "FileModel"), name, flags, 0))
        return nullptr;
    return model;
}
