/*
 * Three build orders whose completion changes the owning player's routes, relations or research.
 * InstallOnUnit works by side effect and returns null on each path, so no new object comes out of
 * it. The route and the law take their target from the shared ItemContextArg, which has to be set
 * before Name or InstallOnUnit runs.
 */
#include "technology/components/routes.h"

#include <cstdio>

#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/player_names.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/world_routes.h"
#include "technology/research.h"
#include "technology/research_state.h"

namespace {

// The route and the law build their names here; the next name overwrites it.
char gOrderName[96];

bool IsWorld(const SpaceObject* unit) { return unit && (unit->kindFlags & KindWorld); }

Player* TargetPlayer() { return ItemContextArg > 0 ? GetPlayer(ItemContextArg) : nullptr; }

}  // namespace

const char* RouteType::Name(int32_t) const {
    if (ItemContextArg < 0 || ItemContextArg >= GetStarTableCount()) {
        // Although Name is const, it resets the shared context here, so whoever reads
        // ItemContextArg next finds no target either.
        ItemContextArg = -1;
        return "Freighter for ...";
    }
    std::snprintf(gOrderName, sizeof gOrderName, "Freighter for %s", GetStarName(ItemContextArg));
    return gOrderName;
}

SpaceObject* RouteType::InstallOnUnit(SpaceObject* unit) const {
    if (!IsWorld(unit)) return nullptr;
    if (Player* const owner = GetPlayer(unit->owner))
        AddRouteFromNearestWorld(owner, static_cast<World*>(unit), ItemContextArg);
    return nullptr;
}

const char* FederationLawType::Name(int32_t) const {
    const Player* const target = TargetPlayer();
    if (!target) return "... Federation Law";
    std::snprintf(gOrderName, sizeof gOrderName, "%s Federation Law", PlayerRaceName(target, 0));
    return gOrderName;
}

SpaceObject* FederationLawType::InstallOnUnit(SpaceObject* unit) const {
    Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    // Only the owner's relations get the bit; the target's own relations are not touched here.
    if (owner && owner->relations && TargetPlayer()) SetFederationBit(owner->relations.get(), ItemContextArg);
    return nullptr;
}

WonderType::WonderType(const char* code, const char* name, const ItemConstants& constants)
    : ConstantItemType(code, name, 0, constants) {}

SpaceObject* WonderType::InstallOnUnit(SpaceObject* unit) const {
    Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (owner && owner->research) {
        ResearchState* const research = owner->research.get();
        // The inner call with -1 reads the count and the outer one stores it raised by one: 2
        // laboratories become 3.
        LabsBuilt(research, LabsBuilt(research, -1) + 1);
    }
    return nullptr;
}
