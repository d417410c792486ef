// Random events: once a game year, late in the game, a misfortune strikes a leading civilization
// or a windfall helps a trailing one. This module holds the player's random-events setting, the
// kinds used in the current cycle of thirteen, and the choice of kind and civilization.
#pragma once
#include <cstdint>

constexpr int32_t RandomEventKinds = 13;
// Kinds from here on are windfalls; below are misfortunes.
constexpr int32_t FirstWindfallKind = 9;

// Bit k: kind k has happened in the current cycle.
extern uint32_t RandomEventMask;
// The saved-game header's inverse copy of the setting.
extern uint8_t NoRandomEvents;

// A value other than ReadOnlyArgument is stored first; returns the (signed) setting byte.
int32_t RandomEventsEnabled(int32_t value);

// Marks and returns a kind not used in the current cycle, drawn with Random; a full cycle
// starts again.
int32_t DrawRandomEventKind();
// Picks the civilization by strength and the kind, and applies the event.
void ChooseRandomEvent();
// Nothing when the player does not exist or the event's condition fails.
void ApplyRandomEvent(int32_t kind, int32_t playerId);
