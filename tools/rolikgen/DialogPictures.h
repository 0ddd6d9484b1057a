// The dialog bubbles' pictures, each with its speaker's portrait.
#pragma once

#include <filesystem>

// The bubbles' size in pixels, one pixel per virtual unit on the 1024 x 768 screen.
inline constexpr int kBubbleWidth = 700;
inline constexpr int kBubbleHeight = 200;

// Writes bubble_alex.png (the portrait at the right end) and bubble_niki.png (at the left end) into the
// folder; false when a file could not be written.
bool WriteDialogPictures(const std::filesystem::path& folder);
