#include "galaxy/starship_experience.h"

#include "combat/combat_maneuvers.h"
#include "galaxy/starship.h"

namespace {

int32_t LevelCount = 0;  // 0 until the maneuvers are there to count

}  // namespace

int32_t ExperienceLevelCount() {
    if (LevelCount == 0) {
        const int32_t maneuvers = CountCombatManeuvers();
        // The level formulas divide by the count: fewer than four maneuvers still make one level.
        if (maneuvers > 0) LevelCount = maneuvers / 2 - 1 < 1 ? 1 : maneuvers / 2 - 1;
    }
    return LevelCount < 1 ? 1 : LevelCount;
}

int32_t StarshipExperienceDivisor(Starship* ship) {
    // 9 for no rating or one below 200, 1 from 1600 on.
    int32_t n = ship->GetNavalRating();
    if (n > 1600) n = 1600;
    if (n < 0) n = 0;
    return 9 - n / 200;
}

int32_t StarshipExperiencePercent(Starship* ship) {
    const int32_t percent = ship->combatExperience * 2 / StarshipExperienceDivisor(ship);
    return percent > 100 ? 100 : percent;
}

void StarshipAddCombatExperience(Starship* ship, int32_t points) {
    const int32_t total = ship->combatExperience + points;
    ship->combatExperience =
        static_cast<uint16_t>(total > CombatExperienceCap ? CombatExperienceCap : (total < 0 ? 0 : total));
}

void StarshipResetCombatExperience(Starship* ship) {
    ship->combatExperience = CombatExperienceReset;
    const int32_t count = ExperienceLevelCount();
    int32_t level = 2 * CombatExperienceReset / (StarshipExperienceDivisor(ship) * count);
    if (level >= count) level = count - 1;
    ship->experienceLevel = static_cast<int16_t>(level);
}

int32_t GetManeuverButtonCount(SpaceObject* unit) {
    const Starship* const ship = AsStarship(unit);
    return ship ? 2 * ship->experienceLevel + 2 : 2;
}
