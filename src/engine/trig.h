// Integer angle work for the whole game: sine and cosine tables of whole degrees (x128), a finer
// quarter-wave sine in eighths of a degree, an arctangent table, the square-root table behind
// IntSqrt, and the direction-and-distance routine that ships, monsters and map code lean on.
#pragma once
#include <cstdint>

extern int16_t SinTable[360];
extern int16_t CosTable[360];
extern int16_t FineSineTable[721];
extern int32_t AtanTable[721];
extern int32_t SqrtTable[129];

// Builds all five tables; building again gives the same tables.
void BuildTrigTables();
void BuildSqrtTable();

// Brings degrees into 0..359.
int32_t WrapDegrees(int32_t a);
int32_t SinDeg(int32_t a);
int32_t CosDeg(int32_t a);
// Sine of e eighths of a degree (x128) for 0 <= e <= 2880, else 0.
int32_t SinEighth(int32_t e);
int32_t CosEighth(int32_t e);
// Direction of (dx, dy) in eighths of a degree, 0..2879; y grows downward, so angles run clockwise.
int32_t Atan2Eighth(int32_t dy, int32_t dx);
int32_t Atan2Deg(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Direction in degrees from (x0, y0) to (x1, y1); distance gets the table-approximated length.
int32_t GetDirectionDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* distance);
