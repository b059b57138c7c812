#pragma once

#include <string>

#include "render/RendererKind.h"

// The application object: shows the main dialog modally; the program ends when it
// closes.
class CDemoApp {
public:
    // The demo button the dialog presses once it handles events (0: none) and the
    // "Portal Maps" radio button checked first (0 for "Map 1" to 4; -1: as usual).
    void SetStartCommand(int commandId) { m_startCommand = commandId; }
    void SetStartMap(int mapIndex) { m_startMap = mapIndex; }
    // The renderer the dialog's view draws with.
    void SetRenderer(ERendererKind kind) { m_renderer = kind; }
    // Where F12 writes views when XDG_PICTURES_DIR names no folder: the folder the
    // program was started in.
    void SetCaptureFolder(const std::string& folder) { m_captureFolder = folder; }
    // A map file the portal demo opens when it runs (empty: none).
    void SetStartMapFile(const std::string& path) { m_startMapFile = path; }

    // Runs the main dialog to its end; false, so the application does not go on to a
    // message loop of its own.
    bool InitInstance();

private:
    int m_startCommand = 0;
    int m_startMap = -1;
    ERendererKind m_renderer = ERendererKind::kFixed;
    std::string m_captureFolder;
    std::string m_startMapFile;
};
