#include "galaxy/name_lists.h"

#include <algorithm>
#include <cstring>

std::vector<std::string> ShipNameLists[ShipNameListSlots];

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
