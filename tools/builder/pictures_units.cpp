// The pictures of units: the three starship families in six hull classes and sixteen directions,
// the scanning shuttle, colony ships, freighters, the commanders' faces, cities, spacedocks,
// the refit hammer and the crew icons.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "builder/pictures.h"

namespace builder {

namespace {

constexpr float Pi = 3.14159265f;
// The solar view is seen at a slant: depth shows at this fraction of its length.
constexpr float Slant = 0.62f;
// Hull lengths of the six hull classes, scout to cruiser (a cruiser fits the New Game icon button).
constexpr float HullLength[6] = {34, 46, 60, 78, 100, 124};

// The 1-pixel dark rim every unit picture gets, so it reads on any background.
void Outline(Image& img, const Colour& rim) {
    // Tests read the untouched original while the rim goes into a copy. Painted straight into img,
    // rim pixels would count as solid neighbours and the rim would spread along the scan.
    Image out = img;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            // Half covered or more counts as solid. A fainter edge pixel beside a solid one gets
            // the rim blended over what it holds. A shape that touches the picture's border has no
            // room for a rim there.
            if (img.At(x, y).a >= 0.5f) continue;
            float near = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (img.Inside(x + dx, y + dy)) near = std::max(near, img.At(x + dx, y + dy).a);
            if (near >= 0.5f) out.Blend(x, y, rim, 0.9f);
        }
    img = std::move(out);
}

// Family 1: angular arrowheads in grey steel with cyan drives.
std::vector<CraftPart> Arrowhead(int hull) {
    // Coordinates are fractions of the hull length with the nose towards +x, so one drawing serves
    // six sizes: the nose at 0.5 lies 17 units out for hull 0 and 62 for hull 5. Later parts cover
    // earlier ones, because PaintDirections searches the list from its end.
    const float L = HullLength[hull];
    auto s = [L](float v) { return v * L; };
    std::vector<CraftPart> parts;
    // The wings go in first so that the body hides their roots. They widen with the class,
    // reaching 0.26 of the length for hull 2 and 0.35 for hull 5.
    if (hull >= 2)
        parts.push_back({Mirrored(Polygon({{s(0.02f), s(0.12f)},
                                           {s(-0.3f), s(0.2f + 0.03f * hull)},
                                           {s(-0.44f), s(0.19f + 0.03f * hull)},
                                           {s(-0.3f), s(0.1f)}})),
                         palette::Hull});
    parts.push_back({Symmetric({{s(0.5f), 0}, {s(0.05f), s(0.13f)}, {s(-0.42f), s(0.17f)}, {s(-0.34f), 0}}),
                     Mix(palette::Hull, palette::HullLight, 0.4f)});
    parts.push_back(
        {Symmetric({{s(0.36f), 0}, {s(-0.1f), s(0.05f)}, {s(-0.36f), s(0.045f)}, {s(-0.3f), 0}}), palette::HullLight});
    if (hull >= 4)
        parts.push_back(
            {Mirrored(Polygon({{s(0.34f), s(0.07f)}, {s(0.05f), s(0.1f)}, {s(0.02f), s(0.135f)}, {s(0.3f), s(0.1f)}})),
             palette::HullLight});
    // The std::max floors keep lights visible on small hulls: 0.03 of 34 is about 1.0, so 1.4 is
    // used, while hull 5 gets 3.7.
    parts.push_back({Ellipse(s(0.2f), 0, s(0.07f), std::max(1.4f, s(0.03f))), palette::Glow, true});
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back({Ellipse(s(-0.4f), side * s(0.1f), std::max(1.5f, s(0.035f)), std::max(1.3f, s(0.03f))),
                         palette::Glow, true});
        // These drives share the y of the wing's rear corner, 0.19 + 0.03 * hull. Change both
        // together or the glow leaves the wing.
        if (hull >= 2)
            parts.push_back({Ellipse(s(-0.41f), side * s(0.19f + 0.03f * hull), std::max(1.3f, s(0.025f)),
                                     std::max(1.1f, s(0.02f))),
                             palette::Glow, true});
    }
    // The lights along the spine count the class: none for hull 0, five for hull 5, running from
    // 0.05 back to -0.23 of the length.
    for (int k = 0; k < hull; ++k)
        parts.push_back({Ellipse(s(0.05f - 0.07f * k), s(0.0f), 1.0f, 1.0f), palette::Amber, true});
    return parts;
}

// Family 2: rounded bronze hulls with side pods and amber eyes.
std::vector<CraftPart> Pod(int hull) {
    const float L = HullLength[hull];
    auto s = [L](float v) { return v * L; };
    const Colour bronze = Rgb(150, 112, 62), olive = Rgb(96, 112, 58), shell = Rgb(196, 160, 98);
    std::vector<CraftPart> parts;
    if (hull >= 3)
        parts.push_back(
            {Symmetric({{s(-0.28f), 0}, {s(-0.46f), s(0.22f)}, {s(-0.5f), s(0.18f)}, {s(-0.5f), 0}}), olive});
    // Pods and their drives use this one offset, so they stay in line as the pods move out from
    // 0.17 of the length for hull 0 to 0.27 for hull 5.
    const float podY = s(0.17f + 0.02f * hull);
    parts.push_back({Mirrored(Ellipse(s(-0.08f), podY, s(0.25f), s(0.07f))), olive});
    if (hull >= 5) parts.push_back({Mirrored(Ellipse(s(0.14f), s(0.28f), s(0.14f), s(0.05f))), olive});
    parts.push_back({Ellipse(0, 0, s(0.48f), s(0.15f)), bronze});
    // Segments of the shell.
    for (int k = 0; k < 2 + hull / 2; ++k) {
        const float x = s(0.3f - 0.16f * k);
        parts.push_back({Ellipse(x, 0, s(0.06f), s(0.11f - 0.01f * k)), shell});
    }
    parts.push_back({Ellipse(s(0.4f), 0, std::max(1.5f, s(0.04f)), std::max(1.5f, s(0.05f))), palette::Amber, true});
    for (float side : {-1.0f, 1.0f})
        parts.push_back({Ellipse(s(-0.32f), side * podY, std::max(1.3f, s(0.03f)), std::max(1.2f, s(0.035f))),
                         Rgb(255, 200, 90), true});
    return parts;
}

// Family 3: pale discs held in violet crescents, with rose drives.
std::vector<CraftPart> Crescent(int hull) {
    const float L = HullLength[hull];
    // The lambda holds its own copy of L, and the shapes below copy it in turn. They run in
    // PaintDirections after this function has returned, when references to its locals would
    // dangle.
    auto s = [L](float v) { return v * L; };
    const Colour violet = Rgb(112, 84, 172), pale = Rgb(206, 206, 222), rose = Rgb(255, 120, 190);
    std::vector<CraftPart> parts;
    const float outer = s(0.36f + 0.015f * hull);
    // The maximum of one distance and another negated cuts the second circle out of the first. For
    // hull 0 a disc of radius 12.2 loses a bite of radius 11.3 set further forward, leaving about
    // -11.6 to -2.4 on the centre line and two horns pointing ahead.
    parts.push_back({[=](float x, float y) {
                         return std::max(CircleDistance(x, y, s(0.02f), 0, outer),
                                         -CircleDistance(x, y, s(0.26f), 0, outer * 0.92f));
                     },
                     violet});
    if (hull >= 3) parts.push_back({Symmetric({{s(0.5f), 0}, {s(0.1f), s(0.04f)}, {s(0.08f), 0}}), violet});
    parts.push_back({[=](float x, float y) { return CircleDistance(x, y, s(-0.08f), 0, s(0.2f)); }, pale});
    // Taking fabs of a circle's distance and subtracting a half thickness gives a ring. For hull 4
    // that is 1.2 units to either side of radius 13.
    if (hull >= 4)
        parts.push_back({[=](float x, float y) {
                             return std::fabs(CircleDistance(x, y, s(-0.08f), 0, s(0.13f))) - std::max(0.8f, s(0.012f));
                         },
                         violet});
    parts.push_back({[=](float x, float y) { return CircleDistance(x, y, s(-0.08f), 0, std::max(2.0f, s(0.06f))); },
                     palette::Glow, true});
    for (float side : {-1.0f, 1.0f})
        parts.push_back(
            {Ellipse(s(-0.3f), side * outer * 0.7f, std::max(1.5f, s(0.04f)), std::max(1.2f, s(0.025f))), rose, true});
    return parts;
}

// Frames come hull by hull with sixteen directions each, so hull h in direction d is frame 16 * h
// + d. A family other than 0 or 1 gives Crescent.
std::vector<Frame> ShipFamily(int family) {
    std::vector<Frame> frames;
    for (int hull = 0; hull < 6; ++hull) {
        const std::vector<CraftPart> parts = family == 0 ? Arrowhead(hull) : family == 1 ? Pod(hull) : Crescent(hull);
        // The nose reaches 0.5 of the length, so 0.55 leaves a little spare. The hull index passes
        // through to CropFrame as the ray.
        for (Frame& f : PaintDirections(parts, HullLength[hull] * 0.55f, hull)) frames.push_back(std::move(f));
    }
    return frames;
}

// The scanning shuttle, smaller in each quarter of its flight as it drops toward the planet.
std::vector<Frame> Shuttle() {
    std::vector<Frame> frames;
    for (int quarter = 0; quarter < 4; ++quarter) {
        // The lengths are 14, 11.5, 9 and 6.5, and the frame index is 16 * quarter + direction.
        const float L = 14 - 2.5f * quarter;
        const std::vector<CraftPart> parts = {
            {Symmetric({{L / 2, 0}, {-L / 2, L * 0.35f}, {-L * 0.35f, 0}}), palette::Highlight},
            {Ellipse(-L * 0.42f, 0, 1.1f, 1.1f), palette::Amber, true}};
        for (Frame& f : PaintDirections(parts, L * 0.6f, quarter)) frames.push_back(std::move(f));
    }
    return frames;
}

// The ring covers 8.2 to 11.8 units from its centre while the hull box ends at 6 on each side, so
// it stands out beyond the box. It comes later in the list and therefore also crosses over it.
std::vector<Frame> ColonyShip() {
    const std::vector<CraftPart> parts = {
        {Mirrored(Ellipse(-6, 9, 9, 3)), palette::Hull},
        {[](float x, float y) { return RoundBoxDistance(x, y, -20, -6, 16, 6, 5); }, Rgb(168, 176, 150)},
        {[](float x, float y) { return std::fabs(CircleDistance(x, y, -2, 0, 10)) - 1.8f; }, palette::HullLight},
        {Ellipse(12, 0, 4, 3), Rgb(120, 200, 120), true},
        {Mirrored(Ellipse(-19, 3.5f, 2, 1.5f)), palette::Glow, true}};
    return PaintDirections(parts, 24);
}

std::vector<Frame> Freighter() {
    std::vector<CraftPart> parts = {
        {[](float x, float y) { return RoundBoxDistance(x, y, -22, -3, 20, 3, 1.5f); }, palette::Hull},
        {Symmetric({{24, 0}, {16, 6}, {14, 0}}), palette::HullLight}};
    for (int k = 0; k < 4; ++k) {
        // Crates 7 long start at -18, -9, 0 and 9, so the hull shows through gaps of 2. Each shape
        // copies x0 because it is run after the loop step has ended.
        const float x0 = -18 + 9 * k;
        const Colour crate = k % 2 ? Rgb(176, 120, 64) : Rgb(110, 132, 92);
        parts.push_back({[=](float x, float y) { return RoundBoxDistance(x, y, x0, -8, x0 + 7, 8, 1); }, crate});
    }
    parts.push_back({Mirrored(Ellipse(-23, 2, 2, 1.5f)), palette::Glow, true});
    return PaintDirections(parts, 26);
}

// The commanders' faces: three heads and shoulders, 96 x 100.
Frame Face(int which) {
    const int w = 96, h = 100;
    Image img(w, h);
    const float cx = w / 2.0f;
    const Colour skins[3] = {Rgb(120, 150, 190), Rgb(96, 150, 92), Rgb(214, 170, 88)};
    const Colour coats[3] = {Rgb(40, 52, 86), Rgb(70, 44, 40), Rgb(52, 40, 84)};
    const Colour skin = skins[which], coat = coats[which];
    // Brightness is 1.05 at (lx, ly) and drops by 0.01 per pixel to the right and a little less
    // per pixel down, so 30 pixels to the right gives 0.75. The inner lambda copies its values
    // because it is returned from the outer one, whose parameters are gone by then.
    auto shaded = [&](const Colour& base, float lx, float ly) {
        return [=](float x, float y) {
            return Scale(base, std::clamp(1.05f - ((x - lx) * 0.6f + (y - ly) * 0.5f) / 60, 0.55f, 1.25f));
        };
    };
    // Shoulders and collar.
    FillShape(
        img, [&](float x, float y) { return RoundBoxDistance(x, y, 6, 76, w - 6, h + 20, 22); }, shaded(coat, cx, 80));
    FillShape(
        img,
        [&](float x, float y) {
            return PolygonDistance(x, y, {{cx - 16, 74}, {cx + 16, 74}, {cx, 96}});
        },
        Solid(Scale(coat, 0.6f)));
    FillShape(
        img, [&](float x, float y) { return RoundBoxDistance(x, y, 16, 84, 30, 90, 2); }, Solid(palette::Amber));
    // Neck and head.
    FillShape(
        img, [&](float x, float y) { return RoundBoxDistance(x, y, cx - 9, 56, cx + 9, 80, 4); },
        shaded(Scale(skin, 0.8f), cx, 60));
    // Head 0 spans rows 4 to 72; the other two span 10 to 70 before the chin below is taken into
    // account.
    const float headRy = which == 0 ? 34 : 30, headRx = which == 0 ? 26 : 24, headCy = which == 0 ? 38 : 40;
    auto head = [&](float x, float y) {
        const float nx = (x - cx) / headRx, ny = (y - headCy) / headRy;
        // For face 1 the extra term grows below the centre and pulls the outline in. On the centre
        // line the edge lies where ny + 0.25 * ny = 1, so ny is 0.8 and the chin ends at row 64
        // instead of 70.
        const float chin = which == 1 ? 0.25f * std::max(0.0f, ny) : 0;
        return (std::sqrt(nx * nx + ny * ny) - 1 + chin) * headRx;
    };
    // The crest runs from row 0 to 30 but is painted before the head, which hides its lower part.
    if (which == 1)  // a crest over the skull
        FillShape(
            img,
            [&](float x, float y) {
                return PolygonDistance(x, y, {{cx - 6, 14}, {cx, 0}, {cx + 6, 14}, {cx, 30}});
            },
            Solid(Rgb(200, 80, 60)));
    // The stalks start at row 14, just inside the head's outline, so the head painted next covers
    // the joints.
    if (which == 2)  // antennae
        for (float side : {-1.0f, 1.0f}) {
            FillShape(
                img,
                [&](float x, float y) { return SegmentDistance(x, y, cx + side * 10, 14, cx + side * 22, 2, 1.5f); },
                Solid(Scale(skin, 0.7f)));
            FillShape(
                img, [&](float x, float y) { return CircleDistance(x, y, cx + side * 22, 3, 3); },
                Solid(palette::Signal));
        }
    // The light falls from the upper left, as in the coat's shading, but is measured in head
    // radii, so heads of different sizes shade alike.
    FillShape(
        img, head,
        [&](float x, float y) {
            const float nx = (x - cx) / headRx, ny = (y - headCy) / headRy;
            const float light = std::clamp(0.85f - nx * 0.35f - ny * 0.3f, 0.4f, 1.2f);
            Colour c = Scale(skin, light);
            // Noise above 0.6 darkens face 1 in patches with a hard edge; elsewhere the mix is 0
            // and the skin keeps its plain shading.
            if (which == 1) c = Mix(c, Scale(skin, 0.7f), PeriodicFbm(x / 3, y / 3, 32, 2, 9) > 0.6f ? 0.6f : 0.0f);
            return c;
        },
        true);
    // Eyes: large and dark, narrow and gold, or round and bright.
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * (which == 0 ? 11 : 10), ey = headCy - 2;
        if (which == 0) {
            FillShape(
                img,
                [&](float x, float y) {
                    // The point is turned by 0.4 radians, with the sign of the side, into the
                    // eye's own axes. The two eyes thus mirror each other, with their outer ends
                    // lower.
                    const float dx = (x - ex) * std::cos(side * 0.4f) + (y - ey) * std::sin(side * 0.4f);
                    const float dy = -(x - ex) * std::sin(side * 0.4f) + (y - ey) * std::cos(side * 0.4f);
                    return (std::hypot(dx / 9, dy / 5) - 1) * 5;
                },
                Solid(Rgb(12, 14, 24)));
            // The glint is offset up and to the left in both eyes, not mirrored, because it stands
            // for a single light.
            FillShape(
                img, [&](float x, float y) { return CircleDistance(x, y, ex - 2, ey - 1.5f, 1.6f); },
                Solid(palette::Highlight));
        } else if (which == 1) {
            FillShape(
                img, [&](float x, float y) { return (std::hypot((x - ex) / 6, (y - ey) / 2.6f) - 1) * 2.6f; },
                Solid(Rgb(238, 196, 60)));
            FillShape(
                img,
                [&](float x, float y) {
                    return RoundBoxDistance(x, y, ex - 0.8f, ey - 2.6f, ex + 0.8f, ey + 2.6f, 0.5f);
                },
                Solid(palette::Edge));
        } else {
            FillShape(
                img, [&](float x, float y) { return CircleDistance(x, y, ex, ey, 5); }, Solid(Rgb(250, 250, 240)));
            FillShape(
                img, [&](float x, float y) { return CircleDistance(x, y, ex + 0.5f, ey + 0.5f, 2.6f); },
                Solid(Rgb(40, 110, 160)));
        }
    }
    // Mouth.
    FillShape(
        img, [&](float x, float y) { return SegmentDistance(x, y, cx - 7, headCy + 17, cx + 7, headCy + 17, 1.0f); },
        Solid(Scale(skin, 0.45f)));
    // The rim comes last so that it follows the final silhouette, crest and antennae included.
    Outline(img, palette::Edge);
    // Drawn by its centre, so a button that centres its picture shows the whole face.
    return {std::move(img), w / 2, h / 2};
}

// The small portraits of the diplomacy rows: each face's head and collar, 60 x 75 pixels of the
// large face shrunk to 24 x 30 by averaging, outlined again at the small size.
Frame SmallFace(int which) {
    const Frame large = Face(which);
    const Image& src = large.image;
    const int w = 24, h = 30, samples = 5;
    // The window is 24 * 2.5 = 60 wide and 30 * 2.5 = 75 high. Starting at 18 centres it on the
    // 96-pixel face, since 18 + 30 = 48.
    const float x0 = 18, y0 = 0, k = 2.5f;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    // Samples are half a source pixel apart. For x = 0 they fall at 18.25, 18.75,
                    // 19.25, 19.75 and 20.25, so columns 18 and 19 count twice and column 20 once.
                    const int sx = static_cast<int>(x0 + (x + (i + 0.5f) / samples) * k);
                    const int sy = static_cast<int>(y0 + (y + (j + 0.5f) / samples) * k);
                    if (!src.Inside(sx, sy)) continue;
                    const Colour& c = src.At(sx, sy);
                    // Colours are weighted by alpha, so the colour stored in transparent pixels
                    // cannot tint the edges. The sum is divided by the total alpha again below,
                    // and alpha itself is averaged over all 25 samples.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            if (sum.a > 0) img.At(x, y) = Colour{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / (samples * samples)};
        }
    // The rim of the large face shrinks to less than half a pixel, too faint to read without this
    // second one.
    Outline(img, palette::Edge);
    return {std::move(img), w / 2, h / 2};
}

// City shapes of levels 0..3: a cluster of towers that grows with the level. The shape is the
// filled mask; the outline mask rings it one pixel out in a picture of the same size.
Image CityShape(int level, int pad) {
    const int w = 14 + 4 * level + 2 * pad, h = 10 + 4 * level + 2 * pad;
    Image img(w, h);
    // The seed depends on the level alone. The filled mask and its outline are painted by separate
    // calls and must get the same towers to fit over each other.
    Dice dice(40 + level);
    const int towers = 3 + level;
    const float span = static_cast<float>(w - 2 * pad) / towers;
    for (int k = 0; k < towers; ++k) {
        // Half a pixel is left between neighbours so that the towers read as separate; the last
        // one runs to the full width.
        const float x0 = pad + k * span, x1 = x0 + span - (k + 1 < towers ? 0.5f : 0);
        // A tower's top lies at most 0.55 of the way down, so each keeps at least 45 percent of
        // the inner height.
        const float top = pad + dice.Range(0, (h - 2 * pad) * 0.55f);
        FillShape(
            img, [=](float x, float y) { return RoundBoxDistance(x, y, x0, top, x1, static_cast<float>(h - pad), 0); },
            Solid(Rgb(255, 255, 255)));
    }
    return img;
}

// Both variants use a padding of 1. The ring needs that free pixel, and the equal size and centre
// let the two masks be laid over each other.
Frame CityMask(int level, bool outline) {
    Image shape = CityShape(level, 1);
    if (outline) {
        Image ring(shape.Width(), shape.Height());
        for (int y = 0; y < shape.Height(); ++y)
            for (int x = 0; x < shape.Width(); ++x) {
                if (shape.At(x, y).a >= 0.5f) continue;
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near |= shape.Inside(x + dx, y + dy) && shape.At(x + dx, y + dy).a >= 0.5f;
                if (near) ring.At(x, y) = Rgb(255, 255, 255);
            }
        shape = std::move(ring);
    }
    // The size is read before the move: the braces below are evaluated from left to right, so
    // shape has already been emptied when the centre is filled in.
    const int w = shape.Width(), h = shape.Height();
    return {std::move(shape), w / 2, h / 2};
}

// Spacedocks of types 1..4: rings and arms that grow with the type.
Frame Dock(int type) {
    // Types 1 to 4 give pictures of 38, 46, 54 and 62 pixels, with the ring's radius 3 short of
    // the border.
    const int size = 30 + 8 * type;
    const float c = size / 2.0f, R = size / 2.0f - 3;
    Image img(size, size);
    const float ry = R * Slant;
    // Dividing y by r * Slant squashes the circle into the slanted view. The result is scaled by
    // the shorter radius and folded with fabs into a band around the ellipse.
    auto ellipseRing = [=](float x, float y, float r, float half) {
        const float nx = (x - c) / r, ny = (y - c) / (r * Slant);
        return std::fabs((std::sqrt(nx * nx + ny * ny) - 1) * r * Slant) - half;
    };
    // Each arm is a full diameter, so half a turn is divided among them: type 1 has one level bar,
    // type 4 has bars at 0, 45, 90 and 135 degrees before the slant. The ring and the central
    // sphere are painted later and cover the ends and the crossing.
    for (int k = 0; k < type; ++k) {
        const float a = k * Pi / type;
        FillShape(
            img,
            [=](float x, float y) {
                return SegmentDistance(x, y, c - R * std::cos(a), c - ry * std::sin(a), c + R * std::cos(a),
                                       c + ry * std::sin(a), 1.4f);
            },
            Solid(palette::Hull));
    }
    FillShape(
        img, [=](float x, float y) { return ellipseRing(x, y, R, 2.2f); },
        [=](float, float y) {
            return Mix(palette::HullLight, palette::HullDark, std::clamp((y - c) / ry * 0.5f + 0.5f, 0.0f, 1.0f));
        });
    if (type >= 3)
        FillShape(
            img, [=](float x, float y) { return ellipseRing(x, y, R * 0.6f, 1.4f); }, Solid(palette::Hull));
    PaintSphere(
        img, c, c - 2, 4.0f + type, [](float, float, float) { return Rgb(200, 206, 220); }, 0.3f);
    // The number of lights is even, 4 for type 1 and 10 for type 4, so the two colours alternate
    // all the way round.
    for (int k = 0; k < 2 * type + 2; ++k) {
        const float a = k * 2 * Pi / (2 * type + 2);
        img.Blend(static_cast<int>(c + R * std::cos(a)), static_cast<int>(c + ry * std::sin(a)),
                  k % 2 ? palette::Glow : palette::Amber, 1);
    }
    Outline(img, palette::Edge);
    return CropFrame(img, c, c);
}

// The refit hammer in three swing positions; the outline mask rings it one pixel out.
Frame Hammer(int frame, bool outline) {
    const int size = 10;
    // Frames 0, 1 and 2 lean by -0.6, 0 and 0.6 radians: head to the left, upright, head to the
    // right.
    const float a = -0.6f + 0.6f * frame, c = 5, cs = std::cos(a), sn = std::sin(a);
    // Turns the pixel into the hammer's own axes, joins handle and head by the smaller distance,
    // and lowers the result by grow, which pushes the outline out by that many pixels.
    auto local = [=](float x, float y, float grow) {
        const float u = (x - c) * cs + (y - c) * sn, v = -(x - c) * sn + (y - c) * cs;
        const float handle = SegmentDistance(u, v, 0, 3.6f, 0, -1, 0.7f);
        const float head = RoundBoxDistance(u, v, -3.2f, -3.6f, 3.2f, -1.2f, 0.3f);
        return std::min(handle, head) - grow;
    };
    Image img(size, size);
    // The outline is the shape grown by 1 with the plain shape cut out, so the two masks meet
    // without overlapping.
    if (outline)
        FillShape(
            img, [&](float x, float y) { return std::max(local(x, y, 1), -local(x, y, 0)); }, Solid(Rgb(255, 255, 255)),
            true);
    else
        FillShape(
            img, [&](float x, float y) { return local(x, y, 0); }, Solid(Rgb(255, 255, 255)), true);
    return {std::move(img), size / 2, size / 2};
}

// The crew icons: a figure 8 x 12 in the colour of its kind, the skilled ones with a mark.
Frame CrewIcon(int kind) {
    // One colour for each kind, 0 to 4. Body and legs use darker scales of it, which keeps them
    // apart without a rim.
    const Colour colours[5] = {Rgb(170, 170, 170), Rgb(90, 160, 250), Rgb(250, 170, 60), Rgb(236, 78, 60),
                               Rgb(80, 220, 200)};
    const Colour c = colours[kind];
    Image img(8, 12);
    FillShape(
        img, [](float x, float y) { return CircleDistance(x, y, 4, 2.5f, 2.2f); }, Solid(c));
    FillShape(
        img, [](float x, float y) { return RoundBoxDistance(x, y, 1, 5.2f, 7, 9, 1.5f); }, Solid(Scale(c, 0.85f)));
    FillShape(
        img,
        [](float x, float y) {
            return std::min(RoundBoxDistance(x, y, 1.8f, 8, 3.6f, 12, 0.4f),
                            RoundBoxDistance(x, y, 4.4f, 8, 6.2f, 12, 0.4f));
        },
        Solid(Scale(c, 0.65f)));
    if (kind > 0)
        FillShape(
            img, [](float x, float y) { return RoundBoxDistance(x, y, 3, 6, 5, 8, 0.3f); }, Solid(palette::TextLight));
    // Placed by its top left corner, unlike the faces, which are placed by their centre.
    return {std::move(img), 0, 0};
}

}  // namespace

Distance Polygon(std::vector<std::pair<float, float>> points) {
    return [points = std::move(points)](float x, float y) { return PolygonDistance(x, y, points); };
}

// The sign is exact, but the size is exact only along the shorter radius. With radii 10 and 5, the
// point (0, 7) gives the true 2, while (14, 0) also gives 2 although it is 4 away. Both radii must
// be above zero.
Distance Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float nx = (x - cx) / rx, ny = (y - cy) / ry;
        return (std::sqrt(nx * nx + ny * ny) - 1) * std::min(rx, ry);
    };
}

// Takes one side of the outline in order and walks it back with y negated, so the contour stays
// closed without crossing itself. Points on the axis are not repeated: (24, 0), (16, 6), (14, 0)
// gains only (16, -6).
Distance Symmetric(const std::vector<std::pair<float, float>>& half) {
    std::vector<std::pair<float, float>> all = half;
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        if (it->second != 0) all.push_back({it->first, -it->second});
    return Polygon(all);
}

// The smaller distance joins the shape with its reflection across the craft's long axis, so one
// wing or pod describes a pair. The shape is copied in and evaluated twice per point.
Distance Mirrored(const Distance& shape) {
    return [shape](float x, float y) { return std::min(shape(x, y), shape(x, -y)); };
}

// For each direction the craft stays fixed and the screen's sample points are turned into its
// axes, so shapes need no rotation of their own. The frames are returned in direction order, each
// with its rim and cropped.
std::vector<Frame> PaintDirections(const std::vector<CraftPart>& parts, float reach, int ray) {
    std::vector<Frame> frames;
    // The 6 extra pixels leave about 3 on each side, enough for the rim: a reach of 24 gives a
    // picture of 54.
    const int size = static_cast<int>(std::ceil(reach * 2)) + 6;
    const float c = size / 2.0f;
    // Light from the upper left of the screen.
    const float lightX = -0.6f, lightY = -0.8f;
    for (int d = 0; d < 16; ++d) {
        const float a = DirectionAngle(d), ca = std::cos(a), sa = std::sin(a);
        // The inverse of the view: depth is stretched back by Slant first, then the point is
        // turned by the heading. Swapping the two steps would skew the craft as it turns.
        auto toCraft = [&](float sx, float sy, float& u, float& v) {
            const float px = sx - c, py = (sy - c) / Slant;
            u = px * ca + py * sa;
            v = -px * sa + py * ca;
        };
        Image img(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                Colour sum{0, 0, 0, 0};
                for (int sy = 0; sy < 3; ++sy)
                    for (int sx = 0; sx < 3; ++sx) {
                        float u, v;
                        const float px = x + (sx + 0.5f) / 3, py = y + (sy + 0.5f) / 3;
                        toCraft(px, py, u, v);
                        // Going from the last part to the first, the first hit is the topmost part
                        // and ends the search.
                        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
                            const float dist = it->shape(u, v);
                            if (dist >= 0) continue;
                            Colour col = it->colour;
                            if (!it->glow) {
                                // A bevel: edges that face the light are bright, the others dark.
                                float u2, v2;
                                // The light vector has length 1, so this probes 1.5 screen pixels
                                // towards the light. Working in screen space keeps the light still
                                // while the craft turns, and testing the part's own shape gives
                                // every non-glowing part its own bevel.
                                toCraft(px + lightX * 1.5f, py + lightY * 1.5f, u2, v2);
                                const float toward = it->shape(u2, v2);
                                toCraft(px - lightX * 1.5f, py - lightY * 1.5f, u2, v2);
                                const float away = it->shape(u2, v2);
                                // The bright side is tested first, so a part thinner than the
                                // probe on both sides comes out bright, not dark.
                                if (toward >= 0) col = Mix(col, palette::Highlight, 0.45f);
                                else if (away >= 0) col = Scale(col, 0.55f);
                                else col = Scale(col, 0.95f - 0.1f * (py - c) / c);
                            }
                            sum.r += col.r, sum.g += col.g, sum.b += col.b, sum.a += 1;
                            break;
                        }
                    }
                // Colour is averaged over the hits only, while alpha is the hits out of 9. Five
                // hits give 0.56, which Outline takes as solid; four give 0.44, which it does not.
                if (sum.a > 0) img.At(x, y) = Colour{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 9};
            }
        Outline(img, palette::Edge);
        frames.push_back(CropFrame(img, c, c, ray));
    }
    return frames;
}

// Each name here needs a branch in PaintUnitPicture, which throws for a name it does not know.
std::vector<std::string> UnitPictureNames() {
    return {"ships1", "ships2", "ships3", "shuttle", "colony",  "freight", "faces",
            "sface",  "city",   "ocity",  "port",   "hammer",  "hammero", "pop"};
}

// The position in the returned list is the frame number: direction within hull or quarter for
// craft, otherwise the plain index. Dock types start at 1, so type 1 is frame 0.
std::vector<Frame> PaintUnitPicture(const std::string& name) {
    if (name == "ships1") return ShipFamily(0);
    if (name == "ships2") return ShipFamily(1);
    if (name == "ships3") return ShipFamily(2);
    if (name == "shuttle") return Shuttle();
    if (name == "colony") return ColonyShip();
    if (name == "freight") return Freighter();
    std::vector<Frame> frames;
    if (name == "faces")
        for (int i = 0; i < 3; ++i) frames.push_back(Face(i));
    else if (name == "sface")
        for (int i = 0; i < 3; ++i) frames.push_back(SmallFace(i));
    else if (name == "city" || name == "ocity")
        for (int level = 0; level < 4; ++level) frames.push_back(CityMask(level, name == "ocity"));
    else if (name == "port")
        for (int type = 1; type <= 4; ++type) frames.push_back(Dock(type));
    else if (name == "hammer" || name == "hammero")
        for (int f = 0; f < 3; ++f) frames.push_back(Hammer(f, name == "hammero"));
    else if (name == "pop")
        for (int kind = 0; kind < 5; ++kind) frames.push_back(CrewIcon(kind));
    else throw std::runtime_error("no unit picture called " + name);
    return frames;
}

}  // namespace builder
