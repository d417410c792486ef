// Floating-point RGBA pictures and the anti-aliased shapes, gradients and noise the archive
// builder paints the game's interface with. Every picture generator of the builder draws into an
// Image; the item writers turn it into sprites, TGA pictures or previews.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace builder {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

Colour Rgb(int r, int g, int b, float a = 1.0f);
Colour Mix(const Colour& a, const Colour& b, float t);
Colour Scale(const Colour& c, float k);  // colour channels only

// Straight (not premultiplied) colour with alpha, row-major from the top-left pixel.
class Image {
public:
    Image() = default;
    Image(int width, int height, Colour fill = {0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    Colour& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Colour& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Source-over blend of a colour with an extra coverage factor.
    void Blend(int x, int y, const Colour& c, float coverage);
    // Adds light: the colour times coverage is added to the channels, alpha raised likewise.
    void AddLight(int x, int y, const Colour& c, float coverage);

    void Fill(const Colour& c);
    // Draws another image over this one with its top-left corner at (x, y).
    void Paste(const Image& other, int x, int y);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Colour> pixels_;
};

// Signed distance of a point to a shape (negative inside), in pixels.
using Distance = std::function<float(float x, float y)>;
// The colour of a shape at a point (for gradients and shading inside a shape).
using Shader = std::function<Colour(float x, float y)>;

// Fills every pixel of the box [x0, x1) x [y0, y1) whose centre lies inside the shape, with
// coverage from the distance at the pixel centre (a one-pixel anti-aliased edge). 4 x 4
// supersampling is used where `supersample` is set, for shapes whose distance is not exact.
void FillShape(Image& img, int x0, int y0, int x1, int y1, const Distance& dist, const Shader& shade,
               bool supersample = false);
void FillShape(Image& img, const Distance& dist, const Shader& shade, bool supersample = false);

// Distance functions of the shapes the pictures are made of.
float CircleDistance(float x, float y, float cx, float cy, float r);
float RoundBoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius);
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
float PolygonDistance(float x, float y, const std::vector<std::pair<float, float>>& points);
float RingDistance(float x, float y, float cx, float cy, float r, float halfWidth);
// An arc of a ring from angle a0 to a1 (radians, counter-clockwise from +x, y down on screen).
float ArcDistance(float x, float y, float cx, float cy, float r, float halfWidth, float a0, float a1);

Shader Solid(const Colour& c);
Shader VerticalGradient(float y0, const Colour& top, float y1, const Colour& bottom);

// Tileable value noise with `period` cells across the tile; fbm sums `octaves` of it, 0..1.
float PeriodicNoise(float x, float y, int period, uint32_t seed);
float PeriodicFbm(float x, float y, int period, int octaves, uint32_t seed);

// A separable box blur run three times (close to a Gaussian) over all four channels, with the
// edges clamped or wrapped around.
void Blur(Image& img, int radius, bool wrap = false);

// A small deterministic generator for placing stars and picking variations.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t Next();
    float Unit();  // 0 <= value < 1
    float Range(float lo, float hi);
    int Below(int n);

private:
    uint32_t state_;
};

}  // namespace builder
