/*
 * Runs the program as a child process and drives it with synthetic key presses and clicks, reading
 * its answers from two pipes. Start forks, waits for the dialog's window and completes a first
 * trace; after that ReadOutput is the one place that empties the pipes, sorting standard output
 * into message texts and other lines, which NextLine hands to TraceAtPointer. MainWindow remembers
 * the dialog's window so that MessageBoxes can tell the rest apart. IsRunning reaps the child and
 * keeps its status for WaitForExit, and the destructor kills a child that still runs.
 */
#include "OrvaneSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "Deadline.h"
#include "XInput.h"

namespace {

constexpr int kDialogWidth = 874;    // 583 dialog units
constexpr int kDialogHeight = 557;   // 343 dialog units
// An empty spot of the dialog (below the "Portal Maps" box, right of the debug line)
// where the pointer rests while keys go to the dialog.
constexpr int kRestX = 860;
constexpr int kRestY = 548;
// Time one F11 press has to be answered before it is repeated; within the default limit of 30000
// ms that allows about 15 presses.
constexpr std::chrono::milliseconds kTraceRetry{2000};
constexpr std::chrono::milliseconds kReadSlice{20};

}  // namespace

COrvaneSession::~COrvaneSession()
{
    // IsRunning sets m_pid to -1 once it has reaped the child, so a process id the system may have
    // reused is not signalled here.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    ReadOutput(std::chrono::milliseconds(0));  // passes on what is left on standard error
    if (m_output >= 0)
        close(m_output);
    if (m_errors >= 0)
        close(m_errors);
    // The server drops a killed client's windows a little later; the next session
    // must not find them.
    CDeadline::WaitFor([this] { return m_server.FindWindows(kTitle).empty(); });
}

bool COrvaneSession::Start(const std::vector<std::string>& arguments)
{
    // A dialog left from an earlier run has the same title and size, so MainWindow could take it
    // for the new one.
    if (!m_server.IsOpen() || !CDeadline::WaitFor([this] { return m_server.FindWindows(kTitle).empty(); }))
        return false;
    int pipeEnds[2];
    int errorEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    if (pipe(errorEnds) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    std::vector<char*> argv = {const_cast<char*>("orvane")};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(errorEnds[1], STDERR_FILENO);
        for (int end : {pipeEnds[0], pipeEnds[1], errorEnds[0], errorEnds[1]})
            close(end);
        if (chdir(m_folder.c_str()) != 0)
            _exit(127);
        // Set after the fork, so the test's own environment stays unchanged; a folder left empty
        // keeps the inherited value.
        setenv("ORVANE_TRACE", "1", 1);
        if (!m_dataFolder.empty())
            setenv("ORVANE_DATA", m_dataFolder.c_str(), 1);
        if (!m_userDataFolder.empty())
            setenv("XDG_DATA_HOME", m_userDataFolder.c_str(), 1);
        execv(m_program.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the test process, and Start sees the child end.
        _exit(127);
    }
    close(pipeEnds[1]);
    close(errorEnds[1]);
    m_output = pipeEnds[0];
    m_errors = errorEnds[0];
    if (m_pid < 0)
        return false;
    // ReadOutput reads until nothing is left, which on a blocking pipe would hang the test.
    fcntl(m_output, F_SETFL, O_NONBLOCK);
    fcntl(m_errors, F_SETFL, O_NONBLOCK);
    // The child's end also stops the wait, so a program that fails at startup does not cost the
    // full limit.
    const bool shown = CDeadline::WaitFor([this] { return MainWindow().id != 0 || !IsRunning(); });
    if (!shown || !IsRunning())
        return false;
    CTraceSnapshot snapshot;
    return Trace(snapshot);
}

CXServer::CWindowInfo COrvaneSession::MainWindow()
{
    for (const CXServer::CWindowInfo& window : m_server.FindWindows(kTitle))
        if (window.width == kDialogWidth && window.height == kDialogHeight) {
            m_mainWindow = window.id;
            return window;
        }
    return CXServer::CWindowInfo();
}

std::vector<CXServer::CWindowInfo> COrvaneSession::MessageBoxes()
{
    std::vector<CXServer::CWindowInfo> boxes;
    for (const CXServer::CWindowInfo& window : m_server.FindWindows(kTitle))
        if (window.id != m_mainWindow)
            boxes.push_back(window);
    return boxes;
}

// Waits up to limit for either pipe to have data, empties both, then splits standard output at
// newlines. A piece without its newline stays in m_partial for the next call: reading "message
// ab", a newline and "tra" puts "ab" in m_messages and leaves "tra" waiting.
void COrvaneSession::ReadOutput(std::chrono::milliseconds limit)
{
    if (m_output < 0)
        return;
    pollfd waiting[2] = {{m_output, POLLIN, 0}, {m_errors, POLLIN, 0}};
    if (poll(waiting, 2, static_cast<int>(limit.count())) <= 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(m_errors, buffer, sizeof(buffer));
        if (count <= 0)
            break;
        m_errorText.append(buffer, static_cast<size_t>(count));
        fwrite(buffer, 1, static_cast<size_t>(count), stderr);
    }
    for (;;) {
        const ssize_t count = read(m_output, buffer, sizeof(buffer));
        if (count <= 0)
            break;
        m_partial.append(buffer, static_cast<size_t>(count));
    }
    std::string::size_type end;
    while ((end = m_partial.find('\n')) != std::string::npos) {
        std::string line = m_partial.substr(0, end);
        m_partial.erase(0, end + 1);
        if (line.rfind("message ", 0) == 0)
            m_messages.push_back(line.substr(8));
        else
            m_lines.push_back(line);
    }
}

bool COrvaneSession::NextLine(std::string& line)
{
    if (m_lines.empty())
        ReadOutput(kReadSlice);
    if (m_lines.empty())
        return false;
    line = m_lines.front();
    m_lines.pop_front();
    return true;
}

CPoint COrvaneSession::RestPoint()
{
    const CXServer::CWindowInfo window = MainWindow();
    // With the dialog at (100, 50) this gives (960, 598), 14 pixels inside its right edge and 9
    // above its bottom.
    return CPoint{window.x + kRestX, window.y + kRestY};
}

bool COrvaneSession::Trace(CTraceSnapshot& snapshot)
{
    const CPoint rest = RestPoint();
    return CXInput::MoveTo(rest.x, rest.y) && TraceAtPointer(snapshot);
}

bool COrvaneSession::TraceAtPointer(CTraceSnapshot& snapshot)
{
    // A request made before the dialog handles events is lost; ask again now and then.
    const auto deadline = std::chrono::steady_clock::now() + CDeadline::kDefault;
    while (std::chrono::steady_clock::now() < deadline && IsRunning()) {
        if (!CXInput::Key("F11"))
            return false;
        std::vector<std::string> lines;
        bool inside = false;
        std::string line;
        const bool done = CDeadline::WaitFor(
            [&] {
                while (NextLine(line)) {
                    if (line == "trace begin") {
                        // A new begin drops the lines of a dump that was cut short, and an end
                        // without a begin is ignored.
                        inside = true;
                        lines.clear();
                    } else if (line == "trace end" && inside) {
                        return true;
                    } else if (inside) {
                        lines.push_back(line);
                    }
                }
                return false;
            },
            kTraceRetry);
        if (done)
            return snapshot.Parse(lines);
    }
    return false;
}

bool COrvaneSession::ClickControl(const CTraceSnapshot& snapshot, int id)
{
    const CTraceSnapshot::CControl* control = snapshot.Find(id);
    return control && CXInput::Click(control->CentreX(), control->CentreY());
}

bool COrvaneSession::WaitForMessages(size_t count)
{
    return CDeadline::WaitFor([&] {
        ReadOutput(kReadSlice);
        return m_messages.size() >= count;
    });
}

bool COrvaneSession::CloseMessageBox()
{
    std::vector<CXServer::CWindowInfo> boxes;
    if (!CDeadline::WaitFor([&] { return !(boxes = MessageBoxes()).empty(); }))
        return false;
    const CXServer::CWindowInfo& box = boxes.front();
    if (!CXInput::MoveTo(box.x + box.width / 2, box.y + box.height / 2) || !CXInput::Key("Return"))
        return false;
    return CDeadline::WaitFor([&] {
        for (const CXServer::CWindowInfo& open : MessageBoxes())
            if (open.id == box.id)
                return false;
        return true;
    });
}

bool COrvaneSession::IsRunning()
{
    if (m_pid <= 0)
        return false;
    if (waitpid(m_pid, &m_exitStatus, WNOHANG) == m_pid) {
        m_pid = -1;
        return false;
    }
    return true;
}

bool COrvaneSession::WaitForCleanExit()
{
    return WaitForExit(0);
}

bool COrvaneSession::WaitForExit(int code)
{
    // Reading meanwhile keeps a long report on standard error from filling the pipe.
    const bool ended = CDeadline::WaitFor([this] {
        ReadOutput(std::chrono::milliseconds(0));
        return !IsRunning();
    });
    // Picks up what was written between the last read and the exit.
    ReadOutput(std::chrono::milliseconds(0));
    // A timeout, a death by signal and a program that never started all give false; in the last
    // case m_exitStatus is still -1, which WIFEXITED rejects.
    return ended && WIFEXITED(m_exitStatus) && WEXITSTATUS(m_exitStatus) == code;
}

const std::string& COrvaneSession::ErrorOutput()
{
    ReadOutput(kReadSlice);
    return m_errorText;
}
