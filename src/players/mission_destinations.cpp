/*
 * Keeps two sets of parallel lists: the human player's mission destinations, and the secrets that
 * can be told to a player. BuildDestinationList refills the first from debris, attack notes,
 * wormholes, ships and raids, and only when the player, date or change stamp has moved. Readers
 * pass an index and get an object back only if its stored serial still leads to the same pointer.
 * A destination that yields no text raises the stamp, which makes the next build start afresh.
 * OfferPirateSecret takes the second set through build, draw, text and effect, and a learnt secret
 * raises the stamp too.
 */
#include "players/mission_destinations.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "galaxy/debris.h"
#include "galaxy/object_registry.h"
#include "galaxy/race_profiles.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/wormholes.h"
#include "players/attack_detection.h"
#include "players/federation.h"
#include "players/pirate_raids.h"
#include "players/player_survival.h"
#include "players/player_names.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "engine/random.h"
#include "galaxy/world.h"
#include "shell/game.h"

MissionDestinationLists MissionDestinationList;
uint32_t DestinationChangeStamp = 1;
uint32_t DestinationCachedPlayer = 0;

namespace {

// The date and the change stamp of the last build. The stamp is kept apart from the date: a
// change made after a build must still be seen when the date later reaches the raised stamp.
uint32_t gBuiltDate = 0;
uint32_t gBuiltStamp = 0;

// A pirate whose mission is this one is leaving its site.
constexpr int16_t PirateLeaving = 3;

// The three appends belong together: entry i is read at the same index in each list, and the
// length of kinds serves as the length of all three.
void Add(int32_t kind, uintptr_t value, uint32_t serial) {
    PtrListAppend(&MissionDestinationList.kinds, static_cast<uintptr_t>(kind));
    PtrListAppend(&MissionDestinationList.values, value);
    PtrListAppend(&MissionDestinationList.serials, serial);
}

// The serial is taken while the object surely exists. A pointer alone could not show later whether
// its object is gone or its address is in use again.
void AddObject(int32_t kind, const SpaceObject* object) {
    Add(kind, reinterpret_cast<uintptr_t>(object), object->serial);
}

bool InRange(int32_t i) { return i >= 0 && i < DestinationCount(); }

// Makes no range check of its own; the callers test InRange first.
int32_t KindAt(int32_t i) { return static_cast<int32_t>(PtrListGetAt(&MissionDestinationList.kinds, i)); }

Player* AllyOf(const Player* player) {
    return player->relations ? AllyOf(player->relations.get()) : nullptr;
}

// The value stored here is a star index and not a pointer, with serial 0. Readers must therefore
// look at the kind before they treat a value as an object.
void AddAttackedSystems(const Player* player) {
    for (const uint8_t star : player->attackNoteSystems) Add(DestinationAttackedSystem, star, 0);
}

// human is a player id in these helpers, not a flag.
void AddDebris(int32_t human) {
    for (int32_t i = 0; i < DebrisCount(); ++i) {
        const Debris* const debris = GetDebris(i);
        if (debris && debris->SeenBy(human) && IsStateNormal(debris)) AddObject(DestinationDebris, debris);
    }
}

// Lists an end the player knows, in a system the player knows, whose far side is still unknown.
// Once the destination is known, the end drops out at the next build.
void AddWormholes(int32_t human) {
    for (int32_t i = 0; i < WormholeCount(); ++i) {
        const Wormhole* const end = GetWormholeEnd(i);
        if (!end || !StarSystemKnownTo(GetStarSystem(end->star), human) || !WormholeKnownTo(end, human) ||
            !IsStateNormal(end) || WormholeDestinationKnown(end, human))
            continue;
        AddObject(DestinationWormhole, end);
    }
}

void AddStrandedShips(const Player* player) {
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        SpaceObject* const ship = PlayerStarshipAt(player, i);
        // A ship under a tractor order is left out even if its owner is stranded there, and so is
        // a ship without a navigator.
        if (!ship || !ship->navigator || ship->navigator->orderKind == NavOrderTractored) continue;
        if (IsOwnerStranded(ship)) AddObject(DestinationStrandedShip, ship);
    }
}

void AddRaidedSystems(int32_t human) {
    if (!GetPlayer(0)) return;
    for (int32_t n = 0; n < PirateRaidCount(); ++n) {
        const PirateRaid* const site = PirateRaidAt(n);
        const SpaceObject* const pirate = site ? site->pirate.Get() : nullptr;
        if (!pirate || StarSystemOwner(GetStarSystem(site->star)) != human) continue;
        if (!IsLiveObject(pirate) || !pirate->commander || pirate->commander->mission == PirateLeaving) continue;
        // The entry holds the sun and not the pirate, so it still resolves after the pirate is
        // destroyed. It goes when a later build no longer finds a live pirate at the site.
        if (const Sun* const sun = GetSunObject(site->star)) AddObject(DestinationPirateRaid, sun);
    }
}

// Position + 1 of the star in the player's attacked systems, 0 when absent.
int32_t AttackedPosition(const Player* player, int32_t star) {
    const std::vector<uint8_t>& systems = player->attackNoteSystems;
    const auto it = std::find(systems.begin(), systems.end(), static_cast<uint8_t>(star));
    // The range test is needed because the search casts to eight bits: star 261 would become 5 and
    // find the note of star 5. Positions count from 1 so that 0 can mean absent, and callers
    // subtract 1 to get a slot.
    return star < 0 || star > 255 || it == systems.end() ? 0 : static_cast<int32_t>(it - systems.begin()) + 1;
}

// Each early return leaves the text empty, which DestinationText takes as the sign of a stale
// entry.
void AttackedSystemText(int32_t star, char* text, size_t size) {
    const Player* const human = GetPlayer(HumanPlayerId);
    if (!human) return;
    Player* const ally = AllyOf(human);
    const Player* victim = nullptr;
    int32_t position = 0;
    // The human's notes are used only for a system the human owns. For any other system the ally's
    // notes are tried, whoever owns it.
    if (StarSystemOwner(GetStarSystem(star)) == human->id) {
        victim = human;
        position = AttackedPosition(human, star);
    } else if (ally) {
        victim = ally;
        position = AttackedPosition(ally, star);
    }
    if (position == 0) {
        // An unowned system keeps no attack notes: they go, and the entry with them at the next build.
        if (StarSystemOwner(GetStarSystem(star)) != 0) return;
        // Looks the human up again to get a pointer that allows changes, since human is const
        // here.
        Player* const owner = GetPlayer(human->id);
        Player* const notes = AttackedPosition(owner, star) ? owner : ally && AttackedPosition(ally, star) ? ally : nullptr;
        // The slot passed on is at - 1, counted from 0. The loop runs on while the star is still
        // found at the same position, so it relies on each call taking something away.
        if (const int32_t at = notes ? AttackedPosition(notes, star) : 0)
            while (AttackedPosition(notes, star) == at) RemoveAttackNoteEntry(notes, at - 1, -1, -1);
        return;
    }
    const size_t slot = static_cast<size_t>(position - 1);
    // The notes run parallel to attackNoteSystems. A missing or empty slot names no attacker, so
    // no text is written.
    if (slot >= victim->attackNotes.size() || victim->attackNotes[slot].empty()) return;
    int32_t attackerId = 0, unused = 0;
    // Only the first note of the system is read, so with several attackers the text names just
    // that one. The attacker's id is the first of the two packed shorts.
    UnpackShorts(static_cast<int32_t>(victim->attackNotes[slot][0]), &attackerId, &unused);
    const Player* const attacker = GetPlayer(attackerId);
    if (!attacker) return;
    const StarSystem* const system = GetStarSystem(star);
    const bool hasWorld = system && system->world;
    // A system with a world is worded as attacked, one without as raided. Without an ally, victim
    // is the human and the comparison fails, which picks the plain wording.
    const char* const format = victim == ally ? (hasWorld ? "%s attacking ally's %s System" : "%s raiding ally's %s System")
                                              : (hasWorld ? "%s attacking %s System" : "%s raiding %s System");
    std::snprintf(text, size, format, PlayerRaceName(attacker, 1), GetStarName(star));
}

}  // namespace

// Only marks the list as stale. Several changes before the next BuildDestinationList cost a single
// rebuild.
void TouchDestinationList() { ++DestinationChangeStamp; }

void ResetDestinationLists() {
    PtrListClear(&MissionDestinationList.kinds);
    PtrListClear(&MissionDestinationList.values);
    PtrListClear(&MissionDestinationList.serials);
    DestinationCachedPlayer = 0;
    // Stamp 1 against built stamp 0 keeps the next build from being skipped, whatever the player
    // and date are.
    DestinationChangeStamp = 1;
    gBuiltDate = 0;
    gBuiltStamp = 0;
}

int32_t BuildDestinationList() {
    const Player* const human = GetPlayer(HumanPlayerId);
    if (!human) return 0;
    const uint32_t id = static_cast<uint32_t>(human->id);
    const uint32_t date = GetCurrentDate();
    // All three keys must match. The same player on the same date with stamp 8 against a built
    // stamp of 7 still rebuilds.
    if (DestinationCachedPlayer == id && gBuiltDate == date && gBuiltStamp == DestinationChangeStamp) return 0;
    PtrListClear(&MissionDestinationList.kinds);
    PtrListClear(&MissionDestinationList.values);
    PtrListClear(&MissionDestinationList.serials);
    DestinationCachedPlayer = id;
    gBuiltDate = date;
    // Saved before the lists are filled: a change noted during the filling would leave the stamp
    // ahead, and the next call would build again.
    gBuiltStamp = DestinationChangeStamp;
    AddDebris(human->id);
    AddAttackedSystems(human);
    // The ally's attacked systems follow the human's own, under the same kind. AttackedSystemText
    // works out later whose they are.
    if (const Player* const ally = AllyOf(human)) AddAttackedSystems(ally);
    AddWormholes(human->id);
    AddStrandedShips(human);
    AddRaidedSystems(human->id);
    return 1;
}

// Does not bring the list up to date. Call BuildDestinationList first, and keep no index across a
// later build, which may reorder or drop entries.
int32_t DestinationCount() { return PtrListCount(&MissionDestinationList.kinds); }

SpaceObject* DestinationObject(int32_t i) {
    if (!InRange(i)) return nullptr;
    const uintptr_t value = PtrListGetAt(&MissionDestinationList.values, i);
    // Must come before the cast to a pointer below, as the value of this kind is a star index.
    if (KindAt(i) == DestinationAttackedSystem) {
        const int32_t star = static_cast<int32_t>(value);
        const StarSystem* const system = GetStarSystem(star);
        if (system && system->world) return system->world;
        return GetSunObject(star);
    }
    SpaceObject* const object = reinterpret_cast<SpaceObject*>(value);
    const uint32_t serial = static_cast<uint32_t>(PtrListGetAt(&MissionDestinationList.serials, i));
    // Compares addresses without reading through the stored pointer, which may belong to an object
    // that no longer exists.
    return ObjectBySerial(serial) == object ? object : nullptr;
}

void DestinationText(int32_t i, char* text, size_t size) {
    if (!text || size == 0) return;
    text[0] = '\0';
    if (!InRange(i)) return;
    const int32_t kind = KindAt(i);
    const SpaceObject* const object = DestinationObject(i);
    if (kind == DestinationAttackedSystem) {
        AttackedSystemText(static_cast<int32_t>(PtrListGetAt(&MissionDestinationList.values, i)), text, size);
    } else if (object) {
        // The star is asked for at this moment, so the text follows an object that has moved since
        // the build.
        const char* const star = GetStarName(object->GetStarIndex());
        switch (kind) {
            case DestinationDebris: std::snprintf(text, size, "Debris in %s System", star); break;
            case DestinationWormhole: std::snprintf(text, size, "Unexplored %s", object->GetName()); break;
            case DestinationStrandedShip:
                std::snprintf(text, size, "Stranded %s in %s System", object->GetName(), star);
                break;
            case DestinationPirateRaid: std::snprintf(text, size, "Pirates raiding %s System", star); break;
            default: break;
        }
    }
    // Empty here means the object is gone, the attack no longer has a note to tell of, or the kind
    // is not handled.
    if (text[0] == '\0') TouchDestinationList();
}

int32_t DestinationDistance(int32_t i, int32_t star) {
    if (!InRange(i)) return 0;
    int32_t from = -1;
    // An attacked system needs no object for this, as its value is the star itself. For other
    // kinds a vanished object leaves from at -1 and the result 0, which a caller cannot tell from
    // a distance of zero.
    if (KindAt(i) == DestinationAttackedSystem) from = static_cast<int32_t>(PtrListGetAt(&MissionDestinationList.values, i));
    else if (const SpaceObject* const object = DestinationObject(i)) from = object->GetStarIndex();
    return from < 0 ? 0 : StarDistance(from, star);
}

int32_t IsDestination(int32_t star) {
    // This may rebuild the list, so an index obtained before the call may afterwards stand for
    // another destination.
    BuildDestinationList();
    for (int32_t i = 0; i < DestinationCount(); ++i) {
        const SpaceObject* const object = DestinationObject(i);
        if (object && object->GetStarIndex() == star) return 1;
    }
    return 0;
}

PirateSecretLists PirateSecretList;

// Nothing is cached here: each call empties the lists and looks at the galaxy anew, so earlier
// indexes are void.
int32_t BuildPirateSecrets(Player* player) {
    PtrListClear(&PirateSecretList.kinds);
    PtrListClear(&PirateSecretList.values);
    PtrListClear(&PirateSecretList.serials);
    if (!player) return 0;
    auto add = [](int32_t kind, SpaceObject* object) {
        PtrListAppend(&PirateSecretList.kinds, static_cast<uintptr_t>(kind));
        PtrListAppend(&PirateSecretList.values, reinterpret_cast<uintptr_t>(object));
        PtrListAppend(&PirateSecretList.serials, object->serial);
    };
    bool undiscovered = false;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        const Player* const q = GetPlayer(id);
        if (!q || id == player->id) continue;
        for (int32_t i = 0; i < PlayerWorldCount(q); ++i) {
            SpaceObject* const unit = PlayerWorldAt(q, i);
            // The KindWorld test must precede the cast to World below.
            if (!unit || !(unit->kindFlags & KindWorld) || !IsStateNormal(unit)) continue;
            if (WorldSeenBy(static_cast<World*>(unit), player->id)) continue;
            add(PirateSecretCivilization, unit);
            // One unseen world is enough, so a civilization has at most one entry however many of
            // its worlds are hidden.
            break;
        }
        // The flag follows the first world, not the entry just added. A civilization whose first
        // world is known can be listed for another unseen one without holding back debris and
        // wormholes.
        if (!FirstWorldKnownTo(q, player->id)) undiscovered = true;
    }
    // A player yet to meet a civilization hears only where civilizations live.
    if (!undiscovered) {
        for (int32_t i = 0; i < DebrisCount(); ++i) {
            Debris* const debris = GetDebris(i);
            // Only debris in a system the player already knows is offered, so the secret is the
            // debris and not the system.
            if (debris && StarSystemKnownTo(GetStarSystem(debris->GetStarIndex()), player->id) &&
                !debris->SeenBy(player->id) && IsStateNormal(debris))
                add(PirateSecretDebris, debris);
        }
        for (int32_t i = 0; i < WormholeCount(); ++i) {
            Wormhole* const end = GetWormholeEnd(i);
            if (end && StarSystemKnownTo(GetStarSystem(end->star), player->id) && !WormholeKnownTo(end, player->id) &&
                IsStateNormal(end))
                add(PirateSecretWormhole, end);
        }
    }
    return PtrListCount(&PirateSecretList.kinds);
}

namespace {

SpaceObject* SecretObject(int32_t i) {
    if (i < 0 || i >= PtrListCount(&PirateSecretList.kinds)) return nullptr;
    auto* const object = reinterpret_cast<SpaceObject*>(PtrListGetAt(&PirateSecretList.values, i));
    const uint32_t serial = static_cast<uint32_t>(PtrListGetAt(&PirateSecretList.serials, i));
    return ObjectBySerial(serial) == object ? object : nullptr;
}

// The callers ask SecretObject first, which rejects an index out of range.
int32_t SecretKind(int32_t i) { return static_cast<int32_t>(PtrListGetAt(&PirateSecretList.kinds, i)); }

}  // namespace

void PirateSecretText(int32_t i, char* text, size_t size) {
    if (!text || size == 0) return;
    text[0] = '\0';
    const SpaceObject* const object = SecretObject(i);
    if (!object) return;
    switch (SecretKind(i)) {
        case PirateSecretDebris:
            std::snprintf(text, size, "Debris in %s System", GetStarName(object->GetStarIndex()));
            break;
        case PirateSecretWormhole:
            std::snprintf(text, size, "Wormhole in %s System", GetStarName(object->GetStarIndex()));
            break;
        case PirateSecretCivilization:
            // Names the owner at this moment and not at the build; ApplyPirateSecret reads the
            // same field, so text and effect agree as long as the world does not change hands
            // between them.
            if (const Player* const q = GetPlayer(object->owner))
                std::snprintf(text, size, "All %s star systems", PlayerRaceName(q, 0));
            break;
        default: break;
    }
}

void ApplyPirateSecret(int32_t i, Player* player) {
    SpaceObject* const object = SecretObject(i);
    if (!object || !player) return;
    switch (SecretKind(i)) {
        case PirateSecretDebris: static_cast<Debris*>(object)->SetSeenBy(player->id); break;
        case PirateSecretWormhole: {
            auto* const end = static_cast<Wormhole*>(object);
            StarSystem* const system = GetStarSystem(end->star);
            // BuildPirateSecrets lists wormholes in known systems only, so right after a build the
            // end itself is marked. Were the system unknown, the system would be discovered and
            // the end left unmarked.
            if (!StarSystemKnownTo(system, player->id)) StarSystemDiscover(system, player->id);
            else WormholeMarkSeen(end, player->id);
            break;
        }
        case PirateSecretCivilization:
            if (GetPlayer(object->owner)) RevealSystemsOfPlayer(player, object->owner, 0);
            break;
        default: break;
    }
    // Raised for whichever player learns the secret, though the destinations are the human's; for
    // another player it costs one extra rebuild.
    TouchDestinationList();
}

int32_t OfferPirateSecret(Player* player, char* text, size_t size) {
    const int32_t count = BuildPirateSecrets(player);
    // Leaves before the draw, so Random is not called with 0.
    if (count == 0) return 0;
    const int32_t i = Random(count);
    PirateSecretText(i, text, size);
    // The same index serves both calls, because neither rebuilds the secret lists; the stamp
    // raised here concerns only the destinations.
    ApplyPirateSecret(i, player);
    return 1;
}
