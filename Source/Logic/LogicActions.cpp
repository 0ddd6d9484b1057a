// Named actions: CLogic's enumeration texts and its loader of an "Actions" element.
// records).
#include "Common/Actions.h"
#include "Logic/Logic.h"
#include "Profiles/SaveForm.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>

#include <array>
#include <utility>

namespace
{

// Turns an "Actions" XML element into a table of named entries. LoadSadanieActions makes one entry
// per "Action" child and ReadEntry fills it, passing commands to ReadCommand and "if" elements to
// ReadVariant, which in turn reads its own commands and conditions. Texts become enumeration
// values through the constant tables and ParseText. A reader that returns false has its element
// left out, while its siblings are still loaded.
const wchar_t* const kLogSource = L".\\Source\\Logic\\Logic";

template <typename E, size_t N>
E ParseText(std::wstring_view text, const std::array<std::pair<const wchar_t*, E>, N>& table, E unknown)
{
    // Whole texts are compared, so "Obj" cannot match the "ObjTri" row and the order of rows
    // matters only if a name is repeated. An empty text matches no row and gives `unknown`.
    for (const auto& [name, value] : table)
        if (plat::IEqualsAscii(text, name))
            return value;
    return unknown;
}

// Several texts may share a value: "Run", "Start" and "Play" all give Run, so a "Play" element of
// type "Rolik" also counts as a seen cut-scene in the profile marks. The size in the type must
// match the rows, here and in the tables below: a larger one would leave null names at the end for
// ParseText to compare.
const std::array<std::pair<const wchar_t*, EActionName>, 15> kActionNames = {{
    {L"Visible", EActionName::Visible},
    {L"Open", EActionName::Open},
    {L"Add", EActionName::Add},
    {L"Delete", EActionName::Delete},
    {L"Run", EActionName::Run},
    {L"Start", EActionName::Run},
    {L"Play", EActionName::Run},
    {L"Cursor", EActionName::Cursor},
    {L"Update", EActionName::Update},
    {L"VisibleMask", EActionName::VisibleMask},
    {L"Stop", EActionName::Stop},
    {L"Close", EActionName::Close},
    {L"Render2D", EActionName::Render2D},
    {L"TopRender", EActionName::TopRender},
    {L"SetTextTips", EActionName::SetTextTips},
}};

const std::array<std::pair<const wchar_t*, EActionType>, 30> kActionTypes = {{
    {L"ObjTri", EActionType::ObjTri},
    {L"Obj", EActionType::Obj},
    {L"Sadanie_simple", EActionType::Sadanie_simple},
    {L"Sadanie_complex", EActionType::Sadanie_complex},
    {L"MiniGame", EActionType::MiniGame},
    {L"Dialog", EActionType::Dialog},
    {L"BeginAction", EActionType::BeginAction},
    {L"End", EActionType::End},
    {L"Run", EActionType::Run},
    {L"Predmet", EActionType::Predmet},
    {L"Pause", EActionType::Pause},
    {L"CameraMove", EActionType::CameraMove},
    {L"Level", EActionType::Level},
    {L"Action", EActionType::Action},
    {L"ActionE", EActionType::ActionE},
    {L"Region", EActionType::Region},
    {L"Beg", EActionType::Beg},
    {L"Path", EActionType::Path},
    {L"Particle", EActionType::Particle},
    {L"MoveTexture", EActionType::MoveTexture},
    {L"AnimModelLoop", EActionType::AnimModelLoop},
    {L"Rolik", EActionType::Rolik},
    {L"Animation", EActionType::Animation},
    {L"SetType", EActionType::SetType},
    {L"SetPredmet", EActionType::SetPredmet},
    {L"TopText", EActionType::TopText},
    {L"AmbientSound", EActionType::AmbientSound},
    {L"Sound", EActionType::Sound},
    {L"Musik", EActionType::Musik},
    {L"TabBook", EActionType::TabBook},
}};

// The "No" forms are values of their own, not a flag on the plain ones, so code that tests
// conditions has to handle each of them.
const std::array<std::pair<const wchar_t*, EActionIfName>, 14> kActionIfNames = {{
    {L"Visible", EActionIfName::Visible},
    {L"Open", EActionIfName::Open},
    {L"Delete", EActionIfName::Delete},
    {L"Exist", EActionIfName::Exist},
    {L"NoVisible", EActionIfName::NoVisible},
    {L"NoOpen", EActionIfName::NoOpen},
    {L"NoDelete", EActionIfName::NoDelete},
    {L"NoExist", EActionIfName::NoExist},
    {L"CountRestKus", EActionIfName::CountRestKus},
    {L"Cursor", EActionIfName::Cursor},
    {L"Update", EActionIfName::Update},
    {L"NoUpdate", EActionIfName::NoUpdate},
    {L"RefQual", EActionIfName::RefQual},
    {L"RefNoQual", EActionIfName::RefNoQual},
}};

// Far shorter than kActionTypes: a type that is valid for a command, such as "Dialog", is Unknown
// for a condition, and ReadCondition then refuses it.
const std::array<std::pair<const wchar_t*, EActionIfType>, 6> kActionIfTypes = {{
    {L"ObjTri", EActionIfType::ObjTri},
    {L"Obj", EActionIfType::Obj},
    {L"Sadanie_simple", EActionIfType::Sadanie_simple},
    {L"Sadanie_complex", EActionIfType::Sadanie_complex},
    {L"BeginAction", EActionIfType::BeginAction},
    {L"Predmet", EActionIfType::Predmet},
}};

// Reads one command element into `action`; false (reported) when it has no valid "Type".
bool ReadCommand(const TiXmlElement* element, EActionName verb, const std::wstring& file, SAction& action)
{
    // Starts from default values, so nothing left in the caller's object can pass for an attribute
    // of this element.
    action = SAction{};
    action.verb = verb;
    const TiXmlAttribute* typeAttribute = FindUpper(element, "Type");
    if (!typeAttribute)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__, L"No find Type action");
        return false;
    }
    const std::wstring typeText = ValueUtf8(typeAttribute);
    action.type = CLogic::ParseActionType(typeText);
    if (action.type == EActionType::Unknown)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__, L"Invalid action type = %s file %s",
                        typeText.c_str(), file.c_str());
        return false;
    }
    // Set before the attributes are read, so that a par_i1 given in the file replaces this default
    // for dialogs.
    if (action.type == EActionType::Dialog)
        action.par_i1 = 1;
    ReadAttributeUpper(element, "par1", action.par1);
    ReadAttributeUpper(element, "par2", action.par2);
    ReadAttributeUpper(element, "par3", action.par3);
    ReadAttributeUpper(element, "par4", action.par4);
    ReadAttributeUpper(element, "par_i1", action.par_i1);
    ReadAttributeUpper(element, "par_i2", action.par_i2);
    ReadAttributeUpper(element, "par_i3", action.par_i3);
    ReadAttributeUpper(element, "par_i4", action.par_i4);
    ReadAttributeUpper(element, "par_f1", action.par_f1);
    ReadAttributeUpper(element, "par_f2", action.par_f2);
    ReadAttributeUpper(element, "par_f3", action.par_f3);
    ReadAttributeUpper(element, "time", action.time);
    ReadAttributeUpper(element, "key_tips", action.key_tips);
    // The test is negated on purpose: every ordered comparison with NaN is false, so `time < 0`
    // would let NaN through. Here both -2.5 and NaN become 0, while 1.5 stays.
    if (!(action.time >= 0.0f)) // negative or not a number
        action.time = 0.0f;
    return true;
}

// Reads one condition element; false (reported) when its "Type" is present but unknown.
bool ReadCondition(const TiXmlElement* element, const std::wstring& file, SActionIf& condition)
{
    condition = SActionIf{};
    condition.name = CLogic::ParseActionIfName(ValueUtf8(element));
    // "Type" is optional for a condition, unlike for a command: without it the condition keeps its
    // default type and is accepted. Only a text that is present but not in the table rejects it.
    if (const TiXmlAttribute* typeAttribute = FindUpper(element, "Type"))
    {
        const std::wstring typeText = ValueUtf8(typeAttribute);
        condition.type = CLogic::ParseActionIfType(typeText);
        if (condition.type == EActionIfType::Unknown)
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                            L"Invalid action if type = %s file %s", typeText.c_str(), file.c_str());
            return false;
        }
    }
    ReadAttributeUpper(element, "par1", condition.par1);
    ReadAttributeUpper(element, "par2", condition.par2);
    ReadAttributeUpper(element, "par3", condition.par3);
    ReadAttributeUpper(element, "par4", condition.par4);
    ReadAttributeUpper(element, "par_i1", condition.par_i1);
    return true;
}

// Reads an "if" element; a variant without conditions is dropped (false).
bool ReadVariant(const TiXmlElement* element, const std::wstring& file, SActionVariant& variant)
{
    variant = SActionVariant{};
    ReadAttributeUpper(element, "Ret", variant.Ret);
    for (const TiXmlElement* child = IterateChildrenElement(element, nullptr); child;
         child = IterateChildrenElement(element, child))
    {
        const std::wstring tag = ValueUtf8(child);
        // The place of an element decides its meaning. Inside "Actions", a "Visible" element is a
        // command; directly under "if", the same element is a condition. Several "Actions"
        // children add to one list in file order.
        if (plat::IEqualsAscii(tag, L"Actions"))
        {
            for (const TiXmlElement* command = IterateChildrenElement(child, nullptr); command;
                 command = IterateChildrenElement(child, command))
            {
                SAction action;
                if (ReadCommand(command, CLogic::ParseActionName(ValueUtf8(command)), file, action))
                    variant.actions.push_back(std::move(action));
            }
            continue;
        }
        // Any tag other than "Actions" arrives here, and a condition that is refused is left out
        // while the rest of the variant is kept.
        SActionIf condition;
        if (ReadCondition(child, file, condition))
            variant.conditions.push_back(std::move(condition));
    }
    // Also false when every condition was refused for its type, so such a variant does not turn
    // into one that has no conditions to meet. A variant with conditions but no commands is kept,
    // since its Ret may still count.
    return !variant.conditions.empty();
}

// Reads an "Action" element's contents into `entry` (name, counters, commands and variants).
void ReadEntry(const TiXmlElement* element, const std::wstring& file, SActionEntry& entry)
{
    ReadAttributeUpper(element, "Ref", entry.Ref);
    // The counter is at least 1: a Ref of 0 or -3 in the file becomes 1, and 4 stays 4.
    if (entry.Ref < 1)
        entry.Ref = 1;
    ReadAttributeUpper(element, "Ret", entry.Ret);
    for (const TiXmlElement* child = IterateChildrenElement(element, nullptr); child;
         child = IterateChildrenElement(element, child))
    {
        const std::wstring tag = ValueUtf8(child);
        // Verbs are tried first and "if" second. The two cannot clash as long as kActionNames has
        // no "if" row; adding one would make every variant be read as a command.
        const EActionName verb = CLogic::ParseActionName(tag);
        if (verb != EActionName::Unknown)
        {
            SAction action;
            if (ReadCommand(child, verb, file, action))
                entry.actions.push_back(std::move(action));
        }
        else if (plat::IEqualsAscii(tag, L"if"))
        {
            SActionVariant variant;
            // A variant without usable conditions is dropped here without a message of its own;
            // the entry keeps its other contents.
            if (ReadVariant(child, file, variant))
                entry.variants.push_back(std::move(variant));
        }
        else
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__, L"Invalid action name");
        }
    }
}

} // namespace

EActionName CLogic::ParseActionName(std::wstring_view tag)
{
    return ParseText(tag, kActionNames, EActionName::Unknown);
}

EActionType CLogic::ParseActionType(std::wstring_view text)
{
    return ParseText(text, kActionTypes, EActionType::Unknown);
}

EActionIfName CLogic::ParseActionIfName(std::wstring_view tag)
{
    return ParseText(tag, kActionIfNames, EActionIfName::Unknown);
}

EActionIfType CLogic::ParseActionIfType(std::wstring_view text)
{
    return ParseText(text, kActionIfTypes, EActionIfType::Unknown);
}

void CLogic::LoadSadanieActions(const TiXmlElement* owner, ActionTable& table, const std::wstring& file)
{
    // Emptied before anything can return, so a null owner or a missing "Actions" element gives an
    // empty table, not the entries of an earlier load.
    table.clear();
    const TiXmlElement* actions = owner ? FirstChildElementUpper(owner, "Actions") : nullptr;
    if (!actions)
        return;
    for (const TiXmlElement* element = IterateChildrenElementUpper(actions, "Action", nullptr); element;
         element = IterateChildrenElementUpper(actions, "Action", element))
    {
        SActionEntry entry;
        // The name is the table's key, so an entry without one cannot be stored and is skipped
        // before its contents are read.
        if (!ReadAttributeUpper(element, "Name", entry.Name))
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                            L"LoadSadanieActions. No find attribute Name for teg Action.");
            continue;
        }
        ReadEntry(element, file, entry);
        // A Ret of 0 is enough to keep an entry that has no commands or variants. An empty entry
        // with Ret 1 is dropped; the same one with Ret 0 goes into the table.
        if (entry.actions.empty() && entry.variants.empty() && entry.Ret != 0)
            continue; // would change nothing
        // A saved game keys the entry's run counter by its name, cut to the field's width: a cut name
        // finds no counter on resume, and a one-shot action would fire again.
        if (IsCutWhenSaved(entry.Name, kSaveNameKeptUnits))
            dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__,
                            L"Action name longer than %d characters, cut in a saved game: %s (%s)",
                            int(kSaveNameKeptUnits), entry.Name.c_str(), file.c_str());
        // Copied first because the entry is moved in the next call; a key that referred to
        // entry.Name would depend on a string being moved away. The full name is used, even when
        // the warning above was given.
        const std::wstring name = entry.Name;
        table.try_emplace(name, std::move(entry)); // the first entry of a name stays
    }
}
