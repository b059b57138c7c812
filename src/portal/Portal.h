#pragma once

#include "math/Vector.h"

class CFrustum;
class CLightList;
class CPolygon;
class CRenderer;
class CTexture;
class CVertex;

// The facing rule of every portal test: true when a portal with these sectors, its plane
// at eyeSide = (eye - corner 0) . normal from the eye, faces the eye looked at from
// fromSector: from its front sector the eye lies in front of its plane, from its back
// sector behind it; with the eye in the plane an opening faces both ways and a mirror
// neither.
inline bool PortalFacesEye(float eyeSide, bool mirror, int frontSector, int backSector, int fromSector)
{
    if (fromSector == frontSector)
        return eyeSide > 0.0f || (eyeSide == 0.0f && !mirror);
    if (fromSector == backSector)
        return eyeSide < 0.0f || (eyeSide == 0.0f && !mirror);
    return false;
}

// A convex opening shared by two sectors, or a mirror leading back into its own sector.
// Corners index the map's vertex array; the corner order makes ComputePlane's normal
// point into frontSector.
class CPortal {
public:
    int cornerCount = 0;
    int* vertexIndices = nullptr;          // owned
    int frontSector = -1;                  // the side normal points into; a mirror's own sector
    int backSector = -1;                   // behind the plane; -1 for a mirror
    CVector normal{0.0f, 0.0f, 0.0f};      // unit plane normal, from ComputePlane
    bool mirror = false;
    CPolygon* surface = nullptr;           // a mirror's visible polygon in frontSector; not owned

    CPortal() {}
    CPortal(const CPortal&) = delete;
    CPortal& operator=(const CPortal&) = delete;
    virtual ~CPortal();

    // A corner array of that size (contents unset; none for 0) replacing any old one;
    // normal (0, 0, 0).
    void Allocate(int cornerCount);
    // Normal from the corner positions. Two corners: the normal of the segment when both
    // lie in z = 0, else zero. More: the first corner triple with a usable cross
    // product, normalised; otherwise the last cross product as it is. Fewer than two
    // corners leave normal unchanged.
    void ComputePlane(const CVertex* vertices);

    // --- visibility (PortalVisibility.cpp) ---
    // True when the portal, looked at from fromSector, faces eye: from its front sector
    // the eye lies in front of its plane, from its back sector behind it; with the eye in
    // the plane an opening faces both ways and a mirror neither.
    bool Faces(const CVector& eye, const CVertex* vertices, int fromSector) const;
    // True when the portal, looked at from fromSector, faces the eye of frustum (a
    // mirror only from strictly in front) and some part of it lies inside frustum.
    bool IsVisible(const CFrustum& frustum, const CVertex* vertices, int fromSector) const;
    // True when some corner lies inside every plane of frustum (none when it has none).
    bool HasCornerInside(const CFrustum& frustum, const CVertex* vertices) const;
    // Fills out (whose planes the caller emptied) with the volume seen through this
    // portal: the planes of in that cut the portal, then the planes through the eye and
    // every edge lying at least partly inside in, starting with the closing edge.
    // Returns true when at least one plane was added.
    bool BuildFrustum(const CFrustum& in, CFrustum& out, const CVertex* vertices) const;
    // The part of the portal inside frustum, into window (kMaxClipPoints points); false
    // (windowCount 0) when a clip step fails or the corners do not fit.
    bool ClipWindow(const CFrustum& frustum, const CVertex* vertices, CVector* window, int& windowCount) const;

    // --- mirror windows (PortalWindow.cpp) ---
    // Clips the portal to frustum into window (kMaxClipPoints points), windowCount = the
    // point count (0 when the clip fails) and draws that window untextured; the caller
    // has set the colour and stencil states so that it reaches only the stencil.
    void DrawStencilWindow(CRenderer* renderer, const CVertex* vertices, const CFrustum& frustum, CVector* window,
                           int& windowCount) const;
    // Draws window, a clipped part of the portal, untextured, as DrawStencilWindow does.
    void DrawWindow(CRenderer* renderer, const CVector* window, int windowCount) const;
    // Draws the window polygon again: with withSurface and an enabled surface, as the
    // translucent mirror surface (textured, lightmapped and lit like surface); otherwise
    // into depth and stencil only. Nothing when windowCount is 0.
    void DrawWindowSurface(CRenderer* renderer, const CVector* window, int windowCount, bool withSurface,
                           CTexture** lightmaps, CLightList* lights) const;
    // The lit lightmap that drawing the window polygon as the translucent surface will use,
    // made ahead (CRenderer::PrepareLights); nothing without an enabled surface.
    void PrepareWindowSurfaceLights(CRenderer* renderer, const CVector* window, int windowCount, CTexture** lightmaps,
                                    CLightList* lights) const;

private:
    // The corners clipped by every plane of frustum, in one of the shared clip buffers
    // (valid until the next clip); false when a step fails or the corners do not fit.
    bool ClipToFrustum(const CFrustum& frustum, const CVertex* vertices, const CVector*& points, int& count) const;
};
