// Mini-game 40, the fan relay: a fixed source fan blows along straight paths of sockets 52 apart; seven
// fans can be set on free sockets, and a fan met by a stream passes the air on in its four directions
// once the stream has grown to it. A fan with air on the goal socket wins, and so does a fan on a blow
// socket whose upward stream clears the dust cloud over the bottom of the field.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"
#include "Objects/Points.h"

#include <array>
#include <memory>
#include <vector>

namespace dvkgame
{
class CPointObject3D;
}

class CMiniGame40 : public CBaseMiniGame
{
  public:
    static constexpr int kFans = 8;
    static constexpr int kSourceFan = 7;
    static constexpr int kSourceSocket = 96;
    static constexpr int kGoalSocket = 22;
    static constexpr std::array<int, 8> kBlowSockets{0, 72, 71, 70, 69, 65, 64, 63};
    static constexpr std::array<int, kFans> kHomes{0, 2, 54, 38, 70, 61, 40, 96};
    static constexpr float kStep = 52.0f;
    // Directions: 0 +z (up the screen), 1 +x, 2 -z, 3 -x.
    static constexpr std::array<dvkmath::Vec3f, 4> kDirections{
        {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}}};

    // A stream: lengths in units of 8 world units; growth progress 0 = not running.
    struct SStream
    {
        dvkmath::Vec3f origin{};
        dvkmath::Vec3f direction{};
        int blocked = 0; // neither drawn nor emitting
        float progress = 0.0f;
        float startLength = 0.0f;
        float length = 0.0f;
        float targetLength = 0.0f;
        dvkgame::CStaticObject3D* ray1 = nullptr; // "lych_01"
        dvkgame::CStaticObject3D* ray2 = nullptr; // "lych_02"
    };

    // A fan; only the spin of CModel is used (mAngle). An end marker is a fan without models that only
    // marks the last socket of a path without a fan.
    class CFan : public CModel
    {
      public:
        // Powers every real fan it links to, down to `depth` links.
        void PowerChain(int depth);

        dvkgame::CStaticObject3D* mStand = nullptr; // "podvantil"
        dvkgame::CStaticObject3D* mFan = nullptr;   // "ventil", "Ventil_02_Z" for the source
        dvkgame::CTriangleObject3D* mPick = nullptr;
        dvkmath::Vec3f mHome{};
        dvkmath::Vec3f mPos{};
        int mHeld = 0;
        int mFed = 0;
        int mPowered = 0;
        std::array<SStream, 4> mStreams{};
        std::array<CFan*, 4> mLinks{};
        int mIndex = 0;
        int mSourceFan = -1;
        int mSourceStream = -1;
        bool mMarker = false;
    };

    explicit CMiniGame40(dvkgame::CGameCore* core);
    ~CMiniGame40() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    void ResetBoard();
    void BuildLinks();
    void CheckSource();
    void LaunchStreams();
    void HandleClick();

    static float ParticleSizeTimes30(float t);
    static uint32_t ParticleColorFadeWhiteTwice(float t);

    // Read by the tests.
    const CFan& GetFan(int k) const { return mFans[size_t(k)]; }
    CFan& GetFan(int k) { return mFans[size_t(k)]; }
    // Socket i of the point set (y 0); the origin when there is none.
    dvkmath::Vec3f Socket(int i) const;
    int GetSocketCount() const { return static_cast<int>(mSockets.size()); }
    int IsCarrying() const { return mCarrying; }
    float GetDustAlpha() const { return mDustAlpha; }
    int IsDustBlown() const { return mDustBlown; }
    int GetEnded() const { return mEnded; }
    const PointsSystem* GetDust() const { return mDust.get(); }
    const PointsSystem* GetSpecks() const { return mSpecks.get(); }

  private:
    bool IsRealFan(const CFan* fan) const { return fan && !fan->mMarker; }
    void Win();
    void ResetStreams(CFan& fan);
    void EmitSpecks(float dt);
    void EmitDust();
    void UpdateDust(float dt);
    void GrowStreams(float dt);
    void SettleStreams();
    void PlaceFan(CFan& fan);
    void MakePools();
    void DrawStreams(CFan& fan);

    std::unique_ptr<PointsSystem> mSpecks;
    SPointsSystemDesc mSpeckDesc;
    std::unique_ptr<PointsSystem> mDust;
    SPointsSystemDesc mDustDesc;
    dvkmath::Vec3f mCursor{};
    dvkgame::CStaticObject3D* mBack = nullptr; // "S_back"
    dvkgame::CPointObject3D* mSocketSet = nullptr;
    std::vector<dvkmath::Vec3f> mSockets; // the socket points, y 0
    std::array<CFan, kFans> mFans{};
    std::vector<std::unique_ptr<CFan>> mMarkers;
    float mDustAlpha = 1.0f;
    int mDustBlown = 0;
    CModel mBigFan;
    std::array<CModel, 4> mPalms{};
    CModel mFurniture;
    int mCarrying = 0; // a fan on the cursor; a win sets it for good
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
