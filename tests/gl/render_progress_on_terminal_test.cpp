// A long --render shows its progress on standard error when that is a terminal: the
// program runs with a pseudo-terminal as its standard error. (With a pipe it stays
// silent, as gl_command_line_test checks; the quiet first second is render_progress_test's.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

#include "ScratchFolder.h"

namespace {

const std::string kProgram = std::string(ORVANE_BIN_DIR) + "/orvane";

struct CTerminalRun {
    int exitStatus = -1;
    std::string err;     // what the terminal showed
    double seconds = 0.0;
};

// Runs the program with arguments, standard error on a new pseudo-terminal and standard
// output on /dev/null, to its end.
CTerminalRun RunOnTerminal(const std::vector<std::string>& arguments)
{
    CTerminalRun run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return run;
    const std::string slave = ptsname(master);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int terminal = open(slave.c_str(), O_RDWR);
        const int null = open("/dev/null", O_WRONLY);
        if (terminal < 0 || null < 0 || dup2(terminal, 2) < 0 || dup2(null, 1) < 0)
            _exit(127);
        std::vector<char*> argv = {const_cast<char*>(kProgram.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(kProgram.c_str(), argv.data());
        _exit(127);
    }
    // Until the child's end closes the terminal (read then fails with EIO).
    char buffer[4096];
    for (ssize_t count; (count = read(master, buffer, sizeof(buffer))) > 0;)
        run.err.append(buffer, static_cast<size_t>(count));
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(master);
    return run;
}

TEST(RenderProgress, ALongRenderShowsOneLineOnATerminal)
{
    CScratchFolder folder;
    const CTerminalRun run = RunOnTerminal(
        {"--render", "portal-map", "--frames", "3000", "--size", "64x48", "--output", folder / "frame.png"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // The terminal turns the newline into a carriage return and a newline.
    static const std::regex line("(\\rorvane: frame [0-9]+ of 3000 \\([0-9]+%\\))*"
                                 "\\rorvane: frame 3000 of 3000 \\(100%\\)\\r\\n");
    // Within the quiet second nothing shows; well past it the line must have shown.
    if (run.seconds > 2.5)
        EXPECT_TRUE(std::regex_match(run.err, line)) << run.err;
    else
        EXPECT_TRUE(run.err.empty() || std::regex_match(run.err, line)) << run.err;
    EXPECT_FALSE(folder.Read("frame.png").empty());
}

}  // namespace
