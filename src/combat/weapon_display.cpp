/*
 * Shows the player a weapon's reach on the map and its row in the unit popups. The drawing
 * functions pick a shape and share DrawReach, which asks ReachColour whether and in what colour to
 * draw. A row keeps a bare pointer to its Component in userData, and the two click handlers read
 * it back, so the component has to outlive the row. The handlers test the object hooked by the
 * human player, whereas the colours and odds use the target held by the component set.
 */
#include "combat/weapon_display.h"

#include <cstdio>
#include <cstring>

#include "combat/attack_lists.h"
#include "combat/boarding.h"
#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/destination.h"
#include "engine/app.h"
#include "engine/circles.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "technology/action_handlers.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/weapon_set.h"
#include "ui/button.h"
#include "ui/help_box.h"

namespace {

enum class Reach { Circle, Arc, Ring };

SpaceObject* UnitOf(const Component& c) { return c.set ? c.set->unit : nullptr; }

bool Prompting(const SpaceObject* unit) { return unit && GetPromptUnitState1() == unit; }

SpaceObject* HumanHook() {
    const Destination* const hook = GetPlayer(HumanPlayerId) ? GetHookedObject() : nullptr;
    return hook ? hook->object : nullptr;
}

// The colour of the reach drawings; none when nothing is to be drawn.
bool ReachColour(const Component& c, uint16_t* colour) {
    // On false *colour is left unwritten, so a caller must not draw with it.
    SpaceObject* const unit = UnitOf(c);
    if (!unit) return false;
    const bool active = !c.inactive;
    // While the unit is prompted its inactive weapons vanish from the map; at other times they are
    // drawn in dark grey.
    if (Prompting(unit) && !active) return false;
    const bool own = unit == HumanHook() || unit == GetFocusUnit();
    *colour = own ? PlayerColour(unit->owner, -1) : PlayerColourAlt(unit->owner, -1);
    if (active && IsStateNormal(unit)) {
        // The blink swaps between the two player palettes, and only for a weapon with a chance
        // against the set's target. A unit that is neither hooked nor in focus has the alternate
        // colour already, so nothing changes for it.
        if (Prompting(unit) && UnitMayAttack(unit, c.set->target) && c.hitChance != 0 && Blink(0))
            *colour = PlayerColourAlt(unit->owner, -1);
    } else {
        *colour = UiColours[DarkGrey];
    }
    return true;
}

int32_t DrawReach(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& c, Reach shape) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    uint16_t colour = 0;
    if (!weapon || mode != 0 || !IsComponentUnitInFocus(c) || !ReachColour(c, &colour)) return 0;
    // ReachColour has already turned away a component without a unit, so UnitOf(c) is not null
    // from here on.
    const StarSystem* const system = GetStarSystem(UnitOf(c)->GetStarIndex());
    const int32_t facing = system ? ScreenSideOffset(system, c.geometry[0]) : c.geometry[0];
    // The mask keeps the low nine bits: 360 passes unchanged, while 512 would become 0.
    const int32_t span = weapon->FireArc() & 0x1FF;
    switch (shape) {
        case Reach::Circle: DrawPolyCircleAA(canvas, x, y, c.link, colour, 1, KeepAspect); break;
        case Reach::Arc: DrawPolyArcAA(canvas, x, y, c.link, facing, span, colour, 1, KeepAspect); break;
        case Reach::Ring:
            // geometry[3] is the inner radius and link the outer one; LauncherUpdateTargeting
            // compares the same two with the target's distance.
            DrawPolyRingArcAA(canvas, x, y, c.geometry[3], c.link, facing, span, colour, 1, KeepAspect);
            break;
    }
    return 1;
}

void SetText(ActionHandler* row, int32_t i, const char* text) {
    std::snprintf(row->texts[i], ActionTextSize, "%s", text ? text : "");
}

const char* const SelectHelp =
    "Displays the name of the weapon component. Selecting it will\n"
    "make it the active weapon, ready for firing/launching.\n"
    "\n"
    "The text to the far left of the button is the percent charge\n"
    "(if it has a percent sign) or the number of shots remaining.\n"
    "Fighters will show the percent charge or the number of fighters\n"
    "remaining in the squadron to the left of the name. Assault pods\n"
    "display the number of crew aboard the assault pod.\n"
    "\n"
    "The text to the far right is the odds of hitting the target.\n"
    "Fighters show 'Ready' if fully charged and ready to launch.\n"
    "A lot of weapons are range dependant, moving closer to the\n"
    "target will increase the odds of hitting it.";

}  // namespace

int32_t WeaponDrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& c) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    if (!weapon) return 0;
    return DrawReach(canvas, x, y, mode, c, weapon->FireArc() == 360 ? Reach::Circle : Reach::Arc);
}

int32_t DrawWeaponRangeArc(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& c) {
    return DrawReach(canvas, x, y, mode, c, Reach::Arc);
}

int32_t LauncherDrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& c) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    if (!weapon) return 0;
    // A zero Mountable wins over the other tests: such a launcher gets a circle, and its minimum
    // range is not shown.
    const Reach shape = weapon->Mountable() == 0 ? Reach::Circle : weapon->MinRange() == 0 ? Reach::Arc : Reach::Ring;
    // A zero here also covers a missing set or unit, so c.set can be read below.
    if (!DrawReach(canvas, x, y, mode, c, shape)) return 0;
    SpaceObject* const unit = UnitOf(c);
    SpaceObject* const target = c.set->target;
    if (!c.inactive && weapon->BlastRadius() != 0 && target && UnitMayAttack(unit, target) && c.hitChance != 0 &&
        Prompting(unit)) {
        uint16_t colour = 0;
        // Asked again so that the blast circle blinks with the reach; the call inside DrawReach
        // already succeeded for this component, so the result needs no test.
        ReachColour(c, &colour);
        int32_t tx = 0, ty = 0;
        target->GetPosition(&tx, &ty);
        if (const StarSystem* const system = GetStarSystem(target->GetStarIndex())) StarSystemToScreen(system, &tx, &ty);
        DrawPolyCircleFine(canvas, tx, ty, weapon->BlastRadius(), colour, 1, KeepAspect);
    }
    return 1;
}

int32_t WeaponShotsSpent(const Component& c) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    // A weapon that needs no charge is never reported, however many shots it has fired. With three
    // shots per firing the answer is 0 after two shots and 1 after three; the next one makes
    // ConsumeShot start a new count.
    if (!weapon || weapon->ChargeNeeded() == 0) return 0;
    const int32_t s = GetShotsPerFiring(c);
    return s != 0 && c.weaponState[0] >= s ? 1 : 0;
}

void WeaponAddActionButton(const char* panel, PtrList* list, Component& c) {
    const WeaponType* const weapon = ComponentWeaponType(c);
    if (!panel || !list || !weapon || !c.set) return;
    ActionCallback callback = nullptr;
    if (std::strcmp(panel, "Weapons") == 0) callback = SelectWeaponHandler;
    else if (std::strcmp(panel, "Fire") == 0) callback = FireWeaponHandler;
    else return;
    ActionHandler* const row = TakeActionHandler(list, callback, &c, static_cast<uint16_t>(weapon->serial));
    SetText(row, 0, weapon->Name(c.mountSide));
    char text[ActionTextSize];
    if (std::strcmp(weapon->Name(-1), "Ram") == 0 || IsClass(weapon, "Assault")) {
        SetText(row, 1, weapon->StatusText(c));
    } else {
        const int32_t m = GetAmmoCapacity(c), q = c.charge, n = weapon->ChargeNeeded();
        // Rounds are shown only for a fixed-damage weapon with a magazine that is charged or
        // already mid-firing; otherwise the charge is a percentage. A charge of 30 out of 40 reads
        // 75%, and 8 rounds with 3 used read 5. The test on n avoids a division by zero.
        if (weapon->FixedDamage() == 0 || m == 0 || (q < n && c.shotsThisFiring == 0))
            std::snprintf(text, sizeof text, "%d%%", n != 0 ? q * 100 / n : q);
        else std::snprintf(text, sizeof text, "%d", m - c.roundsUsed);
        SetText(row, 1, text);
    }
    const int32_t odds = AdjustHitChance(c, c.set->target, c.hitChance);
    std::snprintf(text, sizeof text, "%d%%", odds);
    SetText(row, 2, text);
    row->colours[2] = PercentColour(odds);
    SpaceObject* const unit = c.set->unit;
    // One failed condition greys all the row's texts, the odds colour set just above included.
    // GetAttackCount has to be zero as well, so rows stay grey while attacks are counted.
    if (!c.inactive && c.hitChance != 0 && Prompting(unit) && GetAttackCount() == 0) {
        // Red marks a weapon whose next shot would exceed its normal firing, a case ConsumeShot
        // treats apart.
        if (WeaponShotsSpent(c)) row->colours[0] = row->colours[1] = UiColours[Red];
        const bool selected = GetComponent(c.set, c.set->selectedWeapon) == &c;
        // Comes after the red so that the selected weapon still blinks to grey when its shots are
        // spent.
        if (callback == SelectWeaponHandler && selected && Blink(0))
            row->colours[0] = row->colours[1] = UiColours[Grey];
    } else {
        for (uint16_t& colour : row->colours) colour = UiColours[DarkGrey];
    }
}

uint32_t SelectWeaponHandler(ActionHandler* handler, Button* button, uint32_t type) {
    if (type != EventLeftClick || !GetPlayer(HumanPlayerId) || !handler) return 0;
    if (IsShiftDown()) {
        ShowHelpText(SelectHelp);
        return 0;
    }
    auto* const c = static_cast<Component*>(handler->userData);
    SpaceObject* const unit = c ? UnitOf(*c) : nullptr;
    if (IsButtonUnavailable(button) || !unit || !UnitMayAttack(unit, HumanHook())) return 0;
    PlayGameSound(SoundClick);
    c->set->selectedWeapon = c->index;
    return 1;
}

uint32_t FireWeaponHandler(ActionHandler* handler, Button* button, uint32_t type) {
    if (!GetPlayer(1) || type != EventLeftClick || !handler) return 0;
    if (IsShiftDown()) {
        ShowHelpText("Left field: percent charged/shots left. Right field: hit odds (often range dependant).");
        return 0;
    }
    if (button && IsButtonUnavailable(button)) return 0;
    auto* const c = static_cast<Component*>(handler->userData);
    SpaceObject* const unit = c ? UnitOf(*c) : nullptr;
    const WeaponType* const weapon = c ? ComponentWeaponType(*c) : nullptr;
    if (!unit || !weapon) return 0;
    SpaceObject* const hook = HumanHook();
    // Assault weapons answer to CanAssault instead of the ordinary attack rule.
    const bool allowed = IsClass(weapon, "Assault") ? CanAssault(unit, hook) != 0 : UnitMayAttack(unit, hook) != 0;
    if (!allowed) return 0;
    PlayGameSound(SoundClick);
    ComponentCanFireAt(c->set, c->index, hook);
    if (button) SetAllColours(button, UiColours[DarkGrey]);
    for (uint16_t& colour : handler->colours) colour = UiColours[DarkGrey];
    return 1;
}

int32_t WeaponType::DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t mode, Component& component) const {
    return WeaponDrawStatus(canvas, x, y, mode, component);
}

void WeaponType::AddActionButton(const char* panel, PtrList* list, Component& component) const {
    WeaponAddActionButton(panel, list, component);
}
