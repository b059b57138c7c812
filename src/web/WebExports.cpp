// The functions the page's script calls (web/orvane.js), each on the one CWebPage, and
// the dialog template the script lays the page's controls out from.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "app/DemoDlgTemplate.h"
#include "platform/DialogUnits.h"
#include "web/WebPage.h"

namespace {

std::unique_ptr<CWebPage> s_page;
std::string s_testError;
std::string s_message;

CWebPage& Page()
{
    if (!s_page)
        s_page = std::make_unique<CWebPage>();
    return *s_page;
}

const CDialogItem* Item(int index)
{
    return index >= 0 && index < g_demoDlgTemplate.itemCount ? &g_demoDlgTemplate.items[index] : nullptr;
}

}  // namespace

extern "C" {

// --- the dialog template, sizes in pixels ---
EMSCRIPTEN_KEEPALIVE const char* orvane_dialog_caption() { return g_demoDlgTemplate.caption; }
EMSCRIPTEN_KEEPALIVE int orvane_dialog_width() { return CDialogUnits::ToPixelsX(g_demoDlgTemplate.cx); }
EMSCRIPTEN_KEEPALIVE int orvane_dialog_height() { return CDialogUnits::ToPixelsY(g_demoDlgTemplate.cy); }
EMSCRIPTEN_KEEPALIVE int orvane_item_count() { return g_demoDlgTemplate.itemCount; }
// Kind: 0 push button, 1 radio button, 2 check box, 3 group box, 4 static text, 5 the view.
EMSCRIPTEN_KEEPALIVE int orvane_item_kind(int i) { return Item(i) ? Item(i)->kind : -1; }
EMSCRIPTEN_KEEPALIVE int orvane_item_id(int i) { return Item(i) ? Item(i)->id : CDialogItem::kNoId; }
EMSCRIPTEN_KEEPALIVE const char* orvane_item_text(int i) { return Item(i) ? Item(i)->text : ""; }
EMSCRIPTEN_KEEPALIVE int orvane_item_flags(int i) { return Item(i) ? Item(i)->flags : 0; }
EMSCRIPTEN_KEEPALIVE int orvane_item_x(int i) { return Item(i) ? CDialogUnits::ToPixelsX(Item(i)->x) : 0; }
EMSCRIPTEN_KEEPALIVE int orvane_item_y(int i) { return Item(i) ? CDialogUnits::ToPixelsY(Item(i)->y) : 0; }
EMSCRIPTEN_KEEPALIVE int orvane_item_width(int i) { return Item(i) ? CDialogUnits::ToPixelsX(Item(i)->cx) : 0; }
EMSCRIPTEN_KEEPALIVE int orvane_item_height(int i) { return Item(i) ? CDialogUnits::ToPixelsY(Item(i)->cy) : 0; }

// --- the page ---
EMSCRIPTEN_KEEPALIVE int orvane_initialize(const char* canvas) { return Page().Initialize(canvas) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void orvane_command(int id) { Page().Command(id); }
EMSCRIPTEN_KEEPALIVE void orvane_set_checked(int id, int checked) { Page().SetChecked(id, checked != 0); }
EMSCRIPTEN_KEEPALIVE int orvane_checked(int id) { return Page().GetChecked(id); }
EMSCRIPTEN_KEEPALIVE int orvane_enabled(int id) { return Page().IsEnabled(id) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* orvane_text(int id) { return Page().GetText(id); }
// The next message box's text; null when none waits.
EMSCRIPTEN_KEEPALIVE const char* orvane_take_message() { return Page().TakeMessage(s_message) ? s_message.c_str() : nullptr; }
EMSCRIPTEN_KEEPALIVE void orvane_key(int code, int down) { Page().SetKey(code, down != 0); }
EMSCRIPTEN_KEEPALIVE void orvane_release_keys() { Page().ReleaseKeys(); }
EMSCRIPTEN_KEEPALIVE void orvane_click(int x, int y) { Page().ClickView(x, y); }
EMSCRIPTEN_KEEPALIVE void orvane_set_maneuver(int on) { Page().SetManeuver(on != 0); }
EMSCRIPTEN_KEEPALIVE int orvane_maneuver() { return Page().IsManeuver() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void orvane_move_cursor(int dx, int dy) { Page().MoveCursor(dx, dy); }
EMSCRIPTEN_KEEPALIVE int orvane_open_map_file(const char* path) { return Page().OpenMapFile(path) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int orvane_start_demo(const char* name, int map)
{
    return Page().StartNamedDemo(name, map) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void orvane_frame(double now) { Page().Frame(now); }
EMSCRIPTEN_KEEPALIVE const char* orvane_running_demo() { return Page().RunningDemo(); }

// --- test runs ---
// "" when the run started, else what failed.
EMSCRIPTEN_KEEPALIVE const char* orvane_start_test(const char* canvas, const char* demo, int frames, int map,
                                                   const char* replay, int overlay, int width, int height)
{
    s_testError = Page().StartTest(canvas, demo, frames, map, replay, overlay != 0, width, height);
    return s_testError.c_str();
}
EMSCRIPTEN_KEEPALIVE int orvane_test_done() { return Page().IsTestDone() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* orvane_test_error() { return Page().GetTestError().c_str(); }
EMSCRIPTEN_KEEPALIVE const unsigned char* orvane_pixels() { return Page().GetPixels(); }
EMSCRIPTEN_KEEPALIVE int orvane_width() { return Page().GetWidth(); }
EMSCRIPTEN_KEEPALIVE int orvane_height() { return Page().GetHeight(); }

}  // extern "C"

// The page's script starts everything once the module is loaded; main only keeps the
// runtime alive for it.
int main() { return 0; }
