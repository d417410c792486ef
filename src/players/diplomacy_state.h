// What the diplomacy screen shares with the rest of the game: the opponent it shows (also set by
// the communications page while a conversation runs), the blocked-calls switch, the information
// area of a player, and the kind of a demand or a sweetener the human puts in a proposal.
#pragma once
#include <cstdint>

struct Button;
struct Relations;

// Id of the player the diplomacy screen compares the human with; 0 = none.
extern int32_t SelectedOpponentId;

// The calls-blocked entry toward opp; value -99 only reads, any other stores value & 255 first.
int8_t IncomingCallsBlocked(Relations* relations, int32_t opp, int32_t value);

// Draws the information area of the player whose id is in the button's user value: one small
// portrait per race among its normal worlds, centred 53 pixels below the top, and "Fed Law"
// when it has passed a Federation Law toward the other side.
void DrawPlayerBadge(Button* button);

// Demand and sweetener kinds: 0 cash ($1000), 1 technology, 2 star system, 3 nothing.
constexpr int32_t DealTermKinds = 4;
void SetDemandKind(Relations* relations, int32_t opp, int32_t kind);
void SetRequestKind(Relations* relations, int32_t opp, int32_t kind);
int32_t DemandKindFor(const Relations* relations, int32_t opp);
int32_t RequestKindFor(const Relations* relations, int32_t opp);
