/*
 * Shows one five-cornered wall that takes decals and painted light spots where it is clicked, lit
 * by a movable point light. Start builds the wall, its lightmap and the light; each Frame moves
 * the light, handles a pending click and draws. Clicks change either the decal set or the
 * lightmap, and the wall refers to both by index 0. The last hit, decal and spot are remembered
 * for DescribeOverlay alone, and must be reset whenever what they describe goes away. End gives
 * the lightmap and decal records back.
 */
#include "decal/DecalsDemo.h"

#include <cstdio>

#include "demo/DemoHost.h"
#include "demo/OverlayRecord.h"
#include "render/Renderer.h"
#include "texture/Texture.h"
#include "texture/TextureTable.h"

namespace {

constexpr const char* kInfoText =
    "Decaled surface - click the surface to place a decal, click off to reset, you may select the patch "
    "placed.  Now allows lightmaps, select click mode.  Move the light source ball with WASDFR";
constexpr const char* kDebugFormat = "Texture coords: %5.5f, %5.5f  ...  Lightmap coords: %5.5f, %5.5f";

// The wall: corner positions, and per corner (vertex, u, v).
constexpr float kWallPositions[5][3] = {{5, 0, 0}, {20, 5, 0}, {25, 15, 0}, {15, 20, 0}, {0, 15, 0}};
struct CornerRecord {
    int vertex;
    float u;
    float v;
};
// The texture repeats every 5 units: u is -y / 5 and v is x / 5 at each corner. Corner 2 at (25,
// 15) thus has (-3, 5). A changed corner position needs its pair changed to match, or the picture
// skews.
constexpr CornerRecord kWallCornerRecords[5] = {{0, 0, 1}, {1, -1, 4}, {2, -3, 5}, {3, -4, 3}, {4, -3, 0}};
constexpr const char* kWallTexture = "wall1";
constexpr float kLightmapTexelsPerUnit = 2.0f;

// The light and its ball.
constexpr float kLightStart[3] = {10.0f, 10.0f, -0.1f};
constexpr float kLightRadius = 3.5f;
constexpr float kLightIntensity = 1.0f;
constexpr int kPointLight = 1;
constexpr float kBallScale = 0.25f;
// A frame of 20 ms moves the light 0.1 units.
constexpr float kUnitsPerMs = 0.005f;  // light speed: 5 units per second

// Decal kinds by the value of the decal radio group; other values use kOtherKind's
// texture and opacity and leave the template's colour as it is.
struct DecalKind {
    const char* texture;
    uint8_t alpha;
    uint8_t r, g, b;
    float halfSize;
};
constexpr DecalKind kDecalKinds[] = {
    {"vurel1", 255, 255, 255, 255, 2.0f},       // Picture
    {"explmark1", 255, 0, 0, 0, 2.0f},          // Explosion
    {"bullethole1", 255, 0, 0, 0, 0.25f},       // Bullet Hole
    {"blood1", 185, 154, 32, 32, 2.0f},         // Blood
    {"alienblood1", 185, 150, 180, 32, 2.0f},   // Alien Blood
    {"crack1", 255, 0, 0, 0, 2.0f},             // Crack
};
constexpr int kDecalKindCount = int(sizeof(kDecalKinds) / sizeof(kDecalKinds[0]));
constexpr DecalKind kOtherKind = {"vurel1", 255, 255, 255, 255, 2.0f};
// Template corners as multiples of the half-size around the hit, with their (u, v).
constexpr float kTemplateLayout[4][4] = {{1, 1, 0, 1}, {-1, 1, 1, 1}, {-1, -1, 1, 0}, {1, -1, 0, 0}};

// Light spot colours by the value of the colour radio group; other values give white.
constexpr uint8_t kSpotColors[4][3] = {{100, 100, 100}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}};
constexpr float kSpotRadius = 3.0f;

// Compared with the host's click mode, so the values must match that choice's numbering.
enum ClickMode { kDecalMode = 0, kLightmapMode = 1 };

constexpr float kPickFar = 1000000.0f;
constexpr float kFieldOfView = 45.0f;
constexpr uint32_t kGrey = 0x808080;
constexpr int kDebugTextSize = 320;

// The view: Draw's two translations after the half turn are the camera at this point
// with the world axes.
const CVector kViewPosition(12.5f, 10.0f, -25.0f);
// Overlay: texel grid lines this many texels either side of the clicked texel.
constexpr int kGridTexels = 3;
const CColor kDecalOutlineColour(0, 255, 0);
const CColor kGridColour(255, 255, 255);
const CColor kSpotColour(255, 0, 255);

// A choice outside 0..3 takes entry 0, the one with equal channels.
CColor SpotColor(int choice)
{
    const uint8_t* c = (choice >= 0 && choice < 4) ? kSpotColors[choice] : kSpotColors[0];
    return CColor(c[0], c[1], c[2]);
}

}  // namespace

void CDecalsDemo::Start(CDemoHost& host)
{
    m_lightBall.axis0 = CVector(1.0f, 0.0f, 0.0f);
    m_lightBall.axis1 = CVector(0.0f, 1.0f, 0.0f);
    m_lightBall.axis2 = CVector(0.0f, 0.0f, 1.0f);
    m_lightBall.position = CVector(kLightStart[0], kLightStart[1], kLightStart[2]);
    // The wall's lightmapIndex selects this slot, so the texture must exist before BuildLightmap
    // is called.
    m_lightmaps[0] = g_textureTable.NewTexture();
    for (int i = 0; i < kWallCorners; ++i)
        m_vertices[i].position = CVector(kWallPositions[i][0], kWallPositions[i][1], kWallPositions[i][2]);

    m_wall.Allocate(kWallCorners, g_textureTable.Find(kWallTexture));
    for (int i = 0; i < kWallCorners; ++i)
        m_wall.SetCorner(i, kWallCornerRecords[i].vertex, kWallCornerRecords[i].u, kWallCornerRecords[i].v);
    m_wall.decalSetIndex = 0;
    // The plane and the texture axes are worked out from the corners, so positions, vertex indices
    // and (u, v) must all be set by now.
    m_wall.ComputePlane(m_vertices);
    m_wall.decalPartner = &m_wall;
    m_wall.ComputeTextureAxes(m_vertices);
    m_wall.lightmapIndex = 0;
    m_wall.BuildLightmap(m_vertices, m_lightmaps, kLightmapTexelsPerUnit);
    // The lightmap starts at the ambient colour, the same state a click beside the wall restores.
    m_wall.FillLightmap(m_ambient, m_lightmaps);

    host.SetInfoText(kInfoText);
    m_previous = host.GetTime();
    // The overlay's memory of an earlier run is dropped; its decal record went back to the pool in
    // End.
    m_lastDecal = nullptr;
    m_lastSpot = CTexelRect();
    m_hasHit = false;
    // End leaves the light in m_lights, so a restart reuses it instead of adding a second one. Its
    // settings are written again below.
    if (m_light == nullptr)
        m_light = m_lights.AddLight(true);
    m_light->color = CColor(255, 255, 255);
    m_light->radius = kLightRadius;
    m_light->intensity = kLightIntensity;
    m_light->type = kPointLight;
    m_light->enabled = 1;
    m_light->position = m_lightBall.position;
}

// The light moves and clicks take effect even without a renderer; only the drawing is skipped.
void CDecalsDemo::Frame(CDemoHost& host)
{
    const uint32_t now = host.GetTime();
    const float step = float(now - m_previous) * kUnitsPerMs;
    MoveLight(host, step);
    if (host.IsViewClicked())
        HandleClick(host);
    // Copied after the move and before drawing, so the wall is lit from where the ball appears.
    m_light->position = m_lightBall.position;
    if (CRenderer* renderer = host.GetRenderer())
        Draw(*renderer, host);
    // Uses the time read at the top, so time spent in this frame counts towards the next step.
    m_previous = now;
}

void CDecalsDemo::End(CDemoHost& /*host*/)
{
    m_wall.Free();
    CTextureTable::ReleaseTexture(m_lightmaps[0]);
    // The null also makes DescribeOverlay return early, before it reads m_lastDecal, whose record
    // returns to the pool below.
    m_lightmaps[0] = nullptr;
    m_template.Free();
    // Contents are freed while the records are still in this set; ReleaseDecals only moves
    // records, and would carry them into the pool unfreed.
    m_decalSets[0].ClearDecals();
    m_decalSets[0].ReleaseDecals();
}

// The camera looks along +z, so +x is to the left on the screen and A raises x. Keys are tested
// separately: opposite ones cancel out, and two axes at once each get the full step. Nothing
// limits the position, so the ball can pass through the wall.
void CDecalsDemo::MoveLight(const CDemoHost& host, float step)
{
    CVector& p = m_lightBall.position;
    if (host.IsKeyDown('A'))
        p.x += step;
    if (host.IsKeyDown('D'))
        p.x -= step;
    if (host.IsKeyDown('W'))
        p.y += step;
    if (host.IsKeyDown('S'))
        p.y -= step;
    if (host.IsKeyDown('R'))
        p.z += step;
    if (host.IsKeyDown('F'))
        p.z -= step;
}

// The wall's corners are world coordinates, so the click ray is used untransformed. The fraction
// is needed only for the call and is dropped.
bool CDecalsDemo::Pick(const CDemoHost& host, CVector& hit) const
{
    float fraction = kPickFar;
    return m_wall.IntersectRay(host.GetClickEye(), host.GetClickDirection(), fraction, m_vertices, hit);
}

void CDecalsDemo::HandleClick(CDemoHost& host)
{
    host.UpdateData();
    // Consumes the click so that the next frame does not handle it again. The host still holds the
    // eye and direction, which Pick reads below.
    host.ClearViewClick();
    CVector hit;
    float lu = 0.0f;
    float lv = 0.0f;
    // This first test fills lu and lv for the lightmap case below. After a miss, the debug text
    // and m_lastHit keep the values of the previous hit.
    if (Pick(host, hit)) {
        m_hasHit = true;
        m_lastHit = hit;
        float u = 0.0f;
        float v = 0.0f;
        m_wall.GetTexCoords(hit, u, v);
        m_wall.GetLightmapCoords(hit, lu, lv);
        char text[kDebugTextSize];
        std::snprintf(text, sizeof text, kDebugFormat, u, v, lu, lv);
        host.SetDebugText(text);
    }
    switch (host.GetClickMode()) {
    case kDecalMode:
        if (Pick(host, hit)) {
            m_lastDecal = PlaceDecal(host.GetDecalType(), hit);
        } else {
            // The pointer refers to a record of this set, so it must be dropped when the records
            // leave it.
            m_lastDecal = nullptr;
            m_decalSets[0].ClearDecals();
            m_decalSets[0].ReleaseDecals();
        }
        break;
    case kLightmapMode:
        if (Pick(host, hit)) {
            // The repeated Pick tests the same ray against the same wall, so a hit here means lu
            // and lv were set above.
            m_lastSpot = m_lightmaps[0]->AddLightSpot(lu, lv, kSpotRadius, SpotColor(host.GetColorChoice()));
        } else {
            // Filling wipes every spot at once, and the empty rectangle keeps the overlay from
            // outlining one that is gone.
            m_lastSpot = CTexelRect();
            m_lightmaps[0]->Fill(m_ambient);
        }
        break;
    default:
        break;
    }
}

// Builds a square template around the hit and has the wall turn it into a decal of its own. The
// result belongs to the decal set and may be null.
const CDecal* CDecalsDemo::PlaceDecal(int kind, const CVector& hit)
{
    const bool known = kind >= 0 && kind < kDecalKindCount;
    const DecalKind& k = known ? kDecalKinds[kind] : kOtherKind;
    // The template is rebuilt for each click, so the previous one's arrays are freed first.
    m_template.Free();
    m_template.Allocate(kTemplateCorners, g_textureTable.Find(k.texture));
    m_template.alpha = k.alpha;
    if (known) {
        m_template.hasColor = 1;
        m_template.color = CColor(k.r, k.g, k.b);
    }
    // The offsets are in world x and y: the wall lies in the plane z = 0.
    for (int i = 0; i < kTemplateCorners; ++i) {
        const float* c = kTemplateLayout[i];
        // A bullet hole (half-size 0.25) at (10, 10, 0) gets corners from (9.75, 9.75, 0) to
        // (10.25, 10.25, 0).
        m_templateVertices[i].position = hit.Add(CVector(c[0] * k.halfSize, c[1] * k.halfSize, 0.0f));
        m_template.SetCorner(i, i, c[2], c[3]);
    }
    m_template.ComputeTextureAxes(m_templateVertices);
    m_template.ComputePlane(m_templateVertices);
    // Two vertex arrays are passed because the template's corners index m_templateVertices and the
    // wall's index m_vertices.
    return m_wall.AddDecal(m_template, m_templateVertices, m_vertices, m_decalSets, nullptr);
}

void CDecalsDemo::DescribeOverlay(const CDemoHost& host, COverlayRecord& record) const
{
    record.SetCamera(IdentityFrameAt(kViewPosition));
    const CTexture* lightmap = m_lightmaps[0];
    // The sizes are divisors below, so they must be above zero.
    if (lightmap == nullptr || lightmap->width <= 0 || lightmap->height <= 0)
        return;
    const int w = lightmap->width;
    const int h = lightmap->height;
    record.AddText("lightmap %d x %d texels, %.1f texels a unit", w, h, lightmap->texelsPerUnit);
    if (m_lastDecal != nullptr) {
        const CPolygon& piece = m_lastDecal->polygon;
        CVector outline[CPolygon::kMaxDecalPoints];
        // Capped at the size of the outline array.
        const int count = piece.cornerCount < CPolygon::kMaxDecalPoints ? piece.cornerCount : CPolygon::kMaxDecalPoints;
        for (int i = 0; i < count; ++i)
            outline[i] = m_lastDecal->vertices[piece.vertexIndices[i]].position;
        record.AddOutline(outline, count, kDecalOutlineColour);
        record.AddText("last decal: %d corners after clipping to the wall", count);
    }
    if (m_hasHit) {
        float lu = 0.0f;
        float lv = 0.0f;
        m_wall.GetLightmapCoords(m_lastHit, lu, lv);
        // Scales the 0..1 coordinate to texels and truncates: 0.52 across 64 texels is 33.28, so
        // texel 33.
        const int tx = static_cast<int>(lu * w);
        const int ty = static_cast<int>(lv * h);
        record.AddText("last click: lightmap (%.4f, %.4f), texel (%d, %d)", lu, lv, tx, ty);
        const int x0 = tx - kGridTexels > 0 ? tx - kGridTexels : 0;
        const int x1 = tx + kGridTexels + 1 < w ? tx + kGridTexels + 1 : w;
        const int y0 = ty - kGridTexels > 0 ? ty - kGridTexels : 0;
        const int y1 = ty + kGridTexels + 1 < h ? ty + kGridTexels + 1 : h;
        for (int x = x0; x <= x1; ++x)
            record.AddSegment(m_wall.GetLightmapPoint(float(x) / w, float(y0) / h),
                              m_wall.GetLightmapPoint(float(x) / w, float(y1) / h), kGridColour);
        for (int y = y0; y <= y1; ++y)
            record.AddSegment(m_wall.GetLightmapPoint(float(x0) / w, float(y) / h),
                              m_wall.GetLightmapPoint(float(x1) / w, float(y) / h), kGridColour);
    }
    // x1 and y1 are the last texels inside the spot, so the outline runs to their far edge at + 1:
    // texels 4..6 span 4 / w to 7 / w.
    if (host.GetClickMode() == kLightmapMode && !m_lastSpot.IsEmpty()) {
        const CTexelRect& r = m_lastSpot;
        const CVector corners[4] = {
            m_wall.GetLightmapPoint(float(r.x0) / w, float(r.y0) / h),
            m_wall.GetLightmapPoint(float(r.x1 + 1) / w, float(r.y0) / h),
            m_wall.GetLightmapPoint(float(r.x1 + 1) / w, float(r.y1 + 1) / h),
            m_wall.GetLightmapPoint(float(r.x0) / w, float(r.y1 + 1) / h),
        };
        record.AddOutline(corners, 4, kSpotColour);
        record.AddText("painted spot: texels %d..%d x %d..%d", r.x0, r.x1, r.y0, r.y1);
    }
}

void CDecalsDemo::Draw(CRenderer& renderer, const CDemoHost& host)
{
    renderer.SetFieldOfView(kFieldOfView);
    renderer.Clear(kGrey);
    renderer.LoadIdentity();
    renderer.Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    renderer.BeginScene();
    renderer.Translate(0.0f, 0.0f, 10.0f);
    // Together the translations give (-12.5, -10, 25), the negative of kViewPosition. Change both
    // together, or the overlay no longer lines up with the picture.
    renderer.Translate(-12.5f, -10.0f, 15.0f);
    // The wall is passed as an array of one polygon, along with the lightmap and decal arrays its
    // indices refer to.
    renderer.DrawPolygons(&m_wall, 1, m_vertices, nullptr, 255, m_lightmaps, m_decalSets, true, &m_lights, nullptr,
                          nullptr);
    renderer.PushMatrix();
    renderer.ApplyObjectFrame(&m_lightBall);
    // Scaling comes after the frame, so it shrinks the mesh about its own centre and leaves the
    // ball's position alone.
    renderer.Scale(kBallScale, kBallScale, kBallScale);
    renderer.DrawMesh(&host.GetBallMesh(), nullptr, 255);
    renderer.PopMatrix();
    renderer.EndScene();
    PresentFrame(host, renderer);
}

const char* const* CDecalsDemo::KeyHelp() const
{
    // Static, so the returned pointer stays valid; the null entry ends the list.
    static const char* const kLines[] = {
        "A D, W S, R F: move the light ball along x, y and z",
        "click the wall: a decal of the chosen kind (click mode Decal) or a",
        "  light spot of the chosen colour (click mode Lightmap)",
        "click beside the wall: removes the decals or the light spots",
        nullptr,
    };
    return kLines;
}
