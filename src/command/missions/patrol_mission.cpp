/*
 * Keeps units on guard over systems of their owner and his ally. ChooseTarget looks first for
 * worlds to defend, then at the systems they control for attacks, pirate raids and value, and last
 * takes a random system of the player's. Begin writes a tour of the system's bodies into the
 * commander's mission words, and Execute works from those words: it fights, travels, holds by a
 * target, circles the world or tours the bodies until time or quiet ends the watch. Attack notes
 * and mission target entries tell each unit how many others already guard a place.
 */
#include "command/missions/patrol_mission.h"

#include <algorithm>
#include <cstring>

#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_routines.h"
#include "command/mission_targets.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "command/navigation/navigator_travel.h"
#include "galaxy/build_queue.h"
#include "galaxy/object_registry.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_design.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/attack_detection.h"
#include "players/fleet_strength.h"
#include "players/hostility.h"
#include "players/pirate_raids.h"
#include "players/player_artifacts.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "shell/calendar.h"
#include "technology/component_candidates.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/fighters.h"
#include "technology/research.h"
#include "technology/weapon_set.h"

namespace {

// Returned instead of a plain result when the unit already stands in an attacked world's system;
// ChooseTarget passes it straight on as the weight.
constexpr int32_t AtOnce = 999999;
// Four bits of contactKinds, 480 together. Contacts of these kinds alone do not draw a patrolling
// unit into battle unless it is departing.
constexpr uint32_t MonsterKinds = 32 + 64 + 128 + 256;
constexpr uint8_t PatrolProfile[RefitProfileBytes] = {0, 3, 10, 7, 3, 3, 3, 2, 3, 2, 1, 0};

int32_t Value(int32_t star) { return StarSystemValue(GetStarSystem(star), 1, 0); }

// A player's fleet strength without worlds, kept for the rest of the frame: every ship that
// decides in a date unit weighs the same fleets, and a fleet only changes in battle.
int32_t ShipStrength(Player* p) {
    if (!p) return 0;
    if (p->shipStrengthDate != GetCurrentDate() || p->shipStrengthFrame != FrameCount) {
        p->shipStrength = FleetStrength(p, 0);
        p->shipStrengthDate = GetCurrentDate();
        p->shipStrengthFrame = FrameCount;
    }
    return p->shipStrength;
}

// A world's components take the index of their city as mount side; its own side (4) is
// covered by its armor, the four shield counts by side belonging to the cities.
constexpr int32_t WorldOwnSide = 4;
// A missing component set, or a side outside 0 to 4, has no protection.
int32_t SideProtection(const ComponentSet* set, int32_t side) {
    if (!set) return 0;
    if (side >= 0 && side < 4) return set->shieldsPerSide[side];
    return side == WorldOwnSide ? set->armor : 0;
}

int32_t HostileCount(const Player* p) { return p && p->relations ? GetHostileCount(p->relations.get()) : 0; }

int32_t FirstOpponent(const Player* p) { return p && p->relations ? GetHostileAt(p->relations.get(), 0) : 0; }

int32_t AllyOf(const Player* p) { return p && p->relations ? GetAllyId(p->relations.get()) : 0; }

// A note packs two numbers into each entry: the attacker in the low 16 bits and his mission kind
// in the high 16. 0x00050003 is player 3 on mission 5. Without a note the attacker is 0.
int32_t NoteAttacker(const std::vector<uint32_t>* note) { return note && !note->empty() ? (*note)[0] & 0xFFFF : 0; }

int32_t TravelTime(SpaceObject* unit, int32_t star) {
    Starship* const ship = AsStarship(unit);
    // A unit that is no starship counts as 9999 away, far beyond the 168 allowed for helping a
    // controlled system.
    return ship ? StarshipTravelTime(ship, star) : 9999;
}

MissionTargetEntry* PatrolEntry(Player* p, int32_t star) {
    return p && p->missionTargets ? FindMissionTargetEntry(p->missionTargets.get(), MissionPatrol, star) : nullptr;
}

int32_t Installed(const SpaceObject* o) { return o && o->componentSet ? o->componentSet->installed : 0; }

// Only planets and worlds have a record; other bodies give -1, and Begin leaves them out of the
// tour.
int32_t PlanetRecordOf(const SpaceObject* body) {
    return body->kindLetter == 'p' || body->kindLetter == 'w' ? static_cast<const Planet*>(body)->Record().index : -1;
}

bool ServicePlanEmpty(const SpaceObject* unit) {
    return unit && unit->commander && PtrListCount(&unit->commander->targets[CommanderInstallCodes]) == 0;
}

// The units of the entries, whose service plan is empty.
int32_t FreeUnits(const MissionTargetEntry* entry) {
    int32_t n = 0;
    for (int32_t i = 0; i < MissionTargetUnitCount(entry); ++i) {
        const SpaceObject* const u = MissionTargetUnit(entry, i);
        if (u && IsExistingObject(u) && ServicePlanEmpty(u)) ++n;
    }
    return n;
}

bool Here(const SpaceObject* unit, int32_t star) { return unit->GetStarIndex() == star; }

// A point 240 x 395 around the body on the unit's side, or at angle a when given.
Destination AroundBody(SpaceObject* unit, const SpaceObject* body, int32_t rx, int32_t ry, int32_t angle) {
    int32_t bx = 0, by = 0, ux = 0, uy = 0, d = 0;
    body->GetPosition(&bx, &by);
    unit->GetPosition(&ux, &uy);
    // A negative angle means the unit's own side of the body. The direction is measured with the
    // horizontal difference doubled, and the result is a point on an ellipse: angle 0 with rx 240
    // lies 240 to the side.
    const int32_t theta = angle >= 0 ? angle : GetDirectionDistance(bx, by, bx + (ux - bx) * 2, uy, &d);
    Destination place;
    place.star = unit->GetStarIndex();
    place.x = bx + rx * CosDeg(theta) / 128;
    place.y = by + ry * SinDeg(theta) / 128;
    return place;
}

void HoldOrApproach(SpaceObject* unit, const Destination& place, int32_t range) {
    // Within range the unit holds; farther out it approaches and gets here again on a later call.
    // A place that is the unit itself counts as reached.
    if (place.object == unit || DistanceTo(unit, place.x, place.y) < range) {
        HoldHere(unit, place, 1);
    } else if (unit->navigator) {
        ApproachDestination(unit->navigator.get(), place);
    }
}

}  // namespace

// Ranks a system for patrol from 0 (no concern) to 7. It has to belong to player a or his ally.
// Player b must exist but does not change the rank.
int32_t PatrolPriority(int32_t a, int32_t b, int32_t star) {
    Player* const pa = GetPlayer(a);
    if (!pa || !GetPlayer(b)) return 0;
    StarSystem* const system = GetStarSystem(star);
    if (!system) return 0;
    const int32_t owner = StarSystemOwner(system);
    const bool own = owner == a;
    Player* side = pa;
    if (!own) {
        const int32_t ally = AllyOf(pa);
        side = ally ? GetPlayer(ally) : nullptr;
        if (!side || owner != ally) return 0;
    }
    const World* const world = StarSystemWorld(GetStarSystem(star));
    const bool weak = world && Installed(world) < 5;
    // The raised attack count is not enough: the side that owns the system must also have a note
    // of the attack.
    const bool attacked = system->attackCount != 0 && FindAttackNote(side, star);
    if (HostileCount(pa) != 0) {
        if (attacked) {
            // With hostile players an attacked world ranks 6 and a quiet one 4, each one higher
            // when fewer than 5 components are installed. An attacked system without a world of
            // its own ranks 5, or 2 when another world controls it and its value is under 10.
            if (world) return weak ? 7 : 6;
            return GetSystemWorld(system) && Value(star) < 10 ? 2 : 5;
        }
        return world ? (weak ? 5 : 4) : 0;
    }
    // In peace a world ranks 3, or 4 when weak, and an attacked own system without a world 1.
    if (world) return weak ? 4 : 3;
    return own && attacked ? 1 : 0;
}

int32_t PatrolMission::ScoreTarget(int32_t player, int32_t opponent, int32_t star) {
    return PatrolPriority(player, opponent, star);
}

int32_t PatrolMission::IsTargetValid(SpaceObject* unit, const Destination* target) {
    if (!unit || !target || IsImmobile(unit)) return 0;
    const int32_t s = target->star;
    StarSystem* const system = GetStarSystem(s);
    if (!system || IsAlertFor(unit, s) || !StarSystemKnownTo(system, unit->owner) || IsTargetedByOthers(unit->owner, s))
        return 0;
    const Commander* const c = unit->commander.get();
    const Starship* const ship = AsStarship(unit);
    const bool departing = ship && ship->departureStage != 0;
    // A unit already patrolling this star may not choose it again while the system has time left.
    // One that is departing may, and is also let past the war test below.
    if (c && c->mission == MissionPatrol && c->destination.star == s && StarSystemTimeLeft(system) != 0 && !departing)
        return 0;
    const Player* const p = GetPlayer(unit->owner);
    if (p && p->relations && !departing && GetRelation(p->relations.get(), StarSystemOwner(system), 0) == RelationAtWar)
        return 0;
    return 1;
}

int32_t ChooseWorldDefence(SpaceObject* unit, Destination* out, int32_t* priority, const int32_t* hardPressed,
                           int32_t* bestScore, int32_t* bestStar, int32_t* weightOut, Player* helped) {
    // Looks through the worlds of the unit's owner, or of the ally given as helped, for one to
    // guard. The lowest score wins, and the best values are replaced only by a better one. Returns
    // 0 when nothing was better, 1 when a new best was written, and AtOnce when the unit should
    // stay where it is.
    Player* const p = GetPlayer(unit->owner);
    Player* const q = helped ? helped : p;
    if (!p || !q) return 0;
    const int32_t hostile = HostileCount(q);
    if (helped && hostile == 0) return 0;
    const bool worldDefense = q->human && GetCombatMode(unit) == 2 && AreaOfConcern(unit->commander.get(), -999) == 4;
    const int32_t wisdom = p->research ? CurrentWisdomPercent(p->research.get()) : 0;
    // In peace worlds are guarded only once wisdom has reached 100, or when the captain's area is
    // world defence.
    if (hostile == 0 && wisdom < 100 && !worldDefense) return 0;
    const int32_t gap = ResearchGap(unit);
    int32_t result = 0;
    for (int32_t i = 0; i < PlayerWorldCount(q); ++i) {
        SpaceObject* const object = PlayerWorldAt(q, i);
        if (!object || object->kindLetter != 'w' || !IsStateNormal(object)) continue;
        World* const w = static_cast<World*>(object);
        const int32_t s = w->GetStarIndex();
        const StarSystem* const system = GetStarSystem(s);
        if (!system) continue;
        ComponentSet* const set = w->componentSet.get();
        // A world without crew places counts as short of crew, not as a division by zero.
        const int32_t capacity = w->PopulationCapacity();
        // Under a quarter of the places filled counts as short of crew: 20 of 100 is short, 25 is
        // not.
        const bool lowCrew = capacity <= 0 || w->PopulationCount() * 100 / capacity < 25;
        const bool fewComponents = Installed(w) < 5;
        bool emptyCity = false;
        // City k is covered by the shield count of side k. One normal city without shields is
        // enough to end the search.
        const int32_t cities = std::min(WorldSizeRating(w), PtrListCount(&w->cities));
        for (int32_t k = 0; k < cities && !emptyCity; ++k) {
            const SpaceObject* const city = PtrListGetPtr<SpaceObject>(&w->cities, k);
            emptyCity = city && IsStateNormal(city) && SideProtection(set, k) == 0;
        }
        const Commander* const governor = w->commander.get();
        // The world's own armor must be missing as well as a city's shield, unless the governor
        // has asked for protection.
        const bool needProtection = (SideProtection(set, WorldOwnSide) == 0 && emptyCity) ||
                                    TestRequestBits(governor, RequestProtection) ||
                                    IsRequestHeld(governor, RequestProtection);
        const bool needFighters = (set ? CountArmament(set, 1) : 0) < 4 || TestRequestBits(governor, RequestWeapons) ||
                                  IsRequestHeld(governor, RequestWeapons);
        const std::vector<uint32_t>* note = nullptr;
        // A unit with a research gap over 2 notices an attack only one time in five, which keeps
        // most outdated ships away from the fighting.
        if (system->attackCount != 0 && (gap <= 2 || Random(5) == 0)) note = FindAttackNote(q, s);
        bool weak = fewComponents || lowCrew || needProtection || needFighters;
        MissionTargetEntry* const entry = PatrolEntry(p, s);
        MissionTargetEntry* const allyEntry = helped ? PatrolEntry(helped, s) : nullptr;
        // Counts the player's other units on patrol here and, when helping, all of the ally's.
        int32_t others = MissionTargetOtherUnitCount(entry, unit) + MissionTargetUnitCount(allyEntry);
        // The unit is already where the attack is, so the remaining worlds are not weighed. Its
        // place is the navigator's next position, or its present one without a navigator, and the
        // priority travels in serial.
        if (note && Here(unit, s)) {
            const Navigator* const nav = unit->navigator.get();
            out->object = nullptr;
            if (nav) {
                out->x = nav->nextX;
                out->y = nav->nextY;
            } else {
                unit->GetPosition(&out->x, &out->y);
            }
            out->star = static_cast<int16_t>(s);
            if (*priority == 0) *priority = PatrolPriority(unit->owner, FirstOpponent(q), s);
            out->serial = static_cast<uint32_t>(*priority);
            return AtOnce;
        }
        // Weakness alone has to pass further tests. No race met means no danger. In peace nobody
        // else may be on guard, better technology must be at hand, and it still takes a one in
        // four roll. With hostile players a lone starship goes only half the time.
        if (!note && weak) {
            if (!p->relations || GetRacesMet(p->relations.get()) == 0) {
                weak = false;
            } else if (hostile == 0) {
                if (others == 0) {
                    int32_t found = 0;
                    BestTechOfKind(q, "CeAr", &found);
                    const bool better = found || (q->research && WeightedRandomPick(q->research.get()));
                    weak = better && q->financeFlags <= 16 && Random(4) == 0;
                } else {
                    weak = false;
                }
            } else if (PlayerStarshipCount(p) == 1 && Random(2) != 0) {
                weak = false;
            }
        }
        // When hard pressed, the player's own worlds are considered even if they are neither weak
        // nor attacked; an ally's are not.
        if (!worldDefense && !weak && !note && !(*hardPressed && !helped)) continue;
        bool take = false;
        if (note) {
            int32_t wanted = 0;
            if (helped) {
                wanted = 5;
            } else {
                int32_t spy = 0;
                // Each attacker adds twice the spy coverage on him to the percentage: coverages of
                // 20 and 10 give a 60 percent chance of knowing the real numbers.
                for (const uint32_t pair : *note)
                    spy += 2 * (p->relations ? SpyCoverage(p->relations.get(), static_cast<int32_t>(pair & 0xFFFF)) : 0);
                if (RandomPercent() < spy) {
                    // Known numbers: the attackers' units registered for this star under the noted
                    // mission kind are counted.
                    for (const uint32_t pair : *note) {
                        Player* const attacker = GetPlayer(static_cast<int32_t>(pair & 0xFFFF));
                        if (attacker && attacker->missionTargets)
                            wanted += MissionTargetUnitCount(FindMissionTargetEntry(
                                attacker->missionTargets.get(), static_cast<int32_t>(pair >> 16), s));
                    }
                } else {
                    // Without good spying the need is guessed at 4 to 12 units for each attacker.
                    wanted = static_cast<int32_t>(note->size()) * (Random(9) + 4);
                }
                if (Random(10) == 0) ++wanted;
            }
            take = others < wanted;
        } else {
            // For a world not under attack, units with service still planned do not count as
            // guards, provided the player has more than one world.
            if (entry && PlayerWorldCount(q) > 1) others = FreeUnits(entry) + FreeUnits(allyEntry);
            // An own world takes up to three guards freely, and beyond that one time in others +
            // 6, so one in nine with three there. An ally's world gets a unit only if it has none,
            // one time in three.
            take = (others == 0 && (!helped || Random(3) == 0)) || (!helped && (others <= 2 || Random(others + 6) == 0));
        }
        if (!take && !worldDefense) continue;
        const int32_t tt = TravelTime(unit, s);
        // A lower score is better. Another unit already there costs 150, as much as 30 of travel
        // time.
        int32_t score = others * 150 + tt * 5;
        if (tt < 264) score += 150;
        if (Here(unit, s)) score -= 200;
        if (note) score -= 200;
        // An attack takes off 200, the same as all four shortcomings together.
        score -= 50 * (fewComponents + lowCrew + needProtection + needFighters);
        if (score < *bestScore) {
            // A unit with a research gap of 3 or less gets the strong weight 5000, an outdated one
            // just 10. The first noted attacker, or else the first hostile player, goes into the
            // priority.
            result = 1;
            *bestScore = score;
            *bestStar = s;
            *weightOut = gap <= 3 ? 5000 : 10;
            *priority = PatrolPriority(unit->owner, note ? NoteAttacker(note) : FirstOpponent(q), s);
        }
    }
    return result;
}

// Returns the weight of the patrol, 0 for none. For bestScore and pirateBest lower is better, for
// resourceBest higher, hence their opposite starting values. The captain's area opens or closes
// the branches.
int32_t PatrolMission::ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) {
    if (outAreaWeight) *outAreaWeight = 0;
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !out || !unit->commander) return 0;
    const int32_t area = CaptainArea(unit);
    const int32_t here = unit->GetStarIndex();
    const int32_t hostile = HostileCount(p);
    Player* const ally = AllyOf(p) ? GetPlayer(AllyOf(p)) : nullptr;
    const bool defendWorlds = area == 0 || area == 4;
    const bool pirates = area == 2;
    const bool resources = area == 3;
    const int32_t wisdom = p->research ? CurrentWisdomPercent(p->research.get()) : 0;
    int32_t bestScore = 99999, bestStar = -1, weight = 0, priority = 0;
    int32_t pirateBest = 999999, pirateStar = -1, resourceBest = -99999, resourceStar = -1;
    int32_t raidCount = 0, systemsCounted = 0;
    int32_t hardPressed = 0;
    if (hostile != 0 && defendWorlds) {
        const int32_t own = ShipStrength(p) + ShipStrength(ally);
        int32_t enemies = 0;
        for (int32_t i = 0; i < hostile; ++i) enemies += ShipStrength(GetPlayer(GetHostileAt(p->relations.get(), i)));
        // The chance of a cautious view falls with playStyle: 95 percent for 0, 75 for 1, 55 for
        // 2.
        const bool cautious = RandomPercent() < 95 - 20 * p->playStyle;
        // Less than half the enemies' strength is hard pressed for certain: 100 against 300 is,
        // while 200 against 300 goes to the dice.
        if (cautious && own < (enemies >> 1)) {
            hardPressed = 1;
        } else {
            // Our roll, then theirs.
            const int32_t ours = Random(own);
            // The first roll has a statement of its own because C++ leaves open which operand of <
            // is worked out first.
            hardPressed = ours < Random(enemies);
        }
    }
    int32_t r = 0;
    if (defendWorlds) {
        r = ChooseWorldDefence(unit, out, &priority, &hardPressed, &bestScore, &bestStar, &weight, nullptr);
        if (r == AtOnce) return AtOnce;
        // The ally's worlds are looked at only when none of the player's own asked for this unit.
        if (r == 0 && ally) {
            r = ChooseWorldDefence(unit, out, &priority, &hardPressed, &bestScore, &bestStar, &weight, ally);
            if (r == AtOnce) return AtOnce;
        }
    }
    // A world found to defend skips this loop, so controlled systems come into play only when r is
    // still 0.
    for (int32_t i = 0; r == 0 && i < PlayerWorldCount(p); ++i) {
        SpaceObject* const object = PlayerWorldAt(p, i);
        if (!object || object->kindLetter != 'w' || !IsStateNormal(object)) continue;
        const World* const w = static_cast<const World*>(object);
        for (int32_t k = 0; k < WorldControlledSystemCount(w); ++k) {
            const Star* const starObject = WorldStarSystemStar(w, k);
            if (!starObject) continue;
            const auto s = static_cast<int32_t>(starObject->starIndex);
            const StarSystem* const system = GetStarSystem(s);
            if (!system) continue;
            const bool targeted = IsTargetedByOthers(unit->owner, s) != 0;
            const bool raided = PirateRaidShip(s) != nullptr;
            MissionTargetEntry* const entry = PatrolEntry(p, s);
            const int32_t others = MissionTargetOtherUnitCount(entry, unit);
            const int32_t value = Value(s);
            if (system->attackCount != 0) {
                const std::vector<uint32_t>* const note = FindAttackNote(p, s);
                int32_t wanted = 0;
                if (note) {
                    // Controlled systems get one or two units for each noted attacker, and one
                    // more in one case out of twenty.
                    wanted = static_cast<int32_t>(note->size()) * (Random(2) + 1);
                    if (Random(20) == 0) ++wanted;
                }
                if (note && others < wanted) {
                    const int32_t tt = TravelTime(unit, s);
                    if (tt < 168) {
                        const int32_t score = others * 150 + tt * 5 - value * 5;
                        // The weight falls by 500 with each unit already there: 2000, 1500, 1000,
                        // 500. With four it is 0 and the system is passed over.
                        const int32_t ww = 2000 - 500 * others;
                        if (score < bestScore && ww > 0 && !targeted) {
                            bestScore = score;
                            bestStar = s;
                            weight = ww;
                            priority = PatrolPriority(unit->owner, NoteAttacker(note), s);
                        }
                    }
                }
            }
            if (pirates || resources || wisdom >= 100 || hostile != 0) {
                // Value with a random 0 to 15 on top, less 50 for each other unit and half the
                // distance. A system worth 20 at distance 10 with one other unit scores -35 before
                // the roll.
                int32_t rs = value + Random(16);
                if (entry) rs -= 50 * others;
                rs -= StarDistance(s, here) >> 1;
                if (rs > resourceBest && !targeted) {
                    resourceBest = rs;
                    resourceStar = s;
                }
            }
            // Only raids without another guard, or in the unit's present system, count; raidCount
            // sets the chance of going after pirates below.
            if (raided && (others == 0 || s == here)) {
                ++raidCount;
                int32_t ps = StarDistance(s, here) * 4 - value + Random(6);
                if (s == here) ps -= 100;
                if (ps < pirateBest && !targeted) {
                    pirateBest = ps;
                    pirateStar = s;
                }
            }
            ++systemsCounted;
        }
    }
    int32_t star = -1, chosen = 0;
    if (bestStar != -1) {
        star = bestStar;
        chosen = weight;
    } else {
        // The chance per raid is 10, 20 or 100 percent. Three raids give 30 percent with no
        // finance flags set, and a captain assigned to pirates needs no roll.
        const int32_t perRaid = wisdom >= 100 ? 100 : p->financeFlags != 0 ? 20 : 10;
        if (raidCount != 0 && pirateStar != -1 && (pirates || RandomPercent() < raidCount * perRaid)) {
            star = pirateStar;
            raidCount = std::min(raidCount, 5);
            // Up to five raids count, for a weight of 0 to 50, halved below 100 wisdom: three
            // raids with a roll of 3 give 30, then 15. A raid in the present system is worth 400.
            // A weight of 0 leads to the fallback at the end.
            chosen = 10 * Random(raidCount + 1);
            if (star == here) chosen = 400;
            else if (wisdom < 100) chosen /= 2;
        } else if (systemsCounted != 0 && resourceStar != -1) {
            star = resourceStar;
            chosen = wisdom >= 100 || hostile != 0 ? 10 : 1;
        }
    }
    if (chosen != 0 && star != -1) {
        const StarRecord* const record = GetStarRecord(star);
        out->object = nullptr;
        out->x = record ? record->x : 0;
        out->y = record ? record->y : 0;
        out->star = static_cast<int16_t>(star);
        if (priority == 0) priority = PatrolPriority(unit->owner, FirstOpponent(p), star);
        // The priority is handed on in serial, and Begin copies it with the hook into the
        // destination.
        out->serial = static_cast<uint32_t>(priority);
        if (!IsTargetValid(unit, out)) return 0;
        if (outAreaWeight && area != 1) *outAreaWeight = chosen;
        return chosen;
    }
    // Fallback: one of the player's own systems at random.
    const int32_t worlds = PlayerWorldCount(p);
    const SpaceObject* const object = worlds > 0 ? PlayerWorldAt(p, Random(worlds)) : nullptr;
    if (!object || object->kindLetter != 'w') return 0;
    const World* const w = static_cast<const World*>(object);
    int32_t s = w->GetStarIndex();
    if (const int32_t n = WorldControlledSystemCount(w); n != 0) {
        const Star* const starObject = WorldStarSystemStar(w, Random(n));
        s = starObject ? static_cast<int32_t>(starObject->starIndex) : -1;
        // A system another player has targeted is dropped rather than rolled again, so this call
        // then finds no patrol.
        if (s != -1 && IsTargetedByOthers(unit->owner, s)) s = -1;
    }
    const StarRecord* const record = GetStarRecord(s);
    if (!record) return 0;
    out->object = nullptr;
    out->serial = 0;
    out->x = record->x;
    out->y = record->y;
    out->star = static_cast<int16_t>(s);
    if (!IsTargetValid(unit, out)) return 0;
    if (outAreaWeight) *outAreaWeight = 1;
    return 1;
}

void PatrolMission::Begin(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c) return;
    // A copy of the hook is used throughout, so a change to the player's hook in between cannot
    // mix two targets.
    const Destination hook = p->hook;
    StarSystem* const system = GetStarSystem(hook.star);
    const int32_t ally = AllyOf(p);
    const int32_t sysOwner = StarSystemOwner(system);
    // A computer-run player's units guard only own or allied systems; a human's may patrol
    // elsewhere.
    const bool foreign = IsComputerRun(p) && sysOwner != unit->owner && (ally == 0 || sysOwner != ally);
    if (foreign || !system || !IsTargetValid(unit, &hook)) {
        HandBack(unit);
        return;
    }
    c->destination = hook;
    c->destination.object = nullptr;
    // A system holds its sun and at most four planets; anything past five places is not toured.
    int32_t count = 0, sun = 0;
    // The tour holds a star index for the sun and a planet record index for each planet. The sun's
    // position is kept too, as Execute must know which of the two lookups an entry needs.
    for (int32_t i = 0; i < PtrListCount(&system->stationary) && count < PatrolWaypointSlots; ++i) {
        const SpaceObject* const body = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!body || !body->IsCelestialBody() || !IsStateLive(body)) continue;
        int32_t v = 0;
        if (std::strcmp(body->GetKindName(), "Sun") == 0) {
            v = body->GetStarIndex();
            sun = count;
        } else {
            v = PlanetRecordOf(body);
            if (v < 0) continue;
        }
        WriteMissionWord(c, PatrolWaypointsAt + 4 * count++, v);
    }
    WriteMissionWord(c, PatrolCountAt, count);
    WriteMissionWord(c, PatrolIndexAt, 0);
    WriteMissionWord(c, PatrolSunAt, sun);
    WriteMissionWord(c, PatrolTimeAt, 0);
    // The clock starts now, so the first call of Execute adds only the time since the start.
    WriteMissionWord(c, PatrolLastDateAt, static_cast<int32_t>(CurrentDate.currentDate));
    c->missionMarks[PatrolEngagedMark] = 0;
    c->missionMarks[PatrolInSystemMark] = Here(unit, hook.star) ? 1 : 0;
    std::memcpy(c->refitProfile, PatrolProfile, sizeof PatrolProfile);
    World* const world = StarSystemWorld(GetStarSystem(hook.star));
    // Over a star with an own world in normal state, a unit that needs no service is marked to
    // keep fit if the world is thin: population under 50 or fewer than half its places filled,
    // such as 9 of 20.
    if (Here(unit, hook.star) && world && world->owner == unit->owner && NeedsService(unit, 0) == 0 &&
        IsStateNormal(world)) {
        const int32_t places = world->componentSet ? world->componentSet->places : 0;
        if (world->PopulationCount() < 50 || Installed(world) < (places >> 1)) c->keepFit = 1;
    }
    c->PlanService(unit, 0, 1, nullptr, 0);
}

void PatrolMission::Execute(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c) return;
    const int32_t s = c->destination.star;
    StarSystem* const system = GetStarSystem(s);
    const int32_t sysOwner = StarSystemOwner(system);
    const int32_t allyId = AllyOf(p);
    Player* const allyPlayer = allyId ? GetPlayer(allyId) : nullptr;
    const bool computer = IsComputerRun(p);
    // Tested before the navigation order, so a unit gives up even under way once the system has
    // passed to someone else.
    if (computer && sysOwner != unit->owner && (allyId == 0 || sysOwner != allyId)) {
        HandBack(unit);
        return;
    }
    if (HasNavOrder(unit)) return;
    if (IsAlertFor(unit, s)) {
        HandBack(unit);
        return;
    }
    const int32_t contacts = unit->HasContacts(1);
    const uint32_t now = CurrentDate.currentDate;
    const int32_t dt = static_cast<int32_t>(now - static_cast<uint32_t>(ReadMissionWord(c, PatrolLastDateAt)));
    WriteMissionWord(c, PatrolLastDateAt, static_cast<int32_t>(now));
    const bool here = Here(unit, s);
    // Time counts only while the unit is in the system without contacts and was there on the last
    // call as well. Travel or contacts set it back to 0, so the limit below measures unbroken
    // quiet.
    if (contacts == 0 && here && c->missionMarks[PatrolInSystemMark])
        WriteMissionWord(c, PatrolTimeAt, ReadMissionWord(c, PatrolTimeAt) + dt);
    else
        WriteMissionWord(c, PatrolTimeAt, 0);
    c->missionMarks[PatrolInSystemMark] = here ? 1 : 0;
    if (computer && here && contacts != 0 && (unit->contactKinds & KindStarship) && !HasUnitFlags(unit, 64))
        UseArtifactByCode(p, unit, "KiBe");
    // A service plan goes before battle, and the contacts are passed along for it to take into
    // account.
    if (c->PlanService(unit, contacts, 0, nullptr, 0)) return;
    const Starship* const ship = AsStarship(unit);
    const uint32_t ignored = ship && ship->departureStage != 0 ? 0 : MonsterKinds;
    if (contacts != 0 && (unit->contactKinds & ~ignored) != 0) {
        MissionCombatTurn(unit);
        if (here) c->missionMarks[PatrolEngagedMark] = 1;
        return;
    }
    // Happens once the contacts of a moment ago are gone, or while the unit is still on its way.
    if (!c->fightersOut && unit->componentSet && GetLaunchSpace(unit->componentSet.get()) != 0 &&
        ((unit->hadContacts && contacts == 0) || (unit->navigator && !here)))
        c->fightersOut = 1;
    SpaceObject* const planet = GetPlanetBeneath(unit);
    if (!here) {
        const Navigator* const nav = unit->navigator.get();
        const StarSystem* const present = GetStarSystem(unit->GetStarIndex());
        const SpaceObject* const presentWorld = present && present->hasWorld ? present->world : nullptr;
        // A computer's ship is stuck at slow travel when it has no jump drive and the world of its
        // present system has no jump gate. The "Fold" artifact is then used if the target world is
        // under attack.
        const bool noJump = computer && nav && nav->jumpDriveCount == 0 &&
                            !(presentWorld && GetWorldJumpGate(const_cast<SpaceObject*>(presentWorld)));
        if (noJump && StarSystemWorld(GetStarSystem(s)) && system && system->attackCount != 0 && HostileCount(p) != 0 &&
            HasAutomation(p, 1))
            UseArtifactByCode(p, unit, "Fold");
        ApproachStar(unit, s);
        return;
    }
    if (contacts != 0) c->missionMarks[PatrolEngagedMark] = 1;
    World* const world = StarSystemWorld(GetStarSystem(s));
    if (world && world->owner == unit->owner && planet == world) {
        ComponentSet* const set = unit->componentSet.get();
        // Like the Home mission, a computer's ship leaves its pods once per stay over an own
        // world, here when the population is more than 75 below capacity.
        if (HasAutomation(p, 32) && !c->atServiceWorld && computer && set && set->assaultPods != 0 &&
            world->PopulationCount() < world->PopulationCapacity() - 75) {
            for (Component* pod = FindReplaceableByClass(set, "Assault", 0, 0); pod;
                 pod = FindReplaceableByClass(set, "Assault", 0, 0)) {
                const int32_t before = set->installed;
                const int32_t index = pod->index;
                if (index < 0 || index >= set->installed) break;
                ScrapComponent(world, index, unit);
                // Without this test a pod that cannot be scrapped would be found again forever.
                if (set->installed == before) break;
            }
        }
        c->atServiceWorld = 1;
    }
    SpaceObject* target = ChooseEngageTarget(unit);
    c->destination.object = target;
    // With nothing foreign to engage, debris comes first. A target of the unit's own side is then
    // dropped if there is a world, so that the unit circles the world instead.
    if (!target || target->owner == unit->owner) {
        GoToDebris(unit);
        if (HasNavOrder(unit)) return;
        if (target && world) target = nullptr;
    }
    const int32_t timeLeft = StarSystemTimeLeft(system);
    // A player who leaves this ship's missions to himself keeps it here longer; under AutoPlay
    // the computer runs it like any other.
    const bool handled = !computer && GetCombatMode(unit) != 2;
    // The quiet limit is 160, or 0 when the system has time left, so that any counted time ends
    // the watch. A human's own handling stretches 160 to 320 with hostile players and 640 without.
    int32_t limit = timeLeft != 0 ? 0 : 160;
    if (handled) limit *= HostileCount(p) != 0 ? 2 : 4;
    // That longer limit matters only in a system without an owner; in an owned one such a unit
    // does not overstay at all.
    bool overstay = handled && sysOwner != 0 ? false : ReadMissionWord(c, PatrolTimeAt) > limit;
    const bool attacked =
        system->attackCount != 0 && (FindAttackNote(p, s) || (allyPlayer && FindAttackNote(allyPlayer, s)));
    // The mark remembers contacts from an earlier call. With them gone, no attack noted and
    // nothing foreign to engage, the job is done before the time limit.
    const bool quietDone = !attacked && c->missionMarks[PatrolEngagedMark] && contacts == 0 &&
                           (!target || target->owner == unit->owner);
    // An outdated unit in an attacked system stays on three times out of four, with its time
    // starting again from 0.
    if (overstay && timeLeft == 0 && attacked && ResearchGap(unit) >= 4 && Random(4) != 0) {
        overstay = false;
        WriteMissionWord(c, PatrolTimeAt, 0);
    }
    if (c->missionFlag && timeLeft != 0) c->missionFlag = 0;
    if (overstay || quietDone) {
        HandBack(unit);
        return;
    }
    c->missionMarks[PatrolEngagedMark] = contacts != 0 ? 1 : 0;
    if (target) {
        Destination place;
        // A target over a planet is watched from a point around that planet on the unit's side; a
        // vessel, or a target with no planet beneath, from its own place.
        SpaceObject* const beneath = target->IsVessel() ? nullptr : GetPlanetBeneath(target);
        if (beneath) {
            place = AroundBody(unit, beneath, 220, 385, -1);
        } else {
            target->GetDestination(&place);
        }
        place.x += PushedJitter(100);
        place.y += PushedJitter(100);
        HoldOrApproach(unit, place, 512);
        return;
    }
    if (world) {
        // Each call rolls a new angle, so once an order ends the unit moves to another point
        // around the world.
        HoldOrApproach(unit, AroundBody(unit, world, 240, 395, Random(360)), 16);
        return;
    }
    // The count is clamped and the index brought back into range before the words are used as
    // offsets into the mission work.
    const int32_t count = std::clamp(ReadMissionWord(c, PatrolCountAt), 0, PatrolWaypointSlots);
    int32_t index = ReadMissionWord(c, PatrolIndexAt);
    if (count == 0) return;
    if (index < 0 || index >= count) index = 0;
    const int32_t v = ReadMissionWord(c, PatrolWaypointsAt + 4 * index);
    const SpaceObject* body = nullptr;
    if (index == ReadMissionWord(c, PatrolSunAt)) {
        body = GetSunObject(v);
    } else if (const PlanetRecord* const record = GetPlanetRecord(v)) {
        body = record->object;
    }
    if (body) HoldOrApproach(unit, AroundBody(unit, body, 240, 395, -1), 16);
    // The index moves on even when the body was not found, so a missing planet cannot stall the
    // tour. With five places, 4 is followed by 0.
    WriteMissionWord(c, PatrolIndexAt, index + 1 >= count ? 0 : index + 1);
}
