// Power of a unit's component set: the hand-out of energy after a hit or a power-down, the energy
// priority between classes of components, the claim of a charged drive for a jump, the cloak
// switch and the move test. The per-tick update itself is UpdateComponents (component_set.h).
#pragma once
#include <cstdint>
#include <vector>

struct ComponentSet;

// Set only by a loaded game that holds it (block 11); the first recompute clears it. While it is
// set, an installation on a starship recomputes the set's power.
extern uint32_t PowerRecomputeFlag;

// oneRandom 0: every energy user loses its charge and the store empties. Otherwise only one
// energy user, drawn at random, is drained (a hit); a set without energy users keeps its energy.
void RecomputePower(ComponentSet* set, int32_t oneRandom);
// Switches one component off (its charge back to the pool) and lets the rest draw again.
void PowerDownAndRecompute(ComponentSet* set, int32_t index);
// The components of category `first` draw before those of `second`, at the second's expense.
// The kept priority order does not change: only which components hold charge now.
void GiveEnergyPriority(ComponentSet* set, const char* first, const char* second);
void WeaponsBeforeDrives(ComponentSet* set);
void ShieldsBeforeDrives(ComponentSet* set);
void CloakBeforeDrives(ComponentSet* set);
void DrivesFirst(ComponentSet* set);
// Positions a and b of the energy-users list: the component at a is drained, b then a draw first.
void SwapEnergyPriority(ComponentSet* set, int32_t a, int32_t b);
// number -1 claims a fully charged normal drive for the navigator's next jump, other numbers
// release the drive linked to that jump. The drive's position in the drive list, or -1.
// stillCharging tells whether a drive that could be claimed is not full yet.
int32_t ClaimChargedDrive(ComponentSet* set, int32_t number, int32_t* stillCharging);
void SetCloakEngaged(ComponentSet* set, int32_t on);
// 1 for a single drive on a unit with the Fold Drive flag.
int32_t CanMove(ComponentSet* set);
// Adds the full charge of the energy users of each class to the out-values.
void EnergyDemandByClass(ComponentSet* set, int32_t* weapons, int32_t* drives, int32_t* shieldsAndCloaks);
// Takes the byte at `from` out and puts it at `to`, the bytes between moving by one.
void MoveArrayByte(std::vector<int8_t>& bytes, int32_t from, int32_t to);
