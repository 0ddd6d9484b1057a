// The dialog player: the dialog logic file, the sub-step sequence and the engine's dialog manager.
#include "Personages/DialogPersonag.h"

#include "Personages/PersLeft.h"
#include "Personages/PersRight.h"
#include "Roliki/RolikActions.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/DialogManager.h>
#include <dvkgame/GameCore.h>
#include <plat/wstr.h>

// Plays scripted dialogs by stepping through lists of sub-steps. LoadDialogLogic must come first:
// it reads the dialogs into mDialogs, indexes them by name and creates the portraits and the
// dialog manager. PlayDialog then only selects a dialog and rewinds it. The first Update after
// that starts sub-step 0 through NextSubStep, and later ones run UpdateSubStep until it returns 0
// and the next sub-step begins. mCurrent picks the dialog, while the position inside it lives in
// that dialog's own current field.
CDialogPersonag* gDialogPersonag = nullptr;

namespace
{
const wchar_t* const kSource = L".\\Source\\Personages\\DialogPersonag";
// The order must match kDialogRight 0 and kDialogLeft 1, because a portrait line's code is used
// directly as the index into mPortraits.
const wchar_t* const kSides[CDialogPersonag::kPortraits] = {L"Right", L"Left"};
} // namespace

CDialogPersonag::CDialogPersonag(dvkgame::CGameCore* core) : dvkgame::CBaseObject(core) {}

CDialogPersonag::~CDialogPersonag()
{
    Release(0);
}

int CDialogPersonag::Release(int /*flags*/)
{
    for (auto& portrait : mPortraits)
        portrait.reset();
    mManager.reset();
    mIndex.clear();
    mDialogs.clear();
    mCurrent = -1;
    mOverride.clear();
    mRequested.clear();
    return 0;
}

// Portrait slots and the manager are empty until LoadDialogLogic has run, so each is checked. The
// results of the inner loads are not passed on; the return value is 1 in any case.
int CDialogPersonag::Load(unsigned long flags)
{
    for (auto& portrait : mPortraits)
        if (portrait)
            portrait->Load(flags);
    if (mManager)
        mManager->Load(int(flags));
    return 1;
}

int CDialogPersonag::UnLoad(unsigned long flags)
{
    for (auto& portrait : mPortraits)
        if (portrait)
            portrait->UnLoad(flags);
    if (mManager)
        mManager->UnLoad(int(flags));
    return 1;
}

// Takes ownership; the manager held before is destroyed. Null is accepted, since the other methods
// test mManager before using it.
void CDialogPersonag::SetDialogManager(std::unique_ptr<dvkgame::CDialogManager> manager)
{
    mManager = std::move(manager);
}

int CDialogPersonag::GetLineCode(const std::string& tag) const
{
    static const std::pair<const char*, int> kTags[] = {
        {"Right", kDialogRight}, {"Left", kDialogLeft},   {"SubStep", kDialogSubStep},
        {"Time", kDialogTime},   {"Click", kDialogClick}, {"Dialog", kDialogDialog}};
    for (const auto& [name, code] : kTags)
        if (plat::IEqualsAscii(tag, name))
            return code;
    return -1;
}

// Collects each portrait index once, in order of first use. Unknown tags (-1) and the codes from
// kDialogSubStep up are not portraits and are dropped, so lines Right, Left, Right give {0, 1}.
void CDialogPersonag::AddStepPersonag(std::vector<int>& portraits, int code) const
{
    if (code == -1 || code > 90)
        return;
    for (int p : portraits)
        if (p == code)
            return;
    portraits.push_back(code);
}

// The caller owns the returned object; LoadDialogLogic puts it straight into a unique_ptr. The
// side name must match exactly, and another name gives null.
CBasePersonag* CDialogPersonag::CreatePersonag(const std::wstring& side) const
{
    if (side == L"Right")
        return new CPersRight(mCore);
    if (side == L"Left")
        return new CPersLeft(mCore);
    return nullptr;
}

// Codes below 90 are portrait lines, the rest are told apart by the switch. The line is reset
// first, so nothing from an earlier element survives in it.
bool CDialogPersonag::ReadLine(const TiXmlElement* e, int code, SDialogLine& line) const
{
    line = {};
    line.code = code;
    if (code < 90)
    {
        // A portrait line needs its character.
        if (!ReadAttributeUpper(e, "Name", line.name) || line.name.empty())
            return false;
        // Move and State are optional: SetMove and SetState ignore empty text, so the portrait
        // then keeps the move or state it has.
        ReadAttributeUpper(e, "Move", line.move);
        ReadAttributeUpper(e, "State", line.state);
        return true;
    }
    switch (code)
    {
    case kDialogTime:
        // A wait without a positive Value makes no line.
        return ReadAttributeUpper(e, "Value", line.time) && line.time > 0.0f;
    case kDialogClick:
        return true;
    case kDialogDialog:
        return ReadAttributeUpper(e, "Name", line.name);
    default:
        return false;
    }
}

// Turns one Dialog element into a list of sub-steps. A SubStep element groups its children into
// one sub-step; a line directly under the dialog becomes a sub-step of its own. For example Right,
// SubStep(Left, Dialog), Time gives three sub-steps of 1, 2 and 1 lines.
void CDialogPersonag::ReadDialog(const TiXmlElement* element)
{
    SDialogInfo dialog;
    if (!ReadAttributeUpper(element, "Name", dialog.name))
        return;
    for (const TiXmlElement* e = element->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
    {
        const int code = GetLineCode(e->Value());
        AddStepPersonag(dialog.portraits, code);
        if (code == kDialogSubStep)
        {
            std::vector<SDialogLine> step;
            for (const TiXmlElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
            {
                const int inner = GetLineCode(c->Value());
                AddStepPersonag(dialog.portraits, inner);
                SDialogLine line;
                // Only portrait and text dialog lines may share a sub-step; a Time or Click inside
                // SubStep is dropped. A sub-step therefore has at most one timed wait, which is
                // why the single mTimer is enough.
                if ((inner == kDialogRight || inner == kDialogLeft || inner == kDialogDialog) &&
                    ReadLine(c, inner, line))
                    step.push_back(line);
            }
            // A SubStep with no usable lines is still stored; it is over on the first frame after
            // it starts.
            dialog.steps.push_back(std::move(step));
            continue;
        }
        SDialogLine line;
        // The test for code >= 0 is needed because ReadLine would take -1, an unknown tag, for a
        // portrait line.
        if (code >= 0 && ReadLine(e, code, line))
            dialog.steps.push_back({line});
    }
    // A dialog without sub-steps is not stored, so PlayDialog returns 0 for its name.
    if (dialog.steps.empty())
        return;
    // The index must be taken before push_back, while size() is still the position the dialog is
    // about to get, and before the move empties dialog.name.
    mIndex.emplace(dialog.name, mDialogs.size()); // the first of two names keeps the entry
    mDialogs.push_back(std::move(dialog));
}

int CDialogPersonag::LoadDialogLogic(const std::wstring& file)
{
    // Drops the dialogs, portraits and manager of an earlier load, so loading again does not mix
    // two files. After a failure below, whatever was built so far stays until the next Release.
    Release(0);
    CXmlDocument doc;
    if (!doc.LoadFile(file))
    {
        ROLIK_LOG(Error, kSource, L"DialogPersonag. No load fila xml %s", file.c_str());
        return -1;
    }
    const TiXmlElement* root = FirstChildElementUpper(&doc, "DialogLogic");
    if (root == nullptr)
    {
        ROLIK_LOG(Error, kSource, L"No find teg DialogLogic.");
        return -1;
    }
    for (const TiXmlElement* e = IterateChildrenElementUpper(root, "Dialog", nullptr); e != nullptr;
         e = IterateChildrenElementUpper(root, "Dialog", e))
        ReadDialog(e);
    for (int i = 0; i < kPortraits; ++i)
    {
        mPortraits[size_t(i)].reset(CreatePersonag(kSides[i]));
        if (!mPortraits[size_t(i)] || mPortraits[size_t(i)]->Init() == 0)
        {
            ROLIK_LOG(Error, kSource, L"Init pers %s", kSides[i]);
            return -1;
        }
    }
    mManager = std::make_unique<dvkgame::CDialogManager>(mCore);
    if (mManager->Load(L"Data\\Dialogi\\GDialogs.xml", 3) < 0)
    {
        ROLIK_LOG(Error, kSource, L"No load dialog manager for personages.");
        return -1;
    }
    mCurrent = -1;
    return 0;
}

int CDialogPersonag::ReInit()
{
    if (mManager)
        mManager->ReInit();
    return 1;
}

CBasePersonag* CDialogPersonag::Portrait(int index) const
{
    return index >= 0 && index < kPortraits ? mPortraits[size_t(index)].get() : nullptr;
}

// Null when nothing is selected. The pointer goes into mDialogs, so it is valid only until the
// next Release or load.
const SDialogInfo* CDialogPersonag::GetCurrent() const
{
    return mCurrent >= 0 && size_t(mCurrent) < mDialogs.size() ? &mDialogs[size_t(mCurrent)] : nullptr;
}

// Rebuilds the manager's listener list from scratch, so portraits of the previous dialog do not
// stay on it.
void CDialogPersonag::ListenToPortraits(const SDialogInfo& dialog)
{
    if (!mManager)
        return;
    mManager->ClearListEvent();
    for (int p : dialog.portraits)
        if (CBasePersonag* portrait = Portrait(p))
            mManager->PushListEvent(portrait);
}

// Selects a dialog without starting any line. An exact name is tried before the "s<d>_" form. On
// failure no dialog is current, while mRequested and the portraits stay as they were.
int CDialogPersonag::PlayDialog(const std::wstring& name)
{
    mCurrent = -1;
    auto found = mIndex.find(name);
    if (found != mIndex.end())
    {
        mCurrent = int(found->second);
        mOverride.clear();
    }
    else if (name.size() > 3 && name[0] == L's' && name[2] == L'_' && name[1] >= L'1' && name[1] <= L'8')
    {
        // "s<d>_<dialog>" plays the standard dialog of d with the engine dialog <dialog>.
        auto standard = mIndex.find(std::wstring(L"Standart") + name[1]);
        if (standard == mIndex.end())
            return 0;
        mCurrent = int(standard->second);
        mOverride = name.substr(3);
    }
    else
        return 0;
    for (auto& portrait : mPortraits)
        if (portrait)
            portrait->Reset();
    SDialogInfo& dialog = mDialogs[size_t(mCurrent)];
    // -1 means not started: Update sees it and calls NextSubStep, which raises it to 0. Without
    // this a dialog played before would go on from its old end.
    dialog.current = -1;
    ListenToPortraits(dialog);
    mRequested = name;
    return 1;
}

// Advances and starts every line of the new sub-step. Past the last one the index stays out of
// range, so UpdateSubStep and Render do nothing and Update goes on returning 1 until PlayDialog or
// StopDialog.
int CDialogPersonag::NextSubStep()
{
    if (GetCurrent() == nullptr)
        return 0;
    SDialogInfo& dialog = mDialogs[size_t(mCurrent)];
    if (++dialog.current >= int(dialog.steps.size()))
        return 0;
    for (const SDialogLine& line : dialog.steps[size_t(dialog.current)])
    {
        if (line.code == kDialogTime)
            mTimer = 0.0f;
        else if (line.code == kDialogDialog && mManager)
        {
            ListenToPortraits(dialog);
            // An override from the "s<d>_" form replaces the name in the file for each text dialog
            // line of the standard dialog.
            mManager->StartDialog((mOverride.empty() ? line.name : mOverride).c_str(), nullptr);
        }
        else if (CBasePersonag* portrait = line.code < 90 ? Portrait(line.code) : nullptr)
        {
            // Character and state go before the move, because SetMove places the model at once and
            // ShownModel finds it through those two.
            portrait->SetPersonag(line.name);
            portrait->SetState(line.state);
            portrait->SetMove(line.move);
        }
    }
    return 1;
}

bool CDialogPersonag::Clicked() const
{
    const dvkcore::CInputSystem* input = mCore != nullptr ? mCore->GetInput() : nullptr;
    return input != nullptr && input->IsButton(0, 1);
}

// Advances all lines of the sub-step, and the slowest one decides when it ends. The input is read
// once, so every line sees the same click.
int CDialogPersonag::UpdateSubStep(float dt, dvkgame::CMouseCursor* cursor)
{
    const SDialogInfo* dialog = GetCurrent();
    if (dialog == nullptr || dialog->current < 0 || dialog->current >= int(dialog->steps.size()))
        return 0;
    const bool clicked = Clicked();
    bool running = false;
    for (const SDialogLine& line : dialog->steps[size_t(dialog->current)])
    {
        switch (line.code)
        {
        case kDialogTime:
            mTimer += dt;
            // A click fills the timer up and so ends the wait in this same frame. Without clicks,
            // a Value of 2 with dt 0.5 runs for three calls and ends on the fourth.
            if (clicked)
                mTimer = line.time;
            running = running || line.time > mTimer;
            break;
        case kDialogClick:
            if (clicked)
                return 0;
            break;
        case kDialogDialog:
            if (mManager)
            {
                mManager->Update(dt, cursor);
                running = running || mManager->GetActive() != 0;
            }
            break;
        default:
            // The portrait's Update stands before "|| running" so that it is called even when
            // another line is already running; the other way round its slide would freeze.
            if (CBasePersonag* portrait = Portrait(line.code))
                running = portrait->Update(dt, cursor) != 0 || running;
            break;
        }
    }
    return running ? 1 : 0;
}

int CDialogPersonag::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    const SDialogInfo* dialog = GetCurrent();
    if (dialog == nullptr)
        return 1;
    // The next sub-step starts in the frame the last one ends, but its lines get their first time
    // step in the next frame.
    if (dialog->current == -1 || UpdateSubStep(dt, cursor) == 0)
        if (NextSubStep() == 0)
            return 1;
    // Every portrait the dialog uses gets its idle update, also those without a line in the
    // current sub-step.
    for (int p : dialog->portraits)
        if (CBasePersonag* portrait = Portrait(p))
            portrait->UpdateIdle(dt, cursor);
    return 0;
}

void CDialogPersonag::Render()
{
    const SDialogInfo* dialog = GetCurrent();
    if (dialog == nullptr || dialog->current < 0 || dialog->current >= int(dialog->steps.size()))
        return;
    for (int p : dialog->portraits)
        if (CBasePersonag* portrait = Portrait(p))
            portrait->Render();
    if (!mManager)
        return;
    // The manager is drawn after the portraits, only while the sub-step has a text dialog, and
    // once even if it has several such lines.
    for (const SDialogLine& line : dialog->steps[size_t(dialog->current)])
        if (line.code == kDialogDialog)
        {
            mManager->Render();
            return;
        }
}

// Ends playback at once. mRequested is kept, so GetExtraName still gives the last dialog that was
// started.
void CDialogPersonag::StopDialog()
{
    mCurrent = -1;
    mOverride.clear();
    for (auto& portrait : mPortraits)
        if (portrait)
            portrait->Reset();
    if (mManager)
    {
        mManager->ClearListEvent();
        mManager->Stop();
    }
}
