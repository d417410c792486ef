/*
 * Writes two combat tables to bytes, each with its record count in front. The maneuver table
 * passes its records through Fields unchecked; the situation table is checked as it is written,
 * and a bad record throws before any bytes are returned.
 */
#include "writers/maneuver_writer.h"

#include <stdexcept>

#include "engine/field_io.h"
#include "writers/byte_buffer.h"

namespace writers {

std::vector<uint8_t> WriteManeuverTable(const std::vector<CombatManeuver>& maneuvers) {
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    uint32_t count = static_cast<uint32_t>(maneuvers.size());
    out.Field(count);
    for (CombatManeuver m : maneuvers) Fields(out, m);
    return bytes;
}

std::vector<uint8_t> WriteSituationTable(uint32_t maneuverCount, const std::vector<SituationRecord>& records) {
    ByteBuffer out;
    out.U32(static_cast<uint32_t>(records.size()));
    out.U32(maneuverCount);
    for (const SituationRecord& r : records) {
        if (r.name.size() >= SituationNameBytes) throw std::runtime_error("situation name too long: " + r.name);
        if (r.tables.size() != ManeuverTableCount) throw std::runtime_error(r.name + ": needs 15 tables");
        out.FixedText(r.name, SituationNameBytes);
        for (const std::vector<uint8_t>& t : r.tables) {
            // All tables share one length: with 40 maneuvers each must hold 42 bytes.
            if (t.size() != maneuverCount + 2) throw std::runtime_error(r.name + ": a table needs maneuvers + 2 bytes");
            out.Bytes(t);
        }
    }
    return out.Data();
}

}  // namespace writers
