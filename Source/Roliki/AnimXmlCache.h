// The two-entry cache of parsed keyframe files that shot files and cut-scene cameras share while a
// cut-scene is read: a file equal to either entry's name is parsed once; a third file evicts the older.
#pragma once

#include <memory>
#include <string>

class TiXmlDocument;

class CAnimXmlCache
{
  public:
    CAnimXmlCache();
    ~CAnimXmlCache();
    CAnimXmlCache(const CAnimXmlCache&) = delete;
    CAnimXmlCache& operator=(const CAnimXmlCache&) = delete;

    // The parsed file, null when it cannot be read (the warning "<warning> %s load failed" names it, and
    // the newer entry's name is emptied).
    TiXmlDocument* Get(const std::wstring& file,
                       const wchar_t* warning = L"transform anim xml %s load failed");
    // Frees both documents and empties the names.
    void Clear();
    const std::wstring& GetNewerName() const { return mNewer.name; }
    const std::wstring& GetOlderName() const { return mOlder.name; }
    // How many files were parsed since construction (for tests of the policy).
    int GetParseCount() const { return mParses; }

  private:
    struct SEntry
    {
        std::wstring name;
        std::unique_ptr<TiXmlDocument> doc;
    };
    SEntry mNewer;
    SEntry mOlder;
    int mParses = 0;
};

extern CAnimXmlCache gAnimXmlCache;
