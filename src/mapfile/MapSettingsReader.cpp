#include "mapfile/MapSettingsReader.h"

#include <cmath>
#include <string>

#include "mapfile/MapFileReader.h"
#include "mapfile/StatementLine.h"
#include "math/FrameDrift.h"

namespace {

// Start axes within the frames' drift tolerance count as unit and square already: axes
// the reader made so, and the writer wrote out, are within a few roundings of it.
bool IsUnitLength(const CVector& v) { return std::fabs(v.LengthSquared() - 1.0f) <= kFrameDriftTolerance; }

// The least sine of the angle between the view and up directions: closer, up lies along
// the view but for rounding, and what is left of it points anywhere.
constexpr float kMinUpSine = 1e-4f;

// Takes out of v its part along the unit vector axis and scales the rest to unit length;
// false when less than kMinUpSine of v is left.
bool MakeSquare(CVector& v, const CVector& axis)
{
    const float length2 = v.LengthSquared();
    v = v.Subtract(axis.Scale(v.Dot(axis)));
    return v.LengthSquared() >= kMinUpSine * kMinUpSine * length2 && v.Normalize();
}

} // namespace

bool CMapSettingsReader::Handles(std::string_view keyword)
{
    return keyword == "texels-per-unit" || keyword == "ambient" || keyword == "start" || keyword == "light";
}

bool CMapSettingsReader::Read(std::string_view keyword, CStatementLine& line, CMapDescription& out)
{
    if (keyword == "texels-per-unit")
        return ReadTexelsPerUnit(line, out);
    if (keyword == "ambient")
        return ReadAmbient(line, out);
    if (keyword == "start")
        return ReadStart(line, out);
    return ReadLight(line, out);
}

bool CMapSettingsReader::ReadTexelsPerUnit(CStatementLine& line, CMapDescription& out)
{
    if (m_sawTexels) {
        line.problem = "a second texels-per-unit statement";
        return false;
    }
    if (!line.Float(out.texelsPerUnit, "texels per unit", CMapFileReader::kMaxTexelsPerUnit))
        return false;
    if (!(out.texelsPerUnit > 0.0f)) {
        line.problem = "texels per unit must be above 0";
        return false;
    }
    m_sawTexels = true;
    return true;
}

bool CMapSettingsReader::ReadAmbient(CStatementLine& line, CMapDescription& out)
{
    if (m_sawAmbient) {
        line.problem = "a second ambient statement";
        return false;
    }
    m_sawAmbient = true;
    return line.Color(out.ambientColor, "ambient");
}

bool CMapSettingsReader::ReadStart(CStatementLine& line, CMapDescription& out)
{
    if (m_sawStart) {
        line.problem = "a second start statement";
        return false;
    }
    CVector position, direction, up;
    if (!line.Vector(position, "start position", CMapFileReader::kMaxCoordinate) ||
        !line.Vector(direction, "view direction", CMapFileReader::kMaxCoordinate) || !line.Vector(up, "up direction", CMapFileReader::kMaxCoordinate))
        return false;
    // The camera's axes: axis2 along the view, axis1 the up direction made square to it,
    // axis0 = axis1 x axis2 (to the left on screen). Directions that are unit and square
    // already are kept as written: normalising again would move their last bits, and a
    // map read and written out again would drift.
    CVector axis2 = direction;
    if (!IsUnitLength(axis2) && !axis2.Normalize()) {
        line.problem = "the view direction is zero";
        return false;
    }
    // Made square twice: with up close to the view direction, the first difference keeps
    // only a few bits, and the second takes out what they left along the view.
    CVector axis1 = up;
    if ((!IsUnitLength(axis1) || std::fabs(axis1.Dot(axis2)) > kFrameDriftTolerance) &&
        !(MakeSquare(axis1, axis2) && MakeSquare(axis1, axis2))) {
        line.problem = "the up direction is zero or along the view direction";
        return false;
    }
    out.start.axis0 = axis1.Cross(axis2);
    out.start.axis1 = axis1;
    out.start.axis2 = axis2;
    out.start.position = position;
    out.hasStart = true;
    out.startLine = line.number;
    m_sawStart = true;
    return true;
}

bool CMapSettingsReader::ReadLight(CStatementLine& line, CMapDescription& out)
{
    if (static_cast<int>(out.lights.size()) >= CMapFileReader::kMaxLights) {
        line.problem = "more than " + std::to_string(CMapFileReader::kMaxLights) + " lights";
        return false;
    }
    CMapDescription::Light light;
    std::string_view state;
    if (!line.Vector(light.position, "light position", CMapFileReader::kMaxCoordinate) || !line.Color(light.color, "light") ||
        !line.Float(light.intensity, "light intensity", CMapFileReader::kMaxLightIntensity) ||
        !line.Float(light.radius, "light radius", CMapFileReader::kMaxLightRadius) || !line.Word(state, "light state (on or off)"))
        return false;
    if (light.intensity < 0.0f || !(light.radius > 0.0f)) {
        line.problem = "a light needs an intensity of at least 0 and a radius above 0";
        return false;
    }
    if (state != "on" && state != "off") {
        line.problem = "light state: expected on or off, found " + CStatementLine::Shown(state);
        return false;
    }
    light.enabled = state == "on";
    out.lights.push_back(light);
    return true;
}
