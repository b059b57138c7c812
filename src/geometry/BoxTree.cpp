#include "geometry/BoxTree.h"

#include <algorithm>


void CBoxTree::Build(const CBoundingBox* boxes, int count)
{
    Clear();
    if (count <= 0)
        return;
    m_items.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_items[static_cast<size_t>(i)] = i;
    m_nodes.reserve(static_cast<size_t>(2 * (count / kLeafSize + 1)));
    BuildRange(0, count, boxes);
    m_boxes.resize(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i)
        m_boxes[i] = boxes[m_items[i]];
}

void CBoxTree::Clear()
{
    m_nodes.clear();
    m_items.clear();
    m_boxes.clear();
}

int CBoxTree::BuildRange(int begin, int end, const CBoundingBox* boxes)
{
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back(CNode());
    CBoundingBox bounds;
    CBoundingBox centres;
    for (int i = begin; i < end; ++i) {
        const CBoundingBox& b = boxes[m_items[static_cast<size_t>(i)]];
        bounds.Include(b);
        centres.Include(CVector(b.Centre(0), b.Centre(1), b.Centre(2)));
    }
    m_nodes[static_cast<size_t>(index)].box = bounds;
    if (end - begin <= kLeafSize) {
        m_nodes[static_cast<size_t>(index)].first = begin;
        m_nodes[static_cast<size_t>(index)].count = end - begin;
        return index;
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (centres.hi[a] - centres.lo[a] > centres.hi[axis] - centres.lo[axis])
            axis = a;
    const int middle = begin + (end - begin) / 2;
    std::nth_element(m_items.begin() + begin, m_items.begin() + middle, m_items.begin() + end,
                     [boxes, axis](int a, int b) { return boxes[a].Centre(axis) < boxes[b].Centre(axis); });
    BuildRange(begin, middle, boxes);
    const int second = BuildRange(middle, end, boxes);
    m_nodes[static_cast<size_t>(index)].first = second;
    m_nodes[static_cast<size_t>(index)].count = 0;
    return index;
}

int CBoxTree::Find(const CSegmentProbe& probe, int* found) const
{
    if (m_nodes.empty())
        return 0;
    int count = 0;
    int stack[kMaxDepth];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const CNode& node = m_nodes[static_cast<size_t>(stack[--depth])];
        if (!probe.Touches(node.box))
            continue;
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i)
                if (probe.Touches(m_boxes[static_cast<size_t>(i)]))
                    found[count++] = m_items[static_cast<size_t>(i)];
            continue;
        }
        stack[depth++] = node.first;
        stack[depth++] = static_cast<int>(&node - m_nodes.data()) + 1;
    }
    return count;
}
