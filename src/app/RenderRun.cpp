/*
 * Runs one demo, live or from a recording, and writes its frames as PNG files. Run makes the
 * context, the demo's run and a chain of listeners: the host calls the progress line, which calls
 * the frame writer. The writer saves numbered frames during the loop, or Run saves the last one
 * after it. Failures inside the loop are kept as flags in the writer, because listener calls
 * return nothing, and become the exit status afterwards.
 */
#include "app/RenderRun.h"

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/ErrorMessage.h"
#include "app/HeadlessRun.h"
#include "app/PngWriter.h"
#include "app/RenderProgress.h"
#include "app/ReplayCheck.h"
#include "demo/Demo.h"
#include "demo/DemoLoop.h"
#include "demo/HeadlessHost.h"
#include "demo/InputRecording.h"
#include "demo/TechniqueOverlay.h"

namespace {

// "frame.png" with frame number 120: "frame-000120.png".
std::string NumberedName(const std::string& output, int frame)
{
    char number[16];
    std::snprintf(number, sizeof(number), "-%06d", frame);
    // The last four characters are taken as the extension, so output must have at least four.
    return output.substr(0, output.size() - 4) + number + output.substr(output.size() - 4);
}

// A render's frames as they are pumped: the technique overlay switched on from the first
// (--overlay), every frame kept for writing, and every Nth one written (--every), none
// once the demo has a fault; a window closed stops the run.
class CFrameWriter : public CHeadlessHost::Listener {
public:
    CFrameWriter(const CCommandLine& line, int width, int height, CDrawingContext& context,
                 CTechniqueOverlay& overlay, const CDemo& demo)
        : m_line(line), m_width(width), m_height(height), m_context(context), m_overlay(overlay), m_demo(demo)
    {
    }
    void LoopStarted(CHeadlessHost&) override
    {
        m_overlay.SetOn(m_line.overlay);
        // Keeping is asked for one frame ahead: here for the first, and at the end of FrameDrawn
        // for the one that follows.
        m_context.KeepNextFrame();
    }
    void FrameDrawn(CHeadlessHost& host) override
    {
        const int frame = host.GetFramesPumped() + 1;
        // Once set, m_interrupted stays set, so the stop is requested a single time.
        if (!m_interrupted && !m_context.FrameShown()) {
            m_interrupted = true;
            host.SetStopped(true);
        }
        // With --every 10, frames 10, 20 and 30 are written. After one failed write no further
        // frame is tried.
        if (!m_failed && m_line.every > 0 && frame % m_line.every == 0 && m_demo.GetFault().empty())
            m_failed = !WriteFrame(NumberedName(m_line.output, frame));
        m_context.KeepNextFrame();
    }
    // Writes the last frame kept to path; false with the message told.
    bool WriteFrame(const std::string& path)
    {
        const uint8_t* pixels = m_context.KeptFrame();
        if (!pixels)
            return TellError("the window's frame could not be read back");
        std::string error;
        // TellError returns false, so a failed write prints its reason and makes the whole
        // expression false.
        return CPngWriter::WriteFrame(path, m_width, m_height, pixels, error) || TellError(error);
    }
    bool Failed() const { return m_failed; }
    bool Interrupted() const { return m_interrupted; }

private:
    const CCommandLine& m_line;
    int m_width;
    int m_height;
    CDrawingContext& m_context;
    CTechniqueOverlay& m_overlay;
    const CDemo& m_demo;
    bool m_failed = false;
    bool m_interrupted = false;
};

}  // namespace

int CRenderRun::Run(const CCommandLine& line, const CBenchmarkRun::ContextMaker& makeContext)
{
    // Declared before run, because the host plays from it and it has to live longer.
    CInputRecording recording;
    int demo = line.demo;
    if (!line.replay.empty() && !CReplayCheck::Load(line, line.demo, recording, demo))
        return 1;
    const bool replay = !line.replay.empty();
    // A replay takes the recorded view size, since recorded clicks are pixels of that view.
    const int width = replay ? recording.width : line.width;
    const int height = replay ? recording.height : line.height;
    // Also outlives run and writer, which hold its renderer and a reference to it.
    const std::unique_ptr<CDrawingContext> context = makeContext(width, height, line.renderer);
    if (!context)
        return 1;
    CHeadlessRun run(context->Active(), demo, line.map, line.mapFile, replay ? &recording : nullptr);
    // On the heap: the overlay's text pixel buffer is large for the stack.
    const std::unique_ptr<CTechniqueOverlay> overlay = std::make_unique<CTechniqueOverlay>();
    CFrameWriter writer(line, width, height, *context, *overlay, *run.demo);
    CRenderProgress progress(replay ? recording.frames : line.frames, stderr, isatty(fileno(stderr)) == 1, &writer);
    run.host.SetListener(&progress);
    if (!replay)
        run.host.StopAfterFrames(line.frames);
    RunDemoLoop(run.host, *run.demo, *overlay);
    // progress and writer are destroyed before run, so the host must not keep a pointer to them.
    run.host.SetListener(nullptr);
    progress.Finish();
    // Tested first, so that a closed window is reported as such and the checks below are skipped.
    if (writer.Interrupted())
        return !TellError("the render's window was closed: nothing is written");
    // The end state is compared for a replay alone, and not when the run or a write has already
    // failed.
    if (run.Failed() || writer.Failed() || (replay && !CReplayCheck::EndState(line, recording, *run.demo)))
        return 1;
    // With --every the files were written during the loop; without it the last frame kept goes to
    // the output name as given.
    return line.every > 0 || writer.WriteFrame(line.output) ? 0 : 1;
}
