#include "app/DemoApp.h"

#include "app/DemoDlg.h"
#include "platform/ControlLook.h"

bool CDemoApp::InitInstance()
{
    EnableControlLook();
    CDemoDlg dialog;
    dialog.SetStartup(m_startCommand, m_startMap);
    dialog.DoModal();
    return false;
}
