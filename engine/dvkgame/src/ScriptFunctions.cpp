// Button commands by name.
#include <dvkcore/DebugLog.h>
#include <dvkgame/ScriptFunctions.h>

namespace dvkgame
{

// Keeps a map from names to callables, which Run looks up and calls with its argument.
void CScriptFunctions::AddCommand(const wchar_t* name, Command command)
{
    if (!name || !*name)
        return;
    // An empty command removes the entry, so Run never finds a name with nothing to call.
    if (command)
        mCommands[name] = command;
    else
        mCommands.erase(name);
}

bool CScriptFunctions::Run(const std::wstring& name, int argument)
{
    if (name.empty())
        return false;
    const auto it = mCommands.find(name);
    if (it == mCommands.end())
    {
        // insert gives true only for a name not yet in the set, so a missing command is reported
        // once until Release.
        if (mReported.insert(name).second)
            dvkcore::Report(dvkcore::ELogLevel::Warning, L".\\engine\\dvkgame\\ScriptFunctions", __LINE__,
                            L"No find command %s.", name.c_str());
        return false;
    }
    it->second(argument);
    return true;
}

void CScriptFunctions::Release()
{
    mCommands.clear();
    mReported.clear();
}

} // namespace dvkgame
