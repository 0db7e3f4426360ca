// The temporary render-texture pool on the recording device: sizes from the current camera,
// refused requests, reuse in release order with the name kept, the double-release error, the age
// limit of the collection, and the script calls' way to the pool.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "tests/Camera/CameraTestSupport.h"

namespace
{
class TempRenderTexturePoolTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderTextures = true;
        caps.hasMultiSample = true;
        caps.maxRenderTextureSize = 4096;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
        SetGfxDevice(&m_Device);
        CreateRenderSurfaceMap();
        CreateTemporaryRenderTexturePool();
        m_Pool = GetTemporaryRenderTexturePool();
    }
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        DestroyAllTemporaryRenderTextures();
        DestroyTemporaryRenderTexturePool();
        DestroyRenderSurfaceMap();
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        CameraTest::TearDown();
    }
    RenderTexture* Get(int32_t width, int32_t height, int32_t antiAliasing = 1, uint32_t flags = 0)
    {
        return m_Pool->GetTempBuffer(width, height, 2, 7, flags, 0, antiAliasing);
    }

    GfxDeviceRecording m_Device;
    GraphicsCaps m_SavedCaps;
    TempRenderTexturePool* m_Pool = nullptr;
};

TEST_F(TempRenderTexturePoolTest, SizesBelowOneComeFromTheCurrentCamera)
{
    // No camera to size from.
    EXPECT_EQ(Get(-2, -2), nullptr);
    Camera& camera = NewCamera("Sizer");
    GetRenderManager().SetCurrentCamera(&camera);
    const PixelRect rect = camera.GetPixelRect();
    ASSERT_EQ(rect.width, 1000);
    ASSERT_EQ(rect.height, 500);
    struct Case
    {
        int32_t width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {{-2, -2, 500, 250}, {0, 64, 1000, 64}, {32, 0, 32, 500}, {-1, -4, 1000, 125}};
    for (const Case& c : cases)
    {
        RenderTexture* texture = Get(c.width, c.height);
        ASSERT_NE(texture, nullptr) << c.width << " x " << c.height;
        EXPECT_EQ(texture->GetWidth(), c.expectedWidth);
        EXPECT_EQ(texture->GetHeight(), c.expectedHeight);
    }
    // A cube map needs its size.
    EXPECT_EQ(Get(0, 0, 1, kTempBufferCube), nullptr);
}

TEST_F(TempRenderTexturePoolTest, InvalidRequestsGiveNullSilently)
{
    ClearLogged();
    for (int32_t antiAliasing : {0, 3, 16})
        EXPECT_EQ(Get(64, 64, antiAliasing), nullptr) << antiAliasing;
    EXPECT_EQ(Get(64, 32, 1, kTempBufferCube), nullptr);  // not square
    EXPECT_EQ(Get(48, 48, 1, kTempBufferCube), nullptr);  // not a power of two
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(m_Pool->GetUsedCount(), 0u);
    RenderTexture* cube = Get(64, 64, 1, kTempBufferCube);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), 4);
}

TEST_F(TempRenderTexturePoolTest, ReleasedTexturesAreReusedOldestFirstWithTheirNames)
{
    RenderTexture* a = Get(32, 32);
    RenderTexture* b = Get(32, 32);
    ASSERT_TRUE(a != nullptr && b != nullptr && a != b);
    EXPECT_EQ(std::string(a->GetName()).rfind("TempBuffer ", 0), 0u);
    EXPECT_NE(std::string(a->GetName()).find(" 32x32"), std::string::npos);
    EXPECT_EQ(a->GetHideFlags(), 61);
    EXPECT_TRUE(a->IsCreated());
    const std::string nameOfB = b->GetName();

    // b goes back first, so b is lent first although a was made first; next frame it is the same
    // object with its name and its sampler settings reset.
    m_Pool->ReleaseTempBuffer(b);
    m_Pool->ReleaseTempBuffer(a);
    EXPECT_EQ(m_Pool->GetFreeCount(), 2u);
    b->SetFilterMode(0);
    m_Pool->GarbageCollect(15);
    EXPECT_EQ(Get(32, 32), b);
    EXPECT_EQ(b->GetName(), nameOfB);
    EXPECT_EQ(b->GetSettings().m_FilterMode, 1);
    EXPECT_EQ(b->GetSettings().m_WrapMode, 1);
    // Another description is never matched.
    RenderTexture* other = m_Pool->GetTempBuffer(32, 32, 1, 7, 0, 0, 1);
    EXPECT_NE(other, a);
    EXPECT_EQ(Get(32, 32), a);
    EXPECT_EQ(m_Pool->GetFreeCount(), 0u);
    EXPECT_EQ(m_Pool->GetCreatedCount(), 3);
}

TEST_F(TempRenderTexturePoolTest, ASecondReleaseAndAForeignTextureAreReported)
{
    RenderTexture* texture = Get(16, 16);
    ASSERT_NE(texture, nullptr);
    ClearLogged();
    m_Pool->ReleaseTempBuffer(texture);
    m_Pool->ReleaseTempBuffer(nullptr);
    EXPECT_TRUE(Logged().empty());
    m_Pool->ReleaseTempBuffer(texture);
    EXPECT_EQ(CountLogged("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1u);
    EXPECT_EQ(m_Pool->GetFreeCount(), 1u);  // the second release changed nothing

    RenderTexture* foreign = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
    m_Objects.push_back(foreign);
    m_Pool->ReleaseTempBuffer(foreign);
    EXPECT_EQ(CountLogged("Attempting to release RenderTexture that were not gotten as a temp buffer"), 2u);
}

TEST_F(TempRenderTexturePoolTest, AFreeTextureSurvivesFifteenCollectionsAndGoesOnTheSixteenth)
{
    RenderTexture* kept = Get(8, 8);
    RenderTexture* idle = Get(8, 8);
    const InstanceID keptID = kept->GetInstanceID(), idleID = idle->GetInstanceID();
    m_Pool->ReleaseTempBuffer(idle);
    for (int i = 0; i < 15; ++i)
        m_Pool->GarbageCollect(15);
    EXPECT_NE(IDToPointer(idleID), nullptr);
    m_Pool->GarbageCollect(15);
    EXPECT_EQ(IDToPointer(idleID), nullptr);
    EXPECT_EQ(m_Pool->GetFreeCount(), 0u);
    // A lent texture is never collected; 0 collects every free one at once.
    EXPECT_NE(IDToPointer(keptID), nullptr);
    m_Pool->ReleaseTempBuffer(kept);
    m_Pool->GarbageCollect(0);
    EXPECT_EQ(IDToPointer(keptID), nullptr);
    EXPECT_EQ(m_Pool->GetFrame(), 17);
}

TEST_F(TempRenderTexturePoolTest, DestroyAllTakesLentAndFreeTextures)
{
    const InstanceID lent = Get(8, 8)->GetInstanceID();
    RenderTexture* free = Get(8, 8);
    const InstanceID freeID = free->GetInstanceID();
    m_Pool->ReleaseTempBuffer(free);
    DestroyAllTemporaryRenderTextures();
    EXPECT_EQ(IDToPointer(lent), nullptr);
    EXPECT_EQ(IDToPointer(freeID), nullptr);
    EXPECT_EQ(m_Pool->GetUsedCount() + m_Pool->GetFreeCount(), 0u);
}

TEST_F(TempRenderTexturePoolTest, ScriptCallsReachThePoolOnlyOnceInstalled)
{
    EXPECT_EQ(GetTemporaryRenderTexture(16, 16, 0, 7, kTempBufferScriptOwned, 0, 1), nullptr);
    InstallTemporaryRenderTextureFunctions(true);
    RenderTexture* texture = GetTemporaryRenderTexture(16, 16, 0, 7, kTempBufferScriptOwned, 0, 1);
    ASSERT_NE(texture, nullptr);
    // Script temporaries create their surfaces when first used.
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(m_Pool->GetUsedCount(), 1u);
    ReleaseTemporaryRenderTexture(texture);
    EXPECT_EQ(m_Pool->GetFreeCount(), 1u);
    InstallTemporaryRenderTextureFunctions(false);
}
}
