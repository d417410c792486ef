#include "combat/shots_block.h"

#include <vector>

#include "engine/field_io.h"
#include "engine/field_lists.h"

namespace {

// Combat log, attack id, hit timer, battle flag, the ten hit labels, their ring index, the attack
// step cursor and the labels' units: everything before the three counted lists.
constexpr size_t CombatLogBytes = 1612;
constexpr size_t FixedBytes = CombatLogBytes + 4 + 4 + 4 + 4 * 10 + 40 + 40 + 320 + 1 + 4 + 40;

}  // namespace

void SaveShots(FieldWriter& io) {
    std::vector<uint8_t> fixed(FixedBytes, 0);
    // An empty log's head is -1.
    for (size_t i = 0; i < 4; ++i) fixed[i] = 0xFF;
    io.Raw(fixed.data(), fixed.size());
    WriteEmptyRun(io);  // attacks
    WriteEmptyRun(io);  // queued damage
    WriteEmptyRun(io);  // intercepted shots
}

bool LoadShots(FieldReader& io) {
    if (!io.Skip(FixedBytes)) return false;
    uint32_t attacks = 0;
    io.Field(attacks);
    // Attacks cannot be rebuilt here, so a file saved mid-battle is refused.
    if (!io.Check(attacks == 0)) return false;
    return SkipCountedRun(io, 12) && SkipCountedRun(io, 1);
}
