#pragma once

// Counts every heap allocation of the process: malloc, calloc, realloc, reallocarray,
// memalign, posix_memalign, aligned_alloc, valloc and pvalloc, whoever calls them (the
// program, the C++ library's operator new, the GL driver and its threads). Linking
// MallocCounter.cpp into an executable interposes these functions; they forward to the C
// library's allocator.
namespace MallocCounter {

// Allocations made so far.
long long Count();

}  // namespace MallocCounter
