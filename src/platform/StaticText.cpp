/*
 * Draws a frameless label held inside its own rectangle.
 */
#include "platform/StaticText.h"

#include <FL/fl_draw.H>

CStaticText::CStaticText(int x, int y, int width, int height, bool wrap) : Fl_Box(FL_NO_BOX, x, y, width, height, nullptr)
{
    align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_CLIP | (wrap ? FL_ALIGN_WRAP : 0));
}

void CStaticText::draw()
{
    draw_box();
    // Every push needs its pop, or later drawing stays clipped.
    fl_push_clip(x(), y(), w(), h());
    draw_label(x(), y(), w(), h(), align());
    fl_pop_clip();
}
