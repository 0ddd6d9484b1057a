// The hint box: loading HintMenu.xml, the queue of hints with their fades, the placement of the box and
// its arrow beside the target, the arrow's bounce and the closing.
#include "Interface/HintMenu.h"

#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GUIMessageBox.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TextManager.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\Interface\\HintMenu";
constexpr int kBoxFlags = 3;
// The same bit carries a closed box in both directions: UpdateHint tests it in the flags from
// UpdateBox and returns it by itself when the queue is empty.
constexpr int kClosed = 0x80;
constexpr float kPi = std::numbers::pi_v<float>;

void HintError(int line, const wchar_t* format, const std::wstring& argument = {})
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kSource, line, format, argument.c_str());
}

// The arrow's turn for the anchors (h, v); false for (1, 4), which has no arrow. Other values are read
// as the nearest edge: h other than 0 and 1 is 2; with h 0 or 2, v other than 0 and 4 is 8.
bool ArrowAngle(int h, int v, float& angle)
{
    // The order of the tests matters: h is folded to 0, 1 or 2 first, because the centre column
    // accepts only v 0 and 8 and gives no angle for other values, while the side columns fold an
    // odd v to 8.
    if (h != 0 && h != 1)
        h = 2;
    if (h == 1)
    {
        // The comma operator stores the angle and makes the returned value true, so the caller's
        // angle is written only on success.
        if (v == 0)
            return angle = -kPi, true;
        if (v == 8)
            return angle = 0.0f, true;
        return false;
    }
    if (v != 0 && v != 4)
        v = 8;
    const float sign = h == 0 ? -1.0f : 1.0f;
    // The left and right columns mirror each other by sign. For example, (0, 4) gives -pi/2, (2,
    // 4) gives pi/2, (0, 0) gives -3pi/4 and (2, 8) gives pi/4.
    angle = sign * (v == 0 ? 0.75f * kPi : v == 4 ? 0.5f * kPi : 0.25f * kPi);
    return true;
}

// The unit vector from the box towards the target for the anchors (h, v); zero for (1, 4).
dvkmath::Vec3f AnchorDirection(int h, int v)
{
    // The anchors name the box edge that lies at the anchor point, so the target is on that side
    // of the box. With h 0 the left edge is there and the target is further left, x -1; with v 0
    // the top edge is there and the target is above, z +1.
    dvkmath::Vec3f d{h == 0 ? -1.0f : h == 1 ? 0.0f : 1.0f, 0.0f, v == 0 ? 1.0f : v == 4 ? 0.0f : -1.0f};
    return Vec3Normalize(d);
}

dvkmath::Vec3f Scaled(const dvkmath::Vec3f& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

dvkmath::Vec3f Minus(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
} // namespace

// The renderer pointer is taken from the core once, here. If it is null at this moment it stays
// null, and OpenBox then works with a 1024 by 768 screen.
CHintMenu::CHintMenu(dvkgame::CGameCore* core) : mCore(core), mRender(core ? core->GetRender() : nullptr) {}

// Defined in this file because the header only forward-declares the box and arrow classes, and
// unique_ptr needs their full types to delete them.
CHintMenu::~CHintMenu()
{
    UnLoad();
}

// Leaves the object as it was after construction, with mCore and mRender kept, so Load can run
// again. Clearing the selected name makes ShowHint refuse until SelectHint succeeds again.
void CHintMenu::UnLoad()
{
    mBox.reset();
    mArrowModel.reset();
    mArrowAnim.reset();
    mArrowAnimName.clear();
    mHints.clear();
    mQueue.clear();
    mDefaults = SHintProperty{};
    mArrowWidth = 0.0f;
    mArrowVisible = 0;
    mShown = 0;
    mNext.mName.clear();
    mNext.mAlpha = 0.0f;
    mNext.mState = -1;
    mBounce = 0;
    mBounceSpeed = 0.0f;
    mBounceDelta = 0.0f;
    mBounceDir = {};
    mBounceBase = {};
    mBouncePhase = 0.0f;
}

int CHintMenu::ReInit()
{
    if (mBox)
        mBox->ReInit();
    if (mArrowModel)
        mArrowModel->ReInit();
    if (mArrowAnim)
        mArrowAnim->ReInit();
    return 0;
}

// Looks the key up under the box's own default text section, so the box must exist before texts
// are read. Without a core, a text manager or a box the key itself is returned as the text.
std::wstring CHintMenu::ResolveText(const std::wstring& key)
{
    if (!mCore || !mCore->GetTextManager() || !mBox)
        return key;
    return mCore->GetTextManager()->GetText(mBox->GetDefaultKeyText().c_str(), key.c_str());
}

// Writes over whatever the property already holds, which is how a hint keeps the defaults it was
// copied from. This needs an absent attribute to leave its field alone.
void CHintMenu::ReadProperty(const TiXmlElement* element, SHintProperty& property)
{
    ReadAttributeUpper(element, "ButtonOk", property.mButtonOk);
    ReadAttributeUpper(element, "ButtonCancel", property.mButtonCancel);
    ReadAttributeUpper(element, "ButtonClose", property.mButtonClose);
    std::wstring check;
    // Literal text takes precedence over a text key. Either one turns the check box on and nothing
    // here turns it off, so a hint cannot drop a check box given by the defaults.
    if (ReadAttributeUpper(element, "CheckText", check))
    {
        property.mCheckText = check;
        property.mHasCheck = 1;
    }
    else if (ReadAttributeUpper(element, "CheckNameText", check))
    {
        property.mCheckText = ResolveText(check);
        property.mHasCheck = 1;
    }
    ReadAttributeUpper(element, "MaxLenghtText", property.mMaxLenghtText);
    ReadAttributeUpper(element, "MaxLenghtTitle", property.mMaxLenghtTitle);
    ReadAttributeUpper(element, "PerenosText", property.mPerenosText);
    ReadAttributeUpper(element, "PerenosTitle", property.mPerenosTitle);
    ReadAttributeUpper(element, "SoundOpen", property.mSoundOpen);
    ReadAttributeUpper(element, "SoundClose", property.mSoundClose);
}

float CHintMenu::ArrowExtentZ(const dvkmath::AABBox3f& box) const
{
    return std::fabs(box.max.z - box.min.z);
}

// Needs mBox, whose default model file is used for the static arrow. An Object3D element rules out
// Animation3D even if its model fails to load, so at most one of the two arrow pointers is set.
void CHintMenu::LoadArrow(const TiXmlElement* arrow)
{
    if (const TiXmlElement* object = FirstChildElementUpper(arrow, "Object3D"))
    {
        std::wstring model;
        if (ReadAttributeUpper(object, "NameModel", model))
        {
            auto visual = std::make_unique<dvkgame::CStaticObject3D>(mCore);
            if (visual->LoadModel(mBox->GetDefaultFileModel(), model, 11, 0))
            {
                // The extent along z serves as the arrow's length, the gap PlaceArrow leaves
                // between the target and the box.
                mArrowWidth = ArrowExtentZ(visual->GetAABBox(1));
                visual->SetRender2D(0);
                mArrowModel = std::move(visual);
            }
        }
    }
    else if (const TiXmlElement* animation = FirstChildElementUpper(arrow, "Animation3D"))
    {
        std::wstring file;
        dvkgame::CModelAnimationManager* manager = mCore->GetAnimModelManager();
        if (ReadAttributeUpper(animation, "FileAnim", file) && manager)
            manager->LoadAnimations(file.c_str());
        if (ReadAttributeUpper(animation, "NameAnim", mArrowAnimName))
        {
            auto animated = std::make_unique<dvkgame::CModelAnimation3D>(mCore);
            dvkmath::AABBox3f box;
            if (animated->LoadAnimation(mArrowAnimName, 3, 2) &&
                animated->GetAABBox(box, mArrowAnimName, 1) > 0)
            {
                animated->SetAllSmooth(0);
                mArrowWidth = ArrowExtentZ(box);
                mArrowAnim = std::move(animated);
            }
        }
    }
    // Read after the model has been measured, so a width given in the XML replaces the measured
    // one.
    ReadAttributeUpper(arrow, "Width", mArrowWidth);
    if (const TiXmlElement* move = FirstChildElementUpper(arrow, "Move"))
    {
        ReadAttributeUpper(move, "Delta", mBounceDelta);
        // The bounce is switched on only by a nonzero Delta; with a zero one the Speed attribute
        // is not even read.
        if (mBounceDelta != 0.0f)
        {
            mBounce = 1;
            ReadAttributeUpper(move, "Speed", mBounceSpeed);
        }
    }
}

// The order is fixed: the box comes first because ResolveText and LoadArrow use it, then the
// defaults because each hint starts as a copy of them. The previous contents are dropped before
// the file is opened, so a failed load does not bring the old hints back.
int CHintMenu::Load(const std::wstring& path)
{
    UnLoad();
    if (!mCore)
        return 0;
    CXmlDocument doc;
    if (!doc.LoadFile(path))
    {
        HintError(__LINE__, L"Load info hint menu for xml %s", path);
        return 0;
    }
    const TiXmlElement* root = FirstChildElementUpper(&doc, "HintMenu");
    if (!root)
        return 0;
    TiXmlElement* boxElement = const_cast<TiXmlElement*>(FirstChildElementUpper(root, "MessageBox"));
    if (!boxElement)
    {
        HintError(__LINE__, L"No find teg <MessageBox> for xml hint menu");
        return 0;
    }
    mBox = std::make_unique<dvkgame::CGUIMessageBox>(mCore, nullptr);
    if (mBox->Load(boxElement, kBoxFlags) < 0)
    {
        HintError(__LINE__, L"Load message box for hint menu.");
        return 0;
    }

    if (const TiXmlElement* defaults = FirstChildElementUpper(root, "DefaultProperty"))
        ReadProperty(defaults, mDefaults);
    for (const TiXmlElement* text = IterateChildrenElementUpper(root, "Text", nullptr); text;
         text = IterateChildrenElementUpper(root, "Text", text))
    {
        std::wstring name;
        if (!ReadAttributeUpper(text, "Name", name) || mHints.count(name))
            continue; // the first hint of a name wins
        SHintProperty hint = mDefaults;
        hint.mText.clear();
        std::wstring value;
        if (ReadAttributeUpper(text, "Value", value))
            hint.mText = value;
        else if (ReadAttributeUpper(text, "NameText", value))
            hint.mText = ResolveText(value);
        if (ReadAttributeUpper(text, "Title", value))
            hint.mTitle = value;
        else if (ReadAttributeUpper(text, "NameTitle", value))
            hint.mTitle = ResolveText(value);
        ReadProperty(text, hint);
        mHints.emplace(name, std::move(hint));
    }
    if (const TiXmlElement* arrow = FirstChildElementUpper(root, "Arrow"))
        LoadArrow(arrow);
    return 1;
}

// The old selection is cleared before the lookup, so after an unknown name ShowHint returns false
// instead of queueing the earlier hint.
bool CHintMenu::SelectHint(const std::wstring& name)
{
    mNext.mName.clear();
    if (!mHints.count(name))
        return false;
    mNext.mName = name;
    return true;
}

// Fills mNext and queues a copy, so the selection survives and the same hint can be queued again
// for another target without a new SelectHint.
bool CHintMenu::ShowHint(const dvkmath::Vec3f& target, int clear, int withArrow, int autoPlace,
                         float distance, float fadeSpeed, int hAnchor, int vAnchor)
{
    if (!mBox || mNext.mName.empty())
        return false;
    if (clear)
        mQueue.clear();
    mNext.mTarget = target;
    mNext.mWithArrow = withArrow;
    mNext.mAutoPlace = autoPlace;
    mNext.mDistance = distance;
    mNext.mFadeSpeed = fadeSpeed;
    mNext.mHAnchor = hAnchor;
    mNext.mVAnchor = vAnchor;
    mNext.mAlpha = 0.0f;
    mNext.mState = -1;
    mQueue.push_back(mNext);
    // With a zero time step this opens the new hint at once if it is at the front. If another hint
    // is there, the new one waits with state -1 until that one leaves the queue.
    UpdateHint(0.0f, nullptr);
    return true;
}

// One box serves all queued hints, so its contents are replaced when an entry reaches the front,
// not when it is queued. The sounds are copied into the entry so that UpdateHint can play the
// closing one later without another lookup.
bool CHintMenu::ApplyHintProperty(SHintEntry& entry)
{
    entry.mSoundOpen.clear();
    entry.mSoundClose.clear();
    const auto it = mHints.find(entry.mName);
    if (it == mHints.end() || !mBox)
        return false;
    const SHintProperty& hint = it->second;
    mBox->Clear();
    mBox->SetText(hint.mText.c_str(), hint.mPerenosText, hint.mMaxLenghtText, 1);
    mBox->SetTitle(hint.mTitle.c_str(), hint.mPerenosTitle, hint.mMaxLenghtTitle, 1);
    mBox->SetButtonProperty(hint.mButtonOk.c_str(), hint.mButtonCancel.c_str(), hint.mButtonClose.c_str());
    mBox->SetCheckProperty(hint.mHasCheck, hint.mCheckText.c_str());
    entry.mSoundOpen = hint.mSoundOpen;
    entry.mSoundClose = hint.mSoundClose;
    return true;
}

void CHintMenu::OpenAt(const dvkmath::Vec3f& anchor, int h, int v)
{
    mBox->SetPosition3D(anchor);
    mBox->VisibleBox(h, v);
}

// Callers must have checked HasArrow and that ArrowAngle succeeds for (h, v): the result is
// ignored here, and without a static model the animated one is dereferenced.
void CHintMenu::PlaceArrow(const dvkmath::Vec3f& p, int h, int v)
{
    float angle = 0.0f;
    ArrowAngle(h, v, angle);
    dvkmath::Vec3f forward;
    if (mArrowModel)
    {
        mArrowModel->SetPosition3D(p);
        mArrowModel->SetAngleAxisY(angle);
        forward = mArrowModel->GetDirection3D();
    }
    else
    {
        mArrowAnim->SetPosition3D(p);
        mArrowAnim->SetAngleAxisY(angle);
        mArrowAnim->PlayLoop(mArrowAnimName, true, false, 0.0f, nullptr, nullptr);
        forward = mArrowAnim->GetDirection3D();
    }
    // d is the reverse of the arrow's facing and serves as the direction from the box to the
    // target. With p at x 100, d (-1, 0, 0), a delta of 20 and a width of 60, the arrow bounces
    // between x 120 and x 100 and the box is anchored at x 160.
    dvkmath::Vec3f d = Scaled(forward, -1.0f);
    Vec3Normalize(d);
    mBounceBase = Minus(p, Scaled(d, mBounceDelta));
    mBounceDir = d;
    mArrowVisible = 1;
    OpenAt(Minus(p, Scaled(d, mArrowWidth)), h, v);
}

bool CHintMenu::OpenBox(const dvkmath::Vec3f& target, int withArrow, int autoPlace, float distance, int h,
                        int v)
{
    if (!mBox)
        return false;
    mBouncePhase = 0.0f;
    mShown = 0;
    mArrowVisible = 0;
    const bool arrow = withArrow && HasArrow();
    float angle = 0.0f;

    // Fixed placement uses the caller's anchors as given. Without an arrow the box is moved back
    // from the target by distance: for a target at x 100, anchors (0, 4) and distance 50, the left
    // edge is anchored at x 150.
    if (!autoPlace)
    {
        if (arrow && ArrowAngle(h, v, angle))
            PlaceArrow(target, h, v);
        else if (arrow)
            OpenAt(target, h, v);
        else
            OpenAt(distance == 0.0f ? target : Minus(target, Scaled(AnchorDirection(h, v), distance)), h, v);
        mShown = 1;
        return true;
    }

    // Measure the box centred, then choose its side from where the target lies on the screen.
    OpenAt(target, 1, 4);
    // Positions use the 2D screen units while the measured rectangle is scaled from back buffer
    // pixels. With a 2D width of 1024 and a back buffer of 2048, a box measured at 600 counts as
    // 300. An unknown back buffer size gives a scale of 1.
    const float w = mRender ? mRender->GetWidth2D() : 1024.0f;
    const float hgt = mRender ? mRender->GetHeight2D() : 768.0f;
    const float wp = mRender && mRender->GetBackBufferWidth() > 0 ? float(mRender->GetBackBufferWidth()) : w;
    const float hp =
        mRender && mRender->GetBackBufferHeight() > 0 ? float(mRender->GetBackBufferHeight()) : hgt;
    const dvkmath::Rect2f measured = mBox->GetRectRender();
    const float bw = measured.width * w / wp;
    const float bh = measured.height * hgt / hp;
    dvkmath::Vec3f p = target;
    // A target outside the screen is pulled to the nearest edge first, so the side is chosen and
    // the arrow placed from a point on the screen.
    p.x = std::clamp(p.x, -w / 2.0f, w / 2.0f);
    p.z = std::clamp(p.z, -hgt / 2.0f, hgt / 2.0f);

    if (arrow || distance != 0.0f)
    {
        const float length = arrow ? mArrowWidth : distance;
        // The box goes towards the screen centre. A target at x 200, z -100 gets anchors (2, 8):
        // the box's right and bottom edges face it, which puts the box to its left and above. Only
        // one of the two fallbacks below can apply, so (1, 4) never results and the arrow always
        // has an angle.
        int ha = p.x > 0.0f ? 2 : 0;
        int va = p.z < 0.0f ? 8 : 0;
        // The fit tests run against the full screen size, as the placement has always done.
        if (length + bh > (p.z < 0.0f ? hgt - p.z : hgt + p.z))
            va = 4;
        else if (length + bw > (p.x > 0.0f ? w + p.x : w - p.x))
            ha = 1;
        if (arrow && ArrowAngle(ha, va, angle))
            PlaceArrow(p, ha, va);
        else if (arrow)
            OpenAt(p, ha, va);
        else
            OpenAt(Minus(p, Scaled(AnchorDirection(ha, va), distance)), ha, va);
        mShown = 1;
        return true;
    }

    // No arrow and no distance: centred on the target, pushed back inside the screen.
    if (p.x - bw / 2.0f < -w)
        p.x = bw / 2.0f - w;
    if (p.x + bw > w)
        p.x = w - bw / 2.0f;
    if (p.z - bh < -hgt)
        p.z = bh / 2.0f - hgt;
    if (p.z + bh / 2.0f > hgt)
        p.z = hgt - bh / 2.0f;
    // The measuring call above has already opened the box with centred anchors, so only its
    // position changes here.
    mBox->SetPosition3D(p);
    mShown = 1;
    return true;
}

void CHintMenu::SetOpacity(float alpha)
{
    if (mBox)
        mBox->SetAlpha(alpha);
    if (mArrowModel)
        mArrowModel->SetAlpha(alpha);
    if (mArrowAnim)
        mArrowAnim->SetAlpha(mArrowAnimName, alpha);
}

void CHintMenu::PlayEntrySound(const std::wstring& name)
{
    if (!name.empty() && mCore && mCore->GetSound())
        mCore->GetSound()->PlaySound(name, 0.0f, 1);
}

// Advances only the front entry, through the states -1, 0, 1, 2 and then removal. A hint that does
// not fade goes from -1 straight to 1. After a removal the next entry opens on the following call,
// so one call never handles two hints.
int CHintMenu::UpdateHint(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mQueue.empty())
    {
        mShown = 0;
        mArrowVisible = 0;
        return kClosed;
    }
    SHintEntry& entry = mQueue.front();
    if (entry.mState == -1)
    {
        // An entry whose name is no longer known is dropped without a sound. The reference to the
        // entry is dead after the erase, so the function must return at once.
        if (!ApplyHintProperty(entry) || !OpenBox(entry.mTarget, entry.mWithArrow, entry.mAutoPlace,
                                                  entry.mDistance, entry.mHAnchor, entry.mVAnchor))
        {
            mQueue.erase(mQueue.begin());
            return 0;
        }
        PlayEntrySound(entry.mSoundOpen);
        const bool fades = entry.mFadeSpeed > 0.0f;
        entry.mState = fades ? 0 : 1;
        entry.mAlpha = fades ? 0.0f : 1.0f;
        SetOpacity(entry.mAlpha);
        return 0;
    }
    if (entry.mState == 0 || entry.mState == 2)
    {
        if (entry.mState == 0)
        {
            // The speed is opacity per second: at 2, a step of 0.1 s adds 0.2 and the fade takes
            // half a second. The value is capped at 1 before it is applied.
            entry.mAlpha += dt * entry.mFadeSpeed;
            if (entry.mAlpha >= 1.0f)
            {
                entry.mAlpha = 1.0f;
                entry.mState = 1;
            }
        }
        else
        {
            entry.mAlpha -= dt * entry.mFadeSpeed;
            if (entry.mAlpha <= 0.0f)
            {
                SetOpacity(0.0f);
                mQueue.erase(mQueue.begin());
                return 0;
            }
        }
        SetOpacity(entry.mAlpha);
    }
    // While fading out mShown is 0, so the arrow stops bouncing and the box is not updated, but
    // mArrowVisible stays set and the arrow fades along with the box.
    if (!mShown)
        return 0;
    if (mArrowVisible)
    {
        if (mArrowAnim)
            mArrowAnim->Update(dt, nullptr);
        if (mBounce)
        {
            mBouncePhase += dt * mBounceSpeed;
            if (mBouncePhase > 1.0f)
                mBouncePhase -= 1.0f;
            // Maps the sine to 0 up to mBounceDelta, so the arrow moves between its base and the
            // target point without passing it. With a delta of 20, phase 0 gives 10, phase 0.25
            // gives 20 and phase 0.75 gives 0.
            const float swing = mBounceDelta * (std::sin(2.0f * kPi * mBouncePhase) + 1.0f) / 2.0f;
            const dvkmath::Vec3f at{mBounceBase.x + mBounceDir.x * swing,
                                    mBounceBase.y + mBounceDir.y * swing,
                                    mBounceBase.z + mBounceDir.z * swing};
            if (mArrowModel)
                mArrowModel->SetPosition3D(at);
            if (mArrowAnim)
                mArrowAnim->SetPosition3D(at);
        }
    }
    // The box receives the cursor only when fully shown, so a click during a fade does nothing.
    if (entry.mState != 1)
        return 0;
    const int flags = mBox ? mBox->UpdateBox(dt, cursor) : 0;
    if (!(flags & kClosed))
        return flags;
    // The closing flags are returned in this same call, before any fade-out. During the fade later
    // calls return 0, and the closed bit comes again once the queue is empty.
    mShown = 0;
    PlayEntrySound(entry.mSoundClose);
    if (entry.mFadeSpeed > 0.0f)
        entry.mState = 2;
    return flags;
}

void CHintMenu::RenderHint()
{
    if (mQueue.empty() || !mBox)
        return;
    if (mShown)
        mBox->Render();
    else if (mQueue.front().mState == 2)
        mBox->RenderAlways();
    if (!mArrowVisible)
        return;
    if (mArrowModel)
        mArrowModel->Render();
    if (mArrowAnim)
        mArrowAnim->Render();
}

void CHintMenu::CloseHint(int all, float fadeSpeed)
{
    if (all)
    {
        mQueue.clear();
        if (mBox)
            mBox->CloseBox();
        mShown = 0;
        return;
    }
    if (mQueue.empty())
        return;
    if (fadeSpeed > 0.0f)
    {
        mQueue.front().mState = 2;
        mQueue.front().mFadeSpeed = fadeSpeed;
    }
    else
    {
        mQueue.erase(mQueue.begin());
        if (mBox)
            mBox->CloseBox();
    }
    mShown = 0;
}

void CHintMenu::GetBoxRect(dvkmath::Rect2f& out)
{
    if (mQueue.empty() || !mBox)
    {
        out = dvkmath::Rect2f{};
        return;
    }
    const dvkmath::Rect2f render = mBox->GetRectRender();
    const dvkmath::Mat4f placement = mBox->GetTempMatrix2D();
    out = render;
    out.left = render.left + placement.m[3][0];
    out.right = render.right + placement.m[3][0];
    out.top = render.top + placement.m[3][1];
    out.bottom = render.bottom + placement.m[3][1];
    out.width = out.right - out.left;
    out.height = out.bottom - out.top;
}

int CHintMenu::GetCheck()
{
    return mBox ? mBox->GetCheck() : 0;
}
