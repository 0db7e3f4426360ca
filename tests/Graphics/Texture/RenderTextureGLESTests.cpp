// RenderTexture on the real driver (Mesa): anti-aliased textures resolved before they are read, and
// activation with the back buffer. The thumbnail path, which draws through a material, is in
// tests/Graphics/Materials/MaterialDrawGLESTests.cpp.
#include <vector>
#include "Runtime/Camera/Services/SharedTextureData.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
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

INSTANTIATE_TEST_SUITE_P(API, RenderTextureGLES, ::testing::Values(2, 3));
}
