/*
 * Compiles the text source of the dialogue into a binary table of statements, conversations and
 * linked nodes. Reading collects statements, conversations and chains; laying out then turns each
 * chain line into a node whose links are indices, and the checks walk those nodes before anything
 * is written. The three steps share the compiler's member lists and must run in that order. A node
 * has two links: the alternative leads to the next option offered beside it, and the next link to
 * what follows once it is chosen. Errors surface as std::runtime_error with the source name and
 * line.
 */
#include "writers/dialog_writer.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "writers/byte_buffer.h"

namespace writers {

namespace {

constexpr size_t StyleCount = 5;
constexpr size_t MaxText = 127;  // what the engine shows of a text
constexpr int MaxOptions = 14;   // what the Communications page lists
const char* const Kinds[] = {"Ship2Pirate", "Pirate2Ship", "World2Ship", "World2World", "Ship2Ship", "Ship2World"};
// Index into Kinds. The two kinds before it are exempt from CheckProposals, so reordering Kinds
// changes which conversations are checked.
constexpr int FirstNonPirateKind = 2;
// Refused as statement names and chain labels, because a line or target holding one of them would
// be read as syntax.
const char* const Keywords[] = {"statement", "conversation", "chain", "jump", "resume", "end"};

// Said in answer to a proposal; an acceptance listed after one would be weighed on stale figures.
bool IsRefusalOrCounter(const std::string& name) {
    static const std::set<std::string> names = {"WeDecline",       "ForgetIt",
                                                "RejectThreat",    "RejectSurrender",
                                                "RejectJoinAttack", "TradeCounterOfferSys",
                                                "TradeCounterOfferTech", "DealSweetener"};
    return names.count(name) != 0;
}

// Writes one length byte and then the characters, cut at 255 so that the length fits its byte.
void Short(ByteBuffer& out, const std::string& s) {
    const size_t n = std::min<size_t>(s.size(), 255);
    out.U8(static_cast<uint32_t>(n));
    out.Bytes(s.data(), n);
}

struct Entry {
    std::string statement;  // "" for a jump
    std::string target;     // a chain label, "end" or "resume"
    int line = 0;
};

// A list of lines offered side by side. With resumes set, the walk goes on behind the jump that
// led here instead of stopping after the last entry.
struct Chain {
    std::string label;
    std::vector<Entry> entries;
    bool resumes = false;
    int line = 0;
    int16_t first = 0;  // index of its first node
};

struct SourceStatement {
    DialogStatement statement;
    int line = 0;
};

struct SourceConversation {
    std::string kind, chain;
    int line = 0;
};

// Holds the state of a single compilation. Nothing clears the lists, so each source needs a new
// object.
class Compiler {
public:
    explicit Compiler(std::string where) : where_(std::move(where)) {}

    std::vector<uint8_t> Run(const std::string& text) {
        // Lay needs the complete lists because a line may name a chain defined further down, and
        // Check walks the nodes Lay made.
        Read(text);
        Lay();
        Check();
        std::vector<DialogStatement> statements;
        for (const SourceStatement& s : statements_) statements.push_back(s.statement);
        std::vector<DialogConversation> conversations;
        for (const SourceConversation& c : conversations_)
            conversations.push_back({c.kind, static_cast<uint32_t>(ChainAt(c.chain, c.line).first)});
        return WriteDialogTable(statements, StyleCount, conversations, nodes_);
    }

private:
    // Being noreturn, it lets StatementIndex and ChainAt end on a call to it without returning a
    // value.
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw std::runtime_error(where_ + ":" + std::to_string(line) + ": " + what);
    }

    // --- Reading -------------------------------------------------------------------------------

    void Read(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int line = 0;
        while (std::getline(in, raw)) {
            ++line;
            // std::getline removes only the line feed, so a file with CRLF line ends would
            // otherwise leave a carriage return in the texts.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            lastLine_ = line;
            const size_t first = raw.find_first_not_of(" \t");
            // Blank lines and ;; comments are skipped before CloseStatement, so they may stand
            // between the texts of one statement.
            if (first == std::string::npos || raw.compare(first, 2, ";;") == 0) continue;
            const std::string body = raw.substr(first);
            if (body[0] == '>') {
                TextLine(body, line);
                continue;
            }
            // Whatever is not a text ends the open statement, which must have its five texts by
            // now.
            CloseStatement();
            std::istringstream words(body);
            std::string word;
            words >> word;
            // A line whose first word is none of these is a dialogue line; "jump" also ends up in
            // EntryLine.
            if (word == "statement") StatementLine(words, line);
            else if (word == "conversation") ConversationLine(words, line);
            else if (word == "chain") ChainLine(words, line);
            else if (word == "resume") ResumeLine(words, line);
            else EntryLine(body, line);
        }
        // No further line follows to close a statement that ends the source.
        CloseStatement();
        if (statements_.empty()) Fail(lastLine_, "the source holds no statement");
    }

    void TextLine(const std::string& body, int line) {
        if (!open_) Fail(line, "a text outside a statement");
        DialogStatement& s = statements_.back().statement;
        if (s.texts.size() == StyleCount) Fail(line, "statement " + s.name + " has more than five texts");
        std::string text = body.substr(1);
        // Drops one space after the > and keeps the others, so ">  Hi" yields " Hi" with a leading
        // space.
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        if (text.empty()) Fail(line, "an empty text");
        if (text.size() > MaxText) Fail(line, "a text longer than 127 characters");
        std::string letters;
        // Collects the conversion letters in order: "Give %s for %s" yields "ss". A doubled %% or
        // a % at the very end is refused, since neither is followed by d or s.
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '%') {
                const char c = i + 1 < text.size() ? text[i + 1] : 0;
                if (c != 'd' && c != 's') Fail(line, "a % that is neither %d nor %s");
                letters.push_back(c);
                ++i;
            }
        // Number, kind and order must all agree, so a statement without conversions may not hold a
        // % at all.
        if (letters != DialogConversions(s.name))
            Fail(line, "statement " + s.name + " must hold the conversions \"" + DialogConversions(s.name) + "\"");
        s.texts.push_back(text);
    }

    // Does nothing when no statement is open, so Read can call it before each line that is not a
    // text. An error points at the statement's own line, not the line that closed it.
    void CloseStatement() {
        if (!open_) return;
        open_ = false;
        const SourceStatement& s = statements_.back();
        if (s.statement.texts.size() != StyleCount)
            Fail(s.line, "statement " + s.statement.name + " needs five texts, one per speaker style");
    }

    void StatementLine(std::istringstream& words, int line) {
        std::string name, rest;
        // The third word exists only to catch surplus input; the other line readers use the same
        // trick.
        words >> name >> rest;
        if (name.empty() || !rest.empty()) Fail(line, "expected: statement NAME");
        if (IsKeyword(name)) Fail(line, "a statement cannot be named " + name);
        if (name.size() > 255) Fail(line, "a name longer than 255 characters");
        for (const SourceStatement& s : statements_)
            if (s.statement.name == name) Fail(line, "statement " + name + " is named twice");
        // Puts "none" at index 0, the index Lay refuses in a dialogue line and CheckUse leaves
        // out.
        if (statements_.empty() && name != "none") Fail(line, "the first statement must be \"none\"");
        statements_.push_back({{name, {}}, line});
        open_ = true;
        // Ends the current chain, so dialogue lines after a statement need a new chain line first.
        chain_ = nullptr;
    }

    void ConversationLine(std::istringstream& words, int line) {
        SourceConversation c;
        std::string rest;
        words >> c.kind >> c.chain >> rest;
        if (c.chain.empty() || !rest.empty()) Fail(line, "expected: conversation KIND CHAIN");
        if (KindIndex(c.kind) < 0) Fail(line, "no conversation kind is named " + c.kind);
        // Together with the test in Check that each kind is present, this leaves exactly one
        // conversation per kind.
        for (const SourceConversation& o : conversations_)
            if (o.kind == c.kind) Fail(line, "a second " + c.kind + " conversation");
        c.line = line;
        conversations_.push_back(c);
        chain_ = nullptr;
    }

    void ChainLine(std::istringstream& words, int line) {
        std::string label, rest;
        words >> label >> rest;
        if (label.empty() || !rest.empty()) Fail(line, "expected: chain LABEL");
        if (IsKeyword(label)) Fail(line, "a chain cannot be labelled " + label);
        for (const Chain& c : chains_)
            if (c.label == label) Fail(line, "chain " + label + " is labelled twice");
        chains_.push_back({label, {}, false, line, 0});
        chain_ = &chains_.back();
    }

    void ResumeLine(std::istringstream& words, int line) {
        std::string rest;
        words >> rest;
        if (!rest.empty()) Fail(line, "expected: resume");
        // The resume mark is stored in the last entry's alternative link, so a chain without
        // entries has nowhere to keep it.
        if (!chain_ || chain_->entries.empty()) Fail(line, "resume ends no chain");
        if (chain_->resumes) Fail(line, "a chain resumes twice");
        // Only sets a flag; Lay turns it into -2. EntryLine accepts no more lines for this chain,
        // so the mark stays at its end.
        chain_->resumes = true;
    }

    void EntryLine(const std::string& body, int line) {
        if (!chain_) Fail(line, "a dialogue line outside a chain");
        if (chain_->resumes) Fail(line, "a line after the chain's resume");
        std::istringstream words(body);
        Entry e;
        std::string arrow, rest;
        words >> e.statement >> arrow >> e.target >> rest;
        if (arrow != "->" || e.target.empty() || !rest.empty()) Fail(line, "expected: NAME -> CHAIN (or end)");
        // An empty statement marks the jump from here on, and Lay gives such an entry the
        // statement index -1.
        if (e.statement == "jump") {
            e.statement.clear();
            if (e.target == "end") Fail(line, "a jump must lead to a chain or resume");
        } else if (e.target == "resume") {
            Fail(line, "only a jump may lead to resume");
        }
        e.line = line;
        chain_->entries.push_back(e);
    }

    // --- Laying out the nodes ------------------------------------------------------------------

    void Lay() {
        // Numbers the chains before any link is made, so that targets further down resolve. Chains
        // of 3, 2 and 4 lines start at nodes 0, 3 and 5.
        size_t count = 0;
        for (Chain& c : chains_) {
            c.first = static_cast<int16_t>(count);
            count += c.entries.size();
        }
        // Links are 16-bit signed indices. The casts above may already have wrapped for a larger
        // source, but this stops it before any of those values is used.
        if (count > 0x7FFF) Fail(lastLine_, "more than 32767 dialogue lines");
        for (const Chain& c : chains_) {
            for (size_t k = 0; k < c.entries.size(); ++k) {
                const Entry& e = c.entries[k];
                DialogNodeRecord n;
                n.statement = e.statement.empty() ? -1 : StatementIndex(e.statement, e.line);
                if (n.statement == 0) Fail(e.line, "\"none\" is never said");
                const bool last = k + 1 == c.entries.size();
                // Links to the following line of the chain; the last line gets -2 if the chain
                // resumes and -1 if not. A resuming chain of two lines starting at node 3 gives
                // node 3 the alternative 4 and node 4 the alternative -2.
                n.alternative = static_cast<int16_t>(!last ? c.first + static_cast<int>(k) + 1 : c.resumes ? -2 : -1);
                n.next = e.target == "end" ? -1 : e.target == "resume" ? -2 : ChainAt(e.target, e.line).first;
                nodes_.push_back(n);
                // Kept in step with nodes_, so the same index finds a node's source line.
                lines_.push_back(e.line);
            }
        }
        if (chains_.empty()) Fail(lastLine_, "the source holds no chain");
    }

    // --- The rules the engine relies on --------------------------------------------------------

    void Check() {
        // Each of these names must have a statement, even before it is known whether any chain
        // says it.
        for (const std::string& name : DialogBehaviourNames())
            if (!FindName(name)) Fail(lastLine_, "statement " + name + " is missing");
        for (const char* kind : Kinds) {
            bool found = false;
            for (const SourceConversation& c : conversations_) found = found || c.kind == kind;
            if (!found) Fail(lastLine_, std::string("no ") + kind + " conversation");
        }
        CheckOrder();
        // Must precede the checks that use WalkOptions: its loop over jumps has no limit of its
        // own and would never end on two jumps leading to each other.
        CheckCycles();
        CheckOptionCounts();
        CheckProposals();
        CheckUse();
    }

    void CheckOrder() {
        for (const Chain& c : chains_) {
            // Starts afresh for each chain and does not look through jumps, so only the order
            // within one chain is judged.
            bool refused = false;
            for (size_t k = 0; k < c.entries.size(); ++k) {
                const std::string& s = c.entries[k].statement;
                // A jump after NeverMind counts as a line and fails here, while a closing resume
                // is no entry and is allowed.
                if (s == "NeverMind" && k + 1 != c.entries.size())
                    Fail(c.entries[k].line, "NeverMind must be the last line of its chain");
                // Tests for the prefix "Accept". A chain listing ForgetIt and then AcceptThreat
                // fails, while the reverse order passes.
                if (s.rfind("Accept", 0) == 0 && refused)
                    Fail(c.entries[k].line, s + " must come before the refusals and counters");
                refused = refused || IsRefusalOrCounter(s);
            }
        }
    }

    void CheckCycles() {
        std::vector<uint8_t> mark(nodes_.size(), 0);  // 0 new, 1 on the path, 2 done
        for (size_t root = 0; root < nodes_.size(); ++root) Visit(static_cast<int>(root), mark);
    }

    // Goes depth first along both links. Meeting a node marked 1 means the current path has
    // returned to itself; a node marked 2 was explored before and needs no second visit.
    void Visit(int n, std::vector<uint8_t>& mark) {
        if (mark[n] == 2) return;
        if (mark[n] == 1) Fail(lines_[n], "this line is part of a cycle");
        mark[n] = 1;
        for (int link : {static_cast<int>(nodes_[n].next), static_cast<int>(nodes_[n].alternative)})
            if (link >= 0) Visit(link, mark);
        mark[n] = 2;
    }

    void CheckUse() {
        std::vector<bool> reached(nodes_.size(), false);
        std::vector<int> todo;
        // Floods the nodes from the start of each conversation. A -2 needs no handling, because
        // the place it returns to is a jump's alternative, which is pushed when that jump is
        // popped.
        for (const SourceConversation& c : conversations_) todo.push_back(ChainAt(c.chain, c.line).first);
        while (!todo.empty()) {
            const int n = todo.back();
            todo.pop_back();
            if (n < 0 || reached[n]) continue;
            reached[n] = true;
            todo.push_back(nodes_[n].next);
            todo.push_back(nodes_[n].alternative);
        }
        // Testing the first node is enough, since alternatives link it to the rest of its chain.
        // An empty chain has no node of its own, and its first belongs to whatever follows.
        for (const Chain& c : chains_)
            if (!c.entries.empty() && !reached[c.first]) Fail(c.line, "chain " + c.label + " is never reached");
        std::set<int32_t> said;
        // All nodes may be counted, as the loop above has shown that each chain is reached. Jumps
        // add -1, which matches no statement.
        for (const DialogNodeRecord& n : nodes_) said.insert(n.statement);
        for (size_t s = 1; s < statements_.size(); ++s)
            if (!said.count(static_cast<int32_t>(s)))
                Fail(statements_[s].line, "statement " + statements_[s].statement.name + " is never said");
    }

    // Visits the statement nodes offered together from start, walking the alternatives as the
    // engine does (jumps followed, -2 continuing behind the jump entered last): visit(node, resume
    // mark after it).
    template <class Visit>
    void WalkOptions(int start, uint32_t resume, Visit visit) const {
        int i = start;
        // Limits walks that CheckCycles cannot rule out: resume is not cleared after use, so a -2
        // behind a jump can lead to the same place repeatedly.
        for (size_t steps = 0; steps <= 2 * nodes_.size() + 2; ++steps) {
            if (i == -2) i = resume ? nodes_[resume - 1].alternative : -1;
            if (i < 0 || i >= static_cast<int>(nodes_.size())) return;
            while (nodes_[i].statement < 0) {
                // Stored as index plus one so that 0 can mean no jump. After a jump at node 7,
                // resume is 8, and a later -2 continues at the alternative of node 7.
                resume = static_cast<uint32_t>(i) + 1;
                i = nodes_[i].next;
                // The mark was just set to this very jump, so a jump to resume goes on at its own
                // alternative.
                if (i == -2) i = nodes_[resume - 1].alternative;
                if (i < 0) return;
            }
            visit(i, resume);
            i = nodes_[i].alternative;
        }
    }

    // Statements said on the hailer's turns.
    void SaidByHailer(int start, uint32_t resume, int turn, std::set<int32_t>* said,
                      std::set<std::tuple<int, uint32_t, int>>* seen) {
        // The same node can offer other options under another resume mark or be the other side's
        // turn, so all three values identify a visit. Skipping repeats also keeps shared chains
        // from being walked again.
        if (!seen->insert({start, resume, turn}).second) return;
        WalkOptions(start, resume, [&](int i, uint32_t after) {
            if (turn == 0) said->insert(nodes_[i].statement);
            // The reply belongs to the other side, hence turn 0 becomes 1 and back. The mark valid
            // at this line is passed on, so a -2 in the reply can still find its jump.
            if (nodes_[i].next >= 0) SaidByHailer(nodes_[i].next, after, 1 - turn, said, seen);
        });
    }

    // The Communications page lists at most 14 replies.
    void CheckOptionCounts() {
        for (const Chain& c : chains_) {
            int count = 0;
            // Counts statements, not jumps, and includes what jumps bring in. Ten lines, one of
            // them a jump to a resuming chain of six, offer 9 + 6 = 15 options and fail.
            WalkOptions(c.first, 0, [&](int, uint32_t) { ++count; });
            if (count > MaxOptions) Fail(c.line, "chain " + c.label + " offers more than 14 options at once");
        }
    }

    void CheckProposals() {
        for (const SourceConversation& c : conversations_) {
            if (KindIndex(c.kind) < FirstNonPirateKind) continue;
            std::set<int32_t> said;
            std::set<std::tuple<int, uint32_t, int>> seen;
            // The hailer speaks first, so the walk begins at turn 0 with no jump to resume behind.
            SaidByHailer(ChainAt(c.chain, c.line).first, 0, 0, &said, &seen);
            for (const std::string& p : DialogProposalNames())
                if (!said.count(StatementIndex(p, c.line)))
                    Fail(c.line, "the hailer of " + c.kind + " can never come to say " + p);
        }
    }

    // --- Lookups -------------------------------------------------------------------------------

    static bool IsKeyword(const std::string& word) {
        for (const char* k : Keywords)
            if (word == k) return true;
        return false;
    }

    static int KindIndex(const std::string& kind) {
        for (int i = 0; i < static_cast<int>(sizeof Kinds / sizeof Kinds[0]); ++i)
            if (kind == Kinds[i]) return i;
        return -1;
    }

    bool FindName(const std::string& name) const {
        for (const SourceStatement& s : statements_)
            if (s.statement.name == name) return true;
        return false;
    }

    // The position in source order is the number nodes store, and WriteDialogTable writes the
    // statements in that same order.
    int32_t StatementIndex(const std::string& name, int line) const {
        for (size_t i = 0; i < statements_.size(); ++i)
            if (statements_[i].statement.name == name) return static_cast<int32_t>(i);
        Fail(line, "no statement is named " + name);
    }

    const Chain& ChainAt(const std::string& label, int line) const {
        for (const Chain& c : chains_)
            if (c.label == label) {
                // An empty chain shares its first index with the chain after it, so a link to it
                // would silently lead into the wrong chain.
                if (c.entries.empty()) Fail(c.line, "chain " + label + " has no line");
                return c;
            }
        Fail(line, "no chain is labelled " + label);
    }

    std::string where_;
    std::vector<SourceStatement> statements_;
    std::vector<SourceConversation> conversations_;
    std::deque<Chain> chains_;  // only appended to, so chain_ stays valid
    // The chain that dialogue lines are added to, or null after a statement or conversation line.
    Chain* chain_ = nullptr;
    // True while the last entry of statements_ may still take texts.
    bool open_ = false;
    // The line reported for errors that belong to the source as a whole, such as a missing
    // statement.
    int lastLine_ = 0;
    // The chains laid end to end in source order, so a link is an index into this list.
    std::vector<DialogNodeRecord> nodes_;
    std::vector<int> lines_;  // the source line of each node
};

}  // namespace

// Writes three sections, each led by a 32-bit count: statements, conversations and nodes of eight
// bytes. It validates nothing itself; those rules are kept by Compiler.
std::vector<uint8_t> WriteDialogTable(const std::vector<DialogStatement>& statements, uint32_t styleCount,
                                      const std::vector<DialogConversation>& conversations,
                                      const std::vector<DialogNodeRecord>& nodes) {
    ByteBuffer out;
    out.U32(static_cast<uint32_t>(statements.size()));
    out.U32(styleCount);
    for (const DialogStatement& s : statements) {
        Short(out, s.name);
        // A missing text becomes a single zero length byte, so each statement has exactly
        // styleCount texts and the following data stays aligned with what the header promises.
        for (uint32_t t = 0; t < styleCount; ++t) Short(out, t < s.texts.size() ? s.texts[t] : std::string());
    }
    out.U32(static_cast<uint32_t>(conversations.size()));
    for (const DialogConversation& c : conversations) {
        Short(out, c.kind);
        out.U32(c.start);
    }
    out.U32(static_cast<uint32_t>(nodes.size()));
    for (const DialogNodeRecord& n : nodes) {
        out.I32(n.statement);
        // The casts keep the negative marks as two's complement: -1 is written as 0xFFFF and -2 as
        // 0xFFFE.
        out.U16(static_cast<uint16_t>(n.alternative));
        out.U16(static_cast<uint16_t>(n.next));
    }
    return out.Data();
}

std::vector<uint8_t> CompileDialogText(const std::string& text, const std::string& where) {
    return Compiler(where).Run(text);
}

std::vector<uint8_t> CompileDialogSource(const std::string& path) {
    // Binary mode leaves line ends as they are; Read removes the carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return CompileDialogText(text.str(), path);
}

// Names are compared exactly, so a source must spell them as they stand here. A name added to this
// list makes every source without that statement fail.
const std::vector<std::string>& DialogBehaviourNames() {
    static const std::vector<std::string> names = {
        "InfoOrDie",
        "OkayWeLeaveFriends",
        "OkayGiveInfoOrDie",
        "OkayYouLeaveFriends",
        "OkayTakeInfo",
        "NoInfoSoDie",
        "NoLeave",
        "NoGiveInfo",
        "ThenDie",
        "NoYouDie",
        "WeLeavePeacefully",
        "ForgetInfoYouDie",
        "StatusQuo",
        "SwapWorldInfo",
        "AcceptSwapWorldInfo",
        "AcceptDealSweetenerSwapWorldInfo",
        "NonAggressionPact",
        "AcceptNonAggressionPact",
        "AcceptDealSweetenerNonAggressionPact",
        "Alliance",
        "AcceptAlliance",
        "AcceptDealSweetenerAlliance",
        "WeDecline",
        "EndWar",
        "AcceptEndWar",
        "AcceptDealSweetenerEndWar",
        "Union",
        "AcceptUnion",
        "OfferGift",
        "CashGift",
        "SystemGift",
        "TechGift",
        "StartWar",
        "EndAlliance",
        "EndNonAggressionPact",
        "ThreatningDemand",
        "DealSweetener",
        "ForgetIt",
        "AcceptThreat",
        "RejectThreat",
        "Surrender",
        "AcceptSurrender",
        "RejectSurrender",
        "Trade",
        "TradeOfferSys",
        "TradeOfferTech",
        "AcceptTradeOfferSys",
        "AcceptTradeOfferTech",
        "TradeCounterOfferSys",
        "TradeCounterOfferTech",
        "AcceptTradeCounterOfferSys",
        "AcceptTradeCounterOfferTech",
        "HelpDefend",
        "JoinAttack",
        "JoinCapture",
        "AcceptJoinAttack",
        "RejectJoinAttack",
        "NeverMind",
    };
    return names;
}

// Keep this a subset of DialogBehaviourNames. Each entry must be something the hailer can say in
// every conversation kind from FirstNonPirateKind on.
const std::vector<std::string>& DialogProposalNames() {
    static const std::vector<std::string> names = {
        "SwapWorldInfo", "NonAggressionPact", "EndNonAggressionPact", "Alliance",       "EndAlliance",
        "StartWar",      "EndWar",            "CashGift",             "SystemGift",     "TechGift",
        "TradeOfferSys", "TradeOfferTech",    "ThreatningDemand",     "HelpDefend",     "Surrender",
        "Union",
    };
    return names;
}

// Gives the conversion letters each text of the statement must hold, in order: TradeOfferSys needs
// two %s and CashGift one %d. A name not listed gets an empty string, so its texts may hold none.
std::string DialogConversions(const std::string& name) {
    if (name == "CashGift") return "d";
    if (name == "TradeOfferSys" || name == "TradeOfferTech") return "ss";
    static const std::set<std::string> oneName = {
        "SystemGift",     "TechGift",         "HelpDefend",       "JoinAttack",           "JoinCapture",
        "AcceptJoinAttack", "ThreatningDemand", "DealSweetener",  "TradeCounterOfferSys", "TradeCounterOfferTech",
    };
    return oneName.count(name) ? "s" : "";
}

}  // namespace writers
