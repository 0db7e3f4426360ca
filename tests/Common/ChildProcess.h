// Runs a shell command as a child process for tests that need a process of their own (the player
// and the shell start once per process): its exit status and its combined output.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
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

// A child process that a test watches while it runs: its combined output is read as it comes, so
// the test can act when a line appears (send a signal, say) rather than after some time.
class RunningChildProcess
{
public:
    // Runs the command through the shell with "exec", so the process is the command itself.
    explicit RunningChildProcess(const std::string& command)
    {
        // Built before the fork: the child only calls what is safe after it.
        const std::string line = "exec " + command;
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        m_Pid = fork();
        if (m_Pid == 0)
        {
            dup2(pipeEnds[1], STDOUT_FILENO);
            dup2(pipeEnds[1], STDERR_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        m_Output = pipeEnds[0];
        if (m_Pid < 0)
        {
            close(m_Output);
            m_Output = -1;
        }
    }
    ~RunningChildProcess()
    {
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGKILL);
            Wait();
        }
        if (m_Output >= 0)
            close(m_Output);
    }
    RunningChildProcess(const RunningChildProcess&) = delete;
    RunningChildProcess& operator=(const RunningChildProcess&) = delete;

    pid_t Pid() const { return m_Pid; }
    // The descriptor of the output, for a test that waits on it beside other events.
    int OutputDescriptor() const { return m_Output; }
    const std::string& Output() const { return m_Text; }

    // Reads what is there (blocking until something is); false at the end of the output.
    bool ReadSome()
    {
        if (m_Output < 0)
            return false;
        char buffer[4096];
        const ssize_t count = read(m_Output, buffer, sizeof(buffer));
        if (count > 0)
            m_Text.append(buffer, size_t(count));
        return count > 0 || (count < 0 && errno == EINTR);
    }
    // Reads until the output holds text; false when the output ends first.
    bool ReadUntil(const std::string& text)
    {
        while (m_Text.find(text) == std::string::npos)
            if (!ReadSome())
                return false;
        return true;
    }
    void Signal(int signalNumber) const
    {
        if (m_Pid > 0)
            kill(m_Pid, signalNumber);
    }
    // Reads the rest of the output and reaps the process: its raw wait status.
    int Wait()
    {
        while (ReadSome())
        {
        }
        int status = -1;
        if (m_Pid > 0)
            while (waitpid(m_Pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        m_Pid = -1;
        return status;
    }

private:
    pid_t m_Pid = -1;
    int m_Output = -1;
    std::string m_Text;
};
