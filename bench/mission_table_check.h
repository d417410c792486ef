// The mission tables against the commanders, for the long runs: every ship on a registered
// mission stands on its entry, and every entry holds only live units of its own player.
#pragma once
#include <cstdint>
#include <string>

#include "command/commander.h"
#include "command/mission_targets.h"
#include "galaxy/object_list.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "players/players.h"

// Empty when the tables agree with the commanders, else what is wrong.
inline std::string MissionTableFaults() {
    std::string faults;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const player = GetPlayer(id);
        if (!player || !player->missionTargets) continue;
        MissionTargetTable* const table = player->missionTargets.get();
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
            SpaceObject* const ship = PlayerStarshipAt(player, i);
            // A ship gone from the registry is the unit lists' fault, reported there.
            const Commander* const c = IsExistingObject(ship) ? ship->commander.get() : nullptr;
            if (!c || c->mission < MissionRescue || c->mission > MissionCapture) continue;
            const MissionTargetEntry* const entry =
                FindMissionTargetEntry(table, c->mission, static_cast<int32_t>(c->missionTargetKey));
            if (!entry || !PtrListIndexOf(&entry->units, reinterpret_cast<uintptr_t>(ship)))
                faults += std::string(ship->GetName()) + " not on its target; ";
        }
        for (const auto& bucket : table->buckets)
            for (const auto& held : bucket) {
                const MissionTargetEntry& entry = *held;
                for (int32_t u = 0; u < MissionTargetUnitCount(&entry); ++u) {
                    const SpaceObject* const unit = MissionTargetUnit(&entry, u);
                    if (!IsExistingObject(unit) || !IsLiveObject(unit) || unit->owner != id)
                        faults += "entry " + std::to_string(entry.kind) + "/" + std::to_string(entry.key) +
                                  " of player " + std::to_string(id) + " holds a unit that is gone or another player's; ";
                }
            }
    }
    return faults;
}
