// Mini-game 10, the books in a safe: eleven books fall on a cell grid and must all be moved from the
// lower compartment into the upper one, whose walls carry ledges; only a book that carries nothing can be
// taken.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

class CMiniGame10 : public CBaseMiniGame
{
  public:
    static constexpr int kBooks = 11;
    static constexpr int kColumns = 18;
    static constexpr int kRows = 44;
    static constexpr int kSolid = 3;

    struct SCell
    {
        int type = 0;   // 0 empty, 3 solid
        int owner = -1; // the book filling it, -1 for a wall
    };

    struct SBook
    {
        std::array<std::array<int, 3>, 17> shape{}; // [x offset][z offset]: 3 where solid
        dvkgame::CStaticObject3D* model = nullptr;
        dvkmath::Vec3f home{};
        int column = 0, row = 0;
        int placed = 0;
        float fall = 0.0f;      // the fraction of a row it has dropped below its row
        float fallSpeed = 0.0f; // rows per second
        int restsOn = -1, carries = -1;
    };

    explicit CMiniGame10(dvkgame::CGameCore* core);
    ~CMiniGame10() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mTimer); }
    int Cancel() override { return CancelWith(mEnd, mTimer); }
    int Skip() override { return SkipWith(mEnd, mTimer); }

    void InitShapes();
    void FillShape(int book, int x0, int z0, int x1, int z1);
    // Every solid cell of the book inside the grid, on an empty cell or one of its own.
    bool BookFits(int book, int column, int row) const;
    void PlaceBook(int book, int column, int row);
    void LiftBook(int book);

    // Read by the tests.
    const SCell& Cell(int column, int row) const { return mCells[size_t(column)][size_t(row)]; }
    const SBook& Book(int i) const { return mBooks[size_t(i)]; }
    int GetHeld() const { return mHeld; }
    int GetStage() const { return mStage; }
    float GetTimer() const { return mTimer; }
    int GetEnd() const { return mEnd; }
    bool IsSecondHintDone() const { return mSecondHintDone != 0; }

  private:
    bool HintAllowsInput();
    void Click();
    void Gravity(float dt);
    void MoveModel(int book);
    void ClearCells();

    std::array<std::array<SCell, kRows>, kColumns> mCells{};
    std::array<SBook, kBooks> mBooks{};
    int mHeld = -1;
    dvkmath::Vec3f mGrabOffset{}, mCursor{};
    int mStage = 0;      // 0 playing, 1 the folder glows, 2 done
    float mTimer = 0.0f; // the win stage's timer, also the end timer
    int mEnd = 0;
    int mSecondHintDone = 0;
    int mSecondHintShown = 0;

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CStaticObject3D* mFolderGlow = nullptr;
    dvkgame::CStaticObject3D* mShadow = nullptr;
    dvkgame::CStaticObject3D* mDarken = nullptr;
    dvkgame::CStaticObject3D* mFolder = nullptr;
};
