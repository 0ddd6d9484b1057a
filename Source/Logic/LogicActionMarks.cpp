// The lasting marks that commands leave in the current profile: the diary tabs they open and the
// cut-scenes they run, applied or withdrawn for one command, one action table or a whole episode.
#include "Logic/Logic.h"
#include "Profiles/UserInfo.h"

namespace
{

// Turns commands into lasting marks in gCurrentUser, or takes them back. MarkEpisodActions walks
// an episode's tables, MarkActionEntries walks the commands in each, and every command ends in the
// apply or the revert method. Both of these use the same two tests, so an undo touches the same
// kinds of command as an apply; other commands leave no mark.
bool OpensDiaryTab(const SAction& action)
{
    return action.verb == EActionName::Open && action.type == EActionType::TabBook;
}

bool RunsCutScene(const SAction& action)
{
    return action.verb == EActionName::Run && action.type == EActionType::Rolik;
}

} // namespace

void CLogic::ApplyActionToProfile(const SAction& action)
{
    if (OpensDiaryTab(action))
        gCurrentUser.AddBookTab(action.par1.c_str());
    else if (RunsCutScene(action))
        gCurrentUser.AddSeenRolik(action.par1.c_str());
}

void CLogic::RevertActionFromProfile(const SAction& action)
{
    if (OpensDiaryTab(action))
        gCurrentUser.RemoveBookTab(action.par1.c_str());
    else if (RunsCutScene(action))
        gCurrentUser.RemoveSeenRolik(action.par1.c_str());
}

void CLogic::MarkActionEntries(const ActionTable& table, int undo)
{
    const auto mark = [&](const SAction& action)
    {
        if (undo)
            RevertActionFromProfile(action);
        else
            ApplyActionToProfile(action);
    };
    for (const auto& [name, entry] : table)
    {
        for (const SAction& action : entry.actions)
            mark(action);
        // Conditions are not tested here: the commands of every variant are marked, whether or not
        // it would have been chosen in play.
        for (const SActionVariant& variant : entry.variants)
            for (const SAction& action : variant.actions)
                mark(action);
    }
}

void CLogic::MarkEpisodActions(const SEpisodInfo& episode, int undo)
{
    // Covers three levels: the episode's own actions, those of each back, and those of each region
    // within a back.
    const SEpisodActions& actions = episode.State.mActions;
    MarkActionEntries(actions.mActions, undo);
    for (const auto& [backName, back] : actions.mBacks)
    {
        MarkActionEntries(back.mActions, undo);
        for (const auto& [regionName, table] : back.mRegions)
            MarkActionEntries(table, undo);
    }
}
