// The painted pictures of the effects scene's things on the right and on the path: the waving banner's
// frames, the lantern box's picture frames and the crate of coloured glass.
#pragma once

#include <dvkfixture/ModelFileBuilder.h>
#include <dvkfixture/Shape.h>

#include <filesystem>

namespace fxgen
{

// The banner on its pole, where its six frames stand.
constexpr dvkfixture::SScreenRect kBannerRect = {872, 372, 992, 476};
// The crate of glass on the path (a find object of the second episode): where it is picked, and its
// picture, a little larger for its shadow on the ground.
constexpr dvkfixture::SScreenRect kCrateRect = {556, 486, 636, 548};
constexpr dvkfixture::SScreenRect kCratePicture = {552, 486, 644, 556};
// The lantern box standing in front of the house.
constexpr dvkfixture::SScreenRect kScreenRect = {870, 500, 1010, 600};
// The tree: its trunk, the two branches (each turning about the middle of its foot) and the canopy on
// the left branch.
constexpr dvkfixture::SScreenRect kTreeTrunk = {100, 300, 200, 630};
constexpr dvkfixture::SScreenRect kTreeBranchL = {40, 150, 200, 340};
constexpr dvkfixture::SScreenRect kTreeBranchR = {100, 170, 260, 345};
constexpr dvkfixture::SScreenRect kTreeCrown = {-20, 10, 300, 310};
// The lantern swinging from its bracket under the eaves, and the hook of the inn sign.
constexpr dvkfixture::SPoint2 kLanternPivot = {920, 128};
constexpr float kLanternChain = 58.0f;
constexpr dvkfixture::SPoint2 kSignHook = {235, 330};
// The fire in the brazier and the campfire's flames (their feet at the rectangles' bottoms).
constexpr dvkfixture::SScreenRect kBrazierFire = {400, 410, 520, 548};
constexpr dvkfixture::SScreenRect kCampfireRect = {250, 540, 350, 626};

// Pose `i` (0..7) of the swinging lantern: its picture's rectangle and the lantern's centre.
dvkfixture::SScreenRect LanternPoseRect(int i);
dvkfixture::SPoint2 LanternCentre(int i);

// Writes fx_flag_01..06.png, fx_scr_01..04.png and fx_crate.png into `tex`.
bool WriteFxYardPictures(const std::filesystem::path& tex);
// Writes the backdrop fx_fon.png, the window, the door, the tree's parts, the lantern's poses, the sign,
// the fire's palette and the flame strip into `tex`.
bool WriteFxYardBackdrop(const std::filesystem::path& tex);

} // namespace fxgen
