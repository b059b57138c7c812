// --benchmark and --render with --gl window: the frames drawn in a window of the
// program's own on the display's GL (here Mesa's GLX on the test's X server), the header
// naming that driver, the same counts and pictures as offscreen; the window gone at the
// end; closing it stops the run; no display or no GL on it is told with exit status 1.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Deadline.h"
#include "PrivateXServer.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"
#include "XInput.h"
#include "XServer.h"

// After the test headers: Xlib's macros (None, Bool, ...) would clash with theirs.
#include <GL/gl.h>
#include <GL/glx.h>

namespace {

const std::string kProgram = std::string(ORVANE_BIN_DIR) + "/orvane";
constexpr const char* kWindowTitle = "Orvane benchmark";

struct CGlStrings {
    std::string vendor;
    std::string renderer;
    std::string version;
};

// The GL strings of a context of the test's own on DISPLAY's GLX, in a window as the
// program's (RGBA, double-buffered, depth and stencil); empty without one.
CGlStrings DisplayGlStrings()
{
    CGlStrings strings;
    // Kept open to the end: closing it would unload the GL driver, whose own allocations
    // would then show as leaks of an unknown module under the leak checker.
    static Display* const display = XOpenDisplay(nullptr);
    if (!display)
        return strings;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                        GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 16, GLX_STENCIL_SIZE, 8, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (visual) {
        const Window root = RootWindow(display, visual->screen);
        XSetWindowAttributes set = {};
        set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
        const Window window = XCreateWindow(display, root, 0, 0, 8, 8, 0, visual->depth, InputOutput, visual->visual,
                                            CWColormap, &set);
        const GLXContext context = glXCreateContext(display, visual, nullptr, True);
        if (context && glXMakeCurrent(display, window, context)) {
            auto text = [](GLenum name) {
                const GLubyte* value = glGetString(name);
                return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
            };
            strings = {text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION)};
            glXMakeCurrent(display, None, nullptr);
        }
        if (context)
            glXDestroyContext(display, context);
        XDestroyWindow(display, window);
        XFreeColormap(display, set.colormap);
        XFree(visual);
    }
    return strings;
}

// Whether the program's windows are gone; the server handles what the program sent before
// it ended in its own time, so this waits for it with a deadline.
bool NoWindowLeft(CXServer& server)
{
    return CDeadline::WaitFor([&server] { return server.FindWindows(kWindowTitle).empty(); });
}

// The per-frame counts of every run, in order.
std::vector<nlohmann::json> Counts(const nlohmann::json& report)
{
    std::vector<nlohmann::json> counts;
    for (const nlohmann::json& run : report["runs"])
        counts.push_back({run["demo"], run["map"], run["frames"], run["perFrame"]});
    return counts;
}

// The program started with its output going to files of folder, ended (killed) when the
// object goes if it still runs.
class CBackgroundRun {
public:
    CBackgroundRun(const std::vector<std::string>& arguments, const CScratchFolder& folder) : m_folder(folder)
    {
        std::vector<std::string> words = {kProgram};
        words.insert(words.end(), arguments.begin(), arguments.end());
        m_pid = fork();
        if (m_pid == 0) {
            const int out = open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open((folder / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~CBackgroundRun()
    {
        if (m_pid > 0 && m_status < 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Waits for the program's end; its exit status, -1 when it did not end in time or
    // not by exit.
    int WaitForExit()
    {
        CDeadline::WaitFor([this] {
            int status = 0;
            if (m_pid <= 0 || waitpid(m_pid, &status, WNOHANG) != m_pid)
                return false;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
            return true;
        });
        return m_status == 1000 ? -1 : m_status;
    }
    std::string Out() const { return m_folder.Read("out"); }
    std::string Err() const { return m_folder.Read("err"); }

private:
    const CScratchFolder& m_folder;
    pid_t m_pid = -1;
    int m_status = -1;
};

TEST(BenchmarkWindow, MeasuresOnTheDisplaysDriverWithTheCountsOfOffscreenAndLeavesNoWindow)
{
    CXServer& server = CXServer::Shared();
    if (!server.IsOpen())
        GTEST_SKIP() << "no X server";
    const CGlStrings display = DisplayGlStrings();
    ASSERT_FALSE(display.renderer.empty()) << "the test's X server has GLX";
    const std::vector<std::string> arguments = {"--benchmark", "--frames", "4", "--warmup", "1",
                                                "--size",      "64x48",    "--format", "json"};
    std::vector<std::string> inWindow = arguments;
    inWindow.insert(inWindow.end(), {"--gl", "window"});
    const CProgramRun window = CProgramRun::Run(kProgram, inWindow, "/");
    ASSERT_EQ(window.exitStatus, 0) << window.err;
    EXPECT_EQ(window.err, "");
    const CProgramRun offscreen = CProgramRun::Run(kProgram, arguments, "/");
    ASSERT_EQ(offscreen.exitStatus, 0) << offscreen.err;

    const nlohmann::json shown = nlohmann::json::parse(window.out);
    EXPECT_EQ(shown["gl"]["mode"], "window");
    EXPECT_EQ(shown["gl"]["vendor"], display.vendor);
    EXPECT_EQ(shown["gl"]["renderer"], display.renderer);
    EXPECT_EQ(shown["gl"]["version"], display.version);
    EXPECT_EQ(shown["view"]["width"], 64);
    const nlohmann::json drawn = nlohmann::json::parse(offscreen.out);
    EXPECT_EQ(drawn["gl"]["mode"], "offscreen");
    ASSERT_EQ(shown["runs"].size(), drawn["runs"].size());
    EXPECT_GE(shown["runs"].size(), 9u) << "every demo, the portal demo on each map";
    EXPECT_EQ(Counts(shown), Counts(drawn));
    EXPECT_TRUE(NoWindowLeft(server));
}

TEST(BenchmarkWindow, ShowsTheFramesAndClosingTheWindowStopsTheRun)
{
    CXServer& server = CXServer::Shared();
    if (!server.IsOpen())
        GTEST_SKIP() << "no X server";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;   // far more frames than the test waits for
        bool escape;                          // Escape in the window instead of the close request
        const char* message;
    };
    const std::vector<std::string> benchmark = {"--benchmark", "portal-map", "--map",  "2",      "--gl",
                                                "window",      "--size",     "120x90", "--warmup", "100000",
                                                "--frames",    "100000"};
    const Case cases[] = {
        {"benchmark, closed", benchmark, false, "orvane: the benchmark's window was closed: nothing measured is printed\n"},
        {"benchmark, Escape", benchmark, true, "orvane: the benchmark's window was closed: nothing measured is printed\n"},
        {"render, closed",
         {"--render", "portal-map", "--map", "2", "--gl", "window", "--size", "120x90", "--frames", "100000", "--output",
          "x.png"},
         false,
         "orvane: the render's window was closed: nothing is written\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CScratchFolder folder;
        ASSERT_FALSE(folder.path.empty());
        std::vector<std::string> arguments = c.arguments;
        if (arguments[0] == "--render")
            arguments.back() = folder / "x.png";
        CBackgroundRun run(arguments, folder);
        std::vector<CXServer::CWindowInfo> windows;
        ASSERT_TRUE(CDeadline::WaitFor([&] {
            windows = server.FindWindows(kWindowTitle);
            return !windows.empty();
        })) << run.Err();
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows[0].width, 120);
        EXPECT_EQ(windows[0].height, 90);
        // The demo's frames reach the screen: the map's walls, not a cleared view.
        EXPECT_TRUE(CDeadline::WaitFor([&] {
            std::vector<uint32_t> pixels;
            if (!server.GetPixels(windows[0].x, windows[0].y, windows[0].width, windows[0].height, pixels))
                return false;
            size_t lit = 0;
            for (uint32_t pixel : pixels)
                lit += pixel != 0 ? 1 : 0;
            return lit > pixels.size() / 2;
        }));
        if (c.escape) {
            // The keyboard focus follows the pointer.
            EXPECT_TRUE(CXInput::MoveTo(windows[0].x + 60, windows[0].y + 45));
            EXPECT_TRUE(CXInput::Key("Escape"));
        } else {
            server.SendCloseRequest(windows[0].id);
        }
        EXPECT_EQ(run.WaitForExit(), 1);
        EXPECT_EQ(run.Out(), "");
        EXPECT_EQ(run.Err(), c.message);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"err", "out"})) << "no PNG";
        EXPECT_TRUE(NoWindowLeft(server));
    }
}

TEST(BenchmarkWindow, RenderInAWindowWritesTheFramesOffscreenWrites)
{
    if (!CXServer::Shared().IsOpen())
        GTEST_SKIP() << "no X server";
    const CScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // The test's X server draws with the same Mesa rasterizer as OSMesa: the same bytes.
    // The last frame, and every 4th one with the overlay, from the window's back buffer.
    const std::vector<std::vector<std::string>> renders = {
        {"--render", "portal-map", "--map", "2", "--frames", "9", "--size", "96x64", "--output"},
        {"--render", "spin-cube", "--frames", "8", "--every", "4", "--overlay", "--size", "96x64", "--output"},
    };
    for (size_t i = 0; i < renders.size(); ++i) {
        SCOPED_TRACE(renders[i][1]);
        std::vector<std::string> offscreen = renders[i];
        offscreen.push_back("offscreen" + std::to_string(i) + ".png");
        std::vector<std::string> window = renders[i];
        window.insert(window.end(), {"window" + std::to_string(i) + ".png", "--gl", "window"});
        for (const std::vector<std::string>& arguments : {offscreen, window}) {
            const CProgramRun run = CProgramRun::Run(kProgram, arguments, folder.path);
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_EQ(run.err, "");
        }
    }
    const std::string pictures[] = {"0.png", "1-000004.png", "1-000008.png"};
    for (const std::string& picture : pictures) {
        const std::string drawn = folder.Read("offscreen" + picture);
        EXPECT_FALSE(drawn.empty()) << picture;
        EXPECT_TRUE(folder.Read("window" + picture) == drawn) << picture;
    }
    EXPECT_TRUE(folder.Read("window1-000004.png") != folder.Read("window1-000008.png"));
    EXPECT_TRUE(NoWindowLeft(CXServer::Shared()));
}

TEST(BenchmarkWindow, WithoutADisplayOrWithoutGlOnItTheRunIsRefused)
{
    const std::vector<std::string> arguments = {"--benchmark", "test-gl", "--gl", "window", "--frames", "2"};
    const CProgramRun unset = CProgramRun::Run(kProgram, arguments, "/", {}, {"DISPLAY"});
    EXPECT_EQ(unset.exitStatus, 1);
    EXPECT_EQ(unset.out, "");
    EXPECT_EQ(unset.err, "orvane: --gl window needs a display, and DISPLAY is not set\n");

    const CProgramRun missing = CProgramRun::Run(kProgram, arguments, "/", {"DISPLAY=:4095"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "orvane: --gl window cannot open the display :4095\n");

    const char* shared = std::getenv("DISPLAY");
    const std::string sharedDisplay = shared ? shared : "";
    CProgramRun withoutGlx;
    {
        const CPrivateXServer server({"-extension", "GLX"});
        ASSERT_TRUE(server.IsRunning());
        const std::string display = std::getenv("DISPLAY");
        withoutGlx = CProgramRun::Run(kProgram, arguments, "/");
        EXPECT_EQ(withoutGlx.err, "orvane: the display " + display +
                                      " offers no OpenGL window (no GLX visual with RGBA, depth and stencil buffers)\n");
    }
    setenv("DISPLAY", sharedDisplay.c_str(), 1);
    EXPECT_EQ(withoutGlx.exitStatus, 1);
    EXPECT_EQ(withoutGlx.out, "");
}

}  // namespace
