#pragma once

#include <cstddef>

// Bytes a texture table lets its file textures take at most: their decoded texels, and a
// third more for a mipmapped texture's smaller levels. It guards the memory against a data
// folder of many huge but valid files (32 files of the largest accepted size would need
// 32 GiB); the program's own textures take under 4 MiB of it.
constexpr size_t kTextureBudgetBytes = size_t(1) << 30;

// A byte budget: reservations succeed while they fit in what is left, and released bytes
// become free again.
class CTextureBudget {
public:
    explicit CTextureBudget(size_t limitBytes = kTextureBudgetBytes) : limit(limitBytes) {}

    // Takes bytes from what is left; false (nothing taken) when they do not fit.
    bool Reserve(size_t bytes);
    // Gives back bytes taken by Reserve.
    void Release(size_t bytes);
    size_t Limit() const { return limit; }
    size_t Spent() const { return spent; }

private:
    size_t limit;
    size_t spent = 0;
};
