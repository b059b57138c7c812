#pragma once

#include "platform/Wnd.h"

// A push button, radio button or check box.
class CButton : public CWnd {
public:
    // 1 when checked, 0 otherwise (also for push buttons and while unbound).
    int GetCheck() const;
};
