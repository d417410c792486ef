/*
 * Scores how strongly the owner of a relations record wants to put a proposal to player o, or to
 * accept one: war, surrender, demands, gifts, trades, alliance or peace. Each scorer first passes
 * through gates that end it without a score, then weighs trust, fleet strength, philosophy,
 * grievances and play style. Random draws sit among the gates, so two calls with the same state
 * can differ. StartWarScore also records the war's cause and AcceptSurrenderScore counts talks
 * with a human, so neither is a pure query. UnionScore filters candidates for PartnerValue, and
 * WarWeariness calls itself once for the ally's view.
 */
#include "players/proposal_scores.h"

#include <algorithm>
#include <cstdint>

#include "command/commander.h"
#include "command/mission_targets.h"
#include "engine/random.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/attack_detection.h"
#include "players/fleet_strength.h"
#include "players/player_save.h"
#include "players/player_services.h"
#include "players/player_survival.h"
#include "players/player_update.h"
#include "players/players.h"
#include "players/proposals.h"
#include "players/relations.h"
#include "players/relations_yearly.h"
#include "players/trade_lists.h"
#include "shell/calendar.h"
#include "shell/new_game_setup.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "technology/research_state.h"

namespace {

// The per-opponent lists may be shorter than the player table, so an id past the end, or a
// negative one, reads as zero: no incident, no damage, no war date.
template <class T>
T At(const std::vector<T>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : T{};
}

// Gives none for the Dealer too, since it has no relations; callers pass the result on without a
// test of their own.
const Relations* RecordOf(const Player* p) { return p ? p->relations.get() : nullptr; }

// Mind the direction: the viewer is an id and the owner a player. KnowsWorldOf(o, self) asks
// whether o knows one of our worlds, not whether we know one of theirs.
bool KnowsWorldOf(int32_t viewer, const Player* owner) { return FirstWorldKnownTo(owner, viewer) != nullptr; }

bool KnowsFed(const Player* p) {
    return p && p->research && KnowsTechnologyItemCode(p->research.get(), "Fed");
}

// Starts at id 1, so the Dealer is not counted, and empty slots left by beaten players are
// skipped.
int32_t ExistingPlayerCount() {
    int32_t n = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (GetPlayer(id)) ++n;
    return n;
}

// Sums the fleets of everyone the record's owner is hostile with. Given an opponent's record, it
// measures the help we could expect against that opponent.
int32_t HostileStrength(const Relations* r) {
    int32_t sum = 0;
    for (int32_t k = 0; k < GetHostileCount(r); ++k) sum += FleetStrength(GetPlayer(GetHostileAt(r, k)), 0);
    return sum;
}

bool HasAnyAlly(const Relations* r) { return AllyOf(r) != nullptr; }

// A year is 60 date units and part years are dropped: 719 units give 11. The subtraction is
// unsigned, so the date must not lie after the current one, or the result becomes a huge number of
// years.
int32_t YearsSince(uint32_t date) { return static_cast<int32_t>((GetCurrentDate() - date) / 60); }

bool TwoWorldsTwoShips(const Player* p) { return PlayerWorldCount(p) >= 2 && PlayerStarshipCount(p) >= 2; }

bool BattleAt(const SpaceObject* o) {
    const StarSystem* const system = o ? GetStarSystem(o->GetStarIndex()) : nullptr;
    return system && system->attackCount > 0;
}

// The cast is needed because HasContacts is not a const method. The object must exist; callers
// test it first.
bool HasContactsNow(const SpaceObject* o) { return const_cast<SpaceObject*>(o)->HasContacts(0) != 0; }

// The attack ship of the player standing over the world: normal, able to move, flagged 128, in
// contact and in the world's system, registered on mission 7 against that system.
bool AttackShipAt(const Player* p, const SpaceObject* world) {
    if (!p || !p->missionTargets) return false;
    // Without an entry for this system the loop never starts and the answer is false. The world is
    // read without a test, so it must not be null.
    MissionTargetEntry* const entry = FindMissionTargetEntry(p->missionTargets.get(), 7, world->GetStarIndex());
    for (int32_t i = 0; entry && i < MissionTargetUnitCount(entry); ++i) {
        SpaceObject* const unit = MissionTargetUnit(entry, i);
        if (unit && IsStateNormal(unit) && !IsStranded(unit, unit) && HasUnitFlags(unit, 128) && HasContactsNow(unit) &&
            unit->GetStarIndex() == world->GetStarIndex())
            return true;
    }
    return false;
}

// Both figures must be under 50, otherwise nothing. Below that the score rises as they fall:
// people 20 and condition 30 give (200 - 50) / 2 = 75, and 49 with 49 still gives 51. The clamp
// matters only for negative input.
int32_t LowPeopleScore(int32_t people, int32_t cond) {
    if (people >= 50 || cond >= 50) return 0;
    return std::clamp((200 - (people + cond)) / 2, 0, 100);
}

}  // namespace

// Returns 0 for no war, else a score built on the opponent's wisdom. The gates come first; then
// each grievance gets its own draw, in a fixed order, and the first to succeed sets warCause and
// the result. Moving a test changes both which cause wins and how many random numbers are used up.
int32_t StartWarScore(Relations* r, int32_t o, int32_t mine, int32_t theirs, int32_t enemies, int32_t gangUp) {
    Player* const self = r ? GetPlayer(r->ownerId) : nullptr;
    const Player* const other = GetPlayer(o);
    if (!self || !other || GetCooldown(r, o, 4)) return 0;
    const int32_t tier = ComputerSkillTier(0);
    // Above the lowest skill tier a computer player needs at least four starships before it
    // considers war.
    if (!self->human && tier != 0 && PlayerStarshipCount(self) <= 3) return 0;
    int32_t wis = PlayerWisdom(other);
    // The final conflict or an opponent in the last age makes it a likelier target: wisdom 10
    // counts as 60. Below 25 there is no war, from 25 to 49 a Random(4) draw can stop it, and from
    // 50 on a percentage roll above the value does.
    if (FinalConflictMode || other->age >= LastAge()) wis = std::min(wis + 50, 100);
    if (wis < 25) return 0;
    if (wis < 50) {
        if (Random(4) == 0) return 0;
    } else if (RandomPercent() > wis) {
        return 0;
    }
    // An opponent that knows none of our worlds is usually left alone: only a roll of 80 or more
    // goes on.
    if (!KnowsWorldOf(o, self) && RandomPercent() < 80) return 0;
    const int32_t trust = TrustPercent(r, o);
    // With at least three ids besides the Dealer's in use, an opponent we have some trust in is
    // sometimes spared when another player we have met is trusted less.
    if (GetPlayerIdLimit() > 3 && !FinalConflictMode && trust > 0 && RandomPercent() < 20)
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
            if (id != r->ownerId && id != o && GetPlayer(id) && GetRelation(r, id, 0) != RelationUnknown &&
                TrustPercent(r, id) < trust)
                return 0;
    const int32_t style = self->playStyle;
    // The random slack is on our side, so being slightly weaker does not always count as
    // outgunned. Style 2 draws from Random(510), style 0 from Random(450).
    const bool outgunned = enemies + theirs > mine + Random(style * 30 + 450);
    int32_t score = wis;
    if (self->wealthy && score < 70) score = std::min(score + 20, 100);
    // In the final conflict, a met opponent with zero trust is attacked at once, skipping the
    // peace years and grievances below. The resize takes the larger of the two sizes, so the list
    // grows but never loses entries.
    if (GetRelation(r, o, 0) != RelationUnknown && FinalConflictMode && trust == 0) {
        r->warCause.resize(std::max<size_t>(r->warCause.size(), static_cast<size_t>(o) + 1));
        r->warCause[static_cast<size_t>(o)] = 1;
        return score;
    }
    // Shared philosophy normally holds war back. When every other player shares it, it tells
    // nobody apart and is dropped, or it would restrain war against everyone.
    bool same = SamePhilosophy(r, o) != 0;
    if (same) {
        bool allShare = true;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
            if (id != r->ownerId && GetPlayer(id) && !SamePhilosophy(r, id)) allShare = false;
        if (allShare) same = false;
    }
    // A war date of 0 is a race never fought: no years of peace are owed to it.
    const int32_t warDate = At(r->warDate, o);
    const int32_t years = warDate == 0 ? INT32_MAX : YearsSince(static_cast<uint32_t>(warDate));
    // Peace owed since the last war: 24 years with the same philosophy, 12 otherwise.
    if ((same && years < 24) || (!same && years < 12)) return 0;
    // The opponent's other enemies count on our side and our own enemies on theirs. With mine 200,
    // their enemies 100 and style 1, Random(330) is set against Random(theirs + enemies).
    const int32_t oppEnemies = HostileStrength(RecordOf(other));
    const int32_t ourRoll = Random(mine + oppEnemies + style * 30);
    if (ourRoll < Random(theirs + enemies)) return 0;
    if (GetRelation(r, o, 0) >= RelationNeutral || trust >= 50) return 0;
    if (self->colonyTarget && PtrListCount(&self->colonyShips) > 0) return 0;
    // Within 100 years of the last war, one vulnerable world of our own calls the war off. The
    // lowest tier always looks, the middle tier on some draws, the highest not at all.
    if (years < 100 && (tier == 0 || (tier == 1 && Random(2) != 0)))
        for (int32_t i = 0; i < PlayerWorldCount(self); ++i) {
            const World* const w = PlayerWorldObjectAt(self, i);
            if (w && IsStateNormal(w) && WorldIsVulnerable(w)) return 0;
        }
    if (same) {
        static constexpr int32_t kPeace[3] = {33, 25, 17};
        if (RandomPercent() < kPeace[std::clamp(style, 0, 2)]) return 0;
    }
    const int32_t bits = At(r->assessment, o);
    // With financeFlags at 33 or more, a weak case seldom goes on: a score of 50 survives only a
    // roll of 25 or less.
    if (self->financeFlags >= 33 && !FinalConflictMode && score < 60 && RandomPercent() > score / 2) return 0;
    // Play style sharpens the grievance odds only when the score reaches 50; a weaker case is
    // treated as style 0.
    const int32_t st = score < 50 ? 0 : style;
    const Player* const ally = AllyOf(r);
    const int32_t ships = PlayerStarshipCount(self) + PlayerStarshipCount(ally);
    // Counted together with the ally's ships: at least two at the lowest tier, at least three
    // above it.
    const bool fleetOk = ships > 1 + (tier != 0 ? 1 : 0);
    const bool onOne = gangUp && o == 1 && !outgunned;
    // Stores the cause as one byte per opponent, growing the list when needed, and passes the
    // result through so that a caller can return both in one step.
    const auto cause = [&](int32_t code, int32_t result) {
        if (o >= 0 && o < 256) {
            if (static_cast<size_t>(o) >= r->warCause.size()) r->warCause.resize(static_cast<size_t>(o) + 1);
            r->warCause[static_cast<size_t>(o)] = static_cast<uint8_t>(code);
        }
        return result;
    };
    // A percentage for each spy incident. Not outgunned, with st 1 and onOne false, it is 35 + 5 -
    // 5 = 35, so two incidents succeed on a roll below 70.
    int32_t base = (outgunned ? 25 : 35) + st * 5 - 5 + (onOne ? 5 : 0);
    if (RandomPercent() < At(r->spyIncidents, o) * base && fleetOk) return cause(2, score / 2 + 10);
    base += onOne ? 5 : 0;
    if (RandomPercent() < At(r->affronts, o) * base && fleetOk) return cause(3, score / 2 + 10);
    base = (outgunned ? 15 : 25) + st * 3 - 3 + (onOne ? 2 : 0);
    if (RandomPercent() < At(r->territoryLead, o) * base && fleetOk) return cause(3, score / 2 + 10);
    // From here base is the range of a draw that must give 0, so a smaller base makes war
    // likelier. That is why being outgunned raises it and st lowers it: 8 + 1 - 2 = 7 for st 2
    // when onOne is false.
    base = (outgunned ? 16 : 8) + 1 - st - (onOne ? 1 : 0);
    if ((bits & (16 | 1024)) && fleetOk && Random(base) == 0) return cause(bits & 16 ? 4 : 5, score / 2 + 10);
    base = (outgunned ? 6 : 3) + 1 - st;
    if ((bits & 512) && ships >= 2 && Random(base) == 0) return cause(7, score / 2 + 10);
    base = (outgunned ? 10 : 5) + 1 - st;
    if (trust <= 5 && fleetOk && Random(base) == 0) return cause(1, score / 2 + 20);
    // War without a grievance: no cause is stored, so warCause keeps what it held. It takes trust
    // of 30 or less and a long peace. Trust 10 with the same philosophy leaves a chance of 35 - 10
    // - 5 = 20.
    const int32_t chance = 35 - trust - (same ? 5 : 0);
    static constexpr int32_t kMinYears[3] = {40, 35, 30};
    if (trust > 30 || years < kMinYears[std::clamp(st, 0, 2)] || !fleetOk) return 0;
    if (RandomPercent() >= chance) return 0;
    return score / 2 + 5;
}

// Applies only to an opponent down to its last world, with a battle and contacts there. An attack
// ship of ours or of our ally over it gives the full 100; otherwise the world's own state decides.
int32_t DemandSurrenderScore(const Relations* r, int32_t o) {
    const Player* const other = GetPlayer(o);
    if (!r || !other || GetCooldown(r, o, 7) || PlayerWorldCount(other) != 1) return 0;
    const World* const w = PlayerWorldObjectAt(other, 0);
    if (!w || !IsStateNormal(w) || !BattleAt(w) || !HasContactsNow(w)) return 0;
    if (AttackShipAt(GetPlayer(r->ownerId), w) || AttackShipAt(AllyOf(r), w)) return 100;
    // A world that can hold nobody has no share of people to speak of.
    const int32_t capacity = w->PopulationCapacity();
    // The share in percent. With no capacity it is 0, so the condition alone decides: condition 30
    // gives 85.
    const int32_t pop = capacity > 0 ? w->PopulationCount() * 100 / capacity : 0;
    return LowPeopleScore(pop, w->GetCondition());
}

// The other side of DemandSurrenderScore: our own last world is the one in battle, and we must be
// at war with o. There is no cooldown test here.
int32_t AcceptSurrenderScore(const Relations* r, int32_t o) {
    const Player* const self = r ? GetPlayer(r->ownerId) : nullptr;
    const Player* const other = GetPlayer(o);
    if (!self || !other || GetRelation(r, o, 0) != RelationAtWar || PlayerWorldCount(self) != 1) return 0;
    World* const w = PlayerWorldObjectAt(self, 0);
    if (!w || !HasContactsNow(w) || !BattleAt(w)) return 0;
    const int32_t bonus = SamePhilosophy(r, o) ? 10 : 0;
    const int32_t tier = ComputerSkillTier(0);
    // A computer player without a shared philosophy does not yield to a human at the highest tier,
    // and at the middle tier refuses on a roll below 20.
    if (!self->human && other->human && bonus == 0 && (tier == 2 || (tier == 1 && RandomPercent() < 20))) return 0;
    // A starship of O at the world, on an attack mission.
    const StarSystem* const system = GetStarSystem(w->GetStarIndex());
    bool attacked = false;
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile) && !attacked; ++i) {
        const SpaceObject* const unit = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        attacked = unit && unit->owner == o && (unit->kindFlags & KindStarship) && IsStateNormal(unit) &&
                   HasUnitFlags(unit, 128) && unit->commander && unit->commander->mission == 7;
    }
    if (attacked) {
        // A bolder style yields less. Against a human, each call that gets here lowers the next:
        // style 0 with shared philosophy gives 10 + 20 + 20 = 50, then 45, and 30 from the fifth
        // on. The count is one global, shared by all players.
        int32_t result = bonus + (2 - self->playStyle) * 10;
        if (other->human) {
            result += std::max(0, 20 - 5 * static_cast<int32_t>(SurrenderTalkCount));
            ++SurrenderTalkCount;
        } else {
            result += 35;
        }
        return result;
    }
    return LowPeopleScore(w->PopulationCount(), w->GetCondition());
}

// Returns 0, or 40 to 80 by how good the pretext is. Both sides must know a world of the other.
// Territory is tried first, then the assessment bits, and plain greed for cash last.
int32_t DemandScore(Relations* r, int32_t o, int32_t mine, int32_t theirs, int32_t hostile, int32_t gangUp) {
    const Player* const self = r ? GetPlayer(r->ownerId) : nullptr;
    const Player* const other = GetPlayer(o);
    if (!self || !other || GetCooldown(r, o, 5) || GetAllyId(r) == o) return 0;
    if (!KnowsWorldOf(r->ownerId, other) || !KnowsWorldOf(o, self)) return 0;
    const int32_t style = self->playStyle;
    const int32_t ourRoll = Random(style * 10 + 90);
    const bool weaker = mine + ourRoll < theirs + RandomPercent();
    // A lead of more than 400 in damage stands in for fleet strength: it lets the weaker side
    // demand and raises the first two results by 20.
    const int32_t lead = At(r->damageDealt, o) - At(r->damageTaken, o);
    if (weaker && lead <= 400) return 0;
    const int32_t trust = TrustPercent(r, o);
    if (trust > 50) return 0;
    if (At(r->affronts, o) >= 3 && Random(5) != 0) return 0;
    // Ganging up on player 1 sets shared philosophy aside.
    const bool sameNow = SamePhilosophy(r, o) && !(gangUp && o == 1);
    if (sameNow && trust >= 26 && Random(2) == 0) return 0;
    int32_t available = 0;
    // Called for what it writes to available, which tells whether there is anything to demand at
    // all.
    DemandText(r, o, &available);
    if (!available) return 0;
    // When SetHostility returns zero, every one of our normal worlds must be in order first:
    // population of at least 50 and half its places installed. The halving rounds down, so 5
    // places need 2.
    if (!SetHostility(r, o, -99))
        for (int32_t i = 0; i < PlayerWorldCount(self); ++i) {
            const World* const w = PlayerWorldObjectAt(self, i);
            if (!w || !IsStateNormal(w)) continue;
            const ComponentSet* const set = w->componentSet.get();
            if (w->PopulationCount() < 50 || (set && set->installed < set->places / 2)) return 0;
        }
    const bool winning = lead > 400;
    const int32_t bits = At(r->assessment, o);
    const int32_t lead3 = At(r->territoryLead, o);
    if ((lead3 > 0 || (bits & 1024)) && Random(8) == 0) return winning ? 80 : 60;
    if ((bits & (8 | 16)) && Random(10) == 0) return winning ? 60 : 40;
    // The cash motive needs no hostility or shared philosophy in the way, an opponent that is
    // wealthy or holds over 4800, a gap of at least 2001 in its favour, and unrest at home.
    if (hostile || sameNow) return 0;
    if (!other->wealthy && other->cash <= 4800) return 0;
    if (other->cash - self->cash < 2001) return 0;
    if (self->turmoil == 0) return 0;
    return 40;
}

// Writes an output only when that gift is to be offered and its pointer is not null. Every early
// return leaves all three untouched, so the caller must set them beforehand.
void GiftScores(Relations* r, int32_t o, int32_t* outCash, int32_t* outSystem, int32_t* outTech, int32_t mine,
                int32_t theirs, int32_t hostile, int32_t cashAvailable, int32_t gangUp) {
    const Player* const self = r ? GetPlayer(r->ownerId) : nullptr;
    const Player* const other = GetPlayer(o);
    if (!self || !other || !other->relations || GetCooldown(r, o, 1)) return;
    if (!KnowsWorldOf(r->ownerId, other) || !KnowsWorldOf(o, self)) return;
    const int32_t tier = ComputerSkillTier(0);
    const bool same = SamePhilosophy(r, o) != 0;
    const bool spite = other->human && !self->human && !same && (tier == 2 || (tier == 1 && RandomPercent() < 20));
    if (hostile || At(r->affronts, o) > 0 || FinalConflictMode || spite) return;
    const bool isAlly = GetAllyId(r) == o;
    const int32_t theirTrust = TrustPercent(other->relations.get(), r->ownerId);
    const int32_t style = self->playStyle;
    // Full trust from a player who is not our ally leaves nothing for a gift to win.
    if (theirTrust == 100 && !isAlly) return;
    // Without shared philosophy only a stronger player gets gifts, and mostly one at least twice
    // as strong: with mine 60 and theirs 100, 50 < 60, so Random(8) must give 0.
    if (!same) {
        if (mine >= theirs) return;
        if (theirTrust >= 20 && theirTrust < 24 && RandomPercent() > theirTrust - style * 2) return;
        if (theirs / 2 < mine && Random(8) != 0) return;
    }
    if (gangUp && o == 1 && Random(5) == 0) return;
    if (theirTrust >= 76 && TwoWorldsTwoShips(self) && RandomPercent() < 60 && ExistingPlayerCount() == 3) return;
    int32_t gift = CashGiftAmount(r, o);
    if (gift && o == 1 && gangUp && other->cash > self->cash && RandomPercent() < 70) gift = 0;
    const bool hasTech = OfferedTech(r, o) != nullptr;
    const bool hasSystem = OfferedStarSystem(r, o) != nullptr;
    // A cash gift of 0 passes this test even with no technology or system to give; the outputs
    // then simply stay unset.
    if (cashAvailable < gift && !hasTech && !hasSystem) return;
    int32_t chance = 10;
    if (!self->human && theirTrust >= 81 && isAlly && o != 1 && GetRelation(r, 1, 0) != RelationUnknown &&
        RelationsFlagBits(r, 1, 8 | 16 | 64))
        chance += 20;
    const int32_t ratio = mine < theirs ? 50 : 33;
    const bool trustedAlly = isAlly && TrustPercent(r, o) > 85;
    const bool fed = trustedAlly && (HasFederationBit(r, o) || HasFederationBit(other->relations.get(), r->ownerId));
    bool give = false;
    if (isAlly) {
        if (RandomPercent() < chance || (theirTrust < 81 && RandomPercent() < ratio)) give = true;
        else if (fed) give = Random(5) == 0;
    } else {
        give = Random(20) == 0;
    }
    // Spying can still prompt a gift when we are not the stronger side: three incidents succeed on
    // a roll below 45.
    if (!give && mine <= theirs) give = RandomPercent() < At(r->spyIncidents, o) * 15;
    if (!give) return;
    // Keeps 1000 in reserve: a gift of 500 needs more than 1500 available.
    if (gift > 0 && cashAvailable - 1000 > gift && outCash) {
        if (fed) {
            const int32_t oc = other->cash;
            // With 2000 available, a federation partner holding 5000 scores 20, one with 3000
            // scores 40, one with 1500 scores 50 and one with 900 scores 60: the poorer the
            // partner, the higher the score.
            if (oc > cashAvailable) *outCash = oc / 2 <= cashAvailable ? 40 : 20;
            else *outCash = cashAvailable / 2 > oc ? 60 : 50;
        } else {
            *outCash = 60;
        }
    }
    if (hasTech && outTech) *outTech = fed || (r->assessmentFlags & 16) ? 60 : 50;
    if (hasSystem && outSystem) *outSystem = 40;
}

// Writes 80 for each kind of trade that is possible, and like GiftScores leaves the outputs alone
// on every early return.
void TradeOfferScores(Relations* r, int32_t o, int32_t* outSystem, int32_t* outTech, int32_t mine, int32_t theirs,
                      int32_t gangUp) {
    const Player* const self = r ? GetPlayer(r->ownerId) : nullptr;
    const Player* const other = GetPlayer(o);
    if (!self || !other || GetCooldown(r, o, 2) || FinalConflictMode) return;
    if (!KnowsWorldOf(r->ownerId, other) || !KnowsWorldOf(o, self)) return;
    const bool common = RelationsFlagBits(r, o, 2) != 0;
    const int32_t status = GetRelation(r, o, 0);
    // A status between rival and neutral is enough only when flag bit 2 is set for this opponent.
    if (status < RelationRival || (status < RelationNeutral && !common)) return;
    const bool isAlly = GetAllyId(r) == o;
    const int32_t trust = TrustPercent(r, o);
    if (trust < 49 && !isAlly && !common && Random(2) == 0) return;
    if (!SamePhilosophy(r, o)) {
        if (mine >= theirs && !isAlly && !common) return;
        if (trust >= 20 && trust < 24 && RandomPercent() > trust) return;
    }
    if (At(r->affronts, o) > 0 && Random(4) != 0) return;
    if (gangUp && o == 1 && Random(5) == 0) return;
    if (trust >= 76 && TwoWorldsTwoShips(self) && RandomPercent() < 60 && ExistingPlayerCount() == 3) return;
    const Star* const offeredStar = OfferedStarSystem(r, o);
    const Star* const wantedStar = WantedStarSystem(r, o);
    // The sign tells who pays: a positive value is checked against our cash, a negative one
    // against theirs, and the payer must keep more than 500. A value of 800 needs over 1300.
    const auto affordable = [&](int32_t v) {
        if (v > 0) return self->cash - 500 > v;
        if (v < 0) return other->cash - 500 > -v;
        return true;
    };
    const bool sysOk = (offeredStar || wantedStar) &&
                       affordable(StarSystemTradeValue(offeredStar, wantedStar, r->ownerId, o));
    const Technology* const offeredTech = OfferedTech(r, o);
    const Technology* const wantedTech = WantedTech(r, o);
    const bool techOk = (offeredTech || wantedTech) &&
                        affordable(TechTradeValue(offeredTech, wantedTech, r->ownerId, o));
    if (!sysOk && !techOk) return;
    const int32_t chance = gangUp && o != 1 ? 10 : 20;
    const bool spied = mine < theirs && RandomPercent() < At(r->spyIncidents, o) * 30;
    // Spying, a lucky draw between players of one philosophy, or assessment flag 16 each open the
    // trade directly. Otherwise we must be the weaker side and draw a 0 from Random(4).
    if (!spied && (!SamePhilosophy(r, o) || Random(chance) != 0) && !(r->assessmentFlags & 16)) {
        if (mine >= theirs) return;
        if (Random(4) != 0) return;
    }
    if (sysOk && outSystem) *outSystem = 80;
    if (techOk && outTech) *outTech = 80;
}

// How much the owner needs an ally, 0 to 100, whoever that may be; PartnerValue judges the
// candidates. It is 0 for a player that already has an ally.
int32_t AllianceNeed(const Relations* r) {
    const Player* const self = r ? GetPlayer(r->ownerId) : nullptr;
    if (!self || FinalConflictMode || HasAnyAlly(r) || r->racesMet == 1) return 0;
    const int32_t own = FleetStrength(self, 1);
    int32_t count = 0, sameCount = 0, otherCount = 0, sameStrength = 0, otherStrength = 0, hostileStrength = 0;
    int32_t dealtToSame = 0, takenFromSame = 0, stronger = 0, pairBonus = 0;
    for (int32_t i = 1; i < GetPlayerIdLimit(); ++i) {
        const Player* const p = GetPlayer(i);
        if (!p) continue;
        // Counts every existing player, even those not yet met, and the owner itself. The sums
        // below cover only the owner and the players it has met.
        ++count;
        const bool isSelf = i == r->ownerId;
        if (!isSelf && GetRelation(r, i, 0) == RelationUnknown) continue;
        const bool same = isSelf || SamePhilosophy(r, i);
        const int32_t strength = FleetStrength(p, 1);
        if (same) {
            ++sameCount;
            sameStrength += strength;
        } else {
            ++otherCount;
            otherStrength += strength;
        }
        if (isSelf) continue;
        if (HasHostilityToward(r, i)) {
            hostileStrength += strength;
            if (same) {
                dealtToSame += At(r->damageDealt, i);
                takenFromSame += At(r->damageTaken, i);
            }
        }
        if (FleetStrengthWithAlly(p, 1) - 20 > own) ++stronger;
        const int32_t mine = TrustPercent(r, i);
        const int32_t theirs = TrustPercent(RecordOf(p), r->ownerId);
        // Only the best mutual trust counts: 90 and 95 give 18.
        if (mine > 80 && theirs > 80) pairBonus = std::max(pairBonus, (mine + theirs) / 10);
    }
    // The owner is counted among its own philosophy, so 1 means it stands alone; the answer is
    // then fixed at 50 and none of the adjustments below apply.
    if (sameCount == 1) return 50;
    const int32_t n = GetHostileCount(r);
    const bool wise = PlayerWisdom(self) == 100;
    // One enemy gives 35, two or more give 40. In peace only stronger players count, on top of 20
    // for a player of full wisdom.
    int32_t need = n > 0 ? std::min(30 + 5 * n, 40) : wise ? 20 + 5 * stronger : 5 * stronger;
    const int32_t rank = EffectiveRank(self);
    const int32_t style = self->playStyle;
    // A well-ranked player with a bold enough style feels the same troubles less, so its additions
    // are smaller.
    const bool lucky = (rank == 1 && style > 0) || (rank == 2 && style == 2);
    const bool pressed = n > 0 || wise;
    if (HasVulnerableWorld(self)) need += lucky ? 15 : 25;
    if (sameCount < otherCount) need += pressed ? (lucky ? 15 : 20) : 5;
    if (sameStrength * 2 < otherStrength) need += 40;
    else if (sameStrength < otherStrength) need += pressed ? (lucky ? 15 : 25) : 5;
    if (own * 2 < hostileStrength) need += 40;
    else if (own < hostileStrength) need += lucky ? 5 : 10;
    const int32_t hurt = takenFromSame - dealtToSame;
    if (hurt >= 401) need += lucky ? 40 : 60;
    else if (hurt > 200) need += lucky ? 15 : 30;
    // Adds to the test for 48 further down: a pressed player with financeFlags from 48 to 63 gains
    // 20 + 25 = 45.
    if (pressed && self->financeFlags / 16 == 3) need += 20;
    const uint32_t flags = r->assessmentFlags;
    if (flags & 512) need += 2;
    if (flags & 128) need += 8;
    if (flags & 32) need += 2;
    if (flags & 8) need += 2;
    if (flags & 4) need += 2;
    if (self->financeFlags >= 48) need += 25;
    if (KnowsFed(self)) need += 20;
    // The cut comes before pairBonus, which is therefore added in full: 60 becomes 45, then 63
    // with a bonus of 18.
    if (need >= 51 && lucky) need -= need / 4;
    need += pairBonus;
    // With fewer than four players left, an established player's need is replaced by a small
    // random one, whatever was added above.
    if (count < 4 && TwoWorldsTwoShips(self) && need >= 21) need = Random(21);
    return std::min(need, 100);
}

// Rates o as an ally, 0 to 100. Mutual trust gives the base, a quarter of the sum: 80 and 90 give
// 42. Strength, research and shared enemies add to it; rank, unrest and money trouble take away.
int32_t PartnerValue(const Relations* r, int32_t o) {
    const Player* const self = r ? GetPlayer(r->ownerId) : nullptr;
    const Player* const other = GetPlayer(o);
    if (!self || !other) return 0;
    const Relations* const theirs = RecordOf(other);
    const int32_t base = (TrustPercent(r, o) + TrustPercent(theirs, r->ownerId)) / 4;
    int32_t v;
    // Both sides have enemies but flag bit 2 is not set: the trust base is dropped as well and
    // only the points below count.
    if (GetHostileCount(r) > 0 && GetHostileCount(theirs) > 0 && !RelationsFlagBits(r, o, 2)) {
        v = 0;
    } else {
        int32_t bonus = 0;
        for (int32_t k = 0; k < GetHostileCount(r); ++k)
            if (HasHostilityToward(theirs, GetHostileAt(r, k))) bonus += 5;
        v = base + std::min(bonus, 10);
    }
    if (other->age > self->age) v += 10;
    if (FleetStrength(other, 0) > FleetStrength(self, 0)) v += 8;
    const int32_t worlds = PlayerWorldCount(other);
    // A player without worlds loses a point here, and the test before the division below keeps it
    // from dividing by zero.
    v += std::min(worlds - 1, 2);
    if (worlds > PlayerWorldCount(self)) v += 3;
    if (ResearchMeasure(other) - 2 > ResearchMeasure(self)) v += 5;
    const int32_t ready = ReadyStarshipCount(other);
    if (ready > ReadyStarshipCount(self)) v += 4;
    if (worlds > 0) v += std::min(ready / worlds, 5);
    if (KnowsFed(other)) {
        v += 5;
        if (HasFederationBit(theirs, r->ownerId)) v += 10;
    }
    if (o == r->formerAllyId) v -= 15;
    if (EffectiveRank(self) && EffectiveRank(other)) v -= 30;
    if (At(r->spyIncidents, o) > 0) v -= 4;
    // The three steps add up: turmoil of 600 costs 2 + 4 + 18 = 24.
    if (other->turmoil > 0) v -= 2;
    if (other->turmoil > 50) v -= 4;
    if (other->turmoil > 500) v -= 18;
    const int32_t f = other->financeFlags / 16;
    v -= 6 * f;
    if (f == 0 && self->financeFlags / 16 == 3) v += 10;
    if (o == 1 && GetAllyId(r) != 1 && EffectiveRank(self) && ComputerSkillTier(0) != 0) v /= 2;
    return std::clamp(v, 0, 100);
}

int32_t UnionScore(const Relations* r, int32_t o) {
    if (!r || FinalConflictMode || !GetPlayer(o)) return 0;
    if (SamePhilosophy(r, o) && GetRelation(r, o, 0) >= RelationNeutral && TrustPercent(r, o) >= 49)
        return PartnerValue(r, o);
    return 0;
}

// How much the owner wants peace with o, 0 to 5. A nonzero nested means the ally is not to be
// asked, which ends the recursion after one level.
int32_t WarWeariness(const Relations* r, int32_t o, int32_t nested) {
    const Player* const self = r ? GetPlayer(r->ownerId) : nullptr;
    const Player* const other = GetPlayer(o);
    if (!self || !other || FinalConflictMode || GetRelation(r, o, 0) != RelationAtWar) return 0;
    const int32_t years = WarDuration(r, o);
    if (years < 10) return 0;
    const int32_t tier = ComputerSkillTier(0);
    if (!self->human && other->human && tier != 0 && RandomPercent() < (tier == 1 ? 70 : 40)) return 0;
    const Relations* const theirs = RecordOf(other);
    const Player* const ally = AllyOf(r);
    // Not while the owner or its ally is attacking a world of O's side.
    for (const Player* attacker : {self, ally}) {
        // The target is stored as star index + 1 with 0 for none, hence the subtraction when the
        // system is looked up.
        if (!attacker || attacker->warTargetSystem == 0) continue;
        const StarSystem* const system = GetStarSystem(attacker->warTargetSystem - 1);
        if (!system || !system->world) continue;
        const int32_t owner = StarSystemOwner(system);
        // Owner 0 is excluded so that a system held by no civilization is not taken for one of the
        // ally's.
        if (owner == o || (owner != 0 && owner == GetAllyId(theirs))) return 0;
    }
    const Relations* const allied = RecordOf(ally);
    // Trust must be at least 90 both ways, and the pair must still lack something: not both hold
    // the federation bit, and not both can afford an ally action.
    const bool allyReady = ally && TrustPercent(r, ally->id) >= 90 && TrustPercent(allied, r->ownerId) >= 90 &&
                           !(HasFederationBit(r, ally->id) && HasFederationBit(allied, r->ownerId)) &&
                           !(CanAffordAllyAction(self) && CanAffordAllyAction(ally));
    const bool same = SamePhilosophy(r, o) != 0;
    const int32_t longYears = same && allyReady ? 8 : same || allyReady ? 15 : 30;
    // A world open to attack wearies its owner once it is attacked (the battles below): every young
    // colony is open to attack, so counting those alone made every growing race weary of any war.
    int32_t score = 0;
    if (GetRouteLossCount(r, o) - GetRouteLossCount(theirs, r->ownerId) >= (same ? 2 : 4)) score += 3;
    const int32_t dealt = At(r->damageDealt, o), taken = At(r->damageTaken, o);
    // Our damage must exceed 400 and be at least four times what we dealt: 404 taken against 101
    // dealt counts, against 102 it does not.
    if (dealt > 0 && taken >= 401 && taken / 4 >= dealt) score += 3;
    if (self->financeFlags > 48 && other->financeFlags < 17) score += 1;
    if (allyReady) score += 2;
    if (years > longYears) score += 1;
    if (years > 100) score += 1;
    score = std::min(score, 5);
    if (score < 5 && PlayerWorldCount(self) > 0) {
        // The fewer worlds we have, the more one attacked world weighs: 6 with one world, 3 with
        // two, 1 from four on.
        const int32_t step = std::max(1, 6 / PlayerWorldCount(self));
        for (int32_t i = 0; i < PlayerWorldCount(self); ++i) {
            const World* const w = PlayerWorldObjectAt(self, i);
            if (!w || !IsStateNormal(w) || !BattleAt(w) || !FindAttackNote(self, w->GetStarIndex())) continue;
            score += step;
            // A world under attack settles the matter for the owner: the ally is no longer asked.
            nested = 1;
        }
        score = std::min(score, 5);
    }
    if (nested || score == 0 || !ally) return score;
    // The ally can veto peace but not change the score. It answers 0 when it is not at war with o
    // or has fought for under ten years, and a human ally's answer of 1 is halved to 0.
    int32_t answer = WarWeariness(allied, o, 1);
    if (ally->human) answer /= 2;
    return answer == 0 ? 0 : score;
}
