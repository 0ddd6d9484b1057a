// The painted pictures of the effects scene's things on the right and on the path: the waving banner's
// frames, the lantern box's picture frames and the crate of coloured glass.
#pragma once

#include <dvkfixture/ModelFileBuilder.h>

#include <filesystem>

namespace fxgen
{

// The banner on its pole, where its six frames stand.
constexpr dvkfixture::SScreenRect kBannerRect = {872, 372, 992, 476};
// The crate of glass on the path (a find object of the second episode).
constexpr dvkfixture::SScreenRect kCrateRect = {556, 486, 636, 548};

// Writes fx_flag_01..06.png, fx_scr_01..04.png and fx_crate.png into `tex`.
bool WriteFxYardPictures(const std::filesystem::path& tex);

} // namespace fxgen
