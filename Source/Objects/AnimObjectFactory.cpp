// The animated-object factory: keyword table and registered effect-class creators.
#include "Objects/AnimObjectFactory.h"

#include "Objects/AnimObject3D.h"
#include "Objects/AnimTexture3D.h"
#include "Objects/Blesk.h"
#include "Objects/Derevo.h"
#include "Objects/Fire.h"
#include "Objects/FirePart.h"
#include "Objects/Lampa.h"
#include "Objects/LuchiPil.h"
#include "Objects/MolniiElektr.h"
#include "Objects/Oblaka.h"
#include "Objects/ROAnimModelLoop.h"
#include "Objects/ROAnimTextureLoop.h"
#include "Objects/ROBliki.h"
#include "Objects/ROListopad.h"
#include "Objects/ROLuchi.h"
#include "Objects/ROModelAnimatoinList.h"
#include "Objects/ROMolnia.h"
#include "Objects/ROMoveSpline.h"
#include "Objects/ROMoveTexture.h"
#include "Objects/ROOtragenie.h"
#include "Objects/ROPlavaet.h"
#include "Objects/RORain.h"
#include "Objects/ROSimpleDerevo.h"
#include "Objects/Struya.h"

#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/ParticleSystem.h>
#include <plat/wstr.h>

#include <algorithm>

// Creates effect objects from type keywords. The keyword table is fixed, while a separate list
// pairs a pointer to a table row with a creator and an optional used-model function. Entries are
// matched by the row's address, so Create and GetUsedModels need a row that came from Types or
// FindType, not a copy. The list has to be filled by Reset or Register before Create can return an
// object.
const std::vector<SAnimObjectType>& CAnimObjectFactory::Types()
{
    using E = EAnimStatics;
    // Built once and never changed, so the rows keep their addresses and can serve as keys in
    // mEntries.
    static const std::vector<SAnimObjectType> types = {
        {L"FIRE", E::Own, false, L"Load object fire name = %s", 378},
        {L"DEREVO", E::UsedOnly, false, L"Load object derevo name = %s", 387},
        {L"MOLNII_ELEKTR", E::UsedOnly, false, L"Load object molnii elektr name = %s", 409},
        {L"LUCHIPIL", E::Own, false, L"Load object luchi pil name = %s", 432},
        {L"PARTICLE", E::Own, false, L"Load object particle name = %s", 442},
        {L"STRUYA", E::Own, false, L"Load object struya name = %s", 452},
        {L"MOVE_TEXTURE", E::Own, false, L"Load object move texture name = %s", 462},
        {L"OBLAKA", E::Own, false, L"Load object oblako name = %s", 473},
        {L"ANIMATION3D", E::Own, false, L"Load object anim 3d name = %s", 483},
        {L"ANIMTEXTURE3D", E::Own, true, L"Load object anim texture 3d name = %s", 494},
        {L"LAMPA", E::Own, true, L"Load object lampa name = %s", 506},
        {L"BLESK", E::Own, false, L"Load object blesk name = %s", 518},
        {L"ROTATE", E::None, false, nullptr, 0},
        {L"KACHANIE", E::Own, false, L"Load object kachanie name = %s", 536},
        {L"MOVE_SPLINE", E::OwnAndUsed, false, L"Load object move spline name = %s", 547},
        {L"ANIM_TEXTURE_LOOP", E::Own, false, L"Load object ROAnimTextureLoop name = %s", 572},
        {L"ROBLIKI", E::Own, false, L"Load object ROBliki name = %s", 583},
        {L"MODEL_ANIMATOIN_LIST", E::Own, false, L"Load object ROModelAnimatoinList name = %s", 594},
        {L"LUCHI", E::Own, false, L"Load object ROLuchi name = %s", 605},
        {L"ANIM_MODEL_LOOP", E::OwnAndUsed, false, L"Load object ROAnimModelLoop name = %s", 616},
        {L"MOLNIA", E::OwnAndUsed, false, L"Load object ROMolnia name = %s", 640},
        {L"RAIN", E::Own, false, L"Load object RORain name = %s", 664},
        {L"OTRAGENIE", E::Own, false, L"Load object ROOtragenie name = %s", 688},
        {L"FIRE_PART", E::Own, false, L"Load object FirePart name = %s", 699},
        {L"PLAVAET", E::Own, false, L"Load object ROPlavaet name = %s", 710},
        {L"LISTOPAD", E::Own, false, L"Load object ROListopad name = %s", 721},
    };
    return types;
}

const SAnimObjectType* CAnimObjectFactory::FindType(std::wstring_view keyword)
{
    for (const SAnimObjectType& type : Types())
        if (plat::IEqualsAscii(keyword, type.mKeyword))
            return &type;
    return nullptr;
}

CAnimObjectFactory& CAnimObjectFactory::Instance()
{
    // The initialiser runs once, on the first call, and C++ guards it against concurrent first
    // callers. A factory constructed directly stays empty until its own Reset or Register is
    // called.
    static CAnimObjectFactory factory = []
    {
        CAnimObjectFactory made;
        made.Reset();
        return made;
    }();
    return factory;
}

namespace
{
template <class T> CAnimObjectFactory::Creator Make()
{
    // The std::function's return type turns the pointer to T into one to the base, so T has to
    // derive from CBaseGeometryObject and be constructible from a core pointer.
    return [](dvkgame::CGameCore* core) { return std::make_unique<T>(core); };
}

// The used-model list of an effect class that has one.
template <class T> CAnimObjectFactory::UsedModels Used()
{
    return [](dvkgame::CBaseGeometryObject& object, std::vector<std::wstring>& out)
    {
        // An object of another class gives a null cast and adds no names.
        if (auto* effect = dynamic_cast<T*>(&object))
            effect->GetUsedModels(out);
    };
}
} // namespace

void CAnimObjectFactory::Reset()
{
    // Registrations added or replaced from outside are lost here as well.
    mEntries.clear();
    // The order of these calls has no effect, because comparison order belongs to the table. The
    // spelling does matter: Register answers an unknown keyword with false, which is not checked
    // here, and the type would be left without a class.
    Register(L"PARTICLE",
             [](dvkgame::CGameCore* core) { return std::make_unique<dvkgame::CParticleSystem>(core); });
    Register(L"FIRE", Make<CFire>());
    // A used-model function goes with the five rows marked UsedOnly or OwnAndUsed. A row changed
    // to one of these modes needs one too, or its list stays empty.
    Register(L"DEREVO", Make<CDerevo>(), Used<CDerevo>());
    Register(L"MOLNII_ELEKTR", Make<CMolniiElektr>(), Used<CMolniiElektr>());
    Register(L"LUCHIPIL", Make<CLuchiPil>());
    Register(L"OBLAKA", Make<COblaka>());
    Register(L"ANIMATION3D", Make<CAnimObject3D>());
    Register(L"ANIMTEXTURE3D", Make<CAnimTexture3D>());
    Register(L"LAMPA", Make<CLampa>());
    Register(L"BLESK", Make<CBlesk>());
    Register(L"ANIM_TEXTURE_LOOP", Make<CROAnimTextureLoop>());
    Register(L"ROBLIKI", Make<CROBliki>());
    Register(L"ANIM_MODEL_LOOP", Make<CROAnimModelLoop>(), Used<CROAnimModelLoop>());
    Register(L"FIRE_PART", Make<CFirePart>());
    Register(L"LISTOPAD", Make<CROListopad>());
    Register(L"MOVE_SPLINE", Make<CROMoveSpline>(), Used<CROMoveSpline>());
    Register(L"RAIN", Make<CRORain>());
    Register(L"LUCHI", Make<CROLuchi>());
    Register(L"MODEL_ANIMATOIN_LIST", Make<CROModelAnimatoinList>());
    Register(L"MOLNIA", Make<CROMolnia>(), Used<CROMolnia>());
    Register(L"MOVE_TEXTURE", Make<CROMoveTexture>());
    Register(L"OTRAGENIE", Make<CROOtragenie>());
    Register(L"PLAVAET", Make<CROPlavaet>());
    Register(L"KACHANIE", Make<CROSimpleDerevo>());
    Register(L"STRUYA", Make<CStruya>());
}

bool CAnimObjectFactory::Register(std::wstring_view keyword, Creator creator, UsedModels usedModels)
{
    const SAnimObjectType* type = FindType(keyword);
    // ROTATE is the one row marked None, so it is refused like an unknown keyword and Create
    // returns null for it.
    if (!type || type->mStatics == EAnimStatics::None)
        return false;
    // Removing the old entry first keeps at most one entry per row, so the first hit in Find is
    // the only one.
    Unregister(keyword);
    mEntries.push_back({type, SEntry{std::move(creator), std::move(usedModels)}});
    return true;
}

void CAnimObjectFactory::Unregister(std::wstring_view keyword)
{
    const SAnimObjectType* type = FindType(keyword);
    // An unknown keyword gives a null type. No entry holds a null row, because Register turns such
    // keywords away, so nothing is erased.
    std::erase_if(mEntries, [&](const auto& entry) { return entry.first == type; });
}

const CAnimObjectFactory::SEntry* CAnimObjectFactory::Find(const SAnimObjectType& type) const
{
    const auto it = std::find_if(mEntries.begin(), mEntries.end(),
                                 [&](const auto& entry) { return entry.first == &type; });
    // The result points into mEntries and is good only until the next Register, Unregister or
    // Reset.
    return it == mEntries.end() ? nullptr : &it->second;
}

std::unique_ptr<dvkgame::CBaseGeometryObject> CAnimObjectFactory::Create(const SAnimObjectType& type,
                                                                         dvkgame::CGameCore* core) const
{
    const SEntry* entry = Find(type);
    // An entry may hold an empty creator; calling an empty std::function would throw, so that case
    // gives null as well.
    return entry && entry->mCreate ? entry->mCreate(core) : nullptr;
}

void CAnimObjectFactory::GetUsedModels(const SAnimObjectType& type, dvkgame::CBaseGeometryObject& object,
                                       std::vector<std::wstring>& out) const
{
    // Cleared before the lookup, so that a vector reused for several objects never keeps the names
    // of the previous one.
    out.clear();
    const SEntry* entry = Find(type);
    if (entry && entry->mUsedModels)
        entry->mUsedModels(object, out);
}
