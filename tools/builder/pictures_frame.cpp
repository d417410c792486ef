// Frames and markers: the popup skin (cut from a whole painted border so its pieces join), the
// top-bar tabs, the focus and hook markers of the solar view, the bridge chairs and the tip tab.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "builder/pictures.h"

namespace builder {

namespace {

constexpr float Pi = 3.14159265f;

// Colour of the skin's frame band at a depth inside its outer edge (0 outermost, 9.5 innermost).
Colour BandColour(float s) {
    if (s < 1) return palette::Edge;
    if (s < 2) return Mix(palette::HullLight, palette::Highlight, 0.5f);
    if (s < 6) return Mix(palette::HullLight, palette::Hull, (s - 2) / 4);
    if (s < 7) return palette::HullDark;
    if (s < 8) return Mix(palette::GlowSoft, palette::Glow, 0.5f);
    return palette::Edge;
}

// The eleven skin pieces, cut where the border drawing places them around a virtual popup.
std::vector<Frame> Skin() {
    const int x0 = 30, y0 = 30, x1 = x0 + 15 * 4 + 5, y1 = y0 + 15 * 4 + 5;
    Image border(x1 + 30, y1 + 30);
    const float outer = 8.5f;
    for (int y = 0; y < border.Height(); ++y)
        for (int x = 0; x < border.Width(); ++x) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
                    const float d = RoundBoxDistance(px, py, x0 - outer, y0 - outer, x1 + 1 + outer, y1 + 1 + outer, 7);
                    const float s = -d;
                    if (s < 0 || s >= 9.5f) continue;
                    const Colour c = BandColour(s);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                    sum.a += 1;
                }
            if (sum.a > 0) border.At(x, y) = Colour{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 16};
        }
    // Rivets on the corners.
    for (float cx : {x0 - 4.5f, x1 + 5.5f})
        for (float cy : {y0 - 4.5f, y1 + 5.5f}) {
            FillShape(
                border, [=](float x, float y) { return CircleDistance(x, y, cx, cy, 2.3f); }, Solid(palette::Edge));
            FillShape(
                border, [=](float x, float y) { return CircleDistance(x, y, cx, cy, 1.5f); }, Solid(palette::Amber));
        }
    auto cut = [&](int cx, int cy, bool onlyAbove = false) {
        Image piece(15, 15);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) {
                if (onlyAbove && y > 7) continue;
                const int bx = cx - 7 + x, by = cy - 7 + y;
                if (border.Inside(bx, by)) piece.At(x, y) = border.At(bx, by);
            }
        return Frame{std::move(piece), 7, 7};
    };
    std::vector<Frame> frames;
    frames.push_back(cut(x0 - 5, y0 - 5));   // 0 top-left
    frames.push_back(cut(x0 + 10, y0 - 5));  // 1 top edge
    frames.push_back(cut(x1 + 5, y0 - 5));   // 2 top-right
    frames.push_back(cut(x1 + 5, y0 + 25));  // 3 right edge
    frames.push_back(cut(x1 + 5, y1 + 5));   // 4 bottom-right
    frames.push_back(cut(x0 + 25, y1 + 5));  // 5 bottom edge
    frames.push_back(cut(x0 - 5, y1 + 5));   // 6 bottom-left
    frames.push_back(cut(x0 - 5, y0 + 25));  // 7 left edge
    // 8: the background tile, repeating every 15 pixels.
    Image tile(15, 15);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            const float n = PeriodicNoise(x / 5.0f, y / 5.0f, 3, 21);
            Colour c = Mix(palette::SpaceDeep, palette::HullDark, 0.55f + 0.25f * n);
            if (x == 14 || y == 14) c = Mix(c, palette::Edge, 0.5f);
            if (x == 0 || y == 0) c = Mix(c, palette::Hull, 0.25f);
            tile.At(x, y) = c;
        }
    frames.push_back({std::move(tile), 7, 7});
    // 9, 10: fillers that close the one-row gap of heights 15n + 7 above the bottom corners.
    frames.push_back(cut(x0 - 5, y0 + 25, true));
    frames.push_back(cut(x1 + 5, y0 + 25, true));
    return frames;
}

// A tab hanging from the top edge of the screen, with a label or a symbol.
Image TopTab(const PaintKit& kit, int w, const std::string& label, int symbol) {
    const int h = 14;
    Image img(w, h);
    const float fw = static_cast<float>(w);
    FillShape(
        img, [=](float x, float y) { return RoundBoxDistance(x, y, 0.5f, -6, fw - 0.5f, 13.5f, 5); },
        Solid(palette::Edge));
    FillShape(
        img, [=](float x, float y) { return RoundBoxDistance(x, y, 1.5f, -6, fw - 1.5f, 12.5f, 4); },
        VerticalGradient(0, palette::HullLight, 13, palette::HullDark));
    FillShape(
        img,
        [=](float x, float y) { return std::max(RoundBoxDistance(x, y, 1.5f, -6, fw - 1.5f, 12.5f, 4), 1.0f - y); },
        VerticalGradient(0, palette::HullLight, 13, palette::HullDark));
    for (int x = 1; x < w - 1; ++x) img.Blend(x, 0, palette::Glow, 0.6f);
    const Colour ink = palette::TextLight;
    if (!label.empty()) {
        const int tw = TextWidth(kit.std, label) + (symbol ? 8 : 0);
        const int tx = (w - tw) / 2;
        Letter(img, kit.std, tx + 1, 11, label, Colour{0, 0, 0, 0.6f});
        Letter(img, kit.std, tx, 10, label, ink);
        if (symbol == 1) {  // a small drop-down arrow after the label
            const float ax = tx + tw - 3.0f;
            FillShape(
                img,
                [=](float x, float y) {
                    return PolygonDistance(x, y, {{ax - 3, 5}, {ax + 3, 5}, {ax, 9}});
                },
                Solid(palette::Glow), true);
        }
    } else if (symbol == 2) {  // help: a question mark
        Letter(img, kit.fat, w / 2 - 2, 11, "?", Colour{0, 0, 0, 0.6f});
        Letter(img, kit.fat, w / 2 - 3, 10, "?", ink);
    } else if (symbol == 3) {  // minimise: a bar at the foot of the tab
        FillShape(
            img, [=](float x, float y) { return SegmentDistance(x, y, fw / 2 - 3, 9.5f, fw / 2 + 3, 9.5f, 1.1f); },
            Solid(ink));
    }
    return img;
}

// Markers are drawn additively: light on black, nothing where they are dark.
Image Additive(int size, const std::function<float(float, float)>& dist, const Colour& c, float strength) {
    Image shape(size, size);
    FillShape(shape, dist, Solid(c), true);
    Image glow = shape;
    Blur(glow, 2);
    Image out(size, size, Colour{0, 0, 0, 1});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float core = shape.At(x, y).a, halo = glow.At(x, y).a * 0.6f;
            const float v = std::min(1.0f, (core + halo) * strength);
            const Colour light = Mix(c, palette::TextLight, core * 0.35f);
            out.At(x, y) = Colour{light.r * v, light.g * v, light.b * v, 1};
        }
    return out;
}

std::vector<Frame> FocusMarker() {
    // Corner brackets around the focus unit; the second frame is fainter and a little wider.
    std::vector<Frame> frames;
    for (int k = 0; k < 2; ++k) {
        const float c = 16, r = 11.0f + k * 2, len = 5;
        auto dist = [=](float x, float y) {
            float d = 1e9f;
            for (int sx = -1; sx <= 1; sx += 2)
                for (int sy = -1; sy <= 1; sy += 2) {
                    const float ex = c + sx * r, ey = c + sy * r;
                    d = std::min({d, SegmentDistance(x, y, ex, ey, ex - sx * len, ey, 0.8f),
                                  SegmentDistance(x, y, ex, ey, ex, ey - sy * len, 0.8f)});
                }
            return d;
        };
        frames.push_back({Additive(33, dist, palette::Signal, k ? 0.55f : 1.0f), 16, 16});
    }
    return frames;
}

std::vector<Frame> HookMarker() {
    // Four arrowheads pointing in at the hooked object; they close in on the second frame.
    std::vector<Frame> frames;
    for (int k = 0; k < 2; ++k) {
        const float c = 12, r = 9.0f - k * 2;
        auto dist = [=](float x, float y) {
            float d = 1e9f;
            for (int q = 0; q < 4; ++q) {
                const float a = q * Pi / 2, ux = std::cos(a), uy = std::sin(a);
                const float tx = c + ux * r, ty = c + uy * r;
                const float bx = c + ux * (r + 4), by = c + uy * (r + 4);
                d = std::min(d,
                             PolygonDistance(x, y, {{tx, ty}, {bx - uy * 3, by + ux * 3}, {bx + uy * 3, by - ux * 3}}));
            }
            return d;
        };
        frames.push_back({Additive(25, dist, palette::Amber, k ? 0.6f : 1.0f), 12, 12});
    }
    return frames;
}

// A command chair seen from behind, lit from the side that faces the middle of the bridge. The
// back's padded panel is smoked glass (half the view shows through), so texts under the chairs
// stay readable; the frame, the headrest and the arms are solid.
Image Chair(bool mirrored) {
    const int w = 72, h = 58;
    Image img(w, h);
    const float cx = w / 2.0f;
    auto flip = [&](float x) { return mirrored ? w - x : x; };
    auto shadeSide = [&](float x, float y, float centre, float halfW) {
        const float u = (flip(x) - centre) / halfW;  // -1 left .. 1 right, lit side at +1
        const float light = std::clamp(0.35f + 0.5f * u - 0.3f * (y / h), 0.0f, 1.0f);
        Colour c = Mix(palette::HullDark, palette::HullLight, light);
        if (u > 0.72f) c = Mix(c, palette::GlowSoft, (u - 0.72f) * 2.2f);
        return c;
    };
    auto back = [=](float x, float y) {
        const float half = 20 - (50 - std::min(y, 50.0f)) * 0.08f;  // the back narrows toward its top
        return RoundBoxDistance(x, y, cx - half, 9, cx + half, 64, 8);
    };
    // Arms: a pad reaching out from the back over a slim support.
    for (int side = -1; side <= 1; side += 2) {
        const float ax = cx + side * 27;
        FillShape(
            img, [=](float x, float y) { return RoundBoxDistance(flip(x), y, ax - 3, 40, ax + 3, 62, 2); },
            [=](float x, float y) { return Scale(shadeSide(x, y, ax, 4), 0.7f); });
        FillShape(
            img,
            [=](float x, float y) {
                return RoundBoxDistance(flip(x), y, std::min(ax - 6, cx - 8), 35, std::max(ax + 6, cx + 8), 41.5f, 3);
            },
            [=](float x, float y) {
                const Colour c = shadeSide(x, y, cx, 34);
                return y < 37 ? Mix(c, palette::Highlight, 0.35f) : c;
            });
    }
    // The back: a solid frame around the glass panel.
    FillShape(
        img, [=](float x, float y) { return back(flip(x), y); },
        [=](float x, float y) { return shadeSide(x, y, cx, 20); }, true);
    Image glass(w, h);
    FillShape(
        glass, [=](float x, float y) { return back(flip(x), y) + 3.5f; },
        [=](float, float y) {
            Colour c = Mix(palette::SpaceDeep, palette::HullDark, 0.4f + 0.3f * (y / h));
            c.a = 0.5f;
            return c;
        },
        true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (glass.At(x, y).a > 0) {
                // The panel replaces the frame's paint: its pixels are the translucent glass.
                Colour g = glass.At(x, y);
                const float cover = std::min(1.0f, g.a / 0.5f);
                Colour& d = img.At(x, y);
                d = Mix(d, Colour{g.r, g.g, g.b, 0.5f}, cover);
            }
    // A thin glowing trim inside the frame, on the lit side.
    FillShape(
        img,
        [=](float x, float y) {
            return std::max(std::fabs(back(flip(x), y) + 2.2f) - 0.5f, std::max(20 - y, cx - flip(x)));
        },
        Solid(Colour{palette::Glow.r, palette::Glow.g, palette::Glow.b, 0.8f}), true);
    // The headrest.
    FillShape(
        img, [=](float x, float y) { return RoundBoxDistance(flip(x), y, cx - 11, 0.5f, cx + 11, 12, 5); },
        [=](float x, float y) { return shadeSide(x, y + 8, cx, 11); });
    return img;
}

// Drawn at (14, 4) while a tip waits: 8 rows high, it ends above the flyover's first line at y 12.
Image TipTab(const PaintKit& kit) {
    const int w = 31, h = 8;
    Image img(w, h);
    FillShape(
        img, [](float x, float y) { return RoundBoxDistance(x, y, 0.5f, 0.5f, 30.5f, 7.5f, 3); }, Solid(palette::Edge));
    FillShape(
        img, [](float x, float y) { return RoundBoxDistance(x, y, 1.5f, 1.5f, 29.5f, 6.5f, 2); },
        VerticalGradient(1, Mix(palette::Amber, palette::TextLight, 0.35f), 7,
                         Mix(palette::Amber, palette::Edge, 0.35f)));
    const std::string text = "Tip";
    const int tx = (w - TextWidth(kit.tiny, text)) / 2;
    Letter(img, kit.tiny, tx, 7, text, palette::Edge);
    return img;
}

}  // namespace

std::vector<Frame> PaintFramePicture(const PaintKit& kit, const std::string& name) {
    if (name == "skin") return Skin();
    if (name == "btntop")
        return {{TopTab(kit, 60, "View", 1), 30, 7},
                {TopTab(kit, 57, "Game", 0), 28, 7},
                {TopTab(kit, 15, "", 2), 7, 7},
                {TopTab(kit, 15, "", 3), 7, 7}};
    if (name == "ctrl") return FocusMarker();
    if (name == "hook") return HookMarker();
    // The game places the chairs at (214, 542) and (619, 542); the hot spots set them out towards
    // the screen's sides, clear of the title screen's hint lines above the console.
    if (name == "chair") return {{Chair(false), 36 + 118, 57}, {Chair(true), 36 - 86, 57}};
    if (name == "tip") return {{TipTab(kit), 0, 0}};
    throw std::runtime_error("no frame picture called " + name);
}

}  // namespace builder
