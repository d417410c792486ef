/*
 * Packs sprite rays into one family file in memory: magic, slot count and name count, then the
 * slot table, the ray files back to back and the scrambled names. The header stores no ray count,
 * so the writer walks the slot table to find how many rays it implies and refuses a list of
 * another length.
 */
#include "writers/family_writer.h"

#include <stdexcept>

#include "engine/rl_sprite.h"
#include "writers/byte_buffer.h"

namespace writers {

size_t RlsFamilyRayCount(const std::vector<uint8_t>& slotTable) {
    std::vector<bool> done(slotTable.size(), false);
    size_t rays = 0;
    for (size_t j = 0; j < slotTable.size(); ++j) {
        if (done[j]) continue;
        ++rays;
        // Settles the slots that show ray j; the table {0, 0, 2} gives two rays, for slots 0 and
        // 2.
        for (size_t k = 0; k < slotTable.size(); ++k)
            if (slotTable[k] == j) done[k] = true;
    }
    return rays;
}

std::vector<uint8_t> WriteRlsFamily(const std::vector<uint8_t>& slotTable,
                                    const std::vector<std::vector<uint8_t>>& rays,
                                    const std::vector<std::string>& names) {
    if (slotTable.size() > RlsFamilyMaxSlots) throw std::invalid_argument("a family holds at most 52 slots");
    if (rays.size() != RlsFamilyRayCount(slotTable))
        throw std::invalid_argument("ray count does not match the slot table");
    if (names.size() > 0xFFFF) throw std::invalid_argument("too many family names");
    ByteBuffer out;
    out.U16(RlsFamilyMagic);
    out.U16(static_cast<uint32_t>(slotTable.size()));
    out.U16(static_cast<uint32_t>(names.size()));
    out.Bytes(slotTable);
    for (const auto& ray : rays) out.Bytes(ray);
    for (const std::string& name : names) {
        if (name.size() > RlsFamilyMaxNameBytes) throw std::invalid_argument("family name too long");
        for (const char c : name) {
            const auto b = static_cast<uint8_t>(c);
            // A byte equal to the key would XOR to 0 and end the name early.
            if (b == 0 || b == RlsFamilyNameKey) throw std::invalid_argument("family name holds an unstorable byte");
            out.U8(b ^ RlsFamilyNameKey);
        }
        out.U8(0);
    }
    return out.Data();
}

}  // namespace writers
