// Mini-game 12, the spark circuit: in three levels a figure of wires between contact points must be traced
// in one stroke by sending a spark from point to point; each wire burns behind it and cannot be used again.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "Objects/Points.h"

#include <array>
#include <memory>
#include <vector>

namespace dvkgame
{
class CPointObject3D;
}

class CMiniGame12 : public CBaseMiniGame
{
  public:
    static constexpr int kLevels = 3;

    // One contact point; a node is listed twice in `links` when two wires join the same pair.
    struct SNode
    {
        dvkmath::Vec3f position{};
        std::vector<SNode*> links;
        int index = 0;
        int hover = 0;
    };
    using Scheme = std::vector<std::unique_ptr<SNode>>;

    struct SBurntWire
    {
        float scale = 0.0f;
        dvkmath::Vec3f midpoint{};
        dvkmath::Vec3f direction{};
    };

    explicit CMiniGame12(dvkgame::CGameCore* core);
    ~CMiniGame12() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    // The scheme of one figure: its polyline's points joined in order, points within 5 units of an
    // earlier one merged into it.
    static Scheme BuildScheme(const std::vector<dvkmath::Vec3f>& points);
    void BuildSchemes();
    void DestroySchemes();
    void ResetLevel();

    // Read by the tests.
    const Scheme& GetScheme(int level) const { return mSchemes[size_t(level)]; }
    int GetLevel() const { return mLevel; }
    const dvkmath::Vec3f& GetSpark() const { return mSpark; }
    float GetRunProgress() const { return mRunProgress; }
    int GetButtonState() const { return mButtonState; }
    int GetFlashCount() const { return mFlashCount; }
    float GetErrorTimer() const { return mErrorTimer; }
    float GetFadeTimer() const { return mFadeTimer; }
    float GetLevelChangeTimer() const { return mLevelChange; }
    float GetDarkness() const { return mDarkness; }
    int GetInputLock() const { return mInputLock; }
    int GetEnd() const { return mEnd; }
    const std::vector<SBurntWire>& GetBurntWires() const { return mBurnt; }
    const std::vector<dvkmath::Vec3f>& GetFigure(int level) const { return mFigures[size_t(level)]; }
    int LiveSparks() const { return mParticles ? mParticles->mCountLive : 0; }
    // The button's centre on the play plane.
    dvkmath::Vec3f GetButtonCentre() const;

  private:
    void HandleInput();
    void EmitSparks(float dt);
    void RunSpark(float dt);
    void EndRun();
    void FlashError(float dt);
    void ChangeLevel(float dt);
    bool LevelHasLinks() const;
    bool ButtonUnderCursor() const;
    void RenderWire(dvkgame::CStaticObject3D* model, const dvkmath::Vec3f& midpoint,
                    const dvkmath::Vec3f& direction, float scale, float y);

    int mLevel = 0;
    std::array<dvkgame::CPointObject3D*, kLevels> mPointSets{};
    std::array<std::vector<dvkmath::Vec3f>, kLevels> mFigures;
    std::array<Scheme, kLevels> mSchemes;
    std::vector<SBurntWire> mBurnt;
    dvkmath::Vec3f mSpark{}, mRunStart{}, mRunTarget{}, mCursor{};
    float mRunProgress = 0.0f;
    float mRunDistance = 0.0f;
    int mButtonState = 0;
    float mErrorTimer = 0.0f;
    int mFlashCount = 0;
    float mFlashAlpha = 0.0f;
    float mLevelChange = 0.0f;
    float mFadeTimer = 0.0f;
    float mDarkness = 0.0f;
    int mFadeFlag = 0;
    int mInputLock = 0;
    int mEnd = 0;
    float mEndTime = 0.0f;
    std::unique_ptr<PointsSystem> mParticles;
    SPointsSystemDesc mParticleDesc;

    dvkgame::CStaticObject3D* mFon = nullptr;
    dvkgame::CStaticObject3D* mBall = nullptr;
    dvkgame::CStaticObject3D* mLightBlue = nullptr;
    dvkgame::CStaticObject3D* mLightWhite = nullptr;
    dvkgame::CStaticObject3D* mWhiteWire = nullptr;
    dvkgame::CStaticObject3D* mBlackWire = nullptr;
    dvkgame::CStaticObject3D* mDark = nullptr;
    dvkgame::CStaticObject3D* mButtonDef = nullptr;
    dvkgame::CStaticObject3D* mButtonSel = nullptr;
    dvkgame::CStaticObject3D* mButtonDis = nullptr;
    dvkgame::CStaticObject3D* mButtonDown = nullptr;
    dvkgame::CTriangleObject3D* mButtonPick = nullptr;
};
