/*
 * Turns shapes and noise into pixels. FillShape asks a Distance function how far each pixel of a
 * box lies from a shape's edge, makes that a coverage and passes the Shader's colour to
 * Image::Blend, which skips points outside the picture. Colours are kept straight, so Blend,
 * AddLight and BlurLine weight them by alpha and divide it out again. Noise and Dice depend on
 * nothing but their arguments and seed, so results repeat from run to run.
 */
#include "builder/image.h"

#include <algorithm>
#include <cmath>

namespace builder {

Colour Rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour Scale(const Colour& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

// Both colours are weighted by alpha and the sum is divided by the new alpha. Half coverage of an
// opaque colour over an empty pixel gives alpha 0.5 and the colour undimmed; over an opaque pixel
// it gives alpha 1 and an even mix.
void Image::Blend(int x, int y, const Colour& c, float coverage) {
    if (!Inside(x, y)) return;
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    Colour& d = At(x, y);
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 0) return;
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / outA;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / outA;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / outA;
    d.a = outA;
}

void Image::AddLight(int x, int y, const Colour& c, float coverage) {
    if (!Inside(x, y)) return;
    const float k = std::clamp(coverage, 0.0f, 1.0f) * c.a;
    Colour& d = At(x, y);
    // Light over a partly transparent pixel: keep the colour a weighted average so the added
    // light shows at its own hue where the pixel was empty.
    const float oldA = d.a;
    const float addA = k;
    // Once alpha is capped at 1 the division no longer averages and the pixel brightens: red 0.4
    // at alpha 1 plus red 1.0 at k 0.5 gives 0.9.
    const float newA = std::min(1.0f, oldA + addA);
    if (newA <= 0) return;
    d.r = std::min(1.0f, (d.r * oldA + c.r * addA) / newA);
    d.g = std::min(1.0f, (d.g * oldA + c.g * addA) / newA);
    d.b = std::min(1.0f, (d.b * oldA + c.b * addA) / newA);
    d.a = newA;
}

void Image::Fill(const Colour& c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Image::Paste(const Image& other, int x, int y) {
    for (int j = 0; j < other.Height(); ++j)
        for (int i = 0; i < other.Width(); ++i) {
            const Colour& c = other.At(i, j);
            Blend(x + i, y + j, c, 1.0f);
        }
}

void FillShape(Image& img, int x0, int y0, int x1, int y1, const Distance& dist, const Shader& shade,
               bool supersample) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, img.Width());
    y1 = std::min(y1, img.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            float coverage;
            // Only the sign of the distance counts here, so coverage moves in steps of 1/16
            // however inexact its size is.
            if (supersample) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) inside += dist(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) < 0;
                coverage = inside / 16.0f;
            } else {
                // Distance -0.5 gives full coverage, 0 gives half and 0.5 none. Pixels centred
                // just outside the edge are painted too, so a caller's box needs room for them.
                coverage = std::clamp(0.5f - dist(cx, cy), 0.0f, 1.0f);
            }
            if (coverage > 0) img.Blend(x, y, shade(cx, cy), coverage);
        }
}

void FillShape(Image& img, const Distance& dist, const Shader& shade, bool supersample) {
    FillShape(img, 0, 0, img.Width(), img.Height(), dist, shade, supersample);
}

float CircleDistance(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// The box is shrunk by the radius, measured as a sharp box, then grown back, which rounds the
// corners. For the box 0..10 with radius 2, the point (10, 5) has qx 2 and qy -3, so the result is
// 2 + 0 - 2 = 0, on the edge.
float RoundBoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // A segment of zero length has no direction; t = 0 then measures from its one point, which
    // makes a disc.
    const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

// The size is the distance to the nearest edge; the sign comes from counting the edges crossed by
// a ray towards +x, odd meaning inside. The last point joins the first. Comparing with > on both
// ends skips level edges, so the division by yj - yi is never by zero.
float PolygonDistance(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    float d = 1e30f;
    bool inside = false;
    const size_t n = pts.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = pts[i];
        const auto [xj, yj] = pts[j];
        d = std::min(d, SegmentDistance(x, y, xj, yj, xi, yi, 0));
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -d : d;
}

float RingDistance(float x, float y, float cx, float cy, float r, float halfWidth) {
    return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
}

float ArcDistance(float x, float y, float cx, float cy, float r, float halfWidth, float a0, float a1) {
    // The angle is shifted by whole turns into a0..a0 + 2 pi before it is compared with a1. Points
    // beyond the arc measure to the nearer end point, which gives round ends.
    float a = std::atan2(y - cy, x - cx);
    const float twoPi = 6.2831853f;
    while (a < a0) a += twoPi;
    while (a >= a0 + twoPi) a -= twoPi;
    if (a <= a1) return RingDistance(x, y, cx, cy, r, halfWidth);
    const float d0 = std::hypot(x - (cx + r * std::cos(a0)), y - (cy + r * std::sin(a0)));
    const float d1 = std::hypot(x - (cx + r * std::cos(a1)), y - (cy + r * std::sin(a1)));
    return std::min(d0, d1) - halfWidth;
}

Shader Solid(const Colour& c) {
    return [c](float, float) { return c; };
}

Shader VerticalGradient(float y0, const Colour& top, float y1, const Colour& bottom) {
    // Captured by value, so the shader may outlive the arguments. The 1e-3 floor turns an empty or
    // reversed span into a hard step at y0.
    return
        [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / std::max(1e-3f, y1 - y0), 0.0f, 1.0f)); };
}

static float Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777216.0f;
}

// Blends the hashes of the four surrounding lattice points, with eased weights so cell borders do
// not show. Wrapping the lattice index makes the tile repeat: with period 4, column 4 reads column
// 0 and column -1 reads column 3.
float PeriodicNoise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    const float a = Hash(wrap(ix), wrap(iy), seed), b = Hash(wrap(ix + 1), wrap(iy), seed);
    const float c = Hash(wrap(ix), wrap(iy + 1), seed), d = Hash(wrap(ix + 1), wrap(iy + 1), seed);
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

float PeriodicFbm(float x, float y, int period, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * PeriodicNoise(x, y, period, seed + o * 101);
        norm += amp;
        x *= 2;
        y *= 2;
        // The period doubles together with the coordinates, so each finer octave still repeats
        // over the same tile.
        period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

static void BlurLine(std::vector<Colour>& line, int radius, bool wrap) {
    const int n = static_cast<int>(line.size());
    std::vector<Colour> out(n);
    for (int i = 0; i < n; ++i) {
        Colour s{0, 0, 0, 0};
        for (int k = -radius; k <= radius; ++k) {
            int j = i + k;
            if (wrap) j = ((j % n) + n) % n;
            else j = std::clamp(j, 0, n - 1);
            const Colour& c = line[j];
            // Premultiplied sums, so transparent neighbours do not darken the colour.
            s.r += c.r * c.a;
            s.g += c.g * c.a;
            s.b += c.b * c.a;
            s.a += c.a;
        }
        const float w = 2.0f * radius + 1;
        // Colour is divided by the summed alpha to make it straight again, while alpha itself is
        // averaged over the window's 2 * radius + 1 entries.
        out[i] = s.a > 0 ? Colour{s.r / s.a, s.g / s.a, s.b / s.a, s.a / w} : Colour{0, 0, 0, 0};
    }
    line.swap(out);
}

void Blur(Image& img, int radius, bool wrap) {
    if (radius <= 0) return;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<Colour> line;
        for (int y = 0; y < img.Height(); ++y) {
            line.assign(&img.At(0, y), &img.At(0, y) + img.Width());
            BlurLine(line, radius, wrap);
            for (int x = 0; x < img.Width(); ++x) img.At(x, y) = line[x];
        }
        line.resize(img.Height());
        for (int x = 0; x < img.Width(); ++x) {
            for (int y = 0; y < img.Height(); ++y) line[y] = img.At(x, y);
            BlurLine(line, radius, wrap);
            for (int y = 0; y < img.Height(); ++y) img.At(x, y) = line[y];
        }
    }
}

// A xorshift step never turns a nonzero state into zero, which is why the constructor replaces
// seed 0. Each call moves the sequence on, so an added draw changes all later ones.
uint32_t Dice::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// The top 24 bits fit a float exactly, so the quotient cannot round up to 1.
float Dice::Unit() { return (Next() >> 8) / 16777216.0f; }
float Dice::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
int Dice::Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0; }

}  // namespace builder
