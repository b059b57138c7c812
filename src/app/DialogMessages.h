#pragma once

#include <string>
#include <vector>

// What "Button1" and "Button4" show in message boxes, for every front end of the dialog.
namespace DialogMessages {

// "Picture is selected" ... "Crack is selected" for decal types 0 to 5; null otherwise.
const char* DecalType(int decalType);
// The four vector results of "Button4", one message box each, in order.
std::vector<std::string> VectorResults();

}  // namespace DialogMessages
