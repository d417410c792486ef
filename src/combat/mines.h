// Mines: the ordnance a world lays in a star system. For now the system's clearing when a
// freighter route there is destroyed; laying and detonation come with the ordnance.
#pragma once
#include <cstdint>

// Every mine of the star system leaves play (life state 1, the removal list).
void RemoveMinesOfSystem(int32_t star);
// The mines of the star system pass to the new owner with the system (a world taken over).
void ChangeMinesOwner(int32_t star, int32_t newOwner);
