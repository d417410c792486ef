#include "players/player_technology.h"

#include <cstring>

#include "galaxy/name_lists.h"
#include "players/players.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

const char* BestTechOfKind(const Player* player, const char* code, int32_t* found) {
    const ResearchState* const research = player ? player->research.get() : nullptr;
    const TechnologyItem* const asked = code ? FindTechnologyItem(code) : nullptr;
    if (!asked) return nullptr;
    const TechnologyItem* best = nullptr;
    if (research) {
        const char* const kind = asked->ClassName();
        int32_t bestRating = -9999;
        if (asked->technology && ItemStateOf(research, asked->Code()) >= ItemKnown)
            bestRating = asked->technology->value;
        for (int32_t i = 0; i < GetTechnologyItemCount(); ++i) {
            const TechnologyItem* const t = TechnologyItemByIndex(i);
            if (!t || i >= static_cast<int32_t>(research->itemStates.size()) || research->itemStates[i] != ItemKnown)
                continue;
            if (std::strcmp(t->ClassName(), kind) != 0) {
                if (best) break;
                continue;
            }
            if (!t->technology) continue;
            if (t->technology->value > bestRating || t == asked) {
                best = t;
                bestRating = t->technology->value;
            }
        }
    }
    if (found) *found = best ? 1 : 0;
    return best ? best->Code() : asked->Code();
}

const char* BestGeneratorCode(const Player* player) { return BestTechOfKind(player, "FiGe", nullptr); }
const char* BestDriveCode(const Player* player) { return BestTechOfKind(player, "RoDr", nullptr); }
const char* BestComputerCode(const Player* player) { return BestTechOfKind(player, "ElCo", nullptr); }

const char* NextStarshipName(Player* player, int32_t category) {
    if (!player) return nullptr;
    if (category < 0 || category >= ShipNameListSlots) category = 0;
    const auto& list = ShipNameLists[category];
    if (list.empty()) return nullptr;
    int32_t& counter = player->shipNameCounters[category];
    if (++counter >= static_cast<int32_t>(list.size())) counter = 0;
    return list[static_cast<size_t>(counter)].c_str();
}

const char* ChooseWeaponCode(const Player* player, const char* code) {
    const TechnologyItem* const item = code ? FindTechnologyItem(code) : nullptr;
    if (!item) return nullptr;
    const ResearchState* const research = player ? player->research.get() : nullptr;
    if (!research) return item->Code();
    const int32_t known = TechnologyItemKnownValue(research, item->serial);
    if (known < 1) return nullptr;
    if (known != ItemObsolete) return item->Code();
    // Weapons follow their chains of superseding technologies, which no table holds yet: an
    // obsolete weapon has no successor. Everything else takes the best of its kind.
    if (IsCategory(item, "Weapon") && !(IsClass(item, "Fighter") && !HasCode(item, "DfFi"))) return nullptr;
    int32_t found = 0;
    const char* const best = BestTechOfKind(player, code, &found);
    return found ? best : nullptr;
}
