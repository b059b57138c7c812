/*
 * Turns a ball's recorded traces into overlay segments, crosses and text. The last step's path and
 * counts come first, followed by the latest contacts, which may stem from an earlier step.
 */
#include "physics/BallTraceOverlay.h"

#include "demo/OverlayRecord.h"
#include "physics/BallTraceLog.h"

namespace {

const CColor kPathColour(255, 255, 255);
// Indexed by the numeric value of EContactFeature, so the entries must keep the order of its
// values: face, edge, vertex.
const CColor kFeatureColours[] = {CColor(255, 128, 0), CColor(0, 255, 255), CColor(255, 0, 255)};
// The contact cross's half size, as a share of the normal's length.
constexpr float kCrossShare = 0.15f;

}  // namespace

void DescribeBallTrace(const CBallTraceLog& log, const char* label, float normalLength, COverlayRecord& record)
{
    const CBallTrace& last = log.GetLast();
    // Starting at 1 pairs each point with the one before it; a freshly reset trace has a single
    // point and draws no segment.
    for (int i = 1; i < last.pathCount; ++i)
        record.AddSegment(last.path[i - 1], last.path[i], kPathColour);
    record.AddText("%s: last step %d sub-steps  %d contacts", label, last.subSteps, last.contactCount);
    if (!log.HasContacts())
        return;
    const CBallTrace& touched = log.GetLastContacts();
    record.AddText("  last contacts %d steps ago:", log.GetStepsSinceContacts());
    for (int i = 0; i < touched.contactCount; ++i) {
        const CBallTrace::CContact& c = touched.contacts[i];
        const CColor& colour = kFeatureColours[static_cast<int>(c.feature)];
        // With a normalLength of 6 the cross gets a half size of 0.9.
        record.AddCross(c.point, normalLength * kCrossShare, colour);
        record.AddSegment(c.point, c.point.Add(c.normal.Scale(normalLength)), colour);
        record.AddText("  %s at (%.2f, %.2f, %.2f) normal (%.2f, %.2f, %.2f)", ContactFeatureName(c.feature),
                       c.point.x, c.point.y, c.point.z, c.normal.x, c.normal.y, c.normal.z);
    }
}
