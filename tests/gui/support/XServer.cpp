#include "XServer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// A window can go between listing it and asking for its attributes; such errors only
// mean the window is gone.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

CXServer::CXServer() : m_display(XOpenDisplay(nullptr))
{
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

std::vector<CXServer::CWindowInfo> CXServer::FindWindows(const std::string& title)
{
    std::vector<CWindowInfo> found;
    if (!m_display)
        return found;
    Window root = DefaultRootWindow(m_display);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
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
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
}

uint32_t CXServer::GetPixel(int x, int y)
{
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}
