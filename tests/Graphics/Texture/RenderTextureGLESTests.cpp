// RenderTexture on the real driver (Mesa): anti-aliased textures resolved before they are read,
// activation with the back buffer, and a lost context's restore releasing render textures, which
// are created again on use. The thumbnail path, which draws through a material, is in
// tests/Graphics/Materials/MaterialDrawGLESTests.cpp.
#include <vector>
#include "Runtime/Camera/Services/SharedTextureData.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureModule.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxResourceReload.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Texture/TextureTestSupport.h"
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
