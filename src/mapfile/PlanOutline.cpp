/*
 * Computes an outline's signed area and places a point against it, in whole numbers throughout.
 */
#include "mapfile/PlanOutline.h"

// The square (0, 0), (2, 0), (2, 2), (0, 2) sums to 0 + 4 + 4 + 0 = 8; the reverse order gives -8.
int64_t CPlanOutline::TwiceArea() const
{
    int64_t sum = 0;
    const size_t n = m_corners.size();
    for (size_t i = 0; i < n; ++i) {
        const CPlanPoint& a = m_corners[i];
        const CPlanPoint& b = m_corners[(i + 1) % n];
        sum += a.x * b.z - b.x * a.z;
    }
    return sum;
}

CPlanOutline::Place CPlanOutline::Locate(const CPlanPoint& p, int64_t scale) const
{
    bool inside = false;
    const size_t n = m_corners.size();
    for (size_t i = 0; i < n; ++i) {
        // Scaling the corners up instead of dividing p keeps the test free of rounding.
        const CPlanPoint a{m_corners[i].x * scale, m_corners[i].z * scale};
        const CPlanPoint b{m_corners[(i + 1) % n].x * scale, m_corners[(i + 1) % n].z * scale};
        if (OnSegment(a, b, p))
            return Place::OnBoundary;
        // Crossings of the ray from p towards +x, each edge counted half-open in z.
        if ((a.z > p.z) != (b.z > p.z) && (Orientation(a, b, p) > 0) == (b.z > a.z))
            inside = !inside;
    }
    return inside ? Place::Inside : Place::Outside;
}
