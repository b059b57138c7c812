#include <cstdlib>

#include "app/DataDirectory.h"
#include "app/DemoApp.h"

namespace {

CDemoApp theApp;

// Mesa's software rasterizer (llvmpipe) synchronises all its threads whenever the bound
// framebuffer changes, and the dynamic-light pass changes it twice for every lit polygon:
// on a many-core machine a thread per core draws the portal maps several times slower
// than two threads do. Hardware drivers ignore the variable; a value the user set stays.
constexpr const char* kSoftwareRasterizerThreads = "2";

} // namespace

int main()
{
    setenv("LP_NUM_THREADS", kSoftwareRasterizerThreads, 0);
    CDataDirectory::Enter();
    theApp.InitInstance();
    return 0;
}
