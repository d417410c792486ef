/*
 * Fits ability technologies to ships and worlds as components. A technology code is resolved to
 * its item, a fixed table says which kind of unit may carry that item, and the install step then
 * adds it to one unit or to all of a player's. A new unit instead goes through the whole item list
 * and gets what its player already owns. Nothing is stored here: the result lives in each unit's
 * component set, and teleporters also change a world's build queue.
 */
#include "players/tech_abilities.h"

#include <cstring>

#include "galaxy/build_queue.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

enum class Group { None, Starship, Shared, ReplaceableWorld, World };

// Matches the code exactly, including case. A code missing from the table yields None, which
// installs nothing, so a new ability needs a row here.
Group GroupOf(const char* code) {
    const struct {
        const char* code;
        Group group;
    } table[] = {
        {"Ram", Group::Starship},
        {"WoTa", Group::Starship},
        {"InDa", Group::Starship},
        {"TrBe", Group::Starship},
        {"BDMe", Group::Starship},
        {"Self", Group::Starship},
        {"DiSc", Group::Shared},
        {"Tele", Group::Shared},
        {"FeDr", Group::ReplaceableWorld},
        {"Clon", Group::ReplaceableWorld},
        {"CFac", Group::ReplaceableWorld},
        {"CFar", Group::ReplaceableWorld},
        {"Nano", Group::World},
        {"Repl", Group::World},
        {"Holo", Group::World},
    };
    for (const auto& row : table)
        if (std::strcmp(row.code, code) == 0) return row.group;
    return Group::None;
}

bool Eligible(const SpaceObject* unit) { return IsLiveObject(unit) && unit->lifeState != LifeLimbo; }

// A world holds one cloning ability: a later item takes the place of an earlier one.
void InstallReplaceable(SpaceObject* world, const TechnologyItem* item) {
    // Negative indexes address the extras and the rest the ordinary components: with 2 extras and
    // 3 components, i runs from -2 to 2.
    ComponentSet* const set = world->componentSet.get();
    for (int32_t i = -static_cast<int32_t>(set->extras.size()); i < GetComponentCount(set); ++i) {
        const Component* const c = GetComponent(set, i);
        const TechnologyItem* const t = c && c->inUse ? TechnologyItemByIndex(c->typeIndex) : nullptr;
        if (!t || std::strcmp(t->ClassName(), "Cloning") != 0) continue;
        // An equal serial also stops here, so applying the same item twice adds no duplicate. With
        // serial 40 installed, item 38 changes nothing, while item 42 removes 40 and goes in.
        if (t->serial >= item->serial) return;
        RemoveComponent(set, i, 0);
        break;
    }
    AddComponentByIndex(set, item->serial, 0, 0, 0);
}

void InstallOn(SpaceObject* unit, const TechnologyItem* item, Group group) {
    // InstallReplaceable uses the component set unchecked and relies on this test.
    if (!Eligible(unit) || !unit->componentSet) return;
    const bool ship = IsKind(unit, "Ship"), world = IsKind(unit, "World");
    switch (group) {
        case Group::Starship:
            if (ship) AddComponentByIndex(unit->componentSet.get(), item->serial, 0, 0, 0);
            break;
        case Group::Shared:
            if (ship || world) AddComponentByIndex(unit->componentSet.get(), item->serial, 0, 0, 0);
            // Teleporters turn the pods a world has on order into teleporting ones.
            if (world && std::strcmp(item->Code(), "Tele") == 0)
                QueueRenameItemType(static_cast<World*>(unit), "AsPo", "TAPo");
            break;
        case Group::ReplaceableWorld:
            if (world) InstallReplaceable(unit, item);
            break;
        case Group::World:
            if (world) AddComponentByIndex(unit->componentSet.get(), item->serial, 0, 0, 0);
            break;
        case Group::None: break;
    }
}

}  // namespace

// With a unit given, the player is not consulted. Codes outside the table pass through harmlessly
// as group None.
void ApplyAbilityTech(Player* player, const char* code, SpaceObject* unit) {
    const TechnologyItem* const item = code ? FindTechnologyItem(code) : nullptr;
    if (!item) return;
    const Group group = GroupOf(item->Code());
    if (unit) {
        InstallOn(unit, item, group);
        return;
    }
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) InstallOn(PlayerStarshipAt(player, i), item, group);
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) InstallOn(PlayerWorldAt(player, i), item, group);
}

void ApplyTechAbilities(Player* player, SpaceObject* unit) {
    if (!player || !player->research || !unit || !(IsKind(unit, "Ship") || IsKind(unit, "World"))) return;
    // Items are visited by rising index, and InstallReplaceable settles which cloning ability
    // stays, so the order among them does not matter.
    for (int32_t i = 0; i < GetTechnologyItemCount(); ++i) {
        const TechnologyItem* const item = TechnologyItemByIndex(i);
        if (item && item->Size() == 0 && ItemStateOf(player->research.get(), item->Code()) == ItemObsolete)
            ApplyAbilityTech(player, item->Code(), unit);
    }
}

void InstallOnAllUnits(Player* player, const char* code, SpaceObject* unit) {
    if (player) ApplyAbilityTech(player, code, unit);
}
