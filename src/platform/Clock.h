#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock, wrapped to 32 bits: differences between two
// readings are taken modulo 2^32.
uint32_t GetMilliseconds();
