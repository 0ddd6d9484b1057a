// Cut-scene action "AnimTransform": drives a model by a keyframed transform read from an animation file
// (each frame a mesh whose stored matrix is the pose), as four key splines: the translation and the
// three axes in spherical form. The running crowd samples it along its paths.
#pragma once

#include "KeySpline.h"
#include "Roliki/RolikActions.h"

#include <dvkmath/dvkmath.h>

#include <string>

class CRAAnimTransform : public RolikActions
{
  public:
    CRAAnimTransform(dvkgame::CGameCore* core, TRolikModelMap* models);
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;
    void Init() override;
    // Only the animation: the file of `File`, the animation named by `Model`, cubic channels.
    virtual int LoadAnimXml(TiXmlElement* element, unsigned long flags);

    // The pose at progress q (0..1) of the animation.
    dvkmath::Mat4f MatrixAt(float q) const;
    // The pose written into the model; nothing without a model or with fewer than two keys.
    void ApplyAt(float q);
    int GetCountKeys() const { return mKeyCount; }
    float GetTotalTime() const { return mTotal; }
    const CKeySpline& GetChannel(int i) const { return mChannels[i]; }

    dvkgame::CBaseGeometryObject* mModel = nullptr;
    int mEasing = 0;
    float mEasingParam = 0.5f;

  private:
    // Reads the keys of the named animation of a file; 0, or negative when the file cannot be had.
    int ReadAnimation(const std::wstring& file, const std::wstring& name, bool smooth);

    CKeySpline mChannels[4]; // translation, axis 0, axis 1, axis 2 (length, polar angle, azimuth)
    int mKeyCount = 0;
    float mTotal = 0.0f;
};
