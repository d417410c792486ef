// Ability technologies on units: once a player's research has made an ability its own (item
// state 3), every new starship or world of the player gets it installed, and a newly gained
// ability goes onto every unit that can carry it. Unit constructors and research call these.
#pragma once

class Player;
class SpaceObject;

// Every ability of the player that suits the unit ("Ship" or "World"), on a new unit.
void ApplyTechAbilities(Player* player, SpaceObject* unit);
// One ability onto the unit, or with none onto every live unit of the player outside limbo that
// carries it: starship abilities on ships, shared ones on both, world abilities on worlds. Of the
// cloning abilities a world keeps only the later one.
void ApplyAbilityTech(Player* player, const char* code, SpaceObject* unit);
// What research installs at once when a technology supersedes its own item in place: the new
// type onto every unit of the player that carries it (or onto the one unit given). Codes outside
// the abilities do nothing.
void InstallOnAllUnits(Player* player, const char* code, SpaceObject* unit);
