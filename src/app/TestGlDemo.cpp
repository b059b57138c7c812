#include "app/TestGlDemo.h"

#include "app/DemoModels.h"
#include "math/FrameDrift.h"
#include "math/ObjectFrame.h"
#include "demo/DemoHost.h"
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

} // namespace

void CTestGlDemo::Start(CDemoHost& host)
{
    host.SetGreetingText("Hello there");
    host.EnableTestGlButton(false);
    m_camera = IdentityFrameAt(CVector(0.0f, 0.0f, 0.0f));
    m_modelPosition = CVector(0.0f, 0.0f, 10.0f);
    m_angle = 0.0f;
    m_step = kInitialStep;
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
    CObjectFrame object = IdentityFrameAt(m_modelPosition);
    object.Rotate(m_angle, 1.0f, 4.0f, 7.0f);
    // The camera goes inside the push and pop, so between frames the model-view matrix
    // holds only the half turn that view clicks are measured against.
    renderer->PushMatrix();
    renderer->ApplyCameraFrame(&m_camera);
    renderer->ApplyObjectFrame(&object);
    renderer->DrawMesh(&m_cube, nullptr, 255);
    renderer->PopMatrix();
    PresentFrame(host, *renderer);
}

void CTestGlDemo::End(CDemoHost& host)
{
    host.EnableStopButton(false);
    host.EnableTestGlButton(true);
    m_cube.Free();
}
