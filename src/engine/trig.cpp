/*
 * Fills integer lookup tables once and answers sine, cosine, direction and distance queries from
 * them. BuildTrigTables must run first, since the tables hold zeros until then. Fine angles are
 * eighths of a degree, so a full turn is 2880 and a quarter 720; sines and cosines are scaled by
 * 128.
 */
#include "engine/trig.h"

#include <cmath>
#include <cstdlib>

int16_t SinTable[360];
int16_t CosTable[360];
int16_t FineSineTable[721];
int32_t AtanTable[721];
int32_t SqrtTable[129];

namespace {

// The game's tables were always built with this value of pi; keeping it keeps every angle the same.
constexpr double RadiansPerDegree = 3.14159 / 180.0;

// Rounds both signs alike, 2.5 to 3 and -2.5 to -3, so opposite angles get exactly opposite table
// values.
double RoundHalfAway(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

}  // namespace

void BuildSqrtTable() {
    // Square roots scaled by 2048: entry 4 is 4096 and entry 2 is 2896.
    for (int i = 0; i <= 128; ++i) SqrtTable[i] = static_cast<int32_t>(std::floor(std::sqrt(double(i)) * 2048.0 + 0.5));
}

void BuildTrigTables() {
    for (int d = 0; d < 360; ++d) {
        SinTable[d] = static_cast<int16_t>(RoundHalfAway(std::sin(d * RadiansPerDegree) * 128.0));
        CosTable[d] = static_cast<int16_t>(RoundHalfAway(std::cos(d * RadiansPerDegree) * 128.0));
    }
    // One quarter turn in eighths of a degree: entry 240 is 30 degrees and holds 64.
    for (int e = 0; e <= 720; ++e)
        FineSineTable[e] = static_cast<int16_t>(RoundHalfAway(std::sin(e * RadiansPerDegree / 8.0) * 128.0));
    // Indexed by slope in 720ths, giving eighths of a degree; entry 720, slope 1, holds 360, which
    // is 45 degrees.
    for (int i = 0; i <= 720; ++i)
        AtanTable[i] = static_cast<int32_t>(std::floor(std::atan(i / 720.0) / (RadiansPerDegree / 8.0) + 0.5));
    BuildSqrtTable();
}

int32_t WrapDegrees(int32_t a) {
    if (a < 0) a += 360;
    else if (a >= 360) a -= 360;
    // One step covers every ordinary caller; a wilder angle must still land inside the tables.
    if (a < 0 || a >= 360) {
        a %= 360;
        if (a < 0) a += 360;
    }
    return a;
}

int32_t SinDeg(int32_t a) { return SinTable[WrapDegrees(a)]; }
int32_t CosDeg(int32_t a) { return CosTable[WrapDegrees(a)]; }

int32_t SinEighth(int32_t e) {
    // A negative angle becomes a huge unsigned value and falls through to 0. The other quarters
    // mirror the table: 1680 (210 degrees) gives -FineSineTable[240] = -64.
    const uint32_t u = static_cast<uint32_t>(e);
    if (u <= 720) return FineSineTable[u];
    if (u <= 1440) return FineSineTable[1440 - u];
    if (u <= 2160) return -FineSineTable[u - 1440];
    if (u <= 2880) return -FineSineTable[2880 - u];
    return 0;
}

int32_t CosEighth(int32_t e) {
    // Cosine is sine a quarter turn ahead. A full turn is taken off once, so 2880 becomes 3600 -
    // 2880 = 720 and gives 128.
    uint32_t t = static_cast<uint32_t>(e) + 720u;
    if (t >= 2880u) t -= 2880u;
    return SinEighth(static_cast<int32_t>(t));
}

int32_t Atan2Eighth(int32_t dy, int32_t dx) {
    const uint64_t ax = static_cast<uint64_t>(std::llabs(dx));
    const uint64_t ay = static_cast<uint64_t>(std::llabs(dy));
    int32_t q;
    // The smaller side is divided by the larger, which keeps the index within the table; steep
    // angles are taken from 720 instead. Equal sides give 360, and a zero vector gives 0.
    if (ay < ax) q = ay == 0 ? 0 : AtanTable[ay * 720 / ax];
    else if (ax < ay) q = ax == 0 ? 720 : 720 - AtanTable[ax * 720 / ay];
    else q = ax == 0 ? 0 : 360;
    // Moves the first-quarter angle into its real quarter: dx = -3, dy = 3 gives 1440 - 360 =
    // 1080, or 135 degrees.
    if (dx < 0) return dy < 0 ? q + 1440 : 1440 - q;
    // A slope so slight that it rounded to 0 stays 0; subtracting would give 2880, outside the
    // range.
    if (dy < 0 && q != 0) return 2880 - q;
    return q;
}

int32_t Atan2Deg(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return static_cast<int32_t>(static_cast<uint32_t>(Atan2Eighth(y1 - y0, x1 - x0)) >> 3);
}

int32_t GetDirectionDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* distance) {
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    const int32_t e = Atan2Eighth(static_cast<int32_t>(dy), static_cast<int32_t>(dx));
    int64_t d;
    // Dividing by the function of the longer side keeps the divisor large and the error small. For
    // dx = 30, dy = 40 the angle is 425, its sine 102, and 40 * 128 / 102 gives 50.
    if (std::llabs(dx) > std::llabs(dy)) {
        const int32_t co = CosEighth(e);
        d = co != 0 ? dx * 128 / co : dy;
    } else {
        const int32_t si = SinEighth(e);
        d = si != 0 ? dy * 128 / si : dx;
    }
    if (d < 0) d = -d;
    if (distance) *distance = static_cast<int32_t>(d);
    return e >> 3;
}
