// The base of every GUI control: name, rectangle on the 1024 x 768 virtual screen, visibility, enable
// state, alpha, the per-update event bits and the commands a click or a hover runs.
#pragma once

#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TiXmlElement;

namespace dvkcore
{
class CRenderSystem;
class CInputSystem;
class CTexture;
} // namespace dvkcore

namespace dvkgame
{

class CGameCore;
class CMouseCursor;
class CStaticObject3D;
class CTriangleObject3D;
class CScriptFunctions;
class CTextManager;

// Event bits of GetEvent, for the last update.
constexpr int kGuiOver = 0x1;     // the cursor is over the control
constexpr int kGuiDown = 0x2;     // the left button went down over it this frame
constexpr int kGuiHeld = 0x4;     // held down after going down on it
constexpr int kGuiUp = 0x8;       // the left button was released over it this frame
constexpr int kGuiClicked = 0x10; // went down and was released over it
constexpr int kGuiEntered = 0x20; // the cursor came over it this frame

// The systems a control works with; any of them may be null (a control without input has no events,
// without a renderer draws nothing, without script functions runs no command).
struct SGuiSystems
{
    dvkcore::CRenderSystem* render = nullptr;
    dvkcore::CInputSystem* input = nullptr;
    CTextManager* text = nullptr;
    CScriptFunctions* script = nullptr;
};

// The systems of a game core (all null for a null core).
SGuiSystems GuiSystemsOf(const CGameCore* core);

// The left button and the cursor of one update, in virtual screen units.
struct SGuiPointer
{
    float x = -1e9f, y = -1e9f;
    bool pressed = false;  // went down this frame
    bool held = false;     // is down
    bool released = false; // went up this frame
    int wheel = 0;         // wheel steps of this frame, positive up
};

class CGUIBaseObject : public CBaseGeometryObject
{
  public:
    // From a game core and a parent (null), as the game makes them.
    CGUIBaseObject(CGameCore* core, CBaseObject* parent);
    // From the systems alone (tools and tests without a game core).
    CGUIBaseObject(const SGuiSystems& systems, CBaseObject* parent);
    ~CGUIBaseObject() override;
    CGUIBaseObject(const CGUIBaseObject&) = delete;
    CGUIBaseObject& operator=(const CGUIBaseObject&) = delete;

    // Reads the control's attributes (Name, Rect, Command, CommandMove, Enable, Visible, Color, ...);
    // 0, or E_FAIL for a null element.
    int LoadProperty(TiXmlElement* element) override;
    // One update: event bits, commands. The cursor may be null (the input system's position is used).
    int Update(float dt, CMouseCursor* cursor) override;
    virtual void UpdateControl(float dt, const SGuiPointer& pointer);
    // Draws the control when it is visible.
    void Render() override;
    // Draws the control even when it is hidden.
    virtual void RenderAlways();
    int Release(int flags = 0) override;
    // Rebuilds what depends on the screen size (fonts re-rasterise on their own).
    int ReInit() override;
    // Forgets hover, pressed and event bits (a pending click is dropped).
    virtual void ClearState();
    // Named child (exact name first, then ASCII case-insensitive); controls without children answer null.
    virtual CGUIBaseObject* GetChild(const wchar_t* name);
    virtual void SetFocus(int focus);
    virtual int GetFocus() const { return 0; }

    int GetEvent() const { return mEvent; }
    virtual void SetEnable(int enable);
    int GetEnable() const { return mEnable ? 1 : 0; }
    // Enabled, and so is every control or form it belongs to (a disabled form disables its controls).
    bool IsEnabledInForm() const { return mEnable && (!mGuiParent || mGuiParent->IsEnabledInForm()); }
    // Own alpha times the parents' alphas.
    float GetTotalAlpha() const;
    // The element name the control was read from ("Button", "Label", ...).
    const std::wstring& GetKind() const { return mKind; }
    const std::wstring& GetCommand() const { return mCommand; }
    // The control or form this one belongs to, or null.
    CGUIBaseObject* GetGuiParent() const { return mGuiParent; }
    const SGuiSystems& GetSystems() const { return mSystems; }

    // The rectangle in the parent's virtual units.
    const dvkmath::Rect2f& GetRect() const { return mRect; }
    void SetRect(const dvkmath::Rect2f& rect) { mRect = rect; }
    // Pivot of the placement (virtual units; x and y each only when its flag is 1); the position is
    // set to it too, so the object does not move. By default the pivot is the screen centre.
    void KorectOpornPoint2D(const dvkmath::Vec3f& point, int useX = 1, int useY = 1);
    dvkmath::Vec3f GetOpornPoint2D() const { return {mPivotX, mPivotY, 0}; }
    // The position on the virtual screen (the world position's x and z, see SetPosition2D).
    dvkmath::Vec3f GetPosition2D() const { return {mPosition.x + 512.0f, 384.0f - mPosition.z, 0}; }
    // A point of this object's units on the virtual screen: scaled (x by the x scale, y by the y scale)
    // about the pivot, the pivot moved to the position, through the object's world matrix, then
    // through every parent's placement (GetPlacementMatrix).
    void ToScreen(float& x, float& y) const;
    // The rectangle on the virtual screen and in back-buffer pixels (width and height filled).
    dvkmath::Rect2f GetRectScreen() const;
    virtual dvkmath::Rect2f GetRectRender() const;
    // Whether a virtual-screen point lies in the control: on its pick mesh when it has one, else in its
    // rectangle.
    bool HitTest(float x, float y) const;
    // The placement of ToScreen as a world matrix (x right, z up), for the models and pick meshes.
    dvkmath::Mat4f GetPlacementMatrix() const;
    // Looks from the owning form's model file: 0 normal, 1 hover, 2 down, 3 disabled (null when absent).
    CStaticObject3D* GetModel(int state) const;
    CTriangleObject3D* GetPickMesh() const { return mPickMesh.get(); }

    // Draws a rectangle of this control's units: the picture times `argb` (the fill alone without a
    // picture), faded by the total alpha.
    void DrawQuad(const dvkmath::Rect2f& rect, uint32_t argb,
                  const dvkcore::CTexture* picture = nullptr) const;
    // The folder of the owning form's file (pictures are looked up there first).
    std::wstring GetDataFolder() const;

    // The pointer of an update from a cursor (null: the input system's mouse) and the left button.
    SGuiPointer MakePointer(CMouseCursor* cursor) const;

  protected:
    // Button-like event bits of this update from the pointer (no command runs).
    void ComputeEvent(const SGuiPointer& pointer);
    // The commands of this update's event bits: CommandMove while hovered, Command (with `argument`) on
    // a click, then `extra` (with `extraArgument`) when given. The last step of a control's update: a
    // command may release the form and this control with it, so what they need is copied first.
    void RunEventCommands(int argument = 0, const std::wstring& extra = {}, int extraArgument = 0);
    // Reads Model, ModelSel, ModelDown, ModelDis and Pick from the owning form's FileModel and
    // FileTriangle.
    void LoadModelLooks(TiXmlElement* element);
    // Draws the state's model (or the normal one) under the placement; false when there is none.
    bool DrawModelLook(int state) const;

    SGuiSystems mSystems;
    CGUIBaseObject* mGuiParent = nullptr;
    std::wstring mKind;
    std::wstring mCommand;
    std::wstring mCommandMove;
    std::wstring mModel; // model of the form's model file (kept for the model-drawn look)
    std::wstring mPick;  // pick mesh of the form's pick file
    dvkmath::Rect2f mRect;
    std::array<std::unique_ptr<CStaticObject3D>, 4> mModels;
    std::unique_ptr<CTriangleObject3D> mPickMesh;
    uint32_t mColor = 0x00000000; // flat fill, none when the alpha byte is 0
    bool mEnable = true;
    float mPivotX = 512.0f, mPivotY = 384.0f;
    int mEvent = 0;
    bool mPressed = false;
    bool mWasOver = false;
    std::shared_ptr<char> mAlive = std::make_shared<char>(0); // expires with the control
};

} // namespace dvkgame
