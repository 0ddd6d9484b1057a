// Holding the pointer on a dragged piece: the mini-games that slide a line or turn a ring put the mouse
// cursor back on a play-plane point so that the next frame reads the held position.
#pragma once

#include <dvkmath/dvkmath.h>

namespace dvkgame
{
class CMouseCursor;
}

// Moves the cursor over the play-plane point (with `wholePixels` rounded to whole screen pixels, a
// fraction of one half going down) and returns the play-plane point it now shows (y 0); `point` itself
// without a camera or cursor.
dvkmath::Vec3f PinCursor(dvkgame::CMouseCursor* cursor, const dvkmath::Vec3f& point,
                         bool wholePixels = false);
