#include "app/TestGlDemo.h"

#include "app/DemoModels.h"
#include "math/FrameDrift.h"
#include "math/ObjectFrame.h"
#include "demo/DemoHost.h"
#include "demo/OverlayRecord.h"
#include "render/Renderer.h"

namespace {

constexpr float kInitialStep = 0.015f;          // degrees per frame
constexpr float kFullTurn = 360.0f;
constexpr float kClickDistance = 10.0f;         // cube placed this far along the clicked ray
// Maneuver steering, in double precision: each turn is the product rounded once to
// single precision.
constexpr double kDegreesPerPixel = 0.2;
constexpr float kFieldOfView = 45.0f;
constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 1000.0f;
constexpr uint32_t kBlack = 0;
// Overlay: axis length (the cube reaches 1 from its centre) and the click target's cross.
constexpr float kAxisLength = 2.0f;
constexpr float kTargetHalfSize = 0.25f;
const CColor kClickRayColour(255, 0, 255);
// The ray is drawn from this far along it: nearer parts lie before the near plane.
constexpr float kClickRayStart = 1.0f;

} // namespace

void CTestGlDemo::Start(CDemoHost& host)
{
    host.SetGreetingText("Hello there");
    host.EnableTestGlButton(false);
    m_camera = IdentityFrameAt(CVector(0.0f, 0.0f, 0.0f));
    m_modelPosition = CVector(0.0f, 0.0f, 10.0f);
    m_angle = 0.0f;
    m_step = kInitialStep;
    m_hasClick = false;
    m_cube.Free();
    BuildCubeModel(m_cube);
}

void CTestGlDemo::Frame(CDemoHost& host)
{
    // Adding a full turn first and taking it off again when above keeps the angle in
    // 0..360 whichever way the spin runs.
    m_angle = m_angle - m_step;
    if (m_angle < kFullTurn)
        m_angle += kFullTurn;
    if (m_angle > kFullTurn)
        m_angle -= kFullTurn;

    if (host.IsViewClicked()) {
        host.ClearViewClick();
        m_step = -m_step;
        m_hasClick = true;
        m_clickEye = host.GetClickEye();
        m_clickDirection = host.GetClickDirection();
        m_modelPosition = host.GetClickEye().Add(host.GetClickDirection().Scale(kClickDistance));
    }

    if (host.IsManeuver()) {
        int dx = 0;
        int dy = 0;
        host.GetCursorDelta(dx, dy);
        m_camera.Rotate(static_cast<float>(dx * kDegreesPerPixel), 0.0f, 1.0f, 0.0f);
        m_camera.Rotate(static_cast<float>(-dy * kDegreesPerPixel), 1.0f, 0.0f, 0.0f);
        KeepOrthonormal(m_camera);
        host.AdvanceCursorReference();
    }

    CRenderer* renderer = host.GetRenderer();
    if (!renderer)
        return;
    renderer->SetPerspective(kFieldOfView, kNearPlane, kFarPlane);
    renderer->Clear(kBlack);
    renderer->LoadIdentity();
    renderer->Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    m_object = IdentityFrameAt(m_modelPosition);
    m_object.Rotate(m_angle, 1.0f, 4.0f, 7.0f);
    // The camera goes inside the push and pop, so between frames the model-view matrix
    // holds only the half turn that view clicks are measured against.
    renderer->PushMatrix();
    renderer->ApplyCameraFrame(&m_camera);
    renderer->ApplyObjectFrame(&m_object);
    renderer->DrawMesh(&m_cube, nullptr, 255);
    renderer->PopMatrix();
    PresentFrame(host, *renderer);
}

void CTestGlDemo::DescribeOverlay(const CDemoHost& /*host*/, COverlayRecord& record) const
{
    record.SetCamera(m_camera);
    record.AddAxes(m_object, kAxisLength);
    const CVector& p = m_object.position;
    record.AddText("cube at (%.2f, %.2f, %.2f)  angle %.3f  step %.3f", p.x, p.y, p.z, m_angle, m_step);
    record.AddText("axes: 0 red  1 green  2 blue");
    if (!m_hasClick) {
        record.AddText("no click yet");
        return;
    }
    const CVector target = m_clickEye.Add(m_clickDirection.Scale(kClickDistance));
    record.AddSegment(m_clickEye.Add(m_clickDirection.Scale(kClickRayStart)), target, kClickRayColour);
    record.AddCross(target, kTargetHalfSize, kClickRayColour);
    record.AddText("click ray from (%.2f, %.2f, %.2f)", m_clickEye.x, m_clickEye.y, m_clickEye.z);
    record.AddText("  along (%.3f, %.3f, %.3f)", m_clickDirection.x, m_clickDirection.y, m_clickDirection.z);
}

void CTestGlDemo::End(CDemoHost& host)
{
    host.EnableStopButton(false);
    host.EnableTestGlButton(true);
    m_cube.Free();
}

const char* const* CTestGlDemo::KeyHelp() const
{
    static const char* const kLines[] = {
        "click the view: the cube moves 10 units along the clicked ray and",
        "  spins the other way",
        "Esc: maneuver on or off, while on, moving the mouse turns the camera",
        nullptr,
    };
    return kLines;
}
