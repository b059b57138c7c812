#pragma once

#include <initializer_list>

#include "math/Vector.h"

class CMesh;

// Fills an empty mesh with the given vertex positions and one polygon per corner list
// (vertex indices in corner order), then computes the planes.
void BuildFaceMesh(CMesh& mesh, std::initializer_list<CVector> positions,
                   std::initializer_list<std::initializer_list<int>> faces);
