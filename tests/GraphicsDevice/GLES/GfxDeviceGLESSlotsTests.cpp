// Every slot of the device list is answered by the GLES device: implemented, the base's shared
// behaviour, or reported once as unsupported. Also the small slots: thread ownership, loss,
// default render-texture formats and debug labels.
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceStorageGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GfxDeviceOperationTable.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

// A zeroed value of each parameter type, as an lvalue so reference parameters bind to it.
template<class T> std::remove_cvref_t<T>& Zero()
{
    static std::remove_cvref_t<T> value{};
    value = std::remove_cvref_t<T>{};
    return value;
}
template<class Device, class R, class... A> void CallWithZeros(Device& device, R (Device::*operation)(A...))
{
    (device.*operation)(Zero<A>()...);
}

struct SlotCall
{
    int32_t slot;
    void (*call)(GfxDeviceGLES& device);
};
#define GLES_SLOT_CALL(name, ret, params, args, kind, cmd) \
    {kGfxSlot_##name, [](GfxDeviceGLES& d) { CallWithZeros<GfxDevice>(d, &GfxDevice::name); }},
#define GLES_THREADABLE_SLOT_CALL(name, ret, params, args, kind, cmd) \
    {kGfxSlot_##name, [](GfxDeviceGLES& d) { CallWithZeros<GfxThreadableDevice>(d, &GfxThreadableDevice::name); }},
const SlotCall kSlotCalls[] = {GFX_DEVICE_OPERATIONS(GLES_SLOT_CALL) GFX_THREADABLE_DEVICE_OPERATIONS(GLES_THREADABLE_SLOT_CALL)};
#undef GLES_SLOT_CALL
#undef GLES_THREADABLE_SLOT_CALL

using GLESSlotsTest = BackEndTest;

TEST_P(GLESSlotsTest, EverySlotIsImplementedOrReportedOnceAsUnsupported)
{
    int32_t count = 0;
    const GfxDeviceOperationInfo* operations = GetGfxDeviceOperations(count);
    ASSERT_EQ(size_t(count), std::size(kSlotCalls));
    EXPECT_EQ(GetGLESSlotSupport(kGfxSlotCount), -1);
    ResetUnsupportedSlotReportsGLES();
    int32_t unsupported = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const GfxDeviceOperationInfo& op = operations[i];
        SCOPED_TRACE(op.name);
        const int32_t support = GetGLESSlotSupport(op.slot);
        ASSERT_NE(support, -1) << "the device gives no answer for this slot";
        // A slot each back end must implement cannot be left to the base.
        if (!op.implementedByBase)
        {
            EXPECT_NE(support, kGLESSlotBase);
        }
        if (support != kGLESSlotUnsupported)
            continue;
        ++unsupported;
        glestest::g_Errors = 0;
        kSlotCalls[i].call(*m_Device);
        kSlotCalls[i].call(*m_Device);
        EXPECT_EQ(glestest::g_Errors, 1) << "reported once, however often it is called";
        EXPECT_EQ(glestest::g_LastError, std::string(op.name) + " is not supported by the OpenGL ES device");
    }
    EXPECT_GT(unsupported, 0);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(GLESSlotsTest, ThreadOwnershipFlushesAndHandsTheContextBack)
{
    m_Device->ReleaseThreadOwnership();
    EXPECT_EQ(EAGLContext::CurrentContext(), nullptr);
    m_Device->AcquireThreadOwnership();
    EXPECT_EQ(EAGLContext::CurrentContext(), m_Context);
    EXPECT_TRUE(m_Device->IsValidState());
    EXPECT_TRUE(m_Device->QueryFrameStatsMode());
}

bool g_Lost = false;
bool g_QueryFails = false;
bool QueryLost(bool* lost)
{
    *lost = g_Lost;
    return !g_QueryFails;
}

TEST_P(GLESSlotsTest, ALostContextRestoresTheDeviceResources)
{
    const GLESPlatformContextHooks hooks{nullptr, nullptr, &QueryLost};
    SetGLESPlatformContextHooks(&hooks);
    DynamicVBO* before = &m_Device->GetDynamicVBO();
    g_Lost = false;
    g_QueryFails = false;
    EXPECT_TRUE(m_Device->HandleInvalidState());
    EXPECT_EQ(&m_Device->GetDynamicVBO(), before);  // nothing lost, nothing made again
    g_QueryFails = true;
    EXPECT_FALSE(m_Device->HandleInvalidState());
    g_QueryFails = false;
    g_Lost = true;
    EXPECT_TRUE(m_Device->HandleInvalidState());
    EXPECT_NE(dynamic_cast<GenericDynamicVBO*>(&m_Device->GetDynamicVBO()), nullptr);
    SetGLESPlatformContextHooks(nullptr);
    // Drawing still works on the restored device.
    BeginDrawing();
    m_Device->Clear(kGfxClearColor, ColorRGBA(0, 1, 0, 1), 1.0f, 0);
    EXPECT_EQ(Pixel(3, 3), 0x00FF00FFu);
}

TEST_P(GLESSlotsTest, DefaultRenderTextureFormatsFollowTheCapabilities)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.gles.backBufferFormat = 7;
    caps.supportsRenderTextureFormat[2] = false;
    EXPECT_EQ(m_Device->GetDefaultRenderTextureFormat(), 7);
    EXPECT_EQ(m_Device->GetDefaultHDRRenderTextureFormat(), 7);
    caps.supportsRenderTextureFormat[2] = true;
    EXPECT_EQ(m_Device->GetDefaultHDRRenderTextureFormat(), 2);
}

TEST_P(GLESSlotsTest, DebugLabelsReachTheGLObjects)
{
    if (!GetGraphicsCaps().gles.hasDebugLabel || Api().gl.glGetObjectLabel == nullptr)
        GTEST_SKIP() << "no debug labels on this context";
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    const uint8_t bytes[16] = {};
    m_Device->UpdateBuffer(buffer, 0, 0, sizeof(bytes), bytes, 0);
    m_Device->SetBufferName(buffer, "quad vertices");
    RenderSurface* target = MakeColor(4, 4, false);
    m_Device->SetRenderSurfaceName(target, "shadow map");
    char text[64] = {};
    int32_t length = 0;
    GetObjectLabelGLES(Api(), kGLESLabelBuffer, GetDrawBufferDataGLES(buffer)->GetGLBuffer(), sizeof(text), &length, text);
    EXPECT_STREQ(text, "quad vertices");
    GetObjectLabelGLES(Api(), kGLESLabelRenderbuffer, static_cast<RenderSurfaceGLES*>(target)->renderbuffer, sizeof(text),
                       &length, text);
    EXPECT_STREQ(text, "shadow map");
    RenderSurface* textured = MakeColor(4, 4, true);
    m_Device->SetRenderSurfaceName(textured, "colour texture");
    GetObjectLabelGLES(Api(), kGLESLabelTexture, m_Device->GetGLTexture(textured->texture), sizeof(text), &length, text);
    EXPECT_STREQ(text, "colour texture");
    // A surface without storage has nothing to label, and labelling must not leave a GL error.
    RenderSurface* noDepth = m_Device->CreateRenderDepthSurface(0, 4, 4, 1, 2, 0, 0);
    ASSERT_NE(noDepth, nullptr);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    m_Device->SetRenderSurfaceName(noDepth, "no depth");
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    m_Device->SetBufferName(nullptr, "ignored");
    m_Device->SetRenderSurfaceName(nullptr, "ignored");
    EXPECT_EQ(glestest::g_Errors, 0);
    m_Device->DestroyRenderSurface(noDepth);
    m_Device->DestroyRenderSurface(textured);
    m_Device->DestroyRenderSurface(target);
    m_Device->DeleteBuffer(buffer);
}

INSTANTIATE_TEST_SUITE_P(API, GLESSlotsTest, ::testing::Values(3, 2));
}
