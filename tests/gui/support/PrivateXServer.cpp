/*
 * Starts Xvfb as a child and waits for it to report its display number over a pipe, then points
 * DISPLAY at it. m_display is set only after a complete answer, which is what IsRunning goes by.
 */
#include "PrivateXServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr int kStartLimitMs = 20000;

}  // namespace

CPrivateXServer::CPrivateXServer(const std::vector<std::string>& arguments)
{
    int ends[2];
    if (pipe(ends) != 0)
        return;
    // The server writes the display number it chose to the descriptor, then a newline.
    std::vector<std::string> words = {"Xvfb", "-displayfd", std::to_string(ends[1]), "-nolisten", "tcp",
                                      "-screen", "0", "1280x1024x24"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        close(ends[0]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // If the server fails to start, no write end remains open and the read sees end of file
    // instead of waiting out the limit.
    close(ends[1]);
    std::string number;
    pollfd waiting = {ends[0], POLLIN, 0};
    char c = 0;
    // Reads byte by byte: "57" and a newline give ":57". After a timeout or end of file c is not a
    // newline, so the display stays unset.
    while (m_pid > 0 && poll(&waiting, 1, kStartLimitMs) > 0 && read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ends[0]);
    if (c != '\n' || number.empty())
        return;
    m_display = ":" + number;
    setenv("DISPLAY", m_display.c_str(), 1);
}

CPrivateXServer::~CPrivateXServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}
