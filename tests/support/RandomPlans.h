#pragma once

#include <random>
#include <string>

// The text of a random floor plan (docs/plan-format.md) on a grid of size x size cells
// of 4 units: rectangles, L and U shapes made of whole cells, and random simple polygons
// standing on a cell's edge, each on cells no other room takes, so that rooms share
// walls in whole or in part but never overlap; random floors (0 to 3 units, in halves)
// and heights (1 to 5 units). Every room is a valid room of a plan.
std::string RandomPlanText(std::mt19937& random, int size);
