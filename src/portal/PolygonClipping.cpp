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

// The output of one clip: emits stop at kMaxClipPoints and fail the clip.
class CClipOutput : public CPointBuffer {
public:
    CClipOutput(CVector* points, int& count) : CPointBuffer(points, kMaxClipPoints, count) {}

    // Emits where the edge from s to t crosses the plane, s lying at ds = (s - eye) . m
    // from it; false when the crossing is degenerate or does not fit.
    bool EmitCrossing(const CVector& s, float ds, const CVector& t, const CVector& m)
    {
        const CVector edge = t.Subtract(s);
        const float den = edge.Dot(m);
        if (den <= kParallelTolerance && den >= -kParallelTolerance)
            return false;
        const float param = -ds / den;
        if (param < -kCrossingSlack || param > 1.0f + kCrossingSlack)
            return false;
        return Emit(s.Add(edge.Scale(param)));
    }
    CClipStep Fail()
    {
        Reset();
        return CClipStep::Failed;
    }
};

// One clip step of in into out; when every point is inside, out is left untouched and
// the step reports the polygon unchanged.
CClipStep ClipStep(const CVector* in, int inCount, CVector* out, int& outCount, const CVector& eye, const CVector& m)
{
    CClipOutput output(out, outCount);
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
    if (firstInside && !output.Emit(in[0]))
        return output.Fail();
    bool previousInside = firstInside;
    for (int i = 1; i < inCount; ++i) {
        const CVector& p = in[i];
        const bool inside = d[i] >= kInsideTolerance;
        bool ok = true;
        if (previousInside && inside) {
            ok = output.Emit(p);
        } else if (!previousInside && inside) {
            ok = output.EmitCrossing(in[i - 1], d[i - 1], p, m) && output.Emit(p);
        } else if (previousInside && !inside) {
            ok = output.EmitCrossing(in[i - 1], d[i - 1], p, m);
        }
        if (!ok)
            return output.Fail();
        previousInside = inside;
    }
    if (previousInside != firstInside && !output.EmitCrossing(in[inCount - 1], d[inCount - 1], in[0], m))
        return output.Fail();
    return outCount != 0 ? CClipStep::Clipped : CClipStep::Failed;
}

void CopyPoints(const CVector* from, int count, CVector* to)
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
    outCount = 0;
    if (inCount < 1 || inCount > kMaxClipPoints)
        return false;
    // A step that keeps every point leaves the polygon where it is.
    const CVector* source = in;
    int count = inCount;
    for (int i = 0; i < planeCount; ++i) {
        CVector* target = source == out ? scratch : out;
        int clipped = 0;
        const CClipStep step = ClipStep(source, count, target, clipped, eye, planes[i]);
        if (step == CClipStep::Failed)
            return false;
        if (step == CClipStep::Clipped) {
            source = target;
            count = clipped;
        }
    }
    if (source != out)
        CopyPoints(source, count, out);
    outCount = count;
    return true;
}
