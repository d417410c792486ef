// Service requests: once a destroyed component leaves its category missing on the unit, the
// commander asks for a replacement of that category.
#include <cstring>

#include "command/commander.h"
#include "galaxy/space_object.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {

constexpr uint32_t FoldDriveFlag = 0x400;

// Bit i for each side without a shield (a world's side i is its city i).
uint32_t ProtectionMask(const SpaceObject* unit, const ComponentSet* set) {
    const int32_t sides = unit->IsCelestialBody() ? 4 : 2;
    uint32_t mask = 0;
    for (int32_t i = 0; i < sides; ++i)
        if (set->shieldsPerSide[i] == 0) mask |= 1u << i;
    return mask;
}

// Intact weapons that take space, fighter bays other than "DfFi" not counted.
int32_t CountWeapons(ComponentSet* set) {
    int32_t n = 0;
    for (const int8_t entry : GetCategoryList(set, ListWeapons)) {
        const Component* const c = GetComponent(set, entry);
        const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
        if (!type || c->destroyed || type->Size() == 0) continue;
        if (std::strcmp(type->ClassName(), "Fighter") == 0 && std::strcmp(type->Code(), "DfFi") != 0) continue;
        ++n;
    }
    return n;
}

bool Is(const TechnologyItem* type, const char* category) { return std::strcmp(type->CategoryName(), category) == 0; }

}  // namespace

void AddUpgradeRequest(Commander* commander, uint32_t category) {
    if (!commander) return;
    commander->requestMask &= ~category;
    commander->requestMask |= category * 2;
}

void RaiseServiceRequests(Commander* commander, SpaceObject* unit, int32_t typeIndex) {
    const TechnologyItem* const type = TechnologyItemByIndex(typeIndex);
    if (!commander || !unit || !unit->componentSet || !type) return;
    ComponentSet* const set = unit->componentSet.get();
    const uint32_t held = commander->requestMask;
    const bool ship = (unit->kindFlags & (KindStarship | KindPirateShip)) != 0;
    if (Is(type, "Armor") || Is(type, "Shield") || Is(type, "Cloak")) {
        if (!(held & RequestProtection * 2) && set->armor == 0 && ProtectionMask(unit, set) != 0 &&
            set->cloaks == 0)
            AddUpgradeRequest(commander, RequestProtection);
    } else if (Is(type, "Weapon")) {
        if (!(held & RequestWeapons * 2) && CountWeapons(set) == 0) AddUpgradeRequest(commander, RequestWeapons);
    } else if (Is(type, "Drive")) {
        const int32_t drives = static_cast<int32_t>(GetCategoryList(set, ListDrives).size());
        if (ship && !(held & RequestDrives * 2) && (drives == 0 || (drives == 1 && HasUnitFlags(unit, FoldDriveFlag))))
            AddUpgradeRequest(commander, RequestDrives);
    } else if (Is(type, "Generator")) {
        if (!(held & RequestGenerators * 2) && set->generators == 0)
            AddUpgradeRequest(commander, RequestGenerators);
    } else if (Is(type, "Computer")) {
        if (!(held & RequestComputers * 2) && set->computers == 0) AddUpgradeRequest(commander, RequestComputers);
    }
}

void RaiseRepairRequest(Commander* commander, int32_t typeIndex) {
    const TechnologyItem* const type = TechnologyItemByIndex(typeIndex);
    if (!commander || !type) return;
    static const struct {
        const char* category;
        uint32_t bit;
    } Bits[] = {{"Armor", RequestProtection},  {"Shield", RequestProtection}, {"Cloak", RequestProtection},
                {"Weapon", RequestWeapons},    {"Drive", RequestDrives},      {"Generator", RequestGenerators},
                {"Computer", RequestComputers}};
    for (const auto& entry : Bits)
        if (Is(type, entry.category)) commander->requestMask |= entry.bit;
}

int32_t NeedsService(SpaceObject*, int32_t) { return 0; }

int32_t CheckWeaponSupply(SpaceObject*) { return 0; }
