#pragma once

#include <utility>
#include <vector>

#include "geometry/Vertex.h"
#include "mapfile/MapDescription.h"

// Whether a sector's polygons close it: every edge of every polygon is covered, along its
// whole length, by edges of the sector's other polygons. An edge may be covered by one
// edge with the same ends or, at a T-junction, by several collinear edges that split it
// at their corners (and an edge may be part of a longer one).
class CSectorClosure {
public:
    // How far (world units) a covering edge may lie off the covered edge's line, and how
    // long a gap along it may stay uncovered.
    explicit CSectorClosure(float tolerance) : m_tolerance(tolerance) {}

    // True when sector is closed; otherwise polygon and corner name the first edge (from
    // that corner to the next) that borders no other polygon along some part of it.
    bool FindOpenEdge(const std::vector<CVertex>& vertices, const CMapDescription::Sector& sector, int& polygon,
                      int& corner);

private:
    struct Edge {
        int low;       // the smaller vertex index of its ends
        int high;
        int polygon;
        int corner;    // from this corner of polygon to the next
    };

    bool SharedExactly(const Edge& edge) const;
    bool CoveredAlong(const std::vector<CVertex>& vertices, const Edge& edge);

    float m_tolerance;
    std::vector<Edge> m_edges;  // sorted by their ends
    std::vector<std::pair<float, float>> m_spans;  // scratch: the covered parts of an edge
};
