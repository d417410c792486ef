// The game's six fonts as "vft" item bodies: "tiny", "std" and "fat" from their glyph tables and
// their outline fonts "tinyo", "stdo", "fato" (the ring around each glyph, drawn in black behind
// the text). The item manifest asks for them by name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace builder {

// The Vfont file for a font name; an outline font is named after its font with a trailing 'o'.
// Throws std::runtime_error when the tables are bad or a glyph breaks the 64-pixel walk limit.
std::vector<uint8_t> BuildFont(const std::string& dataDir, const std::string& name);

}  // namespace builder
