#include "shell/attention_cycle.h"

#include "combat/attack_lists.h"
#include "command/commander.h"
#include "command/fire_target.h"
#include "command/mission_routines.h"
#include "command/missions.h"
#include "command/navigation/navigator.h"
#include "galaxy/starship.h"
#include "command/destination.h"
#include "galaxy/object_refs.h"
#include "players/conversations.h"
#include "players/focus_unit.h"
#include "players/hail_state.h"
#include "players/player_services.h"
#include "players/players.h"
#include "screens/event_line_query.h"
#include "screens/news.h"
#include "screens/view_state.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

void ClosePopupIfShown(int32_t id) {
    if (GetModalPopupId() == id) CloseModalPopup(0);
}

// Moves the line and the prompt cycle on once the shown message needs nothing more.
void MoveOn() {
    MenuHighlight = 0;
    const int32_t kind = EventLineHasMessage() ? EventLineMessageKind() : 0;
    switch (PromptState.state) {
        case PromptIdle:
        case PromptDateUnit:
            PromptWaiting = 0;
            if (EventLineHasMessage() && EventLineMessageKind() != MessageQueued) {
                NextEventMessage(1);
                if (EventLineHasMessage() && EventLineMessageKind() != MessageQueued) PromptWaiting = 1;
            }
            break;
        case PromptOrders:
            if (ConfigurationPrompted) {
                ConfigurationPrompted = 0;
            } else {
                ClosePopupIfShown(NavigationPageId);
                if (kind > 1) AdvancePrompt();
            }
            NextEventMessage(1);
            break;
        case PromptBattles:
            // The battle prompt stays while an attack runs, unless it was held without manual fire.
            if ((GetAttackCount() != 0 || CountQueuedDamage() != 0) && !(PromptState.hold && !PromptState.manualFire))
                break;
            ClosePopupIfShown(WeaponsPageId);
            if (kind > 1) {
                if (PromptState.manualFire) AdvancePrompt();
                else PromptState.hold = 0;
            }
            NextEventMessage(1);
            break;
        case PromptHailsStage:
            ClosePopupIfShown(CommunicationsPageId);
            if (kind > 1) {
                // Leaving the talk: the computer still says what it came to say.
                SpaceObject* const prompted = GetPromptObject();
                if (IsLiveObject(prompted) && prompted->hailState)
                    EndTransmission(prompted->hailState.get(), prompted, 1);
                AdvancePrompt();
            }
            NextEventMessage(1);
            break;
        default: break;
    }
    PickResearchPrompt();
}

// Opens the navigation popup for the unit waiting for its orders; false when the prompt is
// skipped: an unarmed ship with no one about, one whose captain runs its combat, or a unit
// whose popup is open already (the second continue passes over the prompt).
bool NavigationPromptOpens(SpaceObject* target) {
    if (!IsLiveObject(target)) return false;
    Starship* const ship = AsStarship(target);
    if (ship && ship->navigator && ship->componentSet) {
        if (CategoryListLength(ship->componentSet.get(), ListWeapons, -1) == 0 && !ship->HasContacts(1)) return false;
        if (GetCombatMode(ship) == 2) return false;
    }
    const bool navigationOpen = IsPageShown(NavigationPageId);
    const bool popupOpen = navigationOpen || (ship && IsPageShown(BestPlanetsPageId)) || IsPageShown(FocusUnitPageId);
    // A unit already under way passes; one still awaiting its order keeps the popup.
    if (HasNavOrder(target) && popupOpen) return false;
    if (target->owner != HumanPlayerId) return true;
    if (navigationOpen && ship && ship->commander && ship->commander->mission == MissionNone)
        ship->commander->RunMission(ship);
    SetFocusUnit(target);
    if (target->GetStarIndex() != CurrentStarSystem || target->displayState == 0) CenterViewOnObject(target);
    SetPopupLevel(3);
    ShowPage(NavigationPageId, -1);
    return true;
}

// Opens the weapons popup for the unit ready to attack; false when the prompt is skipped: the
// popup is open already with the battle over, another player's unit, a fighter, or a unit gone.
bool WeaponsPromptOpens(SpaceObject* target) {
    const bool fighting = GetAttackCount() > 0 || CountQueuedDamage() > 0;
    if (!fighting && IsPageShown(WeaponsPageId)) return false;
    SpaceObject* const prompted = GetPromptObject();
    if (prompted && prompted->owner != HumanPlayerId) return false;
    if (!IsLiveObject(target) || target->kindFlags == 2) return false;
    if (target->owner != HumanPlayerId) return true;
    SetFocusUnit(target);
    if (target->GetStarIndex() != CurrentStarSystem || target->displayState == 0) CenterViewOnObject(target);
    SetPopupLevel(3);
    MarkInBattle(target);
    CommanderCombatTurn(target);
    ShowPage(WeaponsPageId, -1);
    return true;
}

bool InView(const SpaceObject* unit) { return unit->GetStarIndex() == CurrentStarSystem && unit->displayState != 0; }

// The unit the human's unit talks with, or would hail first.
SpaceObject* ConversationPartner(SpaceObject* unit) {
    if (unit->hailState && unit->hailState->hailedUnit) return unit->hailState->hailedUnit;
    if (!IsConversationIdle() && Hailed() == unit) return Hailer();
    if (!unit->commander || ListHailCandidates(unit->commander.get(), unit) == 0) return nullptr;
    return PtrListGetPtr<SpaceObject>(&unit->commander->hailCandidates, 0);
}

// Opens the communications popup for the human's unit that hails or is hailed; false when the
// prompt is skipped (also when asked to open no popup), the focus then going back to the unit it
// had before the talk.
bool CommunicationsPromptOpens(SpaceObject* target, int32_t skip) {
    bool opens = !skip && IsLiveObject(target) && target->owner == HumanPlayerId;
    if (opens && target->commander && UnitHailFlag(target->commander.get(), -99) == 0)
        opens = !IsConversationIdle();
    if (!opens) {
        SpaceObject* const back = FocusReturnUnit;
        if (IsLiveObject(back) && back != GetFocusUnit()) {
            SetFocusUnit(back);
            if (!InView(back)) CenterViewOnObject(back);
        }
        return false;
    }
    if (SpaceObject* const partner = ConversationPartner(target)) {
        Destination place = InitDestination();
        place.object = partner;
        place.serial = 1;
        RefreshDestination(&place);
        SetHook(GetPlayer(HumanPlayerId), place);
    }
    FocusReturnUnit = GetFocusUnit();
    SetFocusUnit(target);
    if (!InView(target)) CenterViewOnObject(target);
    SetPopupLevel(3);
    ShowPage(CommunicationsPageId, -1);
    return true;
}

}  // namespace

void AdvanceToNextPrompt(int32_t skip) {
    if (AttentionKind == 0) {
        if (!EventLineHasMessage()) return;
        AttentionKind = 1;
    }
    const Player* const human = GetPlayer(HumanPlayerId);
    if (!human) return;
    // The research pick waits on the Research Projects popup while there is something to pick.
    if (AttentionKind == 2 && !skip && NeedsResearchProject(human->research.get())) {
        SetPopupLevel(2);
        ShowPage(ResearchProjectsPageId, -1);
        return;
    }
    // The configuration prompt waits on the ship configuration popup while the ship needs it.
    if (AttentionKind == 3 && !skip) {
        SpaceObject* const target = GetPromptObject();
        Starship* const ship = IsLiveObject(target) ? AsStarship(target) : nullptr;
        if (ship && ship->awaitsConfiguration) {
            if (ship->owner != HumanPlayerId) return;
            SetFocusUnit(ship);
            if (ship->starIndex != CurrentStarSystem || ship->displayState == 0) CenterViewOnObject(ship);
            SetPopupLevel(3);
            ShowPage(ConfigurationPageId, -1);
            return;
        }
    }
    // The orders prompt waits on the navigation popup while the ship can take an order.
    if (AttentionKind == 4 && !skip && NavigationPromptOpens(GetPromptObject())) return;
    // The attack prompt waits on the weapons popup while the unit fights.
    if (AttentionKind == 5 && !skip && WeaponsPromptOpens(GetPromptObject())) return;
    // The hail prompt waits on the communications popup while there is a talk to hold.
    if (AttentionKind == 6) {
        SpaceObject* target = GetPromptObject();
        if (!IsLiveObject(target)) {
            AttentionKind = 0;
        } else {
            // Another player's unit hailing the human's: the human's unit answers.
            if (PromptState.state == PromptHailsStage && target->owner != HumanPlayerId && target->hailState &&
                target->hailState->hailedUnit && target->hailState->hailedUnit->owner == HumanPlayerId)
                target = target->hailState->hailedUnit;
            if (CommunicationsPromptOpens(target, skip)) return;
        }
    }
    // Without a popup to collect the answer, a prompt of category 2 to 6 ends skipped.
    AttentionKind = 0;
    MoveOn();
}
