#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/app.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "support/headless.h"

namespace {

class QuitCountingApp : public App {
public:
    int quits = 0;
    void RequestQuit() override {
        ++quits;
        AppRequestQuit();
    }
};

std::vector<std::pair<uint32_t, uint32_t>> DrainKeys() {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    while (const InputEvent* e = PopInputEvent()) out.push_back({e->type, e->key});
    return out;
}

}  // namespace

TEST(KeyMapping, VirtualKeyTable) {
    const std::pair<int32_t, uint32_t> cases[] = {
        {SDLK_a, 'A'},      {SDLK_z, 'Z'},       {SDLK_0, '0'},         {SDLK_9, '9'},
        {SDLK_KP_0, 96},    {SDLK_KP_9, 105},    {SDLK_F1, 112},        {SDLK_F9, 120},
        {SDLK_LEFT, 37},    {SDLK_UP, 38},       {SDLK_RIGHT, 39},      {SDLK_DOWN, 40},
        {SDLK_HOME, 36},    {SDLK_DELETE, 46},   {SDLK_RETURN, 13},     {SDLK_ESCAPE, 27},
        {SDLK_TAB, 9},      {SDLK_LSHIFT, 16},   {SDLK_RSHIFT, 16},     {SDLK_LCTRL, 17},
        {SDLK_BACKSPACE, 8}, {SDLK_CAPSLOCK, 0},
    };
    for (const auto& [sdl, vk] : cases) EXPECT_EQ(VirtualKeyFromSdl(sdl), vk) << sdl;
}

TEST(WindowProcedure, AltKeys) {
    QuitCountingApp app;
    TheApp = &app;
    ResetInputTranslator();
    // Alt+F4 upper-cases to 'S' and becomes an Alt+letter key, never a close.
    EngineWndProc(WM_SYSKEYDOWN, 0x73, KeyAltFlag);
    // Alt+Q asks to quit on its down stroke; its up stroke is still a key-up.
    EngineWndProc(WM_SYSKEYDOWN, 'Q', KeyAltFlag);
    EngineWndProc(WM_SYSKEYUP, 'Q', KeyAltFlag);
    // Alt with a keypad digit (0x61) reads as 'A'; F10 without Alt is a plain system key.
    EngineWndProc(WM_SYSKEYDOWN, 0x61, KeyAltFlag);
    EngineWndProc(WM_SYSKEYDOWN, 121, 0);
    EngineWndProc(WM_SYSKEYDOWN, 37, KeyAltFlag);  // Alt+Left: no letter
    EXPECT_EQ(app.quits, 1);
    EXPECT_EQ(DrainKeys(), (std::vector<std::pair<uint32_t, uint32_t>>{
                               {EventKeyDown, 0x2053}, {EventKeyUp, 0x2051}, {EventKeyDown, 0x2041}}));
    TheApp = nullptr;
}

TEST(WindowProcedure, SdlEventsReachTheTranslatorWithWindowsCodes) {
    QuitCountingApp app;
    headless::StartBareEngine(&app);
    ResetInputTranslator();
    PlatformInjectKey(SDLK_F4, true, KMOD_LALT);
    PlatformInjectKey(SDLK_q, true, KMOD_LALT);
    PlatformInjectKey(SDLK_LEFT, true, KMOD_NONE);
    PlatformInjectKey(SDLK_LEFT, false, KMOD_NONE);
    PlatformInjectKey(SDLK_F10, true, KMOD_NONE);
    PlatformPumpEvents({}, 0);  // nothing delivered without handlers
    PlatformInjectKey(SDLK_F4, true, KMOD_LALT);
    PlatformInjectKey(SDLK_q, true, KMOD_LALT);
    PlatformInjectKey(SDLK_LEFT, true, KMOD_NONE);
    PlatformInjectKey(SDLK_LEFT, false, KMOD_NONE);
    PlatformInjectKey(SDLK_F10, true, KMOD_NONE);
    RunLoopOnce();
    EXPECT_EQ(app.quits, 1);
    EXPECT_EQ(DrainKeys(), (std::vector<std::pair<uint32_t, uint32_t>>{
                               {EventKeyDown, 0x2053}, {EventKeyDown, 37}, {EventKeyUp, 37}}));
}

TEST(WindowProcedure, CloseButtonGoesThroughTheGamesQuit) {
    QuitCountingApp app;
    headless::StartBareEngine(&app);
    headless::StepFrames(1);
    PlatformInjectClose();
    RunLoopOnce();
    EXPECT_EQ(app.quits, 1);
    EXPECT_FALSE(QuitMessagePosted());  // not at once: at the end of the next frame
    headless::StepFrames(1);
    EXPECT_TRUE(QuitMessagePosted());
}

TEST(WindowProcedure, FocusSetsActivation) {
    QuitCountingApp app;
    headless::StartBareEngine(&app);
    RunLoopOnce();
    EXPECT_EQ(WindowActive, 1u);
    PlatformInjectFocus(false);
    RunLoopOnce();
    EXPECT_EQ(WindowActive, 0u);
    EXPECT_EQ(EngineWndProc(WM_ERASEBKGND, 0, 0), 1);
}

TEST(Platform, InstanceLockAndInstallFolder) {
    const std::string lock = ::testing::TempDir() + "quorvane-test.lock";
    ASSERT_TRUE(PlatformAcquireInstanceLock(lock));
    // A second process could not take it; this one holds it until released.
    PlatformReleaseInstanceLock();
    EXPECT_TRUE(PlatformAcquireInstanceLock(lock));
    PlatformReleaseInstanceLock();

    // The executable's folder is taken whole, however long.
    PlatformSetTestMode(true);
    const std::string deep = "/" + std::string(300, 'd') + "/";
    PlatformSetTestInstallFolder(deep);
    EXPECT_EQ(PlatformExecutableFolder(), deep);
}
