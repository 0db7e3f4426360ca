// Helpers shared by the memory tests: console capture and controllable system-heap policies.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

// Everything printed to stdout and stderr while it lives (the console and log output).
class CapturedOutput
{
public:
    CapturedOutput()
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
    }
    ~CapturedOutput() { Take(); }
    const std::string& Take()
    {
        if (!m_Taken)
        {
            m_Text = testing::internal::GetCapturedStdout();
            m_Text += testing::internal::GetCapturedStderr();
            m_Taken = true;
        }
        return m_Text;
    }

private:
    bool m_Taken = false;
    std::string m_Text;
};

inline int CountOccurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The system heap with a switch to refuse every request, counting the attempts; no waiting.
struct RefusingLowLevelAllocator
{
    static inline bool refuse = false;
    static inline int attempts = 0;
    static inline int waits = 0;
    static void* Malloc(size_t size)
    {
        ++attempts;
        return refuse ? nullptr : malloc(size);
    }
    static void* Calloc(size_t count, size_t size) { return refuse ? nullptr : calloc(count, size); }
    static void* Realloc(void* ptr, size_t size, size_t) { return refuse ? nullptr : realloc(ptr, size); }
    static void Free(void* ptr, size_t) { free(ptr); }
    static void WaitBeforeRetry(int) { ++waits; }
    static void Reset()
    {
        refuse = false;
        attempts = 0;
        waits = 0;
    }
};
