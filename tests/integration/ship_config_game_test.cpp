// The ship configuration popup and the console's page buttons in a started game on the booted
// engine: what the popup offers the new scout and a larger ship, how additions are placed and
// faced, copying, applying, the limits of the working configuration, and the console buttons
// that flash, open their popups and fire. Ends with a player's walk through the first months.
#include <gtest/gtest.h>

#include <cstdio>

#include <cstring>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/missions.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/spacedocks.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_design.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/console_buttons.h"
#include "screens/focus_buttons.h"
#include "screens/message_log.h"
#include "screens/ship_config_popup.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "support/headless.h"
#include "support/player_clicks.h"
#include "support/ui_harness.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

using playtest::ClickOn;
using playtest::Labelled;
using playtest::LineText;
using playtest::PressSpace;

Page* ConfigPage() { return GetPage(ConfigurationPageId); }

// The choice lines stand in the rows above the "... More ..." row.
std::vector<Button*> ChoiceLines() {
    std::vector<Button*> lines;
    Page* const page = ConfigPage();
    for (Button* b = page->buttons; b; b = b->next)
        if (b->look == GetButtonLook(16) && b->rect.y0 < page->inner.y0 + 8 * 15) lines.push_back(b);
    return lines;
}

int32_t ChoiceOf(const char* code) {
    const TechnologyItem* const type = FindTechnologyItem(code);
    for (size_t i = 0; type && i < ShipConfigChoices.size(); ++i)
        if (ShipConfigChoices[i] == type->serial + 1) return static_cast<int32_t>(i);
    return -1;
}

Button* ConsoleButton(int32_t index) {
    for (Button* b = GetPage(ConsolePageId)->buttons; b; b = b->next)
        if (b->look == GetButtonLook(19) && b->userValue == index) return b;
    return nullptr;
}

class ConfigGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        SetChoiceIndex(GetCivilizationsChoice(), 3);
        GalaxySeed = 31;
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        Genesis();
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        scout = AsStarship(PlayerStarshipAt(human, 0));
        ASSERT_NE(scout, nullptr);
    }
    void TearDown() override {
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }

    void Know(const char* code) {
        const TechnologyItem* const type = FindTechnologyItem(code);
        ASSERT_NE(type, nullptr) << code;
        human->research->itemStates[static_cast<size_t>(type->serial)] |= ItemKnown;
    }
    void Open(Starship* ship) {
        CloseModalPopup(0);
        SetFocusUnit(ship);
        ShowPage(ConfigurationPageId, -1);
        headless::StepFrames(2);
        ASSERT_TRUE(IsPageShown(ConfigurationPageId));
    }
    Starship* NewShip(int32_t hull) {
        return StarshipInit("Extra", HumanPlayerId, scout->starIndex, scout->x + 400, scout->y, hull, 0, 0);
    }

    // The research prompt: a project from the Research Projects popup.
    void PickAProject() {
        for (int i = 0; i < 40 && LineText().find("Pick a Research Project") == std::string::npos; ++i)
            headless::StepFrames(1);
        playtest::PickFirstProject();
        ASSERT_NE(human->research->project, nullptr);
    }
    // As the player: the focus popup from the console, combat handling clicked round to the
    // captain choosing missions, the popup closed.
    void HandMissionsToTheCaptain(Starship* ship, bool dump) {
        EXPECT_NE(GetCombatMode(ship), 2) << "a captain handling missions was asked again";
        SetFocusUnit(ship);
        ClickOn(ConsoleButton(17));
        // While the ship waits for its orders the console's focus button opens the prompt's popup.
        if (!IsPageShown(FocusUnitPageId)) {
            CloseModalPopup(0);
            ShowPage(FocusUnitPageId, -1);
            headless::StepFrames(2);
        }
        ASSERT_TRUE(IsPageShown(FocusUnitPageId));
        Page* const focusPage = GetPage(FocusUnitPageId);
        for (int k = 0; k < 3 && GetCombatMode(ship) != 2; ++k) {
            Button* handling = Labelled(focusPage, "Starship captain is handling");
            if (!handling) handling = Labelled(focusPage, "I'm handling combat");
            ClickOn(handling);
        }
        ASSERT_EQ(GetCombatMode(ship), 2);
        EXPECT_NE(Labelled(focusPage, "Starship captain is handling missions"), nullptr);
        if (dump) headless::DumpFrame("focus_popup_handing_over");
        CloseModalPopup(0);
        headless::StepFrames(1);
    }

    Player* human = nullptr;
    Starship* scout = nullptr;
};

TEST_F(ConfigGame, AFullScoutGreysEveryChoiceAndAddsNothing) {
    Know("NuMn");
    Open(scout);
    ASSERT_EQ(scout->hullClass, 0);
    EXPECT_EQ(ChoiceOf("NuMn"), -1) << "mines are never offered";
    // The first draw filled the record from the scout's components.
    EXPECT_EQ(scout->designCount, GetComponentCount(scout->componentSet.get()));
    EXPECT_EQ(ConfigFreeSlots, scout->designFreeSpace);
    EXPECT_GT(ConfigFreeSlots, 0);
    ASSERT_FALSE(ShipConfigChoices.empty());
    headless::DumpFrame("ship_config_new_scout");

    // The hull's 10 places all in use.
    scout->designFreeSpace = 0;
    Open(scout);
    EXPECT_EQ(ConfigFreeSlots, 0);
    const std::vector<Button*> lines = ChoiceLines();
    ASSERT_FALSE(lines.empty());
    for (const Button* line : lines) EXPECT_EQ(line->colours[0], UiColours[DarkGrey]) << line->labels[0].text;
    const std::vector<uint8_t> before = ConfigTypes;
    ClickOn(lines[0]);
    EXPECT_EQ(ConfigTypes, before);
    EXPECT_EQ(AddToShipConfig(0), 0);
    // A right click on a dark grey line opens no technology help either.
    ClickOn(lines[0], true);
    EXPECT_FALSE(IsPageShown(TechHelpPageId));
    EXPECT_TRUE(IsPageShown(ConfigurationPageId));
}

TEST_F(ConfigGame, CopyingAScoutIntoACruiserAddsTheLargerHullsPlaces) {
    Open(scout);
    EXPECT_EQ(Labelled(ConfigPage(), "Copy "), nullptr) << "one starship: nothing to copy";
    const int32_t aloneTop = ConfigPage()->outer.y0;

    Starship* const cruiser = NewShip(5);
    Open(scout);
    EXPECT_EQ(ConfigPage()->outer.y0, aloneTop - 15);
    // The cruiser is larger than the scout: never offered to it.
    Button* copy = Labelled(ConfigPage(), "Copy ");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->labels[0].text, "Copy ... configuration");
    EXPECT_EQ(copy->colours[0], UiColours[DarkGrey]);

    Open(cruiser);
    copy = Labelled(ConfigPage(), "Copy ");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->labels[0].text), std::string("Copy ") + scout->GetName() + " configuration");
    EXPECT_EQ(copy->colours[0], UiColours[Aqua]);
    ClickOn(copy);
    EXPECT_EQ(CopySourceShip, scout);
    EXPECT_EQ(ConfigFreeSlots, scout->designFreeSpace + (20 - 10));
    EXPECT_EQ(ConfigTypes, std::vector<uint8_t>(scout->designTypes, scout->designTypes + scout->designCount));
    headless::DumpFrame("ship_config_cruiser_copy");
}

TEST_F(ConfigGame, AdditionsAreFacedByKind) {
    Starship* const cruiser = NewShip(5);
    Know("LaSc");
    Know("NuFi");
    Know("DfFi");
    Know("PhCa");
    Open(cruiser);
    ConfigFreeSlots = 20;
    const auto mountOf = [](const char* code) {
        std::vector<int> mounts;
        for (size_t i = 0; i < ConfigTypes.size(); ++i)
            if (ConfigTypes[i] == FindTechnologyItem(code)->serial + 1) mounts.push_back(ConfigMounts[i]);
        return mounts;
    };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(AddToShipConfig(ChoiceOf("LaSc")), 1);
    EXPECT_EQ(mountOf("LaSc"), (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(AddToShipConfig(ChoiceOf("NuFi")), 1);
    ASSERT_EQ(AddToShipConfig(ChoiceOf("DfFi")), 1);
    ASSERT_EQ(AddToShipConfig(ChoiceOf("PhCa")), 1);
    EXPECT_EQ(mountOf("NuFi"), std::vector<int>{4});
    EXPECT_EQ(mountOf("DfFi"), std::vector<int>{4});
    EXPECT_EQ(mountOf("PhCa"), std::vector<int>{0});

    // The entries stay in sort-key order.
    for (size_t i = 1; i < ConfigTypes.size(); ++i)
        EXPECT_LE(ConfigEntryType(static_cast<int32_t>(i) - 1)->SortKey(),
                  ConfigEntryType(static_cast<int32_t>(i))->SortKey());

    // The facing button: dark grey for the fighter bay, a toggle for the forward laser.
    const auto select = [&](const char* code) {
        for (size_t i = 0; i < ConfigTypes.size(); ++i)
            if (ConfigTypes[i] == FindTechnologyItem(code)->serial + 1)
                SelectedConfigEntry = static_cast<int32_t>(i) + 1;
        ConfigPage()->Draw();
    };
    select("NuFi");
    Button* facing = Labelled(ConfigPage(), "Forward Facing");
    ASSERT_NE(facing, nullptr);
    EXPECT_EQ(facing->colours[0], UiColours[DarkGrey]);
    select("PhCa");
    facing = Labelled(ConfigPage(), "Aft Facing");
    ASSERT_NE(facing, nullptr);
    EXPECT_EQ(facing->colours[0], UiColours[Aqua]);
    ClickOn(facing);
    EXPECT_EQ(mountOf("PhCa"), std::vector<int>{1});
    EXPECT_NE(Labelled(ConfigPage(), "Forward Facing"), nullptr);
    headless::DumpFrame("ship_config_facings");
}

// The newest of two ships, its record filled and reviewed: the offered copy moves off it at the
// first draw, and only the kept edits make the configuration usable again.
TEST_F(ConfigGame, EditsSurviveTheTechnologyHelp) {
    Starship* const ship = NewShip(5);
    ASSERT_GE(AddComponentByCode(ship->componentSet.get(), "LaSc", 0, 0, 0), 0);
    StarshipUpdateDesignRecord(ship);
    ship->awaitsConfiguration = 0;
    Open(ship);
    EXPECT_EQ(ConfigChanged, 0);
    EXPECT_EQ(Labelled(ConfigPage(), "Use this configuration!")->colours[0], UiColours[DarkGrey]);
    ASSERT_GT(ConfigFreeSlots, 0);
    ClickOn(ChoiceLines().at(0));
    const std::vector<uint8_t> edited = ConfigTypes;
    ASSERT_EQ(ConfigChanged, 1);
    // Right click on an entry line: the help of its technology, then back.
    Button* entry = nullptr;
    for (Button* b = ConfigPage()->buttons; b; b = b->next)
        if (b->look == GetButtonLook(16) && b->userValue == 1 && b->rect.y0 > ConfigPage()->inner.y0 + 8 * 15)
            entry = b;
    ASSERT_NE(entry, nullptr);
    ClickOn(entry, true);
    ASSERT_TRUE(IsPageShown(TechHelpPageId));
    ShowPage(ConfigurationPageId, -1);
    headless::StepFrames(2);
    EXPECT_EQ(ConfigTypes, edited);
    Button* const use = Labelled(ConfigPage(), "Use this configuration!");
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->colours[0], UiColours[Aqua]);
    // A plain reopen drops them.
    Open(ship);
    EXPECT_NE(ConfigTypes, edited);
}

TEST_F(ConfigGame, UsingTheConfigurationWritesTheRecordAndClearsTheReviewMark) {
    ASSERT_EQ(scout->awaitsConfiguration, 1);
    Open(scout);
    Button* const use = Labelled(ConfigPage(), "Use this configuration!");
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->colours[0], UiColours[Aqua]);
    if (ConfigFreeSlots > 0) ClickOn(ChoiceLines().at(0));
    const std::vector<uint8_t> types = ConfigTypes;
    const int16_t free = ConfigFreeSlots;
    ClickOn(Labelled(ConfigPage(), "Use this configuration!"));
    EXPECT_FALSE(IsPageShown(ConfigurationPageId));
    EXPECT_EQ(scout->awaitsConfiguration, 0);
    EXPECT_EQ(std::vector<uint8_t>(scout->designTypes, scout->designTypes + scout->designCount), types);
    EXPECT_EQ(scout->designFreeSpace, free);
    // Applied and unchanged: nothing more to use.
    Open(scout);
    EXPECT_EQ(Labelled(ConfigPage(), "Use this configuration!")->colours[0], UiColours[DarkGrey]);
}

// Docked at its world's spacedock with items on order, the scout's popup lists the build and its
// controls instead of the choices; the controls reorder and cancel the dock's work.
TEST_F(ConfigGame, TheBuildListReplacesTheChoicesWhileDocked) {
    World* const world = static_cast<World*>(PlayerWorldAt(human, 0));
    ASSERT_NE(world, nullptr);
    Spacedock* const dock = world->spacedock ? world->spacedock : SpacedockCreate(world, 1);
    ASSERT_NE(dock, nullptr);
    Commander* const captain = scout->commander.get();
    ASSERT_NE(captain, nullptr);
    const char* const first = FindTechnologyItem("LaSc")->Code();
    const char* const second = FindTechnologyItem("NuFi")->Code();
    for (const char* code : {first, second}) {
        PtrListAppendPtr(&captain->targets[0], const_cast<char*>(code));
        PtrListAppendPtr(&captain->targets[1], static_cast<char*>(nullptr));
    }
    captain->serviceWorld = world;
    dock->dockedShip = scout;
    SelectedRequest = 5;
    Open(scout);
    ASSERT_TRUE(ShipConfigBuilding(scout));
    EXPECT_EQ(SelectedRequest, 2) << "clamped to the list";
    EXPECT_EQ(Labelled(ConfigPage(), "... More ..."), nullptr);
    std::vector<Button*> lines;
    for (Button* b = ConfigPage()->buttons; b; b = b->next)
        if (b->look == GetButtonLook(16) && b->rect.y0 < ConfigPage()->inner.y0 + 4 * 15) lines.push_back(b);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::string(lines[0]->labels[0].text).rfind(FindTechnologyItem("LaSc")->Name(-1), 0), 0u);
    // Each line ends in the dock's estimate for its item.
    for (int32_t i = 0; i < 2; ++i) {
        char time[8];
        std::snprintf(time, sizeof time, "%3d", SpacedockItemTime(dock, scout, i));
        const std::string text = lines[i]->labels[0].text;
        EXPECT_EQ(text.substr(text.size() - 3), time) << i;
    }
    headless::DumpFrame("ship_config_building");

    // The first line picked: nothing above it to move past.
    ClickOn(lines[0]);
    EXPECT_EQ(SelectedRequest, 1);
    EXPECT_EQ(Labelled(ConfigPage(), "Move up")->colours[0], UiColours[DarkGrey]);
    ASSERT_NE(Labelled(ConfigPage(), "Move down"), nullptr);
    EXPECT_NE(Labelled(ConfigPage(), "Move down")->colours[0], UiColours[DarkGrey]);
    ClickOn(Labelled(ConfigPage(), "Move down"));
    EXPECT_EQ(SelectedRequest, 2);
    EXPECT_EQ(PtrListGetPtr<const char>(&captain->targets[0], 0), second);
    EXPECT_EQ(PtrListGetPtr<const char>(&captain->targets[0], 1), first);

    ClickOn(Labelled(ConfigPage(), "Clear"));
    ASSERT_EQ(PtrListCount(&captain->targets[0]), 1);
    EXPECT_EQ(PtrListGetPtr<const char>(&captain->targets[0], 0), second);
    ClickOn(Labelled(ConfigPage(), "Clear All"));
    EXPECT_EQ(PtrListCount(&captain->targets[0]), 0);
    EXPECT_FALSE(ShipConfigBuilding(scout));
    EXPECT_EQ(Labelled(ConfigPage(), "Clear All"), nullptr) << "back to the choices";
    dock->dockedShip = nullptr;
}

// A stop given from the popups is an order: the next navigator update keeps it and does not
// take the Go to order back. Using the configuration of a moving ship on a mission over its own
// world stops it there, as does the build list's "Clear All".
TEST_F(ConfigGame, StopsFromTheConfigurationAndTheBuildListHold) {
    World* const world = static_cast<World*>(PlayerWorldAt(human, 0));
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(GetPlanetBeneath(scout), world);
    Commander* const captain = scout->commander.get();
    Navigator* const nav = scout->navigator.get();
    ASSERT_TRUE(captain && nav);
    const auto goFar = [&] {
        Destination far;
        scout->GetPosition(&far.x, &far.y);
        far.x += 3000;
        far.star = scout->GetStarIndex();
        SetNavOrder(nav, NavOrderGoTo, far);
        NavigatorUpdate(nav);
        ASSERT_EQ(nav->orderKind, NavOrderGoTo);
    };

    captain->mission = MissionExplore;
    goFar();
    Open(scout);
    ClickOn(Labelled(ConfigPage(), "Use this configuration!"));
    NavigatorUpdate(nav);
    EXPECT_EQ(nav->orderKind, NavOrderFullStop) << "configured over its world";

    captain->mission = MissionNone;
    Spacedock* const dock = world->spacedock ? world->spacedock : SpacedockCreate(world, 1);
    ASSERT_NE(dock, nullptr);
    PtrListAppendPtr(&captain->targets[0], const_cast<char*>(FindTechnologyItem("LaSc")->Code()));
    PtrListAppendPtr(&captain->targets[1], static_cast<char*>(nullptr));
    captain->serviceWorld = world;
    dock->dockedShip = scout;
    goFar();
    Open(scout);
    ASSERT_NE(Labelled(ConfigPage(), "Clear All"), nullptr);
    ClickOn(Labelled(ConfigPage(), "Clear All"));
    NavigatorUpdate(nav);
    EXPECT_EQ(nav->orderKind, NavOrderFullStop) << "after Clear All";
    dock->dockedShip = nullptr;
}

// The working configuration's limits: the record holds 20 entries whatever the free space, a
// choice outside the list adds nothing, entries naming no type are skipped, and a copied crew mix
// larger than the hull leaves no negative Unskilled count.
TEST_F(ConfigGame, TheWorkingConfigurationKeepsItsLimits) {
    Open(scout);
    ASSERT_FALSE(ShipConfigChoices.empty());
    const int32_t count = static_cast<int32_t>(ShipConfigChoices.size());
    for (const int32_t index : {-1, count, 1000}) EXPECT_EQ(AddToShipConfig(index), 0) << index;

    ConfigTypes.assign(DesignSlots, ConfigTypes.empty() ? 1 : ConfigTypes[0]);
    ConfigMounts.assign(DesignSlots, 4);
    ConfigFreeSlots = 100;
    EXPECT_EQ(AddToShipConfig(0), 0);
    EXPECT_EQ(ConfigTypes.size(), static_cast<size_t>(DesignSlots));
    ConfigPage()->Draw();
    for (const Button* line : ChoiceLines()) EXPECT_EQ(line->colours[0], UiColours[DarkGrey]);

    // An entry of none draws no line and can be removed without a size.
    ConfigTypes[3] = 0;
    ConfigTypes[4] = 250;
    ConfigPage()->Draw();
    EXPECT_EQ(ConfigEntryType(3), nullptr);
    EXPECT_EQ(ConfigEntryType(4), nullptr);
    SelectedConfigEntry = 4;
    ConfigPage()->Draw();
    EXPECT_EQ(SelectedConfigEntry, 0) << "a selection of none is cleared";
    SelectedConfigEntry = 4;
    EXPECT_EQ(RemoveSelectedConfigEntry(), 1);
    EXPECT_EQ(ConfigFreeSlots, 100);

    Starship* const gunboat = NewShip(1);
    Open(gunboat);
    ConfigChanged = 1;
    CopySourceShip = scout;
    const uint8_t mix[CrewKinds] = {10, 10, 10, 0, 0};
    std::memcpy(scout->crewMix, mix, sizeof mix);
    ASSERT_EQ(ApplyShipConfig(), 1);
    EXPECT_EQ(gunboat->crewMix[0], 10);
    EXPECT_EQ(gunboat->crewMix[CrewKinds - 1], 0) << "25 places, 30 copied";
    EXPECT_EQ(CopySourceShip, nullptr);
}

TEST_F(ConfigGame, ConsoleButtonsOpenFlashAndFire) {
    // Flashing: research without a project, unrest above 300.
    EXPECT_EQ(ConsoleButtonState(3), 2);
    EXPECT_EQ(ConsoleButtonState(1), 1);
    human->turmoil = 301;
    EXPECT_EQ(ConsoleButtonState(1), 2);
    human->turmoil = 300;
    EXPECT_EQ(ConsoleButtonState(1), 1);

    // Research: a press opens the popup, the next closes it, the next opens it again.
    Button* const research = ConsoleButton(3);
    ASSERT_NE(research, nullptr);
    for (const bool shown : {true, false, true}) {
        ClickOn(research);
        EXPECT_EQ(IsPageShown(ResearchProjectsPageId) != 0, shown);
    }
    CloseModalPopup(0);

    // Configuration: 35 for a starship, 14 for a world, unavailable for any other kind.
    SetFocusUnit(scout);
    EXPECT_EQ(ConsoleButtonPage(9), ConfigurationPageId);
    SetFocusUnit(PlayerWorldAt(human, 0));
    EXPECT_EQ(ConsoleButtonPage(9), ProductionPageId);
    EXPECT_EQ(ConsoleButtonState(9), 1);
    SetFocusUnit(scout);
    scout->kindFlags = KindFreighter;
    EXPECT_EQ(ConsoleButtonState(9), 0);
    scout->kindFlags = KindStarship;
    ClickOn(ConsoleButton(9));
    EXPECT_TRUE(IsPageShown(ConfigurationPageId));
    CloseModalPopup(0);

    // Fire ready: the scout is the battle's manual-fire unit with a weapon locked on.
    ClearPromptQueue();
    AppendToPromptQueue(scout);
    PromptState.state = PromptBattles;
    PromptState.index = 0;
    PromptState.manualFire = 1;
    ComponentSet* const set = scout->componentSet.get();
    ASSERT_GT(GetComponentCount(set), 0);
    set->selectedWeapon = 0;
    GetComponent(set, 0)->hitChance = 50;
    EXPECT_EQ(ConsoleButtonState(13), 2);
    Button* const fire = ConsoleButton(13);
    ASSERT_NE(fire, nullptr);
    RefreshButton(fire, 1);
    EXPECT_EQ(fire->markIndex, 1) << "the fire picture";
    uitest::Move((fire->rect.x0 + fire->rect.x1) / 2, (fire->rect.y0 + fire->rect.y1) / 2);
    headless::StepFrames(2);
    EXPECT_TRUE(IsPageShown(WeaponsPageId)) << "hovering opens the weapons popup";
    const int32_t elsewhere = scout->starIndex == 0 ? 1 : 0;
    SelectStarSystemView(elsewhere, 0, 0, 1);
    ClickOn(fire);
    EXPECT_EQ(CurrentStarSystem, scout->starIndex) << "a click centres on the unit first";
    EXPECT_FALSE(IsPageShown(WeaponsPageId));
    GetComponent(set, 0)->hitChance = 0;
    EXPECT_EQ(ConsoleButtonState(13), 1);
    RefreshButton(fire, 1);
    EXPECT_EQ(fire->markIndex, 0);
    PromptState = PromptStateRecord{};
    ClearPromptQueue();

    // The scout's configuration prompt makes the configuration button flash.
    PromptState.state = PromptOrders;
    AppendToPromptQueue(scout);
    PromptState.index = 0;
    AttentionKind = 3;
    EXPECT_EQ(ConsoleButtonState(9), 2);
    EXPECT_EQ(ConsoleButtonState(15), 1);
    AttentionKind = 4;
    EXPECT_EQ(ConsoleButtonState(9), 1);
    EXPECT_EQ(ConsoleButtonState(15), 2);
    AttentionKind = 0;
    PromptState = PromptStateRecord{};
    ClearPromptQueue();
}

// A new player's first months: research, the scout's configuration, then every prompt answered.
TEST_F(ConfigGame, AWalkThroughTheFirstMonths) {
    PickAProject();

    bool configured = false;
    bool handedOver = false;
    std::vector<std::string> prompts;
    for (int i = 0; i < 6000 && std::string(CurrentDateText()) < "2200.03"; ++i) {
        if (AttentionKind == 0) {
            headless::StepFrames(1);
            continue;
        }
        const std::string line = LineText();
        prompts.push_back(line);
        if (line.find("awaits Configuration Setup") != std::string::npos) {
            if (GetFocusUnit() == scout) EXPECT_EQ(ConsoleButtonState(9), 2) << "the configuration button flashes";
            PressSpace();
            ASSERT_TRUE(IsPageShown(ConfigurationPageId)) << line;
            EXPECT_EQ(GetFocusUnit(), scout);
            if (!configured) headless::DumpFrame("ship_config_walkthrough");
            for (Button* choice : ChoiceLines())
                if (choice->colours[0] != UiColours[DarkGrey]) {
                    ClickOn(choice);
                    break;
                }
            ClickOn(Labelled(ConfigPage(), "Use this configuration!"));
            EXPECT_FALSE(IsPageShown(ConfigurationPageId));
            configured = true;
            continue;
        }
        // Left to choose its own missions, the captain stops asking.
        Starship* const waiting = AsStarship(GetPromptObject());
        if (line.find("awaits Mission Selection") != std::string::npos && waiting) {
            HandMissionsToTheCaptain(waiting, !handedOver);
            handedOver = true;
        }
        if (IsPageShown(ResearchProjectsPageId)) CloseModalPopup(0);
        PressSpace();
    }
    for (const std::string& text : prompts) std::printf("prompt: %s\n", text.c_str());
    std::printf("date %s line %s\n", CurrentDateText(), LineText().c_str());
    EXPECT_TRUE(configured);
    EXPECT_EQ(scout->awaitsConfiguration, 0);
    EXPECT_STREQ(CurrentDateText(), "2200.03");
}

// The scout configured and its errand over, no mission left: it asks for one. Handed to its
// captain in the focus popup, it is not asked again and the months run on.
TEST_F(ConfigGame, ACaptainHandlingMissionsIsNotAskedForOne) {
    scout->awaitsConfiguration = 0;
    scout->crewAdvicePending = 0;
    scout->commander->SetMission(scout, MissionNone, 0);
    ASSERT_NE(GetCombatMode(scout), 2);
    PickAProject();
    int asked = 0;
    for (int i = 0; i < 6000 && std::string(CurrentDateText()) < "2200.03"; ++i) {
        if (AttentionKind == 0) {
            headless::StepFrames(1);
            continue;
        }
        const std::string line = LineText();
        if (line.find("awaits Mission Selection") != std::string::npos && GetPromptObject() == scout) {
            ++asked;
            SetFocusUnit(scout);
            EXPECT_EQ(ConsoleButtonState(15), 2) << "the navigation button flashes";
            HandMissionsToTheCaptain(scout, true);
        }
        PressSpace();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(GetCombatMode(scout), 2);
    EXPECT_STREQ(CurrentDateText(), "2200.03");
}

}  // namespace
