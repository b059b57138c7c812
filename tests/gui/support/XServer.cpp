/*
 * Wraps one Xlib connection, opened on the first call of Shared and closed at process exit. The
 * constructor also installs an error handler that swallows X errors, so the methods notice a
 * vanished window by a failed result. Requests whose effect must be in place on return end in
 * XSync; the close and kill requests are merely flushed. Those two need an open connection, while
 * the focus-window, search and pixel methods give an empty result without one.
 */
#include "XServer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "Deadline.h"

namespace {

// How long to keep asking for a connection: a server that has just lost its last
// client (the previous test program) refuses connections while it resets.
constexpr std::chrono::milliseconds kConnectLimit{10000};

// A window can go between listing it and asking for its attributes; such errors only
// mean the window is gone.
int IgnoreError(Display*, XErrorEvent*)
{
    // Xlib's default handler would end the process; returning lets the failed call report through
    // its own result instead. Xlib ignores the value.
    return 0;
}

}  // namespace

CXServer::CXServer()
{
    if (!std::getenv("DISPLAY"))
        return;
    // Each attempt stores its result in m_display, so after the wait it holds either the
    // connection or null.
    CDeadline::WaitFor([this] { return (m_display = XOpenDisplay(nullptr)) != nullptr; }, kConnectLimit);
    if (m_display)
        XSetErrorHandler(IgnoreError);
}

CXServer& CXServer::Shared()
{
    static CXServer server;
    return server;
}

CXServer::~CXServer()
{
    if (m_display)
        XCloseDisplay(m_display);
}

Window CXServer::OpenFocusWindow(int x, int y, int width, int height)
{
    if (!m_display)
        return 0;
    const Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), x, y, width, height, 0, 0,
                                              WhitePixel(m_display, DefaultScreen(m_display)));
    XStoreName(m_display, window, "other program");
    XMapRaised(m_display, window);
    XSync(m_display, False);
    // The server refuses the focus to a window that is not viewable, and mapping may pass through
    // a window manager first, so the window must be seen as viewable before XSetInputFocus.
    const bool shown = CDeadline::WaitFor([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    });
    if (!shown) {
        XDestroyWindow(m_display, window);
        XSync(m_display, False);
        return 0;
    }
    XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
    XSync(m_display, False);
    return window;
}

void CXServer::CloseFocusWindow(Window window)
{
    if (!m_display || !window)
        return;
    XDestroyWindow(m_display, window);
    XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(m_display, False);
}

Window CXServer::GetFocus()
{
    Window focus = 0;
    int revert = 0;
    if (m_display)
        XGetInputFocus(m_display, &focus, &revert);
    return focus;
}

std::vector<CXServer::CWindowInfo> CXServer::FindWindows(const std::string& title)
{
    std::vector<CWindowInfo> found;
    if (!m_display)
        return found;
    Window root = DefaultRootWindow(m_display);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists the direct children of the root from bottom to top, which gives the result
    // its order; windows nested deeper are not looked at.
    if (!XQueryTree(m_display, root, &rootReturn, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        char* name = nullptr;
        if (!XFetchName(m_display, children[i], &name) || !name)
            continue;
        const bool match = title == name;
        XFree(name);
        // The parent is the root, so the attributes' x and y are already screen coordinates.
        if (match)
            found.push_back({children[i], attributes.x, attributes.y, attributes.width, attributes.height});
    }
    if (children)
        XFree(children);
    return found;
}

void CXServer::SendCloseRequest(Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    // Format 32 makes Xlib take the data as an array of longs, even where a long has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
}

void CXServer::KillClient(Window window)
{
    XKillClient(m_display, window);
    XFlush(m_display);
}

uint32_t CXServer::GetPixel(int x, int y)
{
    std::vector<uint32_t> pixel;
    // A failed read gives 0, the same value as a black pixel.
    return GetPixels(x, y, 1, 1, pixel) ? pixel.front() : 0;
}

bool CXServer::GetPixels(int x, int y, int width, int height, std::vector<uint32_t>& pixels)
{
    pixels.clear();
    if (!m_display || width <= 0 || height <= 0)
        return false;
    // A rectangle reaching beyond the screen raises an X error, which the handler ignores, and the
    // null image then becomes the false result.
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
    XDestroyImage(image);
    return true;
}
