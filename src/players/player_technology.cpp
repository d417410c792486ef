/*
 * Answers which item a player should build or fit by walking the technology item registry and
 * checking each item against the player's research state. BestTechOfKind rates the known items of
 * one class, and the generator, drive and computer lookups are that search with a fixed code.
 * ChooseWeaponCode falls back on it, or on the chain of obsoleting technologies, once a code is
 * out of date. Two lookups keep static caches that are renewed when the registry's item count
 * changes, so replacing items without changing the count is noticed only where item pointers are
 * compared.
 */
#include "players/player_technology.h"

#include <cstring>
#include <string>
#include <vector>

#include "combat/weapon_type.h"
#include "galaxy/name_lists.h"
#include "players/players.h"
#include "technology/component_candidates.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

// An item's serial indexes itemStates. Missing research, a missing item or a serial outside the
// table reads as 0, so callers need no checks of their own.
uint8_t KnownFlag(const ResearchState* research, const TechnologyItem* item) {
    if (!research || !item || item->serial < 0 || static_cast<size_t>(item->serial) >= research->itemStates.size())
        return 0;
    return research->itemStates[static_cast<size_t>(item->serial)];
}

// A technology of value 5 and age 2 rates 7, or 8 when its name starts with "Adv".
int32_t Rating(const Technology* t) {
    return t->value + t->age + (std::strncmp(t->name.c_str(), "Adv", 3) == 0 ? 1 : 0);
}

// Whether technology code newer makes old obsolete, directly or down its chain.
bool Supersedes(const Technology* newer, const char* old, int32_t depth) {
    // The depth limit ends the recursion if the obsoleting lists ever form a loop. A newer code
    // equal to old counts as superseding it.
    if (!newer || depth > 32) return false;
    if (std::strcmp(newer->code, old) == 0) return true;
    for (const std::string& code : newer->makesObsolete)
        if (code == old || Supersedes(FindTechnology(code.c_str()), old, depth + 1)) return true;
    return false;
}

// Most items are of another class, and the first letter tells most of them apart.
bool SameClass(const char* a, const char* b) { return a == b || (a[0] == b[0] && std::strcmp(a, b) == 0); }

// The registry index of the first item of the item's class: before it, the search below finds
// nothing. Kept per item while the registry holds the same items.
int32_t FirstOfClass(const TechnologyItem* item) {
    struct Entry {
        const TechnologyItem* item = nullptr;
        const TechnologyItem* first = nullptr;
        int32_t at = 0;
    };
    // One entry per serial, shared by all players, since the position of a class does not depend
    // on who asks.
    static std::vector<Entry> entries;
    static int32_t counted = -1;
    const int32_t count = GetTechnologyItemCount();
    if (counted != count) {
        entries.assign(static_cast<size_t>(count), Entry{});
        counted = count;
    }
    // An item that is not the registry's own entry at its serial has no usable slot; 0 makes the
    // caller search from the start.
    if (item->serial < 0 || item->serial >= count || TechnologyItemByIndex(item->serial) != item) return 0;
    Entry& e = entries[static_cast<size_t>(item->serial)];
    // Both pointers are compared, so an entry left over from other items at the same places is
    // computed again.
    if (e.item == item && TechnologyItemByIndex(e.at) == e.first) return e.at;
    const char* const kind = item->ClassName();
    int32_t at = 0;
    while (at < item->serial && !SameClass(TechnologyItemByIndex(at)->ClassName(), kind)) ++at;
    e = {item, TechnologyItemByIndex(at), at};
    return at;
}

}  // namespace

const char* BestTechOfKind(const Player* player, const char* code, int32_t* found) {
    const ResearchState* const research = player ? player->research.get() : nullptr;
    const TechnologyItem* const asked = code ? FindTechnologyItem(code) : nullptr;
    if (!research) {
        if (found) *found = 0;
        return code;
    }
    if (!asked) return nullptr;
    const TechnologyItem* best = nullptr;
    const char* const kind = asked->ClassName();
    int32_t bestRating = -9999;
    // An asked item that is already obsolete is passed over in the loop, but its value, without
    // age or the "Adv" point, still sets the mark a replacement has to beat.
    if (asked->technology && KnownFlag(research, asked) >= ItemKnown) bestRating = asked->technology->value;
    for (int32_t i = FirstOfClass(asked); i < GetTechnologyItemCount(); ++i) {
        const TechnologyItem* const t = TechnologyItemByIndex(i);
        if (!t || KnownFlag(research, t) != ItemKnown) continue;
        if (!SameClass(t->ClassName(), kind)) {
            // Relies on the items of a class standing together in the registry: after a hit, the
            // first known item of another class ends the search. Items that are not known are
            // skipped before this test and do not end it.
            if (best) break;
            continue;
        }
        if (!t->technology) continue;
        const int32_t rating = Rating(t->technology);
        if (rating > bestRating || t == asked) {
            best = t;
            bestRating = rating;
        }
    }
    // The returned code alone cannot tell a hit from a miss, because a miss hands back the code
    // asked for; callers that care must read found.
    if (found) *found = best ? 1 : 0;
    return best ? best->Code() : code;
}

const char* BestGeneratorCode(const Player* player) { return BestTechOfKind(player, "FiGe", nullptr); }
const char* BestDriveCode(const Player* player) { return BestTechOfKind(player, "RoDr", nullptr); }
const char* BestComputerCode(const Player* player) { return BestTechOfKind(player, "ElCo", nullptr); }

const char* BestAssaultPodCode(const Player* player) {
    // The item is looked up again only when the registry's count changes; what the player knows is
    // checked on each call.
    static const TechnologyItem* teleporting = nullptr;
    static int32_t cachedCount = -1;
    if (cachedCount != GetTechnologyItemCount()) {
        teleporting = FindTechnologyItem("TAPo");
        cachedCount = GetTechnologyItemCount();
    }
    const ResearchState* const research = player ? player->research.get() : nullptr;
    return research && teleporting && KnownFlag(research, teleporting) == ItemKnown ? "TAPo" : "AsPo";
}

const char* ChooseWeaponCode(const Player* player, const char* code) {
    const TechnologyItem* const item = code ? FindTechnologyItem(code) : nullptr;
    if (!item) return nullptr;
    const ResearchState* const research = player ? player->research.get() : nullptr;
    if (!research) return code;
    // From here there are three outcomes: not yet known gives none, known and current keeps the
    // code, and only an obsolete item goes on to look for a replacement.
    const uint8_t k = KnownFlag(research, item);
    if (k < ItemKnown) return nullptr;
    if (k != ItemObsolete) return code;
    const char* const kind = item->ClassName();
    // Fighters other than "DfFi" skip the obsoleting chain and take the best rated item of their
    // class at the end; "DfFi" itself is handled like an ordinary weapon.
    const bool fighters = std::strcmp(kind, "Fighter") == 0 && std::strcmp(item->Code(), "DfFi") != 0;
    const bool assault = std::strcmp(kind, "Assault") == 0;
    const bool rockets = std::strcmp(kind, "Rockets") == 0;
    if (std::strcmp(item->CategoryName(), "Weapon") == 0 && !fighters && !assault && !rockets) {
        // Walking down from the highest serial makes the last registered successor win. The flag
        // test comes first because it is cheaper than comparing class names and following the
        // chain.
        for (int32_t i = GetTechnologyItemCount() - 1; i >= 0; --i) {
            const TechnologyItem* const t = TechnologyItemByIndex(i);
            if (!t || t == item) continue;
            const uint8_t flag = KnownFlag(research, t);
            if ((flag != 1 && flag != 2) || std::strcmp(t->ClassName(), kind) != 0) continue;
            if (Supersedes(t->technology, item->Code(), 0)) return t->Code();
        }
        return nullptr;
    }
    if (assault) return BestAssaultPodCode(player);
    if (rockets) return nullptr;
    int32_t found = 0;
    const char* const best = BestTechOfKind(player, code, &found);
    return found ? best : nullptr;
}

const char* BestPackRocketCode(const Player* player, int32_t launcherIndex, const SpaceObject* unit) {
    const TechnologyItem* const launcher = TechnologyItemByIndex(launcherIndex);
    ResearchState* const research = player ? player->research.get() : nullptr;
    const WeaponType* const weapon = launcher ? launcher->AsWeapon() : nullptr;
    if (!launcher || !research) return "PaRo";
    using Pick = const char* (*)(ResearchState*, int32_t, int32_t, const SpaceObject*);
    const Pick a = PickCandidateFromListA, b = PickCandidateFromListB, c = PickCandidateFromListC;
    // The first matching bit decides: 0x800 tries the lists as A, B, C, 0x1000 as B, C, A and
    // 0x2000 as C, B, A. With none set, order stays empty and the fallback code is returned.
    const uint32_t flags = weapon ? weapon->targetRules : 0;
    Pick order[3] = {};
    if (flags & 0x800) order[0] = a, order[1] = b, order[2] = c;
    else if (flags & 0x1000) order[0] = b, order[1] = c, order[2] = a;
    else if (flags & 0x2000) order[0] = c, order[1] = b, order[2] = a;
    for (const Pick pick : order)
        if (pick)
            if (const char* const code = pick(research, 99, 0, unit)) return code;
    return "PaRo";
}

const char* NextStarshipName(Player* player, int32_t category) {
    if (!player) return nullptr;
    if (category < 0 || category >= ShipNameListSlots) category = 0;
    const auto& list = ShipNameLists[category];
    if (list.empty()) return nullptr;
    // The counter belongs to the player, so each race runs through the names on its own. It is
    // advanced before use: in a list of three names a counter of 1 gives index 2, and the next
    // call wraps to 0.
    int32_t& counter = player->shipNameCounters[category];
    // A counter loaded at or past the list's end starts the list again.
    if (counter < 0 || ++counter >= static_cast<int32_t>(list.size())) counter = 0;
    return list[static_cast<size_t>(counter)].c_str();
}

