#pragma once

#include "platform/Wnd.h"

// A static control: a text line, or the framed view.
class CStatic : public CWnd {
};
