#include "portal/PolygonClipping.h"

#include "geometry/PointBuffer.h"

namespace {

// A point this far behind the plane still counts as inside.
constexpr float kInsideTolerance = -0.0001f;
// Edges whose direction has less than this component along the normal do not cross.
constexpr float kParallelTolerance = 0.00001f;
// Slack on the crossing parameter beyond the ends of the edge.
constexpr float kCrossingSlack = 0.001f;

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
    bool Fail()
    {
        Reset();
        return false;
    }
};

} // namespace

bool ClipPolygonToPlane(const CVector* in, int inCount, CVector* out, int& outCount, const CVector& eye,
                        const CVector& m)
{
    CClipOutput output(out, outCount);
    if (inCount < 1 || inCount > kMaxClipPoints)
        return output.Fail();
    float d[kMaxClipPoints];
    bool allInside = true;
    for (int i = 0; i < inCount; ++i) {
        d[i] = in[i].Subtract(eye).Dot(m);
        allInside = allInside && d[i] >= kInsideTolerance;
    }
    if (allInside) {
        for (int i = 0; i < inCount; ++i)
            out[i] = in[i];
        outCount = inCount;
        return true;
    }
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
    return outCount != 0;
}

bool ClipPolygonToPlanes(const CVector* in, int inCount, const CVector& eye, const CVector* planes, int planeCount,
                         CVector* out, CVector* scratch, int& outCount)
{
    outCount = 0;
    if (inCount < 1 || inCount > kMaxClipPoints)
        return false;
    if (planeCount <= 0) {
        for (int i = 0; i < inCount; ++i)
            out[i] = in[i];
        outCount = inCount;
        return true;
    }
    // The buffers alternate so that the last step writes into out.
    const CVector* source = in;
    int count = inCount;
    for (int i = 0; i < planeCount; ++i) {
        CVector* target = (planeCount - 1 - i) % 2 == 0 ? out : scratch;
        int clipped = 0;
        if (!ClipPolygonToPlane(source, count, target, clipped, eye, planes[i])) {
            outCount = 0;
            return false;
        }
        source = target;
        count = clipped;
    }
    outCount = count;
    return true;
}
