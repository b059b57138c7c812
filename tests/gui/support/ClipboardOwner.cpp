/*
 * Owns the X CLIPBOARD selection through a window that is never mapped and hands a fixed text to
 * clients that ask for it. Ownership starts in the constructor; requests then wait in the
 * connection's queue until Serve drains it and passes each one to Answer, so a pasting client gets
 * nothing unless the test keeps calling Serve. Without a display the methods do nothing and
 * IsOwner is false.
 */
#include "ClipboardOwner.h"

#include <X11/Xatom.h>

CClipboardOwner::CClipboardOwner(const std::string& text)
    : m_text(text)
    , m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        return;
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    m_targets = XInternAtom(m_display, "TARGETS", False);
    m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
    // The round trip makes the server process the ownership request before the constructor
    // returns, so another client can ask at once.
    XSync(m_display, False);
}

CClipboardOwner::~CClipboardOwner()
{
    if (!m_display)
        return;
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

bool CClipboardOwner::IsOwner()
{
    return m_display && XGetSelectionOwner(m_display, m_clipboard) == m_window;
}

void CClipboardOwner::Serve()
{
    if (!m_display)
        return;
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == SelectionRequest)
            Answer(event.xselectionrequest);
    }
}

void CClipboardOwner::Answer(const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Obsolete clients name no property: the target is the property then.
    reply.property = request.property != None ? request.property : request.target;
    if (request.target == m_targets) {
        const Atom targets[] = {m_targets, m_utf8, XA_STRING};
        // Xlib takes format 32 data as an array of long, which matches Atom, so 3 counts elements,
        // not bytes.
        XChangeProperty(m_display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 3);
    } else if (request.target == m_utf8 || request.target == XA_STRING) {
        XChangeProperty(m_display, request.requestor, reply.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(m_text.data()), static_cast<int>(m_text.size()));
    } else {
        // A notify with property None tells the requestor that the conversion was refused.
        reply.property = None;
    }
    XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_display);
}
