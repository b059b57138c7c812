/*
 * Runs a demo in which a click launches a ball that bounces around a room mesh, with a flattened
 * copy of the ball as its shadow. Start resets the ball, the trace log and the clock, and must run
 * before Frame, which measures elapsed time from m_previous. Frame handles the click, advances the
 * motion once enough time has built up, and draws on every call. Draw and DescribeOverlay only
 * read this state and both take their view from Camera().
 */
#include "physics/ClickScreenDemo.h"

#include "math/ObjectFrame.h"
#include "demo/DemoHost.h"
#include "demo/OverlayRecord.h"
#include "math/Color.h"
#include "physics/BallMotion.h"
#include "physics/BallTraceOverlay.h"
#include "physics/MeshSphereQuery.h"
#include "render/Renderer.h"

namespace {

constexpr const char* kInfoText =
    "Click anywhere on the screen to launch a bouncing ball - collides with surfaces, segments and points";

// The shadow lies 0.1 above the floor at y = -50.
constexpr float kShadowHeight = -49.9f;
constexpr int kShadowAlpha = 128;
const CColor kShadowColor(0, 0, 0);

const CVector kCameraPosition(-120.0f, 70.0f, -120.0f);
constexpr float kCameraYaw = -45.0f;    // degrees about the vertical
constexpr float kCameraPitch = -30.0f;  // degrees about the camera's own first axis
constexpr float kFieldOfView = 45.0f;
constexpr uint32_t kMidGrey = 0x808080;
// Overlay: contact normals drawn twice the ball's radius long.
constexpr float kNormalLength = 2.0f * kClickScreenBallRadius;

CObjectFrame Camera()
{
    CObjectFrame camera = IdentityFrameAt(kCameraPosition);
    camera.Rotate(kCameraYaw, 0.0f, 1.0f, 0.0f);
    // The yaw about the vertical leaves axis0 level, so pitching about it tilts the view without
    // rolling it.
    camera.Rotate(kCameraPitch, camera.axis0);
    return camera;
}

}  // namespace

void CClickScreenDemo::Start(CDemoHost& host)
{
    host.SetInfoText(kInfoText);
    m_ball = CBallState();
    m_traceLog.Reset(m_ball.frame.position);
    m_shadowFrame = IdentityFrameAt(CVector(0.0f, kShadowHeight, 0.0f));
    m_previous = host.GetTime();
}

void CClickScreenDemo::Frame(CDemoHost& host)
{
    const uint32_t now = host.GetTime();
    if (host.IsViewClicked()) {
        LaunchBall(m_ball, host.GetClickEye(), host.GetClickDirection(), kClickScreenLaunchDistance);
        host.ClearViewClick();
    }
    // Shorter frames leave the ball and the start of the interval as they are, so the
    // time accumulates until a step of more than 10 ms is taken.
    const uint32_t elapsed = now - m_previous;
    // The unsigned difference stays right if the clock wraps: from 0xFFFFFFFA to 6 it is 12, which
    // is enough for a step.
    if (elapsed > kClickScreenMinStepMs) {
        const CMeshSphereQuery room(host.GetRoomMesh());
        AdvanceBall(m_ball, elapsed, kClickScreenGravity, kClickScreenBallRadius, kClickScreenInverseRadius, &room,
                    &m_traceLog.NextStep());
        // Has to follow AdvanceBall, as it decides from the contacts just recorded whether to keep
        // this trace.
        m_traceLog.EndStep();
        m_previous = now;
    }
    // Done outside the step because a launch moves the ball even in a frame that takes none. Only
    // x and z follow the ball; the height stays fixed.
    m_shadowFrame.position = CVector(m_ball.frame.position.x, kShadowHeight, m_ball.frame.position.z);
    Draw(host);
}

void CClickScreenDemo::Draw(CDemoHost& host) const
{
    CRenderer* renderer = host.GetRenderer();
    // Without a renderer only the drawing is skipped; Frame has already advanced the ball.
    if (renderer == nullptr)
        return;
    const CMesh& ballMesh = host.GetBallMesh();
    renderer->SetFieldOfView(kFieldOfView);
    renderer->Clear(kMidGrey);
    renderer->LoadIdentity();
    renderer->Rotate(180.0f, 0.0f, 1.0f, 0.0f);
    const CObjectFrame camera = Camera();
    renderer->ApplyCameraFrame(&camera);
    renderer->BeginScene();

    renderer->DrawMesh(&host.GetRoomMesh(), nullptr, 255);

    renderer->PushMatrix();
    renderer->ApplyObjectFrame(&m_ball.frame);
    renderer->Scale(kClickScreenBallRadius, kClickScreenBallRadius, kClickScreenBallRadius);
    renderer->DrawMesh(&ballMesh, nullptr, 255);
    renderer->PopMatrix();

    renderer->PushMatrix();
    renderer->ApplyObjectFrame(&m_shadowFrame);
    // The zero vertical factor flattens the ball mesh into a disc. The shadow frame keeps its
    // world axes, so the ball's spin never tilts it.
    renderer->Scale(kClickScreenBallRadius, 0.0f, kClickScreenBallRadius);
    renderer->DrawMesh(&ballMesh, &kShadowColor, kShadowAlpha);
    renderer->PopMatrix();

    renderer->EndScene();
    PresentFrame(host, *renderer);
}

void CClickScreenDemo::DescribeOverlay(const CDemoHost& /*host*/, COverlayRecord& record) const
{
    record.SetCamera(Camera());
    DescribeBallTrace(m_traceLog, "ball", kNormalLength, record);
}

const char* const* CClickScreenDemo::KeyHelp() const
{
    // Static, so the returned pointer stays valid after the call; the null entry marks the end, as
    // no count is returned.
    static const char* const kLines[] = {
        "click the view: launches the ball along the clicked ray",
        nullptr,
    };
    return kLines;
}
