// The checks a loaded component set must pass before the game takes it: every value the component
// families read lies in its range, and every counter and sum they keep equals a recount.
#pragma once

struct ComponentSet;

bool ComponentSetValuesHold(ComponentSet& set);
