// The four technology ages and their names. Research, the New Game choices and the news lines
// that announce a new age all name an age through AgeName.
#pragma once
#include <cstdint>

constexpr int32_t TechAgeCount = 4;

// Short name ("Atomic") with longForm 0, else the age's full name ("Atomic Age"); an empty text
// for an age outside 0..3.
const char* AgeName(int32_t age, int32_t longForm);
