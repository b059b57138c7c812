/*
 * Gives the shared render and benchmark runs MakeContext as their source of contexts, which is
 * what ties them to OSMesa here.
 */
#include "app/OffscreenRun.h"

#include "app/BenchmarkRun.h"
#include "app/ErrorMessage.h"
#include "app/HeadlessContext.h"
#include "app/RenderRun.h"

std::unique_ptr<CDrawingContext> COffscreenRun::MakeContext(int width, int height, ERendererKind kind)
{
    auto context = std::make_unique<CHeadlessContext>(width, height, kind);
    // The constructor returns no failure, so the object exists even without a GL context and has
    // to be asked before use.
    if (!context->HasContext()) {
        TellError("no offscreen GL context (OSMesa)");
        return nullptr;
    }
    return context;
}

int COffscreenRun::Render(const CCommandLine& line)
{
    return CRenderRun::Run(line, MakeContext);
}

int COffscreenRun::Benchmark(const CCommandLine& line, std::FILE* out)
{
    return CBenchmarkRun::Run(line, MakeContext, out);
}
