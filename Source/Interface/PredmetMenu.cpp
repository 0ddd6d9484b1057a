// The item-found window: opening and closing animation, the OK button, and drawing the item in its frame.
#include "Interface/PredmetMenu.h"

#include "Common/StoryServices.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/StaticObject3D.h>

#include <cmath>
#include <string>

namespace
{

// Shows one item in a window driven by mAnimState. SetPredmet looks the item up in the story's
// push table, prepares its mesh and texts and starts the opening; Update then advances the
// animation through UpdateOpenClose, or handles the OK button once the window is open. Each
// animation step goes through SetLook, which spreads one alpha and one size over the form, the
// shadow, the meshes and mMatrix. Render reads the same state and matrix to decide what to draw
// and where. LoadProperty must have run first, since it supplies the controls, the place and the
// models.
constexpr const wchar_t* kSource = L".\\Source\\Interface\\PredmetMenu";
constexpr float kHalfPi = 3.1415927f / 2.0f;
constexpr int kClicked = 0x10;

void LogError(int line, const wchar_t* text)
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kSource, line, L"%s", text);
}

// The control may be a label or a button, so the type is tested at run time; a null or other
// control is ignored.
void SetText(dvkgame::CGUIBaseObject* control, const std::wstring& text)
{
    if (auto* label = dynamic_cast<dvkgame::CGUILabel*>(control))
        label->SetText(text);
    else if (auto* button = dynamic_cast<dvkgame::CGUIButton*>(control))
        button->SetText(text);
}

} // namespace

CPredmetMenu::CPredmetMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CGUIForm(core, parent) {}

CPredmetMenu::CPredmetMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CGUIForm(systems, parent)
{
}

CPredmetMenu::~CPredmetMenu()
{
    CPredmetMenu::Release(0);
}

int CPredmetMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CGUIForm::LoadProperty(element);
    if (result < 0)
        return result;
    KorectOpornPoint2D({512.0f, 384.0f, 0.0f}, 1, 1);
    mText = GetChild(L"Text");
    mOkButton = GetChild(L"BOk");
    mItemLabel = GetChild(L"L_Item");
    mAnimState = 0;
    mPredmetName.clear();
    dvkcore::CRenderSystem* render = GetSystems().render;
    dvkmath::Mat4f place;
    // The comma operator logs first and then yields E_FAIL as the returned value.
    if (!render || render->GetMatrixTransform(place, L"Object_found_window.dvkt", L"Object_place_T") < 0)
        return LogError(__LINE__, L"Load transform for panel object"), E_FAIL;
    // The fourth row of the matrix holds the translation, the only part of the transform kept.
    mPlace = {place.m[3][0], place.m[3][1], place.m[3][2]};
    mShadow = std::make_unique<dvkgame::CStaticObject3D>(GetCore());
    mShadow->SetRenderSystem(render);
    // A missing shadow model is only logged, while the frame and gear below are required and end
    // the load.
    if (mShadow->LoadModel(L"Object_found_window.DVKM", L"window_shadow", 11, 0) == 0)
        LogError(__LINE__, L"Load model ten for predmet menu");
    if (render->LoadMesh(L"game_panel.dvkm", mFrameMesh, L"Rect_red", 3, 2) < 0)
        return LogError(__LINE__, L"Load mesh for green panel"), E_FAIL;
    dvkgame::CModelAnimationManager* animations = GetCore() ? GetCore()->GetAnimModelManager() : nullptr;
    if (!animations || animations->LoadAnimations(L"Data\\Animation\\a_panel_shesternya.xml") == 0)
        return LogError(__LINE__, L"GamePanel. Load animation panel_shesternya."), E_FAIL;
    mGear = std::make_unique<dvkgame::CModelAnimation3D>(GetCore());
    if (mGear->LoadAnimation(L"Panel_Shesternya", 3, 2) != 1)
        return LogError(__LINE__, L"GamePanel. Get animation panel shesternya."), E_FAIL;
    mGear->PlayLoop(L"Panel_Shesternya", true, false, 0.0f, nullptr, nullptr);
    mGear->SetRender2D(1);
    return result;
}

int CPredmetMenu::Release(int flags)
{
    mShadow.reset();
    mGear.reset();
    mFrameMesh.Release();
    mItemMesh.Release();
    mText = mOkButton = mItemLabel = nullptr;
    return CGUIForm::Release(flags);
}

bool CPredmetMenu::SetPredmet(const std::wstring& name, int replace)
{
    mShowGear = replace;
    SetText(mItemLabel, L"");
    if (mItemLabel)
        mItemLabel->SetVisible(0);
    const PredmetTable* pushes = mStory->IsPresent() ? &mStory->GetPushPredmets() : nullptr;
    // The default iterator is a placeholder; the test of pushes comes first, so it is never
    // compared.
    const auto info = pushes ? pushes->find(name) : PredmetTable::const_iterator();
    if (!pushes || info == pushes->end())
        return LogError(__LINE__, L"SetPredmet. No find logic push predmet."), false;
    // A count is shown only for more than one piece: 3 shows "3", while 1 leaves the label hidden
    // and empty.
    if (info->second.Count > 1 && mItemLabel)
    {
        SetText(mItemLabel, std::to_wstring(info->second.Count));
        mItemLabel->SetVisible(1);
    }
    mItemMesh.Release();
    mItemMesh = info->second.model.Clone(2);
    mItemMesh.SetAllSmooth(0);
    mPredmetName = name;
    SetText(mText, info->second.TextPanel);
    ClearState();
    mAnimState = 1;
    mPhase = 0.0f;
    // The same look as the first opening step at phase 0, so the window doesn't flash at full size
    // before the first Update.
    SetLook(0.0f, 0.5f, true);
    if (mShadow)
        mShadow->SetPositionZ3D(100.0f);
    return true;
}

// Applies one animation step. With itemShown false the item, frame and gear keep their alpha,
// which is enough for closing because Render skips them then.
void CPredmetMenu::SetLook(float alpha, float size, bool itemShown)
{
    if (mShadow)
        mShadow->SetAlpha(alpha);
    if (itemShown)
    {
        mItemMesh.SetAlphaAll(alpha);
        mFrameMesh.SetAlphaAll(alpha);
        if (mGear)
            mGear->SetAlpha(alpha);
    }
    SetAlpha(alpha);
    mMatrix = dvkmath::Mat4f::Identity();
    mMatrix.m[0][0] = mMatrix.m[2][2] = size;
    mMatrix.m[3][0] = size * mPlace.x;
    mMatrix.m[3][1] = mPlace.y;
    // The depth scales as a whole: size 0.5 and a place z of 10 give 50 + 5 = 55, and full size
    // gives 110.
    mMatrix.m[3][2] = size * 100.0f + size * mPlace.z;
    SetScale(size, size, 1.0f);
    SetPositionZ3D(100.0f * size);
}

void CPredmetMenu::UpdateOpenClose(float dt)
{
    if (mAnimState != 1 && mAnimState != -1)
        return;
    // The phase runs from 0 to pi/2 at 7 per second, so either animation takes about 0.22 seconds.
    mPhase += 7.0f * dt;
    float e = 1.0f;
    const bool opening = mAnimState == 1;
    if (mPhase <= kHalfPi)
        e = std::sin(mPhase);
    else
    {
        // On overshoot e stays exactly 1, so the SetLook below lands on the final values: alpha 1
        // and size 1 when opened, alpha 0 and size 0.5 when closed.
        mPhase = kHalfPi;
        mAnimState = opening ? 0 : -2;
        if (opening)
            mItemMesh.SetAllSmooth(1);
    }
    // At e = 0.5 opening gives alpha 0.5 and size 0.75, closing gives alpha 0.75 and size 0.75.
    // The sine makes both fast at first and slow at the end.
    if (opening)
        SetLook(e, e + (1.0f - e) / 2.0f, true);
    else
        SetLook(1.0f - e * e, 1.0f - e / 2.0f, false);
}

int CPredmetMenu::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    // The controls are not updated outside the open state, so OK can't be handled during an
    // animation or restart the closing.
    if (mAnimState != 0)
    {
        UpdateOpenClose(dt);
        return mAnimState == -2 ? -2 : 0;
    }
    CGUIBaseObject::Update(dt, cursor);
    if (mOkButton && (mOkButton->GetEvent() & kClicked))
    {
        // Closing runs its own ramp from phase 0. The -1 is returned only from this branch, so the
        // caller sees it once per closing; later frames give 0 until -2.
        mPhase = 0.0f;
        mAnimState = -1;
        SetScale(1.0f, 1.0f, 1.0f);
        SetAlpha(1.0f);
        mItemMesh.SetAllSmooth(0);
        return -1;
    }
    if (mGear)
        mGear->Update(dt, nullptr);
    return 0;
}

void CPredmetMenu::Render()
{
    if (mAnimState == -2)
        return;
    if (mShadow)
        mShadow->Render();
    CGUIForm::Render();
    // While closing only the shadow and the form fade out; the item, its frame, the gear and the
    // count are no longer drawn here.
    if (mAnimState == -1)
        return;
    dvkcore::CRenderSystem* render = GetSystems().render;
    if (render)
    {
        render->SetTransform3DWorld2D(mMatrix, 1);
        if (!mFrameMesh.IsEmpty())
            render->RenderMesh(mFrameMesh, 0, 1);
        render->SetTransform3DWorld2D(mMatrix, 1);
        if (!mItemMesh.IsEmpty())
            render->RenderMesh(mItemMesh, 0, 1);
    }
    // Only a replace value of exactly 1 shows the gear; it takes the same matrix as the item and
    // so grows with it.
    if (mShowGear == 1 && mGear)
    {
        mGear->SetWorldMatrix3D(mMatrix);
        mGear->Render();
    }
    // Drawn after the meshes, so that the count comes later than the item in the drawing order.
    if (mItemLabel)
        mItemLabel->RenderAlways();
}
