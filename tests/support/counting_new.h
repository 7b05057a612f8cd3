// A global operator new that counts, for tests that a stretch of code allocates nothing.
// Replacing operator new is for a whole program: include this in exactly one source
// file of a test executable.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace alloc_test {

inline std::atomic<bool> gCounting{false};
inline std::atomic<long> gAllocations{0};

inline void* allocate(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

// Allocates once, in a way no optimiser may remove (the pointer escapes), so a test can
// show that the counter counts.
inline void allocateOnce() {
    void* p = ::operator new(1);
    asm volatile("" : : "r"(p) : "memory");
    ::operator delete(p);
}

// Allocations made while `run` runs.
template <class F>
long allocationsIn(F&& run) {
    gAllocations = 0;
    gCounting = true;
    run();
    gCounting = false;
    return gAllocations.load();
}

}  // namespace alloc_test

void* operator new(std::size_t n) {
    return alloc_test::allocate(n);
}
void* operator new[](std::size_t n) {
    return alloc_test::allocate(n);
}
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
// The non-throwing forms too (std::stable_sort's scratch buffer uses them): every form
// must come from the same allocator as the deletes above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return alloc_test::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return alloc_test::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
