/*
 * Keeps a copy of the latest trace with contacts, because each new step records over m_last.
 */
#include "physics/BallTraceLog.h"

void CBallTraceLog::Reset(const CVector& start)
{
    m_last.Begin(start);
    m_lastContacts.Begin(start);
    m_stepsSinceContacts = 0;
}

void CBallTraceLog::EndStep()
{
    if (m_last.contactCount > 0) {
        m_lastContacts = m_last;
        m_stepsSinceContacts = 0;
    } else {
        ++m_stepsSinceContacts;
    }
}
