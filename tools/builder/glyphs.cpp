/*
 * Reads glyph tables from text files and derives bolder and outlined versions of them.
 * LoadGlyphTable parses settings and glyph rows, may start from another table through "@from", and
 * thickens the inherited glyphs with Embolden and BoldRow before laying the file's own glyphs over
 * them. OutlineTable turns a loaded table into the rings drawn behind its letters. A glyph of
 * width 0 counts as absent throughout.
 */
#include "builder/glyphs.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace builder {

namespace {

[[noreturn]] void Malformed(const std::string& file, int line, const std::string& why) {
    throw std::runtime_error(file + ":" + std::to_string(line) + ": " + why);
}

// One row grows toward the glyph's middle: every stem gains a pixel on its inner side, as long
// as each gap between two stems keeps at least one pixel open (when two stems would close a gap
// of two, only the one farther from the middle grows).
std::vector<uint8_t> BoldRow(const std::vector<uint8_t>& row) {
    const int w = static_cast<int>(row.size());
    const float mid = (w - 1) / 2.0f;
    struct Stem {
        int a, b;
        int dir;
    };
    std::vector<Stem> stems;
    for (int x = 0; x < w;) {
        if (!row[x]) {
            ++x;
            continue;
        }
        int b = x;
        while (b + 1 < w && row[b + 1]) ++b;
        const float centre = (x + b) / 2.0f;
        // Stems left of the middle grow right and the others left; one centred exactly grows
        // right.
        stems.push_back({x, b, centre <= mid ? 1 : -1});
        x = b + 1;
    }
    std::vector<uint8_t> out = row;
    // Decisions read the original stems and only `out` is changed, so the result does not depend
    // on the order of the stems.
    for (size_t i = 0; i < stems.size(); ++i) {
        const Stem& s = stems[i];
        const int target = s.dir > 0 ? s.b + 1 : s.a - 1;
        // A stem at the edge of the cell does not grow out of it.
        if (target < 0 || target >= w) continue;
        // The gap this stem grows into, and whether the stem on its far side grows into it too.
        const Stem* other =
            s.dir > 0 ? (i + 1 < stems.size() ? &stems[i + 1] : nullptr) : (i > 0 ? &stems[i - 1] : nullptr);
        if (!other) {
            out[target] = 1;
            continue;
        }
        const int gap = s.dir > 0 ? other->a - s.b - 1 : s.a - other->b - 1;
        const bool otherGrows = other->dir == -s.dir;
        // With a gap of 3, both neighbours can take a pixel and one still stays open. A gap of 1
        // matches no case and is left alone.
        if (gap >= 3 || (gap == 2 && !otherGrows)) {
            out[target] = 1;
            continue;
        }
        if (gap == 2 && otherGrows) {
            const float mine = std::abs((s.a + s.b) / 2.0f - mid),
                        theirs = std::abs((other->a + other->b) / 2.0f - mid);
            // The tie rule picks exactly one of two equally distant stems: "#..#" becomes "##.#",
            // since the left one has the positive direction.
            if (mine > theirs || (mine == theirs && s.dir > 0)) out[target] = 1;
        }
    }
    return out;
}

GlyphBitmap Embolden(const GlyphBitmap& g) {
    GlyphBitmap out = g;
    for (int y = 0; y < g.rows; ++y) {
        std::vector<uint8_t> row(g.bits.begin() + y * g.width, g.bits.begin() + (y + 1) * g.width);
        row = BoldRow(row);
        std::copy(row.begin(), row.end(), out.bits.begin() + y * g.width);
    }
    return out;
}

}  // namespace

// Settings apply in file order, and "@from" replaces the whole table, so it must come before the
// settings that are meant to override the base.
GlyphTable LoadGlyphTable(const std::string& dataDir, const std::string& name) {
    const std::string path = dataDir + "/fonts/" + name + ".txt";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    GlyphTable table;
    bool bold = false;
    bool derived = false;
    std::string line;
    int lineNo = 0;
    std::vector<std::pair<int, GlyphBitmap>> own;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.rfind(";;", 0) == 0) continue;
        // A setting has its key directly behind the '@'; "@ " followed by rows is the glyph for
        // '@' itself.
        if (line[0] == '@' && line.size() > 1 && line[1] != ' ') {
            std::istringstream words(line.substr(1));
            std::string key, value;
            words >> key >> value;
            if (key == "from") {
                table = LoadGlyphTable(dataDir, value);
                derived = true;
            } else if (key == "bold") {
                bold = true;
            } else if (key == "advance") {
                table.advance = std::stoi(value);
            } else if (key == "height") {
                table.height = std::stoi(value);
            } else if (key == "rows") {
                table.rows = std::stoi(value);
            } else {
                Malformed(path, lineNo, "unknown setting @" + key);
            }
            continue;
        }
        if (line.size() < 2 || line[1] != ' ') Malformed(path, lineNo, "not a glyph line");
        const unsigned char code = static_cast<unsigned char>(line[0]);
        if (code >= 128) Malformed(path, lineNo, "glyph outside 7-bit ASCII");
        std::istringstream words(line.substr(2));
        std::vector<std::string> rows;
        for (std::string r; words >> r;) rows.push_back(r);
        if (rows.empty()) Malformed(path, lineNo, "glyph without rows");
        if (table.advance <= 1 || table.rows <= 0) Malformed(path, lineNo, "glyph before @advance/@rows");
        // Glyphs are one pixel narrower than the advance, which leaves an empty column between
        // letters.
        const int width = table.advance - 1;
        if (static_cast<int>(rows.size()) > table.rows) Malformed(path, lineNo, "too many rows");
        GlyphBitmap g;
        g.width = width;
        g.rows = table.rows;
        // Rows fill from the top, so a glyph with fewer rows than the table is blank at the
        // bottom.
        g.bits.assign(static_cast<size_t>(width) * table.rows, 0);
        for (size_t y = 0; y < rows.size(); ++y) {
            if (static_cast<int>(rows[y].size()) != width) Malformed(path, lineNo, "row of wrong width");
            for (int x = 0; x < width; ++x) g.bits[y * width + x] = rows[y][x] != '.';
        }
        own.emplace_back(code, std::move(g));
    }
    if (table.advance <= 1 || table.height <= 0 || table.rows <= 0 || table.rows > table.height)
        Malformed(path, lineNo, "missing or inconsistent @advance, @height, @rows");
    // Bolding must come before the file's own glyphs are put in: they are taken as drawn and
    // replace the inherited ones.
    if (bold)
        for (auto& g : table.glyphs)
            if (g.width > 0) g = Embolden(g);
    for (auto& [code, g] : own) table.glyphs[code] = std::move(g);
    // Every printable ASCII code must have a glyph, either its own or from the base table.
    for (int c = 32; c < 127; ++c)
        if (table.glyphs[c].width == 0)
            throw std::runtime_error(path + ": no glyph for '" + std::string(1, char(c)) + "'" +
                                     (derived ? " in the base table" : ""));
    return table;
}

// Only the bitmaps grow; advance, height and rows stay those of the source table, so the ring
// steps along with its text. Users must shift it one pixel left and down.
GlyphTable OutlineTable(const GlyphTable& table) {
    GlyphTable out = table;
    for (int c = 0; c < 128; ++c) {
        const GlyphBitmap& g = table.glyphs[c];
        if (g.width == 0) continue;
        GlyphBitmap ring;
        ring.width = g.width + 2;
        ring.rows = g.rows + 2;
        ring.bits.assign(static_cast<size_t>(ring.width) * ring.rows, 0);
        for (int y = 0; y < ring.rows; ++y)
            for (int x = 0; x < ring.width; ++x) {
                // Sets the pixels that touch the glyph, diagonals included, but not the glyph
                // itself: a single pixel yields a ring of 8 round a clear centre. The lookups
                // reach up to two pixels outside the bitmap, so At has to accept such coordinates.
                if (g.At(x - 1, y - 1)) continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) near = g.At(x - 1 + dx, y - 1 + dy);
                ring.bits[y * ring.width + x] = near;
            }
        out.glyphs[c] = std::move(ring);
    }
    return out;
}

}  // namespace builder
