/*
 * Lets a unit tow a stranded ship by writing into that ship's navigator. A tow is recorded twice,
 * as the beam's linkedObject and as the set's tractorEngaged flag; EngageTractor sets both and
 * DisengageTractor clears both, and the buttons, orders and checks go through these two. The
 * functions that take a set find its beam first, and most test the flag before that. While the tow
 * lasts, HoldTractoredObject places the held ship behind its holder and CheckTractorBeam decides
 * whether it may go on.
 */
#include "technology/components/tractor.h"

#include <cstring>

#include "command/destination.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "shell/game.h"
#include "technology/action_handlers.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/family_rules.h"
#include "technology/technology_item.h"
#include "ui/help_box.h"

namespace {

// Compared with a strict less-than, so a distance of 80 is in reach and 81 is not.
constexpr int32_t TractorReach = 81;
constexpr int32_t TowDistance = 60;

Component* FindTractorBeam(ComponentSet* set) {
    Component* beam = nullptr;
    if (!set) return nullptr;
    for (const auto& extra : set->extras) {
        const TechnologyItem* const type = extra ? ComponentType(*extra) : nullptr;
        // The loop does not stop at a match, so with several beams the last one in the extras is
        // used. All callers share this choice and so work on the same component.
        if (type && std::strcmp(type->CategoryName(), "Tractor") == 0) beam = extra.get();
    }
    return beam;
}

// Only the human player has a hook.
SpaceObject* HookedObject(int32_t owner) {
    // For any other owner the result is null, which CanTractor refuses and which makes
    // EngageTractor return without effect.
    const Destination* const hook = owner == HumanPlayerId ? GetHookedObject() : nullptr;
    return hook ? hook->object : nullptr;
}

uint32_t EngageClicked(ActionHandler* handler, Button*, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText("Manually activates tractor beam on starship target.");
        return 0;
    }
    // The row's colour doubles as its disabled state: AddActionButton greys it when CanTractor
    // fails, and a grey row ignores the click. EngageTractor does not repeat that test.
    if (handler->colours[0] == UiColours[DarkGrey]) return 0;
    // With a null target, EngageTractor looks up the hooked object at the time of the click.
    EngageTractor(static_cast<Component*>(handler->userData), nullptr);
    return 1;
}

uint32_t DisengageClicked(ActionHandler* handler, Button*, uint32_t type) {
    if (type != EventLeftClick || handler->colours[0] == UiColours[DarkGrey]) return 0;
    DisengageTractor(static_cast<Component*>(handler->userData));
    return 1;
}

void SetRowText(ActionHandler* handler, const char* text) {
    std::strncpy(handler->texts[0], text, ActionTextSize - 1);
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    handler->texts[0][ActionTextSize - 1] = 0;
}

}  // namespace

TractorBeamType::TractorBeamType(const char* code, const char* category, const char* name, uint32_t bit)
    : AbilityType(code, category, name, bit) {}

void TractorBeamType::OnInstall(Component& c) const {
    if (c.set) AbilityType::OnInstall(c);
}

void TractorBeamType::OnRemove(Component& c) const {
    if (!c.set) return;
    AbilityType::OnRemove(c);
    if (!GameResetting) DisengageTractor(&c);
}

void TractorBeamType::SetInactive(Component& c, int32_t flag) const {
    // Reduced to 0 or 1 so that the comparison with the stored flag works for any non-zero
    // argument. Only a change from on to off lets go; switching off again does nothing more.
    flag = flag ? 1 : 0;
    if (flag != c.inactive && c.set && flag) DisengageTractor(&c);
    c.inactive = static_cast<uint8_t>(flag);
}

void TractorBeamType::Update(Component& c, int32_t phase) const {
    if (phase != 0 || !c.set) return;
    SpaceObject* const unit = c.set->unit;
    // Stands before the early return below, because a unit that has left the normal state must
    // still release its ship.
    if (c.linkedObject && (!unit || !IsStateNormal(unit) || !IsLiveObject(c.linkedObject))) DisengageTractor(&c);
    if (!unit || !IsStateNormal(unit)) return;
    // Each phase 0 in normal state switches the beam on again, so a disruption lasts only until
    // then.
    SetInactive(c, 0);
    // Derives the set's flag from the link again, so that a beam with a ship also counts as
    // engaged for the functions that test only the flag.
    if (c.linkedObject) c.set->tractorEngaged = 1;
}

void TractorBeamType::AddActionButton(const char* panel, PtrList* list, Component& c) const {
    if (!panel || std::strcmp(panel, "Ops") != 0 || !list || !c.set) return;
    SpaceObject* const unit = c.set->unit;
    if (!unit || !GetPlayer(unit->owner)) return;
    const auto id = static_cast<uint16_t>(serial);
    if (!c.set->tractorEngaged) {
        ActionHandler* const row = TakeActionHandler(list, EngageClicked, &c, id);
        SetRowText(row, "Engage Tractor Beam");
        // The row is still listed when nothing can be towed, but grey, which EngageClicked takes
        // as disabled.
        if (!CanTractor(unit, HookedObject(unit->owner))) row->colours[0] = UiColours[DarkGrey];
    } else {
        SetRowText(TakeActionHandler(list, DisengageClicked, &c, id), "Disengage Tractor Beam");
    }
}

int32_t TractorBeamType::DrawStatus(uint16_t* canvas, int32_t x, int32_t y, int32_t pass, Component& c) const {
    SpaceObject* const held = c.linkedObject;
    if (pass != 1 || !held) return 0;
    static uint16_t colours[3];
    static bool made = false;
    // Only the third colour is converted once and kept; the other two are read from UiColours at
    // each draw.
    if (!made) {
        colours[2] = ToDisplayPixel(Rgb565(129, 192, 192));
        made = true;
    }
    colours[0] = UiColours[Aqua];
    colours[1] = UiColours[Teal];
    int32_t tx = 0, ty = 0;
    held->GetPosition(&tx, &ty);
    // The held ship's position is in map units and has to be converted, while x and y already are
    // screen coordinates.
    StarSystemToScreen(GetStarSystem(held->GetStarIndex()), &tx, &ty);
    ty -= held->MirroredHeading();
    for (int32_t line = 0; line < 3; ++line) {
        // Each end gets its own random shift, so the three lines differ from one another and from
        // one draw to the next.
        int32_t x0 = x + Random(15) - 7, y0 = y + Random(15) - 7;
        int32_t x1 = tx + Random(15) - 7, y1 = ty + Random(15) - 7;
        if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawBrokenLine(canvas, x0, y0, x1, y1, colours, 1);
    }
    return 1;
}

int32_t CanTractor(SpaceObject* unit, SpaceObject* target) {
    if (!unit || !target || unit == target || !IsLiveObject(target)) return 0;
    if (std::strcmp(target->GetKindName(), "Ship") != 0) return 0;
    // A unit without a navigator passes this test, as it has no cruise or jump that could forbid
    // the tow.
    if (const Navigator* const own = unit->navigator.get(); own && (own->cruiseStage >= 2 || own->jumpState)) return 0;
    const Navigator* const towed = target->navigator.get();
    // The tow is carried out through the target's navigator, so a ship without one cannot be
    // taken.
    if (!towed || towed->towWords[0] || towed->towWords[1]) return 0;
    // EngageTractor sets both kinds, and either one alone is enough to show that the ship is
    // already being towed.
    if (towed->orderKind == NavOrderTractored || towed->requestedKind == NavOrderTractored) return 0;
    if (!IsStranded(unit, target)) return 0;
    int32_t ux = 0, uy = 0, tx = 0, ty = 0, distance = 0;
    unit->GetPosition(&ux, &uy);
    target->GetPosition(&tx, &ty);
    GetDirectionDistance(ux, uy, tx, ty, &distance);
    return distance < TractorReach ? 1 : 0;
}

void EngageTractor(Component* c, SpaceObject* target) {
    if (!c || !c->set) return;
    SpaceObject* const unit = c->set->unit;
    if (!unit || !GetPlayer(unit->owner)) return;
    if (!target) target = HookedObject(unit->owner);
    if (!target || !target->navigator) return;
    Navigator* const towed = target->navigator.get();
    // Order kind 8: being towed.
    towed->requestedKind = NavOrderTractored;
    towed->orderKind = NavOrderTractored;
    // Ends the ship's own cruise stage; from here on HoldTractoredObject supplies its next point.
    towed->cruiseStage = 0;
    c->linkedObject = target;
    c->set->tractorEngaged = 1;
}

void DisengageTractor(Component* c) {
    if (!c || !c->set || !c->set->unit) return;
    SpaceObject* const former = c->linkedObject;
    // Link and flag are cleared before the former ship is examined, so the beam becomes free even
    // if that ship is dead or has no navigator.
    c->linkedObject = nullptr;
    c->set->tractorEngaged = 0;
    if (!former || !IsLiveObject(former) || !former->navigator) return;
    Navigator* const towed = former->navigator.get();
    NavigatorStop(towed, former);
    // CanTractor refuses a ship while either word is set, so without this it could not be taken in
    // tow again.
    towed->towWords[0] = towed->towWords[1] = 0;
    ++towed->orderCounter;
}

int32_t EngageTractorBeam(ComponentSet* set, SpaceObject* target) {
    Component* const beam = FindTractorBeam(set);
    if (!beam || !CanTractor(set->unit, target)) return 0;
    EngageTractor(beam, target);
    // EngageTractor reports nothing and gives up when the unit has no owning player, so success is
    // read from the link.
    return beam->linkedObject == target ? 1 : 0;
}

void DisengageTractorBeam(ComponentSet* set) {
    if (!set || !set->tractorEngaged) return;
    if (Component* const beam = FindTractorBeam(set)) DisengageTractor(beam);
}

void DrawTractorStatus(ComponentSet* set, uint16_t* canvas, int32_t x, int32_t y, int32_t pass) {
    if (!set || !set->tractorEngaged) return;
    Component* const beam = FindTractorBeam(set);
    const TechnologyItem* const type = beam ? ComponentType(*beam) : nullptr;
    if (type) type->DrawStatus(canvas, x, y, pass, *beam);
}

void CheckTractorBeam(ComponentSet* set) {
    if (!set || !set->tractorEngaged || !set->unit) return;
    Component* const beam = FindTractorBeam(set);
    if (!beam) return;
    SpaceObject* const unit = set->unit;
    const Navigator* const own = unit->navigator.get();
    // A holder without a navigator skips this rule and keeps its ship despite contacts; the test
    // below still applies to it.
    if (unit->HasContacts(0) && own && !own->jumpState) {
        DisengageTractor(beam);
        return;
    }
    if (!beam->linkedObject || !IsStranded(unit, beam->linkedObject)) DisengageTractor(beam);
}

SpaceObject* GetTractoredObject(ComponentSet* set) {
    if (!set || !set->tractorEngaged) return nullptr;
    const Component* const beam = FindTractorBeam(set);
    return beam ? beam->linkedObject : nullptr;
}

void HoldTractoredObject(ComponentSet* set) {
    SpaceObject* const held = GetTractoredObject(set);
    const Navigator* const holder = set && set->unit ? set->unit->navigator.get() : nullptr;
    if (!held || !holder || !held->navigator) return;
    Navigator* const towed = held->navigator.get();
    // The heading is turned into degrees and reversed: 0 gives 180, and 16380 gives 90 and then
    // 270.
    const int32_t behind = WrapDegrees(holder->desiredHeading / 182 + 180);
    // Works from the holder's next point, so that has to be set for this step first. The sine and
    // cosine are scaled by 128, and multiplying before dividing keeps the fraction: at 180 degrees
    // 60 * -128 / 128 = -60.
    towed->nextX = holder->nextX + TowDistance * CosDeg(behind) / 128;
    towed->nextY = holder->nextY + TowDistance * SinDeg(behind) / 128;
    towed->desiredHeading = holder->desiredHeading;
    ++towed->moveCount;
}
