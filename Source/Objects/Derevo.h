// A tree, bush or any hinged group of scene models drawn as a hierarchy of branches: each branch turns
// about the vertical axis at its base, carried by its parent, swaying under wind gusts, a constant pull
// and timed forces as a damped angular spring.
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <list>
#include <string>
#include <vector>

namespace dvkcore
{
class CRenderSystem;
}

struct SDerevoBranch
{
    std::wstring mName;
    float mSpin = 0.0f;
    dvkmath::Vec3f mA{1, 0, 0}, mB{0, 0, 1};       // rest axes
    dvkmath::Vec3f mACur{1, 0, 0}, mBCur{0, 0, 1}; // turned by every step so far
    float mKoefUprugosti = 1.0f, mSilaUprugosti = 1.0f;
    float mLength = 0.01f, mWidth = 0.01f;
    dvkcore::CMesh mMesh;
    dvkmath::Mat4f mOffset = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mParentOffset = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mRotation = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mInverseOffset = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mDraw = dvkmath::Mat4f::Identity();
    float mNapravlRight = 1.0f, mNapravlDir = 1.0f;
    float mForce = 0.0f, mForceLeft = 0.0f, mForceDuration = 0.0f;
    dvkmath::Vec3f mForceDir;
    // A list keeps the branches in place while the draw list points at them.
    std::list<SDerevoBranch> mChildren;
};

struct SDerevoRoot
{
    dvkmath::Mat4f mTransform = dvkmath::Mat4f::Identity();
    SDerevoBranch mBranch;
};

// Wind gusts: ranges, their random flags, the reverse probability, direction and the gust state.
struct SDerevoWind
{
    float mMinDTime = 0, mMaxDTime = 0, mMinTimeSila = 0, mMaxTimeSila = 0, mMinSila = 0, mMaxSila = 0;
    bool mRandDTime = false, mRandTimeSila = false, mRandSila = false;
    float mValueReverse = 0;
    dvkmath::Vec3f mDir;
    float mStrength = 0, mElapsed = 0, mNext = 0, mLeft = 0, mDuration = 0;
};

class CDerevo : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CDerevo(dvkgame::CGameCore* core);
    ~CDerevo() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void UpdateTempMatrix() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return 1.0f; }

    virtual void UpdateWind(float dt);
    virtual void UpdateBranch(SDerevoBranch& b, float dt, float parentSpin, const dvkmath::Vec3f& windDir,
                              float windForce);
    virtual void UpdateMatrices();
    virtual void UpdateBranchMatrix(SDerevoBranch& b, const dvkmath::Mat4f& parent);
    virtual bool LoadBranch(const std::wstring& file, SDerevoBranch& b, const TiXmlElement* element,
                            const dvkmath::Vec3f& pivot, const dvkmath::Mat4f* parent, unsigned long flags);
    virtual void ListBranchModels(const SDerevoBranch& b, std::vector<std::wstring>& names);
    virtual void ReleaseBranch(SDerevoBranch& b, int flags);
    virtual SDerevoBranch* FindRootBranch(const std::wstring& name);
    virtual SDerevoBranch* FindChildBranch(const std::wstring& name, SDerevoBranch& b);
    virtual void BuildRenderOrder();
    virtual void InsertDrawOrder(SDerevoBranch& b);
    virtual void SetBranchAlpha(SDerevoBranch& b, float alpha);
    virtual void GetUsedModels(std::vector<std::wstring>& names);
    virtual dvkmath::Mat4f GetBranchMatrix(const std::wstring& name);
    virtual SDerevoBranch* SetBranchForce(const std::wstring& name, const dvkmath::Vec3f& dir, float strength,
                                          float time);

    const std::list<SDerevoRoot>& GetRoots() const { return mRoots; }
    const std::vector<SDerevoBranch*>& GetDrawList() const { return mDrawList; }
    SDerevoWind& Wind() { return mWind; }
    float GetLastWindForce() const { return mLastForce; }
    float GetKoefSopr() const { return mKoefSopr; }

  private:
    void ReadWind(const TiXmlElement* veter);

    dvkcore::CRenderSystem* mRenderSystem = nullptr;
    std::list<SDerevoRoot> mRoots;
    std::vector<SDerevoBranch*> mDrawList;
    SDerevoWind mWind;
    float mPullValue = 0.0f;
    dvkmath::Vec3f mPullDir;
    float mKoefSopr = 0.0f;
    float mLastForce = 0.0f;
};

// The ordinary 4x4 inverse; the identity when the determinant is 0.
dvkmath::Mat4f Mat4Inverse(const dvkmath::Mat4f& m);
