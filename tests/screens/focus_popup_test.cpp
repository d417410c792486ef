// The focus unit popup (page 15) on the booted game over a new galaxy: its rows for each kind of
// unit and where its top goes, the action rows the components offer, and the control buttons
// clicked through the real page: thresholds, combat handling, attack notice, area of concern,
// fleet number, rename, scrap and self-destruct, and the docking-request line buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "../support/stub_units.h"
#include "command/commander.h"
#include "command/ship_captain.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/object_list.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/focus_buttons.h"
#include "screens/focus_popup.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "technology/action_handlers.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/text_input.h"

namespace {

// A size-0 part that offers `rows` actions in the "Ops" panel.
class OpsType : public TechnologyItem {
public:
    // KeepTechnologyItem takes the item over and the part is then fitted by its serial, so tests
    // reach it through AddOpsPart.
    OpsType() : TechnologyItem("TOps") {}
    const char* CategoryName() const override { return "Special"; }
    const char* Name(int32_t) const override { return "Ops tester"; }
    int32_t Size() const override { return 0; }
    int32_t Cost() const override { return 10; }
    // Answers for the "Ops" context alone and stays silent for other panels. It takes one handler
    // per wanted row and puts it on the caller's list with this item's serial.
    void AddActionButton(const char* context, PtrList* list, Component& component) const override {
        if (std::string(context) != "Ops") return;
        for (int32_t i = 0; i < rows; ++i) {
            ActionHandler* const h = TakeActionHandler(list, nullptr, &component, static_cast<uint16_t>(serial));
            // Numbered from 0, so forty rows run from "Ops 0" to "Ops 39".
            std::snprintf(h->texts[0], ActionTextSize, "Ops %d", i);
        }
    }
    // Static, so the number can change after the item has been handed over. It also outlives a
    // single test, which is why AddOpsPart sets it at every call.
    static inline int32_t rows = 1;
};

// A null button or a missing text gives an empty string, so the result of Find can be passed in
// unchecked.
std::string Label(const Button* b) { return b && b->labels[0].text ? b->labels[0].text : ""; }

// Every test starts from a newly booted game and galaxy. The pointers to the human player, its
// first ship, its first world and the popup are fetched in SetUp and are good for that test only.
class FocusPopup : public ::testing::Test {
protected:
    // Builds the game in the order a new one needs: reset, choices and seed, galaxy, player count,
    // then Genesis. The players, ships and worlds are looked up afterwards. If an assertion fails
    // here, the test body is skipped but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        SetChoiceIndex(GetCivilizationsChoice(), 1);
        // A fixed seed gives the same galaxy at each run, so the tests can count on the same ship
        // and world.
        GalaxySeed = 31;
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        Genesis();
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        // Paused so that the frames stepped by the tests serve the screen and do not move the game
        // on.
        GamePaused(1);
        // Level 1 makes "captain handles combat" the default, which decides when that row is
        // marked yellow.
        ControlLevel = 1;
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        scout = static_cast<Starship*>(PlayerStarshipAt(human, 0));
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        ASSERT_NE(scout, nullptr);
        ASSERT_NE(home, nullptr);
        popup = static_cast<FocusUnitPopup*>(GetPage(FocusUnitPageId));
        ASSERT_NE(popup, nullptr);
    }
    // Undoes what a test may have left open, even one that stopped halfway: first the text input,
    // then the popup, with a frame for the closing to take effect. The game is ended after that.
    void TearDown() override {
        if (IsTextInputActive()) EndTextInput(1);
        CloseModalPopup(0);
        headless::StepFrames(1);
        // Units made by the tests go to the game's delete list and are not deleted here, so a test
        // must not free them itself.
        for (SpaceObject* unit : extra) AddToDeleteList(unit);
        testgame::EndStartedGame();
        Shutdown();
    }
    // Gives the unit the focus and brings the popup up to date. An open popup is redrawn, so a
    // test can switch units without closing it. A failed assertion here leaves this helper but not
    // the calling test.
    void Show(SpaceObject* unit) {
        SetFocusUnit(unit);
        // Catches a unit that was refused the focus; without this the popup would be tested on the
        // wrong unit.
        ASSERT_EQ(GetFocusUnit(), unit);
        if (!IsPageShown(FocusUnitPageId)) ShowPage(FocusUnitPageId, -1);
        else popup->Draw();
        headless::StepFrames(2);
        ASSERT_TRUE(IsPageShown(FocusUnitPageId));
    }
    // A scout in open space: no world beneath, its captain handling combat.
    void ScoutInSpace() {
        // With no world beneath, the "Scrap" row cannot appear and shift the rows the tests count.
        scout->objectBeneath = nullptr;
        // Overwrites a mode set earlier. A test that needs another mode has to set it after this
        // call and draw again.
        SetCombatMode(scout, 1);
        Show(scout);
    }
    // Returns the buttons in list order, which the tests use as positions: back() is the last row,
    // and index 1 is the fleet number of a ship. A redraw can change the list, so it is collected
    // anew at each call.
    std::vector<Button*> Rows() const {
        std::vector<Button*> rows;
        for (Button* b = popup->buttons; b; b = b->next) rows.push_back(b);
        return rows;
    }
    // Gives the first button whose label begins with the prefix, or null. "Scrap" therefore also
    // finds "Scrap Confirmation", so a test that must tell them apart has to look for the longer
    // text.
    Button* Find(const std::string& prefix) const {
        for (Button* b : Rows())
            if (Label(b).rfind(prefix, 0) == 0) return b;
        return nullptr;
    }
    // Clicks at the middle of the button through the real input path, so the page itself must find
    // it: a row from 522 to 537 is hit at 529. The frame afterwards lets the click take effect.
    void ClickOn(const Button* b, bool right = false) {
        ASSERT_NE(b, nullptr);
        uitest::Click((b->rect.x0 + b->rect.x1) / 2, (b->rect.y0 + b->rect.y1) / 2, right);
        headless::StepFrames(1);
    }
    void AddOpsPart(int32_t rows) {
        // The item is made once per test; further calls change the number of rows and fit another
        // part.
        if (!ops) ops = KeepTechnologyItem(std::make_unique<OpsType>());
        OpsType::rows = rows;
        ASSERT_NE(AddComponentByIndex(scout->componentSet.get(), ops->serial, 0, 0, 0), NoComponent);
    }
    Player* human = nullptr;
    Starship* scout = nullptr;
    World* home = nullptr;
    // The page object stays the same while the popup opens and closes; its buttons do not.
    FocusUnitPopup* popup = nullptr;
    // Null until AddOpsPart first needs it.
    TechnologyItem* ops = nullptr;
    // Units a test has created, listed so that TearDown can hand them to the delete list.
    std::vector<SpaceObject*> extra;
};

TEST_F(FocusPopup, RowsAndTopFollowTheUnit) {
    // A freighter: the attack notice alone, the popup one row high above the console.
    auto* const freighter = new stubs::StubUnit();
    freighter->kindFlags = KindFreighter;
    extra.push_back(freighter);
    Show(freighter);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Label(Rows()[0]), "Show attacks");
    // One row is 15 pixels high and the rows end at 537, so the inner area starts at 522. The
    // frame adds 3 pixels above, giving 519.
    EXPECT_EQ(popup->inner.y0, 522);
    EXPECT_EQ(popup->outer.y0, 519);
    EXPECT_EQ(Rows()[0]->rect.y1, 537);

    // A scout without cloak, actions or rigging, away from worlds: eight rows.
    ReplaceItemThreshold(2);
    // The settings are indexes, not percentages: 2 stands for 90 per cent with items and armor,
    // while 1 stands for 50 per cent with weapons.
    ReplaceArmorThreshold(2);
    ReplaceWeaponThreshold(1);
    ScoutInSpace();
    std::vector<std::string> labels;
    for (Button* b : Rows()) labels.push_back(Label(b));
    const std::vector<std::string> expected = {"Rename",
                                               "1st fleet",
                                               "Replace item when integrity is < 90%",
                                               "Replace armor when integrity is < 90%",
                                               "Replace weapon when shots left is < 50%",
                                               "... Special Abilities ...",
                                               "Starship captain is handling combat",
                                               PlayStyleChoice->names[PlayStyleChoice->current],
                                               "Show attacks"};
    EXPECT_EQ(labels, expected);
    // Nine labels make eight rows because the name and the fleet number share the first: 537 - 8 *
    // 15 = 417.
    EXPECT_EQ(popup->inner.y0, 417);
    EXPECT_EQ(Rows()[0]->rect.y0, 417);
    EXPECT_EQ(Rows()[1]->rect.x0, Rows()[0]->rect.x0 + 150);
    EXPECT_EQ(Rows().back()->rect.y1, 537);

    // The captain choosing missions adds the area of concern on the next draw.
    ClickOn(Find("Starship captain is handling combat"));
    EXPECT_EQ(GetCombatMode(scout), 2);
    EXPECT_NE(Find("Area of concern: None"), nullptr);
    // One more row moves the top up by 15, from 417 to 402, while the bottom stays at 537.
    EXPECT_EQ(popup->inner.y0, 402);

    // Over its own world it may be scrapped; over another player's world not.
    scout->objectBeneath = home;
    popup->Draw();
    EXPECT_NE(Find("Scrap"), nullptr);
    Player* const other = GetPlayer(2);
    ASSERT_NE(other, nullptr);
    scout->objectBeneath = PlayerWorldAt(other, 0);
    popup->Draw();
    EXPECT_EQ(Find("Scrap"), nullptr);

    // A unit of no kind the popup serves closes it.
    auto* const monster = new stubs::StubUnit();
    monster->kindFlags = KindOtherMonster;
    // The unit belongs to the human player, so its kind and not its owner has to be what closes
    // the popup.
    monster->owner = 1;
    extra.push_back(monster);
    // Set directly, past SetFocusUnit, so that the popup itself has to notice the unsuitable unit
    // at its next draw.
    human->focusUnit = monster;
    popup->Draw();
    headless::StepFrames(1);
    EXPECT_FALSE(IsPageShown(FocusUnitPageId));
    headless::DumpFrame("focus_unit_popup_closed");
}

TEST_F(FocusPopup, WorldAndFighterRows) {
    // A world with an interstellar launcher: its standby switch first, never greyed.
    ASSERT_NE(AddComponentByCode(home->componentSet.get(), "Bomb", 0, 0, 0), NoComponent);
    // Mode 1 is the start of the governor's cycle below, where each click switches between 1 and
    // 0. A ship's captain would go on to 2.
    SetCombatMode(home, 1);
    Show(home);
    std::vector<std::string> labels;
    for (Button* b : Rows()) labels.push_back(Label(b));
    const std::vector<std::string> world = {"Interstellars ready to launch", "... Special Abilities ...",
                                            "World's Governor is handling combat",
                                            PlayStyleChoice->names[PlayStyleChoice->current], "Show attacks"};
    EXPECT_EQ(labels, world);
    ClickOn(Rows()[0]);
    EXPECT_EQ(home->componentSet->interstellarsOnStandby, 1);
    EXPECT_EQ(Label(Rows()[0]), "Interstellars on Standby");
    // A governor knows two settings only.
    ClickOn(Find("World's Governor"));
    EXPECT_EQ(GetCombatMode(home), 0);
    ClickOn(Find("I'm handling combat"));
    EXPECT_EQ(GetCombatMode(home), 1);

    // A fighter without parts or orders: its order line, then the common rows.
    auto* const fighter = new stubs::StubUnit();
    fighter->kindFlags = 2;
    // An empty component set: the fighter has parts to ask about but none fitted, so no special
    // abilities row appears.
    fighter->componentSet = std::make_unique<ComponentSet>();
    extra.push_back(fighter);
    Show(fighter);
    labels.clear();
    for (Button* b : Rows()) labels.push_back(Label(b));
    const std::vector<std::string> pilots = {"No orders", "I'm handling combat",
                                             PlayStyleChoice->names[PlayStyleChoice->current], "Show attacks"};
    EXPECT_EQ(labels, pilots);
    // Compared as a whole, so the order line must be disabled and carry no other flag.
    EXPECT_EQ(Rows()[0]->flags, ButtonDisabled);
}

TEST_F(FocusPopup, ComponentActionsMakeRowsRecycledAtEachDraw) {
    AddOpsPart(1);
    ScoutInSpace();
    Button* const row = Find("Ops 0");
    ASSERT_NE(row, nullptr);
    // The row's button handler is itself the action handler taken from the free list, which lets
    // the test follow one object through draws and closing.
    auto* const handler = static_cast<ActionHandler*>(row->handler);
    EXPECT_EQ(PtrListCount(&popup->actionHandlers), 1);
    // The row sits after the attack notice, the last row of the popup.
    EXPECT_EQ(Rows().back(), row);
    EXPECT_EQ(Label(Rows()[Rows().size() - 2]), "Show attacks");

    // The next draw gives the handler back and takes it again for the same row.
    const int32_t freeBefore = PtrListCount(&ActionHandlerFreeList);
    popup->Draw();
    // The same address shows that the handler was reused, and the unchanged length of the free
    // list shows that a draw neither uses up nor adds handlers.
    EXPECT_EQ(Find("Ops 0")->handler, handler);
    EXPECT_EQ(PtrListCount(&ActionHandlerFreeList), freeBefore);
    CloseModalPopup(0);
    headless::StepFrames(1);
    // Closing has to empty the popup's list as well, and the handler must turn up in the free
    // list, where any index from 0 means found.
    EXPECT_EQ(PtrListCount(&popup->actionHandlers), 0);
    EXPECT_GE(PtrListIndexOf(&ActionHandlerFreeList, reinterpret_cast<uintptr_t>(handler)), 0);
}

TEST_F(FocusPopup, ManyRowsStayOnTheScreen) {
    // Forty rows of 15 pixels would need 600, more than the 537 above the console, so the popup
    // cannot simply grow upward by one row per action.
    AddOpsPart(40);
    ScoutInSpace();
    popup->Draw();
    EXPECT_GE(popup->outer.y0, 0);
    const std::vector<Button*> rows = Rows();
    ASSERT_FALSE(rows.empty());
    for (const Button* b : rows) {
        // The rows that are kept must lie wholly inside the popup, so none may hang over its top
        // or bottom edge.
        EXPECT_GE(b->rect.y0, popup->inner.y0) << Label(b);
        EXPECT_LE(b->rect.y1, popup->inner.y1) << Label(b);
    }
    // The bottom rows keep their places above the console.
    EXPECT_EQ(Label(rows.back()), "Ops 39");
    EXPECT_EQ(rows.back()->rect.y1, 537);
    headless::DumpFrame("focus_unit_popup_many_rows");
}

TEST_F(FocusPopup, ThresholdsStepThroughTheirFourValuesAndWrap) {
    ScoutInSpace();
    // The setting function both writes and reads: an index from 0 to 3 sets it, -99 returns the
    // present one. The percents are listed by index.
    struct Case {
        const char* prefix;
        int32_t (*setting)(int32_t);
        std::vector<std::string> percents;
    };
    const Case cases[] = {
        {"Replace item when", ReplaceItemThreshold, {"50", "75", "90", "100"}},
        {"Replace armor when", ReplaceArmorThreshold, {"50", "75", "90", "100"}},
        {"Replace weapon when", ReplaceWeaponThreshold, {"25", "50", "75", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // Starts at the last index, so the very first click already tests the wrap to 0.
        c.setting(3);
        popup->Draw();
        // Cuts the number out of a label ending in "< 90%": it starts two characters after the
        // '<', and three are taken off the rest for '<', the space and '%'. That leaves "90", or
        // "100" from "< 100%".
        const auto percentShown = [&] {
            const std::string label = Label(Find(c.prefix));
            return label.substr(label.rfind('<') + 2, label.size() - label.rfind('<') - 3);
        };
        EXPECT_EQ(percentShown(), "100");
        // Four left clicks visit indexes 0, 1, 2 and 3, ending where the case began.
        for (int32_t i = 0; i < 4; ++i) {
            ClickOn(Find(c.prefix));
            EXPECT_EQ(c.setting(-99), i);
            EXPECT_EQ(percentShown(), c.percents[static_cast<size_t>(i)]);
            if (i == 0) {
                // A right click at index 0 goes back round to 100 per cent.
                ClickOn(Find(c.prefix), true);
                EXPECT_EQ(c.setting(-99), 3);
                EXPECT_EQ(percentShown(), "100");
                // Returns to index 0 after the right click, so the loop goes on from where it was.
                ClickOn(Find(c.prefix));
            }
        }
    }
}

TEST_F(FocusPopup, CombatHandlingCyclesAndMarksADifferenceFromTheDefault) {
    SetCombatMode(scout, 0);
    scout->objectBeneath = nullptr;
    Show(scout);
    // Yellow marks a mode that differs from the default set by the control level. At level 0,
    // modes 1 and 2 are marked; at level 1, only mode 0 is.
    const uint16_t yellow = UiColours[Yellow];
    struct Step {
        uint8_t controlLevel;
        const char* text;
        int32_t mode;
        bool yellowShown;
    };
    // The captains' default is off in the first round, on in the second.
    const Step steps[] = {
        {0, "Starship captain is handling combat", 1, true},
        {0, "Starship captain is handling missions", 2, true},
        {0, "I'm handling combat", 0, false},
        {1, "Starship captain is handling combat", 1, false},
        {1, "Starship captain is handling missions", 2, false},
        {1, "I'm handling combat", 0, true},
    };
    // Holds the label the row shows now, because each click changes the text by which the next
    // step must find it.
    const char* shown = "I'm handling combat";
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        // Changed before the click, so that the draw which follows judges the new mode against
        // this level's default.
        ControlLevel = s.controlLevel;
        ClickOn(Find(shown));
        EXPECT_EQ(GetCombatMode(scout), s.mode);
        Button* const row = Find(s.text);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->colours[0] == yellow, s.yellowShown);
        shown = s.text;
    }
    // Another owner's unit shows the row dark grey and ignores clicks.
    scout->owner = 2;
    popup->Draw();
    Button* const row = Find("I'm handling combat");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsButtonUnavailable(row));
    ClickOn(row);
    EXPECT_EQ(GetCombatMode(scout), 0);
    // Back to the human player, so the test ends with the ship owned as SetUp found it.
    scout->owner = 1;
}

TEST_F(FocusPopup, AttackNoticeTogglesOrCyclesByWhoHandlesCombat) {
    SetCombatMode(scout, 0);
    ScoutInSpace();
    // ScoutInSpace has just given combat to the captain, so mode 0 must be set again to test the
    // player's own two-way switch.
    SetCombatMode(scout, 0);
    popup->Draw();
    // The first click is expected to give 0, so the ship starts with another stance; after that
    // the clicks alternate between 1 and 0.
    const std::vector<int8_t> byPlayer = {0, 1, 0};
    for (int8_t state : byPlayer) {
        // The scout offers no actions here, so the attack notice is the last row.
        ClickOn(Rows().back());
        EXPECT_EQ(scout->stance, state);
    }
    EXPECT_EQ(Label(Rows().back()), "Hide attacks against for duration of battle");
    EXPECT_EQ(Rows().back()->colours[0], UiColours[Yellow]);
    SetCombatMode(scout, 1);
    popup->Draw();
    // With the captain in charge there are three states, and the clicks go from 0 through 1 and 2
    // back to 0.
    const std::vector<int8_t> byCaptain = {1, 2, 0};
    for (int8_t state : byCaptain) {
        // The row is looked up by the state it is about to leave: reaching 1 means clicking the
        // text of 0, reaching 2 that of 1, and reaching 0 that of 2.
        ClickOn(Find(state == 1 ? "Hide attacks against" : state == 2 ? "Show attacks" : "Hide attacks for"));
        EXPECT_EQ(scout->stance, state);
    }
}

TEST_F(FocusPopup, AreaOfConcernWrapsBothWays) {
    // The row exists only while the captain chooses missions, which is mode 2.
    SetCombatMode(scout, 2);
    Show(scout);
    ClickOn(Find("Area of concern: None"), true);
    // The value -999 reads the area without setting it. A right click on "None" steps back to the
    // last area, 4, and a left click there returns to "None".
    EXPECT_EQ(AreaOfConcern(scout->commander.get(), -999), 4);
    ASSERT_NE(Find("Area of concern: World defense"), nullptr);
    ClickOn(Find("Area of concern: World defense"));
    EXPECT_NE(Find("Area of concern: None"), nullptr);
}

TEST_F(FocusPopup, FleetNumberAndRenameThroughTheTextInput) {
    ScoutInSpace();
    // Sends the characters as key codes and confirms with Return. Digits and capital letters are
    // their own key codes, so names have to be given in capitals.
    const auto type = [](const char* keys) {
        for (const char* k = keys; *k; ++k) uitest::Key(static_cast<uint32_t>(*k));
        uitest::Key(KeyReturn);
        headless::StepFrames(1);
    };
    struct Case {
        const char* typed;
        int8_t fleet;
        const char* label;
    };
    // Two digits at most: the third of "123" is not taken.
    const Case cases[] = {{"0", 0, "1st fleet"}, {"99", 98, "99th fleet"}, {"123", 11, nullptr}, {"3", 2, "3rd fleet"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The stored fleet is one less than the number typed: "99" gives 98 and "3" gives 2. "0"
        // is held at 0, the first fleet, and "123" is taken as 12 and stored as 11.
        ClickOn(Rows()[1]);
        ASSERT_TRUE(IsTextInputActive());
        type(c.typed);
        EXPECT_EQ(scout->fleetNumber, c.fleet);
        popup->Draw();
        // A null label leaves the text unchecked for that case.
        if (c.label) EXPECT_EQ(Label(Rows()[1]), c.label);
    }
    // Esc keeps the fleet.
    ClickOn(Rows()[1]);
    uitest::Key('5');
    uitest::Key(KeyEscape);
    // Still the value from the last case, "3", although a digit had been typed before Esc.
    EXPECT_EQ(scout->fleetNumber, 2);

    ClickOn(Find("Rename"));
    ASSERT_TRUE(IsTextInputActive());
    type("VEGA");
    // The typed text replaces the part after "Scout ", and its capitals are lowered after the
    // first letter.
    EXPECT_STREQ(scout->GetName(), "Scout Vega");
    // An empty name changes nothing.
    ClickOn(Find("Rename"));
    type("");
    EXPECT_STREQ(scout->GetName(), "Scout Vega");

    // Beyond what can be typed: large numbers give the last fleet, an empty text keeps the fleet.
    SetFocusShipFleet("500");
    // Called directly because the input takes two digits at most; 500 is held at 98, the highest
    // stored fleet.
    EXPECT_EQ(scout->fleetNumber, 98);
    SetFocusShipFleet("");
    EXPECT_EQ(scout->fleetNumber, 98);

    // The ending follows the number shown, one above the stored one: 10, 11 and 12 give "th"
    // despite ending in 1, 2 and 3, while 20 gives "21st". Values outside 0 to 98 give an empty
    // text.
    for (const auto& [fleet, text] : std::vector<std::pair<int, std::string>>{
             {0, "1st"}, {1, "2nd"}, {2, "3rd"}, {3, "4th"}, {10, "11th"}, {11, "12th"}, {12, "13th"}, {20, "21st"}, {98, "99th"}, {99, ""}, {-1, ""}}) {
        scout->fleetNumber = static_cast<int8_t>(fleet);
        EXPECT_EQ(OrdinalText(scout), text) << fleet;
    }
}

TEST_F(FocusPopup, ScrapArmsDisarmsAndScrapsAtTheOwnWorld) {
    scout->objectBeneath = home;
    // A known amount, so the payment of 120 can be recognised in the cash after scrapping.
    scout->resourcesAboard = 120;
    Show(scout);
    Button* scrap = Find("Scrap");
    ASSERT_NE(scrap, nullptr);
    EXPECT_EQ(scrap->colours[0], UiColours[Red]);

    // The first click only arms the row and changes its text; a second left click would scrap the
    // ship, a right click disarms it.
    ClickOn(scrap);
    EXPECT_NE(Find("Scrap Confirmation (Right-click to cancel)"), nullptr);
    ClickOn(Find("Scrap Confirmation"), true);
    EXPECT_NE(Find("Scrap"), nullptr);
    // Needed beside the check above, because the prefix "Scrap" would also match a row that is
    // still armed.
    EXPECT_EQ(Find("Scrap Confirmation"), nullptr);

    // Armed, then closed and opened again: plain "Scrap".
    ClickOn(Find("Scrap"));
    ASSERT_NE(Find("Scrap Confirmation"), nullptr);
    CloseModalPopup(0);
    headless::StepFrames(1);
    Show(scout);
    EXPECT_EQ(Find("Scrap Confirmation"), nullptr);

    const int32_t crew = scout->crew[0] + scout->crew[1] + scout->crew[2] + scout->crew[3] + scout->crew[4];
    ASSERT_GT(crew, 0);
    // Room for the whole crew, which a full world would leave aboard.
    PersonnelRemove(&home->population, 4, crew);
    // Counted after room was made, so the whole crew must show up as the increase.
    const int32_t people = home->PopulationCount();
    const int32_t cash = human->cash;
    ClickOn(Find("Scrap"));
    ClickOn(Find("Scrap Confirmation"));
    EXPECT_FALSE(IsLiveObject(scout));
    EXPECT_EQ(human->cash, cash + 120);
    // The amount aboard is replaced by 0xFFFF, which disbanding treats as no cargo, once the 120
    // has been paid out.
    EXPECT_EQ(scout->resourcesAboard, 0xFFFF);
    EXPECT_EQ(home->PopulationCount(), people + crew);
    EXPECT_NE(GetFocusUnit(), scout);
    // A ship out of play is not scrapped twice.
    StarshipDisbandAtWorld(scout, home);
    EXPECT_EQ(human->cash, cash + 120);
}

TEST_F(FocusPopup, DisbandingPaysOnlyRealCargoAndOnlyIntoAWorld) {
    const int32_t cash = human->cash;
    // This value means no real cargo. Taken as an amount, it would add 65535 to the cash.
    scout->resourcesAboard = 0xFFFF;
    auto* const notAWorld = new stubs::StubUnit();
    extra.push_back(notAWorld);
    // The target is not a world, so nothing may happen: the ship stays in play, and the same ship
    // can be used for the valid call below.
    StarshipDisbandAtWorld(scout, notAWorld);
    EXPECT_TRUE(IsLiveObject(scout));
    StarshipDisbandAtWorld(scout, home);
    EXPECT_FALSE(IsLiveObject(scout));
    EXPECT_EQ(human->cash, cash);
}

TEST_F(FocusPopup, SelfDestructOnlyOnceRiggedAndNotYetRequested) {
    // This bit is what marks the ship as rigged; it must be set before the popup is drawn for the
    // row to appear.
    scout->unitFlags |= 0x20000;
    ScoutInSpace();
    Button* const row = Find("Self-destruct");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->colours[0], UiColours[Red]);
    ClickOn(row);
    // The right click on the confirmation cancels, so the flag is still 0 and the row is back to
    // its first text.
    ClickOn(Find("Self-destruct Confirmation"), true);
    EXPECT_EQ(scout->selfDestructArmed, 0);
    ClickOn(Find("Self-destruct"));
    ClickOn(Find("Self-destruct Confirmation"));
    // The second left click sets the flag. The row then stays on the popup, but a further click
    // must not bring the confirmation back.
    EXPECT_EQ(scout->selfDestructArmed, 1);
    // Requested already: dark grey, and clicks arm nothing.
    EXPECT_TRUE(IsButtonUnavailable(Find("Self-destruct")));
    ClickOn(Find("Self-destruct"));
    EXPECT_EQ(Find("Self-destruct Confirmation"), nullptr);
}

TEST_F(FocusPopup, PlayStyleRowSetsTheCaptainsStyle) {
    ScoutInSpace();
    // Points into the commander itself, so the test can write the style and see what the clicks
    // make of it through the same pointer.
    int8_t* const style = CommanderPlayStyle(scout->commander.get());
    ASSERT_NE(style, nullptr);
    *style = 3;
    // The style was written directly, so a redraw is needed before the row shows the new text.
    popup->Draw();
    ClickOn(Find("Berserk Play style"));
    // 3 is the last style, so a left click wraps to 0; the right click below goes back from 0 to
    // 3.
    EXPECT_EQ(*style, 0);
    EXPECT_NE(Find("Defensive Play style"), nullptr);
    ClickOn(Find("Defensive Play style"), true);
    EXPECT_EQ(*style, 3);
    popup->Draw();
    headless::DumpFrame("focus_unit_popup");
}

TEST_F(FocusPopup, RequestLineButtonsGreyAtTheEndsOfTheList) {
    // The label functions get only the button, so the ship whose requests they deal with has to
    // come from the focus.
    SetFocusUnit(scout);
    Commander* const captain = scout->commander.get();
    static const char* const codes[] = {"LaCa", "IoDr", "FuGe"};
    // The list keeps the address and not a copy of the text, so the codes must live as long as the
    // list does.
    for (const char* code : codes) PtrListAppend(&captain->targets[0], reinterpret_cast<uintptr_t>(code));
    struct Case {
        int32_t selected;
        bool up, down, clear;
    };
    // Position 0 means nothing is selected and greys all three. Among three requests, the first
    // cannot move up, the last cannot move down, and each can be cleared.
    const Case cases[] = {
        {0, false, false, false}, {1, false, true, true}, {2, true, true, true}, {3, true, false, true}};
    // One button, not on any page, is relabelled for each purpose, so what counts is its state
    // right after each call.
    Button* button = AllocButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        SelectedRequest = c.selected;
        LabelRequestUp(button);
        EXPECT_EQ(Label(button), "Move up");
        EXPECT_EQ(!IsButtonUnavailable(button), c.up);
        LabelRequestDown(button);
        EXPECT_EQ(!IsButtonUnavailable(button), c.down);
        LabelCancelRequest(button);
        EXPECT_EQ(!IsButtonUnavailable(button), c.clear);
        LabelRequestPick(button, 2);
        EXPECT_EQ(button->selected, c.selected == 2 ? 1 : 0);
    }
    // "Clear All" holds back further requests and drops the plan with its service world.
    captain->serviceWorld = home;
    LabelCancelAutoBuild(button);
    button->rect = {0, 0, 10, 10};
    // The event goes straight to the handler because the button is on no page that could pass a
    // click to it; 1 is the expected answer.
    EXPECT_EQ(button->handler->OnEvent(button, EventLeftClick), 1u);
    EXPECT_EQ(PtrListCount(&captain->targets[0]), 0);
    EXPECT_EQ(captain->serviceWorld, nullptr);
    EXPECT_EQ(captain->serviceHold, 12);
    // The test allocated the button itself, so it has to give it back.
    FreeButtonList(button);
    // The selection is a global that outlives the test, so it is put back to "none" for the tests
    // that follow.
    SelectedRequest = 0;
}

}  // namespace
