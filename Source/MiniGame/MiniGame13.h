// Mini-game 13, the pipes: fourteen pipes one board step long are swung a quarter or half turn about
// either end (the player picks one of the shown ghost positions) until every one of the 28 terminal
// points carries a pipe end.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <dvkgame/BaseGeometryObject.h>

#include <array>
#include <vector>

class CMiniGame13 : public CBaseMiniGame
{
  public:
    static constexpr int kPipes = 14;
    static constexpr int kGhosts = 6;
    static constexpr int kTerminals = 28;

    struct SCell
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        int empty = 1;
        int terminal = 0;
        int group = 0;
    };

    struct SBoard
    {
        SBoard();
        // Recomputes every cell's empty flag from the pipes' ends.
        void UpdateOccupancy(const ::CMiniGame13& game);
        SCell& At(int column, int row) { return cells[size_t(column)][size_t(row)]; }

        int columns = 10, rows = 7, x0 = -262, z0 = -107, step = 64;
        std::vector<std::vector<SCell>> cells;
    };

    struct SPipe
    {
        dvkgame::CStaticObject3D* modelA = nullptr; // origin at end A
        dvkgame::CStaticObject3D* modelB = nullptr; // origin at end B
        dvkgame::CTriangleObject3D* pickA = nullptr;
        dvkgame::CTriangleObject3D* pickB = nullptr;
        dvkgame::CStaticObject3D* arrow1 = nullptr;
        dvkgame::CStaticObject3D* arrow2 = nullptr;
        dvkmath::Vec3f pivot{};
        float startAngle = 0.0f, angle = 0.0f, targetAngle = 0.0f;
        float turn = 0.0f; // 0 at rest, else 0.01 .. 1 while turning
        float glow = 0.0f; // the ghosts keep their visible value here
        float blinkPhase = 0.0f;
        int blinkCount = 0;
        int pivotEnd = 0; // 0 end A, 1 end B
    };

    struct SGhostSet
    {
        // Shows the six turn choices of one pipe; a ghost is visible when its far end lands on an empty cell.
        void PlaceGhosts(int index, ::CMiniGame13& game);

        std::array<SPipe, kGhosts> ghosts{};
        int selected = -1;
    };

    explicit CMiniGame13(dvkgame::CGameCore* core);
    ~CMiniGame13() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    void ResetPipes();
    void UpdateRotations(float dt);
    void HandleClicks(float dt, dvkgame::CMouseCursor* cursor);

    // Read by the tests.
    SPipe& Pipe(int i) { return mPipes[size_t(i)]; }
    SPipe& Ghost(int k) { return mGhosts.ghosts[size_t(k)]; }
    SBoard& Board() { return mBoard; }
    int GetSelected() const { return mSelected ? mGhosts.selected : -1; }
    float GetLampTimer() const { return mLamp.mMoveProgress; }
    int CoveredTerminals();
    int GetEnd() const { return mEnd; }

  private:
    static void Face(dvkgame::CBaseGeometryObject* model, float angle);
    void PairCheckAndBlink(float dt);

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CStaticObject3D* mSelect = nullptr;
    CModel mLamp; // the lamp's model; its move progress is the lamp's blink timer
    dvkmath::Vec3f mCursor{};
    float mDepth = 0.0f;
    int mSelected = 0;
    int mEnd = 0;
    float mEndTime = 0.0f;
    int mMoved = 0;
    SBoard mBoard;
    std::array<SPipe, kPipes> mPipes{};
    SGhostSet mGhosts;
};
