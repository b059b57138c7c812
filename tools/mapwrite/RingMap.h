#pragma once

struct CMapDescription;

// Map 3: a ring corridor of 100 box cells around a solid block (every cell can be
// reached both ways round) and, off the middle of its first side, a long hall whose
// two side walls are mirrors facing each other, so the reflections nest to full depth,
// reached from the ring through an antechamber.
// The camera starts in the hall.
void DescribeRingMap(CMapDescription& description);
