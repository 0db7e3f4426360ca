#include "Runtime/GraphicsDevice/AstcDecoder.h"
#include <astcenc.h>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

bool IsASTCTextureFormat(int32_t format) { return format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12; }

bool DecompressASTC(int32_t format, int32_t width, int32_t height, const void* source, int64_t sourceSize,
                    uint8_t* destination)
{
    if (!IsASTCTextureFormat(format) || source == nullptr || destination == nullptr || width <= 0 || height <= 0 ||
        sourceSize < CalculateImageSize(width, height, format))
        return false;
    static const unsigned kEdges[6] = {4, 5, 6, 8, 10, 12};
    const unsigned edge = kEdges[(format - kTexFormatASTC_RGB_4x4) % 6];
    astcenc_config config;
    astcenc_error status = astcenc_config_init(ASTCENC_PRF_LDR, edge, edge, 1, ASTCENC_PRE_FASTEST,
                                               ASTCENC_FLG_DECOMPRESS_ONLY, &config);
    astcenc_context* context = nullptr;
    if (status == ASTCENC_SUCCESS)
        status = astcenc_context_alloc(&config, 1, &context);
    if (status == ASTCENC_SUCCESS)
    {
        void* slices[1] = {destination};
        astcenc_image image{unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices};
        const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
        status = astcenc_decompress_image(context, static_cast<const uint8_t*>(source),
                                          size_t(CalculateImageSize(width, height, format)), &image, &swizzle, 0);
    }
    if (context != nullptr)
        astcenc_context_free(context);
    if (status != ASTCENC_SUCCESS)
    {
        ErrorString(FormatString("ASTC texture could not be decoded: %s", astcenc_get_error_string(status)).c_str());
        return false;
    }
    return true;
}
