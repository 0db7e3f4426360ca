// Command buffers written by the test writer, executed on Mesa: the camera's buffers run at their
// events in event and list order during its render; an empty stream touches nothing; the saved
// target comes back after a buffer changed it; an unknown kind stops the buffer and names the
// previous kind; temporary textures of one name keep two entries and a release frees the first;
// a missing built-in texture warns and skips its command.
#include <string>
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "tests/Camera/Effects/CommandBufferTestWriter.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace
{
using effectstest::CommandBufferTestWriter;

std::vector<int32_t> g_Events;
void RecordEvent(int32_t eventId) { g_Events.push_back(eventId); }

class CommandBufferGLES : public effectstest::EffectsGLES
{
protected:
    void SetUp() override
    {
        EffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        ClearLogMessagesOnce();
        g_Events.clear();
        m_Buffer = VEXEL_NEW(RenderingCommandBuffer, kMemRenderer, "Test");
    }
    void TearDown() override
    {
        if (m_Buffer != nullptr)
        {
            m_Buffer->ReleaseTemporaryTextures();
            m_Buffer->Release();
        }
        EffectsGLES::TearDown();
    }
    GlobalShaderState& State() { return *GetGlobalShaderState(); }
    static RenderingCommandBuffer* Callback(int32_t eventId)
    {
        RenderingCommandBuffer* buffer = VEXEL_NEW(RenderingCommandBuffer, kMemRenderer, "Event");
        CommandBufferTestWriter(*buffer).Begin(kRenderCommandInvokePluginCallback, 16).Put(0, &RecordEvent).Put(8, eventId);
        return buffer;
    }

    RenderingCommandBuffer* m_Buffer = nullptr;
};

TEST_P(CommandBufferGLES, CameraBuffersRunAtTheirEventsInOrder)
{
    QualitySettings* quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    quality->SetDefaultValues();
    GameManager* previous = GetManagerFromContext(kQualitySettings);
    SetManagerInContext(kQualitySettings, quality);
    CommandBufferEventLists& lists = m_Camera->GetRenderLoop()->commandBuffers;
    // Added out of order; two buffers at event 20 keep their list order (ids 20 and 21).
    for (int32_t event : {20, 19, 10, 17, 12, 11, 16, 13, 18})
    {
        RenderingCommandBuffer* buffer = Callback(event);
        lists.Add(event, buffer);
        buffer->Release();
    }
    RenderingCommandBuffer* second = Callback(21);
    lists.Add(kCameraEventAfterEverything, second);
    second->Release();
    ASSERT_EQ(second->GetRefCount(), 1);

    CullResults results;
    m_Camera->Cull(results);
    m_Camera->Render(results, State(), nullptr, kRenderFlagSetRenderTarget);
    EXPECT_EQ(g_Events, (std::vector<int32_t>{10, 11, 12, 13, 16, 17, 18, 19, 20, 21}));
    SetManagerInContext(kQualitySettings, previous);
    Object::DeleteObject(quality);
}

TEST_P(CommandBufferGLES, EmptyStreamTouchesNothingAndChangedTargetsComeBack)
{
    RenderTexture* kept = PooledTexture();
    RenderTexture* other = PooledTexture();
    RenderTexture::SetActive(kept);
    State().stencilAllowed = 0;
    m_Buffer->Execute(State());
    EXPECT_EQ(RenderTexture::GetActive(), kept);
    EXPECT_EQ(State().stencilAllowed, 0);

    // A buffer that draws into another target leaves the saved one active again.
    CommandBufferTestWriter(*m_Buffer).SetRenderTarget(other->GetInstanceID()).ClearTarget(1, 0, 0);
    Fill(other, ColorRGBA(0, 0, 1, 1));
    RenderTexture::SetActive(kept);
    m_Buffer->Execute(State());
    EXPECT_EQ(RenderTexture::GetActive(), kept);
    EXPECT_EQ(State().stencilAllowed, 0);
    EXPECT_TRUE(AllPixels(Read(other), 255, 0, 0, 255));
    State().stencilAllowed = 1;
}

TEST_P(CommandBufferGLES, UnknownKindStopsTheBufferAndNamesThePreviousKind)
{
    const int32_t before = PropertyNameToID("_Before"), after = PropertyNameToID("_After");
    struct Case
    {
        bool withFirstCommand;
        int32_t kind;
        const char* message;
    };
    const Case cases[] = {{true, 16, "Unknown RenderingCommandBuffer command: 16 (previous command: 10) in Test"},
                          {false, 17, "Unknown RenderingCommandBuffer command: 17 (previous command: 16) in Test"},
                          {false, -1, "Unknown RenderingCommandBuffer command: -1 (previous command: 16) in Test"}};
    for (const Case& c : cases)
    {
        m_Buffer->GetStream().clear();
        State().properties.SetFloat(before, 0.0f);
        State().properties.SetFloat(after, 0.0f);
        CommandBufferTestWriter writer(*m_Buffer);
        if (c.withFirstCommand)
            writer.SetGlobalFloat(before, 1.0f);
        writer.Kind(c.kind);
        writer.SetGlobalFloat(after, 1.0f);
        glestest::g_LastError.clear();
        m_Buffer->Execute(State());
        EXPECT_EQ(glestest::g_LastError, c.message);
        EXPECT_EQ(State().properties.GetFloatAtOffset(State().properties.FindFloat(before)), c.withFirstCommand ? 1.0f : 0.0f);
        EXPECT_EQ(State().properties.GetFloatAtOffset(State().properties.FindFloat(after)), 0.0f) << "ran past kind " << c.kind;
    }
}

TEST_P(CommandBufferGLES, TemporaryTexturesOfOneNameKeepTwoEntriesAndReleaseTheFirst)
{
    const int32_t name = PropertyNameToID("_Temp");
    TempRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    CommandBufferTestWriter(*m_Buffer).Acquire(name, 16, 8).Acquire(name, 8, 4);
    m_Buffer->Execute(State());
    ASSERT_EQ(m_Buffer->GetTemporaryTextures().size(), 2u);
    RenderTexture* firstTexture = m_Buffer->GetTemporaryTextures()[0].texture;
    RenderTexture* secondTexture = m_Buffer->GetTemporaryTextures()[1].texture;
    EXPECT_EQ(firstTexture->GetWidth(), 16);
    EXPECT_EQ(secondTexture->GetWidth(), 8);
    EXPECT_EQ(pool.GetUsedCount(), 2u);

    m_Buffer->GetStream().clear();
    CommandBufferTestWriter(*m_Buffer).Release(name).Release(PropertyNameToID("_NeverAcquired"));
    m_Buffer->Execute(State());
    ASSERT_EQ(m_Buffer->GetTemporaryTextures().size(), 1u);
    EXPECT_EQ(m_Buffer->GetTemporaryTextures()[0].texture, secondTexture);
    EXPECT_EQ(pool.GetUsedCount(), 1u);
    m_Buffer->ReleaseTemporaryTextures();
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}

TEST_P(CommandBufferGLES, MissingBuiltinTextureWarnsAndSkipsItsCommand)
{
    RenderTexture* destination = PooledTexture();
    Fill(destination, ColorRGBA(0, 0, 1, 1));
    CommandBufferTestWriter(*m_Buffer).Blit(5, -1, destination->GetInstanceID()).Blit(0, PropertyNameToID("_Missing"),
                                                                                       destination->GetInstanceID());
    LogCapture log;
    m_Buffer->Execute(State());
    EXPECT_NE(log.Text().find("CommandBuffer: built-in render texture type 5 not found while executing Test (Blit source)"), std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("CommandBuffer: temporary render texture _Missing not found while executing Test (Blit source)"),
              std::string::npos)
        << log.Text();
    EXPECT_TRUE(AllPixels(Read(destination), 0, 0, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(API, CommandBufferGLES, testing::Values(3));
}
