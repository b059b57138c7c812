#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <X11/Xlib.h>

// Direct Xlib access for what xdotool does not give: listing the program's windows,
// the close request a window manager would send, and screen pixels.
class CXServer {
public:
    struct CWindowInfo {
        Window id = 0;
        int x = 0, y = 0, width = 0, height = 0;   // screen pixels
    };

    // The test program's one connection to DISPLAY, kept open for the whole run: the
    // server resets itself whenever its last client leaves, and refuses connections
    // meanwhile, so the first connection is retried for a while. IsOpen() is false when
    // there is no X server.
    static CXServer& Shared();
    ~CXServer();
    CXServer(const CXServer&) = delete;
    CXServer& operator=(const CXServer&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // Mapped top-level windows whose title is exactly title, in stacking order.
    std::vector<CWindowInfo> FindWindows(const std::string& title);
    // Sends WM_DELETE_WINDOW, as a window manager's close box does.
    void SendCloseRequest(Window window);
    // Closes the connection of the client that created window, as xkill does: for that
    // client the display is gone.
    void KillClient(Window window);
    // A plain top-level window of the test's own at this screen rectangle, shown and
    // given the keyboard focus (no longer following the pointer); 0 when it could not be
    // made. Another program's window, as far as the program under test can tell.
    Window OpenFocusWindow(int x, int y, int width, int height);
    // Destroys it; the focus follows the pointer again.
    void CloseFocusWindow(Window window);
    // The window with the keyboard focus (PointerRoot while it follows the pointer).
    Window GetFocus();
    // 0xRRGGBB of one screen pixel.
    uint32_t GetPixel(int x, int y);
    // 0xRRGGBB of every pixel of a screen rectangle, row by row; false (pixels emptied)
    // when the rectangle is empty or not on the screen.
    bool GetPixels(int x, int y, int width, int height, std::vector<uint32_t>& pixels);

private:
    CXServer();

    Display* m_display = nullptr;
};
