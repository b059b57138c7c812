#pragma once

#include "platform/Wnd.h"

// A push button, radio button or check box.
class CButton : public CWnd {
public:
    // 1 checks, 0 unchecks; push buttons ignore it. Siblings of a radio button are
    // left as they are.
    void SetCheck(int check);
    // 1 when checked, 0 otherwise (also for push buttons and while unbound).
    int GetCheck() const;
};
