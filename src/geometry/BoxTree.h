#pragma once

#include <vector>

#include "geometry/BoundingBox.h"

class CSegmentProbe;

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

private:
    struct CNode {
        CBoundingBox box;
        int first;  // leaf: first of its items in m_items; inner node: index of the second child
        int count;  // leaf: number of items (> 0); inner node: 0, its first child follows it
    };

    int BuildRange(int begin, int end, const CBoundingBox* boxes);

    std::vector<CNode> m_nodes;
    std::vector<int> m_items;             // item ids, grouped by leaf
    std::vector<CBoundingBox> m_boxes;    // the box of each entry of m_items
};
