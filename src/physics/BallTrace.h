#pragma once

#include "math/Vector.h"
#include "physics/BallMotion.h"
#include "physics/ContactFeature.h"

// What one AdvanceBall did, recorded as it worked: the sub-steps it took, the contacts
// it resolved and the path of the centre (the start, the centre at every contact, the end).
class CBallTrace {
public:
    struct CContact {
        EContactFeature feature;
        CVector point;   // on the touched feature: the centre at contact minus normal x radius
        CVector normal;  // unit, from the feature towards the centre
        float fraction;  // of the sub-step's motion
    };
    static constexpr int kMaxContacts = kMaxBallSubSteps;
    static constexpr int kMaxPathPoints = kMaxContacts + 2;

    int subSteps = 0;
    int contactCount = 0;
    CContact contacts[kMaxContacts];
    int pathCount = 0;
    CVector path[kMaxPathPoints];

    // Empties the trace and starts the path at start.
    void Begin(const CVector& start);
    void AddSubStep() { ++subSteps; }
    // Appends the contact and the centre it was made at; nothing once full.
    void AddContact(EContactFeature feature, const CVector& centre, const CVector& normal, float radius,
                    float fraction);
    // Appends the centre at the end of the frame's motion; nothing once full.
    void AddEnd(const CVector& centre);
};
