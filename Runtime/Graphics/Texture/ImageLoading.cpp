#include "Runtime/Graphics/Texture/ImageLoading.h"
#include <cstring>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/GraphicsDevice/ImageCodecs/JpegDecoder.h"
#include "Runtime/GraphicsDevice/ImageCodecs/PngDecoder.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

// W white, R red.
#define W 255, 255, 255
#define R 255, 0, 0
const uint8_t kImagePlaceholderRGB24[8 * 8 * 3] = {
    W, W, W, R, R, W, W, W,  //
    W, W, W, R, R, W, W, W,  //
    W, W, W, W, W, W, W, W,  //
    W, W, W, R, R, W, W, W,  //
    W, W, W, W, R, R, W, W,  //
    W, R, R, W, W, R, R, W,  //
    W, R, R, W, W, R, R, W,  //
    W, W, R, R, R, R, W, W,  //
};
#undef W
#undef R

namespace
{
// One decoding attempt: the texture brought to the decoded size and format, then filled.
bool TryDecode(Texture2D& texture, ImageDecoder& decoder, const uint8_t* bytes, size_t size, int32_t format)
{
    SetSourceMemory(decoder, bytes, size);
    if (decoder.IsFailed() || decoder.GetWidth() == 0 || decoder.GetHeight() == 0 || decoder.GetWidth() > uint32_t(Texture2D::kMaxSize) ||
        decoder.GetHeight() > uint32_t(Texture2D::kMaxSize))
        return false;
    const int32_t width = int32_t(decoder.GetWidth()), height = int32_t(decoder.GetHeight());
    const bool sameShape = texture.GetTextureData() != nullptr && texture.GetStoredWidth() == width &&
                           texture.GetStoredHeight() == height && texture.GetStoredFormat() == format;
    if (!sameShape)
    {
        const int32_t flags = (texture.HasMipLevels() ? Texture2D::kMipMapsWanted : 0) | Texture2D::kDontFillMemory;
        if (!texture.InitTexture(width, height, format, flags, 1, -1))
            return false;
    }
    ImageReference level;
    if (!texture.GetWriteImageReference(&level, 0, 0))
        return false;
    decoder.Decode(level.GetImageData(), level.GetRowBytes(), true, format);
    return !decoder.IsFailed();
}
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, bool /*compress*/, bool markNonReadable)
{
    // A compress request would need a DXT compressor, which the engine does not have: honouring it
    // could only fail the load, so the decoded format is kept.
    bool loaded = false;
    if (bytes != nullptr && size != 0)
    {
        if (bytes[0] == 0xFF)
        {
            JpegDecoder jpeg;
            loaded = TryDecode(texture, jpeg, bytes, size, kTexFormatRGB24);
        }
        if (!loaded && bytes[0] == 137)
        {
            PngDecoder png;
            loaded = TryDecode(texture, png, bytes, size, kTexFormatARGB32);
        }
    }
    if (!loaded)
    {
        ImageReference level;
        if (!texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1, -1) || !texture.GetWriteImageReference(&level, 0, 0))
            return false;
        level.BlitImage(ImageReference(8, 8, 8 * 3, kTexFormatRGB24, const_cast<uint8_t*>(kImagePlaceholderRGB24)), 0);
    }
    if (markNonReadable)
        texture.SetIsReadable(false);
    return true;
}
