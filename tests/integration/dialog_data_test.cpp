// The game's dialogue: the "dialog" entry of the built archive read through the real loader, the
// rules its source is held to as it is packed, and computers talking through it in a booted game.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/ga_archive.h"
#include "engine/random.h"
#include "engine/program_entry.h"
#include "galaxy/object_list.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/stars.h"
#include "command/commander.h"
#include "players/conversations.h"
#include "players/hail_state.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/speaker_styles.h"
#include "shell/prompts.h"
#include "support/new_game_fixture.h"
#include "writers/dialog_writer.h"
#include "support/test_paths.h"

namespace {

const std::string Tree = TestInstallTree();
const std::string Source = TestSourceTree() + "data/tables/dialog.txt";

// Loads the built entry the way start-up does: through the archive reader and the "dia" loader.
bool LoadBuiltDialog() {
    RegisterDialogLoader();
    const ArchiveHandle archive(Tree + "demo.ga");
    const int32_t index = FindArchiveItem("dialog", archive.Directory().data(), archive.Count());
    if (index < 0) return false;
    void* none = nullptr;
    LoadArchiveEntry(index, &none, 1, archive.Directory().data(), archive.Count(), ScreenWidth, archive.File(),
                     nullptr);
    return StatementCount() > 0;
}

TEST(DialogData, TheBuiltEntryLoadsWithEveryStyleNameAndKind) {
    ASSERT_TRUE(LoadBuiltDialog());
    EXPECT_EQ(AllowedSpeakerStyles.size(), static_cast<size_t>(SpeakerStyleCount)) << "five styles allow all five";
    EXPECT_STREQ(StatementName(0), "none");
    EXPECT_EQ(FindStatement("none"), 0);
    for (const std::string& name : writers::DialogBehaviourNames()) EXPECT_GT(FindStatement(name.c_str()), 0) << name;

    ASSERT_EQ(ConversationCount(), 6);
    std::set<int32_t> kinds;
    for (int32_t k = 0; k < ConversationCount(); ++k) kinds.insert(ConversationKindOf(k));
    EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));

    // The engine's own search finds every proposal a computer can come to say from each start
    // between civilizations, and none is said where it would end the talk unanswered.
    for (int32_t k = 0; k < ConversationCount(); ++k) {
        if (ConversationKindOf(k) < FirstNonPirateKind) continue;
        for (const std::string& p : writers::DialogProposalNames()) {
            int32_t at = -1;
            const int32_t start = static_cast<int32_t>(ConversationStartNode(k));
            EXPECT_EQ(FindStatementInReplies(start, FindStatement(p.c_str()), &at), 1) << k << " " << p;
            EXPECT_GE(at, 0);
        }
    }

    // No text is cut when shown, whatever the style. The texts filled from a talk's parties are
    // empty outside a talk.
    const std::set<std::string> filled = {"CashGift",         "SystemGift",       "TechGift",
                                          "HelpDefend",       "JoinAttack",       "JoinCapture",
                                          "AcceptJoinAttack", "ThreatningDemand", "DealSweetener",
                                          "TradeOfferSys",    "TradeOfferTech",   "TradeCounterOfferSys",
                                          "TradeCounterOfferTech"};
    for (int32_t s = 0; s < StatementCount(); ++s)
        for (int32_t style = 0; style < SpeakerStyleCount; ++style) {
            char text[StatementTextSize + 8];
            FormatStatementText(s, style, text, sizeof text);
            if (!filled.count(StatementName(s))) EXPECT_GT(std::strlen(text), 0u) << StatementName(s) << " " << style;
            EXPECT_LT(std::strlen(text), static_cast<size_t>(StatementTextSize)) << StatementName(s) << " " << style;
        }
    ClearDialogData();
}

std::string ReadSource() {
    std::ifstream in(Source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line number (from 1) of the first line equal to line.
int LineOf(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    int n = 0;
    for (std::string l; std::getline(in, l);) {
        ++n;
        if (l == line) return n;
    }
    return 0;
}

TEST(DialogSource, FaultsFailThePackingNamingTheirLine) {
    const std::string good = ReadSource();
    ASSERT_FALSE(good.empty());
    EXPECT_NO_THROW(writers::CompileDialogText(good, "dialog.txt"));

    struct Case {
        std::string line;         // the line of the good source to change (its first such line)
        std::string replacement;  // what it becomes
        std::string fault;        // part of the message
        std::string named = "";   // the line the message names; "" the changed one
        int below = 0;            // or the line that many below it
    };
    const std::vector<Case> cases = {
        {"> Then die!", "> Then die %s!", "conversions"},
        {"> Please accept $%d as a token of our friendship.", "> Please accept our friendship.", "conversions"},
        {"> We offer %s in exchange for %s.", "> We offer %s in exchange for 100%.", "%d nor %s"},
        {"> Never mind.", "> Never mind. " + std::string(120, '.'), "127"},
        {"> Then die, and spare us the sight of you.", "> Then die, and spare us the sight of you.\n> Again!",
         "more than five", "", 1},
        {"NeverMind -> end", "NeverMind -> end\nStartWar -> warDeclared", "last line"},
        {"NeverMind -> end", "JoinAttack -> jointAnswer\nJoinCapture -> jointAnswer\nNeverMind -> end",
         "more than 14 options", "chain proposals"},
        {"WeDecline -> end", "WeDecline -> end\nAcceptSwapWorldInfo -> end", "before the refusals", "", 1},
        {"GiftThanks -> end", "GiftThanks -> giftAnswer", "cycle", "GiftAsk -> giftChoice"},
        {"Trade -> tradeAnswer", "Trade -> end", "never come to say TradeOfferSys",
         "conversation World2Ship    proposals"},
        {"StartWar -> warDeclared", "StartWar -> warDecalred", "no chain is labelled"},
        {"HelpAnswer -> end", "HelpAnswr -> end", "no statement is named"},
        {"conversation Ship2Ship     proposals", "conversation ShipToShip proposals", "kind"},
        {"statement none", "statement nothing", "first statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        std::string bad = good;
        const size_t pos = bad.find("\n" + c.line + "\n");
        ASSERT_NE(pos, std::string::npos) << c.line;
        bad.replace(pos + 1, c.line.size(), c.replacement);
        const int line = LineOf(good, c.named.empty() ? c.line : c.named) + c.below;
        try {
            writers::CompileDialogText(bad, "dialog.txt");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
            EXPECT_EQ(what.rfind("dialog.txt:" + std::to_string(line) + ": ", 0), 0u) << what;
        }
    }
}

// Two computer civilizations meet in the second one's home system: a ship of the first, the
// second's world and ship, and a pirate.
class DialogTalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(3, 5120));
        a = GetPlayer(2);
        b = GetPlayer(3);
        ASSERT_TRUE(a && b && !a->human && !b->human);
        worldA = PlayerWorldAt(a, 0);
        worldB = PlayerWorldAt(b, 0);
        ASSERT_TRUE(worldA && worldB && PlayerStarshipCount(a) > 0 && PlayerStarshipCount(b) > 0);
        shipA = PlayerStarshipAt(a, 0);
        shipB = PlayerStarshipAt(b, 0);
        const int32_t star = worldB->GetStarIndex();
        shipA->SpaceObjectChangeStar(star);
        int32_t sx = 0, sy = 0;
        GetSunObject(star)->GetPosition(&sx, &sy);
        pirate = StarshipInit("Pirate", 0, star, sx + 3000, sy, 1, 0, 0);
        ASSERT_TRUE(pirate && pirate->commander && shipA->commander && shipB->commander);
        for (SpaceObject* x : {worldA, shipA})
            for (SpaceObject* y : {worldB, shipB}) {
                EncounterUnit(a->relations.get(), y, x);
                EncounterUnit(b->relations.get(), x, y);
            }
        ClearTransmissionLog();
    }
    void TearDown() override {
        EndConversation();
        ClearTransmissionLog();
        if (pirate && IsExistingObject(pirate)) AddToDeleteList(pirate);
        testgame::EndStartedGame();
        Shutdown();
    }
    // Time heals: no contact blocked, no cool-down running, nobody told to leave, the two
    // civilizations rivals again (unless one took the other in).
    void CalmDown() {
        for (int32_t id = 0; id < GetPlayerIdLimit(); ++id)
            if (Player* const p = GetPlayer(id)) p->blockedContacts.clear(), p->blockedUntil.clear();
        for (SpaceObject* unit : {shipA, shipB, pirate})
            if (IsExistingObject(unit) && unit->commander) unit->commander->alertFlag = 0;
        Player* const pa = GetPlayer(2);
        Player* const pb = GetPlayer(3);
        if (!pa || !pb) return;
        for (auto [self, other] : {std::pair{pa, pb}, std::pair{pb, pa}}) {
            SetRelation(self->relations.get(), other->id, RelationRival);
            self->relations->cooldowns[static_cast<size_t>(other->id)].fill(0);
        }
    }
    // One hail from hailer to hailed, run by the hail phase as between two date units.
    void Talk(SpaceObject* hailer, SpaceObject* hailed, const std::string& what) {
        HailState* const hail = hailer->hailState.get();
        ASSERT_NE(hail, nullptr) << what;
        RequestHail(hail, hailer, hailed);
        ASSERT_EQ(hail->hailedUnit, hailed) << what;
        ProcessHails(hail, hailer);
        EXPECT_TRUE(IsConversationIdle()) << what;
        EXPECT_EQ(hail->hailedUnit, nullptr) << what;
        EXPECT_EQ(hail->requestCount, hail->handledCount) << what;
        EXPECT_EQ(TransmissionLogCount(), 0) << what << ": computers' talk is not logged";
        EXPECT_EQ(PromptState.conversationWaiting, 0) << what;
        // The ended talk's piece of the save reads back: nothing of it outlives the talk.
        std::vector<uint8_t> bytes;
        FieldWriter out(&bytes);
        SaveConversation(out);
        FieldReader in(bytes);
        EXPECT_TRUE(LoadConversation(in)) << what;
        EXPECT_EQ(TheConversation.awaitedChain, 0) << what;
    }
    Player* a = nullptr;
    Player* b = nullptr;
    SpaceObject* worldA = nullptr;
    SpaceObject* worldB = nullptr;
    SpaceObject* shipA = nullptr;
    SpaceObject* shipB = nullptr;
    SpaceObject* pirate = nullptr;
};

TEST_F(DialogTalk, ComputersFinishEveryTalkFromEveryStartInOneHailPhase) {
    struct Pair {
        SpaceObject* hailer;
        SpaceObject* hailed;
        int32_t kind;
    };
    const std::vector<Pair> pairs = {{shipA, pirate, 0}, {pirate, shipA, 1}, {worldB, shipA, 2},
                                     {worldA, worldB, 3}, {shipA, shipB, 4}, {shipA, worldB, 5}};
    for (const Pair& p : pairs)
        ASSERT_EQ(ConversationKindOf(FindConversation(p.hailer, p.hailed)), p.kind) << "kind " << p.kind;
    // Each pair talks under several seeds; between civilizations the hailer comes with each
    // proposal in turn. Between talks the sides calm down, as they would over a few years; a
    // talk that merged the two civilizations ends the talks of that pair.
    const std::vector<std::string>& proposals = writers::DialogProposalNames();
    std::vector<int32_t> held(6, 0);
    for (uint32_t seed = 1; seed <= 3; ++seed)
        for (const Pair& p : pairs) {
            const bool civil = p.kind >= FirstNonPirateKind;
            for (size_t k = 0; k < (civil ? proposals.size() : 8); ++k) {
                CalmDown();
                if (ConversationKindOf(FindConversation(p.hailer, p.hailed)) != p.kind) continue;
                const std::string what = "kind " + std::to_string(p.kind) + " seed " + std::to_string(seed) +
                                         (civil ? " " + proposals[k] : "");
                SetRandomSeed(seed * 100 + static_cast<uint32_t>(k));
                if (civil) {
                    Player* const owner = GetPlayer(p.hailer->owner);
                    // Each talk starts free of the cool-downs and call blocks earlier talks left,
                    // which would hold the hail back.
                    for (int32_t slot = 0; slot < RelationCooldownSlots; ++slot) {
                        ClearCooldown(owner->relations.get(), p.hailed->owner, slot);
                        ClearCooldown(GetPlayer(p.hailed->owner)->relations.get(), p.hailer->owner, slot);
                    }
                    GetPlayer(p.hailed->owner)->relations->callsBlocked.assign(PlayerCount, 0);
                    SetPendingStatement(owner->relations.get(), p.hailed->owner, FindStatement(proposals[k].c_str()));
                }
                const int32_t cashBefore = GetPlayer(p.hailed->owner)->cash;
                Talk(p.hailer, p.hailed, what);
                // What needs no answer happens as soon as the hailer says it: the steering found it
                // and the right side said it.
                Player* const hailedOwner = GetPlayer(p.hailed->owner);
                if (civil && proposals[k] == "StartWar")
                    EXPECT_EQ(GetRelation(GetPlayer(p.hailer->owner)->relations.get(), p.hailed->owner, 0),
                              RelationAtWar)
                        << what;
                if (civil && proposals[k] == "CashGift") EXPECT_GT(hailedOwner->cash, cashBefore) << what;
                ++held[static_cast<size_t>(p.kind)];
            }
        }
    for (int32_t kind = 0; kind < 6; ++kind) EXPECT_GE(held[static_cast<size_t>(kind)], 8) << "kind " << kind;
}

}  // namespace
