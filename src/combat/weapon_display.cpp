#include "combat/weapon_display.h"

#include "combat/weapon_type.h"

int32_t WeaponDrawStatus(uint16_t*, int32_t, int32_t, int32_t, Component&) {
    // The range drawings are not there yet: nothing is drawn.
    return 0;
}

void WeaponAddActionButton(const char*, PtrList*, Component&) {
    // The weapon rows are not there yet: the panels get no row.
}

int32_t WeaponType::DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component) const {
    return WeaponDrawStatus(canvas, x, y, mode, component);
}

void WeaponType::AddActionButton(const char* panel, PtrList* list, Component& component) const {
    WeaponAddActionButton(panel, list, component);
}
