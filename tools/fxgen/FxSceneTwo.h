// The second set of effects of the demo effects scene (rays with drifting alpha, a cat with random
// animations, lightning, a bird on a path, a scrolling pond, a rippling reflection, a bobbing duck,
// rain, a swaying sign, a water jet): their pictures, models, point set, animation set, render objects
// and _anim entries.
#pragma once

#include <dvkfixture/ModelFileBuilder.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fxgen
{

bool WriteFxTwoPictures(const std::filesystem::path& textures);
void AddFxTwoModels(dvkfixture::CModelFileBuilder& scene);
void AddFxTwoPoints(dvkfixture::CModelFileBuilder& points);
// Data/Animation/a_fx_cat.xml.
bool WriteFxTwoAnimations(const std::filesystem::path& animation);
// Puts the render objects of these effects into the scene's list, each at its place in the drawing order.
void InsertFxTwoRenderObjects(std::vector<std::string>& names);
// The Object entries of the _anim file.
const char* FxTwoAnimObjects();

} // namespace fxgen
