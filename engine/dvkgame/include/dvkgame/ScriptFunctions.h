// Named commands of the form files: the game binds a plain function to each name, controls run them.
#pragma once

#include <map>
#include <set>
#include <string>

namespace dvkgame
{

class CScriptFunctions
{
  public:
    using Command = void (*)(int);

    // Binds (or rebinds) a command name; names are matched exactly.
    void AddCommand(const wchar_t* name, Command command);
    // Runs the command with the argument; false when the name has no command (logged once per name).
    // An empty name runs nothing and is no error.
    bool Run(const std::wstring& name, int argument);
    bool HasCommand(const std::wstring& name) const { return mCommands.count(name) != 0; }
    void Release();

  private:
    std::map<std::wstring, Command> mCommands;
    std::set<std::wstring> mReported;
};

} // namespace dvkgame
