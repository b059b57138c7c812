#pragma once

class CMesh;

// The four models a host hands the demos: the dialog's cube, ball, room and pyramid. Not
// owned: whoever makes the host builds them and keeps them while the host lives.
struct CDemoMeshes {
    const CMesh* cube;
    const CMesh* ball;
    const CMesh* room;
    const CMesh* pyramid;
};
