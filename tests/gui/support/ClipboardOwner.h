#pragma once

#include <string>

#include <X11/Xlib.h>

// Holds a text on the X clipboard, as an editor does after Copy: owns the CLIPBOARD
// selection from a window of its own connection and answers the requests for it (the
// list of targets, UTF8_STRING and STRING) whenever Serve is called.
class CClipboardOwner {
public:
    explicit CClipboardOwner(const std::string& text);
    ~CClipboardOwner();
    CClipboardOwner(const CClipboardOwner&) = delete;
    CClipboardOwner& operator=(const CClipboardOwner&) = delete;

    // True while the selection is ours.
    bool IsOwner();
    // Answers every request that has arrived.
    void Serve();

private:
    void Answer(const XSelectionRequestEvent& request);

    std::string m_text;
    Display* m_display = nullptr;
    Window m_window = 0;
    Atom m_clipboard = 0;
    Atom m_targets = 0;
    Atom m_utf8 = 0;
};
