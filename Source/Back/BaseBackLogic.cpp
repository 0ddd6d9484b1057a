// The scene's logic runner: an event's entry in the episode's tables, its variants and conditions, the
// reference counter, and the code hook of the level or region class.
#include "Back/BaseBack.h"
#include "Common/StoryServices.h"
#include "Interface/GamePanel.h"
#include "Profiles/UserInfo.h"

#include <plat/wstr.h>

// Runs a scene's named events, answering 1 to accept and 0 to refuse. RunLogic looks up the
// event's entry, takes the first variant whose conditions all hold, and otherwise falls back on
// the entry's own commands and the OnLogicEvent hook. The lookup here finds nothing and the hook
// here answers 1, so an event is accepted unless a derived class supplies more. The phase limits
// the effects: Test executes no commands, Probe passes them on but skips the hook, and Run and
// RunNow also count down the entry's Ref.
bool CBaseBack::FindLogicEntry(const std::wstring& /*event*/, SActionEntry*& /*out*/)
{
    return false;
}

// Only tells whether the event has an entry; no condition is tested and no command is run.
bool CBaseBack::HasLogicEntry(const std::wstring& event)
{
    SActionEntry* entry = nullptr;
    return FindLogicEntry(event, entry);
}

int CBaseBack::OnLogicEvent(const std::wstring& /*event*/, ELogicPhase /*phase*/)
{
    return 1;
}

int CBaseBack::RunLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    return RunLogic(event, phase);
}

// Passes the request up through the parents. With no parent left the answer is 0, which a caller
// cannot tell from a refusal.
int CBaseBack::RunRegionEvent(const std::wstring& scene, const std::wstring& event, ELogicPhase phase)
{
    return mParent ? mParent->RunRegionEvent(scene, event, phase) : 0;
}

int CBaseBack::RunRegionLogic(const std::wstring& scene, const std::wstring& event, ELogicPhase phase)
{
    return mParent ? mParent->RunRegionLogic(scene, event, phase) : 0;
}

int CBaseBack::RunLogic(const std::wstring& event, ELogicPhase phase)
{
    SActionEntry* entry = nullptr;
    // Without an entry the hook alone decides, except in a Probe, which answers 1 without calling
    // it.
    if (!FindLogicEntry(event, entry) || !entry)
        return phase == ELogicPhase::Probe ? 1 : OnLogicEvent(event, phase);

    // Marks that no variant has matched yet; a matching variant overwrites it with its own Ret. A
    // variant whose Ret is itself -1 runs its actions and then still falls through to the
    // defaults.
    int ret = -1;
    // While the counter is above 1 the event is refused, whatever Ret a variant gives. With Ref at
    // 3, two runs answer 0 and count it down to 2 and then 1, and the third takes the normal path
    // below.
    if (entry->Ref > 1)
    {
        for (SActionVariant& variant : entry->variants)
            if (RunRefVariant(variant, *entry, ret, phase))
                break;
        // A hint search (Test) and a dry run (Probe) change no state.
        if (phase == ELogicPhase::Run || phase == ELogicPhase::RunNow)
            --entry->Ref;
        return 0;
    }

    for (SActionVariant& variant : entry->variants)
        if (RunVariant(variant, *entry, ret, phase))
            break;
    if (ret == 0)
        return 0;
    if (ret != -1)
        return 1;

    if (phase != ELogicPhase::Test)
    {
        // Copies: a command may change the tables the entry lives in.
        const std::vector<SAction> defaults = entry->actions;
        const int entryRet = entry->Ret;
        for (const SAction& action : defaults)
            ExecuteCommand(action, phase);
        // The hook comes after the default commands, so it sees their effects, and its 0 overrides
        // the entry's Ret. A Probe goes by Ret alone.
        if (phase != ELogicPhase::Probe && OnLogicEvent(event, phase) == 0)
            return 0;
        return entryRet != 0 ? 1 : 0;
    }
    // Only Test gets here: the default commands are left out, but the hook is still asked.
    if (OnLogicEvent(event, phase) == 0)
        return 0;
    return entry->Ret != 0 ? 1 : 0;
}

namespace
{
// One variant: its conditions by `test`, then its Ret and (outside Test) its actions.
template <class Test>
bool TryVariant(CBaseBack& back, SActionVariant& variant, SActionEntry& entry, int& ret, ELogicPhase phase,
                Test test)
{
    // All conditions must hold, and the first failure leaves `ret` untouched. A variant without
    // conditions matches at once, so those after it are not tried.
    for (const SActionIf& condition : variant.conditions)
        if (!test(condition, entry))
            return false;
    // Read before any action runs, and the actions are copied below, because a command may change
    // the table that holds this variant.
    ret = variant.Ret;
    if (phase == ELogicPhase::Test)
        return true;
    const std::vector<SAction> actions = variant.actions;
    for (const SAction& action : actions)
        back.ExecuteCommand(action, phase);
    return true;
}
} // namespace

bool CBaseBack::RunVariant(SActionVariant& variant, SActionEntry& entry, int& ret, ELogicPhase phase)
{
    return TryVariant(*this, variant, entry, ret, phase,
                      [this](const SActionIf& c, SActionEntry& e) { return TestLogicCondition(c, e); });
}

bool CBaseBack::RunRefVariant(SActionVariant& variant, SActionEntry& entry, int& ret, ELogicPhase phase)
{
    return TryVariant(*this, variant, entry, ret, phase,
                      [this](const SActionIf& c, SActionEntry& e) { return TestRefCondition(c, e); });
}

// Anything but the two counter conditions counts as false, so a variant that also tests
// visibility, for example, cannot match while the counter is above 1.
bool CBaseBack::TestRefCondition(const SActionIf& condition, SActionEntry& entry)
{
    switch (condition.name)
    {
    case EActionIfName::RefQual:
        return entry.Ref == condition.par_i1;
    case EActionIfName::RefNoQual:
        return entry.Ref != condition.par_i1;
    default:
        return false;
    }
}

// PositiveForm reduces a negated name to its plain form and sets `negate`, so one case serves
// both. A name or type not handled here counts as true in either form, so it does not block the
// variant.
bool CBaseBack::TestLogicCondition(const SActionIf& c, SActionEntry& entry)
{
    bool negate = false;
    const EActionIfName name = PositiveForm(c.name, negate);
    const bool episode = mEpisode != nullptr;
    // A value computed for the condition; `fixed` results are true for both forms.
    auto value = [negate](bool v) { return negate ? !v : v; };

    switch (name)
    {
    case EActionIfName::Visible:
        switch (c.type)
        {
        case EActionIfType::ObjTri:
            // The parameters choose the scope: par2 asks the story, par3 alone uses the two-name
            // lookup, and neither means this scene's own object. Without an episode a story query
            // counts as false, so its negated form is true.
            if (!c.par2.empty())
                return value(episode && Story().IsObjectPickable(c.par2, c.par3, c.par1));
            if (!c.par3.empty())
                return value(IsObjectPickable(c.par3, c.par1));
            return value(IsObjectPickable(c.par1));
        case EActionIfType::Obj:
            if (!c.par2.empty())
                return value(episode && Story().IsObjectVisible(c.par2, c.par3, c.par1));
            if (!c.par3.empty())
                return value(IsObjectVisible(c.par3, c.par1));
            return value(IsObjectVisible(c.par1));
        case EActionIfType::Sadanie_simple:
            return value(episode && Story().IsSimpleTaskVisible(c.par1, c.par2));
        case EActionIfType::Sadanie_complex:
            return value(episode && Story().IsComplexTaskVisible(c.par1, c.par2));
        default:
            return true;
        }
    case EActionIfName::Open:
        switch (c.type)
        {
        case EActionIfType::Sadanie_simple:
            return value(episode && Story().IsSimpleTaskOpen(c.par1, c.par2));
        case EActionIfType::Sadanie_complex:
            return value(episode && Story().IsComplexTaskOpen(c.par1, c.par2));
        default:
            return true;
        }
    case EActionIfName::Delete:
        switch (c.type)
        {
        case EActionIfType::Sadanie_simple:
            return value(episode && Story().IsSimpleTaskDeleted(c.par1, c.par2));
        case EActionIfType::Sadanie_complex:
            return value(episode && Story().IsComplexTaskDeleted(c.par1, c.par2));
        default:
            return true;
        }
    case EActionIfName::Exist:
        if (c.type != EActionIfType::Predmet)
            return true;
        return value(gCurrentUser.HasItem(c.par1.c_str()) != 0);
    case EActionIfName::CountRestKus:
        if (c.type != EActionIfType::Sadanie_complex)
            return true;
        // Not passed through `value`, so negation has no effect here; without an episode the
        // condition is false.
        return episode && Story().CountRestKus(c.par1, c.par2, c.par_i1);
    case EActionIfName::Cursor:
        // With no game panel the condition holds. An empty par1, like the word "Empty", asks for a
        // cursor that carries nothing.
        if (c.type != EActionIfType::Predmet || !gGamePanel)
            return true;
        if (c.par1.empty() || plat::IEqualsAscii(c.par1, L"Empty"))
            return gGamePanel->IsCursorEmpty();
        return gGamePanel->IsCursorItem(c.par1);
    case EActionIfName::Update:
        if (c.type != EActionIfType::Obj)
            return true;
        if (!c.par2.empty())
            return value(episode && Story().IsObjectUpdated(c.par2, c.par3, c.par1));
        if (!c.par3.empty())
            return value(IsObjectUpdated(c.par3, c.par1));
        return value(IsObjectUpdated(c.par1));
    case EActionIfName::RefQual:
        // RunLogic gets here only with the counter at 1 or below, so a comparison with 1 holds,
        // for example, once a countdown has ended.
        return entry.Ref == c.par_i1;
    case EActionIfName::RefNoQual:
        return entry.Ref != c.par_i1;
    default:
        return true;
    }
}
