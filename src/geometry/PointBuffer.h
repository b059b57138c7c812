#pragma once

#include "math/Vector.h"

// Appends points to a caller-owned buffer of fixed capacity and keeps the caller's count
// current (starting from 0). Once the buffer is full Emit refuses, so a clip that would
// need more points fails instead of writing past the buffer.
class CPointBuffer {
public:
    CPointBuffer(CVector* points, int capacity, int& count) : m_points(points), m_capacity(capacity), m_count(count)
    {
        m_count = 0;
    }

    bool Emit(const CVector& point)
    {
        if (m_count >= m_capacity)
            return false;
        m_points[m_count++] = point;
        return true;
    }
    void Reset() { m_count = 0; }

private:
    CVector* m_points;
    int m_capacity;
    int& m_count;
};
