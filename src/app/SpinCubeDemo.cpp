#include "app/SpinCubeDemo.h"

#include "math/FrameDrift.h"
#include "math/ObjectFrame.h"
#include "demo/DemoHost.h"
#include "demo/OverlayRecord.h"
#include "render/Renderer.h"

namespace {

// Degrees per millisecond, in double precision: each turn is the product rounded once
// to single precision.
constexpr double kRateA = 0.1;     // about (0, 1, 0)
constexpr double kRateB = -0.07;   // about (0.5, -1, 1)
constexpr float kFieldOfView = 45.0f;
constexpr uint32_t kMidGrey = 0x808080;
// Overlay: axis length (the cubes reach 1 from their centres) and the drawn ray's length.
constexpr float kAxisLength = 2.0f;
constexpr float kClickRayLength = 30.0f;
const CColor kClickRayColour(255, 0, 255);
// The ray is drawn from this far along it: nearer parts lie before the near plane.
constexpr float kClickRayStart = 1.0f;

constexpr const char* kInfoText =
    "Just a couple of spinning cubes, to demonstrate the ability to track the orientations and position of "
    "multiple objects";

} // namespace

void CSpinCubeDemo::Start(CDemoHost& host)
{
    m_frameA = IdentityFrameAt(CVector(0.0f, 3.0f, 20.0f));
    m_frameB = IdentityFrameAt(CVector(-2.0f, -3.0f, 25.0f));
    host.SetInfoText(kInfoText);
    m_lastTime = host.GetTime();
}

void CSpinCubeDemo::Frame(CDemoHost& host)
{
    const uint32_t now = host.GetTime();
    const float elapsed = static_cast<float>(now - m_lastTime);
    m_frameA.Rotate(static_cast<float>(elapsed * kRateA), 0.0f, 1.0f, 0.0f);
    m_frameB.Rotate(static_cast<float>(elapsed * kRateB), 0.5f, -1.0f, 1.0f);
    // The turns accumulate in the frames; rounding would shrink and skew them over hours.
    KeepOrthonormal(m_frameA);
    KeepOrthonormal(m_frameB);
    // The loop pumps right after this frame; the next elapsed time is measured from here.
    m_lastTime = now;

    CRenderer* renderer = host.GetRenderer();
    if (!renderer)
        return;
    const CMesh& cube = host.GetCubeMesh();
    renderer->SetFieldOfView(kFieldOfView);
    renderer->Clear(kMidGrey);
    renderer->LoadIdentity();
    renderer->Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    renderer->BeginScene();
    renderer->PushMatrix();
    renderer->ApplyObjectFrame(&m_frameA);
    renderer->DrawMesh(&cube, nullptr, 255);
    renderer->PopMatrix();
    // The second cube needs no push and pop: the next frame starts from the identity.
    renderer->ApplyObjectFrame(&m_frameB);
    renderer->DrawMesh(&cube, nullptr, 255);
    renderer->EndScene();
    PresentFrame(host, *renderer);
}

void CSpinCubeDemo::DescribeOverlay(const CDemoHost& host, COverlayRecord& record) const
{
    // The camera is the identity at the origin.
    record.SetCamera(IdentityFrameAt(CVector(0.0f, 0.0f, 0.0f)));
    record.AddAxes(m_frameA, kAxisLength);
    record.AddAxes(m_frameB, kAxisLength);
    const CVector& a = m_frameA.position;
    const CVector& b = m_frameB.position;
    record.AddText("cube A at (%.1f, %.1f, %.1f)  %.2f deg/ms about (0, 1, 0)", a.x, a.y, a.z, kRateA);
    record.AddText("cube B at (%.1f, %.1f, %.1f)  %.2f deg/ms about (0.5, -1, 1)", b.x, b.y, b.z, kRateB);
    record.AddText("axes: 0 red  1 green  2 blue");
    // This demo leaves clicks pending, so the host still holds the last one.
    if (!host.IsViewClicked())
        return;
    const CVector& eye = host.GetClickEye();
    const CVector& direction = host.GetClickDirection();
    record.AddSegment(eye.Add(direction.Scale(kClickRayStart)), eye.Add(direction.Scale(kClickRayLength)),
                      kClickRayColour);
    record.AddText("click ray along (%.3f, %.3f, %.3f)", direction.x, direction.y, direction.z);
}

const char* const* CSpinCubeDemo::KeyHelp() const
{
    static const char* const kLines[] = {
        "click the view: the technique overlay (F2) shows the clicked ray",
        "no other keys: the cubes spin by themselves",
        nullptr,
    };
    return kLines;
}
