/*
 * Runs a player's recurring turn and the yearly bookkeeping around it. PlayerPeriodicUpdate
 * rebuilds the unit cycle, lets research advance, and on the player's year date runs
 * PlayerYearlyBlock, which charges upkeep, settles the balance and fills the statistics. That
 * block also sets planningDate a few date units later, when PlanningTurn handles diplomacy,
 * builds, training and war targets. Cash, balance and the finance flags written by the yearly
 * block steer those plans. The remaining functions keep score, strength ranks, graph history,
 * turmoil, alliances and raid memory, and work on the same Player fields.
 */
#include "players/player_update.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "command/commander.h"
#include "players/relations_yearly.h"
#include "command/world_governor.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/build_queue.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "galaxy/world_personnel.h"
#include "players/finance_report.h"
#include "players/fleet_strength.h"
#include "players/hostility.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_research.h"
#include "players/player_save.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "players/upkeep_problems.h"
#include "players/war_planning.h"
#include "players/world_builds.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/hulls.h"
#include "technology/item_types.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

// The player whose graph ranges were recomputed last; RecordGraphHistory moves it on by one player
// at a time.
int32_t GraphRangeId = 1;
// Star index plus 1, so that 0 can mean no star is being watched.
int32_t TurmoilStar = 0;
uint32_t TurmoilStarEnd = 0;

namespace {

bool InCycle(const SpaceObject* unit) {
    return unit && unit->lifeState != LifeBeingDestroyed && !IsPendingDelete(unit);
}

// The people who cost upkeep: everyone except the unskilled.
int32_t SkilledCount(const Personnel& people) {
    return PersonnelCount(&people, PersonnelAllKinds) - people.count[PersonnelUnskilled];
}

// Installed research and production buildings of a world: the research count and both together.
void CountBuildings(SpaceObject* world, int32_t* research, int32_t* both) {
    *research = *both = 0;
    ComponentSet* const set = world->componentSet.get();
    if (!set) return;
    for (int32_t i = 0; i < GetComponentCount(set); ++i) {
        const Component* const c = GetComponent(set, i);
        const TechnologyItem* const item = c && c->inUse ? TechnologyItemByIndex(c->typeIndex) : nullptr;
        if (!item) continue;
        const bool isResearch = std::strcmp(item->CategoryName(), "Research") == 0;
        if (isResearch) ++*research;
        if (isResearch || std::strcmp(item->CategoryName(), "Production") == 0) ++*both;
    }
}

// Takes what it can of cost from the player's cash; the rest is returned.
int32_t Pay(Player* player, int32_t cost) {
    // With 30 in cash and a cost of 50, the cash goes to 0 and 20 is returned. Callers turn that
    // shortfall into a percentage of the unpaid upkeep.
    if (cost > player->cash) {
        const int32_t shortfall = cost - player->cash;
        player->cash = 0;
        return shortfall;
    }
    player->cash -= cost;
    return 0;
}

// Expense and balance are stored in 16 bits; clamping keeps a huge sum from wrapping round to the
// opposite sign.
int32_t Clamp16(int32_t v) { return std::clamp(v, -32768, 32767); }

int32_t CrewOf(const Starship* ship) {
    int32_t n = 0;
    for (int32_t k : ship->crew) n += k;
    return n;
}

// A ship in limbo is kept up only in a system where this player has a world.
bool LimboKeptUp(const Player* player, const SpaceObject* ship) {
    // A ship out of limbo passes at once. One in limbo needs both ownership of the system and a
    // live world there, so owning the system alone is not enough.
    if (ship->lifeState != LifeLimbo) return true;
    const StarSystem* const system = GetStarSystem(ship->GetStarIndex());
    if (!system || StarSystemOwner(system) != player->id) return false;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        const SpaceObject* const w = PlayerWorldAt(player, i);
        if (IsLiveObject(w) && w->GetStarIndex() == ship->GetStarIndex()) return true;
    }
    return false;
}

// Overthrows the government: the philosophy flips, play style and personality are drawn anew, and
// treaties fall. The human hears of another race's change only when it has spy coverage there.
void Subvert(Player* player) {
    Relations* const relations = player->relations.get();
    if (!relations) return;
    // Must come before the news text is built, which reads the new philosophy back.
    SetPhilosophy(relations, GetPhilosophy(relations) ? 0 : 1);
    player->playStyle = Random(3);
    relations->personality = DrawPersonality();
    const char* const philosophy = GetPhilosophy(relations) ? "Big" : "Little";
    char text[160];
    if (player->human) {
        PlayGameSound(SoundMessage);
        std::snprintf(text, sizeof text, "%s: Government subverted to %s Endian philosophy!", CurrentDateText(),
                      philosophy);
        QueueEventMessage(text, PlayerColour(player->id, -1), UiColours[Grey], 5, 1, nullptr);
    } else if (const Player* human = GetPlayer(HumanPlayerId);
               human && human != player && SpyCoverage(human->relations.get(), player->id) > 0) {
        PlayGameSound(SoundMessage);
        std::snprintf(text, sizeof text, "%s: %s government subverted to %s Endian philosophy!", CurrentDateText(),
                      PlayerRaceName(player, 0), philosophy);
        QueueEventMessage(text, PlayerColour(player->id, -1), UiColours[Grey], 0, 1, nullptr);
    }
    player->turmoil = 0;
    // The alliance ends first, so the loop below already sees the relation that is left with the
    // former ally.
    if (GetAllyId(relations)) EndAlliance(relations, GetAllyId(relations), 0);
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const other = GetPlayer(id);
        if (!other || other == player || GetRelation(relations, id, 0) == RelationUnknown) continue;
        if (GetRelation(relations, id, 0) == RelationNeutral) EndNonAggressionPact(relations, id, 0);
        // The relation is read again because ending the pact may have changed it. Wars go on;
        // everything else among known races becomes rivalry, written on both sides so that the two
        // records agree.
        if (GetRelation(relations, id, 0) != RelationAtWar) {
            SetRelation(relations, id, RelationRival);
            if (other->relations) SetRelation(other->relations.get(), player->id, RelationRival);
        }
        // The new government is met afresh: trust drawn anew on both sides.
        SetFirstContactTrust(relations, id, 1);
    }
}

}  // namespace

// Fills the cycle in a fixed order of worlds, starships and fighter groups. The returned count
// covers worlds only, and PlayerPeriodicUpdate uses it to skip planning for a player without one.
int32_t RebuildUnitCycle(Player* player) {
    PtrListClear(&player->unitCycle);
    int32_t worlds = 0;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const w = PlayerWorldAt(player, i);
        if (!InCycle(w)) continue;
        PtrListAppendPtr(&player->unitCycle, w);
        ++worlds;
    }
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        SpaceObject* const s = PlayerStarshipAt(player, i);
        if (InCycle(s)) PtrListAppendPtr(&player->unitCycle, s);
    }
    PtrList& fighters = player->reservedLists[0];
    // Removed groups are dropped from the list on the way. The index then stays where it is,
    // because the next entry has moved into the freed place.
    for (int32_t i = 0; i < PtrListCount(&fighters);) {
        SpaceObject* const f = PtrListGetPtr<SpaceObject>(&fighters, i);
        if (!f || f->lifeState == LifeRemoved) {
            PtrListRemoveAt(&fighters, i);
            continue;
        }
        if (f->lifeState > LifeBeingDestroyed && !IsPendingDelete(f)) PtrListAppendPtr(&player->unitCycle, f);
        ++i;
    }
    return worlds;
}

void UpdateCashBand(Player* player) {
    player->wealthy = 0;
    const int32_t cash = player->cash;
    // The high four bits grade cash from 3 (below 3000) to 0, the low four grade the balance from
    // 3 (below -25) to 0 (above 50). Cash of 5000 with a balance of -10 gives 0x22.
    // PickTurmoilStar takes the two halves apart again.
    int32_t band = cash < 3000 ? 0x30 : cash < 6000 ? 0x20 : cash < 9000 ? 0x10 : 0;
    if (player->balance < -25) band += 3;
    else if (player->balance < 0) band += 2;
    else if (player->balance <= 50) band += 1;
    else if (band == 0 && player->balance > 70 && cash > 15000) player->wealthy = 1;
    player->financeFlags = static_cast<int16_t>(band);
}

// At 510 the division gives 0 and the floor lifts it to 1 percent; at 1000, the most UpdateTurmoil
// leaves standing, the chance is 25 percent.
int32_t SubversionChance(int32_t turmoil) { return turmoil < 510 ? 0 : std::max((turmoil - 500) / 20, 1); }

void PlayerYearlyBlock(Player* player, int32_t hostile) {
    // Uses the date of the year now beginning, so it must precede the next line. Adding the id
    // spreads the planning turns out: player 3 plans three date units after its yearly block.
    player->planningDate = player->nextYearDate + static_cast<uint32_t>(player->id);
    player->nextYearDate = GetNextYearDate();
    ResearchState* const research = player->research.get();
    if (research) player->statistics[4] = GetResearchCounterDelta(research);
    const bool hasWorlds = PlayerWorldCount(player) > 0;
    int32_t worldGains = 0, worldLosses = 0, shipResources = 0, shipLosses = 0, improvementGains = 0,
            improvementLosses = 0, spyLosses = 0;
    // Summed in 32 bits, starting from what has already been booked in player->expense, and
    // clamped only when written back.
    int32_t expense = player->expense;
    // Now and then one unit of a computer civilization is given a held special ability.
    const int32_t worldCount = PlayerWorldCount(player);
    const int32_t unitCount = worldCount + PlayerStarshipCount(player);
    // A number from 1 that runs through worlds first and then ships, with 0 for nobody. With 3
    // worlds and 2 ships, 5 means the second ship, matched below as 3 + 1 + 1.
    const int32_t lucky = !player->human && Random(10) == 0 && unitCount > 0 ? Random(unitCount) + 1 : 0;
    player->statistics[2] = 0;
    for (int32_t i = 0; i < worldCount; ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld)) continue;
        auto* const world = static_cast<World*>(unit);
        if (i + 1 == lucky) UseAbilityArtifactsOnUnit(player, world, 1, 3);
        worldGains += StarSystemValue(GetStarSystem(world->GetStarIndex()), 1, 0);
        improvementGains += MonthlyShare(world->lastYearRiches);
        player->statistics[2] += world->PopulationCount();
        const int32_t personnelCost = SkilledCount(world->population);
        int32_t cost = personnelCost;
        worldLosses += personnelCost;
        int32_t researchBuildings = 0, buildings = 0;
        CountBuildings(world, &researchBuildings, &buildings);
        // Buildings cost upkeep only on a world with at least one research building, but then
        // production buildings are charged too: 1 research and 3 production buildings cost 8.
        if (researchBuildings) {
            cost += 2 * buildings;
            improvementLosses += 2 * buildings;
        }
        expense += cost;
        const int32_t shortfall = Pay(player, cost);
        // The shortfall may include building costs and so exceed the personnel cost, hence the
        // cap: 25 missing against 20 for personnel would be 125 percent. A disrupted world whose
        // disruption has run out returns to normal here once its upkeep is paid.
        if (shortfall && personnelCost) WorldLoseSkills(world, std::min(100, shortfall * 100 / personnelCost));
        else if (IsDisrupted(world) && world->disruptionTicks == 0) world->lifeState = LifeNormal;
    }
    // The ship list may lose a ship to its upkeep: walk a copy.
    std::vector<SpaceObject*> ships;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) ships.push_back(PlayerStarshipAt(player, i));
    for (size_t s = 0; s < ships.size(); ++s) {
        SpaceObject* const unit = ships[s];
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindStarship)) continue;
        // Applies only while the player has worlds; without any, ships in limbo go through the
        // upkeep below like the others.
        if (hasWorlds && !LimboKeptUp(player, unit)) continue;
        auto* const ship = static_cast<Starship*>(unit);
        if (worldCount + static_cast<int32_t>(s) + 1 == lucky) UseAbilityArtifactsOnUnit(player, ship, 1, 3);
        player->statistics[2] += CrewOf(ship);
        shipResources += ship->resourcesAboard;
        // The last crew kind serves free of charge. A ship crewed only by that kind costs nothing
        // and is left alone while the player has worlds.
        const int32_t cost = CrewOf(ship) - ship->crew[CrewKinds - 1];
        if (cost == 0 && hasWorlds) continue;
        int32_t shortfall = 0;
        if (hasWorlds) {
            shipLosses += cost;
            expense += cost;
            shortfall = Pay(player, cost);
        }
        if (hasWorlds && !shortfall) continue;
        // The percentage is the unpaid part of the cost. Testing for a cost of 0 first also keeps
        // the division from failing for a ship of a player without worlds.
        StarshipUpkeep(ship, !hasWorlds || cost == 0 ? 100 : std::min(100, shortfall * 100 / cost));
        // Ships without a home world suffer one or two further rounds of full loss. The live check
        // is repeated because a round can finish the ship off.
        if (!hasWorlds)
            for (int32_t extra = Random(2) + 1; extra > 0 && IsLiveObject(ship); --extra) StarshipUpkeep(ship, 100);
    }
    int32_t lost = 0;
    // Each spy costs 1. An unpaid one deserts with a chance of 20 percent, or only 5 while there
    // are hostile races. After a loss both index and count step back, so the spy that takes the
    // freed place is not skipped.
    for (int32_t i = 0, n = CountSpies(player->relations.get()); i < n; ++i) {
        ++spyLosses;
        ++expense;
        if (!Pay(player, 1)) continue;
        if (RandomPercent() < (hostile ? 5 : 20)) {
            LoseSpy(player->relations.get(), i);
            ++lost;
            --i;
            --n;
        }
    }
    // The pointer slot carries the number of deserters here, not an object. Whoever reads the list
    // must check for kind 4 before following the pointer.
    if (lost > 0) AddUpkeepProblem(player, reinterpret_cast<SpaceObject*>(static_cast<uintptr_t>(lost)), 4);
    player->expense = static_cast<int16_t>(Clamp16(expense));
    if (AreTipsOn() && player->human && player->turmoil) QueueTip(16, 1);
    if (player->turmoil >= 510 && Random(100) < SubversionChance(player->turmoil)) Subvert(player);
    // Needs the final expense from above, and must itself be settled before UpdateCashBand, the
    // statistics and the score read it.
    player->balance = static_cast<int16_t>(Clamp16(player->income - player->expense));
    UpdateCashBand(player);
    static const char* const Mines[2] = {"SMFa", "DMFa"};
    // The wish for a riches building is dropped once none of the player's worlds has one of these
    // items under way.
    if (WantsRichesBuilding(player) && !PlayerBuildsItemOf(player, Mines, "Riches")) WantsRichesBuilding(player) = 0;
    if (player->human && hostile && PlayerStarshipCount(player) > 4) {
        for (int32_t k = 0; k < hostile; ++k)
            if (FirstWorldKnownTo(GetPlayer(GetHostileAt(player->relations.get(), k)), player->id)) {
                QueueTip(30, 1);
                break;
            }
    }
    // The report comes before the lists are emptied, because it shows this year's upkeep problems.
    if (player->id == HumanPlayerId) {
        BuildFinanceReport(worldGains, worldLosses, shipResources, shipLosses, improvementGains, improvementLosses,
                           spyLosses);
    }
    PtrListClear(&player->upkeepProblemUnits);
    player->upkeepProblemKinds.clear();
    // These slots are what RecordGraphHistory samples: cash, balance, population with crews, score
    // and research gain. Slots 2 and 4 were filled earlier in this function.
    player->statistics[0] = player->cash;
    player->statistics[1] = player->balance;
    player->score = PlayerScore(player);
    player->statistics[3] = player->score;
}

namespace {

void ComeOutOfTurmoil(const Player* player) {
    if (!player->human || !TurmoilStar || CurrentDate.currentDate < TurmoilStarEnd) return;
    StarSystem* const system = GetStarSystem(TurmoilStar - 1);
    // The news is sent only if nobody has taken the system in the meantime; the watch ends either
    // way.
    if (system && StarSystemOwner(system) == 0) {
        char text[160];
        std::snprintf(text, sizeof text, "%s: Star %s comes out of turmoil", CurrentDateText(), StarSystemName(system));
        QueueEventMessage(text, PlayerColour(player->id, -1), UiColours[Grey], 0, 1, GetStarObject(TurmoilStar - 1));
    }
    TurmoilStar = 0;
}

// The human is told of the known star system whose turmoil ends soonest, when within 59 units.
void PickTurmoilStar(const Player* player) {
    const int32_t hi = player->financeFlags >> 4, lo = player->financeFlags & 15, tier = ComputerSkillTier(0);
    // On tier 1 with a low half of 2 and a high half of 3, the chance is 16 + 9 + 10 + 5 = 40
    // percent, so a player in money trouble gets the hint more often. A failed roll leaves the
    // star picked earlier in place.
    int32_t chance = (2 - tier) * 10 + 6;
    if (lo >= 1) chance += lo + 7;
    if (hi >= 2) chance += hi + 7;
    chance += (2 - tier) * 5;
    if (RandomPercent() >= chance) return;
    TurmoilStar = 0;
    const uint32_t now = CurrentDate.currentDate;
    int32_t best = -1;
    uint32_t bestLeft = 0;
    for (int32_t s = 0; s < GetStarCount() - 1; ++s) {
        const StarSystem* const system = GetStarSystem(s);
        if (!system || !StarSystemKnownTo(system, player->id) || system->timedStateEnd <= now) continue;
        const uint32_t left = system->timedStateEnd - now;
        if (best < 0 || left < bestLeft) {
            best = s;
            bestLeft = left;
        }
    }
    // The index is stored plus 1, and the end date is fixed now so that ComeOutOfTurmoil can
    // compare it later without searching again.
    if (best >= 0 && bestLeft < 59) {
        TurmoilStar = best + 1;
        TurmoilStarEnd = now + bestLeft;
    }
}

WorldGovernor* GovernorOf(SpaceObject* world) {
    // Gives none when the world's commander is of another type, and both training functions then
    // leave the world alone.
    return world && world->commander ? dynamic_cast<WorldGovernor*>(world->commander.get()) : nullptr;
}

// A rich computer player trains its people: security where agents struck or rivals are about,
// scientists and engineers, and no navy.
void RichTrainingMix(Player* player, World* world, int32_t hostile) {
    WorldGovernor* const governor = GovernorOf(world);
    if (!governor) return;
    int32_t mix[5];
    // The changes are made on a copy. Every point taken from one share is given to another, which
    // keeps the total unchanged.
    for (int32_t k = 0; k < 5; ++k) mix[k] = governor->trainingPercent[k];
    int32_t& scientists = mix[0];
    int32_t& engineers = mix[1];
    int32_t& security = mix[2];
    int32_t& navy = mix[3];
    int32_t& unskilled = mix[4];
    const bool agents = world->sabotageMark != 0;
    int32_t chance = 0;
    if (unskilled > 0 && security < 25 && (agents || GetRacesMet(player->relations.get()) > 0)) {
        // Sabotage makes the shift to security certain; otherwise the chance is 30 percent for a
        // world others are aiming at, 10 with hostile races about and 5 without.
        chance = agents ? 100 : IsTargetedByOthers(player->id, world->GetStarIndex()) ? 30 : hostile ? 10 : 5;
    }
    if (RandomPercent() < chance) {
        // After sabotage two points move when more than 2 are unskilled, otherwise one. The mark
        // is cleared only once the world has reacted.
        if (agents && unskilled > 2) --unskilled, ++security;
        --unskilled, ++security;
        world->sabotageMark = 0;
    }
    if (unskilled > 0 && RandomPercent() < 20) --unskilled, ++scientists;
    if (unskilled > 0 && RandomPercent() < 20) {
        --unskilled;
        // The smaller of the two shares grows; on a tie the engineers get the point.
        ++(scientists < engineers ? scientists : engineers);
    }
    if (navy > 0) unskilled += navy, navy = 0;
    // The mix is applied only when something changed.
    if (!std::equal(mix, mix + 5, governor->trainingPercent)) {
        std::copy(mix, mix + 5, governor->trainingPercent);
        WorldApplyTrainingMix(world);
    }
}

// The poor economise: one point of every world's training back into Unskilled.
void AusterityTrainingMix(World* world, bool first) {
    WorldGovernor* const governor = GovernorOf(world);
    if (!governor) return;
    int32_t mix[5];
    for (int32_t k = 0; k < 5; ++k) mix[k] = governor->trainingPercent[k];
    int32_t& scientists = mix[0];
    int32_t& engineers = mix[1];
    int32_t& security = mix[2];
    int32_t& navy = mix[3];
    int32_t& unskilled = mix[4];
    if (navy == 0) {
        // Security is spared when there is none to cut, after sabotage, or on a coin toss that the
        // player's first world does not get. The next test gives a second chance while security is
        // below 21 and no larger than scientists and engineers together.
        bool keepSecurity = security == 0 || (!first && Random(2) == 1) || world->sabotageMark;
        if (!keepSecurity && (scientists || engineers) && Random(2) == 1 && security < 21 &&
            security <= scientists + engineers)
            keepSecurity = true;
        if (!keepSecurity) {
            --security, ++unskilled;
        } else if (scientists == 0 || (engineers && Random(2) == 1)) {
            if (engineers) --engineers, ++unskilled;
        } else {
            --scientists, ++unskilled;
        }
    } else {
        // A navy share goes back whole, and the other shares are spared this time.
        unskilled += navy, navy = 0;
    }
    if (!std::equal(mix, mix + 5, governor->trainingPercent)) {
        std::copy(mix, mix + 5, governor->trainingPercent);
        WorldApplyTrainingMix(world);
    }
}

// The builds, colonies and, when rich, the training mix of the planning turn.
void PlanBuildsAndTraining(Player* player, int32_t hostile) {
    const bool poor = player->balance < 2 && player->cash < 3000;
    // A player both short of cash and barely breaking even plans no builds or colonies at all.
    if (poor) {
        AiAusterity(player);
        return;
    }
    const int32_t d = MayPlanBuilds(player);
    const int32_t built = AiPlanWorldBuilds(player, d);
    AiPlanColonization(player, d);
    const int32_t tier = ComputerSkillTier(0);
    const int32_t threshold = tier == 0 ? 2500 : tier == 1 ? 2000 : 1500;
    // Training is a use for spare money: it waits while a build was just ordered or a colony
    // target is set, which is why it comes after both planners.
    if (built || !IsComputerRun(player) || player->colonyTarget != 0) return;
    // The roll is made once for all worlds together: 25 percent on tier 0, 30 on tier 1 and 35 on
    // tier 2, where less cash is asked for as well.
    if (player->cash > threshold && player->balance > 0 && RandomPercent() < tier * 5 + 25)
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
            SpaceObject* const unit = PlayerWorldAt(player, i);
            if (IsLiveObject(unit) && (unit->kindFlags & KindWorld))
                RichTrainingMix(player, static_cast<World*>(unit), hostile);
        }
}

// The order counts: raid memory ages before new plans are made, and the war target is chosen last,
// after diplomacy and spending have settled.
void PlanningTurn(Player* player, int32_t hostile) {
    DiplomacyYearlyAi(player->relations.get());
    AgeRecentRaidTargets(player);
    if (player->id == HumanPlayerId) PickTurmoilStar(player);
    PlanBuildsAndTraining(player, hostile);
    AiDiplomacyTurn(player->relations.get(), 0);
    AiChooseWarTarget(player);
}

}  // namespace

void PlayerPeriodicUpdate(Player* player) {
    if (!player) return;
    const int32_t worldCount = RebuildUnitCycle(player);
    SpaceObject* const previous = player->previousFocus;
    // A previous focus that has died or changed hands must not be offered again.
    if (previous && (!IsLiveObject(previous) || previous->owner != player->id)) player->previousFocus = nullptr;
    PtrListClear(&player->upkeepProblemUnits);
    player->upkeepProblemKinds.clear();
    const int32_t hostile = player->relations ? GetHostileCount(player->relations.get()) : 0;
    PlayerResearchUpdate(player, hostile);
    ComeOutOfTurmoil(player);
    // Both dates are tested for equality, so this update has to run on that very date; a skipped
    // year date would leave nextYearDate in the past. Player 0 has no yearly block.
    if (player->id != 0 && CurrentDate.currentDate == player->nextYearDate) PlayerYearlyBlock(player, hostile);
    PruneOpponentTargets(player);
    ExpireBlockedHailers(player);
    if (CurrentDate.currentDate == player->planningDate && worldCount) PlanningTurn(player, hostile);
}

void Player::PeriodicUpdate() { PlayerPeriodicUpdate(this); }

int32_t PlayerScore(const Player* player) {
    const int32_t tier = ComputerSkillTier(0);
    // The starting bonus runs opposite ways: on tier 0 the human begins with 2000 and a computer
    // player with 0, on tier 2 it is the reverse.
    int32_t score = 1000 * (player->human ? 2 - tier : tier);
    int32_t population = 0;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        SpaceObject* const unit = PlayerStarshipAt(player, i);
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindStarship)) continue;
        const auto* const ship = static_cast<const Starship*>(unit);
        const int32_t cond = unit->GetCondition();
        // Bigger hulls weigh more: condition 80 and hull class 3 give 80 + 240 / 2 = 200. Worlds
        // are rated the same way by size.
        score += cond + cond * ship->hullClass / 2;
        population += CrewOf(ship);
    }
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld)) continue;
        const auto* const world = static_cast<const World*>(unit);
        const int32_t cond = unit->GetCondition();
        score += cond + cond * world->SizeIndex() / 2;
        population += world->PopulationCount();
    }
    const int32_t delta = GetResearchCounterDelta(player->research.get());
    int32_t owned = 0;
    for (int32_t s = 0; s < GetStarCount() - 1; ++s)
        if (StarSystemOwner(GetStarSystem(s)) == player->id) ++owned;
    return score + population * 10 + (player->age + 1) * 1000 + 10 * delta + 10 * CountSpies(player->relations.get()) +
           player->cash + 20 * owned;
}

void YearlyWorldIncome(Player* player) {
    player->pirateLosses = player->raiderLosses = 0;
    // The yearly block adds to the expense it finds, so without this reset last year's sum would
    // be carried over.
    player->income = player->expense = 0;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (IsLiveObject(unit) && (unit->kindFlags & KindWorld)) WorldCollectIncome(static_cast<World*>(unit), 0);
    }
}

void RankPlayersByStrength() {
    int32_t top[3] = {0, 0, 0};
    Player* who[3] = {nullptr, nullptr, nullptr};
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const player = GetPlayer(id);
        if (!player) continue;
        player->strengthRank = 0;
        const int32_t strength = FleetStrength(player, 0);
        for (int32_t k = 0; k < 3; ++k) {
            // Only a strictly greater strength moves in, so the lower id keeps its place on a tie
            // and a strength of 0 is never ranked. Strengths of 50, 80 and 50 for players 1, 2 and
            // 3 rank them 2, 1, 3.
            if (strength <= top[k]) continue;
            // Shifts from the bottom up, so no entry is overwritten before it has been copied.
            for (int32_t m = 2; m > k; --m) {
                top[m] = top[m - 1];
                who[m] = who[m - 1];
            }
            top[k] = strength;
            who[k] = player;
            break;
        }
    }
    // On tier 0 only the first two places are handed out; the third player keeps rank 0.
    const int32_t ranked = ComputerSkillTier(0) ? 3 : 2;
    for (int32_t k = 0; k < ranked; ++k)
        if (who[k]) who[k]->strengthRank = static_cast<uint8_t>(k + 1);
}

void RecordGraphHistory() {
    // A sample is taken every fifth year, at counts 4, 9, 14 and so on.
    if (GetYearCount() % 5 != 4) return;
    // The history is a ring. Once it is full, this position equals GraphFirstSample, so the new
    // sample replaces the oldest one.
    const uint32_t sample = (GraphFirstSample + GraphSampleCount) % GraphSamples;
    for (int32_t id = 1; id <= GraphPlayers; ++id) {
        const Player* const player = GetPlayer(id);
        if (!player) continue;
        for (int32_t k = 0; k < GraphStatistics; ++k) {
            const int32_t value = player->statistics[k];
            GraphHistory[k][id - 1][sample] = value;
            int32_t* const range = GraphRange[k][id - 1];
            range[0] = std::min(range[0], value);
            range[1] = std::max(range[1], value);
        }
    }
    // Until the ring overflows there is nothing more to do. After that the count stays at
    // GraphSamples while the start index and start date move on with each sample.
    if (++GraphSampleCount < GraphSamples + 1) return;
    GraphSampleCount = GraphSamples;
    GraphFirstSample = (GraphFirstSample + 1) % GraphSamples;
    GraphStartDate += 300;
    if (!IsGameInProgress()) return;
    // The dropped sample may have held a minimum or maximum: one player's ranges are redone.
    for (int32_t tries = 0; tries < 10; ++tries) {
        // Steps to the next id and wraps to 1 past the last player or the last graph slot; ids
        // without a player are passed over, for at most ten tries. The other players' ranges may
        // stay too wide until their turn comes.
        GraphRangeId = GraphRangeId + 1 >= GetPlayerIdLimit() || GraphRangeId + 1 > GraphPlayers ? 1 : GraphRangeId + 1;
        if (GetPlayer(GraphRangeId)) break;
    }
    if (!GetPlayer(GraphRangeId) || GraphRangeId < 1 || GraphRangeId > GraphPlayers) return;
    for (int32_t k = 0; k < GraphStatistics; ++k) {
        int32_t* const range = GraphRange[k][GraphRangeId - 1];
        // Starts from an inverted range, so that the first sample sets both ends.
        range[0] = 999999;
        range[1] = -999999;
        for (int32_t s = 0; s < GraphSamples; ++s) {
            range[0] = std::min(range[0], GraphHistory[k][GraphRangeId - 1][s]);
            range[1] = std::max(range[1], GraphHistory[k][GraphRangeId - 1][s]);
        }
    }
}

void UpdateTurmoil(Player* player) {
    // The clamp applies at every call and absorbs what ChangeTurmoil has added or taken; the
    // decline below happens only on the planning date.
    player->turmoil = std::clamp(player->turmoil, 0, 1000);
    if (CurrentDate.currentDate != player->planningDate || !player->turmoil) return;
    int32_t sum = 0, worlds = 0;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld)) continue;
        const auto* const world = static_cast<const World*>(unit);
        // A world without room for people has no security to speak of.
        if (world->PopulationCapacity() <= 0) continue;
        sum += world->PeopleOutput(2) * 200 / world->PopulationCapacity();
        ++worlds;
    }
    // Without any security output turmoil does not fall at all, and the division is never reached
    // with no worlds.
    if (!worlds || !sum) return;
    const int32_t average = std::clamp(sum / worlds, 200, 550);
    // Maps an average of 200 to 550 onto steps of 5 to 50. An average of 375 gives 22 + 5 = 27, so
    // turmoil falls by 270; the least fall is 50.
    const int32_t step = std::clamp((average - 200) * 45 / 350 + 5, 5, 50);
    player->turmoil -= 10 * step;
    if (player->turmoil < 10) player->turmoil = 0;
}

// The result may leave the range of 0 to 1000 until UpdateTurmoil clamps it.
void ChangeTurmoil(Player* player, int32_t amount) {
    if (!player || !amount) return;
    if (amount == -1000) player->turmoil += 1000;
    else player->turmoil -= Random(std::abs(amount) + 1);
}

int32_t CanAffordAllyAction(const Player* player) {
    if (!player || player->id == 0) return 0;
    const int32_t ally = player->relations ? GetAllyId(player->relations.get()) : 0;
    // The cash and balance limits apply only to a player with an existing ally; without one the
    // answer is 1.
    if (!ally || !GetPlayer(ally)) return 1;
    return player->cash > 1000 && player->balance > 10 ? 1 : 0;
}

int32_t FederationLawIndex() {
    // -2 means not looked up yet, and -1 that the item does not exist. The answer is kept for
    // good, so the first call must come after the technology items are loaded.
    static int32_t index = -2;
    if (index == -2) {
        const TechnologyItem* const law = FindTechnologyItem("Fed");
        index = law ? law->serial : -1;
    }
    return index;
}

namespace {

bool KnowsFederationLaw(const Player* player) {
    const int32_t law = FederationLawIndex();
    return law >= 0 && player->research && KnowsTechnologyItem(player->research.get(), law);
}

}  // namespace

int32_t ShouldBuildFederationLaw(const Player* player, int32_t allyId) {
    const Relations* const relations = player ? player->relations.get() : nullptr;
    // The law makes sense only with the current ally. It also needs a shared philosophy, no
    // federation bit for that ally yet, and no world in normal state with the item already queued.
    if (!relations || player->id == 0 || allyId == 0 || GetAllyId(relations) != allyId) return 0;
    if (!SamePhilosophy(relations, allyId) || HasFederationBit(relations, allyId)) return 0;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        const SpaceObject* const unit = PlayerWorldAt(player, i);
        if (unit && unit->kindLetter == 'w' && unit->lifeState == LifeNormal &&
            CountQueuedItemsWithCode(static_cast<const World*>(unit), "Fed"))
            return 0;
    }
    return 1;
}

int32_t AllyFederationReady(const Player* player) {
    const Relations* const relations = player ? player->relations.get() : nullptr;
    if (!relations || player->id == 0) return 0;
    const int32_t allyId = GetAllyId(relations);
    const Player* const ally = GetPlayer(allyId);
    if (!ally || !KnowsFederationLaw(player) || !KnowsFederationLaw(ally)) return 0;
    if (!ShouldBuildFederationLaw(player, allyId)) return 0;
    // If the ally has already taken the step towards this player, trust and the length of the
    // alliance no longer matter.
    if (HasFederationBit(ally->relations.get(), player->id)) return 1;
    if (TrustPercent(relations, allyId) < 90) return 0;
    // A computer player that knows the human but is allied with someone else goes ahead early if
    // one of these relation flags is set for the human.
    if (!player->human && GetRelation(relations, HumanPlayerId, 0) != RelationUnknown && allyId != HumanPlayerId &&
        RelationsFlagBits(relations, HumanPlayerId, 8 | 16 | 64))
        return 1;
    if (PersonalityTrait(relations, 4096)) return 1;
    // Failing the other reasons, the alliance must have lasted at least 6001 date units.
    return CurrentDate.currentDate - relations->allianceDate >= 6001 ? 1 : 0;
}

// The kind flags of a fighter group.
constexpr uint32_t FighterKindFlags = 2;

void PruneOpponentTargets(Player* player) {
    // The index of withdrawalRequests is the opponent's player id, and each entry lists the stars
    // that opponent was asked to leave.
    for (size_t opp = 0; opp < player->withdrawalRequests.size(); ++opp) {
        Player* const opponent = GetPlayer(static_cast<int32_t>(opp));
        if (!opponent) continue;
        auto& stars = player->withdrawalRequests[opp];
        for (size_t i = 0; i < stars.size();) {
            const int32_t star = static_cast<int32_t>(stars[i]);
            const int32_t at = PtrListIndexOf(&opponent->presenceStars, static_cast<uintptr_t>(star));
            // Once the opponent has no units listed at the star, the request is fulfilled and
            // goes.
            bool drop = at <= 0;
            // The costlier walk through the system runs only while this date bit is set, that is,
            // for alternating stretches of 64 dates.
            if (!drop && (CurrentDate.currentDate & 64)) {
                // The request holds while a starship of this player there can still move: once
                // every one of its starships and fighters there is stranded (a fighter counts as
                // stranded) it lapses, and the stranded ships give up their assault.
                int32_t units = 0, stranded = 0;
                const StarSystem* const system = GetStarSystem(star);
                for (int32_t k = 0; system && k < PtrListCount(&system->mobile); ++k) {
                    SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, k);
                    if (!o || o->owner != player->id || !(o->kindFlags & (KindStarship | FighterKindFlags))) continue;
                    ++units;
                    const bool isStranded = (o->kindFlags & FighterKindFlags) || IsStranded(o, o);
                    if (!isStranded) continue;
                    ++stranded;
                    if (o->commander && (o->kindFlags & KindStarship)) o->commander->captureReady = 0;
                }
                // Equal counts include 0 and 0, so a request also lapses when this player has no
                // starship or fighter there any more.
                drop = units == stranded;
            }
            if (drop) stars.erase(stars.begin() + static_cast<std::ptrdiff_t>(i));
            else ++i;
        }
    }
}

void ExpireBlockedHailers(Player* player) {
    const uint32_t now = CurrentDate.currentDate;
    // The two lists are read in parallel by index; the shorter one sets the limit.
    const size_t n = std::min(player->blockedContacts.size(), player->blockedUntil.size());
    // Runs backwards so that an erase moves only entries already checked.
    for (size_t i = n; i-- > 0;) {
        const uint32_t until = player->blockedUntil[i];
        // A date more than 3000 ahead is discarded like one that has passed: at 10000, a block
        // until 12000 stays, while 9999 and 13001 go.
        if (until >= now && until - now <= 3000) continue;
        player->blockedContacts.erase(player->blockedContacts.begin() + static_cast<std::ptrdiff_t>(i));
        player->blockedUntil.erase(player->blockedUntil.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

int32_t IsRecentRaidTarget(const Player* player, int32_t star) {
    if (!player || star < 0) return 0;
    for (const uint8_t entry : player->recentRaidTargets)
        if (entry == star + 1) return 1;
    return 0;
}

void AddRecentRaidTarget(Player* player, int32_t star) {
    // A star of -1 is allowed and pushes an empty entry. The upper limit comes from the one-byte
    // entries: star 254 is the last that fits.
    if (!player || star < -1 || star + 1 > 255 || IsRecentRaidTarget(player, star)) return;
    // The newest entry goes to the front and the oldest falls off the end; memmove is needed
    // because the two ranges overlap.
    std::memmove(player->recentRaidTargets + 1, player->recentRaidTargets, sizeof player->recentRaidTargets - 1);
    player->recentRaidTargets[0] = static_cast<uint8_t>(star + 1);
    // A real target freezes the ageing for the next eight calls of AgeRecentRaidTargets; an empty
    // entry does not.
    if (star != -1) player->recentRaidHold = 8;
}

void AgeRecentRaidTargets(Player* player) {
    // While the hold lasts only the counter moves. After that each call pushes in an empty place,
    // and so forgets the oldest entry.
    if (player->recentRaidHold > 0) {
        --player->recentRaidHold;
        return;
    }
    std::memmove(player->recentRaidTargets + 1, player->recentRaidTargets, sizeof player->recentRaidTargets - 1);
    player->recentRaidTargets[0] = 0;
}

void AiAusterity(Player* player) {
    const Player* const first = GetPlayer(1);
    const bool computerRun = IsComputerRun(player);
    // On tier 2 a computer-run player below 1000 that is also poorer than player 1 gets a single
    // unit of cash before it plans.
    if (computerRun && player->cash < 1000 && first && player->cash < first->cash && ComputerSkillTier(0) == 2)
        player->cash += 1;
    player->routePending = 1;
    // Without a new route a computer-run player cuts its spies and training.
    if (AiPlanRoutes(player, -1) || !computerRun) return;
    Relations* const relations = player->relations.get();
    const int32_t ally = GetAllyId(relations);
    // This pass thins out spies on races other than the ally. The one at the end includes the ally
    // but leaves out player 1, so a third race can lose spies twice in one turn. A race with only
    // one spy on it is not touched.
    for (int32_t id = 1; relations && id < GetPlayerIdLimit(); ++id)
        if (id != player->id && id != ally && GetPlayer(id) && SpiesOn(relations, id) > 1) RemoveSpy(relations, id);
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (IsLiveObject(unit) && (unit->kindFlags & KindWorld))
            AusterityTrainingMix(static_cast<World*>(unit), i == 0);
    }
    for (int32_t id = 2; relations && id < GetPlayerIdLimit(); ++id)
        if (id != player->id && GetPlayer(id) && SpiesOn(relations, id) > 1) RemoveSpy(relations, id);
}
