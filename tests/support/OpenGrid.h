#pragma once

#include <string>

struct CMapDescription;

// An open grid of cells x cells square sectors, 4 units a side and 4 high, each joined to
// its neighbours by the whole common face and walled only at the grid's border; the
// camera stands in the corner cell (0, 0) looking along the diagonal, level, so that
// every cell is in view; two white lights of radius 400 reach every cell.
void DescribeOpenGrid(CMapDescription& map, int cells);
// The grid as the text of a map file.
std::string OpenGridMapText(int cells);
