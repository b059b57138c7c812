#pragma once

#include <string>

struct CFrameCounts;
class CDemoHost;
class CKeyHelpOverlay;
class COverlayRecord;
class CRenderer;
class CTechniqueOverlay;

// One demo: it owns its scene. The shared loop calls Start once, Frame for every frame
// (simulate and draw one frame; the loop pumps messages after it) and End once.
class CDemo {
public:
    virtual ~CDemo() {}

    // Builds the scene and shows the demo's texts; runs before Stop is enabled.
    virtual void Start(CDemoHost& host) = 0;
    virtual void Frame(CDemoHost& host) = 0;
    virtual void End(CDemoHost& /*host*/) {}

    // What the technique overlay shows of the frame just drawn: segments seen by the
    // demo's camera and text lines, from what the demo and the engine recorded while
    // working. Called only while the overlay is on; reads, never changes, the demo.
    virtual void DescribeOverlay(const CDemoHost& /*host*/, COverlayRecord& /*record*/) const {}
    // Writes the engine's counts of the frame just drawn that the demo keeps (the portal
    // traversal's); leaves the renderer's fields alone. A demo without any writes none.
    virtual void CountFrame(CFrameCounts& /*counts*/) const {}
    // One line of text that tells the state the run has reached (for the portal demo its
    // camera and ball), so that a replay can be checked against the run it was recorded
    // from; empty for a demo that describes none.
    virtual std::string DescribeState() const { return std::string(); }

    // The demo's keys and mouse actions for the key help (F1): short lines of text,
    // ending with nullptr.
    virtual const char* const* KeyHelp() const;

    // Why the demo could not show what it was asked to (a map file that did not load);
    // empty when nothing failed. An offscreen run then writes nothing and fails.
    virtual const std::string& GetFault() const
    {
        static const std::string none;
        return none;
    }

    // The overlays that PresentFrame draws when they are on; null = none. Not owned.
    void AttachOverlay(CTechniqueOverlay* overlay) { m_overlay = overlay; }
    void AttachKeyHelp(CKeyHelpOverlay* keyHelp) { m_keyHelp = keyHelp; }

protected:
    // The end of every drawn frame: the overlays that are on, then Present.
    void PresentFrame(const CDemoHost& host, CRenderer& renderer) const;

private:
    CTechniqueOverlay* m_overlay = nullptr;
    CKeyHelpOverlay* m_keyHelp = nullptr;
};
