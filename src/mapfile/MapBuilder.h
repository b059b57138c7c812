#pragma once

class CPortalMap;
struct CMapDescription;

// Builds a freshly constructed map from a description that is in range and
// geometrically sound (the built-in tables, or a map file the loader has checked):
// vertices, sectors with their polygons and portal lists, portals, then Prepare; every
// enabled polygon gets a black lightmap at the description's texels per unit; then the
// ambient colour and the lights. Unknown texture names give no texture.
void BuildPortalMap(CPortalMap& map, const CMapDescription& description);
