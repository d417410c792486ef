// Block 7 and the unit bodies of new games: genesis games of 2, 5 and 8 civilizations save, load
// and save again to the same bytes with the players back field by field; the load rules (free
// slots, the Dealer's empty piece, the human's automation bits, the age cap, the artifact list)
// and the hostile pieces the reader refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../support/galaxy_fixture.h"
#include "../technology/technology_fixture.h"
#include "engine/field_io.h"
#include "command/destination.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "galaxy/cities.h"
#include "galaxy/freighter.h"
#include "galaxy/name_lists.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/dealer.h"
#include "players/pirate_raids.h"
#include "players/player_blocks.h"
#include "players/player_save.h"
#include "players/player_services.h"
#include "galaxy/object_refs.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/speaker_styles.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "technology/artifacts.h"

namespace {

// Star indices run from 0 to 23, so the damage cases below use `Stars`, `Stars + 1` or `Stars + 3`
// as values just past the galaxy.
constexpr int32_t Stars = 24;

// A test builds a game with `NewGame`, numbers the objects with `NumberObjects`, takes the bytes
// with `Block7` and reads them back with `LoadBlock7`. Loading replaces the players but leaves the
// galaxy and the object list alone, so a loaded player's worlds, ships and targets can be compared
// by pointer with those seen before the save.
class PlayerSave : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        UpdateNewGameLabels();
        const uint8_t allowed[SpeakerStyleCount] = {1, 1, 1, 1, 1};
        // The catalogue's own `SetUp` has to run first. After it the globals a new game draws on
        // are filled: all five speaker styles are allowed, and each ship name list gets two names,
        // such as "N0x" and "N0y" for list 0.
        SetAllowedSpeakerStyles(allowed);
        for (int32_t list = 0; list < ShipNameListSlots; ++list)
            ShipNameLists[list] = {"N" + std::to_string(list) + "x", "N" + std::to_string(list) + "y"};
    }
    void TearDown() override {
        EndGame();
        // These globals outlive the test, so the name lists are emptied and `SavedPlayerCount`
        // goes back to `MaxSavedPlayers` for the next one.
        for (auto& list : ShipNameLists) list.clear();
        SavedPlayerCount = MaxSavedPlayers;
    }

    // A grid galaxy with two planets a system and the players of a new game on it.
    void NewGame(int32_t civilizations, uint32_t seed) {
        std::vector<std::string> names;
        for (int32_t s = 0; s < Stars; ++s) names.push_back(s == 13 ? "Sol" : "Star" + std::to_string(s));
        testgalaxy::BuildGalaxy(Stars, names);
        for (int32_t s = 0; s < Stars; ++s)
            for (int32_t k = 0; k < 2; ++k) {
                // Planet 0 stands at x 2000 and planet 1 at x 5000, both at y 1000. The names are
                // unique across the galaxy, such as "P7-1" for the second planet of star 7.
                auto* const planet = new testgalaxy::TestUnit('p', 0, s, 2000 + 3000 * k, 1000, "Planet");
                planet->stationary = 1;
                planet->SetName(("P" + std::to_string(s) + "-" + std::to_string(k)).c_str());
                StarSystemAddObject(GetStarSystem(s), planet);
            }
        // Slot 0 belongs to the Dealer, so two civilizations need three slots, 0 to 2. The count
        // and the seed are set before `Genesis` runs.
        PlayerCount = static_cast<uint8_t>(civilizations + 1);
        GalaxySeed = seed;
        Genesis();
        built = true;
    }
    // `built` lets this be called twice: loops end each game themselves and `TearDown` calls it
    // again. The players go before the galaxy whose objects they refer to. A test that builds its
    // galaxy by hand has to set `built` itself, or nothing is torn down.
    void EndGame() {
        if (!built) return;
        DeleteAllPlayers();
        testgalaxy::Teardown();
        built = false;
    }

    // The object numbering every reference of block 7 uses, the worlds and their parts included.
    static void NumberObjects() {
        // A saved reference is a place in this list, so the list must be complete before `Block7`
        // and stay unchanged until the load is done. Objects added to the galaxy after this call
        // need a new numbering before a save.
        BuildObjectList(1);
        for (int32_t p = 0; p < GetPlayerIdLimit(); ++p)
            for (int32_t i = 0; i < PlayerWorldCount(GetPlayer(p)); ++i) AddSpaceObject(PlayerWorldAt(GetPlayer(p), i));
    }
    // Writes the players as they stand, damaged values included; the tests rely on the writer
    // letting these through so that the reader is what refuses them.
    static std::vector<uint8_t> Block7() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        SavePlayers(io);
        return bytes;
    }
    // The old players are deleted first, so whatever is found afterwards came from the bytes, and
    // each call also clears away what an earlier refused load left. Bytes left unread count as a
    // failure, just like a refusal by the reader.
    static bool LoadBlock7(const std::vector<uint8_t>& bytes) {
        DeleteAllPlayers();
        FieldReader io(bytes);
        return LoadPlayers(io) && io.Remaining() == 0;
    }

    bool built = false;
};

// Reads four bytes with the lowest first: {4, 0, 0, 0} gives 4. The top byte is cast before its
// shift because a value of 0x80 or more would not fit a signed int after shifting by 24. The
// caller must make sure that `at + 3` lies inside the vector.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST_F(PlayerSave, NewGamesComeBackByteForByteAndFieldByField) {
    for (int32_t civilizations : {2, 5, 8}) {
        NewGame(civilizations, static_cast<uint32_t>(civilizations * 313));
        NumberObjects();
        // The change count, the graph history and the built and lost table are globals, not player
        // fields. Each gets a value that can be recognised, is set to 0 after the save, and must
        // be put back by the load.
        GalaxyChangeCount = 0x01020304;
        GraphHistory[6][7][100] = -5;
        BuiltLostTable[2][6][1] = 9;
        // An explorer's word that routes are to be planned again outlives the save.
        GetPlayer(2)->routePending = 1;
        const std::vector<uint8_t> first = Block7();

        // Copies of the values are kept because `LoadBlock7` deletes the `Player` records. The two
        // object pointers may be kept as they are, since the objects belong to the galaxy and
        // survive the load.
        struct Seen {
            int32_t cash, advantage, race, style;
            uint32_t nextYear, states;
            int32_t trust, worlds, ships;
            SpaceObject *focus, *home;
            uint16_t personality;
            int16_t routePending;
        };
        std::vector<Seen> before;
        for (int32_t p = 1; p <= civilizations; ++p) {
            const Player* const player = GetPlayer(p);
            uint32_t states = 0;
            // Folds all technology states into one number that depends on their order: states 1, 2
            // give 1 * 31 + 2 = 33, while 2, 1 give 2 * 31 + 1 = 63. Unsigned arithmetic simply
            // wraps on long lists.
            for (uint8_t s : player->research->techStates) states = states * 31 + s;
            before.push_back({player->cash, player->advantage, player->raceProfile, player->speakerStyle,
                              player->nextYearDate, states, player->relations->trust.at(1), PlayerWorldCount(player),
                              PlayerStarshipCount(player), player->focusUnit, PlayerWorldAt(player, 0),
                              player->relations->personality, player->routePending});
        }
        // Without these resets the checks below would pass even if the load never touched the
        // values.
        GalaxyChangeCount = 0;
        GraphHistory[6][7][100] = 0;
        BuiltLostTable[2][6][1] = 0;
        GetPlayer(2)->routePending = 0;

        ASSERT_TRUE(LoadBlock7(first)) << civilizations;
        // The second save uses the numbering made before the first one. Equal bytes therefore also
        // show that each reference came back to the same place in the object list.
        EXPECT_EQ(Block7(), first) << civilizations;
        EXPECT_EQ(GetPlayerIdLimit(), civilizations + 1);
        EXPECT_EQ(GalaxyChangeCount, 0x01020304u);
        EXPECT_EQ(GraphHistory[6][7][100], -5);
        EXPECT_EQ(BuiltLostTable[2][6][1], 9);
        // The Dealer has neither research nor relations, and the load must leave both null instead
        // of making empty ones.
        EXPECT_EQ(GetPlayer(0)->research, nullptr);
        EXPECT_EQ(GetPlayer(0)->relations, nullptr);
        for (int32_t p = 1; p <= civilizations; ++p) {
            const Player* const player = GetPlayer(p);
            // `before` starts with player 1, as the Dealer is not recorded, so player p is found
            // at p - 1.
            const Seen& seen = before[static_cast<size_t>(p - 1)];
            uint32_t states = 0;
            for (uint8_t s : player->research->techStates) states = states * 31 + s;
            EXPECT_EQ(player->cash, seen.cash);
            EXPECT_EQ(player->advantage, seen.advantage);
            EXPECT_EQ(player->raceProfile, seen.race);
            EXPECT_EQ(player->speakerStyle, seen.style);
            EXPECT_EQ(player->nextYearDate, seen.nextYear);
            EXPECT_EQ(states, seen.states);
            EXPECT_EQ(player->relations->trust.at(1), seen.trust);
            // The loading record drew a personality of its own: the saved one replaces it.
            EXPECT_EQ(player->relations->personality, seen.personality);
            EXPECT_EQ(PlayerWorldCount(player), seen.worlds);
            EXPECT_EQ(PlayerStarshipCount(player), seen.ships);
            EXPECT_EQ(player->focusUnit, seen.focus);
            EXPECT_EQ(PlayerWorldAt(player, 0), seen.home);
            EXPECT_EQ(player->human, p == 1 ? 1 : 0);
            EXPECT_EQ(player->routePending, seen.routePending);
        }
        // Ended inside the loop so that the next, larger game starts without the players and
        // galaxy of this one.
        EndGame();
    }
}

TEST_F(PlayerSave, LoadRulesForSlotsDealerHumanAgeAndArtifacts) {
    testgalaxy::BuildGalaxy(4);
    // The galaxy was not made by `NewGame`, so the flag is set here for `TearDown` to free it.
    built = true;
    // Player 2 left the game: its slot is free.
    PlayerCount = 4;
    // The arguments of `PlayerInit` begin with the slot, race profile, speaker style and human
    // flag, as the checks after the load show for player 3: race 1, style 2. No call is made for
    // slot 2.
    DealerInit(0);
    Player* const human = PlayerInit(1, 0, 0, 1, 0);
    Player* const rival = PlayerInit(3, 1, 2, 0, 0);
    // Two values that must not come back as saved: the human's bits are replaced by
    // `DefaultAutomations`, set to 0x21 below, and an age of 4 is loaded as 3.
    human->automationBits = 0x5555;
    human->age = 4;
    // An empty list is not the same as no list. The rival's must come back present and empty,
    // while the human's, never made, must come back null.
    rival->artifacts = std::make_unique<std::vector<uint8_t>>();
    PtrListAppendPtr(&rival->reservedLists[1], GetStarObject(2));
    auto* const attacker = new testgalaxy::TestUnit('s', 3, 1, 0, 0);
    attacker->kindFlags = KindStarship;
    StarSystemAddObject(GetStarSystem(1), attacker);
    // The entry is put into the table by hand, so it must keep the reader's rules itself: key 3
    // lies in bucket 3, and the entry holds at least one unit.
    MissionTargetEntry& target =
        *rival->missionTargets->buckets[3].emplace_back(std::make_unique<MissionTargetEntry>());
    target.key = 3;
    target.kind = 7;
    target.assaultDate = 1234;
    PtrListAppendPtr(&target.units, attacker);
    DefaultAutomations = 0x21;
    NumberObjects();
    const std::vector<uint8_t> bytes = Block7();

    // Slot count, the Dealer's flag, then its piece: no research, relations or mission targets.
    EXPECT_EQ(U32At(bytes, 0), 4u);
    // Offset 4 is the flag of slot 0 and the Dealer's piece starts at 8: research flag at 8,
    // relations flag at 12, two list counts at 16 and 20, mission-target flag at 24.
    EXPECT_EQ(U32At(bytes, 4), 1u);
    EXPECT_EQ(U32At(bytes, 8), 0u);
    EXPECT_EQ(U32At(bytes, 12), 0u);
    EXPECT_EQ(U32At(bytes, 24), 0u);

    ASSERT_TRUE(LoadBlock7(bytes));
    EXPECT_EQ(GetPlayer(2), nullptr);
    // A free slot in the middle does not shorten the range: ids still run to 3 although
    // `GetPlayer(2)` is null.
    EXPECT_EQ(GetPlayerIdLimit(), 4);
    EXPECT_EQ(GetPlayer(1)->human, 1);
    EXPECT_EQ(GetPlayer(1)->automationBits, 0x21u);
    EXPECT_EQ(GetPlayer(1)->age, 3);
    EXPECT_EQ(GetPlayer(1)->artifacts, nullptr);
    ASSERT_NE(GetPlayer(3)->artifacts, nullptr);
    EXPECT_TRUE(GetPlayer(3)->artifacts->empty());
    EXPECT_EQ(GetPlayer(3)->speakerStyle, 2);
    EXPECT_EQ(GetPlayer(3)->raceProfile, 1);
    ASSERT_EQ(PtrListCount(&GetPlayer(3)->reservedLists[1]), 1);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&GetPlayer(3)->reservedLists[1], 0), GetStarObject(2));
    const auto& bucket = GetPlayer(3)->missionTargets->buckets[3];
    ASSERT_EQ(bucket.size(), 1u);
    EXPECT_EQ(bucket[0]->key, 3);
    EXPECT_EQ(bucket[0]->kind, 7);
    EXPECT_EQ(bucket[0]->assaultDate, 1234u);
    ASSERT_EQ(PtrListCount(&bucket[0]->units), 1);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&bucket[0]->units, 0), attacker);
    // The default is a global, so the value this test gave it is taken back.
    DefaultAutomations = StartingAutomations;
}

// Each damaged block 7 is refused, never half-read into a crash.
// The artifact list comes back in order; a serial that names no kind refuses the block.
TEST_F(PlayerSave, ArtifactSerialsMustNameKinds) {
    NewGame(2, 5);
    // Gives player 1 the serials and returns the block. The player is fetched anew at each call,
    // because the load between two calls replaces the record.
    const auto save = [this](std::vector<uint8_t> serials) {
        GetPlayer(1)->artifacts = std::make_unique<std::vector<uint8_t>>(std::move(serials));
        NumberObjects();
        return Block7();
    };
    // One of each kind, 0 to count - 1, so that the comparison after the load covers the whole
    // catalogue as well as the order.
    const std::vector<uint8_t> every = [] {
        std::vector<uint8_t> all;
        for (int32_t i = 0; i < GetArtifactCount(); ++i) all.push_back(static_cast<uint8_t>(i));
        return all;
    }();
    ASSERT_TRUE(LoadBlock7(save(every)));
    ASSERT_NE(GetPlayer(1)->artifacts, nullptr);
    EXPECT_EQ(*GetPlayer(1)->artifacts, every);
    // The count itself is the first serial that names no kind. The valid 0 in front of it shows
    // that one bad entry is enough to refuse the block.
    EXPECT_FALSE(LoadBlock7(save({0, static_cast<uint8_t>(GetArtifactCount())})));
}

TEST_F(PlayerSave, HostilePiecesAreRefused) {
    NewGame(2, 5);
    NumberObjects();
    const std::vector<uint8_t> good = Block7();
    // The slot count and the flag of slot 0 take four bytes each, so the Dealer's piece starts at
    // 8.
    const size_t dealerPiece = 8;
    // The human's piece starts after the Dealer's: find it by saving the Dealer alone.
    std::vector<uint8_t> dealerBytes;
    {
        FieldWriter io(&dealerBytes);
        SavePlayerPiece(io, *GetPlayer(0));
    }
    // The flag of slot 1 follows directly on the Dealer's last byte.
    const size_t humanFlag = dealerPiece + dealerBytes.size();
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The offsets are those of the Dealer's piece: slot count at 0, slot flag at 4, research flag
    // at 8, attack-note count at 16, mission-target flag at 24. The note count was 0, so setting
    // its bytes 16 and 19 makes 0x7F0000FF, a huge but still positive number that the reader has
    // to check against the bytes that remain.
    const std::vector<Case> cases = {
        {"eleven slots", [](std::vector<uint8_t>& b) { b[0] = 11; }},
        {"a slot flag of 2", [](std::vector<uint8_t>& b) { b[4] = 2; }},
        {"no Dealer before player 1", [](std::vector<uint8_t>& b) { b[4] = 0; }},
        {"a research piece for the Dealer", [](std::vector<uint8_t>& b) { b[8] = 1; }},
        {"a mission-target table", [](std::vector<uint8_t>& b) { b[24] = 1; }},
        {"an attack-note count past the end", [](std::vector<uint8_t>& b) { b[16] = 0xFF, b[19] = 0x7F; }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }},
        {"the human piece cut in its research", [humanFlag](std::vector<uint8_t>& b) { b.resize(humanFlag + 40); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so damages do not add up and a refusal belongs to
        // one case alone.
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        EXPECT_FALSE(LoadBlock7(bad)) << c.what;
    }
    // Ids and withdrawal lists: the piece of the Dealer carries its id at a fixed place in its
    // first run; a wrong one and a withdrawal count above the player slots are refused.
    std::vector<uint8_t> piece;
    {
        FieldWriter io(&piece);
        // The Dealer saved here is the one the last refused load left in slot 0. The final case
        // must therefore be one that fails after the Dealer's piece, as the cut in the human's
        // research does.
        SavePlayerPiece(io, *GetPlayer(0));
    }
    // Dealer: flags, 2 empty lists, mission flag, presence list, then the 104-byte run.
    const size_t firstRun = 4 + 4 + 4 + 4 + 4 + 4;
    // Confirms the computed place before it is damaged: the Dealer's id is 0. If the layout of the
    // run changes, this is meant to fail first, not the refusal below for some other reason.
    ASSERT_EQ(piece[firstRun + 84], 0);
    std::vector<uint8_t> bad = good;
    bad[dealerPiece + firstRun + 84] = 5;
    EXPECT_FALSE(LoadBlock7(bad)) << "an id that is not the slot's";
    bad = good;
    // Counted back from the end of the Dealer's piece: 8 closing bytes, a 4-byte count for each
    // slot's empty list, and the number of lists itself. With three slots that is 8 + 12 + 4 = 24
    // bytes before the end.
    const size_t withdrawals = dealerPiece + dealerBytes.size() - 8 - 4 * PlayerCount - 4;
    ASSERT_EQ(U32At(bad, withdrawals), static_cast<uint32_t>(PlayerCount));
    bad[withdrawals] = static_cast<uint8_t>(PlayerCount + 1);
    EXPECT_FALSE(LoadBlock7(bad)) << "more withdrawal lists than players";
    // The undamaged block still loads after all the refusals, so a refused load leaves nothing
    // behind that spoils the next one.
    EXPECT_TRUE(LoadBlock7(good));
}

// A Rescue target is keyed by its object's serial, which a load gives anew: the file holds the
// object's reference and the loaded entry the loaded object's serial. Damaged entries are refused.
// A found entry stays where it is while other entries of its bucket come and go: the missions
// hold one while units change missions.
TEST(MissionTargetPiece, AHeldEntryOutlivesAddsAndRemovesInItsBucket) {
    // Large enough for star 65, the third star of the shared bucket.
    testgalaxy::BuildGalaxy(80);
    auto* const unit = new testgalaxy::TestUnit('s', 1, 0, 0, 0);
    unit->kindFlags = KindStarship;
    StarSystemAddObject(GetStarSystem(0), unit);
    MissionTargetTable table;
    // Stars 1, 33 and 65 share a bucket.
    const auto place = [](int32_t star) {
        Destination d;
        d.star = star;
        return d;
    };
    // The table has 32 buckets, so 33 = 32 + 1 falls together with 1. Without a shared bucket the
    // test would prove nothing.
    ASSERT_EQ(MissionTargetBucket(MissionExplore, 1), MissionTargetBucket(MissionExplore, 33));
    const Destination first = place(1);
    AddMissionTarget(&table, MissionExplore, &first, unit, 1);
    MissionTargetEntry* const held = FindMissionTargetEntry(&table, MissionExplore, 1);
    ASSERT_NE(held, nullptr);
    // The two adds make the bucket grow while `held` points into it. A bucket keeps its entries
    // through `unique_ptr`, so growth moves the pointers and not the entries.
    for (const int32_t star : {33, 65}) {
        const Destination d = place(star);
        AddMissionTarget(&table, MissionExplore, &d, unit, 1);
    }
    const Destination gone = place(33);
    // The unit is the only one on this target, so removing it drops the whole entry, and the
    // bucket closes the gap without touching the held one.
    RemoveMissionTarget(&table, MissionExplore, 33, unit);
    EXPECT_EQ(FindMissionTargetEntry(&table, MissionExplore, gone.star), nullptr);
    EXPECT_EQ(FindMissionTargetEntry(&table, MissionExplore, 1), held);
    // Read through the old pointer on purpose: equal addresses alone would not show that the entry
    // still holds its contents.
    EXPECT_EQ(held->key, 1);
    EXPECT_EQ(MissionTargetUnit(held, 0), unit);
    ClearMissionTargets(&table);
    testgalaxy::Teardown();
}

TEST(MissionTargetPiece, ObjectKeysTravelAsReferencesAndHostileEntriesAreRefused) {
    testgalaxy::BuildGalaxy(4);
    testgalaxy::TestUnit* units[2];
    for (int32_t i = 0; i < 2; ++i) {
        units[i] = new testgalaxy::TestUnit('s', 1, 2, 100 * i, 0);
        units[i]->kindFlags = KindStarship;
        StarSystemAddObject(GetStarSystem(2), units[i]);
    }
    // Both units must be in the galaxy before this call, as the saved keys and units are places in
    // this list.
    BuildObjectList(1);
    const auto save = [](MissionTargetTable& table) {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        SaveMissionTargets(io, table);
        return bytes;
    };
    const auto loads = [](const std::vector<uint8_t>& bytes, MissionTargetTable* into) {
        FieldReader io(bytes);
        return LoadMissionTargets(io, *into);
    };
    {
        MissionTargetTable table;
        Destination stranded;
        stranded.object = units[1];
        // For mission kind 2 the key is the serial of the destination object, which the call also
        // returns. `units[1]` is the target and `units[0]` the unit sent to it.
        ASSERT_EQ(AddMissionTarget(&table, 2, &stranded, units[0], 1), static_cast<int32_t>(units[1]->serial));
        const std::vector<uint8_t> bytes = save(table);
        uint32_t savedKey = 0;
        // The buckets follow one another, each starting with a 4-byte count. Those before this one
        // are empty, so the count of bucket n is at 4n and its first key at 4n + 4. The bucket
        // comes from the serial without its two lowest bits: serial 13 gives 13 >> 2 = 3, so its
        // key is at 16.
        std::memcpy(&savedKey, bytes.data() + 4 * (units[1]->serial >> 2 & 31) + 4, 4);
        // The file must hold the place in the object list, one less than `PtrListIndexOf` gives,
        // and not the serial.
        EXPECT_EQ(savedKey, static_cast<uint32_t>(PtrListIndexOf(&SpaceObjectList, reinterpret_cast<uintptr_t>(units[1])) - 1));
        MissionTargetTable loaded;
        ASSERT_TRUE(loads(bytes, &loaded));
        const MissionTargetEntry* const entry = FindMissionTargetEntry(&loaded, 2, static_cast<int32_t>(units[1]->serial));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(MissionTargetUnit(entry, 0), units[0]);
    }
    // A Patrol entry of star 3: bucket 3's count at 12, then key, kind, padding, date, one unit.
    MissionTargetTable table;
    Destination star;
    star.star = 3;
    ASSERT_EQ(AddMissionTarget(&table, 5, &star, units[0], 1), 3);
    const std::vector<uint8_t> bytes = save(table);
    // 32 bucket counts of 4 bytes and one entry of 20 make 148 bytes. The entry starts at 16 with
    // its key, followed by the kind at 20, the date at 24, the unit count at 28 and the unit's
    // reference at 32.
    ASSERT_EQ(bytes.size(), 4u * 32 + 20);
    ASSERT_EQ(bytes[12], 1);
    ASSERT_EQ(bytes[16], 3);
    {
        MissionTargetTable loaded;
        EXPECT_TRUE(loads(bytes, &loaded));
    }
    // Each case changes one byte of the good entry. Setting byte 19, the top byte of the key,
    // turns 3 into 0xFF000003, which is negative when read as a signed number. The galaxy has four
    // stars, so star 40 lies outside it.
    const struct {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"a kind of 9", 20, 9},           {"a kind of 1", 20, 1},        {"a star off the table", 16, 40},
        {"a key of -1", 19, 0xFF},        {"a unit that is a star", 32, 1}, {"no units", 28, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = bytes;
        bad[c.at] = c.value;
        MissionTargetTable loaded;
        EXPECT_FALSE(loads(bad, &loaded)) << c.what;
    }
    // The 20 bytes of the good entry are used again unchanged, so that only their place or their
    // number is wrong.
    const std::vector<uint8_t> entry(bytes.begin() + 16, bytes.begin() + 36);
    std::vector<uint8_t> misplaced(bytes.begin(), bytes.begin() + 12);
    // Bucket 3 now counts 0 and bucket 4 counts 1, so the entry with key 3 is read from bucket 4.
    // The `resize` then adds zero counts for buckets 5 to 31 and brings the length back to 148.
    misplaced.insert(misplaced.end(), {0, 0, 0, 0, 1, 0, 0, 0});
    misplaced.insert(misplaced.end(), entry.begin(), entry.end());
    misplaced.resize(4 * 32 + 20, 0);
    std::vector<uint8_t> doubled(bytes.begin(), bytes.begin() + 12);
    // Bucket 3 counts two entries, both with the same key and kind. The length is right for that,
    // 128 + 40 bytes, so the repetition is the only thing wrong.
    doubled.insert(doubled.end(), {2, 0, 0, 0});
    doubled.insert(doubled.end(), entry.begin(), entry.end());
    doubled.insert(doubled.end(), entry.begin(), entry.end());
    doubled.resize(4 * 32 + 40, 0);
    for (const auto* bad : {&misplaced, &doubled}) {
        MissionTargetTable loaded;
        EXPECT_FALSE(loads(*bad, &loaded)) << (bad == &doubled ? "doubled" : "misplaced");
    }
    testgalaxy::Teardown();
}

// Block 8: the raid sites in star order with their units, and the counters as stored.
TEST(PirateRaidsBlock, SitesComeBackAndDamagedOnesAreRefused) {
    testgalaxy::BuildGalaxy(4);
    // A real `Freighter`, because the reader refuses a site whose freighter reference names
    // another type of object.
    auto* const freighter = new Freighter();
    freighter->starIndex = 2;
    freighter->lifeState = LifeNormal;
    StarSystemAddObject(GetStarSystem(2), freighter);
    auto* const world = new testgalaxy::TestUnit('w', 1, 3, 100, 100, "World");
    auto* const pirate = new testgalaxy::TestUnit('s', 0, 0, 200, 100, "Ship");
    auto* const warship = new testgalaxy::TestUnit('s', 1, 0, 300, 100, "Ship");
    auto* const loose = new testgalaxy::TestUnit('s', 0, 0, 400, 100, "Ship");
    // The kinds matter for the cases below: `pirate` is a pirate ship without a civilization,
    // `warship` is a starship owned by player 1, and `loose` gets no kind and so does not count as
    // a starship.
    pirate->kindFlags = KindPirateShip;
    warship->kindFlags = KindStarship;
    for (SpaceObject* unit : std::initializer_list<SpaceObject*>{world, pirate, warship, loose})
        StarSystemAddObject(GetStarSystem(unit->GetStarIndex()), unit);
    BuildObjectList(1);
    ClearPirateRaids();
    // Star 3 is added before star 0 although the file lists sites in star order, so after the load
    // star 0 must be site 0. Both sites name the same world, and the third argument marks star 3
    // as the one home site.
    PirateRaidAdd(3, world, 1, nullptr);
    PirateRaidAdd(0, world, 0, pirate);
    PirateRaid* const site = GetPirateRaid(3);
    site->monthsWithoutFreighter = 25;
    site->raidAge = 301;
    site->collectionYear = 7;
    site->freighter = freighter;
    // Must equal the number of sites that hold a freighter, here one; the reader compares the two.
    PirateFreighterCount = 1;
    std::vector<uint8_t> bytes;
    {
        FieldWriter io(&bytes);
        SavePirateRaids(io);
    }
    // The 4-byte number of sites, two records of 32 bytes, the number of sites once more, then the
    // freighter count and the home site count of 2 bytes each: 76 bytes.
    ASSERT_EQ(bytes.size(), 4u + 2 * 32 + 4 + 2 + 2);
    ClearPirateRaids();
    {
        FieldReader io(bytes);
        ASSERT_TRUE(LoadPirateRaids(io));
    }
    ASSERT_EQ(PirateRaidCount(), 2);
    EXPECT_EQ(PirateRaidAt(1)->raidAge, 301u);
    EXPECT_EQ(PirateRaidAt(1)->star, 3);
    EXPECT_EQ(PirateRaidAt(1)->freighter, freighter);
    EXPECT_EQ(PirateRaidAt(0)->freighter, nullptr);
    EXPECT_EQ(PirateRaidAt(0)->pirate.Get(), pirate);
    EXPECT_EQ(PirateRaidAt(0)->world, world);
    EXPECT_EQ(PirateFreighterCount, 1);
    EXPECT_EQ(PirateHomeSiteCount(), 1);

    // The cases replace the lowest byte of a reference, so this works while the object list has
    // fewer than 256 places.
    auto ref = [](const SpaceObject* o) { return static_cast<uint8_t>(ObjectRefIndex(o)); };
    // Site 0 (star 0) comes first: its pirate at 4 + 24, its world at 4 + 28; site 1 at 4 + 32.
    const struct {
        // Inside a record the star is at 16, the home flag at 18, the freighter at 20, the pirate
        // at 24 and the world at 28. Site 1 starts at 4 + 32 = 36, so its freighter is at 56.
        // Changing the star of site 0 to 3 makes it collide with site 1.
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"a star past the table", 4 + 16, 200},
        {"a home flag of 2", 4 + 18, 2},
        {"two sites on one star", 4 + 16, 3},
        {"a pirate that is a sun", 4 + 24, 2},
        {"a pirate of a civilization", 4 + 24, ref(warship)},
        {"a pirate that is no starship", 4 + 24, ref(loose)},
        {"a site without a world", 4 + 28, 0},
        {"a freighter that is not a Freighter", 4 + 32 + 20, 2},
        {"a freighter count unlike the sites", 4 + 64 + 4, 2},
        {"no freighter counted for a freighted site", 4 + 64 + 4, 0},
        {"a site count other than the list", 4 + 64, 3},
        {"home sites other than the flags", 4 + 64 + 6, 0},
        {"more sites than bytes", 0, 9},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = bytes;
        bad[c.at] = c.value;
        FieldReader io(bad);
        EXPECT_FALSE(LoadPirateRaids(io)) << c.what;
    }
    EXPECT_EQ(PirateRaidCount(), 2);  // a refused block leaves the list
    EXPECT_EQ(PirateRaidAt(0)->pirate.Get(), pirate);
    ClearPirateRaids();
    testgalaxy::Teardown();
    DestroyFreighterPool();
}

}  // namespace

namespace {

// Presence, upkeep, contact-block and graph-ring values that no game writes are refused whole.
TEST_F(PlayerSave, InconsistentUpkeepPresenceAndGraphValuesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(Player&)> damage;
    };
    // These cases damage the player before the save instead of the bytes after it, so they need no
    // offsets. Several break a pair of lists that must stay equally long, such as presence stars
    // and their counts. The two graph cases change globals and ignore the player.
    const std::vector<Case> cases = {
        {"a presence count too many", [](Player& p) { p.presenceCounts.push_back(1); }},
        {"a presence count of 0", [](Player& p) { p.presenceCounts[0] = 0; }},
        {"a presence star past the galaxy", [](Player& p) { PtrListSetAtGrow(&p.presenceStars, 0, Stars + 3); }},
        {"an upkeep kind without its unit", [](Player& p) { p.upkeepProblemKinds.push_back(0); }},
        {"an upkeep kind of 5",
         [](Player& p) {
             PtrListAppendPtr(&p.upkeepProblemUnits, PlayerWorldAt(&p, 0));
             p.upkeepProblemKinds.push_back(5);
         }},
        {"a blocked contact without its date", [](Player& p) { p.blockedContacts.push_back(7); }},
        {"a graph ring starting past 100", [](Player&) { GraphFirstSample = 101; }},
        {"a graph ring of 102 samples", [](Player&) { GraphSampleCount = 102; }},
        {"an ability past the ability list", [](Player& p) { p.abilities = {1, 200}; }},
        {"an ability held twice", [](Player& p) { p.abilities = {3, 3}; }},
    };
    for (const Case& c : cases) {
        NewGame(2, 9);
        NumberObjects();
        Player* const human = GetPlayer(1);
        // Makes sure there is a presence entry, since some of the damages write to index 0.
        PlayerPresenceAdd(human, 2);
        c.damage(*human);
        const std::vector<uint8_t> bad = Block7();
        EXPECT_FALSE(LoadBlock7(bad)) << c.what;
        ClearPlayerTables();
        EndGame();
    }
    // A presence of 200 units in one system is a count like any other.
    NewGame(2, 9);
    NumberObjects();
    PlayerPresenceAdd(GetPlayer(1), 2);
    // 200 is above 127, so a count read back as a signed byte would come out negative here.
    GetPlayer(1)->presenceCounts[0] = 200;
    // The first and the last ability of the list are abilities like any other.
    uint8_t lastAbility = 0;
    while (GetSpecialAbility(lastAbility + 1)) ++lastAbility;
    // Both ends of the ability list, in rising order as the reader demands. `lastAbility` is the
    // last index before `GetSpecialAbility` returns null.
    GetPlayer(1)->abilities = {0, lastAbility};
    const std::vector<uint8_t> many = Block7();
    ASSERT_TRUE(LoadBlock7(many));
    EXPECT_EQ(GetPlayer(1)->presenceCounts[0], 200);
    EXPECT_EQ(GetPlayer(1)->abilities, (std::vector<uint8_t>{0, lastAbility}));
}

// Attack notes, raid memory, abilities, war target, spies and trade selections that no game
// writes are refused whole; a sound note of two entries comes back.
TEST_F(PlayerSave, DamagedNotesTargetsAbilitiesAndSpiesAreRefused) {
    // An entry packs the attacker's id into the low 16 bits and the mission kind above them:
    // player 2 with kind 6 is 0x00060002. The entry below differs in its kind alone.
    const uint32_t raid = 2u | (6u << 16);
    const uint32_t attack = 2u | (7u << 16);
    // Stars and notes are parallel lists, so both are extended together. The case that wants them
    // to disagree adds to `attackNotes` directly.
    const auto note = [](Player& p, uint8_t star, std::vector<uint32_t> entries) {
        p.attackNoteSystems.push_back(star);
        p.attackNotes.push_back(std::move(entries));
    };
    struct Case {
        const char* what;
        std::function<void(Player&)> damage;
    };
    // The game has players 0 to 2, which makes 3 the first attacker id outside it. Most values lie
    // just past an accepted limit; the sound player after the loop uses 8 for the raid hold, 127
    // for the spies and `Stars` for a raid target and the war target, and must load.
    const std::vector<Case> cases = {
        {"a note without its star", [raid](Player& p) { p.attackNotes.push_back({raid}); }},
        {"a noted star past the galaxy", [&note, raid](Player& p) { note(p, Stars, {raid}); }},
        {"a star noted twice", [&note, raid, attack](Player& p) { note(p, 3, {raid}); note(p, 3, {attack}); }},
        {"an empty note", [&note](Player& p) { note(p, 3, {}); }},
        {"a mission kind of 5", [&note](Player& p) { note(p, 3, {2u | (5u << 16)}); }},
        {"a mission kind of 9", [&note](Player& p) { note(p, 3, {2u | (9u << 16)}); }},
        {"the Dealer as attacker", [&note](Player& p) { note(p, 3, {6u << 16}); }},
        {"an attacker past the players", [&note](Player& p) { note(p, 3, {3u | (6u << 16)}); }},
        {"an entry twice", [&note, raid](Player& p) { note(p, 3, {raid, raid}); }},
        {"a raid target past the galaxy", [](Player& p) { p.recentRaidTargets[2] = Stars + 1; }},
        {"a raid hold of 9", [](Player& p) { p.recentRaidHold = 9; }},
        {"abilities out of order", [](Player& p) { p.abilities = {4, 2}; }},
        {"a war target past the galaxy", [](Player& p) { p.warTargetSystem = Stars + 1; }},
        {"a war mission that is not Attack or Capture", [](Player& p) { p.warMissionKind = 6; }},
        {"128 spies", [](Player& p) { p.relations->spies[2] = 128; }},
        {"an offered system past the galaxy", [](Player& p) { p.relations->offeredSystem[2] = Stars + 1; }},
        {"a wanted system past the galaxy", [](Player& p) { p.relations->wantedSystem[2] = Stars + 1; }},
    };
    for (const Case& c : cases) {
        NewGame(2, 9);
        NumberObjects();
        c.damage(*GetPlayer(1));
        const std::vector<uint8_t> bad = Block7();
        EXPECT_FALSE(LoadBlock7(bad)) << c.what;
        ClearPlayerTables();
        EndGame();
    }
    NewGame(2, 9);
    NumberObjects();
    Player* const human = GetPlayer(1);
    // One attacker may appear twice in a note as long as the mission kinds differ; only an
    // identical entry is refused.
    note(*human, 3, {raid, attack});
    // `Stars` itself is accepted in this field and in the war target, while a noted star of the
    // same value is refused.
    human->recentRaidTargets[0] = Stars;
    human->recentRaidHold = 8;
    human->abilities = {2, 5};
    human->warTargetSystem = Stars;
    human->relations->spies[2] = 127;
    const std::vector<uint8_t> good = Block7();
    ASSERT_TRUE(LoadBlock7(good));
    ASSERT_EQ(GetPlayer(1)->attackNotes.size(), 1u);
    EXPECT_EQ(GetPlayer(1)->attackNotes[0], (std::vector<uint32_t>{raid, attack}));
    EXPECT_EQ(SpiesOn(GetPlayer(1)->relations.get(), 2), 127);
}

}  // namespace

// The research flags (decision bytes 0 and 1) and the month mark travel in the first and second
// runs; values the game never writes are refused, today's zeros still load.
TEST_F(PlayerSave, ResearchFlagsAndTheMonthMarkComeBackAndStrangeOnesAreRefused) {
    NewGame(2, 5);
    NumberObjects();
    Player* const human = GetPlayer(1);
    ASSERT_NE(human, nullptr);
    human->decisionBytes[DecisionResearchBehind] = 1;
    human->decisionBytes[DecisionResearchAhead] = 1;
    // The mark is set to the highest value the reader takes, the coming month boundary.
    human->updateMark = GetMonthBoundary();
    const std::vector<uint8_t> good = Block7();
    ASSERT_TRUE(LoadBlock7(good));
    const Player* const loaded = GetPlayer(1);
    EXPECT_EQ(loaded->decisionBytes[DecisionResearchBehind], 1);
    EXPECT_EQ(loaded->decisionBytes[DecisionResearchAhead], 1);
    EXPECT_EQ(loaded->updateMark, GetMonthBoundary());
    EXPECT_EQ(Block7(), good);

    // The Dealer's piece: flags, two empty lists, mission flag, presence list, then its runs.
    const size_t firstRun = 8 + 4 + 4 + 4 + 4 + 4 + 4;
    // The first run starts at 32 in the block, the 8 bytes before the Dealer's piece and 24 inside
    // it, and is 104 bytes long, so the second starts at 136. The cases thus damage the Dealer's
    // record, not the human's.
    const size_t secondRun = firstRun + 104;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool loads;
    };
    // The limit for the month mark is inclusive: the boundary itself loads and one more is
    // refused. The research flags take 0 and 1, so 2 is the first bad value.
    const Case cases[] = {
        {"research behind 2", firstRun + 92, 2, false},
        {"research ahead 2", firstRun + 93, 2, false},
        {"a month mark past the next month", secondRun, GetMonthBoundary() + 1, false},
        {"a month mark at the next month", secondRun, GetMonthBoundary(), true},
        {"a month mark of 0", secondRun, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // The mark is a 4-byte number written lowest byte first, and all four bytes must be
        // replaced; a research flag is a single byte.
        if (c.at == secondRun)
            for (int k = 0; k < 4; ++k) bytes[c.at + k] = static_cast<uint8_t>(c.value >> (8 * k));
        else
            bytes[c.at] = static_cast<uint8_t>(c.value);
        EXPECT_EQ(LoadBlock7(bytes), c.loads) << c.what;
    }
}

// The strength that weights random events counts the research state's discoveries of the age.
TEST_F(PlayerSave, StrengthCountsTheAgesDiscoveries) {
    NewGame(2, 5);
    Player* const human = GetPlayer(1);
    ASSERT_TRUE(human && human->research);
    // The strength has other parts as well, so it is first measured with no discoveries and only
    // the difference is checked. Each discovery adds one: 15 of them give `base + 15`.
    human->research->ageDiscoveries = 0;
    const int32_t base = PlayerStrength(human);
    human->research->ageDiscoveries = 15;
    EXPECT_EQ(PlayerStrength(human), base + 15);
}
