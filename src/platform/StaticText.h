#pragma once

#include <FL/Fl_Box.H>

// A dialog's static text: the text starts at the rectangle's top-left corner, with no
// margin, and is clipped to the rectangle, so that it never runs into the controls
// beside it. Texts wrap when the static is tall enough for two lines.
class CStaticText : public Fl_Box {
public:
    CStaticText(int x, int y, int width, int height, bool wrap);

protected:
    void draw() override;
};
