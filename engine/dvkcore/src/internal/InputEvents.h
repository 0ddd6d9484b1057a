// The window's SDL input events in the input system's own terms.
#pragma once

union SDL_Event;

namespace dvkcore
{
class CInputSystem;
}

namespace dvkcore::internal
{

// Keys (repeats dropped), mouse buttons and motion, text, and the pointer entering or leaving the window.
void FeedSdlEvent(CInputSystem& input, const SDL_Event& event);

} // namespace dvkcore::internal
