// Counts the calls into the C allocator (malloc, calloc, realloc, the aligned forms;
// operator new lands there too) made on any thread, for tests that a stretch of code,
// the libraries it calls included, allocates nothing.
//
// Under AddressSanitizer the count comes from the sanitizer's allocation hook; without
// it, this file replaces the malloc family for the whole program, forwarding to glibc's
// own (glibc only). Either way it is for a whole program: include it in exactly one source file of
// a test executable.
//
// With LUDO_ALLOCATION_STACKS set in the environment, a sanitized build prints the stack
// of every allocation it counts, to find where one comes from.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define LUDO_COUNT_BY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUDO_COUNT_BY_SANITIZER 1
#endif
#endif

#ifdef LUDO_COUNT_BY_SANITIZER
// The sanitizer runtime's own (GCC installs no header for them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" void __sanitizer_print_stack_trace();
#endif

namespace alloc_test {

inline std::atomic<bool> gCounting{false};
inline std::atomic<long> gAllocations{0};

inline void countOne() {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
}

#ifdef LUDO_COUNT_BY_SANITIZER
inline const bool gPrintStacks = std::getenv("LUDO_ALLOCATION_STACKS") != nullptr;
inline void onMalloc(const volatile void*, std::size_t) {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gPrintStacks) __sanitizer_print_stack_trace();
}
inline void onFree(const volatile void*) {}
inline const int gHooksInstalled = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
#endif

// Allocates once with malloc, on another thread, in a way no optimiser may remove (the
// pointer escapes), so a test can show that the counter counts what it must. Starting
// and joining the thread are left out of the count.
inline void allocateOnce() {
    std::atomic<bool> ready{false}, go{false}, done{false};
    const bool counting = gCounting.exchange(false);
    std::thread other([&] {
        ready = true;
        while (!go.load()) std::this_thread::yield();
        void* p = std::malloc(24);
        asm volatile("" : : "r"(p) : "memory");
        std::free(p);
        done = true;
    });
    while (!ready.load()) std::this_thread::yield();
    gCounting = counting;
    go = true;
    while (!done.load()) std::this_thread::yield();
    gCounting = false;
    other.join();
    gCounting = counting;
}

// Allocations made while `run` runs, on any thread.
template <class F>
long allocationsIn(F&& run) {
    gAllocations = 0;
    gCounting = true;
    run();
    gCounting = false;
    return gAllocations.load();
}

}  // namespace alloc_test

#if !defined(LUDO_COUNT_BY_SANITIZER) && defined(__GLIBC__)
// glibc's own allocator, which these forward to. Where there is neither the sanitizer
// nor glibc (the web toolchain's libc), nothing is replaced and nothing is counted: the
// tests that use this are not run there.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    alloc_test::countOne();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    alloc_test::countOne();
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    alloc_test::countOne();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    alloc_test::countOne();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    alloc_test::countOne();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    alloc_test::countOne();
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}
#endif
