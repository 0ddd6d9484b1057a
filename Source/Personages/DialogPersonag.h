// The dialog player with the characters' portraits, held in gDialogPersonag.
#pragma once

#include <string>

namespace dvkgame
{
class CGameCore;
class CMouseCursor;
} // namespace dvkgame

class CDialogPersonag
{
public:
    explicit CDialogPersonag(dvkgame::CGameCore* core);
    virtual ~CDialogPersonag() = default;
    CDialogPersonag(const CDialogPersonag&) = delete;
    CDialogPersonag& operator=(const CDialogPersonag&) = delete;

    // Reads the dialog logic file; negative on failure.
    virtual int LoadDialogLogic(const std::wstring& file);
    // 1 when the named dialog starts, else 0.
    virtual int PlayDialog(const std::wstring& name);
    // 1 when no dialog runs or the running one has ended.
    virtual int Update(float dt, dvkgame::CMouseCursor* cursor);
    virtual void Render();
    // Stops the current dialog, if one runs.
    virtual void StopDialog();
    virtual int ReInit();

protected:
    dvkgame::CGameCore* mCore = nullptr;
};

// The dialog player, owned by the logic object.
extern CDialogPersonag* gDialogPersonag;
