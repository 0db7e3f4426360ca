#include "tests/Classes/Vexel/DisplayScene.h"
#include <png.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Tools/BuildPaths/BuildPaths.h"

namespace displayscene
{
void TargetPixel(int32_t x, int32_t y, uint8_t out[4])
{
    if (x < kQuadLeft || x >= kQuadRight || y < kQuadBottom || y >= kQuadTop)
    {
        std::memcpy(out, kClearRGBA, 4);
        return;
    }
    // Texture coordinates run 0 to 1 across the quad; nearest filtering picks the texel under
    // the pixel centre.
    const double u = (x - kQuadLeft + 0.5) / double(kQuadRight - kQuadLeft);
    const double v = (y - kQuadBottom + 0.5) / double(kQuadTop - kQuadBottom);
    const int32_t column = u < 0.5 ? 0 : 1, row = v < 0.5 ? 0 : 1;
    std::memcpy(out, kCheckerTexels + (row * 2 + column) * 4, 4);
}

RGBAImage TargetImage()
{
    RGBAImage image;
    image.width = kTargetWidth;
    image.height = kTargetHeight;
    image.rgba.resize(size_t(kTargetWidth) * kTargetHeight * 4);
    for (int32_t row = 0; row < kTargetHeight; ++row)
        for (int32_t x = 0; x < kTargetWidth; ++x)
            TargetPixel(x, kTargetHeight - 1 - row, &image.rgba[(size_t(row) * kTargetWidth + x) * 4]);
    return image;
}

RGBAImage PresentedImage()
{
    RGBAImage image;
    image.width = kSystemWidth;
    image.height = kSystemHeight;
    image.rgba.resize(size_t(kSystemWidth) * kSystemHeight * 4);
    for (int32_t y = 0; y < kSystemHeight; ++y)
        for (int32_t x = 0; x < kSystemWidth; ++x)
        {
            int32_t sum[4] = {};
            for (int32_t dy = 0; dy < 2; ++dy)
                for (int32_t dx = 0; dx < 2; ++dx)
                {
                    uint8_t texel[4];
                    TargetPixel(2 * x + dx, 2 * y + dy, texel);
                    for (int32_t c = 0; c < 4; ++c)
                        sum[c] += texel[c];
                }
            uint8_t* out = &image.rgba[(size_t(kSystemHeight - 1 - y) * kSystemWidth + x) * 4];
            for (int32_t c = 0; c < 4; ++c)
                out[c] = uint8_t((sum[c] + 2) / 4);
        }
    return image;
}

RGBAImage FromBottomUp(int32_t width, int32_t height, const std::vector<uint8_t>& rgba)
{
    RGBAImage image;
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(rgba.size());
    const size_t rowBytes = size_t(width) * 4;
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(&image.rgba[size_t(row) * rowBytes], &rgba[size_t(height - 1 - row) * rowBytes], rowBytes);
    return image;
}

std::string CompareImages(const RGBAImage& expected, const RGBAImage& actual, int32_t tolerance)
{
    if (expected.width != actual.width || expected.height != actual.height)
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    size_t wrong = 0;
    std::string first;
    for (int32_t row = 0; row < expected.height; ++row)
        for (int32_t x = 0; x < expected.width; ++x)
        {
            const uint8_t* e = expected.At(x, row);
            const uint8_t* a = actual.At(x, row);
            bool differs = false;
            for (int32_t c = 0; c < 4; ++c)
                differs |= std::abs(int32_t(e[c]) - int32_t(a[c])) > tolerance;
            if (!differs)
                continue;
            if (wrong++ == 0)
                first = "(" + std::to_string(x) + ", row " + std::to_string(row) + ") is " + std::to_string(a[0]) + "," +
                        std::to_string(a[1]) + "," + std::to_string(a[2]) + "," + std::to_string(a[3]) + ", expected " +
                        std::to_string(e[0]) + "," + std::to_string(e[1]) + "," + std::to_string(e[2]) + "," +
                        std::to_string(e[3]);
        }
    return wrong == 0 ? std::string() : std::to_string(wrong) + " pixels differ; first " + first;
}

bool ReadPNGFile(const std::string& path, RGBAImage& out)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;  // RGB files read with an opaque alpha
    out.width = int32_t(image.width);
    out.height = int32_t(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool WritePNGFile(const std::string& path, const RGBAImage& image)
{
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        return false;
    // The engine's writer takes images bottom row first.
    Image bottomUp(image.width, image.height, kTexFormatRGBA32);
    if (!bottomUp.HasData())
        return false;
    const size_t rowBytes = size_t(image.width) * 4;
    for (int32_t y = 0; y < image.height; ++y)
        std::memcpy(bottomUp.GetRowPtr(image.height - 1 - y), image.rgba.data() + size_t(y) * rowBytes, rowBytes);
    return WriteImageToPNGFile(bottomUp, path);
}

std::string ExpectedImagePath(const char* name)
{
    // The build names the folder: __FILE__ may be relative to the compiler's folder, not the test's.
    return (std::filesystem::path(VEXEL_SHELL_EXPECTED_IMAGES_DIR) / name).string();
}
}
