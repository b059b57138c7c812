#include "portal/WindowPixels.h"

#include <algorithm>
#include <cmath>

#include "portal/PolygonClipping.h"
#include "portal/PortalTolerances.h"

namespace {

// Points nearer the eye than this along the view axis are not projected.
constexpr float kNearestDepth = 1e-4f;
// A point projected farther than this many pixels off the grid is beside the eye.
constexpr float kFarthestPixel = 1e6f;

static_assert(kMaxClipPoints == 64, "a window has at most the clip buffers' points");

} // namespace

void CWindowPixels::Set(const CObjectFrame& camera, int width, int height, float focalLength)
{
    m_camera = camera;
    m_columns = width;
    m_rows = height;
    m_width = static_cast<float>(width);
    m_height = static_cast<float>(height);
    m_focalLength = focalLength;
    m_known = width > 0 && height > 0 && focalLength > 0.0f;
}

float CWindowPixels::CoveredArea(const CVector* points, int count, unsigned int depth, const CVector* mirrorPoints,
                                 const CVector* mirrorNormals, CPixelRect& bounds, bool& hasBounds) const
{
    const float whole = m_width * m_height;
    hasBounds = m_known;
    bounds = CPixelRect{0, 0, m_columns, m_rows};
    if (!m_known || count > kMaxPoints)
        return whole > 0.0f ? whole : 1.0f;
    if (count < 3)
        return 0.0f;
    float x[kMaxPoints];
    float y[kMaxPoints];
    for (int i = 0; i < count; ++i) {
        CVector p = points[i];
        for (unsigned int level = depth; level >= 1; --level) {
            const CVector& n = mirrorNormals[level - 1];
            p = p.Add(n.Scale(-2.0f * p.Subtract(mirrorPoints[level - 1]).Dot(n)));
        }
        const CVector g = p.Subtract(m_camera.position);
        const float z = g.Dot(m_camera.axis2);
        if (!(z > kNearestDepth))
            return whole;
        const float k = m_focalLength / z;
        x[i] = 0.5f * m_width - g.Dot(m_camera.axis0) * k;
        y[i] = 0.5f * m_height + g.Dot(m_camera.axis1) * k;
        if (!(std::fabs(x[i]) < kFarthestPixel) || !(std::fabs(y[i]) < kFarthestPixel))
            return whole;
    }
    if (!CoversPixelCentre(x, y, count))
        return 0.0f;
    float left = x[0], right = x[0], bottom = y[0], top = y[0];
    for (int i = 1; i < count; ++i) {
        left = std::min(left, x[i]);
        right = std::max(right, x[i]);
        bottom = std::min(bottom, y[i]);
        top = std::max(top, y[i]);
    }
    // A pixel beyond each side, for the rounding of the rasteriser's corners.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int x1 = std::min(m_columns, static_cast<int>(std::ceil(right)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(bottom)) - 1);
    const int y1 = std::min(m_rows, static_cast<int>(std::ceil(top)) + 1);
    bounds = CPixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    double twice = 0.0;
    for (int i = 0; i < count; ++i) {
        const int j = i + 1 < count ? i + 1 : 0;
        twice += static_cast<double>(x[i]) * y[j] - static_cast<double>(x[j]) * y[i];
    }
    // A window that covers a centre counts as at least one pixel.
    return std::max(1.0f, static_cast<float>(std::fabs(twice) * 0.5));
}

bool CWindowPixels::CoversPixelCentre(const float* x, const float* y, int count) const
{
    float top = y[0];
    float bottom = y[0];
    for (int i = 1; i < count; ++i) {
        top = std::max(top, y[i]);
        bottom = std::min(bottom, y[i]);
    }
    // Rows whose centres lie within the outline's height, with the margin, inside the grid.
    const int firstRow = std::max(0, static_cast<int>(std::ceil(bottom - 0.5f - kCentreMargin)));
    const int lastRow = std::min(m_rows - 1, static_cast<int>(std::floor(top - 0.5f + kCentreMargin)));
    for (int row = firstRow; row <= lastRow; ++row) {
        // The outline's extent along x within the band of the margin round the row's
        // centre line: its spans at the band's edges and its corners inside the band.
        const float centre = static_cast<float>(row) + 0.5f;
        const float low = std::max(bottom, centre - kCentreMargin);
        const float high = std::min(top, centre + kCentreMargin);
        if (low > high)
            continue;
        float left = m_width;
        float right = -1.0f;
        const auto include = [&left, &right](float value) {
            left = std::min(left, value);
            right = std::max(right, value);
        };
        for (int i = 0; i < count; ++i) {
            if (y[i] >= low && y[i] <= high)
                include(x[i]);
            const int j = i + 1 < count ? i + 1 : 0;
            for (const float line : {low, high}) {
                if ((y[i] - line) * (y[j] - line) < 0.0f)
                    include(x[i] + (x[j] - x[i]) * ((line - y[i]) / (y[j] - y[i])));
            }
        }
        const int firstColumn = std::max(0, static_cast<int>(std::ceil(left - 0.5f - kCentreMargin)));
        const int lastColumn = std::min(m_columns - 1, static_cast<int>(std::floor(right - 0.5f + kCentreMargin)));
        if (firstColumn <= lastColumn)
            return true;
    }
    return false;
}
