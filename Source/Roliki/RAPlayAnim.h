// Cut-scene action "PlayAnim": at its Start plays a named animation of an animated model, or starts the
// alpha wave of an AnimAlpha object.
#pragma once

#include "Roliki/RolikActions.h"

#include <string>

class CAnimAlpha;
namespace dvkgame
{
class CModelAnimation3D;
}

class CRAPlayAnim : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;

    std::wstring mAnim;
    bool mLoop = false;
    bool mBlend = false;
    bool mAnimAlpha = false;
    dvkgame::CModelAnimation3D* mModel = nullptr;
    CAnimAlpha* mWave = nullptr;

  private:
    void Fire();
};

// The object a one-shot action names, cast to the kind it acts on: null when the element names none;
// the action's error (and a failed load) when the name is unknown; a warning and null when the object is
// of another kind.
template <class T>
int FindTypedTarget(const TiXmlElement* element, const TRolikModelMap* models, const wchar_t* source,
                    const wchar_t* missing, T*& out);
