// Runs a shell command as a child process for tests that need a process of their own (the player
// and the shell start once per process): its exit status and its combined output.
#pragma once
#include <sys/wait.h>
#include <cstdio>
#include <string>

struct ChildProcessResult
{
    int status = -1; // the exit status; -1 when the child did not exit normally or could not start
    std::string output;
};

inline ChildProcessResult RunChildProcess(const std::string& command)
{
    ChildProcessResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, read);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}
