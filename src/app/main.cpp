#include "app/DemoApp.h"

namespace {
CDemoApp theApp;
}

int main()
{
    theApp.InitInstance();
    return 0;
}
