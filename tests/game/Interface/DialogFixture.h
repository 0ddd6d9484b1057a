// Set-up of the tests of one menu dialog: the dialog made on the test systems, frames that update it, and
// running its opening or closing to the end.
#pragma once

#include "MenuFrameFixture.h"

#include <memory>

namespace menutest
{

template <class Dialog> class DialogTest : public MenuTest
{
  protected:
    // One frame: the input fed so far, then the dialog's update.
    void Step(float dt = 0.01f)
    {
        Frame();
        menu->Update(dt, nullptr);
    }
    // Updates until the animation is idle (bounded).
    void RunAnimation()
    {
        for (int i = 0; i < 1000 && menu->GetAnimState() != 0; ++i)
            Step(0.02f);
    }

    std::unique_ptr<Dialog> menu;
};

} // namespace menutest
