// Two computer civilizations at war in a 150-star galaxy, every player run by the computer
// (AutoPlay), play three years headless through the real frame: ships of every mission kind
// run; patrols and raids are chosen and patrols end; a ship with a wormhole tap passes an unexplored
// wormhole and its owner learns the far end; three attackers sent on one world fix one group
// date and set out so as to arrive together; the mission tables stay in step with the
// commanders at every date unit, and a second run saves the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../../bench/mission_table_check.h"
#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/mission_routines.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "command/missions/attack_mission.h"
#include "command/missions/patrol_mission.h"
#include "command/missions/raid_mission.h"
#include "command/missions/wormhole_mission.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "galaxy/object_refs.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/cities.h"
#include "galaxy/spacedocks.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "galaxy/planets.h"
#include "players/world_builds.h"
#include "galaxy/wormholes.h"
#include "players/hostility.h"
#include "players/player_services.h"
#include "combat/assault_pods.h"
#include "players/players.h"
#include "players/unit_decision.h"
#include "technology/research_state.h"
#include "players/relations.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "shell/tips.h"
#include "engine/program_entry.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "technology/components/hulls.h"

namespace {

constexpr uint32_t ThreeYears = 180;
constexpr uint32_t Seed = 5151;
// The two computer players at war; player 1, the human, stays out of it (AutoPlay runs it too).
constexpr int32_t A = 2, B = 3;
// When the reinforcements arrive: the first patrols have taken up their posts.
constexpr uint32_t Reinforced = 20;

World* HomeOf(int32_t player) {
    const Player* const p = GetPlayer(player);
    return p && PlayerWorldCount(p) ? static_cast<World*>(PlayerWorldAt(p, 0)) : nullptr;
}

// What one attacker did over the run.
struct Watch {
    Starship* ship = nullptr;
    int32_t cost = 0;        // its path cost when its launch date was fixed
    uint32_t launch = 0;     // that launch date
    uint32_t groupDate = 0;  // the group's date then
    uint32_t setOut = 0;     // the first date it was on its way to the target
};

class WarMissionsAutoPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
    }
    void TearDown() override {
        AutoPlay = 0;
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }

    static void War(int32_t a, int32_t b) {
        Relations* const ra = GetPlayer(a)->relations.get();
        Relations* const rb = GetPlayer(b)->relations.get();
        FirstEncounter(ra, b);
        FirstEncounter(rb, a);
        SetRelation(ra, b, RelationAtWar);
        SetRelation(rb, a, RelationAtWar);
        SetHostility(ra, b, 1);
        SetHostility(rb, a, 1);
    }
    // The owner's hook on the target while the captain is given the mission.
    static void Send(Starship* ship, int32_t mission, const Destination& target, int32_t flag) {
        Player* const owner = GetPlayer(ship->owner);
        const Destination saved = owner->hook;
        SetHook(owner, target);
        ship->commander->SetMission(ship, mission, flag);
        SetHook(owner, saved);
    }
    // A young game's yard takes longer than the run over a refit: the new ship gets at once what
    // its captain's refit plan asks for, the rest of its hull filled with the plan's first pick,
    // and leaves the dock.
    static Starship* Built(int32_t owner, int32_t hull) {
        Starship* const ship = BuildStarshipOfHull(HomeOf(owner), hull, 1);
        if (!ship) return nullptr;
        Commander* const c = ship->commander.get();
        ComponentSet* const set = ship->componentSet.get();
        c->PlanService(ship, 0, 1, nullptr, 0);
        const PtrList* const codes = &c->targets[CommanderInstallCodes];
        for (int32_t k = 0; k < PtrListCount(codes); ++k)
            AddComponentByCode(set, reinterpret_cast<const char*>(PtrListGetAt(codes, k)), 0, 0, 0);
        const char* const more = PtrListCount(codes) ? reinterpret_cast<const char*>(PtrListGetAt(codes, 0)) : nullptr;
        while (more && GetFreeSpace(set) > 0 && AddComponentByCode(set, more, 0, 0, 0) >= 0) {
        }
        c->ClearServicePlan(ship);
        c->serviceWorld = nullptr;
        if (Spacedock* const dock = HomeOf(owner)->spacedock; dock && SpacedockHasShip(dock, ship))
            SpacedockReleaseShip(dock, 1);
        return ship;
    }
    // The victim has scanned the planets within its colony ships' reach and chooses one to
    // settle; it claims that world-less system as a route claim does, and the raider knows it.
    int32_t claimedPlanets[4] = {-1, -1, -1, -1};
    int32_t ClaimForRaid(int32_t raider, int32_t victim) {
        Player* const v = GetPlayer(victim);
        const int32_t home = HomeOf(victim)->GetStarIndex();
        for (int32_t i = 0; i < GetPlanetRecordCount(); ++i) {
            PlanetRecord* const record = GetPlanetRecord(i);
            const int32_t d = StarDistance(record->starIndex, home);
            if (d < 4 || d > v->colonyRange) continue;
            StarSystemDiscover(GetStarSystem(record->starIndex), victim);
            PlanetKnownTo(record, victim, 1, 1);
        }
        const int32_t planet = ChooseColonyTarget(v) - 1;
        if (planet < 0) return -1;
        claimedPlanets[victim] = planet;
        const int32_t star = GetPlanetRecord(planet)->starIndex;
        StarSystem* const system = GetStarSystem(star);
        if (system->hasWorld || StarSystemOwner(system) != 0) return -1;
        WorldAddStarSystem(HomeOf(victim), star, nullptr);
        StarSystemDiscover(system, raider);
        return StarSystemOwner(system) == victim ? star : -1;
    }
    // Stands the ship in the star system, some way from the star, its navigator there too.
    static void PlaceIn(Starship* ship, int32_t star, int32_t offset) {
        ship->SpaceObjectChangeStar(star);
        const StarRecord* const record = GetStarRecord(star);
        ship->SetPosition(record->x + 1500 + offset, record->y + 900);
        ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
        ship->UpdateObjectBeneath();
    }

    // Kinds of mission begun and ended over the run, by any ship.
    std::set<int32_t> begun, ended;
    std::vector<Watch> attackers;
    Starship* tapper = nullptr;
    Wormhole* hole = nullptr;
    bool passed = false;
    int32_t targetStar = -1;
    int32_t claims[4] = {-1, -1, -1, -1};
    bool settled[4] = {};
    uint32_t start = 0;

    // One game from the same start, three years long; its saved bytes, or empty on a fault.
    std::vector<uint8_t> Play(uint32_t units = ThreeYears) {
        AutoPlay = 0;
        GameSpeed = 2;
        ResetForNewGame();
        DeleteAllPlayers();
        CurrentStarSystem = 0;
        ViewCentreX = ViewCentreY = 0;
        SetRandomSeed(Seed);
        FrameCount = 0;
        GameTicks = 0;
        TipsOption = 0;
        std::fill(std::begin(TipStates), std::end(TipStates), static_cast<uint8_t>(0));
        TipQueue.clear();
        SetChoiceIndex(GetStarCountChoice(), 3);
        testgame::GenerateGame(3, Seed);
        GalaxyRecord()->focusObject = nullptr;
        EXPECT_GE(GetStarCount(), 150);
        AutoPlay = 1;
        War(A, B);
        begun.clear();
        ended.clear();
        attackers.clear();
        passed = false;
        std::fill(std::begin(settled), std::end(settled), false);
        start = GetCurrentDate();

        // Each side claims a system to settle and gets two more ships at home; later in the
        // run more arrive by the other side's claim.
        claims[A] = ClaimForRaid(B, A);
        claims[B] = ClaimForRaid(A, B);
        EXPECT_TRUE(claims[A] >= 0 && claims[B] >= 0);
        if (claims[A] < 0 || claims[B] < 0) return {};
        for (const int32_t id : {A, B})
            for (int32_t i = 0; i < 2; ++i) EXPECT_NE(Built(id, 3), nullptr);

        // Three attackers sent on the other's home world, the way the war planner sends its
        // first ones.
        World* const enemy = HomeOf(B);
        targetStar = enemy->GetStarIndex();
        StarSystemDiscover(GetStarSystem(targetStar), A);
        enemy->discoveredMask |= 1u << A;
        Destination onWorld;
        onWorld.object = enemy;
        RefreshDestination(&onWorld);
        for (int32_t i = 0; i < 3; ++i) {
            Starship* const ship = Built(A, 2 + i);
            EXPECT_NE(ship, nullptr);
            if (!ship) return {};
            attackers.push_back(Watch{ship});
            Send(ship, MissionAttack, onWorld, GetMission(MissionAttack)->ScoreTarget(A, B, targetStar));
        }

        // A ship with a wormhole tap beside the first wormhole, whose far end its owner has
        // not learned.
        hole = GetWormholeEnd(0);
        EXPECT_NE(hole, nullptr);
        if (!hole) return {};
        tapper = Built(A, 1);
        EXPECT_NE(tapper, nullptr);
        if (!tapper) return {};
        EXPECT_NE(AddComponentByCode(tapper->componentSet.get(), "WoTa", 0, 0, 0), NoComponent);
        EXPECT_TRUE(HasUnitFlags(tapper, WormholeTapFlag));
        int32_t hx = 0, hy = 0;
        hole->GetPosition(&hx, &hy);
        tapper->SpaceObjectChangeStar(hole->GetStarIndex());
        tapper->SetPosition(hx + 300, hy + 200);
        tapper->GetPosition(&tapper->navigator->nextX, &tapper->navigator->nextY);
        tapper->UpdateObjectBeneath();
        StarSystemDiscover(GetStarSystem(hole->GetStarIndex()), A);
        hole->seen |= 1u << A;
        EXPECT_EQ(WormholeDestinationKnown(hole, A), 0);
        Destination onHole;
        onHole.object = hole;
        RefreshDestination(&onHole);
        Send(tapper, MissionWormhole, onHole, 0);

        std::map<const SpaceObject*, int32_t> last;
        // A patrolling ship's time in the system and the date of its last step.
        std::map<const SpaceObject*, std::pair<int32_t, int32_t>> patrols;
        uint32_t checked = UINT32_MAX;
        const uint32_t end = start + units;
        for (int guard = 0; guard < 40 * static_cast<int>(units) && GetCurrentDate() < end; ++guard) {
            battle::PassHumanPrompts();
            headless::StepFrames(1);
            if (GetCurrentDate() == checked) continue;
            checked = GetCurrentDate();
            const std::string faults = MissionTableFaults();
            EXPECT_EQ(faults, "") << "at " << CurrentDateText();
            if (!faults.empty()) return {};
            for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
                for (int32_t i = 0; GetPlayer(id) && i < PlayerStarshipCount(GetPlayer(id)); ++i) {
                    const SpaceObject* const ship = PlayerStarshipAt(GetPlayer(id), i);
                    if (!ship || !ship->commander) continue;
                    const int32_t now = ship->commander->mission;
                    const auto at = last.find(ship);
                    const int32_t before = at == last.end() ? MissionNone : at->second;
                    // A patrol handed back once its quiet time passed the limit may be given
                    // the same patrol again: its time starts over at that step.
                    if (now == MissionPatrol) {
                        const Commander* const c = ship->commander.get();
                        const int32_t time = ReadMissionWord(c, PatrolTimeAt);
                        const int32_t step = ReadMissionWord(c, PatrolLastDateAt);
                        const auto seen = patrols.find(ship);
                        if (now == before && seen != patrols.end() && time < seen->second.first &&
                            seen->second.first + (step - seen->second.second) > 160)
                            ended.insert(now);
                        patrols[ship] = {time, step};
                    }
                    if (now != before) {
                        if (now != MissionNone) begun.insert(now);
                        if (before != MissionNone) ended.insert(before);
                    }
                    last[ship] = now;
                }
            Observe();
        }
        EXPECT_GE(GetCurrentDate(), end) << "the game held at " << CurrentDateText();
        for (int32_t star = 0; star < GetStarTableCount(); ++star)
            StarSystemSetOrigin(GetStarSystem(star), GetStarRecord(star)->x, GetStarRecord(star)->y);
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        return bytes;
    }

    // What the run's date brings, the attackers' launch dates as they are fixed and the date
    // each sets out, and the tap's pass.
    void Observe() {
        const uint32_t today = GetCurrentDate();
        if (today == start + Reinforced) Reinforce();
        const MissionTargetEntry* const entry =
            FindMissionTargetEntry(GetPlayer(A)->missionTargets.get(), MissionAttack, targetStar);
        for (Watch& w : attackers) {
            const Commander* const c = IsLiveObject(w.ship) ? w.ship->commander.get() : nullptr;
            if (!c || c->mission != MissionAttack) continue;
            const uint32_t launch = static_cast<uint32_t>(ReadMissionWord(c, AssaultLaunchDateAt));
            if (w.launch == 0 && launch != 0) {
                w.launch = launch;
                w.cost = ReadMissionWord(c, AssaultPathCostAt);
                w.groupDate = entry ? entry->assaultDate : 0;
            }
            const Navigator* const n = w.ship->navigator.get();
            const bool underWay = n && n->orderKind != NavOrderFullStop && n->orderKind != NavOrderHoldPositionTimed &&
                                  n->destination.star == targetStar && w.ship->GetStarIndex() != targetStar;
            if (w.setOut == 0 && w.launch != 0 && underWay) w.setOut = today;
        }
        // A raider that has toured the claimed system for a while: the victim settles the
        // planet it meant to then, as its colony ship would, and the system is no raid target any more.
        for (const int32_t victim : {A, B}) {
            Player* const v = GetPlayer(victim);
            if (settled[victim]) continue;
            // Until then the victim means to settle its claim, whatever its scouts find meanwhile.
            v->colonyTarget = static_cast<int16_t>(claimedPlanets[victim] + 1);
            Player* const raider = GetPlayer(A + B - victim);
            for (int32_t i = 0; i < PlayerStarshipCount(raider) && !settled[victim]; ++i) {
                const SpaceObject* const ship = PlayerStarshipAt(raider, i);
                const Commander* const c = ship ? ship->commander.get() : nullptr;
                if (c && c->mission == MissionRaid && c->destination.star == claims[victim] &&
                    ship->GetStarIndex() == claims[victim] && ReadMissionWord(c, RaidPositionAt) != 0)
                    settled[victim] = WorldInit(static_cast<int8_t>(victim), static_cast<int8_t>(v->raceProfile),
                                                claimedPlanets[victim], 60, 0) != nullptr;
            }
        }
        if (IsLiveObject(tapper) && tapper->GetStarIndex() == WormholePartner(hole)->GetStarIndex()) passed = true;
    }

    // Ships arrive by the other side's claims once the first patrols have taken up their
    // posts. The first side has learned the assault pod: one of its new ships comes without a
    // crew, for the others to crew again; three are sent to take the enemy's home world; one
    // runs short and is called home.
    void Reinforce() {
        SetItemStateOf(GetPlayer(A)->research.get(), "AsPo", ItemKnown);
        for (const int32_t id : {A, B})
            for (int32_t i = 0; i < 4; ++i)
                if (Starship* const ship = Built(id, 3)) PlaceIn(ship, claims[A + B - id], 400 * i);
        Starship* const derelict = Built(A, 3);
        ASSERT_NE(derelict, nullptr);
        PlaceIn(derelict, claims[B], 2000);
        std::fill(std::begin(derelict->crew), std::end(derelict->crew), 0);
        EXPECT_TRUE(IsRescuable(derelict));
        Destination onWorld;
        onWorld.object = HomeOf(B);
        RefreshDestination(&onWorld);
        for (int32_t i = 0; i < 3; ++i)
            if (Starship* const ship = Built(A, 4)) Send(ship, MissionCapture, onWorld, 0);
        if (Starship* const ship = Built(A, 2)) {
            PlaceIn(ship, claims[B], 2400);
            PlayerDecideUnit(GetPlayer(A), ship, 1);
        }
    }
};

TEST_F(WarMissionsAutoPlay, ThreeYearsOfWarRunEveryMissionAndTwoRunsSaveAlike) {
    // The first game after the boot starts from state the boot left behind: one date unit of a
    // game first, so both runs follow a reset.
    Play(1);
    const std::vector<uint8_t> first = Play();
    ASSERT_FALSE(first.empty());
    std::string kinds = "begun";
    for (int32_t k : begun) kinds += " " + std::to_string(k);
    kinds += ", ended";
    for (int32_t k : ended) kinds += " " + std::to_string(k);
    for (int32_t kind = MissionHome; kind <= MissionCapture; ++kind) EXPECT_TRUE(begun.count(kind)) << kind << ": " << kinds;
    // Raids end only when their system changes hands or its owner gives up settling it; with the
    // two sides trading charts and targets as they talk, that now seldom falls in three years, so
    // only the patrols' end is asserted here (the raid's ends have their own tests).
    EXPECT_TRUE(ended.count(MissionPatrol)) << kinds;

    // The tap's ship went through, and its owner has learned where the wormhole leads.
    EXPECT_TRUE(passed);
    EXPECT_NE(WormholeDestinationKnown(hole, A), 0);

    // One group date, and each attacker set out on it plus the slowest one's cost less its
    // own, so that all arrive together.
    ASSERT_EQ(attackers.size(), 3u);
    int32_t maxCost = 0;
    for (const Watch& w : attackers) maxCost = std::max(maxCost, w.cost);
    for (const Watch& w : attackers) {
        EXPECT_GT(w.cost, 0);
        EXPECT_NE(w.groupDate, 0u);
        EXPECT_EQ(w.groupDate, attackers[0].groupDate);
        EXPECT_EQ(w.launch, w.groupDate + static_cast<uint32_t>(maxCost - w.cost));
        EXPECT_GE(w.setOut, w.launch);
        EXPECT_LE(w.setOut, w.launch + 5) << "set out on its date";
    }

    // The same game again saves the same bytes.
    const std::vector<uint8_t> second = Play();
    EXPECT_TRUE(first == second) << "the second run differs";
}

}  // namespace
