/*
 * Turns a picture name into finished frames by handing it to the painter of its group, and holds
 * the palette, lettering, cropping and ball shading that painters can share. PictureNames and
 * PaintPicture are two halves of one contract: a listed name must also reach a painter, or asking
 * for it throws. Nothing here keeps state between calls; drawing goes into the image passed in,
 * and frames are returned by value.
 */
#include "builder/pictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace builder {

namespace palette {
// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be private to this source file.
const Colour SpaceDeep = Rgb(4, 6, 14);
const Colour SpaceBlue = Rgb(12, 20, 44);
const Colour NebulaViolet = Rgb(78, 52, 138);
const Colour NebulaTeal = Rgb(30, 104, 126);
const Colour NebulaRose = Rgb(150, 62, 104);
const Colour HullDark = Rgb(20, 25, 36);
const Colour Hull = Rgb(44, 54, 72);
const Colour HullLight = Rgb(92, 108, 134);
const Colour Highlight = Rgb(176, 194, 220);
const Colour Edge = Rgb(8, 10, 16);
const Colour Glow = Rgb(70, 214, 240);
const Colour GlowSoft = Rgb(36, 120, 150);
const Colour Amber = Rgb(246, 172, 56);
const Colour Signal = Rgb(96, 232, 132);
const Colour Alert = Rgb(236, 78, 60);
const Colour TextLight = Rgb(226, 234, 246);
}  // namespace palette

void Letter(Image& img, const GlyphTable& font, int x, int y, const std::string& text, const Colour& colour,
            int scale) {
    int pen = x;
    for (unsigned char ch : text) {
        // The mask keeps the index within 0 to 127, so a byte above that draws the glyph of its
        // low seven bits.
        const GlyphBitmap& g = font.glyphs[ch & 127];
        for (int gy = 0; gy < g.rows; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                if (!g.At(gx, gy)) continue;
                // Rows count up from the baseline, and the last term makes the bottom block end on
                // row y: at scale 2 the last glyph row covers y - 1 and y.
                const int px = pen + gx * scale, py = y - (g.rows - 1 - gy) * scale - (scale - 1);
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) img.Blend(px + sx, py + sy, colour, 1.0f);
            }
        pen += font.advance * scale;
    }
}

// With an advance of 6, two letters at scale 2 measure (2 * 6 - 1) * 2 = 22 pixels.
int TextWidth(const GlyphTable& font, const std::string& text, int scale) {
    // The last glyph's trailing gap is not part of the ink.
    return text.empty() ? 0 : (static_cast<int>(text.size()) * font.advance - 1) * scale;
}

std::vector<std::string> PictureNames() {
    // These names are spelled out again in PaintPicture, so a new one has to be added in both
    // places.
    std::vector<std::string> names = {"splash", "title", "bgtile", "bridge", "skin",    "btnnorm",
                                      "btnact", "pause", "speed",  "ack",    "ackcntr", "bmask",
                                      "btntop", "hook",  "ctrl",   "chair",  "tip"};
    const std::vector<std::string> effects = EffectPictureNames();
    names.insert(names.end(), effects.begin(), effects.end());
    for (const auto& more : {GalaxyPictureNames(), UnitPictureNames(), MonsterPictureNames()})
        names.insert(names.end(), more.begin(), more.end());
    return names;
}

namespace {
bool Among(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

// Groups are tried in order and the first match wins, so a name present in two groups goes to the
// earlier painter.
std::vector<Frame> PaintPicture(const PaintKit& kit, const std::string& name) {
    if (name == "splash" || name == "title" || name == "bgtile") return PaintSpacePicture(kit, name);
    if (name == "bridge" || name == "btnnorm" || name == "btnact" || name == "pause" || name == "speed" ||
        name == "ack" || name == "ackcntr" || name == "bmask")
        return PaintConsolePicture(kit, name);
    if (name == "skin" || name == "btntop" || name == "hook" || name == "ctrl" || name == "chair" || name == "tip")
        return PaintFramePicture(kit, name);
    const std::vector<std::string> effects = EffectPictureNames();
    if (std::find(effects.begin(), effects.end(), name) != effects.end()) return PaintEffectPicture(kit, name);
    if (Among(GalaxyPictureNames(), name)) return PaintGalaxyPicture(name);
    if (Among(UnitPictureNames(), name)) return PaintUnitPicture(name);
    if (Among(MonsterPictureNames(), name)) return PaintMonsterPicture(name);
    throw std::runtime_error("no picture called " + name);
}

Frame CropFrame(const Image& img, float hotX, float hotY, int ray) {
    // Pixels the sprite writer drops (alpha below 16) do not count.
    int x0 = img.Width(), y0 = img.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.At(x, y).a >= 16.0f / 255) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) throw std::runtime_error("a frame with nothing in it");
    Image cut(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) cut.At(x - x0, y - y0) = img.At(x, y);
    // The hot spot moves with the cut: hotX 20.5 with x0 14 gives 6. It may fall outside the
    // cropped image, even at negative coordinates.
    return {std::move(cut), static_cast<int>(std::floor(hotX)) - x0, static_cast<int>(std::floor(hotY)) - y0, ray};
}

void PaintSphere(Image& img, float cx, float cy, float r, const SphereSurface& surface, float ambient) {
    // Light from the upper left and a little in front.
    const float lx = -0.55f, ly = -0.6f, lz = 0.58f;
    FillShape(
        img, static_cast<int>(cx - r - 2), static_cast<int>(cy - r - 2), static_cast<int>(cx + r + 2),
        static_cast<int>(cy + r + 2), [=](float x, float y) { return CircleDistance(x, y, cx, cy, r); },
        [&](float x, float y) {
            // Pixels on the rim can lie slightly outside the ball, so the clamps here and the
            // floor under the square root keep the normal finite.
            const float nx = std::clamp((x - cx) / r, -1.0f, 1.0f), ny = std::clamp((y - cy) / r, -1.0f, 1.0f);
            const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            const float lambert = std::max(0.0f, nx * lx + ny * ly + nz * lz);
            // The power below 1 lifts the half-lit zone: a lambert of 0.5 becomes about 0.57, and
            // with ambient 0.12 the light is about 0.63.
            const float light = ambient + (1 - ambient) * std::pow(lambert, 0.8f);
            Colour c = Scale(surface(nx, ny, nz), light);
            c.a = 1;
            return c;
        });
}

// Each frame turns 22.5 degrees counter-clockwise on screen, where y grows downward. Frame 0 gives
// pi/2, frame 8 gives -pi/2, and the result is not wrapped: frame 12 gives -pi.
float DirectionAngle(int frame) { return (4 - frame) * 3.14159265f / 8; }

}  // namespace builder
