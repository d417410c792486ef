/*
 * Rebuilds the list of styles allowed for new games from per-style flags, then finds the player's
 * chosen style again, since that choice is stored as a position in the list and not as a style
 * number.
 */
#include "players/speaker_styles.h"

#include <algorithm>
#include <cstddef>

const char* const SpeakerStyleNames[SpeakerStyleCount] = {
    "Normal Speaker", "Bad English Speaker", "Comical Speaker", "Honorable Speaker", "Condesending Speaker",
};

std::vector<uint8_t> AllowedSpeakerStyles = {0, 1, 2, 3, 4};
int8_t SpeakingStyleChoice = 0;

void SetAllowedSpeakerStyles(const uint8_t* flags) {
    // The chosen style stays chosen while it is still allowed, wherever it moves in the list.
    const bool inList = SpeakingStyleChoice >= 0 && SpeakingStyleChoice < static_cast<int32_t>(AllowedSpeakerStyles.size());
    const int32_t chosen = inList ? AllowedSpeakerStyles[static_cast<size_t>(SpeakingStyleChoice)] : -1;
    AllowedSpeakerStyles.clear();
    for (int32_t style = 0; style < SpeakerStyleCount; ++style)
        if (flags && flags[style]) AllowedSpeakerStyles.push_back(static_cast<uint8_t>(style));
    if (AllowedSpeakerStyles.empty()) AllowedSpeakerStyles.push_back(0);
    SpeakingStyleChoice = 0;
    // With all five allowed and choice 3, flags for styles 1 and 3 give the list {1, 3} and choice
    // 1; a style no longer allowed falls back to position 0.
    for (size_t i = 0; i < AllowedSpeakerStyles.size(); ++i)
        if (AllowedSpeakerStyles[i] == chosen) SpeakingStyleChoice = static_cast<int8_t>(i);
}

bool IsSpeakerStyleAllowed(int32_t style) {
    return std::find(AllowedSpeakerStyles.begin(), AllowedSpeakerStyles.end(), style) != AllowedSpeakerStyles.end();
}
