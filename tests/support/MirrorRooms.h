#pragma once

#include <vector>

#include "math/Vector.h"

struct CMapDescription;

// One box room, x in [0, size.x], y in [0, size.y], z in [0, size.z], whose six faces are
// each cut into tiles x tiles squares; every tile is a wall or a mirror with a translucent
// surface. Faces in order: floor (y = 0), ceiling, x = 0, x = size.x, z = 0, z = size.z;
// tiles of a face row by row. The camera starts at start looking along view.
struct MirrorRoomPlan {
    CVector size{20, 10, 20};
    int tiles[6] = {1, 1, 1, 1, 1, 1};
    std::vector<bool> mirrors;  // per tile, faces in order; missing entries are walls
    CVector start{8, 4, 6};
    CVector view{1, 0.2f, 1};
};

// The room as a map file describes it: two lights (the demo moves them), lightmaps at a
// low resolution.
void DescribeMirrorRoom(CMapDescription& description, const MirrorRoomPlan& plan);

// The tiles of a face counted before it.
int FirstTileOf(const MirrorRoomPlan& plan, int face);

// The rooms of the mirror benchmark, by number: 0 a square room without mirrors, 1 the
// same with two facing mirror walls, 2 with four mirror walls, 3 a cube room with six
// mirror faces, 4 the cube with each face 3 x 3 mirror tiles, 5 with 4 x 4 tiles.
constexpr int kMirrorRoomCount = 6;
MirrorRoomPlan MirrorRoom(int number);
// The file name its map is kept under ("mirror-room-0.txt" ...).
const char* MirrorRoomFileName(int number);
