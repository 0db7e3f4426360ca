// Body sources of web requests: the reference-counted UploadHandler and UploadHandlerRaw, which
// serves an owned copy of a body.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class UploadHandler
{
public:
    UploadHandler() = default;
    UploadHandler(const UploadHandler&) = delete;
    UploadHandler& operator=(const UploadHandler&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
    // Deletes the handler when the last reference goes.
    void Release();

    virtual void OnStart() {}
    virtual void OnEnd() {}
    virtual void Reset() {}
    // Copies up to size * count bytes; the count copied, 0 at the end, -1 without a body.
    virtual int64_t Read(void* destination, size_t size, size_t count) = 0;
    virtual uint64_t Remaining() const = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual float GetProgress() const = 0;
    virtual void OnBytesSent(uint64_t /*totalSent*/) {}

    const std::string& GetContentType() const { return m_ContentType; }

protected:
    virtual ~UploadHandler() = default;

private:
    std::atomic<int32_t> m_RefCount{1};
    std::string m_ContentType;
};

class UploadHandlerRaw : public UploadHandler
{
public:
    // Copies the body (16-byte aligned, label WebRequest).
    UploadHandlerRaw(const void* body, uint64_t length);

    void Reset() override { m_Position = 0; }
    int64_t Read(void* destination, size_t size, size_t count) override;
    uint64_t Remaining() const override { return m_Position > m_Length ? 0 : m_Length - m_Position; }
    const uint8_t* GetData() const override { return m_Data; }
    uint64_t GetPosition() const override { return m_Position; }
    float GetProgress() const override { return m_Length == 0 ? 1.0f : float(m_Position) / float(m_Length); }
    uint64_t GetLength() const { return m_Length; }

protected:
    ~UploadHandlerRaw() override;

private:
    uint8_t* m_Data = nullptr;
    uint64_t m_Length = 0;
    uint64_t m_Position = 0;
};
