// Space backdrops and the title: nebulae from tileable noise, starfields, the title lettering.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "builder/pictures.h"

namespace builder {

namespace {

constexpr float Pi = 3.14159265f;

// The title picture (640 x 370) and where the title screen draws it: its glow is painted into
// the splash behind it, since a sprite's translucent edge pixels cannot fade smoothly.
constexpr int TitleW = 640, TitleH = 370;
constexpr float TitleTop = 118;
constexpr int TitleX = 79, TitleY = 116;

// A star: a sub-pixel point with a soft core, and for the bright ones a faint cross of light.
void Star(Image& img, float x, float y, float brightness, const Colour& tint, bool wrap) {
    const int reach = brightness > 0.8f ? 4 : 1;
    for (int dy = -reach; dy <= reach + 1; ++dy)
        for (int dx = -reach; dx <= reach + 1; ++dx) {
            const int px = static_cast<int>(std::floor(x)) + dx, py = static_cast<int>(std::floor(y)) + dy;
            const float cx = px + 0.5f - x, cy = py + 0.5f - y;
            const float r2 = cx * cx + cy * cy;
            float k = brightness * std::exp(-r2 * 2.2f);
            if (brightness > 0.8f) {
                const float flare = std::exp(-std::fabs(cx) * 3.0f) * std::exp(-std::fabs(cy) * 0.9f) +
                                    std::exp(-std::fabs(cy) * 3.0f) * std::exp(-std::fabs(cx) * 0.9f);
                k += 0.18f * (brightness - 0.8f) * 5 * flare;
            }
            if (k < 0.01f) continue;
            int qx = px, qy = py;
            if (wrap) {
                qx = ((qx % img.Width()) + img.Width()) % img.Width();
                qy = ((qy % img.Height()) + img.Height()) % img.Height();
            }
            img.AddLight(qx, qy, tint, std::min(1.0f, k));
        }
}

Colour StarTint(Dice& dice) {
    const float t = dice.Unit();
    if (t < 0.55f) return Rgb(232, 238, 255);
    if (t < 0.8f) return Rgb(180, 206, 255);
    if (t < 0.95f) return Rgb(255, 236, 200);
    return Rgb(255, 196, 170);
}

// Nebula light at a point: two colour fields from warped noise, with darker dust lanes.
Colour NebulaAt(float x, float y, float scale, int period, uint32_t seed, float strength) {
    const float u = x / scale, v = y / scale;
    const float wx = PeriodicFbm(u + 3.1f, v, period, 4, seed + 11);
    const float wy = PeriodicFbm(u, v + 1.7f, period, 4, seed + 23);
    const float a = PeriodicFbm(u + wx * 1.4f, v + wy * 1.4f, period, 5, seed);
    const float b = PeriodicFbm(u * 1.3f - wy, v * 1.3f + wx, period * 1, 5, seed + 37);
    const float dust = PeriodicFbm(u * 2 + wy, v * 2 - wx, period * 2, 4, seed + 51);
    const float va = std::pow(std::clamp((a - 0.42f) * 2.4f, 0.0f, 1.0f), 1.6f);
    const float vb = std::pow(std::clamp((b - 0.47f) * 2.6f, 0.0f, 1.0f), 1.8f);
    const float lane = std::clamp((dust - 0.45f) * 3.0f, 0.0f, 1.0f) * 0.7f;
    Colour c{0, 0, 0, 1};
    const Colour& p = palette::NebulaViolet;
    const Colour& q = palette::NebulaTeal;
    c.r = (p.r * va + q.r * vb * 0.8f + palette::NebulaRose.r * va * vb) * strength * (1 - lane);
    c.g = (p.g * va + q.g * vb * 0.8f + palette::NebulaRose.g * va * vb) * strength * (1 - lane);
    c.b = (p.b * va + q.b * vb * 0.8f + palette::NebulaRose.b * va * vb) * strength * (1 - lane);
    return c;
}

float TitleTextDistance(float x, float y, float grow);

Image Splash() {
    const int w = 800, h = 600;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A deep sky that lightens toward a glow behind the title's right side.
            const float gx = (x - 540.0f) / 520, gy = (y - 250.0f) / 380;
            const float glow = std::exp(-(gx * gx + gy * gy) * 1.6f);
            Colour c = Mix(palette::SpaceDeep, palette::SpaceBlue, 0.25f + 0.55f * glow);
            const Colour n = NebulaAt(static_cast<float>(x), static_cast<float>(y), 230, 8, 901, 0.55f + 0.35f * glow);
            c.r += n.r;
            c.g += n.g;
            c.b += n.b;
            c.a = 1;
            img.At(x, y) = c;
        }
    Dice dice(4242);
    for (int i = 0; i < 1400; ++i) {
        const float b = std::pow(dice.Unit(), 3.2f);
        Star(img, dice.Range(0, w), dice.Range(0, h), 0.15f + 0.85f * b, StarTint(dice), false);
    }
    // The light behind the title.
    Image glow(w, h);
    FillShape(
        glow, TitleX, TitleY + 60, TitleX + TitleW, TitleY + 260,
        [](float x, float y) { return TitleTextDistance(x - TitleX, y - TitleY, 6); }, Solid(palette::Glow));
    // A wide haze rather than the letters' shapes: popups show this part of the splash too.
    Blur(glow, 26);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.AddLight(x, y, palette::Glow, glow.At(x, y).a * 0.5f);
    // A dark world's limb along the bottom left, lit from the upper right.
    const float pcx = 120, pcy = 930, pr = 520;
    FillShape(
        img, 0, 380, 560, 600, [&](float x, float y) { return CircleDistance(x, y, pcx, pcy, pr); },
        [&](float x, float y) {
            const float nx = (x - pcx) / pr, ny = (y - pcy) / pr;
            const float light = std::clamp(nx * 0.55f - ny * 0.8f, 0.0f, 1.0f);
            const float bands = PeriodicFbm(x / 90, y / 24, 64, 4, 77);
            Colour c = Mix(palette::Edge, palette::HullDark, 0.5f + 0.5f * bands);
            c = Mix(c, palette::GlowSoft, std::pow(light, 3.0f) * 0.5f);
            return c;
        });
    // Its atmosphere: a thin teal rim fading outward.
    for (int y = 360; y < h; ++y)
        for (int x = 0; x < 600; ++x) {
            const float d = CircleDistance(x + 0.5f, y + 0.5f, pcx, pcy, pr);
            if (d < -3 || d > 14) continue;
            const float nx = (x - pcx) / pr, ny = (y - pcy) / pr;
            const float side = std::clamp(nx * 0.5f - ny * 0.9f, 0.0f, 1.0f);
            const float k = (d < 0 ? 1 + d / 3 : std::exp(-d / 4.0f)) * side;
            img.AddLight(x, y, palette::Glow, 0.55f * k);
        }
    return img;
}

Image BackgroundTile() {
    const int size = 512;
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Colour c = Mix(palette::SpaceDeep, palette::SpaceBlue, 0.2f);
            // Period 4 at a scale of 128 pixels: the noise repeats exactly every 512 pixels.
            const Colour n = NebulaAt(static_cast<float>(x), static_cast<float>(y), 128, 4, 313, 0.38f);
            c.r += n.r;
            c.g += n.g;
            c.b += n.b;
            img.At(x, y) = c;
        }
    Dice dice(1717);
    for (int i = 0; i < 520; ++i) {
        const float b = std::pow(dice.Unit(), 3.5f);
        Star(img, dice.Range(0, size), dice.Range(0, size), 0.1f + 0.8f * b, StarTint(dice), true);
    }
    return img;
}

// The title lettering: geometric strokes of a 56 x 84 letter box.
float LetterDistance(char ch, float x, float y, float hw) {
    const float W = 56, H = 84, l = hw, r = W - hw, t = hw, b = H - hw;
    auto seg = [&](float ax, float ay, float bx, float by) { return SegmentDistance(x, y, ax, ay, bx, by, hw); };
    auto ringBox = [&](float x0, float y0, float x1, float y1, float rad) {
        return std::fabs(RoundBoxDistance(x, y, x0, y0, x1, y1, rad)) - hw;
    };
    switch (ch) {
        case 'O': return ringBox(l, t, r, b, 22);
        case 'Q': return std::min(ringBox(l, t, r, b, 22), seg(W * 0.62f, H * 0.7f, W + 2, H + 4));
        case 'U': {
            const float rad = (r - l) / 2, cy = b - rad;
            return std::min({seg(l, t, l, cy), seg(r, t, r, cy), ArcDistance(x, y, W / 2, cy, rad, hw, 0, Pi)});
        }
        case 'R': {
            const float bowl = H * 0.52f, rad = (bowl - t) / 2, cx = r - rad;
            return std::min({seg(l, t, l, b), seg(l, t, cx, t), seg(l, bowl, cx, bowl),
                             ArcDistance(x, y, cx, t + rad, rad, hw, -Pi / 2, Pi / 2), seg(W * 0.42f, bowl, r, b)});
        }
        case 'V': return std::min(seg(l, t, W / 2, b), seg(W / 2, b, r, t));
        case 'A':
            return std::min(
                {seg(l, b, W / 2, t), seg(W / 2, t, r, b), seg(W * 0.27f, H * 0.64f, W * 0.73f, H * 0.64f)});
        case 'N': return std::min({seg(l, b, l, t), seg(l, t, r, b), seg(r, b, r, t)});
        case 'E': return std::min({seg(l, t, l, b), seg(l, t, r, t), seg(l, H / 2, W * 0.8f, H / 2), seg(l, b, r, b)});
        default: return 1e9f;
    }
}

// The title's word in the title picture's coordinates, its strokes grown by `grow`.
float TitleTextDistance(float x, float y, float grow) {
    const std::string word = "QUORVANE";
    const float letterW = 56, gap = 15, x0 = (TitleW - (8 * letterW + 7 * gap)) / 2;
    float d = 1e9f;
    for (size_t i = 0; i < word.size(); ++i) {
        const float lx = x - (x0 + i * (letterW + gap)), ly = y - TitleTop;
        if (lx < -12 || lx > letterW + 12) continue;
        d = std::min(d, LetterDistance(word[i], lx, ly, 5.5f + grow));
    }
    return d;
}

Image Title(const PaintKit& kit) {
    const int w = TitleW, h = TitleH;
    Image img(w, h);
    const float y0 = TitleTop;
    auto textDist = [](float x, float y, float grow) { return TitleTextDistance(x, y, grow); };
    const float ocx = w / 2.0f, ocy = 178, orx = 300, ory = 62;
    auto orbit = [&](float x, float y, bool front) {
        // The orbit ellipse, split into its far (upper) and near (lower) halves.
        const float nx = (x - ocx) / orx, ny = (y - ocy) / ory;
        const float len = std::sqrt(nx * nx + ny * ny);
        const float d = std::fabs(len - 1) * ory * 0.9f - 0.9f;
        return (front ? y >= ocy : y < ocy) ? d : 1e9f;
    };
    auto orbitFade = [&](float x) { return std::clamp(1.2f - std::fabs(x - ocx) / orx, 0.0f, 1.0f); };

    // A tight rim of light around the word (the splash carries the wide glow behind it).
    Image rim(w, h);
    FillShape(
        rim, 0, 90, w, 230, [&](float x, float y) { return textDist(x, y, 2.5f); }, Solid(palette::Glow));
    Blur(rim, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Colour c = rim.At(x, y);
            c.a = std::min(1.0f, c.a * 0.8f);
            img.Blend(x, y, c, 1.0f);
        }
    // The far half of the orbit.
    FillShape(
        img, 0, 90, w, 260, [&](float x, float y) { return orbit(x, y, false); },
        [&](float x, float) {
            Colour c = palette::GlowSoft;
            c.a = orbitFade(x);
            return c;
        },
        true);
    // The word: a dark edge, then the metal face lit from above.
    FillShape(
        img, 0, 100, w, 220, [&](float x, float y) { return textDist(x, y, 1.6f); }, Solid(palette::Edge));
    FillShape(
        img, 0, 100, w, 220, [&](float x, float y) { return textDist(x, y, 0); },
        [&](float, float y) {
            const float t = (y - y0) / 84;
            Colour c = t < 0.5f ? Mix(palette::TextLight, palette::Highlight, t * 2)
                                : Mix(palette::Highlight, palette::Glow, (t - 0.5f) * 1.6f);
            if (std::fabs(t - 0.5f) < 0.02f) c = Mix(c, palette::TextLight, 0.6f);
            return c;
        });
    // The near half of the orbit crosses in front, with a small moon riding on it.
    FillShape(
        img, 0, 150, w, 260, [&](float x, float y) { return orbit(x, y, true); },
        [&](float x, float) {
            Colour c = palette::Glow;
            c.a = orbitFade(x);
            return c;
        },
        true);
    const float ma = 0.62f, mx = ocx + orx * std::cos(ma), my = ocy + ory * std::sin(ma), mr = 13;
    FillShape(
        img, static_cast<int>(mx - 30), static_cast<int>(my - 30), static_cast<int>(mx + 30), static_cast<int>(my + 30),
        [&](float x, float y) { return CircleDistance(x, y, mx, my, mr + 5); },
        [&](float x, float y) {
            const float d = std::hypot(x - mx, y - my) - mr;
            Colour c = palette::Glow;
            c.a = 0.35f * std::clamp(1 - d / 5, 0.0f, 1.0f);
            return c;
        });
    FillShape(
        img, static_cast<int>(mx - 20), static_cast<int>(my - 20), static_cast<int>(mx + 20), static_cast<int>(my + 20),
        [&](float x, float y) { return CircleDistance(x, y, mx, my, mr); },
        [&](float x, float y) {
            const float nx = (x - mx) / mr, ny = (y - my) / mr;
            const float light = std::clamp(0.3f + 0.7f * (-nx * 0.5f - ny * 0.7f), 0.0f, 1.0f);
            return Mix(palette::HullDark, palette::Highlight, light);
        });
    // The subtitle, widely spaced.
    const std::string sub = "T H E   D I V I D E D   S T A R S";
    const int sw = TextWidth(kit.fat, sub, 2);
    Letter(img, kit.fat, (w - sw) / 2 + 2, 292 + 2, sub, Scale(palette::Edge, 1), 2);
    Letter(img, kit.fat, (w - sw) / 2, 292, sub, palette::Amber, 2);
    return img;
}

}  // namespace

std::vector<Frame> PaintSpacePicture(const PaintKit& kit, const std::string& name) {
    if (name == "splash") return {{Splash(), 0, 0}};
    if (name == "bgtile") return {{BackgroundTile(), 0, 0}};
    if (name == "title") return {{Title(kit), 0, 0}};
    throw std::runtime_error("no space picture called " + name);
}

}  // namespace builder
