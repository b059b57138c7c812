/*
 * Runs a child program and collects its exit status and both output streams. Run creates two pipes
 * and forks; the child redirects its output, sets up folder and environment and executes the
 * program, while the parent drains the pipes and then reaps the child. If the pipes or the fork
 * fail, the result keeps its initial exit status of -1.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Reads both pipes until both are closed, so that neither side blocks on a full pipe.
void Drain(int outFd, int errFd, std::string& out, std::string& err)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* targets[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0)
            return;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe has its descriptor set to -1, which poll skips. A hang-up is handled
            // by reading too, since buffered data may remain.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t count = read(fds[i].fd, buffer, sizeof(buffer));
            if (count > 0) {
                targets[i]->append(buffer, static_cast<size_t>(count));
            } else {
                // A count of 0 means that all write ends are closed; a read error ends this pipe
                // the same way.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

CProgramRun CProgramRun::Run(const std::string& path, const std::vector<std::string>& arguments,
                             const std::string& folder, const std::vector<std::string>& setVariables,
                             const std::vector<std::string>& unsetVariables)
{
    CProgramRun run;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0)
        return run;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        // Unsetting comes first, so a name in both lists ends up set.
        for (const std::string& variable : unsetVariables)
            unsetenv(variable.c_str());
        // putenv keeps the pointer instead of copying, so the strings must live until execv.
        for (const std::string& variable : setVariables)
            putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffers inherited from
        // the parent.
        _exit(127);
    }
    // While the parent held these write ends, Drain would never see the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return run;
    }
    // Draining must come before waitpid: a child blocked on a full pipe would never exit.
    Drain(outPipe[0], errPipe[0], run.out, run.err);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    return run;
}
