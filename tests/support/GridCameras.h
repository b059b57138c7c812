#pragma once

#include <random>

#include "math/ObjectFrame.h"

// A camera without roll at eye, turned yawDegrees about y (0 looks along +z, 90 along
// +x) and tilted up by pitchDegrees.
CObjectFrame YawPitchCamera(const CVector& eye, float yawDegrees, float pitchDegrees);

// One seeded camera inside a grid map of BuildGridMap (TestPortalMaps.h).
struct GridCamera {
    CObjectFrame frame;
    bool cellCentre;  // at a cell's centre: in line with rows of lattice corners
    int column;
    int row;
    float yaw;
    float pitch;
};

// Camera number index of a seeded sequence over a size x size grid of cells cellSize wide
// and height high: even numbers at cell centres, every other one of them at a yaw that is
// a multiple of 45 degrees; odd numbers at generic points of a cell, no nearer than
// wallMargin times the cell size to its side walls and 0.5 to its floor and ceiling, at
// any yaw; every third one tilted up to 25 degrees either way.
GridCamera NextGridCamera(std::mt19937& random, int index, int size, float cellSize, float height,
                          float wallMargin = 0.0f);
