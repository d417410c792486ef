#include "galaxy/name_lists.h"

#include <algorithm>
#include <cstring>

#include "engine/random.h"
#include "galaxy/galaxy_archive.h"

std::vector<std::string> ShipNameLists[ShipNameListSlots];

namespace {
std::vector<int32_t> gShipNameOrder[ShipNameListSlots];
bool gShipIconsPending = true;
}  // namespace

int32_t ReadConfigLine(FILE* file, char* buffer) {
    if (!file) return 0;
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
    while (static_cast<int32_t>(names.size()) < MaxListNames && ReadConfigLine(file, line))
        names.emplace_back(line, std::min(std::strlen(line), static_cast<size_t>(MaxListNameLength)));
    std::fclose(file);
    if (static_cast<int32_t>(names.size()) < MinListNames) return false;
    ShipNameLists[PlayerNameList] = std::move(names);
    return true;
}

void LoadShipIcons() {
    if (!gShipIconsPending) return;
    gShipIconsPending = false;
    GalaxyArchive archive;
    if (!archive.IsOpen()) return;
    std::vector<std::vector<std::string>> lists = archive.StringGroup("names");
    for (size_t i = 0; i < lists.size() && i < static_cast<size_t>(ShipNameListSlots); ++i)
        if (ShipNameLists[i].empty()) ShipNameLists[i] = std::move(lists[i]);
}

void ShuffleShipNames(uint32_t seed) {
    SetRandomSeed(seed);
    for (int32_t l = 0; l < ShipNameListSlots; ++l) {
        const int32_t count = static_cast<int32_t>(ShipNameLists[l].size());
        std::vector<int32_t>& order = gShipNameOrder[l];
        order.assign(static_cast<size_t>(count), -1);
        for (int32_t k = 0; k < count; ++k) {
            int32_t j = 0;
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
    return name >= 0 && static_cast<size_t>(name) < ShipNameLists[list].size()
               ? ShipNameLists[list][static_cast<size_t>(name)].c_str()
               : "";
}
