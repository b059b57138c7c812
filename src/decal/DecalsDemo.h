#pragma once

#include <cstdint>

#include "decal/DecalSet.h"
#include "demo/Demo.h"
#include "geometry/LightList.h"
#include "geometry/Polygon.h"
#include "geometry/Vertex.h"
#include "math/Color.h"
#include "math/ObjectFrame.h"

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

    // Observed state.
    const CPolygon& GetWall() const { return m_wall; }
    const CVertex* GetWallVertices() const { return m_vertices; }
    const CDecalSet& GetDecalSet() const { return m_decalSets[0]; }
    CTexture* GetLightmap() const { return m_lightmaps[0]; }
    const CObjectFrame& GetLightBall() const { return m_lightBall; }
    const CLight* GetLight() const { return m_light; }

private:
    static constexpr int kWallCorners = 5;
    static constexpr int kTemplateCorners = 4;

    void MoveLight(const CDemoHost& host, float step);
    void HandleClick(CDemoHost& host);
    // The click ray against the wall's front; hit is written only on a hit.
    bool Pick(const CDemoHost& host, CVector& hit) const;
    // Rebuilds the template of the given kind around hit and adds it to the wall.
    void PlaceDecal(int kind, const CVector& hit);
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
};
