// The Communications popup over a booted game with a small dialogue of its own: scrolling the
// log, the hail option and its candidate, the two sides and their standing, the replies with the
// offer change, the units a human's unit may hail, the H key, and the captains that hail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/dialog_bytes.h"
#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/ship_captain.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/virtual_keys.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/focus_unit.h"
#include "players/hail_state.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/statements.h"
#include "screens/comms_page.h"
#include "shell/calendar.h"
#include "shell/key_commands.h"
#include "shell/frame_state.h"
#include "support/headless.h"
#include "ui/button.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

using testdialog::Node;

// Hello or Trade or NeverMind from the hailer; the other side proposes SwapWorldInfo, which is
// accepted or refused.
const std::vector<std::string> Names = {"none", "Hello", "SwapWorldInfo", "Accept", "Refuse", "NeverMind", "Trade"};
const std::vector<Node> Nodes = {
    {1, 6, 2},    // 0 Hello
    {5, -1, -1},  // 1 NeverMind
    {2, -1, 3},   // 2 SwapWorldInfo
    {3, 4, -1},   // 3 Accept
    {4, -1, -1},  // 4 Refuse
    {0, -1, -1},  // 5 unused
    {6, 1, 2},    // 6 Trade
};

int32_t TradeConsulted() {
    OfferKindShown = 3;
    return 1;
}

std::vector<std::string> Labels(const Page* page) {
    std::vector<std::string> labels;
    for (const Button* b = page->buttons; b; b = b->next) labels.push_back(b->labels[0].text ? b->labels[0].text : "");
    return labels;
}

Button* Labelled(Page* page, const std::string& prefix) {
    for (Button* b = page->buttons; b; b = b->next)
        if (b->labels[0].text && std::string(b->labels[0].text).rfind(prefix, 0) == 0) return b;
    return nullptr;
}

// The last row: the offer change, then Close.
Button* ChangeButton(Page* page) {
    Button* b = page->buttons;
    while (b && b->next && b->next->next) b = b->next;
    return b;
}

bool Grey(const Button* b) { return b->colours[0] == UiColours[DarkGrey]; }

class Comms : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(2, 0x5EED));
        TimeStopped = 1;
        human = GetPlayer(HumanPlayerId);
        rival = GetPlayer(testgame::ComputerPlayers(1).at(0));
        scout = AsStarship(PlayerStarshipAt(human, 0));
        ship = AsStarship(PlayerStarshipAt(rival, 0));
        ASSERT_TRUE(scout && ship && scout->hailState && ship->hailState);
        // The statements' own behaviour stays out of the page's tests.
        const auto hook = RegisterStatementsHook;
        RegisterStatementsHook = nullptr;
        ASSERT_TRUE(testdialog::LoadDialog(testdialog::MakeDialog(
            Names, 5, {{"Pirate2Ship", 0}, {"Ship2Pirate", 0}, {"World2World", 0}, {"Ship2Ship", 0}}, Nodes)));
        RegisterStatementsHook = hook;
        human->hook = Destination{};
        SetFocusUnit(scout);
        ClearTransmissionLog();
        headless::StepFrames(2);
        MakeScreenViewCurrent();
    }
    void TearDown() override {
        TimeStopped = 0;
        EndConversation();
        ClearDialogData();
        ClearTransmissionLog();
        ClearFocusUnits();
        testgame::EndStartedGame();
        Shutdown();
    }
    // The rival's ship close to the scout, and the two players met.
    void BringTheShipClose() {
        const StarRecord* const record = GetStarRecord(scout->GetStarIndex());
        battle::PlaceShip(ship, scout->GetStarIndex(), scout->x + 200 - record->x, scout->y - record->y);
        EncounterUnit(rival->relations.get(), scout, ship);
        EncounterUnit(human->relations.get(), ship, scout);
    }
    Page* Drawn() {
        Page* const page = GetPage(CommunicationsPageId);
        EXPECT_EQ(page->Draw(), 1u);
        return page;
    }

    Player* human = nullptr;
    Player* rival = nullptr;
    Starship* scout = nullptr;
    Starship* ship = nullptr;
};

TEST_F(Comms, TheLogScrollsByTwoWithinItsLines) {
    Page* page = Drawn();
    EXPECT_TRUE(Grey(Labelled(page, "Scroll Log Up"))) << "an empty log";
    EXPECT_TRUE(Grey(Labelled(page, "Scroll Log Down"))) << "an empty log";
    struct Case {
        int32_t lines, top;
        const char* button;
        int32_t after;
    };
    const Case cases[] = {
        {10, 4, "Scroll Log Down", 8}, {7, 1, "Scroll Log Down", 5}, {10, 2, "Scroll Log Down", 4},
        {10, 3, "Scroll Log Up", 1},   {10, 1, "Scroll Log Up", 0},
    };
    for (const Case& c : cases) {
        ClearTransmissionLog();
        for (int32_t i = 0; i < c.lines; ++i) AddLogLine(("line " + std::to_string(i)).c_str(), 0);
        SetTransmissionLogTop(static_cast<int16_t>(c.top));
        page = Drawn();
        Button* const b = Labelled(page, c.button);
        ASSERT_NE(b, nullptr);
        ASSERT_FALSE(Grey(b)) << c.top;
        b->handler->OnEvent(b, EventLeftClick);
        EXPECT_EQ(TransmissionLogTop(), c.after) << c.button << " from " << c.top;
    }
    // At the newest five lines there is nothing further down.
    ClearTransmissionLog();
    for (int32_t i = 0; i < 10; ++i) AddLogLine("line", 0);
    EXPECT_TRUE(Grey(Labelled(Drawn(), "Scroll Log Down")));
}

TEST_F(Comms, TheHailOptionOffersTheHookedUnitOrTheCaptainsPick) {
    // Far from anyone and nothing hooked: nobody to hail.
    std::vector<std::string> labels = Labels(Drawn());
    ASSERT_GE(labels.size(), 5u);
    EXPECT_EQ(labels[2], "Hail nobody");
    EXPECT_TRUE(Grey(GetPage(CommunicationsPageId)->buttons->next->next));
    EXPECT_EQ(labels[3], "Change hail...");
    EXPECT_EQ(labels[labels.size() - 2], "Change...");
    EXPECT_EQ(labels.back(), "Close");
    // Close by, the captain picks the rival's ship.
    BringTheShipClose();
    EXPECT_EQ(scout->commander->TryHail(scout), ship);
    Page* page = Drawn();
    Button* hail = Labelled(page, "Hail ");
    ASSERT_NE(hail, nullptr);
    EXPECT_EQ(std::string(hail->labels[0].text), std::string("Hail ") + ship->GetName());
    EXPECT_EQ(hail->colours[0], PlayerColour(rival->id, -1));
    // A hooked world of the rival's comes first, once the human has found it; a city stands for it.
    World* const theirs = static_cast<World*>(PlayerWorldAt(rival, 0));
    ASSERT_GT(PtrListCount(&theirs->cities), 0);
    human->hook.object = reinterpret_cast<SpaceObject*>(PtrListGetAt(&theirs->cities, 0));
    theirs->discoveredMask &= ~(1u << HumanPlayerId);
    EXPECT_EQ(HailCandidate(scout), ship) << "an unknown world is not offered";
    theirs->discoveredMask |= 1u << HumanPlayerId;
    EXPECT_EQ(HailCandidate(scout), theirs);
    human->hook.object = ship;
    // The click asks for the hail; the option then waits for it.
    page = Drawn();
    hail = Labelled(page, "Hail ");
    hail->handler->OnEvent(hail, EventLeftClick);
    EXPECT_EQ(scout->hailState->hailedUnit, ship);
    EXPECT_NE(scout->hailState->requestCount, scout->hailState->handledCount);
    EXPECT_TRUE(Grey(Labelled(Drawn(), "Hail ")));
}

TEST_F(Comms, EachSideShowsItsNameAndStandingButWorldsUnfoundAndPiratesHideIt) {
    BringTheShipClose();
    World* const mine = static_cast<World*>(PlayerWorldAt(human, 0));
    World* const theirs = static_cast<World*>(PlayerWorldAt(rival, 0));
    theirs->discoveredMask &= ~(1u << HumanPlayerId);
    Starship* const pirate = StarshipInit("Pirate", 0, scout->GetStarIndex(), scout->x, scout->y + 150, 1, 0, 0);
    ASSERT_NE(pirate->commander, nullptr);
    struct Case {
        const char* what;
        SpaceObject *hailer, *hailed, *focus;
        std::string name;
        size_t leftLines, rightLines;
    };
    const std::vector<Case> cases = {
        {"a civilization's ship", scout, ship, scout, ship->GetName(), 4, 3},
        {"a world not found", theirs, mine, mine, "Unknown world", 0, 0},
        {"pirates", pirate, scout, scout, pirate->GetName(), 0, 0},
    };
    for (const Case& c : cases) {
        StartConversation(c.hailer, c.hailed);
        ASSERT_FALSE(IsConversationIdle()) << c.what;
        SetFocusUnit(c.focus);
        CommsParty left, right;
        CommsParties(c.focus, &left, &right);
        EXPECT_EQ(left.unit, c.focus) << c.what;
        EXPECT_EQ(right.unit, c.hailer == c.focus ? c.hailed : c.hailer) << c.what;
        EXPECT_EQ(right.name, c.name) << c.what;
        EXPECT_EQ(left.standing.size(), c.leftLines) << c.what;
        EXPECT_GE(right.standing.size(), c.rightLines) << c.what;
        if (c.leftLines) EXPECT_NE(left.standing[0].find(" Endian"), std::string::npos);
        EXPECT_EQ(Drawn()->id, CommunicationsPageId) << c.what;
        EndConversation();
    }
    // Their cash shows at the easiest skill, or with spies on them.
    StartConversation(scout, ship);
    SetFocusUnit(scout);
    CommsParty left, right;
    ComputerSkill = 0;
    CommsParties(scout, &left, &right);
    ASSERT_EQ(right.standing.size(), 4u);
    EXPECT_EQ(right.standing[3], "$" + std::to_string(rival->cash));
    AddToDeleteList(pirate);
}

TEST_F(Comms, RepliesAreTheHumansTurnAndChangeWaitsForAnOfferConsulted) {
    BringTheShipClose();
    RegisterStatement("Trade", nullptr, nullptr, TradeConsulted, nullptr);
    Page* page = Drawn();
    Button* change = ChangeButton(page);
    EXPECT_STREQ(change->labels[0].text, "Change...") << "no talk yet";
    EXPECT_TRUE(Grey(change));
    StartConversation(scout, ship);
    ASSERT_EQ(Hailer(), scout) << FindConversation(scout, ship);
    page = Drawn();
    std::vector<std::string> labels = Labels(page);
    const std::vector<std::string> turn = {"Scroll Log Up", "Scroll Log Down", "Hello said", "Trade said",
                                           "NeverMind said", "Change Trade Offers...", "Close"};
    EXPECT_EQ(labels, turn);
    change = ChangeButton(page);
    EXPECT_EQ(change->colours[0], UiColours[Aqua]);
    // It opens the trade offers over the talk; the talk goes on when they close.
    change->handler->OnEvent(change, EventLeftClick);
    headless::StepFrames(1);
    EXPECT_EQ(GetModalPopupId(), TradeOffersPageId);
    CloseModalPopup(0);
    page = Drawn();
    // The human says Hello; the rival answers with its proposal, and Trade is no longer among
    // the replies.
    Button* const hello = Labelled(page, "Hello said");
    EXPECT_EQ(hello->userValue, 0);
    hello->handler->OnEvent(hello, EventLeftClick);
    EXPECT_EQ(CurrentSpeaker(), ship);
    EXPECT_EQ(SayNodeAt(3), 0) << "not the human's turn";
    EXPECT_EQ(ComputerReply(), 0);
    page = Drawn();
    labels = Labels(page);
    const std::vector<std::string> answer = {"Scroll Log Up", "Scroll Log Down", "Accept said", "Refuse said",
                                             "Change...", "Close"};
    EXPECT_EQ(labels, answer);
    EXPECT_TRUE(Grey(ChangeButton(page)));
    EXPECT_EQ(TransmissionLogCount(), 2);
    Button* const accept = Labelled(page, "Accept said");
    accept->handler->OnEvent(accept, EventLeftClick);
    EXPECT_TRUE(IsConversationIdle());
    EXPECT_STREQ(TransmissionLogLine(TransmissionLogCount() - 1), EndOfTransmission);
}

TEST_F(Comms, AHumansUnitListsWhomItMayHailAndHAsksForAHail) {
    World* const home = static_cast<World*>(PlayerWorldAt(human, 0));
    World* const theirs = static_cast<World*>(PlayerWorldAt(rival, 0));
    SetFocusUnit(home);
    ASSERT_EQ(GetFocusUnit(), home);
    Commander* const commander = home->commander.get();
    ASSERT_NE(commander, nullptr);
    EXPECT_EQ(ListHailCandidates(commander, home), 0) << "no one met yet";
    LastKeyCode = LetterKey('H');
    EXPECT_EQ(KeyCommand(EventKeyUp), 1u);
    EXPECT_EQ(UnitHailFlag(commander, -99), 0) << "nobody to hail";
    // Met, with one of the rival's worlds known: that world can be hailed from afar, from the
    // next date on.
    theirs->discoveredMask |= 1u << HumanPlayerId;
    EncounterUnit(human->relations.get(), theirs, home);
    EncounterUnit(rival->relations.get(), home, theirs);
    EXPECT_EQ(ListHailCandidates(commander, home), 0) << "today's list stands";
    CurrentDate.currentDate = GetCurrentDate() + 1;
    ASSERT_EQ(ListHailCandidates(commander, home), 1);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&commander->hailCandidates, 0), theirs);
    EXPECT_EQ(KeyCommand(EventKeyUp), 1u);
    EXPECT_EQ(UnitHailFlag(commander, -99), 1);
    // A ship hails worlds only in their own system; a computer's unit lists nobody.
    RefreshHailCandidates(scout->commander.get(), scout);
    EXPECT_EQ(scout->commander->hailCandidateCount, scout->GetStarIndex() == theirs->GetStarIndex() ? 1 : 0);
    RefreshHailCandidates(theirs->commander.get(), theirs);
    EXPECT_EQ(theirs->commander->hailCandidateCount, 0);
}

TEST_F(Comms, AComputersCaptainHailsWhenItHasSomethingToSayAndPiratesAtMostEveryFiftyFrames) {
    BringTheShipClose();
    // Far enough into the game for a first hail of the pirates.
    CurrentDate.currentDate = 500;
    FrameCount = 1000;
    Relations* const relations = rival->relations.get();
    ShipCaptain* const captain = static_cast<ShipCaptain*>(ship->commander.get());
    // Nothing to say: no hail.
    SetPendingStatement(relations, HumanPlayerId, 0);
    captain->DiplomacyStep(ship);
    EXPECT_EQ(ship->hailState->hailedUnit, nullptr);
    // Something to say, but not before the next contact date.
    SetPendingStatement(relations, HumanPlayerId, FindStatement("SwapWorldInfo"));
    ScheduleNextContact(relations, HumanPlayerId, GetCurrentDate());
    captain->DiplomacyStep(ship);
    EXPECT_EQ(ship->hailState->hailedUnit, nullptr);
    relations->nextContact[HumanPlayerId] = 0;
    captain->DiplomacyStep(ship);
    EXPECT_EQ(ship->hailState->hailedUnit, scout);
    EXPECT_GT(NextContactDate(relations, HumanPlayerId), GetCurrentDate());
    EXPECT_EQ(human->hook.object, scout) << "the hailed human's hook is on his unit";
    // A human's captain never hails on its own.
    scout->commander->DiplomacyStep(scout);
    EXPECT_EQ(scout->hailState->hailedUnit, nullptr);
    // With nothing to say to the human, a pirate close by is worth a word now and then.
    ship->hailState->hailedUnit = nullptr;
    SetPendingStatement(relations, HumanPlayerId, 0);
    Starship* const pirate = StarshipInit("Pirate", 0, ship->GetStarIndex(), ship->x, ship->y + 150, 1, 0, 0);
    ASSERT_NE(FindConversation(ship, pirate), -1);
    captain->lastHailTime = GetFrameCount() - 50;
    captain->DiplomacyStep(ship);
    EXPECT_EQ(ship->hailState->hailedUnit, nullptr) << "50 frames are not enough";
    captain->lastHailTime = GetFrameCount() - 51;
    captain->DiplomacyStep(ship);
    EXPECT_EQ(ship->hailState->hailedUnit, pirate);
    EXPECT_EQ(captain->lastHailTime, GetFrameCount());
    EXPECT_EQ(captain->TryHail(ship), scout) << "the first ship that would talk";
    AddToDeleteList(pirate);
}

}  // namespace
