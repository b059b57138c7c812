#include "app/DemoApp.h"

#include "app/DemoDlg.h"

bool CDemoApp::InitInstance()
{
    CDemoDlg dialog;
    dialog.DoModal();
    return false;
}
