// The dialogue table, the conversation engine and the transmission log: the loader's checks, the
// graph walks, the log's limits and its saved block, and hails between the worlds of a booted
// game with a small dialogue of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/field_io.h"
#include "engine/growable_arrays.h"
#include "engine/program_entry.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/hail_state.h"
#include "players/player_blocks.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/speaker_styles.h"
#include "shell/prompts.h"

namespace {

// Builds a "dialog" body.
struct DialogBytes {
    // Holds the body as it grows; the U32, U16 and Str calls must run in the order the loader
    // reads, because nothing in the bytes marks where a field starts.
    std::vector<uint8_t> bytes;
    // Appends the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02
    // 01.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U16(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    // A single length byte precedes the characters and no terminator follows, so a string must
    // stay within 255 characters; at 256 the length byte would wrap to 0.
    void Str(const std::string& s) {
        bytes.push_back(static_cast<uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
};

// One 8-byte entry of the dialogue graph. Links are indexes into the node list, and -1 is no link.
struct Node {
    // Index into the statement names, or -1 for a jump, which says nothing itself and leads on to
    // next.
    int32_t statement;
    // The alternative is another choice open at the same moment, while next is the first choice
    // open after this one. A link of -2 resumes at the alternative of the jump entered last.
    int16_t alternative, next;
};

// Writes the sections in loading order: statement and style counts, each name followed by one text
// per style, then conversations, then nodes. A non-empty textOverride replaces the text of all
// statements, "none" included. Counts come from the vectors, so a damaged count has to be patched
// into the result.
std::vector<uint8_t> MakeDialog(const std::vector<std::string>& names, uint32_t styles,
                                const std::vector<std::pair<std::string, uint32_t>>& conversations,
                                const std::vector<Node>& nodes, const std::string& textOverride = "") {
    DialogBytes d;
    d.U32(static_cast<uint32_t>(names.size()));
    d.U32(styles);
    for (const std::string& name : names) {
        d.Str(name);
        // The name stays in the default text, so a test can tell from "NeverMind said" which
        // statement was offered.
        for (uint32_t t = 0; t < styles; ++t) d.Str(textOverride.empty() ? name + " said" : textOverride);
    }
    d.U32(static_cast<uint32_t>(conversations.size()));
    for (const auto& [kind, start] : conversations) {
        d.Str(kind);
        d.U32(start);
    }
    d.U32(static_cast<uint32_t>(nodes.size()));
    for (const Node& n : nodes) {
        d.U32(static_cast<uint32_t>(n.statement));
        d.U16(static_cast<uint16_t>(n.alternative));
        d.U16(static_cast<uint16_t>(n.next));
    }
    return d.bytes;
}

bool Parse(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
    return ParseDialogData(bytes.data(), bytes.size(), error);
}

// The position is the statement number used in the nodes: Hello is 1, Offer 2, Accept 3, Refuse 4
// and NeverMind 5. Number 0 doubles as the answer for a name that is not found.
const std::vector<std::string> Names = {"none", "Hello", "Offer", "Accept", "Refuse", "NeverMind"};

class DialogTable : public ::testing::Test {
protected:
    // The allowed styles are global and loading a table can narrow them, so all five are put back
    // for the tests that follow.
    void TearDown() override {
        ClearDialogData();
        const uint8_t all[SpeakerStyleCount] = {1, 1, 1, 1, 1};
        SetAllowedSpeakerStyles(all);
    }
};

TEST_F(DialogTable, UnknownKindsDropOutAndTheFirstNameIsNeverFound) {
    const std::vector<Node> nodes = {{1, -1, -1}, {2, -1, -1}};
    // "Gossip" is the unknown kind. Dropping it moves "Ship2Ship" from entry 2 to entry 1, and its
    // start node has to move along with it.
    ASSERT_TRUE(Parse(MakeDialog(Names, 5, {{"World2World", 0}, {"Gossip", 1}, {"Ship2Ship", 1}}, nodes)));
    ASSERT_EQ(ConversationCount(), 2);
    EXPECT_EQ(ConversationKindOf(1), 4);
    EXPECT_EQ(ConversationStartNode(1), 1u);
    EXPECT_EQ(FindStatement("none"), 0);
    EXPECT_EQ(FindStatement("Offer"), 2);
    EXPECT_EQ(FindStatement("offer"), 0);
    EXPECT_EQ(AllowedSpeakerStyles.size(), 5u);
    // A table with four styles instead of five leaves just style 0 to choose from.
    ASSERT_TRUE(Parse(MakeDialog(Names, 4, {{"World2World", 0}}, nodes)));
    EXPECT_EQ(AllowedSpeakerStyles, std::vector<uint8_t>{0});
}

TEST_F(DialogTable, DamagedTablesAreRefusedNamingTheFault) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Text the error message must contain, so that a table refused for some other reason does
        // not pass.
        const char* names;
    };
    std::vector<uint8_t> cut = MakeDialog(Names, 5, {{"World2World", 0}}, {{1, -1, -1}});
    // The body ends with one 8-byte node, so 5 of its bytes remain and the node count promises
    // more than is there.
    cut.resize(cut.size() - 3);
    std::vector<uint8_t> huge = MakeDialog(Names, 5, {}, {});
    // The count is stored lowest byte first, so three bytes of 0xFF and the untouched fourth of 0
    // claim 16777215 statements.
    huge[0] = 0xFF, huge[1] = 0xFF, huge[2] = 0xFF;
    // The override text goes to every statement, so even the CashGift table is refused at "none",
    // which comes first. Node faults are measured against the node list: in the jump case node 1
    // points to 5 where two nodes exist.
    const std::vector<Case> cases = {
        {"statement past the table", MakeDialog(Names, 5, {{"World2World", 0}}, {{9, -1, -1}}), "node 0"},
        {"statement node resumes", MakeDialog(Names, 5, {{"World2World", 0}}, {{1, -1, -2}}), "node 0"},
        {"alternative past the table", MakeDialog(Names, 5, {{"World2World", 0}}, {{1, 7, -1}}), "node 0"},
        {"jump past the table", MakeDialog(Names, 5, {{"World2World", 0}}, {{1, -1, 1}, {-1, -1, 5}}), "node 1"},
        {"cycle through next", MakeDialog(Names, 5, {{"World2World", 0}}, {{1, -1, 1}, {2, -1, 0}}), "cycle"},
        {"start past the table", MakeDialog(Names, 5, {{"World2World", 3}}, {{1, -1, -1}}), "Conversation 0"},
        {"no style", MakeDialog(Names, 0, {}, {}), "style"},
        {"cut short", cut, "Node count"},
        {"counts past the bytes", huge, "too large"},
        {"conversion in a plain text", MakeDialog(Names, 5, {}, {}, "give %s"), "Statement none"},
        {"wrong conversion", MakeDialog({"none", "CashGift"}, 5, {}, {}, "take %s"), "Statement none"},
        {"width in a conversion", MakeDialog({"none"}, 5, {}, {}, "%5d"), "Statement none"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.names), std::string::npos) << c.what << ": " << error;
        // A refused table leaves no statements behind, not even those read before the fault.
        EXPECT_EQ(StatementCount(), 0) << c.what;
    }
    // The formatted statements take exactly their conversions.
    DialogBytes d;
    // Written by hand because the two statements need different texts, which the override cannot
    // give. CashGift takes one %d, and the %% counts as a plain percent sign.
    d.U32(2);
    d.U32(1);
    d.Str("none");
    d.Str("");
    d.Str("CashGift");
    d.Str("Take $%d, 100%% yours");
    d.U32(0);
    d.U32(0);
    EXPECT_TRUE(Parse(d.bytes));
}

TEST_F(DialogTable, ResumeLinksFollowTheJumpEnteredLast) {
    // 0 jumps to 2; 2's chain ends with -2, back to 0's alternative 1.
    const std::vector<Node> nodes = {{-1, 1, 2}, {3, -1, -1}, {2, -2, -1}};
    ASSERT_TRUE(Parse(MakeDialog(Names, 5, {{"World2World", 0}}, nodes)));
    // Zero stands for no mark. The order of the checks matters, since entering node 0 below sets
    // the mark that gives -2 a target.
    TheConversation.resumeMark = 0;
    EXPECT_EQ(GetDialogueNode(-2), nullptr) << "no resume mark: the walk ends";
    EXPECT_EQ(GetDialogueNode(-1), nullptr);
    EXPECT_EQ(GetDialogueNode(3), nullptr);
    EXPECT_NE(GetDialogueNode(0), nullptr);
    EXPECT_EQ(TheConversation.resumeMark, 1u) << "entering a jump marks it";
    // The pointer form writes back the index it arrived at: -2 goes to node 0's alternative, so
    // index becomes 1 and the node there says statement 3.
    int32_t index = -2;
    const DialogueNode* const node = GetDialogueNode(&index);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(node->statement, 3);
    // The conversation is a global the fixture does not reset, and a leftover mark would change
    // how a later walk resolves -2.
    TheConversation = Conversation{};
}

TEST(SpeakerStyleList, ExcludingAnEarlierStyleKeepsTheChosenOne) {
    const uint8_t all[SpeakerStyleCount] = {1, 1, 1, 1, 1};
    SetAllowedSpeakerStyles(all);
    // The choice is a position in the allowed list, not a style number. Position 3 is style 3
    // here; without style 1 the list is 0, 2, 3, 4 and the choice must become 2 to keep style 3.
    SpeakingStyleChoice = 3;
    const uint8_t noSecond[SpeakerStyleCount] = {1, 0, 1, 1, 1};
    SetAllowedSpeakerStyles(noSecond);
    EXPECT_EQ(AllowedSpeakerStyles[static_cast<size_t>(SpeakingStyleChoice)], 3);
    const uint8_t noFourth[SpeakerStyleCount] = {1, 0, 1, 0, 1};
    SetAllowedSpeakerStyles(noFourth);
    EXPECT_EQ(SpeakingStyleChoice, 0) << "a style no longer allowed falls back to the first";
    SetAllowedSpeakerStyles(all);
    SpeakingStyleChoice = 0;
}

class Log : public ::testing::Test {
protected:
    void SetUp() override { ClearTransmissionLog(); }
    void TearDown() override { ClearTransmissionLog(); }
};

TEST_F(Log, KeepsTwentyLinesReusingTheDroppedBuffer) {
    for (int i = 0; i < 20; ++i) AddLogLine(("line " + std::to_string(i)).c_str(), static_cast<uint32_t>(i));
    // The top is the first line shown, leaving five in view: 20 - 5 = 15. Shorter logs stop at 0.
    EXPECT_EQ(TransmissionLogTop(), 15);
    const char* const oldest = TransmissionLogLine(0);
    AddLogLine("line 20", 20);
    EXPECT_EQ(TransmissionLogCount(), 20);
    EXPECT_STREQ(TransmissionLogLine(0), "line 1");
    EXPECT_EQ(TransmissionLogColour(19), 20);
    EXPECT_EQ(TransmissionLogSpareCount(), 1);
    AddLogLine("line 21", 21);
    EXPECT_EQ(TransmissionLogLine(19), oldest) << "the dropped line's buffer carries the next one";
    EXPECT_EQ(TransmissionLogLine(20), nullptr);
    EXPECT_EQ(TransmissionLogColour(-1), 0);
}

TEST_F(Log, CutsLongLinesAndNeverDoublesTheClosingMark) {
    AddLogLine(nullptr, 0);
    EXPECT_EQ(TransmissionLogCount(), 0);
    // The two lengths lie on either side of the limit: 127 characters are kept whole, and the
    // 128th is cut.
    const std::string exact(127, 'a'), over(128, 'b');
    AddLogLine(exact.c_str(), 0);
    AddLogLine(over.c_str(), 0);
    EXPECT_EQ(std::strlen(TransmissionLogLine(0)), 127u);
    EXPECT_EQ(std::string(TransmissionLogLine(1)), over.substr(0, 127));
    EXPECT_EQ(TransmissionLogTop(), 0);
    AddLogLine(EndOfTransmission, 1);
    AddLogLine(EndOfTransmission, 1);
    EXPECT_EQ(TransmissionLogCount(), 3);
}

std::vector<uint8_t> SaveBlock14() {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    SaveComms(io);
    return bytes;
}

TEST_F(Log, Block14RoundTripsAndRefusesBadLogs) {
    const std::vector<uint8_t> empty = SaveBlock14();
    // Two bytes for the shown line, four for the line count, four for the colour count and a
    // closing four-byte field.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(empty, expected);
    for (int i = 0; i < 7; ++i) AddLogLine(("said " + std::to_string(i)).c_str(), 0x1234u + static_cast<uint32_t>(i));
    const std::vector<uint8_t> full = SaveBlock14();
    ClearTransmissionLog();
    FieldReader in(full);
    ASSERT_TRUE(LoadComms(in));
    EXPECT_EQ(TransmissionLogCount(), 7);
    EXPECT_EQ(TransmissionLogTop(), 2);
    EXPECT_STREQ(TransmissionLogLine(6), "said 6");
    EXPECT_EQ(TransmissionLogColour(6), 0x123A);

    // Each fault is refused whole, the log as it was.
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // Seven lines have indexes 0 to 6, so a shown line of 7 is one too far, and 0x80 in the high
    // byte makes the 16-bit value negative. The colour count is found from the end: the closing 4
    // bytes, seven colours of 4 bytes, then the count's own 4.
    const std::vector<Case> cases = {
        {"shown line past the last", 0, 7}, {"negative shown line", 1, 0x80}, {"21 lines", 2, 21},
        {"colour count differs", full.size() - 4 - 7 * 4 - 4, 6},
    };
    for (const Case& c : cases) {
        // Starts from a fresh good copy, so each case carries a single fault.
        std::vector<uint8_t> bad = full;
        bad[c.at] = c.value;
        FieldReader reader(bad);
        EXPECT_FALSE(LoadComms(reader)) << c.what;
        EXPECT_EQ(TransmissionLogCount(), 7) << c.what;
    }
    ClearTransmissionLog();
    FieldReader emptyIn(expected);
    EXPECT_TRUE(LoadComms(emptyIn));
    std::vector<uint8_t> emptyShifted = expected;
    emptyShifted[0] = 1;
    FieldReader shiftedIn(emptyShifted);
    EXPECT_FALSE(LoadComms(shiftedIn)) << "an empty log shows line 0";
}

// Two computer civilizations' worlds talk in a booted game.
class WorldTalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, 5120));
        a = GetPlayer(2);
        b = GetPlayer(3);
        ASSERT_TRUE(a && b && !a->human && !b->human);
        worldA = static_cast<World*>(PlayerWorldAt(a, 0));
        worldB = static_cast<World*>(PlayerWorldAt(b, 0));
        ASSERT_TRUE(worldA && worldB && worldA->hailState && worldA->commander);
        // Both sides must have met the other's world before the hails in these tests.
        EncounterUnit(a->relations.get(), worldB, worldA);
        EncounterUnit(b->relations.get(), worldA, worldB);
        ClearTransmissionLog();
    }
    void TearDown() override {
        // The conversation ends first, while the dialogue it walks and the worlds that speak in it
        // still exist.
        EndConversation();
        ClearDialogData();
        ClearTransmissionLog();
        testgame::EndStartedGame();
        Shutdown();
    }
    // Hello, then the other side takes Offer or NeverMind; Offer is answered by Accept or Refuse.
    void LoadTalk() {
        // After Hello the choices are node 1 and its alternative 2; after Offer they are node 3
        // and its alternative 4. NeverMind, Accept and Refuse have no next, so each ends the talk.
        const std::vector<Node> nodes = {
            {1, -1, 1},  // 0 Hello
            {2, 2, 3},   // 1 Offer
            {5, -1, -1}, // 2 NeverMind
            {3, 4, -1},  // 3 Accept
            {4, -1, -1}, // 4 Refuse
        };
        ASSERT_TRUE(Parse(MakeDialog(Names, 5, {{"World2World", 0}}, nodes)));
    }
    Player* a = nullptr;
    Player* b = nullptr;
    World* worldA = nullptr;
    World* worldB = nullptr;
};

TEST_F(WorldTalk, ComputersTalkToTheEndInOneTurnLoggingNothing) {
    LoadTalk();
    ASSERT_EQ(FindConversation(worldA, worldB), 0) << "worlds need no common star system";
    HailState* const hail = worldA->hailState.get();
    const HailState before = *hail;
    // A request nobody can answer changes nothing.
    RequestHail(hail, worldA, worldA);
    EXPECT_EQ(hail->hailedUnit, nullptr);
    EXPECT_EQ(hail->requestCount, before.requestCount);
    // A city stands for its world.
    ASSERT_GT(PtrListCount(&worldB->cities), 0);
    auto* const city = reinterpret_cast<SpaceObject*>(PtrListGetAt(&worldB->cities, 0));
    ASSERT_EQ(city->kindFlags, static_cast<uint32_t>(KindCity));
    RequestHail(hail, worldA, city);
    EXPECT_EQ(hail->hailedUnit, worldB);
    // Differing counts mark a request still waiting; handling it makes them equal again.
    EXPECT_NE(hail->requestCount, hail->handledCount);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SetRandomSeed(seed);
        // The first pass handles the request made through the city. Handling clears the hailed
        // unit, so later passes must ask again.
        if (!hail->hailedUnit) RequestHail(hail, worldA, worldB);
        ProcessHails(hail, worldA);
        EXPECT_TRUE(IsConversationIdle()) << seed;
        EXPECT_EQ(hail->hailedUnit, nullptr) << seed;
        EXPECT_EQ(hail->requestCount, hail->handledCount) << seed;
        EXPECT_EQ(TransmissionLogCount(), 0) << seed;
        EXPECT_EQ(PromptState.conversationWaiting, 0) << seed;
    }
}

// A weight function that rules its statement out of the computer's choice.
int32_t Zero(int32_t, SpaceObject*) { return 0; }

TEST_F(WorldTalk, APendingStatementSteersTheComputerAndNeverMindKeepsItsWeight) {
    LoadTalk();
    StartConversation(worldA, worldB);
    ASSERT_FALSE(IsConversationIdle());
    // The hailer came to get Accept said; from node 1 it can be, from NeverMind not.
    TheConversation.pendingStatement = static_cast<int16_t>(FindStatement("Accept"));
    // Set by hand, as if Hello had been said and the reply were now being chosen.
    TheConversation.node = 1;
    EXPECT_EQ(EvaluateOption(1, worldA), 1);
    EXPECT_EQ(EvaluateOption(2, worldA), 0) << "NeverMind gives way to an option that weighs";
    EXPECT_EQ(TheConversation.weightSum, 1u) << "and leaves the sum as it was";
    // With the sum back at 0 no other option weighs, so NeverMind counts although Accept cannot be
    // reached from it.
    TheConversation.weightSum = 0;
    EXPECT_EQ(EvaluateOption(2, worldA), 1) << "NeverMind keeps its own weight";
    TheConversation.pendingStatement = static_cast<int16_t>(FindStatement("Refuse"));
    EXPECT_EQ(EvaluateOption(1, worldA), 1);
    TheConversation.pendingStatement = static_cast<int16_t>(FindStatement("Hello"));
    EXPECT_EQ(EvaluateOption(1, worldA), 0) << "Hello cannot follow Offer";
    // Preset to -1 so that the 4 below proves the search found Refuse; the returned -1 is the end
    // of the talk, not a node.
    int32_t at = -1;
    EXPECT_EQ(StatementReachable(1, FindStatement("Refuse"), &at), -1) << "Refuse ends the talk";
    EXPECT_EQ(at, 4);
    EXPECT_EQ(TheConversation.node, 1u) << "the search leaves the conversation where it was";
    // With every weight 0 the computer ends the talk instead of speaking.
    RegisterStatement("Offer", nullptr, Zero, nullptr, nullptr);
    RegisterStatement("NeverMind", nullptr, Zero, nullptr, nullptr);
    // With no statement being sought, the zero weights registered above decide the reply.
    TheConversation.pendingStatement = 0;
    EXPECT_EQ(ComputerReply(), 1);
    EXPECT_TRUE(IsConversationIdle());
}

TEST_F(WorldTalk, TheHumanSaysOnlyItsOwnOffers) {
    LoadTalk();
    World* const home = static_cast<World*>(PlayerWorldAt(GetPlayer(HumanPlayerId), 0));
    ASSERT_NE(home, nullptr);
    EncounterUnit(a->relations.get(), home, worldA);
    ASSERT_EQ(FindConversation(worldA, home), 0);
    StartConversation(worldA, home);
    // The computer's turn: a double click on the page changes nothing.
    EXPECT_EQ(SayNodeAt(0), 0);
    EXPECT_EQ(TheConversation.node, 0u);
    // A result of 0 means the talk goes on, here with the human to speak; 1 means it has ended.
    EXPECT_EQ(ComputerReply(), 0);
    EXPECT_EQ(CurrentSpeaker(), home);
    EXPECT_EQ(TransmissionLogCount(), 1) << "a human's talk is logged";
    const std::vector<ReplyOption> options = BuildReplyOptions();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[1].text, "NeverMind said");
    EXPECT_EQ(SayNodeAt(3), 0) << "Accept is not offered yet";
    EXPECT_EQ(CurrentSpeaker(), home);
    // The argument is a node index, not a place in the options: NeverMind is option 1 but node 2.
    EXPECT_EQ(SayNodeAt(2), 1) << "NeverMind ends the talk";
    EXPECT_TRUE(IsConversationIdle());
    EXPECT_STREQ(TransmissionLogLine(TransmissionLogCount() - 1), EndOfTransmission);
}

}  // namespace
