/*
 * Writes technology tables as text: a leading number, then fields parted by bars.
 */
#include <string>

#include "seeds/seed_registry.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

SeedList TechnologySeeds() {
    // A record has twelve fields, empty ones included, and the leading number counts them: 24 for
    // two records. The doubled backslash writes a backslash and an n, not a line break.
    const std::string generator = "|Generator|Nuclear Generator|FiGe|0|-90|0|1|Power.\\nMore power.||FuGe||FiGe";
    const std::string fusion = "|Generator|Fusion Generator|FuGe|1|-85|0|1|More power.|FiGe||FiGe|";
    const std::string weapon = "|Weapon|Adv Laser Beams|+aBe|1|-80|1|1|Beams.|Upgr LaBe||LaBe|+aBe Rout";
    const std::string upgrade = "|Upgrade|Advanced Research|Upgr|0|0|0|-1|Held.|Upgr|Upgr +aBe||Upgr\n|";
    return {
        Bytes("24" + generator + fusion),
        Bytes("48" + generator + fusion + weapon + upgrade),
        Bytes("36|City|Domed Cities|Cit2|4|20|12|2|a\\nb\\nc|Cit1|Cit3|Cit1|" + fusion + weapon),
        Bytes("9999" + generator),
    };
}

}  // namespace

QUORVANE_SEEDS(technologies, TechnologySeeds);
