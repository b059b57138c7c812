#pragma once

#include "platform/DialogTemplate.h"

// Dialog resource 102: the main dialog's caption, size and controls.
extern const CDialogTemplate g_demoDlgTemplate;
