#pragma once

#include <cstddef>
#include <vector>

#include "mapfile/PlanPoint.h"

// Splits a simple polygon into convex pieces without new corners (Hertel and Mehlhorn):
// an ear-clipping triangulation that clips, at each step, the ear whose smallest angle
// is largest (so that the triangles, and the pieces merged from them, are not needlessly
// thin), then the removal of every diagonal whose two pieces make a convex polygon:
// first those between corners convex in the outline, then the rest, longest first. At
// most 2r + 1 pieces for r reflex corners, and at most four times the fewest possible;
// a convex outline stays whole. Outlines of up to 32 corners are triangulated from each
// corner in turn, each triangulation merged with each diagonal at a reflex corner tried
// first in turn, and the split with the fewest pieces (then the largest smallest angle)
// is kept: an L gives 2 pieces, a U 3.
class CConvexPartition {
public:
    // outline: corners counter-clockwise, no two at the same place, no edges crossing;
    // corners on a straight line between their neighbours are allowed. pieces receives
    // each piece as indices into outline, counter-clockwise, with every outline corner
    // that lies on the piece's boundary. False (pieces empty) when no ear is found, which
    // only an outline that breaks the conditions above gives.
    static bool Split(const std::vector<CPlanPoint>& outline, std::vector<std::vector<int>>& pieces);

private:
    static bool Triangulate(const std::vector<CPlanPoint>& outline, std::vector<int> polygon,
                            std::vector<std::vector<int>>& triangles);
    // Removes diagonals while the pieces stay convex; returns how many diagonals end at
    // a reflex corner (the ones whose order matters).
    static size_t MergeConvex(const std::vector<CPlanPoint>& outline, const std::vector<bool>& reflex, size_t turn,
                              std::vector<std::vector<int>>& pieces);
};
