// Counts of the diplomatic events of a run, for the long-game reports: first encounters, wars,
// pacts, alliances, federations, conquests, surrenders, spy missions by kind, gifts, trades and
// conversations. Not saved; a new game does not reset them, the reports take differences.
#pragma once
#include <cstdint>

struct DiplomacyTally {
    int64_t firstEncounters = 0;
    int64_t warsStarted = 0;
    int64_t warsEnded = 0;
    int64_t pactsSigned = 0;
    int64_t pactsBroken = 0;
    int64_t alliancesFormed = 0;
    int64_t alliancesEnded = 0;
    int64_t federations = 0;
    int64_t conquests = 0;
    int64_t surrenders = 0;
    int64_t spyMissions[8] = {};
    int64_t gifts = 0;
    int64_t trades = 0;
    int64_t conversations = 0;
};

inline DiplomacyTally& Tally() {
    static DiplomacyTally tally;
    return tally;
}
