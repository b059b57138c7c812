/*
 * Frees a decal's arrays and leaves the record empty for reuse.
 */
#include "decal/Decal.h"

CDecal::~CDecal()
{
    delete[] vertices;
}

void CDecal::Free()
{
    polygon.Free();
    delete[] vertices;
    vertices = nullptr;
    vertexCount = 0;
}
