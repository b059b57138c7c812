#pragma once

#include "demo/DemoMeshes.h"
#include "geometry/Mesh.h"

// The four models the dialog builds once and the demos share. Each builder fills an
// empty mesh and computes its planes.

// Cube with corners at plus and minus 1: polygon 4 textured "vurel1" and drawn white,
// polygon 1 drawn yellow, the other faces in their vertex colours.
void BuildCubeModel(CMesh& mesh);
// Ball of radius 1 in vertex colours.
void BuildBallModel(CMesh& mesh);
// Box room with a slanted wall (polygon 0) and a small pyramid on the floor; every
// face has its own colour and its normal pointing into the room.
void BuildRoomModel(CMesh& mesh);
// Four-sided pyramid whose front face (polygon 0) carries the "trface1" texture.
void BuildPyramidModel(CMesh& mesh);

// The four models built, for a host to hand the demos.
class CDemoModelSet {
public:
    CDemoModelSet();
    CDemoModelSet(const CDemoModelSet&) = delete;
    CDemoModelSet& operator=(const CDemoModelSet&) = delete;

    CDemoMeshes Meshes() const { return CDemoMeshes{&m_cube, &m_ball, &m_room, &m_pyramid}; }

private:
    CMesh m_cube;
    CMesh m_ball;
    CMesh m_room;
    CMesh m_pyramid;
};
