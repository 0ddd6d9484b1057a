// Test entry point: every test program runs headless and isolated from the player's files.
#include <plat/SanitizerDefaults.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("DVK_HEADLESS", "1", 0);
    setenv("DVK_ALLOW_MULTI", "1", 0);
    setenv("LP_NUM_THREADS", "0", 0); // llvmpipe draws on the calling thread: no rasteriser threads at exit
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
