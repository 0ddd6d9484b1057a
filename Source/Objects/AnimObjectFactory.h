// The animated-object factory: the type keywords of a scene's _anim file, in the order they are
// compared, with how each treats the scene's static models and the error its failed load reports, and
// the creators that the effect classes register under those keywords.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dvkgame
{
class CGameCore;
class CBaseGeometryObject;
} // namespace dvkgame

// How an entry's effect object takes over static models.
enum class EAnimStatics
{
    None,      // creates nothing (ROTATE)
    Own,       // the named object gets no static model
    UsedOnly,  // only the models listed by the effect's used-model list lose theirs
    OwnAndUsed // both
};

struct SAnimObjectType
{
    const wchar_t* mKeyword;
    EAnimStatics mStatics;
    bool mRender2D;            // the render object's render-2D flag is set after the load
    const wchar_t* mLoadError; // the message of a failed load (one %s: the object's name)
    int mLine;
};

class CAnimObjectFactory
{
  public:
    using Creator = std::function<std::unique_ptr<dvkgame::CBaseGeometryObject>(dvkgame::CGameCore*)>;
    // Fills the list with the scene models the effect object draws itself.
    using UsedModels = std::function<void(dvkgame::CBaseGeometryObject&, std::vector<std::wstring>&)>;

    // The process's factory, the one scenes create their effect objects with; it starts with the engine's
    // own effect class (PARTICLE) and the game's effect classes (Source/Objects) registered.
    static CAnimObjectFactory& Instance();

    // The keyword table in comparison order.
    static const std::vector<SAnimObjectType>& Types();
    // The first type whose keyword equals `keyword` ignoring ASCII case; null when none does.
    static const SAnimObjectType* FindType(std::wstring_view keyword);

    // Registers (or replaces) the creator of a keyword of the table; false for a keyword not in it.
    bool Register(std::wstring_view keyword, Creator creator, UsedModels usedModels = {});
    void Unregister(std::wstring_view keyword);
    // Back to the default registrations.
    void Reset();
    // A new effect object of the keyword's class, or null when no class is registered for it.
    std::unique_ptr<dvkgame::CBaseGeometryObject> Create(const SAnimObjectType& type,
                                                         dvkgame::CGameCore* core) const;
    // The effect object's used-model list (empty when its class lists none).
    void GetUsedModels(const SAnimObjectType& type, dvkgame::CBaseGeometryObject& object,
                       std::vector<std::wstring>& out) const;

  private:
    struct SEntry
    {
        Creator mCreate;
        UsedModels mUsedModels;
    };
    const SEntry* Find(const SAnimObjectType& type) const;

    std::vector<std::pair<const SAnimObjectType*, SEntry>> mEntries;
};
