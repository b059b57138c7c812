#pragma once

#include "demo/Demo.h"
#include "geometry/Mesh.h"
#include "math/ObjectFrame.h"
#include "math/Vector.h"

// "Test GL": one textured cube spinning by a fixed step per frame in front of a camera
// that maneuver mode turns with the mouse. A click into the view reverses the spin and
// moves the cube 10 units along the clicked ray.
class CTestGlDemo : public CDemo {
public:
    // Writes the greeting, disables the "Test GL" button, resets the camera, the cube's
    // position and spin and builds the cube like the dialog's cube model.
    void Start(CDemoHost& host) override;
    // Advances the spin, consumes a pending click, steers the camera, draws the cube.
    void Frame(CDemoHost& host) override;
    // Disables "Stop", enables "Test GL" again and releases the cube.
    void End(CDemoHost& host) override;
    // The cube's axes and the last click's ray (from the eye to the point the cube was
    // sent to), with their figures.
    void DescribeOverlay(const CDemoHost& host, COverlayRecord& record) const override;
    const char* const* KeyHelp() const override;

    // Observed state (camera axes, cube position, spin angle and step per frame).
    const CObjectFrame& GetCamera() const { return m_camera; }
    const CVector& GetModelPosition() const { return m_modelPosition; }
    float GetAngle() const { return m_angle; }
    float GetStep() const { return m_step; }
    // The cube's frame of the last drawn frame.
    const CObjectFrame& GetObjectFrame() const { return m_object; }
    // The last click consumed: false before the first; then its eye and direction.
    bool HasClick() const { return m_hasClick; }
    const CVector& GetClickEye() const { return m_clickEye; }
    const CVector& GetClickDirection() const { return m_clickDirection; }

private:
    CObjectFrame m_camera;
    CVector m_modelPosition;
    float m_angle = 0.0f;   // degrees, kept within 0..360
    float m_step = 0.0f;    // degrees subtracted from the angle every frame
    CObjectFrame m_object;
    bool m_hasClick = false;
    CVector m_clickEye;
    CVector m_clickDirection;
    CMesh m_cube;
};
