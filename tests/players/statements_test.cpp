// The diplomatic statements in a booted game: two computer civilizations' worlds talk over a small
// dialogue of their own, saying the statements for real and reading what they change.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/field_io.h"
#include "engine/program_entry.h"
#include "command/ship_captain.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/hostility.h"
#include "players/conversations.h"
#include "players/diplomacy_tally.h"
#include "players/hail_state.h"
#include "players/player_names.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/proposals.h"
#include "players/relation_transitions.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "players/statements.h"
#include "players/trade_lists.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "shell/saved_game.h"

namespace {

// Runs diplomatic statements in a booted game and checks what they do to both players' records,
// cash, technologies and worlds. Dialog packs a small dialogue into bytes, Load parses it and
// opens a talk from worldA to worldB, and Say then speaks a statement with its effect, while Text
// only formats it. The talk, its weights and the loaded dialogue are global state, so the fixture
// sets them up for each test and clears them after it. A statement ends its talk, so Speak must
// come before anything that depends on who is speaking.
void U32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The length goes into a single byte ahead of the characters, so a string can hold at most 255 of
// them.
void Str(std::vector<uint8_t>& b, const std::string& s) {
    b.push_back(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

// Every name a statement of its own node that ends the talk; one World2World conversation from
// node 0. Texts are the name, or the given text in every style.
std::vector<uint8_t> Dialog(const std::vector<std::string>& names, const std::map<std::string, std::string>& texts = {}) {
    std::vector<uint8_t> b;
    // One more than the names given, because "none" is written first and takes index 0.
    U32(b, static_cast<uint32_t>(names.size() + 1));
    U32(b, 5);
    std::vector<std::string> all = {"none"};
    all.insert(all.end(), names.begin(), names.end());
    for (const std::string& name : all) {
        Str(b, name);
        const auto t = texts.find(name);
        // All five styles get the same text, so a test's expected string does not depend on which
        // style is picked.
        for (int s = 0; s < 5; ++s) Str(b, t == texts.end() ? name : t->second);
    }
    U32(b, 1);
    Str(b, "World2World");
    U32(b, 0);
    U32(b, static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        // Node i says statement i + 1, skipping "none". For a dialogue of two names, nodes 0 and 1
        // say statements 1 and 2; NodeOf relies on this when it subtracts one.
        U32(b, static_cast<uint32_t>(i + 1));
        b.push_back(0xFF), b.push_back(0xFF);  // no alternative
        b.push_back(0xFF), b.push_back(0xFF);  // the end
    }
    return b;
}

class Statements : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(3, 5120));
        a = GetPlayer(2);
        b = GetPlayer(3);
        // The tests read the weights a computer player gives its answers, so neither side may be
        // human.
        ASSERT_TRUE(a && b && !a->human && !b->human);
        worldA = PlayerWorldAt(a, 0);
        worldB = PlayerWorldAt(b, 0);
        ASSERT_TRUE(worldA && worldB);
        // Each player keeps its own record of the other, so the meeting has to be entered once
        // from each side.
        EncounterUnit(a->relations.get(), worldB, worldA);
        EncounterUnit(b->relations.get(), worldA, worldB);
        RegisterStatementsHook = RegisterStatements;
        ClearTransmissionLog();
    }
    void TearDown() override {
        // The talk ends before the dialogue it runs on is cleared, and the game ends before its
        // folder is removed.
        EndConversation();
        ClearDialogData();
        ClearTransmissionLog();
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
    // A failed ASSERT in a helper returns from the helper only, so the calling test still runs on
    // after it.
    void Load(const std::vector<std::string>& names, const std::map<std::string, std::string>& texts = {}) {
        std::string error;
        // Both temporary vectors live until the end of the full expression, so the pointer stays
        // valid throughout the call. The two builds give equal bytes, so data and size match.
        ASSERT_TRUE(ParseDialogData(Dialog(names, texts).data(), Dialog(names, texts).size(), &error)) << error;
        StartConversation(worldA, worldB);
        ASSERT_FALSE(IsConversationIdle());
    }
    // The node of the statement (each name has its own).
    static int32_t NodeOf(const char* name) { return FindStatement(name) - 1; }
    // speaker says the statement: its text is formatted and its effect runs.
    void Say(SpaceObject* speaker, const char* name) {
        // The speaker is set in the conversation first, because SayNode is given only the node.
        Speak(speaker);
        SayNode(NodeOf(name));
    }
    // speaker's turn, in the talk begun afresh when the last statement ended it.
    void Speak(SpaceObject* speaker) {
        // A fresh talk has worldA as hailer and worldB as hailed, whichever of them speaks next.
        if (IsConversationIdle()) StartConversation(worldA, worldB);
        TheConversation.speaker = speaker;
    }
    std::string Text(SpaceObject* speaker, const char* name) {
        Speak(speaker);
        char text[StatementTextSize];
        // This formats without saying the node, so a test can read a text and leave the game as it
        // was.
        FormatStatementText(FindStatement(name), 0, text, sizeof text);
        return text;
    }
    // Puts known values where an evaluation would leave its own. A test can then tell an option
    // that merely reads the weights from one that overwrites them.
    static void SetWeights(uint32_t acceptW, int16_t refuseW, int16_t counterW) {
        TheConversation.acceptWeight = acceptW;
        TheConversation.refuseWeight = refuseW;
        TheConversation.counterWeight = counterW;
    }
    Relations* Ra() { return a->relations.get(); }
    Relations* Rb() { return b->relations.get(); }

    // These pointers are borrowed from the game. A test that removes a player or loads another
    // game looks the player up again by id.
    Player* a = nullptr;
    Player* b = nullptr;
    SpaceObject* worldA = nullptr;
    SpaceObject* worldB = nullptr;
};

TEST_F(Statements, RefusalsStillAnswerWhenNothingWeighsAndStatusQuoIsNeverTheComputers) {
    const std::vector<std::string> names = {"StatusQuo", "WeDecline", "ForgetIt", "RejectThreat", "RejectSurrender",
                                            "TradeCounterOfferSys", "TradeCounterOfferTech", "AcceptJoinAttack",
                                            "RejectJoinAttack"};
    // These three statements take a string, so their texts need a %s; the default text, the bare
    // name, has none.
    Load(names, {{"TradeCounterOfferSys", "%s"}, {"TradeCounterOfferTech", "%s"}, {"AcceptJoinAttack", "%s"}});
    SetWeights(0, 0, 0);
    struct Case {
        const char* name;
        int32_t weight;
    };
    // With all weights at zero the plain refusals still come to 1, which leaves a computer player
    // something to answer. The two replies to a joint attack have no such floor and stay at 0.
    const std::vector<Case> zero = {{"StatusQuo", 0},       {"WeDecline", 1},           {"ForgetIt", 1},
                                    {"RejectThreat", 1},    {"RejectSurrender", 1},     {"AcceptJoinAttack", 0},
                                    {"RejectJoinAttack", 0}};
    for (const Case& c : zero) EXPECT_EQ(EvaluateOption(NodeOf(c.name), worldA), c.weight) << c.name;
    // With weights set, each answer reads its own.
    SetWeights(30, 50, 20);
    const std::vector<Case> set = {{"StatusQuo", 0}, {"WeDecline", 50}, {"AcceptJoinAttack", 30},
                                   {"RejectJoinAttack", 50}};
    for (const Case& c : set) EXPECT_EQ(EvaluateOption(NodeOf(c.name), worldA), c.weight) << c.name;
    // The counter-offer is only there when it can be made; when it can, it reads C.
    if (IsStatementAvailable(FindStatement("TradeCounterOfferSys")))
        EXPECT_EQ(EvaluateOption(NodeOf("TradeCounterOfferSys"), worldA), 20);
    // Said, "StatusQuo" counts a refusal on the hailed side toward the hailer.
    ClearCooldown(Rb(), a->id, 10);
    // Slot 10 was emptied just before, so a value found there afterwards comes from this
    // statement.
    Say(worldA, "StatusQuo");
    EXPECT_NE(GetCooldown(Rb(), a->id, 10), 0);
}

TEST_F(Statements, TheShipCountReadsOneShipOrTheNumber) {
    Load({"AcceptJoinAttack"}, {{"AcceptJoinAttack", "We send %s."}});
    // The target is stored as star index plus one, which keeps 0 free to mean no target, as the
    // last check of this test uses it.
    a->warTargetSystem = static_cast<int16_t>(worldB->GetStarIndex() + 1);
    struct Case {
        uint32_t ships;
        const char* text;
    };
    // For this statement the accept weight doubles as the number of ships: 3 gives the plural and
    // 1 the singular.
    for (const Case& c : {Case{3, "We send 3 ships."}, Case{1, "We send 1 ship."}}) {
        SetWeights(c.ships, 0, 0);
        EXPECT_EQ(Text(worldA, "AcceptJoinAttack"), c.text);
    }
    a->warTargetSystem = 0;
    EXPECT_EQ(Text(worldA, "AcceptJoinAttack"), "We send .") << "no target, no count";
}

TEST_F(Statements, AllianceUnderItsCooldownWeighsNothingAndKeepsTheAnswer) {
    Load({"Alliance", "AcceptAlliance", "WeDecline", "AllyCouncil"});
    SetPhilosophy(Ra(), 0);
    SetPhilosophy(Rb(), 0);
    // The players' ids index this list, so it must be long enough before the entries are written.
    Ra()->trust.resize(8);
    // Raw trust runs at 1200 to the percent, so this is 108000, or 90%, on each side.
    Ra()->trust[static_cast<size_t>(b->id)] = 90 * 1200;
    Rb()->trust.resize(8);
    Rb()->trust[static_cast<size_t>(a->id)] = 90 * 1200;
    // The cool-down sits in the record of the side that would accept, pointing at the proposer.
    RelationsSetCooldown(Rb(), a->id, 6);
    SetWeights(40, 45, 15);
    // The weights set above must come through untouched: a blocked evaluation returns 0 without
    // working out a new answer.
    EXPECT_EQ(EvaluateOption(NodeOf("AcceptAlliance"), worldB), 0);
    EXPECT_EQ(TheConversation.acceptWeight, 40u);
    EXPECT_EQ(TheConversation.refuseWeight, 45);
    EXPECT_EQ(TheConversation.counterWeight, 15);
    // Once it has run out the answer is weighed afresh, and saying it makes the alliance.
    ClearCooldown(Rb(), a->id, 6);
    const int32_t acceptW = EvaluateOption(NodeOf("AcceptAlliance"), worldB);
    EXPECT_GT(acceptW, 0);
    // A full evaluation shares out 100 between accepting, refusing and countering, and returns the
    // accepting part.
    EXPECT_EQ(acceptW + TheConversation.refuseWeight + TheConversation.counterWeight, 100);
    // This reads the refusal weight left by the evaluation of AcceptAlliance, so the two calls
    // must stay in this order.
    EXPECT_EQ(EvaluateOption(NodeOf("WeDecline"), worldB), TheConversation.refuseWeight);
    EXPECT_TRUE(IsStatementAvailable(FindStatement("Alliance")));
    EXPECT_FALSE(IsStatementAvailable(FindStatement("AllyCouncil"))) << "a rival is no ally to take counsel with";
    Say(worldB, "AcceptAlliance");
    EXPECT_EQ(GetRelation(Ra(), b->id, 0), RelationAlly);
    EXPECT_EQ(GetRelation(Rb(), a->id, 0), RelationAlly);
    EXPECT_EQ(GetAllyId(Ra()), b->id);
    EXPECT_EQ(GetAllyId(Rb()), a->id);
    Say(worldA, "Alliance");
    // Saying the proposal ended the talk, so a new one is opened with worldA speaking before its
    // options are tested.
    Speak(worldA);
    EXPECT_NE(GetCooldown(Ra(), b->id, 3), 0) << "the proposal waits its cool-down";
    EXPECT_FALSE(IsStatementAvailable(FindStatement("Alliance"))) << "no second alliance";
    EXPECT_TRUE(IsStatementAvailable(FindStatement("AllyCouncil")));
}

TEST_F(Statements, WarIsDeclaredByStatementAndPeaceRefusedBeforeFiveYears) {
    Load({"SwapWorldInfo", "AcceptSwapWorldInfo", "StartWar", "EndWar", "AcceptEndWar", "WeDecline"});
    // War needs a world of the other known; swapping the knowledge of worlds gives it.
    Speak(worldA);
    EXPECT_FALSE(IsStatementAvailable(FindStatement("StartWar")));
    EXPECT_TRUE(IsStatementAvailable(FindStatement("SwapWorldInfo")));
    // The acceptance alone carries out the swap; no proposal has to be said first.
    Say(worldB, "AcceptSwapWorldInfo");
    Speak(worldA);
    // The knowledge has been exchanged by now, so the same swap is no longer on offer.
    EXPECT_FALSE(IsStatementAvailable(FindStatement("SwapWorldInfo")));
    ASSERT_TRUE(IsStatementAvailable(FindStatement("StartWar")));
    EXPECT_FALSE(IsStatementAvailable(FindStatement("EndWar")));
    Say(worldA, "StartWar");
    EXPECT_EQ(GetRelation(Ra(), b->id, 0), RelationAtWar);
    EXPECT_EQ(GetRelation(Rb(), a->id, 0), RelationAtWar);
    EXPECT_TRUE(HasHostilityToward(Ra(), b->id));
    EXPECT_TRUE(HasHostilityToward(Rb(), a->id));
    Speak(worldA);
    EXPECT_TRUE(IsStatementAvailable(FindStatement("EndWar")));
    EXPECT_EQ(WarDuration(Rb(), a->id), 0);
    Speak(worldB);
    // Starting from 50/25/25 shows that the next evaluation replaces all three weights. A war of
    // duration 0 is too young for peace, so they become 0/100/0 and WeDecline then reads 100.
    SetWeights(50, 25, 25);
    EXPECT_EQ(EvaluateOption(NodeOf("AcceptEndWar"), worldB), 0);
    EXPECT_EQ(TheConversation.acceptWeight, 0u);
    EXPECT_EQ(TheConversation.refuseWeight, 100);
    EXPECT_EQ(TheConversation.counterWeight, 0);
    EXPECT_EQ(EvaluateOption(NodeOf("WeDecline"), worldB), 100);
    // Said all the same, the peace holds on both sides.
    Say(worldB, "AcceptEndWar");
    // Peace takes both sides to rival, and each record is checked because each holds its own
    // status.
    EXPECT_EQ(GetRelation(Ra(), b->id, 0), RelationRival);
    EXPECT_EQ(GetRelation(Rb(), a->id, 0), RelationRival);
}

TEST_F(Statements, ADemandIsShownAndPaidThroughTheDealTexts) {
    Load({"ThreatningDemand", "AcceptThreat", "RejectThreat"}, {{"ThreatningDemand", "Give us %s or else!"}});
    // Kind 0 asks for cash and kind 1 for a technology; every entry starts as a cash demand.
    Ra()->demandKind.assign(8, 0);
    b->cash = 5000;
    a->cash = 100;
    EXPECT_EQ(Text(worldA, "ThreatningDemand"), "Give us $1000 or else!");
    // A technology demand without a chosen technology cannot be made.
    Ra()->demandKind[static_cast<size_t>(b->id)] = 1;
    // Preset to 1 so that the 0 below must have been written by DemandText. The later cash demand
    // likewise has to turn that 0 back into 1.
    int32_t possible = 1;
    EXPECT_STREQ(DemandText(Ra(), b->id, &possible), "the knowledge of ...");
    EXPECT_EQ(possible, 0);
    Ra()->demandKind[static_cast<size_t>(b->id)] = 0;
    EXPECT_STREQ(DemandText(Ra(), b->id, &possible), "$1000");
    EXPECT_EQ(possible, 1);
    // The threat costs the hailer trust and counts as an affront; paying it moves the cash.
    const int32_t trustBefore = Rb()->trust[static_cast<size_t>(a->id)];
    Say(worldA, "ThreatningDemand");
    EXPECT_LT(Rb()->trust[static_cast<size_t>(a->id)], trustBefore);
    EXPECT_EQ(Rb()->affronts[static_cast<size_t>(a->id)], 1);
    EXPECT_NE(GetCooldown(Ra(), b->id, 5), 0);
    Say(worldB, "AcceptThreat");
    // The $1000 named in the text is what moves: 100 + 1000 on one side, 5000 - 1000 on the other.
    EXPECT_EQ(a->cash, 1100);
    EXPECT_EQ(b->cash, 4000);
    // A refused threat is an affront on both sides.
    Say(worldB, "RejectThreat");
    EXPECT_EQ(Ra()->affronts[static_cast<size_t>(b->id)], 1);
    // One affront came from the threat itself and the second from refusing it; paying in between
    // added none.
    EXPECT_EQ(Rb()->affronts[static_cast<size_t>(a->id)], 2);
}

TEST_F(Statements, GiftsHandOverTheAmountTheTextNames) {
    Load({"CashGift"}, {{"CashGift", "Take $%d, 100%% yours"}});
    a->cash = 3000;
    b->cash = 0;
    const int32_t amount = CashGiftAmount(Ra(), b->id);
    ASSERT_GT(amount, 0);
    // The doubled percent sign comes out single, since the text goes through printf-style
    // formatting.
    EXPECT_EQ(Text(worldA, "CashGift"), "Take $" + std::to_string(amount) + ", 100% yours");
    Say(worldA, "CashGift");
    EXPECT_EQ(b->cash, amount);
    EXPECT_EQ(a->cash, 3000 - amount);
    a->cash = amount;
    Speak(worldA);
    EXPECT_FALSE(IsStatementAvailable(FindStatement("CashGift"))) << "cash must exceed the gift";
}

TEST_F(Statements, AnAcceptedTechnologyOfferHandsItOverForTheCashItIsWorth) {
    Load({"TradeOfferTech", "AcceptTradeOfferTech"}, {{"TradeOfferTech", "We give %s for %s."}});
    // b has found a technology a lacks; it offers it and wants nothing back.
    const Technology* offered = nullptr;
    // Takes the first technology that stands level between the two and that a has not discovered,
    // then marks it discovered for b alone. The standing goes from 0 to 1 while only b knows it,
    // and back to 0 once a has it too, which is how the checks below see the handover.
    for (int32_t i = 0; i < GetTechnologyCount() && !offered; ++i)
        if (TechStanding(Rb(), a->id, i) == 0 && a->research->techStates[static_cast<size_t>(i)] < TechDiscovered) {
            b->research->techStates[static_cast<size_t>(i)] = TechDiscovered;
            offered = TechnologyByIndex(i);
        }
    ASSERT_NE(offered, nullptr);
    // The offer is kept in b's record toward a. With no wanted technology set, the second half of
    // the text becomes a sum of money.
    SelectOfferedTech(Rb(), a->id, offered);
    ASSERT_EQ(OfferedTech(Rb(), a->id), offered);
    SelectWantedTech(Rb(), a->id, nullptr);
    // The value is signed from b's side: a negative v means a owes -v, so the sign is turned for
    // the text and for the cash.
    const int32_t v = TechTradeValue(offered, nullptr, b->id, a->id);
    ASSERT_LT(v, 0) << "a pays for what it only takes";
    EXPECT_EQ(Text(worldB, "TradeOfferTech"), "We give " + offered->name + " for $" + std::to_string(-v) + ".");
    // A snapshot of the running totals, so that later checks count only what this deal adds.
    const DiplomacyTally tally = Tally();
    // Exactly the price is not enough, the buyer must hold more. The first attempt therefore
    // changes nothing, and the second, with one more, goes through and leaves 1.
    a->cash = -v;
    Say(worldA, "AcceptTradeOfferTech");
    EXPECT_EQ(TechStandingByCode(Rb(), a->id, offered->code), 1) << "no cash beyond the price, no deal";
    EXPECT_EQ(Tally().trades, tally.trades);
    a->cash = -v + 1;
    b->cash = 0;
    Say(worldA, "AcceptTradeOfferTech");
    EXPECT_EQ(TechStandingByCode(Rb(), a->id, offered->code), 0) << "a knows it now";
    EXPECT_EQ(a->cash, 1);
    EXPECT_EQ(b->cash, -v);
    // One trade, and its goods are no gifts.
    EXPECT_EQ(Tally().trades - tally.trades, 1);
    EXPECT_EQ(Tally().gifts, tally.gifts);
}

TEST_F(Statements, ASurrenderHandsTheSpeakersRaceToTheOtherAndCountsAsNoConquest) {
    Load({"AcceptSurrender"});
    // The id is kept because b's player is gone once the surrender has been said.
    const int32_t bId = b->id;
    const DiplomacyTally tally = Tally();
    Say(worldB, "AcceptSurrender");
    EXPECT_EQ(GetPlayer(bId), nullptr);
    EXPECT_EQ(worldB->owner, a->id);
    EXPECT_EQ(Tally().surrenders - tally.surrenders, 1);
    EXPECT_EQ(Tally().conquests, tally.conquests);
}

// A Union between computers is made from one side: the player whose race name sorts first
// absorbs the other, the other party's side when the names are equal.
class UnionTalk : public Statements {
protected:
    // The alliance is made by a direct call, so AcceptUnion is the first statement said in either
    // Union test.
    void Ally() {
        Load({"AcceptUnion"});
        Alliance(Ra(), b->id);
        ASSERT_EQ(GetRelation(Ra(), b->id, 0), RelationAlly);
    }
};

TEST_F(UnionTalk, TheRaceNameSortingFirstAbsorbs) {
    Ally();
    // The names are compared before the Union, while both players are certain to exist; the ids
    // below are saved for the same reason.
    const bool aFirst = std::strcmp(PlayerRaceName(a, 0), PlayerRaceName(b, 0)) < 0;
    ASSERT_NE(std::strcmp(PlayerRaceName(a, 0), PlayerRaceName(b, 0)), 0) << "the seed gives two races";
    const int32_t first = aFirst ? a->id : b->id;
    const int32_t second = aFirst ? b->id : a->id;
    // The speaker sorts first: its own side forms the Union.
    Say(aFirst ? worldA : worldB, "AcceptUnion");
    ASSERT_NE(GetPlayer(first), nullptr);
    EXPECT_EQ(GetPlayer(first)->polityForm, 2) << "a federation, not a conquest";
    // The absorbed player may be gone altogether or still be present with fate 3; either counts as
    // absorbed.
    EXPECT_TRUE(!GetPlayer(second) || GetPlayer(second)->fate == 3);
}

TEST_F(UnionTalk, EqualNamesTakeTheOtherPartysSide) {
    // Sharing one race profile makes the names equal, so sorting cannot choose a side.
    b->raceProfile = a->raceProfile;
    ASSERT_STREQ(PlayerRaceName(a, 0), PlayerRaceName(b, 0));
    Ally();
    const int32_t speaker = a->id, other = b->id;
    Say(worldA, "AcceptUnion");
    ASSERT_NE(GetPlayer(other), nullptr) << "the speaker is absorbed into the other party";
    EXPECT_EQ(GetPlayer(other)->polityForm, 2);
    EXPECT_TRUE(!GetPlayer(speaker) || GetPlayer(speaker)->fate == 3);
}

TEST_F(Statements, AnAllysCallForHelpBecomesItsStatement) {
    Load({"HelpDefend"}, {{"HelpDefend", "Help us at %s!"}});
    Alliance(Ra(), b->id);
    // The call takes the plain star index but the record stores it plus one, so that 0 can mean
    // nothing was asked.
    RequestAllyHelpDefend(Ra(), worldA->GetStarIndex());
    EXPECT_EQ(PendingStatementFor(Ra(), b->id), FindStatement("HelpDefend"));
    EXPECT_EQ(Ra()->helpDefendStar, worldA->GetStarIndex() + 1);
    EXPECT_EQ(Text(worldA, "HelpDefend"), std::string("Help us at ") + worldA->GetName() + "!");
    // The text draws on the speaker's own record, and b's holds no request, so the star's name is
    // replaced by dots.
    EXPECT_EQ(Text(worldB, "HelpDefend"), "Help us at ...!") << "b asked nothing";
}

TEST_F(Statements, APirateHostileToTheOtherSideGoesRaidingWhenItLeaves) {
    Load({"OkayWeLeaveFriends"});
    const int32_t star = worldA->GetStarIndex();
    Starship* const pirate = StarshipInit("Corsair", 0, star, 0, 0, 0, 0, 0);
    ASSERT_NE(pirate, nullptr);
    // The cast gives null unless a pirate captain commands the ship, and the next check stops the
    // test then. The ship keeps ownership of its commander.
    auto* const captain = dynamic_cast<PirateCaptain*>(pirate->commander.get());
    ASSERT_NE(captain, nullptr);
    struct Case {
        uint32_t mask;
        uint8_t raid;
    };
    // The mask has one bit for each player id: for id 2 it is 1 << 2 = 4. The empty mask comes
    // first and must leave the raid mark at 0.
    for (const Case& c : {Case{0, 0}, Case{1u << a->id, 1}}) {
        captain->SetHostileMask(c.mask);
        // Reset for each case, so that a mark cannot carry over from the one before.
        captain->missionMarks[0] = 0;
        EndConversation();
        StartConversation(worldA, worldB);
        // The talk was opened between the two worlds, so its parties are replaced by hand: the
        // pirate becomes hailer and speaker, and worldA the hailed side.
        TheConversation.hailer = TheConversation.speaker = pirate;
        TheConversation.hailed = worldA;
        SayNode(NodeOf("OkayWeLeaveFriends"));
        EXPECT_EQ(captain->missionMarks[0], c.raid) << c.mask;
        // Contact is shut off in both cases; only the raid depends on the hostility.
        EXPECT_FALSE(IsContactAllowed(GetPlayer(0), worldA)) << "the pirates take no hails from there";
    }
}

TEST_F(Statements, FormattedTextsMustHoldExactlyTheirConversions) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
    };
    // A text fails when a conversion has the wrong type, is missing, or stands in a statement that
    // takes none. AcceptJoinAttack needs %s although it tells a number, because its ship count
    // arrives as ready-made words.
    const std::vector<Case> cases = {
        {"CashGift", "Take $%d", true},         {"CashGift", "Take %s", false},
        {"TradeOfferSys", "%s for %s", true},   {"TradeOfferSys", "%s for you", false},
        {"JoinCapture", "Take %s", true},       {"DealSweetener", "Add %s", true},
        {"TradeCounterOfferTech", "%s", true},  {"SystemGift", "Have %s", true},
        {"EndWar", "Peace with %s", false},     {"AcceptJoinAttack", "%d ships", false},
    };
    for (const Case& c : cases) {
        // Parsed directly instead of through Load, which would treat a refused dialogue as a
        // failed test.
        const std::vector<uint8_t> bytes = Dialog({c.name}, {{c.name, c.text}});
        std::string error;
        EXPECT_EQ(ParseDialogData(bytes.data(), bytes.size(), &error), c.ok) << c.name << " " << c.text;
        // A refusal must name the statement at fault, so that the error leads to the right text.
        if (!c.ok) EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
}

TEST_F(Statements, ASavedGameWithAStatementPastTheDialogueIsRefusedAndTheGameKept) {
    Load({"SwapWorldInfo", "NonAggressionPact"});
    const int32_t pact = FindStatement("NonAggressionPact");
    SetPendingStatement(Ra(), b->id, pact);
    ASSERT_TRUE(SaveGame("Good"));
    // StatementCount() is the first index with no statement behind it, the smallest value that is
    // past the end.
    SetPendingStatement(Ra(), b->id, StatementCount());
    // Saving accepts the value as it is; the check is made on loading.
    ASSERT_TRUE(SaveGame("Bad"));
    EXPECT_FALSE(StartLoadGame("Bad"));
    ASSERT_NE(GetPlayer(2), nullptr) << "the running game stays";
    // The out-of-range value is still there, which shows that the refused load replaced nothing in
    // the running game.
    EXPECT_EQ(PendingStatementFor(GetPlayer(2)->relations.get(), 3), StatementCount());
    ASSERT_TRUE(StartLoadGame("Good"));
    ASSERT_NE(GetPlayer(2), nullptr);
    // The player is fetched again because the load put another game in place, and the pact can now
    // only have come from the saved file.
    EXPECT_EQ(PendingStatementFor(GetPlayer(2)->relations.get(), 3), pact);
}

}  // namespace
