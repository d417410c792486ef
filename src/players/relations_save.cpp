#include "players/relations_save.h"

#include "engine/field_io.h"
#include "engine/field_vectors.h"
#include "galaxy/stars.h"
#include "players/conversations.h"
#include "players/players.h"
#include "players/relations.h"
#include "technology/technology.h"

namespace {

constexpr uint32_t TechCodeBytes = 4;

// The 11 counters of each slot's cool-down block, every block present.
template <class Io>
bool CooldownFields(Io& io, Relations& r) {
    for (auto& block : r.cooldowns) {
        uint32_t present = 1;
        io.Field(present);
        if (!io.Check(present <= 1)) return false;
        if (present)
            for (int32_t& v : block) io.Field(v);
        else block.fill(0);
    }
    return !io.Failed();
}

// A counted run of technology references, each as its four-character code (zeros for none); an
// unknown code reads as none.
template <class Io>
bool TechRefsField(Io& io, std::vector<const Technology*>& refs) {
    uint32_t count = static_cast<uint32_t>(refs.size());
    io.Field(count);
    if constexpr (Io::kReading) {
        if (!io.Check(io.Has(static_cast<uint64_t>(count) * TechCodeBytes))) return false;
        refs.assign(count, nullptr);
        for (const Technology*& t : refs) t = LoadTechnologyRef(io);
    } else {
        for (const Technology* t : refs) SaveTechnologyRef(io, t);
    }
    return !io.Failed();
}

// One byte list per player slot, each behind a presence flag; a slot flagged absent keeps what the
// loading record holds for it.
template <class Io>
bool TradeListFields(Io& io, std::vector<std::vector<uint8_t>>& lists) {
    for (std::vector<uint8_t>& list : lists) {
        uint32_t present = 1;
        io.Field(present);
        if (!io.Check(present <= 1)) return false;
        if (present && !VectorField(io, list)) return false;
    }
    return !io.Failed();
}

template <class Io>
bool Fields(Io& io, Relations& r) {
    io.Field(r.allyId);
    io.Field(r.helpDefendStar);
    io.Field(r.ownerId);
    io.Field(r.formerAllyId);
    io.Field(r.unionCandidateId);
    io.Field(r.spyRestraint);
    io.Field(r.philosophy);
    io.Field(r.racesMet);
    io.Field(r.computerPicksSystems);
    io.Field(r.computerPicksTechs);
    io.Field(r.allianceDate);
    io.Field(r.assessmentFlags);
    io.Field(r.federationBits);
    io.Field(r.personality);
    if (!io.Check(r.philosophy <= 1)) return false;
    for (auto* list : {&r.trust, &r.damageDealt, &r.damageTaken})
        if (!VectorField(io, *list)) return false;
    for (auto* list : {&r.status, &r.callsBlocked, &r.spies})
        if (!VectorField(io, *list)) return false;
    for (auto* list : {&r.spyAlert, &r.pirateArming, &r.sabotageSpies, &r.routeLosses})
        if (!VectorField(io, *list)) return false;
    if (!CooldownFields(io, r)) return false;
    if (!VectorField(io, r.demandKind) || !VectorField(io, r.requestKind)) return false;
    for (auto* list : {&r.territoryLead, &r.recommendedWantedSystem, &r.recommendedOfferedSystem})
        if (!VectorField(io, *list)) return false;
    for (auto* list : {&r.recommendedWantedTech, &r.recommendedOfferedTech, &r.offeredTech, &r.wantedTech})
        if (!TechRefsField(io, *list)) return false;
    if (!VectorField(io, r.wantedSystem) || !VectorField(io, r.offeredSystem)) return false;
    for (auto* lists : {&r.offerableTechs, &r.wantedTechs, &r.offerableSystems, &r.wantedSystems})
        if (!TradeListFields(io, *lists)) return false;
    for (auto* list : {&r.offerableTechMin, &r.offerableTechMax, &r.wantedTechMin, &r.wantedTechMax, &r.knownItemsStamp})
        if (!VectorField(io, *list)) return false;
    if (!VectorField(io, r.cashGiftAmount) || !VectorField(io, r.assessment)) return false;
    if (!VectorField(io, r.pendingStatement) || !VectorField(io, r.warCause) || !VectorField(io, r.hostileSet))
        return false;
    if (!VectorField(io, r.nextContact)) return false;
    if (!VectorField(io, r.spyIncidents) || !VectorField(io, r.affronts)) return false;
    if (!VectorField(io, r.warDate)) return false;
    if constexpr (Io::kReading) {
        // Every hostile entry names a player slot.
        for (int8_t opp : r.hostileSet)
            if (!io.Check(opp >= 0 && opp < MaxPlayerIds)) return false;
        // Ids name player slots of the game; 0 is none.
        for (const int32_t id : {int32_t{r.allyId}, int32_t{r.formerAllyId}, int32_t{r.unionCandidateId}})
            if (!io.Check(id >= 0 && id < PlayerCount)) return false;
        // Deals are cash, a technology, a system or nothing.
        for (const auto* list : {&r.demandKind, &r.requestKind})
            for (uint8_t kind : *list)
                if (!io.Check(kind <= 3)) return false;
        for (int32_t trust : r.trust)
            if (!io.Check(trust >= 0 && trust <= TrustFull)) return false;
        // A statement the owner means to say is one of the dialogue's.
        for (uint8_t s : r.pendingStatement)
            if (!io.Check(s < StatementCount() || s == 0)) return false;
        // Spies are counted in a signed byte.
        for (uint8_t n : r.spies)
            if (!io.Check(n <= 127)) return false;
        // Systems are star index + 1 of a star of the galaxy; technology lists name technologies.
        const int32_t stars = GetStarTableCount();
        if (!io.Check(r.helpDefendStar <= stars)) return false;
        for (const auto* list : {&r.recommendedWantedSystem, &r.recommendedOfferedSystem, &r.wantedSystem, &r.offeredSystem})
            for (uint8_t star : *list)
                if (!io.Check(star <= stars)) return false;
        for (const auto* lists : {&r.offerableSystems, &r.wantedSystems})
            for (const std::vector<uint8_t>& list : *lists)
                for (uint8_t star : list)
                    if (!io.Check(star >= 1 && star <= stars)) return false;
        for (const auto* lists : {&r.offerableTechs, &r.wantedTechs})
            for (const std::vector<uint8_t>& list : *lists)
                for (uint8_t t : list)
                    if (!io.Check(t < GetTechnologyCount())) return false;
    }
    return !io.Failed();
}

}  // namespace

void RelationsSave(FieldWriter& io, Relations& relations) { Fields(io, relations); }

bool RelationsLoad(FieldReader& io, Relations& relations) { return Fields(io, relations); }
