// The focus unit's popups in a started game on the booted engine: the production popup's queue,
// choices and scrapping, the training and crew mix popups, the energy popup's order and taps,
// the weapons popup's rows, the artifacts popup's paging and use, and the prompt pieces that
// lead to them (the focus button's page, the research return, tip 26, X and the rotate drag).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/world_governor.h"
#include "engine/app.h"
#include "engine/input_events.h"
#include "engine/program_entry.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/build_queue.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "screens/main_view_input.h"
#include "screens/main_view_page.h"
#include "screens/message_log.h"
#include "screens/news.h"
#include "screens/popups/artifacts_popup.h"
#include "screens/popups/crew_mix_popup.h"
#include "screens/popups/production_popup.h"
#include "screens/popups/training_popup.h"
#include "screens/view_state.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/prompts.h"
#include "shell/tips.h"
#include "support/headless.h"
#include "support/player_clicks.h"
#include "support/ui_harness.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"
#include "technology/weapon_set.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

using playtest::ClickOn;
using playtest::Labelled;

// Collects the page's buttons in the order of its linked list, which the tests use as row order. A
// negative look takes them all; otherwise a button counts when its look pointer equals the one
// registered under that number. The pointers still belong to the page, so tests ask again after a
// step that may redraw it.
std::vector<Button*> ButtonsOf(int32_t pageId, int32_t look = -1) {
    std::vector<Button*> out;
    for (Button* b = GetPage(pageId)->buttons; b; b = b->next)
        if (look < 0 || b->look == GetButtonLook(look)) out.push_back(b);
    return out;
}

// Matches the text of the first label exactly and skips buttons whose label isn't text. Captions
// such as "+" and "Unlocked" repeat from row to row, so callers pick a row by position: at(0) is
// the first skill. With no match the vector is empty and at() throws, which fails the test.
std::vector<Button*> LabelledAll(int32_t pageId, const std::string& text) {
    std::vector<Button*> out;
    for (Button* b : ButtonsOf(pageId))
        if (b->labelKind == LabelText && b->labels[0].text && text == b->labels[0].text) out.push_back(b);
    return out;
}

// Judges by the first colour alone and reads through b unchecked, so the caller must pass a button
// that was found.
bool Grey(const Button* b) { return b->colours[0] == UiColours[DarkGrey]; }

int32_t ChargeUsers(ComponentSet* set) { return CategoryListLength(set, ListEnergyUsers, -1); }

// Gives each test a freshly booted game with the human player's first ship and first world at
// hand. Much of what the tests touch is global state (prompt record, edit records, control level),
// so a test that changes it by hand usually puts it back itself.
class FocusPopupsGame : public ::testing::Test {
protected:
    // The main view is shown and stepped before the text box is hidden, so that the popups open
    // over a plain main view. The casts rely on entry 0 of the player's ships and of its worlds
    // existing; a failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, 31));
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        HideTextBox();
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        scout = AsStarship(PlayerStarshipAt(human, 0));
        world = static_cast<World*>(PlayerWorldAt(human, 0));
        ASSERT_NE(scout, nullptr);
        ASSERT_NE(world, nullptr);
    }
    // GoogleTest runs this after a failed test or a failed SetUp too. The order goes from the
    // inside out: the popup, then the game it shows, then the engine that carries both.
    void TearDown() override {
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }

    // Closes what is open and lets a frame pass before moving the focus, so the new popup starts
    // from the main view and not as a follow-on of the old one. The focus must be set before
    // ShowPage, because these popups take their subject from it. A failed ASSERT ends this helper
    // only, not the test that called it.
    void Open(SpaceObject* unit, int32_t pageId) {
        CloseModalPopup(0);
        headless::StepFrames(1);
        SetFocusUnit(unit);
        ShowPage(pageId, -1);
        headless::StepFrames(2);
        ASSERT_TRUE(IsPageShown(pageId)) << pageId;
    }
    // Puts a second human ship in the scout's own star system, 400 units along x from it. Callers
    // choose the hull by number and give the ship the parts the test needs.
    Starship* NewShip(int32_t hull) {
        return StarshipInit("Extra", HumanPlayerId, scout->starIndex, scout->x + 400, scout->y, hull, 0, 0);
    }
    // Exactly n components that need a charge.
    void MakeChargeUsers(ComponentSet* set, int32_t n) {
        while (ChargeUsers(set) > 0) RemoveComponent(set, GetCategoryList(set, ListEnergyUsers)[0], 0);
        // Goes through the technology items by serial and adds the first suitable type again and
        // again; when the set refuses it with a negative result, the next type gets its turn. If
        // nothing more fits before n is reached, the ASSERT below reports it.
        for (int32_t serial = 0; serial < GetTechnologyItemCount() && ChargeUsers(set) < n; ++serial) {
            const TechnologyItem* const type = TechnologyItemByIndex(serial);
            // Generators are left out so that the set's generator count stays as it was. The floor
            // of 100 matters to the colour test: with a smaller full charge, one unit would be
            // worth more than one percent and some percentages could not be hit.
            if (!type || type->ChargeNeeded() < 100 || IsCategory(type, "Generator")) continue;
            while (ChargeUsers(set) < n && AddComponentByIndex(set, serial, 0, 0, 0) >= 0) {}
        }
        ASSERT_EQ(ChargeUsers(set), n);
    }
    // The choice lines stand above the "... More ..." row.
    std::vector<Button*> ChoiceLines() {
        std::vector<Button*> lines;
        const Page* const page = GetPage(ProductionPageId);
        // The choice lines and the "More" row share look 16, so only their position tells them
        // apart: a line counts when its top is less than 120 pixels (8 rows of 15) below the inner
        // top.
        for (Button* b : ButtonsOf(ProductionPageId, 16))
            if (b->rect.y0 < page->inner.y0 + 8 * 15) lines.push_back(b);
        return lines;
    }
    // The Item Slots lines follow the six queue lines.
    std::vector<Button*> ComponentLines() {
        // Call this with the queue view showing, not the choices: it drops the first
        // BuildQueueSize lines of look 16 unread, and erasing more lines than the page has would
        // be undefined.
        std::vector<Button*> lines = ButtonsOf(ProductionPageId, 16);
        lines.erase(lines.begin(), lines.begin() + BuildQueueSize);
        return lines;
    }
    // A line's userValue is an index into ProductionChoices, and the byte there is the item's
    // serial plus one. The byte is read as unsigned so that values above 127 don't turn negative:
    // 200 gives serial 199, where a signed reading would give -56.
    const TechnologyItem* ChoiceItem(const Button* line) {
        const int32_t value = static_cast<uint8_t>(ProductionChoices.data[line->userValue]);
        return TechnologyItemByIndex(value - 1);
    }
    // Expects an empty queue, since the final check compares the whole count with the number
    // inserted. Entries go straight into the queue without passing through the popup.
    void FillQueue(const TechnologyItem* item, int32_t count) {
        for (int32_t i = 0; i < count; ++i) QueueInsertItem(&world->productionQueue, BuildQueueSize - 1, item, 10, 0, 0);
        ASSERT_EQ(world->productionQueue.count, count);
    }
    // Builds its own choice list, so it works without the popup being open. The item must take at
    // least one month, because a build of zero months need not leave an entry in the queue, and
    // must have a size. Returns null if nothing qualifies. The result points into the technology
    // table and outlives the freed array.
    const TechnologyItem* FirstQueueableChoice() {
        ByteArray choices{};
        BuildProductionChoices(world, &choices);
        const TechnologyItem* found = nullptr;
        for (int32_t i = 0; i < ByteArrayCount(&choices) && !found; ++i) {
            const TechnologyItem* const item = TechnologyItemByIndex(static_cast<uint8_t>(choices.data[i]) - 1);
            int32_t cost = 0, months = 0;
            char reason = 0;
            if (item && WorldCanBuild(world, item, &cost, &months, &reason) && months > 0 && item->Size() > 0)
                found = item;
        }
        ByteArrayFree(&choices);
        return found;
    }

    Player* human = nullptr;
    Starship* scout = nullptr;
    World* world = nullptr;
};

// --- production ---

TEST_F(FocusPopupsGame, AddingPaysAndSelectsTheNewEntryAndRemovingRefunds) {
    Open(world, ProductionPageId);
    ClickOn(Labelled(GetPage(ProductionPageId), "Add"));
    ASSERT_EQ(ProductionChoosing, 1);
    Button* chosen = nullptr;
    int32_t cost = 0, months = 0;
    for (Button* line : ChoiceLines()) {
        char reason = 0;
        // WorldCanBuild writes cost and months for the line under test, so the loop must break at
        // the chosen line; going on would leave the cost of some later item to be compared with
        // the cash.
        if (!Grey(line) && WorldCanBuild(world, ChoiceItem(line), &cost, &months, &reason) && months > 0) {
            chosen = line;
            break;
        }
    }
    ASSERT_NE(chosen, nullptr) << "a buildable item on the first page";
    const int32_t cash = human->cash;
    const int32_t queued = world->productionQueue.count;
    ClickOn(chosen);
    EXPECT_EQ(ProductionChoosing, 0) << "back to the queue";
    EXPECT_EQ(world->productionQueue.count, queued + 1);
    // The new entry is the last one and becomes the selection, which is why Remove is live
    // straight away and takes off exactly this entry.
    EXPECT_EQ(world->productionQueue.selected, world->productionQueue.count - 1);
    EXPECT_EQ(human->cash, cash - cost);
    Button* const remove = Labelled(GetPage(ProductionPageId), "Remove");
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(Grey(remove));
    ClickOn(remove);
    EXPECT_EQ(world->productionQueue.count, queued);
    // The refund is the full price: cash falls by cost on adding and returns to its old value on
    // removal, with no game time in between.
    EXPECT_EQ(human->cash, cash);
}

TEST_F(FocusPopupsGame, AFullQueueOrAClientGreysTheChoicesButAddStillOpens) {
    const TechnologyItem* const item = FirstQueueableChoice();
    ASSERT_NE(item, nullptr);
    FillQueue(item, BuildQueueSize);
    Open(world, ProductionPageId);
    ClickOn(Labelled(GetPage(ProductionPageId), "Add"));
    ASSERT_FALSE(ChoiceLines().empty());
    for (Button* line : ChoiceLines()) EXPECT_TRUE(Grey(line)) << line->labels[0].text;
    // The choice function is called directly, past the grey button, to show that the limit is kept
    // there as well and not just in the button's colour.
    EXPECT_FALSE(AddProductionChoice(static_cast<int32_t>(ChoiceLines()[0]->userValue))) << "no seventh entry";

    QueueClear(&world->productionQueue);
    FillQueue(item, 1);
    // One entry is left and selected, so an empty queue or a missing selection can't be the reason
    // Remove is grey. What remains is servedUnit, which marks the world as working for another
    // unit.
    world->productionQueue.selected = 0;
    world->servedUnit = scout;
    // While choices are listed, Close goes back to the queue view and leaves the popup open, so
    // the lookups that follow still find its buttons.
    ClickOn(Labelled(GetPage(ProductionPageId), "Close"));
    ASSERT_EQ(ProductionChoosing, 0);
    EXPECT_TRUE(Grey(Labelled(GetPage(ProductionPageId), "Remove"))) << "the queue is the client's";
    ClickOn(Labelled(GetPage(ProductionPageId), "Add"));
    EXPECT_EQ(ProductionChoosing, 1);
    for (Button* line : ChoiceLines()) EXPECT_TRUE(Grey(line));
    // The link was set by hand, so it is cleared by hand before the game is taken down.
    world->servedUnit = nullptr;
}

TEST_F(FocusPopupsGame, TheOnlyGeneratorStaysAndOtherComponentsScrapForCash) {
    Open(world, ProductionPageId);
    ComponentSet* const set = world->componentSet.get();
    Button* generator = nullptr;
    Button* other = nullptr;
    for (Button* line : ComponentLines()) {
        // A component line's userValue is its index in the set plus one, so component 0 has value
        // 1. That leaves 0 free for "nothing selected" in SelectedWorldComponent, which the checks
        // below rely on.
        const Component* const c = GetComponent(set, static_cast<int32_t>(line->userValue) - 1);
        const TechnologyItem* const type = ComponentType(*c);
        if (IsCategory(type, "Generator")) generator = line;
        else if (!IsCategory(type, "Computer") && !other) other = line;
    }
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(set->generators, 1);
    EXPECT_TRUE(Grey(Labelled(GetPage(ProductionPageId), "Scrap"))) << "nothing selected";
    ClickOn(generator);
    // The selection is checked first, so that the grey Scrap button below is due to the part being
    // the last generator and not to a click that missed.
    EXPECT_NE(SelectedWorldComponent, 0);
    EXPECT_TRUE(Grey(Labelled(GetPage(ProductionPageId), "Scrap")));
    ClickOn(other);
    Button* const scrap = Labelled(GetPage(ProductionPageId), "Scrap");
    ASSERT_FALSE(Grey(scrap));
    const int32_t components = GetComponentCount(set);
    const int32_t cash = human->cash;
    ClickOn(scrap);
    EXPECT_EQ(GetComponentCount(set), components - 1);
    // The amount paid isn't fixed here, just that some cash comes in. The selection must then fall
    // back to 0, since the index it held no longer names the scrapped part.
    EXPECT_GT(human->cash, cash);
    EXPECT_EQ(SelectedWorldComponent, 0);
}

// An open popup changes to its counterpart when the focus moves between a world and a ship:
// production gives way to configuration, and training and crew mix replace each other in both
// directions. The change comes as frames are stepped, not inside SetFocusUnit, hence the frames
// before each check.
TEST_F(FocusPopupsGame, SisterPopupsFollowTheFocus) {
    Open(world, ProductionPageId);
    SetFocusUnit(scout);
    headless::StepFrames(3);
    EXPECT_TRUE(IsPageShown(ConfigurationPageId));
    Open(world, TrainingPageId);
    SetFocusUnit(scout);
    headless::StepFrames(3);
    EXPECT_TRUE(IsPageShown(CrewMixPageId));
    SetFocusUnit(world);
    headless::StepFrames(3);
    EXPECT_TRUE(IsPageShown(TrainingPageId));
}

TEST_F(FocusPopupsGame, AWorldOfMoreThanTwentyComponentsListsTwenty) {
    ComponentSet* const set = world->componentSet.get();
    const TechnologyItem* const small = FindTechnologyItem("LaSc");
    ASSERT_NE(small, nullptr);
    // Room for 24 is made first, then small parts are added until 24 or until the set refuses one.
    // The ASSERT asks just for more than the popup can list, so a refusal near the end does no
    // harm.
    GrowComponentArray(set, 24);
    while (GetComponentCount(set) < 24 && AddComponentByIndex(set, small->serial, 0, 0, 0) >= 0) {}
    ASSERT_GT(GetComponentCount(set), ProductionComponentLines);
    Open(world, ProductionPageId);
    EXPECT_EQ(static_cast<int32_t>(ComponentLines().size()), ProductionComponentLines);
    EXPECT_GE(GetPage(ProductionPageId)->outer.y0, 0) << "the popup stays on the screen";
}

// --- training and crew mix ---

TEST_F(FocusPopupsGame, TrainNowIsLiveOnceTheMixDiffersAndHandsItToTheGovernor) {
    Open(world, TrainingPageId);
    auto* const governor = static_cast<WorldGovernor*>(world->commander.get());
    Button* const train = Labelled(GetPage(TrainingPageId), "Train Now!");
    ASSERT_NE(train, nullptr);
    EXPECT_TRUE(Grey(train));
    const int32_t scientists = TrainingMix.values[0];
    // At 100 there would be no room for the "+" click to raise the value.
    ASSERT_LT(scientists, 100);
    ClickOn(LabelledAll(TrainingPageId, "+").at(0));
    EXPECT_EQ(TrainingMix.values[0], scientists + 1);
    int32_t sum = 0;
    for (const int32_t v : TrainingMix.values) sum += v;
    // The percentages stay a whole: what one skill gains the others lose. With scientists going
    // from 40 to 41, the rest must drop from 60 to 59 together.
    EXPECT_EQ(sum, 100);
    // Looked up again after the click, so the check reads the button as the page now has it.
    Button* const live = Labelled(GetPage(TrainingPageId), "Train Now!");
    ASSERT_FALSE(Grey(live));
    headless::DumpFrame("training_popup");
    ClickOn(live);
    EXPECT_EQ(governor->trainingPercent[0], scientists + 1);
    EXPECT_FALSE(IsPageShown(TrainingPageId));
}

TEST_F(FocusPopupsGame, ALockedSkillRefusesItsButtons) {
    Open(world, TrainingPageId);
    ClickOn(LabelledAll(TrainingPageId, "Unlocked").at(0));
    EXPECT_EQ(TrainingMix.locks[0], 1);
    // Several buttons can carry userValue 0, so the caption is checked too; what is left is the
    // "+" of the first skill, the one just locked.
    for (Button* b : ButtonsOf(TrainingPageId))
        if (b->userValue == 0 && b->labels[0].text && std::string(b->labels[0].text) == "+")
            EXPECT_EQ(b->flags, ButtonDisabled);
    // TrainingMix is global, so the lock is taken off by hand.
    TrainingMix.locks[0] = 0;
}

TEST_F(FocusPopupsGame, CrewSlidersFitTheCapacityAndAnotherShipReloads) {
    scout->crewCapacity = 30;
    // The five kinds add up to the capacity set above: 8 + 7 + 0 + 0 + 15 = 30.
    const uint8_t mix[CrewKinds] = {8, 7, 0, 0, 15};
    std::copy(mix, mix + CrewKinds, scout->crewMix);
    Open(scout, CrewMixPageId);
    const std::vector<Button*> sliders = ButtonsOf(CrewMixPageId, 15);
    ASSERT_EQ(sliders.size(), 5u);
    // Both edges of a rect belong to it, hence the + 1 when a width is worked out.
    EXPECT_EQ(sliders[0]->rect.x1 - sliders[0]->rect.x0 + 1, 38);
    EXPECT_EQ(CrewEdit.values[0], 8);
    // The sliders still equal the ship's own mix, so there is nothing to apply and the button is
    // grey.
    EXPECT_TRUE(Grey(Labelled(GetPage(CrewMixPageId), "Use these settings when docking!")));
    headless::DumpFrame("crew_mix_popup");

    Starship* const other = NewShip(2);
    ASSERT_NE(other, nullptr);
    // The focus moves from ship to ship while the popup stays open. It must load the new ship's
    // capacity and mix; keeping the old values would let one ship's settings be applied to
    // another.
    SetFocusUnit(other);
    headless::StepFrames(3);
    ASSERT_TRUE(IsPageShown(CrewMixPageId));
    EXPECT_EQ(CrewEdit.total, other->crewCapacity);
    EXPECT_EQ(CrewEdit.values[4], other->crewMix[4]);
}

TEST_F(FocusPopupsGame, ACrewMixAppliedOverAnOwnWorldTakesEffectAtOnce) {
    // The precondition of the whole test: the scout starts over a world of its own side. That is
    // why the new mix reaches the actual crew at once, with no docking order in between.
    const SpaceObject* const beneath = GetPlanetBeneath(scout);
    ASSERT_TRUE(beneath && beneath->kindFlags == KindWorld && beneath->owner == scout->owner);
    Open(scout, CrewMixPageId);
    ClickOn(LabelledAll(CrewMixPageId, "+").at(0));
    ASSERT_EQ(CrewEdit.values[0], scout->crewMix[0] + 1);
    // Kept in a local before the click that applies it, because CrewEdit is the popup's shared
    // edit record and the popup closes on that click.
    const int32_t wanted = CrewEdit.values[0];
    ClickOn(Labelled(GetPage(CrewMixPageId), "Use these settings when docking!"));
    EXPECT_FALSE(IsPageShown(CrewMixPageId));
    EXPECT_EQ(scout->crewMix[0], wanted);
    EXPECT_EQ(scout->crew[0], wanted);
}

// With no capacity the total is 0, so drawing the sliders has no whole to take shares of. Open
// draws the page for two frames and checks that it is still shown; the total then confirms that
// nothing was made up.
TEST_F(FocusPopupsGame, ACrewOfNoCapacityShowsNothingButZeroes) {
    scout->crewCapacity = 0;
    std::fill(scout->crewMix, scout->crewMix + CrewKinds, 0);
    Open(scout, CrewMixPageId);
    EXPECT_EQ(CrewEdit.total, 0);
}

// --- energy ---

TEST_F(FocusPopupsGame, TheEnergyPopupSizesToItsChargeUsers) {
    Starship* const ship = NewShip(5);
    ComponentSet* const set = ship->componentSet.get();
    // The empty list comes first as the base size. Five charge users then raise the top edge from
    // 477 to 387, which is 90 pixels or 18 for each row, while the bottom stays in place.
    MakeChargeUsers(set, 0);
    Open(ship, EnergyPageId);
    EXPECT_EQ(GetPage(EnergyPageId)->inner.y0, 477);
    EXPECT_EQ(ButtonsOf(EnergyPageId).size(), 1u) << "only Close";
    MakeChargeUsers(set, 5);
    Open(ship, EnergyPageId);
    EXPECT_EQ(GetPage(EnergyPageId)->inner.y0, 387);
    const std::vector<Button*> rows = ButtonsOf(EnergyPageId);
    // Five rows and Close, which comes last in the button list.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows.back()->rect.y1, 537) << "Close ends on the inner bottom";
    headless::DumpFrame("energy_popup");
}

TEST_F(FocusPopupsGame, DraggingAndClickingReorderTheChargeList) {
    Starship* const ship = NewShip(5);
    ComponentSet* const set = ship->componentSet.get();
    MakeChargeUsers(set, 5);
    Open(ship, EnergyPageId);
    const std::vector<int8_t> before = GetCategoryList(set, ListEnergyUsers);
    std::vector<Button*> rows = ButtonsOf(EnergyPageId);
    const auto mid = [](const Button* b, int32_t* x, int32_t* y) {
        *x = (b->rect.x0 + b->rect.x1) / 2;
        *y = (b->rect.y0 + b->rect.y1) / 2;
    };
    int32_t x = 0, y = 0, tx = 0, ty = 0;
    mid(rows[3], &x, &y);
    mid(rows[0], &tx, &ty);
    PlatformInjectMouseMove(x, y);
    PlatformInjectMouseButton(false, true, x, y);
    // Frames pass between press, move and release so that the page sees three separate events;
    // injected together they might not count as a drag.
    headless::StepFrames(2);
    PlatformInjectMouseMove(tx, ty);
    headless::StepFrames(2);
    PlatformInjectMouseButton(false, false, tx, ty);
    headless::StepFrames(3);
    // The dragged entry goes in front of the row it is dropped on and those between move down by
    // one. With entries 5, 6, 7, 8, 9, dropping the fourth on the first gives 8, 5, 6, 7, 9.
    const std::vector<int8_t> dropped = {before[3], before[0], before[1], before[2], before[4]};
    EXPECT_EQ(GetCategoryList(set, ListEnergyUsers), dropped);
    rows = ButtonsOf(EnergyPageId);
    ClickOn(rows[2]);
    // A plain click moves its row to the top of the list. Going on from 8, 5, 6, 7, 9, a click on
    // the third row gives 6, 8, 5, 7, 9.
    const std::vector<int8_t> clicked = {dropped[2], dropped[0], dropped[1], dropped[3], dropped[4]};
    EXPECT_EQ(GetCategoryList(set, ListEnergyUsers), clicked);
}

TEST_F(FocusPopupsGame, ADropAfterTheListShrankMovesOnlyEntriesStillThere) {
    Starship* const ship = NewShip(5);
    ComponentSet* const set = ship->componentSet.get();
    MakeChargeUsers(set, 5);
    Open(ship, EnergyPageId);
    const std::vector<Button*> rows = ButtonsOf(EnergyPageId);
    // Two charge users are lost while the fifth row is being dragged.
    RemoveComponent(set, GetCategoryList(set, ListEnergyUsers)[0], 0);
    // No frame is stepped after the removals, so the page still has its five rows while the list
    // has three entries. That gap is what the two drops below probe.
    RemoveComponent(set, GetCategoryList(set, ListEnergyUsers)[0], 0);
    const std::vector<int8_t> left = GetCategoryList(set, ListEnergyUsers);
    ASSERT_EQ(left.size(), 3u);
    // Row 4 no longer has an entry behind it, so its drop must leave the list alone. Row 2 still
    // stands for the last of the three, so its drop moves that entry to the front.
    rows[4]->handler->OnDrop(rows[4], rows[0]);
    EXPECT_EQ(GetCategoryList(set, ListEnergyUsers), left);
    rows[2]->handler->OnDrop(rows[2], rows[0]);
    EXPECT_EQ(GetCategoryList(set, ListEnergyUsers), (std::vector<int8_t>{left[2], left[0], left[1]}));
}

TEST_F(FocusPopupsGame, ChargeRowsAreColouredByPercentAndDisabledOffNormal) {
    Starship* const ship = NewShip(5);
    ComponentSet* const set = ship->componentSet.get();
    MakeChargeUsers(set, 4);
    // The pairs 74/75 and 24/25 lie on either side of a colour change, so a boundary that is off
    // by one percent shows up here.
    const int32_t percents[] = {74, 75, 24, 25};
    const uint16_t colours[] = {UiColours[Yellow], UiColours[Lime], UiColours[Red], UiColours[Apricot]};
    const std::vector<int8_t> list = GetCategoryList(set, ListEnergyUsers);
    for (size_t i = 0; i < 4; ++i) {
        Component* const c = GetComponent(set, list[i]);
        const int32_t full = ComponentType(*c)->ChargeNeeded();
        // Rounds up so that the division on the next line gives the wanted percent back. For a
        // full charge of 150 and 75 percent, 11250 + 99 over 100 is 113, and 11300 / 150 is 75
        // again; rounding down to 112 would read as 74.
        c->charge = (full * percents[i] + 99) / 100;
        ASSERT_EQ(c->charge * 100 / full, percents[i]);
    }
    Open(ship, EnergyPageId);
    const std::vector<Button*> rows = ButtonsOf(EnergyPageId);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i]->colours[0], colours[i]) << percents[i];
        EXPECT_EQ(rows[i]->flags, 0u);
    }
    ship->lifeState = LifeDisrupted;
    // The flags are set while the page is drawn, so the changed life state shows up after another
    // Draw.
    GetPage(EnergyPageId)->Draw();
    for (Button* row : ButtonsOf(EnergyPageId)) {
        // The last button is Close, which isn't a charge row and is left out of the check.
        if (row == ButtonsOf(EnergyPageId).back()) break;
        EXPECT_EQ(row->flags, ButtonDisabled);
    }
    ship->lifeState = LifeNormal;
}

TEST_F(FocusPopupsGame, ARightClickTapsAChargeAndLeavesAnEmptyOne) {
    Starship* const ship = NewShip(5);
    ComponentSet* const set = ship->componentSet.get();
    MakeChargeUsers(set, 2);
    const std::vector<int8_t> list = GetCategoryList(set, ListEnergyUsers);
    for (const int8_t index : list) GetComponent(set, index)->charge = 0;
    // With no stored energy and no charge in either component, the right click has nothing to
    // move, so any change seen below would come from the click itself.
    set->energyStored = 0;
    Open(ship, EnergyPageId);
    Component* const first = GetComponent(set, list[0]);
    ClickOn(ButtonsOf(EnergyPageId)[0], true);
    EXPECT_EQ(first->inactive, 0) << "nothing to tap";
    EXPECT_EQ(GetCategoryList(set, ListEnergyUsers), list);
    first->charge = ComponentType(*first)->ChargeNeeded();
    // The charge was changed behind the page's back, so it is drawn again before the second click.
    GetPage(EnergyPageId)->Draw();
    ClickOn(ButtonsOf(EnergyPageId)[0], true);
    EXPECT_EQ(first->charge, 0) << "the tapped charge went to the pool";
}

// --- weapons ---

TEST_F(FocusPopupsGame, TheWeaponsPopupAddsARowPerLaunchBayKind) {
    Starship* const ship = NewShip(5);
    ComponentSet* const set = ship->componentSet.get();
    Open(ship, WeaponsPageId);
    // The popup grows upwards from a fixed bottom, 15 pixels a row: three rows put the top at 492.
    // The two bay kinds set below add a row each and move it to 462.
    EXPECT_EQ(GetPage(WeaponsPageId)->inner.y0, 539 - 3 * 15 - 2) << "title, target and Close";
    EXPECT_TRUE(Grey(Labelled(GetPage(WeaponsPageId), "Change...")));
    EXPECT_NE(Labelled(GetPage(WeaponsPageId), "Close"), nullptr);
    set->fighterBays = 1;
    set->assaultPods = 1;
    GetPage(WeaponsPageId)->Draw();
    EXPECT_EQ(GetPage(WeaponsPageId)->inner.y0, 539 - 5 * 15 - 2);
    EXPECT_NE(Labelled(GetPage(WeaponsPageId), "Fighters"), nullptr);
    EXPECT_NE(Labelled(GetPage(WeaponsPageId), "Assault Pods"), nullptr);
    headless::DumpFrame("weapons_popup");
    // Moving the pointer out leaves the ship without a set while the object itself lives on in
    // kept. It goes back before any frame is stepped, since the rest of the game expects the ship
    // to have one.
    std::unique_ptr<ComponentSet> kept = std::move(ship->componentSet);
    EXPECT_EQ(GetPage(WeaponsPageId)->Draw(), 0u) << "no component set, nothing drawn";
    ship->componentSet = std::move(kept);
}

TEST_F(FocusPopupsGame, ThePointDefenceSwitchNeedsThePlayerFiring) {
    Starship* const ship = NewShip(5);
    ComponentSet* const set = ship->componentSet.get();
    // Adds one of each weapon type until the set reports a point defence weapon. Refused additions
    // are ignored here; the ASSERT after the loop tells whether one was found.
    for (int32_t serial = 0; serial < GetTechnologyItemCount() && !PointDefenseWeaponPresent(set); ++serial) {
        const TechnologyItem* const type = TechnologyItemByIndex(serial);
        if (type && IsCategory(type, "Weapon")) AddComponentByIndex(set, serial, 0, 0, 0);
    }
    ASSERT_TRUE(PointDefenseWeaponPresent(set));
    // The control level is a global setting, so it is kept here and put back after the last case.
    const int8_t control = ManualControlLevel;
    struct Case {
        int32_t mode;
        int8_t control;
        bool shown;
    };
    // The switch shows when the combat mode is 0 and the control level is 2 or 3. Mode 1 hides it
    // even at level 3, and level 1 hides it even in mode 0. The trace number joins the two, so 13
    // means mode 1 at level 3.
    for (const Case c : {Case{0, 3, true}, Case{1, 3, false}, Case{0, 1, false}, Case{0, 2, true}}) {
        SCOPED_TRACE(c.mode * 10 + c.control);
        SetCombatMode(ship, c.mode);
        ManualControlLevel = c.control;
        Open(ship, WeaponsPageId);
        // The caption depends on the present setting, so either wording means the switch is there.
        const bool shown = Labelled(GetPage(WeaponsPageId), "Restrict Point-defense") ||
                           Labelled(GetPage(WeaponsPageId), "Don't restrict Point-defense");
        EXPECT_EQ(shown, c.shown);
    }
    ManualControlLevel = control;
}

// --- artifacts ---

class ArtifactsGame : public FocusPopupsGame {
protected:
    // Empties the player's list, then adds count copies of a single artifact. Given a code it uses
    // the artifact with that code; without one, an artifact other than the three codes tested by
    // name. The search doesn't stop at a match, so the last one wins, and serial 0 is used if
    // there is none.
    void Hold(int32_t count, const char* code = nullptr) {
        while (UnitArtifactCount(human) > 0) RemoveUnitArtifact(human, 0);
        int32_t serial = 0;
        for (int32_t i = 0; i < GetArtifactCount(); ++i)
            if (GetArtifact(i) && (code ? std::string(GetArtifact(i)->code) == code
                                        : std::string(GetArtifact(i)->code) != "Rech" &&
                                              std::string(GetArtifact(i)->code) != "Expe" &&
                                              std::string(GetArtifact(i)->code) != "Upgr"))
                serial = i;
        for (int32_t i = 0; i < count; ++i) AddUnitArtifact(human, serial);
        ASSERT_EQ(UnitArtifactCount(human), count);
    }
    // Returns the list index behind the top artifact line, taken from its userValue. The scroll
    // rows are known by their leading "..." and passed over, as is Close; -1 means no artifact is
    // listed.
    int32_t FirstLine() {
        for (Button* b : ButtonsOf(ArtifactsPageId))
            if (b->labels[0].text && std::string(b->labels[0].text).rfind("...", 0) != 0 &&
                std::string(b->labels[0].text) != "Close")
                return static_cast<int32_t>(b->userValue);
        return -1;
    }
};

TEST_F(ArtifactsGame, FifteenFitAndThirtyPageByFourteen) {
    Hold(15);
    Open(scout, ArtifactsPageId);
    EXPECT_EQ(GetPage(ArtifactsPageId)->inner.y0, 269 - 2);
    EXPECT_EQ(Labelled(GetPage(ArtifactsPageId), "... Up ..."), nullptr);
    // Fifteen lines and Close. With no scroll rows needed, the list has room for one more artifact
    // than a scrolled page.
    EXPECT_EQ(ButtonsOf(ArtifactsPageId).size(), 16u);

    Hold(30);
    Open(scout, ArtifactsPageId);
    std::vector<int32_t> firsts{FirstLine()};
    EXPECT_TRUE(Grey(Labelled(GetPage(ArtifactsPageId), "... Up ...")));
    for (const char* scroll : {"... Down ...", "... Down ...", "... Up ...", "... Up ..."}) {
        ClickOn(Labelled(GetPage(ArtifactsPageId), scroll));
        firsts.push_back(FirstLine());
    }
    // A page moves by 14 and stops at the ends. With 30 artifacts the second step down would reach
    // 28 but is held at 30 - 14 = 16, so that the page stays full; going back up gives 2, and then
    // 0 instead of -12.
    EXPECT_EQ(firsts, (std::vector<int32_t>{0, 14, 16, 2, 0}));
    headless::DumpFrame("artifacts_popup");

    ClickOn(Labelled(GetPage(ArtifactsPageId), "... Down ..."));
    ASSERT_EQ(FirstArtifactShown, 14);
    SetFocusUnit(world);
    // Draw alone is enough for the reset: the page notices the new focus unit while drawing,
    // without being closed or reopened.
    GetPage(ArtifactsPageId)->Draw();
    EXPECT_EQ(FirstArtifactShown, 0) << "another focus unit starts at the top";
}

TEST_F(ArtifactsGame, AnUnusableArtifactIsGreyAndStillExplainsItself) {
    // The research artifact is never used on a unit.
    Hold(1, "Upgr");
    Open(scout, ArtifactsPageId);
    Button* const line = ButtonsOf(ArtifactsPageId).at(0);
    ASSERT_TRUE(Grey(line));
    ClickOn(line);
    // The left click on the grey line must not use up the artifact. The right click below still
    // opens its description, so grey stops the use and not the help.
    EXPECT_EQ(UnitArtifactCount(human), 1);
    ClickOn(ButtonsOf(ArtifactsPageId).at(0), true);
    EXPECT_TRUE(IsTextBoxShown());
    HideTextBox();

    Hold(1, "Rech");
    Open(scout, ArtifactsPageId);
    Button* const usable = ButtonsOf(ArtifactsPageId).at(0);
    ASSERT_FALSE(Grey(usable));
    ClickOn(usable);
    // Using the artifact takes it off the player's list and closes the popup.
    EXPECT_EQ(UnitArtifactCount(human), 0);
    EXPECT_FALSE(IsPageShown(ArtifactsPageId));
}

// A description's "%%" reads as one "%" in the help box; an entry whose artifact a use has taken
// off the list does nothing.
TEST_F(ArtifactsGame, HelpShowsOnePercentAndAnEntryPastTheListDoesNothing) {
    Hold(1, "Expe");
    Open(scout, ArtifactsPageId);
    Button* const line = ButtonsOf(ArtifactsPageId).at(0);
    ClickOn(line, true);
    ASSERT_TRUE(IsTextBoxShown());
    EXPECT_EQ(std::string(TextBox.body[0]), "Gives the starship that uses it 100% combat experience.");
    HideTextBox();
    while (UnitArtifactCount(human) > 0) RemoveUnitArtifact(human, 0);
    // The handler is called directly with a line whose entry 0 is gone, as can happen between a
    // use and the next draw. Both clicks must return 0 and leave the popup as it is.
    EXPECT_EQ(ArtifactListOnEvent(line, EventLeftClick), 0u);
    EXPECT_EQ(ArtifactListOnEvent(line, EventRightClick), 0u);
    EXPECT_FALSE(IsTextBoxShown());
    EXPECT_TRUE(IsPageShown(ArtifactsPageId));
    // Filling an entry past the end of the list leaves the line with the text it already had, here
    // still the name of the removed artifact.
    ArtifactListFillEntry(line, 0);
    EXPECT_STREQ(line->labels[0].text, GetArtifact(ArtifactSerial(FindArtifactByName("Expe")))->Name());
}

// --- prompts ---

TEST_F(FocusPopupsGame, TheFocusButtonOpensThePromptsPopup) {
    ASSERT_NE(GetCombatMode(scout), 2);
    SetFocusUnit(scout);
    // The prompt's unit and the focus are the same ship here, which is what lets AttentionKind
    // choose the page.
    PromptState.state = PromptOrders;
    PromptState.object = scout;
    const int32_t pages[] = {15, 15, 15, 35, 18, 17, 20};
    for (int32_t kind = 0; kind <= 6; ++kind) {
        AttentionKind = static_cast<uint8_t>(kind);
        EXPECT_EQ(GetFocusPopupPageId(), pages[kind]) << kind;
    }
    // Kind 4 gave page 18 while the scout was in focus; with the world in focus the same kind must
    // be ignored.
    AttentionKind = 4;
    SetFocusUnit(world);
    EXPECT_EQ(GetFocusPopupPageId(), FocusUnitPageId) << "the focus is not the prompted unit";
    AttentionKind = 0;
    PromptState = PromptStateRecord{};
}

TEST_F(FocusPopupsGame, TheResearchPromptReturnsToItsPopupUnlessOneIsOpenAtLevelTwo) {
    ASSERT_EQ(human->research->project, nullptr);
    // Stages the moment at which the research prompt is due, with a clear event line and no
    // attention kind left over, so that both calls start alike.
    const auto prompt = [] {
        ClearEventLine();
        AttentionKind = 0;
        PromptState.state = PromptDateUnit;
        PickResearchPrompt();
    };
    SetPageReturn(0, 2, 0);
    prompt();
    EXPECT_EQ(ShownPages.popupIdStack[2], ResearchProjectsPageId);
    EXPECT_EQ(MenuHighlight, ResearchMenuEntry);
    // With research paused nothing posts the prompt again.
    ResearchSuspended = 1;
    AdvanceToNextPrompt(1);
    EXPECT_EQ(MenuHighlight, 0) << "the continue clears the highlight";
    ResearchSuspended = 0;

    SetFocusUnit(world);
    // This time the second popup level is already taken by the training popup. The prompt must
    // leave it there and not replace what the player has open.
    SetPopupLevel(2);
    ShowPage(TrainingPageId, -1);
    headless::StepFrames(2);
    ASSERT_EQ(GetModalPopupId(), TrainingPageId);
    ASSERT_EQ(GetPopupStackDepth(), 2);
    prompt();
    EXPECT_EQ(ShownPages.popupIdStack[2], TrainingPageId);
}

TEST_F(FocusPopupsGame, AShipWithoutMissionsHearsOfComputersOnlyWhenAllKnownIsExplored) {
    scout->awaitsConfiguration = 0;
    scout->crewAdvicePending = 0;
    // Clears the event line, the prompt queue and the tips before prompting, so that the second
    // run isn't affected by what the first one queued or marked as shown.
    const auto orders = [this] {
        ClearEventLine();
        ClearPromptQueue();
        AppendToPromptQueue(scout);
        PromptState = PromptStateRecord{};
        PromptState.state = PromptOrders;
        ResetTipStates();
        ClearTipQueue();
        PromptWaitingUnits();
        ASSERT_NE(playtest::LineText().find("awaits Mission Selection"), std::string::npos) << playtest::LineText();
    };
    ASSERT_GT(UnrevealedStarCount, 0);
    orders();
    // A copy, because the next run clears TipQueue.
    const std::vector<uint8_t> after32 = TipQueue;
    EXPECT_NE(std::find(after32.begin(), after32.end(), 32), after32.end());
    for (int32_t i = 0; i + 1 < GetStarCount(); ++i) {
        StarSystem* const system = GetStarSystem(i);
        // Stars the player doesn't know of are passed over. Exploring the revealed ones is enough
        // to change the tip from 32 to 26, even with unrevealed stars remaining.
        if (!system->revealed) continue;
        StarSystemDiscover(system, HumanPlayerId);
        StarSystemExploredBy(system, HumanPlayerId, 1);
    }
    orders();
    EXPECT_NE(std::find(TipQueue.begin(), TipQueue.end(), 26), TipQueue.end());
}

TEST_F(FocusPopupsGame, TheAttackPromptsContinueOpensTheWeaponsPopupForTheUnit) {
    // The focus starts on the world, so that finding the scout in focus later proves the continue
    // moved it there.
    SetFocusUnit(world);
    ClearPromptQueue();
    AppendToPromptQueue(scout);
    PromptState = PromptStateRecord{};
    PromptState.state = PromptBattles;
    PromptState.object = scout;
    PromptState.battleWaiting = 1;
    ClearEventLine();
    PostEventMessage("ready to attack", 0, 0, 2, 0, 5, scout);
    ReportDamage(scout, 1, 0, nullptr);
    ASSERT_EQ(AttentionKind, 5);
    AdvanceToNextPrompt(0);
    headless::StepFrames(2);
    EXPECT_TRUE(IsPageShown(WeaponsPageId));
    EXPECT_EQ(GetFocusUnit(), scout);
    EXPECT_EQ(scout->navigator->inBattle, 1) << "its captain is in the battle";
    // Opening the popup doesn't use up the prompt. The attention kind stays at 5 until the
    // continue is called with 1, which clears it and opens nothing.
    EXPECT_EQ(AttentionKind, 5) << "the prompt waits on the popup";

    // Skipped: the continue moves on without opening anything.
    CloseModalPopup(0);
    headless::StepFrames(1);
    AdvanceToNextPrompt(1);
    EXPECT_EQ(AttentionKind, 0);
    EXPECT_FALSE(IsPageShown(WeaponsPageId));
    PromptState = PromptStateRecord{};
}

TEST_F(FocusPopupsGame, XFiresOnlyForTheBattlesUnitAndFlagsAHeldBattle) {
    SetFocusUnit(scout);
    ClearPromptQueue();
    AppendToPromptQueue(scout);
    PromptState = PromptStateRecord{};
    PromptState.state = PromptBattles;
    PromptState.hold = 1;
    BattleFlag = 0;
    ClearEventLine();
    PostEventMessage("attack", 0, 0, 2, 0, 5, scout);
    // The first X comes before damage is queued, so no battle is running and the flag must stay 0.
    // The same key after ReportDamage sets it, which shows that the queued damage makes the
    // difference.
    uitest::Key(LetterKey('x'));
    EXPECT_EQ(BattleFlag, 0u) << "no battle runs";
    ReportDamage(scout, 1, 0, nullptr);
    ASSERT_GT(CountQueuedDamage(), 0);
    uitest::Key(LetterKey('x'));
    EXPECT_EQ(BattleFlag, 1u);

    // The battle's unit with a weapon selected hands it to the weapon's fire.
    BattleFlag = 0;
    PromptState.manualFire = 1;
    ComponentSet* const set = scout->componentSet.get();
    ASSERT_GT(CategoryListLength(set, ListWeapons, -1), 0);
    set->selectedWeapon = GetCategoryList(set, ListWeapons)[0];
    scout->commander->reselectRequest = 0;
    EXPECT_EQ(FireFocusWeapon(0), 0u) << "the weapon rows offer no fire yet";
    EXPECT_EQ(BattleFlag, 0u) << "a fire is not a held battle";
    PromptState = PromptStateRecord{};
}

TEST_F(FocusPopupsGame, ADragFromTheRotateHandleTurnsTheUnitAndOneBesideItScrolls) {
    // Centres the view on the scout, so that the unit's place on the screen is the view centre and
    // the drags below can be given relative to it.
    SelectStarSystemView(scout->starIndex, scout->x, scout->y, 1);
    headless::StepFrames(2);
    // The prompt, then the order (which starts at once while its unit is prompted), after the
    // frames that would carry the turn out.
    ClearPromptQueue();
    AppendToPromptQueue(scout);
    PromptState = PromptStateRecord{};
    PromptState.state = PromptOrders;
    PromptState.ordersWaiting = 1;
    Destination place{};
    place.x = scout->x;
    place.y = scout->y;
    place.star = scout->starIndex;
    // The order is given after the last stepped frame and aims at the scout's own position. No
    // frame runs from here to the end of the test, so a change in the heading can come only from
    // the drag.
    SetNavOrder(scout->navigator.get(), NavOrderRotateToNewHeading, place);
    const int32_t heading = scout->navigator->targetHeading;
    ASSERT_EQ(scout->navigator->orderKind, NavOrderRotateToNewHeading);
    ASSERT_TRUE(PromptTargetAt(scout->x, scout->y));
    const StarSystem* const system = GetStarSystem(CurrentStarSystem);
    const int32_t originX = system->viewOrigin[0], originY = system->viewOrigin[1];
    // The main view's own mouse handling, as the page manager hands it a press, a drag and the end.
    const auto drag = [](int32_t x, int32_t y, int32_t dx, int32_t dy) {
        // MainViewInput takes the event type alone and reads the position from MouseX and MouseY,
        // so these are set before each call. A drag is a press, a move and a left click event as
        // its end.
        const auto at = [](uint32_t type, int32_t px, int32_t py) {
            MouseX = static_cast<int16_t>(px);
            MouseY = static_cast<int16_t>(py);
            MainViewInput(type);
        };
        at(EventLeftPress, x, y);
        at(EventLeftDrag, x + dx, y + dy);
        at(EventLeftClick, x + dx, y + dy);
    };
    // The view is centred on the scout: its point is the view centre.
    drag(ViewCentreX, ViewCentreY, 0, 12);
    EXPECT_NE(scout->navigator->targetHeading, heading) << "the unit turned";
    EXPECT_EQ(system->viewOrigin[0], originX);
    EXPECT_EQ(system->viewOrigin[1], originY);
    // This press lands 150 pixels right and 60 below the unit, away from the rotate handle, so the
    // same gesture scrolls the view. The drag runs along x, which is why that origin is compared.
    drag(ViewCentreX + 150, ViewCentreY + 60, 20, 0);
    EXPECT_NE(system->viewOrigin[0], originX) << "the view scrolled";
    PromptState = PromptStateRecord{};
}

}  // namespace

namespace {

// The player at the keyboard: the home world's production and training, then the scout's crew,
// energy, weapons and artifacts popups, each from its key.
TEST_F(FocusPopupsGame, APlayerRunsTheHomeWorldAndLooksOverTheScout) {
    SetFocusUnit(world);
    headless::StepFrames(2);
    uitest::Key(LetterKey('c'));
    headless::StepFrames(2);
    ASSERT_TRUE(IsPageShown(ProductionPageId));
    ClickOn(Labelled(GetPage(ProductionPageId), "Add"));
    Button* first = nullptr;
    for (Button* line : ChoiceLines())
        if (!first && !Grey(line)) first = line;
    ASSERT_NE(first, nullptr);
    // Read before the click, while the choice list that the line points into is still the one on
    // the screen.
    const TechnologyItem* const item = ChoiceItem(first);
    int32_t cost = 0, months = 0;
    char reason = 0;
    ASSERT_TRUE(WorldCanBuild(world, item, &cost, &months, &reason));
    const int32_t cash = human->cash;
    const int32_t queued = world->productionQueue.count;
    headless::DumpFrame("walk_production_choices");
    ClickOn(first);
    EXPECT_EQ(human->cash, cash - cost);
    // The cost is paid in either case, but an item of zero months need not enter the queue, so the
    // count is checked just for those that take time.
    if (months > 0) EXPECT_EQ(world->productionQueue.count, queued + 1) << item->Name(-1);
    headless::DumpFrame("walk_production_queue");
    uitest::Key(LetterKey('c'));
    headless::StepFrames(2);
    EXPECT_FALSE(IsPageShown(ProductionPageId)) << "C again closes it";

    uitest::Key(LetterKey('t'));
    headless::StepFrames(2);
    ASSERT_TRUE(IsPageShown(TrainingPageId));
    ClickOn(LabelledAll(TrainingPageId, "+").at(1));
    // Read after the "+" click and before "Train Now!", so it is the value the governor is
    // expected to receive.
    const int32_t engineers = TrainingMix.values[1];
    ClickOn(Labelled(GetPage(TrainingPageId), "Train Now!"));
    EXPECT_FALSE(IsPageShown(TrainingPageId));
    EXPECT_EQ(static_cast<WorldGovernor*>(world->commander.get())->trainingPercent[1], engineers);

    SetFocusUnit(scout);
    headless::StepFrames(2);
    // The key T opened training for the world above; with a ship in focus the same key opens the
    // crew mix.
    const std::pair<char, int32_t> keys[] = {
        {'t', CrewMixPageId}, {'e', EnergyPageId}, {'w', WeaponsPageId}, {'a', ArtifactsPageId}};
    for (const auto& [key, page] : keys) {
        uitest::Key(LetterKey(key));
        headless::StepFrames(2);
        EXPECT_TRUE(IsPageShown(page)) << key;
        headless::DumpFrame(std::string("walk_scout_") + key);
        // The key that opened the popup closes it again, so the next one in the list starts from
        // the main view.
        uitest::Key(LetterKey(key));
        headless::StepFrames(2);
        EXPECT_FALSE(IsPageShown(page)) << key;
    }
}

}  // namespace
