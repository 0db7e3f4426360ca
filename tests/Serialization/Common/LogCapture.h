// Captures what the engine log prints while a scope runs, for tests that check messages.
#pragma once
#include <gtest/gtest.h>
#include <string>

class LogCapture
{
public:
    LogCapture() { testing::internal::CaptureStdout(); }
    ~LogCapture() { if (!m_Done) testing::internal::GetCapturedStdout(); }

    const std::string& Finish()
    {
        if (!m_Done)
        {
            m_Text = testing::internal::GetCapturedStdout();
            m_Done = true;
        }
        return m_Text;
    }

    int Count(const std::string& needle)
    {
        const std::string& text = Finish();
        int count = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
            ++count;
        return count;
    }

private:
    std::string m_Text;
    bool m_Done = false;
};
