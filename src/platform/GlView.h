#pragma once

#include <FL/Fl_Gl_Window.H>

#include <cstdint>
#include <string>
#include <vector>

#include "render/GlSurface.h"

// The on-screen OpenGL view: a child window of the dialog with a double-buffered RGBA
// context (8 bits per channel, depth, 8 stencil bits). Only the demos draw into it;
// exposures draw nothing. A mouse press runs the widget's callback (the view-click
// command of the dialog). A file dropped or pasted onto it (a path or a file: URI) is kept
// for the dialog to take.
class CGlView : public Fl_Gl_Window, public CGlSurface {
public:
    CGlView(int x, int y, int width, int height);

    // While holding, exposures leave the window as the last presented frame left it
    // (a demo runs and presents its own frames).
    void HoldFrames(bool hold) { m_holdFrames = hold; }

    int GetWidth() const override { return w(); }
    int GetHeight() const override { return h(); }
    // Needs the window shown; false before or when no context could be made.
    bool CreateContext() override;
    // The same with an OpenGL 3 core-profile context (the window is made again for it).
    bool CreateCoreContext() override;
    void MakeCurrent(bool current) override;
    void DeleteContext() override;
    void SwapBuffers() override;
    // Buffer swaps wait for this many vertical blanks (0: none, swaps as fast as frames are
    // drawn), through GLX_EXT_swap_control or GLX_MESA_swap_control; needs the context
    // current. False where the driver offers neither.
    bool SetSwapInterval(int frames);
    void* GetProcAddress(const char* name) override;
    // Keeps the next frame presented: its width * height RGBA pixels, bottom row first (as
    // glReadPixels gives them), read just before it is shown.
    void CaptureNextFrame() { m_capturePending = true; }
    // True once the frame asked for is kept (then in rgba, and no longer pending).
    bool TakeCapture(std::vector<uint8_t>& rgba);
    // Asks for the clipboard's text, which arrives as a paste like a drop does.
    void PasteClipboard();
    // True once a file was dropped or pasted since the last call (then its path).
    bool TakeDroppedFile(std::string& path);

protected:
    void draw() override {}
    void flush() override;
    int handle(int event) override;

private:
    bool m_holdFrames = false;
    bool m_capturePending = false;
    bool m_captured = false;
    std::vector<uint8_t> m_capture;
    bool m_dropped = false;
    std::string m_droppedPath;
};
