#include "portal/TraversalLevel.h"

void CTraversalLevel::Begin(int sectorCount, int portalCount)
{
    const std::size_t count = sectorCount > 0 ? static_cast<std::size_t>(sectorCount) : 0;
    const std::size_t sides = portalCount > 0 ? static_cast<std::size_t>(portalCount) : 0;
    if (m_sectors.size() != count || m_sides.size() != sides) {
        m_sectors.assign(count, SectorState{});
        m_sides.assign(sides, PortalSide{0, 0.0f});
        m_pass = 0;
    }
    ++m_pass;
    if (m_pass == 0) {  // wrapped: no state may look current
        for (SectorState& state : m_sectors)
            state.pass = 0;
        for (PortalSide& side : m_sides)
            side.pass = 0;
        m_pass = 1;
    }
    entries.clear();
    points.clear();
    planes.clear();
    m_ready.clear();
    m_waiting.clear();
    m_readyHead = 0;
    m_waitingHead = 0;
}

bool CTraversalLevel::Touch(int s)
{
    SectorState& state = State(s);
    if (state.pass == m_pass)
        return false;
    state = SectorState{m_pass, nullptr, -1, -1, 0, false, false, false, false};
    return true;
}

int CTraversalLevel::AddEntry(const CDeliveredView& view)
{
    entries.push_back(CTraversalEntry{view.from, -1, 0, 0, 0, 0, view.scale, view.solitary});
    const int e = static_cast<int>(entries.size()) - 1;
    ReplaceEntryPlanes(e, view.volume, view.planeCount);
    if (!view.solitary)
        ReplaceEntryWindow(e, view.screen, view.windowCount);
    return e;
}

void CTraversalLevel::ReplaceEntryWindow(int e, const CVector* screen, int count)
{
    CTraversalEntry& entry = entries[static_cast<std::size_t>(e)];
    entry.firstPoint = static_cast<int>(points.size());
    entry.pointCount = count;
    for (int i = 0; i < count; ++i)
        points.push_back(CPackedVector::Pack(screen[i]));
}

void CTraversalLevel::ReplaceEntryPlanes(int e, const CVector* planes, int count)
{
    CTraversalEntry& entry = entries[static_cast<std::size_t>(e)];
    entry.firstPlane = static_cast<int>(this->planes.size());
    entry.planeCount = count;
    for (int i = 0; i < count; ++i)
        this->planes.push_back(CPackedVector::Pack(planes[i]));
}

void CTraversalLevel::Ready(int s)
{
    SectorState& state = State(s);
    if (state.queued)
        return;
    state.queued = true;
    m_ready.push_back(s);
}

void CTraversalLevel::Wait(int s)
{
    SectorState& state = State(s);
    if (state.waiting || state.queued)
        return;
    state.waiting = true;
    m_waiting.push_back(s);
}

int CTraversalLevel::Next()
{
    while (m_readyHead < m_ready.size()) {
        const int s = m_ready[m_readyHead++];
        SectorState& state = State(s);
        state.queued = false;
        if (state.pending != -1)
            return s;
    }
    while (m_waitingHead < m_waiting.size()) {
        const int s = m_waiting[m_waitingHead++];
        SectorState& state = State(s);
        state.waiting = false;
        if (state.pending != -1 && !state.queued)
            return s;
    }
    return -1;
}
