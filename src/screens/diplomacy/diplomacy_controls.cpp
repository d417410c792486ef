// The button kinds of the Diplomacy screen: what each shows, when it is available, its help and
// what a click changes.
#include <cstdio>

#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/diplomacy_state.h"
#include "players/espionage.h"
#include "players/hail_state.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/diplomacy/diplomacy_screen.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/help_box.h"

namespace {

// Dark grey is the unavailable state itself: ScreenHandler tests it through IsButtonUnavailable
// before acting. All three colour slots are set so that no label of the button keeps its old
// colour.
void MakeUnavailable(Button* b) { b->colours[0] = b->colours[1] = b->colours[2] = UiColours[DarkGrey]; }
// Undoes MakeUnavailable by returning all three slots to zero. The label functions call one or the
// other each time, so a button can change state in both directions.
void Plain(Button* b) { b->colours[0] = b->colours[1] = b->colours[2] = 0; }

// The shared pattern: clicks only, Shift shows the help, a dark grey button does nothing.
class ScreenHandler : public ButtonHandler {
public:
    // The help pointer is kept and not copied, so the text must last as long as the handler. With
    // checksColour false a grey button would still act; the handlers built on this class all pass
    // true.
    ScreenHandler(const char* helpText, int32_t sound, bool checksColour)
        : help(helpText), soundNumber(sound), checks(checksColour) {}
    // Help comes before the availability test, so a greyed button can still explain itself, and
    // the sound comes after it, so a refused click is silent. Act can therefore assume an
    // available button, but not that both players exist.
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(help);
            return 0;
        }
        if (checks && IsButtonUnavailable(button)) return 0;
        PlayGameSound(soundNumber);
        Act(button);
        return 0;
    }
    uint32_t Refresh(Button*) override { return 0; }
    uint32_t CanDrag(Button*) override { return 1; }
    virtual void Act(Button* button) = 0;

    const char* help;
    int32_t soundNumber;
    bool checks;
};

Player* Human() { return GetPlayer(HumanPlayerId); }
// Null when the human's own id is selected, so callers have a single test for having no opponent
// to act on.
Player* Opponent() { return SelectedOpponentId != HumanPlayerId ? GetPlayer(SelectedOpponentId) : nullptr; }

// The result of one check shared by the hail and block buttons and by the hail click. Either world
// pointer may be null, when the human knows no such world.
struct HailRule {
    SpaceObject* home = nullptr;
    SpaceObject* theirs = nullptr;
    bool busy = false;
    bool blocked = false;
    bool available = false;
};

// Works from the first world of each side that the human knows. Nothing is stored, so each caller
// gets the state of that moment.
HailRule EvaluateHailRule(const Player* human, const Player* opponent) {
    HailRule rule;
    rule.home = FirstWorldKnownTo(human, HumanPlayerId);
    rule.theirs = FirstWorldKnownTo(opponent, HumanPlayerId);
    // A home world that already has a hailed unit counts as busy. The chain tests each pointer
    // first, since the world or its hail state may be absent.
    rule.busy = rule.home && rule.home->hailState && rule.home->hailState->hailedUnit;
    // A result of -1 from FindConversation is read as the other side blocking, and this is asked
    // only when one of its worlds is known.
    rule.blocked = rule.theirs && FindConversation(rule.home, rule.theirs) == -1;
    // A world that is already the hailed one is excluded too, so the button greys once the hail to
    // it stands.
    rule.available = !rule.busy && !rule.blocked && Hailed() != rule.theirs;
    return rule;
}

class OpponentSelectHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(
                "Selection will display information about the player.\nShift+Click on your own information area to "
                "find out what the information means.");
            return 0;
        }
        PlayGameSound(SoundClick);
        // Only the id is stored. LabelOpponentSelect has to run again before the list shows the
        // new choice in dark grey.
        SelectedOpponentId = static_cast<int32_t>(button->userValue);
        return 0;
    }
    uint32_t Refresh(Button*) override { return 0; }
    uint32_t CanDrag(Button*) override { return 1; }
};

class OpponentAreaHandler : public ButtonHandler {
public:
    // Left steps forward and right steps back through ids 1 to limit - 1, wrapping at both ends
    // and stopping at the first met player. With a limit of 5, a left click on 4 goes on to 1 and
    // a right click on 1 goes to 4. Shift diverts only the left click to the help.
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick && type != EventRightClick) return 0;
        if (type == EventLeftClick && IsShiftDown()) {
            ShowHelpText(
                "Left or right click to change the player to the next or previous known player.\nThis will change "
                "some of your information to reflect the new player selected.\n\nShift+Click on your own "
                "information area to find out what the information means.");
            return 0;
        }
        if (!Human()) return 0;
        const int32_t limit = GetPlayerIdLimit();
        const int32_t start = SelectedOpponentId;
        int32_t id = start;
        // One full turn at most: with nobody met the selection stays as it was.
        for (int32_t steps = 0; steps < limit; ++steps) {
            if (type == EventLeftClick) {
                if (++id >= limit) id = 1;
            } else if (--id < 1) {
                id = limit - 1;
            }
            PlayGameSound(SoundClick);
            if (IsMetByHuman(id)) {
                SelectedOpponentId = id;
                return 0;
            }
            // Ends the search after a full turn: with a limit of 5 and a start of 3, a left click
            // tries 4, 1, 2 and 3. A start outside 1 to limit - 1 is never reached again, and then
            // the step count ends the loop.
            if (id == start) break;
        }
        return 0;
    }
    uint32_t Refresh(Button*) override { return 0; }
    uint32_t CanDrag(Button*) override { return 1; }
};

class OwnInfoAreaHandler : public ScreenHandler {
public:
    OwnInfoAreaHandler() : ScreenHandler(DiplomacyPageHelp, SoundClick, true) {}
    // Empty because a plain click changes nothing here; the handler serves to show the page help
    // on Shift.
    void Act(Button*) override {}
};

class HailHomeworldHandler : public ScreenHandler {
public:
    HailHomeworldHandler()
        : ScreenHandler(
              "Allows a dialog between your two homeworlds.\nIt's possible that the other player will block\n"
              "your communications for up to 10 years if you\nkeep pestering it (e.g. making threats).",
              SoundClick, true) {}
    void Act(Button*) override {
        Player* const human = Human();
        Player* const opponent = Opponent();
        if (!human || !opponent) return;
        // The rule is worked out again at the click, because worlds and conversations may have
        // changed since the button was labelled. The request needs both worlds and an existing
        // conversation between them.
        const HailRule rule = EvaluateHailRule(human, opponent);
        if (rule.home && rule.theirs && FindConversation(rule.home, rule.theirs) != -1)
            RequestHail(rule.home->hailState.get(), rule.home, rule.theirs);
    }
};

class BlockCallsHandler : public ScreenHandler {
public:
    BlockCallsHandler()
        : ScreenHandler(
              "Allows you to block incomming calls from the other player so as to cut\ndown chatter, but "
              "you cannot block the following types of messages:\nDeclarations of war, End war requests, "
              "Breaking of Alliances,\nBreaking of Non-aggression pacts, and requests to help defend an ally.",
              SoundClick, true) {}
    void Act(Button* button) override {
        Player* const human = Human();
        if (!human || !Opponent()) return;
        Relations* const relations = human->relations.get();
        // The inner call with -99 is used for its answer and the outer call with 0 or 1 for its
        // effect. The inner one is evaluated first, so the pair flips the setting.
        IncomingCallsBlocked(relations, SelectedOpponentId,
                             IncomingCallsBlocked(relations, SelectedOpponentId, -99) ? 0 : 1);
        // The button text states the setting, so it must be written again after the flip.
        LabelBlockCalls(button);
    }
};

class RecruitSpyHandler : public ScreenHandler {
public:
    RecruitSpyHandler()
        : ScreenHandler(
              "Will recruit a new spy to be used against the opponent shown\nabove. Note that each spy "
              "requires $1 per year in upkeep\ncosts and that the cost of a spy mission is based on the\n"
              "number of spies you have going against that opponent. You\ncan only recruit up to 30 spies "
              "per opponent.",
              SoundTick, true) {}
    void Act(Button* button) override {
        Player* const human = Human();
        if (!human || !Opponent()) return;
        AddSpy(human->relations.get(), SelectedOpponentId);
        // Takes the price of 25 without letting cash fall below zero: 26 leaves 1, while 25 and 10
        // both leave 0.
        human->cash = human->cash < 26 ? 0 : human->cash - 25;
        // Checks CanRecruitSpy again with the new spy count and cash, so the button greys as soon
        // as another recruit is not possible.
        LabelRecruitSpy(button);
    }
};

class RetireSpyHandler : public ScreenHandler {
public:
    RetireSpyHandler()
        : ScreenHandler(
              "Will retire a spy that's being used against the\nopponent shown above. This will reduce your "
              "upkeep by\n$1 per year as well as all future spy mission costs.",
              SoundTick, true) {}
    void Act(Button* button) override {
        Player* const human = Human();
        if (!human || !Opponent()) return;
        RemoveSpy(human->relations.get(), SelectedOpponentId);
        // Retiring the last spy leaves a count of zero, and labelling again then greys the button.
        LabelRetireSpy(button);
    }
};

class SpyMissionHandler : public ScreenHandler {
public:
    SpyMissionHandler()
        : ScreenHandler(
              "Sends your spies on the mission. More spies increase odds of success (and cost).\nAll missions occur "
              "on the opponent's homeworld, except for sabotage missions,\nwhere you are given a choice of worlds to "
              "attack. Missions increase with the\nspy level researched (Level 1 to Level 8 spies). Note that world "
              "security\npersonnel determine a spy's odds of success (more security, less success).\n\nSteal "
              "resources: steal up to 1/3 of opponent's resources                             \nArm Pirates: supply "
              "pirates within opponent's space with your technology             \nSteal Technology: each successful "
              "spy steals one technology from your opponent       \nIncite Unrest: cause 100% unrest on opponent's "
              "worlds                                \nEliminate Enemy Spies: each successful spy eliminates an "
              "opponent spy from your space\nSteal Artifacts: each successful spy steals one artifact from your "
              "opponent          \nSabotage world: each successful spy destroys from one to two world components   "
              "     \nSabotage Starships over world: destroy some components on all starships over world   ",
              SoundTick, true) {}
    void Act(Button* button) override {
        Player* const human = Human();
        if (!human || !Opponent()) return;
        // The mission kind comes from userValue, where LabelSpyMission put it. The chosen sabotage
        // world is passed with every kind, so the caller needs no special case.
        SpyMissionExecute(human, static_cast<int32_t>(button->userValue), SelectedOpponentId, SabotageWorldIndex);
        // The mission may change the number of spies or what is possible next, so the texts and
        // colour are worked out again. If no spies are left the button becomes hidden.
        LabelSpyMission(button, static_cast<int32_t>(button->userValue));
    }
};

class WorldListMoreHandler : public ScreenHandler {
public:
    WorldListMoreHandler() : ScreenHandler("Scrolls the page of items available.", SoundTick, true) {}
    void Act(Button*) override { ScrollSabotageWorldList(); }
};

class SabotageWorldHandler : public ScreenHandler {
public:
    SabotageWorldHandler() : ScreenHandler("Select the world for a possible Sabotage spy mission.", SoundTick, true) {}
    void Act(Button* button) override {
        const Player* const opponent = Opponent();
        const int32_t index = static_cast<int32_t>(button->userValue);
        // The index was stored when the row was labelled and the opponent or its world count may
        // differ by now, so it is checked again. A stale row leaves the earlier choice in place.
        // The bounds are tested before PlayerWorldAt is called.
        if (opponent && index >= 0 && index < PlayerWorldCount(opponent) && PlayerWorldAt(opponent, index))
            SabotageWorldIndex = index;
    }
};

// Makes one handler per type on first use and keeps it for the run, so buttons can hold plain
// pointers to it. Many buttons share one object, so anything that differs between them belongs in
// the button, as userValue does.
template <class H>
H& The() {
    static H handler;
    return handler;
}

}  // namespace

// Labels one entry of the player list. Dark grey here marks the current selection, and
// OpponentSelectHandler does not test it, so the entry still takes clicks. An unknown id gets the
// handler but no text, colour or userValue.
void LabelOpponentSelect(Button* button, int32_t playerId, int32_t selectedId) {
    button->handler = &The<OpponentSelectHandler>();
    const Player* const player = GetPlayer(playerId);
    if (!player) return;
    button->labels[0].text = PlayerRaceName(player, 1);
    const uint16_t colour = playerId == selectedId ? UiColours[DarkGrey] : PlayerColour(playerId, -1);
    button->colours[0] = button->colours[1] = colour;
    button->userValue = playerId;
}

void LabelOpponentArea(Button* button) {
    button->handler = &The<OpponentAreaHandler>();
    button->labels[0].draw = DrawPlayerBadge;
    button->userValue = SelectedOpponentId;
}

// The flags are assigned and not combined, so any flag set on the button before is lost.
void LabelOwnInfoArea(Button* button) {
    button->handler = &The<OwnInfoAreaHandler>();
    button->labels[0].draw = DrawPlayerBadge;
    button->userValue = HumanPlayerId;
    button->flags = ButtonDisabled;
}

void LabelHailHomeworld(Button* button) {
    // The button keeps a pointer to this text, so the buffer is static. There is only one, so a
    // second hail button would show the text of the last one labelled.
    static char label[96];
    button->handler = &The<HailHomeworldHandler>();
    const Player* const human = Human();
    const Player* const opponent = Opponent();
    if (!human || !opponent) return;
    const HailRule rule = EvaluateHailRule(human, opponent);
    // Only blocking changes the wording. A busy home world or a hail that already stands keeps the
    // "Hail" text and just greys the button.
    if (rule.blocked) std::snprintf(label, sizeof label, "Blocking communications");
    else std::snprintf(label, sizeof label, "Hail %s Homeworld", PlayerRaceName(opponent, 0));
    button->labels[0].text = label;
    if (rule.available) Plain(button);
    else MakeUnavailable(button);
}

void LabelBlockCalls(Button* button) {
    button->handler = &The<BlockCallsHandler>();
    Player* const human = Human();
    const Player* const opponent = Opponent();
    if (!human || !opponent) return;
    button->labels[0].text =
        IncomingCallsBlocked(human->relations.get(), opponent->id, -99) ? "Incomming blocked" : "Incomming not blocked";
    // Follows the same rule as the hail button, so the two grey together even though blocking
    // calls is a separate setting.
    if (EvaluateHailRule(human, opponent).available) Plain(button);
    else MakeUnavailable(button);
}

void LabelRecruitSpy(Button* button) {
    button->handler = &The<RecruitSpyHandler>();
    button->labels[0].text = "Recruit Spy ($25)";
    // The price in the label is fixed text and the 25 in RecruitSpyHandler is a separate number,
    // so a new price has to be changed in both.
    if (CanRecruitSpy(Human(), SelectedOpponentId)) Plain(button);
    else MakeUnavailable(button);
}

void LabelRetireSpy(Button* button) {
    button->handler = &The<RetireSpyHandler>();
    button->labels[0].text = "Retire Spy";
    const Player* const human = Human();
    if (human && SpiesOn(human->relations.get(), SelectedOpponentId) > 0) Plain(button);
    else MakeUnavailable(button);
}

// Starts from a hidden, grey button with empty texts and then opens it up step by step, so each
// early exit leaves it hidden. This also makes it fit to be called again on the same button after
// a mission.
void LabelSpyMission(Button* button, int32_t kind) {
    button->handler = &The<SpyMissionHandler>();
    button->userValue = kind;
    MakeUnavailable(button);
    button->flags |= ButtonHidden;
    button->labels[1].text = "";
    button->labels[2].text = "";
    const Player* const human = Human();
    if (!human || !Opponent() || SpiesOn(human->relations.get(), SelectedOpponentId) == 0) return;
    // With at least one spy the button is visible, whether or not the mission is possible. Only
    // SpyMissionPossible lifts the grey, so label and odds can be read on a mission that cannot be
    // sent.
    button->flags &= ~ButtonHidden;
    button->labels[1].text = SpyMissionLabel(human, kind, SelectedOpponentId, SabotageWorldIndex);
    button->labels[2].text = SpyMissionOdds(human, kind, SelectedOpponentId, SabotageWorldIndex);
    if (SpyMissionPossible(human, kind, SelectedOpponentId, SabotageWorldIndex)) Plain(button);
}

void LabelWorldListMore(Button* button) {
    button->handler = &The<WorldListMoreHandler>();
    button->labels[0].text = "... More ...";
    button->colours[0] = button->colours[1] = UiColours[Aqua];
    const Player* const human = Human();
    const Player* const opponent = Opponent();
    // The null tests come first and guard the calls after them. All conditions must hold: two
    // spies, three worlds and spy level 7 show the button, while level 6 or a single world hides
    // it.
    const bool shown = human && opponent && SpiesOn(human->relations.get(), opponent->id) > 0 &&
                       PlayerWorldCount(opponent) > 1 && human->spyLevel >= 7;
    if (shown) button->flags &= ~ButtonHidden;
    else button->flags |= ButtonHidden;
}

// Clears the row first and fills it only at the end, so a row that held a world before does not
// keep its old name or mark when the opponent or the scroll position changes.
void LabelSabotageWorld(Button* button, int32_t worldIndex) {
    button->handler = &The<SabotageWorldHandler>();
    button->userValue = worldIndex;
    button->labels[0].text = "";
    button->colours[0] = button->colours[1] = UiColours[DarkGrey];
    button->flags |= ButtonHidden;
    button->selected = 0;
    const Player* const human = Human();
    const Player* const opponent = Opponent();
    // These are the same conditions as for the "More" button, turned round. The two need to change
    // together, or the button could show without any rows.
    if (!human || !opponent || SpiesOn(human->relations.get(), opponent->id) == 0 || PlayerWorldCount(opponent) <= 1 ||
        human->spyLevel < 7)
        return;
    // An index outside the list leaves the row hidden: with three worlds, index 2 is the last one
    // shown and index 3 stays empty.
    const SpaceObject* const world =
        worldIndex >= 0 && worldIndex < PlayerWorldCount(opponent) ? PlayerWorldAt(opponent, worldIndex) : nullptr;
    if (!world) return;
    button->labels[0].text = world->GetName();
    // Marks the row whose index matches the stored choice, so rows must be labelled again after a
    // click to move the mark.
    button->selected = worldIndex == SabotageWorldIndex ? 1 : 0;
    button->colours[0] = button->colours[1] = 0;
    button->flags &= ~ButtonHidden;
}
