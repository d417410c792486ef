// The pictures of stars and planets: the galaxy map's star marks, the sun of the solar view, the
// seven planet types at three sizes, the nebula splat galaxy generation paints with, the jump
// flash, the jump gate, the debris and the mine.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "builder/pictures.h"

namespace builder {

namespace {

constexpr float Pi = 3.14159265f;

// The overview colours of the planet types; the large pictures are painted around them.
const Colour TypeColours[7] = {Rgb(94, 60, 43),    Rgb(83, 101, 204), Rgb(227, 145, 97), Rgb(180, 175, 170),
                               Rgb(193, 169, 103), Rgb(97, 226, 142), Rgb(252, 207, 170)};

// A mask picture: opaque wherever the shape is.
Frame Mask(int w, int h, const Distance& shape) {
    Image img(w, h);
    FillShape(img, shape, Solid(Rgb(255, 255, 255)));
    return {std::move(img), w / 2, h / 2};
}

Frame Disc(int size) {
    return Mask(size, size,
                [=](float x, float y) { return CircleDistance(x, y, size / 2.0f, size / 2.0f, size / 2.0f - 0.3f); });
}

Frame Ring(int size) {
    return Mask(size, size, [=](float x, float y) {
        const float c = size / 2.0f;
        return std::max(CircleDistance(x, y, c, c, c - 0.3f), -CircleDistance(x, y, c, c, c - 1.3f));
    });
}

// Longitude and latitude of a sphere point, scaled to noise cells: `period` cells around.
float SurfaceNoise(float nx, float ny, float nz, int period, int octaves, uint32_t seed, float stretch = 1) {
    const float lon = (std::atan2(nx, nz) + Pi) / (2 * Pi) * period;
    const float lat = (std::asin(std::clamp(ny, -1.0f, 1.0f)) / Pi + 0.5f) * period / 2 * stretch;
    return PeriodicFbm(lon, lat, period, octaves, seed);
}

Colour PlanetSurface(int type, float nx, float ny, float nz) {
    const Colour base = TypeColours[type];
    const float n = SurfaceNoise(nx, ny, nz, 8, 5, 100 + type);
    const float fine = SurfaceNoise(nx, ny, nz, 24, 3, 200 + type);
    switch (type) {
        case 0: {  // dead: cratered dust
            Colour c = Mix(Scale(base, 0.7f), Scale(base, 1.25f), n);
            Dice d(900);
            for (int k = 0; k < 14; ++k) {
                const float a = d.Range(0, 2 * Pi), b = d.Range(-1.2f, 1.2f), r = d.Range(0.06f, 0.18f);
                const float cx = std::cos(b) * std::sin(a), cy = std::sin(b), cz = std::cos(b) * std::cos(a);
                const float dist = std::acos(std::clamp(nx * cx + ny * cy + nz * cz, -1.0f, 1.0f));
                if (dist < r) c = Scale(c, 0.75f + 0.25f * dist / r);
                else if (dist < r * 1.2f) c = Scale(c, 1.15f);
            }
            return c;
        }
        case 1: {  // oceans and continents under clouds
            const Colour sea = Mix(Scale(base, 0.6f), base, fine);
            const Colour land = Mix(Rgb(70, 120, 60), Rgb(140, 120, 80), fine);
            Colour c = n > 0.55f ? land : sea;
            const float cloud = SurfaceNoise(nx, ny, nz, 12, 5, 333, 2);
            c = Mix(c, Rgb(235, 240, 250), std::clamp((cloud - 0.55f) * 3, 0.0f, 0.85f));
            if (std::fabs(ny) > 0.88f) c = Mix(c, Rgb(240, 244, 250), 0.8f);
            return c;
        }
        case 2: {  // desert: dune bands and dark canyons
            const float bands = 0.5f + 0.5f * std::sin(ny * 18 + n * 6);
            Colour c = Mix(Scale(base, 0.8f), Scale(base, 1.1f), bands);
            if (std::fabs(n - 0.5f) < 0.025f) c = Scale(c, 0.55f);
            return c;
        }
        case 3: {  // rock and ice, cracked
            Colour c = Mix(Scale(base, 0.75f), Scale(base, 1.2f), n * 0.6f + fine * 0.4f);
            if (std::fabs(fine - 0.5f) < 0.02f) c = Scale(c, 0.6f);
            return c;
        }
        case 4: {  // savanna with shallow seas
            Colour c = Mix(Scale(base, 0.8f), Scale(base, 1.15f), fine);
            if (n < 0.38f) c = Mix(Rgb(60, 110, 120), Rgb(90, 140, 140), fine);
            return c;
        }
        case 5: {  // jungle under swirling cloud
            Colour c = Mix(Scale(base, 0.45f), Scale(base, 0.9f), n);
            const float cloud = SurfaceNoise(nx, ny, nz, 10, 5, 555, 2.5f);
            return Mix(c, Rgb(230, 250, 235), std::clamp((cloud - 0.58f) * 3, 0.0f, 0.7f));
        }
        default: {  // banded giant
            const float bands = 0.5f + 0.5f * std::sin(ny * 14 + (n - 0.5f) * 4);
            return Mix(Scale(base, 0.7f), Scale(base, 1.05f), bands * 0.8f + fine * 0.2f);
        }
    }
}

// A planet of a type in a picture of the given size, with a thin rim of atmosphere for the living types.
Frame Planet(int type, int size) {
    Image img(size, size);
    const float c = size / 2.0f, r = size / 2.0f - (type >= 1 && type != 3 ? 2.5f : 0.6f);
    PaintSphere(
        img, c, c, r, [type](float nx, float ny, float nz) { return PlanetSurface(type, nx, ny, nz); }, 0.1f);
    if (type >= 1 && type != 3) {
        const Colour haze = Mix(TypeColours[type], Rgb(220, 235, 255), 0.5f);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) - r;
                const float side = std::clamp(0.6f - ((x - c) * 0.55f + (y - c) * 0.6f) / r, 0.0f, 1.0f);
                if (d > -3 && d < 2.5f) img.Blend(x, y, haze, side * (d < 0 ? 0.35f : 0.6f * (1 - d / 2.5f)));
            }
    }
    return {std::move(img), size / 2, size / 2};
}

Frame Sun() {
    // Opaque to its edge: translucent pixels become blend records, which cannot fade smoothly.
    const int size = 256;
    const float c = size / 2.0f, r = 127.5f;
    Image img(size, size);
    // The disc: granulated, darker toward the limb.
    FillShape(
        img, [=](float x, float y) { return CircleDistance(x, y, c, c, r); },
        [=](float x, float y) {
            const float nx = (x - c) / r, ny = (y - c) / r;
            const float mu = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            const float grain = PeriodicFbm(x / 6, y / 6, 64, 3, 17);
            const float spots = PeriodicFbm(x / 30, y / 30, 16, 3, 23);
            Colour col = Mix(Rgb(255, 132, 30), Rgb(255, 248, 210), std::pow(mu, 0.5f) * (0.85f + 0.3f * grain));
            if (spots < 0.3f) col = Mix(col, Rgb(200, 90, 30), (0.3f - spots) * 2);
            return col;
        });
    return {std::move(img), size / 2, size / 2};
}

// The nebula splat: a dim, soft, round cloud. Every pixel adds something (none is black), since
// the star search counts lit pixels of the splatted picture.
Frame Nebula() {
    // An ellipse reaching 30 pixels left of the hot spot and 33 above it, as far as the galaxy
    // view's margins let a splat reach, and further right and down, where the picture has room.
    const float hotX = 30, hotY = 33, rx = 50, ry = 46, cx = hotX + 20.5f, cy = hotY + 13.5f;
    const int w = static_cast<int>(cx + rx), h = static_cast<int>(cy + ry);
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry, d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            const float n = PeriodicFbm(x / 9.0f, y / 9.0f, 12, 3, 61);
            const float k = std::clamp((1 - d2) * (0.5f + 0.7f * n), 0.0f, 1.0f);
            // As dim as a lit 5-6-5 pixel gets (blue 9..22 of 255, red and green only toward the
            // middle): hundreds of splats overlap in a dense place and must not all turn white.
            img.At(x, y) = Colour{(16 * k * k) / 255, (9 * k * k) / 255, (9 + 13 * k) / 255, 1};
        }
    return {std::move(img), static_cast<int>(hotX), static_cast<int>(hotY)};
}

// A small mark of a few pixels, placed by its centre.
Frame Mark(int w, int h, const std::vector<std::pair<std::pair<int, int>, Colour>>& pixels) {
    Image img(w, h);
    for (const auto& [p, c] : pixels) img.At(p.first, p.second) = c;
    return {std::move(img), w / 2, h / 2};
}

Frame Fire() {
    const Colour y = Rgb(255, 236, 120), o = Rgb(250, 150, 40), r = Rgb(210, 60, 30);
    return Mark(5, 6,
                {{{2, 0}, o},
                 {{1, 1}, o},
                 {{2, 1}, y},
                 {{3, 1}, r},
                 {{0, 2}, r},
                 {{1, 2}, y},
                 {{2, 2}, y},
                 {{3, 2}, o},
                 {{4, 2}, r},
                 {{0, 3}, r},
                 {{1, 3}, o},
                 {{2, 3}, y},
                 {{3, 3}, o},
                 {{4, 3}, r},
                 {{1, 4}, r},
                 {{2, 4}, o},
                 {{3, 4}, r},
                 {{2, 5}, r}});
}

Frame Bones() {
    const Colour w = Rgb(236, 232, 220), d = Rgb(150, 146, 136);
    return Mark(5, 5,
                {{{0, 0}, w},
                 {{4, 0}, w},
                 {{1, 1}, w},
                 {{3, 1}, w},
                 {{2, 2}, d},
                 {{1, 3}, w},
                 {{3, 3}, w},
                 {{0, 4}, w},
                 {{4, 4}, w}});
}

// The jump flash: a bright point that swells into a ring and fades, then gathers again.
std::vector<Frame> Jump() {
    std::vector<Frame> frames;
    const int size = 41;
    const float c = size / 2.0f;
    for (int f = 0; f < 10; ++f) {
        Image img(size, size);
        const float t = f / 9.0f, ringR = 4 + 15 * std::sin(t * Pi), glow = 1 - 0.6f * std::fabs(t - 0.5f) * 2;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = x + 0.5f - c, dy = y + 0.5f - c, d = std::hypot(dx, dy);
                const float ring = std::exp(-std::pow((d - ringR) / 1.6f, 2.0f)) * glow;
                const float core = std::exp(-d * d / (6 + 10 * t));
                const float cross = std::exp(-std::fabs(dx) * 1.5f) * std::exp(-std::fabs(dy) / 6) +
                                    std::exp(-std::fabs(dy) * 1.5f) * std::exp(-std::fabs(dx) / 6);
                img.AddLight(x, y, palette::Glow, ring);
                img.AddLight(x, y, Rgb(230, 250, 255), std::min(1.0f, core + 0.5f * cross * glow));
            }
        frames.push_back({std::move(img), size / 2, size / 2});
    }
    return frames;
}

// The jump gate: a metal ring seen at the solar view's slant, its inside alight.
Frame Gate() {
    const int w = 64, h = 40;
    const float cx = w / 2.0f, cy = h / 2.0f, rx = 30, ry = 18;
    Image img(w, h);
    auto ellipse = [=](float x, float y, float grow) {
        const float nx = (x - cx) / (rx + grow), ny = (y - cy) / (ry + grow * 0.6f);
        return (std::sqrt(nx * nx + ny * ny) - 1) * (ry + grow * 0.6f);
    };
    FillShape(
        img, [&](float x, float y) { return ellipse(x, y, -5); },
        [&](float x, float y) {
            Colour c = palette::Glow;
            c.a = 0.35f + 0.25f * PeriodicFbm(x / 5, y / 5, 16, 2, 5);
            return c;
        });
    FillShape(
        img, [&](float x, float y) { return std::max(ellipse(x, y, 0), -ellipse(x, y, -5)); },
        [&](float x, float y) {
            const float shade = std::clamp(0.5f - (y - cy) / ry * 0.5f, 0.0f, 1.0f);
            Colour c = Mix(palette::HullDark, palette::HullLight, shade);
            // Beacon lights around the ring.
            const float a = std::atan2((y - cy) / ry, (x - cx) / rx);
            if (std::fabs(std::fmod(a + 2 * Pi, Pi / 4) - Pi / 8) < 0.08f) c = palette::Amber;
            return c;
        },
        true);
    return {std::move(img), w / 2, h / 2};
}

// Tumbling wreckage: a few plates turning about the centre, eight steps a turn.
std::vector<Frame> Debris() {
    std::vector<Frame> frames;
    const int size = 25;
    const float c = size / 2.0f;
    for (int f = 0; f < 8; ++f) {
        Image img(size, size);
        Dice dice(77);
        for (int k = 0; k < 6; ++k) {
            const float a = dice.Range(0, 2 * Pi) + f * Pi / 4 * (k % 2 ? 1 : -1), dist = dice.Range(2, 9);
            const float px = c + dist * std::cos(a + f * 0.2f), py = c + dist * std::sin(a + f * 0.2f) * 0.7f;
            const float len = dice.Range(2, 5), spin = a * 1.7f + f * 0.8f;
            const float ex = len * std::cos(spin), ey = len * std::sin(spin) * 0.7f;
            FillShape(
                img, [=](float x, float y) { return SegmentDistance(x, y, px - ex, py - ey, px + ex, py + ey, 1.2f); },
                [=](float, float y) {
                    return Mix(palette::HullDark, palette::HullLight, std::clamp(0.5f - (y - py) * 0.3f, 0.0f, 1.0f));
                });
            if (k < 2) img.Blend(static_cast<int>(px), static_cast<int>(py), palette::Amber, 1);
        }
        frames.push_back({std::move(img), size / 2, size / 2});
    }
    return frames;
}

// A mine: a dark metal ball with four spikes and an amber light at its heart.
Frame Mine() {
    constexpr int size = 13;
    const float c = size / 2.0f;
    Image img(size, size);
    FillShape(
        img,
        [=](float x, float y) {
            float d = CircleDistance(x, y, c, c, 3.6f);
            for (int k = 0; k < 4; ++k) {
                const float a = Pi / 4 + k * Pi / 2;
                const float ex = c + 5.6f * std::cos(a), ey = c + 5.6f * std::sin(a);
                d = std::min(d, SegmentDistance(x, y, c, c, ex, ey, 0.8f));
            }
            return d;
        },
        [=](float, float y) {
            return Mix(palette::HullDark, palette::HullLight, std::clamp(0.6f - (y - c) * 0.12f, 0.0f, 1.0f));
        });
    img.Blend(static_cast<int>(c), static_cast<int>(c), palette::Amber, 1);
    return {std::move(img), size / 2, size / 2};
}

}  // namespace

std::vector<std::string> GalaxyPictureNames() {
    return {"star", "starout", "starsha", "starbx", "starci", "starfir", "bones", "sun",  "world",
            "plan", "planet",  "planeto", "splan",  "splano", "nebs",    "jump",  "ring", "debris", "mine"};
}

std::vector<Frame> PaintGalaxyPicture(const std::string& name) {
    // The map's star marks: the disc, its outline (the star's hit box), a shadow below and right
    // of it, and the box and circle drawn around systems not yet explored.
    if (name == "star") return {Disc(9)};
    if (name == "starout") return {Ring(11)};
    if (name == "starsha")
        return {Mask(11, 11, [](float x, float y) { return CircleDistance(x, y, 6.5f, 6.5f, 4.2f); })};
    if (name == "starbx")
        return {Mask(13, 13, [](float x, float y) {
            return std::max(RoundBoxDistance(x, y, 0.2f, 0.2f, 12.8f, 12.8f, 0),
                            -RoundBoxDistance(x, y, 1.2f, 1.2f, 11.8f, 11.8f, 0));
        })};
    if (name == "starci") return {Ring(13)};
    if (name == "starfir") return {Fire()};
    if (name == "bones") return {Bones()};
    if (name == "sun") return {Sun()};
    if (name == "world") {
        std::vector<Frame> frames;
        for (int type = 0; type < 7; ++type) frames.push_back(Planet(type, type >= 5 ? 240 : 256));
        return frames;
    }
    if (name == "plan") {
        std::vector<Frame> frames;
        for (int type = 1; type <= 6; ++type) frames.push_back(Planet(type, 90));
        return frames;
    }
    if (name == "planet") return {Disc(10)};
    if (name == "planeto") return {Ring(12)};
    if (name == "splan") return {Disc(7)};
    if (name == "splano") return {Ring(9)};
    if (name == "nebs") return {Nebula()};
    if (name == "jump") return Jump();
    if (name == "ring") return {Gate()};
    if (name == "debris") return Debris();
    if (name == "mine") return {Mine()};
    throw std::runtime_error("no galaxy picture called " + name);
}

}  // namespace builder
