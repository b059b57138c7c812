/*
 * Wraps the allocation functions so that each valid request adds one to a process-wide counter
 * before it is forwarded, even if the allocator then fails. The counter never goes down, so a
 * caller measures a stretch of work by subtracting two readings.
 */
#include "MallocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

// The C library's own entry points, which the interposed functions forward to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
}

namespace {

// Constant-initialized, so allocations made before static constructors run are counted too.
std::atomic<long long> g_allocations{0};

// Relaxed order is enough: the addition is atomic, and no other data is published through the
// counter.
void Count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

// Clearing the lowest set bit leaves zero only for a single bit: 8 & 7 = 0, but 12 & 11 = 8.
bool IsPowerOfTwo(size_t value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

long long MallocCounter::Count() { return g_allocations.load(std::memory_order_relaxed); }

extern "C" {

void* malloc(size_t size)
{
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size)
{
    Count();
    return __libc_realloc(pointer, size);
}

void* reallocarray(void* pointer, size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    // The realloc above does the counting; a Count here would count the call twice.
    return realloc(pointer, count * size);
}

void* memalign(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    // A rejected alignment is not counted, and on either error *result stays untouched.
    if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0)
        return EINVAL;
    Count();
    void* pointer = __libc_memalign(alignment, size);
    if (!pointer)
        return ENOMEM;
    *result = pointer;
    return 0;
}

void* valloc(size_t size)
{
    Count();
    return __libc_valloc(size);
}

void* pvalloc(size_t size)
{
    Count();
    return __libc_pvalloc(size);
}

}  // extern "C"
