/*
 * Arranges boxes in a binary tree and finds those a probe touches. Build lays a grid over all the
 * boxes, splits index ranges recursively, then copies packed boxes and ids into leaf order, so the
 * caller's arrays are not needed afterwards. Find walks the nodes with a stack and drops a whole
 * subtree when the probe misses its box.
 */
#include "geometry/BoxTree.h"

#include <algorithm>

void CBoxTree::Build(const CBoundingBox* boxes, const int* ids, int count)
{
    Clear();
    if (count <= 0)
        return;
    CBoundingBox bounds;
    for (int i = 0; i < count; ++i)
        bounds.Include(boxes[i]);
    m_grid.Cover(bounds);
    m_order.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_order[static_cast<size_t>(i)] = i;
    m_nodes.reserve(static_cast<size_t>(2 * (count / kLeafSize + 1)));
    BuildRange(0, count, boxes);
    m_items.resize(m_order.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_items[i] = {m_grid.Pack(boxes[m_order[i]]), ids[m_order[i]]};
    m_order = std::vector<int>();
}

void CBoxTree::Clear()
{
    m_nodes.clear();
    m_order.clear();
    m_items.clear();
}

int CBoxTree::BuildRange(int begin, int end, const CBoundingBox* boxes)
{
    // Kept as an index, not a reference, because the recursion can reallocate m_nodes: 36 boxes
    // make 15 nodes, more than the 10 reserved.
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back(CNode());
    CBoundingBox bounds;
    CBoundingBox centres;
    for (int i = begin; i < end; ++i) {
        const CBoundingBox& b = boxes[m_order[static_cast<size_t>(i)]];
        bounds.Include(b);
        centres.Include(CVector(b.Centre(0), b.Centre(1), b.Centre(2)));
    }
    m_nodes[static_cast<size_t>(index)].box = m_grid.Pack(bounds);
    if (end - begin <= kLeafSize) {
        // With begin 16 and 5 items this is -1 - 261 = -262; Find gets 261 back, then 261 >> 4 =
        // 16 and 261 & 15 = 5.
        m_nodes[static_cast<size_t>(index)].link = -1 - (begin << 4 | (end - begin));
        return index;
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (centres.hi[a] - centres.lo[a] > centres.hi[axis] - centres.lo[axis])
            axis = a;
    // Splitting by position rather than by coordinate halves the range even when all centres
    // coincide, so the recursion ends.
    const int middle = begin + (end - begin) / 2;
    std::nth_element(m_order.begin() + begin, m_order.begin() + middle, m_order.begin() + end,
                     [boxes, axis](int a, int b) { return boxes[a].Centre(axis) < boxes[b].Centre(axis); });
    // The first child must be built right after its parent, since the searches look for it at
    // index + 1.
    BuildRange(begin, middle, boxes);
    m_nodes[static_cast<size_t>(index)].link = BuildRange(middle, end, boxes);
    return index;
}

// The array found must have room for ItemCount() entries.
int CBoxTree::Find(const CSegmentProbe& probe, int* found) const
{
    if (m_nodes.empty())
        return 0;
    int count = 0;
    int stack[kMaxDepth];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const int index = stack[--depth];
        const CNode& node = m_nodes[static_cast<size_t>(index)];
        if (!probe.Touches(m_grid.Unpack(node.box)))
            continue;
        if (node.link < 0) {
            const int first = (-1 - node.link) >> 4;
            const int items = (-1 - node.link) & 15;
            for (int i = first; i < first + items; ++i)
                if (probe.Touches(m_grid.Unpack(m_items[static_cast<size_t>(i)].box)))
                    found[count++] = m_items[static_cast<size_t>(i)].id;
            continue;
        }
        stack[depth++] = node.link;
        stack[depth++] = index + 1;
    }
    return count;
}
