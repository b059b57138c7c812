/*
 * Records one frame of ball motion in fixed arrays, where only the entries below the counts are
 * valid.
 */
#include "physics/BallTrace.h"

void CBallTrace::Begin(const CVector& start)
{
    subSteps = 0;
    contactCount = 0;
    path[0] = start;
    pathCount = 1;
}

void CBallTrace::AddContact(EContactFeature feature, const CVector& centre, const CVector& normal, float radius,
                            float fraction)
{
    // The path has its own limit, so the centre is still offered to it when the contacts are full.
    if (contactCount < kMaxContacts)
        contacts[contactCount++] = CContact{feature, centre.Subtract(normal.Scale(radius)), normal, fraction};
    AddEnd(centre);
}

void CBallTrace::AddEnd(const CVector& centre)
{
    if (pathCount < kMaxPathPoints)
        path[pathCount++] = centre;
}
