#include "portal/PolygonClipping.h"

#include "geometry/PointBuffer.h"

namespace {

// A point this far behind the plane still counts as inside.
constexpr float kInsideTolerance = -0.0001f;
// Edges whose direction has less than this component along the normal do not cross.
constexpr float kParallelTolerance = 0.00001f;
// Slack on the crossing parameter beyond the ends of the edge.
constexpr float kCrossingSlack = 0.001f;

// What one clip step did.
enum class CClipStep { Failed, Unchanged, Clipped };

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
        if (den <= kParallelTolerance && den >= -kParallelTolerance)
            return false;
        const float param = -ds / den;
        if (param < -kCrossingSlack || param > 1.0f + kCrossingSlack)
            return false;
        return Emit(s.Add(edge.Scale(param)), label);
    }
    CClipStep Fail()
    {
        Reset();
        return CClipStep::Failed;
    }

private:
    int* m_labels;
    const int& m_count;
};

// One clip step of in into out; when every point is inside, out is left untouched and
// the step reports the polygon unchanged. With inLabels, outLabels gets the label of each
// output edge: an edge along an input edge keeps its label, an edge along the plane gets
// planeLabel.
CClipStep ClipStep(const CVector* in, int inCount, CVector* out, int& outCount, const CVector& eye, const CVector& m,
                   const int* inLabels = nullptr, int* outLabels = nullptr, int planeLabel = 0)
{
    CClipOutput output(out, inLabels != nullptr ? outLabels : nullptr, outCount);
    const auto label = [inLabels](int i) { return inLabels != nullptr ? inLabels[i] : 0; };
    if (inCount < 1 || inCount > kMaxClipPoints)
        return CClipStep::Failed;
    float d[kMaxClipPoints];
    bool allInside = true;
    for (int i = 0; i < inCount; ++i) {
        d[i] = in[i].Subtract(eye).Dot(m);
        allInside = allInside && d[i] >= kInsideTolerance;
    }
    if (allInside)
        return CClipStep::Unchanged;
    const bool firstInside = d[0] >= kInsideTolerance;
    if (firstInside && !output.Emit(in[0], label(0)))
        return output.Fail();
    bool previousInside = firstInside;
    for (int i = 1; i < inCount; ++i) {
        const CVector& p = in[i];
        const bool inside = d[i] >= kInsideTolerance;
        bool ok = true;
        if (previousInside && inside) {
            ok = output.Emit(p, label(i));
        } else if (!previousInside && inside) {
            ok = output.EmitCrossing(in[i - 1], d[i - 1], p, m, label(i - 1)) && output.Emit(p, label(i));
        } else if (previousInside && !inside) {
            ok = output.EmitCrossing(in[i - 1], d[i - 1], p, m, planeLabel);
        }
        if (!ok)
            return output.Fail();
        previousInside = inside;
    }
    if (previousInside != firstInside &&
        !output.EmitCrossing(in[inCount - 1], d[inCount - 1], in[0], m, firstInside ? label(inCount - 1) : planeLabel))
        return output.Fail();
    return outCount != 0 ? CClipStep::Clipped : CClipStep::Failed;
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
    switch (ClipStep(in, inCount, out, outCount, eye, m)) {
    case CClipStep::Unchanged:
        CopyPoints(in, inCount, out);
        outCount = inCount;
        return true;
    case CClipStep::Clipped:
        return true;
    case CClipStep::Failed:
        break;
    }
    outCount = 0;
    return false;
}

bool ClipPolygonToPlanes(const CVector* in, int inCount, const CVector& eye, const CVector* planes, int planeCount,
                         CVector* out, CVector* scratch, int& outCount)
{
    return ClipLabelledPolygonToPlanes(in, inCount, eye, planes, planeCount, out, scratch, nullptr, nullptr, outCount);
}

bool ClipLabelledPolygonToPlanes(const CVector* in, int inCount, const CVector& eye, const CVector* planes,
                                 int planeCount, CVector* out, CVector* scratch, int* outLabels, int* scratchLabels,
                                 int& outCount)
{
    outCount = 0;
    if (inCount < 1 || inCount > kMaxClipPoints)
        return false;
    int inLabels[kMaxClipPoints];
    if (outLabels != nullptr)
        for (int i = 0; i < inCount; ++i)
            inLabels[i] = i;
    // A step that keeps every point leaves the polygon where it is.
    const CVector* source = in;
    const int* sourceLabels = outLabels != nullptr ? inLabels : nullptr;
    int count = inCount;
    for (int i = 0; i < planeCount; ++i) {
        CVector* target = source == out ? scratch : out;
        int* targetLabels = source == out ? scratchLabels : outLabels;
        int clipped = 0;
        const CClipStep step = ClipStep(source, count, target, clipped, eye, planes[i], sourceLabels, targetLabels, -1 - i);
        if (step == CClipStep::Failed)
            return false;
        if (step == CClipStep::Clipped) {
            source = target;
            sourceLabels = targetLabels;
            count = clipped;
        }
    }
    if (source != out) {
        CopyPoints(source, count, out);
        if (outLabels != nullptr)
            CopyPoints(sourceLabels, count, outLabels);
    }
    outCount = count;
    return true;
}
