// The settings of the Game Options page that change how a running game is played: who handles
// combat, the default automations, the research pace, manual combat control, the drag direction
// of the main view and the music playback. Kept in the settings file.
#pragma once
#include <cstdint>

// Nonzero: the computer also runs the human player and its units (a developer's switch).
extern uint32_t AutoPlay;
extern uint8_t ControlLevel;         // 1: captains and governors handle combat by default
// Automation bits of the human player: every one but 16 (improvements) until the settings say.
constexpr uint32_t StartingAutomations = ~uint32_t{16};
extern uint32_t DefaultAutomations;
extern uint8_t ResearchPace;         // 1 normal, 2 slow
extern int8_t ManualControlLevel;    // low two bits: 3 (or 0) maneuvering and firing, 1 maneuvering, 2 firing
extern uint8_t DragFollowsMouse;
extern uint8_t SoftwareMusicPlayback;
