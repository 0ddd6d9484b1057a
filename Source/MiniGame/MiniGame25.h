// Mini-game 25, sorting the cupboard's items into boxes: behind a cupboard door lie sixteen items of four
// cultures; each is carried into one of four boxes. The first item in an empty box gives the box its
// culture, and a culture goes into one box only. Solved when every item lies in a box.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>

class CMiniGame25 : public CBaseMiniGame
{
  public:
    static constexpr int kThings = 16;
    static constexpr int kBoxes = 4;
    static constexpr int kEmpty = 4; // a box's culture while it holds nothing
    static constexpr std::array<int, kThings> kPickOrder{10, 1, 12, 6,  4, 5,  3,  7,
                                                         15, 9, 0,  11, 2, 13, 14, 8};

    // A box's drop point and the culture stored in it.
    struct SBox
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        int mGroup = kEmpty;
    };

    // A box: mModel its highlight "S_Korobka_0N"; mHover while a held item is near it.
    struct CBoxModel : CModel
    {
        int mHover = 0;
    };

    // An item: its model, pick and place in the cupboard, the flight of CModel (mStart, mPosition,
    // mTarget, mMoveProgress), and its culture (0 Asian, 1 European, 2 Indian, 3 Viking).
    struct CThing : CModel
    {
        dvkgame::CTriangleObject3D* mPick = nullptr;
        dvkmath::Vec3f mHome{};
        int mHeld = 0; // held by the cursor, or still flying after it was let go
        int mHover = 0;
        int mPlaced = 0; // dropped into a box
        int mState = 0;  // draw layer: 1 behind "mebel_02", 2 between it and "mebel_01", 0 in front
        int mGroup = 0;
    };

    // The cupboard door: mModel closed ("Dver_01"), mModel2 open ("Dver_02").
    struct CDoor : CModel
    {
        dvkgame::CStaticObject3D* mModel2 = nullptr;
        dvkgame::CTriangleObject3D* mPick = nullptr;
    };

    explicit CMiniGame25(dvkgame::CGameCore* core);
    ~CMiniGame25() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Read by the tests.
    const CThing& GetThing(int i) const { return mThings[static_cast<size_t>(i)]; }
    const SBox& GetBoxSlot(int b) const { return mBoxSlots[static_cast<size_t>(b)]; }
    const CBoxModel& GetBox(int b) const { return mBoxes[static_cast<size_t>(b)]; }
    const CDoor& GetDoor() const { return mDoor; }
    float GetDoorFade() const { return mDoorFade; }
    int IsHolding() const { return mHolding; }

  private:
    void ResetBoard();
    void HandleInput();
    void UpdateDoor(float dt);
    void UpdateThings(float dt);
    void Drop(CThing& thing);
    void FlyTo(CThing& thing, const dvkmath::Vec3f& target);
    bool Accepts(int box, const CThing& thing, const dvkmath::Vec3f& at) const;
    CThing* Held();
    void RenderThing(CThing& thing, bool overlay);
    void RenderLayer(int state);

    dvkgame::CStaticObject3D* mBack = nullptr; // "S_back"
    std::array<dvkgame::CStaticObject3D*, 7> mFurniture{};
    CDoor mDoor;
    float mDoorFade = 0.0f;
    std::array<CBoxModel, kBoxes> mBoxes{};
    std::array<SBox, kBoxes> mBoxSlots{};
    std::array<CThing, kThings> mThings{};
    dvkmath::Vec3f mCursor{};
    dvkmath::Vec3f mGrabOffset{};
    int mHolding = 0; // an item in the hand; the win sets it for good
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
