// Glint sprites flashing up at random points of a point set: square sprites in the XZ plane that
// brighten and fade over a fixed life, sized by their height among the points, at most a set share of
// the points at once.
#pragma once

#include <dvkcore/Texture.h>
#include <dvkcore/VertexBuffer.h>
#include <dvkgame/BaseGeometryObject.h>

#include <memory>
#include <string>
#include <vector>

namespace dvkcore
{
class CMeshPoint;
}
namespace dvkgame
{
class CStaticObject3D;
}

struct SBlik
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float mAge = 0.0f;
};

class CROBliki : public dvkgame::CBaseGeometryObject
{
  public:
    // More glints than this would only exhaust memory (and their vertex bytes would pass 32 bits near
    // 30 million); a picture shows far fewer.
    static constexpr int kMaxGlints = 100000;

    explicit CROBliki(dvkgame::CGameCore* core);
    ~CROBliki() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetAlpha(float alpha) override;
    void UpdateTempMatrix() override;

    int GetCount() const { return mCount; }
    int GetSize() const { return mSize; }
    float GetInterval() const { return mInterval; }
    float GetProcentVisible() const { return mProcentVisible; }
    const std::vector<std::unique_ptr<SBlik>>& GetGlints() const { return mGlints; }
    const dvkcore::CVertexBuffer& GetBuffer() const { return mBuffer; }

  private:
    void WriteVertices();

    std::unique_ptr<dvkgame::CStaticObject3D> mModel;
    std::unique_ptr<dvkcore::CMeshPoint> mPoints;
    dvkgame::CGameCore* mGameCore = nullptr;
    std::vector<std::unique_ptr<SBlik>> mGlints;
    int mCount = 0;
    int mSize = 10;
    int mDeclaration = -1;
    int mRenderSeting = -1;
    dvkcore::CVertexBuffer mBuffer;
    dvkcore::CTexture mTexture;
    float mT = 0.3f;
    float mProcentVisible = 0.5f; // a share: the percentage divided by 100
    float mInterval = 0.0f;
    float mHalfSize = 0.0f;
    float mAlphaPeak = 0.25f;
    float mObjectAlpha = 1.0f;
    float mMinScale = 1.0f, mMaxScale = 1.0f;
    float mHighY = 0.0f, mLowY = 0.0f;
    float mTimer = 0.0f;
};
