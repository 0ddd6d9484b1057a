// The pictures of the demo scenes' objects, painted procedurally: a painter per object chosen by its name,
// and a generic shaded painting derived from the object's colour for names without one.
#pragma once

#include <dvkfixture/Canvas.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <cstdint>
#include <string>

// The picture of object `name` of scene `scene` shown over `rect` of the screen, painted in `colour` (ARGB):
// at the rectangle's size, shrunk to at most 512 pixels on a side. The painting keeps `colour` at the
// object's middle, so the object reads as the colour it is known by.
dvkfixture::CCanvas PaintSceneObject(const std::string& scene, const std::string& name,
                                     const dvkfixture::SScreenRect& rect, uint32_t colour);
