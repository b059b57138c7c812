#pragma once

#include "platform/DialogItem.h"

// A dialog resource: caption, size in dialog units, font and the controls in
// template order (which is also the tab and group order).
struct CDialogTemplate {
    int id;
    const char* caption;
    int cx, cy;
    int fontSize;       // points
    const CDialogItem* items;
    int itemCount;
};
