/*
 * Defines the frame, music, exit and pointer state as globals with their start values.
 */
#include "shell/frame_state.h"

uint8_t FirstFrame = 1;
FrameStatsRecord FrameStats;
uint8_t ShowStatistics = 0;
uint32_t NextMusicCheckFrame = 5;
int32_t CurrentMusicTrack = -1;
std::vector<std::string> MusicPlaylist;
uint32_t MusicRequest = 0;
uint8_t ExitConfirmPending = 0;
uint32_t AppliedSoftwarePointer = 0;
uint8_t LastShiftDown = 0;
