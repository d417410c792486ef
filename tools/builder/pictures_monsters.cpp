// The pictures of the space monsters: the storm's funnel, the lightning cloud, the plasma bug,
// the plague moss, the sunflower patch, the killer satellite, the defensive drone and the ram fish.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "builder/pictures.h"

namespace builder {

namespace {

// Paints the space monsters from formulas and hands them out by name. PaintMonsterPicture maps a
// name to a painter, which builds its Image from per-pixel light and noise or from layered
// distance shapes, where a later fill covers an earlier one. Most painters finish in CropFrame,
// passing the middle of their canvas, while the drone and the ram fish are only lists of parts
// that PaintDirections turns into frames. The painters share no state, so they can run in any
// order.
constexpr float Pi = 3.14159265f;

// A swirling funnel of grey-blue cloud, wide at the top.
Frame Tornado() {
    const int w = 44, h = 64;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dividing by h - 1 makes t run from exactly 0 on the top row to 1 on the last, so the
            // base of the pow below never goes negative.
            const float t = y / static_cast<float>(h - 1);
            const float centre = w / 2.0f + 4 * std::sin(t * 5);
            // Half the funnel's width: 2 + 19 = 21 pixels at the top, narrowing to 2 at the tip.
            // The centre starts at x = 22, so the top row spans 1 to 43 of the 44 columns.
            const float half = 2 + 19 * std::pow(1 - t, 1.6f);
            const float d = std::fabs(x + 0.5f - centre) / half;
            if (d > 1) continue;
            // The t * 12 term slides the noise sideways as y grows, which slants the cloud streaks
            // into a twist.
            const float swirl = PeriodicFbm(x / 4.0f + t * 12, y / 3.0f, 32, 3, 44);
            // Full strength out to d = 0.6, then a straight fade to nothing at the edge, d = 1.
            const float k = std::clamp((1 - d) * 2.5f, 0.0f, 1.0f);
            Colour c = Mix(Rgb(70, 82, 110), Rgb(196, 206, 226), swirl * (1 - 0.5f * d));
            c.a = k * (0.75f + 0.25f * swirl);
            img.At(x, y) = c;
        }
    return CropFrame(img, w / 2.0f, h / 2.0f);
}

// The lightning cloud's outline: a row of billows.
float CloudDistance(float x, float y, int variant) {
    float d = RoundBoxDistance(x, y, 8, 20, 64, 36, 8);
    const float bumps[2][5][3] = {{{16, 20, 10}, {30, 15, 12}, {46, 16, 11}, {58, 22, 8}, {38, 26, 10}},
                                  {{14, 22, 9}, {26, 17, 11}, {42, 13, 12}, {57, 19, 10}, {34, 27, 10}}};
    for (const auto& b : bumps[variant]) d = std::min(d, CircleDistance(x, y, b[0], b[1], b[2]));
    return d;
}

Frame StormCloud() {
    const int w = 72, h = 40;
    Image img(w, h);
    FillShape(
        img, [](float x, float y) { return CloudDistance(x, y, 0); },
        [](float x, float y) {
            const float n = PeriodicFbm(x / 6, y / 6, 16, 4, 12);
            return Mix(Rgb(40, 44, 64), Rgb(130, 136, 160), std::clamp(n * 1.2f - (y - 10) / 60, 0.0f, 1.0f));
        });
    // A bolt from its belly.
    const std::vector<std::pair<float, float>> bolt = {{40, 26}, {35, 31}, {40, 32}, {33, 39}};
    for (size_t i = 0; i + 1 < bolt.size(); ++i)
        FillShape(
            img,
            [&](float x, float y) {
                return SegmentDistance(x, y, bolt[i].first, bolt[i].second, bolt[i + 1].first, bolt[i + 1].second,
                                       0.9f);
            },
            Solid(Rgb(250, 246, 170)));
    return CropFrame(img, w / 2.0f, h / 2.0f);
}

// Uses StormCloud's canvas size and centre; variant 0 is the same outline without the bolt.
Frame CloudMask(int variant) {
    const int w = 72, h = 40;
    Image img(w, h);
    FillShape(
        img, [=](float x, float y) { return CloudDistance(x, y, variant); }, Solid(Rgb(255, 255, 255)));
    return CropFrame(img, w / 2.0f, h / 2.0f);
}

// The plasma bug: a glowing body in a crackling shell; `phase` shifts its sparks.
Frame PlasmaBug(int phase) {
    const int size = 30;
    const float c = size / 2.0f;
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c, d = std::hypot(dx, dy);
            // The five sparks stand 72 degrees apart and one phase step turns them by 0.5 radian,
            // about 29 degrees, so phase 1 puts them between those of phase 0.
            const float a = std::atan2(dy, dx) + phase * 0.5f;
            const float spark =
                std::pow(std::max(0.0f, std::cos(a * 5)), 6.0f) * std::exp(-std::pow((d - 10) / 2.5f, 2.0f));
            const float core = std::exp(-d * d / 30);
            img.AddLight(x, y, Rgb(200, 90, 255), std::min(1.0f, core * 1.4f + spark));
            img.AddLight(x, y, Rgb(255, 240, 255), std::min(1.0f, core * core));
        }
    // Not cropped, so both phases keep the same size and centre.
    return {std::move(img), size / 2, size / 2};
}

// Plague moss: a low mat of green tufts, 48 x 14.
Frame Moss() {
    const int w = 48, h = 14;
    Image img(w, h);
    Dice dice(31);
    for (int k = 0; k < 26; ++k) {
        // The draws follow the order of the declarations, so an added or moved draw changes every
        // later tuft.
        const float x = dice.Range(5, w - 5), y = dice.Range(5, h - 4), r = dice.Range(2.5f, 4.5f);
        const Colour col = Mix(Rgb(60, 110, 40), Rgb(150, 190, 60), dice.Unit());
        FillShape(
            img, [=](float px, float py) { return CircleDistance(px, py, x, y, r); },
            [=](float px, float py) {
                // Shades each tuft from 1.1 at its top to 0.6 at its bottom, then mottles it with
                // noise.
                return Scale(col, std::clamp(1.1f - (py - y + r) / (2 * r) * 0.5f, 0.6f, 1.1f) *
                                      (0.8f + 0.3f * PeriodicNoise(px, py, 64, 8)));
            });
    }
    for (int k = 0; k < 6; ++k)
        img.Blend(static_cast<int>(dice.Range(4, w - 4)), static_cast<int>(dice.Range(3, h - 3)), Rgb(230, 230, 120),
                  1);
    return CropFrame(img, w / 2.0f, h / 2.0f);
}

// The sunflower patch: a row of golden blooms on dark leaves, 54 x 16.
Frame Flowers() {
    const int w = 54, h = 16;
    Image img(w, h);
    FillShape(
        img, [](float x, float y) { return RoundBoxDistance(x, y, 2, 9, 52, 15, 3); }, Solid(Rgb(40, 90, 40)));
    for (int k = 0; k < 6; ++k) {
        // Blooms sit 8.4 apart but reach 4.7 to each side, so neighbours touch; petals span x from
        // 1.3 to 52.7 of 54.
        const float cx = 6 + 8.4f * k, cy = k % 2 ? 7.5f : 6.5f;
        for (int p = 0; p < 8; ++p) {
            const float a = p * Pi / 4;
            FillShape(
                img,
                [=](float x, float y) {
                    return SegmentDistance(x, y, cx, cy, cx + 3.6f * std::cos(a), cy + 3.2f * std::sin(a), 1.1f);
                },
                Solid(Rgb(250, 200, 40)));
        }
        // Painted after the petals, which all start at the bloom's centre and would cover it.
        FillShape(
            img, [=](float x, float y) { return CircleDistance(x, y, cx, cy, 1.7f); }, Solid(Rgb(110, 60, 20)));
    }
    return CropFrame(img, w / 2.0f, h / 2.0f);
}

// The killer satellite: a gun drum between two solar wings.
Frame KillerSatellite() {
    const int w = 40, h = 30;
    Image img(w, h);
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side < 0 ? 2 : 27, x1 = side < 0 ? 13 : 38;
        FillShape(
            img, [=](float x, float y) { return RoundBoxDistance(x, y, x0, 9, x1, 21, 0.5f); },
            [=](float x, float y) {
                // The grid follows canvas columns, not the wing's edge, so the two wings are not
                // mirror images.
                const bool grid = static_cast<int>(x) % 3 == 0 || static_cast<int>(y) % 3 == 0;
                return grid ? Rgb(30, 40, 80) : Rgb(60, 90, 170);
            });
    }
    // The boom joins both wings and goes before the drum, which hides its middle; the barrel comes
    // after and lies over the drum.
    FillShape(
        img, [](float x, float y) { return SegmentDistance(x, y, 13, 15, 27, 15, 1); }, Solid(palette::HullLight));
    PaintSphere(
        img, 20, 15, 6, [](float, float, float) { return Rgb(150, 60, 56); }, 0.25f);
    FillShape(
        img, [](float x, float y) { return SegmentDistance(x, y, 20, 15, 20, 2, 1.3f); }, Solid(palette::HullLight));
    img.Blend(20, 2, palette::Alert, 1);
    return CropFrame(img, w / 2.0f, h / 2.0f);
}

std::vector<Frame> Drone() {
    std::vector<CraftPart> parts;
    for (int k = 0; k < 6; ++k) {
        const float a = k * Pi / 3 + Pi / 6;
        parts.push_back(
            {[=](float x, float y) { return SegmentDistance(x, y, 0, 0, 11 * std::cos(a), 11 * std::sin(a), 1.2f); },
             palette::HullLight});
    }
    parts.push_back({[](float x, float y) { return CircleDistance(x, y, 0, 0, 6.5f); }, Rgb(120, 60, 60)});
    // Spokes and hub look the same after every sixth of a turn; this off-centre light is what
    // shows the heading along +x.
    parts.push_back({Ellipse(4, 0, 2.4f, 2.0f), palette::Alert, true});
    return PaintDirections(parts, 12);
}

// The fish points along +x, from the tail at -36 to the snout at 36. Outlines give only the y >= 0
// side, and Symmetric and Mirrored supply the other. The snout starts at x = 20, inside the body
// that ends at 26, so no gap shows.
std::vector<Frame> RamFish() {
    const std::vector<CraftPart> parts = {
        {Symmetric({{-22, 0}, {-34, 12}, {-36, 10}, {-30, 0}}), Rgb(60, 110, 150)},
        {Mirrored(Polygon({{2, 6}, {-10, 18}, {-14, 16}, {-8, 6}})), Rgb(60, 110, 150)},
        {Ellipse(0, 0, 26, 9), Rgb(86, 150, 180)},
        {Ellipse(-2, 0, 20, 4), Rgb(150, 200, 210)},
        {Symmetric({{36, 0}, {20, 3}, {20, 0}}), Rgb(230, 226, 200)},
        {Mirrored(Ellipse(15, 5, 2, 1.6f)), Rgb(250, 220, 80), true}};
    return PaintDirections(parts, 37);
}

}  // namespace

// Keep in step with PaintMonsterPicture, which throws for a name it does not handle.
std::vector<std::string> MonsterPictureNames() {
    return {"tornad", "acloud", "cloud", "bug", "abug", "moss", "flower", "ksat", "drone", "ram"};
}

std::vector<Frame> PaintMonsterPicture(const std::string& name) {
    if (name == "tornad") return {Tornado()};
    if (name == "acloud") return {StormCloud()};
    if (name == "cloud") return {CloudMask(0), CloudMask(1)};
    if (name == "bug") return {PlasmaBug(0)};
    // The first frame is the same picture as "bug".
    if (name == "abug") return {PlasmaBug(0), PlasmaBug(1)};
    if (name == "moss") return {Moss()};
    if (name == "flower") return {Flowers()};
    if (name == "ksat") return {KillerSatellite()};
    if (name == "drone") return Drone();
    if (name == "ram") return RamFish();
    throw std::runtime_error("no monster picture called " + name);
}

}  // namespace builder
