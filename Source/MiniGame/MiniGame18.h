// Mini-game 18, the stained glass: fourteen shards of whole and half cells dragged into two window frames
// of 5 x 10 cells with rain behind them; a shard with room below it falls until it rests.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "Objects/Points.h"

#include <array>
#include <vector>

class CRORain;

// The length of the x and y parts of v; the root is skipped when the squared length is exactly 1.
float Vec2Length(const dvkmath::Vec3f& v);

class CMiniGame18 : public CBaseMiniGame
{
  public:
    static constexpr int kShards = 14;
    static constexpr int kColumns = 5;
    static constexpr int kRows = 10;
    static constexpr float kCell = 40.0f;

    // Cell and mask values: 0 empty, 1 and 2 half cells cut along either diagonal, 3 full.
    struct SCell
    {
        int type = 0;
        int owner = -1;
        int secondOwner = -1;
    };
    using Window = std::array<SCell, kColumns * kRows>; // index 10 column + row

    struct SShard
    {
        std::array<std::array<int, 6>, 5> mask{}; // [x offset][z offset]
        dvkgame::CStaticObject3D* model = nullptr;
        dvkmath::Vec3f home{};
        int column = 0;
        int row = 0;
        int placed = 0;
        float fallOffset = 0.0f;
        float fallSpeed = 0.0f;
    };

    explicit CMiniGame18(dvkgame::CGameCore* core);
    ~CMiniGame18() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    void BuildMasks();
    bool CanPlace(int shard, int column, int row) const;
    void PlaceShard(int shard, int column, int row);
    void RemoveShard(int shard);

    // The corner of cell (0, 0) of a shard's window.
    static dvkmath::Vec3f WindowOrigin(int shard);
    // Where the rain behind the wall can be seen: the two windows (with the wall's filtered edge).
    static std::vector<PointsSystem::SClipBox> RainWindows();

    // Read by the tests.
    const SShard& Shard(int i) const { return mShards[size_t(i)]; }
    const SCell& Cell(int window, int column, int row) const
    {
        return mWindows[size_t(window)][size_t(kRows * column + row)];
    }
    int GetHeld() const { return mHeld; }
    int GetFlyingBack() const { return mFlyingBack; }
    int GetEnd() const { return mEnd; }
    CRORain* GetRain() const { return mRain; }

  private:
    static int WindowOf(int shard) { return shard < 7 ? 0 : 1; }
    SCell& CellAt(int shard, int column, int row)
    {
        return mWindows[size_t(WindowOf(shard))][size_t(kRows * column + row)];
    }
    void TakeShard();
    void DropShard();
    void FlyBack(float dt);
    void Fall(float dt);
    void MoveToCell(int shard, float rowOffset);

    std::array<Window, 2> mWindows{};
    std::array<SShard, kShards> mShards{};
    dvkmath::Vec3f mGrabOffset{}, mCursor{};
    int mHeld = -1;
    int mFlyingBack = 0;
    int mEnd = 0;
    float mEndTime = 0.0f;

    dvkgame::CStaticObject3D* mFonBottom = nullptr;
    dvkgame::CStaticObject3D* mFonTop = nullptr;
    dvkgame::CStaticObject3D* mShadows = nullptr;
    CRORain* mRain = nullptr;
};
