// The Game Options page (22): the settings that may change during a game (combat control,
// automations, the four volumes, tips, research pace, the pointer, manual combat, drag direction,
// music playback), the race names and excluded speaking styles of future games, Make and Load
// Defaults and Done. The game menu opens it; built once for the run.
#pragma once
#include <cstdint>

// Slider positions 0..68 of the overall, ambient, music and effects volumes, in that order.
extern int32_t SliderPositions[4];
// The race-name field (race x 2 + plural) the text input types into.
extern int32_t RaceNameInputIndex;

// The text input's callback for that field: a singular also gives its plural with "s"; an empty
// text leaves the field as it was.
void TypedRaceName(const char* text);
void BuildGameOptionsPage();
