// ImageDecoder: the common interface of the PNG and JPEG decoders. A decoder is given a reader,
// reads the image's header at once (width and height, 0 until then or after a failure), and then
// decodes into a destination of the caller's in one of the formats the decoder accepts. Failures
// are reported only through the failed flag.
#pragma once
#include <cstddef>
#include <cstdint>

class ImageDecoder
{
public:
    // Copies up to `count` bytes into `buffer` and returns how many it copied.
    typedef size_t (*ReadFunction)(void* source, void* buffer, size_t count);

    ImageDecoder() = default;
    virtual ~ImageDecoder() = default;
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Stores the reader and reads the header.
    void SetReader(void* source, ReadFunction read);
    virtual void ReadHeader() = 0;
    // Decodes the image into `destination`, rows `rowBytes` apart (the first image row at the last
    // destination row with flipVertically); nothing happens once the decoder has failed, and a
    // format the decoder does not accept fails it.
    virtual void Decode(void* destination, int32_t rowBytes, bool flipVertically, int32_t format) = 0;

    bool IsFailed() const { return m_Failed; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }

    // A reader over bytes in memory: each read copies what is asked or what is left.
    struct MemoryReader
    {
        const uint8_t* bytes = nullptr;
        size_t left = 0;
    };
    static size_t ReadFromMemory(void* source, void* buffer, size_t count);

protected:
    size_t Read(void* buffer, size_t count) { return m_Read != nullptr ? m_Read(m_Source, buffer, count) : 0; }
    void SetFailed()
    {
        m_Failed = true;
        m_Width = m_Height = 0;
    }

    bool m_Failed = false;
    uint32_t m_Width = 0, m_Height = 0;

private:
    void* m_Source = nullptr;
    ReadFunction m_Read = nullptr;

    friend void SetSourceMemory(ImageDecoder& decoder, const void* bytes, size_t size);
    MemoryReader m_Memory;
};

// Gives the decoder the bytes (a size above 32 bits is cut to 32 bits) and reads the header; a null
// pointer fails the decoder. The bytes must outlive the decoding.
void SetSourceMemory(ImageDecoder& decoder, const void* bytes, size_t size);
