// The diary as the episode drives it: its pages built from the task states, its frame and its drawing.
// One instance, gBookMenu (null while the game has no diary).
#pragma once

#include <string>

namespace dvkgame
{
class CMouseCursor;
}

class CBookMenu
{
  public:
    CBookMenu() = default;
    virtual ~CBookMenu() = default;
    CBookMenu(const CBookMenu&) = delete;
    CBookMenu& operator=(const CBookMenu&) = delete;

    // Builds the pages and task rows from gEpisodState and the current profile's opened tabs.
    virtual void BuildTaskPages() {}
    // Tab picking and page turning; 0 when the player closes the diary.
    virtual int Update(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 0; }
    virtual void Render() {}
    // The diary's text of a task, and its tip text; empty when the diary has none.
    virtual std::wstring GetTaskText(const std::wstring& /*task*/) { return {}; }
    virtual std::wstring GetTaskTipsText(const std::wstring& /*task*/) { return {}; }
};

inline CBookMenu* gBookMenu = nullptr;
