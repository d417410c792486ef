// Speaking styles: the five ways a civilization's statements are worded in dialogues, the list of
// styles the player allows for new games, and the player's own chosen style (an index into that
// list). The New Game and Game Options pages edit them; the settings file keeps them.
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t SpeakerStyleCount = 5;

extern const char* const SpeakerStyleNames[SpeakerStyleCount];
// Indexes of the allowed styles, ascending.
extern std::vector<uint8_t> AllowedSpeakerStyles;
// Index into AllowedSpeakerStyles.
extern int8_t SpeakingStyleChoice;

// One flag per style; rebuilds the allowed list and keeps the chosen style while allowed. With no
// flag set style 0 stays allowed, so a new game always has a style to draw.
void SetAllowedSpeakerStyles(const uint8_t* flags);
bool IsSpeakerStyleAllowed(int32_t style);
