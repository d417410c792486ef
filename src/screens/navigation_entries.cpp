/*
 * Builds the table of orders open to the focus unit and carries out the one the player clicks.
 * NavigationPopupOpen empties the table and refills it along one of two paths, fighter or other
 * unit, and which entries appear depends on mission, battle, drives and the hooked destination.
 * NavigationPopupFill then ties an entry to a button as its handler, so a click arrives at
 * NavEntry::OnEvent, which becomes a navigator order, a commander mission or a flipped toggle. The
 * table and the toggles are globals shared by these steps, so Open has to run before Fill. OnEvent
 * looks up the focus unit and the hook afresh, while the disabled mark dates from the last fill of
 * the table.
 */
#include "screens/navigation_entries.h"

#include <cstdio>
#include <cstring>

#include "combat/combat_maneuvers.h"
#include "command/commander.h"
#include "command/missions.h"
#include "command/navigation/nav_order_texts.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "engine/app.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "engine/trig.h"
#include "galaxy/fighter.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_experience.h"
#include "galaxy/cities.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "galaxy/wormholes.h"
#include "players/focus_unit.h"
#include "players/hostility.h"
#include "players/players.h"
#include "screens/event_line_query.h"
#include "screens/focus_buttons.h"
#include "screens/news.h"
#include "shell/attention_cycle.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

// Buttons hold pointers to these entries and to the texts inside them. A new fill rewrites the
// slots in place, so the pointers stay valid but may then show another order until the buttons are
// filled again. Slots from NavEntryCount on are left over from earlier fills.
NavEntry NavEntries[NavEntryCapacity];
int32_t NavEntryCount = 0;
// ChooseMission sets this back to 0 after each choice, a cancel included, so the toggle covers a
// single choice.
uint8_t FleetAction = 0;
int32_t HoveredManeuver = -1;

namespace {

// Compared for equality, not tested as a bit: a unit whose kind flags hold anything besides this
// value is handled as a non-fighter.
constexpr uint32_t KindFighterFlag = 2;
// A unit over a wormhole but without this flag still sees the portal order, greyed out.
constexpr uint32_t UnitFlagWormholeTap = 0x800;
// Out of battle this divides the short-range orders (thrust, go to) from the long-range ones
// (cruise, jump). In battle it greys cruise and jump below this distance.
constexpr int32_t CruiseDistance = 512;
// Both driveState and jumpLock are compared with this; with another value the cruise or jump entry
// is greyed.
constexpr uint8_t DrivesReady = 2;
// Used both as the category of the event line messages written here and as the AttentionKind that
// marks a prompt as one these orders can answer.
constexpr int32_t PromptCategory = 4;
constexpr int32_t FocusPopupLevel = 3;
// The maneuver aim choices of the navigator.
constexpr uint8_t AimAtTarget = 0;
// These numbers are not those of the facing kept in destination.param. Face Move pairs param 0
// with aim 1, Face Target pairs param 1 with aim 0, and only Face Input has 2 in both, so the two
// must not be swapped for each other.
constexpr uint8_t AimNone = 1;
constexpr uint8_t AimAtPoint = 2;

const char* const OrderHelp = "Orders ship navigation to do given command, may override Mission suggestion.";
const char* const FleetActionHelp =
    "Allows you the option of selecting the next mission on behalf of all starships\nin the fleet (same fleet "
    "number) or just for the current starship (default).\nSelecting 'fleet action' BEFORE selecting an attack or "
    "capture mission allows\nthe starships to be properly synchronized to arrive at their target at around\nthe "
    "same time. It is strongly suggested that you choose this option before\nattack and capture missions. Note "
    "that you may need to reassign some of your\nstarships a common fleet number beforehand.";
const char* const UpgradesHelp =
    "Allows you the option of ignoring a captain's request to upgrade his starship.\nUseful when you want to send "
    "a bunch of starships on a mission and don't want to\nwait around while one of the captains decides to "
    "upgrade his drives, for example.\nIf fleet action is chosen, then this applies to all the ships in the fleet.";
const char* const CancelMissionHelp = "Resets a ship mission allowing a new one to be selected.";
const char* const MissionHelp =
    "Picks a starship mission after selecting a target destination.\n\nYou pick a destination by selecting a star "
    "from the Star Map,\nclicking on something within the main view or by using the\n'Pick an Important Mission "
    "Destination' button which only appears\nif there are important destinations (unexplored wormholes, "
    "debris)\n.\nThe number to the right is the distance in Parsecs to the destination.";
const char* const StandByHelp = "Orders ship to remain where it is. Will end hold when combat status changes.";
const char* const ManeuverHelp =
    "Left-click to select and go. Right-click to preview.\nShows the combat maneuvers in a graphical form. Assuming "
    "your starship\nis the light blue arrow in the button, each white arrow that\nfollows represents where the "
    "starship will be in the future.\n\nTo aid you in choosing a combat maneuver, the current one is drawn on\nthe "
    "imaginary ground plane on the main view. It consists of alternating\npurple and light purple line segments "
    "radiating from the starship. Each line\nsegment represents the path the starship will take if you choose "
    "the\nmaneuver which is flashing on the popup.\n\nAt the end of each purple segment is a dotted yellow line. "
    "This line represents\nthe direction the starship will be facing when it reaches the end of the "
    "segment.\n\nIt's important to understand that starships have a very low turn rate due to their\nmassive size. "
    "Turning too fast could kill crew members by throwing them into walls.\nTherefore, the pre-programmed combat "
    "maneuvers are a way of improving the crew's\nreadiness, by gradually introducing more radical turns in combat. "
    "This is why\nstarships need combat experience to gain more combat maneuvers.";
const char* const ReturnHelp = "Returns fighter to mother ship/world.";
const char* const AttackHelp = "Orders fighter to attack given unit.";
const char* const TransferHelp = "Transfers fighter to given unit. Given Unit should have enough space for fighter.";
// A macro rather than a constant, because the help texts below are joined from adjacent string
// literals at compile time.
#define FACING_BUTTONS_HELP                                                                                          \
    "There are 3 buttons on this popup which allows you to 'Match facing to'\na given target, fixed position or to " \
    "just follow the pre-programmed maneuvers.\n\nTry selecting these 3 buttons, then select a maneuver to see how " \
    "the yellow\ndotted lines change around the starship. Try clicking around the starship to\nmove the Target "    \
    "position as well."
#define DEFAULT_FACING_HELP \
    "By default, a starship will try to turn towards a target while it's maneuvering.\n"
const char* const FaceMoveHelp =
    "Rotates the starship facing to match original combat maneuver, ignoring any targets.\n\n" DEFAULT_FACING_HELP
        FACING_BUTTONS_HELP;
const char* const FaceTargetHelp = "Tries to rotate the starship facing to match targeted unit.\n" FACING_BUTTONS_HELP;
const char* const FaceInputHelp =
    "Tries to rotate the starship facing to match a fixed target position.\n\n" DEFAULT_FACING_HELP
        FACING_BUTTONS_HELP;
#undef FACING_BUTTONS_HELP
#undef DEFAULT_FACING_HELP

void Play(int32_t sound) { PlaySample(SoundTable[sound], 0); }

// The entry's texts go through a bounded copy: names of any length are cut to fit.
NavEntry* AddEntry(uint8_t kind, uint8_t order, const char* text, bool disabled) {
    // A full table drops the entry and returns null, so a caller that writes more fields must
    // check the result. The maneuver list uses 26 + 3 = 29 of the 32 slots.
    if (NavEntryCount >= NavEntryCapacity) return nullptr;
    NavEntry* const e = &NavEntries[NavEntryCount++];
    e->kind = kind;
    e->order = order;
    // Slots are reused between fills, so the fields that only some kinds set are cleared here;
    // otherwise a distance or maneuver number from an earlier entry would show through.
    e->maneuver = 0;
    e->disabled = disabled ? 1 : 0;
    std::snprintf(e->text, sizeof e->text, "%s", text ? text : "");
    e->secondText[0] = 0;
    e->distanceText[0] = 0;
    return e;
}

void AddOrder(SpaceObject* unit, int32_t order, bool disabled) {
    char text[NavEntryTextSize];
    NavOrderMenuText(order, text, sizeof text, unit);
    AddEntry(NavEntryOrder, static_cast<uint8_t>(order), text, disabled);
}

void AddUpgradesToggle(const Commander* commander) {
    // The caption names the state now in force, not what a click will change it to.
    AddEntry(NavEntryUpgrades, 0,
             commander->ignoreRequests ? "Ignoring captain's upgrade requests" : "Honoring captain's upgrade requests",
             false);
}

bool HoldPositionDisabled(SpaceObject* unit, bool stranded) {
    // Holding is greyed when the unit already holds, or when IsTargetedByOthers reports the unit's
    // star. A stranded owner skips the second test, so its units can still hold there.
    return unit->navigator->orderKind == NavOrderHoldPosition ||
           (!stranded && IsTargetedByOthers(unit->owner, unit->GetStarIndex()));
}

// The list for a unit without a mission: the toggles, then the missions in id order, then standing
// by. The caller has already checked that the navigator and the commander exist.
void FillMissionChoices(SpaceObject* unit) {
    Commander* const commander = unit->commander.get();
    const Player* const player = GetPlayer(unit->owner);
    const Destination* const hook = GetPlayerHook();
    AddUpgradesToggle(commander);
    Starship* const ship = AsStarship(unit);
    if (ship && PlayerStarshipCount(player) > 1) {
        char text[NavEntryTextSize];
        if (FleetAction) std::snprintf(text, sizeof text, "%s fleet action", OrdinalText(ship));
        else std::snprintf(text, sizeof text, "Single starship action");
        AddEntry(NavEntryFleetAction, 0, text, false);
    }
    // Ids start at 1 because a mission entry with order 0 is the cancel entry. The limit itself is
    // included, and ids without a mission object are skipped.
    for (int32_t id = 1; id <= GetMissionIdLimit(); ++id) {
        Mission* const mission = GetMission(id);
        if (!mission || !mission->IsAvailable(unit)) continue;
        // Stays -1 unless Describe names a star; then, or when the index lies outside the star
        // table, the distance column is left blank.
        int32_t star = -1;
        const char* const text = mission->Describe(unit, hook, 1, &star);
        // A mission already pending is greyed only while the hook is on its own star. If mission 5
        // is pending for star 12, hooking star 12 greys it, while hooking star 30 leaves it open
        // provided the target is valid there.
        const bool pendingHere =
            commander->pendingMission == id && hook && commander->pendingTarget.star == hook->star;
        const bool disabled = commander->mission == id || !mission->IsTargetValid(unit, hook) || pendingHere;
        NavEntry* const e = AddEntry(NavEntryMission, static_cast<uint8_t>(id), text, disabled);
        if (e && star >= 0 && star < GetStarTableCount())
            std::snprintf(e->distanceText, sizeof e->distanceText, "%d", StarDistance(unit->GetStarIndex(), star));
    }
    char text[NavEntryTextSize];
    NavOrderMenuText(NavOrderHoldPosition, text, sizeof text, unit);
    // Has its own kind rather than NavEntryOrder because its click also clears the commander's
    // mission and can hand back to the focus unit popup.
    AddEntry(NavEntryStandBy, NavOrderHoldPosition, text, HoldPositionDisabled(unit, IsOwnerStranded(unit) != 0));
}

void FillManeuverList(SpaceObject* unit) {
    const Navigator* const n = unit->navigator.get();
    const bool inManeuver = n->orderKind == NavOrderCombatManeuver;
    // Once a maneuver is under way, all maneuvers and facings are greyed unless
    // GetPromptUnitState3 returns nonzero.
    const bool locked = inManeuver && !GetPromptUnitState3();
    const int32_t usable = GetManeuverButtonCount(unit);
    const int32_t loaded = CountCombatManeuvers();
    // An entry needs its index below both counts. With 8 usable and 20 loaded, 0 to 7 are open and
    // 8 to 25 greyed; with 20 usable and 8 loaded the result is the same.
    for (int32_t i = 0; i < ManeuverEntryCount; ++i) {
        NavEntry* const e =
            AddEntry(NavEntryManeuver, NavOrderCombatManeuver, "", locked || i >= usable || i >= loaded);
        if (e) e->maneuver = static_cast<uint8_t>(i);
    }
    // A facing changes the maneuver in progress, so without one there is nothing for it to act on;
    // OnEvent checks this again at the click.
    const bool facingDisabled = locked || !inManeuver;
    AddEntry(NavEntryFaceTarget, NavOrderCombatManeuver, "Face Target", facingDisabled);
    AddEntry(NavEntryFaceMove, NavOrderCombatManeuver, "Face Move", facingDisabled);
    AddEntry(NavEntryFaceInput, NavOrderCombatManeuver, "Face Input", facingDisabled);
}

// The list for a unit on a mission, or one whose owner is stranded. In battle the maneuver list
// replaces it entirely when ShowManeuverList is set.
void FillMissionOrders(SpaceObject* unit) {
    Navigator* const n = unit->navigator.get();
    Commander* const commander = unit->commander.get();
    const bool fighting = unit->HasContacts(1) && n->inBattle;
    if (fighting && ShowManeuverList) {
        FillManeuverList(unit);
        return;
    }
    const Destination* const hook = GetPlayerHook();
    if (commander->mission != MissionNone) {
        char text[NavEntryTextSize];
        Mission* const mission = GetMission(commander->mission);
        const char* const described = mission ? mission->Describe(unit, hook, 0, nullptr) : "";
        // Order 0 makes this the cancel entry: its click passes 0 to SetMission through
        // ChooseMission.
        std::snprintf(text, sizeof text, "Cancel %s", described);
        AddEntry(NavEntryMission, 0, text, false);
    } else {
        // Reached when there is no mission but the owner is stranded. The greyed entry keeps the
        // mission line in first place.
        AddEntry(NavEntryMission, 0, "Combat", true);
    }
    AddUpgradesToggle(commander);

    // Without a hook the distance stays 0, which reads as being there already: out of battle none
    // of thrust, go to, cruise or jump is offered, and in battle cruise and jump are greyed.
    int32_t ux = 0, uy = 0, d = 0;
    unit->GetPosition(&ux, &uy);
    if (hook) GetDirectionDistance(ux, uy, hook->x, hook->y, &d);
    SpaceObject* const beneath = unit->objectBeneath;
    const bool overWormhole = beneath && IsLiveObject(beneath) && IsKind(beneath, "Worm");
    const bool overGate = beneath && IsLiveObject(beneath) && IsKind(beneath, "Gate");
    const bool tap = HasUnitFlags(unit, UnitFlagWormholeTap) != 0;
    const ComponentSet* const set = unit->componentSet.get();
    const bool cruiseNow = set && set->driveState == DrivesReady;
    const bool jumpNow = set && set->jumpLock == DrivesReady;
    const bool stranded = IsOwnerStranded(unit) != 0;
    if (!fighting) {
        // Out of battle a unit under some other order is offered the full stop and nothing after
        // it; the travel orders appear once it is stopped.
        if (n->orderKind != NavOrderFullStop) {
            AddOrder(unit, NavOrderFullStop, false);
            return;
        }
        if (overWormhole) AddOrder(unit, NavOrderPortalTo, !tap);
        // With manoeuvreSpeed 20 the thrust limit is 4 * 20 = 80: at distance 60 both thrust and
        // go to appear, at 300 only go to, and at 600 the cruise and jump orders take their place.
        if (d < CruiseDistance) {
            if (d != 0) {
                if (d < 4 * n->manoeuvreSpeed) AddOrder(unit, NavOrderThrustTo, false);
                AddOrder(unit, NavOrderGoTo, false);
            }
        } else {
            // A drive the unit lacks leaves its order out of the list, while one that is not ready
            // leaves it in but greyed.
            if (n->cruiseDriveCount != 0) AddOrder(unit, NavOrderCruiseTo, !cruiseNow || stranded);
            // A gate beneath the unit brings up the jump order even without jump drives, but
            // jumpLock must still be ready for it to be open.
            if (n->jumpDriveCount != 0 || overGate) AddOrder(unit, NavOrderJumpTo, !jumpNow);
        }
    } else {
        // In battle a running combat maneuver does not call for a full stop first, but a requested
        // hold does, even when the current order is already a full stop.
        if ((n->orderKind != NavOrderFullStop && n->orderKind != NavOrderCombatManeuver) ||
            n->requestedKind == NavOrderHoldPosition || n->requestedKind == NavOrderHoldPositionTimed) {
            AddOrder(unit, NavOrderFullStop, false);
            return;
        }
        if (n->cruiseDriveCount != 0) AddOrder(unit, NavOrderCruiseTo, d < CruiseDistance || !cruiseNow);
        if (overWormhole) AddOrder(unit, NavOrderPortalTo, !tap);
        if (n->jumpDriveCount != 0 || overGate) AddOrder(unit, NavOrderJumpTo, d < CruiseDistance || !jumpNow);
    }
    // Reached only when no full stop was offered above, since both of those branches return early.
    AddOrder(unit, NavOrderHoldPosition, HoldPositionDisabled(unit, stranded));
}

void FillUnitNavEntries(SpaceObject* unit) {
    const Navigator* const n = unit->navigator.get();
    if (!n) return;
    // A unit with no speed still gets orders if it can manoeuvre and has contacts. Otherwise the
    // table stays empty, as it does without a navigator or commander, which the fill functions
    // below this point rely on.
    if (n->speed == 0 && (n->manoeuvreSpeed == 0 || !unit->HasContacts(1))) return;
    if (!unit->commander) return;
    if (unit->commander->mission == MissionNone && !IsOwnerStranded(unit)) FillMissionChoices(unit);
    else FillMissionOrders(unit);
}

void FillFighterOrders(SpaceObject* unit) {
    Fighter* const fighter = AsFighter(unit);
    const Navigator* const n = unit->navigator.get();
    // A fighter in any combat mode other than 0 gets no entries at all.
    if (!fighter || !n || n->speed == 0 || !unit->commander || GetCombatMode(unit) != 0) return;
    const Destination* const hook = GetPlayerHook();
    SpaceObject* const hooked = hook ? hook->object : nullptr;
    SpaceObject* target = hooked;
    // A city has its host world stand in for it when checking room and home for a transfer. The
    // caption, the owner check and the attack check keep using the city itself.
    if (target && IsKind(target, "City")) target = GetHostWorld(static_cast<City*>(target));
    char name[NavEntryTextSize];
    // With no object hooked the entries name the current star's position and are greyed, because
    // there is no target.
    if (hooked) std::snprintf(name, sizeof name, "%s", hooked->GetName());
    else std::snprintf(name, sizeof name, "%s Position", GetStarName(unit->GetStarIndex()));
    const SpaceObject* const current = unit->commander->destination.object;
    // Rules out a target the fighter's commander is already bound for, whether that is the city or
    // its host world.
    const bool targetable = target && current != hooked && current != target;
    char text[NavEntryTextSize];

    SpaceObject* const home = fighter->home;
    if (home && !IsPendingDelete(home) && IsStateNormal(home)) {
        std::snprintf(text, sizeof text, "Return to %s", home->GetName());
        AddEntry(NavEntryReturn, NavOrderReturnTo, text, n->requestedKind == NavOrderReturnTo);
    }
    const ComponentSet* const set = target ? target->componentSet.get() : nullptr;
    // One unit of free space is not enough; at least two are needed.
    const bool roomy = set && GetFreeSpace(set) > 1;
    std::snprintf(text, sizeof text, "Transfer to %s", name);
    // targetable has to be tested first: it is true only when an object is hooked, which makes the
    // later read of hooked->owner valid.
    AddEntry(NavEntryTransfer, NavOrderTransferTo, text,
             !(targetable && roomy && target != home && hooked->owner == unit->owner));
    std::snprintf(text, sizeof text, "Attack %s", name);
    AddEntry(NavEntryAttack, NavOrderAttack, text, !(targetable && UnitMayAttack(unit, hooked)));
}

// The form is used as a printf format and must contain exactly one %s, which takes the date: "%s:
// Will do" becomes the date followed by ": Will do".
void OrderAcceptedMessage(const char* form) {
    char text[EventLineTextSize];
    std::snprintf(text, sizeof text, form, CurrentDateText());
    UpdateEventMessageText(PromptCategory, text);
}

// The order answers this unit's prompt.
bool AnswersPrompt(SpaceObject* unit) {
    return IsHumanFlagged() && AttentionKind == PromptCategory && EventLineHasMessage() && GetPromptObject() == unit;
}

// The popup goes and the focus unit popup is the page to come back to; the prompt cycle moves on.
void HandBack(bool alwaysAdvance) {
    CloseModalPopup(0);
    SetPopupLevel(FocusPopupLevel);
    SetPageReturn(FocusUnitPageId, FocusPopupLevel, 0);
    // Standing by passes alwaysAdvance, so it moves to the next prompt even if AttentionKind no
    // longer matches after the popup closes.
    if (alwaysAdvance || AttentionKind == PromptCategory) AdvanceToNextPrompt(1);
}

// After a hand-back the popup and its buttons are gone: nothing is refilled or drawn again.
uint32_t FinishOrder(NavEntry* entry, Button* button, bool handBack, bool alwaysAdvance) {
    if (handBack) {
        HandBack(alwaysAdvance);
        return 0;
    }
    NavigationPopupFill(entry, button);
    return 1;
}

const char* HelpOf(const NavEntry& e, const SpaceObject* unit) {
    switch (e.kind) {
        case NavEntryOrder: return OrderHelp;
        case NavEntryFleetAction: return FleetActionHelp;
        case NavEntryUpgrades: return UpgradesHelp;
        case NavEntryMission:
            // A mission entry serves for both picking and cancelling, so its help follows the
            // unit's current mission rather than the entry.
            return unit->commander && unit->commander->mission != MissionNone ? CancelMissionHelp : MissionHelp;
        case NavEntryStandBy: return StandByHelp;
        case NavEntryManeuver: return ManeuverHelp;
        case NavEntryReturn: return ReturnHelp;
        case NavEntryAttack: return AttackHelp;
        case NavEntryTransfer: return TransferHelp;
        case NavEntryFaceMove: return FaceMoveHelp;
        case NavEntryFaceTarget: return FaceTargetHelp;
        case NavEntryFaceInput: return FaceInputHelp;
        default: return nullptr;
    }
}

// The mission goes to the unit and, with fleet action, to every fleet-mate in its normal state.
void ChooseMission(SpaceObject* unit, int32_t mission) {
    // Read without a check here: the caller must have made sure that the unit has a commander.
    Commander* const commander = unit->commander.get();
    if (IsHumanFlagged() && GetCombatMode(unit) == 2) SetCombatMode(unit, 1);
    commander->SetMission(unit, mission, 0);
    Starship* const ship = AsStarship(unit);
    if (IsHumanFlagged() && FleetAction && ship) {
        const Player* const player = GetPlayer(unit->owner);
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
            Starship* const mate = AsStarship(PlayerStarshipAt(player, i));
            // Mates are matched by fleet number among the same player's starships. The chosen ship
            // is skipped because it already received the mission above.
            if (!mate || mate == ship || !IsStateNormal(mate) || mate->fleetNumber != ship->fleetNumber) continue;
            Commander* const mateCommander = mate->commander.get();
            if (!mateCommander) continue;
            // Each mate takes over the chosen ship's upgrade setting before its mission is set, so
            // the whole fleet treats upgrade requests alike.
            mateCommander->ignoreRequests = commander->ignoreRequests;
            mateCommander->SetMission(mate, mission, 0);
        }
    }
    // Cleared even when the unit is no starship or the mission was cancelled, so that a later
    // choice does not spread to the fleet unasked.
    FleetAction = 0;
}

}  // namespace

int32_t NavigationPopupOpen() {
    // Emptied before the unit is looked up, so that losing the focus unit gives an empty table and
    // not the previous unit's orders.
    NavEntryCount = 0;
    SpaceObject* const unit = GetFocusUnit();
    if (!unit) return 0;
    if (GetKindFlags(unit) == KindFighterFlag) FillFighterOrders(unit);
    else FillUnitNavEntries(unit);
    return NavEntryCount;
}

void NavigationPopupFill(NavEntry* entry, Button* button) {
    // The button keeps pointers to the entry and its texts, not copies, so a refill of the table
    // changes what the button refers to.
    button->handler = entry;
    button->userValue = entry->order;
    button->flags = entry->disabled;
    // A button may have shown another kind of entry before, and only missions use the second and
    // third labels, so the old texts are cleared first.
    for (ButtonLabel& label : button->labels) label.text = nullptr;
    if (entry->kind == NavEntryManeuver) {
        button->labels[0].maneuver = GetCombatManeuver(entry->maneuver);
    } else {
        button->labels[0].text = entry->text;
        if (entry->kind == NavEntryMission) {
            button->labels[1].text = entry->secondText;
            button->labels[2].text = entry->distanceText;
        }
    }
    uint16_t colour = 0;
    const SpaceObject* const unit = GetFocusUnit();
    const Commander* const commander = unit ? unit->commander.get() : nullptr;
    const Navigator* const n = unit ? unit->navigator.get() : nullptr;
    if (entry->kind == NavEntryMission && entry->order == 0) colour = UiColours[Aqua];
    else if (entry->kind == NavEntryFleetAction) colour = UiColours[FleetAction ? Yellow : Aqua];
    else if (entry->kind == NavEntryUpgrades)
        colour = UiColours[commander && commander->ignoreRequests ? Yellow : Aqua];
    // The flashing comes from Blink at the moment of this call, so the button has to be filled
    // repeatedly for it to show.
    if (n && n->orderKind == NavOrderCombatManeuver && Blink(0)) {
        // In a combat maneuver order destination.x holds the maneuver index and param the facing:
        // with x 3 and param 1, maneuver 3 and Face Target both flash.
        const int32_t facing = n->destination.param;
        const bool current = (entry->kind == NavEntryManeuver && entry->maneuver == n->destination.x) ||
                             (entry->kind == NavEntryFaceMove && facing == 0) ||
                             (entry->kind == NavEntryFaceTarget && facing == 1) ||
                             (entry->kind == NavEntryFaceInput && facing == 2);
        if (current) colour = UiColours[Grey];
    }
    button->colours[0] = colour;
}

uint32_t NavEntry::OnEvent(Button* button, uint32_t type) {
    SpaceObject* const unit = GetFocusUnit();
    Navigator* const n = unit ? unit->navigator.get() : nullptr;
    if (!n) return 0;
    if (type == EventMove) {
        // The path is planned again only when the pointer reaches a different maneuver, not on
        // every move event. Greyed maneuvers are previewed too.
        if (kind == NavEntryManeuver && HoveredManeuver != maneuver) {
            HoveredManeuver = maneuver;
            ManeuverPreviewStore.maneuver = maneuver;
            PlanCombatManeuver(n, 1);
        }
        return 0;
    }
    // Entries past the loaded maneuvers are never ordered, whatever the button says.
    const bool maneuverUsable = maneuver < CountCombatManeuvers();
    // Gives the maneuver as a real order, as a left click does, but without the hand-back, so the
    // popup stays open for another try.
    if (type == EventRightClick) {
        if (kind != NavEntryManeuver || disabled || !maneuverUsable) return 0;
        SetNavOrder(n, NavOrderCombatManeuver, ManeuverOrder(n, maneuver));
        OrderAcceptedMessage("%s: Order accepted, select to continue");
        NavigationPopupFill(this, button);
        return 0;
    }
    if (type != EventLeftClick) return 0;
    // Comes before the disabled check so that greyed entries can still explain themselves.
    if (IsShiftDown()) {
        if (const char* const help = HelpOf(*this, unit)) ShowHelpText(help);
        return 0;
    }
    if (disabled) return 0;
    Play(SoundClick);
    Commander* const commander = unit->commander.get();
    Destination* const hook = GetPlayerHook();
    switch (kind) {
        case NavEntryFleetAction: FleetAction = FleetAction ? 0 : 1; return 1;
        case NavEntryUpgrades:
            if (commander) commander->ignoreRequests = commander->ignoreRequests ? 0 : 1;
            return 1;
        case NavEntryOrder: {
            if (!hook) return 0;
            // The hook is the player's shared destination: it carries the order tag while the
            // order is given and is set back to 0 below, so later uses do not inherit it.
            hook->param = PlayerOrderTag;
            SpaceObject* const beneath = unit->objectBeneath;
            if (order == NavOrderPortalTo && beneath && IsLiveObject(beneath) && IsKind(beneath, "Worm")) {
                // A wormhole without a live far end leads nowhere.
                Wormhole* const partner = WormholePartner(static_cast<Wormhole*>(beneath));
                if (partner && IsLiveObject(partner)) {
                    // The portal order is aimed at the partner wormhole, not at the hook, so a
                    // destination is built from that object and refreshed before it is tagged.
                    Destination far = InitDestination();
                    far.object = partner;
                    RefreshDestination(&far);
                    far.param = PlayerOrderTag;
                    SetNavOrder(n, NavOrderPortalTo, far);
                }
            } else {
                SetNavOrder(n, order, *hook);
                OrderAcceptedMessage("%s: Order accepted, select to continue");
            }
            hook->param = 0;
            NavigationPopupFill(this, button);
            return 1;
        }
        case NavEntryMission: {
            if (!commander) return 0;
            // Asked before the mission is set, so that whatever the order changes about the prompt
            // cannot affect the answer.
            const bool handBack = AnswersPrompt(unit);
            ChooseMission(unit, order);
            return FinishOrder(this, button, handBack, false);
        }
        case NavEntryStandBy: {
            // Read before SetMission clears it. A unit taken off a mission keeps the popup open,
            // while one that had none can hand back if it was being prompted for.
            const bool hadMission = commander && commander->mission != MissionNone;
            const bool handBack = AnswersPrompt(unit) && !hadMission;
            if (commander) commander->SetMission(unit, MissionNone, 0);
            if (hook) SetNavOrder(n, NavOrderHoldPosition, *hook);
            if (!handBack) OrderAcceptedMessage("%s: Standing by, select to continue");
            return FinishOrder(this, button, handBack, true);
        }
        case NavEntryManeuver: {
            if (!maneuverUsable) return 0;
            const bool handBack = AnswersPrompt(unit);
            SetNavOrder(n, NavOrderCombatManeuver, ManeuverOrder(n, maneuver));
            return FinishOrder(this, button, handBack, false);
        }
        case NavEntryReturn: {
            Fighter* const fighter = AsFighter(unit);
            if (!fighter || !fighter->home) return 1;
            Destination d = InitDestination();
            d.object = fighter->home;
            RefreshDestination(&d);
            SetNavOrder(n, NavOrderReturnTo, d);
            OrderAcceptedMessage("%s: Will do, select to continue");
            return 1;
        }
        case NavEntryTransfer:
        case NavEntryAttack:
            if (hook) SetNavOrder(n, order, *hook);
            OrderAcceptedMessage("%s: Order accepted, select to continue");
            return 1;
        case NavEntryFaceMove:
        case NavEntryFaceTarget:
        case NavEntryFaceInput: {
            // The maneuver may have ended since the table was filled.
            if (n->orderKind != NavOrderCombatManeuver) return 1;
            // Working on a copy of the running order keeps the maneuver index in x, so the same
            // maneuver is ordered again with just its facing changed.
            Destination d = n->destination;
            d.serial = 0;
            if (kind == NavEntryFaceMove) {
                // Face Move is already in force, so the order is not given again.
                if (d.param == 0) return 1;
                d.param = 0;
                n->maneuverAim = AimNone;
            } else if (kind == NavEntryFaceTarget) {
                d.param = 1;
                n->maneuverAim = AimAtTarget;
            } else {
                d.param = 2;
                n->maneuverAim = AimAtPoint;
            }
            SetNavOrder(n, NavOrderCombatManeuver, d);
            return 1;
        }
        default: return 0;
    }
}
