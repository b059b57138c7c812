#pragma once

#include "math/Color.h"
#include "math/ObjectFrame.h"
#include "math/Vector.h"

class CLightList;
class CMesh;
class CRenderer;

// A mesh placed in a portal map: its frame, the mesh (not owned) and a scale.
class CMapObject {
public:
    CObjectFrame frame;
    const CMesh* mesh = nullptr;
    CVector scale{1.0f, 1.0f, 1.0f};

    CMapObject() {}
    CMapObject(const CMapObject&) = delete;
    CMapObject& operator=(const CMapObject&) = delete;
    virtual ~CMapObject() {}

    // Draws the mesh at frame, scaled, in the colour that lights give at the frame's
    // position from the base colour ambient; the matrix stack is left as it was.
    void Draw(CRenderer* renderer, const CLightList& lights, CColor ambient) const;
};
