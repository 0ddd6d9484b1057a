// Shared set-up of the scene-object tests: a scene's model, pick and point files written by the fixture
// writer into a temporary folder, and a renderer to load them with (no device needed for loading).
#pragma once

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>

#include <TempDir.h>
#include <dvkfixture/ModelFileBuilder.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace modeltest
{

// A vector as text for messages.
inline std::string Str(const dvkmath::Vec3f& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline bool Near(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b, float tolerance = 1e-3f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

class ModelFixture : public ::testing::Test
{
  protected:
    std::wstring Write(const std::string& name, const dvkfixture::CModelFileBuilder& builder)
    {
        const auto path = mDir.Path() / name;
        EXPECT_TRUE(builder.Write(path));
        return path.wstring();
    }

    // Makes an object load through this fixture's renderer.
    template <class T> T& Use(T& object)
    {
        object.SetRenderSystem(&mRender);
        return object;
    }

    dvktest::TempDir mDir;
    dvkcore::CRenderSystem mRender;
};

} // namespace modeltest
