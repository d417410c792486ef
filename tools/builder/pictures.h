// The interface pictures of the default data archive, painted by program: the space backdrops,
// the title, the popup skin, the console with its buttons, the top-bar tabs, the markers of the
// solar view, the bridge chairs and the tip tab. The item manifest asks for them by name.
#pragma once
#include <string>
#include <vector>

#include "builder/glyphs.h"
#include "builder/image.h"

namespace builder {

// One frame of a picture and the point the game places it by (from its top-left corner).
struct Frame {
    Image image;
    int hotX = 0, hotY = 0;
    // In a family ("shp"), the set the frame belongs to; -1 gives each frame a set of its own.
    int set = -1;
};

// What the generators share: the data folder and the fonts for lettering.
struct PaintKit {
    std::string dataDir;
    GlyphTable std;
    GlyphTable fat;
    GlyphTable tiny;
};

// The frames of a named picture; throws std::runtime_error for a name no generator knows.
std::vector<Frame> PaintPicture(const PaintKit& kit, const std::string& name);

// The names every generator answers to, for the manifest check and the previews.
std::vector<std::string> PictureNames();

// The one palette every picture takes its colours from.
namespace palette {
extern const Colour SpaceDeep, SpaceBlue, NebulaViolet, NebulaTeal, NebulaRose;
extern const Colour HullDark, Hull, HullLight, Highlight, Edge;
extern const Colour Glow, GlowSoft, Amber, Signal, Alert, TextLight;
}  // namespace palette

// Letters a text with a glyph table: its pen (left end of the bottom row) at (x, y), each font
// pixel a `scale` x `scale` square.
void Letter(Image& img, const GlyphTable& font, int x, int y, const std::string& text,
            const Colour& colour, int scale = 1);
int TextWidth(const GlyphTable& font, const std::string& text, int scale = 1);

// Painters of each group of pictures, by file.
std::vector<Frame> PaintSpacePicture(const PaintKit& kit, const std::string& name);
std::vector<Frame> PaintConsolePicture(const PaintKit& kit, const std::string& name);
std::vector<Frame> PaintFramePicture(const PaintKit& kit, const std::string& name);
// The combat effects and maneuver arrows (pictures_effects.cpp).
std::vector<Frame> PaintEffectPicture(const PaintKit& kit, const std::string& name);
std::vector<std::string> EffectPictureNames();

}  // namespace builder
