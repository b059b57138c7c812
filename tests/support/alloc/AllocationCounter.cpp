/*
 * Every replaced form of new ends in one function that bumps an atomic counter, and every delete
 * ends in free. Relaxed order is enough because the count guards no other data.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_count{0};

} // namespace

long long AllocationCounter::Count() { return g_count.load(std::memory_order_relaxed); }

#if !defined(__SANITIZE_ADDRESS__)
// GCC takes the malloc/free pairs below for mismatched allocation functions.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    // Counted before malloc runs, so an attempt that ends in bad_alloc counts too.
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
