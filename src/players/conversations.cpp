/*
 * Runs a talk between two units as a walk over a graph of dialogue nodes. ParseDialogData fills
 * the tables and checks their links, and StartConversation takes the first conversation whose kind
 * fits the pair. Human choices then pass through SayNodeAt and computer choices through
 * ComputerReply; both reach SayNode, which speaks, runs the effect and hands over the turn. A
 * node's alternative link leads to something else the same speaker may say, its next link to the
 * other side's replies. TheConversation is shared by all of this, so look-ahead searches save and
 * restore what they disturb.
 */
#include "players/diplomacy_tally.h"
#include "players/conversations.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "command/commander.h"
#include "command/missions.h"
#include "command/ship_captain.h"
#include "engine/binary_io.h"
#include "engine/field_io.h"
#include "engine/ga_archive.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "players/hail_state.h"
#include "players/hostility.h"
#include "players/player_colours.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/speaker_styles.h"
#include "players/statements.h"

// An index of -1 means no talk is going on; the other fields may then be left over from an earlier
// one.
Conversation TheConversation;
// Called once a table has parsed, because functions are attached to statements by name and the
// names must exist first. While it is null a table loads with texts alone.
void (*RegisterStatementsHook)() = nullptr;

namespace {

// The texts are indexed by speaker style. A null function has a default: no effect, weight 1,
// available, and the text used as it stands.
struct StatementEntry {
    std::string name;
    std::vector<std::string> texts;
    StatementEffect onSay = nullptr;
    StatementWeight evaluate = nullptr;
    StatementMay isAvailable = nullptr;
    StatementFormat formatText = nullptr;
};

// The kind is a position in the Kinds table below, and start is a position in gNodes.
struct ConversationEntry {
    uint32_t start = 0;
    int8_t kind = 0;
};

// The position is the statement's id. Id 0 doubles as "no statement" in lookups and in the pending
// fields.
std::vector<StatementEntry> gStatements;
// In each chain the first id is the proposal and the rest are the answers that settle it.
std::vector<std::vector<int32_t>> gChains;
std::vector<ConversationEntry> gConversations;
std::vector<DialogueNode> gNodes;

// --- Kind tests --------------------------------------------------------------------------------

bool AlertSet(const SpaceObject* unit) { return unit->commander && unit->commander->alertFlag; }

bool KindNamed(const SpaceObject* unit, const char* name) {
    // The first letter settles most pairs the conversation table tries.
    const char* const kind = unit->GetKindName();
    return kind[0] == name[0] && std::strcmp(kind, name) == 0;
}

bool IsPirateCommander(const SpaceObject* unit) {
    return unit->commander && unit->commander->AsPirate() != nullptr;
}

bool NonPirateCommander(const SpaceObject* unit) { return unit->commander && !IsPirateCommander(unit); }

// Every mission except MissionWormhole passes, not just a patrol.
bool PirateOnPatrol(const SpaceObject* unit) {
    return IsPirateCommander(unit) && unit->commander->mission != MissionWormhole;
}

bool SameStar(const SpaceObject* a, const SpaceObject* b) { return a->GetStarIndex() == b->GetStarIndex(); }

// Owner 0 is nobody, so a unit without an owner differs from no one here.
bool DifferentOwners(const SpaceObject* a, const SpaceObject* b) {
    return a->owner != 0 && b->owner != 0 && a->owner != b->owner;
}

// Known (relation not Unknown) and willing to talk, seen from the hailer's owner.
bool KnownAndWilling(const SpaceObject* hailer, const SpaceObject* hailed) {
    // This is the hailer's side of the matter; FindConversation asks the hailed side separately
    // through IsContactAllowed.
    const Player* const owner = GetPlayer(hailer->owner);
    if (!owner || !owner->relations) return false;
    return GetRelation(owner->relations.get(), hailed->owner, 0) != 0 &&
           WillingToTalk(owner->relations.get(), hailed->owner);
}

bool HasOwnWorld(const SpaceObject* unit) {
    const Player* const player = GetPlayer(unit->owner);
    return player && FirstWorldKnownTo(player, player->id) != nullptr;
}

// The pirate kinds look at alert, class, mission and star, with no test of owners or relations.
bool Ship2Pirate(const SpaceObject* a, const SpaceObject* b) {
    return !AlertSet(a) && !AlertSet(b) && KindNamed(a, "Ship") && KindNamed(b, "Ship") && PirateOnPatrol(b) &&
           SameStar(a, b);
}

bool Pirate2Ship(const SpaceObject* a, const SpaceObject* b) {
    return !AlertSet(a) && !AlertSet(b) && KindNamed(a, "Ship") && KindNamed(b, "Ship") && PirateOnPatrol(a) &&
           SameStar(a, b);
}

// The ship's alert blocks the talk, the world's does not.
bool World2Ship(const SpaceObject* a, const SpaceObject* b) {
    return !AlertSet(b) && DifferentOwners(a, b) && SameStar(a, b) && KindNamed(a, "World") && KindNamed(b, "Ship") &&
           NonPirateCommander(b) && KnownAndWilling(a, b);
}

// There is no star test, so worlds can talk across systems.
bool World2World(const SpaceObject* a, const SpaceObject* b) {
    return DifferentOwners(a, b) && KindNamed(a, "World") && KindNamed(b, "World") && GetPlayer(b->owner) &&
           KnownAndWilling(a, b);
}

bool Ship2Ship(const SpaceObject* a, const SpaceObject* b) {
    // Every test only reads: the searches through the owners' worlds go last.
    return !AlertSet(b) && DifferentOwners(a, b) && KindNamed(a, "Ship") && KindNamed(b, "Ship") &&
           NonPirateCommander(a) && NonPirateCommander(b) && SameStar(a, b) && KnownAndWilling(a, b) &&
           HasOwnWorld(a) && HasOwnWorld(b);
}

bool Ship2World(const SpaceObject* a, const SpaceObject* b) {
    return !AlertSet(b) && DifferentOwners(a, b) && KindNamed(a, "Ship") && NonPirateCommander(a) &&
           KindNamed(b, "World") && GetPlayer(b->owner) && SameStar(a, b) && KnownAndWilling(a, b);
}

struct KindEntry {
    const char* name;
    bool (*test)(const SpaceObject*, const SpaceObject*);
};

// The position of an entry is what a conversation stores as its kind, and StartConversation
// compares it with FirstNonPirateKind. The pirate kinds must therefore stay ahead of the others.
constexpr KindEntry Kinds[] = {
    {"Ship2Pirate", Ship2Pirate}, {"Pirate2Ship", Pirate2Ship}, {"World2Ship", World2Ship},
    {"World2World", World2World}, {"Ship2Ship", Ship2Ship},     {"Ship2World", Ship2World},
};
constexpr int32_t KindCount = static_cast<int32_t>(sizeof Kinds / sizeof Kinds[0]);

// --- Helpers -----------------------------------------------------------------------------------

const StatementEntry* Entry(int32_t statement) {
    // Also null for the negative statement of a jump node, which callers treat like a statement
    // without functions.
    return statement >= 0 && statement < static_cast<int32_t>(gStatements.size())
               ? &gStatements[static_cast<size_t>(statement)]
               : nullptr;
}

Player* OwnerOf(const SpaceObject* unit) { return unit ? GetPlayer(unit->owner) : nullptr; }

bool OwnerHuman(const SpaceObject* unit) {
    const Player* const owner = OwnerOf(unit);
    return owner && owner->human;
}

uint32_t SpeakerStyleOf(const SpaceObject* unit) { return unit && unit->hailState ? unit->hailState->value : 0; }

void ClearChosenStatement() {
    Conversation& c = TheConversation;
    Player* const owner = OwnerOf(c.hailer);
    // Clears the request held in the relations of the hailer's owner. The copy in the conversation
    // is left to the caller.
    if (owner && owner->relations && c.hailed) SetPendingStatement(owner->relations.get(), c.hailed->owner, 0);
}

// The hailer ends the line (it holds the request).
int32_t EndFromEngine() {
    SpaceObject* const hailer = TheConversation.hailer;
    EndTransmission(hailer ? hailer->hailState.get() : nullptr, hailer, 0);
    // SayNode and ComputerReply pass this 1 on as their sign that the talk is over.
    return 1;
}

// Follows jump nodes from *index; none when a link leads nowhere.
const DialogueNode* ResolveJumps(int32_t* index) {
    // The pointer is handed on so that a -2 is replaced by a real index; on success *index names
    // the node returned, not the jump.
    const DialogueNode* node = GetDialogueNode(index);
    // The loader refuses cycles through jump links; the bound only keeps a damaged graph finite.
    for (size_t steps = 0; node && node->statement < 0 && steps <= gNodes.size(); ++steps) {
        *index = node->next;
        node = GetDialogueNode(index);
    }
    // A walk cut short by the bound can stop on a jump node, which becomes none, so callers get a
    // node that has a statement.
    return node && node->statement >= 0 ? node : nullptr;
}

// Walks the alternatives from the node: visit(index of the statement node, node, available).
// Stops when visit returns true.
template <class Visit>
void WalkAlternatives(int32_t start, Visit visit) {
    int32_t i = start;
    const DialogueNode* n = GetDialogueNode(&i);
    // -2 links may return to a chain already walked; the bound keeps a walk over any graph finite.
    for (size_t steps = 0; n && steps <= 2 * gNodes.size() + 2; ++steps) {
        // A jump counts as available at first so that it gets resolved; the statement it leads to
        // then decides.
        bool available = n->statement < 0 || IsStatementAvailable(n->statement);
        if (available && n->statement < 0) {
            n = ResolveJumps(&i);
            if (!n) return;
            available = IsStatementAvailable(n->statement) != 0;
        }
        if (visit(i, *n, available)) return;
        // This follows the alternative of the statement reached, not of the jump. Its chain
        // returns to the jump's own alternatives through a -2 link.
        i = n->alternative;
        n = GetDialogueNode(&i);
    }
}

// Looking ahead can move all three: GetDialogueNode writes the resume mark, SearchReplies the
// node, and EvaluateOption the sum.
struct SearchState {
    uint32_t resume, node, weightSum;
};
SearchState SaveSearch() {
    return {TheConversation.resumeMark, TheConversation.node, TheConversation.weightSum};
}
void RestoreSearch(const SearchState& s) {
    TheConversation.resumeMark = s.resume;
    TheConversation.node = s.node;
    TheConversation.weightSum = s.weightSum;
}

// Searches depth first through the replies at index and all that follows them. Returns -1 when the
// statement found ends the talk, 1 when the talk goes on after it, 0 when it is not there; outNode
// receives the node that holds it.
int32_t SearchReplies(int32_t index, int32_t statement, int32_t* outNode, int32_t depth) {
    if (depth > static_cast<int32_t>(gNodes.size())) return 0;
    const SearchState saved = SaveSearch();
    // Moved along with the search, because availability functions run during the walk and may look
    // at the current node.
    TheConversation.node = static_cast<uint32_t>(index);
    int32_t found = 0;
    // Availability is ignored: a statement that cannot be said now is still found and still
    // searched through.
    WalkAlternatives(index, [&](int32_t i, const DialogueNode& n, bool) {
        if (n.statement == statement) {
            found = n.next == -1 ? -1 : 1;
            if (outNode) *outNode = i;
            return true;
        }
        // The nested call restores the resume mark before returning, so a -2 link later in this
        // chain still resumes at the right jump.
        if (n.next >= 0) found = SearchReplies(n.next, statement, outNode, depth + 1);
        return found != 0;
    });
    RestoreSearch(saved);
    return found;
}

// Follows the hailer's request through two stages. If statement 7 is pending and is said, 7
// becomes the awaited chain and the stored request stays; once an answer from chain 7 is said,
// both are cleared. Other statements change nothing.
void NoteSaidStatement(int32_t statement, bool ends) {
    Conversation& c = TheConversation;
    if (!c.pendingStatement && !c.awaitedChain) return;
    if (c.pendingStatement && c.pendingStatement != statement) return;
    if (!c.pendingStatement && !IsInStatementChain(statement, c.awaitedChain)) return;
    if (c.pendingStatement) {
        // When the request itself closes the talk no answer can follow, so the stored request is
        // dropped at once.
        if (ends) ClearChosenStatement();
        else c.awaitedChain = c.pendingStatement;
        c.pendingStatement = 0;
        return;
    }
    c.awaitedChain = 0;
    ClearChosenStatement();
}

// --- Loader ------------------------------------------------------------------------------------

class ByteCursor {
public:
    // Holds a pointer without owning the bytes, which must outlive it. A read that fails does not
    // move the position.
    ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Cannot wrap below zero, because the position advances only after a length check.
    size_t Left() const { return size_ - pos_; }
    bool U32(uint32_t* v) {
        if (Left() < 4) return false;
        *v = uint32_t{data_[pos_]} | uint32_t{data_[pos_ + 1]} << 8 | uint32_t{data_[pos_ + 2]} << 16 |
             uint32_t{data_[pos_ + 3]} << 24;
        pos_ += 4;
        return true;
    }
    bool U16(uint16_t* v) {
        if (Left() < 2) return false;
        *v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool Short(std::string* s) {
        if (Left() < 1) return false;
        const size_t n = data_[pos_];
        // The length byte is counted in: a length of 5 needs 6 bytes left.
        if (Left() < n + 1) return false;
        s->assign(reinterpret_cast<const char*>(data_ + pos_ + 1), n);
        pos_ += n + 1;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The conversions a formatted statement's text must hold, in order; "" for plain texts. The
// statements fill exactly these, so no other text is ever used as a format.
const char* ExpectedConversions(const std::string& name) {
    if (name == "CashGift") return "d";
    if (name == "TradeOfferSys" || name == "TradeOfferTech") return "ss";
    static const char* const OneString[] = {"SystemGift",       "TechGift",         "HelpDefend",
                                            "JoinAttack",       "JoinCapture",      "AcceptJoinAttack",
                                            "ThreatningDemand", "DealSweetener",    "TradeCounterOfferSys",
                                            "TradeCounterOfferTech"};
    for (const char* n : OneString)
        if (name == n) return "s";
    return "";
}

// The conversion letters of text ("%%" is a literal percent); false for a conversion that is
// not %d or %s, or a flag, width or precision.
bool Conversions(const std::string& text, std::string* out) {
    // "50%% of %s" yields "s", while "%5d" and a percent sign at the very end are refused. On
    // failure the output may be partly filled.
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 1 >= text.size()) return false;
        const char c = text[++i];
        if (c == '%') continue;
        if (c != 'd' && c != 's') return false;
        out->push_back(c);
    }
    return true;
}

bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Every node reached through next or jump links from a start node lies on no cycle.
bool Acyclic(std::string* error) {
    // A depth-first search with its own stack, so a long chain of nodes does not deepen the call
    // stack. Links must already be range-checked, since they index the marks directly.
    std::vector<uint8_t> mark(gNodes.size(), 0);  // 0 new, 1 on the path, 2 done
    std::vector<std::pair<int32_t, int32_t>> stack;  // node, state (0 enter, 1 leave)
    for (size_t root = 0; root < gNodes.size(); ++root) {
        if (mark[root]) continue;
        stack.push_back({static_cast<int32_t>(root), 0});
        while (!stack.empty()) {
            auto [n, state] = stack.back();
            stack.pop_back();
            if (state == 1) {
                mark[static_cast<size_t>(n)] = 2;
                continue;
            }
            // Two parents can stack the same node before it is entered; the later copy finds it
            // done and is skipped.
            if (mark[static_cast<size_t>(n)] == 2) continue;
            mark[static_cast<size_t>(n)] = 1;
            // The leave record lies beneath the children, so the node stays marked as on the path
            // until they are all finished.
            stack.push_back({n, 1});
            const DialogueNode& node = gNodes[static_cast<size_t>(n)];
            for (int32_t link : {static_cast<int32_t>(node.next), static_cast<int32_t>(node.alternative)}) {
                // Links of -2 are passed over with -1, because their target depends on the route
                // taken and not on the node.
                if (link < 0) continue;
                // A link to a node still on the path closes a loop: with 3 leading to 5 and 5 back
                // to 3, node 5 finds 3 marked 1.
                if (mark[static_cast<size_t>(link)] == 1)
                    return Fail(error, "Dialogue node " + std::to_string(n) + " is part of a cycle");
                if (mark[static_cast<size_t>(link)] == 0) stack.push_back({link, 0});
            }
        }
    }
    return true;
}

}  // namespace

// --- Loading -----------------------------------------------------------------------------------

namespace {

// Fills the global tables as it reads, so a failure leaves them half filled and the caller has to
// clear them.
bool ParseTables(const uint8_t* data, size_t size, std::string* error) {
    ByteCursor in(data, size);
    uint32_t statements = 0, styles = 0;
    if (!in.U32(&statements) || !in.U32(&styles)) return Fail(error, "Unable to read the counts");
    // One style is the minimum because FormatStatementText falls back to the first text.
    if (styles < 1) return Fail(error, "The table has no speaker style");
    // Each statement takes at least a length byte per string.
    if (uint64_t{statements} * (uint64_t{styles} + 1) > in.Left()) return Fail(error, "Statement count too large");
    for (uint32_t s = 0; s < statements; ++s) {
        StatementEntry entry;
        if (!in.Short(&entry.name)) return Fail(error, "Statement " + std::to_string(s) + " is cut short");
        entry.texts.resize(styles);
        for (uint32_t t = 0; t < styles; ++t)
            if (!in.Short(&entry.texts[t])) return Fail(error, "Statement " + entry.name + " is cut short");
        // The texts of all styles must agree on the conversions, as the same arguments fill
        // whichever one is spoken.
        std::string want = ExpectedConversions(entry.name), got;
        for (const std::string& text : entry.texts)
            if (!Conversions(text, &got) || got != want)
                return Fail(error, "Statement " + entry.name + " has a text with wrong conversions");
        gStatements.push_back(std::move(entry));
    }
    // Style 0 is allowed in any case. The others are allowed together, and only if the table has
    // exactly SpeakerStyleCount styles.
    std::vector<uint8_t> allowed(SpeakerStyleCount, 0);
    allowed[0] = 1;
    if (styles == static_cast<uint32_t>(SpeakerStyleCount))
        for (uint8_t& a : allowed) a = 1;
    SetAllowedSpeakerStyles(allowed.data());

    uint32_t conversations = 0;
    // A conversation takes at least 5 bytes, a length byte and a 4-byte start, so an impossible
    // count is refused before the loop.
    if (!in.U32(&conversations) || uint64_t{conversations} * 5 > in.Left())
        return Fail(error, "Conversation count too large");
    for (uint32_t k = 0; k < conversations; ++k) {
        std::string kind;
        uint32_t start = 0;
        if (!in.Short(&kind) || !in.U32(&start)) return Fail(error, "Conversation " + std::to_string(k) + " is cut short");
        // A conversation of an unknown kind is dropped without an error, so later positions can
        // differ from those in the data.
        for (int32_t i = 0; i < KindCount; ++i)
            if (kind == Kinds[i].name) {
                gConversations.push_back({start, static_cast<int8_t>(i)});
                break;
            }
    }
    uint32_t nodes = 0;
    // A node is exactly 8 bytes, so this check also guarantees the reads in the loop below, whose
    // results are not tested.
    if (!in.U32(&nodes) || uint64_t{nodes} * 8 > in.Left()) return Fail(error, "Node count too large");
    // Links are signed 16-bit values and could not name a node beyond 32767.
    if (nodes > 0x7FFF) return Fail(error, "Too many dialogue nodes");
    gNodes.resize(nodes);
    for (DialogueNode& node : gNodes) {
        uint32_t statement = 0;
        uint16_t alternative = 0, next = 0;
        in.U32(&statement);
        in.U16(&alternative);
        in.U16(&next);
        node.statement = static_cast<int32_t>(statement);
        // The cast brings back negative links: 0xFFFF becomes -1, the end, and 0xFFFE becomes -2,
        // the return to the last jump.
        node.alternative = static_cast<int16_t>(alternative);
        node.next = static_cast<int16_t>(next);
    }
    const int32_t n = static_cast<int32_t>(nodes);
    for (int32_t i = 0; i < n; ++i) {
        const DialogueNode& node = gNodes[static_cast<size_t>(i)];
        const std::string where = "Dialogue node " + std::to_string(i);
        if (node.statement >= static_cast<int32_t>(statements)) return Fail(error, where + " names no statement");
        // An alternative may be -2 on any node, but next may be -2 only on a jump. A spoken
        // statement must lead to a real node or end the talk.
        const auto linkOk = [n](int32_t link, bool resume) { return link == -1 || (resume && link == -2) || (link >= 0 && link < n); };
        if (!linkOk(node.alternative, true)) return Fail(error, where + " has a bad alternative link");
        if (!linkOk(node.next, node.statement < 0)) return Fail(error, where + " has a bad next link");
    }
    for (size_t k = 0; k < gConversations.size(); ++k)
        if (gConversations[k].start >= nodes)
            return Fail(error, "Conversation " + std::to_string(k) + " starts at no node");
    // Runs last because it relies on the link ranges checked above.
    return Acyclic(error);
}

}  // namespace

// Either the whole table is in place afterwards or none of it: the old data goes first, and a
// failed parse is cleared again.
bool ParseDialogData(const uint8_t* data, size_t size, std::string* error) {
    ClearDialogData();
    if (!ParseTables(data, size, error)) {
        ClearDialogData();
        return false;
    }
    if (RegisterStatementsHook) RegisterStatementsHook();
    return true;
}

void LoadDialogData(FILE* file) {
    FileReader reader(file);
    std::vector<uint8_t> body;
    uint8_t chunk[4096];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        body.insert(body.end(), chunk, chunk + got);
        // A short block ends the reading. A file of exactly 8192 bytes takes a third read that
        // returns nothing.
        if (got < sizeof chunk) break;
    }
    std::string error;
    if (!ParseDialogData(body.data(), body.size(), &error)) {
        ClearDialogData();
        FatalError("LoadDialogData: %s", error.c_str());
    }
}

void RegisterDialogLoader() {
    RegisterStatementsHook = RegisterStatements;
    RegisterGaLoaderHook("dia", LoadDialogData);
}

void ClearDialogData() {
    // A talk in progress is dropped with the tables, because its node index and statement ids
    // would refer to data that is gone.
    TheConversation = Conversation{};
    gStatements.clear();
    gChains.clear();
    gConversations.clear();
    gNodes.clear();
}

int32_t ConversationCount() { return static_cast<int32_t>(gConversations.size()); }
int32_t ConversationKindOf(int32_t k) {
    return k >= 0 && k < ConversationCount() ? gConversations[static_cast<size_t>(k)].kind : -1;
}
// An invalid k gives 0, which is also a real node, so the position has to be checked by other
// means.
uint32_t ConversationStartNode(int32_t k) {
    return k >= 0 && k < ConversationCount() ? gConversations[static_cast<size_t>(k)].start : 0;
}
int32_t DialogueNodeCount() { return static_cast<int32_t>(gNodes.size()); }
int32_t StatementCount() { return static_cast<int32_t>(gStatements.size()); }
const char* StatementName(int32_t statement) {
    const StatementEntry* const e = Entry(statement);
    // The pointer belongs to the table and lasts until statements are added or cleared.
    return e ? e->name.c_str() : nullptr;
}

// --- Conversations -----------------------------------------------------------------------------

int32_t FindConversation(const SpaceObject* hailer, const SpaceObject* hailed) {
    if (!hailer || !hailed || !IsLiveObject(hailer) || !IsLiveObject(hailed) || hailer == hailed) return -1;
    // An owner with no player record has nobody to answer: no conversation.
    const Player* const owner = GetPlayer(hailed->owner);
    if (!owner) return -1;
    // The hailed side's owner must allow contact with this hailer before any kind is tried.
    if (!IsContactAllowed(owner, hailer)) return -1;
    if (!IsStateNormal(hailer) || !IsStateNormal(hailed)) return -1;
    for (int32_t k = 0; k < ConversationCount(); ++k) {
        const int32_t kind = gConversations[static_cast<size_t>(k)].kind;
        // The first match in table order wins, so the order of conversations in the data decides
        // when several fit.
        if (kind >= 0 && kind < KindCount && Kinds[kind].test(hailer, hailed)) return k;
    }
    return -1;
}

void StartConversation(SpaceObject* hailer, SpaceObject* hailed) {
    const int32_t k = FindConversation(hailer, hailed);
    // Stored even when nothing fits, which marks the conversation idle; the remaining fields then
    // keep their old values.
    TheConversation.index = static_cast<int16_t>(k);
    if (k == -1) return;
    ++Tally().conversations;
    Conversation& c = TheConversation;
    c.speaker = c.hailer = hailer;
    c.hailed = hailed;
    c.node = gConversations[static_cast<size_t>(k)].start;
    c.weightSum = 0;
    c.resumeMark = 0;
    c.awaitedChain = 0;
    c.pendingStatement = 0;
    const Player* const owner = OwnerOf(hailer);
    // A computer hailer brings along what it wanted to say, while a human chooses freely. The four
    // kinds without pirates all pass through KnownAndWilling, which demands relations, so the
    // pointer is set here.
    if (owner && !owner->human && gConversations[static_cast<size_t>(k)].kind >= FirstNonPirateKind)
        c.pendingStatement = static_cast<int16_t>(PendingStatementFor(owner->relations.get(), hailed->owner));
}

// Clears the conversation's own copies; a request stored in the relations is not touched.
void EndConversation() {
    Conversation& c = TheConversation;
    c.hailer = c.hailed = c.speaker = nullptr;
    c.index = -1;
    // What the hailer came to say and the answer it awaited end with the talk.
    c.pendingStatement = 0;
    c.awaitedChain = 0;
}

SpaceObject* Hailer() { return TheConversation.hailer; }
SpaceObject* Hailed() { return TheConversation.hailed; }
SpaceObject* CurrentSpeaker() { return TheConversation.index == -1 ? nullptr : TheConversation.speaker; }
SpaceObject* OtherParty() {
    return TheConversation.speaker != TheConversation.hailer ? TheConversation.hailer : TheConversation.hailed;
}

int32_t OtherPartyPlayerId(int32_t playerId) {
    const Conversation& c = TheConversation;
    // The hailer is tried first, so a player who takes no part gets the hailer's owner. The result
    // is 0 when no other owner is found.
    if (c.hailer && c.hailer->owner != playerId) return c.hailer->owner;
    if (c.hailed && c.hailed->owner != playerId) return c.hailed->owner;
    return 0;
}

bool IsHumanInConversation() {
    return TheConversation.index != -1 && (OwnerHuman(TheConversation.hailer) || OwnerHuman(TheConversation.hailed));
}

bool IsConversationIdle() { return TheConversation.index == -1; }

const DialogueNode* GetDialogueNode(int32_t* index) {
    // A -2 means "go on after the last jump". If the jump was node 4, the mark is 5, and the index
    // becomes the alternative of node 4. With no mark set the -2 stays and yields null below.
    if (*index == -2 && TheConversation.resumeMark) {
        const uint32_t jump = TheConversation.resumeMark - 1;
        *index = jump < gNodes.size() ? gNodes[jump].alternative : -1;
    }
    if (*index < 0 || *index >= static_cast<int32_t>(gNodes.size())) return nullptr;
    const DialogueNode* const node = &gNodes[static_cast<size_t>(*index)];
    // Reading a jump node has this side effect, so even a mere lookup can change where a later -2
    // leads. One is added so that 0 can mean no mark.
    if (node->statement < 0) TheConversation.resumeMark = static_cast<uint32_t>(*index) + 1;
    return node;
}

const DialogueNode* GetDialogueNode(int32_t index) { return GetDialogueNode(&index); }

// Returns 1 when the talk is over and 0 when it goes on or nothing could be said.
int32_t SayNode(int32_t index) {
    Conversation& c = TheConversation;
    if (c.index == -1) return 0;
    const DialogueNode* const node = ResolveJumps(&index);
    // A jump that leads nowhere ends the talk instead of leaving it stuck.
    if (!node) return EndFromEngine();
    char text[StatementTextSize];
    // Formatted before the effect runs, so the text describes the state that the statement was
    // chosen in.
    FormatStatementText(node->statement, static_cast<int32_t>(SpeakerStyleOf(c.speaker)), text, sizeof text);
    if (!OwnerOf(c.hailer) || !OwnerOf(c.hailed)) return 0;
    if (OwnerHuman(c.hailer) || OwnerHuman(c.hailed)) AddLogLine(text, PlayerColour(c.speaker->owner, -1));
    // A copy, so the steps after the effect do not depend on the node table staying where it is.
    const DialogueNode said = *node;
    // Must come before the effect, which may end the talk and thereby clear the pending fields
    // read here.
    NoteSaidStatement(said.statement, said.next == -1);
    RunStatementEffect(said.statement);
    if (c.index == -1) return 1;  // the effect ended the talk
    c.speaker = c.speaker == c.hailer ? c.hailed : c.hailer;
    if (said.next == -1) return EndFromEngine();
    c.node = static_cast<uint32_t>(said.next);
    // The sum belongs to a single choice; the next speaker's options start from zero.
    c.weightSum = 0;
    return 0;
}

int32_t SayNodeAt(int32_t index) {
    Conversation& c = TheConversation;
    if (c.index == -1 || !OwnerHuman(c.speaker)) return 0;
    bool offered = false;
    // The index must be one that the walk offers right now, so a choice that has become
    // unavailable is refused. A jump's own index is refused too, since the walk reports the
    // statement it leads to.
    WalkAlternatives(static_cast<int32_t>(c.node), [&](int32_t i, const DialogueNode&, bool available) {
        offered = available && i == index;
        return offered;
    });
    return offered ? SayNode(index) : 0;
}

int32_t ComputerReply() {
    Conversation& c = TheConversation;
    struct Option {
        int32_t node, weight;
    };
    std::vector<Option> options;
    int32_t total = 0;
    WalkAlternatives(static_cast<int32_t>(c.node), [&](int32_t i, const DialogueNode&, bool available) {
        if (!available) return false;
        const int32_t weight = EvaluateOption(i, c.speaker);
        // Options of zero or negative weight are left out and so cannot distort the draw.
        if (weight > 0) {
            options.push_back({i, weight});
            total += weight;
        }
        return false;
    });
    // With nothing worth saying, the computer ends the talk.
    if (total <= 0) return EndFromEngine();
    const int32_t r = Random(total);
    int32_t running = 0;
    for (const Option& o : options) {
        // Picks in proportion to weight: with weights 3 and 1 the total is 4, draws 0 to 2 take
        // the first option and 3 takes the second.
        running += o.weight;
        if (running > r) return SayNode(o.node);
    }
    return EndFromEngine();
}

int32_t EvaluateOption(int32_t index, SpaceObject* speaker) {
    // Reads the node directly instead of through GetDialogueNode, so the resume mark of the walk
    // that is calling stays as it is.
    const DialogueNode* const node = index >= 0 && index < DialogueNodeCount() ? &gNodes[static_cast<size_t>(index)] : nullptr;
    if (!node) return 0;
    const int32_t s = node->statement;
    const StatementEntry* const e = Entry(s);
    const StatementWeight f = e ? e->evaluate : nullptr;
    const int32_t neverMind = FindStatement("NeverMind");
    // FindStatement returns 0 when the name is missing, in which case no statement is exempt.
    const bool exempt = s == neverMind && neverMind != 0;
    int32_t weight = 0;
    // While the hailer has something to say, an option that cannot lead there weighs nothing,
    // which steers the computer towards its request.
    if (!exempt && TheConversation.pendingStatement && StatementReachable(index, TheConversation.pendingStatement, nullptr) == 0)
        weight = 0;
    else
        weight = f ? f(s, speaker) : 1;
    // "NeverMind" only fills in when nothing else weighs; it leaves the sum as it was.
    if (!exempt) TheConversation.weightSum += static_cast<uint32_t>(weight);
    return weight;
}

// Tests the node itself, then everything that can follow it, but not its alternatives. The result
// has the same meaning as in SearchReplies.
int32_t StatementReachable(int32_t index, int32_t statement, int32_t* outNode) {
    const SearchState saved = SaveSearch();
    int32_t i = index;
    const DialogueNode* const node = ResolveJumps(&i);
    int32_t found = 0;
    if (node && node->statement == statement) {
        found = node->next == -1 ? -1 : 1;
        if (outNode) *outNode = i;
    } else if (node && node->next >= 0) {
        found = SearchReplies(node->next, statement, outNode, 0);
    }
    RestoreSearch(saved);
    return found;
}

// Unlike StatementReachable, this treats the index as the head of a list, so its alternatives are
// searched as well.
int32_t FindStatementInReplies(int32_t index, int32_t statement, int32_t* outNode) {
    return SearchReplies(index, statement, outNode, 0);
}

void FinishPendingStatement() {
    Conversation& c = TheConversation;
    if (!c.hailer || !c.hailed || (!c.pendingStatement && !c.awaitedChain)) return;
    int32_t at = -1;
    // With only an answer outstanding there is nothing left to say, so the cooldown below is all
    // that happens.
    const int32_t found = c.pendingStatement
                              ? FindStatementInReplies(static_cast<int32_t>(c.node), c.pendingStatement, &at)
                              : 0;
    Player* const hailedOwner = OwnerOf(c.hailed);
    if (!hailedOwner) return;
    // Set whether or not the statement is found, and before SayNode, which may end the talk and
    // clear the hailer.
    if (hailedOwner->relations) RelationsSetCooldown(hailedOwner->relations.get(), c.hailer->owner, 10);
    if (found) {
        // The request is the hailer's line whoever's turn it is. SayNode goes straight to it, so
        // the lines in between are not spoken and their effects do not run.
        c.speaker = c.hailer;
        SayNode(at);
    }
}

std::vector<ReplyOption> BuildReplyOptions(int32_t limit) {
    std::vector<ReplyOption> options;
    const Conversation& c = TheConversation;
    // The offer statements consulted below say which offer the page may let the human change.
    OfferKindShown = 0;
    if (c.index == -1 || !OwnerHuman(c.speaker)) return options;
    const int32_t style = static_cast<int32_t>(SpeakerStyleOf(c.speaker));
    // The walk moves the resume mark, and building a list for display must not change where the
    // talk continues.
    const SearchState saved = SaveSearch();
    WalkAlternatives(static_cast<int32_t>(c.node), [&](int32_t i, const DialogueNode& n, bool available) {
        char text[StatementTextSize];
        FormatStatementText(n.statement, style, text, sizeof text);
        // Unavailable statements are listed too, with their flag, and count towards the limit.
        options.push_back({text, i, available});
        // Checked after adding, so even a limit of 0 gives one option when there is one.
        return static_cast<int32_t>(options.size()) >= limit;
    });
    RestoreSearch(saved);
    return options;
}

// --- Statement table ---------------------------------------------------------------------------

int32_t RegisterStatementTexts(const char* name, const char* const* texts) {
    StatementEntry entry;
    entry.name = name ? name : "";
    // Sized for all styles first, so a null list or a null text leaves an empty string rather than
    // a gap.
    entry.texts.resize(SpeakerStyleCount);
    for (int32_t i = 0; texts && i < SpeakerStyleCount; ++i)
        if (texts[i]) entry.texts[static_cast<size_t>(i)] = texts[i];
    gStatements.push_back(std::move(entry));
    // The first statement put into an empty table gets id 0, which FindStatement does not return.
    return static_cast<int32_t>(gStatements.size()) - 1;
}

void RegisterStatement(const char* name, StatementEffect onSay, StatementWeight evaluate, StatementMay isAvailable,
                       StatementFormat formatText) {
    const int32_t s = FindStatement(name);
    // An unknown name is ignored. A known one has all four functions replaced, so passing null
    // brings back that default.
    if (s == 0) return;
    StatementEntry& e = gStatements[static_cast<size_t>(s)];
    e.onSay = onSay;
    e.evaluate = evaluate;
    e.isAvailable = isAvailable;
    e.formatText = formatText;
}

void RegisterStatementChain(const std::vector<int32_t>& chain) {
    // Empty chains are kept out because IsInStatementChain reads the front of each.
    if (!chain.empty()) gChains.push_back(chain);
}

int32_t FindStatement(const char* name) {
    if (!name) return 0;
    // Starts at 1 because 0 is the answer for "not found".
    for (size_t i = 1; i < gStatements.size(); ++i)
        if (gStatements[i].name == name) return static_cast<int32_t>(i);
    return 0;
}

void RunStatementEffect(int32_t statement) {
    const StatementEntry* const e = Entry(statement);
    if (e && e->onSay) e->onSay();
}

int32_t IsStatementAvailable(int32_t statement) {
    const StatementEntry* const e = Entry(statement);
    return !e || !e->isAvailable ? 1 : e->isAvailable();
}

void FormatStatementText(int32_t statement, int32_t style, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return;
    buffer[0] = 0;
    const StatementEntry* const e = Entry(statement);
    if (!e || e->texts.empty()) return;
    // A style without a text of its own uses the first one.
    const size_t at = style >= 0 && static_cast<size_t>(style) < e->texts.size() ? static_cast<size_t>(style) : 0;
    const char* text = e->texts[at].c_str();
    if (e->formatText) text = e->formatText(text);
    if (!text) return;
    // The finished text goes in as an argument, so a percent sign in an inserted name is not taken
    // as a conversion.
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
}

// The head is not a member of its own chain: with the chain 12, 13, 14 and head 12, statement 13
// is in it and 12 is not. The first chain with that head decides.
bool IsInStatementChain(int32_t statement, int32_t head) {
    for (const std::vector<int32_t>& chain : gChains)
        if (chain.front() == head) {
            for (size_t i = 1; i < chain.size(); ++i)
                if (chain[i] == statement) return true;
            return false;
        }
    return false;
}

// The nodes and conversations stay, so their statement ids lead to no entry until texts are
// registered again.
void ClearStatementTable() {
    gStatements.clear();
    gChains.clear();
}

// --- Block 13 ----------------------------------------------------------------------------------

void SaveConversation(FieldWriter& io) {
    // The order and width of these fields are the saved format; LoadConversation has to read them
    // in the same sequence.
    Conversation& c = TheConversation;
    // Written as a marker of the kind table's layout, which loading compares with its own value.
    int16_t firstNonPirate = FirstNonPirateKind;
    int16_t pending = c.pendingStatement, chain = c.awaitedChain;
    io.Field(c.weightSum);
    io.Field(c.acceptWeight);
    io.Field(c.refuseWeight);
    io.Field(c.counterWeight);
    io.Field(c.index);
    io.Field(firstNonPirate);
    io.Field(c.node);
    io.Field(pending);
    io.Field(chain);
    io.Field(c.resumeMark);
    SaveObjectRef(io, c.hailer);
    SaveObjectRef(io, c.hailed);
    SaveObjectRef(io, c.speaker);
}

namespace {

bool IsParty(const SpaceObject* unit) {
    return unit && IsLiveObject(unit) && (unit->kindFlags == KindWorld || KindNamed(unit, "Ship"));
}

}  // namespace

bool LoadConversation(FieldReader& io) {
    // Read into a local, so a failed load leaves the current conversation unchanged.
    Conversation c;
    int16_t firstNonPirate = 0;
    io.Field(c.weightSum);
    io.Field(c.acceptWeight);
    io.Field(c.refuseWeight);
    io.Field(c.counterWeight);
    io.Field(c.index);
    io.Field(firstNonPirate);
    io.Field(c.node);
    io.Field(c.pendingStatement);
    io.Field(c.awaitedChain);
    // A mark is a node index plus one, so the check below allows values up to the node count: with
    // 40 nodes, 40 names node 39.
    io.Field(c.resumeMark);
    c.hailer = LoadObjectRef(io);
    c.hailed = LoadObjectRef(io);
    c.speaker = LoadObjectRef(io);
    // Tested before the values are judged, since fields after a failed read mean nothing.
    if (io.Failed()) return false;
    // Ids are compared with the loaded statement table, so the dialogue data must be in place
    // before a conversation is loaded.
    const auto statementOk = [](int32_t s) { return s == 0 || (s > 0 && s < StatementCount()); };
    // The awaited answer is to the proposal said, which heads a chain only when it has
    // acceptances: any statement is a value the game writes.
    bool ok = firstNonPirate == FirstNonPirateKind && statementOk(c.pendingStatement) &&
              statementOk(c.awaitedChain) && c.resumeMark <= gNodes.size();
    if (c.index != -1) {
        // An active talk needs a known conversation, an existing node and two live parties, and
        // the speaker must be one of those two.
        ok = ok && c.index >= 0 && c.index < ConversationCount() && c.node < gNodes.size() && IsParty(c.hailer) &&
             IsParty(c.hailed) && (c.speaker == c.hailer || c.speaker == c.hailed);
    } else {
        // An idle conversation keeps no units, whatever references were saved with it.
        c.hailer = c.hailed = c.speaker = nullptr;
    }
    if (!io.Check(ok)) return false;
    TheConversation = c;
    return true;
}
