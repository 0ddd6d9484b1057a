// The cut-scene gallery: reading its rows and slots, unlocking the seen cut-scenes, scrolling, hover,
// and a replay between a fade out and a fade back with the menu's sounds stopped.
#include "Interface/VideoMenu.h"

#include "EngineGlobals.h"
#include "Interface/MainMenu.h"
#include "Profiles/UserInfo.h"
#include "Roliki/Rolik.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/ScriptFunctions.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

// Shows the gallery list and drives one cut-scene replay at a time as a small state machine.
// LoadProperty builds the rows and the screen slots; Open then sets the unlock flags and the
// scroll limits, which stay zero until it runs. Slot k shows row mTopRow + k, and RefreshRows must
// follow each change of mTopRow. A click takes mPlayState from browsing through the fade out and
// the playing to the fade back, with gGalleryRolik naming the cut-scene. Update advances the state
// and Render chooses by it what to draw.
CVideoMenu* gVideoMenu = nullptr;

namespace
{

constexpr const wchar_t* kSource = L".\\Source\\Interface\\VideoMenu";
constexpr const wchar_t* kOk = L"VideoBCOk";
constexpr unsigned long kRowPictureFlags = 3;
constexpr unsigned long kSlotFlags = 11;
constexpr unsigned long kPickFlags = 1;
constexpr float kFadeSpeed = 2.0f; // each fade lasts half a second
constexpr int kRolikFlags = 3;

// The script calls a plain function, so the command reaches the menu through the global pointer
// and does nothing while no menu is set.
void CommandOk(int)
{
    if (gVideoMenu)
        gVideoMenu->Ok();
}

// The text goes through "%s", so a percent sign in it is not read as a format. The caller passes
// its own __LINE__, because here it would name this helper's line.
void LogError(int line, const wchar_t* text)
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kSource, line, L"%s", text);
}

// A translation along the screen's vertical (world z).
dvkmath::Mat4f RaisedBy(float z)
{
    // Matrices here multiply row vectors, so the offset sits in the fourth row; mLocalMatrix *
    // form therefore applies the slot's offset first and the form's placement second.
    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    m.m[3][2] = z;
    return m;
}

} // namespace

CRolik* gGalleryRolik = nullptr;

CVideoMenu::CVideoMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CMenuForm(core, parent)
{
    Setup();
}

CVideoMenu::CVideoMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    Setup();
}

// A virtual call in a destructor reaches this class's version anyway; the qualified name makes
// that plain.
CVideoMenu::~CVideoMenu()
{
    CVideoMenu::Release(0);
}

void CVideoMenu::Setup()
{
    SetCancelCommand(kOk, EEscape::BeforeUpdate);
    if (dvkgame::CScriptFunctions* script = GetSystems().script)
        script->AddCommand(kOk, &CommandOk);
}

// Returns null when the model cannot be loaded, so callers test the pointer and never hold a
// half-loaded picture.
std::unique_ptr<dvkgame::CStaticObject3D> CVideoMenu::LoadPicture(const std::wstring& model,
                                                                  unsigned long flags)
{
    auto picture = std::make_unique<dvkgame::CStaticObject3D>(GetCore());
    if (GetSystems().render)
        picture->SetRenderSystem(GetSystems().render);
    if (picture->LoadModel(GetDefaultFileModel(), model, flags, 0) == 0)
        return nullptr;
    return picture;
}

void CVideoMenu::ReadRows(const TiXmlElement* element)
{
    const TiXmlElement* list = FirstChildElementUpper(element, "Video");
    for (const TiXmlElement* e = IterateChildrenElementUpper(list, "Rolik", nullptr); e;
         e = IterateChildrenElementUpper(list, "Rolik", e))
    {
        // A row needs both pictures and a name; anything missing leaves the element out.
        SVideoRow row;
        // The conditions run left to right and the pictures are loaded inside them, so a missing
        // "model_dis" skips the row after its first picture was loaded; the row then frees it.
        std::wstring model, modelDis, title;
        if (!ReadAttributeUpper(e, "model", model) || !(row.mModel = LoadPicture(model, kRowPictureFlags)) ||
            !ReadAttributeUpper(e, "model_dis", modelDis) ||
            !(row.mModelDis = LoadPicture(modelDis, kRowPictureFlags)))
            continue;
        // The attribute is a key into the form's texts. A row without it stays in the list with an
        // empty title.
        if (ReadAttributeUpper(e, "title", title))
            row.mTitle = GetFormText(title);
        if (!ReadAttributeUpper(e, "name", row.mName))
            continue;
        // The row owns its pictures through unique pointers, so it can only be moved. Rows keep
        // the order of their elements, which is the order on the screen.
        mRows.push_back(std::move(row));
    }
}

// Gives false when a background model, a pick box or a usable slot count is missing, and
// LoadProperty then fails. The slot controls are optional, and a missing one stays null.
bool CVideoMenu::BuildSlots()
{
    mListbox = LoadPicture(L"Listbox", kSlotFlags);
    if (!mListbox)
    {
        LogError(__LINE__, L"Load panel rolik");
        return false;
    }
    mListboxSel = LoadPicture(L"Listbox_sel", kSlotFlags);
    if (!mListboxSel)
    {
        LogError(__LINE__, L"Load panel_sel rolik");
        return false;
    }
    dvkcore::CRenderSystem* render = GetSystems().render;
    const std::wstring& picks = GetFileTriangle();
    dvkmath::AABBox3f area{}, one{};
    if (!render || render->GetAABBox(area, picks.c_str(), L"Listbox_place_T") < 0)
    {
        LogError(__LINE__, L"Get box Listbox_place_T");
        return false;
    }
    if (render->GetAABBox(one, picks.c_str(), L"rolik_01_T") < 0)
    {
        LogError(__LINE__, L"Get box rolik_01_T");
        return false;
    }
    const float listHeight = std::abs(area.max.z - area.min.z);
    const float slotHeight = std::abs(one.max.z - one.min.z);
    // The slots the list's height holds, limited before the conversion: a slot box of almost no height
    // in the pick file would ask for millions of slots.
    constexpr int kMaxSlots = 64;
    // A slot box of no height gives 0 slots instead of a division by zero, and ends in the error
    // below. A list 300 high with slots 70 high gives floor(4.28) = 4.
    const float slots = slotHeight > 0.0f ? std::floor(listHeight / slotHeight) : 0.0f;
    mSlotCount =
        slots <= float(kMaxSlots)
            ? int(slots)
            : dvkcore::LimitCount(slots, 0, kMaxSlots, 0,
                                  {kSource, __LINE__, picks, L"slots of Listbox_place_T by rolik_01_T"});
    if (mSlotCount <= 0)
    {
        mSlotCount = 0;
        LogError(__LINE__, L"Invalid size list box");
        return false;
    }
    // The slots share the list's height, each centred in its share, from the top down.
    const float step = listHeight / float(mSlotCount);
    // Starts half a share below the top edge. With a height of 300, 4 slots and the top at 150,
    // the step is 75 and the centres are 112.5, 37.5, -37.5 and -112.5.
    float z = std::max(area.max.z, area.min.z) - step / 2.0f;
    mSlider = dynamic_cast<dvkgame::CGUISlider*>(GetChild(L"Slayder"));
    mSlots.resize(size_t(mSlotCount));
    for (int n = 1; n <= mSlotCount; ++n, z -= step)
    {
        SVideoSlot& slot = mSlots[size_t(n - 1)];
        slot.mLocalMatrix = RaisedBy(z);
        // Control names count from 1 while the vector counts from 0. The controls are hidden
        // because RenderSlot draws them itself, in its own order among the pictures.
        slot.mTitleLabel = GetChild((L"TitleRolik_" + std::to_wstring(n)).c_str());
        slot.mPlayButton = GetChild((L"B_Play_" + std::to_wstring(n)).c_str());
        for (dvkgame::CGUIBaseObject* control : {slot.mTitleLabel, slot.mPlayButton})
            if (control)
                control->SetVisible(0);
    }
    // The slots were made after the form was placed, so their world matrices must be worked out
    // here once.
    UpdateTempMatrix();
    return true;
}

int CVideoMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CMenuForm::LoadProperty(element);
    if (result < 0)
        return result;
    ReadRows(element);
    if (!BuildSlots())
        return E_FAIL;
    // The fade layer and the row pick are optional: a failure is logged and the pointer reset.
    // Without the layer the fades still take their time unseen; without the pick no slot is
    // highlighted.
    mFadeModel = std::make_unique<dvkgame::CStaticObject3D>(GetCore());
    if (GetSystems().render)
        mFadeModel->SetRenderSystem(GetSystems().render);
    if (mFadeModel->LoadModel(L"game_panel.dvkm", L"Alpha_ekran", kSlotFlags, 0) == 0)
    {
        LogError(__LINE__, L"Load video menu Alpha_ekran");
        mFadeModel.reset();
    }
    mRowPick = std::make_unique<dvkgame::CTriangleObject3D>(GetCore());
    if (GetSystems().render)
        mRowPick->SetRenderSystem(GetSystems().render);
    if (mRowPick->LoadModel(GetFileTriangle(), L"rolik_01_T", kPickFlags, 0) < 0)
    {
        LogError(__LINE__, L"Load video menu rolik_01_T");
        mRowPick.reset();
    }
    return result;
}

int CVideoMenu::Release(int flags)
{
    mRows.clear();
    // The registry owns the cut-scene; only the choice is forgotten.
    gGalleryRolik = nullptr;
    mListbox.reset();
    mListboxSel.reset();
    mFadeModel.reset();
    mRowPick.reset();
    mSlots.clear();
    mSlotCount = 0;
    mSlider = nullptr;
    // The loops over slots run to mVisibleRows, so it must drop to zero together with the cleared
    // vectors.
    mVisibleRows = mTopRow = mScrollRange = 0;
    return CMenuForm::Release(flags);
}

void CVideoMenu::UpdateTempMatrix()
{
    CMenuForm::UpdateTempMatrix();
    // The slot controls are placed under the form already, so they take the slot's own offset; the
    // slot's models and pick are drawn with the offset under the form's placement.
    const dvkmath::Mat4f form = GetPlacementMatrix();
    for (SVideoSlot& slot : mSlots)
    {
        slot.mWorldMatrix = slot.mLocalMatrix * form;
        for (dvkgame::CGUIBaseObject* control : {slot.mTitleLabel, slot.mPlayButton})
            if (control)
                control->SetWorldMatrix3D(slot.mLocalMatrix);
    }
}

// The fade layer is left out, since its alpha belongs to SetFade and not to the form's opening and
// closing.
void CVideoMenu::SetAlpha(float alpha)
{
    CMenuForm::SetAlpha(alpha);
    for (dvkgame::CStaticObject3D* model : {mListbox.get(), mListboxSel.get()})
        if (model)
            model->SetAlpha(alpha);
    for (SVideoRow& row : mRows)
        for (dvkgame::CStaticObject3D* model : {row.mModel.get(), row.mModelDis.get()})
            if (model)
                model->SetAlpha(alpha);
}

// The index mTopRow + k stays inside mRows as long as mTopRow is at most mScrollRange. With 10
// rows and 4 slots the range is 6, and the last slot shows row 6 + 3 = 9.
int CVideoMenu::RefreshRows()
{
    for (int k = 0; k < mVisibleRows; ++k)
    {
        const SVideoSlot& slot = mSlots[size_t(k)];
        const SVideoRow& row = mRows[size_t(mTopRow + k)];
        if (auto* label = dynamic_cast<dvkgame::CGUILabel*>(slot.mTitleLabel))
            label->SetText(row.mTitle);
        if (slot.mPlayButton)
            slot.mPlayButton->SetEnable(row.mUnlocked);
    }
    return mTopRow;
}

void CVideoMenu::Open()
{
    SetPosition2D(dvkmath::Vec3f(616.0f, 450.0f, 0.0f), 1);
    StartOpen(1, false);
    // The flags are rebuilt from the current profile at each opening, so nothing unlocked for
    // another profile remains. Seen names without a row here are ignored.
    for (SVideoRow& row : mRows)
        row.mUnlocked = 0;
    for (const std::wstring& seen : gCurrentUser.mSeenRoliki)
    {
        const auto row =
            std::find_if(mRows.begin(), mRows.end(), [&seen](const SVideoRow& r) { return r.mName == seen; });
        if (row != mRows.end())
            row->mUnlocked = 1;
    }
    mTopRow = 0;
    mVisibleRows = std::min(mSlotCount, int(mRows.size()));
    mScrollRange = int(mRows.size()) - mVisibleRows;
    if (mSlider)
    {
        // One slider step is one row: with a range of 6 the step is 1/6. When every row fits, the
        // range is 0 and the step is set to 0 rather than dividing by it.
        mSlider->SetStep(mScrollRange > 0 ? 1.0f / float(mScrollRange) : 0.0f);
        mSlider->SetPosition(0.0f);
    }
    RefreshRows();
    mFade = 0.0f;
    mPlayState = kBrowsing;
    gGalleryRolik = nullptr;
    for (SVideoSlot& slot : mSlots)
        slot.mHover = 0;
}

void CVideoMenu::Ok()
{
    CloseRequesting(EGameState::MainMenu);
}

void CVideoMenu::ShowPlayButtons(int visible)
{
    for (int k = 0; k < mVisibleRows; ++k)
        if (dvkgame::CGUIBaseObject* button = mSlots[size_t(k)].mPlayButton)
            button->SetVisible(visible);
}

int CVideoMenu::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    // While the form opens or closes only the animation runs, so no hover, click or scroll is
    // handled.
    if (mAnimState != 0)
    {
        UpdateOpenClose(dt);
        return 0;
    }
    switch (mPlayState)
    {
    case kBrowsing:
        // The buttons take part in the form's update only; the gallery draws them at their slots.
        ShowPlayButtons(1);
        return CMenuForm::Update(dt, cursor);
    case kFadingOut:
        StepFadeOut(dt);
        break;
    case kPlaying:
        StepPlaying(dt, cursor);
        break;
    default:
        StepFadeBack(dt);
        break;
    }
    return 0;
}

void CVideoMenu::UpdateOpened(float, dvkgame::CMouseCursor* cursor)
{
    const dvkgame::SGuiPointer pointer = MakePointer(cursor);
    // Moves the pointer from screen pixels, y down, to world units around the centre, z up: a
    // pointer at 612, 284 becomes x = 100, z = 100.
    const dvkmath::Vec3f point{pointer.x - 512.0f, 0.0f, 384.0f - pointer.y};
    for (int k = 0; k < mVisibleRows; ++k)
    {
        SVideoSlot& slot = mSlots[size_t(k)];
        slot.mHover = 0;
        if (mRowPick)
        {
            // One pick model serves all slots, so it is moved to each slot before its test.
            mRowPick->SetWorldMatrix3D(slot.mWorldMatrix);
            float height = 0.0f;
            slot.mHover = mRowPick->PickOrthoPointY(point, height) ? 1 : 0;
        }
        if (!slot.mPlayButton)
            continue;
        // The state test lets only one click through: Play leaves kBrowsing at once, and a second
        // button clicked in the same update is ignored. Play does not check mUnlocked; RefreshRows
        // guards that by disabling the button.
        if ((slot.mPlayButton->GetEvent() & dvkgame::kGuiClicked) != 0 && mPlayState == kBrowsing)
            Play(mRows[size_t(mTopRow + k)]);
        // Hidden again after its event is read, so that the form does not draw the button; Update
        // shows it before the next form update.
        slot.mPlayButton->SetVisible(0);
    }
    if (mSlider)
    {
        // The position is a fraction of the scroll range: 0.5 of 6 gives top row 3. The rows are
        // refilled only when the top row changes.
        const int top = int(mSlider->GetPosition() * float(mScrollRange));
        if (top != mTopRow)
        {
            mTopRow = std::clamp(top, 0, mScrollRange);
            RefreshRows();
        }
    }
}

// A name unknown to the registry leaves the gallery browsing, with its sounds untouched.
void CVideoMenu::Play(const SVideoRow& row)
{
    CRolik* rolik = mStory->FindRolik(row.mName);
    if (!rolik)
        return;
    gGalleryRolik = rolik;
    SetFade(0.0f);
    mPlayState = kFadingOut;
    StopMenuSounds(gSoundSystem);
}

void CVideoMenu::StepFadeOut(float dt)
{
    mFade += kFadeSpeed * dt;
    if (mFade < 1.0f)
    {
        SetFade(mFade);
        return;
    }
    // The layer is fully opaque before loading begins, and the state is set to kPlaying first so
    // that DropRolik can replace it on failure.
    SetFade(1.0f);
    mPlayState = kPlaying;
    CRolik* rolik = gGalleryRolik;
    if (!rolik)
    {
        mPlayState = kFadingBack;
        return;
    }
    // Stays false if either the reading or the start fails. The comma operator runs Load before
    // Start, and Start's result alone decides that branch.
    bool started = false;
    // Read on the first play; the shots' device resources are loaded on every play.
    if (!rolik->IsLoaded() && rolik->LoadFromOwnXML(kRolikFlags) < 0)
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"Load rolik %s",
                        rolik->GetName().c_str());
    else if (rolik->Load(kRolikFlags), rolik->Start() < 0)
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"Start rolik %s",
                        rolik->GetName().c_str());
    else
        started = true;
    if (!started)
        DropRolik();
}

void CVideoMenu::StepPlaying(float dt, dvkgame::CMouseCursor* cursor)
{
    CRolik* rolik = gGalleryRolik;
    if (!rolik)
    {
        mPlayState = kFadingBack;
        SetFade(1.0f);
        return;
    }
    rolik->Update(dt, cursor);
    if (rolik->IsFinished())
        DropRolik();
}

void CVideoMenu::DropRolik()
{
    // Unloads with the same flags the cut-scene was loaded with, and before the pointer is
    // forgotten.
    if (gGalleryRolik)
        gGalleryRolik->UnLoad(kRolikFlags);
    gGalleryRolik = nullptr;
    SetFade(1.0f);
    mPlayState = kFadingBack;
    // The loops come back whether the cut-scene played or failed: the list is shown with its sounds.
    PlayMenuSounds();
}

void CVideoMenu::StepFadeBack(float dt)
{
    // Runs down from the 1.0 that DropRolik set; at zero the list takes input again.
    mFade -= kFadeSpeed * dt;
    if (mFade <= 0.0f)
    {
        mFade = 0.0f;
        mPlayState = kBrowsing;
    }
    SetFade(mFade);
}

void CVideoMenu::SetFade(float fade)
{
    mFade = fade;
    if (mFadeModel)
        mFadeModel->SetAlpha(fade);
}

void CVideoMenu::RenderSlot(const SVideoSlot& slot, const SVideoRow& row)
{
    const float alpha = GetTotalAlpha();
    const auto draw = [&slot, alpha](dvkgame::CStaticObject3D* model)
    {
        if (!model)
            return;
        // The two backgrounds are shared by all slots, so matrix and alpha are set right before
        // each draw.
        model->SetWorldMatrix3D(slot.mWorldMatrix);
        model->SetAlpha(alpha);
        model->Render();
    };
    draw(slot.mHover ? mListboxSel.get() : mListbox.get());
    if (slot.mPlayButton)
        slot.mPlayButton->RenderAlways();
    if (slot.mTitleLabel)
        slot.mTitleLabel->RenderAlways();
    draw(row.mUnlocked ? row.mModel.get() : row.mModelDis.get());
}

void CVideoMenu::Render()
{
    // The cut-scene replaces the whole gallery, so neither the form nor the list is drawn beneath
    // it.
    if (mPlayState == kPlaying)
    {
        if (gGalleryRolik)
            gGalleryRolik->Render();
        return;
    }
    CMenuForm::Render();
    for (int k = 0; k < mVisibleRows; ++k)
        RenderSlot(mSlots[size_t(k)], mRows[size_t(mTopRow + k)]);
    // Drawn last to cover the form and the slots, with the identity matrix so that the form's
    // placement does not shift it.
    if (mFadeModel && (mPlayState == kFadingOut || mPlayState == kFadingBack))
    {
        mFadeModel->SetWorldMatrix3D(dvkmath::Mat4f::Identity());
        mFadeModel->Render();
    }
}
