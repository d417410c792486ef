// ResearchState: what one civilization knows. One state byte per technology and per item type,
// the discovery counters and the project. New games grant starting technologies through it, the
// player constructor opens the ages, and the candidate lists of components live beside it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/growable_arrays.h"

struct Technology;

// Technology states.
enum TechState : uint8_t {
    TechUnknown = 0,
    TechAvailable = 1,
    TechDiscovered = 2,
    TechSuperseded = 3,
    TechObsolete = 4,
};
// Item states.
enum ItemState : uint8_t { ItemUnknown = 0, ItemKnown = 1, ItemObsolete = 3 };

struct ResearchState {
    explicit ResearchState(int32_t playerId);
    ~ResearchState();
    ResearchState(const ResearchState&) = delete;
    ResearchState& operator=(const ResearchState&) = delete;

    // Discoveries before this count are not the player's own (the starting set sets it).
    uint32_t baseline = 0;
    int16_t personalityA = 0;
    int16_t personalityB = 0;
    int32_t playerId;
    std::vector<uint8_t> techStates;
    std::vector<uint8_t> itemStates;
    Technology* project = nullptr;
    // Candidate component lists (codes, as texts owned by the item types).
    PtrList candidatesA{};
    PtrList candidatesB{};
    PtrList candidatesC{};
    // Known shield types, highest rating first, with their ratings as the draw weights.
    PtrList shieldCandidates{};
    std::vector<int32_t> shieldWeights;
    // Weapon types newer ones of another group have made obsolete.
    PtrList obsoleteTypes{};
    uint32_t itemsVersion = 1;
    uint32_t availableCount = 0;
    uint32_t discoveredCount = 0;
    uint32_t stateVersion = 0;
    int16_t ageDiscoveries = 0;
    uint32_t groupCounter = 0;
    uint8_t groupOrder[12] = {};
    int16_t wisdom = 0;
    int16_t wisdomBase = 50;
    // Points spent on projects set aside, one entry per technology.
    std::vector<int32_t> storedProgress;
    int32_t cost = 0;
    int32_t progress = 0;
    // Per mille: a draw at or below it makes the project a breakthrough.
    int32_t breakthroughChance = 10;
    int32_t breakthroughMark = 0;
    int32_t points = 0;
    int32_t pointsCopy = 0;
    int16_t researchArtifacts = 0;
    int16_t spareA = 0;  // 0 for player 1, -24 for the others
    int16_t spareB = 0;
    uint8_t labsBuilt = 0;
    uint8_t stepByte = 0;
    int16_t wisdomTotal = 0;
};

// The date + 1 of the latest counted discovery of each technology by any player; 0 = never.
// Made zeroed by the first research state of the run.
extern std::vector<uint32_t> TechDiscoveryStamps;
void ResetTechDiscoveryStamps();

// Every requirement that names a technology is discovered, whatever the technology's own state.
bool RequirementsDiscovered(const ResearchState* research, const Technology* t);
// 1 when the technology exists, is unknown and every requirement that names a technology is met.
int32_t PrerequisitesDiscovered(const ResearchState* research, int32_t index);

// The state of a technology or item type by code; 0 for an unknown code.
int32_t TechnologyStateOf(const ResearchState* research, const char* code);
int32_t ItemStateOf(const ResearchState* research, const char* code);
// Sets the state of a technology / item type that exists (the open count follows a technology's);
// no change for an unknown code.
void SetTechnologyStateOf(ResearchState* research, const char* code, uint8_t state);
void SetItemStateOf(ResearchState* research, const char* code, uint8_t state);
int32_t KnowsTechnologyItemCode(const ResearchState* research, const char* code);
// 1 when no project runs and a technology is open to research.
int32_t NeedsResearchProject(const ResearchState* research);

// wisdom x 100 / (wisdom base x planet records / 100), within 0..100; 0 without planet records.
int32_t WisdomPercent(const ResearchState* research, int32_t planetRecordCount);
// Technologies discovered beyond those the civilization started with; 0 without research.
int32_t GetResearchCounterDelta(const ResearchState* research);

// Every technology of the player's age whose prerequisites are met becomes available.
void UpdateAvailableTechnologies(ResearchState* research);
// Discovers a technology: it counts, opens what it leads to and gives its item types. Nothing
// for an empty or unknown code or one already discovered.
void DiscoverTechnology(ResearchState* research, const char* code, int32_t breakthrough, int32_t external,
                        int32_t stateToSet);
