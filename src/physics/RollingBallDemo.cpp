#include "physics/RollingBallDemo.h"

#include <cmath>

#include "math/FrameDrift.h"
#include "math/ObjectFrame.h"
#include "demo/DemoHost.h"
#include "demo/OverlayRecord.h"
#include "physics/AngleUnits.h"
#include "physics/BallTraceOverlay.h"
#include "render/Renderer.h"

namespace {

constexpr const char* kInfoText =
    "Two different sized balls rolling and bouncing off a square boundary - no collision detection, just x,y "
    "comparisons.  Now with reflection!";

struct CBallStart {
    float radius;
    CVector position;
    CVector velocity;
};

const CBallStart kBallStarts[CRollingBallDemo::kBallCount] = {
    {0.5f, {0.0f, 0.5f, 20.0f}, {-0.0029f, 0.0f, 0.0053f}},
    {2.0f, {0.0f, 2.0f, 20.0f}, {0.004f, 0.0f, -0.002f}},
};

// The square the balls' extents stay in.
constexpr float kMinX = -10.0f;
constexpr float kMaxX = 10.0f;
constexpr float kMinZ = 10.0f;
constexpr float kMaxZ = 30.0f;

const CVector kCameraPosition(0.0f, 10.0f, 0.0f);
constexpr float kCameraPitch = -30.0f;  // degrees about the x axis
constexpr float kFieldOfView = 45.0f;
constexpr uint32_t kMidGrey = 0x808080;
// Overlay: contact normals drawn this long.
constexpr float kNormalLength = 2.0f;
const char* const kBallLabels[CRollingBallDemo::kBallCount] = {"small ball", "large ball"};

}  // namespace

void CRollingBallDemo::Start(CDemoHost& host)
{
    host.SetInfoText(kInfoText);
    for (int i = 0; i < kBallCount; ++i) {
        m_balls[i].radius = kBallStarts[i].radius;
        m_balls[i].frame = IdentityFrameAt(kBallStarts[i].position);
        m_balls[i].velocity = kBallStarts[i].velocity;
        m_traceLogs[i].Reset(m_balls[i].frame.position);
    }
    m_camera = IdentityFrameAt(kCameraPosition);
    m_camera.Rotate(kCameraPitch, 1.0f, 0.0f, 0.0f);
    m_previous = host.GetTime();
}

void CRollingBallDemo::Advance(CRollingBall& ball, float elapsed, CBallTrace& trace) const
{
    CVector& v = ball.velocity;
    const float r = ball.radius;
    trace.Begin(ball.frame.position);
    trace.AddSubStep();
    ball.frame.position = ball.frame.position.Add(v.Scale(elapsed));
    const CVector& p = ball.frame.position;
    // Each test sees the velocity the previous one left; the position is not corrected,
    // so a ball past a side comes back over the next frames without a second reversal.
    // A reversal is the ball's contact with that side's plane.
    if (p.x - r < kMinX && v.x < 0.0f) {
        v.x = -v.x;
        trace.AddContact(EContactFeature::kFace, p, CVector(1.0f, 0.0f, 0.0f), r, 1.0f);
    }
    if (r + p.x > kMaxX && v.x > 0.0f) {
        v.x = -v.x;
        trace.AddContact(EContactFeature::kFace, p, CVector(-1.0f, 0.0f, 0.0f), r, 1.0f);
    }
    if (p.z - r < kMinZ && v.z < 0.0f) {
        v.z = -v.z;
        trace.AddContact(EContactFeature::kFace, p, CVector(0.0f, 0.0f, 1.0f), r, 1.0f);
    }
    if (r + p.z > kMaxZ && v.z > 0.0f) {
        v.z = -v.z;
        trace.AddContact(EContactFeature::kFace, p, CVector(0.0f, 0.0f, -1.0f), r, 1.0f);
    }
    if (trace.contactCount == 0)
        trace.AddEnd(p);
    // Rolling: the distance travelled over the radius, in degrees.
    ball.frame.Rotate(std::sqrt(v.Dot(v)) * elapsed / r * kDegreesPerRadian, -v.z, 0.0f, v.x);
    KeepOrthonormal(ball.frame);
}

void CRollingBallDemo::DrawBalls(CDemoHost& host) const
{
    CRenderer* renderer = host.GetRenderer();
    const CMesh& ballMesh = host.GetBallMesh();
    for (const CRollingBall& ball : m_balls) {
        renderer->PushMatrix();
        renderer->ApplyObjectFrame(&ball.frame);
        renderer->Scale(ball.radius, ball.radius, ball.radius);
        renderer->DrawMesh(&ballMesh, nullptr, 255);
        renderer->PopMatrix();
    }
}

void CRollingBallDemo::Frame(CDemoHost& host)
{
    const uint32_t now = host.GetTime();
    const float elapsed = static_cast<float>(now - m_previous);
    for (int i = 0; i < kBallCount; ++i) {
        Advance(m_balls[i], elapsed, m_traceLogs[i].NextStep());
        m_traceLogs[i].EndStep();
    }
    // The loop pumps right after this frame; the next elapsed time is measured from here.
    m_previous = now;

    CRenderer* renderer = host.GetRenderer();
    if (renderer == nullptr)
        return;
    renderer->SetFieldOfView(kFieldOfView);
    renderer->Clear(kMidGrey);
    renderer->LoadIdentity();
    renderer->Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    renderer->BeginScene();
    renderer->ApplyCameraFrame(&m_camera);
    DrawBalls(host);

    // The reflection: the same balls seen by the camera mirrored in the plane y = 0,
    // whose mirroring reverses the winding of every polygon drawn.
    const CObjectFrame mirror =
        renderer->GetViewFrame().Reflected(CVector(0.0f, 0.0f, 0.0f), CVector(0.0f, 1.0f, 0.0f), 0.0f);
    renderer->LoadIdentity();
    renderer->Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    renderer->ApplyCameraFrame(&mirror);
    renderer->SetFrontFaceClockwise(false);
    DrawBalls(host);
    renderer->SetFrontFaceClockwise(true);

    renderer->EndScene();
    PresentFrame(host, *renderer);
}

void CRollingBallDemo::DescribeOverlay(const CDemoHost& /*host*/, COverlayRecord& record) const
{
    record.SetCamera(m_camera);
    for (int i = 0; i < kBallCount; ++i)
        DescribeBallTrace(m_traceLogs[i], kBallLabels[i], kNormalLength, record);
}

const char* const* CRollingBallDemo::KeyHelp() const
{
    static const char* const kLines[] = {
        "no keys or clicks: the balls roll by themselves",
        nullptr,
    };
    return kLines;
}
