#include "Platform/AVFoundation/AVAssetReader.h"
#include <climits>
#include <cstring>

namespace
{
    const uint32_t kMaximumSide = 4096;
    const uint32_t kMaximumFrames = 1u << 20;

    bool ReadU32(FILE* file, uint32_t& value)
    {
        uint8_t b[4];
        if (std::fread(b, 1, 4, file) != 4)
            return false;
        value = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        return true;
    }

    bool ReadI64(FILE* file, int64_t& value)
    {
        uint32_t low = 0, high = 0;
        if (!ReadU32(file, low) || !ReadU32(file, high))
            return false;
        value = int64_t((uint64_t(high) << 32) | low);
        return true;
    }

    void WriteU32(FILE* file, uint32_t v)
    {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, file);
    }
}

int32_t CMTimeCompare(const CMTime& a, const CMTime& b)
{
    const bool av = (a.flags & 1) != 0, bv = (b.flags & 1) != 0;
    if (!av || !bv)
        return av == bv ? 0 : (av ? 1 : -1);
    // Cross-multiplied in 128 bits so that large values of different timescales compare exactly.
    const __int128 left = __int128(a.value) * b.timescale;
    const __int128 right = __int128(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

double CMTimeGetSeconds(const CMTime& time)
{
    return (time.flags & 1) != 0 && time.timescale > 0 ? double(time.value) / double(time.timescale) : 0.0;
}

CMSampleBuffer::CMSampleBuffer(CVPixelBuffer* imageBuffer, const CMTime& presentationTime) : m_Image(imageBuffer), m_Time(presentationTime)
{
    CFRetain(m_Image);
}

CMSampleBuffer::~CMSampleBuffer() { CFRelease(m_Image); }

AVAssetReader* AVAssetReader::Create(const std::string& fileURL, std::string* error)
{
    auto fail = [error](const char* text) -> AVAssetReader* {
        if (error != nullptr)
            *error = text;
        return nullptr;
    };
    const char* kPrefix = "file://";
    if (fileURL.compare(0, std::strlen(kPrefix), kPrefix) != 0)
        return fail("The asset is not a local file.");
    FILE* file = std::fopen(fileURL.c_str() + std::strlen(kPrefix), "rb");
    if (file == nullptr)
        return fail("The file could not be opened.");
    char magic[4];
    uint32_t version = 0, width = 0, height = 0, frames = 0, timescale = 0;
    const bool header = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "VXMV", 4) == 0 && ReadU32(file, version) && version == 1 &&
                        ReadU32(file, width) && ReadU32(file, height) && ReadU32(file, frames) && ReadU32(file, timescale);
    if (!header || width == 0 || height == 0 || width > kMaximumSide || height > kMaximumSide || frames > kMaximumFrames ||
        int32_t(timescale) <= 0)
    {
        std::fclose(file);
        return fail("The file is not a movie the decoder reads.");
    }
    // The duration is the last frame's time, read ahead from where that frame starts (frames are of
    // fixed size); a file too short to hold it has the times of the frames it does hold.
    const long kHeaderBytes = 24;
    const uint64_t frameBytes = 8 + uint64_t(width) * height * 4;
    int64_t lastTime = 0;
    for (uint32_t frame = frames; frame > 0; --frame)
    {
        const uint64_t at = uint64_t(kHeaderBytes) + uint64_t(frame - 1) * frameBytes;
        int64_t time = 0;
        if (at <= uint64_t(LONG_MAX) && std::fseek(file, long(at), SEEK_SET) == 0 && ReadI64(file, time))
        {
            lastTime = time;
            break;
        }
    }
    std::fseek(file, kHeaderBytes, SEEK_SET);
    AVAssetReader* reader = new AVAssetReader();
    reader->m_DurationValue = lastTime;
    reader->m_File = file;
    reader->m_Width = width;
    reader->m_Height = height;
    reader->m_FrameCount = frames;
    reader->m_Timescale = int32_t(timescale);
    return reader;
}

AVAssetReader::~AVAssetReader()
{
    if (m_File != nullptr)
        std::fclose(m_File);
}

CMTime AVAssetReader::GetDuration() const
{
    // One frame's worth past the last one is not known from the file; the movie lasts until its
    // last frame's time.
    return CMTimeMake(m_DurationValue, m_Timescale);
}

bool AVAssetReader::StartReading()
{
    if (m_Status != AVAssetReaderStatusUnknown)
        return false;
    m_Status = AVAssetReaderStatusReading;
    return true;
}

void AVAssetReader::CancelReading()
{
    if (m_Status == AVAssetReaderStatusReading || m_Status == AVAssetReaderStatusUnknown)
        m_Status = AVAssetReaderStatusCancelled;
}

CMSampleBuffer* AVAssetReader::CopyNextSampleBuffer()
{
    if (m_Status != AVAssetReaderStatusReading)
        return nullptr;
    if (m_NextFrame == m_FrameCount)
    {
        m_Status = AVAssetReaderStatusCompleted;
        return nullptr;
    }
    int64_t time = 0;
    CVPixelBufferAttributes attributes;
    attributes.pixelFormatType = kCVPixelFormatType_32BGRA;
    attributes.width = m_Width;
    attributes.height = m_Height;
    attributes.openGLESCompatibility = true;
    attributes.metalCompatibility = true;
    attributes.ioSurfaceProperties = true;
    CVPixelBuffer* pixels = nullptr;
    if (!ReadI64(m_File, time) || CVPixelBufferCreate(nullptr, m_Width, m_Height, kCVPixelFormatType_32BGRA, &attributes, &pixels) != kCVReturnSuccess)
    {
        m_Status = AVAssetReaderStatusFailed;
        m_Error = "The movie's frame is truncated.";
        return nullptr;
    }
    const size_t bytes = pixels->GetBytesPerRow() * pixels->GetHeight();
    if (std::fread(pixels->GetBaseAddress(), 1, bytes, m_File) != bytes)
    {
        CFRelease(pixels);
        m_Status = AVAssetReaderStatusFailed;
        m_Error = "The movie's frame is truncated.";
        return nullptr;
    }
    ++m_NextFrame;
    m_LastTime = time;
    CMSampleBuffer* sample = new CMSampleBuffer(pixels, CMTimeMake(time, m_Timescale));
    CFRelease(pixels);
    return sample;
}

bool AVWriteTestMovie(const std::string& path, uint32_t width, uint32_t height, int32_t timescale, const std::vector<int64_t>& times,
                      const std::vector<std::vector<uint8_t>>& bgraFrames)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fwrite("VXMV", 1, 4, file);
    WriteU32(file, 1);
    WriteU32(file, width);
    WriteU32(file, height);
    WriteU32(file, uint32_t(bgraFrames.size()));
    WriteU32(file, uint32_t(timescale));
    for (size_t i = 0; i < bgraFrames.size(); ++i)
    {
        const uint64_t t = uint64_t(i < times.size() ? times[i] : int64_t(i));
        WriteU32(file, uint32_t(t));
        WriteU32(file, uint32_t(t >> 32));
        std::fwrite(bgraFrames[i].data(), 1, bgraFrames[i].size(), file);
    }
    return std::fclose(file) == 0;
}
