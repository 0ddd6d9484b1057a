// Named actions: the command, condition, variant and entry records of an "Actions" element, their
// enumerations and phases (CLogic reads them from XML: Actions.cpp).
#pragma once

#include <plat/wstr.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

// The verb of a command: the tag of its element.
enum class EActionName : uint32_t
{
    Visible = 0,
    Open = 1,
    Add = 2,
    Delete = 3,
    Run = 4, // also "Start" and "Play"
    Cursor = 5,
    Update = 6,
    VisibleMask = 7,
    Stop = 8,
    Close = 9,
    Render2D = 10,
    TopRender = 11,
    SetTextTips = 12,
    Unknown = 0xFF000000
};

// What a command acts on: its "Type" attribute.
enum class EActionType : uint32_t
{
    ObjTri = 0,
    Obj = 1,
    Sadanie_simple = 2,
    Sadanie_complex = 3,
    MiniGame = 4,
    Dialog = 5,
    BeginAction = 6,
    End = 7,
    Run = 8,
    Predmet = 9,
    Pause = 10,
    CameraMove = 11,
    Level = 12,
    Action = 13,
    ActionE = 14,
    Region = 15,
    Beg = 16,
    Path = 17,
    Particle = 18,
    MoveTexture = 19,
    AnimModelLoop = 20,
    Rolik = 21,
    Animation = 22,
    SetType = 23,
    SetPredmet = 24,
    TopText = 25,
    AmbientSound = 26,
    Sound = 27,
    Musik = 28,
    TabBook = 29,
    Unknown = 0xFF000000
};

// A condition: the tag of its element inside "if".
enum class EActionIfName : uint32_t
{
    Visible = 0,
    Open = 1,
    Delete = 2,
    Exist = 3,
    NoVisible = 4,
    NoOpen = 5,
    NoDelete = 6,
    NoExist = 7,
    CountRestKus = 8,
    Cursor = 9,
    Update = 10,
    NoUpdate = 11,
    RefQual = 12,
    RefNoQual = 13,
    Unknown = 0xFF000000
};

// What a condition tests: its "Type" attribute (numbered apart from EActionType from 4 on).
enum class EActionIfType : uint32_t
{
    ObjTri = 0,
    Obj = 1,
    Sadanie_simple = 2,
    Sadanie_complex = 3,
    BeginAction = 4,
    Predmet = 5,
    Unknown = 0xFF000000
};

// How an event, a condition test or a command is carried out.
enum class ELogicPhase : int32_t
{
    Run = 0,    // commands with a time above 0 wait on a delayed list
    Test = 1,   // conditions and variant choice only; nothing runs, no counter changes
    RunNow = 2, // everything at once; sound commands skipped
    Probe = 4   // dry run inside a scene
};

// One command.
struct SAction
{
    EActionName verb = EActionName::Unknown;
    EActionType type = EActionType::Unknown;
    std::wstring par1, par2, par3, par4;
    int32_t par_i1 = 0, par_i2 = 0, par_i3 = 0, par_i4 = 0;
    float par_f1 = 0.0f, par_f2 = 0.0f, par_f3 = 0.0f;
    float time = 0.0f; // seconds of delay, never negative
    std::wstring key_tips;
};

// One condition.
struct SActionIf
{
    EActionIfName name = EActionIfName::Unknown;
    EActionIfType type = EActionIfType::Unknown;
    std::wstring par1, par2, par3, par4;
    int32_t par_i1 = 0;
};

// One "if": applies when all its conditions hold; its Ret is then the event's result (0 = handled).
struct SActionVariant
{
    std::vector<SActionIf> conditions;
    std::vector<SAction> actions;
    int32_t Ret = 0;
};

// One named "Action".
struct SActionEntry
{
    std::wstring Name;
    int32_t Ref = 1; // run counter, at least 1 when loaded
    int32_t Ret = 1; // result when no variant applies (0 = handled)
    std::vector<SActionVariant> variants;
    std::vector<SAction> actions; // default commands
};

// Entries by exact name, in UTF-16 code-unit order.
using ActionTable = std::map<std::wstring, SActionEntry, plat::Utf16LessFn>;

// The positive condition of a negative one (NoVisible gives Visible...), with `negated` telling which it was.
EActionIfName PositiveForm(EActionIfName name, bool& negated);

// The enumeration texts and the loader of an "Actions" element are static members of CLogic (Logic.h).
