// The dialog player with the characters' portraits, held in gDialogPersonag. A dialog of the dialog logic
// file is a list of sub-steps; each sub-step's lines (a portrait slide, a timed wait, a one-frame pause, a
// text dialog of the engine's dialog manager) start together, and the next sub-step starts when all of
// them are over.
#pragma once

#include "Personages/BasePersonag.h"

#include <dvkgame/BaseObject.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{
class CDialogManager;
}

enum EDialogLineCode
{
    kDialogRight = 0,
    kDialogLeft = 1,
    kDialogSubStep = 99,
    kDialogTime = 100,
    kDialogClick = 101,
    kDialogDialog = 102
};

struct SDialogLine
{
    int code = -1;
    float time = 0.0f;
    std::wstring name;
    std::wstring move;
    std::wstring state;
};

struct SDialogInfo
{
    std::wstring name;
    std::vector<int> portraits; // portrait indexes in order of first use
    std::vector<std::vector<SDialogLine>> steps;
    int current = -1;
};

class CDialogPersonag : public dvkgame::CBaseObject
{
  public:
    explicit CDialogPersonag(dvkgame::CGameCore* core);
    ~CDialogPersonag() override;
    CDialogPersonag(const CDialogPersonag&) = delete;
    CDialogPersonag& operator=(const CDialogPersonag&) = delete;

    int Load(unsigned long flags) override;
    using dvkgame::CBaseObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    // 1 when no dialog plays or the running one has ended.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;

    virtual int GetLineCode(const std::string& tag) const;
    virtual void AddStepPersonag(std::vector<int>& portraits, int code) const;
    // Starts the next sub-step; 0 when there is none.
    virtual int NextSubStep();
    // One frame of the current sub-step's lines; nonzero while it goes on.
    virtual int UpdateSubStep(float dt, dvkgame::CMouseCursor* cursor);
    virtual CBasePersonag* CreatePersonag(const std::wstring& side) const;
    // Reads the dialog logic file; 0, or negative on failure.
    virtual int LoadDialogLogic(const std::wstring& file);
    virtual int ReInit();
    // 1 when the named dialog starts, else 0.
    virtual int PlayDialog(const std::wstring& name);
    virtual void StopDialog();
    virtual const std::wstring& GetExtraName() const { return mRequested; }

    static constexpr int kPortraits = 2;
    const std::vector<SDialogInfo>& GetDialogs() const { return mDialogs; }
    const SDialogInfo* GetCurrent() const;
    const std::wstring& GetOverrideName() const { return mOverride; }
    CBasePersonag* GetPortrait(int i) const { return mPortraits[size_t(i)].get(); }
    dvkgame::CDialogManager* GetDialogManager() const { return mManager.get(); }
    // Replaces the dialog manager (tests).
    void SetDialogManager(std::unique_ptr<dvkgame::CDialogManager> manager);

  protected:
    void ReadDialog(const TiXmlElement* element);
    // A line of a line element; false when the element makes no line.
    bool ReadLine(const TiXmlElement* element, int code, SDialogLine& line) const;
    CBasePersonag* Portrait(int index) const;
    void ListenToPortraits(const SDialogInfo& dialog);
    bool Clicked() const;

    std::unique_ptr<dvkgame::CDialogManager> mManager;
    std::array<std::unique_ptr<CBasePersonag>, kPortraits> mPortraits;
    std::map<std::wstring, size_t> mIndex;
    std::vector<SDialogInfo> mDialogs;
    int mCurrent = -1;
    std::wstring mOverride;
    std::wstring mRequested;
    float mTimer = 0.0f;
};

// The dialog player, owned by the logic object.
extern CDialogPersonag* gDialogPersonag;
