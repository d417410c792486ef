// Native-task kinds: the descriptor of each kind of space monster that guards planets, named by
// the task the natives ask of a visitor, in three tier lists. The type catalogue makes them; the
// galaxy set-up gives planets a guard from them and the planets' watch looks them up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t SentryTierCount = 3;

// The monsters' class letters, in the order of every tier list.
enum class SentryClass : char {
    Storm = 'S',
    LightningStorm = 'L',
    PlagueMoss = 'M',
    SunflowerPatch = 'F',
    DefensiveDrone = 'D',
    KillerSatellite = 'K',
    PlasmaBug = 'B',
    RamFish = 'R',
};

class SentryKind {
public:
    // Splits the goal text into lines and registers the kind at the end of its tier's list.
    SentryKind(SentryClass monsterClass, const char* goalText, int32_t tier);

    const SentryClass monsterClass;
    const int32_t tier;
    std::vector<std::string> goalLines;
};

// Makes the 24 descriptors: each kind for tiers 0, 1 and 2.
void CreateNativeTaskKinds();
// Number of kinds registered in a tier's list; 0 for a tier that does not exist.
int32_t SentryTierCountOf(int32_t tier);
// The descriptor of a tier list's entry, or none out of range. Callers pass sentryKind - 1.
SentryKind* GetSentryKind(int32_t tier, int32_t index);
// Gives a planet record its guards: draws a tier, then a kind of that tier's list (the record's
// sentryKind is the entry + 1). Nothing for a record that does not exist.
void AssignPlanetSentry(int32_t planetIndex);
