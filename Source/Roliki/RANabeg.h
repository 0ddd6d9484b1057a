// A cut-scene crowd: figures that keep starting at random intervals, each running a random path (a
// keyframed transform) from its start to its end in one second.
#pragma once

#include <dvkgame/BaseGeometryObject.h>

#include <array>
#include <memory>
#include <vector>

// Declares a crowd that behaves as one geometry object: it owns its models and paths and plays
// them through a fixed array of runner slots. A slot is busy while its progress is at most 1 and
// is reused afterwards, so running allocates no new slots. Position and matrix calls on the crowd
// are passed on to all its models.
class CRAAnimTransform;
namespace dvkgame
{
class CStaticObject3D;
}

class CRANabeg : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CRANabeg(dvkgame::CGameCore* core);
    // Defined in the source file, because destroying the unique_ptr lists needs the full model and
    // path types.
    ~CRANabeg() override;

    int Load(unsigned long flags) override;
    int Load(TiXmlElement* element, const std::wstring& file, unsigned long flags) override;
    using dvkgame::CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void SetAlpha(float alpha) override { mAlpha = alpha; }
    float GetAlpha() const override { return mAlpha; }
    void SetPosition3D(const dvkmath::Vec3f& position) override;
    void SetWorldMatrix3D(const dvkmath::Mat4f& world) override;
    void SetLocationMatrix3D(const dvkmath::Mat4f& location) override;

    virtual void Restart();
    virtual void ClearModels();

    // Both pointers are borrowed from mModels and mPaths and are valid only until ClearModels.
    struct SRunner
    {
        float progress = 2.0f; // free while above 1
        CRAAnimTransform* path = nullptr;
        dvkgame::CStaticObject3D* model = nullptr;
    };
    static constexpr int kRunners = 100;
    const std::array<SRunner, kRunners>& GetRunners() const { return mRunners; }
    size_t GetCountModels() const { return mModels.size(); }
    size_t GetCountPaths() const { return mPaths.size(); }

    float mStart = 0.0f;
    float mLength = 100.0f;

  private:
    void Spawn();

    dvkgame::CGameCore* mGameCore = nullptr;
    std::vector<std::unique_ptr<dvkgame::CStaticObject3D>> mModels;
    std::vector<std::unique_ptr<CRAAnimTransform>> mPaths;
    std::array<SRunner, kRunners> mRunners{};
    float mSpawnTimer = 0.0f;
    // Seconds between the last spawn and the next; 0 makes the first Update spawn.
    float mNextSpawn = 0.0f;
    float mTotal = 0.0f;
};
