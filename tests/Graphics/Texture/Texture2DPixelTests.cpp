// Texture2D's pixel access on the CPU copy: the access check and its once-per-text messages,
// SetPixel's wrap and clamp, block reads with their messages, SetPixels32, PNG encoding, the copy
// into an image, and LoadImage of PNG, JPEG and undecodable bytes; the script calls through the
// managed class (the readability gate, GetPixels' mip-level sizes, EncodeToPNG's null).
#include "tests/Graphics/Texture/TextureTestSupport.h"
#include <cmath>
#include <cstring>
#include <functional>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/ImageCodecs/PngDecoder.h"
#include "Runtime/Graphics/Texture/ImageLoading.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/Texture.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/ImageCodecs/PngFixtures.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

namespace
{
const char* const kNotReadable = "Texture 'pixels' is not readable, the texture memory can not be accessed from scripts. You can make "
                                 "the texture readable in the Texture Import Settings.";

class Texture2DPixels : public TextureTest
{
protected:
    Texture2D* Make(int32_t width, int32_t height, int32_t format, bool mips = false)
    {
        Texture2D* texture = NewTexture();
        texture->SetName("pixels");
        EXPECT_TRUE(texture->InitTexture(width, height, format, mips ? Texture2D::kMipMapsWanted : 0));
        return texture;
    }
    static std::vector<std::string> Texts(const LogCapture& log)
    {
        std::vector<std::string> texts;
        for (const LogCapture::Message& m : log.Messages())
            texts.push_back(m.message);
        return texts;
    }
    static std::vector<int> Bytes(ColorRGBA32 c) { return {c.r, c.g, c.b, c.a}; }
};

TEST_F(Texture2DPixels, AccessCheckReportsEachReasonOncePerText)
{
    LogCapture log;
    Texture2D* empty = Make(0, 0, kTexFormatRGBA32);
    ColorRGBA out[1];
    EXPECT_FALSE(empty->GetPixels(0, 0, 1, 1, 0, out));
    EXPECT_FALSE(empty->GetPixels(0, 0, 1, 1, 0, out));
    Texture2D* noData = NewTexture();
    noData->SetName("pixels");
    EXPECT_FALSE(noData->CheckPixelAccess());
    EXPECT_FALSE(noData->CheckPixelAccess());
    noData->SetIsReadable(false);
    EXPECT_FALSE(noData->CheckPixelAccess());
    // A zero-sized block is answered before any check.
    EXPECT_TRUE(noData->GetPixels(0, 0, 0, 5, 0, out));
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"Texture 'pixels' is degenerate (dimensions 0x0)", "Texture 'pixels' has no data",
                                                    kNotReadable}));
}

TEST_F(Texture2DPixels, SetPixelWrapsOrClampsByTheWrapMode)
{
    for (int32_t wrap : {0, 1})
    {
        Texture2D* texture = Make(4, 4, kTexFormatRGBA32);
        std::memset(texture->GetTextureData()->GetData().data(), 0, 64);
        texture->GetSettings().m_WrapMode = wrap;
        texture->SetPixel(0, -1, 5, ColorRGBA(1, 0, 0, 1));
        ColorRGBA32 pixels[16];
        ASSERT_TRUE(texture->GetPixels32(0, 0, 4, 4, 0, pixels));
        const int32_t expected = wrap == 0 ? 1 * 4 + 3 : 3 * 4 + 0;  // (3, 1) repeat, (0, 3) clamp
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_EQ(pixels[i].r, i == expected ? 255 : 0) << "wrap " << wrap << " pixel " << i;
    }
    LogCapture log;
    Make(4, 4, kTexFormatRGBA32)->SetPixel(1, 0, 0, ColorRGBA());
    Make(4, 4, kTexFormatDXT5)->SetPixel(0, 0, 0, ColorRGBA());
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"SetPixel called on an undefined image (valid values are 0 - 0",
                                                    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"}));
}

TEST_F(Texture2DPixels, BlocksOfMipLevelsAndTheirMessages)
{
    Texture2D* texture = Make(8, 4, kTexFormatRGB24, true);
    ASSERT_EQ(texture->GetMipLevelCount(), 4);
    std::vector<ColorRGBA32> level1(4 * 2, ColorRGBA32(9, 8, 7, 6));
    texture->SetPixels32(1, level1.data(), 8);
    ColorRGBA32 read[8];
    ASSERT_TRUE(texture->GetPixels32(0, 0, 4, 2, 1, read));
    EXPECT_EQ(Bytes(read[5]), (std::vector<int>{9, 8, 7, 255}));
    // A count that is not the level's pixel count changes nothing.
    std::vector<ColorRGBA32> wrong(7, ColorRGBA32(1, 1, 1, 1));
    texture->SetPixels32(1, wrong.data(), 7);
    ASSERT_TRUE(texture->GetPixels32(0, 0, 4, 2, 1, read));
    EXPECT_EQ(read[0].r, 9);
    LogCapture log;
    EXPECT_FALSE(texture->GetPixels32(0, 0, 1, 1, 4, read));
    EXPECT_FALSE(texture->GetPixels32(0, 0, 1, 1, 0, read, 1));
    EXPECT_FALSE(texture->GetPixels32(2, 0, 4, 4, 1, read));
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"Invalid mip level", "GetPixels called on an undefined image (valid values are 0 - 0",
                                                    "Texture rectangle is out of bounds (0 + 4 > 2)"}));
}

TEST_F(Texture2DPixels, EncodeToPNGDecodesBackToTheSamePixels)
{
    Texture2D* texture = Make(5, 3, kTexFormatRGB24);
    uint8_t* data = texture->GetTextureData()->GetData().data();
    for (int32_t i = 0; i < 5 * 3 * 3; ++i)
        data[i] = uint8_t(i * 17);
    dynamic_array<uint8_t> png;
    ASSERT_TRUE(texture->EncodeToPNG(png));
    PngDecoder decoder;
    SetSourceMemory(decoder, png.data(), png.size());
    ASSERT_EQ(decoder.GetWidth(), 5u);
    std::vector<uint8_t> rgba(5 * 3 * 4);
    decoder.Decode(rgba.data(), 20, true, kTexFormatRGBA32);
    ASSERT_FALSE(decoder.IsFailed());
    for (int32_t i = 0; i < 15; ++i)
        EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + i * 4, rgba.begin() + i * 4 + 3), std::vector<uint8_t>(data + i * 3, data + i * 3 + 3));
    LogCapture log;
    EXPECT_FALSE(Make(4, 4, kTexFormatDXT5)->EncodeToPNG(png));
    EXPECT_EQ(Texts(log),
              (std::vector<std::string>{"Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"}));
}

TEST_F(Texture2DPixels, ReadImageIntoCopiesConvertsAndDecodes)
{
    Texture2D* texture = Make(2, 2, kTexFormatARGB32);
    const uint8_t argb[16] = {255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 128, 10, 11, 12};
    std::memcpy(texture->GetTextureData()->GetData().data(), argb, 16);
    // Mode 0 into a larger image pads the edges with the last pixels.
    Image into(3, 3, kTexFormatRGBA32);
    ASSERT_TRUE(texture->ReadImageInto(into, 0, false, 0));
    EXPECT_EQ(std::vector<uint8_t>(into.GetRowPtr(0), into.GetRowPtr(0) + 12), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6, 255}));
    EXPECT_EQ(std::vector<uint8_t>(into.GetRowPtr(2), into.GetRowPtr(2) + 4), (std::vector<uint8_t>{7, 8, 9, 255}));
    // An ETC level is decoded first; a DXT level has no decoder.
    Texture2D* etc = Make(6, 6, kTexFormatETC_RGB4);
    Image decoded(6, 6, kTexFormatRGBA32);
    EXPECT_TRUE(etc->ReadImageInto(decoded, 0, false, 0));
    EXPECT_EQ(decoded.GetRowPtr(5)[23], 255);
    EXPECT_FALSE(Make(4, 4, kTexFormatDXT1)->ReadImageInto(decoded, 0, false, 0));
    Texture2D* noData = NewTexture();
    LogCapture log;
    EXPECT_FALSE(noData->ReadImageInto(decoded, 0, false, 0));
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"Texture is not accessible."}));
}

TEST_F(Texture2DPixels, LoadImageDecodesPngAndJpegAndFallsBackToTheQuestionMark)
{
    pngfixtures::PngSpec spec;
    spec.width = 3, spec.height = 2, spec.colorType = PNG_COLOR_TYPE_PALETTE;
    spec.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    spec.transparency = {10, 20};
    spec.rows = {0, 1, 2, 2, 1, 0};  // top row first
    const std::vector<uint8_t> png = pngfixtures::MakePng(spec);
    Texture2D* texture = Make(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(texture->LoadImage(png.data(), png.size(), false, false));
    EXPECT_EQ(texture->GetStoredFormat(), kTexFormatARGB32);
    ColorRGBA32 pixels[6];
    ASSERT_TRUE(texture->GetPixels32(0, 0, 3, 2, 0, pixels));
    // Row 0 is the file's bottom row: palette 2, 1, 0.
    EXPECT_EQ(Bytes(pixels[0]), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(Bytes(pixels[1]), (std::vector<int>{0, 255, 0, 20}));
    EXPECT_EQ(Bytes(pixels[2]), (std::vector<int>{255, 0, 0, 10}));
    EXPECT_EQ(Bytes(pixels[3]), (std::vector<int>{255, 0, 0, 10}));

    // 16-bit grey: 8-bit grey in R, G and B with alpha 255; a gamma chunk of 1/2.2 darkens mid-grey
    // slightly under screen gamma 2.0.
    pngfixtures::PngSpec grey;
    grey.width = 1, grey.height = 1, grey.colorType = PNG_COLOR_TYPE_GRAY, grey.bitDepth = 16;
    grey.rows = {0x34, 0x12};  // 0x1234, little-endian
    pngfixtures::PngSpec gamma;
    gamma.width = 1, gamma.height = 1, gamma.colorType = PNG_COLOR_TYPE_RGB, gamma.gamma = 1.0 / 2.2;
    gamma.rows = {128, 128, 128};
    const std::vector<uint8_t> greyPng = pngfixtures::MakePng(grey), gammaPng = pngfixtures::MakePng(gamma);
    ASSERT_TRUE(texture->LoadImage(greyPng.data(), greyPng.size(), false, false));
    ASSERT_TRUE(texture->GetPixels32(0, 0, 1, 1, 0, pixels));
    EXPECT_EQ(Bytes(pixels[0]), (std::vector<int>{0x12, 0x12, 0x12, 255}));
    ASSERT_TRUE(texture->LoadImage(gammaPng.data(), gammaPng.size(), false, false));
    ASSERT_TRUE(texture->GetPixels32(0, 0, 1, 1, 0, pixels));
    EXPECT_GE(pixels[0].r, 117);
    EXPECT_LE(pixels[0].r, 122);

    Image rgb(16, 8, kTexFormatRGB24);
    ClearImage(rgb, ColorRGBA32(200, 40, 40, 255));
    dynamic_array<uint8_t> jpeg;
    ASSERT_TRUE(EncodeImageToJPG(rgb, jpeg, 95));
    // A compress request on a device with S3TC would ask for DXT5, which nothing can compress to:
    // the load keeps RGB24 and succeeds.
    GetGraphicsCaps().hasS3TCCompression = true;
    GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5] = true;
    ASSERT_TRUE(texture->LoadImage(jpeg.data(), jpeg.size(), true, false));
    EXPECT_EQ(texture->GetStoredFormat(), kTexFormatRGB24);
    EXPECT_EQ(texture->GetStoredWidth(), 16);
    ASSERT_TRUE(texture->GetPixels32(8, 4, 1, 1, 0, pixels));
    EXPECT_NEAR(pixels[0].r, 200, 4);

    // Undecodable bytes: the 8 x 8 question mark and success.
    const std::vector<uint8_t> notJpeg(40, 0xFF);
    std::vector<uint8_t> brokenPng = png;
    brokenPng[3] = 0;
    for (const std::vector<uint8_t>* bytes : {&notJpeg, const_cast<const std::vector<uint8_t>*>(&brokenPng)})
    {
        ASSERT_TRUE(texture->LoadImage(bytes->data(), bytes->size(), false, false));
        EXPECT_EQ(texture->GetStoredWidth(), 8);
        EXPECT_EQ(texture->GetStoredFormat(), kTexFormatRGB24);
        EXPECT_EQ(0, std::memcmp(texture->GetTextureData()->GetData().data(), kImagePlaceholderRGB24, sizeof(kImagePlaceholderRGB24)));
    }
    EXPECT_TRUE(LoadImageIntoTexture(*texture, nullptr, 0, false, true));
    EXPECT_FALSE(texture->IsReadable());
}

// Through the managed class.
class Texture2DPixelScripts : public Texture2DPixels
{
protected:
    VexelEngine::Object_Instance* Script(int32_t width, int32_t height, int32_t format)
    {
        auto* managed = reinterpret_cast<VexelEngine::Object_Instance*>(NewManagedObject(&VexelEngine::Texture2D_Class));
        VexelEngine::Texture2D_ctor_Format(managed, width, height, format, 0, nullptr);
        m_Made.push_back(managed);
        Native(managed).SetName("pixels");
        return managed;
    }
    Texture2D& Native(VexelEngine::Object_Instance* managed)
    {
        return *static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(managed)));
    }
    void TearDown() override
    {
        for (VexelEngine::Object_Instance* managed : m_Made)
            Object::DeleteObject(&Native(managed));
        Texture2DPixels::TearDown();
    }
    std::vector<VexelEngine::Object_Instance*> m_Made;
};

TEST_F(Texture2DPixelScripts, PixelCallsReachTheTextureBehindTheReadabilityGate)
{
    LogCapture log;
    VexelEngine::Object_Instance* texture = Script(16, 4, kTexFormatRGBA32);
    VexelEngine::Texture2D_SetPixel(texture, 1, 0, VexelEngine::Color{0, 1, 0, 1}, nullptr);
    ManagedArray* all = VexelEngine::Texture2D_GetPixels(texture, nullptr);
    ASSERT_EQ(GetScriptingArrayLength(all), 64);
    EXPECT_EQ(static_cast<ColorRGBA*>(ScriptingArrayElementPtr(all, 1, 16))->g, 1.0f);
    // Level 3 of 16 x 4 is 2 x 1; the texture has no mip levels, so the engine refuses the level.
    Texture2D& native = Native(texture);
    native.InitTexture(16, 4, kTexFormatRGBA32, Texture2D::kMipMapsWanted);
    EXPECT_EQ(GetScriptingArrayLength(VexelEngine::Texture2D_GetPixels_Mip(texture, 3, nullptr)), 2);
    EXPECT_EQ(GetScriptingArrayLength(VexelEngine::Texture2D_GetPixels_Mip(texture, 35, nullptr)), 2);  // the level's low five bits
    VexelEngine::Object_Instance* square = Script(4, 4, kTexFormatRGBA32);
    EXPECT_EQ(GetScriptingArrayLength(VexelEngine::Texture2D_GetPixels_Mip(square, 3, nullptr)), 1);
    // A rectangle of any floats reaches the engine truncated or saturated, never undefined.
    VexelEngine::Texture2D_ReadPixels(texture, VexelEngine::Rect{std::nanf(""), 1e30f, -1e30f, 5.9f}, 0, 0, nullptr);
    ManagedArray* png = VexelEngine::Texture2D_EncodeToPNG(texture, nullptr);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(ScriptingArrayElementPtr(png, 1, 1))[0], 'P');
    // DXT5: null to the script.
    VexelEngine::Object_Instance* compressed = Script(4, 4, kTexFormatDXT5);
    EXPECT_EQ(VexelEngine::Texture2D_EncodeToPNG(compressed, nullptr), nullptr);

    native.SetIsReadable(false);
    for (const std::function<void()>& call : std::vector<std::function<void()>>{
             [&] { VexelEngine::Texture2D_SetPixel(texture, 0, 0, VexelEngine::Color{}, nullptr); },
             [&] { VexelEngine::Texture2D_GetPixels(texture, nullptr); },
             [&] { VexelEngine::Texture2D_EncodeToPNG(texture, nullptr); },
             [&] { VexelEngine::Texture2D_ReadPixels(texture, VexelEngine::Rect{0, 0, 1, 1}, 0, 0, nullptr); }})
    {
        ManagedException* raised = ClassLibraryTests::Catch(call);
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(ClassLibraryTests::ClassName(raised), "VexelEngine.VexelException");
        EXPECT_EQ(ClassLibraryTests::Utf8(raised->message), kNotReadable);
    }
    // Without the screen-read permission ReadPixels raises SecurityException (checked last: the
    // permission is never given back).
    native.SetIsReadable(true);
    WithdrawScriptScreenReadPermission();
    ManagedException* denied =
        ClassLibraryTests::Catch([&] { VexelEngine::Texture2D_ReadPixels(texture, VexelEngine::Rect{0, 0, 1, 1}, 0, 0, nullptr); });
    ASSERT_NE(denied, nullptr);
    EXPECT_EQ(ClassLibraryTests::ClassName(denied), "System.Security.SecurityException");
}
}
