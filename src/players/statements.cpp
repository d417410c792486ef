/*
 * Supplies the behaviour behind the diplomatic and pirate statements of a conversation: whether
 * one may be said, how much it weighs as an answer, what it changes and how its text is filled.
 * RegisterStatements hands the table of callbacks to the conversation code, then links offers to
 * their acceptances. The callbacks work out the speaker S and the other party O from the hail
 * state and do nothing when a party they need is absent. An accept weight also stores the refusal
 * and counter-offer weights in the shared conversation, so it has to run before the statements
 * that read them.
 */
#include "players/statements.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "combat/combat_situation.h"
#include "command/commander.h"
#include "command/missions.h"
#include "command/ship_captain.h"
#include "engine/random.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "players/attack_detection.h"
#include "players/conversations.h"
#include "players/diplomacy_tally.h"
#include "players/federation.h"
#include "players/fleet_strength.h"
#include "players/gifts.h"
#include "players/hail_state.h"
#include "players/hostility.h"
#include "players/mission_destinations.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_save.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/proposal_scores.h"
#include "players/proposals.h"
#include "players/relation_transitions.h"
#include "players/relations.h"
#include "players/relations_treaties.h"
#include "players/trade_lists.h"
#include "players/unit_decision.h"
#include "players/war_planning.h"
#include "shell/game.h"
#include "technology/component_set.h"
#include "technology/technology.h"

// The May checks set this: 1 for a system or technology gift, 2 for a demand, 3 for a trade, 4 for
// a sweetener. They do so on entry, before any test, so it changes even when the check then fails,
// and the last check run wins.
uint32_t OfferKindShown = 0;

namespace {

// --- The parties -------------------------------------------------------------------------------

// S the speaker, O the other party, with their owners and the owners' relations (either may be
// none: the Dealer keeps no relations).
struct Sides {
    // Not null once SidesOf has succeeded, and the same goes for o, ps and po. Code that needs rs
    // and ro as well goes through Civilizations. The pointers are borrowed, so each callback
    // builds its own Sides instead of keeping one.
    SpaceObject* s = nullptr;
    SpaceObject* o = nullptr;
    Player* ps = nullptr;
    Player* po = nullptr;
    Relations* rs = nullptr;
    Relations* ro = nullptr;
    int32_t sId = 0;
    int32_t oId = 0;
};

// The sides seen from speaker (the current speaker when none); false without both parties.
bool SidesOf(Sides* out, SpaceObject* speaker = nullptr) {
    // Filled as a local first, so the caller's Sides stays untouched on failure.
    Sides x;
    x.s = speaker ? speaker : CurrentSpeaker();
    if (!x.s) return false;
    // Whichever of the two is not speaking becomes O. A speaker that is neither hailer nor hailed
    // gets the hailer as O.
    x.o = x.s == Hailer() ? Hailed() : Hailer();
    if (!x.o || x.o == x.s) return false;
    x.sId = x.s->owner;
    x.oId = x.o->owner;
    x.ps = GetPlayer(x.sId);
    x.po = GetPlayer(x.oId);
    if (!x.ps || !x.po) return false;
    x.rs = x.ps->relations.get();
    x.ro = x.po->relations.get();
    *out = x;
    return true;
}

// Both civilizations with their relations.
bool Civilizations(Sides* out, SpaceObject* speaker = nullptr) { return SidesOf(out, speaker) && out->rs && out->ro; }

// The hailer's and the hailed unit's owners and relations.
struct Ends {
    // Fixed by who opened the hail and not by who speaks now, so cool-downs and contact blocks
    // land on the same side whoever is speaking.
    SpaceObject* h = nullptr;
    SpaceObject* d = nullptr;
    Player* ph = nullptr;
    Player* pd = nullptr;
    Relations* rh = nullptr;
    Relations* rd = nullptr;
};

// Needs both units and both owners, but leaves rh or rd null for a player without relations;
// callers test the one they use.
bool EndsOf(Ends* out) {
    Ends e;
    e.h = Hailer();
    e.d = Hailed();
    if (!e.h || !e.d) return false;
    e.ph = GetPlayer(e.h->owner);
    e.pd = GetPlayer(e.d->owner);
    if (!e.ph || !e.pd) return false;
    e.rh = e.ph->relations.get();
    e.rd = e.pd->relations.get();
    *out = e;
    return true;
}

// S's player knows a live world of O's player.
bool Knows(const Player* viewer, const Player* owner) { return FirstWorldKnownTo(owner, viewer->id) != nullptr; }

// S's trust in O, not O's in S, which is kept in O's own relations.
int32_t Trust(const Sides& x) { return TrustPercent(x.rs, x.oId); }
int32_t Relation(const Sides& x) { return GetRelation(x.rs, x.oId, 0); }
// Positive when S's side is the stronger, with allies counted for both. Several weights below
// treat a gap of up to 100 either way as even, hence their tests against -100 and 100.
int32_t StrengthLead(const Sides& x) { return FleetStrengthWithAlly(x.ps, 0) - FleetStrengthWithAlly(x.po, 0); }

int32_t Firepower(const SpaceObject* unit) {
    const ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    return set ? set->firepower[FirepowerMinRange] + set->firepower[FirepowerOrdinary] : 0;
}

// Only the low twelve bits of the mask count. The unit itself must not be null, unlike in
// Firepower and PirateOf.
bool HasServiceRequest(const SpaceObject* unit) { return unit->commander && (unit->commander->requestMask & 0xFFF); }

PirateCaptain* PirateOf(const SpaceObject* unit) {
    return unit && unit->commander ? unit->commander->AsPirate() : nullptr;
}

// The unit's pirate captain when it is hostile to the player.
PirateCaptain* PirateHostileTo(const SpaceObject* unit, int32_t playerId) {
    PirateCaptain* const pirate = PirateOf(unit);
    // The range test has to come before the shift: hostility is a 32-bit mask, and shifting by a
    // negative number or by 32 or more is undefined in C++.
    return pirate && playerId >= 0 && playerId < 32 && (pirate->HostileMask() & (1u << playerId)) ? pirate : nullptr;
}

// Takes a plain star index. Fields such as helpDefendStar and warTargetSystem hold the index plus
// one, so callers subtract 1 first.
const char* WorldNameOfStar(int32_t star) {
    const World* const world = StarSystemWorld(GetStarSystem(star));
    return world ? world->GetName() : "...";
}

Conversation& Talk() { return TheConversation; }

// The three weights are normally shares of 100. They live in the shared conversation, so each call
// replaces the previous answer; AskForShips reuses the first one as a number of ships.
void SetAnswer(uint32_t a, int32_t r, int32_t c) {
    Talk().acceptWeight = a;
    Talk().refuseWeight = static_cast<int16_t>(r);
    Talk().counterWeight = static_cast<int16_t>(c);
}

// rest = 100 - A goes mostly to the refusal, a quarter to the counter-offer, or the other way
// round when the speaker is much the stronger.
void QuarterSplit(int32_t a, int32_t lead) {
    const int32_t rest = 100 - a;
    if (rest == 0) return SetAnswer(static_cast<uint32_t>(a), 0, 0);
    // With a = 40, rest is 60 and q is 15: accept, refuse and counter weigh 40, 45 and 15 for a
    // lead up to 100, and 40, 15 and 45 above it. Taking the larger share as 100 - q - a keeps the
    // sum at exactly 100 when rest does not divide by four.
    const int32_t q = rest >> 2;
    if (lead <= 100) SetAnswer(static_cast<uint32_t>(a), 100 - q - a, q);
    else SetAnswer(static_cast<uint32_t>(a), q, 100 - q - a);
}

int32_t AnswerSum() {
    return static_cast<int32_t>(Talk().acceptWeight) + Talk().refuseWeight + Talk().counterWeight;
}

// --- Text filling ------------------------------------------------------------------------------

struct Arg {
    // Borrowed text, so it must outlive the Fill call; a null pointer becomes an empty string. The
    // constructors are implicit, which lets a braced list mix names and amounts.
    const char* s = nullptr;
    int32_t d = 0;
    bool isNumber = false;
    Arg(const char* text) : s(text ? text : "") {}
    Arg(int32_t n) : d(n), isNumber(true) {}
};

// One buffer serves all the texts here. The pointer Fill returns shows the newest text only, so a
// caller that wants to keep one must copy it before the next Fill.
char TextBuffer[StatementTextSize];

// The data text with its %s and %d filled from args in order, written by this code rather than
// handed to printf; a conversion without a fitting argument is left out. Cut to 127 characters.
const char* Fill(const char* text, std::initializer_list<Arg> args) {
    // Built apart from TextBuffer, so an argument that itself points into that buffer is read
    // before it is overwritten.
    std::string out;
    const Arg* next = args.begin();
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p != '%') {
            out.push_back(*p);
            continue;
        }
        const char c = p[1];
        if (c == '%') {
            out.push_back('%');
            ++p;
        } else if (c == 's' || c == 'd') {
            ++p;
            // An argument is used up only when its type fits. With "%d for %s" and a single text
            // argument, the %d vanishes and the text fills the %s.
            if (next != args.end() && next->isNumber == (c == 'd')) {
                out += c == 'd' ? std::to_string(next->d) : std::string(next->s);
                ++next;
            }
        } else {
            // An unknown conversion or a lone % at the end keeps its sign; any character after it
            // is copied by the next pass.
            out.push_back('%');
        }
    }
    std::snprintf(TextBuffer, sizeof TextBuffer, "%s", out.c_str());
    return TextBuffer;
}

// --- Goods that change hands -------------------------------------------------------------------

// A star system (by its Star) or a technology, with what trading them needs.
struct SystemGoods {
    using Item = Star*;
    // The lists read are those of r's owner: Offered is what it would give to opp, Wanted what it
    // would take from opp. Either may be null, which makes the trade one-sided.
    static Item Offered(Relations* r, int32_t opp) { return OfferedStarSystem(r, opp); }
    static Item Wanted(Relations* r, int32_t opp) { return WantedStarSystem(r, opp); }
    // The cash balance seen from the side that hands over the given item: above 0 that side adds
    // the amount, below 0 the other side does, and 0 is an even swap.
    static int32_t Value(Item given, Item received, int32_t x, int32_t y) {
        return StarSystemTradeValue(given, received, x, y);
    }
    // The item must not be null, so callers test it first. The cash goes from giver to receiver
    // together with the item.
    static void Give(Player* giver, int32_t receiver, Item item, int32_t cash) {
        GiveStarSystem(giver, receiver, item->GetStarIndex(), cash, 0);
    }
    static const char* Name(Item item) { return item ? item->GetName() : ""; }
    static constexpr const char* Plain = "%s System";
    static constexpr const char* Plus = "%s System plus $%d";
};

// Has the same interface as SystemGoods, so the trade templates below serve both kinds of goods.
struct TechGoods {
    using Item = const Technology*;
    static Item Offered(Relations* r, int32_t opp) { return OfferedTech(r, opp); }
    static Item Wanted(Relations* r, int32_t opp) { return WantedTech(r, opp); }
    static int32_t Value(Item given, Item received, int32_t x, int32_t y) { return TechTradeValue(given, received, x, y); }
    static void Give(Player* giver, int32_t receiver, Item item, int32_t cash) {
        GiveTechnology(giver, receiver, item->code, cash, 0);
    }
    static const char* Name(Item item) { return item ? item->name.c_str() : ""; }
    static constexpr const char* Plain = "%s";
    static constexpr const char* Plus = "%s plus $%d";
};

// Carries the cash of a trade when the paying side has no item to send it with. Zero and negative
// amounts do nothing.
void Pay(Player* giver, int32_t receiver, int32_t amount) {
    if (amount > 0) GiveCash(giver, receiver, amount, 0);
}

// The part of a trade of this kind the speaker can afford toward O.
template <class G>
bool Affordable(const Sides& x) {
    const typename G::Item offered = G::Offered(x.rs, x.oId);
    const typename G::Item wanted = G::Wanted(x.rs, x.oId);
    if (!offered && !wanted) return false;
    const int32_t v = G::Value(offered, wanted, x.sId, x.oId);
    // The payer needs more than the price: at a value of 300, 300 in cash fails and 301 passes.
    // SwapAccepted makes the same strict test before anything moves.
    return (v >= 1 && x.ps->cash > v) || (v < 0 && x.po->cash > -v) || v == 0;
}

// The goods of a trade are no gifts: the trade counts once, when anything changed hands.
class TradeTally {
public:
    // Relies on the Give calls raising the gift count: the old count is kept here, put back by the
    // destructor, and one trade is counted instead. The object must be created before the first
    // transfer. A swap that stops before giving anything leaves the count as it was and adds no
    // trade.
    TradeTally() : gifts_(Tally().gifts) {}
    ~TradeTally() {
        if (Tally().gifts == gifts_) return;
        Tally().gifts = gifts_;
        ++Tally().trades;
    }
    TradeTally(const TradeTally&) = delete;
    TradeTally& operator=(const TradeTally&) = delete;

private:
    int64_t gifts_;
};

// S accepts O's offer: O gives its item, S its own, and whoever the value favours adds cash.
template <class G>
void SwapAccepted() {
    const TradeTally tally;
    Sides x;
    if (!Civilizations(&x)) return;
    // The offer is O's, so items and value are read from O's side: offered is what O gives, wanted
    // what S gives.
    const typename G::Item offered = G::Offered(x.ro, x.sId);
    const typename G::Item wanted = G::Wanted(x.ro, x.sId);
    if (!offered && !wanted) return;
    const int32_t v = G::Value(offered, wanted, x.oId, x.sId);
    if (v == 0) {
        if (offered) G::Give(x.po, x.sId, offered, 0);
        if (wanted) G::Give(x.ps, x.oId, wanted, 0);
    } else if (v < 0) {
        // S pays here. At v = -300 it needs more than 300 in cash, and the test comes before both
        // transfers, so a payer who falls short cancels the whole swap and not half of it.
        if (x.ps->cash <= -v) return;
        if (offered) G::Give(x.po, x.sId, offered, 0);
        if (wanted) G::Give(x.ps, x.oId, wanted, -v);
        else Pay(x.ps, x.oId, -v);
    } else {
        if (x.po->cash <= v) return;
        // The cash goes along with O's item, or as a plain payment when O offers none.
        if (offered) G::Give(x.po, x.sId, offered, v);
        else Pay(x.po, x.sId, v);
        if (wanted) G::Give(x.ps, x.oId, wanted, 0);
    }
}

// The cash S adds after O's counter-offer to S's own trade offer.
template <class G>
int32_t CounterAmount(int32_t v, bool hasWanted) {
    // If S was to add 300 it now adds 600, and an even swap costs it 100. If O was to add 300 it
    // now adds nothing, or 150 when S wants no item; that last case is the one where the amount is
    // paid by O and not by S.
    if (v > 0) return 2 * v;
    if (v == 0) return 100;
    return hasWanted ? 0 : (-v) >> 1;
}

// S made the offer and accepts O's counter.
template <class G>
void SwapAfterCounter() {
    const TradeTally tally;
    Sides x;
    if (!Civilizations(&x)) return;
    // S made this offer, so items and value come from S's side, the reverse of SwapAccepted.
    const typename G::Item offered = G::Offered(x.rs, x.oId);
    const typename G::Item wanted = G::Wanted(x.rs, x.oId);
    const int32_t v = G::Value(offered, wanted, x.sId, x.oId);
    const int32_t m = CounterAmount<G>(v, wanted != nullptr);
    // S was selling for cash alone, so O pays the reduced sum and no item comes back.
    if (v < 0 && !wanted) {
        if (x.po->cash <= m) return;
        if (offered) G::Give(x.ps, x.oId, offered, 0);
        Pay(x.po, x.sId, m);
        return;
    }
    if (x.ps->cash <= m) return;
    if (offered) G::Give(x.ps, x.oId, offered, m);
    else Pay(x.ps, x.oId, m);
    if (wanted) G::Give(x.po, x.sId, wanted, 0);
}

// Zero for technologies, which AcceptTradeWeight compares by age instead; star systems have their
// own version below.
template <class G>
int32_t YearlyValue(typename G::Item) {
    return 0;
}
template <>
int32_t YearlyValue<SystemGoods>(Star* star) {
    // No star counts as 0, so an offer with an item on one side only can still be compared.
    return star ? StarSystemValue(GetStarSystem(star->GetStarIndex()), 1, 0) : 0;
}

// A for S accepting O's trade offer; bonus for the lesser offered item and for a pact or more.
template <class G>
int32_t AcceptTradeWeight(int32_t bonus) {
    Sides x;
    if (!Civilizations(&x)) return 0;
    const typename G::Item offered = G::Offered(x.ro, x.sId);
    const typename G::Item wanted = G::Wanted(x.ro, x.sId);
    const int32_t v = G::Value(offered, wanted, x.oId, x.sId);
    int32_t a = 0, c = 0;
    // O must keep at least 1000 after paying. With 1500 in cash and a value of 600 it would keep
    // 900, so acceptance weighs 0 and refusal gets the full 100.
    if (!(v > 0 && x.po->cash - v < 1000)) {
        a = Trust(x) >> 1;
        bool lesser = false;
        // Technologies are compared by age, and only when both sides give one; systems are
        // compared by their yearly value.
        if constexpr (std::is_same_v<G, TechGoods>) lesser = offered && wanted && offered->age < wanted->age;
        else lesser = YearlyValue<G>(offered) < YearlyValue<G>(wanted);
        if (lesser) a += bonus;
        if (Relation(x) >= RelationNeutral) a += bonus;
        a = std::min(a, 100);
        // At trust 60 with both bonuses of 20, a is 30 + 20 + 20 = 70; the counter-offer then gets
        // 30 >> 2 = 7 and refusal the remaining 23.
        c = (100 - a) >> 2;
    }
    SetAnswer(static_cast<uint32_t>(a), 100 - a - c, c);
    return a;
}

// A for S accepting O's counter-offer to S's trade offer; payer is whose cash must cover it.
template <class G>
int32_t AcceptCounterWeight(bool speakerPays) {
    Sides x;
    if (!Civilizations(&x)) return 0;
    const typename G::Item offered = G::Offered(x.rs, x.oId);
    const typename G::Item wanted = G::Wanted(x.rs, x.oId);
    const int32_t v = G::Value(offered, wanted, x.sId, x.oId);
    const int32_t m = v > 0 ? 2 * v : v == 0 ? 100 : wanted ? 0 : v;
    const int32_t cash = speakerPays ? x.ps->cash : x.po->cash;
    const int32_t a = m > 0 && cash - m < 1000 ? 0 : (Trust(x) >> 1) + 30;
    // A counter-offer is not countered again, so the third weight is 0: at trust 60 acceptance
    // weighs 30 + 30 = 60 and refusal 40.
    SetAnswer(static_cast<uint32_t>(a), 100 - a, 0);
    return a;
}

template <class G>
bool CounterPossible() {
    Sides x;
    if (!Civilizations(&x)) return false;
    const int32_t v = G::Value(G::Offered(x.ro, x.sId), G::Wanted(x.ro, x.sId), x.oId, x.sId);
    // O must be able to pay the raised amount that SwapAfterCounter will ask of it: at v = 250 it
    // needs more than 500. A negative value needs no cash test, because the counter then lowers
    // what S itself pays.
    return v < 0 || (v >= 1 && x.po->cash > 2 * v) || (v == 0 && x.po->cash > 100);
}

template <class G>
const char* TradeText(const char* text) {
    Sides x;
    if (!Civilizations(&x)) return "";
    const typename G::Item offered = G::Offered(x.rs, x.oId);
    const typename G::Item wanted = G::Wanted(x.rs, x.oId);
    const int32_t v = G::Value(offered, wanted, x.sId, x.oId);
    char first[StatementTextSize], second[StatementTextSize];
    const auto plain = [](char* out, typename G::Item item) {
        std::snprintf(out, StatementTextSize, G::Plain, G::Name(item));
    };
    const auto plus = [](char* out, typename G::Item item, int32_t cash) {
        if (item) std::snprintf(out, StatementTextSize, G::Plus, G::Name(item), cash);
        else std::snprintf(out, StatementTextSize, "$%d", cash);
    };
    // The side that owes the balance names the cash: at v = -200 the second half ends in "plus
    // $200", at v = 200 the first does. A side that pays without giving an item reads just "$200".
    if (v < 0) {
        plain(first, offered);
        plus(second, wanted, -v);
    } else if (v == 0) {
        plain(first, offered);
        plain(second, wanted);
    } else {
        plus(first, offered, v);
        plain(second, wanted);
    }
    return Fill(text, {first, second});
}

template <class G>
const char* CounterText(const char* text) {
    Sides x;
    if (!Civilizations(&x)) return "";
    const typename G::Item wanted = G::Wanted(x.ro, x.sId);
    const int32_t v = G::Value(G::Offered(x.ro, x.sId), wanted, x.oId, x.sId);
    char amount[64];
    // States the change and not the new total. An offer with 300 on top gets "add $300", which
    // makes the 600 of CounterAmount, and an even one gets "add $100".
    if (v < 0) std::snprintf(amount, sizeof amount, "subtract $%d", wanted ? -v : (-v) >> 1);
    else std::snprintf(amount, sizeof amount, "add $%d", v == 0 ? 100 : v);
    return Fill(text, {amount});
}

// --- Effects -----------------------------------------------------------------------------------

void BlockHailer(int32_t months) {
    // The hailed side's player shuts out the hailing unit, even when the hailer is the one
    // speaking.
    Ends e;
    if (EndsOf(&e)) BlockContact(e.pd, e.h, months);
}
void Block12() { BlockHailer(12); }
void Block24() { BlockHailer(24); }

// Sets slot 10 on the hailed player's relations toward the hailer's owner, whichever of the two
// spoke. Nothing happens when the hailed player keeps no relations.
void RefusalCount() {
    Ends e;
    if (EndsOf(&e) && e.rd) RelationsSetCooldown(e.rd, e.h->owner, 10);
}

// This is the effect of the proposal itself, so the wait starts whatever the answer will be. The
// hailer keeps it toward the hailed owner. Pact, alliance and union share slot 3, so proposing one
// also sets the wait for the other two.
template <int32_t Slot>
void ProposalCooldown() {
    Ends e;
    if (EndsOf(&e) && e.rh) RelationsSetCooldown(e.rh, e.d->owner, Slot);
}

// leaver goes: a pirate hostile to the other side goes raiding; the leaver's owner keeps out of
// the system, the stayer's owner takes no hails from there for a while, and a human's patrol in
// that system is decided afresh.
void Leaves(SpaceObject* leaver, SpaceObject* stayer) {
    // At most one captain is marked: the leaver's if it is hostile to the stayer's owner,
    // otherwise the stayer's if it is hostile to the leaver's.
    if (PirateCaptain* const p = PirateHostileTo(leaver, stayer->owner)) p->missionMarks[0] = 1;
    else if (PirateCaptain* const q = PirateHostileTo(stayer, leaver->owner)) q->missionMarks[0] = 1;
    Player* const stays = GetPlayer(stayer->owner);
    Player* const goes = GetPlayer(leaver->owner);
    if (stays) RequestWithdrawalOfUnit(stays, leaver);
    if (goes) BlockContact(goes, stayer, 12);
    const Commander* const c = stayer->commander.get();
    // Applies only to a patrol that already stands at its destination star; units with other
    // orders keep them.
    if (stays && stays->human && c && c->mission == MissionPatrol && c->destination.star == stayer->GetStarIndex())
        PlayerDecideUnit(stays, stayer, 0);
}

void SpeakerLeaves() {
    Sides x;
    if (SidesOf(&x)) Leaves(x.s, x.o);
}

void OtherLeaves() {
    Sides x;
    if (SidesOf(&x)) Leaves(x.o, x.s);
}

void KnowledgeThenLeave() {
    Sides x;
    if (!SidesOf(&x)) return;
    char secret[StatementTextSize] = {};
    // The secret is offered whoever O's player is, but the log line is for a human. The speaker
    // leaves in either case, even when there was nothing to tell.
    if (OfferPirateSecret(x.po, secret, sizeof secret) && x.po->human) {
        char line[StatementTextSize];
        std::snprintf(line, sizeof line, "Knowledge update: %s", secret);
        AddLogLine(line, PlayerColour(x.oId, -1));
    }
    Leaves(x.s, x.o);
}

void SwapWorlds() {
    Sides x;
    if (SidesOf(&x)) ExchangeStarCharts(x.ps, x.oId, 0);
}

// The speaker hands over what O asked to have added to the deal.
void PaySweetener(const Sides& x) {
    // The request is kept in O's relations, with S as the one who pays. Each sweetened effect
    // calls this after making the agreement itself.
    if (x.ro) ApplyRequest(x.ro, x.sId);
}

void SwapWorldsSweetened() {
    Sides x;
    if (!SidesOf(&x)) return;
    ExchangeStarCharts(x.ps, x.oId, 0);
    PaySweetener(x);
}

void SignPact() {
    Sides x;
    if (Civilizations(&x)) NonAggressionPact(x.rs, x.oId, 0);
}
void SignPactSweetened() {
    Sides x;
    if (!Civilizations(&x)) return;
    NonAggressionPact(x.rs, x.oId, 0);
    PaySweetener(x);
}

void FormAlliance() {
    Sides x;
    // Repeats the test of AlliancePossible, so no alliance is formed in Final Conflict even if
    // this effect is reached another way.
    if (Civilizations(&x) && !FinalConflictMode) Alliance(x.rs, x.oId);
}
void FormAllianceSweetened() {
    Sides x;
    if (!Civilizations(&x) || FinalConflictMode) return;
    Alliance(x.rs, x.oId);
    PaySweetener(x);
}

void MakePeace() {
    Sides x;
    if (Civilizations(&x) && !FinalConflictMode) EndWar(x.rs, x.oId, x.sId, x.oId, 0);
}
void MakePeaceSweetened() {
    Sides x;
    if (!Civilizations(&x) || FinalConflictMode) return;
    EndWar(x.rs, x.oId, x.sId, x.oId, 0);
    PaySweetener(x);
}

// Formed from a human's side; between computers from the side whose race name sorts first
// (O's when the names are equal).
void FormFederation() {
    Sides x;
    if (!Civilizations(&x)) return;
    if (x.ps->human) return Union(x.rs, x.oId);
    if (x.po->human) return Union(x.ro, x.sId);
    // Copied before the second call, so the comparison holds even if both names come from one
    // buffer. Choosing by name gives the same side whichever civilization is speaking, except when
    // the names are equal.
    const std::string mine = PlayerRaceName(x.ps, 0);
    if (std::strcmp(mine.c_str(), PlayerRaceName(x.po, 0)) >= 0) Union(x.ro, x.sId);
    else Union(x.rs, x.oId);
}

// The amount is worked out again instead of being remembered from CashEnough or CashGiftText, so
// whatever it depends on must not change in between, or the sum paid will differ from the one
// announced. The system and technology gifts look their item up again in the same way.
void GiveCashGift() {
    Sides x;
    if (Civilizations(&x)) GiveCash(x.ps, x.oId, CashGiftAmount(x.rs, x.oId), 0);
}
void GiveSystemGift() {
    Sides x;
    if (!Civilizations(&x)) return;
    if (Star* const star = OfferedStarSystem(x.rs, x.oId)) GiveStarSystem(x.ps, x.oId, star->GetStarIndex(), 0, 0);
}
void GiveTechGift() {
    Sides x;
    if (!Civilizations(&x)) return;
    if (const Technology* const tech = OfferedTech(x.rs, x.oId)) GiveTechnology(x.ps, x.oId, tech->code, 0, 0);
}

void DeclareWar() {
    Sides x;
    if (Civilizations(&x)) StartWar(x.rs, x.oId, x.sId, x.oId);
}
void BreakAlliance() {
    Sides x;
    if (Civilizations(&x)) EndAlliance(x.rs, x.oId, 0);
}
void BreakPact() {
    Sides x;
    if (Civilizations(&x)) EndNonAggressionPact(x.rs, x.oId, 0);
}

// Making the demand has its price whatever the answer: the hailed side's trust in the hailer's
// owner is changed by -360 and an affront is added.
void Threaten() {
    ProposalCooldown<5>();
    Ends e;
    if (!EndsOf(&e) || !e.rd) return;
    TrustChange(e.rd, e.h->owner, -360);
    AddAffront(e.rd, e.h->owner);
}

// The demand is read from O's relations, since O made it and S gives in. The slot 10 cool-down is
// set on this path too, not just after a refusal.
void PayDemand() {
    Sides x;
    if (Civilizations(&x)) ApplyDemand(x.ro, x.sId);
    RefusalCount();
}

// Both sides record an affront. The cool-down goes on the speaker's own relations, whereas
// RefusalCount picks the hailed side.
void RejectThreat() {
    Sides x;
    if (!Civilizations(&x)) return;
    AddAffront(x.ro, x.sId);
    AddAffront(x.rs, x.oId);
    RelationsSetCooldown(x.rs, x.oId, 10);
}

// The speaker accepted the demand to surrender: its civilization goes into the other's.
void Conquest() {
    Sides x;
    if (SidesOf(&x)) FormFederationOrConquer(x.po, x.sId, 2);
}

void SendHelp() {
    Sides x;
    // helpDefendStar holds the star index plus one, so 0 means no star and the call gets the index
    // itself. AllyAttacked looks at the same field when deciding whether help may be asked for.
    if (Civilizations(&x) && x.rs->helpDefendStar) AssistAllyDefence(x.po, x.rs->helpDefendStar - 1);
}

// The human asks its ally for ships against its war target: the answer weights hold how many.
void AskForShips() {
    Sides x;
    if (!Civilizations(&x) || !x.ps->human || GetAllyId(x.rs) != x.oId || !x.ps->warTargetSystem) return;
    // Runs when the human asks, so the reply statements only report its result. With n = 3 the
    // weights are 3, 0 and 0: AcceptedShips returns 3, RefusedShips 0, and the text reads "3
    // ships". With no ships the refusal gets 100 instead.
    const int32_t n = CommitShipsToJointTarget(x.po, x.ps->warTargetSystem - 1, x.ps->warMissionKind);
    if (n > 0) SetAnswer(static_cast<uint32_t>(n), 0, 0);
    else SetAnswer(0, 100, 0);
}

// --- Weights -----------------------------------------------------------------------------------

int32_t StrongPirateWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!SidesOf(&x, speaker) || HasServiceRequest(x.s)) return 0;
    // Half of O's firepower is enough: against 100, a unit with 50 gets weight 3 and one with 49
    // gets 0.
    return Firepower(x.s) * 2 >= Firepower(x.o) ? 3 : 0;
}

// A pirate hostile to O's owner starts from 100, any other speaker from a random draw. One point
// is added for a pending service request or for less than half of O's firepower, so a hostile but
// weak pirate weighs 101.
int32_t PirateWeightOf(const Sides& x) {
    const int32_t b = PirateHostileTo(x.s, x.oId) ? 100 : Random(2);
    if (HasServiceRequest(x.s)) return b + 1;
    return Firepower(x.s) * 2 >= Firepower(x.o) ? b : b + 1;
}

int32_t PirateWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    return SidesOf(&x, speaker) ? PirateWeightOf(x) : 0;
}

int32_t PirateKnowledgeWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    // Has weight only when there is a secret to tell. PirateNoKnowledgeWeight makes the opposite
    // test, so for the same O at most one of the two is above 0.
    if (!SidesOf(&x, speaker) || BuildPirateSecrets(x.po) <= 0) return 0;
    return PirateWeightOf(x);
}

int32_t PirateNoKnowledgeWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!SidesOf(&x, speaker) || BuildPirateSecrets(x.po) > 0) return 0;
    return PirateWeightOf(x);
}

int32_t NeverChosen(int32_t, SpaceObject*) { return 0; }

// Reads what the accept weight stored, so that one must have run first. When all three stored
// weights are 0 this returns 1, so there is still an answer to pick; CounterWeight follows the
// same rule.
int32_t RefuseWeight(int32_t, SpaceObject*) { return AnswerSum() == 0 ? 1 : Talk().refuseWeight; }
int32_t CounterWeight(int32_t, SpaceObject*) { return AnswerSum() == 0 ? 1 : Talk().counterWeight; }
// These two read the result of AskForShips without a fallback of 1: it stores either a ship count
// or a refusal of 100, so just one of the replies has weight.
int32_t AcceptedShips(int32_t, SpaceObject*) { return static_cast<int32_t>(Talk().acceptWeight); }
int32_t RefusedShips(int32_t, SpaceObject*) { return Talk().refuseWeight; }

// A fallback: it has weight only while the conversation's weight sum is 0, so it does not compete
// with statements that have a weight of their own.
int32_t NeverMindWeight(int32_t, SpaceObject*) { return Talk().weightSum == 0 ? 1 : 0; }

int32_t AcceptSwapWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!Civilizations(&x, speaker)) return 0;
    const int32_t lead = FleetStrength(x.ps, 0) - FleetStrength(x.po, 0);
    int32_t a = GetPhilosophy(x.rs) == GetPhilosophy(x.ro) ? 30 : 0;
    a += Trust(x) >> 1;
    if (lead < -100) a += 20;
    // S knows no live world of O yet, so it accepts outright, whatever trust, philosophy and
    // strength added up to.
    if (!Knows(x.ps, x.po)) a = 100;
    a = std::min(a, 100);
    const int32_t rest = 100 - a;
    int32_t c = 0;
    // At a = 60 the other 40 splits into 20 for refusal and 20 for a counter-offer, or goes wholly
    // to the counter-offer when S leads by more than 100. At a = 0 there is no counter-offer, just
    // a refusal of 100.
    if (rest != 0 && a != 0) c = lead >= 101 ? rest : rest >> 1;
    SetAnswer(static_cast<uint32_t>(a), rest == 0 ? 0 : 100 - c - a, c);
    return a;
}

int32_t SweetenerTrustWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!Civilizations(&x, speaker)) return 0;
    // Trust 60 gives 40 for paying and 60 for refusing; even a trust of 100 gives no more than 60.
    const int32_t a = (Trust(x) >> 1) + 10;
    SetAnswer(static_cast<uint32_t>(a), 100 - a, 0);
    return a;
}

int32_t SweetenerDesireWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!Civilizations(&x, speaker)) return 0;
    // Capped at 80, so refusal keeps at least 20 however great the need.
    const int32_t a = std::min(AllianceNeed(x.rs), 80);
    SetAnswer(static_cast<uint32_t>(a), 100 - a, 0);
    return a;
}

int32_t SweetenerWearinessWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!Civilizations(&x, speaker)) return 0;
    const int32_t w = WarWeariness(x.rs, x.oId, 0);
    // Without weariness a small chance of 10 remains. At weariness 3 the weight is 60, or 45 when
    // S's side leads by more than 100.
    const int32_t a = w == 0 ? 10 : StrengthLead(x) <= 100 ? 20 * w : 15 * w;
    SetAnswer(static_cast<uint32_t>(a), 100 - a, 0);
    return a;
}

int32_t AcceptPactWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!Civilizations(&x, speaker) || GetCooldown(x.rs, x.oId, 3)) return 0;
    const int32_t lead = StrengthLead(x);
    int32_t a = Trust(x) >> 1;
    if (lead < -100) a += 25;
    if (AllianceNeed(x.rs)) a += 20;
    // Trust 60, a lead below -100 and a need for allies give 30 + 25 + 20 = 75; QuarterSplit then
    // leaves 19 for refusal and 6 for a counter-offer.
    a = std::min(a, 100);
    QuarterSplit(a, lead);
    return a;
}

// The computers keep watch on the human: its ally, or the human itself when it leads or has given
// cause.
int32_t AllianceWatch(const Sides& x) {
    // Callers use the result as a yes or no: the id of the human's ally, 1 for a human worth
    // watching, or 0. It is 0 for the human as speaker, for a speaker that has not met the human,
    // and when the skill tier is 0.
    const Player* const human = GetPlayer(HumanPlayerId);
    if (!ComputerSkillTier(0) || !human || !human->relations || x.sId == HumanPlayerId) return 0;
    if (GetRelation(x.rs, HumanPlayerId, 0) == RelationUnknown) return 0;
    if (const int32_t ally = GetAllyId(human->relations.get())) return ally;
    // The mask 248 is 8 + 16 + 32 + 64 + 128, the same bits as AssessAhead.
    return human->strengthRank || RelationsFlagBits(x.rs, HumanPlayerId, 248) || PersonalityTrait(x.rs, 4096) ? 1 : 0;
}

int32_t AcceptAllianceWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!Civilizations(&x, speaker)) return 0;
    if (FinalConflictMode || GetAllyId(x.rs) || Relation(x) == RelationAtWar || !SamePhilosophy(x.rs, x.oId)) return 0;
    if (GetCooldown(x.rs, x.oId, 6)) return 0;
    const int32_t watch = AllianceWatch(x);
    const int32_t trust = Trust(x);
    const int32_t lead = StrengthLead(x);
    // Trust counts only from 71 up: 70 adds nothing, 80 adds 20.
    int32_t a = trust >= 71 ? trust / 4 : 0;
    if (lead < -100) a += 20;
    if (lead > 100) a -= 20;
    int32_t v = AllianceNeed(x.rs) >> 1;
    if (GetHostileCount(x.rs) > GetHostileCount(x.ro)) v += 20;
    // Without the clamp, low trust and a lead above 100 could leave a at -20 and push the refusal
    // above 100.
    a = std::clamp(a + v, 0, 100);
    // Under watch a proposal from the human loses a third, so 75 becomes 50, while one from
    // another player gains 10, so 75 becomes 85.
    if (watch) a = x.oId == HumanPlayerId ? a - a / 3 : std::min(a + 10, 100);
    const int32_t rest = 100 - a;
    if (rest == 0) SetAnswer(static_cast<uint32_t>(a), 0, 0);
    else if (rest >= 70 && v == 0) SetAnswer(static_cast<uint32_t>(a), rest, 0);
    else QuarterSplit(a, lead);
    return a;
}

int32_t AcceptPeaceWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!Civilizations(&x, speaker)) return 0;
    // Stored first, so the early returns below leave a full refusal behind.
    SetAnswer(0, 100, 0);
    const Player* const human = GetPlayer(HumanPlayerId);
    const int32_t humanAlly = human && human->relations ? GetAllyId(human->relations.get()) : 0;
    // Peace is ruled out before any weighing while the war duration is below 5, or when either
    // side is the human's ally.
    if (WarDuration(x.rs, x.oId) < 5 || (human && humanAlly && (humanAlly == x.sId || humanAlly == x.oId))) return 0;
    int32_t watch = 0;
    if (ComputerSkillTier(0) && human && x.oId == HumanPlayerId)
        watch = humanAlly ? humanAlly : RelationsFlagBits(x.rs, HumanPlayerId, 248) || PersonalityTrait(x.rs, 4096);
    const int32_t w = WarWeariness(x.rs, x.oId, 0);
    if (w == 0) return 0;
    int32_t a = 20 * w;
    const int32_t lead = StrengthLead(x);
    const int32_t target = x.ps->warTargetSystem;
    const StarSystem* const system = target ? GetStarSystem(target - 1) : nullptr;
    const World* const world = system ? StarSystemWorld(system) : nullptr;
    const bool targetHumans = world && world->owner == HumanPlayerId;
    // Comes down to watch and (lead >= 1 or targetHumans): S holds firm against the human when it
    // is at all the stronger or when its war target is a world of the human's.
    const bool firm = watch && !(lead < 1 && !targetHumans);
    if (firm) a = std::min(a, 50);
    const int32_t rest = 100 - a;
    if (rest == 0) {
        SetAnswer(static_cast<uint32_t>(a), 0, 0);
    } else if (firm) {
        // Weariness 3 gives 60, which firmness cuts to 50; refusal then gets 5 and the
        // counter-offer 45, so a firm S mostly asks for more instead of ending the talk.
        const int32_t r = std::min(rest, 5);
        SetAnswer(static_cast<uint32_t>(a), r, 100 - r - a);
    } else {
        QuarterSplit(a, lead);
    }
    return a;
}

int32_t AcceptUnionWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!Civilizations(&x, speaker)) return 0;
    const int32_t a = CanFormFederation(x.rs, x.oId) ? 100 : 0;
    SetAnswer(static_cast<uint32_t>(a), 100 - a, 0);
    return a;
}

int32_t AcceptThreatWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!Civilizations(&x, speaker)) return 0;
    const int32_t lead = StrengthLead(x);
    int32_t a = 0;
    if (Relation(x) == RelationAtWar) {
        const int32_t w = WarWeariness(x.rs, x.oId, 0);
        // At war weariness decides: 3 gives 45, or 60 when S's side trails by more than 100.
        a = lead >= -100 ? 15 * w : 20 * w;
    } else {
        // Outside war only strength counts: 0 when S leads by more than 100, 15 while the two are
        // about even, 33 when it trails by more than 100.
        a = lead >= 101 ? 0 : lead >= -100 ? 15 : 33;
    }
    SetAnswer(static_cast<uint32_t>(a), 100 - a, 0);
    return a;
}

int32_t AcceptSurrenderWeight(int32_t, SpaceObject* speaker) {
    Sides x;
    if (!Civilizations(&x, speaker)) return 0;
    // The score is used as a share of 100, so it must stay within 0 to 100 or one of the two
    // weights goes negative.
    const int32_t a = AcceptSurrenderScore(x.rs, x.oId);
    SetAnswer(static_cast<uint32_t>(a), 100 - a, 0);
    return a;
}

// The bonus can be earned twice, so good terms add up to 40 for systems and 50 for technologies on
// top of half the trust.
int32_t AcceptSystemTradeWeight(int32_t, SpaceObject*) { return AcceptTradeWeight<SystemGoods>(20); }
int32_t AcceptTechTradeWeight(int32_t, SpaceObject*) { return AcceptTradeWeight<TechGoods>(25); }
int32_t AcceptSystemCounterWeight(int32_t, SpaceObject*) { return AcceptCounterWeight<SystemGoods>(false); }
int32_t AcceptTechCounterWeight(int32_t, SpaceObject*) { return AcceptCounterWeight<TechGoods>(true); }

// --- May ---------------------------------------------------------------------------------------

int32_t WorldInfoMissing() {
    Sides x;
    // One side without a known live world of the other is enough, since either may be the one to
    // gain.
    return SidesOf(&x) && (!Knows(x.ps, x.po) || !Knows(x.po, x.ps));
}

int32_t PactPossible() {
    Sides x;
    if (!Civilizations(&x) || GetRelation(x.rs, x.oId, 1) != RelationRival) return 0;
    // The trust floor of 25 binds a human speaker only; a computer may propose at lower trust.
    // AlliancePossible does the same with 50.
    return !x.ps->human || Trust(x) >= 25;
}

int32_t AlliancePossible() {
    Sides x;
    if (!Civilizations(&x) || GetAllyId(x.rs) || GetAllyId(x.ro) || !SamePhilosophy(x.rs, x.oId)) return 0;
    if (FinalConflictMode || Relation(x) == RelationAtWar) return 0;
    return !x.ps->human || Trust(x) >= 50;
}

int32_t AtWar() {
    Sides x;
    return Civilizations(&x) && !FinalConflictMode && Relation(x) == RelationAtWar;
}

int32_t FederationPossible() {
    Sides x;
    return Civilizations(&x) && CanFormFederation(x.rs, x.oId);
}

int32_t SomethingToGive() {
    Sides x;
    if (!Civilizations(&x) || !Knows(x.ps, x.po)) return 0;
    // Any one of the three will do. More than 100 in cash opens the gift menu, while CashEnough
    // tests the actual amount later.
    return OfferedStarSystem(x.rs, x.oId) || OfferedTech(x.rs, x.oId) || x.ps->cash > 100;
}

int32_t CashEnough() {
    Sides x;
    return Civilizations(&x) && x.ps->cash > CashGiftAmount(x.rs, x.oId);
}

int32_t SystemOffered() {
    OfferKindShown = 1;
    Sides x;
    return Civilizations(&x) && OfferedStarSystem(x.rs, x.oId) != nullptr;
}

int32_t TechOffered() {
    OfferKindShown = 1;
    Sides x;
    return Civilizations(&x) && OfferedTech(x.rs, x.oId) != nullptr;
}

int32_t WarPossible() {
    Sides x;
    if (!Civilizations(&x) || !Knows(x.ps, x.po)) return 0;
    // War can be declared on a rival or out of a pact, but not on an ally: the alliance has to be
    // ended first.
    return Relation(x) == RelationRival || Relation(x) == RelationNeutral;
}

int32_t Allied() {
    Sides x;
    return Civilizations(&x) && Relation(x) == RelationAlly;
}

int32_t InPact() {
    Sides x;
    return Civilizations(&x) && Relation(x) == RelationNeutral;
}

int32_t DemandPossible() {
    OfferKindShown = 2;
    Sides x;
    if (!Civilizations(&x) || !Knows(x.ps, x.po)) return 0;
    // DemandText reports through this pointer whether there is anything to demand; its text is
    // ignored here. SweetenerPossible uses RequestText in the same way.
    int32_t possible = 0;
    DemandText(x.rs, x.oId, &possible);
    return possible;
}

int32_t SweetenerPossible() {
    OfferKindShown = 4;
    Sides x;
    if (!Civilizations(&x) || !Knows(x.ps, x.po)) return 0;
    int32_t possible = 0;
    RequestText(x.rs, x.oId, &possible);
    return possible;
}

int32_t SurrenderPossible() {
    Sides x;
    if (!Civilizations(&x) || Relation(x) != RelationAtWar || !Knows(x.ps, x.po)) return 0;
    // Any score other than 0 opens the demand; how likely O is to yield is weighed by
    // AcceptSurrenderWeight.
    return DemandSurrenderScore(x.rs, x.oId) != 0;
}

bool BothKnow(const Sides& x) { return Knows(x.ps, x.po) && Knows(x.po, x.ps); }

int32_t TradePossible() {
    OfferKindShown = 3;
    Sides x;
    // One kind of goods that can be paid for is enough; the two checks below decide each kind by
    // itself.
    return Civilizations(&x) && BothKnow(x) && (Affordable<SystemGoods>(x) || Affordable<TechGoods>(x));
}

int32_t SystemTradePossible() {
    OfferKindShown = 3;
    Sides x;
    return Civilizations(&x) && BothKnow(x) && Affordable<SystemGoods>(x);
}

int32_t TechTradePossible() {
    OfferKindShown = 3;
    Sides x;
    return Civilizations(&x) && BothKnow(x) && Affordable<TechGoods>(x);
}

int32_t SystemCounterPossible() { return CounterPossible<SystemGoods>(); }
int32_t TechCounterPossible() { return CounterPossible<TechGoods>(); }

int32_t AllyAttacked() {
    Sides x;
    if (!Civilizations(&x) || GetAllyId(x.rs) != x.oId || x.oId == 0) return 0;
    // For a human the check itself calls for a target, so merely testing whether this may be said
    // can change helpDefendStar.
    if (x.ps->human) SetHelpDefendTarget(x.rs, x.s);
    // A field of 0, no star, turns into -1 and is rejected below before the cast to a byte could
    // make it a valid-looking index.
    const int32_t star = x.rs->helpDefendStar - 1;
    if (star < 0) return 0;
    const auto& attacked = x.ps->attackNoteSystems;
    return std::find(attacked.begin(), attacked.end(), static_cast<uint8_t>(star)) != attacked.end();
}

template <int32_t Kind>
int32_t JointTargetPossible() {
    Sides x;
    if (!Civilizations(&x) || !x.ps->human || GetAllyId(x.rs) != x.oId || x.oId == 0) return 0;
    // Testing the option also proposes the target, and the fields are read only after the call.
    // Checking the kind keeps a target chosen for the other mission from counting. AskForShips
    // later reads the same two fields.
    ProposeJointTarget(x.ps, x.s, Kind);
    return x.ps->warTargetSystem && x.ps->warMissionKind == Kind;
}

int32_t Always() { return 1; }

// --- Texts -------------------------------------------------------------------------------------

const char* CashGiftText(const char* text) {
    Sides x;
    return Civilizations(&x) ? Fill(text, {CashGiftAmount(x.rs, x.oId)}) : "";
}

const char* SystemGiftText(const char* text) {
    Sides x;
    if (!Civilizations(&x)) return "";
    const Star* const star = OfferedStarSystem(x.rs, x.oId);
    return Fill(text, {star ? star->GetName() : "..."});
}

const char* TechGiftText(const char* text) {
    Sides x;
    if (!Civilizations(&x)) return "";
    const Technology* const tech = OfferedTech(x.rs, x.oId);
    return Fill(text, {tech ? tech->name.c_str() : "..."});
}

const char* DefenceWorldText(const char* text) {
    Sides x;
    if (!Civilizations(&x)) return "";
    const bool allied = x.oId != 0 && GetAllyId(x.rs) == x.oId;
    return Fill(text, {allied && x.rs->helpDefendStar ? WorldNameOfStar(x.rs->helpDefendStar - 1) : "..."});
}

const char* TargetWorldText(const char* text) {
    Sides x;
    if (!Civilizations(&x)) return "";
    const bool asks = x.ps->human && x.oId != 0 && GetAllyId(x.rs) == x.oId && x.ps->warTargetSystem;
    return Fill(text, {asks ? WorldNameOfStar(x.ps->warTargetSystem - 1) : "..."});
}

const char* ShipCountText(const char* text) {
    Sides x;
    if (!SidesOf(&x)) return "";
    char ships[32] = "";
    // Here acceptWeight is a number of ships and not a chance: 1 reads "1 ship", 4 reads "4
    // ships".
    const uint32_t a = Talk().acceptWeight;
    if (x.ps->warTargetSystem) {
        if (a == 1) std::snprintf(ships, sizeof ships, "1 ship");
        else std::snprintf(ships, sizeof ships, "%u ships", a);
    }
    return Fill(text, {ships});
}

const char* DemandTextOf(const char* text) {
    Sides x;
    // Null is passed because only the text is wanted; DemandPossible has its own call for the yes
    // or no.
    return Civilizations(&x) ? Fill(text, {DemandText(x.rs, x.oId, nullptr)}) : "";
}

const char* SweetenerTextOf(const char* text) {
    Sides x;
    return Civilizations(&x) ? Fill(text, {RequestText(x.rs, x.oId, nullptr)}) : "";
}

// --- The registry ------------------------------------------------------------------------------

struct Row {
    // Also the key by which Chains finds the row again, so the spelling must be the same in both
    // places, odd ones included.
    const char* name;
    // This and the three callbacks after it may be null, and a null is passed on to
    // RegisterStatement as it is.
    StatementEffect effect;
    StatementWeight weight;
    StatementMay may;
    StatementFormat text;
};

// Rows work together through the shared conversation: the row that accepts stores the answer
// weights, and the rows that refuse or counter read them. A new proposal therefore needs an accept
// weight that calls SetAnswer.
const Row Registry[] = {
    {"InfoOrDie", nullptr, StrongPirateWeight, nullptr, nullptr},
    {"OkayWeLeaveFriends", SpeakerLeaves, PirateWeight, nullptr, nullptr},
    {"OkayGiveInfoOrDie", KnowledgeThenLeave, PirateKnowledgeWeight, nullptr, nullptr},
    {"OkayYouLeaveFriends", OtherLeaves, PirateWeight, nullptr, nullptr},
    {"OkayTakeInfo", KnowledgeThenLeave, PirateKnowledgeWeight, nullptr, nullptr},
    {"NoInfoSoDie", nullptr, PirateNoKnowledgeWeight, nullptr, nullptr},
    {"NoLeave", Block24, nullptr, nullptr, nullptr},
    {"NoGiveInfo", Block24, nullptr, nullptr, nullptr},
    {"ThenDie", Block12, nullptr, nullptr, nullptr},
    {"NoYouDie", Block24, nullptr, nullptr, nullptr},
    {"WeLeavePeacefully", Block12, nullptr, nullptr, nullptr},
    {"ForgetInfoYouDie", Block12, nullptr, nullptr, nullptr},
    {"StatusQuo", RefusalCount, NeverChosen, nullptr, nullptr},
    {"SwapWorldInfo", ProposalCooldown<0>, nullptr, WorldInfoMissing, nullptr},
    {"AcceptSwapWorldInfo", SwapWorlds, AcceptSwapWeight, nullptr, nullptr},
    {"AcceptDealSweetenerSwapWorldInfo", SwapWorldsSweetened, SweetenerTrustWeight, nullptr, nullptr},
    {"NonAggressionPact", ProposalCooldown<3>, nullptr, PactPossible, nullptr},
    {"AcceptNonAggressionPact", SignPact, AcceptPactWeight, nullptr, nullptr},
    {"AcceptDealSweetenerNonAggressionPact", SignPactSweetened, SweetenerTrustWeight, nullptr, nullptr},
    {"Alliance", ProposalCooldown<3>, nullptr, AlliancePossible, nullptr},
    {"AcceptAlliance", FormAlliance, AcceptAllianceWeight, nullptr, nullptr},
    {"AcceptDealSweetenerAlliance", FormAllianceSweetened, SweetenerDesireWeight, nullptr, nullptr},
    {"WeDecline", RefusalCount, RefuseWeight, nullptr, nullptr},
    {"EndWar", ProposalCooldown<4>, nullptr, AtWar, nullptr},
    {"AcceptEndWar", MakePeace, AcceptPeaceWeight, nullptr, nullptr},
    {"AcceptDealSweetenerEndWar", MakePeaceSweetened, SweetenerWearinessWeight, nullptr, nullptr},
    {"Union", ProposalCooldown<3>, nullptr, FederationPossible, nullptr},
    {"AcceptUnion", FormFederation, AcceptUnionWeight, nullptr, nullptr},
    {"OfferGift", ProposalCooldown<1>, nullptr, SomethingToGive, nullptr},
    {"CashGift", GiveCashGift, nullptr, CashEnough, CashGiftText},
    {"SystemGift", GiveSystemGift, nullptr, SystemOffered, SystemGiftText},
    {"TechGift", GiveTechGift, nullptr, TechOffered, TechGiftText},
    {"StartWar", DeclareWar, nullptr, WarPossible, nullptr},
    {"EndAlliance", BreakAlliance, nullptr, Allied, nullptr},
    {"EndNonAggressionPact", BreakPact, nullptr, InPact, nullptr},
    {"ThreatningDemand", Threaten, nullptr, DemandPossible, DemandTextOf},
    {"DealSweetener", nullptr, nullptr, SweetenerPossible, SweetenerTextOf},
    {"ForgetIt", RefusalCount, RefuseWeight, nullptr, nullptr},
    {"AcceptThreat", PayDemand, AcceptThreatWeight, nullptr, nullptr},
    {"RejectThreat", RejectThreat, RefuseWeight, nullptr, nullptr},
    {"Surrender", ProposalCooldown<7>, nullptr, SurrenderPossible, nullptr},
    {"AcceptSurrender", Conquest, AcceptSurrenderWeight, nullptr, nullptr},
    {"RejectSurrender", RefusalCount, RefuseWeight, nullptr, nullptr},
    {"Trade", ProposalCooldown<2>, nullptr, TradePossible, nullptr},
    {"TradeOfferSys", nullptr, nullptr, SystemTradePossible, TradeText<SystemGoods>},
    {"TradeOfferTech", nullptr, nullptr, TechTradePossible, TradeText<TechGoods>},
    {"AcceptTradeOfferSys", SwapAccepted<SystemGoods>, AcceptSystemTradeWeight, nullptr, nullptr},
    {"AcceptTradeOfferTech", SwapAccepted<TechGoods>, AcceptTechTradeWeight, nullptr, nullptr},
    {"TradeCounterOfferSys", nullptr, CounterWeight, SystemCounterPossible, CounterText<SystemGoods>},
    {"TradeCounterOfferTech", nullptr, CounterWeight, TechCounterPossible, CounterText<TechGoods>},
    {"AcceptTradeCounterOfferSys", SwapAfterCounter<SystemGoods>, AcceptSystemCounterWeight, nullptr, nullptr},
    {"AcceptTradeCounterOfferTech", SwapAfterCounter<TechGoods>, AcceptTechCounterWeight, nullptr, nullptr},
    {"HelpDefend", SendHelp, nullptr, AllyAttacked, DefenceWorldText},
    {"JoinAttack", AskForShips, nullptr, JointTargetPossible<MissionAttack>, TargetWorldText},
    {"JoinCapture", AskForShips, nullptr, JointTargetPossible<MissionCapture>, TargetWorldText},
    {"AcceptJoinAttack", nullptr, AcceptedShips, Always, ShipCountText},
    {"RejectJoinAttack", nullptr, RefusedShips, Always, nullptr},
    {"NeverMind", nullptr, NeverMindWeight, nullptr, nullptr},
    // A turn of the game's own dialogue: only allies take counsel together.
    {"AllyCouncil", nullptr, nullptr, Allied, nullptr},
};

// Each chain runs from an offer to its acceptance, and for trades on to the acceptance of a
// counter-offer. The vectors are built during static initialisation, so RegisterStatements must
// not be called from a static initialiser in another source file.
const std::vector<std::vector<const char*>> Chains = {
    {"SwapWorldInfo", "AcceptSwapWorldInfo"},
    {"NonAggressionPact", "AcceptNonAggressionPact"},
    {"Alliance", "AcceptAlliance"},
    {"EndWar", "AcceptEndWar"},
    {"Union", "AcceptUnion"},
    {"ThreatningDemand", "AcceptThreat"},
    {"Surrender", "AcceptSurrender"},
    {"TradeOfferSys", "AcceptTradeOfferSys", "AcceptTradeCounterOfferSys"},
    {"TradeOfferTech", "AcceptTradeOfferTech", "AcceptTradeCounterOfferTech"},
};

}  // namespace

// Registers all rows before building any chain, because the chains look their members up by name
// with FindStatement.
void RegisterStatements() {
    for (const Row& row : Registry) RegisterStatement(row.name, row.effect, row.weight, row.may, row.text);
    for (const std::vector<const char*>& names : Chains) {
        std::vector<int32_t> chain;
        for (const char* name : names) chain.push_back(FindStatement(name));
        RegisterStatementChain(chain);
    }
}
