// The computer players' planning of what their worlds build, and the measures it shares with the
// missions: how far a star lies from the player's nearest world.
#pragma once
#include <cstdint>
#include <vector>

class Player;
class SpaceObject;
struct StarRecord;

// The smallest star distance from the star to a world of the player, 99999 without worlds; the
// world through nearest when given.
// With morePeopleThan >= 0, only worlds of more people than that count.
int32_t NearestWorldDistance(const Player* player, int32_t star, SpaceObject** nearest = nullptr,
                             int32_t morePeopleThan = -1);
// The stars of the player's worlds, in list order, for asking the nearest-world distance of many
// stars without walking the world list for each; the next call reuses the list.
struct WorldStar {
    int32_t star;
    const StarRecord* record;  // none for a star off the table
};
const std::vector<WorldStar>& GatherWorldStars(const Player* player);
// The same distance measured to the gathered stars.
int32_t NearestWorldDistance(const std::vector<WorldStar>& worldStars, int32_t star);

// The yearly planning turn's builds. d, from MayPlanBuilds, lets the planner order at all.
int32_t MayPlanBuilds(const Player* player);
// One weighted draw among a warship, nothing, a Federation Law, mines, a jump gate, a spacedock,
// a city and a colony ship, then perhaps a freighter route; 1 when something was ordered or
// counted as handled.
int32_t AiPlanWorldBuilds(Player* player, int32_t d);
// A colony target when the fleet allows one; 1 when one was chosen (or the human hinted at).
int32_t AiPlanColonization(Player* player, int32_t d);
// The best planet to colonize: sets ColonyTarget (record index + 1, 0 none) and returns it.
int32_t ChooseColonyTarget(Player* player);
int32_t AiBuildStarship(Player* player);
int32_t AiBuildFederationLaw(Player* player);
int32_t AiLayMines(Player* player, int32_t star);
// A freighter route to the best unclaimed system in reach; 1 when one was ordered (for a manual
// player 1 without an order, or with budget -1 whether a system was found).
int32_t AiPlanRoutes(Player* player, int32_t budget);
// Every computer-run ship patrolling the star system is decided again.
void ReassignPatrols(Player* player, int32_t star);
