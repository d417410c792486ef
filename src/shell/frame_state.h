// State of the game's frame: the first-frame flag, the frame-time statistics behind the adaptive
// frame period, the music upkeep, the exit question and the pointer settings as last applied.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern uint8_t FirstFrame;

// Ten-frame windows of update times (milliseconds).
struct FrameStatsRecord {
    int32_t framesLeft = 10;
    uint32_t frameStart = 0;
    uint32_t totalMs = 0;
    uint32_t longestMs = 0;
};
extern FrameStatsRecord FrameStats;
// Set while the frame statistics are shown; world texts then show every world in full.
extern uint8_t ShowStatistics;

extern uint32_t NextMusicCheckFrame;
extern int32_t CurrentMusicTrack;
extern std::vector<std::string> MusicPlaylist;
// The music request: 2 once the playlist has tracks, else 1 once music may play.
extern uint32_t MusicRequest;

extern uint8_t ExitConfirmPending;
extern uint32_t AppliedSoftwarePointer;
extern uint8_t LastShiftDown;
