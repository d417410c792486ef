#include <gtest/gtest.h>

#include <vector>

#include "engine/app.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/virtual_keys.h"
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
    PlatformInjectKey(KeyF4, true, ModifierAlt);
    PlatformInjectKey(LetterKey('q'), true, ModifierAlt);
    PlatformInjectKey(KeyLeft, true, ModifierNone);
    PlatformInjectKey(KeyLeft, false, ModifierNone);
    PlatformInjectKey(KeyF10, true, ModifierNone);
    PlatformPumpEvents({}, 0);  // nothing delivered without handlers
    PlatformInjectKey(KeyF4, true, ModifierAlt);
    PlatformInjectKey(LetterKey('q'), true, ModifierAlt);
    PlatformInjectKey(KeyLeft, true, ModifierNone);
    PlatformInjectKey(KeyLeft, false, ModifierNone);
    PlatformInjectKey(KeyF10, true, ModifierNone);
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
