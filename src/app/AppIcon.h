#pragma once

class Fl_RGB_Image;

// The program's icon (resource 128): a small image drawn in code, built on first use
// and kept for the whole run. Null for any other resource id.
const Fl_RGB_Image* LoadAppIcon(int resourceId);
