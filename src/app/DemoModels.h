#pragma once

class CMesh;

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
