// The combat effects and the maneuver arrows: explosions, impacts, bolts, puffs, pods. The
// effect families hold one animation per set; the game shows one frame per attack step (20 a
// second), so a frame count is a duration. Hot spots are centred: effects are drawn at a point.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "builder/pictures.h"

namespace builder {

namespace {

constexpr float Pi = 3.14159265f;

// Fire from hot to cold, then smoke.
const Colour FireWhite = Rgb(255, 250, 228);
const Colour FireYellow = Rgb(255, 214, 96);
const Colour FireOrange = Rgb(246, 128, 36);
const Colour FireRed = Rgb(170, 40, 20);
const Colour SmokeGrey = Rgb(58, 52, 56);

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Fire colour by heat (1 white-hot .. 0 smoke).
Colour Heat(float h) {
    if (h > 0.75f) return Mix(FireYellow, FireWhite, (h - 0.75f) / 0.25f);
    if (h > 0.5f) return Mix(FireOrange, FireYellow, (h - 0.5f) / 0.25f);
    if (h > 0.25f) return Mix(FireRed, FireOrange, (h - 0.25f) / 0.25f);
    return Mix(SmokeGrey, FireRed, h / 0.25f);
}

Frame Centred(Image img, int ray) {
    const int hx = img.Width() / 2, hy = img.Height() / 2;
    return {std::move(img), hx, hy, ray};
}

// One frame of a fireball in a w x h box at time t (0 start .. 1 gone): a turbulent ball that
// grows, cools from white through orange to smoke and thins out at its rim.
Image Fireball(int w, int h, float t, uint32_t seed, float smokiness) {
    Image img(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    const float grow = 0.35f + 0.65f * std::pow(t, 0.4f);
    const float rx = (w / 2.0f - 1) * grow, ry = (h / 2.0f - 1) * grow;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
            const float d = std::sqrt(u * u + v * v);
            const float n = PeriodicFbm(x * 0.11f + t * 2.0f, y * 0.11f - t * 1.5f, 64, 4, seed);
            const float edge = 1.0f - (0.1f + 0.3f * n) * 0.5f;
            if (d > edge + 0.15f) continue;
            const float inner = 1 - Smooth(0, edge, d);
            float heat = std::clamp(inner * (1.3f - 1.2f * t) + (n - 0.5f) * 0.4f, 0.0f, 1.0f);
            heat *= 1 - smokiness * t;
            Colour c = Heat(heat);
            float a = Smooth(edge + 0.15f, edge - 0.1f, d) * (1 - Smooth(0.55f, 1.0f, t));
            // Late frames break up into wisps.
            if (t > 0.5f) a *= Smooth(0.35f, 0.6f, n + (1 - t) * 0.4f);
            if (a <= 0.02f) continue;
            c.a = std::min(1.0f, a);
            img.At(x, y) = c;
        }
    return img;
}

// Bright sparks flying out from the centre, drawn over a frame.
void Sparks(Image& img, float t, int count, uint32_t seed, const Colour& colour) {
    Dice dice(seed);
    const float cx = img.Width() / 2.0f, cy = img.Height() / 2.0f;
    for (int i = 0; i < count; ++i) {
        const float angle = dice.Range(0, 2 * Pi), speed = dice.Range(0.5f, 1.0f);
        const float reach = speed * t * (std::min(img.Width(), img.Height()) / 2.0f - 2);
        const float sx = cx + std::cos(angle) * reach * img.Width() / std::min(img.Width(), img.Height());
        const float sy = cy + std::sin(angle) * reach;
        const float fade = 1 - t;
        if (fade <= 0.05f) continue;
        FillShape(
            img, static_cast<int>(sx) - 2, static_cast<int>(sy) - 2, static_cast<int>(sx) + 3, static_cast<int>(sy) + 3,
            [=](float x, float y) {
                return SegmentDistance(x, y, sx, sy, sx - std::cos(angle) * 2.5f, sy - std::sin(angle) * 2.5f, 0.55f);
            },
            Solid(Colour{colour.r, colour.g, colour.b, fade}), true);
    }
}

// A white-hot flash that shrinks: a soft core with four rays.
Image Flash(int size, float strength, const Colour& tint, bool rays) {
    Image img(size, size);
    const float c = size / 2.0f, r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - c) / r, dy = (y + 0.5f - c) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            float k = std::exp(-d * d * 7.0f / std::max(0.2f, strength));
            if (rays)
                k += 0.6f * std::exp(-std::fabs(dx) * 14) * std::max(0.0f, 1 - std::fabs(dy)) * strength +
                     0.6f * std::exp(-std::fabs(dy) * 14) * std::max(0.0f, 1 - std::fabs(dx)) * strength;
            k *= strength;
            if (k < 0.04f || d > 1) continue;
            Colour col = Mix(tint, FireWhite, std::min(1.0f, k));
            col.a = std::min(1.0f, k * 1.4f);
            img.At(x, y) = col;
        }
    return img;
}

// Light on black for pictures added to the screen: a soft spot of the colour.
Image Glow(int size, const Colour& colour, float sharpness, float stretch = 1.0f) {
    Image img(size, size, Colour{0, 0, 0, 1});
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - c) / c / stretch, dy = (y + 0.5f - c) / c;
            const float k = std::max(0.0f, std::exp(-(dx * dx + dy * dy) * sharpness) - 0.02f);
            const Colour hot = Mix(colour, FireWhite, std::min(1.0f, k * k));
            img.At(x, y) = Colour{hot.r * k, hot.g * k, hot.b * k, 1};
        }
    return img;
}

std::vector<Frame> Bang() {
    std::vector<Frame> frames;
    // Set 0: the hit flash, half a second.
    for (int f = 0; f < 10; ++f) frames.push_back(Centred(Flash(24, 1.0f - f / 10.0f, FireYellow, true), 0));
    // Set 1: a small blast.
    for (int f = 0; f < 16; ++f) {
        const float t = (f + 0.5f) / 16;
        Image img = Fireball(48, 48, t, 101, 0.6f);
        Sparks(img, t, 8, 5, FireYellow);
        frames.push_back(Centred(std::move(img), 1));
    }
    // Set 2: a starship's end, wide enough for the largest hull, with a second burst midway.
    for (int f = 0; f < 32; ++f) {
        const float t = (f + 0.5f) / 32;
        Image img = Fireball(130, 90, t, 202, 0.7f);
        if (t > 0.3f) img.Paste(Fireball(130, 90, (t - 0.3f) / 0.7f, 303, 0.4f), 0, 0);
        Sparks(img, t, 20, 9, FireWhite);
        frames.push_back(Centred(std::move(img), 2));
    }
    // Set 3: a bright blast on a dark cloud, the explosion of monsters and satellites.
    for (int f = 0; f < 16; ++f) {
        const float t = (f + 0.5f) / 16;
        Image img(56, 56);
        const float cloud = 0.85f * (1 - Smooth(0.6f, 1.0f, t));
        FillShape(
            img, [=](float x, float y) { return CircleDistance(x, y, 28, 28, 12 + 14 * std::sqrt(t)); },
            [=](float x, float y) {
                const float n = PeriodicFbm(x * 0.15f, y * 0.15f, 64, 3, 404);
                return Colour{0.06f, 0.05f, 0.09f, cloud * (0.6f + 0.4f * n)};
            });
        img.Paste(Fireball(56, 56, t, 405, 0.2f), 0, 0);
        Sparks(img, t, 12, 13, Rgb(200, 230, 255));
        frames.push_back(Centred(std::move(img), 3));
    }
    return frames;
}

std::vector<Frame> Hot() {
    // The default weapon hit: a short orange burst, over before the hit flash is.
    std::vector<Frame> frames;
    for (int f = 0; f < 8; ++f) {
        const float t = (f + 0.5f) / 8;
        Image img = Fireball(16, 16, t, 77, 0.3f);
        img.Paste(Flash(16, std::max(0.0f, 1 - 2 * t), FireOrange, false), 0, 0);
        frames.push_back(Centred(std::move(img), 0));
    }
    return frames;
}

// Frame 0 the flash of the impact, frame 1 one spark of the three thrown from it.
std::vector<Frame> Impact(const Colour& tint, bool energy) {
    std::vector<Frame> frames;
    Image flash = energy ? Flash(16, 0.9f, tint, true) : Flash(16, 1.0f, tint, true);
    if (energy)
        FillShape(
            flash, [](float x, float y) { return RingDistance(x, y, 8, 8, 6.5f, 0.6f); },
            Solid(Colour{tint.r, tint.g, tint.b, 0.7f}), true);
    frames.push_back(Centred(std::move(flash), 0));
    frames.push_back(Centred(Flash(5, 1.0f, tint, false), 0));
    return frames;
}

// The bolt sprites by a weapon's sprite index, light on black.
std::vector<Frame> Bolts() {
    struct Bolt {
        int size;
        Colour colour;
        float sharpness, stretch;
    };
    const Bolt bolts[11] = {
        {12, Rgb(255, 96, 40), 3.0f, 1.0f},    // 0 Hellfire
        {10, Rgb(190, 110, 255), 3.5f, 1.0f},  // 1 Tachyon
        {9, Rgb(80, 220, 255), 4.0f, 1.0f},    // 2 Phasor
        {11, Rgb(120, 255, 110), 3.0f, 1.0f},  // 3 Plasma
        {7, Rgb(200, 200, 210), 4.5f, 1.0f},   // 4
        {9, Rgb(180, 255, 200), 3.5f, 1.0f},   // 5 Defensive Plasma and a spark
        {7, Rgb(255, 230, 150), 5.0f, 1.0f},   // 6 beam spark
        {7, Rgb(150, 200, 255), 5.0f, 1.0f},   // 7 tracer spark
        {8, Rgb(255, 80, 200), 4.5f, 1.0f},    // 8 death-ray spark
        {8, Rgb(200, 255, 90), 4.5f, 1.0f},    // 9 monster spark
        {7, Rgb(230, 226, 210), 7.0f, 1.0f},   // 10 mass-cannon slug, also drawn plainly
    };
    std::vector<Frame> frames;
    for (int i = 0; i < 11; ++i) {
        Image img = Glow(bolts[i].size, bolts[i].colour, bolts[i].sharpness, bolts[i].stretch);
        if (i >= 6 && i <= 9) {
            // Sparks: a small four-pointed star instead of a round bolt.
            const float c = bolts[i].size / 2.0f;
            for (int y = 0; y < img.Height(); ++y)
                for (int x = 0; x < img.Width(); ++x) {
                    const float dx = std::fabs(x + 0.5f - c) / c, dy = std::fabs(y + 0.5f - c) / c;
                    const float k = std::min(1.0f, std::exp(-dx * 9) * (1 - dy) + std::exp(-dy * 9) * (1 - dx));
                    Colour& p = img.At(x, y);
                    p.r = std::min(1.0f, p.r * 0.5f + k * bolts[i].colour.r);
                    p.g = std::min(1.0f, p.g * 0.5f + k * bolts[i].colour.g);
                    p.b = std::min(1.0f, p.b * 0.5f + k * bolts[i].colour.b);
                }
        }
        frames.push_back(Centred(std::move(img), i));
    }
    return frames;
}

std::vector<Frame> SmokePuffs() {
    std::vector<Frame> frames;
    for (int s = 0; s < 2; ++s) {
        Image puff(5, 5);
        const float shade = s ? 0.55f : 0.4f;
        FillShape(
            puff, [](float x, float y) { return CircleDistance(x, y, 2.5f, 2.5f, 2.3f); },
            [=](float x, float y) {
                const float d = std::hypot(x - 2.5f, y - 2.5f) / 2.5f;
                return Colour{shade, shade, shade + 0.04f, std::min(1.0f, 1.5f * (1 - d * 0.7f))};
            });
        frames.push_back(Centred(std::move(puff), s));
    }
    frames.push_back(Centred(Flash(5, 1.0f, FireYellow, false), 2));
    return frames;
}

// The assault pod: in flight, turning, braking, landed with its legs out.
std::vector<Frame> Pod() {
    std::vector<Frame> frames;
    for (int s = 0; s < 4; ++s) {
        Image img(8, 8);
        const float k = s / 3.0f;
        const float w = 1.6f + 1.2f * k;
        FillShape(
            img, [=](float x, float y) { return RoundBoxDistance(x, y, 4 - w, 1.5f + k, 4 + w, 6.5f, 1.2f); },
            [=](float, float y) { return Mix(palette::HullLight, palette::Hull, (y - 1) / 6); }, true);
        if (s < 3) {
            // The drive flame below it dims as it brakes.
            FillShape(
                img, [=](float x, float y) { return CircleDistance(x, y, 4, 7.2f, 1.1f); },
                Solid(Colour{FireYellow.r, FireYellow.g, FireYellow.b, 1 - k}), true);
        } else {
            FillShape(
                img,
                [](float x, float y) {
                    return std::min(SegmentDistance(x, y, 2, 6, 0.7f, 7.5f, 0.45f),
                                    SegmentDistance(x, y, 6, 6, 7.3f, 7.5f, 0.45f));
                },
                Solid(palette::Highlight), true);
        }
        img.At(4, 3) = palette::Glow;
        frames.push_back(Centred(std::move(img), s));
    }
    return frames;
}

// A maneuver arrow pointing 45 x facing degrees clockwise from up, about 5 x 5.
Image Arrow(int facing, const Colour& colour) {
    Image img(5, 5);
    const float a = facing * Pi / 4;
    const float ux = std::sin(a), uy = -std::cos(a);  // where it points
    const float px = -uy, py = ux;
    const float c = 2.5f;
    const std::vector<std::pair<float, float>> head = {{c + ux * 2.4f, c + uy * 2.4f},
                                                       {c - ux * 1.6f + px * 2.0f, c - uy * 1.6f + py * 2.0f},
                                                       {c - ux * 0.6f, c - uy * 0.6f},
                                                       {c - ux * 1.6f - px * 2.0f, c - uy * 1.6f - py * 2.0f}};
    FillShape(
        img, [&](float x, float y) { return PolygonDistance(x, y, head); }, Solid(colour), true);
    return img;
}

std::vector<Frame> Arrows(const Colour& colour) {
    std::vector<Frame> frames;
    for (int f = 0; f < 8; ++f) frames.push_back(Centred(Arrow(f, colour), 0));
    return frames;
}

}  // namespace

std::vector<Frame> PaintEffectPicture(const PaintKit&, const std::string& name) {
    if (name == "bang") return Bang();
    if (name == "hot") return Hot();
    if (name == "shield") return Impact(Rgb(110, 200, 255), true);
    if (name == "armor") return Impact(Rgb(255, 170, 70), false);
    if (name == "bolts") return Bolts();
    if (name == "light") return {Centred(Glow(16, Rgb(200, 220, 255), 2.5f), 0)};
    if (name == "smoke") return SmokePuffs();
    if (name == "apod") return Pod();
    // Loaded with the other effects; nothing draws it.
    if (name == "ringxpl") return {Centred(Flash(8, 0.9f, FireOrange, false), 0)};
    if (name == "ptr") return Arrows(palette::TextLight);
    if (name == "fptr") return Arrows(Rgb(110, 116, 128));
    if (name == "sptr") {
        Image mark(5, 5);
        FillShape(
            mark, [](float x, float y) { return CircleDistance(x, y, 2.5f, 2.5f, 1.6f); }, Solid(palette::TextLight),
            true);
        return {Centred(std::move(mark), 0)};
    }
    throw std::runtime_error("no effect picture called " + name);
}

std::vector<std::string> EffectPictureNames() {
    return {"bang", "hot", "shield", "armor", "bolts", "light", "smoke", "apod", "ringxpl", "ptr", "fptr", "sptr"};
}

}  // namespace builder
