// The navigation popup (page 18) and its entries on the booted game over a new galaxy: the mission
// mode's rows and height, mission choices with the fleet and upgrade toggles, the orders of a ship
// on a mission, the portal, the combat maneuver column with its facings, the hand-back after a
// prompt is answered, the orders prompt opening the popup, and a fighter's orders in the focus
// unit popup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "combat/combat_maneuvers.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/debris.h"
#include "galaxy/fighter.h"
#include "galaxy/object_list.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/wormholes.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/focus_buttons.h"
#include "screens/message_log.h"
#include "screens/navigation_entries.h"
#include "screens/navigation_popup.h"
#include "screens/news.h"
#include "shell/attention_cycle.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

// Gives "" for a null button, a non-text label, the look 9 and a null text, so a caller can pass
// whatever a row list or a search returns. The label kind is tested before the text is read
// because the same labels[0] also carries a maneuver, as the maneuver rows show further down.
std::string Label(const Button* b) {
    return b && b->labelKind == LabelText && b->look != GetButtonLook(9) && b->labels[0].text ? b->labels[0].text : "";
}

// A null event line reads as "", so two calls can be compared before and after a click to show
// that no message was posted. The colour is required by the call and dropped here.
std::string LineText() {
    uint16_t colour = 0;
    const char* const text = GetEventLineText(&colour);
    return text ? text : "";
}

// Each test sets the ship's state by hand, calls Show to draw the popup for it, finds rows by
// their label, clicks them through the mouse harness and reads the result from the navigator or
// commander. SetUp leaves the same starting point for them all: the scout stopped, without a
// mission, and the hook 300 to its right.
class NavigationPopupGame : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp early and googletest skips the test body, but TearDown still
    // runs. The null checks therefore come before the first use of each pointer.
    void SetUp() override {
        ASSERT_TRUE(testgame::BootTwoCivilizationGame(31));
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        GamePaused(1);
        ControlLevel = 1;
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        scout = AsStarship(PlayerStarshipAt(human, 0));
        ASSERT_NE(scout, nullptr);
        ASSERT_NE(scout->navigator, nullptr);
        ASSERT_NE(scout->commander, nullptr);
        popup = static_cast<NavigationPopup*>(GetPage(NavigationPageId));
        ASSERT_NE(popup, nullptr);
        // A ship at rest in open space, free to take a mission, its captain handling combat.
        SetCombatMode(scout, 1);
        scout->objectBeneath = nullptr;
        scout->commander->mission = MissionNone;
        scout->commander->pendingMission = MissionNone;
        Navigator* const n = scout->navigator.get();
        // orderKind is the order in force and requestedKind the one asked for. A click shows up in
        // requestedKind, so tests that need a ship already moving or manoeuvring write orderKind
        // themselves.
        n->orderKind = n->requestedKind = NavOrderFullStop;
        if (n->speed == 0) n->speed = 100;
        // Fixed at 100 whatever the generated ship has, because the thrust row is tested against
        // the hook distance of 300 set on the next line.
        n->manoeuvreSpeed = 100;
        HookAt(scout->x + 300, scout->y);
    }
    // The popup is closed and a frame stepped while the test's units still exist. Only then are
    // they queued for deletion, and the game and the engine are ended last.
    void TearDown() override {
        CloseModalPopup(0);
        headless::StepFrames(1);
        for (SpaceObject* unit : extra) AddToDeleteList(unit);
        testgame::EndStartedGame();
        Shutdown();
    }

    // The star -2 stands for the scout's own system; any other value, -1 included, is stored as
    // given. The hook is started afresh from InitDestination, so an object or tag set by an
    // earlier step is not carried over.
    void HookAt(int32_t x, int32_t y, int32_t star = -2) {
        human->hook = InitDestination();
        human->hook.x = x;
        human->hook.y = y;
        human->hook.star = star == -2 ? scout->starIndex : star;
    }
    // Works whether or not the popup is up: a hidden one is opened, a shown one is drawn at once
    // for the new unit. Call it after changing the ship's state by hand, so that the rows match
    // it. The closing ASSERT leaves only this helper; the test itself goes on.
    void Show(SpaceObject* unit) {
        SetFocusUnit(unit);
        if (!IsPageShown(NavigationPageId)) ShowPage(NavigationPageId, -1);
        else popup->Draw();
        headless::StepFrames(2);
        ASSERT_TRUE(IsPageShown(NavigationPageId));
    }
    // The buttons in list order, which the tests use as row order. The pointers belong to the
    // page, and drawing can replace the list, so fetch the rows again after a click or a frame.
    std::vector<Button*> Rows() const {
        std::vector<Button*> rows;
        for (Button* b = popup->buttons; b; b = b->next) rows.push_back(b);
        return rows;
    }
    // Rows without text give "" instead of being left out, so index i here is the same row as
    // index i in Rows().
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (Button* b : Rows()) labels.push_back(Label(b));
        return labels;
    }
    // rfind with position 0 matches only at the start of the label, so "Cancel " finds "Cancel
    // Exploring ..." without the star's name. The first match wins, and null means there is none:
    // ClickOn reports that as a failure, while a direct dereference needs its own check.
    Button* Find(const std::string& prefix) const {
        for (Button* b : Rows())
            if (Label(b).rfind(prefix, 0) == 0) return b;
        return nullptr;
    }
    // Null for a missing button, for one without a handler and for one whose handler is no
    // NavEntry, so loops over mixed rows test the result before reading kind or order.
    const NavEntry* Entry(const Button* b) const { return b ? dynamic_cast<const NavEntry*>(b->handler) : nullptr; }
    // Clicks the middle of the row through the mouse, so the row must really be on screen. The one
    // frame lets the click be handled and the popup draw; a null button fails here and the test
    // continues after the call.
    void ClickOn(const Button* b, bool right = false) {
        ASSERT_NE(b, nullptr);
        uitest::Click((b->rect.x0 + b->rect.x1) / 2, (b->rect.y0 + b->rect.y1) / 2, right);
        headless::StepFrames(1);
    }
    // Placed 400 to the right of the scout in the same system; two calls put two ships on the same
    // spot. The ship is entered in extra so that TearDown removes it. Owner 0 makes a pirate.
    Starship* SecondShip(int32_t owner = HumanPlayerId) {
        Starship* const ship = StarshipInit("Second", static_cast<int8_t>(owner), scout->starIndex, scout->x + 400,
                                            scout->y, 0, 0, 0);
        extra.push_back(ship);
        return ship;
    }
    // A hook star for which the scout's first mission offer is enabled.
    int32_t StarWithEnabledMission(std::string* label) {
        // Tries the stars in table order, drawing the popup for each. On success the hook and the
        // popup stay on the star found, which is why callers can search for the label straight
        // away. If no star qualifies, the result is -1 and the label is left as it was.
        for (int32_t star = 0; star < GetStarTableCount(); ++star) {
            HookAt(0, 0, star);
            Show(scout);
            for (Button* b : Rows()) {
                const NavEntry* const e = Entry(b);
                if (e && e->kind == NavEntryMission && !e->disabled) {
                    *label = Label(b);
                    return star;
                }
            }
        }
        return -1;
    }
    // In battle with a pirate close by, on a mission.
    void Fighting() {
        Starship* const raider = SecondShip(0);
        // The raider is put into the contact list directly, so the battle does not depend on the
        // scout detecting it. The ASSERT then confirms that it counts before the battle flag is
        // set.
        PtrListAppendPtr(&scout->contacts, raider);
        ASSERT_TRUE(scout->HasContacts(1)) << "the pirate is no live contact";
        scout->navigator->inBattle = 1;
        scout->commander->mission = MissionExplore;
        scout->commander->destination.star = scout->starIndex;
    }

    Player* human = nullptr;
    Starship* scout = nullptr;
    NavigationPopup* popup = nullptr;
    // Units a test created, held as plain pointers until TearDown queues them for deletion. A test
    // that deletes one itself must take it out of here first.
    std::vector<SpaceObject*> extra;
};

TEST_F(NavigationPopupGame, AShipWithoutAMissionChoosesOneOrHolds) {
    Show(scout);
    std::vector<std::string> labels = Labels();
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels.front(), "Honoring captain's upgrade requests") << "the only starship: no fleet entry";
    EXPECT_EQ(labels[labels.size() - 2], "Hold Position");
    EXPECT_EQ(labels.back(), "Close");
    // Skips the toggle in front and the two closing rows: with seven labels it checks 1 to 4.
    // Writing i + 2 < size avoids an unsigned subtraction that would wrap on a short list.
    for (size_t i = 1; i + 2 < labels.size(); ++i) EXPECT_EQ(Entry(Rows()[i])->kind, NavEntryMission) << labels[i];
    // The status line ("Stopped") and no destinations: title, the line, entries and Close fill the
    // popup down to the console.
    EXPECT_EQ(popup->inner.y0, 537 - 15 * (3 + NavEntryCount));
    EXPECT_EQ(popup->outer.y0, popup->inner.y0 - 3);
    // Title and status line take 15 each, so the first button starts 30 below the inner edge.
    EXPECT_EQ(Rows().front()->rect.y0, popup->inner.y0 + 30);
    EXPECT_EQ(Rows().back()->rect.y1, 537);
    headless::DumpFrame("navigation_popup_mission_choice");

    // The upgrade toggle flips the captain's byte and turns yellow.
    ClickOn(Find("Honoring"));
    EXPECT_EQ(scout->commander->ignoreRequests, 1);
    ASSERT_NE(Find("Ignoring captain's upgrade requests"), nullptr);
    EXPECT_EQ(Find("Ignoring")->colours[0], UiColours[Yellow]);

    // Holding position drops any mission and orders the hold at the hook.
    ClickOn(Find("Hold Position"));
    EXPECT_EQ(scout->navigator->requestedKind, NavOrderHoldPosition);
    EXPECT_EQ(scout->commander->mission, MissionNone);
}

TEST_F(NavigationPopupGame, TwoLinesADestinationAndNineEntries) {
    // A pending mission and the status: two lines; debris seen: the pick row; a second starship:
    // the fleet entry makes five entries, and patrol, raid, attack and capture are always offered.
    SecondShip();
    scout->commander->pendingMission = MissionExplore;
    scout->commander->pendingTarget.star = scout->starIndex;
    scout->navigator->requested.serial = scout->navigator->destination.serial;
    // The debris comes from a pirate ship made for the purpose, and the pick row depends on the
    // human having seen it, hence SetSeenBy before the popup is drawn.
    Debris* const debris = LeaveDebris(SecondShip(0), 500);
    ASSERT_NE(debris, nullptr);
    debris->SetSeenBy(HumanPlayerId);
    Show(scout);
    ASSERT_EQ(NavEntryCount, 9);
    // Fourteen lines of 15: the title, two status lines, the pick row, nine entries and Close.
    // That is 210, and 537 - 210 = 327. The pick row adds a line without being part of
    // NavEntryCount.
    EXPECT_EQ(popup->inner.y0, 327);
    EXPECT_EQ(popup->outer.y0, 324);
    Button* const pick = Find("Pick an important Mission Destination...");
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick, Rows().front());
    // Below the title and the two status lines, 3 * 15 = 45.
    EXPECT_EQ(pick->rect.y0, 327 + 45);
    EXPECT_EQ(pick->handler, &popup->destinationPick);
    EXPECT_EQ(pick->colours[0], UiColours[Aqua]);
    EXPECT_EQ(Rows().back()->rect.y1, 537);
    headless::DumpFrame("navigation_popup_destinations");

    // The pick opens the mission targets popup; the same handler closes it again.
    ClickOn(pick);
    headless::StepFrames(1);
    ASSERT_TRUE(IsPageShown(MissionTargetsPageId));
    // A blank button is enough for the second press, which goes straight to the handler instead of
    // through the mouse.
    Button other{};
    popup->destinationPick.OnEvent(&other, EventLeftClick);
    EXPECT_FALSE(IsPageShown(MissionTargetsPageId));
}

TEST_F(NavigationPopupGame, AMissionAlreadyPendingForTheHookedStarIsDisabled) {
    std::string label;
    const int32_t star = StarWithEnabledMission(&label);
    ASSERT_GE(star, 0);
    const Button* const offer = Find(label);
    // Read before the click, because the row and its entry may be rebuilt by the draw that
    // follows.
    const int32_t mission = Entry(offer)->order;
    EXPECT_STRNE(Entry(offer)->distanceText, "") << "a target star shows its distance";
    ClickOn(offer);
    EXPECT_EQ(scout->commander->pendingMission, mission);
    // The hook still points at the same star, so the same offer is drawn again, now with its
    // mission pending.
    Show(scout);
    ASSERT_NE(Find(label), nullptr);
    EXPECT_EQ(Find(label)->flags, ButtonDisplayOnly);
}

TEST_F(NavigationPopupGame, FleetActionGivesTheMissionToTheFleetThenTurnsOff) {
    Starship* const mate = SecondShip();
    Starship* const other = SecondShip();
    // One ship shares the scout's fleet and the other is one number higher, so the test shows both
    // who receives the order and who is passed over.
    mate->fleetNumber = scout->fleetNumber;
    other->fleetNumber = static_cast<int8_t>(scout->fleetNumber + 1);
    SetCombatMode(mate, 1);
    std::string label;
    ASSERT_GE(StarWithEnabledMission(&label), 0);
    ASSERT_NE(Find("Single starship action"), nullptr);
    // Clicked while fleet action is still off. The value 1 expected on mate below must therefore
    // reach it through a later click, not through this one.
    ClickOn(Find("Honoring"));
    ClickOn(Find("Single starship action"));
    EXPECT_EQ(FleetAction, 1);
    ASSERT_NE(Find("1st fleet action"), nullptr);
    EXPECT_EQ(Find("1st fleet action")->colours[0], UiColours[Yellow]);

    // Both toggles have redrawn the popup, so the offer is looked up again by its label.
    const int32_t mission = Entry(Find(label))->order;
    ClickOn(Find(label));
    EXPECT_EQ(mate->commander->pendingMission, mission);
    EXPECT_EQ(mate->commander->ignoreRequests, 1);
    EXPECT_EQ(other->commander->pendingMission, MissionNone) << "another fleet";
    EXPECT_EQ(other->commander->ignoreRequests, 0);
    // Fleet action lasts for one mission choice; the row falls back to its single ship wording.
    EXPECT_EQ(FleetAction, 0);
    EXPECT_NE(Find("Single starship action"), nullptr);
}

TEST_F(NavigationPopupGame, AShipOnAMissionGetsTheOrdersOfItsState) {
    scout->commander->mission = MissionExplore;
    scout->commander->destination.star = scout->starIndex;
    const std::string cancel = std::string("Cancel Exploring ") + GetStarName(scout->starIndex) + " system";
    const std::string upgrades = "Honoring captain's upgrade requests";

    // At rest, the hook 300 away and a maneuver speed of 100: within a thrust.
    Show(scout);
    std::vector<std::string> expected = {cancel, upgrades, "Thrust to", "Go to", "Hold Position", "Close"};
    std::vector<std::string> labels = Labels();
    // Fatal on purpose: the loop below indexes expected with the size of labels.
    ASSERT_EQ(labels.size(), expected.size());
    // Only the beginnings are compared, as the listed texts leave out what follows in rows such as
    // "Go to".
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i].rfind(expected[i], 0), 0u) << labels[i];
    EXPECT_EQ(Rows()[0]->colours[0], UiColours[Aqua]);

    // Go to: the hook's place, tagged as the player's own order; the hook is left untagged.
    ClickOn(Find("Go to"));
    EXPECT_EQ(scout->navigator->requestedKind, NavOrderGoTo);
    EXPECT_EQ(scout->navigator->requested.x, scout->x + 300);
    EXPECT_EQ(scout->navigator->requested.param, PlayerOrderTag);
    EXPECT_EQ(human->hook.param, 0);

    // Moving: only the cancel, the toggle and Full Stop.
    scout->navigator->orderKind = NavOrderGoTo;
    // Clicking "Go to" only filled in the request. With the order in force set by hand, the popup
    // is drawn as for a ship under way, and this time the labels must match in full.
    Show(scout);
    EXPECT_EQ(Labels(), (std::vector<std::string>{cancel, upgrades, "Full Stop (cancel current nav order)", "Close"}));

    // Cancelling ends the mission.
    ClickOn(Find("Cancel "));
    EXPECT_EQ(scout->commander->mission, MissionNone);
}

TEST_F(NavigationPopupGame, LongNamesAreCutToTheEntry) {
    // Eighty characters are meant to overflow an entry's text buffer together with the words
    // before the name.
    const std::string longName(80, 'Q');
    const char* const names[] = {longName.c_str()};
    SetStarNames(names, 1);
    scout->commander->mission = MissionExplore;
    scout->commander->destination.star = scout->starIndex;
    Show(scout);
    const Button* const cancel = Find("Cancel Exploring QQQ");
    ASSERT_NE(cancel, nullptr);
    // The text fills the buffer up to its last place, which is kept for the terminating zero.
    EXPECT_EQ(std::strlen(cancel->labels[0].text), static_cast<size_t>(NavEntryTextSize - 1));
    scout->commander->mission = MissionNone;
    Show(scout);
    // The second draw has no mission, so the rows of the mission choice are held to the same limit
    // as the cancel row.
    for (Button* b : Rows()) EXPECT_LT(Label(b).size(), static_cast<size_t>(NavEntryTextSize));
}

TEST_F(NavigationPopupGame, PortalLeadsSilentlyToTheFarEndAndNowhereWithoutOne) {
    // An end needs a partner to lead to, so fewer than two wormholes count as none and the test
    // stops with a message.
    Wormhole* const end = WormholeCount() >= 2 ? GetWormholeEnd(0) : nullptr;
    ASSERT_NE(end, nullptr) << "the galaxy has no wormhole pair";
    Wormhole* const far = WormholePartner(end);
    ASSERT_NE(far, nullptr);
    scout->commander->mission = MissionExplore;
    scout->commander->destination.star = scout->starIndex;
    // The ship is put on the wormhole by hand. The hook is set to the ship's own position, so the
    // far end found in the order below cannot have come from the hook.
    scout->objectBeneath = end;
    scout->unitFlags |= 0x800;
    HookAt(scout->x, scout->y);
    Show(scout);
    const std::string lineBefore = LineText();
    ClickOn(Find("Portal to"));
    EXPECT_EQ(scout->navigator->requestedKind, NavOrderPortalTo);
    EXPECT_EQ(scout->navigator->requested.object, far);
    EXPECT_EQ(scout->navigator->requested.star, far->GetStarIndex());
    EXPECT_EQ(LineText(), lineBefore) << "no message";

    // A far end that is gone gives no order.
    scout->navigator->requestedKind = NavOrderFullStop;
    far->lifeState = LifeRemoved;
    Show(scout);
    // The row is still offered when the far end is gone, as ClickOn would fail without it. The
    // click is what gives no order.
    ClickOn(Find("Portal to"));
    EXPECT_EQ(scout->navigator->requestedKind, NavOrderFullStop);
    // Put back so that TearDown ends the game with the wormhole in its normal state.
    far->lifeState = LifeNormal;
}

TEST_F(NavigationPopupGame, AFightingShipGetsTheManeuverColumn) {
    Fighting();
    // At level 3 the first eight maneuvers can be chosen and the other eighteen are display only.
    scout->experienceLevel = 3;
    Show(scout);
    ASSERT_EQ(ShowManeuverList, 1u);
    EXPECT_EQ(popup->outer.x0, 741);
    EXPECT_EQ(popup->inner.y1, 542);
    std::vector<Button*> rows = Rows();
    ASSERT_EQ(rows.size(), 31u) << "26 maneuvers, 3 facings, Break Battle, the toggle";
    // Two columns filled left to right, 29 apart in both directions. Maneuver 5 is odd, so x is
    // 770, and it is in the third row, so y is 89 + 29 * 2 = 147.
    for (int32_t i = 0; i < 26; ++i) {
        EXPECT_EQ(rows[i]->rect.x0, i % 2 ? 770 : 741);
        EXPECT_EQ(rows[i]->rect.y0, 89 + 29 * (i / 2));
        EXPECT_EQ(rows[i]->flags, i < 8 ? 0u : ButtonDisplayOnly) << "maneuver " << i;
    }
    EXPECT_EQ(Labels()[26], "Face Target");
    EXPECT_EQ(Labels()[29], "Break Battle");
    EXPECT_EQ(Labels()[30], "Missions");
    EXPECT_EQ(rows.back()->rect.y1, 541);
    headless::DumpFrame("navigation_popup_maneuvers");

    // Hovering previews, a click orders the maneuver aimed as before.
    uitest::Move((rows[3]->rect.x0 + rows[3]->rect.x1) / 2, (rows[3]->rect.y0 + rows[3]->rect.y1) / 2);
    EXPECT_EQ(HoveredManeuver, 3);
    EXPECT_EQ(ManeuverPreviewStore.maneuver, 3);
    ClickOn(rows[3]);
    EXPECT_EQ(scout->navigator->requestedKind, NavOrderCombatManeuver);
    // For a combat maneuver, x holds the maneuver's number and not a coordinate.
    EXPECT_EQ(scout->navigator->requested.x, 3);

    // The toggle switches to the mission mode at the next draw, and back.
    ClickOn(Find("Missions"));
    EXPECT_EQ(ShowManeuverList, 0u);
    // The left edge tells the modes apart: 741 for the narrow maneuver column, 508 for the mission
    // rows. ClickOn has already stepped the frame that draws the new mode.
    EXPECT_EQ(popup->outer.x0, 508);
    ClickOn(Find("List Combat Maneuvers"));
    EXPECT_EQ(ShowManeuverList, 1u);
    EXPECT_EQ(popup->outer.x0, 741);

    // Another focus unit while the popup is shown takes the test again, and so does the scout.
    Starship* const calm = SecondShip();
    // The new ship has not been put in battle, so the popup must fall back to missions although
    // the scout's list was showing.
    Show(calm);
    EXPECT_EQ(ShowManeuverList, 0u);
    EXPECT_EQ(popup->outer.x0, 508);
    Show(scout);
    EXPECT_EQ(ShowManeuverList, 1u);
}

TEST_F(NavigationPopupGame, FacingsAndTheLockDuringAManeuver) {
    Fighting();
    scout->experienceLevel = 3;
    Navigator* const n = scout->navigator.get();
    // Maneuver 2 with facing 0 is the order in force; the facing rows below have to keep the 2 and
    // change only the facing and the aim.
    n->orderKind = NavOrderCombatManeuver;
    n->destination.x = 2;
    n->destination.param = 0;
    Show(scout);
    // Mid-maneuver without an attack prompt: everything is locked.
    for (Button* b : Rows())
        if (b->handler && Entry(b) && Label(b) != "Break Battle" && Label(b) != "Missions")
            EXPECT_EQ(b->flags, ButtonDisplayOnly) << Label(b);

    // At the prompt the facings choose the order's facing and the aim.
    PromptState.state = PromptOrders;
    PromptState.ordersWaiting = 1;
    ClearPromptQueue();
    // The scout is the only unit in the queue and the index is 0, so it is the unit being
    // prompted. The ASSERT below checks this before any facing is clicked.
    AppendToPromptQueue(scout);
    PromptState.index = 0;
    ASSERT_EQ(GetPromptUnitState3(), scout);
    // The order's facing and the navigator's aim number the same choice differently: "Face Target"
    // is facing 1 but aim 0, "Face Move" the reverse, and "Face Input" is 2 in both.
    const struct {
        const char* label;
        int16_t facing;
        uint8_t aim;
    } facings[] = {{"Face Target", 1, 0}, {"Face Move", 0, 1}, {"Face Input", 2, 2}};
    for (const auto& f : facings) {
        Show(scout);
        ClickOn(Find(f.label));
        EXPECT_EQ(n->requestedKind, NavOrderCombatManeuver) << f.label;
        EXPECT_EQ(n->requested.param, f.facing) << f.label;
        EXPECT_EQ(n->requested.x, 2) << f.label;
        EXPECT_EQ(n->maneuverAim, f.aim) << f.label;
        // Stands in for the order taking effect, so the next pass starts from the facing just
        // chosen: "Face Move" is clicked with facing 1 in force.
        n->destination.param = f.facing;
    }
}

TEST_F(NavigationPopupGame, ManeuversPastTheLoadedOnesAreNeverOrdered) {
    // A maneuver archive entry with only five maneuvers.
    ReleaseCombatManeuvers();
    const int16_t facings[4] = {0, 0, 0, 0}, directions[4] = {0, 1, 2, 3}, lengths[4] = {4, 4, 4, 4};
    // The five are identical, since only their number matters here.
    for (int i = 0; i < 5; ++i)
        CombatManeuverInit(std::make_unique<CombatManeuver>(), facings, directions, lengths, 0);
    ASSERT_EQ(CountCombatManeuvers(), 5);
    Fighting();
    // Well above the level 3 that opens eight maneuvers in the test before, so the limit of five
    // comes from what is loaded and not from experience.
    scout->experienceLevel = 10;
    Show(scout);
    std::vector<Button*> rows = Rows();
    for (int32_t i = 0; i < 26; ++i) {
        EXPECT_EQ(rows[i]->flags, i < 5 ? 0u : ButtonDisplayOnly) << i;
        // Compares two truths: the maneuver pointer is null exactly for rows 5 to 25, so drawing
        // or previewing code must expect a null there.
        EXPECT_EQ(rows[i]->labels[0].maneuver == nullptr, i >= 5) << i;
    }
    // Even through the handler, the seventh orders nothing.
    ButtonEvent(rows[6], EventRightClick);
    // Calling the handler directly goes past the display only flag, so the handler itself must
    // refuse a maneuver that is not loaded.
    ButtonEvent(rows[6], EventLeftClick);
    EXPECT_NE(scout->navigator->requestedKind, NavOrderCombatManeuver);
}

TEST_F(NavigationPopupGame, AnsweringThePromptHandsBackWithoutRedrawing) {
    // The orders prompt for the scout, as the prompt cycle posts it.
    PromptState.state = PromptOrders;
    PromptState.ordersWaiting = 1;
    ClearPromptQueue();
    AppendToPromptQueue(scout);
    PromptState.index = 0;
    // Queue, prompt object, message and attention kind are all set for the same ship; the ASSERT
    // checks that it is taken as the prompt's object before the prompt is advanced.
    PromptState.object = scout;
    PostEventMessage("2200.01: Scout awaits Mission Selection", UiColours[White], 0, MessageStatus, 0, 4, scout);
    AttentionKind = 4;
    ASSERT_EQ(GetPromptObject(), scout);

    // The continue opens the navigation popup at popup level 3.
    AdvanceToNextPrompt(0);
    headless::StepFrames(2);
    ASSERT_TRUE(IsPageShown(NavigationPageId));

    std::string label;
    Button* offer = nullptr;
    for (Button* b : Rows())
        if (Entry(b) && b->handler != &popup->destinationPick && Label(b) != "Close" &&
            Entry(b)->kind == NavEntryMission && !Entry(b)->disabled)
            offer = b;
    // The loop runs to the end and keeps the last enabled mission. Which missions are open depends
    // on the galaxy, so holding position is the fallback; either choice answers the prompt.
    if (!offer) offer = Find("Hold Position");
    ASSERT_NE(offer, nullptr);
    ClickOn(offer);
    EXPECT_FALSE(IsPageShown(NavigationPageId));
    // Closing leaves the button list empty. A draw after the click's handler had closed the page
    // would fill it again.
    EXPECT_EQ(popup->buttons, nullptr) << "drawn again after closing";
    EXPECT_EQ(GetPopupStackDepth(), 3);
    // The level that held the navigation popup now holds the focus unit popup, which is the
    // hand-back.
    EXPECT_EQ(ShownPages.popupIdStack[3], FocusUnitPageId);
}

TEST_F(NavigationPopupGame, OnlyNavigatingUnitsGetThePopup) {
    auto* const freighter = SecondShip();
    // Still a starship object, but marked as a freighter, which is enough for Draw to return 0 and
    // make no rows.
    freighter->kindFlags = KindFreighter;
    SetFocusUnit(freighter);
    // Written directly as well, so the test does not depend on SetFocusUnit accepting a freighter.
    human->focusUnit = freighter;
    EXPECT_EQ(popup->Draw(), 0u);
    EXPECT_EQ(popup->buttons, nullptr);

    // A Shift+click on the empty popup without a focus unit explains the mission mode.
    human->focusUnit = nullptr;
    // Shift is held only around the one event, so that it does not affect later input.
    uitest::ShiftDown(true);
    popup->OnEvent(EventLeftClick, nullptr);
    uitest::ShiftDown(false);
    EXPECT_EQ(std::string(TextBox.body[0]), "The top of the Navigation popup shows your current navigational order.");
}

TEST_F(NavigationPopupGame, AFightersOrdersFillTheFocusPopup) {
    auto* const fighter = new Fighter(HumanPlayerId, scout, scout->starIndex, scout->x + 50, scout->y);
    extra.push_back(fighter);
    // Navigator and commander are attached by hand, as the test reads the fighter's orders from
    // the navigator and needs both in place before the popup is drawn.
    fighter->navigator = std::make_unique<Navigator>(fighter);
    fighter->navigator->speed = 50;
    fighter->commander = std::make_unique<Commander>(0, 0);
    Starship* const target = SecondShip(0);
    human->hook = InitDestination();
    // The hook holds a ship here, not just a place, so it is filled in directly instead of through
    // HookAt.
    human->hook.object = target;
    human->hook.star = target->starIndex;
    SetFocusUnit(fighter);
    human->focusUnit = fighter;
    ShowPage(FocusUnitPageId, -1);
    headless::StepFrames(2);
    ASSERT_TRUE(IsPageShown(FocusUnitPageId));
    Page* const focus = GetPage(FocusUnitPageId);
    Button* ret = nullptr;
    Button* attack = nullptr;
    Button* transfer = nullptr;
    // Find and Rows walk the navigation popup's buttons, so the focus unit popup needs its own
    // loop. Labels are compared whole, which ties each row to the right ship's name.
    for (Button* b = focus->buttons; b; b = b->next) {
        if (Label(b) == std::string("Return to ") + scout->GetName()) ret = b;
        if (Label(b) == std::string("Attack ") + target->GetName()) attack = b;
        if (Label(b) == std::string("Transfer to ") + target->GetName()) transfer = b;
    }
    ASSERT_NE(ret, nullptr);
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->flags, ButtonDisplayOnly) << "a pirate ship takes no fighter of ours";
    ClickOn(ret);
    EXPECT_EQ(fighter->navigator->requestedKind, NavOrderReturnTo);
    // The ship given to the fighter's constructor is the one it returns to, although the hook is
    // on the pirate.
    EXPECT_EQ(fighter->navigator->requested.object, scout);
}

}  // namespace
