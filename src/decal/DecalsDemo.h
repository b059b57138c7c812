#pragma once

#include <cstdint>

#include "decal/DecalSet.h"
#include "demo/Demo.h"
#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "math/Color.h"
#include "math/ObjectFrame.h"
#include "texture/TexelRect.h"

class CRenderer;
class CTexture;

// "Decals": one textured, lightmapped wall seen from the front and a small ball that
// marks a point light. A click onto the wall shows its texture and lightmap coordinates
// and, by the click mode, places a decal of the selected kind or paints a light spot of
// the selected colour; a click beside the wall removes the decals or the painted light.
// W A S D F R move the light ball.
class CDecalsDemo : public CDemo {
public:
    // Builds the wall with its 64 x 64 grey lightmap, the light and its ball, shows the
    // description.
    void Start(CDemoHost& host) override;
    // Moves the light by the keys and the elapsed time, handles a pending click, draws.
    void Frame(CDemoHost& host) override;
    // Frees the wall, gives the lightmap texture back and releases the decals.
    void End(CDemoHost& host) override;
    // The last placed decal's outline as clipped to the wall, the lightmap's texel grid
    // around the last clicked point and, in "Lightmap" mode, the last painted spot's texels.
    void DescribeOverlay(const CDemoHost& host, COverlayRecord& record) const override;
    const char* const* KeyHelp() const override;

    // Observed state.
    const CPolygon& GetWall() const { return m_wall; }
    const CVertex* GetWallVertices() const { return m_vertices; }
    const CDecalSet& GetDecalSet() const { return m_decalSets[0]; }
    CTexture* GetLightmap() const { return m_lightmaps[0]; }
    const CObjectFrame& GetLightBall() const { return m_lightBall; }
    const CLight* GetLight() const { return m_light; }
    // The piece the last placement added to the wall; null before one and after a reset.
    const CDecal* GetLastDecal() const { return m_lastDecal; }
    // The texels the last painted spot visited; empty before one and after a reset.
    const CTexelRect& GetLastSpot() const { return m_lastSpot; }

private:
    static constexpr int kWallCorners = 5;
    static constexpr int kTemplateCorners = 4;

    void MoveLight(const CDemoHost& host, float step);
    void HandleClick(CDemoHost& host);
    // The click ray against the wall's front; hit is written only on a hit.
    bool Pick(const CDemoHost& host, CVector& hit) const;
    // Rebuilds the template of the given kind around hit and adds it to the wall; returns
    // the piece added, null when none was.
    const CDecal* PlaceDecal(int kind, const CVector& hit);
    void Draw(CRenderer& renderer, const CDemoHost& host);

    CVertex m_vertices[kWallCorners];
    CPolygon m_wall;
    CTexture* m_lightmaps[1] = {nullptr};
    CColor m_ambient{128, 128, 128};
    CDecalSet m_decalSets[1];
    CLightList m_lights;
    CLight* m_light = nullptr;
    CObjectFrame m_lightBall;
    CPolygon m_template;
    CVertex m_templateVertices[kTemplateCorners];
    uint32_t m_previous = 0;
    const CDecal* m_lastDecal = nullptr;
    CTexelRect m_lastSpot;
    bool m_hasHit = false;
    CVector m_lastHit;  // the last click's point on the wall
};
