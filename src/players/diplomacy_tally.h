// Counts of the diplomatic events of a run, for the long-game reports: first encounters, wars,
// pacts, alliances, federations, conquests, surrenders, worlds invaded, spy missions by kind,
// gifts, trades and conversations. Not saved; a new game does not reset them, the reports take differences.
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
    int64_t worldsInvaded = 0;
    int64_t spyMissions[8] = {};
    int64_t gifts = 0;
    int64_t trades = 0;
    int64_t conversations = 0;
};

inline DiplomacyTally& Tally() {
    static DiplomacyTally tally;
    return tally;
}

// The events counted since `before` was taken.
inline DiplomacyTally TallySince(const DiplomacyTally& before) {
    const DiplomacyTally& t = Tally();
    DiplomacyTally d;
    d.firstEncounters = t.firstEncounters - before.firstEncounters;
    d.warsStarted = t.warsStarted - before.warsStarted;
    d.warsEnded = t.warsEnded - before.warsEnded;
    d.pactsSigned = t.pactsSigned - before.pactsSigned;
    d.pactsBroken = t.pactsBroken - before.pactsBroken;
    d.alliancesFormed = t.alliancesFormed - before.alliancesFormed;
    d.alliancesEnded = t.alliancesEnded - before.alliancesEnded;
    d.federations = t.federations - before.federations;
    d.conquests = t.conquests - before.conquests;
    d.surrenders = t.surrenders - before.surrenders;
    d.worldsInvaded = t.worldsInvaded - before.worldsInvaded;
    for (int32_t k = 0; k < 8; ++k) d.spyMissions[k] = t.spyMissions[k] - before.spyMissions[k];
    d.gifts = t.gifts - before.gifts;
    d.trades = t.trades - before.trades;
    d.conversations = t.conversations - before.conversations;
    return d;
}
