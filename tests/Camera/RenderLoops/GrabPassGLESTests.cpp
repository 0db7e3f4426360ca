// Grab passes on Mesa through the render loops' services: the current camera sizes the grab, the
// temporary pool lends the textures and the device copies the back buffer into them. Two grab
// passes of one name grab once per camera and bind the first texture; two unnamed ones grab twice,
// the first texture back in the pool when the second starts; the camera's release returns them all.
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using Tincture::Pass;

class DisplayScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 16; }
    int GetHeight() const override { return 8; }
};

class GrabPassGLES : public glestest::BackEndTest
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
        SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(DisplayScreen, kMemManager); });
        InitScreenManager();
        CreateRenderSurfaceMap();
        CreateTemporaryRenderTexturePool();
        InstallCameraRenderLoop();
        static const char* const kComponents[] = {"Transform", "Camera", nullptr};
        m_CameraObject = &CreateGameObjectWithHideFlags("Grab Camera", true, 0, kComponents);
        m_Camera = static_cast<Camera*>(m_CameraObject->FindComponentByClassID(Camera::kClassID));
        GetRenderManager().SetCurrentCamera(m_Camera);
        m_Loop = CreateRenderLoop(*m_Camera);
        for (Pass*& pass : m_Named)
        {
            pass = VEXEL_NEW(Pass, kMemShader, Tincture::kPassGrab);
            pass->SetGrabTextureName(PropertyNameToID("_Refraction"));
        }
        for (Pass*& pass : m_Unnamed)
            pass = VEXEL_NEW(Pass, kMemShader, Tincture::kPassGrab);
        RenderTexture::SetActive(nullptr);
        m_Device->BeginFrame();
    }
    void TearDown() override
    {
        if (m_Loop != nullptr)
        {
            m_Loop->ReleaseBuiltinTextures();
            DeleteRenderLoop(m_Loop);
        }
        for (Pass* pass : m_Named)
            if (pass != nullptr)
                pass->Release();
        for (Pass* pass : m_Unnamed)
            if (pass != nullptr)
                pass->Release();
        if (m_CameraObject != nullptr)
        {
            GetRenderManager().SetCurrentCamera(nullptr);
            DestroyObjectHighLevel(m_CameraObject);
            DestroyAllTemporaryRenderTextures();
            DestroyTemporaryRenderTexturePool();
            UninstallCameraRenderLoop();
            DestroyRenderSurfaceMap();
            ReleaseScreenManager();
            SetScreenManagerFactory(nullptr);
        }
        BackEndTest::TearDown();
    }
    void ClearBackBuffer(float r, float g, float b)
    {
        m_Device->Clear(kGfxClearColor, ColorRGBA(r, g, b, 1.0f), 1.0f, 0);
    }
    RenderTexture* Bound(const char* name)
    {
        const int32_t offset = m_State.properties.FindTextureProperty(PropertyNameToID(name));
        if (offset < 0)
            return nullptr;
        const int32_t handle = m_State.properties.GetTextureAtOffset(offset).textureId;
        for (RenderTexture* texture : m_Seen)
            if (int32_t(texture->GetUnscaledHandle()) == handle)
                return texture;
        return nullptr;
    }
    // The pool's lent textures are the grab textures; remembers each one seen.
    void Remember(const char* name)
    {
        const int32_t offset = m_State.properties.FindTextureProperty(PropertyNameToID(name));
        ASSERT_GE(offset, 0) << name;
        const int32_t handle = m_State.properties.GetTextureAtOffset(offset).textureId;
        dynamic_array<Object*> textures(kMemTempAlloc);
        Object::FindAllDerivedObjects(kClassID_RenderTexture, textures, false);
        for (Object* object : textures)
        {
            RenderTexture* texture = static_cast<RenderTexture*>(object);
            if (int32_t(texture->GetUnscaledHandle()) == handle)
                m_Seen.push_back(texture);
        }
    }
    bool Holds(RenderTexture* texture, uint8_t r, uint8_t g, uint8_t b)
    {
        return texture != nullptr && texture->GetColorSurface() != nullptr &&
               AllPixels(ReadSurface(texture->GetColorSurface(), texture->GetWidth(), texture->GetHeight()), r, g, b, 255);
    }

    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
    RenderLoop* m_Loop = nullptr;
    Pass* m_Named[2] = {};
    Pass* m_Unnamed[2] = {};
    GlobalShaderState m_State;
    std::vector<RenderTexture*> m_Seen;
};

TEST_P(GrabPassGLES, NamedGrabsOncePerCameraUnnamedEachTime)
{
    TempRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    ClearBackBuffer(1, 0, 0);
    m_Named[0]->ApplyPass(0, nullptr, m_State, nullptr, 0);
    Remember("_Refraction");
    RenderTexture* named = Bound("_Refraction");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetWidth(), 16);
    EXPECT_EQ(named->GetHeight(), 8);
    EXPECT_EQ(std::string(named->GetName()), "GrabPass Temp");
    EXPECT_TRUE(Holds(named, 255, 0, 0));

    // The second pass of that name binds the first texture and grabs nothing.
    ClearBackBuffer(0, 1, 0);
    m_Named[1]->ApplyPass(0, nullptr, m_State, nullptr, 0);
    EXPECT_EQ(Bound("_Refraction"), named);
    EXPECT_TRUE(Holds(named, 255, 0, 0));
    EXPECT_EQ(pool.GetUsedCount(), 1u);

    // Unnamed grabs copy the target each time; the first texture is back in the pool when the
    // second grab asks for one, so the second gets it again and nothing new is made.
    m_Unnamed[0]->ApplyPass(0, nullptr, m_State, nullptr, 0);
    Remember("_GrabTexture");
    RenderTexture* shared = Bound("_GrabTexture");
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared, named);
    EXPECT_TRUE(Holds(shared, 0, 255, 0));
    const int32_t created = pool.GetCreatedCount();
    ClearBackBuffer(0, 0, 1);
    m_Unnamed[1]->ApplyPass(0, nullptr, m_State, nullptr, 0);
    EXPECT_EQ(Bound("_GrabTexture"), shared);
    EXPECT_EQ(pool.GetCreatedCount(), created);
    EXPECT_TRUE(Holds(shared, 0, 0, 255));
    EXPECT_EQ(pool.GetUsedCount(), 2u);

    // The camera's release after its render returns every grab texture.
    m_Loop->ReleaseBuiltinTextures();
    EXPECT_EQ(pool.GetUsedCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, GrabPassGLES, testing::Values(3, 2));
}
