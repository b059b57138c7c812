/*
 * Builds the demo models on the first call and returns the same meshes afterwards.
 */
#include "TestDemoMeshes.h"

#include "app/DemoModels.h"

const CDemoMeshes& TestDemoMeshes()
{
    static const CDemoModelSet models;
    static const CDemoMeshes meshes = models.Meshes();
    return meshes;
}
