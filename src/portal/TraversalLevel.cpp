#include "portal/TraversalLevel.h"

#include <algorithm>
#include <cstdint>

#include "portal/WindowJoin.h"

namespace {

// Room for count elements of v from end on: v grows geometrically and never shrinks, so
// that a pass writes into storage the earlier passes have made.
template <class T>
__attribute__((noinline)) void Grow(std::vector<T>& v, std::size_t needed)
{
    v.resize(std::max(2 * v.size(), needed));
}

// Storage this far past the room asked for is made ready to be written: a pass writes on
// through storage that the passes before it have left out of cache.
constexpr std::size_t kWriteAheadBytes = 512;

template <class T>
T* Room(std::vector<T>& v, int end, int count)
{
    const std::size_t needed = static_cast<std::size_t>(end) + static_cast<std::size_t>(count);
    if (needed > v.size())
        Grow(v, needed);
    T* room = v.data() + end;
    // A prefetch past the storage's end does no harm.
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(room) + kWriteAheadBytes), 1);
    return room;
}

} // namespace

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
    m_pendingSectors = 0;
    m_pointsEnd = 0;
    m_planesEnd = 0;
    m_ready.clear();
    m_waiting.clear();
    m_readyHead = 0;
    m_waitingHead = 0;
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
    CPackedVector* out = Room(points, m_pointsEnd, count);
    for (int i = 0; i < count; ++i)
        out[i] = CPackedVector::Pack(screen[i]);
    entry.firstPoint = m_pointsEnd;
    entry.pointCount = count;
    m_pointsEnd += count;
}

void CTraversalLevel::ReplaceEntryPlanes(int e, const CVector* planes, int count)
{
    CTraversalEntry& entry = entries[static_cast<std::size_t>(e)];
    CPackedVector* out = Room(this->planes, m_planesEnd, count);
    for (int i = 0; i < count; ++i)
        out[i] = CPackedVector::Pack(planes[i]);
    entry.firstPlane = m_planesEnd;
    entry.planeCount = count;
    m_planesEnd += count;
}

bool CTraversalLevel::JoinEntryWindow(int e, const CWindowEdges& view)
{
    CTraversalEntry& entry = entries[static_cast<std::size_t>(e)];
    // The union is written after the entry's own window, which it is read from.
    const int most = entry.pointCount + view.count;
    CPackedVector* outPoints = Room(points, m_pointsEnd, most);
    CPackedVector* outPlanes = Room(planes, m_planesEnd, most);
    int count = 0;
    const bool joined = JoinAlongSharedEdge(points.data() + entry.firstPoint, planes.data() + entry.firstPlane,
                                            entry.pointCount, view.points, view.planes, view.count,
                                            [&](const auto& corner, const auto& plane) {
                                                outPoints[count] = AsPacked(corner);
                                                outPlanes[count] = AsPacked(plane);
                                                ++count;
                                            });
    if (!joined)
        return false;
    entry.firstPoint = m_pointsEnd;
    entry.firstPlane = m_planesEnd;
    entry.pointCount = count;
    entry.planeCount = count;
    m_pointsEnd += count;
    m_planesEnd += count;
    return true;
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
    // The sectors still waiting in the queue have all been walked since.
    if (m_pendingSectors == 0)
        return -1;
    while (m_waitingHead < m_waiting.size()) {
        const int s = m_waiting[m_waitingHead++];
        SectorState& state = State(s);
        state.waiting = false;
        if (state.pending != -1 && !state.queued)
            return s;
    }
    return -1;
}
