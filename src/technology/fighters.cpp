#include "technology/fighters.h"

int32_t FighterCount(ComponentSet*, int32_t) {
    // No bay launches fighters yet, so none are ever out.
    return 0;
}
