#pragma once

class CPortalMap;
struct CMapDescription;

// The two worlds of the portal demo, built from tables into a freshly constructed map:
// prepared, every enabled polygon lightmapped (black), black ambient and two
// white point lights of radius 40 whose positions the demo sets.
// Map 1: two boxes joined by one square portal (lightmaps at 2 texels per unit).
void BuildMap1(CPortalMap& map);
// Map 2: five rooms joined by four portals, with two mirrors (4 texels per unit).
void BuildMap2(CPortalMap& map);

// The same two worlds as descriptions (replacing what description held), the form the
// map files are written from; BuildPortalMap of one gives the map its builder gives.
void DescribeMap1(CMapDescription& description);
void DescribeMap2(CMapDescription& description);
