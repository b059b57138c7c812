#include "app/OffscreenRun.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "app/BenchmarkRun.h"
#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/ErrorMessage.h"
#include "app/HeadlessContext.h"
#include "app/PngWriter.h"
#include "app/RenderProgress.h"
#include "app/ReplayCheck.h"
#include "demo/Demo.h"
#include "demo/DemoLoop.h"
#include "demo/HeadlessHost.h"
#include "demo/InputRecording.h"
#include "demo/TechniqueOverlay.h"

namespace {

bool ReportNoContext() { return TellError("no offscreen GL context (OSMesa)"); }

// "frame.png" with frame number 120: "frame-000120.png".
std::string NumberedName(const std::string& output, int frame)
{
    char number[16];
    std::snprintf(number, sizeof(number), "-%06d", frame);
    return output.substr(0, output.size() - 4) + number + output.substr(output.size() - 4);
}

// A render's frames as they are pumped: the technique overlay switched on from the first
// (--overlay), and every Nth frame written (--every), none once the demo has a fault.
class CFrameWriter : public CHeadlessHost::Listener {
public:
    CFrameWriter(const CCommandLine& line, CHeadlessContext& context, CTechniqueOverlay& overlay,
                 const CDemo& demo)
        : m_line(line), m_context(context), m_overlay(overlay), m_demo(demo)
    {
    }
    void LoopStarted(CHeadlessHost&) override { m_overlay.SetOn(m_line.overlay); }
    void FrameDrawn(CHeadlessHost& host) override
    {
        const int frame = host.GetFramesPumped() + 1;
        if (m_failed || m_line.every == 0 || frame % m_line.every != 0 || !m_demo.GetFault().empty())
            return;
        std::string error;
        if (!CPngWriter::WriteFrame(NumberedName(m_line.output, frame), m_context.Width(), m_context.Height(),
                                    m_context.Surface().GetPixels(), error))
            m_failed = !TellError(error);
    }
    bool Failed() const { return m_failed; }

private:
    const CCommandLine& m_line;
    CHeadlessContext& m_context;
    CTechniqueOverlay& m_overlay;
    const CDemo& m_demo;
    bool m_failed = false;
};

}  // namespace

int COffscreenRun::Render(const CCommandLine& line)
{
    CInputRecording recording;
    int demo = line.demo;
    if (!line.replay.empty() && !CReplayCheck::Load(line, line.demo, recording, demo))
        return 1;
    const bool replay = !line.replay.empty();
    CHeadlessContext context(replay ? recording.width : line.width, replay ? recording.height : line.height,
                             line.renderer);
    if (!context.HasContext()) {
        ReportNoContext();
        return 1;
    }
    CHeadlessRun run(context.Active(), demo, line.map, line.mapFile, replay ? &recording : nullptr);
    // On the heap: the overlay's text pixel buffer is large for the stack.
    const std::unique_ptr<CTechniqueOverlay> overlay = std::make_unique<CTechniqueOverlay>();
    CFrameWriter writer(line, context, *overlay, *run.demo);
    CRenderProgress progress(replay ? recording.frames : line.frames, stderr, isatty(fileno(stderr)) == 1, &writer);
    run.host.SetListener(&progress);
    if (!replay)
        run.host.StopAfterFrames(line.frames);
    RunDemoLoop(run.host, *run.demo, *overlay);
    run.host.SetListener(nullptr);
    progress.Finish();
    if (run.Failed() || writer.Failed() || (replay && !CReplayCheck::EndState(line, recording, *run.demo)))
        return 1;
    if (line.every > 0)
        return 0;
    std::string error;
    if (!CPngWriter::WriteFrame(line.output, context.Width(), context.Height(), context.Surface().GetPixels(), error)) {
        TellError(error);
        return 1;
    }
    return 0;
}

int COffscreenRun::Benchmark(const CCommandLine& line, std::FILE* out)
{
    return CBenchmarkRun::Run(
        line,
        [](int width, int height, ERendererKind kind) -> std::unique_ptr<CDrawingContext> {
            auto context = std::make_unique<CHeadlessContext>(width, height, kind);
            if (!context->HasContext()) {
                ReportNoContext();
                return nullptr;
            }
            return context;
        },
        out);
}
