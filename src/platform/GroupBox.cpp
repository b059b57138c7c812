/*
 * Paints the frame first and the caption second, over a strip cleared in the frame's top edge.
 * Without a caption only the frame is drawn.
 */
#include "platform/GroupBox.h"

#include <FL/fl_draw.H>

namespace {
constexpr int kCaptionIndent = 6;   // pixels from the frame's left edge to the caption
constexpr int kCaptionPadding = 2;  // background kept clear on each side of the caption
}

CGroupBox::CGroupBox(int x, int y, int width, int height, const char* caption)
    : Fl_Box(FL_NO_BOX, x, y, width, height, caption)
{
}

void CGroupBox::draw()
{
    fl_font(labelfont(), labelsize());
    const int captionHeight = fl_height();
    // A 14 pixel high caption puts the edge 7 pixels down, and the frame loses those 7 pixels in
    // height.
    const int frameTop = y() + captionHeight / 2;
    fl_draw_box(FL_ENGRAVED_FRAME, x(), frameTop, w(), h() - (frameTop - y()), color());
    const char* caption = label();
    if (!caption || !*caption)
        return;
    // A width of 0 makes fl_measure measure without wrapping.
    int captionWidth = 0;
    int ignored = 0;
    fl_measure(caption, captionWidth, ignored, 0);
    const int left = x() + kCaptionIndent;
    fl_color(color());
    fl_rectf(left, y(), captionWidth + 2 * kCaptionPadding, captionHeight);
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(caption, left + kCaptionPadding, y(), captionWidth, captionHeight, FL_ALIGN_LEFT);
}
