#pragma once

#include "math/Color.h"

class CFrustum;
class CObjectFrame;
class CPortalMap;

// Small generated portal maps for tests and benchmarks. Sectors are axis-aligned boxes
// with inward-facing, white, untextured polygons and no lightmaps; maps have no lights.

// Which inner walls of a grid map are openings.
enum class GridOpenings {
    All,           // every inner wall: many paths lead to each cell
    RowCorridors,  // the walls between cells of a row, and between rows only in column 0: one path to each cell
    Pillars,       // every inner wall but those of the cells (c, r) with c % 3 == 1 and r % 3 == 1: loops round them
};

// columns x rows box cells of size cellSize x height x cellSize, cell (c, r) spanning
// x in [c, c + 1] and z in [r, r + 1] times cellSize, floor y = 0; sector r * columns + c.
// Each opening has a portal whose front sector is the cell with the smaller index.
void BuildGridMap(CPortalMap& map, int columns, int rows, float cellSize, float height,
                  GridOpenings openings = GridOpenings::All);

// Nine sectors on a lattice of cellSize squares (x and z in cells): the middle cell
// (sector 0, [1, 2] x [1, 2]), four arms round it in a pinwheel (sectors 1 to 4,
// [0, 2] x [0, 1], [2, 3] x [0, 2], [1, 3] x [2, 3], [0, 1] x [1, 3]), each arm's end
// opening into the side of the next, and one cell beyond each arm's other end (sectors
// 5 to 8). From the middle each arm is seen directly and through the arm before it, round
// in a ring, and the cell beyond an arm only through the arm before it. Boxes as in
// BuildGridMap, height high, walls and openings one cell side each (no polygon edge ends
// inside another's); each shared cell side is a portal whose front sector is the one with
// the smaller index.
void BuildPinwheelMap(CPortalMap& map, float cellSize, float height);

// One box, -5 <= x <= 5, 0 <= y <= 5, 0 <= z <= 10, whose walls z = 10 (portal 0) and
// z = 0 (portal 1) are mirrors with translucent surfaces; the other faces are coloured
// by kMirrorBoxWallColors (floor, ceiling, wall x = -5, wall x = 5).
void BuildMirrorBoxMap(CPortalMap& map);
extern const CColor kMirrorBoxWallColors[4];

// Two boxes 0 <= x <= 10 and 10 <= x <= 20 (0 <= y <= 5, 0 <= z <= 15) that see each
// other only through windows narrow openings in their common wall x = 10, opening k
// spanning z in [0.5 k, 0.5 k + 0.4]; portal k's front sector is 0.
void BuildSieveMap(CPortalMap& map, int windows);

// The portal demo's view volumes of camera: the 45-degree one, or the narrow one of
// "Test frustum" (half-angle atan(1/3)).
void ViewFrustum(CFrustum& frustum, const CObjectFrame& camera, bool narrow = false);
