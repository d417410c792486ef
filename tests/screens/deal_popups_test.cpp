// The deal offer popups, the star system pick and the technology deals list during a hail
// between the human's and an opponent's homeworlds: the choice buttons, the lines' colours and
// sentences, the advisors' help, the pick list's paging and picks, and the technology list's
// placement, fall-back and dealable rows.
#include "screens/diplomacy/deal_popups.h"
#include "diplomacy_fixture.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/trade_lists.h"
#include "screens/diplomacy/star_pick_popup.h"
#include "screens/tech_deals_popup.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"

namespace {

// Drives the deal popups through their own buttons and checks the labels, the colours, the choices
// stored in the human's relations and the popup left on top. Each test calls Start first, which
// boots the game, has both sides meet and opens the talk between homeworlds. It then sets up cash,
// star lists or technology states directly and opens a page. The star and technology lists also
// take their player and return page from globals, so those are set before Open. The base fixture's
// TearDown ends the talk and the game and restores hidden world lists.
class DealPopups : public DiplomacyGame {
protected:
    // The order is fixed: Talk looks up a world of each side that the human knows, and the
    // opponent's become known only through Meet.
    void Start(int32_t civilizations = 2) {
        Boot(civilizations);
        opp = opponents.at(0);
        Meet(opp);
        Talk(opp);
        rival = GetPlayer(opp);
    }
    // Looked up on every call, so it needs the human that Boot sets.
    Relations* Mine() { return human->relations.get(); }
    // Stars without a world, owned by the player for the wanted or offered list.
    std::vector<int32_t> FreeStars(int32_t owner, size_t count) {
        // May return fewer than count when the galaxy runs out of free stars. The search ignores
        // the present owner, so a second call for another player picks the same stars again and
        // hands them over.
        std::vector<int32_t> stars;
        for (int32_t s = 0; s < GetStarCount() && stars.size() < count; ++s) {
            StarSystem* const system = GetStarSystem(s);
            Star* const star = GetStarObject(s);
            if (!system || !star || system->hasWorld) continue;
            star->ownerWord = static_cast<uint16_t>(owner);
            stars.push_back(s);
        }
        return stars;
    }
    void FillWanted(size_t count) {
        // The lists hold the star index plus one, so star 4 is stored as 5 and readers subtract
        // one.
        for (int32_t s : FreeStars(opp, count)) AddWantedSystem(Mine(), opp, s + 1);
    }
    // A technology the rival knows and the human does not.
    const Technology* RivalOnlyTech() {
        for (int32_t i = 0; i < static_cast<int32_t>(rival->research->techStates.size()); ++i)
            if (human->research->techStates[i] < TechDiscovered) {
                // The state is forced, not searched for: the first technology the human lacks is
                // given to the rival, so one is found unless the human knows them all.
                rival->research->techStates[i] = TechDiscovered;
                return TechnologyByIndex(i);
            }
        return nullptr;
    }
    // Keeps the order of the page's linked list, which lets tests address rows by index and find
    // Close at the back.
    std::vector<Button*> Rows(Page* page) {
        std::vector<Button*> rows;
        for (Button* b = page->buttons; b; b = b->next) rows.push_back(b);
        return rows;
    }

    // Both are unset until Start runs; rival points at the game's own player, so changes to its
    // cash or research act on the running game.
    int32_t opp = 0;
    Player* rival = nullptr;
};

TEST_F(DealPopups, TheChosenKindIsGreyAndAClickChoosesAnother) {
    Start();
    for (const int32_t pageId : {DealSweetenerPageId, ThreatAppeasementPageId}) {
        Page* const page = Open(pageId);
        ASSERT_EQ(GetModalPopupId(), pageId);
        const bool threat = pageId == ThreatAppeasementPageId;
        // The two popups store their choice separately. The second pass still expects kind 0
        // although the first has just set its own to 1.
        auto kind = [&] { return threat ? DemandKindFor(Mine(), opp) : RequestKindFor(Mine(), opp); };
        EXPECT_EQ(kind(), 0);
        EXPECT_TRUE(Grey(playtest::Labelled(page, "Pick Cash")));
        EXPECT_FALSE(Grey(playtest::Labelled(page, "Pick Tech")));
        playtest::ClickOn(playtest::Labelled(page, "Pick Tech"));
        EXPECT_EQ(kind(), 1);
        EXPECT_TRUE(Grey(playtest::Labelled(page, "Pick Tech")));
        EXPECT_FALSE(Grey(playtest::Labelled(page, "Pick Cash")));
        // A click on the grey one changes nothing.
        playtest::ClickOn(playtest::Labelled(page, "Pick Tech"));
        EXPECT_EQ(kind(), 1);
    }
}

TEST_F(DealPopups, ThreatAndSweetenerLinesGreyWithoutContactRedWhenTheyCannotPay) {
    Start();
    struct Case {
        int32_t pageId;
        const char* prefix;
    };
    for (const Case c : {Case{ThreatAppeasementPageId, "Threaten for $1000"},
                         Case{DealSweetenerPageId, "Sweeten agreements with $1000"}}) {
        // The boundary is strict: a rival with exactly $1000 still gets a red line, and $1001
        // clears it.
        rival->cash = 1000;
        Page* page = Open(c.pageId);
        Button* line = page->buttons;
        EXPECT_EQ(Text(line), c.prefix);
        EXPECT_EQ(line->colours[0], UiColours[Red]) << c.prefix;
        rival->cash = 1001;
        page = Open(c.pageId);
        EXPECT_EQ(page->buttons->colours[0], 0u) << c.prefix;
        // Cash stays at 1001 here, so the grey comes from the missing contact alone.
        SetRelation(Mine(), opp, RelationUnknown);
        page = Open(c.pageId);
        EXPECT_TRUE(Grey(page->buttons)) << c.prefix;
        // The next case shares this relation and needs contact again for its red and uncoloured
        // checks.
        SetRelation(Mine(), opp, RelationRival);
    }
}

TEST_F(DealPopups, ATradeTheHumanMustTopUpNamesTheCash) {
    Start();
    const Technology* const theirs = RivalOnlyTech();
    ASSERT_NE(theirs, nullptr);
    SelectWantedTech(Mine(), opp, theirs);
    ASSERT_EQ(WantedTech(Mine(), opp), theirs);
    int32_t value = 0;
    const std::string sentence = TechTradeSentence(opp, &value);
    // The null stands for the empty offered side, so the whole value of their technology falls to
    // the human as cash.
    EXPECT_EQ(value, TechTradeValue(nullptr, theirs, HumanPlayerId, opp));
    ASSERT_GT(value, 0);
    EXPECT_EQ(sentence, "Our $" + std::to_string(value) + " for their " + theirs->name);
    Page* const page = Open(TradeOffersPageId);
    EXPECT_EQ(Text(playtest::Labelled(page, "Our $")), sentence);
    // Nothing on either side: both names empty and no cash.
    SelectWantedTech(Mine(), opp, nullptr);
    EXPECT_EQ(std::string(SystemTradeSentence(opp, &value)), "Our  System for their  System");
    // The same variable held a positive sum from the technology trade, so this also shows that the
    // function writes its result when nothing is traded.
    EXPECT_EQ(value, 0);
}

TEST_F(DealPopups, TheSystemAdvisorExplainsItsSideByPopup) {
    Start();
    struct Case {
        int32_t pageId;
        const char* help;
    };
    for (const Case c :
         {Case{GiftsPageId, "Click to have your advisor pick a good star system to deal away."},
          Case{DealSweetenerPageId, "Click to have your advisor pick a good star system to deal for."},
          Case{TradeOffersPageId, "Click to have your advisor pick a good star system trade for you."}}) {
        Page* const page = Open(c.pageId);
        // With Shift held the button explains itself. Help then closes the text box after reading
        // it, so the next page cannot pass on the previous page's text.
        ShiftClick(playtest::Labelled(page, "Advisor's Choice"));
        EXPECT_EQ(Help(), c.help) << c.pageId;
    }
}

TEST_F(DealPopups, ThePickListPagesByNine) {
    Start();
    StarPickPlayer = static_cast<uint16_t>(opp);
    StarPickReturnPage = DealSweetenerPageId;
    struct Case {
        size_t systems, buttons, named;
    };
    // Ten systems fit on one page: 10 rows and Close make 11 buttons. With eleven, 9 rows, the two
    // scroll buttons and Close make 12.
    for (const Case c : {Case{10, 11, 10}, Case{11, 12, 9}}) {
        ClearWantedSystems(Mine(), opp);
        FillWanted(c.systems);
        Page* const page = Open(StarPickPageId);
        ASSERT_EQ(GetModalPopupId(), StarPickPageId) << c.systems;
        const std::vector<Button*> rows = Rows(page);
        ASSERT_EQ(rows.size(), c.buttons);
        EXPECT_EQ(Text(rows.back()), "Close");
        size_t named = 0;
        // Rows are told apart by handler type, which leaves the scroll buttons and Close out of
        // the count.
        for (Button* b : rows) named += b->handler && dynamic_cast<StarPickRowHandler*>(b->handler) ? 1 : 0;
        EXPECT_EQ(named, c.named);
        CloseModalPopup(0);
        headless::StepFrames(1);
    }
    ClearWantedSystems(Mine(), opp);
    FillWanted(20);
    ASSERT_EQ(WantedSystemCount(Mine(), opp), 20);
    Page* const page = Open(StarPickPageId);
    auto scroll = [&](bool down) {
        Button* b = playtest::Labelled(page, down ? "... Down ..." : "... Up ...");
        playtest::ClickOn(b);
        return StarPickListOffset;
    };
    EXPECT_EQ(StarPickListOffset, 0);
    EXPECT_EQ(scroll(true), 9);
    // The offset stops where the last nine rows are in view: from 9 a full step would give 18, but
    // 20 - 9 = 11. Going up, 11 gives 2, and the next step stops at 0 instead of -7.
    EXPECT_EQ(scroll(true), 11);
    EXPECT_TRUE(Grey(playtest::Labelled(page, "... Down ...")));
    EXPECT_EQ(scroll(false), 2);
    EXPECT_EQ(scroll(false), 0);
    EXPECT_TRUE(Grey(playtest::Labelled(page, "... Up ...")));
}

TEST_F(DealPopups, APickStoresTheStarAndTheCallerNamesIt) {
    Start();
    FillWanted(3);
    StarPickPlayer = static_cast<uint16_t>(opp);
    StarPickReturnPage = DealSweetenerPageId;
    Page* const page = Open(StarPickPageId);
    Button* const row = Rows(page).at(1);
    // Read before the click, from the same position as the row, and turned back into a plain star
    // index.
    const int32_t star = WantedSystemAt(Mine(), opp, 1) - 1;
    EXPECT_EQ(Text(row), StarSystemName(GetStarSystem(star)));
    playtest::ClickOn(row);
    EXPECT_EQ(Mine()->wantedSystem[static_cast<size_t>(opp)], star + 1);
    EXPECT_EQ(GetModalPopupId(), DealSweetenerPageId);
    EXPECT_NE(playtest::Labelled(GetPage(DealSweetenerPageId),
                                 std::string("The ") + GetStarObject(star)->GetName() + " System"),
              nullptr);

    // An empty list gives way to the caller at once.
    ClearWantedSystems(Mine(), opp);
    // StarPickReturnPage still names the sweetener popup from the first half of the test.
    Open(StarPickPageId);
    EXPECT_EQ(GetModalPopupId(), DealSweetenerPageId);
}

TEST_F(DealPopups, DisputedSystemsAreStarredOnEitherList) {
    Start();
    const std::vector<int32_t> ours = FreeStars(HumanPlayerId, 2);
    for (int32_t s : ours) AddOfferableSystem(Mine(), opp, s + 1);
    // The mask has one bit per player id. A star is marked when the other side's bit is set: the
    // opponent's for the human's list, the human's for the opponent's list.
    GetStarSystem(ours[0])->disputeMask = static_cast<uint16_t>(1u << opp);
    FillWanted(2);
    const int32_t theirs = WantedSystemAt(Mine(), opp, 1) - 1;
    GetStarSystem(theirs)->disputeMask = static_cast<uint16_t>(1u << HumanPlayerId);
    struct Case {
        int32_t player;
        std::vector<std::string> marks;
    };
    for (const Case& c : {Case{HumanPlayerId, {"*", ""}}, Case{opp, {"", "*"}}}) {
        StarPickPlayer = static_cast<uint16_t>(c.player);
        StarPickReturnPage = TradeOffersPageId;
        const std::vector<Button*> rows = Rows(Open(StarPickPageId));
        // Two systems and Close.
        ASSERT_EQ(rows.size(), 3u);
        // The mark is in the button's second label; the first holds the name.
        EXPECT_EQ(Text(rows[0], 1), c.marks[0]) << c.player;
        EXPECT_EQ(Text(rows[1], 1), c.marks[1]) << c.player;
        CloseModalPopup(0);
        headless::StepFrames(1);
    }
}

TEST_F(DealPopups, TheTechnologyListStandsByItsCaller) {
    Start();
    AddSpy(Mine(), opp);
    // From the Diplomacy screen: at the right edge, "Close" closes it.
    Page* const screen = Open(DiplomacyPageId);
    playtest::ClickOn(playtest::Labelled(screen, "... Technologies ..."));
    ASSERT_EQ(GetModalPopupId(), TechDealsPageId);
    Page* const list = GetPage(TechDealsPageId);
    EXPECT_EQ(list->outer.x0, 800 - 247);
    playtest::ClickOn(playtest::Labelled(list, "Close"));
    EXPECT_EQ(GetModalPopupId(), 0);
    EXPECT_TRUE(IsPageShown(DiplomacyPageId));

    // From a deal popup: on the left, "Close" goes back there.
    Page* const gifts = Open(GiftsPageId);
    Button* const change = playtest::Labelled(gifts, "Change Tech...");
    ASSERT_FALSE(Grey(change));
    playtest::ClickOn(change);
    ASSERT_EQ(GetModalPopupId(), TechDealsPageId);
    // The page object is the one fetched earlier, now placed elsewhere, so its position depends on
    // who opened it last.
    EXPECT_EQ(list->outer.x0, 55);
    playtest::ClickOn(playtest::Labelled(list, "Close"));
    EXPECT_EQ(GetModalPopupId(), GiftsPageId);
}

TEST_F(DealPopups, AListedPlayerWithoutWorldsGivesWayToTheFirstKnownOne) {
    Start(3);
    const int32_t other = opponents.at(1);
    Meet(other);
    AddSpy(Mine(), opp);
    // Hidden only after Meet, so the player is known and fails for lack of worlds, not for lack of
    // contact.
    HideWorlds(GetPlayer(other));
    TechDealPlayer = static_cast<uint16_t>(other);
    TechDealReturnPage = GiftsPageId;
    Open(TechDealsPageId);
    // The page itself rewrites the global and stays open, rather than returning to the gifts
    // popup.
    EXPECT_EQ(TechDealPlayer, opp);
    EXPECT_EQ(GetModalPopupId(), TechDealsPageId);
}

TEST_F(DealPopups, ATechnologyThePartnerHasIsGreyInTheHumansOwnList) {
    Start();
    AddSpy(Mine(), opp);
    SelectedOpponentId = opp;
    // The human's first discovered technology: the partner gets it too, or loses it.
    const int32_t first = NthTechnologyInState(human->research.get(), 0, -2);
    ASSERT_GE(first, 0);
    const Technology* const tech = TechnologyByIndex(first);
    // The grey case has to come first: the dealable pass leaves this technology selected as the
    // offer, and the grey pass expects that it is not.
    for (const auto& [state, dealable] : {std::pair{TechDiscovered, false}, std::pair{TechAvailable, true}}) {
        rival->research->techStates[static_cast<size_t>(first)] = static_cast<uint8_t>(state);
        // Armed again before each opening; the page named here is where a successful pick leads.
        ArmPickPagesForSelf(GiftsPageId);
        Page* const list = Open(TechDealsPageId);
        Button* const row = playtest::Labelled(list, tech->name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Grey(row), !dealable) << state;
        playtest::ClickOn(row);
        EXPECT_EQ(OfferedTech(Mine(), opp) == tech, dealable) << state;
        // A pick returns to the gifts popup, while a click on a grey row leaves the list open.
        EXPECT_EQ(GetModalPopupId(), dealable ? GiftsPageId : TechDealsPageId) << state;
        CloseModalPopup(0);
        headless::StepFrames(1);
    }
}

}  // namespace
