// The services diplomacy stands on, in a running four-civilization game on the booted engine:
// attack notes with their news and pact breaks, espionage missions and their odds, gifts with the
// gratitude they earn, the tradable lists and trade values, and one civilization absorbing another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../../bench/long_game.h"
#include "../support/new_game_fixture.h"
#include "../support/queued_news.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/missions.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "galaxy/world_combat.h"
#include "galaxy/world_economy.h"
#include "players/attack_detection.h"
#include "players/diplomacy_tally.h"
#include "players/espionage.h"
#include "players/federation.h"
#include "players/gifts.h"
#include "players/mission_registration.h"
#include "players/player_artifacts.h"
#include "players/player_names.h"
#include "players/player_survival.h"
#include "players/player_update.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "players/trade_lists.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "technology/artifacts.h"
#include "technology/research_state.h"
#include "technology/technology.h"

namespace {

// The first entry of the player's world list stands for its home. The kind flag is tested before
// the cast, so a unit that is not a world gives null, as an empty slot does. SetUp asserts a
// non-null result for the computers, which is why the tests dereference it freely.
World* HomeWorld(const Player* player) {
    SpaceObject* const unit = PlayerWorldAt(player, 0);
    return unit && (unit->kindFlags & KindWorld) ? static_cast<World*>(unit) : nullptr;
}

// Needs a player that still owns a world, because the pointer is not tested here. Tests that strip
// a player of its worlds must read the star beforehand.
int32_t HomeStar(const Player* player) { return HomeWorld(player)->GetStarIndex(); }

// Both sides take the status.
void Relate(Player* a, Player* b, int32_t status) {
    // Each player keeps its own record of the other, so one call would leave the pair with
    // different views of the same treaty.
    SetRelation(a->relations.get(), b->id, status);
    SetRelation(b->relations.get(), a->id, status);
    // The ally's id is held in a field apart from the status, and it has to agree on both sides
    // for an alliance to be complete.
    if (status == RelationAlly) {
        a->relations->allyId = static_cast<int16_t>(b->id);
        b->relations->allyId = static_cast<int16_t>(a->id);
    }
}

// A unit of the attacker registers a mission of that kind on the star, as a mission does.
void Strike(Player* attacker, int32_t kind, int32_t star) {
    // Only the star is filled in. The attacker's first starship carries the mission, so the
    // attacker needs at least one; SetUp checks that for the computers.
    Destination target;
    target.star = star;
    PlayerAddMissionTarget(attacker, PlayerStarshipAt(attacker, 0), kind, target, 0);
}

// A star without a note counts as 0. To tell a missing note from an empty one, call FindAttackNote
// directly, as the first test does at its end.
int32_t NoteEntries(const Player* player, int32_t star) {
    const std::vector<uint32_t>* const note = FindAttackNote(player, star);
    return note ? static_cast<int32_t>(note->size()) : 0;
}

// No security people left: the best chance a spy has against the world.
int32_t OpenWorld(World* world) {
    while (PersonnelCount(&world->population, 2) > 0) PersonnelRemove(&world->population, 2, 1);
    // The chance is read after the last removal, so callers get the value that their later rolls
    // are compared with.
    return WorldSpyChance(world);
}

// Security people added or taken away until one spy's chance against the world is that much.
bool SetSpyChance(World* world, int32_t chance) {
    // More people of kind 2 lower the chance. When the add reports 0, one person of kind 4 is
    // removed and the next pass tries again. The bound of 2000 passes ends the loop if the target
    // is out of reach.
    for (int32_t i = 0; i < 2000 && WorldSpyChance(world) > chance; ++i)
        if (PersonnelAdd(&world->population, 2, 1) == 0) PersonnelRemove(&world->population, 4, 1);
    // The other direction: fewer people of kind 2 raise the chance. A nonzero result from the
    // removal stops the loop early.
    for (int32_t i = 0; i < 2000 && WorldSpyChance(world) < chance; ++i)
        if (PersonnelRemove(&world->population, 2, 1) != 0) break;
    // One person may move the chance past the target, so only an exact hit counts. Callers assert
    // the result, because their expected percentages are worked out from that number.
    return WorldSpyChance(world) == chance;
}

// Trust has a direction: this is what the first player feels toward the second, read from the
// first one's own record and indexed by the other's id.
int32_t Trust(const Player* of, const Player* toward) { return of->relations->trust[static_cast<size_t>(toward->id)]; }

// Boots a real game for each test and hands out the human and the computer players. Tests then
// write straight into player and relation records to set up a situation, call one service, and
// check the records and the queued news.
class RelationsGame : public ::testing::Test {
protected:
    void SetUp() override {
        // Civilizations is virtual and is called here, after construction, so a derived fixture
        // can change the size of the game.
        ASSERT_TRUE(testgame::BootGameInTempFolder(Civilizations(), 4747));
        HideTextBox();
        human = GetPlayer(1);
        for (int32_t id : testgame::ComputerPlayers(3)) computers.push_back(GetPlayer(id));
        // Up to three computers are asked for, but the count must be one less than the
        // civilizations: 3 in the usual game, 1 in the game of two.
        ASSERT_TRUE(human && computers.size() == static_cast<size_t>(Civilizations() - 1));
        // HomeStar needs a world and Strike needs a starship, so a start without them stops here
        // and not in the middle of a test.
        for (Player* p : computers) ASSERT_TRUE(HomeWorld(p) && PlayerStarshipCount(p) > 0);
        // Drops the news queued while the game started; otherwise the tests that expect an empty
        // queue would see it.
        testnews::TakeQueuedTexts();
    }
    void TearDown() override {
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
    // Overridden by the two-player fixture below. SetUp uses the value both to start the game and
    // to check the number of computers.
    virtual int32_t Civilizations() const { return 4; }

    // The spy can work against the opponent: espionage known, cash, the opponent's home world
    // known, spies placed.
    void Recruit(Player* spy, Player* victim, int32_t spies) {
        // Sets the preconditions directly, without playing up to them. The cash is far above what
        // the missions here cost; four spies cost 100 in the theft test.
        spy->spyLevel = 8;
        spy->cash = 20000;
        WorldDiscoveredBy(HomeWorld(victim), spy->id);
        // Spies are counted per opponent in a single byte, so a count above 255 would wrap.
        spy->relations->spies[static_cast<size_t>(victim->id)] = static_cast<uint8_t>(spies);
    }

    // Neither pointer is owned by the fixture. A player absorbed during a test is gone from the
    // game, so its id has to be saved before the merger.
    Player* human = nullptr;
    std::vector<Player*> computers;
};

// Follows one note through its life: first entry, repeated report, second kind, removal of the
// oldest entry, and withdrawal of the last one. Each step relies on the entries left by the step
// before.
TEST_F(RelationsGame, AnAttackIsNotedOncePerAttackerAndKindWithNewsAndAPactBroken) {
    Player* const raider = computers[0];
    const int32_t star = HomeStar(human);
    Relate(human, raider, RelationNeutral);
    Strike(raider, MissionRaid, star);
    // The registered mission must show on the star system before the detection is called by hand.
    ASSERT_NE(GetStarSystem(star)->attackCount, 0);

    DetectAttack(human, raider->id, MissionRaid, star, 0, 0, 0);
    EXPECT_EQ(NoteEntries(human, star), 1);
    // Neutral is the status with a pact to lose. Once it is broken the relation drops to Rival,
    // not to war.
    EXPECT_EQ(GetRelation(human->relations.get(), raider->id, 0), RelationRival) << "the raid ends the pact";
    // Taking the texts empties the queue, so each later check sees only what was queued since the
    // previous one.
    const std::string news = testnews::TakeQueuedTexts();
    EXPECT_NE(news.find(std::string("Non-Aggression Pact with ") + PlayerRaceName(raider, 1) + " ends because of raiding"),
              std::string::npos)
        << news;
    EXPECT_NE(news.find(std::string(PlayerRaceName(raider, 1)) + " attacking " +
                        StarSystemName(GetStarSystem(star)) + " System"),
              std::string::npos)
        << news;

    // Identical arguments a second time: the pair of attacker and kind is already in the note, so
    // neither an entry nor a text is added.
    DetectAttack(human, raider->id, MissionRaid, star, 0, 0, 0);
    EXPECT_EQ(NoteEntries(human, star), 1) << "the same attacker and kind again";
    EXPECT_EQ(testnews::TakeQueuedTexts(), "");

    // The same attacker with a different mission kind is a new pair, so the note grows from 1 to 2
    // and news is queued again.
    DetectAttack(human, raider->id, MissionAttack, star, 0, 0, 0);
    EXPECT_EQ(NoteEntries(human, star), 2) << "another kind";
    EXPECT_NE(testnews::TakeQueuedTexts(), "");

    // A destroyed world's system loses the first entry of each note, not the note.
    RemoveAttackNotes(star);
    ASSERT_EQ(NoteEntries(human, star), 1);
    // Entries stand in the order they were reported. The raid came first and was removed, so the
    // attack entry is now at the front.
    EXPECT_EQ(FindAttackNote(human, star)->front(), AttackNoteEntry(raider->id, MissionAttack));
    // The raider's last unit on the mission gives it up: its entries go, and the note with them.
    WithdrawAttackNoteEntries(raider, MissionAttack, star);
    // The pointer is tested and not the count, since NoteEntries would give 0 for an empty note
    // too.
    EXPECT_EQ(FindAttackNote(human, star), nullptr);
}

// The victim's status decides the price of a raid: a pact is broken outright, while a Rival,
// having no pact, loses trust in the raider.
TEST_F(RelationsGame, APactBetweenComputersEndsSilentlyAndOtherRelationsLoseTrust) {
    Player* const raider = computers[0];
    Player* const victim = computers[1];
    Relate(raider, victim, RelationNeutral);
    Strike(raider, MissionRaid, HomeStar(victim));
    DetectAttack(victim, raider->id, MissionRaid, HomeStar(victim), 0, 0, 0);
    EXPECT_EQ(GetRelation(victim->relations.get(), raider->id, 0), RelationRival);
    // The detection was called for the victim only, yet the raider's own record must change with
    // it, or the two would disagree about the pact.
    EXPECT_EQ(GetRelation(raider->relations.get(), victim->id, 0), RelationRival);
    EXPECT_EQ(testnews::TakeQueuedTexts(), "") << "no human is concerned";

    // A Rival pays in trust instead.
    Player* const third = computers[2];
    Relate(third, raider, RelationRival);
    // Starts high enough that the whole penalty can be subtracted without reaching zero.
    third->relations->trust[static_cast<size_t>(raider->id)] = 60000;
    Strike(raider, MissionRaid, HomeStar(third));
    DetectAttack(third, raider->id, MissionRaid, HomeStar(third), 0, 0, 0);
    // The penalty is 1080 * 50 / 2 = 27000, which leaves 33000 of the 60000.
    EXPECT_EQ(Trust(third, raider), 60000 - 1080 * 50 / 2);
}

// The detecting player here is not the owner of the star. Its report has to end up in the human
// owner's note and news, and leave no note with the ally.
TEST_F(RelationsGame, AnAttackOnTheAllysSystemIsRelayedOnceWithTheAlliedTexts) {
    Player* const ally = computers[0];
    Player* const enemy = computers[1];
    Relate(human, ally, RelationAlly);
    const int32_t star = HomeStar(human);
    Strike(enemy, MissionAttack, star);
    const std::string system = StarSystemName(GetStarSystem(star));
    // The source changes the wording: 0 gives a plain allied report, 1 credits the ally's spies.
    // The race name also comes in a different form in each text.
    struct Case {
        int32_t kind, source;
        std::string text;
    } const cases[] = {
        {MissionAttack, 0, std::string("Allied discover ") + PlayerRaceName(enemy, 0) + " mission against " + system},
        {MissionCapture, 1, std::string("Allied Spies discover ") + PlayerRaceName(enemy, 1) + " mission against " + system},
    };
    // The two cases use different mission kinds on purpose, since a second report of the same kind
    // would add no entry to the owner's note.
    for (const Case& c : cases) {
        DetectAttack(ally, enemy->id, c.kind, star, c.source, 0, 0);
        EXPECT_EQ(FindAttackNote(ally, star), nullptr) << "the ally notes nothing of a system not its own";
        const std::string news = testnews::TakeQueuedTexts();
        EXPECT_NE(news.find(c.text), std::string::npos) << news;
    }
    // One entry for the attack and one for the capture. A total of 2 also shows that the relay did
    // not enter either report twice.
    EXPECT_EQ(NoteEntries(human, star), 2) << "each report reached the owner once";
}

// No detection is called by hand here: registering the mission is enough for a player with full
// spy coverage. The human's fleet orders must come through unchanged.
TEST_F(RelationsGame, AHumanDefenderKeepsItsShipsAndAComputerRaiderIsHeardThroughSpies) {
    Player* const raider = computers[0];
    const int32_t star = HomeStar(human);
    // The missions are copied before the strike so that they can be compared ship by ship
    // afterwards.
    std::vector<int32_t> missions;
    for (int32_t i = 0; i < PlayerStarshipCount(human); ++i) missions.push_back(PlayerStarshipAt(human, i)->commander->mission);
    Relate(human, raider, RelationAtWar);
    SetHostility(human->relations.get(), raider->id, 1);
    // Spies on a raider of one world: coverage 100, so its new mission is always discovered.
    human->relations->spies[static_cast<size_t>(raider->id)] = 5;
    // Five spies on a race with one world reach 100. With less, discovery would depend on a roll
    // and the test could fail by chance.
    ASSERT_EQ(SpyCoverage(human->relations.get(), raider->id), 100);
    Strike(raider, MissionRaid, star);
    EXPECT_EQ(NoteEntries(human, star), 1);
    const std::string news = testnews::TakeQueuedTexts();
    EXPECT_NE(news.find(std::string("Spies discover ") + PlayerRaceName(raider, 0) + " mission against"), std::string::npos)
        << news;
    // Ships are compared by their place in the list, which works because nothing here adds or
    // removes a human starship.
    for (int32_t i = 0; i < PlayerStarshipCount(human); ++i)
        EXPECT_EQ(PlayerStarshipAt(human, i)->commander->mission, missions[static_cast<size_t>(i)]);
}

// The counterpart of the human case: a computer answers a detected attack by giving one of its own
// ships a patrol order.
TEST_F(RelationsGame, AComputerDefenderSendsAPatrolToItsAttackedSystem) {
    Player* const defender = computers[0];
    Player* const raider = computers[1];
    const int32_t star = HomeStar(defender);
    Relate(defender, raider, RelationAtWar);
    SetHostility(defender->relations.get(), raider->id, 1);
    Strike(raider, MissionAttack, star);
    // Read after the strike and just before the detection, so the later comparison covers the
    // detection alone.
    const int32_t hookStar = defender->hook.star;
    // An order may still be waiting in the pending fields or already be under way, so a ship
    // counts in either state, and only once.
    const auto patrols = [defender, star]() {
        int32_t n = 0;
        for (int32_t i = 0; i < PlayerStarshipCount(defender); ++i) {
            const Commander* const c = PlayerStarshipAt(defender, i)->commander.get();
            if ((c->pendingMission == MissionPatrol && c->pendingTarget.star == star) ||
                (c->mission == MissionPatrol && c->destination.star == star))
                ++n;
        }
        return n;
    };
    // Patrols already ordered to this star, by the strike or earlier, must not be credited to the
    // detection, so the test asks for an increase.
    const int32_t before = patrols();
    DetectAttack(defender, raider->id, MissionAttack, star, 0, 0, 0);
    EXPECT_GT(patrols(), before);
    EXPECT_EQ(defender->hook.star, hookStar) << "the hook is restored";
}

// Covers the limit on the number of spies, the odds shown to the player, and the refusal of a
// mission whose chance has fallen to zero.
TEST_F(RelationsGame, SpyMissionsNeedFewerThan31SpiesAndShowCombinedOdds) {
    Player* const victim = computers[0];
    World* const world = HomeWorld(victim);
    // 31 is the first count that is refused, and it is refused for each of the eight mission
    // kinds. One fewer, set below, opens missions again.
    Recruit(human, victim, 31);
    for (int32_t kind = 0; kind < 8; ++kind) EXPECT_EQ(SpyMissionPossible(human, kind, victim->id, 0), 0) << kind;
    human->relations->spies[static_cast<size_t>(victim->id)] = 30;
    EXPECT_EQ(SpyMissionPossible(human, SpyInciteUnrest, victim->id, 0), 1);
    EXPECT_EQ(SpyMissionPossible(human, SpyEliminate, victim->id, 0), 1);
    EXPECT_EQ(SpyMissionPossible(human, SpySabotageShips, victim->id, 0), 1);

    // A round base chance makes the expected odds easy to work out by hand.
    ASSERT_TRUE(SetSpyChance(world, 10));
    struct Case {
        int32_t spies, alert;
        const char* odds;
    } const cases[] = {{1, 0, "10%"}, {3, 0, "27%"}, {3, 120, "6%"}};
    for (const Case& c : cases) {
        human->relations->spies[static_cast<size_t>(victim->id)] = static_cast<uint8_t>(c.spies);
        human->relations->spyAlert[static_cast<size_t>(victim->id)] = c.alert;
        EXPECT_STREQ(SpyMissionOdds(human, SpyInciteUnrest, victim->id, 0), c.odds) << c.spies;
    }
    // On alert a chance of 3 quarters to nothing: no mission and nothing paid.
    ASSERT_TRUE(SetSpyChance(world, 3));
    // The last case of the loop leaves three spies and the alert of 120 in place, and this part
    // depends on both: 3 / 4 is 0 in whole numbers.
    const int32_t cash = human->cash;
    // A result of 0 means the mission did not take place. That differs from a mission whose spies
    // all fail, which returns 1 and is paid for.
    EXPECT_EQ(SpyMissionExecute(human, SpyInciteUnrest, victim->id, 0), 0);
    EXPECT_EQ(human->cash, cash);
    EXPECT_EQ(victim->turmoil, 0);
}

// The label is built from the world's current name, so renaming the world between calls is enough
// to test each form.
TEST_F(RelationsGame, SabotageLabelsNameTheWorldWithoutItsColonyWord) {
    Player* const victim = computers[0];
    World* const world = HomeWorld(victim);
    Recruit(human, victim, 1);
    struct Case {
        const char* name;
        // The word goes together with the space after it. A world named only Colony leaves
        // nothing, so the label ends in a space, and a name without the word is kept whole.
        const char* label;
    } const cases[] = {{"Colony Alpha", "Sabotage Alpha"}, {"Colony", "Sabotage "}, {"Tessar", "Sabotage Tessar"}};
    for (const Case& c : cases) {
        world->SetName(c.name);
        EXPECT_STREQ(SpyMissionLabel(human, SpySabotageWorld, victim->id, 0), c.label);
    }
    // A mission that is not aimed at a world has a fixed label without a name.
    EXPECT_STREQ(SpyMissionLabel(human, SpyStealResources, victim->id, 0), "Steal resources");
}

// Runs the mission under many seeds, because the number of spies that succeed and the sum taken
// both come from random rolls.
TEST_F(RelationsGame, StealingResourcesTakesTheSameRangeWhateverTheSuccesses) {
    Player* const victim = computers[0];
    Recruit(human, victim, 4);
    // With the world's security gone the chance is at its highest, so some of the seeds should
    // bring a theft.
    ASSERT_GT(OpenWorld(HomeWorld(victim)), 5);
    // Cash, spies and alert are put back for each seed, since a mission can change them all and
    // the next result would then depend on the one before.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        SetRandomSeed(seed);
        human->cash = 5000;
        victim->cash = 3000;
        human->relations->spies[static_cast<size_t>(victim->id)] = 4;
        human->relations->spyAlert[static_cast<size_t>(victim->id)] = 0;
        // The mission returns 1 even when no spy succeeds; it was carried out and paid for, and
        // the stolen sum is simply 0.
        ASSERT_EQ(SpyMissionExecute(human, SpyStealResources, victim->id, 0), 1);
        // Measured on the victim's side and then looked for on the thief's, so money that was lost
        // or created on the way would show.
        const int32_t stolen = 3000 - victim->cash;
        EXPECT_EQ(human->cash, 5000 - 100 + stolen) << "four spies cost 100";
        if (stolen != 0) {
            // The range is that of a single theft. If each of the four successes added its own
            // sum, the total could pass 1000; the victim's 3000 leaves room for that to be seen.
            EXPECT_GE(stolen, 200);
            EXPECT_LE(stolen, 1000);
        }
    }
}

// The highest index in the technology list is excluded from theft. The test first makes it the
// only difference between the two players, then adds an ordinary one.
TEST_F(RelationsGame, TheLastTechnologyIsNeverStolen) {
    Player* const victim = computers[0];
    const int32_t last = GetTechnologyCount() - 1;
    std::vector<uint8_t>& theirs = victim->research->techStates;
    std::vector<uint8_t>& ours = human->research->techStates;
    // With both lists equal there is nothing else to steal, so the result depends on the last
    // entry alone.
    for (int32_t t = 0; t <= last; ++t) theirs[static_cast<size_t>(t)] = ours[static_cast<size_t>(t)];
    theirs[static_cast<size_t>(last)] = TechDiscovered;
    ours[static_cast<size_t>(last)] = TechUnknown;
    EXPECT_EQ(HasStealableTechnology(human, victim), 0);
    // Five thefts are asked for, and the excluded technology still must not change hands when it
    // is the only candidate.
    SpyStealTechnology(human, victim, 5);
    EXPECT_EQ(ours[static_cast<size_t>(last)], TechUnknown);
    // A superseded technology still counts as known to its holder, so it can be stolen by a player
    // for whom it is merely available.
    theirs[0] = TechSuperseded;
    ours[0] = TechAvailable;
    EXPECT_EQ(HasStealableTechnology(human, victim), 1);
    SpyStealTechnology(human, victim, 5);
    // The comparison is by order of the states: anything from discovered upward counts as known,
    // so a theft that leaves a later state passes too.
    EXPECT_GE(ours[0], TechDiscovered);
}

// The search starts at a random place in the victim's list. Three thefts from three artifacts must
// empty it wherever it starts, so the entries before the starting place have to be reached as
// well.
TEST_F(RelationsGame, ArtifactsAreStolenFromTheDrawnPlaceOnWithoutRunningPastTheList) {
    Player* const victim = computers[0];
    // The serials 0 to 2 used below must exist.
    ASSERT_GE(GetArtifactCount(), 3);
    for (uint32_t seed = 1; seed < 12; ++seed) {
        // Dropping both lists means no artifacts at all. AddUnitArtifact is then called with no
        // list present and has to create one.
        victim->artifacts.reset();
        human->artifacts.reset();
        for (int32_t serial = 0; serial < 3; ++serial) AddUnitArtifact(victim, serial);
        SetRandomSeed(seed);
        SpyStealArtifacts(human, victim, 3);
        EXPECT_EQ(UnitArtifactCount(victim), 0) << seed;
        EXPECT_EQ(UnitArtifactCount(human), 3) << seed;
    }
}

TEST_F(RelationsGame, SpiesAreCountedOnlyOnPlayersInTheGame) {
    Player* const victim = computers[0];
    Player* const gone = computers[1];
    human->relations->spies[static_cast<size_t>(victim->id)] = 2;
    human->relations->spies[static_cast<size_t>(gone->id)] = 3;
    // Both targets are alive at this point, so the sum is 2 + 3.
    EXPECT_EQ(CountSpies(human->relations.get()), 5);
    // Adding to the delete list only marks a unit. The loop counts upward and so relies on the
    // player's lists keeping their length until DeletePendingObjects runs.
    for (int32_t i = 0; i < PlayerStarshipCount(gone); ++i) AddToDeleteList(PlayerStarshipAt(gone, i));
    for (int32_t i = 0; i < PlayerWorldCount(gone); ++i) AddToDeleteList(PlayerWorldAt(gone, i));
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    // Without units the player fails the survival check, which must come before the count below.
    ASSERT_EQ(CheckPlayerAlive(gone->id), 0);
    EXPECT_EQ(CountSpies(human->relations.get()), 2) << "spies left on a vanished player are not counted";
    // The lost spy has to come from the 2 that still count, not from the 3 left on the vanished
    // player.
    LoseSpy(human->relations.get(), 1);
    EXPECT_EQ(SpiesOn(human->relations.get(), victim->id), 1);
}

// A gift is limited by the giver's cash, and it earns trust on both sides, with the receiver
// gaining twice as much as the giver.
TEST_F(RelationsGame, CashGiftsMoveWhatThereIsAndEarnTrustByTheAmountAsked) {
    Player* const giver = computers[0];
    Player* const receiver = computers[1];
    Relate(giver, receiver, RelationRival);
    struct Case {
        // In the first case 800 is asked but only 300 is there, so 300 moves. The receiver gains
        // 360 * 50 = 18000 and the giver 9000. Asking 1500 doubles both, while asking 200 earns
        // the same as asking 800.
        int32_t cash, amount, moved, receiverTrust, giverTrust;
    } const cases[] = {
        {300, 800, 300, 360 * 50, 180 * 50},
        {5000, 1500, 1500, 720 * 50, 360 * 50},
        {5000, 200, 200, 360 * 50, 180 * 50},
    };
    for (const Case& c : cases) {
        // Cash and trust are reset for each case so that the gains do not add up from one to the
        // next.
        giver->cash = c.cash;
        receiver->cash = 0;
        giver->relations->trust[static_cast<size_t>(receiver->id)] = 0;
        receiver->relations->trust[static_cast<size_t>(giver->id)] = 0;
        GiveCash(giver, receiver->id, c.amount, 0);
        EXPECT_EQ(receiver->cash, c.moved) << c.amount;
        EXPECT_EQ(giver->cash, c.cash - c.moved) << c.amount;
        EXPECT_EQ(Trust(receiver, giver), c.receiverTrust) << c.amount;
        EXPECT_EQ(Trust(giver, receiver), c.giverTrust) << c.amount;
    }
}

// Three gifts are tried: a system with a world on it, a controlled system without one, and the
// same system to a receiver with no normal world. Only the second goes through, and a refused gift
// must not move its cash either.
TEST_F(RelationsGame, AStarSystemIsGivenOnlyWhenControlledAndTakenWithTheCashAlong) {
    Player* const giver = computers[0];
    Player* const receiver = computers[1];
    Relate(giver, receiver, RelationRival);
    World* const home = HomeWorld(giver);
    // Looks for a star that has no world and no owner, so that the giver can take control of it.
    // The loop leaves out the last star.
    int32_t free = -1;
    for (int32_t s = 0; s + 1 < GetStarCount() && free < 0; ++s)
        if (!GetStarSystem(s)->hasWorld && StarSystemOwner(GetStarSystem(s)) == 0) free = s;
    ASSERT_GE(free, 0);
    WorldAddStarSystem(home, free, nullptr);
    ASSERT_EQ(StarSystemOwner(GetStarSystem(free)), giver->id);
    giver->cash = 5000;
    receiver->cash = 0;
    // The tally is compared as a difference, because it may already hold gifts made earlier in the
    // game.
    const int64_t gifts = Tally().gifts;

    // The giver's home star is named with 700 in cash. Refusing the system has to refuse the cash
    // with it.
    GiveStarSystem(giver, receiver->id, home->GetStarIndex(), 700, 0);
    EXPECT_EQ(receiver->cash, 0) << "a system with a world of its own is not given";
    EXPECT_EQ(StarSystemOwner(GetStarSystem(home->GetStarIndex())), giver->id);

    // The receiver had asked for it: the selection goes with the gift.
    SetWantedSystem(receiver->relations.get(), giver->id, free + 1);
    receiver->relations->trust[static_cast<size_t>(giver->id)] = 0;
    GiveStarSystem(giver, receiver->id, free, 700, 0);
    EXPECT_EQ(StarSystemOwner(GetStarSystem(free)), receiver->id);
    EXPECT_EQ(WorldControlledSystemCount(HomeWorld(receiver)), 1);
    EXPECT_EQ(receiver->cash, 700);
    // 900 * 50 = 45000 for the system and its 700 together, starting from the trust of 0 set just
    // above.
    EXPECT_EQ(Trust(receiver, giver), 900 * 50);
    EXPECT_EQ(WantedStarSystem(receiver->relations.get(), giver->id), nullptr);
    // The lookup above could give null for other reasons, so the stored value is checked as well.
    EXPECT_EQ(receiver->relations->wantedSystem[static_cast<size_t>(giver->id)], 0);

    // A receiver without a normal world gets nothing, no trust, no cash.
    HomeWorld(giver)->lifeState = LifeNormal;
    // Only the state of the receiver's world differs from the gift that worked, so the refusal can
    // be traced to it.
    HomeWorld(receiver)->lifeState = LifeDisrupted;
    // Undoes the first gift: the receiver releases the system before the giver takes it back.
    WorldReleaseStarSystem(HomeWorld(receiver), free, nullptr);
    WorldAddStarSystem(home, free, nullptr);
    receiver->relations->trust[static_cast<size_t>(giver->id)] = 0;
    GiveStarSystem(giver, receiver->id, free, 700, 0);
    EXPECT_EQ(StarSystemOwner(GetStarSystem(free)), giver->id);
    // Still the 700 of the gift that worked; the second 700 stayed with the giver.
    EXPECT_EQ(receiver->cash, 700);
    EXPECT_EQ(Trust(receiver, giver), 0);
    HomeWorld(receiver)->lifeState = LifeNormal;
    EXPECT_EQ(Tally().gifts - gifts, 1) << "only the system given counts as a gift";
}

TEST_F(RelationsGame, ATechnologyGiftClearsTheWantedSelectionAndBringsItsCash) {
    Player* const giver = computers[0];
    Player* const receiver = computers[1];
    Relate(giver, receiver, RelationRival);
    int32_t t = 0;
    while (t < GetTechnologyCount() - 1 && receiver->research->techStates[static_cast<size_t>(t)] >= TechDiscovered) ++t;
    // The state lists are indexed by a technology's place, while the gift names it by its code, so
    // both forms are needed here.
    const Technology* const tech = TechnologyByIndex(t);
    giver->research->techStates[static_cast<size_t>(t)] = TechDiscovered;
    // The receiver first asks for this very technology. The assertion after it makes sure that
    // there is a selection for the gift to clear.
    SelectWantedTech(receiver->relations.get(), giver->id, tech);
    ASSERT_EQ(WantedTech(receiver->relations.get(), giver->id), tech);
    giver->cash = 1000;
    receiver->cash = 0;
    GiveTechnology(giver, receiver->id, tech->code, 400, 0);
    EXPECT_GE(receiver->research->techStates[static_cast<size_t>(t)], TechDiscovered);
    EXPECT_EQ(WantedTech(receiver->relations.get(), giver->id), nullptr);
    EXPECT_EQ(receiver->cash, 400);
}

// Follows the lists through three stages: an unmet opponent, a met one with too few wanted
// technologies for a recommendation, and a friendlier one with enough of them.
TEST_F(RelationsGame, TradeListsAreKeptForMetOpponentsAndRecommendOnlyBeyondTheReserve) {
    SetComputerSkill(0);
    Player* const owner = computers[0];
    Player* const other = computers[1];
    Relations* const r = owner->relations.get();
    const size_t o = static_cast<size_t>(other->id);
    // The two know the same, then the opponent knows 6 (or 10) the owner lacks and the owner 9
    // of the lowest level the opponent lacks.
    std::vector<uint8_t>& mine = owner->research->techStates;
    std::vector<uint8_t>& theirs = other->research->techStates;
    std::vector<int32_t> unknown;
    // Stops before the last technology, so the 19 picked below are all ordinary ones.
    for (int32_t t = 0; t < GetTechnologyCount() - 1; ++t) {
        theirs[static_cast<size_t>(t)] = mine[static_cast<size_t>(t)];
        if (mine[static_cast<size_t>(t)] < TechDiscovered) unknown.push_back(t);
    }
    // The stages use 9 + 6 + 4 = 19 technologies that neither side knows at the start.
    ASSERT_GE(unknown.size(), 19u);
    // Sorted by level, so the owner's 9 are the lowest and the opponent's come after them.
    std::sort(unknown.begin(), unknown.end(), [](int32_t a, int32_t b) {
        return TechnologyLevel(TechnologyByIndex(a)) < TechnologyLevel(TechnologyByIndex(b));
    });
    for (size_t i = 0; i < 9; ++i) mine[static_cast<size_t>(unknown[i])] = TechDiscovered;
    for (size_t i = 9; i < 15; ++i) theirs[static_cast<size_t>(unknown[i])] = TechDiscovered;
    // The state lists are written to directly, so the version is raised by hand to make the
    // refresh see a change.
    ++other->research->itemsVersion;

    RefreshTradeLists(r);
    EXPECT_TRUE(r->wantedTechs[o].empty()) << "an unmet opponent gets no lists";
    // Giving the opponent a status is what makes it count as met; the same refresh now fills the
    // lists.
    SetRelation(r, other->id, RelationRival);
    r->trust[o] = 0;
    // The refresh for the unmet opponent may already have taken note of the earlier version, so it
    // is raised again.
    ++other->research->itemsVersion;
    RefreshTradeLists(r);
    ASSERT_EQ(r->wantedTechs[o].size(), 6u);
    EXPECT_EQ(r->offerableTechs[o].size(), 9u);
    EXPECT_EQ(r->recommendedWantedTech[o], nullptr) << "6 wanted within a reserve of 8";
    EXPECT_EQ(r->recommendedOfferedTech[o], nullptr);

    for (size_t i = 15; i < 19; ++i) theirs[static_cast<size_t>(unknown[i])] = TechDiscovered;
    // 80 * 1200 = 96000 of trust lowers the reserve from 8 to 4. With 10 wanted, 10 - 4 = 6 are
    // left to recommend from.
    r->trust[o] = 80 * 1200;  // friendly: a reserve of 4
    for (uint32_t seed = 1; seed < 10; ++seed) {
        SetRandomSeed(seed);
        // The selection is emptied for each seed; otherwise the one from the last round would
        // remain and the refresh would have nothing to fill in.
        SelectWantedTech(r, other->id, nullptr);
        ++other->research->itemsVersion;
        RefreshTradeLists(r);
        ASSERT_EQ(r->wantedTechs[o].size(), 10u);
        const Technology* const want = r->recommendedWantedTech[o];
        ASSERT_NE(want, nullptr) << seed;
        const auto& list = r->wantedTechs[o];
        // The list holds technology places as bytes. If the recommendation were not in it, the
        // search would give the end, position 10, and the check below would fail too.
        const auto at = std::find_if(list.begin(), list.end(), [want](uint8_t t) { return TechnologyByIndex(t) == want; });
        EXPECT_LT(at - list.begin(), 6) << "one of the 6 lowest";
        EXPECT_EQ(WantedTech(r, other->id), want) << "an empty selection takes the recommendation";
    }
}

// The lead is worked out while the wanted systems are rebuilt, so the rebuild is called after each
// change in the opponent's holdings.
TEST_F(RelationsGame, TerritoryLeadComparesControlledSystems) {
    Player* const owner = computers[0];
    Player* const other = computers[1];
    SetRelation(owner->relations.get(), other->id, RelationRival);
    World* const world = HomeWorld(other);
    std::vector<int32_t> free;
    for (int32_t s = 0; s + 1 < GetStarCount(); ++s)
        if (!GetStarSystem(s)->hasWorld && StarSystemOwner(GetStarSystem(s)) == 0) free.push_back(s);
    ASSERT_GE(free.size(), 15u);
    struct Case {
        // With 15 systems controlled the lead is 3, with 11 it is 1, and with 10 there is none.
        int32_t total, lead;
    } const cases[] = {{15, 3}, {11, 1}, {10, 0}};
    // The totals fall from case to case. The first is reached by adding free stars, the later ones
    // by releasing the first system of the world's list until the count fits.
    for (const Case& c : cases) {
        while (WorldControlledSystemCount(world) > c.total)
            WorldReleaseStarSystem(world, WorldStarSystemStar(world, 0)->starIndex, nullptr);
        for (size_t i = 0; WorldControlledSystemCount(world) < c.total; ++i) WorldAddStarSystem(world, free[i], nullptr);
        RebuildWantedSystems(owner->relations.get(), other->id, 8);
        EXPECT_EQ(owner->relations->territoryLead[static_cast<size_t>(other->id)], c.lead) << c.total;
    }
}

// The value depends on the relation in the first player's record, so only that side is set. A
// system or technology alone is weighed twice as heavily as one given in exchange.
TEST_F(RelationsGame, TradeValuesWeighTheRelation) {
    Player* const x = computers[0];
    Player* const y = computers[1];
    std::vector<const Star*> stars;
    std::vector<int32_t> values;
    // Picks two systems with positive and different values, so that the exchange below has a
    // difference that is not zero.
    for (int32_t s = 0; s + 1 < GetStarCount() && stars.size() < 2; ++s) {
        const int32_t v = StarSystemValue(GetStarSystem(s), 1, 0);
        if (v > 0 && (values.empty() || v != values[0])) {
            stars.push_back(GetStarObject(s));
            values.push_back(v);
        }
    }
    ASSERT_EQ(stars.size(), 2u);
    struct Case {
        int32_t relation, weight;
    } const cases[] = {{RelationRival, 25}, {RelationNeutral, 20}, {RelationAlly, 10}, {RelationUnion, 20}};
    for (const Case& c : cases) {
        SetRelation(x->relations.get(), y->id, c.relation);
        // For a system worth 4 between Rivals this gives 4 * 25 * 10 = 1000.
        EXPECT_EQ(StarSystemTradeValue(nullptr, stars[0], x->id, y->id), values[0] * c.weight * 10);
        // In an exchange only the difference counts, at half the factor. Values of 4 and 3 between
        // Rivals give 1 * 25 * 5 = 125, and the result turns negative when the first system is the
        // better one.
        EXPECT_EQ(StarSystemTradeValue(stars[1], stars[0], x->id, y->id), (values[0] - values[1]) * c.weight * 5);
    }
    const Technology* const a = TechnologyByIndex(0);
    const Technology* const b = TechnologyByIndex(GetTechnologyCount() - 2);
    SetRelation(x->relations.get(), y->id, RelationNeutral);
    // Technologies follow the same pattern with their levels: 10 as the factor for an exchange, 20
    // for one alone, on top of the Neutral weight of 20.
    EXPECT_EQ(TechTradeValue(a, b, x->id, y->id), (TechnologyLevel(b) - TechnologyLevel(a)) * 20 * 10);
    EXPECT_EQ(TechTradeValue(nullptr, b, x->id, y->id), TechnologyLevel(b) * 20 * 20);
}

// An offer is made while the system is empty, then a world is founded there. The stored offer must
// not outlive the condition that allowed it.
TEST_F(RelationsGame, AnOfferedSystemThatGotAWorldIsNoLongerOffered) {
    Player* const owner = computers[0];
    World* const home = HomeWorld(owner);
    int32_t target = -1, record = -1;
    for (int32_t i = 0; i < GetPlanetRecordCount() && target < 0; ++i) {
        const PlanetRecord* const planet = GetPlanetRecord(i);
        const StarSystem* const system = GetStarSystem(planet->starIndex);
        // The record needs an existing planet object, because a world is founded on it later, and
        // its system must be without world or owner so that it can be offered first.
        if (!system->hasWorld && StarSystemOwner(system) == 0 && planet->object && IsKind(planet->object, "Planet")) {
            target = planet->starIndex;
            record = i;
        }
    }
    ASSERT_GE(target, 0);
    WorldAddStarSystem(home, target, nullptr);
    Relations* const r = owner->relations.get();
    const int32_t opp = computers[1]->id;
    SetOfferedSystem(r, opp, target + 1);
    // The offer must work before the world is founded, or the null result afterwards would prove
    // nothing.
    EXPECT_EQ(OfferedStarSystem(r, opp), GetStarObject(target));
    ASSERT_NE(WorldInit(static_cast<int8_t>(owner->id), 0, record, 10, 0), nullptr);
    ASSERT_TRUE(GetStarSystem(target)->hasWorld);
    EXPECT_EQ(OfferedStarSystem(r, opp), nullptr);
    EXPECT_EQ(r->offeredSystem[static_cast<size_t>(opp)], 0) << "the selection is cleared";
}

// Everything a player holds, as ids and counts, to compare after the merger.
struct Holdings {
    // Plain pointers to the units themselves. They can be followed after a merger only because
    // units change owner and are not created anew.
    std::vector<SpaceObject*> units;
    int32_t cash;
    int32_t artifacts;
};

Holdings HoldingsOf(const Player* p) {
    Holdings h{{}, p->cash, UnitArtifactCount(p)};
    // Units lie in four separate lists by type, so the snapshot has to walk each of them.
    for (const PtrList* list : {&p->worlds, &p->starships, &p->freighters, &p->colonyShips})
        for (int32_t i = 0; i < PtrListCount(list); ++i) h.units.push_back(PtrListGetPtr<SpaceObject>(list, i));
    return h;
}

// Counts the units at each star from the lists themselves, as a reference for the presence counts
// the game updates step by step.
std::map<int32_t, int32_t> Recount(const Player* player) {
    std::map<int32_t, int32_t> counts;
    for (const PtrList* list : {&player->worlds, &player->starships, &player->freighters, &player->colonyShips})
        for (int32_t i = 0; i < PtrListCount(list); ++i) ++counts[PtrListGetPtr<SpaceObject>(list, i)->GetStarIndex()];
    return counts;
}

// Stars and counts are parallel lists, with the star index stored in the pointer slot. A star left
// behind with a count of 0 would still appear in this map and make it differ from the recount.
std::map<int32_t, int32_t> Presence(const Player* player) {
    std::map<int32_t, int32_t> counts;
    for (int32_t i = 0; i < PtrListCount(&player->presenceStars); ++i)
        counts[static_cast<int32_t>(PtrListGetAt(&player->presenceStars, i))] = player->presenceCounts[static_cast<size_t>(i)];
    return counts;
}

// Goes through the invasion itself and not a direct merger call, so it also covers the step from
// losing the last world to being absorbed. The state of both sides is recorded first, as the
// conquered player no longer exists afterwards.
TEST_F(RelationsGame, InvadingTheLastWorldHandsOverEveryUnitTechnologyCashAndArtifact) {
    Player* const conqueror = computers[0];
    Player* const conquered = computers[1];
    // Saved now because the player cannot be asked for its id once it has left the game.
    const int32_t conqueredId = conquered->id;
    Relate(conqueror, conquered, RelationAtWar);
    SetHostility(conqueror->relations.get(), conqueredId, 1);
    conquered->cash = 2345;
    // The sum of both treasuries before the war is what the conqueror must hold in the end.
    const int32_t cash = conqueror->cash + conquered->cash;
    for (int32_t serial = 0; serial < 3; ++serial) AddUnitArtifact(conquered, serial);
    // The conquered knows technologies the conqueror does not, one of them of a later age.
    std::vector<int32_t> learnt;
    for (int32_t t = 0; t < GetTechnologyCount() - 1 && learnt.size() < 3; ++t)
        if (conqueror->research->techStates[static_cast<size_t>(t)] < TechDiscovered &&
            TechnologyByIndex(t)->age <= 1) {
            DiscoverTechnology(conquered->research.get(), TechnologyByIndex(t)->code, 0, 1, 0);
            learnt.push_back(t);
        }
    // One age on from the start, so that the conqueror's own age has something to rise to.
    conquered->age = 1;
    const Holdings before = HoldingsOf(conquered);
    const Holdings own = HoldingsOf(conqueror);
    const DiplomacyTally tally = Tally();

    // Troops from the conqueror's world take the conquered's last world.
    ASSERT_EQ(PlayerWorldCount(conquered), 1);
    auto* const lastWorld = static_cast<World*>(PlayerWorldAt(conquered, 0));
    Personnel troops{};
    PersonnelInit(&troops, 40);
    PersonnelAdd(&troops, 0, 30);
    // A result of 1 is a successful landing; the checks that follow depend on the merger it sets
    // off.
    ASSERT_EQ(InvadeWorld(lastWorld, PlayerWorldAt(conqueror, 0), &troops, 0, 0), 1);
    EXPECT_EQ(lastWorld->PopulationCount(), 30) << "the troops live on the world";
    EXPECT_EQ(GetPlayer(conqueredId), nullptr) << "the conquered race leaves the game";
    // An invasion counts as a conquest and not as a surrender, and only once.
    EXPECT_EQ(Tally().conquests - tally.conquests, 1);
    EXPECT_EQ(Tally().surrenders - tally.surrenders, 0);
    EXPECT_EQ(conqueror->polityForm, 1) << "an Empire";
    for (SpaceObject* const unit : before.units) EXPECT_EQ(unit->owner, conqueror->id);
    // The totals must add up exactly: a unit entered twice or left out would not show in the owner
    // check alone.
    EXPECT_EQ(HoldingsOf(conqueror).units.size(), own.units.size() + before.units.size());
    EXPECT_EQ(conqueror->cash, cash);
    EXPECT_EQ(UnitArtifactCount(conqueror), own.artifacts + 3);
    for (const int32_t t : learnt) EXPECT_GE(conqueror->research->techStates[static_cast<size_t>(t)], TechDiscovered);
    EXPECT_EQ(conqueror->age, 1) << "up to the conquered's age";
    EXPECT_EQ(Presence(conqueror), Recount(conqueror)) << "presence equals a recount";
    const std::string news = testnews::TakeQueuedTexts();
    EXPECT_EQ(news.find("conquer"), std::string::npos) << "no human concerned: " << news;

    // The running game draws its view before the save, as a load's redraw does after it.
    headless::StepFrames(2);
    const longgame::SaveCheck check = longgame::SaveLoadSave("Merged");
    // An empty fault means that the merged game came through the save check without a difference.
    EXPECT_EQ(check.fault, "");
}

// Absorbing a race must also work for a player that owns no world at the time, and the artifacts
// taken over must respect the limit.
TEST_F(RelationsGame, APlayerWithoutWorldsConquersEverythingAndArtifactsStopAt25) {
    // A civilization that lost its last world but still has ships absorbs another.
    Player* const conqueror = computers[0];
    Player* const conquered = computers[1];
    // Counts downward, so the places still to be visited stay valid even if the list were to
    // shrink.
    for (int32_t i = PlayerWorldCount(conqueror) - 1; i >= 0; --i) AddToDeleteList(PlayerWorldAt(conqueror, i));
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    ASSERT_EQ(PlayerWorldCount(conqueror), 0);
    // The remainder keeps the serials within the existing artifacts, so some are held more than
    // once. 24 + 3 would be 27, which passes the limit of 25.
    for (int32_t serial = 0; serial < 24; ++serial) AddUnitArtifact(conqueror, serial % GetArtifactCount());
    for (int32_t serial = 0; serial < 3; ++serial) AddUnitArtifact(conquered, serial);
    const Holdings before = HoldingsOf(conquered);
    // The last argument chooses the form: 0 conquers, 1 federates, as in the next test.
    FormFederationOrConquer(conqueror, conquered->id, 0);
    for (SpaceObject* const unit : before.units) EXPECT_EQ(unit->owner, conqueror->id);
    EXPECT_GT(PlayerWorldCount(conqueror), 0);
    EXPECT_EQ(UnitArtifactCount(conqueror), 25);
    EXPECT_EQ(Presence(conqueror), Recount(conqueror));
}

// The peaceful form of the merger between allies. It also covers merging the technology states,
// where a state taken over has to be reflected in the count of available ones.
TEST_F(RelationsGame, TwoComputersFederateWithoutNewsAndTheAbsorbedRaceIsGone) {
    Player* const a = computers[0];
    Player* const b = computers[1];
    Relate(a, b, RelationAlly);
    const int32_t bId = b->id;
    // A technology open to a that b holds as obsolete: a takes it as it stands, and no longer
    // counts it open.
    std::vector<uint8_t>& states = a->research->techStates;
    const auto open = std::find(states.begin(), states.end(), static_cast<uint8_t>(TechAvailable));
    // Must hold before the place is worked out, since the end of the list is not a technology.
    ASSERT_NE(open, states.end());
    const size_t t = static_cast<size_t>(open - states.begin());
    b->research->techStates[t] = TechObsolete;
    FormFederationOrConquer(a, bId, 1);
    // The obsolete state is taken over as such and is not turned into a fresh discovery.
    EXPECT_EQ(states[t], TechObsolete);
    // The stored count is compared with a recount of the list, which shows whether it was lowered
    // when the technology stopped being available.
    EXPECT_EQ(a->research->availableCount,
              static_cast<uint32_t>(std::count(states.begin(), states.end(), static_cast<uint8_t>(TechAvailable))));
    // 2 marks a federation, while the conquest above gives 1.
    EXPECT_EQ(a->polityForm, 2);
    EXPECT_EQ(GetPlayer(bId), nullptr);
    EXPECT_EQ(testnews::TakeQueuedTexts(), "");
    // The ally was the race just absorbed, so its id must not stay behind in the record.
    EXPECT_EQ(GetAllyId(a->relations.get()), 0);
}

// Attack notes belong to a player, so they would be lost with the conquered race unless the merger
// moved them to the new owner of the star.
TEST_F(RelationsGame, TheHumanHearsOfItsConquestAndKeepsItsNotes) {
    Player* const conquered = computers[0];
    Player* const raider = computers[1];
    // The conquered had noted a raid by someone the human is at war with.
    Relate(human, raider, RelationAtWar);
    SetHostility(human->relations.get(), raider->id, 1);
    const int32_t star = HomeStar(conquered);
    Strike(raider, MissionRaid, star);
    DetectAttack(conquered, raider->id, MissionRaid, star, 0, 0, 1);
    ASSERT_EQ(NoteEntries(conquered, star), 1);
    // Clears the news of the raid, so that the text found below can only come from the conquest.
    testnews::TakeQueuedTexts();
    FormFederationOrConquer(human, conquered->id, 0);
    EXPECT_EQ(NoteEntries(human, star), 1) << "the note is taken over";
    const std::string news = testnews::TakeQueuedTexts();
    EXPECT_NE(news.find(std::string(PlayerRaceName(human, 1)) + " conquer"), std::string::npos) << news;
}

// Targets are stored as index plus one with 0 for an empty slot. They are held for a while and
// then pushed out slot by slot.
TEST_F(RelationsGame, TheRaidMemoryHoldsItsTargetsAndNeverAnEmptySlot) {
    Player* const p = computers[0];
    std::fill(std::begin(p->recentRaidTargets), std::end(p->recentRaidTargets), 0);
    p->recentRaidHold = 0;
    // An index of -1 plus one is 0, the value of an empty slot, so without a check of its own it
    // would match.
    EXPECT_EQ(IsRecentRaidTarget(p, -1), 0) << "empty slots are no target";
    AddRecentRaidTarget(p, 5);
    EXPECT_EQ(IsRecentRaidTarget(p, 5), 1);
    EXPECT_EQ(p->recentRaidHold, 8);
    // These 8 periods use up the hold set by the add. The target has not moved: slot 0 still holds
    // 5 + 1 = 6.
    for (int32_t period = 0; period < 8; ++period) AgeRecentRaidTargets(p);
    EXPECT_EQ(p->recentRaidTargets[0], 6) << "held for 8 periods";
    // From here each period moves the memory on by one slot, and after 7 of them the target is no
    // longer found, 15 periods after it was added.
    for (int32_t period = 0; period < 7; ++period) AgeRecentRaidTargets(p);
    EXPECT_EQ(IsRecentRaidTarget(p, 5), 0) << "then aged out one slot a period";
}

// The same fixture with a single computer opponent, so that the human can be the only race it has
// met.
class TwoCivilizationGame : public RelationsGame {
protected:
    int32_t Civilizations() const override { return 2; }
};

// First checks how a large number of rolls is sorted, then looks for one success of each mission
// kind and checks what it costs the human in the victim's eyes.
TEST_F(TwoCivilizationGame, SpiesSentByTheOnlyRaceMetAreExposedAndEachSuccessCostsOneIncident) {
    Player* const victim = computers[0];
    SetRelation(human->relations.get(), victim->id, RelationRival);
    // With a single race met, a discovered spy leaves no doubt about its sender, so it counts as
    // exposed and not merely as caught.
    human->relations->racesMet = 1;
    SpyRoll roll;
    RollSpies(human, 200, &roll, 10, 0);
    EXPECT_EQ(roll.caught, 0) << "every failed roll of 50 or more exposes";
    EXPECT_GT(roll.exposed, 0);
    // Each roll falls into exactly one group. The caught are left out of the sum because they were
    // shown to be 0.
    EXPECT_EQ(roll.successes + roll.noResult + roll.exposed, 200);

    Recruit(human, victim, 1);
    const int32_t chance = OpenWorld(HomeWorld(victim));
    ASSERT_GT(chance, 5);
    for (const int32_t kind : {SpyStealResources, SpyInciteUnrest, SpyStealArtifact, SpySabotageWorld, SpySabotageShips}) {
        bool succeeded = false;
        // Tries seeds until the one spy succeeds. The state is rebuilt for each attempt, because a
        // failed mission can cost the spy, the cash or the trust that the next one needs.
        for (uint32_t seed = 1; seed < 200 && !succeeded; ++seed) {
            human->cash = 20000;
            victim->cash = 60000;
            human->relations->spies[static_cast<size_t>(victim->id)] = 1;
            human->relations->spyAlert[static_cast<size_t>(victim->id)] = 0;
            human->relations->sabotageSpies[static_cast<size_t>(victim->id)] = 0;
            // Stealing an artifact needs one to steal, and an earlier success may have taken it.
            if (victim->artifacts == nullptr || victim->artifacts->empty()) AddUnitArtifact(victim, 0);
            victim->relations->spyIncidents[static_cast<size_t>(human->id)] = 0;
            victim->relations->trust[static_cast<size_t>(human->id)] = 60000;
            victim->turmoil = 0;
            SetRandomSeed(seed);
            // The one spy's roll, drawn again by the mission from the same seed.
            const int32_t r = RandomPercent();
            SetRandomSeed(seed);
            ASSERT_EQ(SpyMissionExecute(human, kind, victim->id, 0), 1) << kind;
            // A roll below the chance is a success, so 4 succeeds against a chance of 5 and 5 does
            // not. Failed attempts are skipped, as their cost is not the subject here.
            if (r >= chance) continue;
            succeeded = true;
            EXPECT_EQ(victim->relations->spyIncidents[static_cast<size_t>(human->id)], 1) << kind;
            // One incident costs 360 * 50 / 2 = 9000, which leaves 51000 of the 60000.
            EXPECT_EQ(Trust(victim, human), 60000 - 360 * 50 / 2) << kind;
        }
        // Without this a kind that never succeeded would pass without a single check.
        EXPECT_TRUE(succeeded) << kind;
    }
}

TEST_F(RelationsGame, SpyCoverageOfAnOpponentWithoutWorldsCountsOneWorld) {
    Player* const target = computers[0];
    for (int32_t i = PlayerWorldCount(target) - 1; i >= 0; --i) AddToDeleteList(PlayerWorldAt(target, i));
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    ASSERT_EQ(PlayerWorldCount(target), 0);
    human->relations->spies[static_cast<size_t>(target->id)] = 3;
    // Three spies give 60, the same 20 for each spy as on a race with one world, where five reach
    // 100.
    EXPECT_EQ(SpyCoverage(human->relations.get(), target->id), 60);
}

}  // namespace
