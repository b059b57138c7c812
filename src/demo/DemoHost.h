#pragma once

#include <cstdint>
#include <string>

#include "math/Vector.h"

class CMesh;
class CRenderer;

// What a running demo reads from and writes to the dialog that hosts it. The dialog
// implements it on its controls; tests implement it headlessly with scripted input.
class CDemoHost {
public:
    virtual ~CDemoHost() {}

    // Run state: true while no demo runs. "Stop" sets it.
    virtual bool IsStopped() const = 0;
    virtual void SetStopped(bool stopped) = 0;
    // Handles pending window messages, samples the keyboard, maneuver mode and cursor.
    virtual void PumpFrame() = 0;
    // Unsigned milliseconds of a monotonic clock; differences are taken modulo 2^32.
    virtual uint32_t GetTime() = 0;
    virtual CRenderer* GetRenderer() = 0;

    // Keyboard snapshot by virtual-key code: 0x80 while held, 0 otherwise.
    virtual const uint8_t* GetKeys() const = 0;
    bool IsKeyDown(int code) const { return GetKeys()[code & 0xFF] != 0; }
    virtual bool IsManeuver() const = 0;
    // Cursor offset from the reference point (valid while maneuver mode is on).
    virtual void GetCursorDelta(int& dx, int& dy) const = 0;
    // Moves the reference point by the current delta, so that the next frame's delta is
    // the movement since this frame.
    virtual void AdvanceCursorReference() = 0;

    // Pending click into the view: flag, eye and direction of the picking ray.
    virtual bool IsViewClicked() const = 0;
    virtual const CVector& GetClickEye() const = 0;
    virtual const CVector& GetClickDirection() const = 0;
    virtual void ClearViewClick() = 0;

    // Data exchange from the radio groups into the values below (-1 = none checked).
    virtual void UpdateData() = 0;
    virtual int GetDecalType() const = 0;   // 0 Picture, 1 Explosion, 2 Bullet Hole, 3 Blood, 4 Alien Blood, 5 Crack
    virtual int GetColorChoice() const = 0; // 0 White, 1 Red, 2 Green, 3 Blue
    virtual int GetClickMode() const = 0;   // 0 Decal, 1 Lightmap, 2 Ball
    virtual int GetMapChoice() const = 0;   // 0..4 for "Map 1" to "Map 5"
    // Checks the map radio button of choice (0..4), or none for -1, as the map that runs.
    virtual void SetMapChoice(int choice) = 0;
    // How many times a map radio button has been clicked, the checked one included: a
    // click on the checked map chooses it again.
    virtual int GetMapClicks() const = 0;
    // A map file to open (the command line's, one chosen or dropped onto the view), handed
    // over once into path; false when none waits.
    virtual bool TakeMapFileRequest(std::string& path) = 0;
    // Check states read from the controls.
    virtual bool IsLight1Checked() const = 0;
    virtual bool IsLight2Checked() const = 0;
    virtual bool IsFrustumChecked() const = 0;

    virtual void SetInfoText(const char* text) = 0;
    virtual void SetDebugText(const char* text) = 0;
    virtual void SetGreetingText(const char* text) = 0;
    virtual void EnableStopButton(bool enable) = 0;
    virtual void EnableTestGlButton(bool enable) = 0;

    // The demo models built once by the dialog.
    virtual const CMesh& GetCubeMesh() const = 0;
    virtual const CMesh& GetBallMesh() const = 0;
    virtual const CMesh& GetRoomMesh() const = 0;
    virtual const CMesh& GetPyramidMesh() const = 0;
};
