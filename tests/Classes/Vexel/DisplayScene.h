// The display acceptance scene, described analytically: a 2 x 2 checker quad on a cleared target
// that is twice the system size, and the images it must give at the target size (what the
// engine rendered, and what a screenshot stores) and at the system size (what the layer shows).
// Images here are RGBA, top row first, as PNG stores them; PNG files go through libpng.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace displayscene
{
// Sizes in pixels. The target is exactly twice the system size in both directions, so the
// linear-filtered blit to the system size averages 2 x 2 target blocks.
constexpr int32_t kSystemWidth = 64;
constexpr int32_t kSystemHeight = 32;
constexpr int32_t kTargetWidth = 2 * kSystemWidth;
constexpr int32_t kTargetHeight = 2 * kSystemHeight;

// The quad in target pixels, GL window coordinates (origin bottom left), edges on pixel
// boundaries; every colour edge of the scene lies on an even pixel coordinate, so each 2 x 2
// block of the target is one colour.
constexpr int32_t kQuadLeft = 32, kQuadRight = 64;
constexpr int32_t kQuadBottom = 8, kQuadTop = 40;

// The clear colour (0.2, 0.4, 0.6, 1) in 8 bits, and the checker's texels as uploaded: the
// first row is the bottom one (texture coordinate v = 0).
constexpr float kClear[4] = {0.2f, 0.4f, 0.6f, 1.0f};
constexpr uint8_t kClearRGBA[4] = {51, 102, 153, 255};
constexpr uint8_t kCheckerTexels[16] = {
    255, 0, 0, 255,   0, 255, 0, 255,      // bottom: red, green
    0, 0, 255, 255,   255, 255, 255, 255,  // top: blue, white
};

struct RGBAImage
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;  // top row first

    const uint8_t* At(int32_t x, int32_t row) const { return rgba.data() + (size_t(row) * size_t(width) + size_t(x)) * 4; }
};

// The target's colour at GL window pixel (x, y): texel nearest to the pixel centre inside the
// quad, the clear colour outside.
void TargetPixel(int32_t x, int32_t y, uint8_t out[4]);
// The target image and the system-sized image (the average of each 2 x 2 target block).
RGBAImage TargetImage();
RGBAImage PresentedImage();

// Rows bottom first (as GL reads them back) to an image.
RGBAImage FromBottomUp(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);

// Every channel within `tolerance` of the expected one: an empty string, else how many pixels
// differ and the first of them.
std::string CompareImages(const RGBAImage& expected, const RGBAImage& actual, int32_t tolerance);

bool ReadPNGFile(const std::string& path, RGBAImage& out);
bool WritePNGFile(const std::string& path, const RGBAImage& image);

// The committed expected images beside these tests.
std::string ExpectedImagePath(const char* name);
constexpr const char* kTargetImageName = "display-target.png";
constexpr const char* kPresentedImageName = "display-presented.png";
}
