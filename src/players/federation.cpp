/*
 * Merges one civilization into another and passes knowledge between players.
 * FormFederationOrConquer first settles fate, alliance and war, then shares knowledge, moves the
 * units list by list, and finally merges technologies, attack notes, cash and artifacts before the
 * absorbed player's survival is checked. Star systems keep ship and presence counts per player, so
 * the direct transfers here pair a decrement for the old owner with an increment for the new one.
 * The remaining entry points also work on their own, and they mostly test what the player already
 * knows before granting anything.
 */
#include "players/diplomacy_tally.h"
#include "players/federation.h"

#include <cstdio>
#include <vector>

#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/colony_ship.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_combat.h"
#include "galaxy/starship_crew.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/world_combat.h"
#include "galaxy/wormholes.h"
#include "players/attack_detection.h"
#include "players/hostility.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_services.h"
#include "players/player_survival.h"
#include "players/player_update.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/sound_table.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

// The most artifacts a player may hold for the merger to add another one.
constexpr int32_t ArtifactLimit = 25;

// Null both for a null player and for a player without relations, so callers need only one test.
Relations* RelationsOf(const Player* player) { return player ? player->relations.get() : nullptr; }

// The KindWorld flag is tested before the static_cast because the system's world pointer has the
// base type; without the flag the result is null.
World* SystemWorldOf(const StarSystem* system) {
    return system && system->hasWorld && system->world && (system->world->kindFlags & KindWorld)
               ? static_cast<World*>(system->world)
               : nullptr;
}

// Takes the first live world in list order, or null when the player has no live world.
SpaceObject* FirstLiveWorldOf(const Player* player) {
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i)
        if (SpaceObject* const world = PlayerWorldAt(player, i); IsLiveObject(world)) return world;
    return nullptr;
}

// The ship goes to the player with its own crew: boarded by the player's first world, or, when
// the player has none to board from, changing hands directly.
void TakeShip(Player* player, Player* absorbed, SpaceObject* unit) {
    // A unit that is no Starship only moves from one player's list to the other; the crew,
    // component and system steps below need a real Starship.
    Starship* const ship = AsStarship(unit);
    if (!ship) {
        PlayerRemoveStarship(absorbed, unit);
        PlayerAddStarship(player, unit);
        return;
    }
    // A local copy of the crew acts as the boarding party, so CaptureUnit gets a record separate
    // from the ship's own.
    Personnel crew = StarshipCrewRecord(ship);
    // The tests run left to right: a live world, then a commander, then the capture itself. If one
    // of them fails, the ship falls through to the direct handover below.
    if (SpaceObject* const capturer = FirstLiveWorldOf(player); capturer && ship->commander &&
                                                                 CaptureUnit(ship, capturer, &crew, 1))
        return;
    // The old owner is saved first because the ship's owner may change below, while the system
    // counts must still be lowered for the former one.
    const int32_t former = ship->owner;
    if (ship->commander) CommanderMissionEvent(ship->commander.get(), ship, player->id, former);
    // The lists are touched only while the ship still belongs to its former owner, so a ship
    // already handed over by the commander event is not moved a second time.
    if (ship->owner == former) {
        PlayerRemoveStarship(absorbed, ship);
        PlayerAddStarship(player, ship);
    }
    // The component set holds an owner id of its own, which has to follow the ship.
    if (ship->componentSet) ship->componentSet->owner = player->id;
    // A ship without a star system has no counts to move. Otherwise one ship and one presence pass
    // from the former owner to the player, who also learns the system if it was unknown.
    if (StarSystem* const system = GetStarSystem(ship->starIndex)) {
        StarSystemDecShips(system, former);
        StarSystemDecPresence(system, former);
        StarSystemIncShips(system, player->id);
        StarSystemIncPresence(system, player->id);
        if (!StarSystemKnownTo(system, player->id)) StarSystemDiscover(system, player->id);
    }
}

// The world is invaded quietly by a copy of its own people: it changes owner with its cities,
// dock, gate, freighters and the systems it controls. Anything else on the list changes hands as
// it is.
void TakeWorld(Player* player, Player* absorbed, SpaceObject* unit) {
    // Only a real world still owned by the absorbed player is invaded. The invaders are a copy of
    // the population, so the world's own record is not passed in as its attacker. A failed
    // invasion falls back to the plain list move.
    if (auto* const world = dynamic_cast<World*>(unit); world && world->owner == absorbed->id) {
        Personnel people = world->population;
        if (InvadeWorldFor(world, player->id, &people, 1, 1)) return;
    }
    PlayerRemoveWorld(absorbed, unit, 1);
    PlayerAddWorld(player, unit);
}

// Reports the merger only when a human is one of the two parties or player 1 is allied to either.
// The absorbed race's alliance has already been ended by now, so the caller passes in whether that
// ally was player 1.
void MergeNews(Player* player, const Player* absorbed, bool federation, bool allyWasHuman) {
    const bool humanConcerned = player->human || absorbed->human;
    const bool watched = (!federation && allyWasHuman) || GetAllyId(RelationsOf(player)) == 1 ||
                         GetAllyId(RelationsOf(absorbed)) == 1;
    if (!humanConcerned && !watched) return;
    char text[160];
    // The wording follows polityForm, which the caller must therefore set before the news is made.
    if (player->polityForm == 2)
        std::snprintf(text, sizeof text, "%s: %s and %s form Federation", CurrentDateText(), PlayerRaceName(player, 1),
                      PlayerRaceName(absorbed, 1));
    else
        std::snprintf(text, sizeof text, "%s: %s conquer %s", CurrentDateText(), PlayerRaceName(player, 1),
                      PlayerRaceName(absorbed, 1));
    // The absorbed race's colour is used only when it alone is human; in the other cases the
    // message has the absorbing player's colour.
    const int32_t colourOf = player->human || !humanConcerned ? player->id : absorbed->id;
    PlayGameSound(SoundAttack);
    QueueEventMessage(text, PlayerColour(colourOf, -1), UiColours[Grey], 0, 1, nullptr);
    RebuildUnitCycle(player);
}

// Takes a snapshot of a unit list, since the transfers remove entries from the very list being
// walked. Null entries are copied too, so the callers test for them.
template <class List>
std::vector<SpaceObject*> Copy(const List& list) {
    std::vector<SpaceObject*> units;
    for (int32_t i = 0; i < PtrListCount(&list); ++i) units.push_back(PtrListGetPtr<SpaceObject>(&list, i));
    return units;
}

}  // namespace

// The order matters: treaties end before units move, and attack notes are taken over only after
// the worlds have their new owner. Nothing happens for a null player, id 0, the player's own id or
// an id without a player.
void FormFederationOrConquer(Player* player, int32_t absorbedId, int32_t federation) {
    Player* const absorbed = GetPlayer(absorbedId);
    if (!player || absorbedId == 0 || absorbedId == player->id || !absorbed) return;
    const bool federating = federation == 1;
    // Surrender and conquest share fate 2 and polityForm 1; only the tally tells them apart. For
    // example, federation 2 adds to surrenders and 0 adds to conquests.
    absorbed->fate = federating ? 3 : 2;
    ++(federating ? Tally().federations : federation == 2 ? Tally().surrenders : Tally().conquests);
    Relations* const theirs = RelationsOf(absorbed);
    Relations* const mine = RelationsOf(player);
    // Read before EndAlliance, because the news still needs to know who the ally was.
    const int32_t theirAlly = GetAllyId(theirs);
    const bool allyWasHuman = !federating && theirAlly == 1;
    if (theirAlly) EndAlliance(theirs, theirAlly, 1);
    if (HasHostilityToward(mine, absorbedId)) EndWar(mine, absorbedId, player->id, absorbedId, 1);
    player->polityForm = federating ? 2 : 1;
    ShareKnowledgeOfPlayer(player, absorbedId);

    for (SpaceObject* const ship : Copy(absorbed->colonyShips)) {
        if (!ship) continue;
        // Colony ships count towards a system's presence but not its ship count, so only presence
        // is moved.
        ship->owner = static_cast<int8_t>(player->id);
        PlayerRemoveColonyShip(absorbed, ship);
        PlayerAddColonyShip(player, ship);
        StarSystem* const system = GetStarSystem(ship->GetStarIndex());
        StarSystemDecPresence(system, absorbedId);
        StarSystemIncPresence(system, player->id);
        // Only a system of the absorbed race changes hands with the ship in it, never a third's.
        if (StarSystemOwner(system) == absorbedId) StarSetOwner(GetStarObject(ship->GetStarIndex()), player->id, 0);
    }
    // Each list is walked once over a copy: a unit that does not change hands cannot hold the merger.
    for (SpaceObject* const world : Copy(absorbed->worlds))
        if (world) TakeWorld(player, absorbed, world);
    // The target is stored one higher than the planet index, with 0 meaning none: a target of 5
    // reads planet record 4. The star of that planet is claimed for the player unless already
    // owned by it.
    if (absorbed->colonyTarget > 0) {
        const PlanetRecord* const planet = GetPlanetRecord(absorbed->colonyTarget - 1);
        const int32_t star = planet ? planet->starIndex : -1;
        if (star >= 0 && StarSystemOwner(GetStarSystem(star)) != player->id)
            StarSetOwner(GetStarObject(star), player->id, 1);
    }
    // Starships come after the worlds so that a world just gained can serve as the boarding world
    // in TakeShip.
    for (SpaceObject* const ship : Copy(absorbed->starships))
        if (ship) TakeShip(player, absorbed, ship);
    // Freighters and fighter groups go along as they are.
    for (SpaceObject* const unit : Copy(absorbed->freighters)) {
        // Freighters, like colony ships, move only the presence count.
        if (!unit) continue;
        StarSystem* const system = GetStarSystem(unit->GetStarIndex());
        StarSystemDecPresence(system, absorbedId);
        PlayerRemoveFreighter(absorbed, unit);
        PlayerAddFreighter(player, unit);
        StarSystemIncPresence(system, player->id);
    }
    // This reserved list holds the fighter groups; they count both as ships and as presence, so
    // both counts move.
    for (SpaceObject* const unit : Copy(absorbed->reservedLists[0])) {
        if (!unit) continue;
        StarSystem* const system = GetStarSystem(unit->GetStarIndex());
        StarSystemDecShips(system, absorbedId);
        StarSystemDecPresence(system, absorbedId);
        PlayerRemoveFighter(absorbed, unit);
        PlayerAddFighter(player, unit);
        StarSystemIncShips(system, player->id);
        StarSystemIncPresence(system, player->id);
    }

    if (player->research && absorbed->research) {
        for (int32_t t = GetTechnologyCount() - 1; t >= 0; --t) {
            const std::vector<uint8_t>& states = absorbed->research->techStates;
            std::vector<uint8_t>& own = player->research->techStates;
            // Both state tables are checked for length, as the index comes from the technology
            // count and not from either table.
            if (t >= static_cast<int32_t>(states.size()) || t >= static_cast<int32_t>(own.size())) continue;
            const uint8_t state = states[static_cast<size_t>(t)];
            // Only what the absorbed race has discovered and the player has not is taken, so the
            // player's own progress is never lowered.
            if (state < TechDiscovered || own[static_cast<size_t>(t)] >= TechDiscovered) continue;
            const Technology* const tech = TechnologyByIndex(t);
            if (!tech) continue;
            // An obsolete technology is entered directly in that state, and the version is raised
            // by hand to mark the change; others go through the normal discovery, which is given
            // the old state.
            if (state == TechObsolete) {
                SetTechnologyStateOf(player->research.get(), tech->code, TechObsolete);
                ++player->research->stateVersion;
            } else {
                DiscoverTechnology(player->research.get(), tech->code, 0, 1, state);
            }
        }
        // The age is set one below the absorbed race's so that ReachNextAge handles the last step.
        // With ages 1 and 3 the player is put at 2 before the call.
        if (absorbed->age > player->age) {
            player->age = static_cast<uint8_t>(absorbed->age - 1);
            ReachNextAge(player->research.get());
        }
    }
    // Must follow the transfer of worlds, because notes are kept only for systems that the player
    // or its ally owns at this moment.
    TakeOverAttackNotes(player, absorbedId);
    player->cash += absorbed->cash;
    absorbed->cash = 0;
    // Takes the first artifact until none is left. Those above the limit are lost: a player with
    // 23 who absorbs 4 gains 2, and the other 2 vanish.
    while (UnitArtifactCount(absorbed) > 0) {
        const int32_t serial = (*absorbed->artifacts)[0];
        RemoveUnitArtifact(absorbed, 0);
        if (UnitArtifactCount(player) < ArtifactLimit) AddUnitArtifact(player, serial);
    }
    MergeNews(player, absorbed, federating, allyWasHuman);
    // Comes last, when the units and cash have already left the absorbed player.
    CheckPlayerAlive(absorbedId);
}

void ShareKnowledgeOfPlayer(Player* player, int32_t otherId) {
    const Player* const other = GetPlayer(otherId);
    if (!player || !other) return;
    // The last star index is left out: with 100 stars the walk covers 0 to 98.
    for (int32_t s = 0; s + 1 < GetStarCount(); ++s) {
        StarSystem* const system = GetStarSystem(s);
        if (!StarSystemKnownTo(system, otherId) || StarSystemKnownTo(system, player->id)) continue;
        StarSystemDiscover(system, player->id);
        if (World* const world = SystemWorldOf(system);
            world && WorldSeenBy(world, otherId) && !WorldSeenBy(world, player->id))
            WorldDiscoveredBy(world, player->id);
    }
    for (int32_t i = 0; i < PtrListCount(&WormholeList); ++i) {
        auto* const end = PtrListGetPtr<Wormhole>(&WormholeList, i);
        if (!end) continue;
        // Knowing a wormhole end and knowing where it leads are separate facts, and each is passed
        // on only if the other player has it.
        if (WormholeKnownTo(end, otherId) && !WormholeKnownTo(end, player->id)) WormholeMarkSeen(end, player->id);
        if (WormholeDestinationKnown(end, otherId) && !WormholeDestinationKnown(end, player->id))
            WormholeMarkDestinationKnown(end, player->id);
    }
    const Relations* const theirs = RelationsOf(other);
    Relations* const mine = RelationsOf(player);
    for (int32_t j = 1; j < GetPlayerIdLimit(); ++j) {
        Player* const third = GetPlayer(j);
        if (!third || j == player->id || j == otherId || !third->relations) continue;
        // Only a race the other has met and the player has not leads to an encounter, which is
        // then recorded from both sides so that the two relations agree.
        if (GetRelation(theirs, j, 0) == RelationUnknown || GetRelation(mine, j, 0) != RelationUnknown) continue;
        FirstEncounter(mine, j, 0, nullptr);
        FirstEncounter(third->relations.get(), player->id, 0, nullptr);
    }
}

void TakeOverAttackNotes(Player* player, int32_t otherId) {
    const Player* const other = GetPlayer(otherId);
    if (!player || !other || !player->relations) return;
    const int32_t ally = GetAllyId(player->relations.get());
    // Quiet notes go only to the owner's own list: the copy keeps the walk safe.
    const std::vector<uint8_t> systems = other->attackNoteSystems;
    const std::vector<std::vector<uint32_t>> notes = other->attackNotes;
    // The two vectors run in parallel, one list of notes per system, and the walk stops at the
    // shorter.
    for (size_t i = 0; i < systems.size() && i < notes.size(); ++i) {
        const int32_t owner = StarSystemOwner(GetStarSystem(systems[i]));
        if (owner != player->id && !(ally && owner == ally)) continue;
        for (const uint32_t entry : notes[i]) {
            // Each note packs two values: the low 16 bits are the attacker's id, and the high 16
            // bits are handed to DetectAttack. For example, 0x00070003 gives attacker 3 and the
            // value 7.
            const auto attacker = static_cast<int32_t>(entry & 0xFFFFu);
            if (HasHostilityToward(player->relations.get(), attacker))
                DetectAttack(player, attacker, static_cast<int32_t>(entry >> 16), systems[i], 0, 0, 1);
        }
    }
}

void RevealSystemsOfPlayer(Player* player, int32_t otherId, int32_t recursing) {
    if (!player) return;
    for (int32_t s = 0; s + 1 < GetStarCount(); ++s) {
        StarSystem* const system = GetStarSystem(s);
        // An otherId of 0 matches no system, so nothing is revealed for it.
        if (StarSystemOwner(system) != otherId || otherId == 0) continue;
        if (!StarSystemKnownTo(system, player->id)) StarSystemDiscover(system, player->id);
        if (World* const world = SystemWorldOf(system); world && !WorldSeenBy(world, player->id))
            WorldDiscoveredBy(world, player->id);
    }
    if (Relations* const mine = RelationsOf(player);
        mine && otherId >= 0 && otherId < static_cast<int32_t>(mine->pendingStatement.size()))
        mine->pendingStatement[static_cast<size_t>(otherId)] = 0;
    // Stops after one step; two allies would otherwise keep calling this for each other without
    // end.
    if (recursing) return;
    if (Player* const ally = AllyOf(RelationsOf(player))) RevealSystemsOfPlayer(ally, otherId, 1);
}

// Teaches at most one technology per call, chosen at random among the carried item types the
// player lacks. Nothing is learned if the player or the unit's owner has no research, or the unit
// has no component set.
void DiscoverKnowledge(Player* player, const SpaceObject* unit) {
    if (!player || !player->research || !unit) return;
    const Player* const owner = GetPlayer(unit->owner);
    if (!owner || !owner->research) return;
    ComponentSet* const set = unit->componentSet.get();
    if (!set) return;
    std::vector<int32_t> candidates;
    const auto consider = [&](int32_t typeIndex) {
        const TechnologyItem* const item = TechnologyItemByIndex(typeIndex);
        // An item that belongs to no technology teaches nothing.
        if (!item || !item->technology || KnowsTechnologyItem(player->research.get(), typeIndex)) return;
        // A type carried several times is entered once, so three copies of an item do not raise
        // its odds.
        for (const int32_t c : candidates)
            if (c == typeIndex) return;
        candidates.push_back(typeIndex);
    };
    for (int32_t i = 0; i < GetComponentCount(set); ++i)
        if (const Component* const c = GetComponent(set, i)) consider(c->typeIndex);
    for (const auto& extra : set->extras)
        if (extra) consider(extra->typeIndex);
    if (candidates.empty()) return;
    const TechnologyItem* const item =
        TechnologyItemByIndex(candidates[static_cast<size_t>(Random(static_cast<int32_t>(candidates.size())))]);
    if (!item) return;
    if (player->human) {
        char text[160];
        std::snprintf(text, sizeof text, "%s: Discovered knowledge of %s from %s", CurrentDateText(),
                      item->technology->name.c_str(), unit->GetName());
        QueueEventMessage(text, PlayerColour(player->id, -1), UiColours[Grey], 0, 1, const_cast<SpaceObject*>(unit));
    }
    DiscoverTechnology(player->research.get(), item->technology->code, 0, 1, 0);
}

void UseInvincibilityOnWorlds(Player* player) {
    // Computer players pass straight through; a human needs the automation setting.
    if (!player || (player->human && HasAutomation(player, 1) == 0)) return;
    // Walks a copy, so a change to the world list while an artifact is used cannot upset the loop.
    for (SpaceObject* const world : Copy(player->worlds))
        if (world && (world->kindFlags & KindWorld) && world->lifeState == LifeNormal)
            UseArtifactByCode(player, world, "Invi");
}
