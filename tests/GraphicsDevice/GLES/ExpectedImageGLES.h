// Expected images of the GLES drawing tests: a scene is described analytically (a background
// and axis-aligned rectangles in pixels, later ones on top; a pixel takes the colour of the last
// rectangle covering its centre) and rendered here. The PNG beside the tests (Data/<name>.png) is
// that rendering; VEXEL_WRITE_EXPECTED_IMAGES=1 writes it again from the description.
#pragma once
#include <gtest/gtest.h>
#include <png.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Tools/BuildPaths/BuildPaths.h"

namespace glestest
{
struct PixelRect
{
    int32_t x0, y0, x1, y1;  // pixels, bottom-left origin, x1 and y1 exclusive
    uint8_t rgba[4];
};

struct ExpectedScene
{
    int32_t width, height;
    uint8_t background[4];
    std::vector<PixelRect> rects;
};

// RGBA rows bottom-up, as glReadPixels returns them.
inline std::vector<uint8_t> RenderScene(const ExpectedScene& scene)
{
    std::vector<uint8_t> pixels(size_t(scene.width) * size_t(scene.height) * 4);
    for (int32_t y = 0; y < scene.height; ++y)
        for (int32_t x = 0; x < scene.width; ++x)
        {
            const uint8_t* colour = scene.background;
            for (const PixelRect& r : scene.rects)
                if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1)
                    colour = r.rgba;
            std::memcpy(&pixels[(size_t(y) * scene.width + x) * 4], colour, 4);
        }
    return pixels;
}

// The PNG's pixels bottom-up; false when it cannot be read or has another size.
inline bool ReadPNGBottomUp(const std::string& path, int32_t width, int32_t height, std::vector<uint8_t>& out)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    if (int32_t(image.width) != width || int32_t(image.height) != height)
    {
        png_image_free(&image);
        return false;
    }
    out.assign(PNG_IMAGE_SIZE(image), 0);
    // A negative row stride stores the rows bottom-up in the buffer, like the device's read-back.
    if (!png_image_finish_read(&image, nullptr, out.data(), -width * 4, nullptr))
        return false;
    return true;
}

inline std::string TestDataPath(const std::string& name) { return std::string(VEXEL_GLES_TEST_DATA) + "/" + name; }

// Compares the device's bottom-up RGBA pixels with the expected image `name`.png, which must
// itself be the rendering of the scene's description.
inline void ExpectImage(const std::string& name, const ExpectedScene& scene, const std::vector<uint8_t>& pixels)
{
    const std::vector<uint8_t> described = RenderScene(scene);
    const std::string path = TestDataPath(name + ".png");
    if (const char* write = std::getenv("VEXEL_WRITE_EXPECTED_IMAGES"); write != nullptr && write[0] == '1')
    {
        Image image(scene.width, scene.height, kTexFormatRGBA32);
        std::memcpy(image.GetImageData(), described.data(), described.size());
        ASSERT_TRUE(WriteImageToPNGFile(image, path));
    }
    std::vector<uint8_t> expected;
    ASSERT_TRUE(ReadPNGBottomUp(path, scene.width, scene.height, expected)) << path;
    ASSERT_EQ(expected, described) << path << " is not the rendering of its scene description";
    ASSERT_EQ(pixels.size(), expected.size());
    int32_t wrong = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (std::memcmp(&pixels[i], &expected[i], 4) != 0 && wrong++ < 4)
            ADD_FAILURE() << name << ": pixel (" << (i / 4) % size_t(scene.width) << ", " << (i / 4) / size_t(scene.width)
                          << ") is " << int(pixels[i]) << "," << int(pixels[i + 1]) << "," << int(pixels[i + 2]) << ","
                          << int(pixels[i + 3]) << ", expected " << int(expected[i]) << "," << int(expected[i + 1]) << ","
                          << int(expected[i + 2]) << "," << int(expected[i + 3]);
    EXPECT_EQ(wrong, 0) << name;
}
}
