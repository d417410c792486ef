/*
 * Starting values of the game options, in force until other code changes them.
 */
#include "shell/game_options.h"

uint32_t AutoPlay = 0;
uint8_t ControlLevel = 1;
uint32_t DefaultAutomations = StartingAutomations;
uint8_t ResearchPace = 1;
int8_t ManualControlLevel = -1;
uint8_t DragFollowsMouse = 1;
uint8_t SoftwareMusicPlayback = 0;
