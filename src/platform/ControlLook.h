#pragma once

// Switches every control to the shaded, three-dimensional look (the toolkit's "gtk+"
// scheme); call before the first window is shown.
void EnableControlLook();
