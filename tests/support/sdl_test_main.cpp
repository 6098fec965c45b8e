// The test programs' main() where SDL keeps its own main() (Windows): SDL_Init refuses to run
// until SDL_SetMainReady() says the program started properly.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SDL_SetMainReady();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
