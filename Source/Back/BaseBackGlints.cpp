// Zone glints over open task objects, pulsing highlight meshes over push hot spots, the panel
// characters' tips, the alpha of the camera-reveal list and the hint zoom onto an object.
#include "Back/BaseBack.h"
#include "Common/StoryServices.h"
#include "EngineGlobals.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/BaseParamInitEmiter.h>
#include <dvkgame/DialogManager.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TextManager.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/crt.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Keeps two lists of timed effects over scene objects and advances them as small state machines. A
// glint record switches an emitter of mGlintParticles on and off after random waits. A highlight
// record fades a second mesh in, pulses it and fades it out; UpdateHighlights clears the request
// each time, so a caller must repeat it to keep the mesh lit. Drawing reaches DrawHighlighted
// through draw modes 1 and 3, which turns the record's values into an overlay strength. The tips
// and the hint zoom pass their work on to the panel's dialog manager and the activity queue.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr float kGlintHeight = 90.0f;
constexpr float kRegionGlintReferenceArea = 40000.0f;

float RandomUnit()
{
    // Takes 32767 as the largest value of rand, giving 0 to 1 with both ends included.
    return float(crt::rand()) / 32767.0f;
}

// The emitter record of a glint: mode 0 random (region hot spots), mode 1 regular (task objects).
dvkgame::CBaseParamInitEmiter GlintEmitterRecord(const dvkgame::CTriangleObject3D& pick, int mode)
{
    dvkgame::CBaseParamInitEmiter record;
    const bool random = mode == 0;
    const float half = random ? 10.0f : 14.0f;
    record.mEmiterName = random ? L"part_sel" : L"part_find_sel";
    record.mNames[dvkgame::CBaseParamInitEmiter::kNameTexture] = L"A_ZonaBlesk.tga";
    record.mNames[dvkgame::CBaseParamInitEmiter::kNameRender] = L"MT_PARTICLE_GAME";
    // The rectangle is centred on zero: half 14 gives -14 to 14, so the width and depth below are
    // 28, and they must stay twice the half.
    record.mRectMinX = -half;
    record.mRectMinZ = -half;
    record.mRectMaxX = half;
    record.mRectMaxZ = half;
    record.mRectWidth = 2.0f * half;
    record.mRectDepth = 2.0f * half;
    record.mLifeScale = 1.0f;
    record.mRateScale = 1.0f;
    record.mPosition = pick.GetPosition3D();
    // Replaces the pick's own height, so glints lie at one level however high or low their objects
    // are.
    record.mPosition.y = kGlintHeight;
    record.mRegion = pick.GetRegion();
    // Mode 1 keeps the region just as the pick holds it; only mode 0 sets the reference area.
    if (random)
        record.mRegion.SetEtalonPloshad(kRegionGlintReferenceArea);
    record.mEmitCount = random ? 100 : 5;
    record.mLoop = 1;
    record.mSpawnFlags = dvkgame::CBaseParamInitEmiter::kSpawnFromRegion;
    return record;
}

} // namespace

void CBaseBack::StartZoneGlint(int index, int mode)
{
    // There is at most one record for each pair of object and mode, so callers may ask again
    // without doubling emitters. One object can still hold a glint of both modes.
    const bool exists =
        std::any_of(mGlints.begin(), mGlints.end(),
                    [&](const SGlintRecord& glint) { return glint.mObject == index && glint.mMode == mode; });
    if (exists || (mode != 0 && mode != 1) || !mGlintParticles)
        return;
    const SBackObject* object = ObjectAt(index);
    if (!object || !object->mPick)
        return;
    const int emitter = mGlintParticles->AddEmiter(GlintEmitterRecord(*object->mPick, mode), 0.0f);
    // Switched off at once, so nothing shines until UpdateGlints ends the first wait or
    // FlashGlints turns it on.
    mGlintParticles->SetEmiterState(emitter, dvkgame::CParticleSystem::kStateOff, 0);
    SGlintRecord glint;
    glint.mObject = index;
    glint.mMode = mode;
    glint.mEmitter = emitter;
    mGlints.push_back(glint);
}

// State 0 draws a waiting time, 1 waits, 2 shines and 3 is a forced flash. A state is left on the
// update in which its timer reaches zero, and the emitter is touched only at these changes.
void CBaseBack::UpdateGlints(float dt)
{
    auto setEmitter = [this](const SGlintRecord& glint, int state)
    {
        if (mGlintParticles && glint.mEmitter != -1)
            mGlintParticles->SetEmiterState(glint.mEmitter, state, 0);
    };
    for (SGlintRecord& glint : mGlints)
    {
        switch (glint.mState)
        {
        case 0:
            // Mode 1 waits 2 to 4 seconds. Mode 0 waits 2 to 5 when its record is the only one in
            // the list and 8 to 18 otherwise; with a random value of 0.5 that is 3.5 or 13. The
            // size counts records of both modes.
            if (glint.mMode == 1)
                glint.mTimer = 2.0f + 2.0f * RandomUnit();
            else
                glint.mTimer = mGlints.size() == 1 ? 2.0f + 3.0f * RandomUnit() : 8.0f + 10.0f * RandomUnit();
            glint.mState = 1;
            break;
        case 1:
            glint.mTimer -= dt;
            if (glint.mTimer <= 0.0f)
            {
                setEmitter(glint, dvkgame::CParticleSystem::kStateOn);
                glint.mState = 2;
                // The same timer now measures the shining time: 5 seconds in mode 1, 5 to 10 in
                // mode 0.
                glint.mTimer = glint.mMode == 1 ? 5.0f : 5.0f + 5.0f * RandomUnit();
            }
            break;
        case 2:
            glint.mTimer -= dt;
            if (glint.mTimer <= 0.0f)
            {
                setEmitter(glint, dvkgame::CParticleSystem::kStateOff);
                glint.mState = 0;
            }
            break;
        // Entered from FlashGlints, which has already switched the emitter on, so only the time
        // runs down here.
        case 3:
            glint.mTimer -= dt;
            if (glint.mTimer <= 0.0f)
            {
                // The next update switches it off and the random cycle starts again.
                glint.mState = 2;
                glint.mTimer = 0.0f;
            }
            break;
        default:
            break;
        }
    }
}

void CBaseBack::FlashGlints(int index)
{
    for (SGlintRecord& glint : mGlints)
    {
        // A glint already flashing is skipped, so calling this on each frame does not stretch the
        // flash. One that was shining with 8 seconds left is cut to the flash's 1 second.
        if (glint.mObject != index || glint.mMode != 0 || glint.mState == 3)
            continue;
        glint.mState = 3;
        glint.mTimer = 1.0f;
        if (mGlintParticles && glint.mEmitter != -1)
            mGlintParticles->SetEmiterState(glint.mEmitter, dvkgame::CParticleSystem::kStateOn, 0);
    }
}

// The records stay in the list, so the next UpdateGlints draws a new wait and the glint comes back
// later. RemoveObjectGlint is the call that ends it for good.
void CBaseBack::StopGlints(int index)
{
    for (SGlintRecord& glint : mGlints)
    {
        if (glint.mObject != index)
            continue;
        glint.mState = 0;
        glint.mTimer = 0.0f;
        if (mGlintParticles && glint.mEmitter != -1)
            mGlintParticles->SetEmiterState(glint.mEmitter, dvkgame::CParticleSystem::kStateOff, 0);
    }
}

void CBaseBack::RemoveObjectGlint(int index, int flag)
{
    std::erase_if(mGlints,
                  [&](const SGlintRecord& glint)
                  {
                      if (glint.mObject != index)
                          return false;
                      // The emitter has to be told before the record goes, since its number is
                      // stored nowhere else in the record list. Glints of both modes are removed.
                      if (glint.mEmitter != -1 && mGlintParticles)
                          mGlintParticles->SetEmiterState(glint.mEmitter, dvkgame::CParticleSystem::kStateEnd,
                                                          flag);
                      return true;
                  });
}

namespace
{

// The result points into the vector and is valid only until a record is added or erased.
SHighlightRecord* FindHighlight(std::vector<SHighlightRecord>& records, int index)
{
    const auto it = std::find_if(records.begin(), records.end(),
                                 [index](const SHighlightRecord& record) { return record.mObject == index; });
    return it == records.end() ? nullptr : &*it;
}

} // namespace

void CBaseBack::AddHighlight(int index, int selIndex)
{
    if (selIndex == -1)
        return;
    if (SHighlightRecord* record = FindHighlight(mHighlights, index))
    {
        // An object has one record, so adding it again only sends that record into its fade-out.
        // From state 2, where mFade is 0, the next update without a request brings it straight to
        // state 0. A record in -2 is left to finish its removal.
        if (record->mState != -2)
            record->mState = -1;
        return;
    }
    SHighlightRecord record;
    record.mObject = index;
    record.mHighlightIndex = selIndex;
    mHighlights.push_back(record);
    if (SBackObject* mesh = ObjectAt(selIndex))
    {
        // Both fields are needed: DrawObjectInLayer calls DrawObject only with mCustomDraw set,
        // and DrawObject takes the highlight path only for modes 1 and 3.
        mesh->mDrawMode = 1;
        mesh->mCustomDraw = 1;
    }
}

void CBaseBack::StartHighlight(int index)
{
    SHighlightRecord* record = FindHighlight(mHighlights, index);
    // The request holds for one update, so this has to be called on each frame the highlight
    // should stay lit. A record being removed takes no requests.
    if (record && record->mState != -2)
        record->mRequest = 1;
}

void CBaseBack::ShowWrongHighlight(int index)
{
    SHighlightRecord* record = FindHighlight(mHighlights, index);
    if (record && record->mState != -2)
    {
        record->mRequest = 1;
        // Counts the falls AdvancePulse still has to finish; while it is above zero
        // DrawHighlighted adds the red pass.
        record->mWrongPulses = 3;
    }
}

// Goes by a name that suggests clearing, but it requests all highlights that are not being
// removed, so they light up on the next update.
void CBaseBack::ResetHighlights()
{
    for (SHighlightRecord& record : mHighlights)
        if (record.mState != -2)
            record.mRequest = 1;
}

namespace
{

// Undoes what AddHighlight set, leaving the mesh a plain hidden object in the normal layer.
void DropHighlightMesh(SBackObject* mesh)
{
    if (!mesh)
        return;
    mesh->mVisible = 0;
    mesh->mDrawMode = 0;
    mesh->mCustomDraw = 0;
}

void SetMeshVisible(SBackObject* mesh, int visible)
{
    if (mesh)
        mesh->mVisible = visible;
}

// The pulse of a highlight in state 2: a rise and a fall of half a second each.
void AdvancePulse(SHighlightRecord& record, float dt)
{
    // The time runs at double speed: with dt 0.125 it grows by 0.25, so four updates, half a
    // second, reach 1. Subtracting 1 below, instead of setting zero, carries the rest into the
    // next half.
    record.mPulseTime += 2.0f * dt;
    if (record.mPulseTime >= 1.0f)
    {
        record.mPulseTime -= 1.0f;
        // At the turn the pulse takes its exact end value, 1 after a rise and 0 after a fall.
        record.mPulse = record.mPulseUp;
        // The exact float comparison works because mPulseUp is only ever assigned 0 or 1 here.
        if (record.mPulseUp == 1.0f)
        {
            record.mPulseUp = 0.0f;
        }
        else
        {
            record.mPulseUp = 1.0f;
            // Counted down at the end of a fall, so a pulse counts once and not on both turns.
            if (record.mWrongPulses > 0)
                --record.mWrongPulses;
        }
        return;
    }
    const float s = std::sin(record.mPulseTime * kHalfPi);
    // Halfway through, s is about 0.707, so a rise stands at 0.707 and a fall at 0.293.
    record.mPulse = record.mPulseUp == 1.0f ? s : 1.0f - s;
}

} // namespace

void CBaseBack::RemoveHighlight(int index)
{
    for (auto it = mHighlights.begin(); it != mHighlights.end(); ++it)
    {
        if (it->mObject != index)
            continue;
        switch (it->mState)
        {
        // A record in state 0 shows nothing, so it can go at once. The visible states are marked
        // -2 instead, and UpdateHighlights erases them after the fade.
        case 0:
            DropHighlightMesh(ObjectAt(it->mHighlightIndex));
            mHighlights.erase(it);
            return;
        case 1:
        case -1:
            // mFade is kept, so the fade-out goes on from the present level: 0.4 needs about 0.13
            // seconds at 3 per second.
            it->mState = -2;
            return;
        case 2:
            it->mState = -2;
            // mFade is 0 in state 2; without this the fade would end on the next update and the
            // mesh would vanish in one step.
            it->mFade = 1.0f;
            return;
        default:
            return;
        }
    }
}

void CBaseBack::UpdateHighlights(float dt)
{
    // The header has no increment because erasing moves the next record into slot i; i advances
    // only past records that stay.
    for (size_t i = 0; i < mHighlights.size();)
    {
        SHighlightRecord& record = mHighlights[i];
        SBackObject* mesh = ObjectAt(record.mHighlightIndex);
        if (const SBackObject* object = ObjectAt(record.mObject); object && mesh)
        {
            // The mesh follows its object's layer: object mode 0 gives 1, mode 2 gives 3, so
            // DrawObjects draws both for the same layer number.
            if (object->mDrawMode == 0)
                mesh->mDrawMode = 1;
            else if (object->mDrawMode == 2)
                mesh->mDrawMode = 3;
        }

        switch (record.mState)
        {
        case 0:
            SetMeshVisible(mesh, 0);
            if (record.mRequest)
            {
                record.mState = 1;
                record.mFade = 0.0f;
                record.mIntensity = 0.0f;
                record.mPulseTime = 0.0f;
                record.mPulse = 0.0f;
                // The first half pulse is a rise from 0, so the overlay starts out invisible and
                // does not jump in.
                record.mPulseUp = 1.0f;
                record.mWrongPulses = 0;
            }
            break;
        case 1:
            SetMeshVisible(mesh, 1);
            // A full fade takes a third of a second. Reaching 1 changes to state 2, and the check
            // after the switch then starts the pulse in the same update.
            record.mFade += 3.0f * dt;
            if (record.mFade >= 1.0f)
            {
                record.mState = 2;
                record.mFade = 0.0f;
                record.mIntensity = 1.0f;
            }
            else if (mesh && mesh->mVisual)
            {
                record.mIntensity = std::sin(record.mFade * kHalfPi);
            }
            break;
        case 2:
            SetMeshVisible(mesh, 1);
            // One update without a request is enough to start the fade-out. The pulse then stays
            // at its last value, as AdvancePulse runs in state 2 only, and only the intensity
            // falls.
            if (!record.mRequest)
            {
                record.mState = -1;
                record.mFade = 1.0f;
            }
            break;
        case -1:
        case -2:
            SetMeshVisible(mesh, 1);
            // A new request turns the fade around. State 1 continues from the current mFade, not
            // from 0, so the light does not jump. A record in -2 ignores the request.
            if (record.mState == -1 && record.mRequest)
            {
                record.mState = 1;
                break;
            }
            record.mFade -= 3.0f * dt;
            if (record.mFade <= 0.0f)
            {
                record.mFade = 0.0f;
                if (record.mState == -2)
                {
                    DropHighlightMesh(mesh);
                    mHighlights.erase(mHighlights.begin() + std::ptrdiff_t(i));
                    // After the erase, the reference names another record or none, so the writes
                    // after the switch must be skipped.
                    continue;
                }
                record.mState = 0;
            }
            record.mIntensity = std::sin(record.mFade * kHalfPi);
            break;
        default:
            break;
        }

        if (record.mState == 2)
            AdvancePulse(record, dt);
        // Clearing the request here is what makes it last for a single update.
        record.mRequest = 0;
        ++i;
    }
}

void CBaseBack::SetHighlightsAlpha(float alpha)
{
    for (SHighlightRecord& record : mHighlights)
        record.mAlpha = alpha;
}

void CBaseBack::DrawHighlighted(dvkgame::CBaseGeometryObject* visual)
{
    if (!visual)
        return;
    // DrawObject hands over only the visual, so the record is found by comparing mesh pointers.
    const auto it = std::find_if(mHighlights.begin(), mHighlights.end(),
                                 [&](const SHighlightRecord& record)
                                 {
                                     const SBackObject* mesh = ObjectAt(record.mHighlightIndex);
                                     return mesh && mesh->mVisual == visual;
                                 });
    auto* model = dynamic_cast<dvkgame::CStaticObject3D*>(visual);
    // A mesh without a record, or of a type other than CStaticObject3D, is not drawn at all in
    // modes 1 and 3.
    if (it == mHighlights.end() || !model)
        return;
    // Scene alpha, fade and pulse are multiplied, so any one at 0 hides the overlay: 0.5 * 1.0 *
    // 0.707 gives about 0.35.
    const float strength = it->mAlpha * it->mIntensity * it->mPulse;
    if (it->mWrongPulses > 0)
    {
        if (dvkcore::CRenderSystem* render = model->GetRenderSystem())
        {
            D3DMATERIAL9 red{};
            // The red pass uses a fifth of the strength, at most 0.2 for strength 1, and comes
            // before the overlay so that the overlay lies on top.
            red.Diffuse = {1.0f, 0.0f, 0.0f, strength * 0.2f};
            red.Ambient = {1.0f, 0.0f, 0.0f, strength * 0.2f};
            render->SetMaterial(red);
        }
        model->RenderEx(1, 1, 0, 1);
    }
    model->RenderAsOverlay(strength);
}

void CBaseBack::SetRevealAlpha(float alpha)
{
    // The lambda uses mVisual without a test, so ForEachRevealVisual must pass only objects that
    // have one.
    for (const SCameraReveal& reveal : mReveals)
        ForEachRevealVisual(reveal, [alpha](SBackObject& object) { object.mVisual->SetAlpha(alpha); });
}

namespace
{

// Plays "I_Info" and speaks the text through the panel characters.
void SpeakTip(CBaseBack& back, dvkgame::CDialogManager& dialogs, const wchar_t* dialog, const wchar_t* text)
{
    back.PlaySound(L"I_Info", 1.0f, 0.0f, 1);
    dialogs.StartDialog(dialog, text);
}

} // namespace

void CBaseBack::ShowTipString(const std::wstring& text)
{
    if (Story().GetPanelDialogManager() && !text.empty())
        SpeakTip(*this, *Story().GetPanelDialogManager(), L"tips2_gp", text.c_str());
}

void CBaseBack::ShowTextTip(const std::wstring& key, const std::wstring& section)
{
    if (!Story().GetPanelDialogManager())
        return;
    // An empty key starts the "tips_gp" dialog with no text of its own, and does so even when
    // there is no text manager.
    if (key.empty())
    {
        SpeakTip(*this, *Story().GetPanelDialogManager(), L"tips_gp", nullptr);
        return;
    }
    dvkgame::CTextManager* texts = gGameCore ? gGameCore->GetTextManager() : nullptr;
    if (!texts)
        return;
    const std::wstring& text = texts->GetText(section.c_str(), key.c_str());
    // A key with no text stays silent: the sound is played in SpeakTip, so it is skipped along
    // with the dialog.
    if (!text.empty())
        SpeakTip(*this, *Story().GetPanelDialogManager(), L"tips2_gp", text.c_str());
}

void CBaseBack::ShowCharacterTip(const std::wstring& key)
{
    ShowTextTip(key, L"k_gp_personag_dialog");
}

void CBaseBack::ShowItemHintTip(const std::wstring& item)
{
    if (!Story().GetPanelDialogManager() || !Story().IsPresent())
        return;
    const std::wstring& hint = Story().GetPredmetLevelHint(item);
    if (!hint.empty())
        SpeakTip(*this, *Story().GetPanelDialogManager(), L"tips_gp", hint.c_str());
}

void CBaseBack::ShowHintObject(int index)
{
    PlaySound(L"I_Hint", 1.0f, 0.0f, 1);
    // Set before the object is checked, so an index without an object still replaces the previous
    // hint target.
    mHintObject = index;
    const SBackObject* object = ObjectAt(index);
    if (!object || (!object->mVisual && !object->mPick))
        return;
    // The check above guarantees that one of the two exists, so the pick can be used without a
    // test when there is no visual.
    const dvkmath::Vec3f position =
        object->mVisual ? object->mVisual->GetPosition3D() : object->mPick->GetPosition3D();
    mHintPhase = 1;
    // UpdateAndPickAt looks for this state at the front of the queue before it lets the panel's
    // cursor act on the hinted object.
    EnqueueState(EBackState::HintZoom, 0);
    StartZoomIn(position, 1.0f, 1.5f);
}
