#include "app/DemoApp.h"

#include "app/DemoDlg.h"
#include "platform/ControlLook.h"

bool CDemoApp::InitInstance()
{
    EnableControlLook();
    CDemoDlg dialog;
    dialog.DoModal();
    return false;
}
