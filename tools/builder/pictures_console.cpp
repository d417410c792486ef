// The console: its 800 x 56 panel, the 19 page-button pictures in a normal and a lit set (one
// frame per console button index, each at its button's width), the four small state buttons and
// the additive glow of picture buttons.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "builder/pictures.h"

namespace builder {

namespace {

constexpr float Pi = 3.14159265f;

// Widths of the console page buttons by index (the console lays them out at these widths; 14 is
// the weapons button's "fire" picture, at the weapons button's width).
constexpr int ButtonWidths[19] = {37, 45, 32, 43, 43, 35, 40, 42, 28, 33, 27, 35, 32, 43, 43, 30, 33, 36, 32};
constexpr int ButtonHeight = 35;

// Where the console places each button on the panel (x, y, width, height), in screen rows.
struct Slot {
    int x, y, w, h;
};
constexpr Slot ConsoleSlots[] = {{0, 547, 45, 35},   {49, 547, 32, 35},  {79, 547, 43, 35},  {125, 547, 35, 35},
                                 {163, 547, 43, 35}, {209, 547, 35, 35}, {243, 547, 42, 35}, {291, 547, 28, 35},
                                 {325, 547, 40, 35}, {439, 547, 33, 35}, {481, 547, 32, 35}, {518, 547, 36, 35},
                                 {561, 547, 33, 35}, {605, 547, 27, 35}, {642, 547, 32, 35}, {678, 547, 43, 35},
                                 {725, 547, 30, 35}, {760, 547, 37, 35}, {377, 545, 22, 14}, {400, 545, 22, 14},
                                 {377, 560, 22, 14}, {400, 560, 22, 14}};

using Dist = std::function<float(float, float)>;

void Ink(Image& img, const Dist& d, const Colour& c, bool supersample = false) {
    FillShape(img, d, Solid(c), supersample);
}

// The raised key cap every console picture sits on.
void Cap(Image& img, bool lit, float radius) {
    const float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    Ink(
        img, [&](float x, float y) { return RoundBoxDistance(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, radius); },
        palette::Edge);
    const Colour top = lit ? Mix(palette::HullLight, palette::GlowSoft, 0.45f) : palette::HullLight;
    const Colour bottom = lit ? Mix(palette::HullDark, palette::GlowSoft, 0.35f) : palette::HullDark;
    FillShape(
        img, [&](float x, float y) { return RoundBoxDistance(x, y, 1.5f, 1.5f, w - 1.5f, h - 1.5f, radius - 1); },
        [&](float, float y) {
            const float t = (y - 1.5f) / (h - 3);
            Colour c = Mix(top, palette::Hull, std::min(1.0f, t * 2.2f));
            if (t > 0.45f) c = Mix(palette::Hull, bottom, (t - 0.45f) / 0.55f);
            return c;
        });
    // The top bevel catches the light; a lit cap gets a glowing rim.
    FillShape(
        img, 2, 1, img.Width() - 2, 4,
        [&](float x, float y) {
            return std::max(RoundBoxDistance(x, y, 1.5f, 1.5f, w - 1.5f, h - 1.5f, radius - 1), y - 2.6f);
        },
        Solid(Colour{palette::Highlight.r, palette::Highlight.g, palette::Highlight.b, 0.55f}));
    if (lit)
        FillShape(
            img,
            [&](float x, float y) {
                return std::fabs(RoundBoxDistance(x, y, 1.5f, 1.5f, w - 1.5f, h - 1.5f, radius - 1)) - 0.6f;
            },
            Solid(Colour{palette::Glow.r, palette::Glow.g, palette::Glow.b, 0.8f}), true);
}

// The icons of the console page buttons, drawn around (cx, cy) within about 22 x 22 pixels.
void Icon(Image& img, int index, float cx, float cy, const Colour& c) {
    auto seg = [&](float ax, float ay, float bx, float by, float hw) {
        Ink(
            img, [=](float x, float y) { return SegmentDistance(x, y, cx + ax, cy + ay, cx + bx, cy + by, hw); }, c);
    };
    auto disc = [&](float ox, float oy, float r) {
        Ink(
            img, [=](float x, float y) { return CircleDistance(x, y, cx + ox, cy + oy, r); }, c);
    };
    auto ring = [&](float ox, float oy, float r, float hw) {
        Ink(
            img, [=](float x, float y) { return RingDistance(x, y, cx + ox, cy + oy, r, hw); }, c);
    };
    auto arc = [&](float ox, float oy, float r, float hw, float a0, float a1) {
        Ink(
            img, [=](float x, float y) { return ArcDistance(x, y, cx + ox, cy + oy, r, hw, a0, a1); }, c);
    };
    auto poly = [&](std::vector<std::pair<float, float>> pts) {
        for (auto& p : pts) {
            p.first += cx;
            p.second += cy;
        }
        Ink(
            img, [=](float x, float y) { return PolygonDistance(x, y, pts); }, c, true);
    };
    auto box = [&](float x0, float y0, float x1, float y1, float rad) {
        Ink(
            img, [=](float x, float y) { return RoundBoxDistance(x, y, cx + x0, cy + y0, cx + x1, cy + y1, rad); }, c);
    };
    auto person = [&](float ox, float oy, float s) {
        disc(ox, oy - 4 * s, 2.2f * s);
        Ink(
            img,
            [=](float x, float y) {
                return std::max(CircleDistance(x, y, cx + ox, cy + oy + 4.5f * s, 4.5f * s), (cy + oy + 1.5f * s) - y);
            },
            c);
    };
    switch (index) {
        case 0:  // the star map: a four-pointed star inside an orbit
            poly({{0, -9}, {2, -2}, {9, 0}, {2, 2}, {0, 9}, {-2, 2}, {-9, 0}, {-2, -2}});
            Ink(
                img,
                [=](float x, float y) {
                    const float nx = (x - cx) / 11, ny = (y - cy) / 4.5f;
                    return std::fabs(std::sqrt(nx * nx + ny * ny) - 1) * 4.5f - 0.6f;
                },
                c, true);
            break;
        case 1:  // diplomacy: two figures facing each other
            person(-5, 1, 1.0f);
            person(5, 1, 1.0f);
            seg(-2, 2, 2, 2, 0.9f);
            break;
        case 2:  // communications: a mast sending waves
            seg(0, -2, 0, 9, 1.1f);
            seg(-4, 9, 4, 9, 1.1f);
            disc(0, -3, 2);
            arc(0, -3, 5.5f, 0.8f, -Pi * 0.8f, -Pi * 0.2f);
            arc(0, -3, 9, 0.8f, -Pi * 0.8f, -Pi * 0.2f);
            break;
        case 3:  // research: an atom
            for (int k = 0; k < 3; ++k) {
                const float a = k * Pi / 3;
                Ink(
                    img,
                    [=](float x, float y) {
                        const float dx = x - cx, dy = y - cy;
                        const float u = (dx * std::cos(a) + dy * std::sin(a)) / 10,
                                    v = (-dx * std::sin(a) + dy * std::cos(a)) / 3.8f;
                        return std::fabs(std::sqrt(u * u + v * v) - 1) * 3.8f - 0.55f;
                    },
                    c, true);
            }
            disc(0, 0, 2.2f);
            break;
        case 4:  // finances: a stack of coins
            for (int k = 0; k < 3; ++k) {
                Ink(
                    img,
                    [=](float x, float y) {
                        const float nx = (x - cx) / 8, ny = (y - (cy + 5 - k * 5)) / 3;
                        return (std::sqrt(nx * nx + ny * ny) - 1) * 3;
                    },
                    Mix(c, palette::Edge, 0.15f * (2 - k)), true);
            }
            break;
        case 5:  // graphs: rising bars on an axis
            seg(-9, 8, 9, 8, 0.8f);
            box(-7, 2, -4, 7, 0.5f);
            box(-2, -2, 1, 7, 0.5f);
            box(3, -7, 6, 7, 0.5f);
            break;
        case 6:  // best planets: a ringed world
            disc(0, 0, 5.5f);
            Ink(
                img,
                [=](float x, float y) {
                    const float dx = x - cx, dy = y - cy;
                    const float u = (dx * 0.94f + dy * 0.34f) / 11, v = (-dx * 0.34f + dy * 0.94f) / 3.2f;
                    const float ringD = std::fabs(std::sqrt(u * u + v * v) - 1) * 3.2f - 0.6f;
                    // The ring passes behind the world on its far side.
                    return (v < 0 && CircleDistance(x, y, cx, cy, 6.5f) < 0) ? 1e9f : ringD;
                },
                c, true);
            break;
        case 7:  // message log: lines of text
            for (int k = 0; k < 4; ++k) seg(-8, -6 + k * 4.0f, k == 3 ? 2.0f : 8.0f, -6 + k * 4.0f, 0.9f);
            break;
        case 8:  // advisors: a figure with a speech bubble
            person(-4, 3, 1.0f);
            box(1, -9, 10, -3, 2);
            poly({{3, -3.5f}, {6, -3.5f}, {2, 0}});
            break;
        case 9:  // configuration and production: a cog
            Ink(
                img,
                [=](float x, float y) {
                    const float dx = x - cx, dy = y - cy, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
                    const float teeth = 7.5f + 1.6f * std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f);
                    return std::max(r - teeth, 3.2f - r);
                },
                c, true);
            break;
        case 10:  // crew and training: three figures
            person(-6, 3, 0.8f);
            person(6, 3, 0.8f);
            person(0, 1, 1.0f);
            break;
        case 11:  // artifacts: a cut crystal
            poly({{0, -9}, {6, -2}, {0, 9}, {-6, -2}});
            seg(-6, -2, 6, -2, 0.45f);
            break;
        case 12:  // energy: a lightning bolt
            poly({{2, -10}, {-6, 1}, {-1, 1}, {-3, 10}, {6, -2}, {1, -2}});
            break;
        case 13:  // weapons: a targeting reticle
        case 14:  // fire: the reticle with a burst at its heart
            ring(0, 0, 7, 0.9f);
            seg(0, -11, 0, -4, 0.9f);
            seg(0, 4, 0, 11, 0.9f);
            seg(-11, 0, -4, 0, 0.9f);
            seg(4, 0, 11, 0, 0.9f);
            if (index == 14) {
                Ink(
                    img,
                    [=](float x, float y) {
                        const float dx = x - cx, dy = y - cy, a = std::atan2(dy, dx);
                        return std::hypot(dx, dy) - (2.5f + 1.8f * std::fabs(std::cos(a * 4)));
                    },
                    palette::Alert, true);
            } else {
                disc(0, 0, 1.3f);
            }
            break;
        case 15:  // navigation: a course of waypoints ending in an arrowhead
            disc(-8, 7, 1.6f);
            disc(-4, 2, 1.3f);
            seg(-1, -1, 4, -5, 1.0f);
            poly({{9, -9}, {1, -7}, {7, -1}});
            break;
        case 16:  // centre on the focus unit: corner brackets around a point
            for (int sx = -1; sx <= 1; sx += 2)
                for (int sy = -1; sy <= 1; sy += 2) {
                    seg(sx * 8.0f, sy * 8.0f, sx * 4.0f, sy * 8.0f, 0.9f);
                    seg(sx * 8.0f, sy * 8.0f, sx * 8.0f, sy * 4.0f, 0.9f);
                }
            disc(0, 0, 2);
            break;
        case 17:  // focus settings: two sliders
            seg(-9, -4, 9, -4, 0.7f);
            seg(-9, 4, 9, 4, 0.7f);
            box(-5, -7, -1, -1, 1);
            box(3, 1, 7, 7, 1);
            break;
        case 18:  // unit list: small ships in a column
            for (int k = 0; k < 3; ++k) {
                const float y0 = -7 + k * 7.0f;
                poly({{-8, y0 - 2}, {-2, y0}, {-8, y0 + 2}});
                seg(1, y0, 8, y0, 0.8f);
            }
            break;
        default: break;
    }
}

// A lit icon glows: the icon blurred into a halo, then the icon itself on top.
void IconWithGlow(Image& img, int index, float cx, float cy, bool lit) {
    if (lit) {
        Image halo(img.Width(), img.Height());
        Icon(halo, index, cx, cy, palette::Glow);
        Blur(halo, 2);
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) img.AddLight(x, y, halo.At(x, y), halo.At(x, y).a * 0.9f);
    }
    Icon(img, index, cx, cy + 1, Colour{0, 0, 0, 0.5f});  // a drop shadow keeps the icon crisp
    Icon(img, index, cx, cy,
         lit ? Mix(palette::Glow, palette::TextLight, 0.35f) : Mix(palette::Highlight, palette::HullLight, 0.25f));
}

std::vector<Frame> PageButtons(bool lit) {
    std::vector<Frame> frames;
    for (int i = 0; i < 19; ++i) {
        Image img(ButtonWidths[i], ButtonHeight);
        Cap(img, lit, 5);
        IconWithGlow(img, i, ButtonWidths[i] / 2.0f, ButtonHeight / 2.0f - 0.5f, lit);
        frames.push_back({std::move(img), ButtonWidths[i] / 2, ButtonHeight / 2});
    }
    return frames;
}

// The small state buttons: 22 x 14 caps with a glyph-sized symbol.
Image SmallButton(bool lit, bool hovered, const std::function<void(Image&, const Colour&)>& symbol,
                  const Colour& litColour) {
    Image img(22, 14);
    Cap(img, lit, 3.5f);
    const Colour ink = lit       ? litColour
                       : hovered ? palette::TextLight
                                 : Mix(palette::Highlight, palette::HullLight, 0.3f);
    if (hovered)
        FillShape(
            img,
            [](float x, float y) { return std::fabs(RoundBoxDistance(x, y, 0.5f, 0.5f, 21.5f, 13.5f, 3.5f)) - 0.7f; },
            Solid(Colour{palette::Highlight.r, palette::Highlight.g, palette::Highlight.b, 0.9f}), true);
    Image shadow(22, 14);
    symbol(shadow, Colour{0, 0, 0, 0.6f});
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 22; ++x) img.Blend(x, y + 1, shadow.At(x, y), 1.0f);
    symbol(img, ink);
    return img;
}

std::vector<Frame> StateButton(const std::string& name) {
    using Symbol = std::function<void(Image&, const Colour&)>;
    auto seg = [](Image& img, const Colour& c, float ax, float ay, float bx, float by, float hw) {
        FillShape(
            img, [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by, hw); }, Solid(c));
    };
    auto tri = [](Image& img, const Colour& c, float x0, float y0, float x1, float y1) {
        FillShape(
            img,
            [=](float x, float y) {
                return PolygonDistance(x, y, {{x0, y0}, {x1, (y0 + y1) / 2}, {x0, y1}});
            },
            Solid(c), true);
    };
    std::vector<Symbol> states;
    std::vector<bool> lit;
    if (name == "pause") {
        // Value 0 while the game runs (the pause bars), 1 while it is paused (the play arrow).
        states.push_back([=](Image& img, const Colour& c) {
            seg(img, c, 9, 4, 9, 10, 1.2f);
            seg(img, c, 13, 4, 13, 10, 1.2f);
        });
        states.push_back([=](Image& img, const Colour& c) { tri(img, c, 8, 3, 15, 11); });
        lit = {false, true};
    } else if (name == "speed") {
        // Slow, mid and fast: one, two and three chevrons.
        for (int n = 1; n <= 3; ++n)
            states.push_back([=](Image& img, const Colour& c) {
                const float span = 4.0f * (n - 1), x0 = 11 - span / 2 - 1.5f;
                for (int k = 0; k < n; ++k) {
                    const float x = x0 + 4.0f * k;
                    seg(img, c, x, 4, x + 3, 7, 0.9f);
                    seg(img, c, x + 3, 7, x, 10, 0.9f);
                }
            });
        lit = {false, false, false};
    } else if (name == "ack") {
        // Steady, and the lit frame it flashes to while a message waits.
        const Symbol tick = [=](Image& img, const Colour& c) {
            seg(img, c, 7, 7.5f, 10, 10, 1.1f);
            seg(img, c, 10, 10, 15.5f, 3.5f, 1.1f);
        };
        states = {tick, tick};
        lit = {false, true};
    } else if (name == "ackcntr") {
        const Symbol target = [=](Image& img, const Colour& c) {
            FillShape(
                img, [](float x, float y) { return RingDistance(x, y, 11, 7, 3.6f, 0.8f); }, Solid(c));
            seg(img, c, 11, 1.5f, 11, 3, 0.8f);
            seg(img, c, 11, 11, 11, 12.5f, 0.8f);
            seg(img, c, 5, 7, 6.5f, 7, 0.8f);
            seg(img, c, 15.5f, 7, 17, 7, 0.8f);
            FillShape(
                img, [](float x, float y) { return CircleDistance(x, y, 11, 7, 1.1f); }, Solid(c));
        };
        states = {target, target};
        lit = {false, true};
    } else {
        throw std::runtime_error("no state button called " + name);
    }
    // The look adds half the frame count while the button is hovered or selected. The
    // acknowledge buttons have one state: their second half is the lit frame they flash to.
    std::vector<Frame> frames;
    const bool flashing = name == "ack" || name == "ackcntr";
    for (int hovered = 0; hovered < 2; ++hovered)
        for (size_t s = 0; s < (flashing ? 1 : states.size()); ++s) {
            const bool on = flashing ? hovered != 0 : lit[s];
            frames.push_back({SmallButton(on, !flashing && hovered != 0, states[s], palette::Amber), 11, 7});
        }
    return frames;
}

// The additive glow laid over picture buttons: hovered (frame 0) and selected (frame 1).
std::vector<Frame> ButtonGlow() {
    std::vector<Frame> frames;
    for (int k = 0; k < 2; ++k) {
        Image img(22, 14, Colour{0, 0, 0, 1});
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 22; ++x) {
                const float d = RoundBoxDistance(x + 0.5f, y + 0.5f, 0.5f, 0.5f, 21.5f, 13.5f, 3.5f);
                const float rim = std::exp(-std::fabs(d + 1) / 1.2f);
                const float fill = k == 1 ? 0.22f * std::clamp(-d / 4, 0.0f, 1.0f) : 0.0f;
                const float v = std::min(1.0f, (k == 1 ? 0.85f : 0.55f) * rim + fill);
                img.At(x, y) = Colour{palette::Glow.r * v, palette::Glow.g * v, palette::Glow.b * v, 1};
            }
        frames.push_back({std::move(img), 11, 7});
    }
    return frames;
}

Image BridgePanel() {
    const int w = 800, h = 56, top = 544;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Brushed metal: a vertical falloff with fine horizontal grain.
            const float t = y / static_cast<float>(h - 1);
            const float grain =
                PeriodicNoise(x / 40.0f, y * 1.7f, 20, 5) * 0.06f + PeriodicNoise(x / 3.0f, y * 2.3f, 270, 9) * 0.03f;
            Colour c = Mix(palette::Hull, palette::HullDark, std::min(1.0f, t * 1.3f));
            c = Scale(c, 0.95f + grain);
            img.At(x, y) = c;
        }
    // The top edge: a bright bevel over a thin glowing line, the boundary with the main view.
    for (int x = 0; x < w; ++x) {
        img.At(x, 0) = palette::Edge;
        img.At(x, 1) = Mix(palette::GlowSoft, palette::Glow, 0.4f);
        img.At(x, 2) = Mix(palette::HullLight, palette::Highlight, 0.3f);
    }
    // Sockets behind every button: a dark recess one pixel larger than the button.
    for (const Slot& s : ConsoleSlots) {
        const float x0 = s.x - 1.5f, y0 = s.y - top - 1.5f, x1 = s.x + s.w + 1.5f, y1 = s.y - top + s.h + 1.5f;
        FillShape(
            img, [=](float x, float y) { return RoundBoxDistance(x, y, x0, y0, x1, y1, 6); },
            VerticalGradient(y0, palette::Edge, y1, palette::HullDark));
        FillShape(
            img,
            [=](float x, float y) {
                return std::max(std::fabs(RoundBoxDistance(x, y, x0, y0, x1, y1, 6)) - 0.5f, y0 + (y1 - y0) * 0.6f - y);
            },
            Solid(Colour{palette::HullLight.r, palette::HullLight.g, palette::HullLight.b, 0.6f}), true);
    }
    // A panel seam and two status lamps frame the small state buttons.
    for (int y = 4; y < 38; ++y) {
        img.At(370, y) = palette::Edge;
        img.At(371, y) = Scale(palette::HullLight, 0.9f);
        img.At(429, y) = palette::Edge;
        img.At(430, y) = Scale(palette::HullLight, 0.9f);
    }
    for (int k = 0; k < 2; ++k) {
        const float lx = 388.5f + k * 23, ly = 34;
        FillShape(
            img, [=](float x, float y) { return CircleDistance(x, y, lx, ly, 2.2f); },
            Solid(k ? palette::Signal : palette::Amber));
        FillShape(
            img, [=](float x, float y) { return CircleDistance(x, y, lx - 0.6f, ly - 0.7f, 0.8f); },
            Solid(palette::TextLight));
    }
    // The text line: a dark glass strip along the bottom 15 rows.
    FillShape(
        img, [](float x, float y) { return RoundBoxDistance(x, y, 2, 41, 798, 55.5f, 3); },
        VerticalGradient(41, Rgb(6, 10, 18), 56, Rgb(14, 22, 34)));
    FillShape(
        img,
        [](float x, float y) {
            return std::max(std::fabs(RoundBoxDistance(x, y, 2, 41, 798, 55.5f, 3)) - 0.5f, y - 44);
        },
        Solid(Colour{palette::Edge.r, palette::Edge.g, palette::Edge.b, 1}), true);
    for (int x = 4; x < 796; ++x) img.Blend(x, 54, palette::GlowSoft, 0.35f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.At(x, y).a = 1;
    return img;
}

}  // namespace

std::vector<Frame> PaintConsolePicture(const PaintKit&, const std::string& name) {
    if (name == "bridge") return {{BridgePanel(), 0, 0}};
    if (name == "btnnorm") return PageButtons(false);
    if (name == "btnact") return PageButtons(true);
    if (name == "bmask") return ButtonGlow();
    return StateButton(name);
}

}  // namespace builder
