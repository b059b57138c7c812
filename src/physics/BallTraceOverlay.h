#pragma once

class CBallTraceLog;
class COverlayRecord;

// A ball's traces in the technique overlay: the path of its centre in the last step in
// white; the last contacts as crosses on the touched points with their normals
// (normalLength long) in the colour of the feature (face orange, edge cyan, vertex
// magenta); text lines: the label with the last step's sub-steps and contacts, then one
// line per last contact.
void DescribeBallTrace(const CBallTraceLog& log, const char* label, float normalLength, COverlayRecord& record);
