/*
 * Loads ship icons, badge and shuttle frames and the ship name lists from the archives on first
 * use, then hands out sprites and names by index. The drawing and lookup calls first run
 * LoadShipIcons, which does its work only once in a run. A name is found in two steps: a position
 * leads through the shuffled order of its list to an entry of ShipNameLists. The lists must be
 * filled before ShuffleShipNames runs, because it sizes each order from the list as it stands.
 */
#include "galaxy/name_lists.h"

#include <algorithm>
#include <cstring>

#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "galaxy/galaxy_archive.h"
#include "galaxy/ship_icons.h"

std::vector<std::string> ShipNameLists[ShipNameListSlots];

namespace {

// One permutation of name indices per list. It is empty until the first shuffle, and PickShipName
// answers "" until then.
std::vector<int32_t> gShipNameOrder[ShipNameListSlots];
bool gShipIconsPending = true;

constexpr int32_t BadgeFrames = 3;
constexpr int32_t SpriteDirections = 16;

// Kept for the run once loaded.
RlsFamily* gIconSets[ShipIconSets] = {};
// The first index is 0 for the "hammer" frames and 1 for the "hammero" frames, picked by the
// outline argument of RefitBadge.
RLMask* gBadge[2][BadgeFrames] = {};
RlsRay* gShuttle[ShuttleRays] = {};

// Compares a fixed-size field that carries no terminating zero when the text fills it. A shorter
// text must be followed by a zero, so "ship" does not match "ships".
bool Named(const char* field, size_t size, const char* text) {
    return std::strncmp(field, text, size) == 0 && (std::strlen(text) >= size || field[std::strlen(text)] == '\0');
}

// The first three entries of group "ship"; fewer cannot draw every player's ships.
void LoadIconSets(const ArchiveHandle& archive) {
    int32_t found = 0;
    for (int32_t i = 0; i < archive.Count() && found < ShipIconSets; ++i) {
        const GaEntry& e = archive.Directory()[static_cast<size_t>(i)];
        if (!Named(e.group, sizeof e.group, "ship") || !Named(e.type, sizeof e.type, "shp") || e.itemCount != 1)
            continue;
        void* item = nullptr;
        // An entry that fails to load uses up no slot, so a later matching entry can still fill
        // the set.
        if (!LoadArchiveEntry(i, &item, 1, archive.Directory().data(), archive.Count(), ScreenWidth, archive.File(),
                              nullptr))
            continue;
        gIconSets[found++] = static_cast<RlsFamily*>(item);
    }
    if (found < ShipIconSets) FatalError("Mismatch in ship icons and MAX_ICONS");
}

template <typename T, size_t N>
void LoadFrames(const ArchiveHandle& archive, const char* name, T* (&items)[N]) {
    LoadArchiveItemAs(name, items, static_cast<int32_t>(N), archive.Directory().data(), archive.Count(), ScreenWidth,
                      archive.File());
}

}  // namespace

int32_t ReadConfigLine(FILE* file, char* buffer) {
    if (!file) return 0;
    // A read takes at most 255 characters. A line of 300 arrives as 255 and then 45, and the
    // second piece is tested for emptiness and "//" like a line of its own.
    while (std::fgets(buffer, ConfigLineSize, file)) {
        size_t n = std::strlen(buffer);
        while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r')) buffer[--n] = '\0';
        if (n == 0 || std::strncmp(buffer, "//", 2) == 0) continue;
        return 1;
    }
    buffer[0] = '\0';
    return 0;
}

bool LoadShipNameLists(const std::string& folder) {
    FILE* const file = std::fopen((folder + "namelist.txt").c_str(), "rb");
    if (!file) return false;
    std::vector<std::string> names;
    char line[ConfigLineSize];
    // The count is tested before the read, so no further line is taken once 50 names are held.
    while (static_cast<int32_t>(names.size()) < MaxListNames && ReadConfigLine(file, line))
        names.emplace_back(line, std::min(std::strlen(line), static_cast<size_t>(MaxListNameLength)));
    std::fclose(file);
    // The names are gathered in a local vector, so a file with too few leaves the player's list as
    // it was.
    if (static_cast<int32_t>(names.size()) < MinListNames) return false;
    ShipNameLists[PlayerNameList] = std::move(names);
    return true;
}

void LoadShipIcons() {
    if (!gShipIconsPending) return;
    // Cleared before any loading, so an archive that does not open is not tried again on each
    // draw.
    gShipIconsPending = false;
    // The player's own list goes first: the archive fills only the lists still empty.
    LoadShipNameLists(InstallFolder);
    GalaxyArchive archive;
    if (!archive.IsOpen()) return;
    {
        const ArchiveHandle icons(ArchivePath);
        if (icons.IsOpen()) {
            LoadIconSets(icons);
            LoadFrames(icons, "hammer", gBadge[0]);
            LoadFrames(icons, "hammero", gBadge[1]);
            LoadFrames(icons, "shuttle", gShuttle);
        }
    }
    std::vector<std::vector<std::string>> lists = archive.StringGroup("names");
    // A list's place in the group is its category number, and lists past the last category are
    // ignored.
    for (size_t i = 0; i < lists.size() && i < static_cast<size_t>(ShipNameListSlots); ++i)
        if (ShipNameLists[i].empty()) ShipNameLists[i] = std::move(lists[i]);
}

const RLSprite* ShipIconSprite(int32_t iconSet, int32_t hullClass, int32_t direction) {
    if (iconSet < 0 || iconSet >= ShipIconSets || !gIconSets[iconSet] || direction < 0 || direction >= SpriteDirections)
        return nullptr;
    const auto* const ray = static_cast<const RlsRay*>(PtrArrayGetAt(&gIconSets[iconSet]->rays, hullClass));
    return ray ? RlsRayFrame(ray, direction) : nullptr;
}

const RLSprite* DrawShipIcon(int32_t iconValue, int32_t direction, int32_t hullClass) {
    LoadShipIcons();
    // The C++ remainder keeps the sign of the dividend, hence the second step. With three sets, -1
    // gives -1 + 3 = 2, and 5 gives 2 + 3 = 5, which wraps to 2.
    const int32_t set = ((iconValue % ShipIconSets) + ShipIconSets) % ShipIconSets;
    return ShipIconSprite(set, hullClass, direction);
}

const RLMask* RefitBadge(int32_t frame, int32_t outline) {
    LoadShipIcons();
    return frame >= 0 && frame < BadgeFrames ? gBadge[outline ? 1 : 0][frame] : nullptr;
}

const RlsRay* ShuttleRay(int32_t quarter) {
    LoadShipIcons();
    return quarter >= 0 && quarter < ShuttleRays ? gShuttle[quarter] : nullptr;
}

void ShuffleShipNames(uint32_t seed) {
    // The lists draw in turn from one random sequence, so the same seed repeats the orders only
    // while the list sizes are also the same.
    SetRandomSeed(seed);
    for (int32_t l = 0; l < ShipNameListSlots; ++l) {
        const int32_t count = static_cast<int32_t>(ShipNameLists[l].size());
        std::vector<int32_t>& order = gShipNameOrder[l];
        order.assign(static_cast<size_t>(count), -1);
        for (int32_t k = 0; k < count; ++k) {
            int32_t j = 0;
            // Draws again until a free position, marked -1, turns up; one is always left, as there
            // are as many positions as names. With three names and draws 2, 2, 0, 1, name 0 goes
            // to position 2, name 1 to 0 and name 2 to 1, giving the order 1, 2, 0.
            do j = Random(count);
            while (order[static_cast<size_t>(j)] != -1);
            order[static_cast<size_t>(j)] = k;
        }
    }
}

const char* PickShipName(int32_t position, int32_t list) {
    LoadShipIcons();
    if (list < 0 || list >= ShipNameListSlots) return "";
    const std::vector<int32_t>& order = gShipNameOrder[list];
    if (position < 0 || static_cast<size_t>(position) >= order.size()) return "";
    const int32_t name = order[static_cast<size_t>(position)];
    // The list may have been replaced by a shorter one since the shuffle, so the index is checked
    // again. The returned pointer belongs to the list's string and lasts only as long as that
    // string is unchanged.
    return name >= 0 && static_cast<size_t>(name) < ShipNameLists[list].size()
               ? ShipNameLists[list][static_cast<size_t>(name)].c_str()
               : "";
}
