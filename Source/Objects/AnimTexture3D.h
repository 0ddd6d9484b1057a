// One scene model drawn while its texture cycles through a numbered series of pictures at a fixed
// frame time (water, flames, screens).
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkcore/Texture.h>
#include <dvkgame/BaseGeometryObject.h>

#include <string>
#include <vector>

namespace dvkcore
{
// Declares a geometry object that holds its own mesh and textures but only points to the render
// system, so a forward declaration is enough here.
class CRenderSystem;
}

class CAnimTexture3D : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CAnimTexture3D(dvkgame::CGameCore* core);
    ~CAnimTexture3D() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetAlpha(float alpha) override;

    int GetFrameCount() const { return mFrameCount; }
    int GetCurrentFrame() const { return mCurrent; }
    float GetAccumulator() const { return mTime; }
    float GetFrameTime() const { return mFrameTime; }
    const dvkcore::CMesh& GetMesh() const { return mModel; }

  private:
    // Taken from the core at construction; null when there is no core, and then Render draws
    // nothing.
    dvkcore::CRenderSystem* mRenderSystem = nullptr;
    std::vector<dvkcore::CTexture> mFrames;
    dvkcore::CMesh mModel;
    // Seconds per picture; zero or below stops the cycling.
    float mFrameTime = 0.0f;
    // Time not yet turned into frames; Update brings it below mFrameTime when the pictures cycle.
    float mTime = 0.0f;
    int mCurrent = 0;
    int mFrameCount = 0;
};
