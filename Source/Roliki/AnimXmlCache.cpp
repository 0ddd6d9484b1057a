// The keyframe-file cache.
#include "Roliki/AnimXmlCache.h"

#include "Roliki/RolikActions.h"

#include <dvkcore/XmlAccess.h>

// Keeps parsed documents in two slots, and callers borrow them. A hit does not reorder the slots,
// so eviction follows the order of parsing, and a returned pointer lasts until the second miss
// after it or Clear.
CAnimXmlCache gAnimXmlCache;

CAnimXmlCache::CAnimXmlCache() = default;
CAnimXmlCache::~CAnimXmlCache() = default;

TiXmlDocument* CAnimXmlCache::Get(const std::wstring& file, const wchar_t* warning)
{
    if (!file.empty() && file == mNewer.name && mNewer.doc)
        return mNewer.doc.get();
    if (!file.empty() && file == mOlder.name && mOlder.doc)
        return mOlder.doc.get();
    // A failed read costs the older document too, since this shift happens before the parse.
    mOlder = std::move(mNewer);
    mNewer.name = file;
    mNewer.doc = std::make_unique<TiXmlDocument>();
    ++mParses;
    if (file.empty() || !LoadXmlFile(*mNewer.doc, file))
    {
        ROLIK_LOG(Warning, L".\\Source\\Roliki\\RAAnimTransform", warning, file.c_str());
        mNewer.name.clear();
        mNewer.doc.reset();
        return nullptr;
    }
    return mNewer.doc.get();
}

void CAnimXmlCache::Clear()
{
    mNewer = {};
    mOlder = {};
}
