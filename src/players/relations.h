// Relations: what one civilization knows of, feels toward and has agreed with every other player:
// status, trust, spies, damage counters, cool-downs, the Federation wishes. Each player but the
// Dealer owns one; the battle step, diplomacy, espionage and the computer players read it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class Player;
class SpaceObject;
class World;
struct Technology;

// Status toward an opponent (the low 7 bits of a status entry; bit 7 is the hostility flag).
enum RelationLevel : int8_t {
    RelationUnknown = 0,
    RelationAtWar = 1,
    RelationRival = 2,
    RelationNeutral = 3,
    RelationAlly = 4,
    RelationUnion = 5,
};

constexpr int32_t RelationCooldownSlots = 11;
constexpr int32_t TrustFull = 120000;     // only an ally reaches it
constexpr int32_t TrustCeiling = 118800;  // 99 percent
constexpr int32_t TrustPerPercent = 1200;

struct Relations {
    // No draws and no slots: a record for tests and for loading into. RelationsInit builds the
    // record of a new player.
    Relations() = default;

    int16_t allyId = 0;
    uint16_t helpDefendStar = 0;
    int16_t ownerId = 0;
    uint16_t formerAllyId = 0;
    int16_t unionCandidateId = 0;
    int16_t spyRestraint = 0;
    uint8_t philosophy = 0;  // 0 "Little" Endian, 1 "Big" Endian
    uint8_t racesMet = 0;
    uint8_t computerPicksSystems = 1;
    uint8_t computerPicksTechs = 1;
    uint32_t allianceDate = 0;
    uint32_t assessmentFlags = 0;
    uint32_t federationBits = 0;
    // The temperament the computer's choices read through PersonalityTrait: drawn with the record,
    // drawn again when the government is subverted.
    uint16_t personality = 0;

    // Per opponent id; reading past the end gives 0, writing grows.
    std::vector<int32_t> trust, damageDealt, damageTaken, spyAlert, pirateArming, sabotageSpies, routeLosses;
    std::vector<uint8_t> status, callsBlocked, spies, demandKind, requestKind, pendingStatement, warCause;
    std::vector<uint8_t> spyIncidents, affronts;
    std::vector<std::array<int32_t, RelationCooldownSlots>> cooldowns;
    std::vector<int32_t> cashGiftAmount, nextContact, warDate, assessment;
    // Opponents at war with or flagged hostile, in the order they were added.
    std::vector<int8_t> hostileSet;

    // What could change hands with each opponent (rebuilt by RefreshTradeLists). Systems are star
    // index + 1, 0 none; the technology lists hold technology indices in ascending level.
    std::vector<std::vector<uint8_t>> offerableSystems, wantedSystems, offerableTechs, wantedTechs;
    std::vector<uint8_t> territoryLead, recommendedWantedSystem, recommendedOfferedSystem, wantedSystem, offeredSystem;
    std::vector<const Technology*> recommendedWantedTech, recommendedOfferedTech, offeredTech, wantedTech;
    std::vector<int32_t> offerableTechMin, offerableTechMax, wantedTechMin, wantedTechMax;
    // The known-item counts of each player at the last rebuild of the technology lists.
    std::vector<int32_t> knownItemsStamp;
};

// The record of player owner for a game of PlayerCount slots: philosophy Random(2), spy restraint
// 20 + Random(61), then the personality; every slot Unknown with trust 0 and cash gifts of 500.
Relations RelationsInit(int32_t ownerId);
// A new personality word from two draws of the generator's high byte, the first the high half
// (the low bits of the generator repeat too soon to tell players apart).
uint16_t DrawPersonality();

// The status toward opp; with hostileAsWar a flagged entry reads as At War. Unknown out of range.
int32_t GetRelation(const Relations* relations, int32_t opp, int32_t hostileAsWar);
// The player is at war with the other, hostility counting as war; false without relations.
bool AtWarWith(const Player* p, int32_t other);
void SetRelation(Relations* relations, int32_t opp, int32_t newStatus);
// value -99 reads; else sets or clears the flag. Returns 128 when the flag is set afterwards.
int32_t SetHostility(Relations* relations, int32_t opp, int32_t value);
// Position + 1 of opp in the hostile set, 0 when absent.
int32_t HasHostilityToward(const Relations* relations, int32_t opp);
// One static buffer, overwritten by the next call.
const char* RelationName(const Relations* relations, int32_t opp, int32_t hostileAsWar);
int32_t SamePhilosophy(const Relations* relations, int32_t player);
int32_t GetPhilosophy(const Relations* relations);
void SetPhilosophy(Relations* relations, int32_t value);
int32_t GetRacesMet(const Relations* relations);
int32_t GetAllyId(const Relations* relations);
// The ally's player; none without an ally or when it is gone.
Player* AllyOf(const Relations* relations);
int32_t GetHostileCount(const Relations* relations);
int32_t GetHostileAt(const Relations* relations, int32_t index);

// 0..100; only an ally shows 100. 0 for opp 0 or a player that does not exist.
int32_t TrustPercent(const Relations* relations, int32_t opp);
// A gain is scaled by the trust still missing, a loss by the trust there is (at least 5 percent
// of the step either way); the result stays within 0 and the ceiling.
void TrustChange(Relations* relations, int32_t opp, int32_t delta);

// The owner's alliance starts now.
void TouchRelationsTime(Relations* relations);

void RelationsSetCooldown(Relations* relations, int32_t opp, int32_t slot);
int32_t GetCooldown(const Relations* relations, int32_t opp, int32_t slot);
void ClearCooldown(Relations* relations, int32_t opp, int32_t slot);

void SetFederationBit(Relations* relations, int32_t player);
int32_t HasFederationBit(const Relations* relations, int32_t player);

void AddSpy(Relations* relations, int32_t opp);
void RemoveSpy(Relations* relations, int32_t opp);
int32_t SpiesOn(const Relations* relations, int32_t opp);
void ResetDamageCounters(Relations* relations, int32_t opp);
int32_t IncreaseDamageDealt(Relations* relations, int32_t opp, int32_t amount);
int32_t IncreaseDamageTaken(Relations* relations, int32_t opp, int32_t amount);
int32_t AddRouteLoss(Relations* relations, int32_t opp);
int32_t GetRouteLossCount(const Relations* relations, int32_t opp);
int32_t CashGiftAmount(const Relations* relations, int32_t opp);

// The first meeting with the owner of unit (FirstEncounter of that owner).
void EncounterUnit(Relations* relations, const SpaceObject* unit, const SpaceObject* other);
// Trust toward opp rolled afresh: 50..60 percent for the same philosophy, 30..40 otherwise; with
// bothSides opp's trust toward the owner too, with a roll of its own.
void SetFirstContactTrust(Relations* relations, int32_t opp, int32_t bothSides);
// The owner discovered the world: so does its ally.
void RelationsRevealUnit(const Relations* relations, World* world);
// A computer player's proposals toward the opponent.
void AiDiplomacyTurn(Relations* relations, int32_t opp);

// The statement the owner means to say to opp next (0 none); the conversation clears it once
// dealt with.
int32_t PendingStatementFor(const Relations* relations, int32_t opp);
void SetPendingStatement(Relations* relations, int32_t opp, int32_t statement);
// The date from which the owner may contact opp again (0 beyond the list).
uint32_t NextContactDate(const Relations* relations, int32_t opp);
// The next contact toward opp waits (6 + Random(13)) months from now; returns that date.
uint32_t ScheduleNextContact(Relations* relations, int32_t opp, uint32_t now);
// What opp's spies earned toward the owner's pirates: the pirate-arming count (0 beyond the list).
int32_t GetRelationItem(const Relations* relations, int32_t opp);
void SetRelationItem(Relations* relations, int32_t opp, int32_t value);
// This year's assessment bits of opp, masked.
int32_t RelationsFlagBits(const Relations* relations, int32_t opp, int32_t mask);
// The owner's personality masked; 0 without a record.
int32_t PersonalityTrait(const Relations* relations, int32_t mask);

// Whether the owner opens a conversation with opp: not while opp's own record has its
// broken-off-talks cool-down (slot 9) running toward the owner.
bool WillingToTalk(const Relations* relations, int32_t opp);

// The opponent gave the owner an affront (a threat, a refused demand): the count rises by one.
void AddAffront(Relations* relations, int32_t opp);
// Both players exist with one world at least, share the philosophy, trust each other wholly and
// have each passed the Federation Law toward the other.
int32_t CanFormFederation(const Relations* relations, int32_t opp);
// Whole years since the war with opp began; 0 when not at war.
int32_t WarDuration(const Relations* relations, int32_t opp);
