/*
 * Keeps the artifacts a player holds and turns them into effects on units. A new artifact enters
 * through ApplyUpgradeArtifact, which pays riches at once, may spend abilities, and offers the
 * rest to the focus unit. Using one follows a fixed path: ArtifactCanUseOn tests the target, the
 * artifact leaves the list, and Apply carries out the effect by family or by code. Computer and
 * automated players spend artifacts in answer to their commanders' request bits, while a human
 * picks from the list popup. Artifacts are addressed by position, and each removal shifts the ones
 * behind it.
 */
#include "players/player_artifacts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "command/destination.h"
#include "galaxy/fighter.h"
#include "galaxy/personnel.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/player_colours.h"
#include "players/player_facts.h"
#include "players/player_names.h"
#include "players/player_survival.h"
#include "players/player_technology.h"
#include "screens/news.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "shell/tips.h"
#include "technology/component_set.h"
#include "technology/components/power.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/starship_experience.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "shell/sound_table.h"
#include "technology/artifacts.h"
#include "technology/components/component.h"
#include "technology/research.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page_manager.h"

int32_t UnitArtifactCount(const Player* player) {
    // A missing player or list counts as 0, so the loops over positions need no null checks of
    // their own.
    return player && player->artifacts ? static_cast<int32_t>(player->artifacts->size()) : 0;
}

Artifact* UnitArtifactAt(const Player* player, int32_t position) {
    // The bounds test also covers the missing list, since its count is 0 and no position passes.
    if (position < 0 || position >= UnitArtifactCount(player)) return nullptr;
    return GetArtifact((*player->artifacts)[static_cast<size_t>(position)]);
}

// The result is the position plus one, so that 0 can mean none. Callers that go on to remove the
// artifact must subtract one again.
int32_t UnitFindArtifact(const Player* player, const char* code) {
    if (!code) return 0;
    for (int32_t i = 0; i < UnitArtifactCount(player); ++i) {
        const Artifact* const kind = UnitArtifactAt(player, i);
        if (kind && std::strcmp(kind->code, code) == 0) return i + 1;
    }
    return 0;
}

void RemoveUnitArtifact(Player* player, int32_t position) {
    if (position < 0 || position >= UnitArtifactCount(player)) return;
    // The kind is looked up before the erase; afterwards the same position would name the next
    // artifact.
    const Artifact* const kind = UnitArtifactAt(player, position);
    player->artifacts->erase(player->artifacts->begin() + position);
    if (kind && std::strcmp(kind->code, "Upgr") == 0) OnResearchArtifactLost(player->research.get());
}

void AddUnitArtifact(Player* player, int32_t serial) {
    if (!player || serial < 0 || !GetArtifact(serial)) return;
    // The list is made with the first artifact. Serials are stored in single bytes, so only those
    // from 0 to 255 can be held.
    if (!player->artifacts) {
        player->artifacts = std::make_unique<std::vector<uint8_t>>();
        player->artifacts->reserve(24);
    }
    player->artifacts->push_back(static_cast<uint8_t>(serial));
    // Without a research state an "Upgr" is only held.
    if (std::strcmp(GetArtifact(serial)->code, "Upgr") == 0) OnResearchArtifactGained(player->research.get());
}

int32_t UnitArtifactCountByCode(const Player* player, const char* code) {
    int32_t n = 0;
    for (int32_t i = 0; code && i < UnitArtifactCount(player); ++i)
        if (const Artifact* const kind = UnitArtifactAt(player, i); kind && std::strcmp(kind->code, code) == 0) ++n;
    return n;
}

void GivePlayerArtifact(Player* player, int32_t index) { ApplyUpgradeArtifact(player, index); }

int32_t WillUseArtifact(const Artifact* kind, int32_t playerId, int32_t force) {
    // Player id 0 and an unknown kind are turned down before any other rule.
    const Player* const player = kind && playerId != 0 ? GetPlayer(playerId) : nullptr;
    if (!player) return 0;
    if (kind->family == ArtifactFamily::Event) return 1;
    // A player-wide ability is worth having once. Owning it or holding its artifact refuses
    // another, and force does not override this.
    if (kind->family == ArtifactFamily::SpecialAbility && kind->playerAbility &&
        (HasSpecialAbility(player, FindSpecialAbility(kind->code)) || UnitFindArtifact(player, kind->code)))
        return 0;
    if (force) return 1;
    const int32_t held = UnitArtifactCount(player);
    // With few artifacts only a kind it lacks; with five or more, the more of the kind it holds,
    // the less likely.
    if (held < 5) return UnitFindArtifact(player, kind->code) == 0;
    // Holding one gives n = 2 and a 50 in 100 chance; holding three gives n = 4 and 25. A kind not
    // yet held is always accepted.
    const int32_t n = UnitArtifactCountByCode(player, kind->code) + 1;
    return n < 2 || RandomPercent() < 100 / n;
}

int32_t GiveRandomArtifact(int32_t playerId) {
    Player* const player = playerId == 0 ? nullptr : GetPlayer(playerId);
    if (!player) return -1;
    int32_t serial = -1;
    // While relics remain for the player's age, one draw in five takes a relic. It is tested with
    // force set, so how many artifacts are held plays no part.
    if (RelicCount(player->age) > 0 && Random(5) == 0) {
        serial = TakeRelic(player->age, 1);
        if (!WillUseArtifact(GetArtifact(serial), playerId, 1)) serial = -1;
    }
    // No relic, or a refused one, leaves the serial at -1 and leads to the ordinary draw.
    if (!GetArtifact(serial)) {
        const Artifact* const last = UnitArtifactAt(player, UnitArtifactCount(player) - 1);
        // Every kind but the last held accepts a player holding none of it, so the draw ends.
        for (int32_t tries = 0;; ++tries) {
            serial = PickArtifactFromGroup(0);
            const Artifact* const kind = GetArtifact(serial);
            if (!kind) return -1;
            // The draw does not repeat the kind the player received last, even if WillUseArtifact
            // would accept it.
            if (kind != last && WillUseArtifact(kind, playerId, 0)) break;
            // A second stop for the case where every draw is refused: after some ten thousand
            // tries nothing is given.
            if (tries > 10000) return -1;
        }
    }
    ApplyUpgradeArtifact(player, serial);
    return serial;
}

void RemovePlayerArtifact(Player* player, int32_t position) { RemoveUnitArtifact(player, position); }

namespace {

bool Is(const Artifact* kind, const char* code) { return kind && std::strcmp(kind->code, code) == 0; }

bool IsShipUnit(const SpaceObject* unit) { return unit && (unit->kindFlags & (KindStarship | KindPirateShip)); }
bool IsWorldUnit(const SpaceObject* unit) { return unit && (unit->kindFlags & KindWorld); }
World* AsWorldUnit(SpaceObject* unit) { return IsWorldUnit(unit) ? static_cast<World*>(unit) : nullptr; }

bool Shown(const SpaceObject* unit) {
    // The unit must have a nonzero displayState and be in the system now on view. Callers must
    // pass a unit, as null is not tested.
    return unit->displayState && unit->GetStarIndex() == CurrentStarSystem;
}

// The sound of most kinds: for a human owner, or a unit the player can see.
void Magic(const SpaceObject* unit) {
    const Player* const owner = GetPlayer(unit->owner);
    if ((owner && owner->human) || Shown(unit)) PlayGameSound(SoundMagic);
}
// The cash sound of riches and abilities: not while ships drop riches off on their own.
void CashSound(const SpaceObject* unit) {
    const Player* const owner = GetPlayer(unit->owner);
    if ((owner && owner->human && !HasAutomation(owner, 32)) || Shown(unit)) PlayGameSound(SoundCash);
}

// A news line for a human owner; centred on the unit unless told otherwise.
void News(const SpaceObject* unit, SpaceObject* centre, const char* format, ...) {
    // Only a human owner gets news, so callers post it without asking who owns the unit.
    const Player* const owner = GetPlayer(unit->owner);
    if (!owner || !owner->human) return;
    char body[256];
    va_list args;
    va_start(args, format);
    // Both buffers are fixed, and a longer line is cut off rather than overrun. A ready-made text
    // has to be passed through "%s", or its percent signs would be read as formats.
    std::vsnprintf(body, sizeof body, format, args);
    va_end(args);
    char text[320];
    std::snprintf(text, sizeof text, "%s: %s", CurrentDateText(), body);
    PostEventMessage(text, PlayerColour(unit->owner, -1), UiColours[Grey], 1, 0, 1, centre);
}

const char* UnitName(const SpaceObject* unit) { return const_cast<SpaceObject*>(unit)->GetName(); }

// Only a world's people can be changed in place through this. A ship's crew comes as a copy and
// takes another way.
Personnel* PeopleOf(SpaceObject* unit) {
    if (World* const world = AsWorldUnit(unit)) return &world->population;
    return nullptr;
}

int32_t PeopleTotal(SpaceObject* unit, int32_t* capacity) {
    if (Personnel* const p = PeopleOf(unit)) {
        if (capacity) *capacity = p->capacity;
        return PersonnelCount(p, PersonnelAllKinds);
    }
    if (Starship* const ship = AsStarship(unit)) {
        // The crew record is a copy made from the ship, good for counting; changes to it need
        // StarshipStoreCrew to take effect.
        const Personnel crew = StarshipCrewRecord(ship);
        if (capacity) *capacity = crew.capacity;
        return PersonnelCount(&crew, PersonnelAllKinds);
    }
    if (capacity) *capacity = 0;
    return 0;
}

const TechnologyItem* BestOfKind(const Player* owner, const char* code) {
    int32_t found = 0;
    const char* const best = owner ? BestTechOfKind(owner, code, &found) : nullptr;
    return found && best ? FindTechnologyItem(best) : nullptr;
}

bool HasSet(const SpaceObject* unit) { return unit->componentSet != nullptr; }

bool CanUseBestComponent(const Artifact* kind, const SpaceObject* unit) {
    if (!IsStateNormal(unit) || !HasSet(unit)) return false;
    const TechnologyItem* const best = BestOfKind(GetPlayer(unit->owner), kind->ComponentCode());
    // The test asks for room for one item only, even where two or more will be tried.
    return best && best->Size() <= GetFreeSpace(unit->componentSet.get());
}

void ApplyBestComponent(const Artifact* kind, SpaceObject* unit) {
    const TechnologyItem* const best = BestOfKind(GetPlayer(unit->owner), kind->ComponentCode());
    if (!best) return;
    // An item whose Mountable value is 2 is tried twice, others once. For a world, a mountable
    // shield is tried once for each active city.
    int32_t n = best->Mountable() == 2 ? 2 : 1;
    if (World* const world = AsWorldUnit(unit); world && best->Mountable() && std::strcmp(best->CategoryName(), "Shield") == 0)
        n = WorldActiveCityCount(world);
    int32_t added = 0;
    for (int32_t i = 0; i < n; ++i)
        if (best->InstallOnUnitAt(unit, 0)) ++added;
    Magic(unit);
    if (added == 1) News(unit, unit, "Artifact added %s to %s", best->Name(-1), UnitName(unit));
    else if (added > 1) News(unit, unit, "Artifact added %d %ss to %s", added, best->Name(-1), UnitName(unit));
}

bool CanUseAbility(const Artifact* kind, const SpaceObject* unit) {
    if (!IsStateNormal(unit) || !HasSet(unit) || !(unit->kindFlags & (KindStarship | KindWorld))) return false;
    // A code that names no known ability cannot be used on anything.
    const int32_t id = FindSpecialAbility(kind->code);
    if (id < 0) return false;
    // A player-wide ability is checked against the owner, another against the unit, matching where
    // ApplyAbility puts it.
    if (kind->playerAbility) return !HasSpecialAbility(GetPlayer(unit->owner), id);
    return !UnitHasSpecialAbility(unit, id);
}

void ApplyAbility(const Artifact* kind, SpaceObject* unit) {
    const int32_t id = FindSpecialAbility(kind->code);
    Player* const owner = GetPlayer(unit->owner);
    // The ability goes to the owner here; the target unit serves only to find that owner.
    if (kind->playerAbility) {
        if (!owner) return;
        AddSpecialAbility(owner, id);
        if (owner->human) PlayGameSound(SoundCash);
        News(unit, nullptr, "%s gains special ability: %s", PlayerRaceName(owner, 1), kind->Name());
        return;
    }
    UnitAddSpecialAbility(unit, id);
    CashSound(unit);
    News(unit, nullptr, "%s gains special ability: %s", UnitName(unit), kind->Name());
}

// The install kinds' unit flags: while the component stays the kind is of no further use.
uint32_t InstallFlag(const Artifact* kind) {
    // ApplyArtifactEffect and ApplyUnitArtifacts test some of these bits by number as well, so a
    // changed value must be changed there too.
    if (Is(kind, "Fold")) return 0x400;
    if (Is(kind, "RaIn")) return 0x100;
    if (Is(kind, "Invi")) return 0x200;
    if (Is(kind, "KiBe")) return 0x40;
    if (Is(kind, "KiPl")) return 0x80;
    return 0;
}

void ApplyInstall(const Artifact* kind, SpaceObject* unit) {
    const char* const code = kind->ComponentCode();
    // If the component could not be added, the call ends without sound or news.
    if (AddComponentByCode(unit->componentSet.get(), code, 0, 0, 0) == NoComponent) return;
    const Player* const owner = GetPlayer(unit->owner);
    const AttackEvent* const attack = GetAttackById(unit->lastAttackId);
    if ((owner && owner->human) || (attack && (attack->hit.flags & 1))) PlayGameSound(SoundMagic);
    if (const TechnologyItem* const item = FindTechnologyItem(code))
        News(unit, unit, "Artifact added %s to %s", item->Name(-1), UnitName(unit));
}

// Every component that runs on charge is filled; a ship so charged may move on again.
void Recharge(SpaceObject* unit) {
    ComponentSet* const set = unit->componentSet.get();
    // Items that need no charge are skipped, so their charge field is left as it was.
    const auto fill = [](Component& c) {
        if (const TechnologyItem* const type = c.inUse ? ComponentType(c) : nullptr; type && type->ChargeNeeded())
            c.charge = type->ChargeNeeded();
    };
    for (int32_t i = 0; i < set->installed; ++i) fill(set->components[static_cast<size_t>(i)]);
    // The extras are kept outside the installed slots and need a pass of their own.
    for (const auto& extra : set->extras) fill(*extra);
    if (unit->kindFlags & KindStarship) {
        // The cached answer dates from before the charge, so it is dropped and the question is
        // asked again at once.
        ResetStrandedCache(unit);
        IsOwnerStranded(unit);
    }
    Magic(unit);
    News(unit, unit, "Artifact recharged all components on %s", UnitName(unit));
}

void Repair(SpaceObject* unit) {
    ComponentSet* const set = unit->componentSet.get();
    for (int32_t i = 0; i < set->installed; ++i) {
        Component& c = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = c.inUse ? ComponentType(c) : nullptr;
        // Destroyed components are passed over: this mends damage but does not bring anything
        // back.
        if (!type || c.destroyed) continue;
        c.damage = 0;
        // Topping up depends on the type. Weapons get their rounds back, assault pods take on 10
        // troops, and the crew of a live fighter other than "DfFi" gains 10.
        if (std::strcmp(type->CategoryName(), "Weapon") == 0) c.roundsUsed = 0;
        if (std::strcmp(type->ClassName(), "Assault") == 0 && c.troops) PersonnelAdd(c.troops.get(), 2, 10);
        if (std::strcmp(type->ClassName(), "Fighter") == 0 && std::strcmp(type->Code(), "DfFi") != 0)
            if (c.fighter && IsLiveObject(c.fighter))
                PersonnelAdd(&static_cast<Fighter*>(c.fighter)->crew, 3, 10);
    }
    Magic(unit);
    News(unit, unit, "Artifact repaired and topped up all components on %s", UnitName(unit));
}

bool OverOwnWorld(const SpaceObject* unit) {
    const SpaceObject* const below = GetPlanetBeneath(unit);
    return below && IsWorldUnit(below) && below->owner == unit->owner;
}

// The planet's system has no world, unless it has an owner without a controlling world.
bool CanUplift(const SpaceObject* unit) {
    const SpaceObject* const below = GetPlanetBeneath(unit);
    // There must be a celestial body beneath that is not already a world.
    if (!below || IsWorldUnit(below) || !below->IsCelestialBody()) return false;
    const StarSystem* const system = GetStarSystem(below->GetStarIndex());
    if (!system) return false;
    // An owned system with no world of its own passes at once. In the others a single world among
    // the stationary objects is enough to refuse.
    if (StarSystemOwner(system) != 0 && !system->world) return true;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i)
        if (const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i); o && IsWorldUnit(o))
            return false;
    return true;
}

void Uplift(SpaceObject* unit, const Artifact* kind) {
    SpaceObject* const below = GetPlanetBeneath(unit);
    if (!below) return;
    const Planet* const planet = static_cast<const Planet*>(below);
    // The route to the star is dropped before the new world is created there.
    DropRouteToStar(below->GetStarIndex());
    World* const world = WorldInit(static_cast<int8_t>(unit->owner), 0, planet->planetIndex, 50, 0);
    if (!world) return;
    const Player* const owner = GetPlayer(unit->owner);
    // The new world starts with the owner's best item of two kinds; a kind the owner lacks is left
    // out.
    if (const char* const code = BestTechOfKind(owner, "FiGe", nullptr))
        AddComponentByCode(world->componentSet.get(), code, 0, 0, 0);
    if (const char* const code = BestTechOfKind(owner, "ElCo", nullptr))
        AddComponentByCode(world->componentSet.get(), code, 0, 0, 0);
    if (owner && owner->human) {
        Magic(unit);
        News(unit, nullptr, "%s", kind->description());
    }
}

void GiftStarship(SpaceObject* unit, const Artifact* kind) {
    SpaceObject* const below = GetPlanetBeneath(unit);
    Player* const owner = GetPlayer(unit->owner);
    if (!below || !owner) return;
    // The class runs from 0 to 5 and is used again below as the index into the crew capacities.
    const int32_t hull = Random(6);
    int32_t x = 0, y = 0;
    below->GetPosition(&x, &y);
    // Each coordinate is moved by -100 to 99, so the ship appears close to the body beneath
    // without always sitting on its centre.
    x += Random(200) - 100;
    y += Random(200) - 100;
    Starship* const ship = StarshipInit(NextStarshipName(owner, 0), static_cast<int8_t>(unit->owner),
                                        below->GetStarIndex(), x, y, hull, 0, 0);
    if (!ship) return;
    for (const char* kindCode : {"FiGe", "RoDr", "ElCo"})
        if (const char* const code = BestTechOfKind(owner, kindCode, nullptr))
            AddComponentByCode(ship->componentSet.get(), code, 0, 0, 0);
    // The crew is filled in a copy, which has no effect on the ship until it is stored back. The
    // amount added is the full capacity of the chosen hull.
    Personnel crew = StarshipCrewRecord(ship);
    PersonnelAdd(&crew, 4, HullCrewCapacity[hull]);
    StarshipStoreCrew(ship, crew);
    StarshipResetCombatExperience(ship);
    if (owner->human) {
        Magic(unit);
        News(unit, nullptr, "%s", kind->description());
    }
}

void InstantStarship(World* world) {
    int32_t k = Random(6);
    // The first hull is made rarer: half the time it is drawn, another replaces it. It comes up 1
    // time in 12 and each of the other five 11 times in 60.
    if (k == 0 && Random(2) != 0) k = 1 + Random(5);
    static const char* const hulls[] = {"ScSh", "GbSh", "CoSh", "FrSh", "DeSh", "CrSh"};
    const TechnologyItem* const hull = FindTechnologyItem(hulls[k]);
    // Installing a hull item on a world yields the new ship, or null when none was made, and then
    // there is no news.
    SpaceObject* const ship = hull ? hull->InstallOnUnitAt(world, 0) : nullptr;
    Magic(world);
    if (ship) News(world, world, "Artifact created %s over %s", ship->GetName(), world->GetName());
}

// The planet the owner's hook is on: the human's pick, or the one a computer's planner hooked.
const Planet* HookedColonyTarget(const SpaceObject* unit) {
    Player* const owner = GetPlayer(unit->owner);
    if (!owner) return nullptr;
    // A human's pick is shared state outside the player, while each computer player carries its
    // own hook.
    const Destination* const hook = owner->human ? GetPlayerHook() : &owner->hook;
    const SpaceObject* const target = hook ? hook->object : nullptr;
    // The kind letter has to be checked before the cast to Planet below.
    if (!target || target->kindLetter != 'p') return nullptr;
    const Planet* const planet = static_cast<const Planet*>(target);
    return planet->CanColonizePlanet(unit->owner) ? planet : nullptr;
}

void InstantColonyShip(World* world) {
    const Planet* const planet = HookedColonyTarget(world);
    const Player* const owner = GetPlayer(world->owner);
    int32_t found = 0;
    const char* const best = owner ? BestTechOfKind(owner, "Col0", &found) : nullptr;
    const TechnologyItem* const type = found && best ? FindTechnologyItem(best) : nullptr;
    SpaceObject* ship = nullptr;
    if (type && planet) {
        // The item takes its planet and owner from this context, so it must be set before the
        // install call.
        SetItemContext(type, planet->planetIndex, world->owner);
        ship = type->InstallOnUnitAt(world, 0);
    }
    Magic(world);
    News(world, world, "Artifact created %s over %s", ship ? ship->GetName() : "Colony Ship", world->GetName());
}

void PopulationBoost(SpaceObject* unit, const Artifact* kind) {
    // A world's people are changed directly; a ship's crew is changed in a copy and then stored.
    if (Personnel* const p = PeopleOf(unit)) {
        PersonnelAdd(p, 4, 50);
    } else if (Starship* const ship = AsStarship(unit)) {
        Personnel crew = StarshipCrewRecord(ship);
        PersonnelAdd(&crew, 4, 50);
        StarshipStoreCrew(ship, crew);
    }
    // What does not fit is lost: nothing would ever read an overflow record.
    Magic(unit);
    News(unit, unit, "Artifact created %s on %s", kind->Name(), UnitName(unit));
}

// Counts on ArtifactCanUseOn having passed, because several effects use the component set without
// testing it. Riches are the one kind that arrives here untested, and they need only an owner.
void Apply(const Artifact* kind, SpaceObject* target) {
    Player* const owner = GetPlayer(target->owner);
    switch (kind->family) {
        case ArtifactFamily::BestComponent: ApplyBestComponent(kind, target); return;
        case ArtifactFamily::SpecialAbility: ApplyAbility(kind, target); return;
        case ArtifactFamily::InstallComponent: ApplyInstall(kind, target); return;
        default: break;
    }
    if (kind->code[0] == '$') {
        if (!owner) return;
        // The amount is written in the code itself after the sign: "$500" would pay 500.
        owner->cash += static_cast<int32_t>(std::strtol(kind->code + 1, nullptr, 10));
        CashSound(target);
    } else if (Is(kind, "Rech")) {
        Recharge(target);
    } else if (Is(kind, "Repa")) {
        Repair(target);
    } else if (Is(kind, "PoTo")) {
        PopulationBoost(target, kind);
    } else if (Is(kind, "Upsz")) {
        if (Starship* const ship = AsStarship(target)) {
            ship->StarshipUpsizeHull();
            Magic(target);
            News(target, target, "Artifact upsizes %s", UnitName(target));
        }
    } else if (Is(kind, "Expe")) {
        if (Starship* const ship = AsStarship(target)) {
            StarshipResetCombatExperience(ship);
            if ((owner && owner->human && !HasAutomation(owner, 32)) || Shown(target)) PlayGameSound(SoundMagic);
            News(target, target, "Artifact gives %s 100%% combat experience", UnitName(target));
        }
    } else if (Is(kind, "Rese")) {
        ResearchState* const research = owner ? owner->research.get() : nullptr;
        if (!research || !research->project) return;
        // The project is remembered before the discovery, so the news can name it without reading
        // the research state again afterwards.
        const Technology* const project = research->project;
        DiscoverTechnology(research, project->code, 0, 0, 0);
        Magic(target);
        News(target, nullptr, "Artifact completed current research: %s", project->name.c_str());
    } else if (Is(kind, "!UpP")) {
        Uplift(target, kind);
    } else if (Is(kind, "!StG")) {
        GiftStarship(target, kind);
    } else if (Is(kind, "StSh")) {
        if (World* const world = AsWorldUnit(target)) InstantStarship(world);
    } else if (Is(kind, "InCo")) {
        if (World* const world = AsWorldUnit(target)) InstantColonyShip(world);
    }
}

}  // namespace

int32_t ArtifactCanUseOn(const Artifact* kind, const SpaceObject* target) {
    if (!kind || !target) return 0;
    // Some helpers take a non-const unit, though here they are used only to look things up.
    SpaceObject* const unit = const_cast<SpaceObject*>(target);
    switch (kind->family) {
        case ArtifactFamily::BestComponent:
            // A world has no use for a drive, whatever room it has.
            if (Is(kind, "BeDr") && IsWorldUnit(target)) return 0;
            return CanUseBestComponent(kind, target);
        case ArtifactFamily::SpecialAbility: return CanUseAbility(kind, target);
        case ArtifactFamily::InstallComponent: {
            // A unit that still carries the component's flag does not get a second one.
            if (!HasSet(target) || HasUnitFlags(target, InstallFlag(kind))) return 0;
            if (Is(kind, "Fold")) return target->navigator != nullptr;
            if (Is(kind, "RaIn") || Is(kind, "KiPl")) return !target->IsCelestialBody();
            return 1;
        }
        default: break;
    }
    if (kind->code[0] == '$') return IsWorldUnit(target) && IsStateNormal(target);
    if (Is(kind, "Rech") || Is(kind, "Repa"))
        return IsStateNormal(target) && HasSet(target) && target->componentSet->installed > 0;
    if (Is(kind, "PoTo")) {
        int32_t capacity = 0;
        // There must be room for at least one more person; those beyond the capacity are lost when
        // it is applied.
        return IsStateNormal(target) && PeopleTotal(unit, &capacity) < capacity;
    }
    if (Is(kind, "Upsz")) {
        const Starship* const ship = AsStarship(unit);
        // The flags must equal KindStarship exactly, so a unit with any further kind bit is
        // refused. Class 5 is the largest hull, which leaves nothing to grow into.
        return ship && target->kindFlags == KindStarship && IsStateNormal(target) && ship->hullClass < 5 &&
               OverOwnWorld(target);
    }
    if (Is(kind, "Expe")) {
        // The kind is settled first because the next line passes the unit on as a starship.
        if (target->kindFlags != KindStarship || !IsStateNormal(target)) return 0;
        return StarshipExperiencePercent(AsStarship(unit)) < 100;
    }
    if (Is(kind, "Rese")) {
        const Player* const owner = GetPlayer(target->owner);
        return IsStateNormal(target) && owner && owner->research && owner->research->project;
    }
    if (Is(kind, "!UpP")) return CanUplift(target);
    if (Is(kind, "!StG")) return GetPlanetBeneath(target) != nullptr;
    if (Is(kind, "StSh")) return IsWorldUnit(target) && IsStateNormal(target);
    if (Is(kind, "InCo")) {
        const Player* const owner = GetPlayer(target->owner);
        // Besides a world to launch from, the owner needs a hooked planet that it can colonize.
        return IsWorldUnit(target) && IsStateNormal(target) && owner && PlayerWorldCount(owner) > 0 &&
               HookedColonyTarget(target);
    }
    // "Upgr" works through research alone.
    return 0;
}

int32_t UseUnitArtifact(Player* player, SpaceObject* target, int32_t i) {
    const Artifact* const kind = UnitArtifactAt(player, i);
    if (!kind || !ArtifactCanUseOn(kind, target)) return 0;
    // The artifact leaves the list before it takes effect. The kind stays usable because the list
    // holds serials, not the artifacts themselves. Positions a caller noted behind this one are
    // now one too high.
    RemoveUnitArtifact(player, i);
    Apply(kind, target);
    return 1;
}

int32_t UseArtifactByCode(Player* player, SpaceObject* target, const char* code) {
    // Each held copy is tried until one can be used, and the search ends with the first use.
    for (int32_t i = 0; i < UnitArtifactCount(player); ++i)
        if (Is(UnitArtifactAt(player, i), code) && ArtifactCanUseOn(UnitArtifactAt(player, i), target))
            return UseUnitArtifact(player, target, i);
    // A code beginning with '!' is not saved for later: if it cannot be used on this target, the
    // first one held is discarded and the result is still 0.
    if (code && code[0] == '!')
        if (const int32_t at = UnitFindArtifact(player, code)) RemoveUnitArtifact(player, at - 1);
    return 0;
}

namespace {

// The human's focus unit when it is its own; a computer's first live unit.
SpaceObject* FocusOf(Player* player) {
    // A human whose focus is on nothing, or on another player's unit, falls through to its first
    // live unit as well.
    if (player->human)
        if (SpaceObject* const focus = GetFocusUnit(); focus && focus->owner == player->id) return focus;
    return FirstLiveUnitOf(player);
}

bool ArtifactsAllowed(const Player* player) {
    // A human's artifacts are spent automatically only with automation bit 1 or under AutoPlay.
    return !player->human || HasAutomation(player, 1) || AutoPlay != 0;
}

}  // namespace

void ApplyUpgradeArtifact(Player* player, int32_t serial) {
    const Artifact* const kind = player && serial >= 0 ? GetArtifact(serial) : nullptr;
    if (!kind) return;
    SpaceObject* const focus = FocusOf(player);
    AddUnitArtifact(player, serial);
    // Additions go to the end, so the new artifact sits in the last position until something is
    // removed.
    const int32_t at = UnitArtifactCount(player) - 1;
    if (kind->code[0] == '$') {
        // Riches are paid at once into the focus unit's treasury; without one nothing is paid.
        RemoveUnitArtifact(player, at);
        if (focus) Apply(kind, focus);
        return;
    }
    if (Is(kind, "Upgr") && player->human) QueueTip(28, 1);
    if (kind->code[0] == '#') {
        if (player->human) QueueTip(101, 1);
        // Abilities are used at once only for computer players or under AutoPlay; otherwise they
        // wait in the list.
        if ((!player->human || AutoPlay) && FindSpecialAbility(kind->code) >= 0) {
            if (kind->playerAbility) {
                if (focus && ArtifactCanUseOn(kind, focus)) UseUnitArtifact(player, focus, at);
            } else if (!player->human) {
                // A unit ability goes to the first unit with fewer than four abilities that can
                // take it, worlds before starships. The loops stop on success, since the position
                // is then no longer that of this artifact.
                bool used = false;
                for (int32_t i = 0; !used && i < PlayerWorldCount(player); ++i)
                    if (SpaceObject* const w = PlayerWorldAt(player, i); w && UnitSpecialAbilityCount(w) < 4)
                        used = UseUnitArtifact(player, w, at) != 0;
                for (int32_t i = 0; !used && i < PlayerStarshipCount(player); ++i)
                    if (SpaceObject* const s = PlayerStarshipAt(player, i); s && UnitSpecialAbilityCount(s) < 4)
                        used = UseUnitArtifact(player, s, at) != 0;
            }
        }
    }
    // Whatever remains is offered to the focus unit, which takes it only if its commander has a
    // matching request, or if it is short of people in the case of "PoTo".
    if (focus && IsLiveObject(focus)) ApplyArtifactEffect(focus, kind->code);
}

void UseAbilityArtifactsOnUnit(Player* player, SpaceObject* unit, int32_t maxUses, int32_t limit) {
    if (!player || !unit) return;
    const int32_t held = UnitSpecialAbilityCount(unit);
    if (held >= limit || UnitArtifactCount(player) == 0) return;
    // With at most 3 uses, a limit of 4 and 2 abilities already there, n is 2.
    const int32_t n = std::min(maxUses, limit - held);
    int32_t used = 0;
    // After a use the next artifact slides into position i, so i moves on only when nothing was
    // used. Stepping on each time would skip one.
    for (int32_t i = 0; used < n && i < UnitArtifactCount(player);) {
        const Artifact* const kind = UnitArtifactAt(player, i);
        if (kind && kind->code[0] == '#' && UseUnitArtifact(player, unit, i)) {
            ++used;
            continue;
        }
        ++i;
    }
}

// Looks at a single code and asks whether this unit needs it now, where ApplyUnitArtifacts starts
// from the unit's needs and looks for codes. A unit without a commander has no requests and is
// left alone.
void ApplyArtifactEffect(SpaceObject* unit, const char* code) {
    Commander* const c = unit && code ? unit->commander.get() : nullptr;
    Player* const player = c ? GetPlayer(unit->owner) : nullptr;
    if (!player || !ArtifactsAllowed(player)) return;
    const bool ship = IsShipUnit(unit);
    const bool computer = !player->human;
    // A ship counts as short of people below 5, anything else below 50.
    const bool fewPeople = PeopleTotal(unit, nullptr) < (ship ? 5 : 50);
    const auto use = [&](const char* which) { return UseArtifactByCode(player, unit, which) != 0; };
    const auto upgrade = [&](uint32_t bit) { return IsRequestHeld(c, bit) != 0; };
    const std::string k = code;
    if (k == "Repa") {
        // One repair mends all installed components that are not destroyed, so it answers any of
        // the five requests and clears them together.
        if (TestRequestBits(c, 1 | 4 | 16 | 64 | 256) && use("Repa")) ClearRequestBits(c, 1 | 4 | 16 | 64 | 256);
    } else if (k == "KiBe") {
        if (upgrade(4) && computer && use("KiBe")) ClearUpgradeRequest(c, 4);
    } else if (k == "KiPl") {
        if (ship && upgrade(4) && computer && use("KiPl")) ClearUpgradeRequest(c, 4);
    } else if (k == "RaIn") {
        // The request stays open, so another artifact can still answer it.
        if (ship && upgrade(1)) use("RaIn");
    } else if (k == "Invi") {
        if (upgrade(1) && use("Invi")) ClearUpgradeRequest(c, 1);
    } else if (k == "Fold") {
        // As with "RaIn", the drive or generator request is kept after use.
        if (ship && !HasUnitFlags(unit, 0x400) && (upgrade(16) || upgrade(64))) use("Fold");
    } else if (k == "BeGe") {
        if (upgrade(64) && use("BeGe")) ClearUpgradeRequest(c, 64);
    } else if (k == "BeCo") {
        if (upgrade(256) && use("BeCo")) ClearUpgradeRequest(c, 256);
    } else if (k == "BeDr") {
        if (ship && upgrade(16) && use("BeDr")) ClearUpgradeRequest(c, 16);
    } else if (k == "BeSh" || k == "BeAr") {
        if (upgrade(1) && use(code)) ClearUpgradeRequest(c, 1);
    } else if (k == "PoTo") {
        if (fewPeople || TestRequestBits(c, 1024)) use("PoTo");
    }
}

void ApplyUnitArtifacts(SpaceObject* unit) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    Player* const player = c ? GetPlayer(unit->owner) : nullptr;
    if (!player || !ArtifactsAllowed(player) || UnitArtifactCount(player) == 0) return;
    const bool ship = IsShipUnit(unit);
    const bool computer = !player->human;
    ComponentSet* const set = unit->componentSet.get();
    const auto use = [&](const char* which) { return UseArtifactByCode(player, unit, which) != 0; };
    // A need may be an open request or a held upgrade, and either opens the block for that bit.
    // Repairs are tried only for the open request.
    const auto wants = [&](uint32_t bit) { return TestRequestBits(c, bit) || IsRequestHeld(c, bit); };
    const auto clearBoth = [&](uint32_t bit) {
        ClearRequestBits(c, bit);
        ClearUpgradeRequest(c, bit);
    };
    // A ship that fights ships answers with the Killer Beam.
    const AttackEvent* const last = GetAttackById(unit->lastAttackId);
    const SpaceObject* const struck = last ? last->target : nullptr;
    // This use answers no particular request, so none is cleared. The flag test keeps a second
    // beam from being spent.
    if (struck && IsShipUnit(struck) && c->requestMask != 0 && !HasUnitFlags(unit, 0x40) && computer) use("KiBe");
    if (wants(1)) {
        // Used in passing: its result is not looked at, and the search for a real answer to the
        // request goes on.
        if (ship && !HasUnitFlags(unit, 0x100)) use("RaIn");
        bool r = !HasUnitFlags(unit, 0x200) && use("Invi");
        if (!r) {
            // A shield on any one side counts. Shielded units try better shields first, others try
            // armor first, and each falls back on the other.
            const bool shielded = set && (set->shieldsPerSide[0] || set->shieldsPerSide[1] || set->shieldsPerSide[2] ||
                                          set->shieldsPerSide[3]);
            r = shielded ? (use("BeSh") || use("BeAr")) : (use("BeAr") || use("BeSh"));
        }
        if (!r && TestRequestBits(c, 1)) r = use("Repa");
        if (r) clearBoth(1);
    }
    if (wants(4)) {
        bool r = false;
        // The beam is tried only by a computer player and only with ships among the unit's
        // contacts.
        if ((unit->contactKinds & (KindStarship | KindPirateShip)) && !HasUnitFlags(unit, 0x40) && computer)
            r = use("KiBe");
        if (!r && TestRequestBits(c, 4)) r = use("Repa");
        if (r) clearBoth(4);
    }
    if (ship && wants(16)) {
        bool r = false;
        if (TestRequestBits(c, 16) && set && set->generators > 0) r = use("Repa");
        // A new drive or a repair is spent here only if the ship has a generator.
        if (!r && set && set->generators > 0) r = use("BeDr");
        // "Fold" is a last resort for a held upgrade, and the request stays open after it.
        if (!r && !HasUnitFlags(unit, 0x400) && IsRequestHeld(c, 16)) use("Fold");
        if (r) clearBoth(16);
    }
    if (wants(64)) {
        bool r = false;
        // A ship gets the generator only when its set cannot move it; a world gets it whenever it
        // asks.
        if (!ship || (set && !CanMove(set))) r = use("BeGe");
        if (!r && TestRequestBits(c, 64)) r = use("Repa");
        if (r) clearBoth(64);
        else if (ship && !HasUnitFlags(unit, 0x400) && IsRequestHeld(c, 64) && set && !CanMove(set)) use("Fold");
    }
    if (wants(256)) {
        bool r = false;
        // For a ship that has generators and still cannot move, the computer is tried next.
        if (!ship || (set && set->generators > 0 && !CanMove(set))) r = use("BeCo");
        if (!r && TestRequestBits(c, 256)) r = use("Repa");
        if (r) clearBoth(256);
    }
}

void ArtifactListFillEntry(Button* button, int32_t i) {
    if (!button) return;
    // An entry past the list (a use shortened it) stays as it was.
    const Artifact* const kind = UnitArtifactAt(GetHumanPlayer(), i);
    if (!kind) return;
    // The position is stored in the button, where ArtifactListOnEvent reads it back to know which
    // artifact was clicked.
    button->userValue = i;
    button->labels[0].text = kind->Name();
    const SpaceObject* const focus = GetFocusUnit();
    const bool usable = kind && IsLiveObject(focus) && IsStateNormal(focus) && ArtifactCanUseOn(kind, focus);
    // Grey marks an artifact that the present focus unit cannot use.
    button->colours[0] = button->colours[1] = usable ? 0 : UiColours[DarkGrey];
}

uint32_t ArtifactListOnEvent(Button* button, uint32_t type) {
    if (!button) return 0;
    Player* const human = GetHumanPlayer();
    const auto i = static_cast<int32_t>(button->userValue);
    const Artifact* const kind = UnitArtifactAt(human, i);
    if (!kind) return 0;
    // Asking for help returns before the use below, so a shift-click does not spend the artifact.
    if (type == EventRightClick || (type == EventLeftClick && IsShiftDown())) {
        // The help box prints a text as it stands: the descriptions' format escapes go.
        std::string text = kind->description();
        // Each pair becomes one sign, so "100%% sure" reads "100% sure". The search goes on behind
        // the sign that was kept, so four in a row become two and not one.
        for (size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%", at + 1)) text.erase(at, 1);
        ShowHelpText(text.c_str());
        return 0;
    }
    if (type != EventLeftClick || IsButtonUnavailable(button)) return 0;
    SpaceObject* const focus = GetFocusUnit();
    // Tested again at the click, because the focus or its state may have changed since the entry
    // was filled.
    if (!IsLiveObject(focus) || !ArtifactCanUseOn(kind, focus)) return 0;
    PlayGameSound(SoundClick);
    UseUnitArtifact(human, focus, i);
    // The use has shifted the positions the other entries carry, so the list is closed instead of
    // being left open.
    CloseModalPopup(0);
    return 0;
}
