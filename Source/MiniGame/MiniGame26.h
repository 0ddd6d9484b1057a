// Mini-game 26, the ball, the valves and the magnets: the player sets two air valves and two magnets
// from the tray onto four fixed sockets of a walled field and presses Start; the ball falls, bounces off
// the walls, is blown by the valves and pulled by the magnets. Solved once the ball has lain in the exit
// long enough for the reward picture to fade in.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/MiniGame26Physics.h"
#include "MiniGame/Model.h"
#include "Objects/Points.h"

#include <array>
#include <memory>

namespace dvkgame
{
class CModelAnimation3D;
}

class CMiniGame26 : public CBaseMiniGame
{
  public:
    // A valve or a magnet.
    struct SDevice
    {
        // Places the model, the fan and the pick at the device, facing its direction.
        void Place();
        // Places and draws the model and the fan.
        void Render();

        dvkmath::Vec3f mHome{};
        dvkmath::Vec3f mPosition{0.0f, 260.0f, 0.0f};
        dvkmath::Vec3f mFlightStart{};
        dvkmath::Vec3f mFlightTarget{};
        dvkmath::Vec3f mDirection{1.0f, 0.0f, 0.0f};
        float mFlight = 0.0f; // 0 when still
        float mConeAngle = mg26::kConeAngle;
        float mRange = mg26::kRange;
        int mKind = 0; // 0 valve, 1 magnet
        int mCarried = 0;
        int mActive = 0; // set on a socket
        dvkgame::CStaticObject3D* mModel = nullptr;
        dvkgame::CTriangleObject3D* mPick = nullptr;
        dvkgame::CModelAnimation3D* mAnim = nullptr; // the fan "Fun" (valves)
        int mSocket = -1;
    };

    explicit CMiniGame26(dvkgame::CGameCore* core);
    ~CMiniGame26() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Read by the tests.
    const SDevice& GetDevice(int i) const { return mDevices[size_t(i)]; }
    dvkmath::Vec3f GetBall() const { return mBall; }
    dvkmath::Vec3f GetVelocity() const { return mVelocity; }
    dvkmath::Vec3f GetSocket(int s) const;
    float GetExitProgress() const { return mExitProgress; }
    int IsRunning() const { return mRunning; }
    int IsCarrying() const { return mCarrying; }
    int IsSocketTaken(int s) const { return mSocketTaken[size_t(s)]; }
    int GetContact(int w) const { return mContact[size_t(w)]; }
    int LiveParticles(int valve) const;
    // The start button's screen centre.
    dvkmath::Vec3f GetStartButtonCentre() const;

  private:
    void ResetBoard();
    void HandleClick();
    void PhysicsStep();
    void EmitParticles(float dt);
    void UpdateFlights(float dt);
    void PressStart();

    dvkgame::CGUIBaseObject* mStartButton = nullptr; // "BStart"
    dvkgame::CGUIForm* mButtons = nullptr;           // MG26ButtonsMenu
    CModel mBack;                                    // "S_back"
    dvkmath::Vec3f mBall{mg26::kBallStartX, 0.0f, mg26::kBallStartZ};
    dvkmath::Vec3f mVelocity{};
    dvkgame::CStaticObject3D* mBallModel = nullptr; // "kryg"
    std::array<int, mg26::kWalls> mContact{};
    dvkmath::Vec3f mCursor{};
    dvkgame::CStaticObject3D* mReward = nullptr; // "2_chislo", its alpha the exit progress
    float mExitProgress = 0.0f;
    int mEnded = 0;
    int mCarrying = 0; // a device on the cursor; also set for good by the win
    int mRunning = 0;
    std::array<int, mg26::kSockets> mSocketTaken{};
    std::array<SDevice, mg26::kDevices> mDevices{};
    std::array<dvkgame::CStaticObject3D*, mg26::kSockets> mSocketMarkers{}; // "points_01"
    dvkgame::CTriangleObject3D* mExit = nullptr;                            // "T_exit"
    // The valves' particle pools (devices 1 and 2).
    std::array<std::unique_ptr<PointsSystem>, 2> mPools;
    std::array<SPointsSystemDesc, 2> mPoolDescs;
    float mEndTimer = 0.0f;
    float mAccumulator = 0.0f;
    int mStepsThisFrame = 0;
};
