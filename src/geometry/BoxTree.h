#pragma once

#include <vector>

#include "geometry/BoundingBox.h"
#include "geometry/BoxGrid.h"
#include "geometry/SegmentProbe.h"

// A bounding-volume hierarchy over a fixed set of boxes, each naming an item: median splits
// along the widest spread of the box centres, at most kLeafSize items per leaf; boxes are
// kept packed (CBoxGrid), 16 bytes a node and an item. Built once; the search allocates
// nothing.
class CBoxTree {
public:
    static constexpr int kLeafSize = 8;

    // Replaces the tree by one over boxes[0..count), box i naming item ids[i].
    void Build(const CBoundingBox* boxes, const int* ids, int count);
    void Clear();
    int ItemCount() const { return static_cast<int>(m_items.size()); }

    // Writes to found the items whose boxes the probe touches, in no particular order,
    // and returns their number (at most ItemCount()).
    int Find(const CSegmentProbe& probe, int* found) const;

    // Calls visit(item) for the items whose boxes the probe touches, nearer boxes (by the
    // probe's entry) first, and skips every box the probe enters only beyond limit(),
    // which the visits may lower. The items of a leaf that the probe touches are handed
    // to prepare(item) first, all of them before the first visit (to fetch their data).
    template <class Visit, class Limit, class Prepare>
    void VisitInOrder(const CSegmentProbe& probe, Visit visit, Limit limit, Prepare prepare) const;

private:
    // Inner node: link is the index of its second child (its first follows it). Leaf:
    // link = -1 - (first << 4 | count), its items m_items[first .. first + count).
    struct CNode {
        CPackedBox box;
        int link;
    };
    struct CItem {
        CPackedBox box;
        int id;
    };
    static_assert(kLeafSize < 16, "a leaf's count takes four bits of its link");

    // Builds the node over m_order[begin..end) (indices into boxes); returns its index.
    int BuildRange(int begin, int end, const CBoundingBox* boxes);

    // Every split halves its range, so the depth stays below the bits of an int and a
    // fixed stack holds every pending node.
    static constexpr int kMaxDepth = 64;

    CBoxGrid m_grid;
    std::vector<CNode> m_nodes;
    std::vector<int> m_order;    // box indices, grouped by leaf (while building)
    std::vector<CItem> m_items;  // grouped by leaf
};

template <class Visit, class Limit, class Prepare>
void CBoxTree::VisitInOrder(const CSegmentProbe& probe, Visit visit, Limit limit, Prepare prepare) const
{
    struct CPending {
        int node;  // a node, or in a leaf an item
        float enter;
    };
    CPending stack[kMaxDepth];
    int depth = 0;
    float enter;
    if (m_nodes.empty() || !probe.Enters(m_grid.Unpack(m_nodes[0].box), enter))
        return;
    stack[depth++] = {0, enter};
    while (depth > 0) {
        const CPending pending = stack[--depth];
        if (pending.enter > limit())
            continue;
        const CNode& node = m_nodes[static_cast<size_t>(pending.node)];
        if (node.link < 0) {
            const int first = (-1 - node.link) >> 4;
            const int count = (-1 - node.link) & 15;
            CPending touched[kLeafSize];
            int touchedCount = 0;
            for (int i = first; i < first + count; ++i) {
                const CItem& item = m_items[static_cast<size_t>(i)];
                if (probe.Enters(m_grid.Unpack(item.box), enter) && !(enter > limit())) {
                    prepare(item.id);
                    touched[touchedCount++] = {item.id, enter};
                }
            }
            for (int i = 0; i < touchedCount; ++i)
                if (!(touched[i].enter > limit()))
                    visit(touched[i].node);
            continue;
        }
        const int children[2] = {pending.node + 1, node.link};
        float enters[2];
        bool touched[2];
        for (int c = 0; c < 2; ++c)
            touched[c] = probe.Enters(m_grid.Unpack(m_nodes[static_cast<size_t>(children[c])].box), enters[c]);
        // The nearer child goes on top.
        const int nearer = (touched[1] && (!touched[0] || enters[1] < enters[0])) ? 1 : 0;
        for (int c : {1 - nearer, nearer}) {
            if (!touched[c])
                continue;
            stack[depth++] = {children[c], enters[c]};
            // What the child's visit reads next: its leaf's items, or its second child.
            const int link = m_nodes[static_cast<size_t>(children[c])].link;
            if (link < 0)
                __builtin_prefetch(&m_items[static_cast<size_t>((-1 - link) >> 4)]);
            else
                __builtin_prefetch(&m_nodes[static_cast<size_t>(link)]);
        }
    }
}
