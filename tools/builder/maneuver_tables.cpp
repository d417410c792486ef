/*
 * Reads the text tables of combat maneuvers and derives how well each one serves a given
 * criterion. ReadLegs parses the maneuvers, and their order in the file becomes their index in the
 * weight tables. ReadRules loads the score rows and the records; BuildSituationTable then calls
 * Weight for each used table and maneuver, which compares the final facing or the overall move
 * with the wanted direction and looks the angle up in a score row. The writers make the bytes.
 */
#include "builder/maneuver_tables.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "writers/maneuver_writer.h"

namespace builder {

namespace {

constexpr double Pi = 3.14159265358979;

// Skips blank lines and those starting with ;; and records file and line number of each kept line
// in `where`. The two lists share their indices, so `where` must be empty on entry.
std::vector<std::string> MeaningfulLines(const std::string& path, std::vector<std::string>* where) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<std::string> lines;
    int lineNo = 0;
    for (std::string l; std::getline(in, l);) {
        ++lineNo;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        const size_t first = l.find_first_not_of(" \t");
        if (first == std::string::npos || l.compare(first, 2, ";;") == 0) continue;
        lines.push_back(l);
        where->push_back(path + ":" + std::to_string(lineNo));
    }
    return lines;
}

std::vector<CombatManeuver> ReadLegs(const std::string& path) {
    std::vector<std::string> where;
    std::vector<CombatManeuver> maneuvers;
    const std::vector<std::string> lines = MeaningfulLines(path, &where);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string name;
        // The name must be there but is not kept; a maneuver is known by its position.
        words >> name;
        CombatManeuver m;
        for (int k = 0; k < 4; ++k) {
            int facing = -1, direction = -1, length = -1;
            if (!(words >> facing >> direction >> length))
                throw std::runtime_error(where[i] + ": expected a name and four legs");
            // The range check comes before the narrowing to 16 bits and keeps both values valid as
            // direction indices in steps of 45 degrees.
            if (facing < 0 || facing > 7 || direction < 0 || direction > 7 || length < 1 || length > 64)
                throw std::runtime_error(where[i] + ": facings and directions are 0..7, lengths 1..64");
            m.facings[k] = static_cast<int16_t>(facing);
            m.directions[k] = static_cast<int16_t>(direction);
            m.lengths[k] = static_cast<int16_t>(length);
        }
        if (std::string rest; words >> rest) throw std::runtime_error(where[i] + ": more than four legs");
        maneuvers.push_back(m);
    }
    return maneuvers;
}

// Angle between two direction indices, in steps of 45 degrees (0..4).
int Steps(int a, int b) {
    // The double modulo makes negative differences positive: for 1 and 7, -6 becomes 2, and the
    // shorter way round is 2 steps. Indices above 7, such as 6 + 4, work too.
    const int d = ((a - b) % 8 + 8) % 8;
    return std::min(d, 8 - d);
}

// The direction index (0..7) nearest to the maneuver's whole move, or -1 when it ends where it began.
int MoveDirection(const CombatManeuver& m) {
    // Adds the legs as vectors, with direction 0 up, 2 right and y growing downwards. Two legs of
    // length 2 in direction 0 and two in direction 2 end at (4, -4), which is 45 degrees, so 1.
    double x = 0, y = 0;
    for (int k = 0; k < 4; ++k) {
        x += std::sin(m.directions[k] * Pi / 4) * m.lengths[k];
        y -= std::cos(m.directions[k] * Pi / 4) * m.lengths[k];
    }
    if (std::hypot(x, y) < 1.0) return -1;
    const double degrees = std::atan2(x, -y) * 180 / Pi;
    // The final modulo folds the top of the circle back: 350 degrees rounds to 8, which is
    // direction 0 again.
    return static_cast<int>(std::lround((degrees < 0 ? degrees + 360 : degrees) / 45)) % 8;
}

struct Rules {
    std::string legs;
    std::map<std::string, std::vector<int>> scores;  // by angle steps 0..4
    int stop = 0, rotate = 0;
    struct Record {
        std::string name, kind, mode;
    };
    std::vector<Record> records;
};

Rules ReadRules(const std::string& path) {
    std::vector<std::string> where;
    const std::vector<std::string> lines = MeaningfulLines(path, &where);
    Rules rules;
    auto value = [](int v, const std::string& at) {
        if (v < 0 || v > 6) throw std::runtime_error(at + ": weights are 0..6");
        return v;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string word;
        words >> word;
        if (word == "legs") {
            words >> rules.legs;
        } else if (word == "stop" || word == "rotate") {
            // A line without a number leaves v at -1, which the range check rejects.
            int v = -1;
            words >> v;
            (word == "stop" ? rules.stop : rules.rotate) = value(v, where[i]);
        } else if (word == "record") {
            Rules::Record r;
            words >> r.name >> r.kind >> r.mode;
            const bool ok = (r.kind == "facing" && (r.mode == "bow" || r.mode == "stern")) ||
                            (r.kind == "move" && (r.mode == "toward" || r.mode == "away"));
            if (!ok) throw std::runtime_error(where[i] + ": a record is \"facing bow|stern\" or \"move toward|away\"");
            rules.records.push_back(r);
        } else {
            // Any other first word names a score row; a repeated name replaces the earlier row.
            std::vector<int> row;
            for (int v; words >> v;) row.push_back(value(v, where[i]));
            if (row.size() != 5) throw std::runtime_error(where[i] + ": a score row has five weights");
            rules.scores[word] = row;
        }
    }
    // Weight fetches these two rows with at(), so their presence is settled here. Stern and away
    // reuse them with the direction turned by 4.
    if (rules.legs.empty() || !rules.scores.count("bow") || !rules.scores.count("toward"))
        throw std::runtime_error(path + ": needs a legs line and the bow and toward rows");
    return rules;
}

// The weight of one maneuver in table k (1..15) of a record.
int Weight(const Rules& rules, const Rules::Record& r, const CombatManeuver& m, int k) {
    // k is a mask of quarters and the best one set counts. A final facing of 1 in stern mode gives
    // 5; with k = 5, quarters 0 and 2, the angles to directions 0 and 4 are 3 and 1 steps, so the
    // larger of those two scores is the weight.
    if (r.kind == "facing") {
        // Quarter q is centred on direction 2q; the stern points opposite the bow.
        const int bow = m.facings[3] + (r.mode == "stern" ? 4 : 0);
        int best = 0;
        for (int q = 0; q < 4; ++q)
            if (k & (1 << q)) best = std::max(best, rules.scores.at("bow")[Steps(bow, 2 * q)]);
        return best;
    }
    if (k > 8) return 0;
    const int move = MoveDirection(m);
    if (move < 0) return 0;
    // Tables 1..8 stand for directions 0..7: k = 3 wants direction 2, or 6 in away mode.
    const int wanted = (k - 1) + (r.mode == "away" ? 4 : 0);
    return rules.scores.at("toward")[Steps(move, wanted)];
}

}  // namespace

std::vector<uint8_t> BuildManeuverTable(const std::string& legsPath) {
    return writers::WriteManeuverTable(ReadLegs(legsPath));
}

std::vector<uint8_t> BuildSituationTable(const std::string& rulesPath) {
    const Rules rules = ReadRules(rulesPath);
    const size_t slash = rulesPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : rulesPath.substr(0, slash + 1);
    const std::vector<CombatManeuver> maneuvers = ReadLegs(folder + rules.legs);
    const size_t n = maneuvers.size();
    std::vector<writers::SituationRecord> records;
    for (const Rules::Record& r : rules.records) {
        writers::SituationRecord out;
        out.name = r.name;
        // Facing records read all 15 quarter masks; move records the eight directions.
        const int used = r.kind == "facing" ? 15 : 8;
        for (int k = 1; k <= ManeuverTableCount; ++k) {
            // One weight per maneuver, followed by the stop and rotate weights. Tables past `used`
            // are still written, all zero, so each record has the same number of them.
            std::vector<uint8_t> table(n + 2, 0);
            if (k <= used) {
                for (size_t i = 0; i < n; ++i) table[i] = static_cast<uint8_t>(Weight(rules, r, maneuvers[i], k));
                table[n] = static_cast<uint8_t>(rules.stop);
                table[n + 1] = static_cast<uint8_t>(rules.rotate);
            }
            out.tables.push_back(std::move(table));
        }
        records.push_back(std::move(out));
    }
    return writers::WriteSituationTable(static_cast<uint32_t>(n), records);
}

}  // namespace builder
