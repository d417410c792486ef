// Counts the heap allocations the program makes while a test has the counter armed. Under the
// address sanitizer its malloc hook sees every block, C++ and C (the growable arrays' calloc and
// realloc) alike; without it, the test program's global operator new is replaced.
#pragma once
#include <cstdint>

namespace testalloc {

// Starts counting from zero.
void Arm();
// Stops counting; returns the allocations made since Arm.
uint64_t Disarm();

}  // namespace testalloc
