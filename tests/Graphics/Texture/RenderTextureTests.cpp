// RenderTexture on the recording device: the creation rules (size fallback and refusals, sample
// counts, depth-only formats), the setters' refusal once created, activation with the back buffer,
// viewport and flip, the surface map behind GetActive, release of the active texture, and the
// device's resource reload as the texture module installs it.
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TextureModule.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxResourceReload.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Texture/TextureTestSupport.h"

namespace
{
class RenderTextureTest : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderTextures = true;
        caps.hasMultiSample = true;
        caps.hasNativeDepthTexture = true;
        caps.supportsRenderTextureFormat[1] = true;
        caps.maxRenderTextureSize = 2048;
        CreateRenderSurfaceMap();
        // A 640 x 480 back buffer.
        RenderSurface color{}, depth{};
        color.width = depth.width = 640;
        color.height = depth.height = 480;
        color.colorSurface = 1;
        color.backBuffer = depth.backBuffer = 1;
        m_Device.SetBackBufferColorDepthSurface(&color, &depth);
        RenderTexture::SetActive(nullptr);
    }
    void TearDown() override
    {
        // Some tests hand textures to the pool, which may have destroyed them already.
        for (InstanceID id : m_Ids)
            if (Object* texture = IDToPointer(id))
                DestroyObjectHighLevel(texture);
        m_RenderTextures.clear();
        m_Ids.clear();
        TextureTest::TearDown();
    }

    RenderTexture* NewRenderTexture(int32_t width, int32_t height)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->AwakeAfterLoad(4);
        m_RenderTextures.push_back(texture);
        m_Ids.push_back(texture->GetInstanceID());
        return texture;
    }

    static std::vector<std::string> Texts(const LogCapture& log)
    {
        std::vector<std::string> texts;
        for (const LogCapture::Message& m : log.Messages())
            texts.push_back(m.message);
        return texts;
    }

    std::vector<RenderTexture*> m_RenderTextures;
    std::vector<InstanceID> m_Ids;
};

TEST_F(RenderTextureTest, CreationSizeRules)
{
    struct Case
    {
        int32_t width, height;
        bool created;
        int32_t finalWidth, finalHeight;
        const char* error;
    } cases[] = {
        {4096, 4096, true, 2048, 2048, nullptr},   // halved silently
        {8192, 1024, true, 2048, 256, nullptr},    // both halved until they fit
        {3000, 3000, false, 3000, 3000, "RenderTexture.Create failed: requested size is too large."},
        {2048, 2048, true, 2048, 2048, nullptr},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        RenderTexture* texture = NewRenderTexture(c.width, c.height);
        EXPECT_EQ(texture->Create(), c.created) << c.width;
        EXPECT_EQ(texture->GetWidth(), c.finalWidth);
        EXPECT_EQ(texture->GetHeight(), c.finalHeight);
        const std::vector<std::string> texts = Texts(log);
        if (c.error == nullptr)
            EXPECT_TRUE(texts.empty()) << texts.front();
        else
            EXPECT_EQ(texts, std::vector<std::string>{c.error});
        EXPECT_EQ(texture->IsCreated(), c.created);
    }
}

TEST_F(RenderTextureTest, RefusedCreationsAndTheirMessages)
{
    LogCapture log;
    RenderTexture* cube = NewRenderTexture(128, 64);  // the after-load step makes it square
    cube->Release();
    cube->SetDimension(4);
    cube->SetHeight(64);
    EXPECT_FALSE(cube->Create());
    RenderTexture* format = NewRenderTexture(64, 64);
    format->SetColorFormat(11);
    EXPECT_FALSE(format->Create());
    GetGraphicsCaps().npotRenderTextureSupport = 0;
    RenderTexture* npot = NewRenderTexture(100, 64);
    EXPECT_FALSE(npot->Create());
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"RenderTexture.Create failed: cube maps must be power of two and width must match height",
                                                    "RenderTexture.Create failed: format unsupported.",
                                                    "RenderTexture.Create failed: non-power-of-two sizes not supported."}));

    // Without render-texture support: false, no message, and activation binds the back buffer.
    LogCapture quiet;
    GetGraphicsCaps().hasRenderTextures = false;
    RenderTexture* none = NewRenderTexture(64, 64);
    EXPECT_FALSE(none->Create());
    EXPECT_TRUE(RenderTexture::SetActive(none));
    EXPECT_EQ(m_Device.GetActiveRenderColorSurface(0), m_Device.GetBackBufferColorSurface());
    EXPECT_TRUE(Texts(quiet).empty());
}

TEST_F(RenderTextureTest, AntiAliasingValuesAndSampleCounts)
{
    LogCapture log;
    RenderTexture* texture = NewRenderTexture(64, 64);
    texture->SetAntiAliasing(3);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    EXPECT_EQ(Texts(log), std::vector<std::string>{"Invalid antiAliasing value (must be 1, 2, 4 or 8)"});

    // Masks that hold 2 and 4 only: 8 falls to 4, 4 stays, and the device resolves into a second
    // surface; mip levels are dropped when several samples remain.
    GraphicsCaps& caps = GetGraphicsCaps();
    for (int32_t& mask : caps.sampleCountMask)
        mask = (1 << 2) | (1 << 4);
    for (int32_t& mask : caps.depthSampleCountMask)
        mask = (1 << 2) | (1 << 4);
    struct Case
    {
        int32_t requested, samples;
        bool resolve;
    } cases[] = {{1, 1, false}, {2, 2, true}, {4, 4, true}, {8, 4, true}};
    for (const Case& c : cases)
    {
        RenderTexture* aa = NewRenderTexture(64, 64);
        aa->SetAntiAliasing(c.requested);
        aa->SetMipMap(true);
        ASSERT_TRUE(aa->Create());
        EXPECT_EQ(aa->GetColorSurface()->samples, c.samples) << c.requested;
        EXPECT_EQ(aa->GetResolveSurface() != nullptr, c.resolve);
        EXPECT_EQ(aa->HasMipLevels(), c.samples == 1);
        // The texture handle is on the surface that can be sampled.
        EXPECT_EQ((c.resolve ? aa->GetResolveSurface() : aa->GetColorSurface())->texture, aa->GetTextureHandle());
    }
}

TEST_F(RenderTextureTest, StoredAntiAliasingOfThreeIsKeptAndCreatesOneSample)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    for (int32_t& mask : caps.sampleCountMask)
        mask = (1 << 2) | (1 << 4) | (1 << 8);
    RenderTexture* source = NewRenderTexture(64, 64);
    source->Release();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(*source, bytes);
    // With an empty name: width at 4, height at 8, anti-aliasing at 12.
    const int32_t three = 3;
    std::memcpy(bytes.data() + 12, &three, 4);
    RenderTexture* texture = NewRenderTexture(8, 8);
    ReadObjectFromVector(*texture, bytes);
    texture->AwakeAfterLoad(0);
    EXPECT_EQ(texture->GetWidth(), 64);
    EXPECT_EQ(texture->GetAntiAliasing(), 3);
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(texture->GetColorSurface()->samples, 1);
}

TEST_F(RenderTextureTest, DepthOnlyTextureWithoutDepthBufferGetsSixteenBits)
{
    LogCapture log;
    RenderTexture* texture = NewRenderTexture(64, 64);
    texture->SetColorFormat(1);
    texture->SetDepthFormat(0);
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(texture->GetDepthFormat(), 1);
    EXPECT_EQ(texture->GetDepthSurface()->texture, texture->GetTextureHandle());
    EXPECT_EQ(texture->GetColorSurface()->texture, 0);
    EXPECT_EQ(Texts(log), std::vector<std::string>{"RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth "
                                                   "buffer. Changing to a 16 bit depth buffer."});
}

TEST_F(RenderTextureTest, SettersRefuseOnceCreatedUntilRelease)
{
    RenderTexture* texture = NewRenderTexture(64, 64);
    ASSERT_TRUE(texture->Create());
    {
        LogCapture log;
        texture->SetWidth(128);
        texture->SetHeight(32);
        texture->SetDepthFormat(0);
        texture->SetColorFormat(2);
        texture->SetDepthFormat(7);
        EXPECT_EQ(texture->GetWidth(), 64);
        EXPECT_EQ(texture->GetHeight(), 64);
        EXPECT_EQ(texture->GetDepthFormat(), 2);
        EXPECT_EQ(texture->GetColorFormat(), 0);
        EXPECT_EQ(Texts(log), (std::vector<std::string>{"Setting width of already created render texture is not supported!",
                                                        "Setting height of already created render texture is not supported!",
                                                        "Setting depth format of already created render texture is not supported!",
                                                        "Setting color format of already created render texture is not supported!",
                                                        "Invalid DepthBufferFormat!"}));
    }
    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
    texture->SetWidth(128);
    EXPECT_EQ(texture->GetWidth(), 128);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 128.0f);
}

TEST_F(RenderTextureTest, ActivationViewportFlipAndTheSurfaceMap)
{
    RenderTexture* a = NewRenderTexture(256, 128);
    RenderTexture* b = NewRenderTexture(64, 64);
    a->SetMipMap(true);
    ASSERT_TRUE(RenderTexture::SetActive(a, 1));  // created on first activation
    EXPECT_TRUE(a->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), a);
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{0, 0, 128, 64}));
    EXPECT_TRUE(m_Device.GetFlipProjectionY());

    b->SetFlipWhenActive(false);
    ASSERT_TRUE(RenderTexture::SetActive(b, 3));  // no mip levels: level 0
    EXPECT_EQ(RenderTexture::GetActive(), b);
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{0, 0, 64, 64}));
    EXPECT_FALSE(m_Device.GetFlipProjectionY());

    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{0, 0, 640, 480}));

    // The map: unknown surfaces give null; a surface registered twice keeps the later texture.
    RenderSurface loose{};
    EXPECT_EQ(FindRenderTextureForSurface(&loose), nullptr);
    RegisterRenderSurface(&loose, a);
    RegisterRenderSurface(&loose, b);
    EXPECT_EQ(FindRenderTextureForSurface(&loose), b);
    UnregisterRenderSurface(&loose);
    EXPECT_EQ(FindRenderTextureForSurface(&loose), nullptr);
    a->Release();
    EXPECT_EQ(FindRenderTextureForSurface(a->GetColorSurface()), nullptr);
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureLeavesTheBackBufferActive)
{
    RenderTexture* texture = NewRenderTexture(64, 64);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    LogCapture log;
    texture->Release();
    EXPECT_EQ(Texts(log), std::vector<std::string>{"Releasing render texture that is set to be RenderTexture.active!"});
    EXPECT_EQ(m_Device.GetActiveRenderColorSurface(0), m_Device.GetBackBufferColorSurface());
    EXPECT_FALSE(texture->IsCreated());
    // Activating it again creates it again.
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_TRUE(texture->IsCreated());
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

// Each flag of the reload runs its own part through the hooks the texture module installs: render
// textures released with the back buffer made active (so no release complains of the active one),
// textures uploaded again from their data, and the shaders' message.
TEST_F(RenderTextureTest, TheDevicesResourceReloadRunsThePartsItsFlagsName)
{
    const GfxDeviceCreationHooks savedCreation = GetGfxDeviceCreationHooks();
    const GfxResourceReloadHooks savedReload = GetGfxResourceReloadHooks();
    InstallTextureModule();
    RemoveQualityLevelApplyFunction(&ApplyQualityLevelToTextures);
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
    texture->Apply(false, false);

    struct Case
    {
        uint32_t flags;
        bool released, uploaded, message;
    };
    const Case cases[] = {{kGfxReloadReleaseRenderTextures, true, false, false},
                          {kGfxReloadShaders, false, false, true},
                          {kGfxReloadTextures, false, true, false},
                          {kGfxReloadAll, true, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        RenderTexture* active = NewRenderTexture(64, 64);
        RenderTexture* other = NewRenderTexture(32, 32);
        ASSERT_TRUE(other->Create());
        ASSERT_TRUE(RenderTexture::SetActive(active));
        m_Device.uploads.clear();
        LogCapture log;
        ReloadGfxResources(c.flags);
        EXPECT_EQ(active->IsCreated(), !c.released);
        EXPECT_EQ(other->IsCreated(), !c.released);
        EXPECT_EQ(RenderTexture::GetActive() == nullptr, c.released);
        ASSERT_EQ(m_Device.uploads.size(), c.uploaded ? 1u : 0u);
        if (c.uploaded)
        {
            EXPECT_EQ(m_Device.uploads[0].texture, texture->GetTextureHandle());
            EXPECT_EQ(m_Device.uploads[0].flags & 2u, 2u);  // made anew
        }
        EXPECT_EQ(Texts(log), c.message ? std::vector<std::string>{"Cannot reload shaders on this platform"} : std::vector<std::string>{});
        // A released texture is created again on use.
        ASSERT_TRUE(RenderTexture::SetActive(active));
        EXPECT_TRUE(active->IsCreated());
        RenderTexture::SetActive(nullptr);
    }
    SetGfxResourceReloadHooks(savedReload);
    SetGfxDeviceCreationHooks(savedCreation);
}

TEST_F(RenderTextureTest, MemoryCounterFollowsCreationAndRelease)
{
    const int64_t before = m_Device.GetFrameStats().renderTextureBytes;
    RenderTexture* texture = NewRenderTexture(64, 32);
    texture->SetAntiAliasing(2);
    ASSERT_TRUE(texture->Create());
    // Two samples of 4-byte colour and 4-byte depth.
    EXPECT_EQ(m_Device.GetFrameStats().renderTextureBytes - before, 2 * 64 * 32 * 8);
    texture->Release();
    EXPECT_EQ(m_Device.GetFrameStats().renderTextureBytes, before);
    EXPECT_EQ(CalculateRenderTextureMemorySize(16, 16, 1, 0, 0, 4, false), 16 * 16 * 4 * 6);
    EXPECT_EQ(CalculateRenderTextureMemorySize(16, 16, 8, 2, 1, 3, false), 16 * 16 * 8 * 8 + 16 * 16 * 2);
    EXPECT_EQ(CalculateRenderTextureMemorySize(12, 12, 1, 0, 0, 2, true), 12 * 12 * 4 + 12 * 12 * 4 / 3);
}

// A texture made for scripts hands its colour and depth surfaces to the device's surface hint with
// 2 and -4 when it creates them; any other texture gives no hint.
TEST_F(RenderTextureTest, ScriptOwnedTexturesHintTheirSurfaces)
{
    for (bool scriptOwned : {false, true})
    {
        m_Device.hints.clear();
        RenderTexture* texture = NewRenderTexture(32, 16);
        texture->SetScriptOwned(scriptOwned);
        ASSERT_TRUE(texture->Create());
        if (!scriptOwned)
        {
            EXPECT_TRUE(m_Device.hints.empty());
            continue;
        }
        ASSERT_EQ(m_Device.hints.size(), 2u);
        EXPECT_EQ(m_Device.hints[0].surface, texture->GetColorSurface());
        EXPECT_EQ(m_Device.hints[1].surface, texture->GetDepthSurface());
        for (const auto& hint : m_Device.hints)
        {
            EXPECT_EQ(hint.first, 2);
            EXPECT_EQ(hint.second, -4);
        }
    }
}
}
