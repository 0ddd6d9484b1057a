// Common control behaviour: attributes, event bits, commands, placement through the parent forms.
#include "internal/GuiSpace.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/ScreenQuads.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/ScriptFunctions.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/fs.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <tinyxml.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace dvkgame
{

// Without a core the set comes back empty, and the methods here test each system before using it.
SGuiSystems GuiSystemsOf(const CGameCore* core)
{
    if (!core)
        return {};
    return SGuiSystems{core->GetRender(), core->GetInput(), core->GetTextManager(), core->GetScript()};
}

// If the parent is not a control, mGuiParent is null, and placement and alpha stop at this object
// instead of going further up.
CGUIBaseObject::CGUIBaseObject(CGameCore* core, CBaseObject* parent)
    : CBaseGeometryObject(core, parent), mSystems(GuiSystemsOf(core)),
      mGuiParent(dynamic_cast<CGUIBaseObject*>(parent))
{
}

CGUIBaseObject::CGUIBaseObject(const SGuiSystems& systems, CBaseObject* parent)
    : CBaseGeometryObject(nullptr, parent), mSystems(systems),
      mGuiParent(dynamic_cast<CGUIBaseObject*>(parent))
{
    // There is no core to ask for a renderer on this path, so the base object has to be given it
    // directly.
    SetRenderSystem(systems.render);
}

CGUIBaseObject::~CGUIBaseObject() = default;

// The attributes must be read before LoadModelLooks, which uses mPick. A null element fails
// without changing anything.
int CGUIBaseObject::LoadProperty(TiXmlElement* element)
{
    if (!element)
        return E_FAIL;
    mKind = plat::Utf8ToWide(element->Value() ? element->Value() : "");
    ::ReadAttributeUpper(element, "Name", mName);
    ::ReadAttributeUpper(element, "Command", mCommand);
    ::ReadAttributeUpper(element, "CommandMove", mCommandMove);
    ::ReadAttributeUpper(element, "Model", mModel);
    ::ReadAttributeUpper(element, "Pick", mPick);
    internal::ReadRect(element, "Rect", mRect);
    internal::ReadColor(element, "Color", mColor);
    ::ReadAttributeUpper(element, "Visible", mVisible);
    ::ReadAttributeUpper(element, "Enable", mEnable);
    // NaN would reach the colour byte of every draw; it is refused (1 kept), infinities clamped.
    dvkcore::ReadLimited(element, "Alpha", mAlpha, -std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::max(), 1.0f, L".\\engine\\dvkgame\\GUIBaseObject",
                         __LINE__);
    LoadModelLooks(element);
    return 0;
}

namespace
{
// A data file named by a form: beside the form file first, else as given (the engine's search paths).
std::wstring BesideOrAsGiven(const std::wstring& folder, const std::wstring& file)
{
    // The two parts are joined as they are, so the folder has to end with its separator.
    if (!folder.empty() && plat::fs::Exists(folder + file))
        return folder + file;
    return file;
}
} // namespace

// Models and pick mesh come from files named by the owning form. Without that form or a renderer
// nothing is loaded, and the control is left with its rectangle and colour.
void CGUIBaseObject::LoadModelLooks(TiXmlElement* element)
{
    const CGUIForm* form = OwnerForm(this);
    if (!form || !mSystems.render)
        return;
    const std::wstring folder = GetDataFolder();
    // The order fixes the state numbers used by GetModel and DrawModelLook: 0 Model, 1 ModelSel, 2
    // ModelDown, 3 ModelDis.
    static const char* const kNames[4] = {"Model", "ModelSel", "ModelDown", "ModelDis"};
    if (!form->GetDefaultFileModel().empty())
        for (int i = 0; i < 4; ++i)
        {
            std::wstring name;
            if (!::ReadAttributeUpper(element, kNames[i], name) || name.empty())
                continue;
            auto model = std::make_unique<CStaticObject3D>(nullptr, nullptr);
            model->SetRenderSystem(mSystems.render);
            // Non-zero is success here, while the triangle mesh below reports success as 0. A
            // failed load leaves the slot empty, and DrawModelLook then falls back to state 0.
            if (model->LoadModel(BesideOrAsGiven(folder, form->GetDefaultFileModel()), name, 8, 0))
                mModels[i] = std::move(model);
        }
    if (!mPick.empty() && !form->GetFileTriangle().empty())
    {
        auto pick = std::make_unique<CTriangleObject3D>(nullptr, nullptr);
        pick->SetRenderSystem(mSystems.render);
        if (pick->LoadModel(BesideOrAsGiven(folder, form->GetFileTriangle()), mPick, 8, 0) == 0)
            mPickMesh = std::move(pick);
    }
}

CStaticObject3D* CGUIBaseObject::GetModel(int state) const
{
    return state >= 0 && state < 4 ? mModels[state].get() : nullptr;
}

// A state without its own model shows model 0, and false tells the caller that there was none to
// draw. Matrix and alpha are set on every draw because a parent may have moved or faded since the
// last one.
bool CGUIBaseObject::DrawModelLook(int state) const
{
    CStaticObject3D* model = GetModel(state);
    if (!model)
        model = GetModel(0);
    if (!model)
        return false;
    model->SetWorldMatrix3D(GetPlacementMatrix());
    model->SetAlpha(GetTotalAlpha());
    model->Render();
    return true;
}

dvkmath::Mat4f CGUIBaseObject::GetPlacementMatrix() const
{
    // World x = virtual x - 512, world z = 384 - virtual y: the pivot to the origin, scale, then to the
    // position.
    const dvkmath::Vec3f at = GetPosition2D();
    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    m.m[0][0] = mScale.x;
    m.m[2][2] = mScale.y;
    // Keeps the pivot in place under scaling: with pivot and position at x = 612 and scale 2 the
    // shift is -200 + 100 = -100, so the pivot's world x of 100 becomes 200 - 100 = 100 again.
    m.m[3][0] = -(mPivotX - 512.0f) * mScale.x + (at.x - 512.0f);
    m.m[3][2] = -(384.0f - mPivotY) * mScale.y + (384.0f - at.y);
    m.m[3][1] = mPosition.y; // lifted towards the viewer (AddPosition3D), for the depth order
    // A world matrix the game gave the object (SetWorldMatrix3D) comes after its own placement.
    const dvkmath::Mat4f own = m * mWorld;
    // Row vectors go through the left matrix first: the control's own placement, then its
    // parent's, and so on up to the outermost form.
    return mGuiParent ? own * mGuiParent->GetPlacementMatrix() : own;
}

// The cursor object's position is preferred over the input system's. With neither, the default
// pointer is returned; with a cursor but no input, only the position is filled in.
SGuiPointer CGUIBaseObject::MakePointer(CMouseCursor* cursor) const
{
    SGuiPointer pointer;
    const dvkcore::CInputSystem* input = mSystems.input;
    float px = 0, py = 0;
    if (cursor)
    {
        const auto position = cursor->GetPosition();
        px = position.x;
        py = position.y;
    }
    else if (input)
    {
        int x = 0, y = 0;
        input->GetMousePosition(x, y);
        px = static_cast<float>(x);
        py = static_cast<float>(y);
    }
    else
        return pointer;
    // Both sources give pixels, while controls are laid out in virtual units, so the point is
    // converted before any hit test.
    const auto map = internal::ScreenMapOf(mSystems.render);
    pointer.x = map.ToVirtualX(px);
    pointer.y = map.ToVirtualY(py);
    if (input)
    {
        pointer.pressed = input->IsButton(0, dvkcore::CInputSystem::kPressed);
        pointer.held = input->IsButton(0, dvkcore::CInputSystem::kHeld);
        pointer.released = input->IsButton(0, dvkcore::CInputSystem::kReleased);
        pointer.wheel = input->GetWheel();
    }
    return pointer;
}

int CGUIBaseObject::Update(float dt, CMouseCursor* cursor)
{
    UpdateControl(dt, MakePointer(cursor));
    return 0;
}

// The event bits must be worked out first, as the commands are chosen from them.
void CGUIBaseObject::UpdateControl(float, const SGuiPointer& pointer)
{
    ComputeEvent(pointer);
    RunEventCommands();
}

void CGUIBaseObject::ComputeEvent(const SGuiPointer& pointer)
{
    // The bits describe one update only and are rebuilt each time; just mPressed and mWasOver
    // carry over to the next.
    mEvent = 0;
    // Forgetting the press here means that a control hidden or disabled under a held button does
    // not report a click when it comes back.
    if (!mVisible || !mEnable)
    {
        mPressed = false;
        mWasOver = false;
        return;
    }
    const bool over = HitTest(pointer.x, pointer.y);
    if (over)
    {
        mEvent |= kGuiOver;
        if (!mWasOver)
            mEvent |= kGuiEntered;
    }
    // A press counts only if it begins over the control. It is then kept while the pointer slides
    // off, so kGuiHeld goes on outside too.
    if (over && pointer.pressed)
    {
        mPressed = true;
        mEvent |= kGuiDown;
    }
    if (mPressed && pointer.held)
        mEvent |= kGuiHeld;
    bool clicked = false;
    if (pointer.released)
    {
        if (over)
            mEvent |= kGuiUp;
        // A click needs both ends over the control: press inside and release outside gives none,
        // and a press begun elsewhere but released here gives kGuiUp alone.
        clicked = mPressed && over;
        mPressed = false;
    }
    // Updated only after the kGuiEntered test, which compares with the previous update.
    mWasOver = over;
    if (clicked)
        mEvent |= kGuiClicked;
}

void CGUIBaseObject::RunEventCommands(int argument, const std::wstring& extra, int extraArgument)
{
    // Held in a local because a command may release this control, after which its members can no
    // longer be read.
    CScriptFunctions* script = mSystems.script;
    if (!script)
        return;
    // The names are copied before the first one runs, since a script may change or release their
    // owner. mCommandMove runs on every update with the pointer over the control, not just on
    // entry.
    std::vector<std::pair<std::wstring, int>> commands;
    if ((mEvent & kGuiOver) && !mCommandMove.empty())
        commands.emplace_back(mCommandMove, 0);
    if ((mEvent & kGuiClicked) && !mCommand.empty())
        commands.emplace_back(mCommand, argument);
    if (!extra.empty())
        commands.emplace_back(extra, extraArgument);
    // Once a command has released this control, the rest are not its to run.
    const std::weak_ptr<char> alive = mAlive;
    for (const auto& [name, commandArgument] : commands)
        if (!alive.expired())
            script->Run(name, commandArgument);
}

// The visibility test is made here alone; RenderAlways draws whatever mVisible says.
void CGUIBaseObject::Render()
{
    if (mVisible)
        RenderAlways();
}

void CGUIBaseObject::RenderAlways()
{
    // A colour with zero alpha byte skips the quad; the model is drawn afterwards, on top of any
    // fill.
    if ((mColor >> 24) != 0)
        DrawQuad(mRect, mColor);
    DrawModelLook(0);
}

void CGUIBaseObject::DrawQuad(const dvkmath::Rect2f& rect, uint32_t argb,
                              const dvkcore::CTexture* picture) const
{
    if (!mSystems.render)
        return;
    // Two opposite corners are enough, because the placement made here only scales and shifts; the
    // result stays an upright rectangle.
    float l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    ToScreen(l, t);
    ToScreen(r, b);
    const auto map = internal::ScreenMapOf(mSystems.render);
    // Compared before the conversion, so that a NaN alpha set by the game draws nothing.
    const float share = ((argb >> 24) / 255.0f) * GetTotalAlpha();
    // The comparison is false for NaN and gives 0, and values above 1 are cut to 1. An alpha byte
    // of 128 with a total alpha of 0.5 gives about 0.251, which the next line rounds to 64.
    const float alpha = share > 0.0f ? std::min(share, 1.0f) : 0.0f;
    const uint32_t color = (static_cast<uint32_t>(alpha * 255.0f + 0.5f) << 24) | (argb & 0xFFFFFF);
    std::vector<dvkcore::SScreenVertex> vertices;
    dvkcore::AddScreenQuad(vertices, map.ToPixels(dvkmath::Rect2f(l, t, r, b)), color);
    dvkcore::DrawScreenQuads(*mSystems.render, vertices, picture);
}

// A form answers with its own folder and another control with its owner's. The empty result
// without a form makes BesideOrAsGiven use the file name as given.
std::wstring CGUIBaseObject::GetDataFolder() const
{
    const CGUIForm* form = dynamic_cast<const CGUIForm*>(this);
    if (!form)
        form = OwnerForm(this);
    return form ? form->GetFolder() : std::wstring();
}

int CGUIBaseObject::Release(int)
{
    return 0;
}

// Passes the call on to the models that were loaded; the pick mesh is not included.
int CGUIBaseObject::ReInit()
{
    for (const auto& model : mModels)
        if (model)
            model->ReInit();
    return 1;
}

void CGUIBaseObject::ClearState()
{
    mEvent = 0;
    mPressed = false;
    mWasOver = false;
}

CGUIBaseObject* CGUIBaseObject::GetChild(const wchar_t*)
{
    return nullptr;
}

void CGUIBaseObject::SetFocus(int) {}

// Disabling clears the event bits at once, so a click from the last update cannot still be read
// from a disabled control.
void CGUIBaseObject::SetEnable(int enable)
{
    mEnable = enable != 0;
    if (!mEnable)
        ClearState();
}

// Multiplies up the chain of parents: 0.5 inside a form at 0.5 gives 0.25.
float CGUIBaseObject::GetTotalAlpha() const
{
    return mGuiParent ? mAlpha * mGuiParent->GetTotalAlpha() : mAlpha;
}

// On each chosen axis the pivot and the position get the same value. At scale 1 the shift in
// GetPlacementMatrix is then 0 on that axis, so the control stands at the coordinates it was laid
// out in.
void CGUIBaseObject::KorectOpornPoint2D(const dvkmath::Vec3f& point, int useX, int useY)
{
    if (useX)
        mPivotX = point.x;
    if (useY)
        mPivotY = point.y;
    const dvkmath::Vec3f at = GetPosition2D();
    SetPosition2D(dvkmath::Vec3f(useX ? point.x : at.x, useY ? point.y : at.y, 0), 1);
}

void CGUIBaseObject::ToScreen(float& x, float& y) const
{
    // Through the world plane: virtual (x, y) is world (x - 512, z = 384 - y).
    const dvkmath::Mat4f m = GetPlacementMatrix();
    // Both inputs are read before either is overwritten, since x and y also carry the result. The
    // point is taken at height 0, so the matrix's y row plays no part.
    const float wx = x - 512.0f, wz = 384.0f - y;
    const float px = wx * m.m[0][0] + wz * m.m[2][0] + m.m[3][0];
    const float pz = wx * m.m[0][2] + wz * m.m[2][2] + m.m[3][2];
    x = px + 512.0f;
    y = 384.0f - pz;
}

dvkmath::Rect2f CGUIBaseObject::GetRectScreen() const
{
    // A control with a pick mesh but no width or height takes its extent from the mesh; if the
    // mesh has no points, the rectangle is used after all.
    if (mPickMesh && (mRect.width == 0 || mRect.height == 0))
    {
        // The box of the placed pick mesh, from world x and z back to virtual units.
        mPickMesh->SetWorldMatrix3D(GetPlacementMatrix());
        const auto& points = mPickMesh->GetPlacedTriangles();
        if (!points.empty())
        {
            float minX = points[0].x, maxX = minX, minZ = points[0].z, maxZ = minZ;
            for (const auto& p : points)
            {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
            }
            // World z grows upwards and virtual y downwards, so the largest z is the top: z from
            // 84 to 184 gives top 200 and bottom 300.
            return dvkmath::Rect2f(minX + 512.0f, 384.0f - maxZ, maxX + 512.0f, 384.0f - minZ);
        }
    }
    float l = mRect.left, t = mRect.top, r = mRect.right, b = mRect.bottom;
    ToScreen(l, t);
    ToScreen(r, b);
    // A negative scale swaps the corners, so they are put in order again to keep left below right
    // and top below bottom.
    return dvkmath::Rect2f(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
}

// The same rectangle in back-buffer pixels, whereas GetRectScreen answers in virtual units.
dvkmath::Rect2f CGUIBaseObject::GetRectRender() const
{
    return internal::ScreenMapOf(mSystems.render).ToPixels(GetRectScreen());
}

bool CGUIBaseObject::HitTest(float x, float y) const
{
    // The mesh takes the place of the rectangle even when both exist. It is placed afresh for each
    // test, as the control or a parent may have moved; the height found is not used.
    if (mPickMesh)
    {
        mPickMesh->SetWorldMatrix3D(GetPlacementMatrix());
        float height = 0;
        return mPickMesh->PickOrthoPointY(dvkmath::Vec3f(x - 512.0f, 0.0f, 384.0f - y), height) != 0;
    }
    const auto r = GetRectScreen();
    // Left and top belong to the control, right and bottom do not, so two controls that share an
    // edge are not both hit on it. An empty rectangle is not hit at all.
    return r.width > 0 && r.height > 0 && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace dvkgame
