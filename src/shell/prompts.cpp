/*
 * Runs the prompt cycle as a small state machine over PromptState. PickResearchPrompt leaves
 * PromptDateUnit for battles once the event line stays empty, PromptReadyToAttack goes on to
 * hails, PromptHails to orders, and PromptWaitingUnits back to idle. The three queue stages walk
 * the prompt queue from PromptState.index and return when they have to stop, so the next call
 * resumes from that index. The waiting flags are raised while a unit is being handled, and
 * AdvancePrompt clears the current stage's flag and steps past the unit. While a message is on the
 * event line the queue stages do nothing.
 */
#include "shell/prompts.h"

#include <cstdio>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_overlay.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "players/focus_unit.h"
#include "players/conversations.h"
#include "players/hail_state.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/event_line_query.h"
#include "screens/news.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

PromptStateRecord PromptState;
uint8_t PromptWaiting = 0;
uint8_t PromptSoundPending = 0;
uint8_t ConfigurationPrompted = 0;
uint8_t ResearchPromptPending = 0;
uint8_t ResearchSuspended = 0;
SpaceObject* FocusReturnUnit = nullptr;

namespace {

// Units take part in a stage only through the combat, hail and navigation code that asks the
// human about them; a unit none of them has asked about is passed with the prompt object cleared.
void PassRemainingEntries() {
    PromptState.index = PromptQueueLength();
    PromptState.object = nullptr;
}

// Either of these installed items is enough for a ship to count as carrying assault pods.
const char* const PodCodes[] = {"AsPo", "TAPo"};

// A prompt line about a unit: date, the unit's name, the text; the sound once per unit.
void PostUnitPrompt(SpaceObject* unit, const char* text, int32_t kind, int32_t tip, int32_t category) {
    // A long unit name costs the end of the text: snprintf cuts the line at the buffer size.
    char line[EventLineTextSize];
    std::snprintf(line, sizeof line, "%s: %s %s", CurrentDateText(), unit->GetName(), text);
    // The stage loops set this flag before they handle a unit, so a second line about the same
    // unit stays silent. PromptReadyToAttack clears it after the attack sound, which keeps the
    // message sound from playing on top.
    if (PromptSoundPending) {
        PlayGameSound(SoundMessage);
        PromptSoundPending = 0;
    }
    PostEventMessage(line, PlayerColour(unit->owner, 0), UiColours[Grey], kind, tip, category, unit);
}

// Drops the unit's service plan when the first target list is not empty; a unit without a
// commander is left alone.
void ClearFirstTargets(Commander* commander, SpaceObject* unit) {
    if (commander && PtrListCount(&commander->targets[0]) > 0) commander->ClearServicePlan(unit);
}

bool CarriesAssaultPods(Starship* ship) {
    for (const char* code : PodCodes)
        if (HasInstalledItem(ship->componentSet.get(), code)) return true;
    return false;
}

// The human's starship waiting for its configuration or crew advice: true when it posted and stops.
bool PromptStarshipSetup(Starship* ship) {
    Commander* const commander = ship->commander.get();
    bool podsMissing = false;
    // A ship on a capture mission, or about to start one, is sent back to configuration if it has
    // neither pods nor a capture-ready component set. The flag stays set after this visit, so a
    // later visit skips the test, podsMissing stays false and the plain text is posted instead.
    if (!ship->awaitsConfiguration && commander &&
        (commander->mission == MissionCapture || commander->pendingMission == MissionCapture) &&
        !commander->missionMarks[2] && !(ship->componentSet && ship->componentSet->captureReady) &&
        !CarriesAssaultPods(ship)) {
        ship->awaitsConfiguration = 1;
        podsMissing = true;
    }
    // Nothing here clears awaitsConfiguration, so the ship stops the cycle again on the next visit
    // until it has been cleared elsewhere. Crew advice waits behind it.
    if (ship->awaitsConfiguration) {
        ConfigurationPrompted = 1;
        PostUnitPrompt(ship,
                       podsMissing ? "awaits Configuration Setup (Capture Mission needs Assault Pods)"
                                   : "awaits Configuration Setup",
                       MessageStatus, 1, 3);
        ClearFirstTargets(commander, ship);
        return true;
    }
    // The whole crew (kind 5) still all Unskilled (kind 4).
    int32_t crewTotal = 0;
    // The last crew kind equals the total when nobody else is aboard: 12 unskilled give 12 against
    // 12, while one trained member more gives 13 against 12 and no advice.
    for (const int32_t count : ship->crew) crewTotal += count;
    // The pending flag is cleared before returning true because the caller leaves its index on
    // this ship; the next call then gets past this point and runs the mission. That holds also
    // when crewAdvised suppresses the message.
    if (ship->crewAdvicePending && crewTotal == ship->crew[CrewKinds - 1]) {
        ship->crewAdvicePending = 0;
        if (!ship->crewAdvised)
            PostUnitPrompt(ship, "will benefit from having some trained crew members.", MessageNews, 38, 1);
        ClearFirstTargets(commander, ship);
        return true;
    }
    return false;
}

// A ship short of missions while stars wait to be found and every known one is explored: more
// computers would reveal more (tip 26).
bool AdviseMoreComputers(int32_t owner) {
    // The last star record is left out of the count and of the loop. If the explored count equals
    // the rest, nothing is left to reveal and the advice would be pointless.
    const int32_t stars = GetStarCount() - 1;
    if (stars <= 0 || GetExploredSystemCount() == stars) return false;
    for (int32_t i = 0; i < stars; ++i) {
        StarSystem* const system = GetStarSystem(i);
        // One revealed system that the owner does not know or has not explored is enough to
        // withhold the advice, since the ship still has somewhere to go.
        if (system && system->revealed &&
            (!StarSystemKnownTo(system, owner) || !StarSystemExploredBy(system, owner, -99)))
            return false;
    }
    return true;
}

// Leaves state, index and object alone, so the caller sets those itself when it changes stage.
void ClearStageFlags() {
    PromptState.battleWaiting = 0;
    PromptState.conversationWaiting = 0;
    PromptState.ordersWaiting = 0;
    PromptState.manualFire = 0;
    PromptState.hold = 0;
}

}  // namespace

// Resetting the whole record also puts the state back to PromptIdle. The sound, configuration and
// research flags live outside the record and keep their values.
void ClearPromptState() {
    PromptState = PromptStateRecord{};
    PromptWaiting = 0;
}

// Nonzero marks the current entry as waiting for the player, which AdvancePrompt requires before
// it steps on. The numbers in the setter names follow the stage values.
void SetPromptDoneState1(uint8_t value) { PromptState.battleWaiting = value; }
void SetPromptDoneState2(uint8_t value) { PromptState.conversationWaiting = value; }

void SetPromptDoneState3(uint8_t value) {
    // Depends on PromptState.index already pointing at the unit being handled, which is why
    // PromptWaitingUnits stores the index before it updates the navigator.
    if (GetPromptEntry(-1)) PromptState.ordersWaiting = value;
}

void SetPromptHold(uint8_t value) { PromptState.hold = value; }
// PromptReadyToAttack clears this byte before it resolves a unit's attacks and reads it right
// afterwards, so it has to be set during that call to stop the cycle at the unit.
void SetCombatPromptFlag(uint8_t value) { PromptState.manualFire = value; }
uint8_t GetPromptHold() { return PromptState.hold; }
uint8_t IsPromptStage1Done() { return PromptState.battleWaiting; }

SpaceObject* GetPromptEntry(int32_t which) {
    // The length is read on each call, so an index left at or past the end of the queue gives
    // null.
    if (which != -1 || PromptState.index < 0 || PromptState.index >= PromptQueueLength()) return nullptr;
    return PromptQueueAt(PromptState.index);
}

// The state test matters at the end of the cycle: PromptWaitingUnits goes idle without clearing
// the object, and the last unit handled must not pass for a prompted one.
SpaceObject* GetPromptObject() { return PromptState.state != PromptIdle ? PromptState.object : nullptr; }

SpaceObject* GetPromptUnitState1() {
    return PromptState.state == PromptBattles && PromptState.manualFire ? GetPromptEntry(-1) : nullptr;
}

SpaceObject* GetPromptUnitState3() {
    return PromptState.state == PromptOrders && PromptState.ordersWaiting ? GetPromptEntry(-1) : nullptr;
}

SpaceObject* GetPromptUnitAnyState() {
    // Relies on the three stage values being consecutive; PromptDateUnit lies above them and is
    // excluded.
    const bool stopped = PromptState.state >= PromptBattles && PromptState.state <= PromptOrders;
    return stopped ? GetPromptEntry(-1) : nullptr;
}

int32_t PromptTargetAt(int32_t x, int32_t y) {
    SpaceObject* const unit = PromptState.state == PromptOrders && PromptState.ordersWaiting ? GetPromptEntry(-1) : nullptr;
    if (!unit || !unit->navigator || !unit->IsVessel()) return 0;
    return IsRotateHandleHit(unit->navigator.get(), x, y);
}

int32_t CombatInProgress() {
    const bool attacking = GetAttackCount() > 0;
    // The hold counts just while attacks exist. With no attack left, queued damage alone still
    // reports combat, whatever the hold says.
    if (attacking && PromptState.hold && !PromptState.manualFire) return 0;
    return attacking || CountQueuedDamage() > 0 ? 1 : 0;
}

// Messages already queued come first: the research question is considered when NextEventMessage
// leaves the line empty. The stage changes only if the line is still empty at the end, so a posted
// question keeps the cycle in PromptDateUnit.
void PickResearchPrompt() {
    if (EventLineHasMessage() && EventLineMessageKind() != 0) return;
    if (PromptState.state != PromptDateUnit) return;
    NextEventMessage(0);
    if (!EventLineHasMessage()) {
        ResearchPromptPending = 0;
        const Player* const human = GetPlayer(HumanPlayerId);
        // Under AutoPlay the computer picks the human's research: nothing to ask.
        if (human && !IsComputerRun(human) && !ResearchSuspended && NeedsResearchProject(human->research.get())) {
            char text[EventLineTextSize];
            std::snprintf(text, sizeof text, "%s: Pick a Research Project", CurrentDateText());
            QueueEventMessage(text, PlayerColour(HumanPlayerId, 0), UiColours[Grey], 0, 2,
                              PtrListGetPtr<SpaceObject>(&human->worlds, 0));
            // Brings the question onto the line at once; otherwise the test below could find the
            // line empty and start the battles before the player has seen it.
            NextEventMessage(0);
            // A popup the player opened at level 2 stays where it is.
            if (!(GetModalPopupId() != 0 && GetPopupStackDepth() == 2)) SetPageReturn(ResearchProjectsPageId, 2, 0);
            if (!IsPageShown(ResearchProjectsPageId)) MenuHighlight = ResearchMenuEntry;
        }
    }
    if (!EventLineHasMessage()) {
        PromptState.state = PromptBattles;
        PromptState.index = 0;
        ClearStageFlags();
        PromptWaiting = 1;
    }
}

void PromptReadyToAttack() {
    if (EventLineHasMessage()) return;
    // The shared index is the loop counter itself, so a return leaves the resume point in place.
    for (; PromptState.index < PromptQueueLength(); ++PromptState.index) {
        SpaceObject* const unit = PromptQueueAt(PromptState.index);
        // Cleared for each entry so that a flag left by the previous unit cannot stop the walk at
        // this one.
        PromptState.battleWaiting = 0;
        PromptState.hold = 0;
        PromptState.manualFire = 0;
        BattleFlag = 0;
        if (!unit || unit->lifeState != LifeNormal || !unit->IsCombatReady() || !unit->GetComponentSetState()) {
            PromptState.object = nullptr;
            continue;
        }
        PromptSoundPending = 1;
        MarkInBattle(unit);
        PromptState.object = unit;
        // The unit's attacks start here: its combat turn, a monster's own blows.
        ResolveQueuedDamage(unit);
        // The stop applies to a unit of any owner, but the attack sound and the line are for a
        // human owner.
        if (PromptState.manualFire) {
            PromptState.battleWaiting = 1;
            const Player* const owner = GetPlayer(unit->owner);
            if (owner && owner->human) {
                PlayGameSound(SoundAttack);
                PromptSoundPending = 0;
                PostUnitPrompt(unit, "ready to attack", MessageAttackReady, 99, 5);
            }
        }
        // The index stays on this unit, so that AdvancePrompt can step past it once the choice is
        // made.
        if (PromptState.battleWaiting) return;
        if (EventLineHasMessage() && EventLineMessageKind() != 0) {
            // Steps past the unit before returning, because its attacks have been resolved and the
            // next call must not start them again.
            ++PromptState.index;
            return;
        }
    }
    // Attacks still running past the last unit play out, and the queued damage is dealt, before
    // the hails begin.
    if (GetAttackCount() > 0) {
        // One step per call. The index stays at the queue length, so the next call skips the loop
        // and comes straight back here until the attacks are over; only then is the remaining
        // damage dealt.
        StepBattle(nullptr);
        return;
    }
    if (CountQueuedDamage() > 0) {
        ResolveQueuedDamage(nullptr);
        return;
    }
    PromptState.object = nullptr;
    PromptState.index = 0;
    PromptState.state = PromptHailsStage;
    PromptState.conversationWaiting = 0;
    PromptWaiting = 1;
}

void PromptHails() {
    if (EventLineHasMessage()) return;
    for (int32_t i = PromptState.index; i < PromptQueueLength(); ++i) {
        SpaceObject* const unit = PromptQueueAt(i);
        // Skipped entries do not move PromptState.index, so a resumed walk may pass over them
        // again without effect.
        if (!unit || !IsStateNormal(unit) || !unit->hailState) {
            PromptState.object = nullptr;
            continue;
        }
        PromptSoundPending = 1;
        HailSoundPending = 1;
        PromptState.object = unit;
        // Stored before ProcessHails so that GetPromptEntry and AdvancePrompt refer to the unit
        // now being handled.
        PromptState.index = i;
        ProcessHails(unit->hailState.get(), unit);
        if (PromptState.conversationWaiting) {
            const Player* const owner = GetPlayer(unit->owner);
            // Two cases stop here: a human-owned unit whose commander has its hail flag set, or a
            // hailer whose player still exists. The index is kept, since AdvancePrompt needs this
            // entry to end the transmission.
            if (owner && owner->human && unit->commander && UnitHailFlag(unit->commander.get(), -99)) return;
            const SpaceObject* const hailer = Hailer();
            if (hailer && GetPlayer(hailer->owner)) return;
        } else if (EventLineHasMessage() && EventLineMessageKind() != 0) {
            PromptState.index = i + 1;
            return;
        }
    }
    PassRemainingEntries();
    PromptState.index = 0;
    PromptState.state = PromptOrders;
    PromptState.ordersWaiting = 0;
    PromptState.battleWaiting = 0;
    PromptState.manualFire = 0;
    PromptWaiting = 1;
}

void PromptWaitingUnits() {
    if (EventLineHasMessage()) return;
    for (int32_t i = PromptState.index; i < PromptQueueLength(); ++i) {
        SpaceObject* const unit = PromptQueueAt(i);
        Navigator* const navigator = unit ? unit->navigator.get() : nullptr;
        // A tractored unit is handled whatever its life state; otherwise one that is not normal
        // gets no orders.
        if (!navigator || (unit->lifeState != LifeNormal && navigator->orderKind != NavOrderTractored)) {
            // A knocked-back or drifting unit tumbles on instead of navigating; guarding monsters
            // tumble in their own step.
            if (navigator && navigator->active && (unit->lifeState == LifeDisrupted || unit->lifeState == LifeLimbo))
                unit->SlowDown();
            PromptState.object = nullptr;
            continue;
        }
        PromptSoundPending = 1;
        PromptState.object = unit;
        PromptState.index = i;
        Starship* const ship = AsStarship(unit);
        // Comes before the mission, so a ship that awaits configuration does not act on orders
        // first. Returning keeps the index on the same ship.
        const Player* const owner = GetPlayer(unit->owner);
        // A computer-run human's ships are fitted as the computer's are: nobody answers the prompt.
        if (ship && owner && owner->human && !IsComputerRun(owner) && PromptStarshipSetup(ship)) return;
        Commander* const commander = unit->commander.get();
        // With a commander the navigator is left to RunMission, and ordersWaiting has to be raised
        // during that call. Without one the navigator is updated here and asked directly.
        if (commander) commander->RunMission(unit);
        else {
            NavigatorUpdate(navigator);
            if (NavigatorAwaitsOrders(navigator)) SetPromptDoneState3(1);
        }
        if (PromptState.ordersWaiting) {
            // A stranded ship is asked for a navigational order rather than a mission. Tip 26
            // replaces tip 32 only where a mission is to be chosen and more computers would help.
            const bool choosesMission = ship && commander && commander->mission == MissionNone && !IsStranded(ship, ship);
            const int32_t tip = choosesMission && AdviseMoreComputers(unit->owner) ? 26 : 32;
            PostUnitPrompt(unit, choosesMission ? "awaits Mission Selection" : "awaits Navigational Order",
                           MessageStatus, tip, 4);
            return;
        }
        if (EventLineHasMessage() && EventLineMessageKind() != 0) {
            PromptState.index = i + 1;
            return;
        }
    }
    PromptState.state = PromptIdle;
    PromptState.index = 0;
    // A message still on the line keeps PromptWaiting set even though the state is already idle.
    if (!EventLineHasMessage()) PromptWaiting = 0;
}

// Each stage gives up unless its flag is set, so a repeated call at the same stop cannot skip a
// unit: the first moves the index from 3 to 4, the second finds the flag cleared.
void AdvancePrompt() {
    switch (PromptState.state) {
        case PromptOrders:
            if (!PromptState.ordersWaiting) return;
            PromptState.ordersWaiting = 0;
            break;
        case PromptBattles:
            if (!PromptState.battleWaiting) return;
            PromptState.battleWaiting = 0;
            PromptState.hold = 0;
            PromptState.manualFire = 0;
            break;
        case PromptHailsStage:
            if (!PromptState.conversationWaiting) return;
            PromptState.conversationWaiting = 0;
            if (PromptState.index < PromptQueueLength()) {
                SpaceObject* const unit = PromptQueueAt(PromptState.index);
                // Done before the index moves, while the entry still names the unit whose
                // conversation is ending.
                if (unit && unit->hailState) EndTransmission(unit->hailState.get(), unit, 0);
            }
            break;
        default: return;
    }
    ++PromptState.index;
}

void MarkInBattle(SpaceObject* unit) {
    if (unit && unit->commander && unit->navigator) unit->navigator->inBattle = 1;
}

// With 41 star records and 10 unrevealed stars this gives 41 - 10 - 1 = 30.
int32_t GetExploredSystemCount() { return GetStarCount() - UnrevealedStarCount - 1; }

int32_t GetFocusPopupPageId() {
    static const int32_t Pages[] = {FocusUnitPageId,  FocusUnitPageId, FocusUnitPageId,     ConfigurationPageId,
                                    NavigationPageId, WeaponsPageId,   CommunicationsPageId};
    const Player* const human = GetPlayer(HumanPlayerId);
    SpaceObject* const focus = human ? GetFocusUnit() : nullptr;
    // The attention kind indexes the page table directly; kinds above 6 fall back to entry 0, and
    // kinds 0 to 2 share the focus unit page.
    int32_t index = AttentionKind <= 6 ? AttentionKind : 0;
    if (!focus) return Pages[0];
    SpaceObject* const prompted = GetPromptObject();
    if (index != 6) {
        // Kinds up to 5 concern the prompted unit itself, so another focus, a missing commander or
        // combat mode 2 falls back to the focus unit page.
        if (focus != prompted || !focus->commander || GetCombatMode(focus) == 2) index = 0;
    } else {
        // The focus may also be the other end of the call: the prompted unit belongs to someone
        // else and its hail state names the focus as the hailed unit.
        const bool partner = PromptState.state == PromptHailsStage && IsLiveObject(prompted) &&
                             prompted->owner != HumanPlayerId && prompted->hailState &&
                             prompted->hailState->hailedUnit == focus;
        if (!(focus == prompted || (focus->commander && GetCombatMode(focus) == 0) || partner)) index = 0;
    }
    return Pages[index];
}
