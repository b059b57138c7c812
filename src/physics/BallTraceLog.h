#pragma once

#include "physics/BallTrace.h"

// A ball's recent traces for the technique overlay: the last step's, and the last one
// that resolved contacts (a contact lasts one step, too short to be seen on its own).
class CBallTraceLog {
public:
    // No step yet: both traces start and end at start.
    void Reset(const CVector& start);
    // The trace the next step records into (AdvanceBall's trace).
    CBallTrace& NextStep() { return m_last; }
    // After the step: keeps its trace as the last with contacts when it had any.
    void EndStep();

    const CBallTrace& GetLast() const { return m_last; }
    bool HasContacts() const { return m_lastContacts.contactCount > 0; }
    const CBallTrace& GetLastContacts() const { return m_lastContacts; }
    // Steps taken after the one of GetLastContacts.
    int GetStepsSinceContacts() const { return m_stepsSinceContacts; }

private:
    CBallTrace m_last;
    CBallTrace m_lastContacts;
    int m_stepsSinceContacts = 0;
};
