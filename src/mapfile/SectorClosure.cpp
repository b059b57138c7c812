/*
 * Turns the polygon sides of a sector into undirected edges, sorts them by vertex index and looks
 * for one that no other polygon covers. Each edge is tried first by binary search for another
 * polygon with the same two ends, then by geometry against collinear edges. Both tests read
 * m_edges, so the list must be filled and sorted before either runs. Vertices at the same place
 * but with different indices can match only in the geometric test.
 */
#include "mapfile/SectorClosure.h"

#include <algorithm>
#include <cmath>
#include <utility>

bool CSectorClosure::FindOpenEdge(const std::vector<CVertex>& vertices, const CMapDescription::Sector& sector,
                                  int& polygon, int& corner)
{
    m_edges.clear();
    for (size_t i = 0; i < sector.polygons.size(); ++i) {
        const std::vector<CMapDescription::Corner>& corners = sector.polygons[i].corners;
        for (size_t k = 0; k < corners.size(); ++k) {
            const int a = corners[k].vertex;
            const int b = corners[(k + 1) % corners.size()].vertex;
            // Ordering the ends makes both directions of a side equal: 7 to 3 in one polygon and 3
            // to 7 in its neighbour both become (3, 7).
            m_edges.push_back(Edge{std::min(a, b), std::max(a, b), static_cast<int>(i), static_cast<int>(k)});
        }
    }
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge& x, const Edge& y) {
        return std::make_pair(x.low, x.high) < std::make_pair(y.low, y.high);
    });
    // Report the first open edge in file order, whatever order the sort left them in.
    bool open = false;
    for (const Edge& edge : m_edges) {
        if (SharedExactly(edge) || CoveredAlong(vertices, edge))
            continue;
        // The outputs are read only after an open edge has set them, so their initial values do
        // not matter; a closed sector leaves them untouched.
        if (!open || std::make_pair(edge.polygon, edge.corner) < std::make_pair(polygon, corner)) {
            polygon = edge.polygon;
            corner = edge.corner;
        }
        open = true;
    }
    return !open;
}

bool CSectorClosure::SharedExactly(const Edge& edge) const
{
    auto range = std::equal_range(m_edges.begin(), m_edges.end(), edge, [](const Edge& x, const Edge& y) {
        return std::make_pair(x.low, x.high) < std::make_pair(y.low, y.high);
    });
    for (auto other = range.first; other != range.second; ++other)
        if (other->polygon != edge.polygon)
            return true;
    return false;
}

bool CSectorClosure::CoveredAlong(const std::vector<CVertex>& vertices, const Edge& edge)
{
    const CVector& a = vertices[static_cast<size_t>(edge.low)].position;
    const CVector d = vertices[static_cast<size_t>(edge.high)].position.Subtract(a);
    const float length = std::sqrt(d.LengthSquared());
    // Negated so that a NaN length fails as well. An edge of zero length has no direction to
    // project on, so only SharedExactly can accept it.
    if (!(length > 0.0f))
        return false;
    const CVector unit = d.Scale(1.0f / length);
    // Each collinear edge of another polygon covers the part of [0, length] between the
    // projections of its ends.
    m_spans.clear();
    for (const Edge& other : m_edges) {
        if (other.polygon == edge.polygon)
            continue;
        const CVector p = vertices[static_cast<size_t>(other.low)].position.Subtract(a);
        const CVector q = vertices[static_cast<size_t>(other.high)].position.Subtract(a);
        if (p.Cross(unit).LengthSquared() > m_tolerance * m_tolerance ||
            q.Cross(unit).LengthSquared() > m_tolerance * m_tolerance)
            continue;
        const float tp = p.Dot(unit);
        const float tq = q.Dot(unit);
        const float lo = std::max(std::min(tp, tq), 0.0f);
        const float hi = std::min(std::max(tp, tq), length);
        if (hi > lo)
            m_spans.emplace_back(lo, hi);
    }
    // Sweep the spans in order of their starts.
    std::sort(m_spans.begin(), m_spans.end());
    float reached = 0.0f;
    for (const std::pair<float, float>& span : m_spans) {
        // With length 10 and tolerance 0.1, spans (0, 4) and (6, 10) fail here because 6 > 4.1;
        // (0, 4) and (4, 10) reach 10 and pass.
        if (span.first > reached + m_tolerance)
            return false;
        reached = std::max(reached, span.second);
    }
    return reached >= length - m_tolerance;
}
