// The shot's action manager: frame update, subtitles, drawing of the render list.
#include "Roliki/RolikActionsManager.h"

#include "Roliki/RolikCamera.h"
#include "Roliki/RolikInterface.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TextManager.h>

#include <algorithm>

// Owns a shot's objects, actions and texts and drives them each frame. The render list owns the
// objects, while the model map and the attached hooks only point at things owned elsewhere. Every
// drawing method passes its entries through RenderEntry and leaves depth testing and culling off.
// Subtitles follow mClock and mLastText, which Reset has to rewind together.
RolikActionsManager::RolikActionsManager(dvkgame::CGameCore* core)
    : mCore(core), mCamera(std::make_unique<CRolikCamera>(core, this))
{
}

RolikActionsManager::~RolikActionsManager()
{
    Clear();
}

void RolikActionsManager::Clear()
{
    // Actions go before the objects they may point to. The hooks left in the render entries dangle
    // only until mRender is cleared, and nothing draws in between.
    mActions.clear();
    mTexts.clear();
    mRender.clear();
    mModels.clear();
}

dvkgame::CBaseGeometryObject* RolikActionsManager::Find(const std::wstring& name) const
{
    auto found = mModels.find(name);
    return found != mModels.end() ? found->second : nullptr;
}

SRolikRenderEntry& RolikActionsManager::AddObject(std::unique_ptr<dvkgame::CBaseGeometryObject> object,
                                                  const std::wstring& key)
{
    // The map gets a bare pointer, since the entry owns the object. A key already present is
    // redirected to the new object, while the older one stays in the list.
    if (!key.empty())
        mModels[key] = object.get();
    SRolikRenderEntry entry;
    entry.object = std::move(object);
    mRender.push_back(std::move(entry));
    // The reference holds only until the next entry is added, because the vector may move its
    // elements. The object itself keeps its address.
    return mRender.back();
}

int RolikActionsManager::LoadModels(unsigned long flags)
{
    // Every object the manager owns, with or without a key.
    for (SRolikRenderEntry& entry : mRender)
        if (entry.object)
            entry.object->Load(flags);
    return 0;
}

int RolikActionsManager::UnLoadModels(unsigned long flags)
{
    for (SRolikRenderEntry& entry : mRender)
        if (entry.object)
            entry.object->UnLoad(flags);
    return 0;
}

void RolikActionsManager::RenderEntry(SRolikRenderEntry& entry)
{
    if (!entry.attached.empty())
    {
        // The first hook that returns 0 or more ends the entry. The base Render returns 0, so an
        // attached action that does not override it suppresses the drawing. If all decline, the
        // object is drawn plainly, whatever its renderMode.
        for (RolikActions* action : entry.attached)
            if (action->Render() >= 0)
                return;
        if (entry.object)
            entry.object->Render();
        return;
    }
    if (!entry.object)
        return;
    auto* model = dynamic_cast<dvkgame::CStaticObject3D*>(entry.object.get());
    // The special modes need methods of CStaticObject3D, so any other object falls back to plain
    // drawing and model is never null in the later cases.
    switch (model != nullptr ? entry.renderMode : kRolikRenderPlain)
    {
    case kRolikRenderPlain:
        entry.object->Render();
        break;
    case kRolikRenderOverlay:
        model->RenderAsOverlay(model->GetMesh().GetAlphaAll());
        break;
    case kRolikRenderShadow:
        model->RenderShadow(0.0f, 0.0f, entry.value);
        break;
    case kRolikRenderTruncate:
        model->RenderTruncateTexture();
        break;
    default:
        break;
    }
}

namespace
{
void EndRender(dvkgame::CGameCore* core)
{
    if (dvkcore::CRenderSystem* render = core != nullptr ? core->GetRender() : nullptr)
    {
        render->SetZEnable(0);
        render->SetCullModeEnable(0);
    }
}
} // namespace

int RolikActionsManager::RenderAll()
{
    if (dvkcore::CRenderSystem* render = mCore != nullptr ? mCore->GetRender() : nullptr)
        render->SetZEnable(0);
    for (SRolikRenderEntry& entry : mRender)
        RenderEntry(entry);
    EndRender(mCore);
    return 0;
}

int RolikActionsManager::RenderRange(int first, int last)
{
    const int count = int(mRender.size());
    const int from = std::max(first, 0);
    // With 10 entries, (-1, 4) draws 0 to 3 and (8, 20) draws 8 and 9. Unlike RenderAll, this
    // leaves the depth state at entry to the caller.
    const int to = last < 0 ? count : std::min(last, count);
    for (int i = from; i < to; ++i)
        RenderEntry(mRender[size_t(i)]);
    EndRender(mCore);
    return 0;
}

int RolikActionsManager::RenderBetween(const std::wstring& from, const std::wstring& to)
{
    const dvkgame::CBaseGeometryObject* fromModel = from.empty() ? nullptr : Find(from);
    const dvkgame::CBaseGeometryObject* toModel = to.empty() ? nullptr : Find(to);
    // An unknown `from` draws nothing, and an unknown `to` draws to the end. The entry of `from`
    // is drawn but that of `to` is not, so equal names draw nothing.
    bool drawing = from.empty();
    for (SRolikRenderEntry& entry : mRender)
    {
        if (!drawing && fromModel != nullptr && entry.object.get() == fromModel)
            drawing = true;
        if (!to.empty() && toModel != nullptr && entry.object.get() == toModel)
            break;
        if (drawing)
            RenderEntry(entry);
    }
    EndRender(mCore);
    return 0;
}

int RolikActionsManager::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    mClock += dt;
    float scale = 1.0f;
    for (auto& action : mActions)
    {
        // A time action gets the raw dt, and its value affects only the actions after it. With dt
        // 0.02 and value 0.5 they receive 0.01. A later active one replaces the scale rather than
        // multiplying it.
        if (action->mTimeAction)
        {
            action->Update(dt, cursor);
            if (action->mActive)
                scale = action->mValue;
        }
        else
            action->Update(dt * scale, cursor);
    }
    mTimeScale = scale;
    // Objects and camera use the final scale, while mClock above took the raw dt, so subtitles are
    // not slowed.
    for (SRolikRenderEntry& entry : mRender)
        if (entry.object)
            entry.object->Update(dt * scale, cursor);
    UpdateTexts();
    mCamera->Update(dt * scale);
    return 0;
}

void RolikActionsManager::UpdateTexts()
{
    CRolikInterface* overlay = PeekRolikInterface();
    dvkgame::CGUILabel* label = overlay != nullptr ? overlay->GetLabel() : nullptr;
    for (size_t i = 0; i < mTexts.size(); ++i)
    {
        const SRolikText& text = mTexts[i];
        if (!(text.start <= mClock && mClock < text.start + text.length))
            continue;
        // The index only grows, so a text is set once, when its window opens. A text listed before
        // one already shown is no longer set, so file order matters.
        if (int(i) > mLastText)
        {
            mLastText = int(i);
            dvkgame::CTextManager* texts = mCore != nullptr ? mCore->GetTextManager() : nullptr;
            if (label != nullptr && texts != nullptr)
                label->SetText(texts->GetText(L"k_roliki", text.key.c_str()));
        }
        if (label != nullptr)
        {
            // The distance to the nearer end drives the fade: 0.2 s in with a fade of 0.5 gives
            // 0.4. A text of 0.6 s with that fade peaks at 0.6.
            const float edge = std::min(mClock - text.start, text.start + text.length - mClock);
            // A fade of 0 or less shows the text at once.
            label->SetAlpha(text.fade > 0.0f ? std::clamp(edge / text.fade, 0.0f, 1.0f) : 1.0f);
        }
    }
}

int RolikActionsManager::Reset()
{
    for (auto& action : mActions)
        action->Reset();
    // UpdateTexts changes the alpha only inside a text's window, so a line showing at the reset
    // would otherwise stay visible.
    if (CRolikInterface* overlay = PeekRolikInterface())
        if (overlay->GetLabel() != nullptr)
            overlay->GetLabel()->SetAlpha(0.0f);
    mLastText = -1;
    mCamera->Reset();
    mClock = 0.0f;
    return 0;
}
