// How much a computer player wants to make each diplomatic proposal: weights, usually 0..100,
// that double as the percent chance of really making it. The yearly choice of proposals and the
// answers of the dialogue statements ask them.
#pragma once
#include <cstdint>

struct Relations;

// Declaring war on opp; stores the reason in warCause. mine and theirs are the two sides' fleet
// strengths with their allies, enemies the strength of the owner's present enemies.
int32_t StartWarScore(Relations* relations, int32_t opp, int32_t mine, int32_t theirs, int32_t enemies, int32_t gangUp);
// Demanding opp's surrender: 100 while the owner's attack ships stand at opp's last world.
int32_t DemandSurrenderScore(const Relations* relations, int32_t opp);
// The owner offering its own surrender to opp, from its last world under attack.
int32_t AcceptSurrenderScore(const Relations* relations, int32_t opp);
// A threatening demand of opp.
int32_t DemandScore(Relations* relations, int32_t opp, int32_t mine, int32_t theirs, int32_t hostile, int32_t gangUp);
// The weights of a cash, system and technology gift; each output is left alone when not set.
void GiftScores(Relations* relations, int32_t opp, int32_t* outCash, int32_t* outSystem, int32_t* outTech, int32_t mine,
                int32_t theirs, int32_t hostile, int32_t cashAvailable, int32_t gangUp);
// The weights of a system and a technology trade offer; each output is left alone when not set.
void TradeOfferScores(Relations* relations, int32_t opp, int32_t* outSystem, int32_t* outTech, int32_t mine,
                      int32_t theirs, int32_t gangUp);
// 0..100: how much the owner needs an ally.
int32_t AllianceNeed(const Relations* relations);
// 0..100: opp's worth as ally or Union partner.
int32_t PartnerValue(const Relations* relations, int32_t opp);
// PartnerValue while a Union with opp is possible, else 0.
int32_t UnionScore(const Relations* relations, int32_t opp);
// 0..5: the owner's readiness to end its war with opp; nested keeps the ally from being asked.
int32_t WarWeariness(const Relations* relations, int32_t opp, int32_t nested);
