// The story close's first two shots: the cloister garden at night in the rain, its mended window shining
// (the hand-scripted shot 02_06), and the lantern on the hill, its light turning (11_05).
#pragma once

#include <filesystem>

namespace rolik
{

// Writes Models/Rolik_Final.DVKM and .DVKP, the pictures in Textures/Roliki and the shot files
// Roliki/Final_0206.xml and Final_1105.xml; false when a file cannot be written.
bool WriteFinalShots(const std::filesystem::path& data);

} // namespace rolik
