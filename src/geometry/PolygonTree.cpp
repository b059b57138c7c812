#include "geometry/PolygonTree.h"

#include <algorithm>
#include <cmath>

#include "geometry/Polygon.h"
#include "geometry/SegmentProbe.h"
#include "geometry/Vertex.h"
#include "math/IndexList.h"

namespace {

// Boxes grow by this share of their largest coordinate magnitude. The queries accept a
// point when its rounded distances to the edge lines are not positive; over a handful of
// single-precision operations that admits points up to about 1e-6 of the magnitudes
// outside an edge, and a corner of at least kMinCornerSine amplifies it by at most 20.
constexpr float kBoxMargin = 1e-3f;
// Keeps margins positive near the origin, where rounding is absolute.
constexpr float kMinBoxMargin = 1e-30f;
// Coordinates beyond this could overflow in the queries' squares; such items get no box.
constexpr float kMaxBoxedCoordinate = 1e15f;
// Unit vectors (normal, edge directions and edge normals) must be unit to this share.
constexpr float kUnitTolerance = 1e-2f;
// A corner lying this share of the polygon's size outside an edge line is not convex.
constexpr float kConvexTolerance = 1e-5f;
// Half the length of the sum of a corner's two edge normals: sin(corner angle / 2).
constexpr float kMinCornerSine = 0.05f;

bool IsUnit(const CVector& v)
{
    return std::fabs(v.LengthSquared() - 1.0f) <= kUnitTolerance;
}

float LargestMagnitude(const CVector& v)
{
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}

bool IsBoxable(const CVector& v)
{
    return LargestMagnitude(v) < kMaxBoxedCoordinate;  // false for NaN
}

// The box of everything the queries can accept on the polygon, or false when the shape
// does not bound it: the accepted points lie over the polygon's outline projected along
// the normal onto the plane of corner 0, which for a convex polygon with unit edge data
// and no needle-sharp corner lies within the corners' box grown by the corners' distances
// from that plane.
bool BoundPolygon(const CPolygon& polygon, const CVertex* vertices, CBoundingBox& box)
{
    const int n = polygon.cornerCount;
    if (!IsUnit(polygon.normal) || !IsBoxable(polygon.normal))
        return false;
    const CVector& v0 = vertices[polygon.vertexIndices[0]].position;
    float magnitude = 0.0f;
    float offPlane = 0.0f;
    for (int i = 0; i < n; ++i) {
        const CVector& v = vertices[polygon.vertexIndices[i]].position;
        if (!IsBoxable(v) || !IsUnit(polygon.edgeDirections[i]) || !IsUnit(polygon.edgeNormals[i]) ||
            !(polygon.edgeLengths[i] > 0.0f))
            return false;
        const int previous = (i == 0) ? n - 1 : i - 1;
        if (polygon.edgeNormals[i].Add(polygon.edgeNormals[previous]).LengthSquared() <
            4.0f * kMinCornerSine * kMinCornerSine)
            return false;
        box.Include(v);
        magnitude = std::max(magnitude, LargestMagnitude(v));
        offPlane = std::max(offPlane, std::fabs(v.Subtract(v0).Dot(polygon.normal)));
    }
    float size = 0.0f;
    for (int a = 0; a < 3; ++a)
        size = std::max(size, box.hi[a] - box.lo[a]);
    for (int i = 0; i < n; ++i) {
        const CVector& corner = vertices[polygon.vertexIndices[i]].position;
        for (int k = 0; k < n; ++k) {
            const CVector& v = vertices[polygon.vertexIndices[k]].position;
            if (v.Subtract(corner).Dot(polygon.edgeNormals[i]) < -kConvexTolerance * size)
                return false;
        }
    }
    box.Grow(offPlane + kBoxMargin * magnitude + kMinBoxMargin);
    return true;
}

}  // namespace

void CPolygonTree::CItemSet::Build(const std::vector<CBoundingBox>& boxes, const std::vector<int>& boxedItems,
                                   std::vector<int> alwaysItems)
{
    tree.Build(boxes.data(), boxedItems.data(), static_cast<int>(boxes.size()));
    always = std::move(alwaysItems);
}

void CPolygonTree::CItemSet::Clear()
{
    tree.Clear();
    always.clear();
}

int CPolygonTree::CItemSet::Find(const CSegmentProbe& probe, int* found) const
{
    int count = tree.Find(probe, found);
    for (int item : always)
        found[count++] = item;
    std::sort(found, found + count);
    return count;
}

void CPolygonTree::Build(const CPolygon* polygons, int polygonCount, const CVertex* vertices, int vertexCount,
                         const CIndexList* vertexList)
{
    Clear();
    m_polygons = polygons;
    m_polygonCount = polygonCount;
    m_vertices = vertices;
    m_vertexCount = vertexCount;
    m_vertexList = vertexList;
    m_built = true;

    std::vector<CBoundingBox> boxes;
    std::vector<int> boxed;
    std::vector<int> always;
    for (int i = 0; i < polygonCount; ++i) {
        const CPolygon& polygon = polygons[i];
        if (polygon.cornerCount < 3)
            continue;
        CBoundingBox box;
        if (BoundPolygon(polygon, vertices, box)) {
            boxes.push_back(box);
            boxed.push_back(i);
        } else {
            always.push_back(i);
        }
    }
    m_polygonSet.Build(boxes, boxed, std::move(always));

    if (vertexList == nullptr) {
        for (int i = 0; i < vertexCount; ++i)
            m_pointVertices.push_back(i);
    } else {
        for (const CIndexNode* node = vertexList->head.next; node != &vertexList->tail; node = node->next)
            if (node->value >= 0 && (vertexCount <= 0 || node->value < vertexCount))
                m_pointVertices.push_back(node->value);
    }
    boxes.clear();
    boxed.clear();
    always.clear();
    for (size_t i = 0; i < m_pointVertices.size(); ++i) {
        const CVector& p = vertices[m_pointVertices[i]].position;
        if (!IsBoxable(p)) {
            always.push_back(static_cast<int>(i));
            continue;
        }
        CBoundingBox box;
        box.Include(p);
        box.Grow(kBoxMargin * LargestMagnitude(p) + kMinBoxMargin);
        boxes.push_back(box);
        boxed.push_back(static_cast<int>(i));
    }
    m_pointSet.Build(boxes, boxed, std::move(always));
    m_found.resize(std::max(static_cast<size_t>(polygonCount), m_pointVertices.size()));
}

void CPolygonTree::Clear()
{
    m_polygons = nullptr;
    m_polygonCount = 0;
    m_vertices = nullptr;
    m_vertexCount = 0;
    m_vertexList = nullptr;
    m_built = false;
    m_polygonSet.Clear();
    m_pointSet.Clear();
    m_pointVertices.clear();
    m_found.clear();
}

bool CPolygonTree::CoversPolygons(const CPolygon* polygons, int polygonCount, const CVertex* vertices) const
{
    return m_built && polygons == m_polygons && polygonCount == m_polygonCount && vertices == m_vertices;
}

bool CPolygonTree::Covers(const CPolygon* polygons, int polygonCount, const CVertex* vertices, int vertexCount,
                          const CIndexList* vertexList) const
{
    return CoversPolygons(polygons, polygonCount, vertices) && vertexCount == m_vertexCount &&
           vertexList == m_vertexList;
}

int CPolygonTree::FindPolygons(const CSegmentProbe& probe, const int*& polygonIndices) const
{
    polygonIndices = m_found.data();
    return m_polygonSet.Find(probe, m_found.data());
}

int CPolygonTree::FindPoints(const CSegmentProbe& probe, const int*& vertexIndices) const
{
    const int count = m_pointSet.Find(probe, m_found.data());
    for (int i = 0; i < count; ++i)
        m_found[static_cast<size_t>(i)] = m_pointVertices[static_cast<size_t>(m_found[static_cast<size_t>(i)])];
    vertexIndices = m_found.data();
    return count;
}

void CPolygonTree::Prefetch(int polygon) const
{
    const CPolygon& p = m_polygons[polygon];
    __builtin_prefetch(&p.normal);
    __builtin_prefetch(&p.enabled);
}
