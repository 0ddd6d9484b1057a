// The hidden-object rooms' pictures: the two backdrops painted at full size with their furniture and the
// clutter the things hide among, the things to find and the props that stand in front of some of them.
#pragma once

#include <dvkfixture/Canvas.h>

#include <string>

namespace hidden
{

// The backdrop of "Back_005" (the storeroom) or "Back_051" (the vestry), 1024 x 768.
dvkfixture::CCanvas PaintBackdrop(const std::string& room);

// Paints the thing of kind `kind` (a find object's, a map or tool piece's or a front prop's name) over the
// whole canvas, lit from the top left with its shadow inside; false for a kind without a painter.
bool PaintThing(dvkfixture::CCanvas& canvas, const std::string& kind);

} // namespace hidden
