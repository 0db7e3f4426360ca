// Feeds arbitrary bytes to the PNG and JPEG decoders, as a texture load from downloaded bytes does:
// the first byte chooses the decoded format (and bit 7 the vertical flip), the rest is the file.
// An image whose header fits the bound is decoded into a destination of exactly its rows, so any
// write past them is caught.
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/GraphicsDevice/ImageCodecs/JpegDecoder.h"
#include "Runtime/GraphicsDevice/ImageCodecs/PngDecoder.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
// Larger images are valid but only cost memory here: the texture load takes up to 16384 a side.
const uint64_t kMaxPixels = uint64_t(1) << 22;

void DecodeInto(ImageDecoder& decoder, int32_t format, bool flip)
{
    const uint64_t width = decoder.GetWidth(), height = decoder.GetHeight();
    if (decoder.IsFailed() || width == 0 || height == 0 || width * height > kMaxPixels)
        return;
    const int32_t rowBytes = int32_t(width) * GetBytesFromTextureFormat(format);
    std::vector<uint8_t> pixels(size_t(rowBytes) * size_t(height));
    decoder.Decode(pixels.data(), rowBytes, flip, format);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = (RuntimeInitialize(), true);
    (void)initialized;
    if (size == 0)
        return 0;
    static const int32_t kPngFormats[] = {kTexFormatRGBA32, kTexFormatARGB32, kTexFormatBGRA32};
    static const int32_t kJpegFormats[] = {kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatBGR24, kTexFormatBGRA32};
    const uint8_t choice = data[0];
    const bool flip = (choice & 0x80) != 0;
    {
        PngDecoder png;
        SetSourceMemory(png, data + 1, size - 1);
        DecodeInto(png, kPngFormats[(choice & 0x7F) % 3], flip);
    }
    {
        JpegDecoder jpeg;
        SetSourceMemory(jpeg, data + 1, size - 1);
        DecodeInto(jpeg, kJpegFormats[(choice & 0x7F) % 5], flip);
    }
    return 0;
}
