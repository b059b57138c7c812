#pragma once

#include <cstddef>
#include <string>

#include "mapfile/MapDescription.h"
#include "mapfile/MapSettingsReader.h"
#include "mapfile/StatementLine.h"

// Reads the text of a portal map file (docs/map-format.md) into a description: the
// statements, their numbers (C locale, whatever the process locale is), the limits
// below, index ranges and the sectors' portal lists, which name every portal and mirror
// that borders their sector. The geometry is checked
// separately (CMapGeometryCheck). On any fault the description is left as it was and
// the error is one message "file:line: what is wrong".
class CMapFileReader {
public:
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr int kMaxVertices = 100000;
    static constexpr int kMaxSectors = 65536;
    static constexpr int kMaxPortals = 65536;
    static constexpr int kMaxPolygonsPerSector = 128;
    static constexpr int kMaxPolygons = 262144;
    static constexpr int kMaxCorners = 64;          // the portal clipping buffers hold 64 points
    static constexpr int kMaxTotalCorners = 1 << 20;
    static constexpr int kMaxPortalsPerSector = 128;
    static constexpr int kMaxLights = 16;
    static constexpr size_t kMaxNameLength = CStatementLine::kMaxNameLength;
    // Coordinates and light positions beyond this size lose the precision the
    // geometry checks and the traversal's tolerances need.
    static constexpr float kMaxCoordinate = 10000.0f;
    static constexpr float kMaxTexCoord = 1000000.0f;
    static constexpr float kMaxTexelsPerUnit = 64.0f;
    static constexpr float kMaxLightRadius = 100000.0f;
    static constexpr float kMaxLightIntensity = 1000.0f;
    static constexpr int kFormatVersion = 1;

    explicit CMapFileReader(std::string fileName) : m_fileName(std::move(fileName)) {}

    // Parses size bytes of text. True with description replaced on success.
    bool Read(const char* text, size_t size, CMapDescription& description);
    const std::string& GetError() const { return m_error; }
    // What is wrong with a file longer than kMaxFileBytes.
    static std::string TooLargeText();

private:
    bool ReadLine(CStatementLine& line, CMapDescription& out);
    bool ReadStatement(CStatementLine& line, CMapDescription& out);
    bool ReadVertex(CStatementLine& line, CMapDescription& out);
    bool ReadSector(CStatementLine& line, CMapDescription& out);
    bool ReadPortalList(CStatementLine& line, CMapDescription& out);
    bool ReadPolygon(CStatementLine& line, CMapDescription& out);
    bool ReadPortal(CStatementLine& line, CMapDescription& out, bool mirror);
    bool ReadPortalCorners(CStatementLine& line, std::vector<int>& corners, const char* what);
    bool CheckReferences(const CMapDescription& out);
    bool CheckPolygonReferences(const CMapDescription& out, int sector, int polygon);
    bool CheckPortalReferences(const CMapDescription& out, int portal);
    bool CheckPortalList(const CMapDescription& out, int sector);
    bool CheckPortalsListed(const CMapDescription& out);

    bool Fail(int line, const std::string& what);

    std::string m_fileName;
    std::string m_error;
    bool m_sawHeader = false;
    CMapSettingsReader m_settings;
    int m_polygonTotal = 0;
    int m_cornerTotal = 0;
};
