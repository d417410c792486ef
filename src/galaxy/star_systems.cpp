#include "galaxy/star_systems.h"

#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<StarSystem>> gStarSystems;
}  // namespace

StarSystem* GetStarSystem(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= gStarSystems.size()) return nullptr;
    return gStarSystems[static_cast<size_t>(index)].get();
}

int32_t GetStarCount() { return static_cast<int32_t>(gStarSystems.size()); }
