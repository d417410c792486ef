// Headless runs of the engine for tests: SDL's dummy drivers, the virtual clock, frames stepped
// one by one, input injected as SDL events, and the frame buffer written as PNG to look at.
#pragma once
#include <cstdint>
#include <string>

class App;

namespace headless {

// Starts the engine's loop around a test App without the game's start-up: window, frame buffer
// and the frame timer armed with 1000 / fps.
void StartBareEngine(App* app, uint32_t fps = 20);

// Boots the real game from the built installation folder, as the program entry does.
bool BootGame();

// After the boot: the installation folder becomes a fresh temporary folder, so that the files a
// test makes the game write (saved games, settings) stay apart from other tests.
bool UseTempInstallFolder();
// Removes that folder with everything in it.
void RemoveTempInstallFolder();

// Runs frame-timer ticks until `frames` frames have run (or the loop ended); returns frames run.
int StepFrames(int frames);

// Advances the virtual clock by ms, running every tick that falls due on the way.
void RunFor(uint32_t ms);

// Writes a 565 buffer as a PNG file; false on failure.
bool WritePng565(const std::string& path, const uint16_t* pixels, int width, int height, int pitchPixels);
// Writes FrameBuffer to <test name>.png in the test's working folder; returns the path.
std::string DumpFrame(const std::string& name);

}  // namespace headless
