#pragma once

// Shows text in a modal message box with an "OK" button and the given caption and
// returns when it is closed. Events of other windows keep being handled meanwhile.
void ShowMessageBox(const char* text, const char* caption);
