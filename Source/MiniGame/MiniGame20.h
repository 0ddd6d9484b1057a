// Mini-game 20, the bolts for the pipe flange: a pipe seen in perspective has twelve bolt holes round its
// flange, of which the three at the front can be reached; two buttons turn it by 30 degrees. Twelve
// different bolts lie in a box drawn flat below; each must be carried into its own hole. Solved when all
// twelve are placed.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>
#include <memory>

namespace dvkgame
{
class CGUIForm;
class CGameLight;
} // namespace dvkgame

class CMiniGame20 : public CBaseMiniGame
{
  public:
    static constexpr int kBolts = 12;
    static constexpr int kFrontHoles = 3;
    static constexpr float kStep = 0.5235988f; // one hole, 30 degrees
    // The model number minus one that each bolt slot shows.
    static constexpr std::array<int, kBolts> kBoltModelOf{7, 6, 8, 2, 3, 4, 1, 5, 0, 9, 10, 11};
    static constexpr std::array<int, kFrontHoles> kStartHoles{7, 8, 9};

    // A bolt slot: mModel its flat picture in the box ("S_Bolt_%.2d"), mPosition where that is drawn.
    struct SBolt : CModel
    {
        dvkgame::CStaticObject3D* mBolt3D = nullptr; // "K_Bolt_%.2d", on the ring or in the hand
        dvkgame::CTriangleObject3D* mPick = nullptr; // "T_Bolt_%.2d", its place in the box
        dvkmath::Vec3f mHome{};
        dvkmath::Vec3f mRingPos{};
        int mCarried = 0;
        int mHover = 0;
        int mPlaced = 0;
    };

    // A front place of the flange: the flange hole now there.
    struct SHole : CModel
    {
        dvkgame::CTriangleObject3D* mPick = nullptr; // "T_Check_0N"
        int mHoleIndex = 0;
    };

    // A record of two models (a flange's top and side, a pair of cuts).
    struct SPair : CModel
    {
        dvkgame::CStaticObject3D* mModel2 = nullptr;
    };

    // The pipe and its turn: mMoveProgress is the turn's progress (0 = still).
    struct SPipe : CModel
    {
        float mAngleFrom = 0.0f;
        float mAngleTo = 0.0f;
    };

    explicit CMiniGame20(dvkgame::CGameCore* core);
    ~CMiniGame20() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    // The registry's objects and the light; the camera back to the orthographic set-up.
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Read by the tests.
    const SBolt& GetBolt(int k) const { return mBolts[static_cast<size_t>(k)]; }
    const SHole& GetHole(int j) const { return mHoles[static_cast<size_t>(j)]; }
    float GetAngle() const { return mPipe.mAngle; }
    float GetTurn() const { return mPipe.mMoveProgress; }
    int IsCarrying() const { return mCarrying; }
    float GetScrollRun() const { return mScrollRun; }
    const dvkgame::CGUIForm* GetButtons() const { return mButtons; }
    const dvkgame::CGameLight* GetLight() const { return mLight.get(); }

  private:
    void ResetBoard();
    void HandleInput();
    void HandleRotateButtons();
    void StartTurn(float by, int shift);
    void UpdateTurn(float dt);
    void PlaceBolts();
    bool CreateLight();
    bool LoadButtons();
    // The camera set-ups of the frame: the pipe's perspective view and the orthographic screen.
    void PerspectiveCamera();
    void OrthoCamera();
    void RenderScrolled(dvkgame::CStaticObject3D* model, float u);
    void RenderPipe();
    void RenderBolts();

    dvkgame::CStaticObject3D* mBack = nullptr;      // "S_Back"
    dvkgame::CTriangleObject3D* mBoxArea = nullptr; // "T_Jashik"
    dvkgame::CStaticObject3D* mShade = nullptr;     // "Ten"
    dvkgame::CStaticObject3D* mSeam = nullptr;      // "Shov"
    SPipe mPipe;                                    // mModel "Truba"
    dvkgame::CStaticObject3D* mBox = nullptr;       // "Jashik"
    std::array<SPair, 2> mFlanges{};                // "flanec_top_0N", "flanec_bok_0N"
    std::array<dvkgame::CStaticObject3D*, 2> mFlangeCuts{};
    std::array<SPair, 4> mCuts{}; // "Sechenie_0k" and "Sechenie_0(k+4)"
    std::array<SBolt, kBolts> mBolts{};
    std::array<SHole, kFrontHoles> mHoles{};
    dvkmath::Vec3f mCursor{};
    dvkgame::CGUIBaseObject* mRotateLeft = nullptr;
    dvkgame::CGUIBaseObject* mRotateRight = nullptr;
    dvkgame::CGUIForm* mButtons = nullptr; // "MG20ButtonsMenu.xml", in the registry
    std::unique_ptr<dvkgame::CGameLight> mLight;
    float mScrollBack = 0.0f;
    float mScrollSide = 0.0f;
    float mScrollRun = 0.0f;
    float mScrollSeam = 0.0f;
    float mBoltDepth = 0.0f;
    int mEnded = 0;
    int mCarrying = 0;
    float mEndTimer = 0.0f;
};
