/*
 * Turns word of a raid, attack or capture into a note kept by the defender and, for a computer
 * player, into patrol orders. DetectAttack takes the report, passes it to the ally when the system
 * is the ally's, files the packed attacker and kind under the star, then calls PlanSystemDefence,
 * which picks starships one per round. SpyOnAttackMission feeds it by chance, while the removal,
 * hand-over and withdrawal functions keep notes in step with changing missions. The player's
 * attackNoteSystems and attackNotes are parallel vectors: position i in one belongs to position i
 * in the other, so both must grow and shrink together.
 */
#include "players/attack_detection.h"

#include <algorithm>
#include <cstdio>

#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_targets.h"
#include "command/missions.h"
#include "command/navigation/navigator.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_design.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/mission_destinations.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/sound_table.h"
#include "technology/item_types.h"

namespace {

constexpr int32_t SensorSource = 99;
// Charged when a star gets its first note, so further missions against it cost no more trust while
// that note stands.
constexpr int32_t RaidTrustLoss = -1080;

Relations* RelationsOf(const Player* player) { return player ? player->relations.get() : nullptr; }

// A system with an attackCount of zero gives null even though its index is valid, which stops
// reports and plans about it early.
const StarSystem* TargetedSystem(int32_t star) {
    const StarSystem* const system = GetStarSystem(star);
    return system && system->attackCount != 0 ? system : nullptr;
}

void QueueNews(const char* text, int32_t colourOf, int32_t star) {
    QueueEventMessage(text, PlayerColour(colourOf, -1), UiColours[Grey], 0, 1, GetSunObject(star));
}

// The human defender's news line by how it learned of the attack.
void AttackNews(const Player* player, const Player* attacker, const StarSystem* system, int32_t star, int32_t source,
                int32_t relay) {
    // Long race or system names are cut to fit by snprintf, which still ends the string.
    char text[160];
    const World* const world = StarSystemWorld(system);
    const char* const name = StarSystemName(system);
    // Sensor news needs a world to name. Without one, source 99 is not 0 either, so it drops
    // through to the spy wording.
    if (source == SensorSource && world) {
        std::snprintf(text, sizeof text, "%s: %s sensors detect enemy attacking", CurrentDateText(), world->GetName());
    } else if (source == 0) {
        if (relay == 0)
            std::snprintf(text, sizeof text, "%s: %s attacking %s System", CurrentDateText(), PlayerRaceName(attacker, 1), name);
        else
            std::snprintf(text, sizeof text, "%s: Allied discover %s mission against %s System", CurrentDateText(),
                          PlayerRaceName(attacker, 0), name);
    } else if (relay == 0) {
        std::snprintf(text, sizeof text, "%s: Spies discover %s mission against %s System", CurrentDateText(),
                      PlayerRaceName(attacker, 0), name);
    } else {
        std::snprintf(text, sizeof text, "%s: Allied Spies discover %s mission against %s System", CurrentDateText(),
                      PlayerRaceName(attacker, 1), name);
    }
    PlayGameSound(SoundAttack);
    QueueNews(text, player->id, star);
}

// The commander's mission of kind 7 or more (current or pending) is aimed at the star.
bool StrikesAt(const SpaceObject* ship, int32_t star) {
    const Commander* const c = ship->commander.get();
    if (!c) return false;
    if (c->mission >= MissionAttack && c->destination.star == star) return true;
    // A ship busy elsewhere still counts when its waiting mission is aimed here.
    return c->pendingMission >= MissionAttack && c->pendingTarget.star == star;
}

// A ship whose current and pending missions both aim at the star counts once.
int32_t StrikingShips(const Player* player, int32_t star) {
    int32_t n = 0;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        const SpaceObject* const ship = PlayerStarshipAt(player, i);
        if (ship && IsStateNormal(ship) && StrikesAt(ship, star)) ++n;
    }
    return n;
}

// The waiting patrol counts too, so PlanSystemDefence does not pick a ship that already has this
// order.
bool OnPatrolTo(const Commander* c, int32_t star) {
    return (c->mission == MissionPatrol && c->destination.star == star) ||
           (c->pendingMission == MissionPatrol && c->pendingTarget.star == star);
}

// From cruise stage 2 on a ship needs at least one cruise or jump drive; below that stage, or
// without a navigator, it passes.
bool CanTravel(const SpaceObject* ship) {
    const Navigator* const n = ship->navigator.get();
    return !n || n->cruiseStage < 2 || n->cruiseDriveCount + n->jumpDriveCount > 0;
}

// The commander's priority: the pending mission's when one waits.
int32_t MissionPriority(const Commander* c) { return c->pendingFlag != 0 ? c->pendingFlag : c->missionFlag; }

// The units of the player's entry for that mission and star drop their mission.
bool CallOff(Player* player, int32_t kind, int32_t star) {
    MissionTargetEntry* const entry =
        player && player->missionTargets ? FindMissionTargetEntry(player->missionTargets.get(), kind, star) : nullptr;
    const int32_t n = MissionTargetUnitCount(entry);
    if (n == 0) return false;
    // The units are copied out before any order goes out, so the loop does not depend on the entry
    // staying unchanged while missions are dropped.
    std::vector<SpaceObject*> units;
    for (int32_t i = 0; i < n; ++i) units.push_back(MissionTargetUnit(entry, i));
    for (SpaceObject* const unit : units)
        if (unit && unit->commander) unit->commander->SetMission(unit, MissionNone, 0);
    // True means the entry held units, not that one of them had a commander to obey.
    return true;
}

}  // namespace

void DetectAttack(Player* player, int32_t attacker, int32_t kind, int32_t star, int32_t source, int32_t relayAlly,
                  int32_t quiet) {
    // Id 0 stands for nobody, both as defender and as attacker.
    if (!player || player->id == 0 || attacker == 0) return;
    const StarSystem* const system = TargetedSystem(star);
    if (!system) return;
    const int32_t owner = StarSystemOwner(system);
    if (owner != player->id) {
        // A report of an attack on the ally's system goes on to the ally, once.
        Player* const ally = GetPlayer(owner);
        // The relayed call names the system's owner as the player, so it takes the other branch
        // and the recursion ends after one step. This player's id goes along as relayAlly and
        // selects the "Allied" wording.
        if (!quiet && owner != 0 && ally && GetAllyId(RelationsOf(player)) == owner)
            DetectAttack(ally, attacker, kind, star, source, player->id, 0);
        return;
    }
    const uint32_t entry = AttackNoteEntry(attacker, kind);
    int32_t index = -1;
    FindAttackNote(player, star, &index);
    if (index >= 0) {
        std::vector<uint32_t>& note = player->attackNotes[static_cast<size_t>(index)];
        // A repeat of the same attacker and kind ends here, before any news or planning. The same
        // attacker with another kind is a new entry.
        if (std::find(note.begin(), note.end(), entry) != note.end()) return;
        note.push_back(entry);
        // The position is passed plus one because PlanSystemDefence reads 0 as a request to look
        // it up.
        if (!quiet) PlanSystemDefence(player, attacker, kind, star, index + 1, source);
    } else {
        Relations* const mine = RelationsOf(player);
        const Player* const raider = GetPlayer(attacker);
        // The political price of a first note: a neutral relation loses its pact, an existing war
        // changes nothing, and any other relation loses trust. A quiet report pays it too.
        const int32_t relation = GetRelation(mine, attacker, 0);
        if (relation == RelationNeutral) {
            EndNonAggressionPact(mine, attacker, 0);
            if ((player->id == 1 || attacker == 1) && raider) {
                char text[160];
                // The line names the other side: the raider when player 1 defends, the defender
                // when player 1 raids.
                std::snprintf(text, sizeof text, "Non-Aggression Pact with %s ends because of raiding",
                              PlayerRaceName(player->id == 1 ? raider : player, 1));
                QueueNews(text, attacker, star);
            }
        } else if (relation != RelationAtWar) {
            TrustChange(mine, attacker, RaidTrustLoss);
        }
        // The star is kept in one byte, so an index must lie within 0 to 255 to be found again by
        // FindAttackNote.
        player->attackNoteSystems.push_back(static_cast<uint8_t>(star));
        player->attackNotes.push_back({entry});
        TouchDestinationList();
        // After the push the size is already the new position plus one: with two earlier notes it
        // is 3, for index 2.
        if (!quiet)
            PlanSystemDefence(player, attacker, kind, star, static_cast<int32_t>(player->attackNotes.size()), source);
    }
    if (!quiet && player->human) AttackNews(player, GetPlayer(attacker), system, star, source, relayAlly);
}

void SpyOnAttackMission(Player* player, int32_t kind, int32_t star) {
    const StarSystem* const system = GetStarSystem(star);
    if (!player || !system || kind < MissionRaid) return;
    const int32_t ownerId = StarSystemOwner(system);
    Player* const owner = GetPlayer(ownerId);
    if (ownerId == 0 || ownerId == player->id || !owner || !owner->relations) return;
    // The player must know the owner, and the owner's relations must hold the player at war;
    // otherwise no spy gets a chance.
    if (GetRelation(RelationsOf(player), ownerId, 0) == RelationUnknown) return;
    if (GetRelation(owner->relations.get(), player->id, 1) != RelationAtWar) return;
    const int32_t coverage = SpyCoverage(owner->relations.get(), player->id);
    // Coverage acts as a percentage: at 30, a roll below 30 reveals the mission. Source 1 marks
    // the report as coming from spies.
    if (coverage != 0 && RandomPercent() < coverage) {
        DetectAttack(owner, player->id, kind, star, 1, 0, 0);
        return;
    }
    // The ally's spies get their roll after the owner's own have failed. The report still goes to
    // the owner, with the ally's id for the news text.
    const int32_t allyId = GetAllyId(owner->relations.get());
    const Player* const ally = GetPlayer(allyId);
    if (!ally || !ally->relations) return;
    const int32_t allied = SpyCoverage(ally->relations.get(), player->id);
    if (allied != 0 && RandomPercent() < allied) DetectAttack(owner, player->id, kind, star, 1, allyId, 0);
}

// The pointer and position returned hold until a note is added or removed, as either can shift or
// move the vectors.
const std::vector<uint32_t>* FindAttackNote(const Player* player, int32_t star, int32_t* index) {
    // Reset before the early returns, so callers can test the index alone, even for a null player.
    if (index) *index = -1;
    if (!player || star < 0) return nullptr;
    const std::vector<uint8_t>& systems = player->attackNoteSystems;
    for (size_t i = 0; i < systems.size() && i < player->attackNotes.size(); ++i) {
        if (systems[i] != star) continue;
        if (index) *index = static_cast<int32_t>(i);
        return &player->attackNotes[i];
    }
    return nullptr;
}

void RemoveAttackNoteEntry(Player* player, int32_t noteIndex, int32_t attacker, int32_t kind) {
    if (!player || noteIndex < 0 || noteIndex >= static_cast<int32_t>(player->attackNotes.size())) return;
    std::vector<uint32_t>& note = player->attackNotes[static_cast<size_t>(noteIndex)];
    // The mask blanks the half that may be anything. Attacker 3 with kind 7 packs to 0x00070003;
    // with kind -1 the mask is 0x0000FFFF and the key 3, so any kind of attacker 3 matches. With
    // both at -1 the mask is 0 and the first entry matches.
    uint32_t mask = 0xFFFFFFFFu;
    if (kind == -1) mask &= 0x0000FFFFu;
    if (attacker == -1) mask &= 0xFFFF0000u;
    const uint32_t key = AttackNoteEntry(attacker, kind) & mask;
    const auto at = std::find_if(note.begin(), note.end(), [mask, key](uint32_t e) { return (e & mask) == key; });
    if (at == note.end()) return;
    note.erase(at);
    if (!note.empty()) return;
    // An emptied note leaves together with its star at the same position, or the later notes would
    // belong to the wrong stars. Positions above this one move down by one.
    player->attackNotes.erase(player->attackNotes.begin() + noteIndex);
    if (noteIndex < static_cast<int32_t>(player->attackNoteSystems.size()))
        player->attackNoteSystems.erase(player->attackNoteSystems.begin() + noteIndex);
    TouchDestinationList();
}

void HandOverAttackNoteEntries(Player* player, int32_t kind, int32_t star, int32_t newAttacker) {
    if (!player) return;
    TouchDestinationList();
    const uint32_t former = AttackNoteEntry(player->id, kind);
    const uint32_t successor = AttackNoteEntry(newAttacker, kind);
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const other = GetPlayer(id);
        // Neither the former nor the new attacker has its own note rewritten.
        if (!other || id == player->id || id == newAttacker) continue;
        int32_t index = -1;
        FindAttackNote(other, star, &index);
        if (index < 0) continue;
        std::vector<uint32_t>& note = other->attackNotes[static_cast<size_t>(index)];
        const auto old = std::find(note.begin(), note.end(), former);
        if (old == note.end()) continue;
        // If the new attacker is already listed with this kind, the old entry goes instead of
        // becoming a duplicate. As long as the two ids differ this cannot empty the note, because
        // the successor's entry stays.
        if (std::find(note.begin(), note.end(), successor) == note.end()) *old = successor;
        else note.erase(old);
    }
}

void WithdrawAttackNoteEntries(Player* player, int32_t kind, int32_t star) {
    if (!player) return;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const other = GetPlayer(id);
        if (!other || id == player->id) continue;
        int32_t index = -1;
        FindAttackNote(other, star, &index);
        // One removal per player is enough, since DetectAttack refuses duplicate entries.
        if (index >= 0) RemoveAttackNoteEntry(other, index, player->id, kind);
    }
}

void RemoveAttackNotes(int32_t star) {
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const player = GetPlayer(id);
        int32_t index = -1;
        FindAttackNote(player, star, &index);
        if (index >= 0) RemoveAttackNoteEntry(player, index, -1, -1);
    }
}

// Works in three steps: estimate how many ships the defence needs, order the best available ships
// one at a time, then perhaps ask the ally to cover what is still short.
void PlanSystemDefence(Player* player, int32_t attacker, int32_t kind, int32_t star, int32_t notePosition,
                       int32_t source) {
    (void)kind;
    const StarSystem* const system = TargetedSystem(star);
    // Human players leave here and receive no automatic orders, so DetectAttack can call this for
    // either sort of player.
    if (!player || attacker == 0 || !system || player->human) return;
    Relations* const mine = RelationsOf(player);
    Player* const ally = AllyOf(mine);
    const bool allyMode = ally && StarSystemOwner(system) != player->id;
    const Player* const enemy = GetPlayer(attacker);
    if (!enemy) return;
    // When helping the ally, the note and the patrols already assigned are the ally's, while the
    // ships sent are the player's own.
    Player* const noteOwner = allyMode ? ally : player;
    const std::vector<uint32_t>* note = nullptr;
    if (notePosition == 0) {
        note = FindAttackNote(noteOwner, star, &notePosition);
        if (!note) return;
        ++notePosition;
    } else if (notePosition - 1 < static_cast<int32_t>(noteOwner->attackNotes.size())) {
        note = &noteOwner->attackNotes[static_cast<size_t>(notePosition - 1)];
    }
    if (!note) return;
    const int32_t assigned = noteOwner->missionTargets
        ? MissionTargetUnitCount(FindMissionTargetEntry(noteOwner->missionTargets.get(), MissionPatrol, star))
        : 0;
    int32_t spyWeight = 0;
    // Each listed attacker adds twice the coverage held on it: coverages of 20 and 10 give 60, so
    // a roll below 60 uses the true number of striking ships.
    for (const uint32_t entry : *note) spyWeight += 2 * SpyCoverage(mine, static_cast<int32_t>(entry & 0xFFFFu));
    const World* const world = StarSystemWorld(system);
    const int32_t tier = ComputerSkillTier(0);
    const Player* const enemyAlly = AllyOf(RelationsOf(enemy));
    int32_t need = 0;
    if (world && RandomPercent() < spyWeight) {
        need = StrikingShips(enemy, star) + (enemyAlly ? StrikingShips(enemyAlly, star) : 0);
        if (Random(20) == 0) ++need;
    } else {
        if (!world) {
            // A system without a world gets one ship, perhaps two. The tier must stay below 4 to
            // keep the argument positive: tier 1 gives Random(5), tier 3 gives Random(1).
            need = 1;
            if (tier != 0 && Random(7 - 2 * tier) == 0) ++need;
        } else {
            // Without good spying the whole enemy fleet is the guess. A fleet of 12 becomes 3 +
            // Random(4), say 5, and tier 1 doubles that to 10. At tier 0 a player down to its last
            // world triples it instead.
            need = PlayerStarshipCount(enemy);
            if (need > 5) need = 3 + Random(4);
            if (tier != 0) need *= tier + 1;
            else if (PlayerWorldCount(player) == 1) need *= 3;
            if (enemyAlly) need += Random(std::max(2, need / 2));
        }
        if (Random(player->playStyle + 15) == 0) ++need;
    }
    // Clamped before the extra ship is added, so a vulnerable world gets one more even when
    // patrols are plentiful: need 2 with 4 assigned gives 0, then 1.
    need = std::max(0, need - assigned);
    if (world && WorldIsVulnerable(world)) ++need;
    if (allyMode) need = std::min(need, 3);

    Mission* const patrol = GetMission(MissionPatrol);
    const int32_t level = patrol ? patrol->ScoreTarget(player->id, attacker, star) : 0;
    // SetMission below receives no star, so the target stands in the hooks during the selection.
    // An added return before they are put back would leave them on this star.
    const Destination savedHook = player->hook;
    const Destination savedAllyHook = ally ? ally->hook : Destination{};
    Destination place;
    place.object = nullptr;
    place.star = star;
    SetHook(player, place);
    if (ally) SetHook(ally, place);
    bool allyBroke = false;
    // Each round rescans all ships, as an order given in one round changes who is free in the
    // next. The starting fleet size bounds the rounds.
    for (int32_t round = 0, ships = PlayerStarshipCount(player); need > 0 && round < ships && patrol; ++round) {
        SpaceObject* best = nullptr;
        int32_t bestScore = -99999;
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
            SpaceObject* const unit = PlayerStarshipAt(player, i);
            Starship* const ship = AsStarship(unit);
            if (!ship || ship->departureStage != 0 || !IsLiveObject(ship) || ship->lifeState == LifeLimbo) continue;
            const Commander* const c = ship->commander.get();
            if (!c || IsStranded(ship, ship) || !CanTravel(ship)) continue;
            int32_t p = MissionPriority(c);
            // A report from spies or sensors makes a ship easier to divert. At level 5, a ship of
            // priority 5 is refused when source is 0 but counts as 4 and qualifies otherwise.
            if (source != 0 && p != 0) --p;
            if (p >= level || OnPatrolTo(c, star)) continue;
            // A ship on a strike just one step below the level sometimes keeps its mission. The
            // roll is repeated in each round.
            if (c->mission >= MissionAttack && p + 1 == level && Random(3) == 0) continue;
            // A step of priority is worth 10 and a unit of travel time costs 5: level 6, priority
            // 2, idle and three units away gives 40 + 5 - 15 = 30, before targets and condition.
            int32_t score = (level - p) * 10;
            if (c->mission == MissionNone) score += 5;
            score -= 5 * StarshipTravelTime(ship, star);
            score -= PtrListCount(&c->targets[0]);
            score += ship->GetCondition();
            if (ship->lifeState == LifeDisrupted) score -= 5;
            if (ship->HasContacts(0)) score -= 5;
            // Validity is asked last, for ships that would take the lead. On equal scores the
            // earlier ship stays.
            if (score > bestScore && patrol->IsTargetValid(ship, &place)) {
                best = ship;
                bestScore = score;
            }
        }
        if (!best) break;
        Commander* const c = best->commander.get();
        if (c->mission >= MissionAttack) {
            // Its joint attack elsewhere is called off.
            const auto elsewhere = static_cast<int32_t>(c->missionTargetKey);
            // Kept in a local like the star above, because CallOff can give this very commander a
            // new mission before the second call.
            const int32_t mission = c->mission;
            CallOff(player, mission, elsewhere);
            if (ally && CallOff(ally, MissionAttack, elsewhere) && ally->human) allyBroke = true;
        }
        // Ordered after the call-off, which would otherwise wipe out the patrol if this ship
        // belongs to the cancelled attack.
        best->commander->SetMission(best, MissionPatrol, level);
        --need;
    }
    SetHook(player, savedHook);
    if (ally) SetHook(ally, savedAllyHook);
    // The ally is asked when the player's own system has a world and ships are still lacking; a
    // larger shortage makes the request likelier. A request takes the place of the news about a
    // broken joint attack.
    if (need > 0 && ally && !allyMode && world && ReadyStarshipCount(ally) > 0 && Random(need + 1) != 0) {
        RequestAllyHelpDefend(mine, star);
    } else if (allyBroke) {
        char text[128];
        std::snprintf(text, sizeof text, "%s: Ally breaks joint attack due to an attack against its own world",
                      CurrentDateText());
        QueueNews(text, ally->id, star);
    }
}

void AssistAllyDefence(Player* player, int32_t star) {
    Player* const ally = player ? AllyOf(RelationsOf(player)) : nullptr;
    const StarSystem* const system = TargetedSystem(star);
    if (!ally || !system || StarSystemOwner(system) != ally->id) return;
    int32_t index = -1;
    const std::vector<uint32_t>* const note = FindAttackNote(ally, star, &index);
    if (!note || note->empty()) return;
    // Unpacks the entry: 0x00070003 is attacker 3 with kind 7. The final argument 1 lets ships of
    // slightly higher priority be diverted, as for a spy report.
    const uint32_t first = note->front();
    PlanSystemDefence(player, static_cast<int32_t>(first & 0xFFFFu), static_cast<int32_t>(first >> 16), star, index + 1, 1);
}
