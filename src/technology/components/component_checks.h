// The checks a loaded component set must pass before the game takes it: every value the component
// families read lies in its range, and every counter and sum they keep equals a recount.
#pragma once

struct ComponentSet;

bool ComponentSetValuesHold(ComponentSet& set);
// No weapon has fired more rounds than its magazine holds on the set's unit; read once the
// unit's abilities are in.
bool WeaponMagazinesHold(ComponentSet& set);
