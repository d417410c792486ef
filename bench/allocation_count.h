// The global operator new replaced by one that counts, for the benchmarks that report allocations
// once warm. Included by one source file of a benchmark program only: it defines the operators.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

int64_t Allocations = 0;

}  // namespace

// Every form goes through the counting operator new and the one operator delete, both out of
// line, so the compiler does not pair a malloc and a free across them.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++Allocations;
    if (void* const p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
