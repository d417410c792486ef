// New games of every star count and of 2, 5 and 8 civilizations in the booted game, each player
// with its worlds and a starship: the file saved, loaded and saved again is the same file, and the
// players, their research and relations, their worlds with cities and docks, their ships and the
// date come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "command/navigation/navigator.h"
#include "command/ship_captain.h"
#include "command/world_governor.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "galaxy/cities.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/hail_state.h"
#include "players/players.h"
#include "screens/message_log.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "support/galaxy_fixture.h"
#include "support/headless.h"
#include "support/ui_pictures.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

// Proves that a started game survives saving and loading, and that files with values outside the
// game's rules are turned away. StartGame builds the galaxy and players in the game's global
// state, SaveBytes writes that state to memory and LoadBytes rebuilds it from there. Because a
// load rebuilds the objects, unit pointers have to be fetched again after it, and states are
// compared as bytes or as text summaries. The refusal tests share one cycle: make a fault, save
// it, undo it, check that the state is back, see the faulty bytes refused, and load the good ones
// again.
class NewGameSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);  // the first frames set up the new-game page and its picture
        nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
        // NebulaSprite only borrows the test's small picture. The former pointer is kept so that
        // TearDown can put it back before the fixture's own sprite is freed.
        savedNebula = NebulaSprite;
        NebulaSprite = nebula.get();
    }
    void TearDown() override {
        // The game's objects go first, while the engine is still up, and NebulaSprite is restored
        // before Shutdown, so the engine closes down with its own picture in place.
        ResetForNewGame();
        DeleteAllPlayers();
        testgalaxy::Teardown();
        NebulaSprite = savedNebula;
        Shutdown();
    }

    // Replaces whatever game is live with a new one. The star argument is a choice index, but
    // civilizations is a real count: for 8 of them the choice index is 7 and PlayerCount is 9,
    // since player 0, the pirates, takes a slot too. The galaxy has to exist before Genesis runs.
    void StartGame(int32_t starChoice, int32_t civilizations, uint32_t seed) {
        ResetForNewGame();
        DeleteAllPlayers();
        SetChoiceIndex(GetStarCountChoice(), starChoice);
        SetChoiceIndex(GetCivilizationsChoice(), civilizations - 1);
        GalaxySeed = seed;
        // The remainder keeps the shape within the known ones and ties it to the seed, so the same
        // arguments ask for the same galaxy.
        GalaxyShape = static_cast<int8_t>(seed % GalaxyShapes);
        GenerateGalaxy(nullptr);
        ASSERT_GT(GetStarTableCount(), 0);
        PlayerCount = static_cast<uint8_t>(civilizations + 1);
        Genesis();
        // A ship of every civilization's own, in a system of the galaxy: a pirate's too.
        for (int32_t p = 0; p <= civilizations; ++p)
            if (PlayerStarshipCount(GetPlayer(p)) == 0)
                StarshipInit(p ? "Hawk" : "Pirate", static_cast<int8_t>(p), p % GetStarTableCount(), 1000 * p, -500,
                             p % HullClassCount, static_cast<uint16_t>(p), 0);
        // Gives a date between 40 and 56 that depends on the seed. Seed 1002 leaves 16 over 17 and
        // so gives 56, still before the jump dates from 60 on that MarkUnitParts sets.
        CurrentDate.currentDate = 40 + seed % 17;
    }
    static std::vector<uint8_t> SaveBytes() {
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        // EXPECT rather than ASSERT, because an ASSERT can't be used in a function that returns a
        // value.
        EXPECT_FALSE(io.Failed());
        return bytes;
    }
    // Block by block, so a drift names its block: [0] the header and blocks 1..18 each.
    static std::vector<std::vector<uint8_t>> SaveByBlock() {
        // The vector starts with one empty entry, kept for the header, so that save block n lands
        // at index n. The header is filled in last, when the sizes of the others are known.
        std::vector<std::vector<uint8_t>> blocks(1);
        std::vector<uint8_t> all = SaveBytes();
        for (const SaveBlock& block : SaveBlocks) {
            blocks.emplace_back();
            FieldWriter io(&blocks.back());
            // Block 2 numbers the objects the later blocks refer to.
            block.save(io);
        }
        // The header's length is not asked for but worked out: the whole file less the blocks and
        // the generator bytes at its end. If a file had 1000 bytes, 900 of them in blocks and 20
        // for the generator, the first 80 would be entry 0. The generator bytes end up in no
        // entry, so a comparison by block leaves them out.
        size_t rest = 0;
        for (size_t i = 1; i < blocks.size(); ++i) rest += blocks[i].size();
        blocks[0].assign(all.begin(), all.end() - static_cast<std::ptrdiff_t>(rest + SaveGeneratorBytes));
        return blocks;
    }
    // Loads in two steps, header first and then the rebuild of the live game. It succeeds only if
    // the rebuild does and the reader is at the end, so a file with bytes left over counts as
    // refused. LoadingGame is cleared on both outcomes of the rebuild.
    static bool LoadBytes(const std::vector<uint8_t>& bytes) {
        FieldReader io(bytes);
        SaveHeader header;
        // A non-zero result means the header was not accepted; the live game has not been rebuilt
        // at that point.
        if (ReadSaveHeader(io, &header)) return false;
        LoadingGame = 1;
        const bool ok = RebuildFromSave(header, io) && io.Remaining() == 0;
        LoadingGame = 0;
        return ok;
    }

    uitest::Owned<RLSprite> nebula;
    RLSprite* savedNebula = nullptr;
};

// What a player holds, as plain values: its fields and the names of its ships.
std::string PlayerSummary(const Player* p) {
    std::string s = std::to_string(p->id) + ":" + std::to_string(p->cash) + "," + std::to_string(p->advantage) + "," +
                    std::to_string(p->human) + "," + std::to_string(p->age) + "," + std::to_string(p->raceProfile) +
                    "," + std::to_string(p->playStyle) + "," + std::to_string(p->nextYearDate) + "," +
                    std::to_string(p->iconSet) + "," + std::to_string(p->shipNameList);
    // Each technology state becomes one character, so states 0, 2 and 1 read "021" and need no
    // separators. A player without research or relations adds nothing here, so losing either piece
    // in a load changes the text.
    if (p->research)
        for (uint8_t state : p->research->techStates) s += static_cast<char>('0' + state);
    if (p->relations)
        for (int32_t trust : p->relations->trust) s += "," + std::to_string(trust);
    for (int32_t i = 0; i < PlayerStarshipCount(p); ++i) {
        const SpaceObject* const ship = PlayerStarshipAt(p, i);
        s += std::string(";") + (ship ? ship->GetName() : "none");
    }
    // Only the number of worlds is noted; what they hold is compared through WorldSummary.
    s += "/" + std::to_string(PlayerWorldCount(p));
    return s;
}

// The position in the result is the player's id. Free ids keep a place as "free", so a player
// coming back under another id shows up as a difference.
std::vector<std::string> AllPlayers() {
    std::vector<std::string> all;
    for (int32_t id = 0; id < GetPlayerIdLimit(); ++id)
        all.push_back(GetPlayer(id) ? PlayerSummary(GetPlayer(id)) : "free");
    return all;
}

// A world as plain values: its record, system, people, counters, cities and dock, each part
// checked to name the world back.
std::string WorldSummary(const World* w) {
    // Links are written as a name, a number or a 0 or 1 for whether they lead back to this world,
    // never as an address, because addresses need not be the same after a load.
    std::string s = std::string(w->GetName()) + "@" + std::to_string(w->planetIndex) + "/" +
                    std::to_string(w->GetStarIndex()) + " o" + std::to_string(w->owner) + " s" +
                    std::to_string(w->lifeState) + " rec" + std::to_string(w->Record().object == w);
    for (int32_t n : w->population.count) s += "," + std::to_string(n);
    s += " cap" + std::to_string(w->population.capacity) + " v" + std::to_string(w->controlledValue) + " c" +
         std::to_string(w->colonyCountdown) + " r" + std::to_string(w->raidSite) + " g" +
         std::to_string(w->nextGrowthDate) + " m" + std::to_string(w->nextMonthDate) + " d" +
         std::to_string(w->discoveredMask);
    const StarSystem* const system = GetStarSystem(w->GetStarIndex());
    s += " in" + std::to_string(PtrListIndexOf(&system->stationary, reinterpret_cast<uintptr_t>(w)) != 0);
    // Cities are written in list order, so a changed order counts as a difference. A city that
    // doesn't name this world as its own gets a "!" after its numbers, as does the dock below.
    for (int32_t i = 0; i < PtrListCount(&w->cities); ++i) {
        const City* const city = PtrListGetPtr<City>(&w->cities, i);
        s += " city" + std::to_string(city->index) + ":" + std::to_string(city->people) + "," +
             std::to_string(city->x) + "," + std::to_string(city->y) + (city->world == w ? "" : "!");
    }
    if (w->spacedock) s += std::string(" dock") + (w->spacedock->world == w ? "" : "!");
    for (int32_t i = 0; i < PtrListCount(&w->controlledStars); ++i)
        s += " star" + std::to_string(PtrListGetAt(&w->controlledStars, i));
    return s;
}

// Goes by owner and then by place in the owner's list, so a world that changes hands or position
// shows. Player 0 is left out, and the loop condition passes over free ids.
std::vector<std::string> AllWorlds() {
    std::vector<std::string> all;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        for (int32_t i = 0; GetPlayer(id) && i < PlayerWorldCount(GetPlayer(id)); ++i)
            all.push_back(WorldSummary(static_cast<const World*>(PlayerWorldAt(GetPlayer(id), i))));
    return all;
}

// The unit parts of a started game away from their construction values: a ship of every player in
// the middle of a jump with a maneuver laid out, a service plan, a mission and a hail; its world's
// governor with a planning date and a production list; the pirate captain's own fields.
void MarkUnitParts(int32_t civilizations) {
    // The lists below store the address of the catalogue's own code text, not a copy, which is why
    // CodesText can read their entries back as strings.
    const char* const pod = FindTechnologyItem("AsPo")->code;
    for (int32_t p = 0; p <= civilizations; ++p) {
        SpaceObject* const ship = PlayerStarshipAt(GetPlayer(p), 0);
        // Points at the next player's ship, with the last one turning back to player 1. With two
        // civilizations the pairs are 0 to 1, 1 to 2 and 2 to 1, so no ship refers to itself.
        SpaceObject* const other = PlayerStarshipAt(GetPlayer(p == civilizations ? 1 : p + 1), 0);
        SpaceObject* const world = p ? PlayerWorldAt(GetPlayer(p), 0) : nullptr;
        Navigator& n = *ship->navigator;
        // The order in hand and the requested one get different kinds, so a load that mixed up the
        // two fields would be noticed.
        n.orderKind = 13;
        n.requestedKind = 12;
        n.cruiseStage = 3;
        n.jumpState = 1;
        n.jumpDate = 60 + static_cast<uint32_t>(p);
        // The value -1 is the lowest slot a file may hold; HostileUnitPartsAreRefused shows -2
        // being turned away.
        n.driveSlot = -1;
        n.legs[2] = {p * 10, -p, 91 * 182};
        n.maneuverLeg = 2;
        n.spare[1] = 0x5A;
        n.target = other;
        // The two zeros stand in for x and y, which the next line reads from the other ship. The
        // jump point is made from this destination, so it has to come after both.
        n.requested = {other, 7, 0, 0, other->GetStarIndex(), 3};
        other->GetPosition(&n.requested.x, &n.requested.y);
        n.jumpPoint = NewJumpPoint(n.requested);
        Commander& c = *ship->commander;
        // The install code, the replaced code and the operation belong together by position, so
        // the three lists grow in step. The zero says that no code is replaced. The removal list
        // is separate and needs no partner entries.
        PtrListAppend(&c.targets[CommanderInstallCodes], reinterpret_cast<uintptr_t>(pod));
        PtrListAppend(&c.targets[CommanderReplacedCodes], 0);
        ByteArrayAppend(&c.planOperations, PlanReplace);
        PtrListAppend(&c.targets[CommanderRemovalCodes], reinterpret_cast<uintptr_t>(pod));
        c.serviceWorld = world;
        c.pendingTarget = {world, 0, 5, 6, p % GetStarTableCount(), 0};
        c.mission = static_cast<int16_t>(p ? 4 : 2);
        c.missionWork[39] = static_cast<uint8_t>(p + 1);
        c.refitProfile[11] = 1;
        // Two settings share this byte: the combat mode in the low bits and the area of concern
        // from bit 3 up. Mode 1 with area 3 gives 1 + 24 = 25.
        c.combatSettings = static_cast<uint8_t>(1 | (3 << 3));
        c.lastHailTime = 12345;
        ship->hailState->hailedUnit = other;
        ship->hailState->requestCount = 3;
        ship->hailState->handledCount = 2;
        // The cast yields null for a commander of another type, so the date is set on pirate
        // captains alone.
        if (auto* const pirate = dynamic_cast<PirateCaptain*>(&c)) pirate->nextUpgradeDate = 77;
        if (!world) continue;
        // The unchecked cast relies on a world's commander being a WorldGovernor.
        auto& governor = static_cast<WorldGovernor&>(*world->commander);
        governor.nextPlanningDate = 31;
        PtrListAppend(&governor.productionList, reinterpret_cast<uintptr_t>(pod));
    }
}

// Names the object instead of giving its address, and writes "-" where there is none, so the text
// can be compared across a load.
std::string DestinationText(const Destination& d) {
    return std::string(d.object ? d.object->GetName() : "-") + "@" + std::to_string(d.serial) + "," +
           std::to_string(d.x) + "," + std::to_string(d.y) + "," + std::to_string(d.star) + "," +
           std::to_string(d.param);
}

// Reads the code text behind each stored address. A zero entry is kept as "-", so the position of
// the others still counts: the code AsPo followed by a zero reads "AsPo,-,".
std::string CodesText(const PtrList& list) {
    std::string s;
    for (int32_t i = 0; i < PtrListCount(&list); ++i) {
        const char* const code = reinterpret_cast<const char*>(PtrListGetAt(&list, i));
        s += std::string(code ? code : "-") + ",";
    }
    return s;
}

// The navigator, commander and hail piece of a unit as plain values.
std::string UnitPartsSummary(const SpaceObject* unit) {
    // Each part a unit can have is written behind its own tag and skipped when absent, so a part
    // lost or gained in a load changes the text even if its values are plain zeros.
    std::string s = unit->GetName();
    if (const Navigator* const n = unit->navigator.get()) {
        s += " nav" + std::to_string(n->orderKind) + "/" + std::to_string(n->requestedKind) + "/" +
             std::to_string(n->cruiseStage) + "/" + std::to_string(n->jumpState) + "/" + std::to_string(n->jumpDate) +
             "/" + std::to_string(n->driveSlot) + "/" + std::to_string(n->heading) + "/" +
             std::to_string(n->legs[2].dx) + "," + std::to_string(n->legs[2].dy) + "," +
             std::to_string(n->legs[2].facing) + "/" + std::to_string(n->maneuverLeg) + "/" +
             std::to_string(n->spare[1]) + " " + DestinationText(n->destination) + " " + DestinationText(n->requested) +
             " " + (n->target ? n->target->GetName() : "-") + " " +
             (n->jumpPoint ? std::to_string(n->jumpPoint->GetStarIndex()) : "-") + " " +
             std::to_string(n->owner == unit);
    }
    if (const Commander* const c = unit->commander.get()) {
        // The bars keep the three code lists apart; without them a code that moved from the end of
        // one list to the start of the next would go unseen.
        s += " cmd" + CodesText(c->targets[0]) + "|" + CodesText(c->targets[1]) + "|" + CodesText(c->targets[2]) + "|";
        for (int32_t i = 0; i < ByteArrayCount(&c->planOperations); ++i)
            s += std::to_string(ByteArrayGetAt(&c->planOperations, i));
        s += std::string(" ") + (c->serviceWorld ? c->serviceWorld->GetName() : "-") + " " +
             DestinationText(c->destination) + " " + DestinationText(c->pendingTarget) + " " +
             std::to_string(c->mission) + "/" + std::to_string(c->pendingMission) + "/" +
             std::to_string(c->missionWork[39]) + "/" + std::to_string(c->refitProfile[11]) + "/" +
             std::to_string(c->combatSettings) + "/" + std::to_string(c->playStyle) + "/" +
             std::to_string(c->defencePriority) + "/" + std::to_string(c->tacticsCountdown) + "/" +
             std::to_string(c->lastHailTime) + "/" + std::to_string(c->researchStamp);
        // These casts also test the commander's type: one that came back as another class would
        // lose its "pirate" or "gov" section.
        if (const auto* const pirate = dynamic_cast<const PirateCaptain*>(c))
            s += " pirate" + std::to_string(pirate->nextUpgradeDate) + "/" + std::to_string(pirate->homeStar);
        if (const auto* const governor = dynamic_cast<const WorldGovernor*>(c)) {
            s += " gov" + CodesText(governor->productionList) + std::to_string(governor->nextPlanningDate);
        }
    }
    if (const HailState* const h = unit->hailState.get())
        s += " hail" + std::to_string(h->value) + "/" + (h->hailedUnit ? h->hailedUnit->GetName() : "-") + "/" +
             std::to_string(h->requestCount) + "/" + std::to_string(h->handledCount);
    return s;
}

// Starts at player 0, unlike AllWorlds, so that the pirate ships and their captains are compared
// too.
std::vector<std::string> AllUnitParts() {
    std::vector<std::string> all;
    for (int32_t id = 0; id < GetPlayerIdLimit(); ++id) {
        const Player* const p = GetPlayer(id);
        for (int32_t i = 0; p && i < PlayerStarshipCount(p); ++i)
            all.push_back(UnitPartsSummary(PlayerStarshipAt(p, i)));
        for (int32_t i = 0; p && i < PlayerWorldCount(p); ++i) all.push_back(UnitPartsSummary(PlayerWorldAt(p, i)));
    }
    return all;
}

TEST_F(NewGameSave, EveryStarCountAndCivilizationCountRoundTrips) {
    for (int32_t stars = 0; stars < StarCountChoices; ++stars)
        for (int32_t civilizations : {2, 5, 8}) {
            // The seed differs for each pairing: star choices are 37 apart while the civilization
            // counts differ by 6 at most. Star choice 1 with 5 civilizations gives 1042.
            StartGame(stars, civilizations, static_cast<uint32_t>(1000 + 37 * stars + civilizations));
            ASSERT_EQ(GetPlayerIdLimit(), civilizations + 1);
            for (int32_t p = 1; p <= civilizations; ++p) ASSERT_GE(PlayerStarshipCount(GetPlayer(p)), 1) << p;
            for (int32_t p = 1; p <= civilizations; ++p) ASSERT_GE(PlayerWorldCount(GetPlayer(p)), 1) << p;
            // Has to run before the summaries and the first save, so that both hold the marked
            // values rather than those of a fresh game.
            MarkUnitParts(civilizations);
            const std::vector<std::string> players = AllPlayers();
            const std::vector<std::string> parts = AllUnitParts();
            const std::vector<std::string> worlds = AllWorlds();
            // Copied into a string, so the later comparison doesn't depend on what the returned
            // pointer shows after the load.
            const std::string date = CurrentDateText();
            const std::vector<std::vector<uint8_t>> firstBlocks = SaveByBlock();

            ASSERT_TRUE(LoadBytes(SaveBytes())) << stars << " " << civilizations;
            const std::vector<std::vector<uint8_t>> again = SaveByBlock();
            // EXPECT lets the loop go on, so one run names all the blocks that drift. The offset
            // in the message is where the bytes first differ; if one block is just the beginning
            // of the other, it is the length of the shorter one.
            for (size_t b = 0; b < again.size(); ++b)
                EXPECT_TRUE(again[b] == firstBlocks[b])
                    << "block " << b << " of " << stars << " " << civilizations << ": " << firstBlocks[b].size()
                    << " bytes, then " << again[b].size() << ", first apart at "
                    << (std::mismatch(again[b].begin(), again[b].end(), firstBlocks[b].begin(), firstBlocks[b].end())
                            .first -
                        again[b].begin());
            // The texts catch what the bytes can't: a field that is never written gives two equal
            // files, yet its value is gone after the load.
            EXPECT_EQ(AllPlayers(), players) << stars << " " << civilizations;
            EXPECT_EQ(AllWorlds(), worlds) << stars << " " << civilizations;
            EXPECT_EQ(AllUnitParts(), parts) << stars << " " << civilizations;
            EXPECT_STREQ(CurrentDateText(), date.c_str());
            for (int32_t p = 1; p <= civilizations; ++p) {
                const SpaceObject* const ship = PlayerStarshipAt(GetPlayer(p), 0);
                ASSERT_NE(ship, nullptr) << p;
                EXPECT_STREQ(ship->GetKindName(), "Ship");
                EXPECT_EQ(ship->owner, p);
            }
        }
}

// A world body that breaks the game's rules is refused: each fault is made in the live game, saved,
// undone, and the file loaded.
TEST_F(NewGameSave, HostileWorldBodiesAreRefused) {
    StartGame(0, 2, 77);
    World* first = static_cast<World*>(PlayerWorldAt(GetPlayer(1), 0));
    World* second = static_cast<World*>(PlayerWorldAt(GetPlayer(2), 0));
    ASSERT_GE(PtrListCount(&first->cities), 1);
    ASSERT_GE(PtrListCount(&second->cities), 1);
    // A fault is called twice, first with undo false and then with true, and the second call must
    // restore the state exactly. It is a plain function pointer, so the lambdas can't capture
    // anything; what they must remember sits in static variables.
    struct Case {
        const char* what;
        void (*fault)(World*, World*, bool undo);
    };
    // Holds the first city's address between the two calls of the last case.
    static uintptr_t saved = 0;
    const Case cases[] = {
        {"firing city past the cities",
         [](World* w, World*, bool undo) { w->firingCity = static_cast<uint8_t>(undo ? 0 : 4); }},
        {"city level 4", [](World* w, World*, bool undo) { w->cityLevel = static_cast<uint16_t>(undo ? 0 : 4); }},
        {"negative controlled value",
         [](World* w, World*, bool undo) {
             static int16_t value = 0;
             if (!undo) value = w->controlledValue;
             w->controlledValue = static_cast<int16_t>(undo ? value : -1);
         }},
        {"a controlled star outside the table",
         [](World* w, World*, bool undo) {
             // Clearing the list is an exact undo only while the world controls no stars
             // beforehand; the comparison with the good save checks that.
             if (undo) PtrListClear(&w->controlledStars);
             else PtrListAppend(&w->controlledStars, 100000);
         }},
        {"more people than the limit",
         [](World* w, World*, bool undo) { w->population.count[0] += undo ? -1000 : 1000; }},
        {"a city of another world",
         [](World* w, World* other, bool undo) {
             // The other world's city is appended, so it is the last entry and can be taken off
             // again without disturbing the world's own cities. It still names the other world as
             // its own, which is what the load must notice.
             if (undo) PtrListRemoveAt(&w->cities, PtrListCount(&w->cities) - 1);
             else PtrListAppend(&w->cities, PtrListGetAt(&other->cities, 0));
         }},
        {"a ship as a city",
         [](World* w, World*, bool undo) {
             if (undo) {
                 PtrListSetAtGrow(&w->cities, 0, saved);
             } else {
                 saved = PtrListGetAt(&w->cities, 0);
                 PtrListSetAtGrow(&w->cities, 0, reinterpret_cast<uintptr_t>(PlayerStarshipAt(GetPlayer(1), 0)));
             }
         }},
    };
    const std::vector<uint8_t> sound = SaveBytes();
    for (const Case& c : cases) {
        c.fault(first, second, false);
        const std::vector<uint8_t> bytes = SaveBytes();
        // Undone before the load, so that a refusal can come only from the bytes and not from the
        // state of the live game.
        c.fault(first, second, true);
        // Stops the test if the undo was not exact, since the later cases would then start from a
        // changed game.
        ASSERT_EQ(SaveBytes(), sound) << c.what;
        EXPECT_FALSE(LoadBytes(bytes)) << c.what;
        // The refused file leaves what the next load needs: the sound one still loads.
        ASSERT_TRUE(LoadBytes(sound)) << c.what;
        // The load has rebuilt the worlds, so the old pointers no longer serve for the next case.
        first = static_cast<World*>(PlayerWorldAt(GetPlayer(1), 0));
        second = static_cast<World*>(PlayerWorldAt(GetPlayer(2), 0));
    }
}

// Navigator, commander and hail pieces that break the game's rules are refused with the game kept:
// each fault is made in the live game, saved, undone, and the file loaded.
TEST_F(NewGameSave, HostileUnitPartsAreRefused) {
    StartGame(0, 2, 78);
    // The units that the faults work on: the first ship and world of player 1, and the first ship
    // of player 0 as the pirate. They are gathered anew for each case because the load in between
    // rebuilds them.
    struct Units {
        SpaceObject* ship;
        SpaceObject* pirate;
        SpaceObject* world;
    };
    struct Case {
        const char* what;
        void (*fault)(const Units&, bool undo);
    };
    // Cases that put back a constant rely on the new game holding that value; the others keep the
    // former one in a static variable. Either way the comparison with the good save shows whether
    // the undo was right.
    const Case cases[] = {
        {"cruise stage 4", [](const Units& u, bool undo) { u.ship->navigator->cruiseStage = undo ? 0 : 4; }},
        {"order kind 15", [](const Units& u, bool undo) { u.ship->navigator->orderKind = undo ? 0 : 15; }},
        {"jump state 3", [](const Units& u, bool undo) { u.ship->navigator->jumpState = undo ? 0 : 3; }},
        {"maneuver leg 5", [](const Units& u, bool undo) { u.ship->navigator->maneuverLeg = undo ? 0 : 5; }},
        {"aim choice 3", [](const Units& u, bool undo) { u.ship->navigator->maneuverAim = undo ? 0 : 3; }},
        {"a ship as beacon", [](const Units& u, bool undo) { u.ship->navigator->beacon = undo ? nullptr : u.pirate; }},
        {"a world as jump point",
         [](const Units& u, bool undo) { u.ship->navigator->jumpPoint = undo ? nullptr : u.world; }},
        {"a destination off the star table",
         [](const Units& u, bool undo) {
             static int32_t star = 0;
             if (!undo) star = u.ship->navigator->destination.star;
             u.ship->navigator->destination.star = undo ? star : 30000;
         }},
        {"go-to phase 4", [](const Units& u, bool undo) { u.ship->navigator->goToPhase = undo ? 0 : 4; }},
        {"drive slot -2",
         [](const Units& u, bool undo) {
             static int16_t slot = 0;
             if (!undo) slot = u.ship->navigator->driveSlot;
             u.ship->navigator->driveSlot = undo ? slot : -2;
         }},
        {"turn limit 181",
         [](const Units& u, bool undo) {
             static int32_t limit = 0;
             if (!undo) limit = u.ship->navigator->turnLimit;
             u.ship->navigator->turnLimit = undo ? limit : 181;
         }},
        {"a combat maneuver in hand past the list",
         [](const Units& u, bool undo) {
             static Destination held;
             Navigator& n = *u.ship->navigator;
             // For a combat maneuver the destination's x is not a coordinate but an index into the
             // maneuver list. Setting it to the list's count is the first value past the end: with
             // 4 maneuvers, 0 to 3 are valid and 4 is refused.
             if (!undo) held = n.destination;
             n.orderKind = undo ? NavOrderFullStop : NavOrderCombatManeuver;
             n.destination.x = undo ? held.x : ByteArrayCount(&n.maneuverList);
         }},
        {"a requested combat maneuver -1",
         [](const Units& u, bool undo) {
             static Destination held;
             Navigator& n = *u.ship->navigator;
             // The requested order follows the same index rule as the one in hand; here the index
             // lies below the list instead of past it.
             if (!undo) held = n.requested;
             n.requestedKind = undo ? NavOrderFullStop : NavOrderCombatManeuver;
             n.requested.x = undo ? held.x : -1;
         }},
        {"another object as owner",
         [](const Units& u, bool undo) { u.ship->navigator->owner = undo ? u.ship : u.pirate; }},
        {"a ship as service world",
         [](const Units& u, bool undo) { u.ship->commander->serviceWorld = undo ? nullptr : u.pirate; }},
        {"plan operation 3",
         [](const Units& u, bool undo) {
             Commander& c = *u.ship->commander;
             if (undo) {
                 c.ClearServicePlan(u.ship);
                 return;
             }
             // Both code lists get an entry to match the operation, so their lengths agree and the
             // operation's value is the one thing wrong.
             PtrListAppend(&c.targets[CommanderInstallCodes], 0);
             PtrListAppend(&c.targets[CommanderReplacedCodes], 0);
             ByteArrayAppend(&c.planOperations, 3);
         }},
        {"a replaced code without its install code",
         [](const Units& u, bool undo) {
             // Clearing the plan would keep a list without install codes: empty this one itself.
             if (undo) PtrListClear(&u.ship->commander->targets[CommanderReplacedCodes]);
             else PtrListAppend(&u.ship->commander->targets[CommanderReplacedCodes], 0);
         }},
        {"combat mode 3",
         [](const Units& u, bool undo) {
             // The whole byte is replaced: 3 means mode 3 with area 0, while the next case's 5 <<
             // 3, or 40, means mode 0 with area 5. Each case thus breaks one of the two settings.
             static uint8_t settings = 0;
             if (!undo) settings = u.ship->commander->combatSettings;
             u.ship->commander->combatSettings = undo ? settings : 3;
         }},
        {"area of concern 5",
         [](const Units& u, bool undo) {
             static uint8_t settings = 0;
             if (!undo) settings = u.ship->commander->combatSettings;
             u.ship->commander->combatSettings = undo ? settings : 5 << 3;
         }},
        {"mission 9", [](const Units& u, bool undo) { u.ship->commander->pendingMission = undo ? 0 : 9; }},
        {"play style 4",
         [](const Units& u, bool undo) {
             static int8_t style = 0;
             if (!undo) style = u.ship->commander->playStyle;
             u.ship->commander->playStyle = undo ? style : 4;
         }},
        {"weapon priority 4", [](const Units& u, bool undo) { u.ship->commander->weaponPriority = undo ? 1 : 4; }},
        {"drive priority 4", [](const Units& u, bool undo) { u.ship->commander->drivePriority = undo ? 0 : 4; }},
        {"defence priority -1",
         [](const Units& u, bool undo) {
             static int8_t priority = 0;
             if (!undo) priority = u.ship->commander->defencePriority;
             u.ship->commander->defencePriority = undo ? priority : -1;
         }},
        {"pirate home star off the table",
         [](const Units& u, bool undo) {
             static int32_t star = 0;
             // The unchecked cast relies on the ship of player 0 being commanded by a pirate
             // captain.
             auto& pirate = static_cast<PirateCaptain&>(*u.pirate->commander);
             if (!undo) star = pirate.homeStar;
             pirate.homeStar = undo ? star : 30000;
         }},
        {"pending mission -4", [](const Units& u, bool undo) { u.ship->commander->pendingMission = undo ? 0 : -4; }},
        {"current mission 9", [](const Units& u, bool undo) { u.ship->commander->mission = undo ? 0 : 9; }},
        {"an Explore key off the star table",
         [](const Units& u, bool undo) {
             // The key is read as a star for mission 4, so the mission is set along with it, and
             // both go back to 0.
             u.ship->commander->mission = undo ? 0 : 4;
             u.ship->commander->missionTargetKey = undo ? 0 : 30000;
         }},
        {"speaker style 5",
         [](const Units& u, bool undo) {
             static uint32_t style = 0;
             if (!undo) style = u.world->hailState->value;
             u.world->hailState->value = undo ? style : 5;
         }},
    };
    const auto units = [] {
        return Units{PlayerStarshipAt(GetPlayer(1), 0), PlayerStarshipAt(GetPlayer(0), 0),
                     PlayerWorldAt(GetPlayer(1), 0)};
    };
    const std::vector<uint8_t> sound = SaveBytes();
    for (const Case& c : cases) {
        const Units u = units();
        // Checked before the fault runs, because the faults use these pointers without looking.
        ASSERT_TRUE(u.ship && u.pirate && u.world) << c.what;
        c.fault(u, false);
        const std::vector<uint8_t> bytes = SaveBytes();
        c.fault(u, true);
        ASSERT_EQ(SaveBytes(), sound) << c.what;
        EXPECT_FALSE(LoadBytes(bytes)) << c.what;
        // Shows that a refused file does no lasting harm, and gives the next case the same
        // starting game.
        ASSERT_TRUE(LoadBytes(sound)) << c.what;
    }
}

// A drive lost or scrapped while it burned leaves the navigator's slot past the drive list; the
// game reads that as no drive burning, and its save loads back as it was.
TEST_F(NewGameSave, ADriveSlotPastAShrunkDriveListLoadsAsSaved) {
    StartGame(0, 2, 78);
    SpaceObject* const ship = PlayerStarshipAt(GetPlayer(1), 0);
    ASSERT_TRUE(ship && ship->navigator && ship->componentSet);
    // The list's size is the first slot past its end: a ship with two drives has slots 0 and 1,
    // and this sets 2. Unlike -2, such a slot must be accepted.
    const auto drives = static_cast<int16_t>(GetCategoryList(ship->componentSet.get(), ListDrives).size());
    ship->navigator->driveSlot = drives;
    const std::vector<uint8_t> bytes = SaveBytes();
    ASSERT_TRUE(LoadBytes(bytes));
    // Equal bytes show that the load keeps the slot as it is and does not reset it to -1 or pull
    // it back into the list.
    EXPECT_EQ(SaveBytes(), bytes);
    EXPECT_EQ(PlayerStarshipAt(GetPlayer(1), 0)->navigator->driveSlot, drives);
}

// A world's planet waits dead on a deletion list while the galaxy still files it in its star
// system. A file that says such a planet was never placed must not leave it there when the reset
// deletes it: the star system would delete it a second time.
TEST_F(NewGameSave, UnplacedDeadPlanetLeavesItsSystemOnReset) {
    StartGame(0, 2, 91);
    const std::vector<std::vector<uint8_t>> blocks = SaveByBlock();
    std::vector<uint8_t> bytes = SaveBytes();
    // The object block is the second, so it starts after the header and block 1. It opens with a
    // 32-bit count, copied out with memcpy because the offset need not be aligned.
    const size_t objects = blocks[0].size() + blocks[1].size();
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + objects, sizeof count);
    int32_t cleared = 0;
    // The loop starts at 1 because the first four bytes are the count itself. The four-byte
    // entries follow it, one fewer than the count says: a count of 5 puts them at offsets 4, 8, 12
    // and 16.
    for (uint32_t i = 1; i < count; ++i) {
        uint8_t* const header = bytes.data() + objects + 4 * i;
        // Picks entries of letter 'p' with bit 0 set and clears bit 1, so a flag byte of 3 becomes
        // 1. That is the change that makes the file call a dead planet unplaced.
        if (header[0] == 'p' && (header[1] & 1)) {
            header[1] = static_cast<uint8_t>(header[1] & ~2);
            ++cleared;
        }
    }
    // Without at least one changed entry the file would be an ordinary one and the test would show
    // nothing.
    ASSERT_GT(cleared, 0);
    // Loaded or refused, the next reset and a new game run over a sound galaxy.
    LoadBytes(bytes);
    ResetForNewGame();
    StartGame(0, 2, 91);
    EXPECT_TRUE(LoadBytes(SaveBytes()));
}

// The reset deletes the worlds system by system, from the last. A race whose laboratories are all
// built reaches its next age as it loses its world there, and that age looks at every system's
// world: the systems emptied before must not name their deleted worlds (the sanitizers read it).
TEST_F(NewGameSave, ARaceReachingAnAgeAsTheResetTakesItsWorldReadsNoDeletedWorld) {
    StartGame(0, 3, 91);
    Player* last = nullptr;
    // Starts above the star indices, so the first player found with a world is taken.
    int32_t lowest = GetStarCount();
    // Looks for the player whose first world lies in the lowest system. The reset works down from
    // the last system, so that world goes when the others are already gone: with worlds in systems
    // 12, 3 and 8, the owner of the one in 3 is chosen.
    for (int32_t p = 1; p < GetPlayerIdLimit(); ++p)
        if (Player* const player = GetPlayer(p); player && PlayerWorldCount(player) > 0 &&
                                                 PlayerWorldAt(player, 0)->GetStarIndex() < lowest) {
            lowest = PlayerWorldAt(player, 0)->GetStarIndex();
            last = player;
        }
    ASSERT_NE(last, nullptr);
    ResearchState* const research = last->research.get();
    ASSERT_NE(research, nullptr);
    // Puts the count exactly at what the age needs, so the age can change during the reset.
    research->labsBuilt = static_cast<uint8_t>(LaboratoriesNeeded(research));
    const int32_t age = last->age;
    ResetForNewGame();
    // Reading the player here relies on ResetForNewGame leaving the players alive; StartGame and
    // TearDown remove them with DeleteAllPlayers. The higher age proves that the reset really went
    // through the age change.
    EXPECT_EQ(last->age, age + 1);
}

TEST_F(NewGameSave, SetsWhoseFacilitiesOrTractorCatchDisagreeAreRefused) {
    StartGame(0, 2, 78);
    // Lambdas rather than pointers, so each use finds the unit of the game that is live after the
    // latest load.
    const auto firstWorld = [] { return static_cast<World*>(PlayerWorldAt(GetPlayer(1), 0)); };
    const auto firstShip = [] { return PlayerStarshipAt(GetPlayer(1), 0); };
    // A beam on the human's ship holding the other civilization's ship loads.
    SpaceObject* const tower = firstShip();
    const int32_t beamIndex = AddComponentByCode(tower->componentSet.get(), "TrBe", 0, 0, 0);
    ASSERT_NE(beamIndex, NoComponent);
    GetComponent(tower->componentSet.get(), beamIndex)->linkedObject = PlayerStarshipAt(GetPlayer(2), 0);
    ASSERT_EQ(AddComponentByCode(firstWorld()->componentSet.get(), "Lab", 0, 0, 0) != NoComponent, true);
    // Finds the beam by its type, not by the index it was added at, and looks both among the
    // extras and in the installed components. The result is null if the ship has none.
    const auto beam = [&] {
        ComponentSet* const set = firstShip()->componentSet.get();
        const int32_t serial = FindTechnologyItem("TrBe")->serial;
        for (auto& extra : set->extras)
            if (extra->typeIndex == serial) return extra.get();
        for (int32_t i = 0; i < set->installed; ++i)
            if (set->components[static_cast<size_t>(i)].typeIndex == serial) return &set->components[size_t(i)];
        // The cast gives this return the same type as the other two, which a lambda without a
        // declared return type requires.
        return static_cast<Component*>(nullptr);
    };
    struct Case {
        const char* what;
        // A std::function here, because these faults capture the lambdas above and so can't be
        // plain function pointers.
        std::function<void(bool undo)> fault;
    };
    // Builds a fault for one counter of the world's component set: a count of 1 is saved as 2 and
    // then set back to 1. The field is captured by value because the parameter is gone by the time
    // the fault runs.
    const auto counter = [&](uint8_t ComponentSet::*field) {
        return [&, field](bool undo) {
            uint8_t& n = firstWorld()->componentSet.get()->*field;
            n = static_cast<uint8_t>(undo ? n - 1 : n + 1);
        };
    };
    const Case cases[] = {
        {"one research facility too many", counter(&ComponentSet::research)},
        {"one riches facility too many", counter(&ComponentSet::riches)},
        {"one production facility too many", counter(&ComponentSet::production)},
        {"a terraforming count without the facility", counter(&ComponentSet::terraforming)},
        {"a tractor beam holding a world",
         [&](bool undo) {
             beam()->linkedObject = undo ? PlayerStarshipAt(GetPlayer(2), 0) : PlayerWorldAt(GetPlayer(2), 0);
         }},
    };
    const std::vector<uint8_t> sound = SaveBytes();
    // The good file is loaded once before the cases, to show that a beam holding a ship is
    // accepted and its link restored. The refusal of a beam holding a world then comes from the
    // world alone.
    ASSERT_TRUE(LoadBytes(sound));
    ASSERT_NE(beam(), nullptr);
    EXPECT_EQ(beam()->linkedObject, PlayerStarshipAt(GetPlayer(2), 0));
    for (const Case& c : cases) {
        c.fault(false);
        const std::vector<uint8_t> bytes = SaveBytes();
        c.fault(true);
        ASSERT_EQ(SaveBytes(), sound) << c.what;
        EXPECT_FALSE(LoadBytes(bytes)) << c.what;
        ASSERT_TRUE(LoadBytes(sound)) << c.what;
    }
}

}  // namespace
