// JpegDecoder: JPEG through libjpeg-turbo's libjpeg 6b interface into RGB24, BGR24, RGBA32,
// ARGB32 or BGRA32 rows (the library's extended colour spaces, alpha 255). The source manager reads
// the reader 65536 bytes at a time and ends short data with an end-of-image marker, so a truncated
// file decodes the scanlines it holds. Library errors fail the decoder; their messages go to the
// library's standard output.
#pragma once
#include "Runtime/GraphicsDevice/ImageCodecs/ImageDecoder.h"

struct JpegDecoderState;

class JpegDecoder : public ImageDecoder
{
public:
    JpegDecoder() = default;
    ~JpegDecoder() override;
    void ReadHeader() override;
    void Decode(void* destination, int32_t rowBytes, bool flipVertically, int32_t format) override;

    // The source manager's buffer: bytes read per fill.
    static const size_t kSourceBufferSize = 65536;

private:
    void Destroy();
    friend struct JpegDecoderState;
    JpegDecoderState* m_State = nullptr;
};
