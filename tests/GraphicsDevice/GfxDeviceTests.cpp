#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceOperationTable.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImmediateModeBuffer.h"
#include "Runtime/GraphicsDevice/MatrixStack.h"
#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
TEST(GfxDeviceOperationList, CommandIdsAreUniqueInRangeAndFollowTheSlots)
{
    int32_t count = 0;
    const GfxDeviceOperationInfo* ops = GetGfxDeviceOperations(count);
    ASSERT_GT(count, 150);
    std::set<uint32_t> seen;
    const std::set<uint32_t> undefined = {10002, 10092, 10148};
    for (int32_t i = 0; i < count; ++i)
    {
        EXPECT_EQ(ops[i].slot, i + 2) << ops[i].name;
        EXPECT_EQ(GetGfxDeviceOperation(ops[i].slot), &ops[i]);
        if (ops[i].commandId == 0)
            continue;
        EXPECT_GE(ops[i].commandId, 10001u) << ops[i].name;
        EXPECT_LE(ops[i].commandId, 10163u) << ops[i].name;
        EXPECT_EQ(undefined.count(ops[i].commandId), 0u) << ops[i].name;
        EXPECT_TRUE(seen.insert(ops[i].commandId).second) << ops[i].name;
    }
    EXPECT_EQ(ops[0].commandId, 10001u);
    EXPECT_STREQ(GetGfxDeviceOperation(kGfxSlot_DrawBuffers)->name, "DrawBuffers");
    EXPECT_EQ(GetGfxDeviceOperation(kGfxSlot_DrawBuffers)->commandId, 10101u);
    EXPECT_EQ(GetGfxDeviceOperation(kGfxSlot_SetBackBufferColorDepthSurface)->commandId, 10163u);
}

TEST(GfxDeviceHandles, TextureHandlesStartAt11AndComputeIdsAt1AndNeverRepeat)
{
    GfxDeviceNull device;
    std::vector<int32_t> textures(4000), buffers(4000);
    std::thread other([&] {
        for (int i = 0; i < 2000; ++i)
        {
            textures[i] = device.CreateTextureHandle();
            buffers[i] = device.CreateComputeBufferID();
        }
    });
    for (int i = 2000; i < 4000; ++i)
    {
        textures[i] = device.CreateTextureHandle();
        buffers[i] = device.CreateComputeBufferID();
    }
    other.join();
    std::set<int32_t> t(textures.begin(), textures.end()), b(buffers.begin(), buffers.end());
    EXPECT_EQ(t.size(), 4000u);
    EXPECT_EQ(b.size(), 4000u);
    EXPECT_GE(*t.begin(), 11);
    EXPECT_GE(*b.begin(), 1);
}

TEST(GfxDeviceRect, FlipRectVertically)
{
    struct Case { RectInt in; int32_t height; RectInt out; };
    const Case cases[] = {
        {{0, 0, 100, 50}, 200, {0, 150, 100, 50}},
        {{5, 150, 10, 50}, 200, {5, 0, 10, 50}},
        {{0, 180, 10, 50}, 200, {0, 0, 10, 20}},  // partly above the top
        {{0, 250, 10, 50}, 200, {0, 0, 10, 0}},   // entirely outside
    };
    for (const Case& c : cases)
    {
        RectInt r = c.in;
        FlipRectVertically(r, c.height);
        EXPECT_EQ(r, c.out) << c.in.y << " " << c.in.height;
    }
}

TEST(GfxDeviceBase, FadeValueFlipProjectionAndDeviceProjection)
{
    GfxDeviceNull device;
    struct Case { float fade, y; };
    for (Case c : {Case{0.5f, 0.5f}, Case{1.0f, 0.9375f}, Case{0.99f, 0.9375f}})
    {
        device.SetFadeValue(c.fade);
        const float* v = device.GetBuiltinParamValues().vectors[kShaderVecLODFade];
        EXPECT_FLOAT_EQ(v[0], c.fade);
        EXPECT_FLOAT_EQ(v[1], c.y);
        EXPECT_EQ(v[2], 0.0f);
    }

    Matrix4x4f projection;
    projection.Get(1, 1) = 2.0f;
    projection.Get(1, 3) = 3.0f;
    device.SetProjectionMatrix(projection);
    device.SetFlipProjectionY(true);
    device.SetFlipProjectionY(true);
    const Matrix4x4f& builtin = device.GetBuiltinParamValues().matrices[kShaderMatProj];
    EXPECT_EQ(builtin.Get(1, 1), -2.0f);
    EXPECT_EQ(builtin.Get(1, 3), -3.0f);
    EXPECT_EQ(device.GetBuiltinParamValues().vectors[kShaderVecProjectionParams][0], -1.0f);

    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = float(i + 1);
    Matrix4x4f unchanged = m;
    device.CalculateDeviceProjectionMatrix(m, true, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], unchanged[i]);
    device.CalculateDeviceProjectionMatrix(m, false, true);
    EXPECT_EQ(m[1], -2.0f);
    EXPECT_EQ(m[2], 0.5f * 3.0f + 0.5f * 4.0f);
}

TEST(GfxDeviceBase, RenderSurfacesAndBackBuffer)
{
    GfxDeviceRecording device;
    RenderSurface* color = device.CreateRenderColorSurface(12, 64, 32, 1, 1, 2, 0, 0x3);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->width, 64);
    EXPECT_EQ(color->colorSurface, 1);
    EXPECT_EQ(color->flags, 0x3u);
    RenderSurface* depth = device.CreateRenderDepthSurface(12, 64, 32, 1, 2, 0, 0);
    EXPECT_EQ(depth->depth, 1);
    EXPECT_EQ(depth->colorSurface, 0);

    device.SetBackBufferColorDepthSurface(color, depth);
    RenderSurface* back = device.GetBackBufferColorSurface();
    EXPECT_EQ(back->backBuffer, 1);
    EXPECT_EQ(device.GetBackBufferDepthSurface()->backBuffer, 1);
    device.DestroyRenderSurface(back);
    EXPECT_EQ(back, device.GetBackBufferColorSurface());  // back-buffer records are never destroyed

    device.Reset();
    device.DestroyRenderSurface(color);
    EXPECT_EQ(color, nullptr);
    device.DestroyRenderSurface(color);  // second call on the cleared pointer
    RenderSurface* none = nullptr;
    device.DestroyRenderSurface(none);
    EXPECT_EQ(device.CountCalls(kGfxSlot_ReleaseRenderSurface), 1);
    device.DestroyRenderSurface(depth);
}

TEST(GfxDeviceBase, DefaultVertexBuffersAndLiveLists)
{
    GfxDeviceNull device;
    int32_t stride = 0;
    VertexBuffer* zero = device.GetDefaultVertexBuffer(0, 0, stride);
    EXPECT_EQ(stride, 8);
    EXPECT_GE(GfxDeviceNull::GetBufferSize(zero), 8u);
    VertexBuffer* one = device.GetDefaultVertexBuffer(1, 5, stride);
    EXPECT_EQ(GfxDeviceNull::GetBufferSize(one), 64u);
    const uint32_t* words = reinterpret_cast<const uint32_t*>(GfxDeviceNull::GetBufferData(one));
    EXPECT_EQ(words[0], 0x00FF0000u);
    EXPECT_EQ(words[1], 0x000000FFu);
    // The most recently created vertex buffer is first in its list.
    EXPECT_EQ(device.GetFirstLiveBuffer(GfxBuffer::kVertexBuffer), one);
    device.UnregisterBuffer(one);
    device.UnregisterBuffer(one);
    EXPECT_EQ(device.GetFirstLiveBuffer(GfxBuffer::kVertexBuffer), zero);
    device.RegisterBuffer(one);
    EXPECT_EQ(device.GetFirstLiveBuffer(GfxBuffer::kVertexBuffer), one);
    EXPECT_EQ(device.GetFirstLiveBuffer(GfxBuffer::kIndexBuffer), nullptr);
}

TEST(GfxDeviceBase, CheckRenderTargetSizeAndFences)
{
    GfxDeviceNull device;
    const int32_t maxSize = GetGraphicsCaps().maxRenderTextureSize;
    EXPECT_TRUE(device.CheckRenderTargetSize(maxSize, maxSize, 0, 0));
    EXPECT_FALSE(device.CheckRenderTargetSize(maxSize + 1, 1, 0, 0));
    EXPECT_FALSE(device.CheckRenderTargetSize(1, maxSize + 1, 0, 0));
}

// The threadable layer refuses main-thread shader binding with its error; the OpenGL ES device
// takes the layer's answer (its slot table says so), the null device its own neutral one.
TEST(GfxDeviceBase, ThreadableDeviceRefusesMainThreadShaders)
{
    GfxDeviceNull device;
    ASSERT_TRUE(device.IsThreadable());
    LogCapture log;
    device.GfxThreadableDevice::SetShadersMainThread(nullptr, nullptr);
    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, kLogTypeError);
    EXPECT_EQ(messages[0].message, "Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

TEST(GfxDeviceCreation, RenderersFromShellApisAndFlags)
{
    EXPECT_EQ(RendererFromRenderingAPI(2), 8);
    EXPECT_EQ(RendererFromRenderingAPI(3), 11);
    EXPECT_EQ(RendererFromRenderingAPI(4), 16);
    EXPECT_EQ(RendererFromRenderingAPI(0), 4);
    EXPECT_EQ(CreateRealGfxDevice(4, 0), nullptr);

    EXPECT_EQ(GetRealGfxDevice(), GetGfxDevice());
    EXPECT_TRUE(IsRenderThread());
    DestroyRealGfxDevice();

    static int32_t api, processors;
    api = 0;
    processors = 1;  // set again: a repeated run starts from the last one's
    SetGfxRenderingAPIQuery([] { return api; });
    SetGfxProcessorCountQuery([] { return processors; });
    SetGfxDeviceFactory([](int32_t renderer) -> GfxDevice* {
        return VEXEL_NEW(GfxDeviceRecording, kMemGfxDevice, GfxDeviceRenderer(renderer));
    });
    api = 7;
    EXPECT_EQ(CreateGfxDevice(0), nullptr);
    EXPECT_FALSE(IsGfxDeviceCreated());

    api = 3;
    GfxDevice* other = CreateGfxDevice(kGfxCreateDontInstall);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(IsGfxDeviceCreated());
    EXPECT_EQ(GetLastGfxCreationFlags() & (kGfxCreateDirect | kGfxCreateThreaded), kGfxCreateDirect);
    VEXEL_DELETE(other, kMemGfxDevice);

    processors = 4;
    api = 2;
    GfxDevice* device = CreateGfxDevice(0);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(GetGfxDevice(), device);
    EXPECT_EQ(device->GetRenderer(), kGfxRendererOpenGLES20);
    EXPECT_NE(GetLastGfxCreationFlags() & kGfxCreateDirect, 0);
    EXPECT_NE(GetTextureIdMap(), nullptr);
    device->RegisterNativeTexture(20, 1234, 2);
    EXPECT_EQ(GetTextureIdMap()->Get(20), 1234);
    device->UnregisterNativeTexture(20);
    EXPECT_EQ(GetTextureIdMap()->Get(20), 0);
    DestroyGfxDeviceForTests();
    SetGfxDeviceFactory(nullptr);
    SetGfxRenderingAPIQuery(nullptr);
    SetGfxProcessorCountQuery(nullptr);
}

// The creation steps of later layers run through their hooks in order, after the device is
// installed.
std::vector<std::string> g_CreationSteps;
TEST(GfxDeviceCreation, LaterLayersStepsRunInOrderOnTheInstalledDevice)
{
    SetGfxRenderingAPIQuery([] { return 3; });
    SetGfxDeviceFactory([](int32_t renderer) -> GfxDevice* {
        return VEXEL_NEW(GfxDeviceRecording, kMemGfxDevice, GfxDeviceRenderer(renderer));
    });
    g_CreationSteps.clear();
    GfxDeviceCreationHooks hooks;
    hooks.finishCapabilities = [](GfxDevice& device) {
        g_CreationSteps.push_back(GetGfxDevice() == &device ? "capabilities of the installed device" : "capabilities");
    };
    hooks.createRenderTextureMap = [] {
        g_CreationSteps.push_back(GetTextureIdMap() != nullptr ? "render-texture map after the id map" : "render-texture map");
    };
    hooks.activateBackBuffer = [] { g_CreationSteps.push_back("back buffer"); };
    SetGfxDeviceCreationHooks(hooks);
    ASSERT_NE(CreateGfxDevice(0), nullptr);
    EXPECT_EQ(g_CreationSteps, (std::vector<std::string>{"capabilities of the installed device",
                                                         "render-texture map after the id map", "back buffer"}));
    DestroyGfxDeviceForTests();

    // Without hooks the device is made as before, with none of those steps.
    SetGfxDeviceCreationHooks(GfxDeviceCreationHooks());
    g_CreationSteps.clear();
    GfxDeviceRecording* device = static_cast<GfxDeviceRecording*>(CreateGfxDevice(0));
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(g_CreationSteps.empty());
    EXPECT_EQ(device->CountCalls(kGfxSlot_SetRenderTargets), 0);
    DestroyGfxDeviceForTests();
    SetGfxDeviceFactory(nullptr);
    SetGfxRenderingAPIQuery(nullptr);
}

TEST(GfxDeviceStats, ScreenParamsSaveRestoreAndMatrixStack)
{
    GfxDeviceStats stats;
    stats.SetScreenParams(1280, 720, 4, 4, 4, 0);
    EXPECT_EQ(stats.screenBytes, 11059200);
    stats.SetScreenParams(1280, 720, 4, 4, 4, 4);
    EXPECT_EQ(stats.screenBytes, 33177600);
    stats.SetScreenParams(1280, 720, -1, -1, -1, -1);
    EXPECT_EQ(stats.samples, 4);

    GfxDeviceNull device;
    device.AddDrawStats(10, 30, 1);
    device.SaveStats();
    device.AddDrawStats(5, 15, 2);
    device.AddBatchStats(1, 2, 3);
    device.RestoreStats();
    EXPECT_EQ(device.GetFrameStats().drawCalls, 1);
    EXPECT_EQ(device.GetFrameStats().primitives, 10);
    EXPECT_EQ(device.GetFrameStats().batches, 0);
    device.ResetFrameStats();
    EXPECT_EQ(device.GetFrameStats().drawCalls, 0);

    MatrixStack stack;
    stack.Pop();  // "Matrix stack empty"
    EXPECT_EQ(stack.GetDepth(), 1);
    for (int i = 0; i < 16; ++i)
        stack.Push(Matrix4x4f());
    EXPECT_EQ(stack.GetDepth(), 16);  // the sixteenth push is refused
    Matrix4x4f m;
    m[12] = 5.0f;
    MatrixStack second;
    second.Push(m);
    second.Pop();
    EXPECT_EQ(second.GetMatrix()[12], 5.0f);
}

TEST(BuiltinShaderParams, BlockNamesAndChannels)
{
    BuiltinShaderParams block;
    InitBuiltinParamsBlock(block);
    EXPECT_EQ(block.vectors[kShaderVecLightPosition0 + 7][0], 1.0f);
    EXPECT_EQ(block.vectors[0][0], 0.0f);
    EXPECT_EQ(block.texEnvs[23].values[2], 5);
    EXPECT_EQ(block.texEnvs[23].values[3], -1);

    int32_t index = -1;
    EXPECT_TRUE(IsBuiltinMatrixParam("vexel_World2Shadow0", index));
    EXPECT_EQ(index, 5);
    EXPECT_TRUE(IsBuiltinMatrixParam("_World2Shadow", index));
    EXPECT_EQ(index, 5);
    EXPECT_TRUE(IsBuiltinVectorParam("glstate_light2_position", index));
    EXPECT_EQ(index, 10);
    EXPECT_FALSE(IsBuiltinVectorParam("vexel_lodfade", index));  // case-sensitive
    EXPECT_EQ(GetBuiltinPropertyId("vexel_LODFade"), int32_t(0x40000000 | 60));
    EXPECT_EQ(GetBuiltinPropertyId("black"), int32_t(0xC0000001u));
    EXPECT_STREQ(GetBuiltinPropertyName(-1), "<noninit>");
    EXPECT_STREQ(GetBuiltinPropertyName(int32_t(0x80000001u)), "glstate_matrix_projection");
    EXPECT_EQ(GetShaderChannelFromName("texcoord2"), 5);
    EXPECT_EQ(GetShaderChannelFromName("TexCoord2"), 5);
    EXPECT_EQ(GetShaderChannelFromName("BINORMAL"), -1);

    BuiltinMatrixBinding bindings[6];
    EXPECT_TRUE(SetBuiltinMatrixBinding(bindings, "_World2Object", 7, 4, 4, 0));
    EXPECT_EQ(bindings[3].index, 7);
    EXPECT_FALSE(SetBuiltinMatrixBinding(bindings, "_Color", 1, 4, 4, 0));
}

TEST(GpuProgram, DefineBlocksAndArrayNames)
{
    std::string rest;
    EXPECT_EQ(ExtractDefineBlock("#ifdef VERTEX\na\n#endif\nb", "VERTEX", &rest), "\na\n");
    EXPECT_EQ(rest, "b");
    rest.clear();
    EXPECT_EQ(ExtractDefineBlock("#ifdef VERTEX\n#if X\nq\n#endif\n#endif\n", "VERTEX", &rest), "\n#if X\nq\n#endif\n");
    rest.clear();
    EXPECT_EQ(ExtractDefineBlock("#ifdef VERTEXLIT\na\n#endif\n", "VERTEX", &rest), "");
    EXPECT_EQ(rest, "#ifdef VERTEXLIT\na\n#endif\n");
    rest.clear();
    // An unterminated block is not extracted and nothing is lost.
    EXPECT_EQ(ExtractDefineBlock("x\n#ifdef VERTEX\na\n", "VERTEX", &rest), "");
    EXPECT_EQ(rest, "x\n#ifdef VERTEX\na\n");

    bool zero = false;
    EXPECT_TRUE(IsArrayUniformName("c[0]", 4, 1, zero));
    EXPECT_TRUE(zero);
    EXPECT_TRUE(IsArrayUniformName("c", 1, 4, zero));
    EXPECT_FALSE(zero);
    EXPECT_FALSE(IsArrayUniformName("[0]", 3, 1, zero));
}

int g_ProgramsCreated = 0;
class TestProgram : public GpuProgram
{
public:
    void ApplyGpuProgram(const GpuProgramParameters*, const uint8_t*) override {}
};

TEST(GpuProgram, FactoryAndUnsupportedTypes)
{
    GraphicsCapsGLES saved = GetGraphicsCaps().gles;
    g_ProgramsCreated = 0;
    SetGLESGpuProgramCreator([](int32_t, const char*, CreateGpuProgramOutput&) -> GpuProgram* {
        ++g_ProgramsCreated;
        return VEXEL_NEW(TestProgram, kMemGfxDevice);
    });
    GfxDeviceNull* device = VEXEL_NEW(GfxDeviceNull, kMemGfxDevice, kGfxRendererOpenGLES3x);
    SetGfxDevice(device);
    GetGraphicsCaps().gles.featureLevel = 3;
    GetGraphicsCaps().gles.hasES31Compatibility = true;
    CreateGpuProgramOutput output;
    GpuProgram* program = device->CreateGpuProgram(2, "", output);
    EXPECT_NE(program, nullptr);
    EXPECT_EQ(g_ProgramsCreated, 1);
    device->DestroyGpuProgram(program);
    EXPECT_EQ(device->CreateGpuProgram(23, "", output), nullptr);
    EXPECT_EQ(device->CreateGpuProgram(99, "", output), nullptr);  // reported as unrecognised
    EXPECT_TRUE(IsUnsupportedGpuProgramType(23));
    EXPECT_TRUE(IsUnsupportedGpuProgramType(2));  // capability flags are not consulted
    EXPECT_FALSE(IsUnsupportedGpuProgramType(4));
    EXPECT_TRUE(IsUnsupportedGpuProgramType(12));
    DestroyGfxDeviceForTests();
    EXPECT_FALSE(IsUnsupportedGpuProgramType(12));  // no device: nothing is skipped
    SetGLESGpuProgramCreator(nullptr);
    GetGraphicsCaps().gles = saved;
}

// Devices made by earlier tests of the process record their renderer, and registrations outlive
// a test: each test starts from the registry of a process that never had a device and leaves one.
class PluginInterfacesTest : public testing::Test
{
protected:
    void SetUp() override { ResetPluginInterfaces(); }
    void TearDown() override { ResetPluginInterfaces(); }
    static void ResetPluginInterfaces()
    {
        CleanupPluginInterfaces();
        InitPluginInterfaces();
    }
};

TEST_F(PluginInterfacesTest, RegistryGraphicsInterfaceAndDeviceEvents)
{
    PluginInterfaces* registry = GetPluginInterfaces();
    auto* graphics = static_cast<PluginGraphicsInterface*>(registry->GetInterface(kPluginGraphicsInterfaceId));
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(graphics->GetRenderer(), 4);  // before any device was initialised
    EXPECT_EQ(registry->GetInterface(PluginInterfaceId{1, 2}), nullptr);
    int first = 0, second = 0;
    registry->RegisterInterface(PluginInterfaceId{1, 2}, &first);
    registry->RegisterInterface(PluginInterfaceId{1, 2}, &second);
    EXPECT_EQ(registry->GetInterface(PluginInterfaceId{1, 2}), &first);

    static std::vector<int> calls;
    calls.clear();
    PluginDeviceEventCallback a = [](int32_t e) { calls.push_back(100 + e); };
    PluginDeviceEventCallback b = [](int32_t e) { calls.push_back(200 + e); };
    PluginDeviceEventCallback c = [](int32_t e) { calls.push_back(300 + e); };
    graphics->RegisterDeviceEventCallback(a);
    graphics->RegisterDeviceEventCallback(b);
    graphics->RegisterDeviceEventCallback(c);
    graphics->UnregisterDeviceEventCallback(b);
    graphics->UnregisterDeviceEventCallback(b);
    SendGfxDeviceEvent(nullptr, 11, kGfxDeviceEventInitialize);
    EXPECT_EQ(graphics->GetRenderer(), 11);
    EXPECT_EQ(calls, (std::vector<int>{100, 300}));
    graphics->UnregisterDeviceEventCallback(a);
    graphics->UnregisterDeviceEventCallback(c);

    // A clean-up and a new start-up forget the renderer and the registrations.
    ResetPluginInterfaces();
    EXPECT_EQ(graphics->GetRenderer(), 4);
    EXPECT_EQ(registry->GetInterface(PluginInterfaceId{1, 2}), nullptr);
    EXPECT_EQ(registry->GetInterface(kPluginGraphicsInterfaceId), graphics);
}

// The runtime's static callbacks own the registry: its clean-up empties it, its start makes it again
// with the graphics interface, before the other callbacks (order -1, the only one there).
TEST_F(PluginInterfacesTest, RuntimeStaticCallbacksCreateAndDestroyTheRegistry)
{
    PluginInterfaces* registry = GetPluginInterfaces();
    int value = 0;
    registry->RegisterInterface(PluginInterfaceId{3, 4}, &value);
    const StaticCallbackRegistry& callbacks = StaticCallbackRegistry::Get();
    const StaticCallbackRegistry::Entry* entry = nullptr;
    for (int32_t i = 0; i < callbacks.GetCount(); ++i)
        if (callbacks.GetEntry(i).order == -1)
            entry = &callbacks.GetEntry(i);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->init, nullptr);
    ASSERT_NE(entry->cleanup, nullptr);
    entry->cleanup(entry->userData);
    EXPECT_EQ(registry->GetInterface(kPluginGraphicsInterfaceId), nullptr);
    EXPECT_EQ(registry->GetInterface(PluginInterfaceId{3, 4}), nullptr);
    entry->init(entry->userData);
    EXPECT_NE(registry->GetInterface(kPluginGraphicsInterfaceId), nullptr);
    EXPECT_EQ(registry->GetInterface(PluginInterfaceId{3, 4}), nullptr);
}
}
