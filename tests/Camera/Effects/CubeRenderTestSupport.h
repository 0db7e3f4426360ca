// What the cube-map tests on Mesa share: the player's classes, the content builder's built-in
// shaders loaded as the player loads them and entered into a script mapper by name, the render
// surface map, and cube render textures with faces painted and one face of one level read back.
#pragma once
#include <vector>
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Player/PlayerClasses.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

class CubeRenderTest : public glestest::BackEndTest
{
protected:
    static void SetUpTestSuite()
    {
        static const bool started = (RegisterPlayerClasses(), Object::CallInitializeClassCallbacks(),
                                     Object::CallPostInitializeClassCallbacks(), true);
        (void)started;
    }
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        CreateRenderSurfaceMap();
        m_Resources = std::make_unique<BuiltinShaderResources>();
        ASSERT_TRUE(m_Resources->WriteAndLoad());
        ScriptMapper* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Resources->DeleteAtEnd(mapper);
        for (const BuiltinShaderContent& shader : MakeBuiltinShaders())
            mapper->GetShaders().Add(PPtr<Shader>(m_Resources->Load(shader.pathID)), shader.name);
        SetManagerInContext(kScriptMapper, mapper);
        m_Device->BeginFrame();
    }
    void TearDown() override
    {
        if (m_Resources != nullptr)
        {
            RenderTexture::SetActive(nullptr);
            for (Object* object : m_Objects)
                Object::DeleteObject(object);
            m_Objects.clear();
            m_Resources.reset();
            DestroyRenderSurfaceMap();
        }
        BackEndTest::TearDown();
    }
    // Rendering into mip levels other than 0 needs the driver's support.
    bool HasRenderToMipLevels() const { return GetGraphicsCaps().gles.hasRenderToMipLevels; }

    RenderTexture* NewCube(int32_t size, bool mips)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
        m_Objects.push_back(texture);
        texture->SetDefaultValues();
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetDimension(4);
        texture->SetDepthFormat(0);
        texture->SetMipMap(mips);
        texture->SetGenerateMips(false);
        texture->AwakeAfterLoad(4);
        EXPECT_TRUE(texture->Create());
        return texture;
    }
    // Clears one face of one level to a colour, and paints the quarter of it at its first texels
    // (s and t below one half) another: the colour material's quad in a viewport over that quarter,
    // as a clear covers the whole face whatever the scissor.
    void PaintFace(RenderTexture* texture, int32_t mip, int32_t face, const ColorRGBA& color, const ColorRGBA& corner)
    {
        ASSERT_TRUE(RenderTexture::SetActive(texture, mip, face));
        m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
        const int32_t size = std::max(texture->GetWidth() >> mip, 1);
        if (size < 2 || corner == color)
            return;
        if (m_ColorMaterial == nullptr)
        {
            m_ColorMaterial = Vexel::Material::CreateMaterial(GetScriptMapperPtr()->FindShader("Unlit/Color"), 0);
            m_Objects.push_back(m_ColorMaterial);
        }
        m_ColorMaterial->SetColor(PropertyNameToID("_Color"), corner);
        m_Device->SetViewport(RectInt{0, 0, size / 2, size / 2});
        Graphics::Blit(nullptr, texture, m_ColorMaterial, 0, false, face, Vector2f(1, 1), Vector2f(0, 0));
        m_Device->SetViewport(RectInt{0, 0, size, size});
    }
    // The RGBA pixels of one face of one level, bottom row first.
    std::vector<uint8_t> ReadFace(RenderTexture* texture, int32_t mip, int32_t face)
    {
        const int32_t size = std::max(texture->GetWidth() >> mip, 1);
        std::vector<uint8_t> pixels(size_t(size * size * 4), 7);
        EXPECT_TRUE(RenderTexture::SetActive(texture, mip, face));
        // An error the fixture's loading left queued would be taken for the read's.
        while (Api().gl.glGetError() != 0)
        {
        }
        EXPECT_TRUE(m_Device->ReadPixels(0, 0, size, size, pixels.data()));
        return pixels;
    }

    std::unique_ptr<BuiltinShaderResources> m_Resources;
    std::vector<Object*> m_Objects;
    Vexel::Material* m_ColorMaterial = nullptr;
};
