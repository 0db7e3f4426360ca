// CoreMedia's times and sample buffers, and AVFoundation's asset reader with its video track
// output: the decoder the texture path of video playback reads frames from. The stand-in decodes
// its own test movie format (below), so tests know every pixel a frame carries. Main thread only.
//
// Test movie file, little-endian: "VXMV", version (uint32, 1), width, height, frame count
// (uint32 each), timescale (int32, > 0); then per frame its presentation time (int64, in the
// timescale) and width x height BGRA pixels.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/CoreVideo/CoreVideo.h"

struct CMTime
{
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;  // 1: valid
    int64_t epoch = 0;
};
inline CMTime CMTimeMake(int64_t value, int32_t timescale) { return CMTime{value, timescale, timescale > 0 ? 1u : 0u, 0}; }
// -1, 0 or 1; invalid times compare below valid ones.
int32_t CMTimeCompare(const CMTime& a, const CMTime& b);
double CMTimeGetSeconds(const CMTime& time);

class CMSampleBuffer : public CVObject
{
public:
    CMSampleBuffer(CVPixelBuffer* imageBuffer, const CMTime& presentationTime);
    CVPixelBuffer* GetImageBuffer() const { return m_Image; }
    CMTime GetPresentationTimeStamp() const { return m_Time; }

private:
    ~CMSampleBuffer() override;
    CVPixelBuffer* m_Image;
    CMTime m_Time;
};
inline CVPixelBuffer* CMSampleBufferGetImageBuffer(const CMSampleBuffer* buffer) { return buffer != nullptr ? buffer->GetImageBuffer() : nullptr; }

enum AVAssetReaderStatus
{
    AVAssetReaderStatusUnknown = 0,
    AVAssetReaderStatusReading = 1,
    AVAssetReaderStatusCompleted = 2,
    AVAssetReaderStatusFailed = 3,
    AVAssetReaderStatusCancelled = 4
};

// The reader with one track output for the asset's first video track, in 32-bit BGRA and marked
// compatible with both rendering APIs, over its time range from zero to the duration.
class AVAssetReader
{
public:
    // assetReaderWithAsset:error: for a file URL; null with `error` for another URL, a missing
    // file, or a file that is not a test movie (wrong header, sizes out of bounds).
    static AVAssetReader* Create(const std::string& fileURL, std::string* error);
    ~AVAssetReader();
    AVAssetReader(const AVAssetReader&) = delete;
    AVAssetReader& operator=(const AVAssetReader&) = delete;

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    CMTime GetDuration() const;
    bool StartReading();
    void CancelReading();
    AVAssetReaderStatus GetStatus() const { return m_Status; }
    // Why reading failed (a truncated frame).
    const std::string& GetError() const { return m_Error; }
    // copyNextSampleBuffer: the next frame (retained for the caller), or null at the end of the
    // track (completed) or on a broken frame (failed).
    CMSampleBuffer* CopyNextSampleBuffer();

private:
    AVAssetReader() = default;
    FILE* m_File = nullptr;
    uint32_t m_Width = 0, m_Height = 0, m_FrameCount = 0, m_NextFrame = 0;
    int32_t m_Timescale = 0;
    int64_t m_LastTime = 0;
    int64_t m_DurationValue = 0;  // the last frame's time, known from the start
    AVAssetReaderStatus m_Status = AVAssetReaderStatusUnknown;
    std::string m_Error;
};

// Writes a test movie (tests); false when the file cannot be written.
bool AVWriteTestMovie(const std::string& path, uint32_t width, uint32_t height, int32_t timescale, const std::vector<int64_t>& times,
                      const std::vector<std::vector<uint8_t>>& bgraFrames);
