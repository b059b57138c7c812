/*
 * Opens the display, hands the stored start settings to the dialog and only then runs it, since
 * OnInitDialog reads them.
 */
#include "app/DemoApp.h"

#include "app/DemoDlg.h"
#include "platform/ControlLook.h"
#include "platform/DisplayConnection.h"

bool CDemoApp::InitInstance()
{
    EnableControlLook();
    OpenDisplayEndingOnLoss();
    CDemoDlg dialog;
    dialog.SetStartup(m_startCommand, m_startMap, m_renderer, m_startMapFile);
    dialog.SetCaptureFolder(m_captureFolder);
    dialog.DoModal();
    return false;
}
