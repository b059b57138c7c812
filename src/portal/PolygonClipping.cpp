#include "portal/PolygonClipping.h"

#include "geometry/PointBuffer.h"
#include "portal/PortalTolerances.h"

namespace {

// The output of one clip: emits stop at kMaxClipPoints and fail the clip. With labels,
// each point emitted carries the label of the edge that leaves it.
class CClipOutput : public CPointBuffer {
public:
    CClipOutput(CVector* points, int* labels, int& count)
        : CPointBuffer(points, kMaxClipPoints, count), m_labels(labels), m_count(count)
    {
    }

    bool Emit(const CVector& point, int label)
    {
        if (m_labels != nullptr && m_count < kMaxClipPoints)
            m_labels[m_count] = label;
        return CPointBuffer::Emit(point);
    }
    // Emits where the edge from s to t crosses the plane, s lying at ds = (s - eye) . m
    // from it; false when the crossing is degenerate or does not fit.
    bool EmitCrossing(const CVector& s, float ds, const CVector& t, const CVector& m, int label)
    {
        const CVector edge = t.Subtract(s);
        const float den = edge.Dot(m);
        if (den <= kClipParallelTolerance && den >= -kClipParallelTolerance)
            return false;
        const float param = -ds / den;
        if (param < -kClipCrossingSlack || param > 1.0f + kClipCrossingSlack)
            return false;
        return Emit(s.Add(edge.Scale(param)), label);
    }
    // The last point emitted, which lies on the plane or within the tolerance behind it,
    // is where the polygon leaves through the plane: the edge leaving it runs along the
    // plane and takes label.
    void LeaveAt(int label)
    {
        if (m_labels != nullptr && m_count > 0)
            m_labels[m_count - 1] = label;
    }
    bool Fail()
    {
        Reset();
        return false;
    }

private:
    int* m_labels;
    const int& m_count;
};

// The points of a polygon as their offsets from the eye, each component apart, in blocks
// of four that are tested against a plane at once: the points past the last repeat the
// first.
class COffsets {
public:
    // Each block is written whole, so that it is read back straight from the store.
    void Set(const CVector* in, int count, const CVector& eye)
    {
        const Block ex = {eye.x, eye.x, eye.x, eye.x};
        const Block ey = {eye.y, eye.y, eye.y, eye.y};
        const Block ez = {eye.z, eye.z, eye.z, eye.z};
        for (int b = 0; b < count; b += kBlock) {
            const CVector& p0 = in[b];
            const CVector& p1 = in[b + 1 < count ? b + 1 : 0];
            const CVector& p2 = in[b + 2 < count ? b + 2 : 0];
            const CVector& p3 = in[b + 3 < count ? b + 3 : 0];
            Store(m_x + b, Block{p0.x, p1.x, p2.x, p3.x} - ex);
            Store(m_y + b, Block{p0.y, p1.y, p2.y, p3.y} - ey);
            Store(m_z + b, Block{p0.z, p1.z, p2.z, p3.z} - ez);
        }
    }
    // The distance d[i] = (in[i] - eye) . m of each point from the plane, summed as
    // CVector::Dot sums; true when every point is inside.
    bool Distances(int count, const CVector& m, float* d) const
    {
        const Block mx = {m.x, m.x, m.x, m.x};
        const Block my = {m.y, m.y, m.y, m.y};
        const Block mz = {m.z, m.z, m.z, m.z};
        const Block tolerance = {kClipInsideTolerance, kClipInsideTolerance, kClipInsideTolerance, kClipInsideTolerance};
        BlockMask outside = {0, 0, 0, 0};
        for (int b = 0; b < count; b += kBlock) {
            const Block distance = (mz * Load(m_z + b) + my * Load(m_y + b)) + mx * Load(m_x + b);
            outside |= ~(distance >= tolerance);
            __builtin_memcpy(d + b, &distance, sizeof distance);
        }
        return None(outside);
    }
    // True when every point is inside every one of planes, the distances summed as
    // Distances sums them.
    bool InsideAll(int count, const CVector* planes, int planeCount) const
    {
        const Block tolerance = {kClipInsideTolerance, kClipInsideTolerance, kClipInsideTolerance, kClipInsideTolerance};
        BlockMask inside = {-1, -1, -1, -1};
        for (int b = 0; b < count; b += kBlock) {
            const Block x = Load(m_x + b);
            const Block y = Load(m_y + b);
            const Block z = Load(m_z + b);
            for (int i = 0; i < planeCount; ++i) {
                const CVector& m = planes[i];
                const Block mx = {m.x, m.x, m.x, m.x};
                const Block my = {m.y, m.y, m.y, m.y};
                const Block mz = {m.z, m.z, m.z, m.z};
                inside &= (mz * z + my * y) + mx * x >= tolerance;
            }
        }
        return None(~inside);
    }

private:
    static constexpr int kBlock = 4;
    typedef float Block __attribute__((vector_size(kBlock * sizeof(float))));
    typedef int BlockMask __attribute__((vector_size(kBlock * sizeof(int))));

    // True when no lane of mask is set.
    static bool None(const BlockMask& mask)
    {
        unsigned long long halves[2];
        __builtin_memcpy(halves, &mask, sizeof halves);
        return (halves[0] | halves[1]) == 0;
    }
    static void Store(float* p, const Block& block) { __builtin_memcpy(p, &block, sizeof block); }
    static Block Load(const float* p)
    {
        Block block;
        __builtin_memcpy(&block, p, sizeof block);
        return block;
    }

    float m_x[kMaxClipPoints], m_y[kMaxClipPoints], m_z[kMaxClipPoints];
};

// One clip step of in into out, d holding each point's distance from the plane and some
// point lying outside. With inLabels, outLabels gets the label of each output edge: an
// edge along an input edge keeps its label, an edge along the plane gets planeLabel.
bool ClipStep(const CVector* in, int inCount, const float* d, CVector* out, int& outCount, const CVector& m,
              const int* inLabels = nullptr, int* outLabels = nullptr, int planeLabel = 0)
{
    CClipOutput output(out, inLabels != nullptr ? outLabels : nullptr, outCount);
    const auto label = [inLabels](int i) { return inLabels != nullptr ? inLabels[i] : 0; };
    // A point kept by the tolerance alone lies behind the plane: an edge from it to a
    // point outside crosses the plane before it, so the polygon leaves or enters at the
    // kept point itself rather than at a crossing off the edge.
    const bool firstInside = d[0] >= kClipInsideTolerance;
    if (firstInside && !output.Emit(in[0], label(0)))
        return output.Fail();
    bool previousInside = firstInside;
    for (int i = 1; i < inCount; ++i) {
        const CVector& p = in[i];
        const bool inside = d[i] >= kClipInsideTolerance;
        bool ok = true;
        if (previousInside && inside) {
            ok = output.Emit(p, label(i));
        } else if (!previousInside && inside) {
            ok = (d[i] < 0.0f || output.EmitCrossing(in[i - 1], d[i - 1], p, m, label(i - 1))) &&
                 output.Emit(p, label(i));
        } else if (previousInside && !inside) {
            if (d[i - 1] < 0.0f)
                output.LeaveAt(planeLabel);
            else
                ok = output.EmitCrossing(in[i - 1], d[i - 1], p, m, planeLabel);
        }
        if (!ok)
            return output.Fail();
        previousInside = inside;
    }
    if (previousInside != firstInside) {
        const int last = inCount - 1;
        if (firstInside) {
            // Entering through the closing edge: in[0], emitted first, may be the crossing.
            if (!(d[0] < 0.0f) && !output.EmitCrossing(in[last], d[last], in[0], m, label(last)))
                return output.Fail();
        } else if (d[last] < 0.0f) {
            output.LeaveAt(planeLabel);
        } else if (!output.EmitCrossing(in[last], d[last], in[0], m, planeLabel)) {
            return output.Fail();
        }
    }
    return outCount != 0;
}

template <class T>
void CopyPoints(const T* from, int count, T* to)
{
    for (int i = 0; i < count; ++i)
        to[i] = from[i];
}

} // namespace

bool ClipPolygonToPlane(const CVector* in, int inCount, CVector* out, int& outCount, const CVector& eye,
                        const CVector& m)
{
    outCount = 0;
    if (inCount < 1 || inCount > kMaxClipPoints)
        return false;
    COffsets offsets;
    float d[kMaxClipPoints];
    offsets.Set(in, inCount, eye);
    if (offsets.Distances(inCount, m, d)) {
        CopyPoints(in, inCount, out);
        outCount = inCount;
        return true;
    }
    return ClipStep(in, inCount, d, out, outCount, m);
}

const CVector* ClipLabelledPolygonToPlanes(const CVector* in, int inCount, const CVector& eye, const CVector* planes,
                                           int planeCount, CVector* out, CVector* scratch, int* outLabels,
                                           int* scratchLabels, int& outCount)
{
    outCount = 0;
    if (inCount < 1 || inCount > kMaxClipPoints)
        return nullptr;
    // The input's labels, set when a step first cuts it.
    int inLabels[kMaxClipPoints];
    // A step that keeps every point leaves the polygon, and its points' offsets from the
    // eye, where they are.
    const CVector* source = in;
    const int* sourceLabels = inLabels;
    int count = inCount;
    COffsets offsets;
    float d[kMaxClipPoints];
    offsets.Set(source, count, eye);
    // Most polygons lie inside every plane; that is found without a step per plane.
    if (offsets.InsideAll(count, planes, planeCount)) {
        outCount = count;
        return in;
    }
    for (int i = 0; i < planeCount; ++i) {
        if (offsets.Distances(count, planes[i], d))
            continue;
        if (source == in)
            for (int k = 0; k < inCount; ++k)
                inLabels[k] = k;
        CVector* target = source == out ? scratch : out;
        int* targetLabels = source == out ? scratchLabels : outLabels;
        int clipped = 0;
        if (!ClipStep(source, count, d, target, clipped, planes[i], sourceLabels, targetLabels, -1 - i))
            return nullptr;
        source = target;
        sourceLabels = targetLabels;
        count = clipped;
        offsets.Set(source, count, eye);
    }
    if (source == scratch) {
        CopyPoints(source, count, out);
        CopyPoints(sourceLabels, count, outLabels);
        source = out;
    }
    outCount = count;
    return source;
}
