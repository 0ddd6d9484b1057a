// The game's camera as the tests set it up: orthographic over the virtual 1024 x 768 screen (its width
// times the wide-screen factor), from 1000 above the world plane looking down, the screen's top
// towards +z.
#pragma once

#include <dvkgame/Camera.h>

namespace dvktest
{

inline void AimGameCamera(dvkgame::CCamera& camera, float wideKoef = 1.0f)
{
    camera.SetProjectionType(dvkgame::CCamera::kOrtho);
    camera.SetFovX(1024.0f * wideKoef);
    camera.SetFovY(768.0f);
    camera.SetNearDist(0.1f);
    camera.SetFarDist(1110.0f);
    camera.SetPosition({0, 1000, 0});
    camera.SetDirection({0, -1, 0}, {0, 0, 1});
    camera.Update(0);
}

} // namespace dvktest
