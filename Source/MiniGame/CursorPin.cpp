// Holding the pointer on a dragged piece.
#include "MiniGame/CursorPin.h"

#include "EngineGlobals.h"

#include <dvkgame/Camera.h>
#include <dvkgame/MouseCursor.h>

#include <cmath>

namespace
{
// The nearest whole number, a fraction of exactly one half going down.
float RoundPixel(float v)
{
    return std::ceil(v - 0.5f);
}
} // namespace

dvkmath::Vec3f PinCursor(dvkgame::CMouseCursor* cursor, const dvkmath::Vec3f& point, bool wholePixels)
{
    if (!gCamera || !cursor)
        return point;
    dvkmath::Vec3f screen = gCamera->WorldToOrthoScreen(1024.0f, 768.0f, point);
    if (wholePixels)
        screen = {RoundPixel(screen.x), RoundPixel(screen.y), 0.0f};
    cursor->SetPosition(screen);
    dvkmath::Vec3f shown = gCamera->OrthoScreenToWorld(1024.0f, 768.0f, screen);
    shown.y = 0.0f;
    return shown;
}
