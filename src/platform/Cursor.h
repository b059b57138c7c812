#pragma once

#include "platform/Point.h"

// The pointer position in screen pixels.
CPoint GetCursorPosition();
