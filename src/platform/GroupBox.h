#pragma once

#include <FL/Fl_Box.H>

// A labelled frame around a set of controls: an etched rectangle whose top edge runs
// through the middle of the caption, the caption drawn over it near the left corner.
class CGroupBox : public Fl_Box {
public:
    CGroupBox(int x, int y, int width, int height, const char* caption);

protected:
    void draw() override;
};
