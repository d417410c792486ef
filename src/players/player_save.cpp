/*
 * Writes and reads the players' block of a saved game through one set of templates, where
 * Io::kReading picks the direction, so both walk the fields in the same order. SavePlayers and
 * LoadPlayers go over the id slots, pass each player through PieceFields, and finish with the
 * shared tables in TableFields. Loading constructs each player first and then reads into it. A
 * failed check returns false up the chain and refuses the file. Star systems, worlds and race
 * profiles must already be loaded, because the checks and the derived values look them up.
 */
#include "players/player_save.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/field_io.h"
#include "engine/field_vectors.h"
#include "galaxy/object_refs.h"
#include "galaxy/race_profiles.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/dealer.h"
#include "players/focus_unit.h"
#include "players/player_blocks.h"
#include "players/players.h"
#include "players/relations_save.h"
#include "players/speaker_styles.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "technology/artifacts.h"
#include "technology/research_save.h"

int32_t GraphHistory[GraphStatistics][GraphPlayers][GraphSamples] = {};
int32_t GraphRange[GraphStatistics][GraphPlayers][2] = {};
uint32_t GraphStartDate = 0;
uint32_t GraphFirstSample = 0;
uint32_t GraphSampleCount = 0;
uint16_t FinalConflictMode = 0;
uint16_t SurrenderTalkCount = 0;
uint32_t GalaxyChangeCount = 0;

// 7 statistics * 8 players * 101 samples * 4 bytes = 22624, and 7 * 8 * 2 * 4 = 448. A changed
// dimension would change the saved layout, so it stops the build here.
static_assert(sizeof GraphHistory == 22624 && sizeof GraphRange == 448);

namespace {

// Highest age a loaded player may keep; LoadPlayerPiece lowers anything above it.
constexpr uint8_t MaxAge = 3;

// These overload pairs give saving and loading one name and one result type, so PieceFields can
// call them without knowing the direction. The writing side reports success each time.
bool ResearchStateLoadOrSave(FieldWriter& io, ResearchState& r) {
    ResearchStateSave(io, r);
    return true;
}
bool ResearchStateLoadOrSave(FieldReader& io, ResearchState& r) { return ResearchStateLoad(io, r); }
bool RelationsLoadOrSave(FieldWriter& io, Relations& r) {
    RelationsSave(io, r);
    return true;
}
bool RelationsLoadOrSave(FieldReader& io, Relations& r) { return RelationsLoad(io, r); }
bool MissionTargetsLoadOrSave(FieldWriter& io, MissionTargetTable& t) {
    SaveMissionTargets(io, t);
    return true;
}
bool MissionTargetsLoadOrSave(FieldReader& io, MissionTargetTable& t) { return LoadMissionTargets(io, t); }

// When writing, present decides the value. When reading, the stream replaces it, so the caller
// must go by *value and not by what it passed in. Anything but 0 or 1 fails.
template <class Io>
bool Flag(Io& io, bool present, uint32_t* value) {
    *value = present ? 1 : 0;
    io.Field(*value);
    return io.Check(*value <= 1);
}

// A byte list kept in a PtrList of small values (the presence systems).
template <class Io>
bool ByteListField(Io& io, PtrList& list) {
    // The list goes through a byte vector, so each entry must fit in 0..255; the cast would cut a
    // larger one.
    std::vector<uint8_t> bytes;
    if constexpr (!Io::kReading)
        for (int32_t i = 0; i < PtrListCount(&list); ++i) bytes.push_back(static_cast<uint8_t>(PtrListGetAt(&list, i)));
    if (!VectorField(io, bytes)) return false;
    if constexpr (Io::kReading) {
        // Cleared only after the bytes were read, so a failed read leaves the old list in place.
        PtrListClear(&list);
        for (uint8_t b : bytes) PtrListAppend(&list, b);
    }
    return true;
}

// Every entry the list names is of that kind.
bool ListOfKind(const PtrList& list, const char* kind) {
    // Null entries pass; only an object of another kind refuses the list.
    for (int32_t i = 0; i < PtrListCount(&list); ++i) {
        const SpaceObject* const object = PtrListGetPtr<SpaceObject>(&list, i);
        if (object && std::strcmp(object->GetKindName(), kind) != 0) return false;
    }
    return true;
}

// Only reading can fail here.
template <class Io>
bool RefListField(Io& io, PtrList& list) {
    if constexpr (Io::kReading) return LoadObjectRefList(io, &list);
    else {
        SaveObjectRefList(io, &list);
        return true;
    }
}

// Stores a count and then each inner list. With fixedCount the outer list keeps its size when
// read, and a shorter saved count leaves the remaining inner lists as they were.
template <class Io>
bool ListOfListsField(Io& io, std::vector<std::vector<uint32_t>>& lists, bool fixedCount) {
    uint32_t count = static_cast<uint32_t>(lists.size());
    io.Field(count);
    if constexpr (Io::kReading) {
        // Withdrawal requests go into the lists the constructor made, one per slot; attack notes
        // are each at least their count word.
        if (fixedCount) {
            if (!io.Check(count <= lists.size())) return false;
        } else {
            // Checked before the allocation, so a wild count cannot ask for huge memory: 1000
            // lists need at least 4000 bytes still unread. The product is taken in 64 bits,
            // because 0x40000000 * 4 would wrap to 0 in 32.
            if (!io.Check(io.Has(static_cast<uint64_t>(count) * 4))) return false;
            lists.assign(count, {});
        }
        for (uint32_t i = 0; i < count; ++i)
            if (!VectorField(io, lists[i])) return false;
        return !io.Failed();
    } else {
        for (auto& list : lists) VectorField(io, list);
        return true;
    }
}

// Bytes 0..103 of the player's first run.
template <class Io>
void FirstRun(Io& io, Player& p, int8_t& savedId) {
    // The order of these calls is the file layout, so a field moved, added or resized here breaks
    // existing saves. As<> gives the width in which a field is stored.
    io.Field(p.seenGalaxyChangeCount);
    io.Field(p.cash);
    io.Field(p.score);
    io.template As<uint32_t>(p.fate);
    FieldArray(io, p.statistics);
    io.Field(p.colonyTarget);
    io.Field(p.warTargetSystem);
    io.Field(p.warMissionKind);
    io.Field(p.routePending);
    io.Field(p.raceProfile);
    io.Field(p.pirateLosses);
    io.Field(p.raiderLosses);
    io.Field(p.bestFreighterLevel);
    io.Field(p.bestColonyLevel);
    io.Field(p.spyLevel);
    io.Field(p.spareShort);
    io.Field(p.income);
    io.Field(p.expense);
    io.Field(p.balance);
    io.Field(p.financeFlags);
    io.Field(p.researchHandicap);
    io.template As<int16_t>(p.turmoil);
    FieldArray(io, p.spareShorts);
    io.Field(p.spareByte);
    io.Field(p.claimSystem);
    // Read beside the record: the id is the slot's, which the table keys the player by.
    savedId = static_cast<int8_t>(p.id);
    // When reading, the stream's id lands in savedId and p.id stays untouched; PieceFields then
    // compares the two.
    io.Field(savedId);
    io.Field(p.advantage);
    io.Field(p.age);
    io.Field(p.strengthRank);
    io.Field(p.human);
    io.Field(p.knowsWormholes);
    io.Field(p.jumpGateCount);
    io.Field(p.discoveryMark);
    FieldArray(io, p.decisionBytes);
    io.Field(p.wealthy);
    io.Field(p.routeRange);
    io.Field(p.colonyRange);
    io.Field(p.polityForm);
    FieldArray(io, p.spareBytes3);
    io.Field(p.speakerStyle);
}

// Continues directly after the first run, and its order is file layout as well.
template <class Io>
void SecondRun(Io& io, Player& p) {
    io.Field(p.updateMark);
    io.Field(p.nextYearDate);
    io.Field(p.planningDate);
    FieldArray(io, p.recentRaidTargets);
    io.Field(p.recentRaidHold);
    io.Field(p.automationBits);
    io.template As<uint32_t>(p.playStyle);
}

// Comes after the artifacts in the file, apart from the first two runs.
template <class Io>
void ThirdRun(Io& io, Player& p) {
    io.Field(p.warPlanWord);
    FieldArray(io, p.shipNameCounters);
    FieldArray(io, p.warPlanBytes);
    io.Field(p.spareWordA);
    io.Field(p.spareWordB);
}

// One count of at least 1 per listed star system of the galaxy.
bool PresenceHolds(const Player& p) {
    // The two lists run side by side, the count at index i belonging to the star at index i. Star
    // indexes end below GetStarCount() - 1, as the last record is no star system.
    const int32_t systems = PtrListCount(&p.presenceStars);
    if (static_cast<size_t>(systems) != p.presenceCounts.size()) return false;
    for (int32_t i = 0; i < systems; ++i)
        if (static_cast<int32_t>(PtrListGetAt(&p.presenceStars, i)) >= GetStarCount() - 1 ||
            p.presenceCounts[static_cast<size_t>(i)] == 0)
            return false;
    return true;
}

// One note per noted star of the galaxy, no star twice; each note holds at least one entry, none
// twice, of a raid, attack or capture by a player of the game.
bool AttackNotesHold(const Player& p) {
    // Attackers are checked against PlayerCount, so LoadPlayers must set it before the first piece
    // is read.
    const int32_t stars = GetStarCount() - 1;
    if (p.attackNoteSystems.size() != p.attackNotes.size()) return false;
    for (size_t i = 0; i < p.attackNoteSystems.size(); ++i) {
        if (p.attackNoteSystems[i] >= stars) return false;
        for (size_t j = 0; j < i; ++j)
            if (p.attackNoteSystems[j] == p.attackNoteSystems[i]) return false;
        const std::vector<uint32_t>& note = p.attackNotes[i];
        if (note.empty()) return false;
        for (size_t k = 0; k < note.size(); ++k) {
            // An entry packs the kind in the high 16 bits and the attacker in the low 16:
            // 0x00070003 is kind 7 by player 3. Kinds 6 to 8 are accepted.
            const uint32_t kind = note[k] >> 16;
            const uint32_t attacker = note[k] & 0xFFFFu;
            if (kind < 6 || kind > 8 || attacker < 1 || attacker >= PlayerCount) return false;
            for (size_t m = 0; m < k; ++m)
                if (note[m] == note[k]) return false;
        }
    }
    return true;
}

// Stars named by the raid memory and the war target (star + 1) lie in the galaxy (the last
// system record is the galaxy itself).
bool TargetsHold(const Player& p) {
    // Because targets are stored as star + 1, 0 means none and the highest valid value equals
    // stars, hence the > where plain indexes use >=.
    const int32_t stars = GetStarCount() - 1;
    for (uint8_t target : p.recentRaidTargets)
        if (target > stars) return false;
    return p.recentRaidHold <= 8 && p.warTargetSystem >= 0 && p.warTargetSystem <= stars &&
           (p.warMissionKind == 0 || p.warMissionKind == 7 || p.warMissionKind == 8);
}

// Unit i of the first list has its problem kind at index i of the second, so the lengths must
// match.
bool UpkeepListsHold(const Player& p) {
    if (static_cast<size_t>(PtrListCount(&p.upkeepProblemUnits)) != p.upkeepProblemKinds.size()) return false;
    for (uint8_t kind : p.upkeepProblemKinds)
        if (kind > 4) return false;
    return true;
}

// Every ability an entry of the special-ability list, in ascending order.
bool AbilitiesHold(const Player& p) {
    // The >= also refuses equal neighbours. HasSpecialAbility searches this list by halves and
    // would miss entries in an unsorted one.
    for (size_t i = 0; i < p.abilities.size(); ++i)
        if (!GetSpecialAbility(p.abilities[i]) || (i > 0 && p.abilities[i - 1] >= p.abilities[i])) return false;
    return true;
}

// One player's whole record in file order. Each optional part is preceded by a flag, and the order
// of the calls must not change. Checks that need only the fixed fields run as soon as those are
// read; checks that compare lists with one another wait until all the lists are in.
template <class Io>
bool PieceFields(Io& io, Player& p) {
    uint32_t present = 0;
    // Only a piece the constructor made can be read into: the Dealer has none of the three.
    if (!Flag(io, p.research != nullptr, &present)) return false;
    if (present && !(io.Check(p.research != nullptr) && ResearchStateLoadOrSave(io, *p.research))) return false;
    if (!Flag(io, p.relations != nullptr, &present)) return false;
    if (present && !(io.Check(p.relations != nullptr) && RelationsLoadOrSave(io, *p.relations))) return false;
    if (!VectorField(io, p.attackNoteSystems) || !ListOfListsField(io, p.attackNotes, false)) return false;
    if (!Flag(io, p.missionTargets != nullptr, &present)) return false;
    if (present && !(io.Check(p.missionTargets != nullptr) && MissionTargetsLoadOrSave(io, *p.missionTargets)))
        return false;
    if (!ByteListField(io, p.presenceStars)) return false;
    int8_t savedId = 0;
    FirstRun(io, p, savedId);
    SecondRun(io, p);
    // Tests the fields that are later used as an index or a choice, such as speakerStyle. An
    // updateMark beyond the current month boundary is refused, since PlayerResearchUpdate would
    // then skip the player until the calendar caught up.
    if (!io.Check(savedId == p.id && p.human <= 1 && p.polityForm <= 2 && p.advantage <= AdvantageSpy &&
                  p.speakerStyle >= 0 && p.speakerStyle < SpeakerStyleCount &&
                  p.decisionBytes[DecisionResearchBehind] <= 1 && p.decisionBytes[DecisionResearchAhead] <= 1 &&
                  p.updateMark <= GetMonthBoundary()))
        return false;
    for (PtrList* list : {&p.worlds, &p.starships, &p.freighters, &p.colonyShips, &p.reservedLists[0],
                          &p.reservedLists[1], &p.reservedLists[2]})
        if (!RefListField(io, *list)) return false;
    // The references carry no promise about the kind of object they lead to, so each list is
    // checked against the kind it should hold. reservedLists[0] is the fighter list.
    if constexpr (Io::kReading)
        if (!io.Check(ListOfKind(p.worlds, "World") && ListOfKind(p.starships, "Ship") &&
                      ListOfKind(p.freighters, "Freighter") && ListOfKind(p.colonyShips, "Colony") &&
                      ListOfKind(p.reservedLists[0], "Fighter")))
            return false;
    if (!VectorField(io, p.presenceCounts) || !VectorField(io, p.abilities)) return false;
    if (!Flag(io, p.artifacts != nullptr, &present)) return false;
    // Unlike the three parts above, the artifact list may be missing in a fresh player and is made
    // on demand. When the file has none, an existing list is dropped.
    if (present) {
        if constexpr (Io::kReading)
            if (!p.artifacts) p.artifacts = std::make_unique<std::vector<uint8_t>>();
        if (!VectorField(io, *p.artifacts)) return false;
        // Every entry must name an artifact kind.
        if constexpr (Io::kReading)
            for (const uint8_t serial : *p.artifacts)
                if (!io.Check(GetArtifact(serial) != nullptr)) return false;
    } else if constexpr (Io::kReading) {
        p.artifacts.reset();
    }
    ThirdRun(io, p);
    if (!RefListField(io, p.unitCycle)) return false;
    ObjectRefField(io, p.focusUnit);
    ObjectRefField(io, p.previousFocus);
    if constexpr (Io::kReading) {
        if (!LoadDestination(io, &p.hook)) return false;
    } else {
        // A hook on a vessel is saved where the vessel is now, as the game reads it back.
        Destination hook = p.hook;
        // Works on a copy, so saving leaves the live hook as it is.
        FollowHookedVessel(&hook);
        SaveDestination(io, hook);
    }
    if (!RefListField(io, p.upkeepProblemUnits) || !VectorField(io, p.upkeepProblemKinds)) return false;
    if (!ListOfListsField(io, p.withdrawalRequests, true)) return false;
    if (!VectorField(io, p.blockedContacts) || !VectorField(io, p.blockedUntil)) return false;
    // These compare lists read at different places, for instance presenceStars near the start with
    // presenceCounts after the unit lists, so they cannot run earlier.
    if constexpr (Io::kReading)
        if (!io.Check(PresenceHolds(p) && UpkeepListsHold(p) && AbilitiesHold(p) &&
                      p.blockedContacts.size() == p.blockedUntil.size() && AttackNotesHold(p) && TargetsHold(p)))
            return false;
    return !io.Failed();
}

// The tables shared by all players, stored once after the last slot.
template <class Io>
void TableFields(Io& io) {
    for (auto& statistic : GraphHistory)
        for (auto& player : statistic) FieldArray(io, player);
    for (auto& statistic : GraphRange)
        for (auto& player : statistic) FieldArray(io, player);
    io.Field(GraphStartDate);
    io.Field(GraphFirstSample);
    io.Field(GraphSampleCount);
    io.Field(FinalConflictMode);
    io.Field(SurrenderTalkCount);
    // The file has 16 rows and the game MaxPlayerIds of them. The surplus rows are written as
    // zeros, and when read their values are taken from the stream and dropped, which keeps the
    // fields behind them in place.
    for (int32_t row = 0; row < BuiltLostRows; ++row)
        for (int32_t slot = 0; slot < 7; ++slot)
            for (int32_t k = 0; k < 2; ++k) {
                uint16_t value = row < MaxPlayerIds ? BuiltLostTable[row][slot][k] : 0;
                io.Field(value);
                if constexpr (Io::kReading)
                    if (row < MaxPlayerIds) BuiltLostTable[row][slot][k] = value;
            }
    io.Field(GalaxyChangeCount);
}

}  // namespace

void SavePlayerPiece(FieldWriter& io, Player& player) { PieceFields(io, player); }

// Reads the record, then replaces the values that other data decides: the jump gate count, the
// human's automations, the age limit and the profile's icons and names. That must come second, or
// the read would overwrite them.
bool LoadPlayerPiece(FieldReader& io, Player& player) {
    if (!PieceFields(io, player)) return false;
    // The gates came back with their worlds (block 2): the count is theirs, whatever the file says.
    player.jumpGateCount = 0;
    // Needs the world list just read. The count stops at 255, as one more would wrap the byte to
    // 0.
    for (int32_t i = 0; i < PlayerWorldCount(&player); ++i) {
        const SpaceObject* const unit = PlayerWorldAt(&player, i);
        if (unit && (unit->kindFlags & KindWorld) && static_cast<const World*>(unit)->jumpGate &&
            player.jumpGateCount < UINT8_MAX)
            ++player.jumpGateCount;
    }
    // The human starts with the default automations whatever bits were saved.
    if (player.human) player.automationBits = DefaultAutomations;
    if (player.age > MaxAge) player.age = MaxAge;
    // The icon set and ship-name list are the race profile's (block 6, read before this one).
    if (GetRaceProfile(player.raceProfile)) {
        // Without a profile of that number the values from construction stay.
        player.iconSet = RaceProfileShipIcons(player.raceProfile);
        player.shipNameList = RaceProfileByte3(player.raceProfile);
    }
    return true;
}

// Resets the globals defined at the top; BuiltLostTable is left as it is.
void ClearPlayerTables() {
    std::memset(GraphHistory, 0, sizeof GraphHistory);
    std::memset(GraphRange, 0, sizeof GraphRange);
    GraphStartDate = GraphFirstSample = GraphSampleCount = 0;
    FinalConflictMode = SurrenderTalkCount = 0;
    GalaxyChangeCount = 0;
}

// The slot count is the id limit and not the number of living players. An empty slot writes a 0
// flag, so every later player keeps its id.
void SavePlayers(FieldWriter& io) {
    uint32_t slots = static_cast<uint32_t>(GetPlayerIdLimit());
    io.Field(slots);
    for (uint32_t id = 0; id < slots; ++id) {
        Player* const player = GetPlayer(static_cast<int32_t>(id));
        uint32_t present = player ? 1 : 0;
        io.Field(present);
        if (player) SavePlayerPiece(io, *player);
    }
    TableFields(io);
}

bool LoadPlayers(FieldReader& io) {
    uint32_t slots = 0;
    io.Field(slots);
    // Must hold before the count is narrowed to a byte and used for the loop.
    if (!io.Check(slots <= static_cast<uint32_t>(MaxPlayerIds))) return false;
    // The slots are the game's players: the relations and withdrawal lists are made for them.
    PlayerCount = static_cast<uint8_t>(slots);
    for (uint32_t id = 0; id < slots; ++id) {
        uint32_t present = 0;
        io.Field(present);
        if (!io.Check(present <= 1)) return false;
        // An empty slot takes up only its flag in the file and constructs nobody.
        if (!present) continue;
        Player* player = nullptr;
        if (id == 0) {
            player = DealerInit(0);
        } else {
            // Every other player is made after the Dealer, as in a new game.
            if (!io.Check(GetPlayer(0) != nullptr)) return false;
            // Only id 1 is made as the human here. The zeros are starting values for fields such
            // as the race profile, which the piece then fills in.
            player = PlayerInit(static_cast<int32_t>(id), 0, 0, id == 1, 0);
        }
        if (!LoadPlayerPiece(io, *player)) return false;
    }
    // A destroyed last player leaves its slot: the others still hold one withdrawal list for it.
    RaisePlayerIdLimit(static_cast<int32_t>(slots));
    // Follows the slots just as in SavePlayers; the graph positions are checked once they are in.
    TableFields(io);
    // The graph ring: a start within its 101 samples, at most 101 of them.
    if (!io.Check(GraphFirstSample < GraphSamples && GraphSampleCount <= GraphSamples)) return false;
    return !io.Failed();
}
