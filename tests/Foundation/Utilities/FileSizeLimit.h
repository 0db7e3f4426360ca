// Lowers this process's file-size limit for the scope's life, with SIGXFSZ ignored, so that a
// write past the limit fails part-way with EFBIG: the way to interrupt a write half-done, even
// for root, whom file permissions do not stop.
#pragma once
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Previous);
        m_PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_Previous;
        lowered.rlim_cur = bytes;
        m_Applied = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Previous);
        std::signal(SIGXFSZ, m_PreviousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool IsApplied() const { return m_Applied; }

private:
    rlimit m_Previous = {};
    void (*m_PreviousHandler)(int) = nullptr;
    bool m_Applied = false;
};
