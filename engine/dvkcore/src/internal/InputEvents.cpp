// The window's SDL input events in the input system's own terms.
#include "internal/InputEvents.h"

#include <dvkcore/InputSystem.h>
#include <plat/wstr.h>

#include <SDL.h>

namespace dvkcore::internal
{

namespace
{
// SDL's button numbers as the input system's: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
int ButtonIndex(uint8_t sdlButton)
{
    // SDL counts left, middle, right, so subtracting one would swap the last two. Other buttons
    // give -1, which FeedSdlEvent passes on unchanged.
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}
} // namespace

// Translates one event and passes it on at once, keeping no state, so the input system sees events
// in the order they are fed. Other event types are ignored.
void FeedSdlEvent(CInputSystem& input, const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key sends further key-down events marked as repeats; dropping them leaves one
        // press and one release.
        if (!event.key.repeat)
            input.InjectKey(static_cast<int>(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        input.InjectButton(ButtonIndex(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                           event.button.x, event.button.y);
        break;
    case SDL_MOUSEMOTION:
        input.InjectMotion(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        // With a flipped ("natural") wheel SDL reports the opposite sign, so it is turned back: -1
        // becomes 1.
        input.InjectWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
        break;
    case SDL_TEXTINPUT:
        input.InjectText(plat::Utf8ToWide(event.text.text));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_ENTER)
            input.InjectPointerInside(true);
        else if (event.window.event == SDL_WINDOWEVENT_LEAVE)
            input.InjectPointerInside(false);
        break;
    default:
        break;
    }
}

} // namespace dvkcore::internal
