#pragma once

class CMesh;

// Fills an empty mesh with a height field of cells x cells square cells of cellSize,
// centred on the origin in x and z, two triangles per cell facing up (+y), at the
// heights amplitude x sin(x / 7) x cos(z / 5); with amplitude 0 a flat grid at y = 0
// whose integer coordinates make neighbouring triangles touch at exactly equal
// fractions. Vertices are shared row by row; planes (and the tree) are computed.
void BuildTerrainMesh(CMesh& mesh, int cells, float cellSize, float amplitude);
