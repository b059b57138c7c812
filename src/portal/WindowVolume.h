#pragma once

#include "math/Vector.h"
#include "portal/PackedVector.h"
#include "portal/PortalLayout.h"

// Most planes BuildWindowVolume gives.
constexpr int kMaxVolumePlanes = 64;

// The view volume from eye through window, the part of portal (corners its corner
// positions, eyeSide = (eye - corner 0) . its normal) inside the volume of planeCount
// planes through eye. Writes into out (room for kMaxVolumePlanes) the plane normals, not
// normalised, and returns their count: the planes of the volume that cut the portal and
// pass a window corner (all that cut it when windowCount is 0: the window is not known),
// in their order; then the plane through the eye and each portal edge that reaches into
// the volume, once each, starting with the closing edge. With the eye in the portal's
// plane the edges give no volume; the portal's own plane, facing the back sector when
// intoBack and the front sector otherwise, takes their place.
int BuildWindowVolume(const CPortalLayout::Portal& portal, const CVector* corners, float eyeSide, const CVector& eye,
                      const CVector* planes, int planeCount, const CVector* window, int windowCount, bool intoBack,
                      CVector* out);

// The planes of a window's edges, the window clipped from portal (corners its corner
// positions, eyeSide = (eye - corner 0) . its normal, not 0) by planeCount planes through
// eye, labels its edge labels as ClipLabelledPolygonToPlanes gives them, null for a window
// that is the whole portal (each edge the portal's edge of its index). Writes into
// out[i], not normalised and pointing inwards, the plane of the edge from window point i
// to the next: the plane itself for an edge along one of planes, the plane through eye and
// the portal edge otherwise. Each window edge lies in its plane exactly, however short it
// is.
void WindowEdgePlanes(const CPortalLayout::Portal& portal, const CVector* corners, float eyeSide, const CVector& eye,
                      const CVector* planes, int planeCount, const int* labels, int windowCount, CVector* out);

// The view volume of a window from its edge planes: each normalised, leaving out a plane
// almost the same as one already written (a corner straight but for rounding); returns
// their count. Leaving a plane out only widens the volume. planes has room for count;
// at most kMaxClipPoints edge planes are read.
int VolumeOfEdgePlanes(const CPackedVector* edgePlanes, int count, CVector* planes);
