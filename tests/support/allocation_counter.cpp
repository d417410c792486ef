/*
 * Counts an allocation when two flags are up: the program-wide gArmed and the allocating thread's
 * own tArming. Allocations reach the count by a route chosen at compile time, either hooks in the
 * sanitizer's allocator or operator new forms built on malloc and aligned_alloc. Arm and Disarm
 * belong on the same thread, since Disarm lowers only the calling thread's tArming.
 */
#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_COUNT_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(QUORVANE_COUNT_MALLOC)
// GCC announces the sanitizer with this macro, Clang through __has_feature; the second condition
// avoids defining the name twice.
#define QUORVANE_COUNT_MALLOC 1
#endif

#ifdef QUORVANE_COUNT_MALLOC
#include <sanitizer/allocator_interface.h>
#endif

namespace {

bool gArmed = false;
uint64_t gCount = 0;
// Only the thread that armed the counter counts: the audio thread allocates on its own time.
thread_local bool tArming = false;

#ifdef QUORVANE_COUNT_MALLOC
// Runs inside the allocator, so it must not allocate itself.
void OnMalloc(const volatile void*, std::size_t) {
    if (gArmed && tArming) ++gCount;
}
// The hooks are installed as a pair, so frees get an empty one.
void OnFree(const volatile void*) {}
#else
void* Allocate(std::size_t size, bool nothrow) {
    if (gArmed && tArming) ++gCount;
    // malloc(0) may return null, which would look like a failure here, so a request for 0 bytes
    // asks for 1.
    void* const block = std::malloc(size ? size : 1);
    if (!block && !nothrow) throw std::bad_alloc();
    return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t align, bool nothrow) {
    if (gArmed && tArming) ++gCount;
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
    // requires: 100 bytes at alignment 64 become 128.
    void* const block = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!block && !nothrow) throw std::bad_alloc();
    return block;
}

#endif

}  // namespace

namespace testalloc {

void Arm() {
#ifdef QUORVANE_COUNT_MALLOC
    // Once for the program: the sanitizer keeps a handful of hooks.
    static const int hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    (void)hooked;
#endif
    gCount = 0;
    tArming = true;
    // Raised last, so nothing done while arming is counted.
    gArmed = true;
}

uint64_t Disarm() {
    gArmed = false;
    tArming = false;
    return gCount;
}

}  // namespace testalloc

#ifndef QUORVANE_COUNT_MALLOC
// Without the sanitizer, whose own operator new checks that each block is freed the way it was
// made, the C++ allocations are counted here.
void* operator new(std::size_t size) { return Allocate(size, false); }
void* operator new[](std::size_t size) { return Allocate(size, false); }
// The nothrow forms are noexcept, so they pass true and return null; an exception leaving them
// would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, true); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align, false); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align, false); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align, true);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align, true);
}
// Blocks from malloc and aligned_alloc both go back through free, so the delete forms can ignore
// size and alignment.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
#endif
