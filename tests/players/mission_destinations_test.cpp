// The human player's important mission destinations in a started game on the booted engine:
// what each kind of destination takes into the list and in which order, the texts of star
// systems under attack, when the list is rebuilt, and destinations whose object has gone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/program_entry.h"
#include "galaxy/debris.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/wormholes.h"
#include "players/attack_detection.h"
#include "players/mission_destinations.h"
#include "players/pirate_raids.h"
#include "players/player_names.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "shell/game.h"

namespace {

// Seed 31 with three civilizations: the human lives at star 7, which has a pirate site; the
// galaxy has wormholes.
constexpr uint32_t Seed = 31;
constexpr int32_t LeavingMission = 3;

std::string Text(int32_t i) {
    char text[80];
    DestinationText(i, text, sizeof text);
    return text;
}

class DestinationsGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, Seed));
        human = GetPlayer(HumanPlayerId);
        ally = GetPlayer(2);
        attacker = GetPlayer(3);
        ASSERT_TRUE(human && ally && attacker);
        home = PlayerWorldAt(human, 0)->GetStarIndex();
        allyHome = PlayerWorldAt(ally, 0)->GetStarIndex();
        scout = AsStarship(PlayerStarshipAt(human, 0));
        ASSERT_NE(scout, nullptr);
    }
    void TearDown() override {
        testgame::EndStartedGame();
        Shutdown();
    }

    // Debris the scout's owner sees where the scout stands.
    Debris* SeenDebris() {
        Debris* const debris = LeaveDebris(scout, 100);
        EXPECT_TRUE(debris && debris->SeenBy(HumanPlayerId));
        return debris;
    }
    void NoteAttack(Player* victim, int32_t star, int32_t attackerId) {
        victim->attackNoteSystems.push_back(static_cast<uint8_t>(star));
        victim->attackNotes.push_back({static_cast<uint32_t>(attackerId)});
        TouchDestinationList();
    }
    // The first wormhole end outside the human's home: known to the human, in a known system.
    Wormhole* KnownWormhole() {
        for (int32_t i = 0; i < WormholeCount(); ++i) {
            Wormhole* const end = GetWormholeEnd(i);
            if (end->star == home) continue;
            StarSystemDiscover(GetStarSystem(end->star), HumanPlayerId);
            end->seen |= 1u << HumanPlayerId;
            TouchDestinationList();
            return end;
        }
        return nullptr;
    }
    // The scout without crew away from its world cannot move on.
    void Strand() {
        for (int32_t& count : scout->crew) count = 0;
        scout->objectBeneath = nullptr;
        ResetStrandedCache(scout);
        TouchDestinationList();
    }
    Starship* PirateAtHome() {
        Starship* const pirate = StarshipInit("Corsair", 0, home, 3000, 3000, 3, 0, 0);
        GetPirateRaid(home)->pirate.Set(pirate);
        TouchDestinationList();
        return pirate;
    }

    Player* human = nullptr;
    Player* ally = nullptr;
    Player* attacker = nullptr;
    Starship* scout = nullptr;
    int32_t home = -1;
    int32_t allyHome = -1;
};

TEST_F(DestinationsGame, EveryKindInItsOrderWithItsObjectTextAndDistance) {
    ASSERT_NE(GetPirateRaid(home), nullptr);
    PirateAtHome();
    Strand();
    Wormhole* const wormhole = KnownWormhole();
    ASSERT_NE(wormhole, nullptr);
    NoteAttack(human, home, attacker->id);
    Debris* const debris = SeenDebris();
    // Debris nobody of the human's saw, and a wormhole whose far end the human knows, are left out.
    LeaveDebris(PlayerStarshipAt(attacker, 0), 50);
    for (int32_t i = 0; i < WormholeCount(); ++i)
        if (GetWormholeEnd(i) != wormhole && GetWormholeEnd(i)->star != home) {
            StarSystemDiscover(GetStarSystem(GetWormholeEnd(i)->star), HumanPlayerId);
            GetWormholeEnd(i)->seen |= 1u << HumanPlayerId;
            WormholeMarkDestinationKnown(GetWormholeEnd(i), HumanPlayerId);
        }
    // The end just taught its destination may be the partner of ours; ours must still be unexplored.
    wormhole->destinationKnown &= static_cast<uint16_t>(~(1u << HumanPlayerId));

    ASSERT_EQ(BuildDestinationList(), 1);
    const std::string homeName = GetStarName(home);
    struct Expected {
        SpaceObject* object;
        std::string text;
        int32_t star;
    };
    const std::vector<Expected> expected = {
        {debris, "Debris in " + homeName + " System", home},
        {PlayerWorldAt(human, 0), std::string(PlayerRaceName(attacker, 1)) + " attacking " + homeName + " System",
         home},
        {wormhole, std::string("Unexplored ") + wormhole->GetName(), wormhole->star},
        {scout, std::string("Stranded ") + scout->GetName() + " in " + homeName + " System", home},
        {GetSunObject(home), "Pirates raiding " + homeName + " System", home},
    };
    ASSERT_EQ(DestinationCount(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < DestinationCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DestinationObject(i), expected[static_cast<size_t>(i)].object);
        EXPECT_EQ(Text(i), expected[static_cast<size_t>(i)].text);
        EXPECT_EQ(DestinationDistance(i, allyHome), StarDistance(expected[static_cast<size_t>(i)].star, allyHome));
        EXPECT_EQ(IsDestination(expected[static_cast<size_t>(i)].star), 1);
    }
    EXPECT_EQ(IsDestination(allyHome), 0);
    // Out of range: no object, an empty text, no distance.
    EXPECT_EQ(DestinationObject(5), nullptr);
    EXPECT_EQ(Text(-1), "");
    EXPECT_EQ(DestinationDistance(5, allyHome), 0);
    // A small buffer takes what fits.
    char small[8];
    DestinationText(0, small, sizeof small);
    EXPECT_STREQ(small, "Debris ");
}

TEST_F(DestinationsGame, PiratesLeavingOrGoneAndTowedShipsAreNoDestinations) {
    Starship* const pirate = PirateAtHome();
    Strand();
    scout->navigator->orderKind = NavOrderTractored;
    pirate->commander->mission = LeavingMission;
    BuildDestinationList();
    EXPECT_EQ(DestinationCount(), 0);
    pirate->commander->mission = MissionNone;
    pirate->lifeState = LifeHidden;
    TouchDestinationList();
    BuildDestinationList();
    EXPECT_EQ(DestinationCount(), 0);
}

TEST_F(DestinationsGame, AttackedSystemsTellWhoseSystemAndWhetherAWorldIsThere) {
    human->relations->allyId = static_cast<int16_t>(ally->id);
    std::vector<int32_t> bare;
    for (int32_t s = 0; s < GetStarTableCount() && bare.size() < 3; ++s)
        if (!GetStarSystem(s)->world && StarSystemOwner(GetStarSystem(s)) == 0) bare.push_back(s);
    ASSERT_EQ(bare.size(), 3u);
    StarSetOwner(GetStarObject(bare[0]), human->id, 0);
    StarSetOwner(GetStarObject(bare[1]), ally->id, 0);
    StarSetOwner(GetStarObject(bare[2]), human->id, 0);
    NoteAttack(human, home, attacker->id);
    NoteAttack(human, bare[0], attacker->id);
    // An attacker no longer in the game leaves no text.
    NoteAttack(human, bare[2], 9);
    NoteAttack(ally, allyHome, attacker->id);
    NoteAttack(ally, bare[1], attacker->id);
    ASSERT_EQ(BuildDestinationList(), 1);

    const std::string race = PlayerRaceName(attacker, 1);
    const std::vector<std::pair<SpaceObject*, std::string>> expected = {
        {PlayerWorldAt(human, 0), race + " attacking " + GetStarName(home) + " System"},
        {GetSunObject(bare[0]), race + " raiding " + GetStarName(bare[0]) + " System"},
        {GetSunObject(bare[2]), ""},
        {PlayerWorldAt(ally, 0), race + " attacking ally's " + GetStarName(allyHome) + " System"},
        {GetSunObject(bare[1]), race + " raiding ally's " + GetStarName(bare[1]) + " System"},
    };
    ASSERT_EQ(DestinationCount(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DestinationObject(i), expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(Text(i), expected[static_cast<size_t>(i)].second);
    }
}

TEST_F(DestinationsGame, RebuildsOnlyForANewDateOrAChange) {
    CurrentDate.currentDate = 40;
    EXPECT_EQ(BuildDestinationList(), 1);
    EXPECT_EQ(BuildDestinationList(), 0);
    EXPECT_EQ(DestinationCachedPlayer, static_cast<uint32_t>(HumanPlayerId));

    // Debris seen on the same date: the next build shows it.
    SeenDebris();
    EXPECT_EQ(BuildDestinationList(), 1);
    EXPECT_EQ(DestinationCount(), 1);
    EXPECT_EQ(BuildDestinationList(), 0);

    // A change the date catches up with: a build at 40, a change, the next build at 41. A stamp
    // that doubled as the date would read 41 and miss the change.
    SeenDebris();
    CurrentDate.currentDate = 41;
    EXPECT_EQ(BuildDestinationList(), 1);
    EXPECT_EQ(DestinationCount(), 2);
    CurrentDate.currentDate = 42;
    EXPECT_EQ(BuildDestinationList(), 1);
    EXPECT_EQ(BuildDestinationList(), 0);

    // A new game forgets the list; its first use builds again, whatever the date.
    ResetDestinationLists();
    EXPECT_EQ(DestinationCount(), 0);
    EXPECT_EQ(DestinationCachedPlayer, 0u);
    CurrentDate.currentDate = 1;
    EXPECT_EQ(BuildDestinationList(), 1);
    EXPECT_EQ(DestinationCount(), 2);
}

TEST_F(DestinationsGame, ADestinationWhoseObjectWentIsNotReadAndGoesAtTheNextBuild) {
    Strand();
    SeenDebris();
    ASSERT_EQ(BuildDestinationList(), 1);
    ASSERT_EQ(DestinationCount(), 2);
    ASSERT_EQ(DestinationObject(1), scout);

    // The stranded scout is destroyed and freed within the date: no build has run since.
    AddToDeleteList(scout);
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    scout = nullptr;
    EXPECT_EQ(DestinationObject(1), nullptr);
    EXPECT_EQ(DestinationDistance(1, allyHome), 0);
    EXPECT_EQ(Text(1), "");
    EXPECT_EQ(BuildDestinationList(), 1);
    EXPECT_EQ(DestinationCount(), 1);
    EXPECT_EQ(Text(0).rfind("Debris in ", 0), 0u);
}

}  // namespace

namespace {

// A system that lost its owner loses the player's attack notes on it when its text is asked for,
// and its entry goes at the next build; an ally's note names the attack still.
TEST_F(DestinationsGame, AnUnownedAttackedSystemLosesItsNotes) {
    human->relations->allyId = static_cast<int16_t>(ally->id);
    std::vector<int32_t> bare;
    for (int32_t s = 0; s < GetStarTableCount() && bare.size() < 2; ++s)
        if (!GetStarSystem(s)->world && StarSystemOwner(GetStarSystem(s)) == 0) bare.push_back(s);
    ASSERT_EQ(bare.size(), 2u);
    NoteAttack(human, bare[0], attacker->id);
    human->attackNotes.back().push_back(static_cast<uint32_t>(ally->id));  // two attackers
    NoteAttack(ally, bare[1], attacker->id);
    ASSERT_EQ(BuildDestinationList(), 1);
    ASSERT_EQ(DestinationCount(), 2);
    EXPECT_EQ(Text(0), "");
    EXPECT_NE(Text(1), "");
    EXPECT_EQ(FindAttackNote(human, bare[0]), nullptr);
    EXPECT_NE(FindAttackNote(ally, bare[1]), nullptr);
    ASSERT_EQ(BuildDestinationList(), 1);
    EXPECT_EQ(DestinationCount(), 1);
}

// A player yet to meet every civilization is offered only where civilizations live; with
// nothing to offer a pirate tells nothing and the text is left as it was.
TEST_F(DestinationsGame, PirateSecretsOfferCivilizationsFirst) {
    const int32_t count = BuildPirateSecrets(human);
    ASSERT_GT(count, 0);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(PtrListGetAt(&PirateSecretList.kinds, i), static_cast<uintptr_t>(PirateSecretCivilization));
    char text[80] = "untouched";
    ASSERT_EQ(OfferPirateSecret(human, text, sizeof text), 1);
    EXPECT_EQ(std::string(text).rfind("All ", 0), 0u) << text;
    EXPECT_EQ(BuildPirateSecrets(human), count - 1) << "the civilization told of is known now";
    std::strcpy(text, "untouched");
    EXPECT_EQ(OfferPirateSecret(nullptr, text, sizeof text), 0);
    EXPECT_STREQ(text, "untouched");
}

}  // namespace
