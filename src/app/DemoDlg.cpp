/*
 * Sets up and closes the main dialog and gives access to the renderer, clock, view and cursor
 * movement. OnInitDialog points the global g_renderer at one of two renderers, initializes it on
 * the view, builds the models and applies the start settings, which must be in place by then.
 * m_bStopped guards the closing: SetStopped changes it together with the view's holding of frames.
 */
#include "app/DemoDlg.h"

#include <cstring>

#include "app/AppIcon.h"
#include "app/DemoDlgTemplate.h"
#include "app/DemoModels.h"
#include "platform/Clock.h"
#include "platform/DataExchange.h"
#include "platform/GlView.h"
#include "render/OpenGLRenderer.h"
#include "render/ShaderRenderer.h"
#include "texture/TextureTable.h"

namespace {

// Control numbers here and in DoDataExchange must match those in the dialog template.
constexpr int kIconResource = 128;
constexpr int kNoSelection = -1;
constexpr int kEscapeKey = 27;
constexpr int kMapGroup = 1037;

// Buttons checked once the dialog is initialised.
constexpr int kInitiallyChecked[] = {1034, 1030, 1010, 1037, 1043, 1044};

}  // namespace

CDemoDlg::~CDemoDlg()
{
    // The renderer's context lives on the view, which goes with the dialog.
    g_openGLRenderer.Shutdown();
    // Both are shut down whichever was chosen, and OnClose may have done it already, so Shutdown
    // has to bear a renderer that is not running.
    g_shaderRenderer.Shutdown();
}

CDemoDlg::CDemoDlg()
    : CDialog(g_demoDlgTemplate),
      m_nDecalType(kNoSelection),
      m_nColor(kNoSelection),
      m_nClickMode(kNoSelection),
      m_nMap(kNoSelection),
      m_hIcon(LoadAppIcon(kIconResource)),
      m_vClickDirection(0.0f, 0.0f, 0.0f),
      m_vClickEye(0.0f, 0.0f, 0.0f)
{
    std::memset(m_keys, 0, sizeof(m_keys));
}

void CDemoDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Control(1037, m_btnMap1);
    dx.Control(1044, m_chkLight2);
    dx.Control(1043, m_chkLight1);
    dx.Control(1046, m_txtManeuver);
    dx.Control(1045, m_chkFrustum);
    dx.Control(1010, m_btnPicture);
    dx.Control(1030, m_btnWhite);
    dx.Control(1034, m_btnDecal);
    dx.Control(1027, m_txtDebug);
    dx.Control(1023, m_txtInfo);
    dx.Control(1018, m_btnGL);
    dx.Control(1020, m_txtGreeting);
    dx.Control(1019, m_btnStop);
    dx.Control(1017, m_wndView);
    // Each radio group is named by its first button; the member holds an index in the group, or
    // kNoSelection.
    dx.Radio(1010, m_nDecalType);
    dx.Radio(1030, m_nColor);
    dx.Radio(1034, m_nClickMode);
    dx.Radio(1037, m_nMap);
}

bool CDemoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, kBigIcon);
    SetIcon(m_hIcon, kSmallIcon);
    m_bStopped = true;
    m_bManeuver = false;
    g_textureTable.DefineStandardTextures();
    if (m_renderer == ERendererKind::kShader) {
        g_renderer = &g_shaderRenderer;
        g_renderer->Initialize(GetView());
        m_bOpenGl = g_shaderRenderer.HasContext();
    } else {
        g_renderer = &g_openGLRenderer;
        g_renderer->Initialize(GetView());
        m_bOpenGl = g_openGLRenderer.glContext;
    }
    m_bViewClicked = false;
    BuildCubeModel(m_meshCube);
    BuildBallModel(m_meshBall);
    BuildRoomModel(m_meshRoom);
    BuildPyramidModel(m_meshPyramid);
    std::memset(m_keys, 0, sizeof(m_keys));
    for (int id : kInitiallyChecked)
        CheckDlgButton(id, true);
    if (!m_bOpenGl)
        ReportNoOpenGl();
    // Comes after the initial checks, so it replaces their Map 1. The index counts from 0: 2
    // selects Map 3, and -1 leaves Map 1.
    if (m_nStartMap >= 0)
        SetRadioIndex(kMapGroup, m_nStartMap);
    // Posted rather than run here, so the demo starts once the dialog handles events and not
    // inside its initialisation.
    if (m_nStartCommand > 0)
        PostCommand(m_nStartCommand);
    return true;
}

bool CDemoDlg::PreTranslateKeyDown(int virtualKey)
{
    return virtualKey == kEscapeKey;
}

void CDemoDlg::OnClose()
{
    // While a demo runs the request is dropped, so the renderer is not shut down under it.
    if (!m_bStopped)
        return;
    // The renderer goes before the dialog closes, because its context lives on the view.
    if (g_renderer)
        g_renderer->Shutdown();
    CDialog::OnClose();
}

void CDemoDlg::SetStopped(bool stopped)
{
    m_bStopped = stopped;
    if (CGlView* view = GetView())
        view->HoldFrames(!stopped);
}

void CDemoDlg::UpdateData()
{
    CDialog::UpdateData(true);
}

uint32_t CDemoDlg::GetTime()
{
    // While recording, the clock stands still between pumpings, as a replay's does.
    return m_recorder.IsRecording() ? m_recorder.Clock() : GetMilliseconds();
}

CRenderer* CDemoDlg::GetRenderer()
{
    return g_renderer;
}

void CDemoDlg::GetCursorDelta(int& dx, int& dy) const
{
    dx = m_ptCursorDelta.x;
    dy = m_ptCursorDelta.y;
}

// Moves the reference by the current delta: 100 with a delta of 5 becomes 105. The delta stays, so
// a second call would add it again.
void CDemoDlg::AdvanceCursorReference()
{
    m_ptCursorRef.x += m_ptCursorDelta.x;
    m_ptCursorRef.y += m_ptCursorDelta.y;
}

// Gives nullptr when the control's widget is not a CGlView, which SetStopped tests for.
CGlView* CDemoDlg::GetView() const
{
    return dynamic_cast<CGlView*>(m_wndView.GetWidget());
}
