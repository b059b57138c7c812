/*
 * Turns each input call into one xdotool process and waits for it to end, so events go out in the
 * order of the calls and the result tells whether the tool exited with 0.
 */
#include "XInput.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

bool CXInput::Run(std::initializer_list<std::string> arguments)
{
    std::vector<std::string> words{"xdotool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until the spawn.
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool CXInput::MoveTo(int x, int y)
{
    return Run({"mousemove", std::to_string(x), std::to_string(y)});
}

bool CXInput::Click(int x, int y)
{
    // A failed move sends no click.
    return MoveTo(x, y) && Run({"click", "1"});
}

bool CXInput::KeyDown(const std::string& key)
{
    return Run({"keydown", key});
}

bool CXInput::KeyUp(const std::string& key)
{
    return Run({"keyup", key});
}

bool CXInput::Key(const std::string& key)
{
    return Run({"key", key});
}

bool CXInput::Type(const std::string& text)
{
    return Run({"type", "--delay", "30", text});
}
