#include "players/relations_save.h"

#include "engine/field_io.h"
#include "engine/field_vectors.h"
#include "players/players.h"
#include "players/relations.h"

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

// The trade lists of each slot, which no record keeps yet: written absent, a present one read past.
template <class Io>
bool TradeListFields(Io& io, const Relations& r) {
    for (int32_t list = 0; list < 4; ++list)
        for (size_t slot = 0; slot < r.cooldowns.size(); ++slot) {
            uint32_t present = 0;
            io.Field(present);
            if (!io.Check(present <= 1)) return false;
            if (present && !DroppedRun(io, 1)) return false;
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
    if (!io.Check(r.philosophy <= 1)) return false;
    for (auto* list : {&r.trust, &r.damageDealt, &r.damageTaken})
        if (!VectorField(io, *list)) return false;
    for (auto* list : {&r.status, &r.callsBlocked, &r.spies})
        if (!VectorField(io, *list)) return false;
    for (auto* list : {&r.spyAlert, &r.pirateArming, &r.sabotageSpies, &r.routeLosses})
        if (!VectorField(io, *list)) return false;
    if (!CooldownFields(io, r)) return false;
    if (!VectorField(io, r.demandKind) || !VectorField(io, r.requestKind)) return false;
    // Territory lead and the recommended systems.
    for (int32_t i = 0; i < 3; ++i)
        if (!DroppedRun(io, 1)) return false;
    // The recommended, offered and wanted technologies.
    for (int32_t i = 0; i < 4; ++i)
        if (!DroppedRun(io, TechCodeBytes)) return false;
    // The wanted and offered systems.
    for (int32_t i = 0; i < 2; ++i)
        if (!DroppedRun(io, 1)) return false;
    if (!TradeListFields(io, r)) return false;
    // The trade bounds and the known-items stamp.
    for (int32_t i = 0; i < 5; ++i)
        if (!DroppedRun(io, 4)) return false;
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
    }
    return !io.Failed();
}

}  // namespace

void RelationsSave(FieldWriter& io, Relations& relations) { Fields(io, relations); }

bool RelationsLoad(FieldReader& io, Relations& relations) { return Fields(io, relations); }
