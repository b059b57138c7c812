#include <cmath>

#include "decal/DecalSet.h"
#include "geometry/PointBuffer.h"
#include "geometry/Polygon.h"

namespace {

// A target edge whose normal is this close to perpendicular to the segment cannot be
// crossed by it.
constexpr float kCrossingParallelTolerance = 0.00001f;
// Smallest |det| of the texture-coordinate differences for which a mapping exists.
constexpr float kTextureDetTolerance = 0.00001f;

// Fills a decal record with the piece whose corners are points: positions, the
// template's texture mapping, colour and opacity, and host's lightmap data.
void FillPiece(CDecal& rec, const CPolygon& decal, const CPolygon& host, const CVector* points, int count)
{
    // Pooled records arrive empty; freeing again keeps a careless caller from leaking.
    rec.Free();
    rec.vertices = new CVertex[count];
    rec.vertexCount = count;
    for (int k = 0; k < count; ++k)
        rec.vertices[k].position = points[k];

    CPolygon& piece = rec.polygon;
    piece.Allocate(count, decal.texture);
    for (int k = 0; k < count; ++k) {
        if (decal.texture != nullptr) {
            float u = 0.0f;
            float v = 0.0f;
            decal.GetTexCoords(points[k], u, v);
            piece.SetCorner(k, k, u, v);
        } else {
            piece.SetCornerVertex(k, k);
        }
    }
    piece.alpha = decal.alpha;
    piece.hasColor = decal.hasColor ? 1 : 0;
    if (decal.hasColor)
        piece.color = decal.color;
    piece.lightmapIndex = host.lightmapIndex;
    if (host.lightmapIndex != -1) {
        for (int k = 0; k < count; ++k) {
            float u = 0.0f;
            float v = 0.0f;
            host.GetLightmapCoords(points[k], u, v);
            piece.SetLightmapCoord(k, u, v);
        }
    }
}

}  // namespace

const CDecal* CPolygon::AddDecal(const CPolygon& decal, const CVertex* decalVertices, const CVertex* vertices,
                                CDecalSet* decalSets, CDecalSet* partnerDecalSets)
{
    if (decalSetIndex == -1 || decalSets == nullptr)
        return nullptr;
    CVector points[kMaxDecalPoints];
    int count = 0;
    if (!ClipDecal(decal, decalVertices, vertices, points, count) || count == 0)
        return nullptr;

    CDecal* rec = decalSets[decalSetIndex].NewDecal(true);
    FillPiece(*rec, decal, *this, points, count);
    rec->isCopy = 0;

    if (partnerDecalSets != nullptr && decalPartner != nullptr && decalPartner->decalSetIndex != -1) {
        CDecal* copy = partnerDecalSets[decalPartner->decalSetIndex].NewDecal(true);
        FillPiece(*copy, decal, *decalPartner, points, count);
        copy->isCopy = 1;
    }
    return rec;
}

bool CPolygon::FindEdgeCrossing(const CVector& start, const CVector& direction, float length, bool entering,
                                const CVertex* vertices, CVector& point, int& edge) const
{
    if (vertices == nullptr || edgeNormals == nullptr)
        return false;
    for (int i = 0; i < cornerCount; ++i) {
        const CVector& vi = vertices[vertexIndices[i]].position;
        const CVector toStart = start.Subtract(vi);
        const float d = toStart.Dot(edgeNormals[i]);
        // Entering crossings start on the outer side of the edge line, leaving ones on the inner.
        if (entering ? !(d <= 0.0f) : !(d >= 0.0f))
            continue;
        const float den = edgeNormals[i].Dot(direction);
        if (std::fabs(den) <= kCrossingParallelTolerance)
            continue;
        const float t = -d / den;
        if (!(t >= 0.0f && t <= length))
            continue;
        const CVector x = start.Add(direction.Scale(t));
        const CVector fromCorner = x.Subtract(vi);
        const float s = fromCorner.Dot(edgeDirections[i]);
        if (!(s >= 0.0f && s <= edgeLengths[i]))
            continue;
        point = x.Subtract(normal.Scale(fromCorner.Dot(normal)));
        edge = i;
        return true;
    }
    return false;
}

namespace {

// The boundary walk of ClipDecal: template corners in order, crossings where the
// template's outline passes the target's edges, and target corners where it runs outside.
class CDecalClipper {
public:
    CDecalClipper(const CPolygon& target, const CVertex* vertices, const CPolygon& decal,
                  const CVertex* decalVertices, CVector* points, int& count)
        : m_target(target), m_vertices(vertices), m_decal(decal), m_decalVertices(decalVertices),
          m_outline(points, CPolygon::kMaxDecalPoints, count), m_count(count)
    {
    }

    // False when a needed crossing is missing or the outline outgrows the buffer.
    bool Run()
    {
        const int n = m_decal.cornerCount;
        for (int j = 0; j < n; ++j) {
            const bool inside = m_target.ContainsPoint(Corner(j), m_vertices);
            if (!(inside ? InsideCorner(j, n) : OutsideCorner(j, n)))
                return Fail();
        }
        if (m_count == 0 && m_decal.ContainsPoint(TargetCorner(0), m_decalVertices)) {
            // The template covers the whole target.
            for (int k = 0; k < m_target.cornerCount; ++k)
                if (!m_outline.Emit(TargetCorner(k)))
                    return Fail();
        }
        return m_count != 0;
    }

private:
    const CVector& Corner(int j) const { return m_decalVertices[m_decal.vertexIndices[j]].position; }
    const CVector& TargetCorner(int k) const { return m_vertices[m_target.vertexIndices[k]].position; }

    bool Fail()
    {
        m_count = 0;
        return false;
    }

    // Crossing of the template edge from corner a to corner b with the target's outline.
    bool Crossing(int a, int b, bool entering, CVector& point, int& edge) const
    {
        CVector direction = Corner(b).Subtract(Corner(a));
        const float length = std::sqrt(direction.LengthSquared());
        direction.Normalize();
        return m_target.FindEdgeCrossing(Corner(a), direction, length, entering, m_vertices, point, edge);
    }

    // Target corners after edge `from` up to and including the start of edge `to`.
    bool Walk(int from, int to)
    {
        if (from == to)
            return true;
        const int m = m_target.cornerCount;
        int k = from;
        do {
            k = (k + 1) % m;
            if (!m_outline.Emit(TargetCorner(k)))
                return false;
        } while (k != to);
        return true;
    }

    bool InsideCorner(int j, int n)
    {
        CVector x;
        if (j == 0) {
            m_firstInside = true;
        } else if (m_pendingExit) {
            if (!Crossing(j - 1, j, true, x, m_entryEdge) || !Walk(m_exitEdge, m_entryEdge) || !m_outline.Emit(x))
                return false;
            m_pendingExit = false;
        } else if (!m_prevInside) {
            // The first entry of a template that starts outside.
            if (!Crossing(j - 1, j, true, x, m_firstEntryEdge) || !m_outline.Emit(x))
                return false;
        }
        if (!m_outline.Emit(Corner(j)))
            return false;
        m_prevInside = true;
        if (j == n - 1 && !m_firstInside) {
            // The closing edge back to corner 0 leaves the target.
            if (!Crossing(n - 1, 0, false, x, m_exitEdge) || !m_outline.Emit(x) || m_firstEntryEdge == -1)
                return false;
            return Walk(m_exitEdge, m_firstEntryEdge);
        }
        return true;
    }

    bool OutsideCorner(int j, int n)
    {
        if (j == 0) {
            m_firstInside = false;
        } else if (m_prevInside) {
            CVector x;
            if (!Crossing(j - 1, j, false, x, m_exitEdge) || !m_outline.Emit(x))
                return false;
            m_pendingExit = true;
        } else if (!PassThrough(j - 1, j, false)) {
            return false;
        }
        m_prevInside = false;
        if (j != n - 1)
            return true;
        if (m_firstInside) {
            CVector x;
            if (!m_pendingExit || !Crossing(n - 1, 0, true, x, m_entryEdge) || !Walk(m_exitEdge, m_entryEdge))
                return false;
            return m_outline.Emit(x);
        }
        if (!PassThrough(n - 1, 0, true))
            return false;
        if (m_firstEntryEdge != -1 && m_pendingExit)
            return Walk(m_exitEdge, m_firstEntryEdge);
        return true;
    }

    // A template edge between two outside corners that may cross the target completely:
    // on an entry, emits the entry and the exit. closing marks the edge back to corner 0.
    bool PassThrough(int a, int b, bool closing)
    {
        CVector x;
        if (!Crossing(a, b, true, x, m_entryEdge))
            return true;
        if (m_pendingExit && !Walk(m_exitEdge, m_entryEdge))
            return false;
        // The first entry of the outline: on an inner edge only before any exit, on the
        // closing edge whenever none was seen.
        if (closing ? m_firstEntryEdge == -1 : !m_pendingExit)
            m_firstEntryEdge = m_entryEdge;
        CVector y;
        if (!m_outline.Emit(x) || !Crossing(a, b, false, y, m_exitEdge) || !m_outline.Emit(y))
            return false;
        m_pendingExit = true;
        return true;
    }

    const CPolygon& m_target;
    const CVertex* m_vertices;
    const CPolygon& m_decal;
    const CVertex* m_decalVertices;
    CPointBuffer m_outline;  // fails the clip at the buffer's capacity
    int& m_count;
    bool m_prevInside = false;
    bool m_firstInside = false;
    bool m_pendingExit = false;
    int m_exitEdge = 0;
    int m_entryEdge = 0;
    int m_firstEntryEdge = -1;
};

}  // namespace

bool CPolygon::ClipDecal(const CPolygon& decal, const CVertex* decalVertices, const CVertex* vertices,
                         CVector* points, int& count) const
{
    count = 0;
    // Both outlines must be real polygons with their edge data.
    if (points == nullptr || vertices == nullptr || decalVertices == nullptr || cornerCount < 3 ||
        decal.cornerCount < 3 || edgeNormals == nullptr || decal.edgeNormals == nullptr)
        return false;
    CDecalClipper clipper(*this, vertices, decal, decalVertices, points, count);
    return clipper.Run();
}

void CPolygon::ComputeTextureAxes(const CVertex* vertices)
{
    if (vertices == nullptr || cornerCount < 3 || texCoords == nullptr)
        return;
    const CTexCoord& t0 = texCoords[0];
    const CTexCoord& t1 = texCoords[1];
    const CTexCoord& t2 = texCoords[2];
    const float a = t1.u - t0.u;
    const float b = t2.u - t1.u;
    const float c = t1.v - t0.v;
    const float d = t2.v - t1.v;
    const float det = d * a - c * b;
    if (std::fabs(det) <= kTextureDetTolerance)
        return;
    const CVector& v0 = vertices[vertexIndices[0]].position;
    const CVector e1 = vertices[vertexIndices[1]].position.Subtract(v0);
    const CVector e2 = vertices[vertexIndices[2]].position.Subtract(vertices[vertexIndices[1]].position);
    // The world point with texture coordinates (u, v): V0 + e1 alpha + e2 beta.
    auto worldPoint = [&](float u, float v) {
        const float alpha = (d * (u - t0.u) - b * (v - t0.v)) / det;
        const float beta = (a * (v - t0.v) - c * (u - t0.u)) / det;
        return v0.Add(e1.Scale(alpha)).Add(e2.Scale(beta));
    };
    const CVector origin = worldPoint(0.0f, 0.0f);
    const CVector axisU = worldPoint(1.0f, 0.0f).Subtract(origin);
    const CVector axisV = worldPoint(0.0f, 1.0f).Subtract(origin);
    const float lengthU = axisU.Dot(axisU);
    const float lengthV = axisV.Dot(axisV);
    // Coincident corners give no direction to scale; the old mapping stays.
    if (!(lengthU > 0.0f && lengthV > 0.0f))
        return;
    texOrigin = origin;
    texAxisU = axisU.Scale(1.0f / lengthU);
    texAxisV = axisV.Scale(1.0f / lengthV);
}

void CPolygon::GetTexCoords(const CVector& point, float& u, float& v) const
{
    const CVector d = point.Subtract(texOrigin);
    u = d.Dot(texAxisU);
    v = d.Dot(texAxisV);
}
