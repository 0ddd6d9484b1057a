// A small animated figure (a flip-book of up to 25 frame models) gliding along the points of a point
// set: a set time per segment with the speed kept smooth across segments, a gradual turn towards the new
// heading, a scale that follows the height, and a hidden random pause between runs. Level scripts start,
// stop and restart movers by name.
#pragma once

#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{
class CPointObject3D;
class CStaticObject3D;
} // namespace dvkgame

class CROMoveSpline : public dvkgame::CBaseGeometryObject
{
  public:
    static constexpr int kMaxFrames = 25;

    explicit CROMoveSpline(dvkgame::CGameCore* core);
    ~CROMoveSpline() override;

    // 0 on success; 1 when the path does not load (the figure then never travels).
    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetAlpha(float alpha) override;
    // 1 stops the mover; with Infinity 0 any value does.
    void Stop(int mode) override;
    void UpdateTempMatrix() override;

    virtual void GetUsedModels(std::vector<std::wstring>& names);

    // Run states: 0 stopped, 1 run once (ends at the next path end), 2 run on.
    void PlayOnce();
    void PlayLoop();
    // Back to the first point going forward; the next update moves at once.
    void Restart();
    void PlayOnceFromStart();
    dvkmath::Vec3f GetCurrentPosition() const { return mPosition; }

    // The path point at the current index, and the one at index + direction (past an end: wrapped with
    // Loop, else the current point plus the heading).
    dvkmath::Vec3f GetPathPoint() const;
    dvkmath::Vec3f GetNextPathPoint() const;

    int GetRunState() const { return mRunState; }
    int GetPointIndex() const { return mPoint; }
    int GetDirection() const { return mDirection; }
    float GetProgress() const { return mProgress; }
    float GetPauseTimer() const { return mPauseTimer; }
    float GetPauseLength() const { return mPauseLength; }
    bool IsPaused() const { return !mLoop && mPauseTimer < mPauseLength; }
    int GetCurrentFrame() const { return mFrame; }
    int GetCountKadr() const { return mCountKadr; }
    int GetPointCount() const;
    float GetTimeAnim() const { return mTimeAnim; }
    float GetTimeMove() const { return mTimeMove; }
    float GetSegmentRate() const { return mSegmentRate; }
    float GetTimeStop1() const { return mTimeStop1; }
    float GetTimeStop2() const { return mTimeStop2; }
    const std::wstring& GetPathFile() const { return mPathFile; }
    const std::wstring& GetPathName() const { return mPathName; }
    dvkgame::CStaticObject3D* GetFrame(int i) const;

  private:
    float HeightScale(float y) const;
    // The current frame model placed at the position, with heading and up vector.
    void PlaceFrame();
    void DrawPause();
    int CountPoints() const;

    dvkgame::CGameCore* mGameCore = nullptr;
    std::unique_ptr<dvkgame::CPointObject3D> mPath;
    std::array<std::unique_ptr<dvkgame::CStaticObject3D>, kMaxFrames> mFrames;
    int mCountKadr = 1;
    float mTimeAnim = 1.0f;
    float mTimeMove = 0.2f;
    int mLoop = 0;
    int mRand = 1;
    float mMaxScale = 1.0f, mMinScale = 1.0f;
    float mTimeStop1 = 1.0f, mTimeStop2 = 1.0f;
    int mSmoothDir = 0;
    int mUpKoef = 1;
    std::wstring mModelFile, mModelName, mPathFile, mPathName;
    float mFramePhase = 0.0f;
    float mFrameRate = 1.0f;
    int mFrame = 0;
    float mProgress = 0.0f;
    int mPoint = 0;
    float mSegmentRate = 1.0f;
    int mDirection = 1;
    dvkmath::Vec3f mPosition;
    dvkmath::Vec3f mPrevHeading, mHeading;
    float mPrevLength = 0.0f, mLength = 0.0f;
    float mPauseLength = 1.0f, mPauseTimer = 0.0f;
    float mHighest = 0.0f, mLowest = 0.0f;
    int mRenderSeting = -1;
    int mInfinity = 1;
    int mRunState = 2;
    float mAlpha = 1.0f;
};
