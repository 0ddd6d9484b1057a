// The records of the game panel's two item strips: cells, items, pieces, queue commands and flights.
// Items are addressed by their index in the strip's item vector; a removed item's slot is marked free and
// reused, so indices held by cells, commands and flights stay valid for the item's whole life.
#pragma once

#include "KeySpline.h"

#include <dvkcore/Mesh.h>
#include <dvkmath/dvkmath.h>

#include <array>
#include <string>
#include <vector>

namespace dvkgame
{
class CStaticObject3D;
class CGUIBaseObject;
class CParticleSystem;
} // namespace dvkgame

// The identity with a translation row, and a matrix's translation row.
inline dvkmath::Mat4f PanelTranslation(const dvkmath::Vec3f& at)
{
    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    m.m[3][0] = at.x, m.m[3][1] = at.y, m.m[3][2] = at.z;
    return m;
}

inline dvkmath::Vec3f PanelTranslationOf(const dvkmath::Mat4f& m)
{
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

enum class ECursorMode : int
{
    None = 0,
    Gear = 1,
    Take = 2,
    Click = 3,
    Eye = 4,
    Lupa = 5,
    Portal = 6
};

enum class ECursorRelease : int
{
    Restore = 0, // the item shows in its cell again at once
    FlyBack = 1, // it flies back to its cell
    Puff = 2     // a copy bursts at the cursor
};

// The state word of both item records.
enum EPanelItemState : int
{
    GP_S_PR_FREE = -2,    // the slot of a removed item
    GP_S_PR_INIT = -1,    // made, waiting for its Add
    GP_S_PR_IDLE = 0,     // in its cell
    GP_S_PR_DELETE = 1,   // due to leave; its Remove is queued
    GP_S_PR_DELETING = 2, // leaving its cell
};

namespace EPanelCellState
{
enum : int
{
    Reserved = -2,
    Free = -1,
    Rest = 0,
    FlyIn = 1,
    FlyInToSlot = 11,
    Pause = 2,
    Drop = 3,
    Leave = 4,
    Gone = 5,
    Compact = 6,
    SlideFromRight = 8,
    SlideFromLeft = 9,
    StagingDrop = 12,
    StagingSlide = 13,
    StagingLand = 14,
    StagingPause = 15,
    StagingWait = 16,
};
} // namespace EPanelCellState

namespace EStripPlace
{
enum : int
{
    Staging = -2,
    None = -1,
    Left = 0,
    Visible = 1,
    Right = 2
};
} // namespace EStripPlace

enum class EStripView : int
{
    Shown = 0,
    Hidden = 1,
    Hiding = 2,
    Showing = 3
};

namespace EPanelCommand
{
enum : int
{
    Add = 1,
    Remove = 2,
    Compact = 3,
    MakeRoom = 4,
    ShowItem = 5,
    ScrollLeft = 6,
    ScrollRight = 7
};
} // namespace EPanelCommand

struct SPanelCell
{
    dvkmath::Mat4f mMatrix;
    dvkmath::Mat4f mWorld; // where the frame rectangle and the label are drawn
    dvkmath::Vec3f mFrom;
    dvkmath::Vec3f mTo;
    float mPhase = 0.0f; // negative: waits for its turn
    int mState = EPanelCellState::Free;
    int mItem = -1;
};

struct SPanelPiece
{
    dvkcore::CMesh mMesh;
    dvkmath::Mat4f mMatrix;
    dvkmath::Vec3f mBase;   // the piece's place in the item
    dvkmath::Vec3f mOffset; // its current place
    int mState = -1;        // -1 not drawn, 0 at rest, 1 spreading, 2 held out, 3 returning
    float mDistance = 0.0f;
    float mPhase = 0.0f;
};

struct SPanelFindItem
{
    std::wstring mName;
    dvkcore::CMesh mMesh;
    dvkmath::Mat4f mMatrix;
    dvkmath::Vec3f mOffset;
    std::vector<SPanelPiece> mPieces;
    int mState = GP_S_PR_INIT;
    int mPlace = EStripPlace::None;
    int mCell = -1;
    int mCount = 0; // pieces or copies still to find
    float mHover = 0.0f;
    int mPulse = 0; // spread of the pieces: 0 still, 1 spreading, 2 returning
    int mShowCount = 0;
    std::wstring mCountText;
    std::wstring mText;
};

struct SPanelItem
{
    std::wstring mName;
    dvkcore::CMesh mMesh;
    dvkmath::Mat4f mMatrix;
    dvkmath::Vec3f mOffset;
    int mState = GP_S_PR_INIT;
    int mPlace = EStripPlace::None;
    int mCell = -1; // in mStagingCells while mPlace is Staging
    int mCount = 0;
    int mReplace = 0; // the gear is drawn over it
    std::wstring mCountText;
    std::wstring mText;
    int mGlowRequest = 0;
    int mGlowState = 0; // 0 none, 1 rising, 2 on, -1 falling
    float mGlowPhase = 0.0f;
    float mGlow = 0.0f;
    int mInCell = 1; // 0 while on the cursor or leaving
    float mLandGlowTime = 0.0f;
};

struct SPanelCommand
{
    int type = 0;
    int item = -1;
    int parameter = -1; // ShowItem: the slot to end in, -1 only into view
};

struct SPanelStrip
{
    dvkgame::CStaticObject3D* mStripModel = nullptr;
    std::array<dvkgame::CStaticObject3D*, 4> mFrameModels{};
    dvkgame::CGUIBaseObject* mSwitchButton = nullptr; // form children, not owned
    dvkgame::CGUIBaseObject* mLeftButton = nullptr;
    dvkgame::CGUIBaseObject* mRightButton = nullptr;
    dvkgame::CGUIBaseObject* mCountLabel = nullptr;
    std::vector<SPanelCell> mCells;      // the visible row, index = slot
    std::vector<SPanelCell> mLeftCells;  // hidden on the left; the last is next to slot 0
    std::vector<SPanelCell> mRightCells; // hidden on the right; the first is next to the last slot
    dvkmath::Mat4f mMatrix;              // element 14: the push strip's slide offset
    EStripView mView = EStripView::Shown;
    float mSlidePhase = 0.0f;
    int mBusy = 0;
    std::vector<SPanelCommand> mCommands;
    std::vector<int> mPending;
    int mLeftButtonFade = 0, mRightButtonFade = 0; // 0 hidden, 1 fading in, 2 shown, -1 fading out
    float mLeftButtonAlpha = 0.0f, mRightButtonAlpha = 0.0f;
    dvkgame::CParticleSystem* mParticles = nullptr;
};

// An arc in x and z that bows by `height` at its middle.
struct SFlightArc
{
    dvkmath::Vec3f from;
    dvkmath::Vec3f to;
    float height = 0.0f;

    dvkmath::Vec3f GetPoint(float t) const
    {
        return {(1 - t) * from.x + t * to.x, (1 - t) * from.y + t * to.y,
                (1 - t) * from.z + t * to.z + 4.0f * height * t * (1 - t)};
    }
};

// A held item flying back to its cell (states 1, 2) or bursting (5, 6); 3 is removed next.
struct SPushFlight
{
    dvkcore::CMesh mesh;
    int item = -1;
    int state = 1;
    float time = 0.0f;
    float duration = 0.0f;
    SFlightArc arc;
    dvkmath::Mat4f matrix;
    int last = -1;
};

// A found piece flying from the scene into its find item: 1 launch wait, 2 flying, 4 landed (the trail
// fades), 3 removed next.
struct SPieceFlight
{
    dvkcore::CMesh mMesh;
    std::wstring mName;
    int mItem = -1;
    int mPiece = -1;
    int mState = 1;
    float mTime = 0.0f;
    float mScaleTime = 0.0f;
    float mDuration = 0.0f;
    float mSpin = 0.0f;
    CKeySpline mPath;
    dvkmath::Vec3f mApproach;
    dvkmath::Vec3f mTarget;
    float mApproachTime = 0.0f;
    float mScale = 1.0f;
    float mStartScale = 1.0f;
    float mEndScale = 1.0f;
    dvkmath::Mat4f mBase;
    dvkmath::Mat4f mWorld;
    int mEmitter = -1;
};

// A task tip waiting for the task popup: kind "open_sad" (a new task) or "close_sad" (a finished one).
struct STaskTip
{
    std::wstring kind;
    std::wstring task;
};
