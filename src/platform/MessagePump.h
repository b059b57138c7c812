#pragma once

// Handles every pending window-system event (callbacks run nested in the caller) and
// returns without waiting. False once no window is shown any more: the quit condition.
bool PumpMessages();
