// The pictures of the default data archive, painted by program: the interface (backdrops, title,
// skin, console, tabs, markers, chairs, tip) and the galaxy's art (stars, planets, ships, units,
// monsters). The item manifest asks for them by name.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "builder/glyphs.h"
#include "builder/image.h"

namespace builder {

// One frame of a picture and the point the game places it by (from its top-left corner). Frames
// of one ray share a ray number: a family ("shp") holds one ray per number, and a "sh" entry
// with several numbers holds one ray item per number.
struct Frame {
    Image image;
    int hotX = 0, hotY = 0;
    int ray = 0;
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
void Letter(Image& img, const GlyphTable& font, int x, int y, const std::string& text, const Colour& colour,
            int scale = 1);
int TextWidth(const GlyphTable& font, const std::string& text, int scale = 1);

// Painters of each group of pictures, by file.
std::vector<Frame> PaintSpacePicture(const PaintKit& kit, const std::string& name);
std::vector<Frame> PaintConsolePicture(const PaintKit& kit, const std::string& name);
std::vector<Frame> PaintFramePicture(const PaintKit& kit, const std::string& name);
// The combat effects and maneuver arrows (pictures_effects.cpp).
std::vector<Frame> PaintEffectPicture(const PaintKit& kit, const std::string& name);
std::vector<std::string> EffectPictureNames();
std::vector<Frame> PaintGalaxyPicture(const std::string& name);
std::vector<Frame> PaintUnitPicture(const std::string& name);
std::vector<Frame> PaintMonsterPicture(const std::string& name);
std::vector<std::string> GalaxyPictureNames();
std::vector<std::string> UnitPictureNames();
std::vector<std::string> MonsterPictureNames();

// Shared by the galaxy, unit and monster painters.
// The frame of a picture cut down to its visible pixels, its hot spot kept at (hotX, hotY) of
// the uncut picture.
Frame CropFrame(const Image& img, float hotX, float hotY, int ray = 0);
// A lit ball: `surface` gives the colour at a point of the unit sphere (x right, y down, z toward
// the viewer); light comes from the upper left, with a soft terminator and a dark limb.
using SphereSurface = std::function<Colour(float nx, float ny, float nz)>;
void PaintSphere(Image& img, float cx, float cy, float r, const SphereSurface& surface, float ambient = 0.12f);
// The screen direction of frame d of a 16-direction ray, in radians clockwise from east: frame 0
// faces down, 4 east, 8 up, 12 west.
float DirectionAngle(int frame);

// One piece of a craft or creature seen from above, in its own frame: x toward the nose, y to
// its right, in pixels. The distance is negative inside; later parts lie on top.
struct CraftPart {
    Distance shape;
    Colour colour;
    bool glow = false;  // lit from within: no shading
};
// The 16 frames of a craft seen at the solar view's slant (its depth foreshortened), with a dark
// rim; each frame is cropped with the hot spot at the craft's centre.
std::vector<Frame> PaintDirections(const std::vector<CraftPart>& parts, float reach, int ray = 0);
// Shape helpers in a craft's frame.
Distance Polygon(std::vector<std::pair<float, float>> points);
Distance Ellipse(float cx, float cy, float rx, float ry);
// A polygon symmetric about the axis, from its points along the axis and on the right side
// (those with y = 0 are not repeated).
Distance Symmetric(const std::vector<std::pair<float, float>>& half);
// The shape and its mirror image across the craft's axis.
Distance Mirrored(const Distance& shape);

}  // namespace builder
