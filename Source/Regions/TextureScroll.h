// The scroll of the texture coordinates of stage 0 that a few regions draw their moving textures with.
#pragma once

// Sets the texture matrix of stage 0 to the identity shifted by (u, v) and switches the two-coordinate
// texture transform on; nothing without a render system.
void SetTextureScroll(float u, float v);
// The identity texture matrix of stage 0 again, with the texture transform off.
void ClearTextureScroll();
