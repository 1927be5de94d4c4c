/*
 * Replaces the global operator new and delete with versions built on malloc and free, and counts
 * the allocations per thread. The new forms defined here lead to Allocate, where the count goes
 * up; the delete forms just free. Direct calls to malloc are not counted.
 */
#include "tests/support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Per thread, so that counting costs a plain increment rather than an atomic one: the heap floor the
// benchmarks compare against would otherwise pay for the counting.
thread_local std::uint64_t t_allocations = 0;

void* Allocate(std::size_t size, std::size_t alignment) {
    // Counted before the memory is obtained, so a failed attempt counts too.
    ++t_allocations;
    // malloc(0) may return null, which AllocateOrThrow would take for exhausted memory; operator
    // new must give a real pointer even for zero bytes.
    if (size == 0) size = 1;
    // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
    // 128.
    return alignment > alignof(std::max_align_t)
               ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
               : std::malloc(size);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* memory = Allocate(size, alignment)) return memory;
    throw std::bad_alloc();
}

}  // namespace

std::uint64_t AllocationCounter::Count() {
    return t_allocations;
}

void* operator new(std::size_t size) {
    return AllocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
// Goes to Allocate directly, since a noexcept function that let bad_alloc out would end the
// program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, alignof(std::max_align_t));
}

// Both malloc and aligned_alloc memory is released by free, so the delete forms need neither size
// nor alignment.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
