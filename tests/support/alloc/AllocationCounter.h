#pragma once

// Counts the heap allocations of the whole process. Linking AllocationCounter.cpp
// replaces the global operator new; under AddressSanitizer, which brings its own
// allocator, nothing is replaced and kAvailable is false.
namespace AllocationCounter {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAvailable = false;
#else
constexpr bool kAvailable = true;
#endif

// Allocations made so far.
long long Count();

} // namespace AllocationCounter
