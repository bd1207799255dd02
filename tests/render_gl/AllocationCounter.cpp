// Replaces every global allocation function with a counting one on top of malloc, so that memory
// from any form of new meets a matching free whichever library deletes it.
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Routes the replaced operators new through one counting helper on top of the C allocator, and the
// matching deletes to free. The throwing forms go through Allocate, which turns a null result into
// bad_alloc; the nothrow forms return the null. Callers read the running total twice and subtract,
// since it is never reset.
std::atomic<long> allocations{0};

void* TryAllocate(std::size_t size, std::size_t alignment = 0) noexcept {
    // Counted before the attempt, so a failed allocation counts too. Relaxed order is enough: the
    // total must lose no increments, but it orders no other memory.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which Allocate would take for a failure.
    if (size == 0) size = 1;
    // malloc already satisfies alignments up to this one; the default of 0 also takes this way.
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
    // 128.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded);
}

void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (void* p = TryAllocate(size, alignment)) return p;
    throw std::bad_alloc();
}

std::size_t Alignment(std::align_val_t alignment) {
    return static_cast<std::size_t>(alignment);
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, Alignment(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, Alignment(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return TryAllocate(size, Alignment(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return TryAllocate(size, Alignment(a));
}

// free accepts memory from both malloc and aligned_alloc, so the deletes need neither size nor
// alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace kolibri::render::testing {

// Covers all threads since the program started, including allocations made before main.
long AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace kolibri::render::testing
