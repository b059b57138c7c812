#pragma once

// Names a set of polygons drawn again and again (a sector's) that a renderer may keep as
// vertex arrays of its own (CRenderer::DrawPolygonBatch). The owner of the polygons holds
// the key through a shared pointer and makes a new one when the polygons change; the
// renderer holds a weak one and fills in where it keeps the batch, and drops the batch
// once the owner's pointer is gone. A key is only compared with, never followed back to,
// the renderer it names.
struct CPolygonBatchKey {
    const void* renderer = nullptr;
    int slot = -1;
    unsigned serial = 0;
};
