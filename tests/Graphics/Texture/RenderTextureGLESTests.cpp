// RenderTexture on the real driver (Mesa): anti-aliased textures resolved before they are read,
// activation with the back buffer, and a lost context's restore releasing render textures, which
// are created again on use. The thumbnail path, which draws through a material, is in
// tests/Graphics/Materials/MaterialDrawGLESTests.cpp.
#include <cstdlib>
#include <vector>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureModule.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxResourceReload.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Texture/TextureTestSupport.h"
#include "tests/GraphicsDevice/GLES/GLErrorCheckGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

class RenderTextureGLES : public BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        CreateRenderSurfaceMap();
    }
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        for (Object* object : m_Objects)
            Object::DeleteObject(object);
        m_Objects.clear();
        BackEndTest::TearDown();
    }
    template<class T>
    T* New(int classID)
    {
        T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking));
        object->SetDefaultValues();
        m_Objects.push_back(object);
        return object;
    }
    RenderTexture* NewRenderTexture(int32_t width, int32_t height, int32_t samples = 1)
    {
        RenderTexture* texture = New<RenderTexture>(kClassID_RenderTexture);
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetAntiAliasing(samples);
        texture->AwakeAfterLoad(4);
        return texture;
    }
    std::vector<Object*> m_Objects;
};

TEST_P(RenderTextureGLES, AntiAliasedTextureResolvesItsClearedColour)
{
    if (!IsES3())
        GTEST_SKIP() << "multisampled render textures need ES 3";
    RenderTexture* target = NewRenderTexture(64, 32, 4);
    m_Device->BeginFrame();
    ASSERT_TRUE(RenderTexture::SetActive(target));
    ASSERT_NE(target->GetResolveSurface(), nullptr);
    EXPECT_EQ(target->GetColorSurface()->samples, 4);
    m_Device->Clear(kGfxClearColor, ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    // Leaving the texture resolves it; the resolve surface holds the cleared colour.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_TRUE(AllPixels(ReadSurface(target->GetResolveSurface(), 64, 32), 0, 255, 0, 255));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

struct CreationCase
{
    const char* name;
    int32_t colorFormat;
    int32_t depthFormat;
    int32_t dimension;
    bool mipMap;
};

// Creating a render texture raises no GL error, so the device's next read (which answers the
// driver's error state) succeeds and reads the colour cleared into the target: the texture
// itself, or the back buffer for depth-only textures.
TEST_P(RenderTextureGLES, CreationLeavesNoGLErrorForTheNextRead)
{
    const CreationCase cases[] = {
        {"colour", 0, 2, 2, false},          {"colour with mips", 0, 2, 2, true}, {"colour, 16-bit depth", 0, 1, 2, false},
        {"colour, no depth", 0, 0, 2, false}, {"565 with mips", 4, 0, 2, true},   {"depth", 1, 2, 2, false},
        {"shadow map", 3, 2, 2, false},       {"cube", 0, 2, 4, false},           {"cube with mips", 0, 2, 4, true},
    };
    m_Device->BeginFrame();
    uint8_t shade = 0;
    for (const CreationCase& c : cases)
    {
        if (!GetGraphicsCaps().supportsRenderTextureFormat[c.colorFormat])
            continue;
        SCOPED_TRACE(c.name);
        shade = uint8_t(shade + 25);
        RenderTexture* texture = New<RenderTexture>(kClassID_RenderTexture);
        texture->SetWidth(32);
        texture->SetHeight(32);
        texture->SetColorFormat(c.colorFormat);
        texture->SetDepthFormat(c.depthFormat);
        texture->SetDimension(c.dimension);
        texture->SetMipMap(c.mipMap);
        texture->AwakeAfterLoad(4);
        // The checker stays for the read: an error creation raised stays pending for it, as in GL.
        glcheck::GLErrorCheck check(Api());
        ASSERT_TRUE(texture->Create());
        EXPECT_EQ(check.FirstError(), "");
        const bool depthOnly = c.colorFormat == 1 || c.colorFormat == 3;
        const int32_t width = depthOnly ? 16 : 32, height = depthOnly ? 8 : 32;
        for (int32_t face = c.dimension == 4 ? 0 : -1; face < (c.dimension == 4 ? 6 : 0); ++face)
        {
            ASSERT_TRUE(RenderTexture::SetActive(depthOnly ? nullptr : texture, 0, face));
            const uint8_t green = uint8_t(255 - 32 * (face + 1));  // each face its own
            m_Device->Clear(kGfxClearColor, ColorRGBA(shade / 255.0f, green / 255.0f, 0.0f, 1.0f), 1.0f, 0);
            std::vector<uint8_t> pixels(size_t(width * height * 4), 7);
            EXPECT_TRUE(m_Device->ReadPixels(0, 0, width, height, pixels.data())) << "face " << face;
            // 16-bit targets keep 5 bits of red and 6 of green: within half a step.
            const int32_t redStep = c.colorFormat == 4 ? 5 : 0, greenStep = c.colorFormat == 4 ? 3 : 0;
            int32_t wrong = 0;
            for (size_t i = 0; i + 3 < pixels.size(); i += 4)
                wrong += std::abs(pixels[i] - shade) > redStep || std::abs(pixels[i + 1] - green) > greenStep ||
                         pixels[i + 2] != 0 || pixels[i + 3] != 255;
            EXPECT_EQ(wrong, 0) << "face " << face << ": first pixel " << int(pixels[0]) << ", " << int(pixels[1]) << ", "
                                << int(pixels[2]) << ", " << int(pixels[3]);
        }
        RenderTexture::SetActive(nullptr);
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

bool ReportContextLost(bool* lost)
{
    *lost = true;
    return true;
}

// The platform reports a new context: the device's restore runs the resource reload that the texture
// module installs. Render textures are released with the back buffer active, textures upload again,
// and a released texture is created again when it is next made active.
TEST_P(RenderTextureGLES, ALostContextReleasesRenderTexturesUntilTheirNextUse)
{
    const GfxDeviceCreationHooks savedCreation = GetGfxDeviceCreationHooks();
    const GfxResourceReloadHooks savedReload = GetGfxResourceReloadHooks();
    InstallTextureModule();
    RemoveQualityLevelApplyFunction(&ApplyQualityLevelToTextures);
    Texture2D* texture = New<Texture2D>(kClassID_Texture2D);
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
    texture->Apply(false, false);
    RenderTexture* target = NewRenderTexture(64, 32);
    m_Device->BeginFrame();
    ASSERT_TRUE(RenderTexture::SetActive(target));
    m_Device->Clear(kGfxClearColor, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);

    const GLESPlatformContextHooks lost{nullptr, nullptr, &ReportContextLost};
    SetGLESPlatformContextHooks(&lost);
    {
        LogCapture log;
        EXPECT_TRUE(m_Device->HandleInvalidState());
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].message, "Cannot reload shaders on this platform");
    }
    glestest::g_Errors = 0;  // the one error above is expected; GL errors count from here
    SetGLESPlatformContextHooks(nullptr);
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);

    ASSERT_TRUE(RenderTexture::SetActive(target));
    EXPECT_TRUE(target->IsCreated());
    m_Device->Clear(kGfxClearColor, ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    EXPECT_TRUE(AllPixels(ReadSurface(target->GetColorSurface(), 64, 32), 0, 255, 0, 255));
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    SetGfxResourceReloadHooks(savedReload);
    SetGfxDeviceCreationHooks(savedCreation);
}

INSTANTIATE_TEST_SUITE_P(API, RenderTextureGLES, ::testing::Values(2, 3));
}
