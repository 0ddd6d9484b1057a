// The painted pictures of the main menu's scene: the cave (all its static detail baked in), the torches on
// their brackets, the portal and its swirl, the glow-worms and glints, the bat, the eyes in the dark and
// the title plate of the menu and the start screen.
#pragma once

#include <dvkfixture/Canvas.h>

#include <optional>

namespace demogen
{

// The cave behind the main menu, on the 1024 x 768 screen, opaque.
dvkfixture::CCanvas CavePicture();
// A torch in its iron bracket, 50 x 165: the flame's middle 40 pixels below the top, where the sparks rise.
dvkfixture::CCanvas TorchPicture();
// The portal's glowing face (clear outside its rim) and the swirl turning over it.
dvkfixture::CCanvas PortalPicture(int size);
dvkfixture::CCanvas SwirlPicture(int size);
// Glow-worms hanging on their threads from the ceiling, and glints of crystal on the floor.
dvkfixture::CCanvas GlowWormPicture(int width, int height, unsigned seed);
dvkfixture::CCanvas GlintPicture(int width, int height, unsigned seed);
dvkfixture::CCanvas BatPicture(int width, int height);
// A pair of eyes shining out of the dark.
dvkfixture::CCanvas EyesPicture(int width, int height, const dvkfixture::SColour& colour);
// The game's title lettered on a plate with the moth emblem, at any size of the 3 : 1 plate; empty when
// the title's font can not be read.
std::optional<dvkfixture::CCanvas> TitlePlate(int width, int height);
// The start-up logos, opaque: the studio's (a brass lantern medallion with its flame and the moth in a
// misty night, its name in gilt letters) and the publisher's (a red wax seal pressed on green leather);
// empty when the lettering's font can not be read.
std::optional<dvkfixture::CCanvas> StudioLogo(int width, int height);
std::optional<dvkfixture::CCanvas> PublisherLogo(int width, int height);

} // namespace demogen
