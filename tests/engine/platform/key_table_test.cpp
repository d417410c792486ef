// The platform's key table: SDL keys to the game's codes and back. The one test that names SDL's
// own keys, so it builds into the platform's test program, the only one that sees SDL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "engine/platform/platform.h"
#include "engine/virtual_keys.h"

namespace {

TEST(KeyMapping, VirtualKeyTable) {
    const std::pair<int32_t, uint32_t> cases[] = {
        {SDLK_a, 'A'},       {SDLK_z, 'Z'},      {SDLK_0, '0'},     {SDLK_9, '9'},     {SDLK_KP_0, 96},
        {SDLK_KP_9, 105},    {SDLK_F1, 112},     {SDLK_F9, 120},    {SDLK_LEFT, 37},   {SDLK_UP, 38},
        {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},    {SDLK_HOME, 36},   {SDLK_DELETE, 46}, {SDLK_RETURN, 13},
        {SDLK_ESCAPE, 27},   {SDLK_TAB, 9},      {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16}, {SDLK_LCTRL, 17},
        {SDLK_BACKSPACE, 8}, {SDLK_CAPSLOCK, 0},
    };
    for (const auto& [sdl, vk] : cases) EXPECT_EQ(VirtualKeyFromSdl(sdl), vk) << sdl;
}

TEST(KeyMapping, InjectedCodesNameTheFirstSdlKeyOfEach) {
    const std::pair<uint32_t, int32_t> cases[] = {
        {'A', SDLK_a},           {'Z', SDLK_z},
        {'0', SDLK_0},           {KeyReturn, SDLK_RETURN},
        {KeyShift, SDLK_LSHIFT}, {KeyEscape, SDLK_ESCAPE},
        {KeyNumpad9, SDLK_KP_9}, {KeyF10, SDLK_F10},
        {0, SDLK_UNKNOWN},
    };
    for (const auto& [vk, sdl] : cases) EXPECT_EQ(SdlFromVirtualKey(vk), sdl) << vk;
}

}  // namespace
