#pragma once

#include <vector>

#include "geometry/BoundingBox.h"
#include "geometry/SegmentProbe.h"

// A bounding-volume hierarchy over a fixed set of boxes, items 0..count-1: median splits
// along the widest spread of the box centres, at most kLeafSize items per leaf. Built
// once; the search allocates nothing.
class CBoxTree {
public:
    static constexpr int kLeafSize = 4;

    // Replaces the tree by one over boxes[0..count).
    void Build(const CBoundingBox* boxes, int count);
    void Clear();
    int ItemCount() const { return static_cast<int>(m_items.size()); }

    // Writes to found the items whose boxes the probe touches, in no particular order,
    // and returns their number (at most ItemCount()).
    int Find(const CSegmentProbe& probe, int* found) const;

    // Calls visit(item) for the items whose boxes the probe touches, nearer boxes (by the
    // probe's entry) first, and skips every box the probe enters only beyond limit(),
    // which the visits may lower.
    template <class Visit, class Limit>
    void VisitInOrder(const CSegmentProbe& probe, Visit visit, Limit limit) const;

private:
    struct CNode {
        CBoundingBox box;
        int first;  // leaf: first of its items in m_items; inner node: index of the second child
        int count;  // leaf: number of items (> 0); inner node: 0, its first child follows it
    };

    int BuildRange(int begin, int end, const CBoundingBox* boxes);

    // Every split halves its range, so the depth stays below the bits of an int and a
    // fixed stack holds every pending node.
    static constexpr int kMaxDepth = 64;

    std::vector<CNode> m_nodes;
    std::vector<int> m_items;             // item ids, grouped by leaf
    std::vector<CBoundingBox> m_boxes;    // the box of each entry of m_items
};

template <class Visit, class Limit>
void CBoxTree::VisitInOrder(const CSegmentProbe& probe, Visit visit, Limit limit) const
{
    struct CPending {
        int node;
        float enter;
    };
    CPending stack[kMaxDepth];
    int depth = 0;
    float enter;
    if (m_nodes.empty() || !probe.Enters(m_nodes[0].box, enter))
        return;
    stack[depth++] = {0, enter};
    while (depth > 0) {
        const CPending pending = stack[--depth];
        if (pending.enter > limit())
            continue;
        const CNode& node = m_nodes[static_cast<size_t>(pending.node)];
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i)
                if (probe.Enters(m_boxes[static_cast<size_t>(i)], enter) && !(enter > limit()))
                    visit(m_items[static_cast<size_t>(i)]);
            continue;
        }
        const int children[2] = {pending.node + 1, node.first};
        float enters[2];
        bool touched[2];
        for (int c = 0; c < 2; ++c)
            touched[c] = probe.Enters(m_nodes[static_cast<size_t>(children[c])].box, enters[c]);
        // The nearer child goes on top.
        const int nearer = (touched[1] && (!touched[0] || enters[1] < enters[0])) ? 1 : 0;
        if (touched[1 - nearer])
            stack[depth++] = {children[1 - nearer], enters[1 - nearer]};
        if (touched[nearer])
            stack[depth++] = {children[nearer], enters[nearer]};
    }
}
