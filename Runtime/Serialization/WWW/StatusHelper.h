// The HTTP status of a transfer's last response, written by the transfer thread and read by the
// main thread as one word.
#pragma once
#include <atomic>
#include <cstdint>

class StatusHelper
{
public:
    virtual ~StatusHelper() = default;
    virtual int64_t GetStatus() const { return m_Status.load(std::memory_order_acquire); }
    virtual void SetStatus(int64_t status) { m_Status.store(status, std::memory_order_release); }
    virtual bool IsError() const { return GetStatus() >= 400; }
    // Informational answers (100, 101) and redirects are followed by another response.
    virtual bool IsFinal() const
    {
        const int64_t status = GetStatus();
        return status != 100 && status != 101 && !IsRedirect();
    }
    virtual bool IsRedirect() const { return IsRedirectStatus(GetStatus()); }

    // 300, 301, 302, 303, 305 and 307 (not 304 or 306).
    static bool IsRedirectStatus(int64_t status)
    {
        return status == 300 || status == 301 || status == 302 || status == 303 || status == 305 || status == 307;
    }

private:
    std::atomic<int64_t> m_Status{0};
};
