#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// An Xvfb server of the test program's own, started with extra arguments (for example
// "-extension GLX" for a server without OpenGL) on a free display, which DISPLAY then
// names for the test and the programs it starts. The server ends with the object.
class CPrivateXServer {
public:
    explicit CPrivateXServer(const std::vector<std::string>& arguments);
    ~CPrivateXServer();
    CPrivateXServer(const CPrivateXServer&) = delete;
    CPrivateXServer& operator=(const CPrivateXServer&) = delete;

    // False when the server could not be started.
    bool IsRunning() const { return !m_display.empty(); }

private:
    pid_t m_pid = -1;
    std::string m_display;
};
