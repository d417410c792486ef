#include "builder/pictures.h"

#include <algorithm>
#include <stdexcept>

namespace builder {

namespace palette {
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

void Letter(Image& img, const GlyphTable& font, int x, int y, const std::string& text,
            const Colour& colour, int scale)
{
    int pen = x;
    for (unsigned char ch : text) {
        const GlyphBitmap& g = font.glyphs[ch & 127];
        for (int gy = 0; gy < g.rows; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                if (!g.At(gx, gy)) continue;
                const int px = pen + gx * scale, py = y - (g.rows - 1 - gy) * scale - (scale - 1);
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) img.Blend(px + sx, py + sy, colour, 1.0f);
            }
        pen += font.advance * scale;
    }
}

int TextWidth(const GlyphTable& font, const std::string& text, int scale)
{
    // The last glyph's trailing gap is not part of the ink.
    return text.empty() ? 0 : (static_cast<int>(text.size()) * font.advance - 1) * scale;
}

std::vector<std::string> PictureNames()
{
    std::vector<std::string> names = {"splash", "title", "bgtile", "bridge", "skin", "btnnorm", "btnact", "pause", "speed",
                                      "ack", "ackcntr", "bmask", "btntop", "hook", "ctrl", "chair", "tip"};
    const std::vector<std::string> effects = EffectPictureNames();
    names.insert(names.end(), effects.begin(), effects.end());
    return names;
}

std::vector<Frame> PaintPicture(const PaintKit& kit, const std::string& name)
{
    if (name == "splash" || name == "title" || name == "bgtile") return PaintSpacePicture(kit, name);
    if (name == "bridge" || name == "btnnorm" || name == "btnact" || name == "pause" || name == "speed" ||
        name == "ack" || name == "ackcntr" || name == "bmask")
        return PaintConsolePicture(kit, name);
    if (name == "skin" || name == "btntop" || name == "hook" || name == "ctrl" || name == "chair" || name == "tip")
        return PaintFramePicture(kit, name);
    const std::vector<std::string> effects = EffectPictureNames();
    if (std::find(effects.begin(), effects.end(), name) != effects.end()) return PaintEffectPicture(kit, name);
    throw std::runtime_error("no picture called " + name);
}

}  // namespace builder
